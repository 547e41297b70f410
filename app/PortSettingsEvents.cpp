// The connection settings window's events: showing and closing, connecting, the fields'
// rules, the scan list and the address history drop-down.
#include <algorithm>
#include <cmath>

#include "app/CommPortList.h"
#include "app/Main.h"
#include "app/MainCatalogueRows.h"
#include "app/ModeSelect.h"
#include "app/PortSettings.h"
#include "app/SharedTexts.h"
#include "app/Work.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Carries the user's actions from the fields into the main window's settings and starts
// connections and scans. Edits are stored in Main_Form as they happen, while a click on a scan or
// history row sets both the settings and the fields. Connecting is one queued read, reached by
// button, Enter or double click; a double click relies on its first click having copied the row.
// The history drop-down is driven by a timer: ShowAddrHistory sets the goal and the ticks move the
// list towards it. Connect, ApplyHostPortText and AddAddressHistoryEntry use Main_Form untested,
// so their callers must make sure it exists.
constexpr Integer RTUTimeoutMin = 10, RTUTimeoutMax = 300;  // 10 ms ticks
constexpr Integer WinsockTimeoutMax = 60, WinsockTimeoutDefault = 3;
constexpr std::size_t PasswordMaxLength = 6;
constexpr Cardinal FirstModelValue = 256;

// The number a list column holds; false when it holds none.
bool ColumnNumber(const String& Text, Integer& Value) {
    return TryStrToInt(Text, Value);
}

}  // namespace

// ---- showing and closing ----

void TPortSettings_Form::FormShow(TObject*) {
    if (Main_Form == nullptr) return;
    ApplyHeldConnectionSwitches();
    TMain_Form& m = *Main_Form;
    // This window takes the main window's place while it is open. FormClose clears the flag, and
    // shows the main window again unless this one was opened for the client's scan or an archive
    // download.
    m.ConnectionWindowVisible = true;
    m.Hide();
    m.SetParameterGroupExpanded(m.CatalogueGroups[GroupDeviceInfo], false);
    // In UDP mode the instrument is picked from the scan list, in the other modes by its slave
    // address, so the focus starts where the choice is made. CanFocus is asked first because a
    // hidden or disabled control cannot take the focus.
    TWinControl* focus = m.ConnMode == UDPMode ? static_cast<TWinControl*>(NetList_ZEVListBox->ListBox())
                                               : static_cast<TWinControl*>(KVR_NetAddr_VivIdovEdit);
    if (focus->CanFocus()) focus->SetFocus();
    if (m.ScanForClient) m.StartStopNetworkScan(true);
    MBTCPIP_ZEVCheckBox->SetChecked(m.MBTCPIP_RTU);
    WinsockTimeout_VivIdovEdit->SetValue(m.WinsockTimeout);
    // Ticks become seconds: 25 is shown as 0.25. The events are bound by now, and the change
    // handler turns the value back into the same 25.
    ModbusRTUTimeout_VivIdovEdit->SetFloatValue(m.ModbusRTUTimeout * 0.01);
    if (m.ConnForArcDownload) NetList2ZUVClient_ZEVButton->SetEnabled(false);
}

// Closing is refused during a scan made for the client and for as long as the window serves an
// archive download. In other cases CanClose keeps the value it came with.
void TPortSettings_Form::FormCloseQuery(TObject*, bool& CanClose) {
    if (Main_Form == nullptr) return;
    if ((Main_Form->NetScanActive && Main_Form->ScanForClient) || Main_Form->ConnForArcDownload) CanClose = false;
}

// Ends a running scan in each case. In ordinary use it then brings the main window back and
// settles what follows: nothing more after a deliberate close, otherwise the question whether to
// leave the program, where "no" leads to the mode selection.
void TPortSettings_Form::FormClose(TObject*, TCloseAction&) {
    if (Main_Form == nullptr) return;
    TMain_Form& m = *Main_Form;
    m.ConnectionWindowVisible = false;
    m.StartStopNetworkScan(false);
    if (!m.ScanForClient && !m.ConnForArcDownload) {
        m.Show();
        if (m.ConnClosedByDecision) {
            // The flag is good for one closing; left set, it would suppress the question the next
            // time too.
            m.ConnClosedByDecision = false;
        } else if (Application->MessageBox("Выйти из программы?", ApplicationCaption,
                                           MB_YESNO | MB_ICONWARNING) == IDYES) {
            m.Close();
        } else if (ModeSelect_Form != nullptr) {
            ModeSelect_Form->ShowModal();
        }
    }
    // Also undoes the disabling done by FormShow for an archive download: the button is usable
    // again if the scan list has rows.
    NetList2ZUVClient_ZEVButton->SetEnabled(NetList_ZEVListBox->GetCount() > 0);
}

