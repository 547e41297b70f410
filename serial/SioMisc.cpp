#include "serial/SioMisc.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"

const char* const SioVersion = "v1.20";

// ---- Clock ---------------------------------------------------------------------------

namespace {
// Counter units per millisecond, rounded to the nearest; 0 when the counter has no
// frequency or one too large for 32 bits.
DWORD ComputeQPFreq() {
    Int64 freq = 0;
    if (!QueryPerformanceFrequency(&freq) || freq <= 0 || freq > 0xFFFFFFFFLL) return 0;
    DWORD divisor = static_cast<DWORD>(freq / 1000);
    if (freq % 1000 > 500) ++divisor;
    return divisor;
}

LongInt ClampToSpan(Int64 Ticks) { return static_cast<LongInt>(std::min<Int64>(Ticks, kSioMaxTicks)); }
}  // namespace

DWORD QPFreq() {
    static const DWORD divisor = ComputeQPFreq();
    return divisor;
}

DWORD SioTimeGetTime() {
    DWORD divisor = QPFreq();
    if (divisor == 0) return timeGetTime();
    Int64 count = 0;
    QueryPerformanceCounter(&count);
    return static_cast<DWORD>(static_cast<UInt64>(count) / divisor);
}

LongInt SioCurrentTicks() { return static_cast<LongInt>((SioTimeGetTime() & 0x7FFFFFFFu) / kSioMsPerTick); }

// ---- Tick conversions ------------------------------------------------------------------

LongInt Ticks2Secs(LongInt Ticks) {
    Int64 ticks = std::min<Int64>(Ticks, kSioMaxTicks);
    return static_cast<LongInt>((ticks + 9) * 92 / 1675);
}

LongInt Secs2Ticks(LongInt Secs) { return ClampToSpan(static_cast<Int64>(Secs) * 1675 / 92); }

LongInt MSecs2Ticks(LongInt MSecs) { return ClampToSpan(static_cast<Int64>(MSecs) * 1675 / 92000); }

// ---- Event timers ---------------------------------------------------------------------

void NewTimer(EventTimer& ET, LongInt Ticks) {
    ET.StartTicks = SioCurrentTicks();
    ET.ExpireTicks = ET.StartTicks + std::min(Ticks, kSioMaxTicks);
}

void NewTimerSecs(EventTimer& ET, LongInt Secs) { NewTimer(ET, Secs2Ticks(Secs)); }

bool TimerExpired(const EventTimer& ET) {
    LongInt now = SioCurrentTicks();
    if (ET.ExpireTicks < now) return true;
    // The tick count wrapped since the timer started.
    return now < ET.StartTicks && ET.ExpireTicks < now + kSioMaxTicks;
}

LongInt ElapsedTime(const EventTimer& ET) {
    LongInt now = SioCurrentTicks();
    LongInt elapsed = now - ET.StartTicks;
    if (now < ET.StartTicks) elapsed += kSioMaxTicks;
    return elapsed;
}

LongInt ElapsedTimeInSecs(const EventTimer& ET) { return Ticks2Secs(ElapsedTime(ET)); }

LongInt RemainingTime(const EventTimer& ET) {
    LongInt now = SioCurrentTicks();
    LongInt remaining = ET.ExpireTicks - now;
    if (now < ET.StartTicks) remaining -= kSioMaxTicks;
    return remaining < 0 ? 0 : remaining;
}

LongInt RemainingTimeInSecs(const EventTimer& ET) { return Ticks2Secs(RemainingTime(ET)); }

LongInt DelayMS(LongInt MSecs) {
    DWORD start = SioTimeGetTime();
    // Each pass hands the processor away for a millisecond rather than spinning; under
    // a test clock the same call moves time on.
    while (static_cast<Int64>(SioTimeGetTime() - start) < MSecs) Sleep(1);
    return MSecs;
}

LongInt SafeYield() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
    } else {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    auto window = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(msg.hwnd) & 0xFFFF);
    return static_cast<LongInt>((window << 16) | (msg.message & 0xFFFF));
}

LongInt DelayTicks(LongInt Ticks, bool Yield) {
    if (Ticks < 1) return 0;
    EventTimer et;
    NewTimer(et, Ticks);
    LongInt result = 0;
    while (!TimerExpired(et)) {
        if (Yield) {
            result = SafeYield();
            if ((result & 0xFFFF) == WM_QUIT) break;
        }
        // Each pass gives the processor away for a millisecond rather than spinning;
        // under a test clock the same call moves time on.
        Sleep(1);
    }
    return result;
}

// ---- Flags -----------------------------------------------------------------------------

void NotBuffer(void* Buffer, Word Size) {
    Byte* p = static_cast<Byte*>(Buffer);
    for (Word i = 0; i < Size; ++i) p[i] = static_cast<Byte>(~p[i]);
}
