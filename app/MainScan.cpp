// The search for instruments from the connection window: every slave address of a serial
// line, every host of the current IPv4 network over Modbus TCP, or one UDP broadcast
// that every instrument answers. The dispatcher queues the model read for the current
// target whenever it is idle; each reply adds a row to the scan list and each failure
// moves on to the next target.
#include "app/Main.h"
#include "app/PortSettings.h"
#include "app/Work.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVListBox.h"
#include "grid/editors/VivIdov.h"
#include "platform/net/NetTCPClient.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/Shapes.h"

namespace {

// Slave addresses of a serial scan, and hosts of a TCP scan (the last octet).
constexpr Integer FirstScanAddress = 2;
constexpr Integer LastScanAddress = 247;
constexpr Integer FirstScanHost = 2;
constexpr Integer LastScanHost = 254;
// The progress pie closes from a quarter-degree sliver at the top to a full circle.
constexpr int ScanPieStartAngle = 89;
constexpr int ScanPieEndAngle = 90;
constexpr int ScanPieSweep = 359;

// The target's address goes into the setting and into the IP field.
void ShowScanHost(TMain_Form& Main, const Byte Octets[4]) {
    const String text = IPv4Text(Octets);
    if (PortSettings_Form != nullptr) PortSettings_Form->DevIP_MaskEdit->SetText(text);
    Main.DevIP = text;  // after the field, whose change handler stores its own form
}

}  // namespace

void ShowScanProgress(int StartAngle) {
    if (PortSettings_Form != nullptr) PortSettings_Form->NetScanProgress_Pie->SetStartAngle(StartAngle);
}

void TMain_Form::StartStopNetworkScan(bool Start) {
    if (NetScanActive == Start) return;
    TPortSettings_Form* w = PortSettings_Form;
    if (Start) {
        if (w != nullptr) {
            w->Scan_ZEVButton->SetVisible(false);
            w->NetScanProgress_Pie->SetAngles(ScanPieStartAngle, ScanPieEndAngle);
            w->NetScanProgress_Pie->SetVisible(true);
            w->NetList_ZEVListBox->Clear();
        }
        if (ConnMode == ModbusTCPMode) {
            SetHostAddressMode(false);
            Byte octets[4] = {};
            ParseIPv4Text(DevIP, octets);
            octets[3] = static_cast<Byte>(FirstScanHost);
            ShowScanHost(*this, octets);
        } else if (ConnMode == SerialMode) {
            NetAddr = FirstScanAddress;
            if (w != nullptr) w->KVR_NetAddr_VivIdovEdit->SetValue(FirstScanAddress);
        }
        // The scan stands in the engine before the settings are greyed, whose pass of the
        // message loop may take a dispatcher tick: what that tick sends is the scan's.
        if (w != nullptr) NetAddr = w->KVR_NetAddr_VivIdovEdit->GetValue();
        NetScanActive = true;
        ++FScansStarted;
        if (ConnMode == UDPMode) {
            // One broadcast that every instrument answers; its time-out ends the scan.
            SerNum = 0;
            QueueModbusRequest(CatalogueRows.ModelName.Slot, true, nullptr, 0, nullptr);
        }
        EnableConnectionSettings(false);
        EnableScanControls(true);
        return;
    }

    SettleNetworkScanEnd();
    ShowNetworkScanEnded();
}

void TMain_Form::SettleNetworkScanEnd() {
    TPortSettings_Form* w = PortSettings_Form;
    if (w != nullptr) NetAddr = w->KVR_NetAddr_VivIdovEdit->GetValue();
    RequestQueueCount = 0;
    if (ConnMode == ModbusTCPMode) {
        try {
            Modbus_NetTCPClient->Disconnect();
        } catch (const Exception&) {
            // The scan ends whatever the socket says.
        }
    } else if (ConnMode == UDPMode) {
        MBTimeout_Timer->SetEnabled(false);
        Sender_Timer->SetEnabled(true);
        UDPReplyPending = false;
        if (w != nullptr) SerNum = static_cast<Word>(w->SerNum_VivIdovEdit->GetValue());
    } else {
        SerialBusy = false;
        if (Main_SerialPortDriver->Connected()) Main_SerialPortDriver->Disconnect();
        MBTimeout_Timer->SetEnabled(false);
        Sender_Timer->SetEnabled(true);
    }
    NetScanActive = false;
}

void TMain_Form::ShowNetworkScanEnded() {
    TPortSettings_Form* w = PortSettings_Form;
    EnableConnectionSettings(true);
    if (w != nullptr) {
        w->NetScanProgress_Pie->SetVisible(false);
        w->Scan_ZEVButton->SetVisible(true);
    }
    EnableScanControls(true);
    if (w != nullptr) w->NetList2ZUVClient_ZEVButton->SetEnabled(w->NetList_ZEVListBox->GetCount() > 0);
    // A scan started for the client hands what it found straight over.
    if (ScanForClient && ScanListToClient) ScanListToClient();
}

bool TMain_Form::DropWithdrawnRequest(Cardinal Scan) {
    if (Scan == 0 || (NetScanActive && Scan == FScansStarted)) return false;
    Sender_Timer->SetEnabled(true);
    return true;
}

void TMain_Form::NetworkScanStep() {
    if (ConnMode == ModbusTCPMode) {
        Byte octets[4] = {};
        ParseIPv4Text(DevIP, octets);
        if (octets[3] >= LastScanHost) {
            StartStopNetworkScan(false);
            return;
        }
        ++octets[3];
        ShowScanProgress(ScanPieStartAngle - octets[3] * ScanPieSweep / LastScanHost);
        ShowScanHost(*this, octets);
    } else if (ConnMode == SerialMode) {
        if (NetAddr >= LastScanAddress) {
            StartStopNetworkScan(false);
            return;
        }
        ++NetAddr;
        ShowScanProgress(ScanPieStartAngle - NetAddr * ScanPieSweep / LastScanAddress);
        if (PortSettings_Form != nullptr) PortSettings_Form->KVR_NetAddr_VivIdovEdit->SetValue(NetAddr);
    }
    // Over UDP the broadcast's time-out ends the scan.
}
