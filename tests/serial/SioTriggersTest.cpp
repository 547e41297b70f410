// Triggers and the notification of their handlers, driven by the test over a device it
// plays (the dispatch thread's work done on the test's thread).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Clock.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/serial/FakeDispatcher.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PumpUntil.h"

namespace {
// A handler that notes each notification and then does what the test asks of it.
struct Recorder {
    struct Note {
        UINT Msg;
        WPARAM First;
        LPARAM Second;
    };
    // The note is stored before During runs, so an action can find its own notification in
    // Notes.back().
    void Handle(UINT Msg, WPARAM First, LPARAM Second) {
        Notes.push_back({Msg, First, Second});
        if (During) During();
    }
    // The method value refers to this object, so the Recorder must stay in place for as long as it
    // is registered. Calling Event again gives a value that names the same handler, which is how
    // one is removed.
    TTriggerMethod Event() { return TTriggerMethod(this, &Recorder::Handle); }
    int Count(UINT Msg) const {
        int n = 0;
        // Adds 1 for a matching note and 0 otherwise.
        for (const Note& note : Notes) n += note.Msg == Msg;
        return n;
    }
    std::vector<Note> Notes;
    std::function<void()> During;
};

// A notification packs two words into its second parameter: 0x00020003 gives 3 here and 2 from
// High. High carries the port's index; Low depends on the message, for a data trigger the length
// of the pattern.
Word Low(LPARAM L) { return static_cast<Word>(static_cast<std::uintptr_t>(L) & 0xFFFF); }
Word High(LPARAM L) { return static_cast<Word>((static_cast<std::uintptr_t>(L) >> 16) & 0xFFFF); }

// An open port on the test's device with a recording handler.
class FakeTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock);
        // Opened after the manual clock is in place and before the handler is registered, so the
        // recorder starts with an empty list.
        ASSERT_EQ(d.Open(), 0);
        d.RegisterEventTriggerHandler(recorder.Event());
    }
    void TearDown() override { SetClock(nullptr); }
    // Bytes arrive and the dispatch work runs once over them.
    bool Arrive(const std::string& Bytes) {
        // Receive only puts the bytes on the device's side; ExtractData has to move them into the
        // ring before the triggers can see them.
        d.Receive(Bytes);
        d.ExtractData();
        return d.CheckReceiveTriggers();
    }

    ManualClock clock;
    FakeDispatcher d;
    Recorder recorder;
};

// The patterns that repeat their own start test the fall back after a mismatch. For "AAB" in
// "AAAB", the third 'A' must not throw away the two that still match, so that 'B' completes the
// pattern at byte 4.
struct MatchCase {
    const char* Pattern;
    bool IgnoreCase;
    const char* Input;
    int MatchedAt;  // 1-based position of the byte that completes the match; 0: none
};
class DataTriggers : public FakeTriggers, public ::testing::WithParamInterface<MatchCase> {};
}  // namespace

