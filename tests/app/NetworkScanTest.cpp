// The search for instruments from the connection window: a TCP scan over loopback hosts,
// a serial scan of every slave address on a pseudo-terminal, and a UDP broadcast, each
// against simulated instruments, and the ways a scan ends.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/PortSettings.h"
#include "app/SerialDrv.h"
#include "app/TransactionFailure.h"
#include "app/Work.h"
#include "app/client/ZUVClient.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVRadioGroup.h"
#include "grid/editors/VivIdov.h"
#include "platform/net/NetTCPClient.h"
#include "platform/net/SocketErrors.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/Shapes.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Windows.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/app/NetworkTests.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/Snapshots.h"

namespace {

// Settings of a scan from 127.0.0.150, port 15021, in connection mode Mode.
std::string ScanSettings(Integer Mode = ModbusTCPMode) {
    return "[Settings]\r\nConnMode=" + std::to_string(Mode) +
           "\r\nDevIP=127.0.0.150\r\nDevPort=15021\r\nNetAddr=247\r\nSenderTimerInterval_TCPIP_MODE=10\r\n"
           "Retries=3\r\nSerNum=77\r\n";
}

// Three instruments that answer the UDP search.
const std::vector<std::string> ThreeUdpInstruments{"--udp", "--still", "--instrument", "zuv-03.e,serial=3001",
                                                   "--instrument", "jaren-m.e,serial=3002", "--instrument",
                                                   "kvr-01.e,serial=3003"};

// The configurator with its connection window on screen and an idle queue.
struct ScanConfigurator : StartedConfigurator {
    TPortSettings_Form* w = PortSettings_Form;
    TZEVListBox* list = w->NetList_ZEVListBox;

    ScanConfigurator() { Settle(); }

    std::vector<std::vector<String>> Rows(int Columns = 5) {
        std::vector<std::vector<String>> rows;
        for (int i = 0; i < list->GetCount(); ++i) {
            rows.emplace_back();
            for (int column = 0; column < Columns; ++column) rows.back().push_back(list->ItemPart(i, column));
        }
        return rows;
    }
    // The address the IP field shows (the mask shows zeros as blanks).
    String IPField() const {
        String text = w->DevIP_MaskEdit->Text();
        std::replace(text.begin(), text.end(), ' ', '0');
        Byte octets[4] = {};
        if (!ParseIPv4Text(text, octets)) return text;
        return IntToStr(octets[0]) + "." + IntToStr(octets[1]) + "." + IntToStr(octets[2]) + "." + IntToStr(octets[3]);
    }
    std::vector<int> HiddenColumns() {
        std::vector<int> hidden;
        for (int column = 0; column < 5; ++column)
            if (list->GetHeaderSections()->Items(column)->Width() == 0) hidden.push_back(column);
        return hidden;
    }
    // What a person sees of the window while nothing runs.
    void ExpectIdleWindow() {
        EXPECT_FALSE(main->NetScanActive);
        EXPECT_EQ(main->RequestQueueCount, 0);
        EXPECT_TRUE(w->Scan_ZEVButton->Visible());
        EXPECT_TRUE(w->Scan_ZEVButton->Enabled());
        EXPECT_FALSE(w->NetScanProgress_Pie->Visible());
        EXPECT_FALSE(w->StopScan_ZEVButton->Enabled());
        EXPECT_TRUE(w->ConnMode_ZEVRadioGroup->Enabled());
        EXPECT_TRUE(w->ClosePortSettings_ZEVButton->Enabled());
        EXPECT_TRUE(w->KVR_NetAddr_VivIdovEdit->Enabled());
        EXPECT_EQ(w->NetList2ZUVClient_ZEVButton->Enabled(), list->GetCount() > 0);
    }
    // While a scan runs, between its transactions.
    void ExpectScanningWindow() {
        EXPECT_TRUE(main->NetScanActive);
        EXPECT_FALSE(w->Scan_ZEVButton->Visible());
        EXPECT_TRUE(w->NetScanProgress_Pie->Visible());
        EXPECT_TRUE(w->StopScan_ZEVButton->Enabled());
        EXPECT_TRUE(w->NetScan_ZEVGroupBox->Enabled());
        EXPECT_TRUE(list->GetBool(0));
        EXPECT_FALSE(w->ConnMode_ZEVRadioGroup->Enabled());
        EXPECT_FALSE(w->KVR_NetAddr_VivIdovEdit->Enabled());
        EXPECT_FALSE(w->ClosePortSettings_ZEVButton->Enabled());
        EXPECT_FALSE(w->DevIP_MaskEdit->Enabled());
        EXPECT_FALSE(w->NetList2ZUVClient_ZEVButton->Enabled());
    }
    // Starts a UDP search and runs it until Rows instruments have answered.
    void SearchUntilAnswered(int Rows) {
        app.Click(w->Scan_ZEVButton);
        for (int tick = 0; tick < 500 && !main->UDPReplyPending; ++tick) app.Advance(10);
        ASSERT_TRUE(main->UDPReplyPending);
        ASSERT_TRUE(PumpUntil([&] { return list->GetCount() >= Rows; }, RunQueuedCalls));
    }
    // The dispatcher's next tick falls due without the loop running: its period starts
    // anew and the clock moves on by it, so that the loop's next pass takes the tick after
    // whatever fell due before it, as when the loop comes late.
    void DispatcherTickDue() {
        TTimer* sender = main->Sender_Timer;
        sender->SetEnabled(false);
        sender->SetEnabled(true);
        app.TestClock().Advance(sender->Interval());
    }
    void Snapshot(const std::string& Name) {
        app.RunUntilIdle();
        EXPECT_TRUE(app.SaveToPNG(w, SnapshotPath(Name)));
    }
};

// The index of the first log line from From on that holds Text, waiting for it.
size_t LineIndex(SimulatedInstrument& Sim, const std::string& Text, size_t From = 0) {
    if (Sim.WaitForLine(Text, From).empty()) return Sim.Lines().size();
    for (size_t i = From; i < Sim.Lines().size(); ++i)
        if (Sim.Lines()[i].find(Text) != std::string::npos) return i;
    return Sim.Lines().size();
}

// The request bytes the simulator logged, in order.
std::vector<std::string> ScanRequestsLogged(const SimulatedInstrument& Sim) {
    std::vector<std::string> out;
    for (const std::string& line : Sim.Lines()) {
        const size_t at = line.find("<- ");
        if (at != std::string::npos) out.push_back(line.substr(at + 3));
    }
    return out;
}

// Presses and releases the button, with the dispatcher's next tick falling due while it
// is held: the click's pass of the message loop takes the tick.
void ClickAsTheDispatcherTicks(ScanConfigurator& C, TWinControl* Button) {
    const TPoint at = Centre(Button->ClientRect());
    C.app.MouseDown(Button->Handle(), at);
    C.DispatcherTickDue();
    C.app.MouseUp(Button->Handle(), at);
}

// Starts another scan and runs it until its first target has answered; the requests the
// instruments have heard by then (0 when the scan does not start or its target is not
// asked). The scan is stopped again.
size_t RequestsHeardByTheNextScan(ScanConfigurator& C, SimulatedInstrument& Sim) {
    TMain_Form* m = C.main;
    SerialDrv::TSerialPortDriver* driver = m->Main_SerialPortDriver;
    C.app.Click(C.w->Scan_ZEVButton);
    bool answered = false;
    switch (m->ConnMode) {
    case SerialMode:
        for (int tick = 0; tick < 500 && !driver->Connected(); ++tick) C.app.Advance(10);
        answered = driver->Connected() && WaitForLineInput(driver, 7);
        break;
    case ModbusTCPMode:
        for (int tick = 0; tick < 500 && C.list->GetCount() == 0; ++tick) C.app.Advance(10);
        answered = C.list->GetCount() > 0 && Sim.WaitUntilServed();
        break;
    default:
        for (int tick = 0; tick < 500 && !m->UDPReplyPending; ++tick) C.app.Advance(10);
        answered = m->UDPReplyPending && PumpUntil([&] { return C.list->GetCount() > 0; }, RunQueuedCalls);
        break;
    }
    // Each answer is logged before it leaves, after its request.
    if (answered) Sim.WaitForLine("-> ");
    C.app.Click(C.w->StopScan_ZEVButton);
    return answered ? Sim.CountLines("<- ") : 0;
}

// What the user does while the program is busy, taken by the first pass of the message
// loop after the clock has moved on (by the shortest time a timer can take), wherever that
// pass runs.
class TakenInTheNextPass {
public:
    TakenInTheNextPass(HeadlessApp& App, std::function<void()> Action) : FAction(std::move(Action)) {
        FTimer.SetInterval(USER_TIMER_MINIMUM);
        FTimer.OnTimer = [this](TObject*) {
            FTimer.SetEnabled(false);
            FAction();
        };
        FTimer.SetEnabled(true);
        App.TestClock().Advance(USER_TIMER_MINIMUM);
    }

private:
    TTimer FTimer{nullptr};
    std::function<void()> FAction;
};

// The user stops the scan and connects to the first instrument it found.
void StopAndConnectToFirstRow(ScanConfigurator& C) {
    C.app.Click(C.w->StopScan_ZEVButton);
    TWinControl* rows = C.list->ListBox();
    C.app.DoubleClick(rows->Handle(), Centre(C.list->ListBox()->ItemRect(0)));
}

// Every box the program shows, each closed at once with its last button (No of a
// question): a test that goes wrong sees the box it did not expect, and does not wait in
// what a Yes would open.
class ClosedBoxes {
public:
    ClosedBoxes()
        : FDriver(SetMessageBoxPresenter([this](const TMessageBoxRequest& Box) {
              Texts.push_back(Box.Text);
              return Box.Answers().back();
          })) {}
    ~ClosedBoxes() { SetMessageBoxPresenter(std::move(FDriver)); }

