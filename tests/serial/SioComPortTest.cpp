// The serial port component: the main window's never-opened port, its settings while
// closed, opening and closing, events, waits, trace files, copies and searches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/Windows.h"
#include "serial/SioPort.h"
#include "serial/SioSelComForm.h"
#include "tests/serial/FakeDispatcher.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PumpUntil.h"

namespace {
std::filesystem::path TestFolder() { return std::getenv("PROGRAM_DIR"); }

// The windows of this thread, by class.
int WindowsOfClass(const char* ClassName) {
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
        char name[64] = {};
        GetClassName(h, name, sizeof name);
        n += String(name) == ClassName;
        return true;
    });
    return n;
}

// The main window's port, as its form sets it up inside the loading bracket.
TSioComPort* MainWindowPort(TComponent* Form, Word ComNumber) {
    auto* port = new TSioComPort(Form);
    port->SetName("Main_SioComPort");
    port->SetAutoOpen(false);
    port->SetTracing(tlOn);
    port->SetTraceName("SIO.TRC");
    port->SetLogName("SIO.LOG");
    port->SetUseEventWord(false);
    port->SetTapiMode(TTapiMode::tmOff);
    port->SetComNumber(ComNumber);
    return port;
}

// What an opened port has raised, and when.
struct PortEvents {
    explicit PortEvents(TSioCustomComPort& Port) {
        Port.OnPortOpen = [this](TObject*) { ++Opened; };
        Port.OnPortClose = [this](TObject*) { ++Closed; };
        Port.OnTriggerAvail = [this](TObject*, Word Count) {
            Avail.push_back(Count);
            AvailOnMain = AvailOnMain && IsMainThread();
        };
        Port.OnTriggerData = [this](TObject*, Word Handle) { Data.push_back(Handle); };
    }
    int Opened = 0, Closed = 0;
    std::vector<Word> Avail, Data;
    bool AvailOnMain = true;
};
}  // namespace

class MainWindowPortCase : public ::testing::TestWithParam<Word> {};

TEST_P(MainWindowPortCase, StaysClosedThroughLoadingAndDestructionAndTouchesNothing) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    ASSERT_TRUE(ports.SetSpeed(3, B1200));
    const termios before = ports.Settings(3);
    const int fds = OpenDescriptorCount(), threads = ThreadCount(), windows = WindowsOfClass("sioComWindow");
    // The dump files, where the program's folder or the current one would get them.
    const std::vector<std::filesystem::path> dumps = {TestFolder() / "SIO.TRC", TestFolder() / "SIO.LOG", "SIO.TRC",
                                                      "SIO.LOG"};
    for (const auto& dump : dumps) std::filesystem::remove(dump);
    {
        auto* form = app.CreateForm<TForm>();
        form->BeginLoading();
        TSioComPort* port = MainWindowPort(form, GetParam());
        form->EndLoading();

        EXPECT_EQ(port->PortState(), psClosed);
        EXPECT_FALSE(port->Open());
        EXPECT_EQ(port->Tracing(), tlOn);
        EXPECT_EQ(port->TraceName(), "SIO.TRC");
        EXPECT_EQ(port->LogName(), "SIO.LOG");
        EXPECT_FALSE(port->UseEventWord());
        EXPECT_EQ(port->TapiMode(), TTapiMode::tmOff);
        EXPECT_EQ(PortListCount(), 0);  // no dispatcher
        EXPECT_EQ(WindowsOfClass("sioComWindow"), windows);
        EXPECT_EQ(ThreadCount(), threads);

        // Its settings go through streaming as they are, still without a port.
        TMemoryStream stream;
        stream.WriteComponent(port);
        stream.SetPosition(0);
        TSioComPort copy(nullptr);
        stream.ReadComponent(&copy);
        EXPECT_EQ(copy.ComNumber(), GetParam());
        EXPECT_FALSE(copy.AutoOpen());
        EXPECT_EQ(copy.Tracing(), tlOn);
        EXPECT_EQ(copy.TapiMode(), TTapiMode::tmOff);
        EXPECT_FALSE(copy.Open());
        EXPECT_EQ(PortListCount(), 0);
        delete form;
    }
    EXPECT_EQ(OpenDescriptorCount(), fds);
    EXPECT_EQ(ThreadCount(), threads);
    EXPECT_TRUE(SameLine(ports.Settings(3), before));
    for (const auto& dump : dumps) EXPECT_FALSE(std::filesystem::exists(dump)) << dump;
    // Never opened: another program can take the port at once.
    HANDLE again = CreateFile("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
    EXPECT_GE(again, 1);
    CloseHandle(again);
}
INSTANTIATE_TEST_SUITE_P(Ports, MainWindowPortCase, ::testing::Values(Word{0}, Word{3}),
                         [](const auto& info) { return info.param == 0 ? "NoPortNumber" : "APseudoTerminal"; });

