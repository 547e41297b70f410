// What the engine asks of the windows that are built later: the polling client, the
// mode dialog, the archive download and the connection window's scan. Each window's
// own code takes these bodies over; until then they keep the engine's side whole.
#include "app/Main.h"
#include "platform/ui/TimerComponent.h"

namespace {
// The last slave address a serial scan tries.
constexpr Integer LastScanAddress = 247;
constexpr Integer FirstScanAddress = 2;
}  // namespace

void TMain_Form::ClientPollError(const String& Text) { ClientPollErrorText = Text; }

void TMain_Form::SetClientPollInterval(Cardinal) {}

void TMain_Form::ChooseModelByHand() { ConnectionWindowVisible = false; }

void TMain_Form::ResumeArchiveDownload() { ConnectionWindowVisible = false; }

void TMain_Form::StartStopNetworkScan(bool Start) {
    if (NetScanActive == Start) return;
    if (Start) {
        if (ConnMode == SerialMode) NetAddr = FirstScanAddress;
        EnableConnectionSettings(false);
        NetScanActive = true;
        EnableScanControls(true);
        return;
    }
    EnableConnectionSettings(true);
    RequestQueueCount = 0;
    if (ConnMode == SerialMode) {
        SerialBusy = false;
        Main_SerialPortDriver->Disconnect();
    } else if (ConnMode == UDPMode) {
        UDPReplyPending = false;
    }
    MBTimeout_Timer->SetEnabled(false);
    Sender_Timer->SetEnabled(true);
    NetScanActive = false;
    EnableScanControls(true);
}

void TMain_Form::NetworkScanStep() {
    if (ConnMode != SerialMode) return;
    if (NetAddr >= LastScanAddress) {
        StartStopNetworkScan(false);
        return;
    }
    ++NetAddr;
    NetScanPieStartAngle = 89 - NetAddr * 359 / LastScanAddress;
}
