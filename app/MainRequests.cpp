// The request queue of the main window, its dispatch timer and the failure routine
// that retries the head or gives the queue up.
#include "app/Main.h"
#include "app/SerialDrv.h"
#include "app/SharedTexts.h"
#include "platform/net/NetTCPClient.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"

namespace {

// The pause before a failed request goes out again: this many 10 ms waits, the message
// loop served after each.
constexpr int RetryPauseSteps = 30;
constexpr DWORD RetryPauseStepMs = 10;
// The socket error of a connection time-out: such a request is not sent again.
const char* const ConnectTimeoutCode = "10060";
// Grid column of a row's status text.
constexpr int StatusColumn = 6;
// Grid column of the poll check boxes.
constexpr int PollCheckColumn = 1;

}  // namespace

bool TMain_Form::QueueModbusRequest(Integer Slot, bool Read, Byte* Status, Integer CustomCode, String* Text) {
    if (CustomCode == 0 && !EnsureParameterGroupOpen(Slot)) return false;
    if (RequestQueueCount >= RequestQueueSize) return false;
    RequestQueueEntry entry;
    if (CustomCode == 0) {
        entry.Slot = Slot;
        entry.Read = Read;
        entry.Row = ParameterSlots[Slot].RowField();
        entry.GroupOpen = ParameterSlots[Slot].GroupOpen();
    }
    entry.Text = Text;
    entry.CustomCode = CustomCode;
    entry.Status = Status;
    entry.Attempts = 0;
    if (Status) *Status = RequestPending;
    RequestQueue[RequestQueueCount++] = entry;
    return true;
}

bool TMain_Form::TransportBusy() const {
    switch (ConnMode) {
    case ModbusTCPMode: return Modbus_NetTCPClient->Connected();
    case UDPMode: return UDPReplyPending;
    default: return SerialBusy || Main_SerialPortDriver->Connected();
    }
}

void TMain_Form::Sender_TimerTimer(TObject*) {
    if (RequestQueueCount == 0) {
        FeedIdleQueue();
        return;
    }
    if (TransportBusy()) return;
    Sender_Timer->SetEnabled(false);
    const RequestQueueEntry& head = RequestQueue[0];
    if (head.CustomCode != 0) {
        SendCustomFunctionRequest(head.CustomCode);
    } else {
        // The entry is copied: a failure inside the composition may empty the queue.
        const RequestQueueEntry entry = head;
        SendParameterRequest(&entry, static_cast<Byte>(NetAddr), Domen_IP_Mode ? String("0.0.0.0") : DevIP,
                             DomenName, DevPort);
        if (!PollingActive) Pars_RedIzevozUvuv->Repaint();
    }
    EnableIdleCommands(false);
}

// An empty queue takes the scan's next model read, or one read of every ticked poll
// row; what is queued goes out on the next tick. Otherwise the engine is idle and
// gives the commands back that wait for it.
void TMain_Form::FeedIdleQueue() {
    if (NetScanActive) {
        if (ConnMode != UDPMode) QueueModbusRequest(CatalogueRows.ModelName.Slot, true, nullptr, 0, nullptr);
        return;
    }
    if (!PollingActive) {
        EnableIdleCommands(true);
        return;
    }
    for (Integer i = 0; i < PollListCount; ++i) {
        const TPollEntry& poll = PollList[i];
        if (!EnsureParameterGroupOpen(poll.Slot)) continue;
        bool ticked = false;
        if (Pars_RedIzevozUvuv->GetCheckBoxState(PollCheckColumn, poll.Row, ticked) && ticked)
            QueueModbusRequest(poll.Slot, true, nullptr, 0, nullptr);
    }
}

void TMain_Form::TransactionFailed(const String& Text) {
    EnableScanControls(true);
    EnableConnectionSettings(!NetScanActive);
    EndAccessLogWait();
    // The client's requests are its own: it is told, and nothing is retried.
    if (ClientPolling) {
        ClientPollError(Text);
        return;
    }
    if (RequestQueueCount == 0) {
        Sender_Timer->SetEnabled(true);
        Pars_RedIzevozUvuv->Repaint();
        return;
    }
    RequestQueueEntry& head = RequestQueue[0];
    if (head.CustomCode == 0 && head.GroupOpen && *head.GroupOpen)
        Pars_RedIzevozUvuv->SetCells(StatusColumn, *head.Row, Text);

    if (!NetScanActive && head.Attempts < Retries - 1 && Text.find(ConnectTimeoutCode) == String::npos) {
        for (int i = 0; i < RetryPauseSteps; ++i) {
            Sleep(RetryPauseStepMs);
            Application->ProcessMessages();
        }
        // The pause served the message loop: the queue may have been given up meanwhile.
        if (RequestQueueCount > 0) ++RequestQueue[0].Attempts;
        Sender_Timer->SetEnabled(true);
        return;
    }

    if (head.Text) *head.Text = Text;
    if (head.Status) *head.Status = RequestFailed;
    RequestQueueCount = 0;
    Sender_Timer->SetEnabled(true);
    Pars_RedIzevozUvuv->Repaint();
    GiveUpWaitingWork(Text);
}

// What was waiting on the request given up: a change of the serial settings is
// refused, a scan stops or moves on, and the connection window asks whether to go on
// without an instrument.
void TMain_Form::GiveUpWaitingWork(const String& Text) {
    if (NetChangeStep != 0) {
        NetChangeStep = 0;
        Application->MessageBox(NetChangeRejectedText, NetChangeCaption, MB_ICONERROR);
        Pars_RedIzevozUvuv->SetEnabled(true);
    } else if (NetScanActive) {
        if (Text.find("Winsock") != String::npos) {
            Application->MessageBox(Text.c_str(), ApplicationCaption, MB_ICONERROR);
            StartStopNetworkScan(false);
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