    std::vector<String> Texts;

private:
    TMessageBoxPresenter FDriver;
};

// Runs the program until the connection the user asked for is made, and checks that it
// was made with the instrument of the row: the one box names its model.
void ExpectConnectionWith(ScanConfigurator& C, const ClosedBoxes& Boxes, const String& Model) {
    SerialDrv::TSerialPortDriver* driver = C.main->Main_SerialPortDriver;
    // The clock stands while a UDP answer is on its way, and while a serial one (the
    // model read's, 7 bytes) has not reached the open port.
    ASSERT_TRUE(PumpUntil([&] { return !Boxes.Texts.empty(); }, [&] {
        if (C.main->UDPReplyPending) {
            RunQueuedCalls();
            return;
        }
        if (driver->Connected()) WaitForLineInput(driver, 7);
        C.app.Advance(10);
    }));
    EXPECT_EQ(Boxes.Texts, std::vector<String>{"Связь с устройством " + Model + " успешно установлена."});
    EXPECT_FALSE(C.main->NetScanActive);
}

// After the scan the client polls an instrument of its own, which answers the client's
// first request the moment it goes out: true when the answer reached the client.
bool ClientPollAnswered(ScanConfigurator& C) {
    TTestMain_Form* m = C.main;
    TZUVClient_Form* client = ZUVClient_Form;
    auto block = std::make_unique<TZUVClientSettings>(client->ZUVClientSettings);
    block->Devices.fill(TZUVDeviceSettings{});
    block->ClientMode = HumidityFamily;
    block->PollPeriod = 1;
    TZUVDeviceSettings& device = block->Device(5);
    device.Polled = 1;
    device.Shown = 1;
    device.IPAddress = {127, 0, 0, 5};
    device.Port = 1502;
    EXPECT_TRUE(client->ApplyClientSettings(*block, false));
    std::vector<Byte> askedOf;
    m->TransportStartHook = [&](Integer) {
        askedOf.push_back(MBTCPIPArgs.SlaveAddr);
        const Byte humidity[] = {0x42, 0x1A, 0x66, 0x66};  // 38.6
        m->ApplyReply({true, {}, humidity});
    };
    client->ZUVClient_ZEVButtonPanelButtonClick(client, nullptr, StartPollButton);
    for (int tick = 0; tick < 1000 && askedOf.empty(); ++tick) C.app.Advance(10);
    client->ZUVClient_ZEVButtonPanelButtonClick(client, nullptr, StopPollButton);
    m->TransportStartHook = nullptr;
    EXPECT_EQ(askedOf.empty() ? 0 : askedOf[0], 5);  // the client's instrument
    EXPECT_TRUE(m->ClientPollErrorText.empty()) << m->ClientPollErrorText;
    return m->ClientPollResponseCount > 0 && client->PollList[0]->Sample.Humidity == 38.6f;
}

}  // namespace

