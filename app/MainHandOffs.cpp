// What the engine asks of the windows and routines that are built later: the polling
// client, the mode dialog and the model switch, the archive download, the connection
// window with its scan, the calibration window and the poll. Each one's own code takes
// these bodies over; until then they keep the engine's side whole.
#include "app/Main.h"
#include "platform/ui/TimerComponent.h"

namespace {
// The last slave address a serial scan tries.
constexpr Integer LastScanAddress = 247;
constexpr Integer FirstScanAddress = 2;
}  // namespace

void TMain_Form::ClientPollError(const String& Text) { ClientPollErrorText = Text; }

void TMain_Form::SetClientPollInterval(Cardinal) {}

void TMain_Form::ClientPollResponse() { ++ClientPollResponseCount; }

void TMain_Form::ParseAccessLogReply() {
    RemoveQueueHead();
    Sender_Timer->SetEnabled(true);
}

void TMain_Form::SetPolling(bool On) {
    if (!On && PollingActive) RequestQueueCount = 0;
    PollingActive = On;
}

// The lines stay for the poll log to write.
void TMain_Form::AppendProtocolLog(const String&) {}

void TMain_Form::SelectModeFromDeviceModel() { ++DeviceModelSwitchCount; }

void TMain_Form::CloseConnectionWindow() { ConnectionWindowVisible = false; }

void TMain_Form::AddAddressHistoryEntry() { ++AddressHistoryAddCount; }

void TMain_Form::SetConnectionPassword(const String& Text) { ConnectionPassword = Text; }

void TMain_Form::ShowSerialSettingsInConnectionWindow() {}

void TMain_Form::AddScanListRow(const std::vector<String>& Columns) { ScanListRows.push_back(Columns); }

void TMain_Form::EnableDevAdjMenuItem() { DevAdjMenuItemEnabled = true; }

void TMain_Form::EnableDeviceCalibrationPage() { DevAdjPageEnabled = true; }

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
