// A loop with nothing to do sleeps on the display's descriptor: the display's events,
// messages posted from other threads and wake-ups each end the sleep at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/rtl/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/Timers.h"
#include "tests/support/HeadlessApp.h"

namespace {

constexpr UINT DisplayEvent = WM_USER + 7, Posted = WM_USER + 8, Watchdog = WM_USER + 9;

// A display whose events are bytes in a pipe: each byte read becomes a message.
struct PipeDisplay : TDisplayBackend {
    int Fds[2] = {-1, -1};
    std::atomic<int> Sleeps{0};  // times the loop asked for the descriptor to sleep on
    int Polls = 0;               // times the loop read the display
    int Quiets = 0;              // sleeps that ended with nothing on the descriptor
    PipeDisplay() {
        EXPECT_EQ(pipe2(Fds, O_CLOEXEC | O_NONBLOCK), 0);
        SetDisplayBackend(this);
    }
    ~PipeDisplay() override {
        SetDisplayBackend(nullptr);
        close(Fds[0]);
        close(Fds[1]);
    }
    void PollEvents() override {
        ++Polls;
        char c = 0;
        while (read(Fds[0], &c, 1) == 1) PostThreadMessage(GetCurrentThreadId(), DisplayEvent, c, 0);
    }
    bool WaitDescriptor(int* Fd) override {
        ++Sleeps;
        *Fd = Fds[0];
        return true;
    }
    void DescriptorQuiet() override { ++Quiets; }
    int ShowMessageBox(const TMessageBoxRequest&) override { return 0; }
};

// Waits (within a bound generous for a busy machine) until the loop has gone to sleep
// Count times in all.
bool AsleepFor(PipeDisplay& Display, int Count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Display.Sleeps.load() < Count)
        if (std::chrono::steady_clock::now() > end) return false;
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

}  // namespace

TEST(DisplayWait, TheDisplaysEventsAndOtherThreadsWakeTheSleepingLoop) {
    HeadlessApp app;
    PipeDisplay display;
    const DWORD loop = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread other([&] {
        // One of each, each once the loop sleeps again.
        if (AsleepFor(display, 1)) [[maybe_unused]] ssize_t n = write(display.Fds[1], "x", 1);
        if (AsleepFor(display, 2)) PostThreadMessage(loop, Posted, 0, 0);
        if (AsleepFor(display, 3)) WakeThread(loop);
        if (AsleepFor(display, 4)) [[maybe_unused]] ssize_t n = write(display.Fds[1], "y", 1);
        // Should the loop miss a wake-up, this ends its sleep for the test to fail.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) PostThreadMessage(loop, Watchdog, 0, 0);
    });
    std::vector<UINT> got;
    std::vector<WPARAM> chars;
    MSG msg;
    while (got.size() < 3 && GetMessage(&msg, nullptr, 0, 0)) {
        got.push_back(msg.message);
        if (msg.message == DisplayEvent) chars.push_back(msg.wParam);
    }
    // The wake-up brings no message: the loop only looks again and sleeps once more.
    EXPECT_EQ(got, (std::vector<UINT>{DisplayEvent, Posted, DisplayEvent}));
    EXPECT_EQ(chars, (std::vector<WPARAM>{'x', 'y'}));
    EXPECT_EQ(display.Quiets, 0);  // each sleep ended for something
    done = true;
    other.join();
}

TEST(DisplayWait, APassReadsTheDisplayOnceAndItsEventsComeWithTheNextPass) {
    HeadlessApp app;
    PipeDisplay display;
    ASSERT_EQ(write(display.Fds[1], "a", 1), 1);
    for (int i = 0; i < 3; ++i) PostThreadMessage(GetCurrentThreadId(), Posted, i, 0);
    auto pass = [] {
        std::vector<UINT> got;
        TMessagePass p;
        MSG msg;
        while (p.Next(&msg)) got.push_back(msg.message);
        return got;
    };
    EXPECT_EQ(pass(), (std::vector<UINT>{Posted, Posted, Posted}));
    EXPECT_EQ(display.Polls, 1);
    EXPECT_EQ(pass(), (std::vector<UINT>{DisplayEvent}));
    EXPECT_EQ(display.Polls, 2);
}