TEST(SioComPort, APortStreamedOpenOpensWhenLoadingEndsAndAFailureThereIsShown) {
    HeadlessApp app;
    SocatPorts ports({{3, true}, {4, false}});
    TComponent form(nullptr);
    form.BeginLoading();
    auto* present = new TSioComPort(&form);
    present->SetComNumber(3);
    present->SetOpen(true);
    auto* missing = new TSioComPort(&form);
    missing->SetComNumber(4);
    missing->SetOpen(true);
    EXPECT_EQ(PortListCount(), 0);  // nothing opens while loading
    app.AnswerNextBox(IDOK, "ie_BadId - Specified comport doesn't exist");
    form.EndLoading();
    EXPECT_TRUE(present->Open());
    EXPECT_EQ(present->PortState(), psOpen);
    EXPECT_FALSE(missing->Open());
    EXPECT_EQ(missing->PortState(), psClosed);
    EXPECT_EQ(PortListCount(), 1);
}

TEST(SioComPort, TheFirstUseOfTheDispatcherOpensAnAutoOpenPort) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    TSioComPort port(nullptr);
    port.SetComNumber(3);
    EXPECT_EQ(port.InBuffFree(), 8192);  // reading a value opens nothing
    EXPECT_FALSE(port.Open());
    port.PutString("hi");
    EXPECT_TRUE(port.Open());
    EXPECT_EQ(peer.Read(2), "hi");
}

namespace {
struct StringCase {
    const char* Name;
    const char* Text;
    bool IgnoreCase;
    const char* Input;
    std::vector<int> CompletedAt;  // 1-based positions of the bytes that complete the text
};
class StringSteps : public ::testing::TestWithParam<StringCase> {};
}  // namespace

// The match that waits use, fed one byte at a time: a text is found wherever it ends,
// also when it starts inside a part that looked like a match.
TEST_P(StringSteps, ATextIsFoundAtEveryByteThatCompletesIt) {
    const StringCase& c = GetParam();
    Byte index = 0;
    std::vector<int> completed;
    const std::string input = c.Input;
    for (size_t i = 0; i < input.size(); ++i)
        if (TSioCustomComPort::CheckForString(index, input[i], c.Text, c.IgnoreCase))
            completed.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(completed, c.CompletedAt);
    EXPECT_EQ(index, 0);  // each input ends on a completed text or a mismatch
}
INSTANTIATE_TEST_SUITE_P(Cases, StringSteps,
                         ::testing::Values(StringCase{"Overlapping", "AAB", false, "AAAB", {4}},
                                           StringCase{"RepeatedStart", "ABAC", false, "ABABAC", {6}},
                                           StringCase{"Twice", "OK", false, "xOKOKx", {3, 5}},
                                           StringCase{"IgnoringCase", "ok", true, "xxOK", {4}},
                                           StringCase{"CaseMatters", "ok", false, "xxOK", {}},
                                           StringCase{"OneCharacter", "A", false, "AbA", {1, 3}}),
                         [](const auto& info) { return info.param.Name; });

