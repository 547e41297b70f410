#pragma once
// The one clock behind tick counts, timers, Now, Sleep and the performance counter.
// Tests replace it with a ManualClock and advance it; nothing in a test sleeps.
#include <atomic>
#include <cstdint>

#include "platform/rtl/Types.h"

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick count when cut.
    virtual std::uint64_t Milliseconds() = 0;
    // Ten-millionths of a second since an arbitrary start.
    virtual std::uint64_t PerformanceTicks() = 0;
    // Local date and time, days since 1899-12-30.
    virtual TDateTime LocalNow() = 0;
    virtual void Sleep(std::uint32_t ms) = 0;
};

// The system's clocks.
class RealClock : public TClock {
public:
    std::uint64_t Milliseconds() override;
    std::uint64_t PerformanceTicks() override;
    TDateTime LocalNow() override;
    void Sleep(std::uint32_t ms) override;
};

// A clock that moves only when told; Sleep advances it. Worker threads read it while
// the test's thread moves it, so its values are atomic.
class ManualClock : public TClock {
public:
    explicit ManualClock(TDateTime start = 45000.0) : FStart(start) {}
    std::uint64_t Milliseconds() override { return FMs.load(); }
    std::uint64_t PerformanceTicks() override { return FMs.load() * 10000; }
    TDateTime LocalNow() override { return FStart.load() + static_cast<double>(FMs.load()) / 86400000.0; }
    void Sleep(std::uint32_t ms) override { Advance(ms); }
    void Advance(std::uint64_t ms) { FMs.fetch_add(ms); }
    void SetNow(TDateTime t) { FStart.store(t - static_cast<double>(FMs.load()) / 86400000.0); }

private:
    std::atomic<TDateTime> FStart;
    std::atomic<std::uint64_t> FMs{0};
};

// The clock in use; the real one unless a test installed another.
TClock& Clock();
// Installs a clock (null restores the real one); the caller keeps ownership.
void SetClock(TClock* clock);

// The platform's time calls, on the clock in use.
DWORD GetTickCount();
std::uint64_t GetTickCount64();
BOOL QueryPerformanceCounter(Int64* Count);
BOOL QueryPerformanceFrequency(Int64* Frequency);  // 10 MHz
void Sleep(DWORD ms);
TDateTime Now();
