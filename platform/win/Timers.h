#pragma once
// Window timers: WM_TIMER on the layer's clock.
#include "platform/win/Messages.h"

constexpr UINT USER_TIMER_MINIMUM = 10;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts (or restarts) timer IDEvent of a window; it posts WM_TIMER every Elapse ms
// (at least 10), never more than one waiting at a time. With no window the timer
// belongs to the thread and gets an id of its own, which is answered. 0 on failure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC TimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR IDEvent);
