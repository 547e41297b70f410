/*
 * Checks that work another thread hands to the main thread runs inside a waiting GetMessage loop.
 * One test queues a call from a std::thread, the other goes through Synchronize from a TThread. In
 * both, the call itself posts the quit message that ends the loop, so a call that never ran would
 * leave the test hanging.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/rtl/MainThread.h"
#include "platform/rtl/Threads.h"
#include "platform/win/MessageQueue.h"
#include "tests/support/HeadlessApp.h"

namespace {
// Hands one call to the main thread through Synchronize, then ends.
class TReporter : public TThread {
public:
    explicit TReporter(int& Target) : FTarget(Target) {}
    // Waits here because the running thread still uses this class's Execute and FTarget.
    ~TReporter() override { WaitFor(); }

protected:
    void Execute() override {
        Synchronize([this] {
            FTarget = IsMainThread() ? 1 : -1;
            PostQuitMessage(0);
        });
    }

private:
    int& FTarget;
};
}  // namespace

TEST(MainThreadLink, WorkQueuedByAnotherThreadRunsInTheMessageLoop) {
    HeadlessApp app;
    std::atomic<bool> ran{false};
    std::thread worker([&] {
        QueueOnMainThread([&] {
            ran = IsMainThread();
            PostQuitMessage(0);
        });
    });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);  // woken by the queueing
    worker.join();
    EXPECT_TRUE(ran);
}

TEST(MainThreadLink, SynchronizeRunsOnTheMainThreadWhileTheLoopWaits) {
    HeadlessApp app;
    int where = 0;
    TReporter reporter(where);
    reporter.Start();
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(where, 1);
}