// ---- connecting ----

void TPortSettings_Form::Connect() {
    TMain_Form& m = *Main_Form;
    // The new request is the last in the queue, and starting its count at Retries leaves it a
    // single sending. When queueing fails the last entry belongs to another request, so its count
    // must not be touched.
    if (m.QueueModbusRequest(m.CatalogueRows.ModelName.Slot, true, nullptr, 0, nullptr))
        m.RequestQueue[m.RequestQueueCount - 1].Attempts = m.Retries;
}

void TPortSettings_Form::ClosePortSettings_ZEVButtonClick(TObject*) {
    if (Main_Form == nullptr) return;
    ApplyHostPortText();
    Connect();
}

// A press of Enter here is a new one: whatever became of the release of the Enter that
// closed a box of the connection attempt, this press's release connects.
void TPortSettings_Form::ComboBoxKeyDown(TObject*, Word& Key, TShiftState) {
    if (Main_Form != nullptr && Key == VK_RETURN) Main_Form->NoConnDeclined = false;
}

// Enter connects, unless it is the release of the Enter that closed a box of the
// connection attempt (the "no connection" question, an unknown model).
void TPortSettings_Form::ComboBoxKeyUp(TObject*, Word& Key, TShiftState) {
    if (Main_Form == nullptr) return;
    if (Key == VK_RETURN) {
        if (!Main_Form->NoConnDeclined) {
            // Enter in the host field does not move the focus, so DomenName_ZEVEditExit has not
            // run and a typed port would still be part of the name.
            ApplyHostPortText();
            Connect();
        }
        // The release is used up whether or not it connected, so a declined question swallows one
        // Enter and the next one works.
        Main_Form->NoConnDeclined = false;
    }
    ShowAddrHistory(false);
}

// The row's values are already in the settings, put there by NetList_ZEVListBoxClick on the first
// click.
void TPortSettings_Form::NetList_ZEVListBoxDblClick(TObject*) {
    if (Main_Form == nullptr) return;
    Main_Form->StartStopNetworkScan(false);
    Connect();
}

void TPortSettings_Form::AddrHistory_ZEVListBoxDblClick(TObject*) {
    if (Main_Form == nullptr) return;
    // Integer 1 of these lists is the selected row. The test keeps a double click on an empty list
    // from connecting with whatever settings are current.
    const int row = AddrHistory_ZEVListBox->GetInteger(1);
    if (row < 0 || row >= AddrHistory_ZEVListBox->GetCount()) return;
    Main_Form->StartStopNetworkScan(false);
    Connect();
}

// ---- fields ----

void TPortSettings_Form::ComboBoxChange(TObject* Sender) {
    if (Main_Form == nullptr) return;
    auto* box = static_cast<TComboBox*>(Sender);
    // An index past the end falls back to the first entry. The box that sent the event then
    // decides which of the three settings is stored.
    if (box->ItemIndex() >= box->Items()->Count()) box->SetItemIndex(0);
    if (box == CommPort_ComboBox) Main_Form->CommPort_index = box->ItemIndex();
    if (box == BoudRate_ComboBox) Main_Form->BoudRate_index = box->ItemIndex();
    if (box == Parity_ComboBox) Main_Form->Parity_index = box->ItemIndex();
}

void TPortSettings_Form::KVR_NetAddr_VivIdovEditChange(TObject*) {
    if (Main_Form != nullptr) Main_Form->NetAddr = KVR_NetAddr_VivIdovEdit->GetValue();
}

void TPortSettings_Form::SerNum_VivIdovEditChange(TObject*) {
    if (Main_Form != nullptr) Main_Form->SerNum = static_cast<Word>(SerNum_VivIdovEdit->GetValue());
}

void TPortSettings_Form::DevPort_VivIdovEditChange(TObject*) {
    if (Main_Form != nullptr) Main_Form->DevPort = IntToStr(DevPort_VivIdovEdit->GetValue());
}

void TPortSettings_Form::MBTCPIP_ZEVCheckBoxChange(TObject*) {
    if (Main_Form != nullptr) Main_Form->MBTCPIP_RTU = MBTCPIP_ZEVCheckBox->GetChecked();
}

