// The connection settings window: what it shows of the settings file, the fields' rules,
// the modes and busy states of its controls, the scan list, the address history and its
// drop-down, and connecting to a simulated instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/ModeSelect.h"
#include "app/Work.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVRadioButton.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVSpeedButton.h"
#include "controls/base/ZEVDrawEdge.h"
#include "grid/WinXP.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/Shapes.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/platform/comm/PtyPort.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

namespace {

std::string HistoryLines(int Count, const std::string& Port = "502") {
    std::string lines;
    for (int i = 0; i < Count; ++i) {
        const std::string n = std::to_string(i);
        lines += "Name_AddrHis" + n + "=ЗУВ-03.E\r\nID_AddrHis" + n + "=" + std::to_string(10 + i) +
                 "\r\nAddr_AddrHis" + n + "=127.0.0." + std::to_string(i + 1) + "\r\nPort_AddrHis" + n + "=" + Port +
                 "\r\nMBTCPIP_RTU_AddrHis" + n + "=" + (i == 1 ? "0" : "1") + "\r\n";
    }
    return lines;
}

std::vector<String> Row(TZEVListBox* List, int Index) {
    std::vector<String> parts;
    for (int column = 0; column < 5; ++column) parts.push_back(List->ItemPart(Index, column));
    return parts;
}

const std::string TCPSettings = "ConnMode=1\r\nDevIP=127.000.000.001\r\nDevPort=15021\r\nNetAddr=33\r\n"
                                "DomenName=localhost\r\n";

}  // namespace

TEST(PortSettings, TheWindowShowsTheSettingsFileInEachMode) {
    SettingsFile ini("[Settings]\r\n" + TCPSettings + "BoudRate_index=4\r\nParity_index=2\r\nWinsockTimeout=7\r\n" +
                     HistoryLines(2));
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    EXPECT_EQ(w->Caption(), "Установка параметров соединения");
    EXPECT_EQ(w->BoudRate_ComboBox->ItemIndex(), 4);
    EXPECT_EQ(w->BoudRate_ComboBox->Items()->Count(), c.main->BaudList->Count());
    EXPECT_EQ(w->Parity_ComboBox->ItemIndex(), 2);
    EXPECT_EQ(w->KVR_NetAddr_VivIdovEdit->GetValue(), 33);
    String shown = w->DevIP_MaskEdit->Text();  // the mask shows zeros as blanks
    std::replace(shown.begin(), shown.end(), ' ', '0');
    EXPECT_EQ(shown, "127.000.000.001");
    EXPECT_EQ(c.main->DevIP, "127.000.000.001");
    EXPECT_EQ(w->DomenName_ZEVEdit->GetText(), "localhost");
    EXPECT_EQ(w->DevPort_VivIdovEdit->GetValue(), 15021);
    EXPECT_EQ(w->WinsockTimeout_VivIdovEdit->GetValue(), 7);
    EXPECT_EQ(w->ConnMode_ZEVRadioGroup->ItemIndex(), ModbusTCPMode);
    EXPECT_TRUE(w->IPMode_ZEVRadioButton->GetChecked());
    ASSERT_EQ(w->AddrHistory_ZEVListBox->GetCount(), 2);
    EXPECT_EQ(w->AddrHistory_ZEVListBox->GetHeaderSections()->Count(), 5);
    EXPECT_EQ(Row(w->AddrHistory_ZEVListBox, 1), (std::vector<String>{"ЗУВ-03.E", "11", "127.0.0.2", "502", "0"}));
    EXPECT_EQ(w->NetList2ZUVClient_ZEVButton->Caption(), "Транслировать список в\r\nКлиент");
    EXPECT_FALSE(w->StopScan_ZEVButton->Enabled());
    EXPECT_FALSE(w->NetScanProgress_Pie->Visible());
    // The window carries the visual-style component, once.
    int winXP = 0;
    for (int i = 0; i < w->ComponentCount(); ++i) winXP += dynamic_cast<TWinXP*>(w->Components(i)) != nullptr;
    EXPECT_EQ(winXP, 1);

    // A port text that is no number shows the standard port.
    c.main->DevPort = "abc";
    w->ShowSettings();
    EXPECT_EQ(w->DevPort_VivIdovEdit->GetValue(), 502);

    const char* const names[] = {"serial", "tcp", "udp"};
    for (Integer mode : {SerialMode, ModbusTCPMode, UDPMode}) {
        SetConnectionMode(mode);
        c.app.RunUntilIdle();
        EXPECT_TRUE(c.app.SaveToPNG(w, SnapshotPath(std::string("connection-window-") + names[mode] + ".png")));
    }
}

// The serial port's three choices stand in a raised frame filled with the face colour,
// drawn under their labels, in every mode.
TEST(PortSettings, TheSerialPortChoicesStandInARaisedFilledFrame) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    w->Show();
    TZEVDrawEdge* frame = w->ComPortSets_ZEVDrawEdge;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Parent(), w->ComPortSets_ZEVGroupBox);
    EXPECT_EQ(frame->Width(), 238);
    EXPECT_EQ(frame->Height(), 94);
    const TRect r = frame->BoundsRect();
    for (TControl* control : std::initializer_list<TControl*>{w->CommPort_Label, w->CommPort_ComboBox,
                                                             w->BoudRate_Label, w->BoudRate_ComboBox,
                                                             w->Parity_Label, w->Parity_ComboBox}) {
        const TRect b = control->BoundsRect();
        EXPECT_TRUE(b.Left > r.Left + 1 && b.Top > r.Top + 1 && b.Right < r.Right - 1 && b.Bottom < r.Bottom - 1)
            << control->Name() << " inside the frame's edges";
    }
    HWND box = w->ComPortSets_ZEVGroupBox->Handle();
    const auto at = [&](int X, int Y) { return c.app.Pixel(box, r.Left + X, r.Top + Y) & 0xFFFFFF; };
    for (Integer mode : {SerialMode, ModbusTCPMode}) {
        SetConnectionMode(mode);
        c.app.RunUntilIdle();
        SCOPED_TRACE(mode);
        // Light over dark: face and white at the top and left, grey and dark grey at the
        // bottom and right.
        for (auto [x, y] : {std::pair{1, 1}, {119, 1}, {1, 47}})
            EXPECT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
        for (auto [x, y] : {std::pair{236, 92}, {119, 92}, {236, 47}})
            EXPECT_EQ(at(x, y), 0x808080u) << x << "," << y;
        for (auto [x, y] : {std::pair{237, 93}, {119, 93}, {237, 47}})
            EXPECT_EQ(at(x, y), 0x404040u) << x << "," << y;
        EXPECT_EQ(at(3, 45), 0xD4D0C8u) << "the filled middle";
        // A label's text still shows over the filled middle.
        const TRect label = w->CommPort_Label->BoundsRect();
        bool ink = false;
        for (int y = label.Top; y < label.Bottom; ++y)
            for (int x = label.Left; x < label.Left + 30; ++x)
                ink = ink || (c.app.Pixel(box, x, y) & 0xFFFFFF) != 0xD4D0C8u;
        EXPECT_TRUE(ink) << "the port label's text";
    }
}

