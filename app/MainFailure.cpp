// How a transaction ends without a good reply: the reply time-out of the serial and UDP
// transports, and the failure routine that re-sends the queue's head or gives the queue
// up, with what was waiting on it.
#include "app/Main.h"
#include "app/ParameterColumns.h"
#include "app/SerialDrv.h"
#include "app/SharedTexts.h"
#include "app/Work.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Reply time-outs of UDP requests in ticks: a search, any other request.
constexpr Integer ScanTimeoutTicks = 1000;
constexpr Integer UDPTimeoutTicks = 300;
// The pause before a failed request goes out again: this many 10 ms waits, the message
// loop served after each.
constexpr int RetryPauseSteps = 30;
constexpr DWORD RetryPauseStepMs = 10;

}  // namespace

void TMain_Form::MBTimeout_TimerTimer(TObject*) {
    TMBTCPIPArgs& a = MBTCPIPArgs;
    if (ConnMode == SerialMode) {
        ++a.TimeoutTicks;
        // The delay's milliseconds count as ticks.
        if (a.TimeoutTicks <= ModbusRTUTimeout + RTUPollingDelay) return;
        MBTimeout_Timer->SetEnabled(false);
        Main_SerialPortDriver->Disconnect();
        SerialBusy = false;
        a.RxLen = 0;
        TransactionFailed({NoGoodReply, "Modbus RTU: Таймаут данных"});
        return;
    }
    const Integer limit = NetScanActive ? ScanTimeoutTicks : UDPTimeoutTicks;
    if (NetScanActive) ShowScanProgress(89 - a.TimeoutTicks * 359 / ScanTimeoutTicks);
    ++a.TimeoutTicks;
    if (a.TimeoutTicks <= limit) return;
    MBTimeout_Timer->SetEnabled(false);
    UDPReplyPending = false;
    if (NetScanActive) {
        StartStopNetworkScan(false);
    } else {
        a.RxLen = 0;
        TransactionFailed({NoGoodReply, "UDPSearch: Таймаут данных"});
    }
}

void TMain_Form::TransactionFailed(const TTransactionFailure& Failure) {
    const Cardinal scan = MBTCPIPArgs.Scan;
    EnableScanControls(true);
    EnableConnectionSettings(!NetScanActive);
    EndAccessLogWait();
    if (DropWithdrawnRequest(scan)) return;
    // The client's requests are its own: it is told, and nothing is retried.
    if (ClientPolling) {
        ClientPollError(Failure.Text);
        return;
    }
    if (RequestQueueCount == 0) {
        Sender_Timer->SetEnabled(true);
        Pars_RedIzevozUvuv->Repaint();
        return;
    }
    RequestQueueEntry& head = RequestQueue[0];
    if (head.CustomCode == 0 && head.GroupOpen && *head.GroupOpen)
        Pars_RedIzevozUvuv->SetCells(StatusColumn, *head.Row, Failure.Text);

    if (!NetScanActive && head.Attempts < Retries - 1 && Failure.Kind != ConnectTimeout) {
        for (int i = 0; i < RetryPauseSteps; ++i) {
            Sleep(RetryPauseStepMs);
            Application->ProcessMessages();
        }
        // The pause served the message loop: the queue may have been given up meanwhile.
        if (RequestQueueCount > 0) ++RequestQueue[0].Attempts;
        Sender_Timer->SetEnabled(true);
        return;
    }

    if (head.Text) *head.Text = Failure.Text;
    if (head.Status) *head.Status = RequestFailed;
    RequestQueueCount = 0;
    Sender_Timer->SetEnabled(true);
    Pars_RedIzevozUvuv->Repaint();
    GiveUpWaitingWork(Failure);
}

// What was waiting on the request given up: a change of the serial settings is
// refused, a scan stops or moves on, and the connection window asks whether to go on
// without an instrument.
void TMain_Form::GiveUpWaitingWork(const TTransactionFailure& Failure) {
    if (NetChangeStep != NetChangeIdle) {
        NetChangeStep = NetChangeIdle;
        Application->MessageBox(NetChangeRejectedText, NetChangeCaption, MB_ICONERROR);
        Pars_RedIzevozUvuv->SetEnabled(true);
    } else if (NetScanActive) {
        if (Failure.Kind != NoGoodReply) {
            // The box runs the message loop: the scan is over in the engine before it
            // shows, and over in the window once it is closed.
            SettleNetworkScanEnd();
            Application->MessageBox(Failure.Text.c_str(), ApplicationCaption, MB_ICONERROR);
            ShowNetworkScanEnded();
        } else {
            NetworkScanStep();
        }
    } else if (ConnectionWindowVisible) {
        const int answer =
            Application->MessageBox("       Нет связи с устройством.\n\rПерейти в режим конфигурации?",
                                    ApplicationCaption, MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES) {
            // Only an Enter still held has a release to come, which must not connect
            // again; after a click on No the next Enter connects as ever.
            NoConnDeclined = (GetKeyState(VK_RETURN) & 0x8000) != 0;
        } else if (!ConnForArcDownload) {
            ConnClosedByDecision = true;
            ChooseModelByHand();
        } else {
            ConnForArcDownload = false;
            ResumeArchiveDownload();
        }
    }
}
