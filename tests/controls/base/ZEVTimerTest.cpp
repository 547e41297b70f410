// The timer pool and the library timer on the headless display's manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/base/ZEVTimer.h"
#include "platform/rtl/Clock.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

class Timers : public ControlLibraryTest {
protected:
    // A handler that notes the clock each time it fires.
    TNotifyEvent Recorder(std::vector<DWORD>& Times) {
        // The handler holds the vector by reference and the fixture by pointer, so both must
        // outlive the timer. The tests therefore declare their vectors before the timers that fill
        // them.
        return [&Times, this](TObject*) { Times.push_back(GetTickCount() - start); };
    }
    // Taken while the fixture is constructed, before SetUp and the test body, so recorded times
    // are offsets from that moment.
    DWORD start = GetTickCount();
};

using Times = std::vector<DWORD>;

TEST_F(Timers, PooledIntervalsRoundUpToFiftyAndPrivateOnesKeepTheirOwn) {
    Times rounded, even, own;
    TZEVTimer pooled120(120, Recorder(rounded), true, true);
    TZEVTimer pooled100(100, Recorder(even), true, true);
    TZEVTimer private120(120, Recorder(own), true, false);
    app.Advance(600);
    // The pool works in steps of 50, so 120 becomes 150 and fires four times in 600 ms, while the
    // private timer fires five times at its exact 120.
    EXPECT_EQ(rounded, (Times{150, 300, 450, 600}));
    EXPECT_EQ(even, (Times{100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(own, (Times{120, 240, 360, 480, 600}));
    // Interval still returns the 120 that was asked for, not the 150 in use, so it cannot be used
    // to predict a pooled timer's firings.
    EXPECT_EQ(pooled120.Interval(), 120);
    EXPECT_GT(pooled120.Ident(), ZEVTimerIdentBase);
    // The private timer takes no place in the pool.
    EXPECT_EQ(ZEVApplication->TimerPool()->GetCount(), 2);
}

TEST_F(Timers, ALibraryTimerCanBeStoppedRetimedAndMoved) {
    Times fired;
    int sender = 0;
    auto timer = std::make_unique<TZEVTimer>(100, Recorder(fired), false, true);
    // This replaces the handler given to the constructor. It captures the timer by reference so
    // that it can check that the sender is the library timer and not the pool.
    timer->OnTimer = [&](TObject* Sender) {
        sender += Sender == timer.get();
        fired.push_back(GetTickCount() - start);
    };
    app.Advance(300);
    EXPECT_TRUE(fired.empty());
    timer->SetEnabled(true);
    timer->SetInterval(180);  // runs at 200 on the pool, whose ticks count from its start
    // Enabled at 300, the timer does not wait a full 200 from there: it fires at the multiples 400
    // and 600, and the advance ends at 700.
    app.Advance(400);
    EXPECT_EQ(fired, (Times{400, 600}));
    EXPECT_EQ(sender, 2);
    // Leaving the pool frees the pooled item and brings the exact interval back: 700 + 180 = 880,
    // with no rounding to 200.
    timer->SetGlobal(false);
    EXPECT_EQ(ZEVApplication->TimerPool()->GetCount(), 0);
    app.Advance(180);
    EXPECT_EQ(fired.back(), 880u);
    timer.reset();
    app.Advance(1000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(Timers, ACallCountEndsTheItemAfterItsFirings) {
    int fired = 0, lastCounter = 0;
    TZEVTimerPool* pool = ZEVApplication->TimerPool();
    // Without a handler of its own the item fires through the pool's OnTimer, which also receives
    // the identifier and the running count.
    const Word ident = ZEVApplication->AddTimerExt(50, 3, true, nullptr);
    pool->OnTimer = [&](TObject* Sender, Word Id, Integer Counter) {
        EXPECT_EQ(Sender, pool);
        EXPECT_EQ(Id, ident);
        ++fired;
        lastCounter = Counter;
    };
    ASSERT_NE(ident, 0);
    // There is time for ten firings at 50 ms, so it is the call count that stops the item after
    // three.
    app.Advance(500);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(lastCounter, 3);
    TZEVTimerItem* item = ZEVApplication->GetTimer(ident);
    // A used-up item is disabled but stays in the pool, so it can still be found and started
    // again.
    EXPECT_FALSE(item->Enabled());

    // With no calls left the item refuses to be enabled and raises no error, so the count must be
    // set first.
    item->SetCallCount(0);
    item->SetEnabled(true);
    EXPECT_FALSE(item->Enabled());
    // Any negative count tried here is stored as -1, which means no limit: the next 100 ms add two
    // firings to the three before.
    item->SetCallCount(-5);
    EXPECT_EQ(item->CallCount(), -1);
    item->SetEnabled(true);
    app.Advance(100);
    EXPECT_EQ(fired, 5);
}

TEST_F(Timers, ThePoolRefusesIntervalsItCannotKeep) {
    TZEVTimerPool* pool = ZEVApplication->TimerPool();
    // Zero, 75 and 25 are not positive multiples of 50. The pool rejects them, whereas TZEVTimer
    // rounds its interval up before using the pool.
    for (Word interval : {0, 75, 25}) {
        try {
            pool->AddTimer(7, interval, nullptr);
            ADD_FAILURE() << interval << " was taken";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "Interval not compatible with MinInterval property!");
        }
    }
    pool->AddTimer(7, 100, nullptr);
    EXPECT_THROW(pool->AddTimer(7, 100, nullptr), EListError);
    // The application reports the same bad interval by returning 0 instead of raising, so its
    // callers must check the identifier.
    EXPECT_EQ(ZEVApplication->AddTimer(75, nullptr), 0);
    // None of the refused calls left an item behind.
    EXPECT_EQ(pool->GetCount(), 1);
    try {
        TZEVTimerItem item(nullptr, nullptr, 1);
        ADD_FAILURE() << "an item without a pool was made";
    } catch (const EInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "TZEVTimerItem: Invalid Owner or List");
    }
}

TEST_F(Timers, TwoHundredFiftyApplicationTimersAtMost) {
    std::vector<Word> idents;
    for (int i = 0; i < ZEVTimerIdentCount; ++i) idents.push_back(ZEVApplication->AddTimer(50, nullptr));
    // The identifiers run from 0xFD01 to 0xFDFA, which makes 250, and 0 is free to mean that none
    // is left.
    EXPECT_EQ(idents.front(), 0xFD01);
    EXPECT_EQ(idents.back(), 0xFDFA);
    EXPECT_EQ(ZEVApplication->GetTimerIdent(), 0);
    EXPECT_EQ(ZEVApplication->AddTimer(50, nullptr), 0);
    try {
        // A constructor has no result to return, so a pooled timer raises where AddTimer gives 0.
        TZEVTimer timer(100, nullptr, true, true);
        ADD_FAILURE() << "a pooled timer was made without a free identifier";
    } catch (const EOutOfResources& E) {
        EXPECT_EQ(E.Message(), "Not enough timers available");
    }
    EXPECT_NO_THROW(TZEVTimer(100, nullptr, true, false));  // a private one needs no identifier

    ZEVApplication->RemoveTimer(0xFD05);
    ZEVApplication->RemoveTimer(0xFD00);  // not an application timer: ignored
    // GetTimerIdent returns the offset from 0xFD00, not the full identifier: 5 here, and 0xFD05
    // from AddTimer. The freed number is used again.
    EXPECT_EQ(ZEVApplication->GetTimerIdent(), 5);
    EXPECT_EQ(ZEVApplication->AddTimer(50, nullptr), 0xFD05);
}

TEST_F(Timers, AnItemRemovedByItsOwnHandlerIsGoneAtOnce) {
    Times first, second;
    // Declared ahead of the call because the handler reads it by reference, and by the first
    // firing it holds the returned identifier.
    Word firstIdent = 0;
    firstIdent = ZEVApplication->AddTimer(50, [&](TObject*) {
        first.push_back(GetTickCount() - start);
        ZEVApplication->RemoveTimer(firstIdent);
    });
    ZEVApplication->AddTimer(50, Recorder(second));
    app.Advance(150);
    EXPECT_EQ(first, (Times{50}));
    // The second item moved into the freed place during that tick: it fires from the next.
    EXPECT_EQ(second, (Times{100, 150}));
}

TEST_F(Timers, AFailingHandlerIsReportedAndThePoolGoesOn) {
    int reports = 0;
    TObject* reportedBy = nullptr;
    // Exceptions from handlers arrive at the application's OnException with the pool as the
    // sender, so the failing item is not named there.
    app.App().OnException = [&](TObject* Sender, Exception*) {
        reportedBy = Sender;
        ++reports;
    };
    int good = 0, bad = 0;
    ZEVApplication->AddTimer(50, [&](TObject*) {
        ++bad;
        throw Exception("handler failed");
    });
    ZEVApplication->AddTimer(50, [&](TObject*) { ++good; });
    app.Advance(100);
    EXPECT_EQ(reportedBy, ZEVApplication->TimerPool());
    EXPECT_EQ(bad, 2);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(good, 2);  // the items after the failing one still run
    // and the tick count advances: a 150 ms item keeps its step beside a failing one.
    Times slow;
    TZEVTimer every150(150, Recorder(slow), true, true);
    const DWORD from = GetTickCount() - start;
    app.Advance(300);
    EXPECT_EQ(slow, (Times{from + 150, from + 300}));
    // The handler captures locals of this test by reference and must not remain in place after
    // they are gone.
    app.App().OnException = nullptr;
}

TEST_F(Timers, TheWindowTimerStopsWithTheLastItem) {
    int fired = 0;
    TZEVTimerPool* pool = ZEVApplication->TimerPool();
    // The arguments are identifier 1, a step of 50, no call limit and disabled, so item 2 is the
    // only one active until it is removed.
    pool->AddTimerExt(1, 50, -1, false, [&](TObject*) { ++fired; });
    pool->AddTimer(2, 50, [&](TObject*) { ++fired; });
    pool->RemoveTimer(2);
    EXPECT_EQ(pool->GetActiveTimers(), 0);
    app.Advance(200);
    EXPECT_EQ(fired, 0);
    pool->GetTimer(1)->SetEnabled(true);  // the window timer kept running for it
    app.Advance(100);
    EXPECT_EQ(fired, 2);
    pool->ClearTimers();
    EXPECT_EQ(pool->GetCount(), 0);
    app.Advance(200);
    EXPECT_EQ(fired, 2);
}

} // namespace
