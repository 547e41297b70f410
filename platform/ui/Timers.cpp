/*
 * Keeps timers as entries in the calling thread's message queue and builds the timer component on
 * them. SetTimer records when an entry falls due and KillTimer drops it. An entry is known by its
 * window and id together, so every TTimer can use id 1 on its own window.
 */
#include "platform/ui/Timers.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/QueueInternals.h"
#include "platform/ui/WindowTable.h"

UINT_PTR SetTimer(HWND hWnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC TimerFunc) {
    TMessageQueue& q = CurrentQueue();
    if (hWnd != nullptr) {
        wintable::TWindow* w = wintable::Find(hWnd);
        // The entry goes into the calling thread's queue, so a window of another thread is
        // refused.
        if (w == nullptr || w->ThreadId != q.ThreadId) return 0;
    } else {
        // The caller's id is ignored here; each call without a window takes the next number and
        // starts a timer of its own.
        IDEvent = q.NextThreadTimerId++;
    }
    // An Elapse of 0 or 5 becomes 10.
    UINT interval = std::clamp(Elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const std::uint64_t due = Clock().Milliseconds() + interval;
    for (auto& t : q.Timers) {
        if (t.Window == hWnd && t.Id == IDEvent) {
            // A restart reuses the entry: it keeps its Order, and the new period counts from now.
            t.Interval = interval;
            t.Proc = TimerFunc;
            t.Due = due;
            return IDEvent;
        }
    }
    TMessageQueue::TTimer t;
    t.Window = hWnd;
    t.Id = IDEvent;
    t.Interval = interval;
    t.Proc = TimerFunc;
    t.Due = due;
    t.Order = q.NextTimerOrder++;
    q.Timers.push_back(t);
    return IDEvent == 0 && hWnd != nullptr ? 1 : IDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR IDEvent) {
    auto& timers = CurrentQueue().Timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const TMessageQueue::TTimer& t) { return t.Window == hWnd && t.Id == IDEvent; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindowHandle = AllocateHWnd([this](TMessage& Msg) { WndProc(Msg); });
    UpdateTimer();
}

TTimer::~TTimer() {
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindowHandle);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

// The timer runs while enabled with an interval; every change starts the period anew.
void TTimer::UpdateTimer() {
    // Killing first also covers stopping: with interval 0 or while disabled, no new timer follows.
    KillTimer(FWindowHandle, 1);
    if (FInterval != 0 && FEnabled && SetTimer(FWindowHandle, 1, FInterval, nullptr) == 0)
        throw EOutOfResources("Not enough timers available");
}

void TTimer::WndProc(TMessage& Msg) {
    if (Msg.Msg == WM_TIMER) {
        try {
            Timer();
        } catch (...) {
            Application->HandleException(this);
        }
        return;
    }
    Msg.Result = DefWindowProc(FWindowHandle, Msg.Msg, Msg.WParam, Msg.LParam);
}