// No serial port is listed in these tests (COM_PORTS is empty).
TEST(PortSettings, ModesAndBusyStatesSwitchTheControls) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    ASSERT_EQ(c.main->CommPortList->Count(), 0);
    SetConnectionMode(SerialMode);
    EXPECT_EQ(c.main->ConnMode, ModbusTCPMode);
    EXPECT_EQ(w->ConnMode_ZEVRadioGroup->ItemIndex(), ModbusTCPMode);

    const int widths[3][5] = {{50, 80, 0, 0, 0}, {0, 80, 90, 50, 0}, {0, 80, 0, 0, 150}};
    for (TConnectionMode mode : {SerialMode, ModbusTCPMode, UDPMode}) {
        SCOPED_TRACE(mode);
        w->NetList_ZEVListBox->AddLine({"2", "КВР-01.E", "127.0.0.1", "502", "1"});
        c.main->ConnMode = mode;
        // Set the way the mode group would when serial ports exist.
        SetConnectionMode(mode);
        const Integer shown = mode == SerialMode ? ModbusTCPMode : mode;
        EXPECT_EQ(w->NetList_ZEVListBox->GetCount(), 0);
        EXPECT_FALSE(w->NetList2ZUVClient_ZEVButton->Enabled());
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(w->NetList_ZEVListBox->GetHeaderSections()->Items(column)->Width(), widths[shown][column]);
        EXPECT_EQ(w->KVR_NetAddr_VivIdovEdit->Visible(), shown != UDPMode);
        EXPECT_EQ(w->SerNum_VivIdovEdit->Visible(), shown == UDPMode);
        EXPECT_EQ(w->DefaultSettings_ZEVButton->Enabled(), shown != UDPMode);
        EXPECT_EQ(w->TCPIPSets_ZEVGroupBox->Enabled(), shown == ModbusTCPMode);
        EXPECT_EQ(w->DevPort_VivIdovEdit->Enabled(), shown == ModbusTCPMode);
        EXPECT_FALSE(w->ComPortSets_ZEVGroupBox->Enabled());
    }

    SetConnectionMode(ModbusTCPMode);
    SetHostAddressMode(true);
    EXPECT_TRUE(c.main->Domen_IP_Mode);
    EXPECT_TRUE(w->DomenMode_ZEVRadioButton->GetChecked());
    EXPECT_TRUE(w->DomenName_ZEVEdit->Enabled());
    EXPECT_FALSE(w->DevIP_MaskEdit->Enabled());
    SetHostAddressMode(false);
    EXPECT_TRUE(w->DevIP_MaskEdit->Enabled());

    w->NetList_ZEVListBox->AddLine({"2", "КВР-01.E", "127.0.0.1", "502", "1"});
    w->NetList2ZUVClient_ZEVButton->SetEnabled(true);
    EnableConnectionSettings(false);
    for (TControl* control : std::initializer_list<TControl*>{
             w->IPMode_ZEVRadioButton, w->DomenMode_ZEVRadioButton, w->DevIP_MaskEdit, w->DevPort_VivIdovEdit,
             w->WinsockTimeout_VivIdovEdit, w->MBTCPIP_ZEVCheckBox, w->TCPIPSets_ZEVGroupBox,
             w->KVR_NetAddr_VivIdovEdit, w->SerNum_VivIdovEdit, w->DefaultSettings_ZEVButton, w->Scan_ZEVButton,
             w->ClosePortSettings_ZEVButton, w->NetSets_ZEVGroupBox, w->Password_Label, w->Password_ZEVEdit,
             w->ConnMode_ZEVRadioGroup, w->CommPort_ComboBox, w->ComPortSets_ZEVGroupBox})
        EXPECT_FALSE(control->Enabled()) << control->Name();
    // The list's button follows its own rule: idle, not for a download, a list to give.
    EXPECT_TRUE(w->NetList2ZUVClient_ZEVButton->Enabled());
    // Switching modes while busy enables nothing.
    SetConnectionMode(ModbusTCPMode);
    EXPECT_FALSE(w->DevPort_VivIdovEdit->Enabled());

    EnableScanControls(false);
    EXPECT_FALSE(w->NetScan_ZEVGroupBox->Enabled());
    EXPECT_FALSE(w->NetList_ZEVListBox->GetBool(0));
    EXPECT_FALSE(w->StopScan_ZEVButton->Enabled());
    c.main->NetScanActive = true;
    EnableScanControls(false);
    EXPECT_TRUE(w->NetScan_ZEVGroupBox->Enabled());
    EXPECT_TRUE(w->StopScan_ZEVButton->Enabled());
    c.main->NetScanActive = false;

    EnableConnectionSettings(true);
    EnableScanControls(true);
    EXPECT_TRUE(w->DevPort_VivIdovEdit->Enabled());
    EXPECT_TRUE(w->NetScan_ZEVGroupBox->Enabled());
    EXPECT_FALSE(w->CommPort_ComboBox->Enabled());  // no serial port to choose
}

