#pragma once
// The main window in one of the network modes, pointed at loopback, recording the data
// of good replies.
#include <poll.h>

#include <chrono>
#include <thread>

#include "app/SerialDrv.h"
#include "platform/net/NetTCPClient.h"
#include "platform/rtl/MainThread.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Windows.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/LineInputWait.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/SimulatedInstrument.h"

// Every network test runs with the loopback guard on, also when started by hand.
inline const bool kLoopbackGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

struct NetworkWindow : MainWindow {
    explicit NetworkWindow(TConnectionMode Mode) {
        NoTransactionOpen();
        OnLoopback(Mode);
        OneSendingEach();
    }

    // Runs the work handed to the main thread (datagrams from the listener) until Done
    // holds, within a generous real limit.
    template <typename Done>
    static bool PumpUntil(Done done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            WaitForMainThreadWork(100);
            RunMainThreadQueue();
        }
        return done();
    }
};

// Milliseconds of the real clock that Work takes.
template <typename Work>
long long RealMilliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