namespace {

// A display that follows the loop's quiet moments: after a sleep on its descriptor that
// ended quiet, the moment up to which the loop's looks leave it alone (counted from when
// the sleep's timer fell due), and the reads made inside one.
struct QuietWatchDisplay : PipeDisplay {
    std::uint64_t SleepDue = 0;    // ms: when the timer the sleep waits for falls due
    std::uint64_t QuietUntil = 0;  // clock ticks: the end of the quiet moment; 0 outside one
    bool Untouched = false;        // no read since the last sleep ended quiet
    int EarlyPolls = 0;
    bool WaitDescriptor(int* Fd) override {
        SleepDue = CurrentQueue().NextTimerDue();
        QuietUntil = 0;
        return PipeDisplay::WaitDescriptor(Fd);
    }
    void DescriptorQuiet() override {
        PipeDisplay::DescriptorQuiet();
        QuietUntil = SleepDue * 10000 + DisplayQuietMicroseconds * 10;
        Untouched = true;
    }
    void PollEvents() override {
        // The look read the clock before it read the display: a read seen inside the
        // moment was decided inside it, however late this thread runs.
        if (QuietUntil != 0 && Clock().PerformanceTicks() < QuietUntil) ++EarlyPolls;
        Untouched = false;
        PipeDisplay::PollEvents();
    }
};

}  // namespace

// A sleep that ends because a timer fell due tells the display its descriptor stayed
// quiet, and the looks that follow leave the display alone for a moment; what the
// display gives meanwhile ends the next sleep at once. The timer's period is longer than
// the moment: a look whose loop found its next tick due already (on a busy machine)
// comes after the moment, where reading the display is right.
TEST(DisplayWait, ASleepEndedByATimerLeavesTheQuietDisplayAloneUntilItGivesSomething) {
    HeadlessApp app;
    SetClock(nullptr);  // the sleep on the descriptor runs on the real clock
    QuietWatchDisplay display;
    const UINT_PTR timer = SetTimer(nullptr, 0, DisplayQuietMicroseconds / 1000 + 1, nullptr);
    // Ticks whose look the display was left alone by: three of them, however many ticks
    // a busy machine makes late (their looks come after the moment and read it).
    int ticks = 0, leftAlone = 0, quietsAtWrite = -1;
    bool eventCame = false;
    MSG msg;
    while (ticks < 2000 && GetMessage(&msg, nullptr, 0, 0)) {
        const bool untouched = std::exchange(display.Untouched, false);
        if (msg.message == WM_TIMER) ++ticks;
        if (quietsAtWrite >= 0) {
            if ((eventCame = msg.message == DisplayEvent)) break;
        } else if (msg.message == WM_TIMER) {
            if (untouched && ++leftAlone == 3) {
                // The display's event comes while a tick it was left alone for is handled.
                quietsAtWrite = display.Quiets;
                [[maybe_unused]] ssize_t n = write(display.Fds[1], "z", 1);
            }
        }
    }
    KillTimer(nullptr, timer);
    SetClock(&app.TestClock());
    EXPECT_EQ(display.EarlyPolls, 0) << "the display was read inside the quiet moment";
    ASSERT_EQ(leftAlone, 3) << "of " << ticks << " ticks";
    EXPECT_LE(display.Quiets, display.Sleeps.load());
    EXPECT_TRUE(eventCame);
    EXPECT_EQ(display.Quiets, quietsAtWrite) << "a sleep went by the display's event until its timer";
}

// The sleep until the next timer counts from after the display's flush, however long
// that took: a timer that fell due during the flush ends the wait at once, where a sleep
// counted from before it would wake up the flush's time late.
TEST(DisplayWait, ATimerThatFellDueWhileTheDisplayFlushedEndsTheWaitAtOnce) {
    struct SlowFlushDisplay : PipeDisplay {
        bool WaitDescriptor(int* Fd) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));  // longer than the timer's period
            return PipeDisplay::WaitDescriptor(Fd);
        }
    };
    HeadlessApp app;
    SetClock(nullptr);  // the flush and the sleep run on the real clock
    SlowFlushDisplay display;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    MSG msg;
    for (int ticks = 0; ticks < 200 && display.Sleeps.load() < 3 && GetMessage(&msg, nullptr, 0, 0);)
        if (msg.message == WM_TIMER) ++ticks;
    KillTimer(nullptr, timer);
    SetClock(&app.TestClock());
    EXPECT_GE(display.Sleeps.load(), 1);
    EXPECT_EQ(display.Quiets, 0) << "a sleep was counted from before the flush";
}
