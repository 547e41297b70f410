// The client from start to end: simulated instruments on a serial line or on loopback
// hosts, set up by hand in the poll settings dialog or handed over by a network scan,
// three poll cycles, and the archive saved, cleared and opened again.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <set>
#include <string>
#include <thread>

#include "app/PortSettings.h"
#include "app/SerialDrv.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/win/Windows.h"
#include "app/IpInput.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVListBox.h"
#include "grid/editors/VivIdov.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/MaskEdit.h"
#include "tests/app/NetworkTests.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/ClientFixture.h"

namespace {

constexpr int ClientSimulatedComPort = 6;

// Bytes of the reply the simulator gave its request Number on the serial line; 0 when it
// gave none. The simulator logs each reply before its bytes leave.
size_t SerialReplyBytes(SimulatedInstrument& Sim, int Number) {
    const std::string mark = "#" + std::to_string(Number) + " rtu ";
    for (size_t from = 0; !Sim.WaitForLine(mark, from).empty();) {
        for (; from < Sim.Lines().size(); ++from) {
            const std::string& line = Sim.Lines()[from];
            if (line.find(mark) == std::string::npos) continue;
            if (line.find(" no reply") != std::string::npos) return 0;
            if (const size_t at = line.find(" -> "); at != std::string::npos) {
                std::istringstream hex(line.substr(at + 4));
                size_t n = 0;
                for (std::string byte; hex >> byte && byte.size() == 2;) ++n;  // a fault's note may follow
                return n;
            }
        }
    }
    return 0;
}

// Runs the program's timers on the manual clock until Done. Each time the program opens
// the serial line for a request, the clock stands until the simulator has judged it:
// its reply is in the port whole before the program reads, and a request it does not
// answer times out on the manual clock at once.
template <class Done>
bool RunClientUntil(StartedClient& S, SimulatedInstrument& Sim, Done IsDone) {
    SerialDrv::TSerialPortDriver* driver = S.main->Main_SerialPortDriver;
    int requests = 0;
    bool judged = false;
    for (int step = 0; step < 20000 && !IsDone(); ++step) {
        if (driver->Connected() && !judged) {
            judged = true;
            const size_t bytes = SerialReplyBytes(Sim, ++requests);
            if (bytes > 0 && !WaitForLineInput(driver, static_cast<DWORD>(bytes))) return false;
        }
        if (!driver->Connected()) judged = false;
        S.app.Advance(10);
    }
    return IsDone();
}

// Runs Action once from the message loop as soon as Form is up modally: the user's answer
// to a dialog that the program opens by itself somewhere later.
void WhenModal(TCustomForm* Form, std::function<void()> Action) {
    auto* t = new TTimer(Form);
    t->SetInterval(20);
    t->OnTimer = [t, Form, Action](TObject*) {
        if (!Form->Visible() || !Form->FormState().contains(fsModal)) return;
        t->SetEnabled(false);
        Action();
    };
}

// Three poll cycles from "Начать" to "Остановить", each device's frame (Frames, as the
// simulator logs them) reaching it, then the archive saved as File, cleared and opened
// again with the same records.
void PollSaveAndOpen(StartedClient& s, SimulatedInstrument& sim, const std::vector<std::string>& Frames,
                     const String& Name) {
    TZUVClient_Form* c = s.client;
    c->ZUVClient_ZEVButtonPanelButtonClick(c, nullptr, StartPollButton);
    ASSERT_TRUE(c->ClientPolling);
    // Three whole cycles: the fourth record is the one being filled.
    ASSERT_TRUE(RunClientUntil(s, sim, [&] { return c->ClientArchive != nullptr && c->ClientArchive->RecordCount >= 4; }));
    c->ZUVClient_ZEVButtonPanelButtonClick(c, nullptr, StopPollButton);
    EXPECT_FALSE(c->ClientPolling);
    ASSERT_EQ(c->ClientArchive->RecordCount, 3);
    for (const std::string& frame : Frames) EXPECT_NE(sim.WaitForLine(frame), "") << frame;

    const String file = String(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/" + Name;
    std::remove(file.c_str());
    s.app.AnswerNextDialog(file, "save");
    c->SaveClientArchiveDialog();
    ASSERT_TRUE(FileExists(file));
    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны");
    ASSERT_TRUE(c->ClearClientArchive(true));
    EXPECT_EQ(c->ClientArchive, nullptr);
    s.app.AnswerNextDialog(file, "open");
    c->OpenClientArchiveDialog();
    ASSERT_NE(c->ClientArchive, nullptr);
    EXPECT_EQ(c->ClientArchive->RecordCount, 3);
    EXPECT_EQ(c->ClientArchive->DeviceCount, static_cast<Integer>(Frames.size()));

    c->Close();
    s.app.RunUntilIdle();
    EXPECT_TRUE(s.main->Visible());
}

// The user sets the client up in the dialog (serial or TCP/IP, addresses 5 and 9), polls
// three cycles, saves the archive, clears it and opens the file again.
void SetUpByHandPollSaveAndOpen(StartedClient& s, SimulatedInstrument& sim, bool Tcp) {
    s.main->ModelIndex = ModelZuvRS;
    TZUVClient_Form* c = s.client;
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;

    // The user picks the serial line and ticks addresses 5 and 9, then OK.
    Later(d, 20, [&] {
        d->ZUVClientConnMode_ZEVRadioGroupChange(d, Tcp ? 1 : 0);
        for (int entry : {3, 7}) {
            if (Tcp) {
                const String ip = entry == 3 ? "127.000.000.012" : "127.000.000.040";
                Later(IpInput_Form, 20, [&s, ip] {
                    IpInput_Form->DevIP_MaskEdit->SetText(ip);
                    IpInput_Form->DevPort_VivIdovEdit->SetValue(15021);
                    s.app.Click(IpInput_Form->OK_ZEVButton);
                });
            }
            s.app.AnswerNextDialog("clRed", "colour");
            s.app.AnswerNextDialog("", "input");
            d->ZUVDevsList_CheckListBox->SetChecked(entry, true);
            d->ZUVDevsList_CheckListBoxClickCheck(d->ZUVDevsList_CheckListBox);
        }
        d->OK_ZEVButtonClick(d);
    });
    s.main->ZUVClient_MenuItemClick(s.main);
    c->ShowWithPollSettings();
    ASSERT_EQ(s.PolledAddresses(), (std::vector<Integer>{5, 9}));
    EXPECT_EQ(s.main->ConnMode, Tcp ? ModbusTCPMode : SerialMode);

    PollSaveAndOpen(s, sim, Tcp ? std::vector<std::string>{"06 05 03", "06 09 03"}
                                : std::vector<std::string>{"<- 05 03", "<- 09 03"},
                    Tcp ? "client-tcp.zuv" : "client-serial.zuv");
}

}  // namespace

TEST(ClientEndToEnd, SerialInstrumentsArePolledSavedAndOpenedAgain) {
    SimulatedInstrument sim(ClientSimulatedComPort, {"--parity", "even", "--still", "--instrument",
                                                     "zuv-03.rs,address=5", "--instrument", "zuv-03.rs,address=9"});
    StartedClient s;
    ASSERT_EQ(s.main->CommPortList->Count(), 1);
    SetUpByHandPollSaveAndOpen(s, sim, false);
}

TEST(ClientEndToEnd, TcpInstrumentsArePolledSavedAndOpenedAgain) {
    SimulatedInstrument sim({"--still", "--instrument", "zuv-03.e,address=5,tcp=127.0.0.12:15021", "--instrument",
                             "jaren-m.e,address=9,tcp=127.0.0.40:15021"});
    StartedClient s;
    SetUpByHandPollSaveAndOpen(s, sim, true);
}

// The dialog's scan button scans Modbus TCP for the client: the two instruments found come
// back as the client's devices, the dialog opens again with them and OK takes them.
TEST(ClientEndToEnd, InstrumentsAScanForTheClientFindsArePolledSavedAndOpenedAgain) {
    SimulatedInstrument sim({"--still", "--instrument", "zuv-03.e,tcp=127.0.0.12:15021", "--instrument",
                             "jaren-m.e,tcp=127.0.0.40:15021"});
    StartedClient s;
    s.main->ModelIndex = ModelZuvRS;
    TZUVClient_Form* c = s.client;
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;
    // The user has left the connection window for the main window, whose menu opens the
    // client.
    s.main->ConnClosedByDecision = true;
    s.main->CloseConnectionWindow();
    ASSERT_FALSE(PortSettings_Form->Visible());
    Later(d, 20, [&] {
        s.app.Click(d->ZUVNetScan_ZEVButton);
        WhenModal(d, [&] { s.app.Click(d->OK_ZEVButton); });
    });
    s.main->ZUVClient_MenuItemClick(s.main);
    c->ShowWithPollSettings();
    ASSERT_TRUE(s.main->NetScanActive);
    EXPECT_TRUE(s.main->ScanForClient);
    EXPECT_FALSE(c->Visible());
    EXPECT_TRUE(PortSettings_Form->Visible());
    // The hand-over at the scan's end opens the client and the dialog again.
    for (int tick = 0; tick < 100000 && s.main->NetScanActive; ++tick) s.app.Advance(10);
    ASSERT_FALSE(s.main->NetScanActive);
    EXPECT_FALSE(s.main->ScanForClient);
    EXPECT_FALSE(PortSettings_Form->Visible());
    EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(d->Visible());
    ASSERT_EQ(s.PolledAddresses(), (std::vector<Integer>{2, 3}));
    const TZUVClientSettings& b = c->ZUVClientSettings;
    EXPECT_EQ(b.ConnMode, 1);
    EXPECT_EQ(b.Device(2).IPAddress, (std::array<Byte, 4>{127, 0, 0, 12}));
    EXPECT_EQ(b.Device(3).IPAddress, (std::array<Byte, 4>{127, 0, 0, 40}));
    EXPECT_EQ(b.Device(2).Port, 15021);
    EXPECT_EQ(b.Device(3).Port, 15021);
    EXPECT_EQ(s.main->ConnMode, ModbusTCPMode);
    PollSaveAndOpen(s, sim, {"06 02 03", "06 03 03"}, "client-tcp-scan.zuv");
}

// A UDP scan in the connection window finds three instruments; "Транслировать список в
// Клиент" hands them over by name, and the user sets each one's port in the dialog.
TEST(ClientEndToEnd, InstrumentsAUdpScanFindsArePolledByNameSavedAndOpenedAgain) {
    SimulatedInstrument sim({"--udp", "--still", "--instrument", "zuv-03.e,serial=3001,tcp=127.0.0.21:15021",
                             "--instrument", "jaren-m.e,serial=3002,tcp=127.0.0.22:15021", "--instrument",
                             "zuv-03.e,serial=3003,tcp=127.0.0.23:15021"});
    struct ScanHostNames {
        const char* before = std::getenv("NET_HOSTS");
        std::string saved = before != nullptr ? before : "";
        ScanHostNames() { setenv("NET_HOSTS", "zuv-3001=127.0.0.21;jare-3002=127.0.0.22;zuv-3003=127.0.0.23", 1); }
        ~ScanHostNames() {
            if (before != nullptr)
                setenv("NET_HOSTS", saved.c_str(), 1);
            else
                unsetenv("NET_HOSTS");
        }
    } names;
    StartedClient s("[Settings]\r\nConnMode=2\r\nDevIP=127.000.000.001\r\nDevPort=15021\r\n");
    TMain_Form* m = s.main;
    TZUVClient_Form* c = s.client;
    TZUVClient_PollSettings_Form* d = ZUVClient_PollSettings_Form;
    TPortSettings_Form* w = PortSettings_Form;
    ASSERT_EQ(m->ConnMode, UDPMode);
    s.app.RunUntilIdle();
    ASSERT_TRUE(w->Visible());

    s.app.Click(w->Scan_ZEVButton);
    for (int tick = 0; tick < 500 && !m->UDPReplyPending; ++tick) s.app.Advance(10);
    ASSERT_TRUE(m->UDPReplyPending);
    ASSERT_TRUE(PumpUntil([&] { return w->NetList_ZEVListBox->GetCount() == 3; }, RunQueuedCalls));
    for (int tick = 0; tick < 2000 && m->NetScanActive; ++tick) s.app.Advance(10);
    ASSERT_FALSE(m->NetScanActive);
    ASSERT_TRUE(w->NetList2ZUVClient_ZEVButton->Enabled());

    // In the dialog the user gives each device the port its instrument listens on.
    std::vector<String> hosts;
    WhenModal(d, [&] {
        TCheckListBox* list = d->ZUVDevsList_CheckListBox;
        for (int entry : {0, 1, 2}) {
            hosts.push_back(FieldText(d->ZUVClientSettings.Devices[entry].DomainName));
            const TRect r = list->ItemRect(entry);
            SetCursorPosition(list->ClientToScreen({r.Left + 40, r.Top + 2}));
            d->ZUVDevsList_PopupMenu->OnPopup(d->ZUVDevsList_PopupMenu);
            Later(IpInput_Form, 20, [&s] {
                IpInput_Form->DevPort_VivIdovEdit->SetValue(15021);
                s.app.Click(IpInput_Form->OK_ZEVButton);
            });
            d->SetIP_MenuItem->OnClick(d->SetIP_MenuItem);
        }
        s.app.Click(d->OK_ZEVButton);
    });
    s.app.Click(w->NetList2ZUVClient_ZEVButton);
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(std::set<String>(hosts.begin(), hosts.end()), (std::set<String>{"zuv-3001", "jare-3002", "zuv-3003"}));
    ASSERT_EQ(s.PolledAddresses(), (std::vector<Integer>{2, 3, 4}));
    for (Integer address : {2, 3, 4}) {
        const TZUVDeviceSettings& device = c->ZUVClientSettings.Device(address);
        EXPECT_EQ(FieldText(device.DomainName), hosts[address - 2]);
        EXPECT_TRUE(device.ReachedByName());
        EXPECT_EQ(device.Port, 15021);
    }
    EXPECT_EQ(m->ConnMode, ModbusTCPMode);
    PollSaveAndOpen(s, sim, {"06 02 03", "06 03 03", "06 04 03"}, "client-udp-scan.zuv");
}