TEST_P(DataTriggers, APatternMatchesAtTheByteThatCompletesIt) {
    const MatchCase& c = GetParam();
    const LongInt handle = d.AddDataTrigger(c.Pattern, c.IgnoreCase);
    // Handles go up in steps of 8 from 8, which leaves the low three bits free for the kind of a
    // status trigger.
    ASSERT_EQ(handle, 8);
    int matchedAt = 0;
    const std::string input = c.Input;
    for (size_t i = 0; i < input.size(); ++i) {
        // One byte at a time, so that the loop index tells which byte completed the match. It also
        // means that a match in progress has to survive from one call to the next.
        Arrive(input.substr(i, 1));
        if (recorder.Count(SioTriggerData) > 0 && matchedAt == 0) matchedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(matchedAt, c.MatchedAt);
    if (c.MatchedAt == 0) return;
    // The input is fed to its end after the match, so a second notification would show here.
    ASSERT_EQ(recorder.Count(SioTriggerData), 1);
    const Recorder::Note& note = recorder.Notes.back();
    EXPECT_EQ(note.First, static_cast<WPARAM>(handle));
    EXPECT_EQ(Low(note.Second), std::string(c.Pattern).size());
    // The handler learns from this word which port the notification belongs to.
    EXPECT_EQ(High(note.Second), d.PortListIndex());
}
INSTANTIATE_TEST_SUITE_P(Cases, DataTriggers,
                         ::testing::Values(MatchCase{"AAB", false, "AAAB", 4}, MatchCase{"ABAC", false, "ABABAC", 6},
                                           MatchCase{"ABC", false, "ABXABC", 6}, MatchCase{"OK", true, "xxoK", 4},
                                           MatchCase{"OK", false, "xxoK", 0}, MatchCase{"AAB", false, "ABAAAA", 0}),
                         [](const auto& info) {
                             return std::string(info.param.Pattern) + "In" + info.param.Input +
                                    (info.param.IgnoreCase ? "IgnoringCase" : "");
                         });

TEST_F(FakeTriggers, AllBytesOfOneArrivalAreScannedAndEachMatchNotified) {
    const LongInt ok = d.AddDataTrigger("OK", false);
    const LongInt end = d.AddDataTrigger("END", false);
    // One arrival holding both patterns: the scan stops at each match and goes on.
    d.Receive("xOKyyENDzOK");
    d.ExtractData();
    // The work is in the condition: a call returns true after a match has been notified, and the
    // next one scans on behind it. False ends the loop.
    while (d.CheckReceiveTriggers()) {
    }
    std::vector<WPARAM> handles;
    for (const auto& note : recorder.Notes) handles.push_back(note.First);
    EXPECT_EQ(handles, (std::vector<WPARAM>{static_cast<WPARAM>(ok), static_cast<WPARAM>(end), static_cast<WPARAM>(ok)}));
}

TEST_F(FakeTriggers, TriggerLimitsAndHandles) {
    const std::string long22(22, 'x');
    EXPECT_EQ(d.AddDataTriggerLen(long22.c_str(), false, 22), ecTriggerTooLong);
    // The same text passes when its length is given as 21, the longest pattern allowed; the length
    // argument decides, not the terminator.
    EXPECT_GT(d.AddDataTriggerLen(long22.c_str(), false, 21), 0);
    EXPECT_EQ(d.AddStatusTrigger(6), ecBadArgument);
    const LongInt status = d.AddStatusTrigger(stOutBuffFree);
    // The kind of status sits in the low three bits of the handle.
    EXPECT_EQ(status & 7, static_cast<LongInt>(stOutBuffFree));
    const LongInt timer = d.AddTimerTrigger();
    // The third trigger accepted: 8 went to the data trigger and 16 plus its kind to the status
    // trigger. The two refused calls used up no number.
    EXPECT_EQ(timer, 24);

    LongInt kind = 0;
    TSioListItem* item = nullptr;
    EXPECT_EQ(d.FindTriggerFromHandle(static_cast<Cardinal>(status), false, kind, item), 0);
    EXPECT_EQ(kind, 4);
    // A valid handle of the wrong type is refused just like an unknown one.
    EXPECT_EQ(d.SetTimerTrigger(static_cast<Cardinal>(status), 5, true), ecBadTriggerHandle);
    EXPECT_EQ(d.RemoveTrigger(static_cast<Cardinal>(timer)), 0);
    EXPECT_EQ(d.RemoveTrigger(static_cast<Cardinal>(timer)), ecBadTriggerHandle);
    EXPECT_EQ(d.RemoveTrigger(0), ecBadTriggerHandle);

    d.RemoveAllTriggers();
    // Once all triggers are gone, the numbering starts over at 8. A handle kept from before can
    // therefore name a different trigger afterwards.
    EXPECT_EQ(d.AddTimerTrigger(), 8);
    EXPECT_EQ(d.AddDataTrigger("A", false), 16);
}

TEST_F(FakeTriggers, ALengthTriggerNotifiesOncePerNewPosition) {
    d.ChangeLengthTrigger(10);
    Arrive("1234");
    EXPECT_EQ(recorder.Count(SioTriggerAvail), 0);
    Arrive("567890");
    ASSERT_EQ(recorder.Count(SioTriggerAvail), 1);
    // The first parameter is the number of bytes waiting, 4 + 6.
    EXPECT_EQ(recorder.Notes.back().First, 10u);
    EXPECT_EQ(Low(recorder.Notes.back().Second), 0);
    // No byte arrived, so the position is the one already notified and the handler must not be
    // called again, though ten bytes still wait.
    Arrive("");
    EXPECT_EQ(recorder.Count(SioTriggerAvail), 1);
    Arrive("a");
    ASSERT_EQ(recorder.Count(SioTriggerAvail), 2);
    // The handler has taken nothing, so one more byte makes eleven.
    EXPECT_EQ(recorder.Notes.back().First, 11u);
}

TEST_F(FakeTriggers, ATimerTriggerFiresOnceWhenItsTicksHavePassed) {
    const LongInt timer = d.AddTimerTrigger();
    ASSERT_EQ(d.SetTimerTrigger(static_cast<Cardinal>(timer), 2, true), 0);
    int firedAtTick = -1;
    // The clock moves on after the check, so in round n it stands n ticks past the start. With an
    // interval of 2, round 2 is exactly on the last tick and round 3 is the first one past it. The
    // remaining rounds show that the timer does not fire again.
    for (int tick = 0; tick < 10; ++tick) {
        d.CheckTimerTriggers();
        if (recorder.Count(SioTriggerTimer) > 0 && firedAtTick < 0) firedAtTick = tick;
        clock.Advance(kSioMsPerTick);
    }
    EXPECT_EQ(recorder.Count(SioTriggerTimer), 1);
    EXPECT_EQ(firedAtTick, 3);  // expired once the clock is past its last tick
    EXPECT_EQ(recorder.Notes.back().First, static_cast<WPARAM>(timer));
    // Started again with its interval.
    ASSERT_EQ(d.SetTimerTrigger(static_cast<Cardinal>(timer), 0, true), 0);
    LongInt left = 0;
    EXPECT_EQ(d.TimerTicksRemaining(static_cast<Cardinal>(timer), left), 0);
    // The restart passed 0 ticks, which keeps the interval of 2 given the first time.
    EXPECT_EQ(left, 2);
}

TEST_F(FakeTriggers, StatusTriggersFireOnceWhenTheirConditionHolds) {
    const LongInt sent = d.AddStatusTrigger(stOutSent);
    const LongInt line = d.AddStatusTrigger(stLine);
    ASSERT_EQ(d.SetStatusTrigger(static_cast<Cardinal>(sent), 0, true), 0);
    ASSERT_EQ(d.SetStatusTrigger(static_cast<Cardinal>(line), 1, true), 0);  // overrun
    // Nothing has been sent and no line error is set, so neither trigger has a reason to fire.
    EXPECT_FALSE(d.CheckStatusTriggers());
    ASSERT_EQ(d.PutString("x"), 0);
    // A framing error is not the overrun that the line trigger waits for, so of the two only the
    // output trigger may fire.
    d.Errors = CE_FRAME;
    d.RefreshStatus();
    d.CheckStatusTriggers();
    // The second check shows that a status trigger which has fired stays quiet until it is set
    // again.
    d.CheckStatusTriggers();
    ASSERT_EQ(recorder.Count(SioTriggerStatus), 1);
    EXPECT_EQ(recorder.Notes.back().First, static_cast<WPARAM>(sent));
    d.Errors = CE_OVERRUN;
    d.RefreshStatus();
    d.CheckStatusTriggers();
    ASSERT_EQ(recorder.Count(SioTriggerStatus), 2);
    EXPECT_EQ(recorder.Notes.back().First, static_cast<WPARAM>(line));
}

TEST_F(FakeTriggers, HandlersReadWithoutConsumingAndTheMostTakenGoes) {
    d.ChangeLengthTrigger(5);
    Recorder second;
    d.RegisterEventTriggerHandler(second.Event());
    std::string firstRead, secondRead;
    // Builds an action that reads Count bytes into the given string. The string is held by
    // reference and has to outlive the handler's use of it.
    auto reader = [this](std::string& Into, int Count) {
        return [this, &Into, Count] {
            // Holds for the second handler too, although the first has read three bytes by then:
            // reads during a notification move a position of the handler's own, not the ring's
            // tail.
            EXPECT_EQ(d.InBuffUsed(), 5u);
            char c;
            for (int i = 0; i < Count; ++i)
                if (d.GetChar(c) == 0) Into += c;
        };
    };
    recorder.During = reader(firstRead, 3);
    second.During = reader(secondRead, 1);

    EXPECT_FALSE(Arrive("12345"));  // not all five offered bytes were taken
    EXPECT_EQ(firstRead, "123");
    EXPECT_EQ(secondRead, "1");  // each handler starts at the tail
    // The handlers took 3 and 1 bytes. The larger count is removed from the ring and the two are
    // not added up, so 5 - 3 = 2 remain.
    EXPECT_EQ(d.InBuffUsed(), 2u);
    char c;
    ASSERT_EQ(d.GetChar(c), 0);
    EXPECT_EQ(c, '4');

    // A handler that takes all it is offered completes the notification.
    recorder.During = [this] {
        char block[8];
        // Takes as many bytes as the notification offers: the '5' still waiting and the four new
        // ones, which together reach the trigger length of 5 and fit the block of 8.
        d.GetBlock(block, static_cast<Cardinal>(recorder.Notes.back().First));
    };
    second.During = nullptr;
    EXPECT_TRUE(Arrive("6789"));
    EXPECT_EQ(d.InBuffUsed(), 0u);
}

TEST_F(FakeTriggers, AHandlerRemovedDuringItsNotificationGoesWhenTheNotificationEnds) {
    Recorder after;
    d.RegisterEventTriggerHandler(after.Event());
    // The handler removes itself while the list of handlers is being walked. The entry has to stay
    // usable until the walk ends, or the handler after it could be skipped.
    recorder.During = [this] { d.DeregisterEventTriggerHandler(recorder.Event()); };
    EXPECT_TRUE(d.SendNotify(SioTriggerTimer, 8, 0));
    EXPECT_EQ(recorder.Notes.size(), 1u);
    EXPECT_EQ(after.Notes.size(), 1u);  // the handlers after it were still called
    // The second notification shows the removal: the count of the removed handler stays at 1 while
    // the other goes to 2.
    EXPECT_TRUE(d.SendNotify(SioTriggerTimer, 8, 0));
    EXPECT_EQ(recorder.Notes.size(), 1u);
    EXPECT_EQ(after.Notes.size(), 2u);

    d.DeregisterEventTriggerHandler(after.Event());
    // No handler left: nothing needs a notification.
    EXPECT_TRUE(d.SendNotify(SioTriggerTimer, 8, 0));
    EXPECT_EQ(after.Notes.size(), 2u);
}

// Reads what is left after the notification: each byte once, none a handler took.
std::string Rest(FakeDispatcher& D) {
    char block[16];
    const Cardinal left = D.InBuffUsed();
    // An empty ring, more than 16 bytes or a short read give "?", which matches none of the
    // expected texts, so the caller's comparison fails.
    if (left == 0 || left > sizeof block || D.GetBlock(block, left) != static_cast<LongInt>(left)) return "?";
    return std::string(block, left);
}

// Where the handler that reads during a notification runs while the test's thread, from
// outside the handlers, reads as well: the notification can end only once the test's
// thread has done something for it.
enum class THeldBy { WindowOfTheReader, SynchronisedHandler, HandlerAskingTheReader };

class HeldReads : public ::testing::TestWithParam<THeldBy> {};

// The dispatch thread notifies two handlers while the test's thread calls GetBlock. That call must
// wait for the notification to end, but the second handler needs the test's thread to get on, so
// waiting without serving that handler would lock both up. The handler gets "ab" from the tail,
// and the waiting reader then gets "cd".
TEST_P(HeldReads, AReaderOutsideTheHandlersWaitsForTheNotificationAndReadsWhatTheHandlersLeft) {
    HeadlessApp app;
    FakeDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    // The first handler, on the dispatch thread, tells the test that the notification
    // holds the bytes.
    std::promise<void> entered;
    Recorder first;
    // A promise can be set only once, so the test must cause a single notification.
    first.During = [&] { entered.set_value(); };
    d.RegisterEventTriggerHandler(first.Event());

    std::string handlerRead;
    auto readTwo = [&] {
        char block[2];
        if (d.GetBlock(block, 2) == 2) handlerRead.assign(block, 2);
    };
    Recorder second;
    HWND window = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == SioTriggerAvail) readTwo();
        return m.Msg == SioTriggerAvail || m.Msg == WM_USER;
    });
    switch (GetParam()) {
    case THeldBy::WindowOfTheReader:
        d.RegisterWndTriggerHandler(window);
        // Marks the port handler as installed; a window registered alone would otherwise be told
        // nothing.
        d.UpdateHandlerFlags(1);
        break;
    case THeldBy::SynchronisedHandler:
        second.During = readTwo;
        d.RegisterSyncEventTriggerHandler(second.Event());
        break;
    case THeldBy::HandlerAskingTheReader:
        second.During = [&] {
            // The window belongs to the test's thread, so SendMessage returns only after that
            // thread has handled the message, which it has to do from inside its waiting GetBlock.
            SendMessage(window, WM_USER, 0, 0);
            readTwo();
        };
        d.RegisterEventTriggerHandler(second.Event());
        break;
    }
    d.ChangeLengthTrigger(4);
    d.Receive("abcd");
    d.ExtractData();
    // Written by the dispatch thread and read by the test's thread, hence atomic.
    std::atomic<bool> notified{false};
    // The lambda holds references to locals, so the thread must be joined before the function is
    // left.
    std::thread dispatch([&] {
        d.CheckReceiveTriggers();
        notified = true;
    });
    // Once the first handler has run, the notification is under way and the read below really
    // meets it. The time limit turns a handler that is never called into a failure and not a hang.
    const bool held = entered.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    char block[2] = {};
    const LongInt got = held ? d.GetBlock(block, 2) : 0;
    // Messages are handled until the dispatch thread is done, and only then is it joined: a join
    // alone would block the thread that the second handler may still be waiting for.
    EXPECT_TRUE(PumpUntil([&] { return notified.load(); }));
    dispatch.join();
    // Placed after the join because a failed assertion returns at once, and destroying a thread
    // that is still joinable ends the program.
    ASSERT_TRUE(held);
    EXPECT_EQ(handlerRead, "ab");
    EXPECT_EQ(got, 2);
    EXPECT_EQ(std::string(block, 2), "cd");
    // Two bytes went to the handler and two to the reader, so none was lost or handed out twice.
    EXPECT_EQ(d.InBuffUsed(), 0u);
    DestroyWindow(window);
}
INSTANTIATE_TEST_SUITE_P(Cases, HeldReads,
                         ::testing::Values(THeldBy::WindowOfTheReader, THeldBy::SynchronisedHandler,
                                           THeldBy::HandlerAskingTheReader),
                         [](const auto& info) {
                             switch (info.param) {
                             case THeldBy::WindowOfTheReader: return "WindowOfTheReader";
                             case THeldBy::SynchronisedHandler: return "SynchronisedHandler";
                             case THeldBy::HandlerAskingTheReader: return "HandlerAskingTheReader";
                             }
                             return "";
                         });