// Instruments on two loopback hosts; every other host refuses the connection.
TEST(NetworkScan, ATcpScanWalksHosts2To254AndListsTheInstrumentsFound) {
    SimulatedInstrument sim({"--still", "--instrument", "kvr-01.e,tcp=127.0.0.12:15021", "--instrument",
                             "zuv-03.e,tcp=127.0.0.40:15021"});
    SettingsFile ini(ScanSettings());
    ScanConfigurator c;
    TMain_Form* m = c.main;
    ASSERT_EQ(m->ConnMode, ModbusTCPMode);
    m->NetAddr = 99;  // the address field's 247 is what counts
    c.app.Click(c.w->Scan_ZEVButton);
    EXPECT_EQ(m->NetAddr, 247);
    EXPECT_EQ(m->DevIP, "127.0.0.2");
    EXPECT_EQ(c.IPField(), "127.0.0.2");
    EXPECT_EQ(c.w->NetScanProgress_Pie->StartAngle(), 89);
    EXPECT_EQ(c.w->NetScanProgress_Pie->EndAngle(), 90);
    c.ExpectScanningWindow();

    std::vector<String> hosts{c.IPField()};
    std::vector<int> angles;
    for (int tick = 0; tick < 5000 && m->NetScanActive; ++tick) {
        c.app.Advance(10);
        if (c.IPField() != hosts.back()) {
            hosts.push_back(c.IPField());
            angles.push_back(c.w->NetScanProgress_Pie->StartAngle());
            if (hosts.size() == 100) {
                SCOPED_TRACE("half way");
                c.ExpectScanningWindow();
                c.Snapshot("network-scan-tcp-running.png");
            }
        }
    }
    ASSERT_FALSE(m->NetScanActive);
    ASSERT_EQ(hosts.size(), 253u);
    for (size_t i = 0; i < hosts.size(); ++i) EXPECT_EQ(hosts[i], "127.0.0." + std::to_string(i + 2));
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_EQ(angles[i], 89 - static_cast<int>(i + 3) * 359 / 254) << hosts[i + 1];
    EXPECT_EQ(c.Rows(4), (std::vector<std::vector<String>>{{"247", "КВР-01.E", "127.0.0.12", "15021"},
                                                           {"247", "ЗУВ-03.E", "127.0.0.40", "15021"}}));
    EXPECT_EQ(c.HiddenColumns(), (std::vector<int>{0, 4}));
    EXPECT_TRUE(c.app.Boxes().empty());
    ASSERT_TRUE(sim.WaitUntilServed());
    EXPECT_EQ(sim.CountLines("<- "), 2u);
    EXPECT_FALSE(m->Modbus_NetTCPClient->Connected());
    EXPECT_EQ(m->NetAddr, 247);
    c.ExpectIdleWindow();
    c.Snapshot("network-scan-tcp.png");
}

// Odd answers at single hosts: an unknown model is listed as "???"; an exception reply and
// garbage move on like silence.
TEST(NetworkScan, UnknownModelsAreListedAndBadAnswersPassedOver) {
    SimulatedInstrument sim({"--still", "--seed", "7", "--fault", "exception@2", "--fault", "garbage@3",
                             "--instrument", "tln,tcp=127.0.0.5:15021", "--instrument",
                             "zuv-03.e,tcp=127.0.0.6:15021", "--instrument", "jaren-m.e,tcp=127.0.0.7:15021",
                             "--instrument", "kvr-01.e,tcp=127.0.0.8:15021"});
    SettingsFile ini(ScanSettings());
    ScanConfigurator c;
    c.w->Scan_ZEVButtonClick(nullptr);
    for (int tick = 0; tick < 5000 && c.main->NetScanActive; ++tick) c.app.Advance(10);
    ASSERT_FALSE(c.main->NetScanActive);
    EXPECT_EQ(c.Rows(4), (std::vector<std::vector<String>>{{"247", "???", "127.0.0.5", "15021"},
                                                           {"247", "КВР-01.E", "127.0.0.8", "15021"}}));
    ASSERT_TRUE(sim.WaitUntilServed());
    EXPECT_EQ(sim.CountLines("<- "), 4u);  // each once: no retries
    EXPECT_EQ(sim.CountLines("fault exception"), 1u);
    EXPECT_EQ(sim.CountLines("fault garbage"), 1u);
    EXPECT_TRUE(c.app.Boxes().empty());
    EXPECT_EQ(c.main->DevIP, "127.0.0.254");
}