TEST(SioComPort, SettingsWhileClosed) {
    TSioComPort port(nullptr);
    EXPECT_EQ(port.Baud(), 19200);
    EXPECT_TRUE(port.AutoOpen());
    EXPECT_TRUE(port.PromptForPort());
    EXPECT_EQ(port.TraceName(), "SIO.TRC");
    EXPECT_EQ(port.TapiMode(), TTapiMode::tmAuto);

    port.SetTracing(tlDump);
    EXPECT_EQ(port.Tracing(), tlOff);
    port.SetTracing(tlOn);
    port.SetTracing(tlPause);
    EXPECT_EQ(port.Tracing(), tlOff);
    port.SetTraceSize(5000000);
    EXPECT_EQ(port.TraceSize(), 4000000u);
    port.SetLogSize(20000000);
    EXPECT_EQ(port.LogSize(), 16000000u);

    port.SetHWFlowOptions({hwfUseRTS});
    EXPECT_EQ(port.BufferFull(), 3686);
    EXPECT_EQ(port.BufferResume(), 409);
    port.SetBufferFull(5000);  // above the input queue: 90 % of it
    EXPECT_EQ(port.BufferFull(), 3686);
    port.SetBufferResume(4000);  // above the full level: 10 % of it
    EXPECT_EQ(port.BufferResume(), 368);

    port.SetRS485Mode(true);
    EXPECT_FALSE(port.HWFlowOptions().contains(hwfUseRTS));
    EXPECT_FALSE(port.RTS());
    port.SetHWFlowOptions({hwfRequireCTS});
    EXPECT_FALSE(port.RS485Mode());

    EXPECT_EQ(ComName(3), "COM3");
    EXPECT_EQ(port.InBuffFree(), 8192);
    port.SetOutSize(1024);
    EXPECT_EQ(port.OutBuffFree(), 1024);
    EXPECT_EQ(port.InBuffUsed(), 0);
    EXPECT_EQ(port.ModemStatus(), 0);
    EXPECT_EQ(port.FlowState(), 0);

    port.SetAutoOpen(false);
    EXPECT_THROW(port.PutString("x"), ECommNotOpen);
    EXPECT_EQ(port.Dispatcher(), nullptr);
}

namespace {
struct OpenFailure {
    const char* Name;
    Word ComNumber;
    bool Prompt;
    const char* ClassName;
    const char* Message;
};
class OpeningFails : public ::testing::TestWithParam<OpenFailure> {};

// Presses Cancel in the port selection dialog once it shows.
void CancelThePortDialog(TApplication& App) {
    auto* timer = new TTimer(&App);
    timer->SetInterval(10);
    timer->OnTimer = [timer, &App](TObject*) {
        for (int i = 0; i < App.ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TComSelectForm*>(App.Components(i))) {
                timer->SetEnabled(false);
                form->AbortBtn->Click();
            }
    };
}
}  // namespace

TEST_P(OpeningFails, WithTheLibrarysErrorAndLeavesThePortClosed) {
    const OpenFailure& c = GetParam();
    HeadlessApp app;
    SocatPorts ports({{3, true}, {4, false}});
    OtherHolder holder(ports.Device(3));
    ASSERT_TRUE(holder.Holding());
    TSioComPort port(nullptr);
    port.SetComNumber(c.ComNumber);
    port.SetPromptForPort(c.Prompt);
    if (c.Prompt) CancelThePortDialog(app.App());
    int opened = 0;
    port.OnPortOpen = [&](TObject*) { ++opened; };
    try {
        port.SetOpen(true);
        ADD_FAILURE() << "opened";
    } catch (const ESIOException& e) {
        EXPECT_EQ(e.ClassName(), c.ClassName);
        EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.PortState(), psClosed);
    EXPECT_EQ(PortListCount(), 0);
    EXPECT_EQ(WindowsOfClass("sioComWindow"), 0);
    EXPECT_EQ(opened, 0);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningFails,
    ::testing::Values(
        OpenFailure{"NoNumber", 0, false, "ENoPortSelected", "The ComNumber property of the TSioComPort has not been set"},
        OpenFailure{"DialogCancelled", 0, true, "ENoPortSelected",
                    "The ComNumber property of the TSioComPort has not been set"},
        OpenFailure{"Missing", 4, false, "EBadId", "ie_BadId - Specified comport doesn't exist"},
        OpenFailure{"HeldElsewhere", 3, false, "EAlreadyOpen", "ie_Open - device already open"}),
    [](const auto& info) { return info.param.Name; });

