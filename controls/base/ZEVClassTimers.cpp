// The application object's timer registry on its pool, the stopwatch, and shutting the
// machine down.
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVSysIn.h"
#include "controls/base/ZEVTimer.h"
#include "platform/rtl/Clock.h"
#include "platform/sys/Process.h"
#include "platform/sys/Shutdown.h"
#include "platform/ui/Application.h"

// ---- timers ----

Integer TZEVApplication::GetTimerIdent() const {
    // Slots count from 1 and the array from 0. The lowest free slot is taken, so a removed timer's
    // identifier can be handed out again; 0 means that no slot is free.
    for (int slot = 1; slot <= ZEVTimerIdentCount; ++slot)
        if (!FTimerSlots[slot - 1]) return slot;
    return 0;
}

Word TZEVApplication::AddTimer(Word Interval, const TNotifyEvent& Event) {
    return AddTimerExt(Interval, -1, true, Event);
}

// The identifier is the base plus the slot: slot 3 gives ZEVTimerIdentBase + 3 and uses flag 2. A
// result of 0 means that no timer was made.
Word TZEVApplication::AddTimerExt(Word Interval, Integer CallCount, bool Enabled, const TNotifyEvent& Event) {
    const Integer slot = GetTimerIdent();
    if (slot == 0) return 0;
    const auto ident = static_cast<Word>(ZEVTimerIdentBase + slot);
    // Asked before the call, since afterwards an older entry could not be told from a half-made
    // one.
    const bool taken = FTimerPool->IndexOf(ident) >= 0;  // registered with the pool directly
    try {
        FTimerPool->AddTimerExt(ident, Interval, CallCount, Enabled, Event);
    } catch (const Exception&) {
        // Refused (an interval the pool cannot keep, or no window timer): nothing stays.
        if (!taken) FTimerPool->RemoveTimer(ident);
        return 0;
    }
    // Marked only once the pool has accepted the timer, so a refusal leaves the slot free.
    FTimerSlots[slot - 1] = true;
    return ident;
}

void TZEVApplication::RemoveTimer(Word Ident) {
    // Identifiers outside this range have no slot, and would index outside the flags.
    if (Ident <= ZEVTimerIdentBase || Ident > ZEVTimerIdentBase + ZEVTimerIdentCount) return;
    FTimerPool->RemoveTimer(Ident);
    FTimerSlots[Ident - ZEVTimerIdentBase - 1] = false;
}

TZEVTimerItem* TZEVApplication::GetTimer(Word Ident) const { return FTimerPool->GetTimer(Ident); }

// ---- stopwatch ----

void TZEVApplication::STWStart() {
    QueryPerformanceCounter(&FStopwatchStart);
    FStopwatchStarted = true;
}

// Reads the counter without stopping anything, so it can be called repeatedly. The result is in
// seconds: 5000 ticks at 10000 per second give 0.5, which STWStop turns into 500 milliseconds.
Extended TZEVApplication::STWStopExt() const {
    if (!FStopwatchStarted || FFrequency == 0) return 0;
    Int64 now = 0;
    QueryPerformanceCounter(&now);
    return static_cast<Extended>(now - FStopwatchStart) / static_cast<Extended>(FFrequency);
}

Integer TZEVApplication::STWStop() const { return static_cast<Integer>(STWStopExt() * 1000); }

// ---- the machine ----

bool TZEVApplication::EnableShutdownPrivilege() {
    HANDLE token = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // The lookup fills in the Luid that the adjustment needs, so it must come first.
    const bool enabled = LookupPrivilegeValue(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
                         AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
    return enabled;
}

// ecRestart only logs off, unforced and without asking for the privilege; ecQuit shuts down and
// any other code reboots, both forced.
bool TZEVApplication::QuitWindows(TZEVExitCode Code) {
    unsigned flags = EWX_LOGOFF;
    if (Code != ecRestart) {
        if (ZEVSIWindowsNT && !EnableShutdownPrivilege()) return false;
        flags = (Code == ecQuit ? EWX_SHUTDOWN : EWX_REBOOT) | EWX_FORCE;
    }
    if (!ExitWindowsEx(flags, 0)) return false;
    Application->Terminate();
    return true;
}