// Two instruments on one line at 115200 baud; every other address stays silent.
TEST(NetworkScan, ASerialScanTriesEachAddressOnceAndListsTheInstruments) {
    SimulatedInstrument sim(5, {"--still", "--baud", "115200", "--instrument", "jaren-m.rs,address=9",
                                "--instrument", "kvr-01.rs,address=33"});
    SettingsFile ini("[Settings]\r\nDevIP=127.0.0.1\r\nConnMode=0\r\nBoudRate_index=7\r\nModbusRTUTimeout=10\r\n"
                     "NetAddr=100\r\nRetries=3\r\n");
    ScanConfigurator c;
    TMain_Form* m = c.main;
    ASSERT_EQ(m->ConnMode, SerialMode);
    SerialDrv::TSerialPortDriver* driver = m->Main_SerialPortDriver;
    c.app.Click(c.w->Scan_ZEVButton);
    EXPECT_EQ(m->NetAddr, 2);
    c.ExpectScanningWindow();

    std::vector<int> fields{c.w->KVR_NetAddr_VivIdovEdit->GetValue()};
    std::set<Integer> silentEnds;  // reply ticks counted when a silent address was given up
    int lastAngle = 89;
    size_t sent = 0, from = 0;
    bool wasOpen = false, silent = false;
    for (int tick = 0; tick < 200000 && m->NetScanActive; ++tick) {
        const bool open = driver->Connected();
        if (open && !wasOpen) {
            // A frame went out: its fate in the simulator's log before the clock moves on.
            ++sent;
            const std::string request = "#" + std::to_string(sent) + " ";
            from = LineIndex(sim, request, from) + 1;
            silent = sim.WaitForLine(request, from).find("no reply") != std::string::npos;
            if (!silent) WaitForLineInput(driver, 7);
        }
        wasOpen = open;
        c.app.Advance(10);
        const int field = c.w->KVR_NetAddr_VivIdovEdit->GetValue();
        if (field != fields.back()) {
            fields.push_back(field);
            if (silent) silentEnds.insert(MBTCPIPArgs.TimeoutTicks);
            const int angle = c.w->NetScanProgress_Pie->StartAngle();
            EXPECT_EQ(angle, 89 - field * 359 / 247);
            lastAngle = angle;
        }
    }
    ASSERT_FALSE(m->NetScanActive);
    ASSERT_EQ(fields.size(), 246u);
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], static_cast<int>(i) + 2);
    EXPECT_EQ(lastAngle, 89 - 359);
    EXPECT_EQ(silentEnds, (std::set<Integer>{10 + 165 + 1}));

    const std::vector<std::string> frames = ScanRequestsLogged(sim);
    ASSERT_EQ(frames.size(), 246u);
    EXPECT_EQ(frames.front(), "02 03 00 00 00 01 84 39");
    EXPECT_EQ(frames.back(), "F7 03 00 00 00 01 90 9C");
    EXPECT_EQ(std::set<std::string>(frames.begin(), frames.end()).size(), 246u);
    EXPECT_EQ(c.Rows(2), (std::vector<std::vector<String>>{{"9", "Ярен-М.RS"}, {"33", "КВР-01.RS"}}));
    EXPECT_EQ(c.HiddenColumns(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(c.app.Boxes().empty());
    EXPECT_FALSE(driver->Connected());
    EXPECT_EQ(m->NetAddr, 247);
    c.ExpectIdleWindow();
    c.Snapshot("network-scan-serial.png");
}

TEST(NetworkScan, AUdpScanIsOneBroadcastThatEndsAfterItsTimeOut) {
    SimulatedInstrument sim(ThreeUdpInstruments);
    SettingsFile ini(SettingsText("ConnMode=2\r\nSerNum=77\r\n"));
    ScanConfigurator c;
    TMain_Form* m = c.main;
    ASSERT_EQ(m->ConnMode, UDPMode);
    c.app.Click(c.w->Scan_ZEVButton);
    EXPECT_EQ(m->SerNum, 0);
    ASSERT_EQ(m->RequestQueueCount, 1);
    for (int tick = 0; tick < 500 && !m->UDPReplyPending; ++tick) c.app.Advance(10);
    ASSERT_TRUE(m->UDPReplyPending);
    const Integer requestId = MBTCPIPArgs.RequestId;
    ASSERT_TRUE(PumpUntil([&] { return c.list->GetCount() == 3; }, RunQueuedCalls));
    c.ExpectScanningWindow();
    ASSERT_EQ(m->RequestQueueCount, 1);
    EXPECT_EQ(m->RequestQueue[0].Slot, m->CatalogueRows.ModelName.Slot);

    // The rows come in the order of the replies, which the simulator logs as it sends them.
    ASSERT_EQ(sim.WaitForLines("-> ", 3), 3u);
    std::vector<String> serials;
    for (const std::string& line : sim.Lines()) {
        const size_t at = line.find("-> ");
        if (at == std::string::npos) continue;
        const std::string bytes = line.substr(at + 3);
        serials.push_back(IntToStr(std::stoi(bytes.substr(9, 2) + bytes.substr(6, 2), nullptr, 16)));
    }
    ASSERT_EQ(serials.size(), 3u);
    const String ip = m->DevIP, port = m->DevPort;
    const std::vector<String> models{"ЗУВ-03.E", "Ярен-М.E", "КВР-01.E"};
    std::vector<std::vector<String>> expected;
    for (const String& serial : serials)
        expected.push_back({"247", models[StrToInt(serial) - 3001], ip, port, serial});
    EXPECT_EQ(c.Rows(), expected);
    EXPECT_EQ(c.HiddenColumns(), (std::vector<int>{0, 2, 3}));

    // One broadcast, to every serial number.
    const std::vector<std::string> requests = ScanRequestsLogged(sim);
    ASSERT_EQ(requests.size(), 1u);
    char tail[64];
    std::snprintf(tail, sizeof tail, "00 00 %02X %02X 10 00 01 06 F7 03 00 00 00 01", requestId & 0xFF,
                  requestId >> 8);
    EXPECT_EQ(requests[0].substr(6), tail);

    // The search ends 1000 ticks after the broadcast, without a word.
    const Integer ticksSoFar = MBTCPIPArgs.TimeoutTicks;
    for (Integer tick = ticksSoFar; tick < 1000; ++tick) c.app.Advance(10);
    EXPECT_TRUE(m->NetScanActive);
    c.app.Advance(10);
    EXPECT_FALSE(m->NetScanActive);
    EXPECT_EQ(MBTCPIPArgs.TimeoutTicks, 1001);
    EXPECT_TRUE(c.app.Boxes().empty());
    EXPECT_EQ(m->SerNum, 77);
    EXPECT_FALSE(m->MBTimeout_Timer->Enabled());
    EXPECT_TRUE(m->Sender_Timer->Enabled());
    EXPECT_FALSE(m->UDPReplyPending);
    EXPECT_EQ(sim.CountLines("<- "), 1u);
    c.ExpectIdleWindow();
    c.Snapshot("network-scan-udp.png");
}

// The stop button in each mode, in the middle of a transaction where the mode has one.
TEST(NetworkScan, TheStopButtonEndsTheScanAtOnce) {
    for (Integer mode : {SerialMode, ModbusTCPMode, UDPMode}) {
        SCOPED_TRACE(mode);
        std::unique_ptr<SimulatedInstrument> sim;
        if (mode == SerialMode) sim = std::make_unique<SimulatedInstrument>(5, std::vector<std::string>{"--still"});
        if (mode == ModbusTCPMode)
            sim = std::make_unique<SimulatedInstrument>(
                std::vector<std::string>{"--still", "--instrument", "kvr-01.e,tcp=127.0.0.3:15021"});
        if (mode == UDPMode)
            sim = std::make_unique<SimulatedInstrument>(
                std::vector<std::string>{"--udp", "--still", "--instrument", "kvr-01.e,serial=3001"});
        SettingsFile ini(ScanSettings(mode));
        ScanConfigurator c;
        TMain_Form* m = c.main;
        ASSERT_EQ(m->ConnMode, mode);
        c.app.Click(c.w->Scan_ZEVButton);
        switch (mode) {
        case SerialMode:
            for (int tick = 0; tick < 500 && !m->Main_SerialPortDriver->Connected(); ++tick) c.app.Advance(10);
            ASSERT_TRUE(m->Main_SerialPortDriver->Connected());
            ASSERT_TRUE(m->MBTimeout_Timer->Enabled());
            EXPECT_FALSE(sim->WaitForLine("#1 ").empty());
            break;
        case ModbusTCPMode:
            for (int tick = 0; tick < 500 && c.list->GetCount() == 0; ++tick) c.app.Advance(10);
            ASSERT_EQ(c.list->GetCount(), 1);
            break;
        default:
            for (int tick = 0; tick < 500 && !m->UDPReplyPending; ++tick) c.app.Advance(10);
            ASSERT_TRUE(PumpUntil([&] { return c.list->GetCount() == 1; }, RunQueuedCalls));
            ASSERT_TRUE(m->MBTimeout_Timer->Enabled());
            break;
        }
        ASSERT_TRUE(m->NetScanActive);
        if (mode != UDPMode) {
            ASSERT_TRUE(m->QueueModbusRequest(m->CatalogueRows.ModelName.Slot, true, nullptr, 0, nullptr));
        }
        c.app.Click(c.w->StopScan_ZEVButton);
        EXPECT_FALSE(m->MBTimeout_Timer->Enabled());
        EXPECT_FALSE(m->Main_SerialPortDriver->Connected());
        EXPECT_FALSE(m->SerialBusy);
        EXPECT_FALSE(m->Modbus_NetTCPClient->Connected());
        EXPECT_FALSE(m->UDPReplyPending);
        EXPECT_TRUE(m->Sender_Timer->Enabled());
        EXPECT_EQ(m->SerNum, 77);
        EXPECT_EQ(c.list->GetCount(), mode == SerialMode ? 0 : 1);
        c.ExpectIdleWindow();
        // Nothing more is queued or sent.
        for (int tick = 0; tick < 200; ++tick) c.app.Advance(10);
        EXPECT_EQ(m->RequestQueueCount, 0);
        EXPECT_FALSE(m->Main_SerialPortDriver->Connected());
        EXPECT_FALSE(m->UDPReplyPending);
        EXPECT_FALSE(m->NetScanActive);
        EXPECT_TRUE(c.app.Boxes().empty());
    }
}

TEST(NetworkScan, ClosingTheWindowOrConnectingToARowEndsTheScan) {
    SimulatedInstrument sim({"--still", "--instrument", "kvr-01.e,tcp=127.0.0.3:15021", "--instrument",
                             "zuv-03.e,tcp=127.0.0.4:15021"});
    SettingsFile ini(ScanSettings());
    {
        ScanConfigurator c;
        c.app.Click(c.w->Scan_ZEVButton);
        for (int tick = 0; tick < 500 && c.list->GetCount() < 2; ++tick) c.app.Advance(10);
        ASSERT_EQ(c.list->GetCount(), 2);
        ASSERT_TRUE(c.main->NetScanActive);

        // A double click on the second row connects to its host.
        c.app.AnswerNextBox(IDOK, "успешно");
        TWinControl* rows = c.list->ListBox();
        c.app.DoubleClick(rows->Handle(), Centre(c.list->ListBox()->ItemRect(1)));
        EXPECT_FALSE(c.main->NetScanActive);
        EXPECT_EQ(c.main->DevIP, "127.0.0.4");
        ASSERT_EQ(c.main->RequestQueueCount, 1);
        for (int tick = 0; tick < 500 && c.app.Boxes().empty(); ++tick) c.app.Advance(10);
        ASSERT_EQ(c.app.Boxes().size(), 1u);
        EXPECT_EQ(c.app.Boxes()[0].Text, "Связь с устройством ЗУВ-03.E успешно установлена.");
        EXPECT_EQ(c.main->ModelIndex, 5);
    }
    ini.Write(ScanSettings());
    {
        ScanConfigurator c;
        c.app.Click(c.w->Scan_ZEVButton);
        for (int tick = 0; tick < 500 && c.list->GetCount() < 1; ++tick) c.app.Advance(10);
        ASSERT_TRUE(c.main->NetScanActive);
        c.app.AnswerNextBox(IDYES, "Выйти");
        c.w->Close();
        EXPECT_FALSE(c.main->NetScanActive);
        EXPECT_EQ(c.main->RequestQueueCount, 0);
        EXPECT_FALSE(c.w->NetScanProgress_Pie->Visible());
    }
}

// The loop comes late to the search's last time-out tick, when the dispatcher's next tick
// is due as well: the search ends in that pass, and the tick finds nothing left to send.
TEST(NetworkScan, AUdpSearchEndsOnceThoughTheDispatcherTicksInsideItsEnd) {
    SimulatedInstrument sim(ThreeUdpInstruments);
    SettingsFile ini(SettingsText("ConnMode=2\r\nSerNum=77\r\n"));
    ScanConfigurator c;
    TMain_Form* m = c.main;
    c.SearchUntilAnswered(3);
    for (int tick = 0; tick < 1000 && MBTCPIPArgs.TimeoutTicks < 1000; ++tick) c.app.Advance(10);
    ASSERT_EQ(MBTCPIPArgs.TimeoutTicks, 1000);
    ASSERT_TRUE(m->NetScanActive);

    c.DispatcherTickDue();
    c.app.RunUntilIdle();
    EXPECT_FALSE(m->UDPReplyPending);
    EXPECT_FALSE(m->MBTimeout_Timer->Enabled());
    EXPECT_TRUE(m->Sender_Timer->Enabled());
    EXPECT_EQ(m->SerNum, 77);
    EXPECT_EQ(c.list->GetCount(), 3);
    c.ExpectIdleWindow();
    EXPECT_TRUE(c.w->SerNum_VivIdovEdit->Enabled());

    c.app.Advance(2000);
    EXPECT_FALSE(m->UDPReplyPending);
    EXPECT_EQ(m->RequestQueueCount, 0);
    EXPECT_EQ(RequestsHeardByTheNextScan(c, sim), 2u);
}

// The scan stopped by hand while the first target's request waits at the queue's head,
// the dispatcher's tick falling due inside the stop's pass of the message loop: nothing
// goes out, the window's settings are usable, and the next scan's request is the first
// the instruments hear.
TEST(NetworkScan, AScanStoppedByHandSendsNothingThoughTheDispatcherTicksInsideTheStop) {
    enum Road { StopButton, WindowClosed };
    const struct {
        const char* what;
        Integer mode;
        Road road;
        std::vector<std::string> sim;
    } cases[] = {
        {"serial, stop button", SerialMode, StopButton, {"--still", "--instrument", "kvr-01.rs,address=2"}},
        {"TCP, stop button", ModbusTCPMode, StopButton, {"--still", "--instrument", "kvr-01.e,tcp=127.0.0.2:15021"}},
        {"UDP, stop button", UDPMode, StopButton, {"--udp", "--still", "--instrument", "kvr-01.e,serial=3001"}},
        {"TCP, window closed", ModbusTCPMode, WindowClosed, {"--still", "--instrument", "kvr-01.e,tcp=127.0.0.2:15021"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const auto sim = t.mode == SerialMode ? std::make_unique<SimulatedInstrument>(5, t.sim)
                                              : std::make_unique<SimulatedInstrument>(t.sim);
        SettingsFile ini(ScanSettings(t.mode));
        ScanConfigurator c;
        TMain_Form* m = c.main;
        ASSERT_EQ(m->ConnMode, t.mode);
        c.app.Click(c.w->Scan_ZEVButton);
        for (int tick = 0; tick < 500 && m->RequestQueueCount == 0; ++tick) c.app.Advance(10);
        ASSERT_EQ(m->RequestQueueCount, 1);

        if (t.road == StopButton) {
            ClickAsTheDispatcherTicks(c, c.w->StopScan_ZEVButton);
        } else {
            c.app.AnswerNextBox(IDYES, "Выйти");
            c.DispatcherTickDue();
            c.w->Close();
        }
        EXPECT_FALSE(m->NetScanActive);
        EXPECT_EQ(m->RequestQueueCount, 0);
        EXPECT_FALSE(m->UDPReplyPending);
        EXPECT_FALSE(m->Main_SerialPortDriver->Connected());
        EXPECT_TRUE(ConnectionSettingsEnabled);
        if (t.road == WindowClosed) {
            ASSERT_TRUE(sim->WaitUntilServed());
            EXPECT_EQ(sim->CountLines("<- "), 0u);
            continue;
        }
        c.ExpectIdleWindow();
        EXPECT_EQ(RequestsHeardByTheNextScan(c, *sim), 1u);
    }
}

// A socket error gives the scan up with a box, whose own loop serves the timers for as
// long as it is up: nothing more goes out, and the window is usable once it is closed.
TEST(NetworkScan, ASocketErrorEndsTheScanBeforeItsBoxRunsTheLoop) {
    SettingsFile ini(ScanSettings());
    ScanConfigurator c;
    TTestMain_Form* m = c.main;
    // Every request's connection is reset as soon as it is made.
    const TTransactionFailure reset = SocketFailureOf(ENetSocketError(WSAECONNRESET));
    int sent = 0;
    m->TransportStartHook = [&](Integer) {
        ++sent;
        m->TransactionFailed(reset);
    };
    std::vector<String> boxes;
    TMessageBoxPresenter driver;
    driver = SetMessageBoxPresenter([&](const TMessageBoxRequest& Box) {
        boxes.push_back(Box.Text);
        if (boxes.size() == 1) c.app.Advance(5000);  // read for five seconds
        return IDOK;
    });
    TScopeExit restore([&] { SetMessageBoxPresenter(driver); });

    c.app.Click(c.w->Scan_ZEVButton);
    for (int tick = 0; tick < 500 && boxes.empty(); ++tick) c.app.Advance(10);
    EXPECT_EQ(boxes, std::vector<String>{reset.Text});
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(m->DevIP, "127.0.0.2");
    c.ExpectIdleWindow();
    EXPECT_TRUE(c.w->DevIP_MaskEdit->Enabled());
    c.app.Advance(1000);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(boxes.size(), 1u);
}

// The user stops the scan and connects to a row it found while its request to the next
// target is under way: that request is withdrawn, and the connection is made with the
// row's instrument. Here the dispatcher composes the request to the next host.
TEST(NetworkScan, ARowConnectedToWhileTheNextRequestIsComposedIsTheOneConnected) {
    SimulatedInstrument sim({"--still", "--instrument", "kvr-01.e,tcp=127.0.0.3:15021", "--instrument",
                             "zuv-03.e,tcp=127.0.0.4:15021"});
    SettingsFile ini(ScanSettings());
    ScanConfigurator c;
    TMain_Form* m = c.main;
    c.app.Click(c.w->Scan_ZEVButton);
    for (int tick = 0; tick < 500 && !(m->DevIP == "127.0.0.4" && m->RequestQueueCount == 1); ++tick)
        c.app.Advance(10);
    ASSERT_EQ(c.list->GetCount(), 1);
    ASSERT_EQ(m->RequestQueueCount, 1);

    const ClosedBoxes boxes;
    c.DispatcherTickDue();
    const TakenInTheNextPass user(c.app, [&] { StopAndConnectToFirstRow(c); });
    ExpectConnectionWith(c, boxes, "КВР-01.E");
    ASSERT_TRUE(sim.WaitUntilServed());
    EXPECT_EQ(sim.CountLines("<- "), 2u);  // the scan's and the connection's, both to 127.0.0.3
}

// Here the next host's answer is awaited (it comes late): the wait is on the real clock,
// and the user's clicks are taken by a pass the wait runs.
TEST(NetworkScan, ARowConnectedToWhileTheNextAnswerIsAwaitedIsTheOneConnected) {
    SimulatedInstrument sim({"--still", "--fault", "late=1100@2", "--instrument", "kvr-01.e,tcp=127.0.0.3:15021",
                             "--instrument", "zuv-03.e,tcp=127.0.0.4:15021"});
    SettingsFile ini(ScanSettings());
    ScanConfigurator c;
    std::thread user([&] {
        if (sim.WaitForLines("<- ", 2) == 2) QueueOnMainThread([&] { StopAndConnectToFirstRow(c); });
    });
    const ClosedBoxes boxes;
    c.app.Click(c.w->Scan_ZEVButton);
    ExpectConnectionWith(c, boxes, "КВР-01.E");
    user.join();
}

// Here another instrument's answer to the UDP search is being applied (each answer comes
// half a second after the one before, time enough to arm the user's clicks between).
TEST(NetworkScan, ARowConnectedToWhileAnotherAnswerIsAppliedIsTheOneConnected) {
    SimulatedInstrument sim({"--udp", "--still", "--fault", "late=500", "--instrument", "zuv-03.e,serial=3001",
                             "--instrument", "kvr-01.e,serial=3002"});
    SettingsFile ini(SettingsText("ConnMode=2\r\nSerNum=77\r\n"));
    ScanConfigurator c;
    TMain_Form* m = c.main;
    c.SearchUntilAnswered(1);
    ASSERT_EQ(c.list->GetCount(), 1);

    const ClosedBoxes boxes;
    bool clicked = false;
    const TakenInTheNextPass user(c.app, [&] {
        StopAndConnectToFirstRow(c);
        clicked = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return clicked; }, RunQueuedCalls));
    EXPECT_EQ(c.list->GetCount(), 1);
    ExpectConnectionWith(c, boxes, "ЗУВ-03.E");
    EXPECT_EQ(m->SerNum, 3001);
}

// Here the serial scan's request to the next address waits for the port, which another
// program holds until the user acts in the wait's first pass of the message loop, the
// dispatcher's tick falling due there too: the request is withdrawn unsent, and the
// connection's request goes out alone once the wait has ended, also over another
// connection mode chosen meanwhile.
TEST(NetworkScan, AConnectionAskedForWhileTheNextRequestWaitsForThePortGoesOutAfterTheWait) {
    const struct {
        const char* what;
        void (*act)(ScanConfigurator&);
        const char* model;
    } cases[] = {
        {"a row found, connected to", StopAndConnectToFirstRow, "КВР-01.RS"},
        {"Modbus TCP chosen, then connected",
         [](ScanConfigurator& C) {
             C.app.Click(C.w->StopScan_ZEVButton);
             C.app.Click(C.w->ConnMode_ZEVRadioGroup->Buttons(ModbusTCPMode));
             C.app.Click(C.w->ClosePortSettings_ZEVButton);
         },
         "ЗУВ-03.E"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The row's instrument on the line, and one at the connection window's TCP address.
        SimulatedInstrument sim(5, {"--still", "--instrument", "kvr-01.rs,address=2", "--instrument",
                                    "zuv-03.e,address=99,tcp=127.0.0.150:15021"});
        SettingsFile ini(ScanSettings(SerialMode));
        ScanConfigurator c;
        TTestMain_Form* m = c.main;
        std::optional<OtherHolder> other;
        std::optional<TakenInTheNextPass> user;
        int sending = 0, mostSending = 0;  // transports started and not yet returned
        // The request to address 3 finds the port held; the holder lets it go as the user
        // acts, in the first pass of the transport's wait.
        m->TransportStartHook = [&](Integer) {
            if (MBTCPIPArgs.SlaveAddr == 3 && !user) {
                other.emplace(sim.Path());
                EXPECT_TRUE(other->Holding());
                user.emplace(c.app, [&] {
                    other.reset();
                    t.act(c);
                    c.DispatcherTickDue();
                    c.app.RunUntilIdle();
                });
            }
            mostSending = std::max(mostSending, ++sending);
            m->TMain_Form::StartTransport();
            --sending;
        };
        const ClosedBoxes boxes;
        c.app.Click(c.w->Scan_ZEVButton);
        ExpectConnectionWith(c, boxes, t.model);
        m->TransportStartHook = nullptr;
        EXPECT_FALSE(other.has_value());
        EXPECT_EQ(mostSending, 1);
        // The scan's answer and the connection's are logged after every request before them.
        ASSERT_TRUE(sim.WaitUntilServed());
        EXPECT_EQ(sim.WaitForLines("-> ", 2), 2u);
        sim.ReadWritten();
        EXPECT_EQ(sim.CountLines("<- "), 2u);
        EXPECT_EQ(sim.CountLines("<- 03 03"), 0u);
    }
}

// The user asks for a connection and starts a scan before the connection's request has
// gone out, the dispatcher's tick falling due inside the start's pass of the message loop:
// the request goes out as the scan's first, to its first host, and the scan runs on.
TEST(NetworkScan, ARequestSentInsideTheStartOfAScanIsTheScans) {
    SimulatedInstrument sim({"--still", "--instrument", "kvr-01.e,tcp=127.0.0.2:15021"});
    SettingsFile ini(ScanSettings());
    ScanConfigurator c;
    c.app.Click(c.w->ClosePortSettings_ZEVButton);
    ASSERT_EQ(c.main->RequestQueueCount, 1);

    const ClosedBoxes boxes;
    ClickAsTheDispatcherTicks(c, c.w->Scan_ZEVButton);
    EXPECT_TRUE(boxes.Texts.empty());
    ASSERT_TRUE(sim.WaitUntilServed());
    EXPECT_EQ(sim.CountLines("<- "), 1u);
    EXPECT_EQ(c.Rows(4), (std::vector<std::vector<String>>{{"247", "КВР-01.E", "127.0.0.2", "15021"}}));
    EXPECT_EQ(c.main->DevIP, "127.0.0.3");
    c.ExpectScanningWindow();
}

// However a scan ends, the client's poll that follows is answered: its requests are no
// scan's, whatever the scan's last request was. Where the user stops the scan inside the
// sending of its request, the transport is the test's: the click comes in a pass of the
// message loop the transport runs, and then the request is framed or fails.
TEST(NetworkScan, TheClientsPollAfterAScanIsAnsweredHoweverTheScanEnded) {
    enum End { StoppedAwaitingAnswers, SearchTimedOut, LastHostAnswered, StoppedThenFramed, StoppedThenFailed };
    const std::vector<std::string> udp{"--udp", "--still", "--instrument", "kvr-01.e,serial=3001"};
    const struct {
        const char* what;
        Integer mode;
        End end;
        std::vector<std::string> sim;
    } cases[] = {
        {"serial, stopped while an answer is awaited", SerialMode, StoppedAwaitingAnswers, {"--still"}},
        {"UDP, stopped while answers are awaited", UDPMode, StoppedAwaitingAnswers, udp},
        {"UDP, the search's time-out", UDPMode, SearchTimedOut, udp},
        {"TCP, the last host answers", ModbusTCPMode, LastHostAnswered,
         {"--still", "--instrument", "zuv-03.e,tcp=127.0.0.2:15021", "--instrument", "kvr-01.e,tcp=127.0.0.254:15021"}},
        {"stopped inside the sending, then the request framed", ModbusTCPMode, StoppedThenFramed, {}},
        {"stopped inside the sending, then the request failed", ModbusTCPMode, StoppedThenFailed, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        std::unique_ptr<SimulatedInstrument> sim;
        if (t.mode == SerialMode) sim = std::make_unique<SimulatedInstrument>(5, t.sim);
        else if (!t.sim.empty()) sim = std::make_unique<SimulatedInstrument>(t.sim);
        SettingsFile ini(ScanSettings(t.mode));
        ScanConfigurator c;
        TTestMain_Form* m = c.main;
        ASSERT_EQ(m->ConnMode, t.mode);
        int sent = 0;
        if (t.end == StoppedThenFramed || t.end == StoppedThenFailed) {
            m->TransportStartHook = [&](Integer) {
                ++sent;
                c.app.Click(c.w->StopScan_ZEVButton);
                if (t.end == StoppedThenFramed) {
                    EXPECT_FALSE(m->FrameRequest(ModbusTCPFrame));
                } else {
                    m->TransactionFailed({NoGoodReply, "Modbus TCP/IP: Таймаут подключения"});
                }
            };
        }
        c.app.Click(c.w->Scan_ZEVButton);
        switch (t.end) {
        case StoppedAwaitingAnswers:
            for (int tick = 0; tick < 500 && !m->MBTimeout_Timer->Enabled(); ++tick) c.app.Advance(10);
            ASSERT_TRUE(m->MBTimeout_Timer->Enabled());
            if (t.mode == UDPMode) {
                ASSERT_TRUE(PumpUntil([&] { return c.list->GetCount() == 1; }, RunQueuedCalls));
            }
            ASSERT_TRUE(m->NetScanActive);
            c.app.Click(c.w->StopScan_ZEVButton);
            break;
        case SearchTimedOut:
            for (int tick = 0; tick < 500 && !m->UDPReplyPending; ++tick) c.app.Advance(10);
            ASSERT_TRUE(PumpUntil([&] { return c.list->GetCount() == 1; }, RunQueuedCalls));
            for (int tick = 0; tick < 1100 && m->NetScanActive; ++tick) c.app.Advance(10);
            break;
        case LastHostAnswered:
            for (int tick = 0; tick < 5000 && m->NetScanActive; ++tick) c.app.Advance(10);
            EXPECT_EQ(c.Rows(3), (std::vector<std::vector<String>>{{"247", "ЗУВ-03.E", "127.0.0.2"},
                                                                   {"247", "КВР-01.E", "127.0.0.254"}}));
            break;
        default:
            for (int tick = 0; tick < 500 && sent == 0; ++tick) c.app.Advance(10);
            EXPECT_EQ(sent, 1);
            m->TransportStartHook = nullptr;
            break;
        }
        ASSERT_FALSE(m->NetScanActive);
        c.ExpectIdleWindow();
        EXPECT_TRUE(c.app.Boxes().empty());
        EXPECT_TRUE(ClientPollAnswered(c));
    }
}
