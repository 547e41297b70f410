#pragma once
// What the tests of the network modes share: the loopback guard on, the simulated
// instruments, the main window fixture and the wait for the main thread's calls.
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
#include "tests/support/PumpUntil.h"

// Every network test runs with the loopback guard on, also when started by hand.
inline const bool kLoopbackGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

// Milliseconds of the real clock that Work takes.
template <typename Work>
long long RealMilliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