// The engine greys the window around every exchange, mostly while it is closed: opened
// in the middle of one it looks and acts as greyed in sight does, and opened after it as
// it does idle.
TEST(PortSettings, GreyedWhileClosedTheWindowOpensAsGreyedInSight) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    auto picture = [&] {
        c.app.RunUntilIdle();
        return WindowSurface(w->Handle())->Pixels;
    };
    auto reopen = [&] {
        w->Hide();
        c.app.RunUntilIdle();
        w->Show();
    };
    // As the window looks when switched in sight (opened again, as below, for the focus
    // to go where an opening puts it).
    w->Show();
    EnableConnectionSettings(false);
    reopen();
    const auto greyed = picture();
    EnableConnectionSettings(true);
    reopen();
    const auto idle = picture();
    ASSERT_NE(greyed, idle);

    // Switched while closed.
    w->Hide();
    c.app.RunUntilIdle();
    for (bool on : {false, true, false}) EnableConnectionSettings(on);
    w->Show();
    EXPECT_TRUE(greyed == picture());
    c.app.Click(w->Scan_ZEVButton);
    EXPECT_FALSE(c.main->NetScanActive);
    w->Hide();
    c.app.RunUntilIdle();
    EnableConnectionSettings(true);
    w->Show();
    EXPECT_TRUE(idle == picture());
}

// The engine greys the window around every exchange. In sight it shows greyed while the
// exchange runs; closed, an exchange that ends within the dispatch leaves its controls
// as they were, and one still running when the dispatch returns leaves them greyed.
TEST(PortSettings, AnExchangeGreysTheWindowWhileItRunsAndSwitchesAClosedOneOnlyWhenItOutlastsTheDispatch) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    TTestMain_Form& m = *c.main;
    std::vector<TControl*> watched{w->Scan_ZEVButton, w->DevPort_VivIdovEdit, w->ConnMode_ZEVRadioGroup,
                                   w->NetScan_ZEVGroupBox};
    // Changes of a control's state as its own message tells them (a parent in sight also
    // passes its own change on to its children).
    int switches = 0;
    for (TControl* control : watched)
        control->WindowProc = [&switches, control, was = control->Enabled(),
                               inner = control->WindowProc](TMessage& Message) mutable {
            if (Message.Msg == CM_ENABLEDCHANGED && control->Enabled() != was) {
                was = control->Enabled();
                ++switches;
            }
            inner(Message);
        };
    auto allEnabled = [&] {
        return std::all_of(watched.begin(), watched.end(), [](TControl* control) { return control->Enabled(); });
    };
    auto noneEnabled = [&] {
        return std::none_of(watched.begin(), watched.end(), [](TControl* control) { return control->Enabled(); });
    };
    // The instrument answers the read of its address.
    auto answer = [&] {
        const Byte address[] = {0, 247};
        m.ApplyReply({true, {}, address});
    };
    const struct {
        bool inSight, endsInDispatch;
        int switches;  // enabling changes of each watched control through the exchange
    } cases[] = {{true, true, 2}, {true, false, 2}, {false, true, 0}, {false, false, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.inSight ? "in sight" : "closed") + (k.endsInDispatch ? ", ends" : ", runs on"));
        if (k.inSight) w->Show();
        else w->Hide();
        c.app.RunUntilIdle();
        ASSERT_TRUE(allEnabled());
        switches = 0;
        bool greyedWhileRunning = false;
        m.TransportStartHook = [&](Integer) {
            greyedWhileRunning = !ConnectionSettingsEnabled && (!k.inSight || noneEnabled());
            if (k.endsInDispatch) answer();
        };
        ASSERT_TRUE(m.QueueModbusRequest(m.CatalogueRows.NetAddress.Slot, true, nullptr, 0, nullptr));
        m.Sender_TimerTimer(m.Sender_Timer);
        EXPECT_TRUE(greyedWhileRunning);
        if (!k.endsInDispatch) {
            EXPECT_FALSE(ConnectionSettingsEnabled);
            EXPECT_TRUE(noneEnabled());
            answer();
        }
        EXPECT_TRUE(ConnectionSettingsEnabled);
        EXPECT_TRUE(allEnabled());
        EXPECT_EQ(switches, k.switches * static_cast<int>(watched.size()));
        m.TransportStartHook = nullptr;
    }
    // Opened while an exchange runs, the window shows it greyed.
    w->Hide();
    c.app.RunUntilIdle();
    m.TransportStartHook = [&](Integer) {
        w->Show();
        EXPECT_TRUE(noneEnabled());
        answer();
    };
    ASSERT_TRUE(m.QueueModbusRequest(m.CatalogueRows.NetAddress.Slot, true, nullptr, 0, nullptr));
    m.Sender_TimerTimer(m.Sender_Timer);
    EXPECT_TRUE(allEnabled());
    // A mode switched while closed sets its controls its own way (the serial number's
    // field on in every mode); the next exchange sets them as the engine does, in
    // Modbus TCP mode with that field off.
    w->Hide();
    c.app.RunUntilIdle();
    for (int round = 0; round < 2; ++round) {
        SetConnectionMode(ModbusTCPMode);
        EXPECT_TRUE(w->SerNum_VivIdovEdit->Enabled());
        m.TransportStartHook = [&](Integer) { answer(); };
        ASSERT_TRUE(m.QueueModbusRequest(m.CatalogueRows.NetAddress.Slot, true, nullptr, 0, nullptr));
        m.Sender_TimerTimer(m.Sender_Timer);
        EXPECT_FALSE(w->SerNum_VivIdovEdit->Enabled());
        EXPECT_TRUE(allEnabled());
    }
    m.TransportStartHook = nullptr;
}