TEST(SioNotification, AWindowOfTheNotifyingThreadIsCalledAtOnceAndReadsAsAHandler) {
    HeadlessApp app;
    FakeDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    std::string handlerRead;
    HWND window = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        // Messages other than the length trigger's are left to the default handling.
        if (m.Msg != SioTriggerAvail) return false;
        char block[2];
        if (d.GetBlock(block, 2) == 2) handlerRead.assign(block, 2);
        return true;
    });
    d.RegisterWndTriggerHandler(window);
    d.UpdateHandlerFlags(1);
    d.ChangeLengthTrigger(4);
    d.Receive("efgh");
    d.ExtractData();
    d.CheckReceiveTriggers();
    // No message loop runs between the check and this line, so the window must have been called
    // directly, within CheckReceiveTriggers.
    EXPECT_EQ(handlerRead, "ef");
    // A read in the window counts as a handler's read: the two bytes leave the ring when the
    // notification ends, and an outside read starts after them.
    EXPECT_EQ(Rest(d), "gh");
    DestroyWindow(window);
}

TEST(SioNotification, AWindowGetsThePortIndexOnlyWithThePortHandlerInstalled) {
    HeadlessApp app;
    FakeDispatcher first, second, d;  // d takes a slot after theirs
    // An index above 1 cannot be confused with a parameter left at 0 or with the flag value 1 used
    // below.
    ASSERT_GT(d.PortListIndex(), 1);
    ASSERT_EQ(d.Open(), 0);
    std::vector<TMessage> got;
    HWND window = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        // Keeps only trigger messages, since a window also receives others, for instance when it
        // is destroyed. The range test relies on the trigger messages lying between these two
        // values.
        if (m.Msg >= SioTriggerAvail && m.Msg <= SioTriggerStatus) got.push_back(m);
        return false;
    });
    d.RegisterWndTriggerHandler(window);
    // One window alone is the port's own and is told nothing without the port handler.
    EXPECT_TRUE(d.SendNotify(SioTriggerTimer, 16, 0));
    EXPECT_TRUE(got.empty());

    d.UpdateHandlerFlags(1);
    EXPECT_TRUE(d.SendNotify(SioTriggerTimer, 16, 0));
    // Must stop the test on failure, because got[0] is read next.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Msg, SioTriggerTimer);
    EXPECT_EQ(got[0].WParam, 16u);
    EXPECT_EQ(High(got[0].LParam), d.PortListIndex());

    // With this value the window is treated as it was before the port handler was installed: the
    // next notification does not reach it and the count stays at 1.
    d.UpdateHandlerFlags(2);
    d.SendNotify(SioTriggerTimer, 16, 0);
    EXPECT_EQ(got.size(), 1u);
    DestroyWindow(window);
}
