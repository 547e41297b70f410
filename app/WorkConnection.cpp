// The connection window's modes and its busy and idle states as the engine switches them.
#include <optional>
#include <utility>

#include "app/Main.h"
#include "app/PortSettings.h"
#include "app/Work.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVRadioButton.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVSpeedButton.h"
#include "grid/editors/VivIdov.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/MaskEdit.h"

bool ConnectionSettingsEnabled = true;

namespace {

// Switches held back by TConnectionSwitchHold, and the last state given to the scan's.
int SwitchHolds = 0;
bool SettingsSwitchHeld = false, ScanSwitchHeld = false;
bool ScanControlsOn = true;

// What the settings controls and the scan's were last set from. A window out of sight
// set from the same again would change nothing, and is left alone: a transaction that
// greys it and enables it again touches none of its controls. Switching modes sets the
// settings controls its own way, so the next switch sets them all again.
struct TSettingsLook {
    bool On, Serial, Tcp, Udp, ByName, ListToClient;
    bool operator==(const TSettingsLook&) const = default;
};
struct TScanLook {
    bool On, Scanning;
    bool operator==(const TScanLook&) const = default;
};
std::optional<TSettingsLook> SettingsShown;
std::optional<TScanLook> ScanShown;

// True when the switch is to be held back: a hold is on and the window is out of sight.
bool HoldSwitch(bool& Held) {
    if (SwitchHolds == 0 || PortSettings_Form == nullptr || PortSettings_Form->Showing()) return false;
    Held = true;
    return true;
}

// Widths of the scan list's columns (address, model, IP address, port, serial number)
// in each connection mode; 0 hides a column.
constexpr int ScanListWidths[3][5] = {{50, 80, 0, 0, 0}, {0, 80, 90, 50, 0}, {0, 80, 0, 0, 150}};

bool SerialPortsFound() { return Main_Form->CommPortList != nullptr && Main_Form->CommPortList->Count() > 0; }

void EnableSerialControls(TPortSettings_Form& W, bool On) {
    for (TControl* c : std::initializer_list<TControl*>{W.CommPort_Label, W.CommPort_ComboBox, W.BoudRate_Label,
                                                        W.BoudRate_ComboBox, W.Parity_Label, W.Parity_ComboBox,
                                                        W.CommPortsFill_ZEVButton})
        c->SetEnabled(On);
    W.ModbusRTUTimeout_VivIdovEdit->SetEnabledEx(On);
}

void EnableTCPControls(TPortSettings_Form& W, bool On, bool ByName) {
    W.IPMode_ZEVRadioButton->SetEnabled(On);
    W.DomenMode_ZEVRadioButton->SetEnabled(On);
    W.DevIP_MaskEdit->SetEnabled(On && !ByName);
    W.DomenName_ZEVEdit->SetEnabled(On && ByName);
    W.DevPort_VivIdovEdit->SetEnabledEx(On);
    W.WinsockTimeout_VivIdovEdit->SetEnabledEx(On);
    W.MBTCPIP_ZEVCheckBox->SetEnabled(On);
}

void SetScanListWidth(TZEVListBox* List, int Column, int Width) {
    THeaderSections* sections = List->GetHeaderSections();
    if (Column >= sections->Count()) return;
    THeaderSection* s = sections->Items(Column);
    s->SetMinWidth(Width);
    s->SetWidth(Width);
}

}  // namespace

void SetHostAddressMode(bool ByName) {
    if (Main_Form == nullptr) return;
    Main_Form->Domen_IP_Mode = ByName;
    TPortSettings_Form* w = PortSettings_Form;
    if (w == nullptr) return;
    SettingsShown.reset();
    w->IPMode_ZEVRadioButton->SetChecked(!ByName);
    w->DomenMode_ZEVRadioButton->SetChecked(ByName);
    if (Main_Form->ConnMode != ModbusTCPMode) return;
    const bool e = ConnectionSettingsEnabled;
    w->IPMode_ZEVRadioButton->SetEnabled(e);
    w->DomenMode_ZEVRadioButton->SetEnabled(e);
    w->DevIP_MaskEdit->SetEnabled(e && !ByName);
    w->DomenName_ZEVEdit->SetEnabled(e && ByName);
}