TEST(PortSettings, FieldRules) {
    struct Case {
        const char* what;
        std::function<void(TPortSettings_Form&, TMain_Form&)> act;
        std::function<void(TPortSettings_Form&, TMain_Form&)> check;
    };
    const Case cases[] = {
        {"a host with a port, left",
         [](TPortSettings_Form& w, TMain_Form&) {
             w.DomenName_ZEVEdit->SetText("localhost:15022");
             w.DomenName_ZEVEdit->OnExit(w.DomenName_ZEVEdit);
         },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.DevPort, "15022");
             EXPECT_EQ(w.DevPort_VivIdovEdit->GetValue(), 15022);
             EXPECT_EQ(m.DomenName, "localhost");
             EXPECT_EQ(w.DomenName_ZEVEdit->GetText(), "localhost");
         }},
        {"a port outside 1..65535 is no port",
         [](TPortSettings_Form& w, TMain_Form&) {
             w.DomenName_ZEVEdit->SetText("host:70000");
             w.ApplyHostPortText();
         },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.DevPort, "502");
             EXPECT_EQ(w.DevPort_VivIdovEdit->GetValue(), 502);
         }},
        {"a dotted address in the host field",
         [](TPortSettings_Form& w, TMain_Form&) {
             SetHostAddressMode(true);
             w.DomenName_ZEVEdit->SetText("127.0.0.5");
             w.DomenName_ZEVEdit->OnExit(w.DomenName_ZEVEdit);
         },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_FALSE(m.Domen_IP_Mode);
             EXPECT_TRUE(w.IPMode_ZEVRadioButton->GetChecked());
             EXPECT_EQ(m.DevIP, "127.0.0.5");
             EXPECT_EQ(w.DomenName_ZEVEdit->GetText(), "");
         }},
        {"a seventh password character",
         [](TPortSettings_Form& w, TMain_Form&) { w.Password_ZEVEdit->SetText("ABCDEFG"); },
         [](TPortSettings_Form& w, TMain_Form&) {
             EXPECT_EQ(w.Password_ZEVEdit->GetText(), "ABCDEF");
             EXPECT_EQ(FrameLinks.PasswordText(), "ABCDEF");
         }},
        {"RTU time-out 0.05 s",
         [](TPortSettings_Form& w, TMain_Form&) { w.ModbusRTUTimeout_VivIdovEdit->SetFloatValue(0.05); },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.ModbusRTUTimeout, 10);
             EXPECT_DOUBLE_EQ(w.ModbusRTUTimeout_VivIdovEdit->GetFloatValue(), 0.10);
         }},
        {"RTU time-out 3.5 s",
         [](TPortSettings_Form& w, TMain_Form&) { w.ModbusRTUTimeout_VivIdovEdit->SetFloatValue(3.5); },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.ModbusRTUTimeout, 300);
             EXPECT_DOUBLE_EQ(w.ModbusRTUTimeout_VivIdovEdit->GetFloatValue(), 3.00);
         }},
        {"connection time-out 0",
         [](TPortSettings_Form& w, TMain_Form&) {
             w.WinsockTimeout_VivIdovEdit->SetMinValue(0);
             w.WinsockTimeout_VivIdovEdit->SetValue(0);
         },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.WinsockTimeout, 3);
             EXPECT_EQ(w.WinsockTimeout_VivIdovEdit->GetValue(), 3);
         }},
        {"connection time-out 61",
         [](TPortSettings_Form& w, TMain_Form&) {
             w.WinsockTimeout_VivIdovEdit->SetMaxValue(100);
             w.WinsockTimeout_VivIdovEdit->SetValue(61);
         },
         [](TPortSettings_Form&, TMain_Form& m) { EXPECT_EQ(m.WinsockTimeout, 3); }},
        {"an IP field change keeps blanks as zeros",
         [](TPortSettings_Form& w, TMain_Form&) { w.DevIP_MaskEdit->SetText("127.0  .0  .1  "); },
         [](TPortSettings_Form&, TMain_Form& m) { EXPECT_EQ(m.DevIP.find(' '), String::npos) << m.DevIP; }},
        {"UDP chosen for the archive download",
         [](TPortSettings_Form& w, TMain_Form& m) {
             m.ConnForArcDownload = true;
             w.ConnMode_ZEVRadioGroup->SetItemIndex(UDPMode);
             w.ConnMode_ZEVRadioGroupChange(w.ConnMode_ZEVRadioGroup, UDPMode);
         },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.ConnMode, ModbusTCPMode);
             EXPECT_EQ(w.ConnMode_ZEVRadioGroup->ItemIndex(), ModbusTCPMode);
             m.ConnForArcDownload = false;
         }},
        {"the framing box, address and serial spins",
         [](TPortSettings_Form& w, TMain_Form&) {
             w.MBTCPIP_ZEVCheckBox->SetChecked(false);
             w.KVR_NetAddr_VivIdovEdit->SetValue(45);
             w.SerNum_VivIdovEdit->SetValue(4321);
         },
         [](TPortSettings_Form&, TMain_Form& m) {
             EXPECT_FALSE(m.MBTCPIP_RTU);
             EXPECT_EQ(m.NetAddr, 45);
             EXPECT_EQ(m.SerNum, 4321);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SettingsFile ini("[Settings]\r\n" + TCPSettings);
        StartedConfigurator c;
        k.act(*PortSettings_Form, *c.main);
        k.check(*PortSettings_Form, *c.main);
    }
}

