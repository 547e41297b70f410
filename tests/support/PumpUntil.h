#pragma once
// Waiting on the main thread for what other threads bring about (a datagram, a port's
// event, a thread's end): PumpUntil runs one pass after another until Done holds, and
// answers false when a minute of real time ran out first. No wait here comes near that
// on a loaded machine under sanitizers, so running out is a fault, which the test
// asserts; the minute only keeps a lost event from hanging the test program.
//
// A pass is what runs while the test waits:
//   RunApplicationMessages (the default): one pass of the application's message loop,
//     its messages, timers and the calls other threads queued, then a millisecond's wait
//     for the next call
//   RunQueuedCalls: the queued calls alone, as the loop runs them, after waiting up to
//     100 ms for one; for a test without an application (the run-time library's and the
//     sockets' own tests), or one whose window messages must wait
//   a lambda of the test's own: a pass that also moves the test's manual clock on, or
//     one that only yields while another thread works
#include <chrono>

#include "platform/rtl/MainThread.h"
#include "platform/ui/Application.h"

inline void RunApplicationMessages() {
    Application->ProcessMessages();
    WaitForMainThreadWork(1);
}

inline void RunQueuedCalls() {
    WaitForMainThreadWork(100);
    RunMainThreadQueue();
}

template <class TDone, class TPass = void (*)()>
bool PumpUntil(TDone Done, TPass Pass = RunApplicationMessages) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        Pass();
    }
    return true;
}