void SetConnectionMode(Integer Mode) {
    if (Main_Form == nullptr) return;
    if (Mode != ModbusTCPMode && Mode != UDPMode) Mode = SerialMode;
    if (Mode == SerialMode && !SerialPortsFound()) Mode = ModbusTCPMode;
    Main_Form->ConnMode = static_cast<TConnectionMode>(Mode);
    TPortSettings_Form* w = PortSettings_Form;
    if (w == nullptr) return;
    const bool e = ConnectionSettingsEnabled;
    const bool serial = Mode == SerialMode, tcp = Mode == ModbusTCPMode, udp = Mode == UDPMode;
    SettingsShown.reset();

    w->NetList_ZEVListBox->Clear();
    w->NetList2ZUVClient_ZEVButton->SetEnabled(false);
    EnableSerialControls(*w, serial && e);
    w->ComPortSets_ZEVGroupBox->SetEnabled(serial);
    EnableTCPControls(*w, tcp && e, Main_Form->Domen_IP_Mode);
    w->AddrHistory_ZEVSpeedButton->SetEnabled(tcp && e);
    w->AddrHistory_ZEVListBox->SetBool(0, tcp && e);
    w->TCPIPSets_ZEVGroupBox->SetEnabled(tcp);
    w->DefaultSettings_ZEVButton->SetEnabled(!udp && e);
    w->KVR_NetAddr_VivIdovEdit->SetVisible(!udp);
    w->KVR_NetAddr_VivIdovEdit->SetEnabledEx(e);
    w->SerNum_VivIdovEdit->SetVisible(udp);
    w->SerNum_VivIdovEdit->SetEnabledEx(e);
    for (int column = 0; column < 5; ++column)
        SetScanListWidth(w->NetList_ZEVListBox, column, ScanListWidths[Mode][column]);
    w->ConnMode_ZEVRadioGroup->SetItemIndex(Mode);
    Application->ProcessMessages();
}

void EnableConnectionSettings(bool On) {
    ConnectionSettingsEnabled = On;
    if (HoldSwitch(SettingsSwitchHeld)) return;
    TPortSettings_Form* w = PortSettings_Form;
    if (w == nullptr || Main_Form == nullptr) return;
    const TMain_Form& m = *Main_Form;
    const bool s = On && m.ConnMode == SerialMode && SerialPortsFound();
    const bool t = On && m.ConnMode == ModbusTCPMode;
    const bool u = On && m.ConnMode == UDPMode;
    const bool listToClient = !m.NetScanActive && !m.ConnForArcDownload && w->NetList_ZEVListBox->GetCount() > 0;
    const TSettingsLook look{On, s, t, u, m.Domen_IP_Mode, listToClient};
    const bool showing = w->Showing();
    // The list's button is also switched where a scan ends: it is asked, not assumed.
    if (!showing && SettingsShown == look && w->NetList2ZUVClient_ZEVButton->Enabled() == listToClient) return;
    EnableSerialControls(*w, s);
    w->ComPortSets_ZEVGroupBox->SetEnabled(s);
    EnableTCPControls(*w, t, m.Domen_IP_Mode);
    w->TCPIPSets_ZEVGroupBox->SetEnabled(t);
    w->KVR_NetAddr_VivIdovEdit->SetEnabledEx(On);
    w->SerNum_VivIdovEdit->SetEnabledEx(u);
    w->NetList2ZUVClient_ZEVButton->SetEnabled(listToClient);
    w->DefaultSettings_ZEVButton->SetEnabled(On && m.ConnMode != UDPMode);
    for (TControl* c : std::initializer_list<TControl*>{w->Scan_ZEVButton, w->ClosePortSettings_ZEVButton,
                                                        w->NetSets_ZEVGroupBox, w->Password_Label, w->Password_ZEVEdit,
                                                        w->ConnMode_ZEVRadioGroup})
        c->SetEnabled(On);
    SettingsShown = look;
    // A pass of the message loop shows the change at once; a window out of sight has
    // nothing to show, and shows its controls as they are when it opens.
    if (showing) Application->ProcessMessages();
}

void EnableScanControls(bool On) {
    ScanControlsOn = On;
    if (HoldSwitch(ScanSwitchHeld)) return;
    TPortSettings_Form* w = PortSettings_Form;
    if (w == nullptr || Main_Form == nullptr) return;
    const bool scanning = Main_Form->NetScanActive;
    const TScanLook look{On, scanning};
    if (ScanShown == look && !w->Showing()) return;
    w->StopScan_ZEVButton->SetEnabled(scanning);
    w->NetScan_ZEVGroupBox->SetEnabled(On || scanning);
    w->NetList_ZEVListBox->SetBool(0, On);
    ScanShown = look;
}

void ForgetConnectionControlLooks() {
    SettingsShown.reset();
    ScanShown.reset();
}

TConnectionSwitchHold::TConnectionSwitchHold() { ++SwitchHolds; }

TConnectionSwitchHold::~TConnectionSwitchHold() {
    if (--SwitchHolds == 0) ApplyHeldConnectionSwitches();
}

// Controls already in the state given are left alone, so a switch off and on again
// costs nothing.
void ApplyHeldConnectionSwitches() {
    const int holds = std::exchange(SwitchHolds, 0);
    if (std::exchange(ScanSwitchHeld, false)) EnableScanControls(ScanControlsOn);
    if (std::exchange(SettingsSwitchHeld, false)) EnableConnectionSettings(ConnectionSettingsEnabled);
    SwitchHolds = holds;
}