TEST(PortSettings, TheHistoryKeepsEachConnectionOnceAndFillsTheFields) {
    SettingsFile ini("[Settings]\r\n" + TCPSettings + HistoryLines(2, "1502"));
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    TZEVListBox* history = w->AddrHistory_ZEVListBox;
    TMain_Form* m = c.main;
    m->ParameterSlots[m->CatalogueRows.ModelName.Slot].Int->Value = 256 + 4;
    m->MBTCPIP_RTU = false;
    w->AddAddressHistoryEntry();
    w->AddAddressHistoryEntry();
    ASSERT_EQ(history->GetCount(), 3);
    EXPECT_EQ(Row(history, 0), (std::vector<String>{m->ModelList->Strings(4), "33", "127.000.000.001", "15021", "0"}));
    EXPECT_EQ(history->GetInteger(1), 0);

    // A click takes the row: a host name switches to host mode.
    history->SetItemPart(1, HistoryAddress, "localhost");
    history->SetInteger(1, 1);
    w->AddrHistory_ZEVListBoxClick(history);
    EXPECT_EQ(m->NetAddr, 10);
    EXPECT_TRUE(m->Domen_IP_Mode);
    EXPECT_EQ(m->DomenName, "localhost");
    EXPECT_EQ(m->DevPort, "1502");
    EXPECT_TRUE(m->MBTCPIP_RTU);
    EXPECT_TRUE(w->MBTCPIP_ZEVCheckBox->GetChecked());
    history->SetInteger(1, 2);
    w->AddrHistory_ZEVListBoxClick(history);
    EXPECT_EQ(m->NetAddr, 11);
    EXPECT_FALSE(m->Domen_IP_Mode);
    EXPECT_EQ(m->DevIP, "127.0.0.2");
    EXPECT_FALSE(m->MBTCPIP_RTU);

    // Fifty distinct connections at most: the oldest goes.
    for (int i = 0; i < 60; ++i) {
        m->NetAddr = 100 + i;
        w->AddAddressHistoryEntry();
    }
    ASSERT_EQ(history->GetCount(), MaxAddressHistoryRows);
    EXPECT_EQ(history->ItemPart(0, HistoryId), "159");
    EXPECT_EQ(history->ItemPart(49, HistoryId), "110");

    // On exit the file holds the list in its order.
    m->Close();
    const std::string text = ini.Read();
    EXPECT_NE(text.find("ID_AddrHis0=159\r\n"), std::string::npos);
    EXPECT_NE(text.find("ID_AddrHis49=110\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ID_AddrHis50="), std::string::npos);
}

TEST(PortSettings, TheHistoryDropsDownAndClosesAfterADelay) {
    SettingsFile ini("[Settings]\r\n" + TCPSettings + HistoryLines(2));
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    TZEVListBox* history = w->AddrHistory_ZEVListBox;
    EXPECT_FALSE(history->Visible());
    EXPECT_EQ(w->AddrHistoryAni_Timer->Interval(), 1u);
    w->AddrHistory_ZEVSpeedButtonClick(nullptr);
    EXPECT_TRUE(history->Visible());
    int ticks = 0;
    while (w->AddrHistoryAni_Timer->Enabled() && ticks < 100) {
        w->AddrHistoryAni_TimerTimer(nullptr);
        ++ticks;
    }
    EXPECT_EQ(history->Height(), 281);  // from 1 by 20s past 280
    EXPECT_EQ(ticks, 15);

    // A mouse-down elsewhere closes it: ten ticks of waiting, then 20 pixels a tick.
    w->NetList_ZEVListBox->ListBox()->OnMouseDown(w->Scan_ZEVButton, mbLeft, {}, 1, 1);
    EXPECT_FALSE(w->AddrHistoryOpen);
    for (int i = 0; i < 10; ++i) w->AddrHistoryAni_TimerTimer(nullptr);
    EXPECT_EQ(history->Height(), 281);
    ticks = 0;
    while (w->AddrHistoryAni_Timer->Enabled() && ticks < 100) {
        w->AddrHistoryAni_TimerTimer(nullptr);
        ++ticks;
    }
    EXPECT_FALSE(history->Visible());
    EXPECT_LT(history->Height(), 3);

    // Over the list a mouse-down leaves it open.
    w->ShowAddrHistory(true);
    w->AddrHistory_ZEVListBox->ListBox()->Perform(CM_MOUSEENTER, 0, 0);
    w->OnMouseDown(w, mbLeft, {}, 1, 1);
    EXPECT_TRUE(w->AddrHistoryOpen);
    w->AddrHistory_ZEVListBox->ListBox()->Perform(CM_MOUSELEAVE, 0, 0);
    w->OnMouseDown(w, mbLeft, {}, 1, 1);
    EXPECT_FALSE(w->AddrHistoryOpen);
}

TEST(PortSettings, AScanListClickTakesTheColumnsOfTheMode) {
    SettingsFile ini("[Settings]\r\n" + TCPSettings);
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    TMain_Form* m = c.main;
    TZEVListBox* list = w->NetList_ZEVListBox;
    list->AddLine({"12", "КВР-01.E", "127.0.0.9", "x", "3001"});
    list->SetInteger(1, 0);
    w->NetList_ZEVListBoxClick(list);
    EXPECT_EQ(m->NetAddr, 12);
    EXPECT_EQ(w->KVR_NetAddr_VivIdovEdit->GetValue(), 12);
    EXPECT_EQ(m->DevIP, "127.0.0.9");
    EXPECT_EQ(m->DevPort, "502");

    SetConnectionMode(UDPMode);
    list->AddLine({"12", "КВР-01.E", "127.0.0.9", "1502", "3001"});
    list->SetInteger(1, 0);
    w->NetList_ZEVListBoxClick(list);
    EXPECT_EQ(m->SerNum, 3001);
    EXPECT_EQ(w->SerNum_VivIdovEdit->GetValue(), 3001);
    EXPECT_EQ(m->NetAddr, 12);

    // The port search refills the list from the machine's ports.
    EXPECT_EQ(w->CommPort_ComboBox->Items()->Count(), 0);
    PtyPort port;
    w->CommPortsFill_ZEVButtonClick(nullptr);
    ASSERT_EQ(w->CommPort_ComboBox->Items()->Count(), 1);
    EXPECT_EQ(w->CommPort_ComboBox->Items()->Strings(0), "COM5");
    EXPECT_EQ(m->CommPortList->Count(), 1);
}

