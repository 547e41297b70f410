#pragma once
// Waiting on the main thread for what other threads bring about: the messages and the
// calls they hand the main thread keep being run meanwhile.
#include <chrono>

#include "platform/rtl/MainThread.h"
#include "platform/ui/Application.h"

// Runs the main thread's messages and calls until Done holds; false when a generous
// limit for a busy machine ran out first.
template <class TDone>
bool PumpUntil(TDone Done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        Application->ProcessMessages();
        WaitForMainThreadWork(1);
    }
    return true;
}