void TPortSettings_Form::WinsockTimeout_VivIdovEditChange(TObject*) {
    if (Main_Form == nullptr) return;
    Main_Form->WinsockTimeout = WinsockTimeout_VivIdovEdit->GetValue();
    // A value out of range becomes the default and not the nearest limit: 0 and 61 both give 3. If
    // setting the field runs this handler again, 3 passes the test and it ends there.
    if (Main_Form->WinsockTimeout <= 0 || Main_Form->WinsockTimeout > WinsockTimeoutMax) {
        Main_Form->WinsockTimeout = WinsockTimeoutDefault;
        WinsockTimeout_VivIdovEdit->SetValue(WinsockTimeoutDefault);
    }
}

void TPortSettings_Form::ModbusRTUTimeout_VivIdovEditChange(TObject*) {
    if (Main_Form == nullptr) return;
    // Rounds, because a plain cast would cut: in binary floating point 0.29 * 100 can come out
    // just below 29 and would be stored as 28.
    const Integer ticks = static_cast<Integer>(std::lround(ModbusRTUTimeout_VivIdovEdit->GetFloatValue() * 100));
    Main_Form->ModbusRTUTimeout = std::clamp(ticks, RTUTimeoutMin, RTUTimeoutMax);
    // The field is rewritten only when the clamp changed something: 5.00 is 500 ticks, becomes 300
    // and is shown as 3.00. A repeated call then finds nothing to change.
    if (Main_Form->ModbusRTUTimeout != ticks)
        ModbusRTUTimeout_VivIdovEdit->SetFloatValue(Main_Form->ModbusRTUTimeout * 0.01);
}

void TPortSettings_Form::Password_ZEVEditChange(TObject*) {
    const String text = Password_ZEVEdit->GetText();
    if (text.size() > PasswordMaxLength) Password_ZEVEdit->pSetText(text.substr(0, PasswordMaxLength));
}

void TPortSettings_Form::ConnMode_ZEVRadioGroupChange(TObject*, Integer) {
    if (Main_Form == nullptr) return;
    Integer mode = ConnMode_ZEVRadioGroup->ItemIndex();
    // UDP search is not available for an archive download, so choosing it gives Modbus TCP.
    if (Main_Form->ConnForArcDownload && mode == UDPMode) mode = ModbusTCPMode;
    SetConnectionMode(mode);
}

// False stands for the IP address and true for the host name, here and in Domen_IP_Mode.
void TPortSettings_Form::IPMode_ZEVRadioButtonClick(TObject*) {
    if (Main_Form != nullptr) SetHostAddressMode(false);
}

void TPortSettings_Form::DomenMode_ZEVRadioButtonClick(TObject*) {
    if (Main_Form != nullptr) SetHostAddressMode(true);
}

void TPortSettings_Form::DomenName_ZEVEditChange(TObject*) {
    // While the user types, this may still hold a ":port" ending; ApplyHostPortText splits it off
    // on leaving the field or on connecting with Enter or the button.
    if (Main_Form != nullptr) Main_Form->DomenName = DomenName_ZEVEdit->GetText();
}

void TPortSettings_Form::DomenName_ZEVEditExit(TObject*) {
    if (Main_Form != nullptr) ApplyHostPortText();
}

// Unfilled places read as zeros, so a partly typed address still has four numbers.
void TPortSettings_Form::DevIPMaskEditChange(TObject*) {
    if (Main_Form == nullptr) return;
    String text = DevIP_MaskEdit->Text();
    std::replace(text.begin(), text.end(), ' ', '0');
    Main_Form->DevIP = text;
}

void TPortSettings_Form::ApplyHostPortText() {
    TMain_Form& m = *Main_Form;
    String host = DomenName_ZEVEdit->GetText();
    const std::size_t colon = host.find(':');
    if (colon != String::npos) {
        Integer port = 0;
        if (ColumnNumber(host.substr(colon + 1), port)) {
            // A number that is no TCP port gives the standard one.
            port = PortTextToNumber(host.substr(colon + 1));
            m.DevPort = IntToStr(port);
            DevPort_VivIdovEdit->SetValue(port);
            host = host.substr(0, colon);
            DomenName_ZEVEdit->pSetText(host);
            m.DomenName = host;
        }
    }
    Byte octets[4];
    if (ParseIPv4Text(host, octets)) {
        DomenName_ZEVEdit->pSetText("");
        SetHostAddressMode(false);
        DevIP_MaskEdit->SetText(IPv4Text(octets));
        // Stored after the field is set, because the field's change event stores its own
        // zero-filled version of the text; the plain form has to come last.
        m.DevIP = IPv4Text(octets);
    }
}