// The address history as a user works it: the "..." button drops it down, the pointer
// over a row selects it, and a click on that row takes it into the fields and closes the
// list, once a double click can no longer follow; a double click, quick or slow, takes the
// row and connects to it.
TEST(PortSettings, TheHistorysRowUnderThePointerIsTakenByAClickAndConnectedToByADoubleClick) {
    enum TGesture { Click, DoubleClick, SlowDoubleClick };
    const struct {
        int Row;
        TGesture Gesture;
    } cases[] = {{1, Click}, {2, Click}, {1, DoubleClick}, {2, DoubleClick}, {0, SlowDoubleClick},
                 {2, SlowDoubleClick}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "gesture " << k.Gesture << " on row " << k.Row);
        SettingsFile ini("[Settings]\r\n" + TCPSettings + HistoryLines(3, "1502"));
        StartedConfigurator c;
        c.Settle();
        TPortSettings_Form* w = PortSettings_Form;
        TMain_Form* m = c.main;
        c.app.Click(w->AddrHistory_ZEVSpeedButton);
        for (int tick = 0; tick < 100 && w->AddrHistoryAni_Timer->Enabled(); ++tick) c.app.Advance(10);
        ASSERT_GE(w->AddrHistory_ZEVListBox->Height(), AddrHistoryOpenHeight);

        TZEVMyListBox* rows = w->AddrHistory_ZEVListBox->ListBox();
        const TPoint at = Centre(rows->ItemRect(k.Row));
        c.app.MouseMove(rows->Handle(), at);
        ASSERT_EQ(rows->ItemIndex(), k.Row);
        c.app.Click(rows->Handle(), at);
        // The second press comes late in the double-click time, the list's closing under way.
        if (k.Gesture == SlowDoubleClick) c.app.Advance(GetDoubleClickTime() - 50);
        if (k.Gesture != Click) c.app.Click(rows->Handle(), at);

        EXPECT_EQ(m->NetAddr, 10 + k.Row);
        EXPECT_EQ(w->KVR_NetAddr_VivIdovEdit->GetValue(), 10 + k.Row);
        EXPECT_EQ(m->DevIP, "127.0.0." + std::to_string(k.Row + 1));
        EXPECT_EQ(m->DevPort, "1502");
        EXPECT_EQ(w->DevPort_VivIdovEdit->GetValue(), 1502);
        EXPECT_EQ(m->MBTCPIP_RTU, k.Row != 1);
        EXPECT_TRUE(w->MBTCPIP_ZEVCheckBox->GetChecked() == m->MBTCPIP_RTU);
        EXPECT_FALSE(w->AddrHistoryOpen);
        EXPECT_EQ(m->RequestQueueCount, k.Gesture == Click ? 0 : 1);
        for (int tick = 0; tick < 200 && w->AddrHistoryAni_Timer->Enabled(); ++tick) c.app.Advance(10);
        EXPECT_FALSE(w->AddrHistory_ZEVListBox->Visible());
    }
}

// A scan row clicked takes the fields every time: changed by hand, they take the row again
// at the next click on it, and a double click connects to the row, not to what the fields
// held.
TEST(PortSettings, AScanRowClickedAgainRetakesTheFieldsAndItsDoubleClickConnectsToIt) {
    struct TCase {
        const char* What;
        Integer Mode;
        std::function<void(TPortSettings_Form&)> EditByHand;
        std::function<void(TPortSettings_Form&, TMain_Form&)> ExpectFirstRow;
    };
    const TCase cases[] = {
        {"UDP: the serial number", UDPMode,
         [](TPortSettings_Form& w) { w.SerNum_VivIdovEdit->SetValue(1003); },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.SerNum, 1001);
             EXPECT_EQ(w.SerNum_VivIdovEdit->GetValue(), 1001);
         }},
        {"TCP: the address and port", ModbusTCPMode,
         [](TPortSettings_Form& w) {
             w.DevIP_MaskEdit->SetText("127.000.000.009");
             w.DevPort_VivIdovEdit->SetValue(15023);
         },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.DevIP, "127.0.0.7");
             EXPECT_EQ(m.DevPort, "15021");
             EXPECT_EQ(w.DevPort_VivIdovEdit->GetValue(), 15021);
             EXPECT_EQ(m.NetAddr, 5);
         }},
        {"serial line: the slave address", SerialMode,
         [](TPortSettings_Form& w) { w.KVR_NetAddr_VivIdovEdit->SetValue(6); },
         [](TPortSettings_Form& w, TMain_Form& m) {
             EXPECT_EQ(m.NetAddr, 5);
             EXPECT_EQ(w.KVR_NetAddr_VivIdovEdit->GetValue(), 5);
         }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.What);
        SettingsFile ini(SettingsText("ConnMode=" + std::to_string(k.Mode) + "\r\nDevPort=15021\r\nNetAddr=33\r\n"));
        StartedConfigurator c;
        c.Settle();
        TPortSettings_Form* w = PortSettings_Form;
        TMain_Form* m = c.main;
        // As the scan writes them: slave address, model, address, port, serial number.
        w->NetList_ZEVListBox->AddLine({"5", "ЗУВ-03.E", "127.0.0.7", "15021", "1001"});
        w->NetList_ZEVListBox->AddLine({"6", "КВР-01.E", "127.0.0.8", "15023", "1003"});
        c.app.RunUntilIdle();
        TZEVMyListBox* rows = w->NetList_ZEVListBox->ListBox();
        const TPoint first = Centre(rows->ItemRect(0));

        c.app.Click(rows->Handle(), first);
        k.ExpectFirstRow(*w, *m);
        k.EditByHand(*w);
        c.app.Advance(GetDoubleClickTime() + 1);  // a click of its own, no double click
        c.app.Click(rows->Handle(), first);
        k.ExpectFirstRow(*w, *m);
        EXPECT_EQ(m->RequestQueueCount, 0);

        k.EditByHand(*w);
        c.app.Advance(GetDoubleClickTime() + 1);
        c.app.DoubleClick(rows->Handle(), first);
        EXPECT_EQ(m->RequestQueueCount, 1);
        k.ExpectFirstRow(*w, *m);
    }
}

