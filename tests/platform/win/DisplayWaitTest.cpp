// A loop with nothing to do sleeps on the display's descriptor: the display's events,
// messages posted from other threads and wake-ups each end the sleep at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/Backend.h"
#include "platform/win/MessageQueue.h"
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

// A sleep that ends because a timer fell due tells the display its descriptor stayed
// quiet, and the tick's looks leave the display alone for a moment (it is read far less
// than twice a tick); what the display gives meanwhile ends the next sleep at once: it
// is handled before the next tick.
TEST(DisplayWait, ASleepEndedByATimerLeavesTheQuietDisplayAloneUntilItGivesSomething) {
    HeadlessApp app;
    SetClock(nullptr);  // the sleep on the descriptor runs on the real clock
    PipeDisplay display;
    const UINT_PTR timer = SetTimer(nullptr, 0, 2, nullptr);
    MSG msg;
    int ticks = 0, polls = -1;
    std::vector<UINT> afterTick;
    while (afterTick.size() < 2 && GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && ++ticks == 20) {
            // The display's event comes while the twentieth tick is handled.
            polls = display.Polls;
            [[maybe_unused]] ssize_t n = write(display.Fds[1], "z", 1);
        }
        if (ticks >= 20) afterTick.push_back(msg.message);
    }
    KillTimer(nullptr, timer);
    SetClock(&app.TestClock());
    EXPECT_GE(display.Quiets, 1);
    EXPECT_LE(display.Quiets, display.Sleeps.load());
    EXPECT_LE(polls, ticks / 2) << "the display read at most every other tick";
    EXPECT_EQ(afterTick, (std::vector<UINT>{WM_TIMER, DisplayEvent}));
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