TEST(SioComPort, AnOpenPortTellsOfDataTriggersAndWaits) {
    HeadlessApp app;
    SocatPorts ports({{3, true}, {4, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    PeerEnd otherPeer(ports.Device(4) + "-peer");
    TSioComPort port(nullptr);
    PortEvents events(port);
    port.SetComNumber(3);
    port.SetOpen(true);
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(events.Opened, 1);

    // Bytes from the peer: told on the main thread, with the number waiting.
    peer.Write("abc");
    ASSERT_TRUE(PumpUntil([&] { return !events.Avail.empty() && events.Avail.back() == 3; }));
    EXPECT_TRUE(events.AvailOnMain);
    char block[8] = {};
    EXPECT_EQ(port.GetBlock(block, 3), 3);
    EXPECT_EQ(std::string(block, 3), "abc");

    const Word ok = port.AddDataTrigger("OK", false);
    peer.Write("xxOK");
    ASSERT_TRUE(PumpUntil([&] { return !events.Data.empty(); }));
    EXPECT_EQ(events.Data.back(), ok);

    port.PutString("hello");
    EXPECT_EQ(peer.Read(5), "hello");

    // A text that comes in time.
    port.FlushInBuffer();
    peer.Write("zzEND");
    ASSERT_TRUE(PumpUntil([&] { return port.InBuffUsed() >= 5; }));
    EXPECT_TRUE(port.WaitForString("END", 18, true, false));
    EXPECT_EQ(port.InBuffUsed(), 0);
    // A text that begins inside a false start, and one of several texts.
    peer.Write("AAAB");
    ASSERT_TRUE(PumpUntil([&] { return port.InBuffUsed() >= 4; }));
    EXPECT_TRUE(port.WaitForString("AAB", 18, true, false));
    peer.Write("xxno");
    ASSERT_TRUE(PumpUntil([&] { return port.InBuffUsed() >= 4; }));
    EXPECT_EQ(port.WaitForMultiString("OK|NO|", 18, true, true, '|'), 2);
    EXPECT_EQ(port.InBuffUsed(), 0);
    // One that does not: the wait ends after its ticks.
    const std::uint64_t start = app.TestClock().Milliseconds();
    EXPECT_FALSE(port.WaitForString("END", 18, true, false));
    EXPECT_GE(app.TestClock().Milliseconds() - start, 18u * kSioMsPerTick);

    // Moving to another port keeps the triggers.
    port.SetComNumber(4);
    EXPECT_EQ(events.Closed, 1);
    // Should the dispatch thread be delivering a notification of the old port just now,
    // the close ends through the port's window and the new port opens after it. Only an
    // open port keeps what comes: the peer writes once it is.
    ASSERT_TRUE(PumpUntil([&] { return events.Opened >= 2; }));
    EXPECT_EQ(events.Opened, 2);
    ASSERT_TRUE(port.Open());
    events.Data.clear();
    otherPeer.Write("OK");
    ASSERT_TRUE(PumpUntil([&] { return !events.Data.empty(); }));
    EXPECT_EQ(events.Data.back(), ok);

    // The application ending ends a wait: the text did not come.
    app.App().Terminate();
    const std::uint64_t ending = app.TestClock().Milliseconds();
    EXPECT_FALSE(port.WaitForString("END", 18, true, false));
    EXPECT_LT(app.TestClock().Milliseconds() - ending, 18u * kSioMsPerTick);

    // A notification may still be on its way: then the close finishes through the window.
    port.SetOpen(false);
    EXPECT_EQ(events.Closed, 2);
    EXPECT_TRUE(PumpUntil([&] { return port.PortState() == psClosed; }));
    EXPECT_EQ(PortListCount(), 0);
    EXPECT_EQ(WindowsOfClass("sioComWindow"), 0);
}

// Over a device the test plays, whose dispatch work the test runs on the main thread.
TEST(SioComPort, AStatusTriggerRaisesTheEventOfItsKind) {
    HeadlessApp app;
    TSioComPort port(nullptr);
    port.CustomDispatcher = [](TObject* Owner) { return new FakeDispatcher(Owner); };
    port.SetComNumber(9);
    std::vector<std::string> told;
    port.OnTrigger = [&](TObject*, Word Msg, Word, Word) { told.push_back(Format("any %x", Msg)); };
    port.OnTriggerStatus = [&](TObject*, Word) { told.push_back("status"); };
    port.OnTriggerLineError = [&](TObject*, Word Error, bool Break) {
        told.push_back("line " + std::to_string(Error) + (Break ? " break" : ""));
    };
    port.OnTriggerOutSent = [&](TObject*) { told.push_back("sent"); };
    port.SetOpen(true);
    auto& d = static_cast<FakeDispatcher&>(*port.Dispatcher());

    const Word framing = port.AddStatusTrigger(stLine);
    port.SetStatusTrigger(framing, 4, true);
    d.Errors = CE_FRAME | CE_BREAK;
    d.RefreshStatus();
    EXPECT_TRUE(d.CheckStatusTriggers());
    EXPECT_EQ(told, (std::vector<std::string>{"any 7E04", "status", "line 4 break"}));

    told.clear();
    const Word sent = port.AddStatusTrigger(stOutSent);
    port.SetStatusTrigger(sent, 0, true);
    port.PutString("x");
    EXPECT_TRUE(d.CheckStatusTriggers());
    EXPECT_EQ(told, (std::vector<std::string>{"any 7E04", "status", "sent"}));
    port.SetOpen(false);
}

// A wait begun while the dispatch thread is delivering a notification to the window:
// the handler takes its bytes, the wait reads only what is left after the notification,
// and each byte is read once.
TEST(SioComPort, AWaitBegunDuringANotificationReadsWhatItsHandlerLeft) {
    HeadlessApp app;
    TSioComPort port(nullptr);
    port.CustomDispatcher = [](TObject* Owner) { return new FakeDispatcher(Owner); };
    port.SetComNumber(9);
    std::string handlerRead, waitRead;
    port.OnTriggerAvail = [&](TObject*, Word) {
        char block[2];
        if (port.GetBlock(block, 2) == 2) handlerRead.assign(block, 2);
    };
    port.OnWaitChar = [&](TObject*, char C) { waitRead += C; };
    port.SetOpen(true);
    auto& d = static_cast<FakeDispatcher&>(*port.Dispatcher());
    d.Receive("xxno");
    d.ExtractData();
    std::thread dispatch([&] { d.CheckReceiveTriggers(); });
    // The notification holds the bytes once its message waits for this thread to run
    // the handler.
    bool delivering = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!delivering && std::chrono::steady_clock::now() < limit) {
        delivering = CurrentQueue().SentWaiting.load();
        if (!delivering) std::this_thread::yield();
    }
    // Ticks enough for the dispatch thread to end the notification on a busy machine:
    // on the test's clock they are passes of the wait (millions here), not time, and
    // the wait ends as soon as the text has come.
    const Integer found = port.WaitForMultiString("OK|NO|", 100000, true, true, '|');
    ASSERT_TRUE(PumpUntil([&] { return !d.HandlerRunning(); }));
    dispatch.join();
    EXPECT_TRUE(delivering);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(handlerRead, "xx");
    EXPECT_EQ(waitRead, "no");
    EXPECT_EQ(port.InBuffUsed(), 0u);
    port.SetOpen(false);
}

TEST(SioComPort, ClosingFromAHandlerFinishesAfterItAndCanOpenAgain) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    TSioComPort port(nullptr);
    PortEvents events(port);
    port.SetComNumber(3);
    TPortState inHandler = psOpen;
    port.OnTriggerAvail = [&](TObject*, Word) {
        if (events.Closed > 0) return;
        port.SetOpen(false);
        inHandler = port.PortState();
        port.SetOpen(true);  // asked while closing: opens once the close is done
    };
    port.SetOpen(true);
    peer.Write("x");
    ASSERT_TRUE(PumpUntil([&] { return events.Closed == 1; }));
    EXPECT_EQ(inHandler, psClosing);  // the dispatcher was still delivering
    EXPECT_TRUE(PumpUntil([&] { return events.Opened == 2; }));
    EXPECT_EQ(port.PortState(), psOpen);
    EXPECT_EQ(PortListCount(), 1);
    EXPECT_EQ(WindowsOfClass("sioComWindow"), 1);
    port.SetOpen(false);
    EXPECT_TRUE(PumpUntil([&] { return port.PortState() == psClosed; }));
    EXPECT_EQ(PortListCount(), 0);
}

TEST(SioComPort, ClosingWritesTheTraceAndTheLogToTheirFiles) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    const auto trace = TestFolder() / "port.trc";
    const auto log = TestFolder() / "port.log";
    TSioComPort port(nullptr);
    port.SetComNumber(3);
    port.SetTraceName(trace.string());
    port.SetLogName(log.string());
    port.SetTracing(tlOn);
    port.SetLogging(tlOn);
    port.SetOpen(true);
    port.PutString("hi");
    EXPECT_EQ(peer.Read(2), "hi");
    port.SetOpen(false);
    EXPECT_EQ(FileText(trace), "Transmit: \r\nhi\r\n");
    const std::string logText = FileText(log);
    EXPECT_EQ(logText.rfind("SIO v1.20\r\n", 0), 0u);
    EXPECT_NE(logText.find("Device: COM3\r\n"), std::string::npos);
    EXPECT_NE(logText.find("Dispatch  WriteCom      00000002  hi"), std::string::npos);
    EXPECT_EQ(port.Tracing(), tlOff);
    EXPECT_EQ(port.Logging(), tlOff);
}

