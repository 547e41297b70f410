/*
 * Timers live in the calling thread's message queue, where SetTimer adds or restarts an entry and
 * KillTimer removes it. An entry is found by window and id together. Both calls see only the
 * current thread's timers.
 */
#include "platform/win/Timers.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/WindowTable.h"

UINT_PTR SetTimer(HWND hWnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC TimerFunc) {
    TMessageQueue& q = CurrentQueue();
    if (hWnd != nullptr) {
        wintable::TWindow* w = wintable::Find(hWnd);
        if (w == nullptr || w->ThreadId != q.ThreadId) return 0;
    } else {
        // A thread timer ignores the id passed in, so the caller needs the answer to kill it.
        IDEvent = q.NextThreadTimerId++;
    }
    // An Elapse of 0 or 1 becomes 10.
    UINT interval = std::clamp(Elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const std::uint64_t due = Clock().Milliseconds() + interval;
    // A restart keeps the entry's Order and replaces its interval, procedure and due time.
    for (auto& t : q.Timers) {
        if (t.Window == hWnd && t.Id == IDEvent) {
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