// Connects over TCP with RTU frames to a simulated instrument at slave address 33.
TEST(PortSettings, ConnectingOverTCPClosesTheWindowAndRemembersTheAddress) {
    SimulatedInstrument sim({"--tcp", "127.0.0.1:0", "--still", "--instrument", "kvr-01.e,address=33"});
    SettingsFile ini("[Settings]\r\nConnMode=1\r\nDevIP=127.000.000.001\r\nDevPort=" + std::to_string(sim.TcpPort()) +
                     "\r\nNetAddr=33\r\nMBTCPIP_RTU=0\r\n");
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    c.app.RunUntilIdle();
    ASSERT_TRUE(w->Visible());
    c.app.ClearBoxes();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt == 1) {
            w->Show();
            c.app.RunUntilIdle();
        }
        c.app.AnswerNextBox(IDOK, "успешно");
        c.DropQueuedRequests();  // the reads of the group the window opened
        w->ClosePortSettings_ZEVButtonClick(nullptr);
        ASSERT_EQ(c.main->RequestQueueCount, 1);
        c.main->Sender_TimerTimer(c.main->Sender_Timer);
        c.app.RunUntilIdle();
        ASSERT_FALSE(c.app.Boxes().empty());
        EXPECT_EQ(c.app.Boxes().back().Text, "Связь с устройством КВР-01.E успешно установлена.");
        EXPECT_FALSE(w->Visible());
        EXPECT_TRUE(c.main->Visible());
        ASSERT_EQ(w->AddrHistory_ZEVListBox->GetCount(), 1);
        EXPECT_EQ(Row(w->AddrHistory_ZEVListBox, 0),
                  (std::vector<String>{"КВР-01.E", "33", "127.000.000.001", IntToStr(sim.TcpPort()), "0"}));
    }
    c.DropQueuedRequests();
    c.main->Close();
    EXPECT_NE(ini.Read().find("Name_AddrHis0=КВР-01.E\r\n"), std::string::npos);
}

namespace {
// The Enter key as the keyboard state of the input being handled has it.
void HoldEnter(bool Down) {
    Byte keys[256];
    GetKeyboardState(keys);
    keys[VK_RETURN] = Down ? 0x80 : 0;
    SetKeyboardState(keys);
}
}  // namespace

// A silent instrument on the serial line: each of the four ways of connecting sends one
// read of the model and then asks whether to go on without an instrument.
TEST(PortSettings, EachWayOfConnectingToASilentInstrumentAsksOnce) {
    PtyPort port;
    SettingsFile ini(SettingsText("ConnMode=0\r\nRetries=3\r\n" + HistoryLines(1)));
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    TMain_Form* m = c.main;
    ASSERT_EQ(m->ConnMode, SerialMode);
    w->NetList_ZEVListBox->AddLine({"247", "КВР-01.RS", "", "", ""});
    const std::function<void()> ways[] = {
        [&] { w->ClosePortSettings_ZEVButton->Click(); },
        [&] {
            Word key = VK_RETURN;
            w->ComboBoxKeyUp(w->KVR_NetAddr_VivIdovEdit, key, {});
        },
        [&] {
            w->AddrHistory_ZEVListBox->SetInteger(1, 0);
            w->AddrHistory_ZEVListBoxDblClick(w->AddrHistory_ZEVListBox);
        },
        [&] { w->NetList_ZEVListBoxDblClick(w->NetList_ZEVListBox); },
    };
    int way = 0;
    for (const auto& connect : ways) {
        SCOPED_TRACE(way++);
        c.Settle();
        m->NetAddr = 247;
        c.app.AnswerNextBox(IDNO, "Нет связи");
        HoldEnter(true);  // the question is answered with Enter
        connect();
        ASSERT_EQ(m->RequestQueueCount, 1);
        m->Sender_TimerTimer(m->Sender_Timer);
        // The only sending allowed is the last of the retries.
        const Integer nameRow = *m->ParameterSlots[m->CatalogueRows.ModelName.Slot].RowField();
        EXPECT_EQ(m->Pars_RedIzevozUvuv->Cells(6, nameRow), "Чтение... [3/3]");
        EXPECT_EQ(port.Receive(8).substr(0, 4), std::string("\xF7\x03\x00\x00", 4));
        for (int i = 0; i < 1000 && c.app.Boxes().empty(); ++i) c.app.Advance(10);
        ASSERT_EQ(c.app.Boxes().size(), 1u);
        EXPECT_EQ(c.app.Boxes()[0].Text, "       Нет связи с устройством.\n\rПерейти в режим конфигурации?");
        EXPECT_EQ(m->RequestQueueCount, 0);
        EXPECT_TRUE(w->Visible());
        // The release of the Enter that answered No connects nothing.
        HoldEnter(false);
        Word key = VK_RETURN;
        w->ComboBoxKeyUp(w->KVR_NetAddr_VivIdovEdit, key, {});
        EXPECT_EQ(m->RequestQueueCount, 0);
        EXPECT_FALSE(m->NoConnDeclined);
    }

    // No chosen with the mouse leaves no release to ignore: the next Enter connects.
    c.app.ClearBoxes();
    c.app.AnswerNextBox(IDNO, "Нет связи");
    w->ClosePortSettings_ZEVButton->Click();
    m->Sender_TimerTimer(m->Sender_Timer);
    for (int i = 0; i < 1000 && c.app.Boxes().empty(); ++i) c.app.Advance(10);
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    EXPECT_FALSE(m->NoConnDeclined);
    Word key = VK_RETURN;
    w->ComboBoxKeyUp(w->KVR_NetAddr_VivIdovEdit, key, {});
    EXPECT_EQ(m->RequestQueueCount, 1);
    c.DropQueuedRequests();

    // No chosen with Enter whose release never reaches the window: the next press of
    // Enter in a field is a new one, and its release connects.
    c.app.ClearBoxes();
    c.app.AnswerNextBox(IDNO, "Нет связи");
    HoldEnter(true);
    w->ClosePortSettings_ZEVButton->Click();
    m->Sender_TimerTimer(m->Sender_Timer);
    for (int i = 0; i < 1000 && c.app.Boxes().empty(); ++i) c.app.Advance(10);
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    HoldEnter(false);
    EXPECT_TRUE(m->NoConnDeclined);
    c.app.KeyPress(w->KVR_NetAddr_VivIdovEdit, VK_RETURN);
    c.app.RunUntilIdle();
    EXPECT_FALSE(m->NoConnDeclined);
    EXPECT_EQ(m->RequestQueueCount, 1);
    c.DropQueuedRequests();

}