TEST(SioComPort, UsersAreToldOfOpeningAndClosingLastFirst) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    std::vector<std::string> told;
    struct User {
        std::vector<std::string>* Told;
        std::string Name;
        void Plain(TObject*, bool Opening) { Told->push_back(Name + (Opening ? " open" : " closed")); }
        void Extended(TObject*, Word Type) { Told->push_back(Name + " " + std::to_string(Type)); }
    } first{&told, "first"}, second{&told, "second"};
    TSioComPort port(nullptr);
    port.SetComNumber(3);
    port.RegisterUserCallback(TPortCallback(&first, &User::Plain));
    port.RegisterUserCallbackEx(TPortCallbackEx(&second, &User::Extended));
    port.SetOpen(true);
    port.SetOpen(false);
    EXPECT_EQ(told, (std::vector<std::string>{"second 0", "first open", "second 1", "second 2", "first closed"}));

    told.clear();
    port.DeregisterUserCallbackEx(TPortCallbackEx(&first, &User::Extended));  // the same method of another
    port.DeregisterUserCallback(TPortCallback(&second, &User::Plain));
    port.SetOpen(true);
    port.SetOpen(false);
    EXPECT_TRUE(told.empty());
}

TEST(SioComPort, SearchFindsAPortOnAFrameAndAssignCopiesTheSettingsClosed) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    TComponent form(nullptr);
    new TComponent(&form);
    auto* frame = new TComponent(&form);
    new TComponent(frame);
    auto* port = new TSioComPort(frame);
    new TSioComPort(&form);  // a later one is not the first found
    new TComponent(&form);
    EXPECT_EQ(SearchComPort(&form), port);
    EXPECT_EQ(SearchComPort(frame), port);
    EXPECT_EQ(SearchComPort(nullptr), nullptr);

    port->SetComNumber(3);
    port->SetBaud(9600);
    port->SetParity(pEven);
    port->SetHWFlowOptions({hwfUseDTR});
    port->SetTraceName("other.trc");
    int opened = 0;
    port->OnPortOpen = [&](TObject*) { ++opened; };
    port->SetOpen(true);
    const Word handle = port->AddDataTrigger("OK", false);

    TSioComPort copy(nullptr);
    copy.Assign(port);
    EXPECT_FALSE(copy.Open());
    EXPECT_EQ(copy.ComNumber(), 3);
    EXPECT_EQ(copy.Baud(), 9600);
    EXPECT_EQ(copy.Parity(), pEven);
    EXPECT_TRUE(copy.HWFlowOptions().contains(hwfUseDTR));
    EXPECT_EQ(copy.BufferFull(), port->BufferFull());
    EXPECT_EQ(copy.TraceName(), "other.trc");
    EXPECT_EQ(PortListCount(), 1);

    // The copy opens with the original's events and triggers, once the original lets go.
    port->SetOpen(false);
    copy.SetOpen(true);
    EXPECT_EQ(opened, 2);
    LongInt kind = 0;
    TSioListItem* item = nullptr;
    EXPECT_EQ(copy.Dispatcher()->FindTriggerFromHandle(handle, false, kind, item), 0);
    copy.SetOpen(false);
}