void TPortSettings_Form::DefaultSettings_ZEVButtonClick(TObject*) {
    if (Main_Form != nullptr) Main_Form->SetDefaultNetworkSettings();
}

void TPortSettings_Form::CommPortsFill_ZEVButtonClick(TObject*) {
    if (Main_Form == nullptr) return;
    FillCommPortList(*Main_Form->CommPortList, Main_Form->CommPortTable, CommPort_ComboBox);
    // The list may have been rebuilt, so the old index could now mean a different port; it is
    // taken afresh from the box.
    Main_Form->CommPort_index = CommPort_ComboBox->ItemIndex();
}

// ---- scan ----

void TPortSettings_Form::Scan_ZEVButtonClick(TObject*) {
    if (Main_Form == nullptr) return;
    // Marks the scan as the user's own, so FormCloseQuery does not hold the window open for it.
    Main_Form->ScanForClient = false;
    Main_Form->StartStopNetworkScan(true);
}

void TPortSettings_Form::StopScan_ZEVButtonClick(TObject*) {
    if (Main_Form != nullptr) Main_Form->StartStopNetworkScan(false);
}

// The scan list goes to the client with the scan's own hand-over.
void TPortSettings_Form::NetList2ZUVClient_ZEVButtonClick(TObject*) {
    if (Main_Form != nullptr && Main_Form->ScanListToClient) Main_Form->ScanListToClient();
}

void TPortSettings_Form::NetList_ZEVListBoxClick(TObject*) {
    if (Main_Form == nullptr) return;
    TMain_Form& m = *Main_Form;
    const int row = NetList_ZEVListBox->GetInteger(1);
    if (row < 0 || row >= NetList_ZEVListBox->GetCount()) return;
    Integer number = 0;
    if (m.ConnMode == UDPMode) {
        if (ColumnNumber(NetList_ZEVListBox->ItemPart(row, 4), number)) {
            m.SerNum = static_cast<Word>(number);
            SerNum_VivIdovEdit->SetValue(number);
        }
        // In UDP mode the serial number alone identifies the instrument, so the slave address, IP
        // address and port stay as they were.
        return;
    }
    if (ColumnNumber(NetList_ZEVListBox->ItemPart(row, 0), number)) {
        m.NetAddr = number;
        KVR_NetAddr_VivIdovEdit->SetValue(number);
    }
    DevIP_MaskEdit->SetText(NetList_ZEVListBox->ItemPart(row, 2));
    m.DevIP = NetList_ZEVListBox->ItemPart(row, 2);
    DevPort_VivIdovEdit->SetValue(PortTextToNumber(NetList_ZEVListBox->ItemPart(row, 3)));
    // Read back from the field, so the stored port is the one displayed.
    m.DevPort = IntToStr(DevPort_VivIdovEdit->GetValue());
}

// ---- address history ----

void TPortSettings_Form::ShowAddrHistory(bool Open) {
    // Sets the goal and starts the timer; the height is changed by the ticks alone. Each call also
    // restarts the closing delay. The list is made visible before it grows and is hidden by the
    // timer after it has shrunk.
    AddrHistoryOpen = Open;
    if (Open) AddrHistory_ZEVListBox->SetVisible(true);
    AddrHistoryCloseCount = AddrHistoryCloseDelay;
    AddrHistoryAni_Timer->SetEnabled(true);
}

void TPortSettings_Form::AddrHistory_ZEVSpeedButtonClick(TObject*) { ShowAddrHistory(!AddrHistoryOpen); }

void TPortSettings_Form::AddrHistoryAni_TimerTimer(TObject*) {
    TZEVListBox* list = AddrHistory_ZEVListBox;
    if (AddrHistoryOpen) {
        // From 1 the height goes 21, 41 and so on to 281 in 14 ticks; the next tick finds it at or
        // above 280 and stops the timer.
        if (list->Height() >= AddrHistoryOpenHeight)
            AddrHistoryAni_Timer->SetEnabled(false);
        else
            list->SetHeight(list->Height() + AddrHistoryStep);
        return;
    }
    if (AddrHistoryCloseCount > 0) {
        --AddrHistoryCloseCount;
        return;
    }
    if (AddrHistoryClicked) {
        // The difference is unsigned and stays right when the tick counter wraps: a click at
        // 4294967290 and a count of 10 now are 16 ms apart.
        if (GetTickCount() - AddrHistoryClickTick <= GetDoubleClickTime()) return;
        AddrHistoryClicked = false;
    }
    // Closing retraces the steps from 281 down to 1, and only the tick after that hides the list.
    // The group box is then repainted where the list had covered it.
    if (list->Height() < 3) {
        AddrHistoryAni_Timer->SetEnabled(false);
        list->SetVisible(false);
        TCPIPSets_ZEVGroupBox->Invalidate();
    } else {
        list->SetHeight(std::max(1, list->Height() - AddrHistoryStep));
    }
}