// An instrument of a model the program does not know: Enter in a field connects, an Enter
// closes "Устройство не опознано!", and the release of that Enter connects nothing more.
TEST(PortSettings, TheReleaseOfTheEnterThatClosedTheUnknownModelBoxDoesNotConnect) {
    SimulatedInstrument sim({"--tcp", "127.0.0.1:0", "--still", "--instrument", "kvr-01.e,address=33", "--pin",
                             "H0=258"});
    SettingsFile ini("[Settings]\r\nConnMode=1\r\nDevIP=127.000.000.001\r\nDevPort=" + std::to_string(sim.TcpPort()) +
                     "\r\nNetAddr=33\r\nMBTCPIP_RTU=0\r\nRetries=1\r\n");
    StartedConfigurator c;
    TPortSettings_Form* w = PortSettings_Form;
    TMain_Form* m = c.main;
    c.Settle();
    ASSERT_TRUE(w->Visible());

    c.app.KeyPress(w->KVR_NetAddr_VivIdovEdit, VK_RETURN);
    ASSERT_EQ(m->RequestQueueCount, 1);
    c.app.AnswerNextBox(IDOK, "Устройство не опознано!");
    HoldEnter(true);  // the box is closed by an Enter whose release is still to come
    m->Sender_TimerTimer(m->Sender_Timer);
    c.app.RunUntilIdle();
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    EXPECT_TRUE(w->Visible());

    // The release comes to a field of the window (the press moved the focus on, as Tab).
    c.app.Focus(w->KVR_NetAddr_VivIdovEdit);
    c.app.KeyUp(VK_RETURN);
    EXPECT_EQ(m->RequestQueueCount, 0) << "the release of the box's Enter connected again";
    ASSERT_TRUE(sim.WaitUntilServed());
    const auto reads = std::count_if(sim.Lines().begin(), sim.Lines().end(),
                                     [](const std::string& Line) { return Line.find("<- ") != std::string::npos; });
    EXPECT_EQ(reads, 1);

    // A new press of Enter connects again.
    c.app.KeyPress(w->KVR_NetAddr_VivIdovEdit, VK_RETURN);
    EXPECT_EQ(m->RequestQueueCount, 1);
    c.DropQueuedRequests();
}

// The note that the machine has no serial port comes as the program starts, and the user
// closes it with Enter: the release of that Enter, in whichever field of the connection
// window has the focus then, connects nothing; a press and release there connects once.
TEST(PortSettings, TheReleaseOfTheEnterThatClosedTheNoPortNoteConnectsNothing) {
    setenv("COM_PORTS", "", 1);
    SettingsFile ini(SettingsText("ConnMode=1\r\nDevPort=502\r\n"));
    StartedConfigurator c(SettingsRead::Read, VK_RETURN);
    TPortSettings_Form* w = PortSettings_Form;
    TMain_Form* m = c.main;
    c.app.RunUntilIdle();
    ASSERT_EQ(c.app.Boxes().size(), 1u);
    ASSERT_TRUE(w->Visible());
    ASSERT_EQ(m->RequestQueueCount, 0);
    w->NetList_ZEVListBox->AddLine({"ЗУВ-03.E", "10", "127.000.000.001", "502", "0"});
    w->NetList_ZEVListBox->SetInteger(1, 0);
    const std::pair<const char*, TWinControl*> fields[] = {
        {"the focus it had", nullptr},
        {"address spin", w->KVR_NetAddr_VivIdovEdit},
        {"port spin", w->DevPort_VivIdovEdit},
        {"address edit", w->DevIP_MaskEdit},
        {"scan list", w->NetList_ZEVListBox->ListBox()},
        {"mode button", w->ConnMode_ZEVRadioGroup->Buttons(1)},
    };
    for (const auto& [what, field] : fields) {
        SCOPED_TRACE(what);
        if (field != nullptr) c.app.Focus(field);
        TWinControl* focused = FindControl(GetFocus());
        ASSERT_TRUE(focused != nullptr && focused->GetParentForm() == w);
        c.app.KeyUp(VK_RETURN);
        EXPECT_EQ(m->RequestQueueCount, 0) << "the release of the note's Enter connected";
        c.app.KeyPress(VK_RETURN);
        EXPECT_EQ(m->RequestQueueCount, 1);
        c.DropQueuedRequests();
    }
    EXPECT_EQ(c.app.Boxes().size(), 1u);
}

TEST(PortSettings, ClosingTheWindowAsksWhetherToQuit) {
    SettingsFile ini(SettingsText());
    {
        StartedConfigurator c;
        c.app.RunUntilIdle();
        c.app.ClearBoxes();
        c.app.AnswerNextBox(IDNO, "Выйти");
        Later(c.main, 50, [&] {
            ModeSelect_Form->ConfMode_RadioGroup->SetItemIndex(3);
            ModeSelect_Form->Ok_ZEVButton->Click();
        });
        PortSettings_Form->Close();
        ASSERT_EQ(c.app.Boxes().size(), 1u);
        EXPECT_EQ(c.app.Boxes()[0].Caption, "Конфигуратор КВР - ЗУВ - Ярен-М");
        EXPECT_EQ(c.app.Boxes()[0].Flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
        EXPECT_FALSE(PortSettings_Form->Visible());
        EXPECT_TRUE(c.main->Visible());
        EXPECT_EQ(c.main->ModelIndex, 4);

        // Refused while a scan for the client runs, and while picking a download's instrument.
        for (int refusal = 0; refusal < 2; ++refusal) {
            PortSettings_Form->Show();
            c.main->ScanForClient = refusal == 0;
            c.main->NetScanActive = refusal == 0;
            c.main->ConnForArcDownload = refusal == 1;
            PortSettings_Form->Close();
            EXPECT_TRUE(PortSettings_Form->Visible()) << refusal;
            c.main->ScanForClient = c.main->NetScanActive = c.main->ConnForArcDownload = false;
        }
        c.app.ClearBoxes();
        c.app.AnswerNextBox(IDYES, "Выйти");
        PortSettings_Form->Close();
        // Yes closes the main window, which keeps the settings as the program ends.
        EXPECT_NE(ini.Read().find("CommPort_index="), std::string::npos);
        EXPECT_EQ(c.app.Boxes().size(), 1u);
    }
}
