/*
 * Routes the time calls through one replaceable clock, so that installing another changes them all
 * together. Elapsed time comes from the steady clock, which changes to the system time do not
 * move, while the date and time come from the system clock.
 */
#include "platform/rtl/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/rtl/MainThread.h"

namespace {
RealClock& TheRealClock() {
    static RealClock clock;
    return clock;
}
// Installed by one thread while others read the time.
std::atomic<TClock*> gClock{nullptr};

std::uint64_t SteadyNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
}  // namespace

std::uint64_t RealClock::Milliseconds() { return SteadyNanoseconds() / 1000000; }

std::uint64_t RealClock::PerformanceTicks() { return SteadyNanoseconds() / 100; }

TDateTime RealClock::LocalNow() {
    auto now = std::chrono::system_clock::now();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // Whole seconds go through the time zone conversion; the microseconds are added back
    // afterwards.
    std::time_t secs = static_cast<std::time_t>(us / 1000000);
    std::tm local{};
    localtime_r(&secs, &local);
    // Seconds east of UTC, so the day value is the wall-clock date and time.
    double localSeconds = static_cast<double>(secs + local.tm_gmtoff) + static_cast<double>(us % 1000000) / 1e6;
    // 25569 is the number of days from 1899-12-30 to 1970-01-01: 43200 local seconds give 25569.5,
    // noon of that day.
    return localSeconds / 86400.0 + 25569.0;
}

void RealClock::Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TClock& Clock() {
    TClock* installed = gClock.load();
    return installed != nullptr ? *installed : TheRealClock();
}

// The clock is not owned here, so it must outlive its use by any thread.
void SetClock(TClock* clock) { gClock.store(clock); }

DWORD GetTickCount() { return static_cast<DWORD>(Clock().Milliseconds()); }

std::uint64_t GetTickCount64() { return Clock().Milliseconds(); }

BOOL QueryPerformanceCounter(Int64* Count) {
    *Count = static_cast<Int64>(Clock().PerformanceTicks());
    return 1;
}

BOOL QueryPerformanceFrequency(Int64* Frequency) {
    *Frequency = 10000000;
    // Must match PerformanceTicks, which counts units of 100 ns.
    return 1;
}

void Sleep(DWORD ms) {
    // A zero sleep does not wait, so the main thread's hook is left out.
    if (ms != 0) BeforeMainThreadBlocks();
    Clock().Sleep(ms);
}

TDateTime Now() { return Clock().LocalNow(); }