void TPortSettings_Form::AddrHistory_ZEVListBoxMouseMove(TObject*, TShiftState, int X, int Y) {
    const int row = AddrHistory_ZEVListBox->ItemAtPos(TPoint{X, Y}, true);
    // The selection follows the mouse, so a click finds the row under it. Outside the rows the
    // last selection stays.
    if (row >= 0) AddrHistory_ZEVListBox->SetInteger(1, row);
}

void TPortSettings_Form::AddrHistory_ZEVListBoxClick(TObject*) {
    if (Main_Form == nullptr) return;
    TMain_Form& m = *Main_Form;
    TZEVListBox* list = AddrHistory_ZEVListBox;
    const int row = list->GetInteger(1);
    if (row < 0 || row >= list->GetCount()) return;
    m.NetAddr = StrToIntDef(list->ItemPart(row, HistoryId), m.NetAddr);
    KVR_NetAddr_VivIdovEdit->SetValue(m.NetAddr);
    const String address = list->ItemPart(row, HistoryAddress);
    Byte octets[4];
    // The form of the stored text decides the mode: a dotted address goes to the IP field,
    // anything else is taken as a host name.
    if (ParseIPv4Text(address, octets)) {
        DevIP_MaskEdit->SetText(address);
        m.DevIP = address;
        SetHostAddressMode(false);
    } else {
        m.DomenName = address;
        DomenName_ZEVEdit->pSetText(address);
        SetHostAddressMode(true);
    }
    DevPort_VivIdovEdit->SetValue(PortTextToNumber(list->ItemPart(row, HistoryPort)));
    m.DevPort = IntToStr(DevPort_VivIdovEdit->GetValue());
    const String framing = list->ItemPart(row, HistoryFraming);
    // Only the last character counts, and an empty column means RTU frames.
    m.MBTCPIP_RTU = !framing.empty() && framing.back() == '1';
    MBTCPIP_ZEVCheckBox->SetChecked(m.MBTCPIP_RTU);
    // Set before the list is told to close: the timer then keeps it open until the double-click
    // time has passed.
    AddrHistoryClicked = true;
    AddrHistoryClickTick = GetTickCount();
    ShowAddrHistory(false);
}

void TPortSettings_Form::AddAddressHistoryEntry() {
    TMain_Form& m = *Main_Form;
    TZEVListBox* list = AddrHistory_ZEVListBox;
    const String address = m.Domen_IP_Mode ? m.DomenName : m.DevIP;
    const String id = IntToStr(m.NetAddr);
    for (int i = 0; i < list->GetCount(); ++i) {
        // Address, port and slave address make an entry the same. The framing is not compared, so
        // connecting again with the other framing replaces the old row.
        if (list->ItemPart(i, HistoryAddress) == address && list->ItemPart(i, HistoryPort) == m.DevPort &&
            list->ItemPart(i, HistoryId) == id) {
            list->GetItems()->Delete(i);
            break;
        }
    }
    // Makes room before the insertion: with 50 rows the oldest goes, and the new one brings the
    // count back to 50.
    if (list->GetCount() >= MaxAddressHistoryRows) list->GetItems()->Delete(list->GetCount() - 1);

    String model = "???";
    const TParameterSlot& slot = m.ParameterSlots[m.CatalogueRows.ModelName.Slot];
    const Integer index = slot.Int ? slot.Int->Value - static_cast<Integer>(FirstModelValue) : -1;
    if (index >= 0 && index < m.ModelList->Count()) model = m.ModelList->Strings(index);
    // The parts are joined in THistoryColumn order, which is how ItemPart takes them apart again.
    list->GetItems()->Insert(0, model + list->Delimiter() + id + list->Delimiter() + address + list->Delimiter() +
                                    m.DevPort + list->Delimiter() + (m.MBTCPIP_RTU ? "1" : "0"));
    list->SetInteger(1, 0);
}
