#pragma once
// Where a test presses a window's scroll bar: a point of the bar, in the window's client
// coordinates as the test driver takes them, and the window's timers still running.
#include <algorithm>

#include "platform/win/QueueInternals.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"

// The point Along pixels into the bar from its top (or left) end, across its middle;
// a negative Along counts back from the other end.
inline TPoint ScrollBarPoint(HWND Window, int Bar, int Along) {
    const TRect r = ScrollBarRect(Window, Bar);
    const bool vert = Bar == SB_VERT;
    const int at = Along >= 0 ? Along : (vert ? r.Height() : r.Width()) + Along;
    TPoint p = vert ? TPoint{(r.Left + r.Right) / 2, r.Top + at} : TPoint{r.Left + at, (r.Top + r.Bottom) / 2};
    TRect w;
    GetWindowRect(Window, &w);
    p = {p.X + w.Left, p.Y + w.Top};
    ScreenToClient(Window, &p);
    return p;
}

// The middle of the bar's arrow at its start (Low) or at its end.
inline TPoint ScrollArrowPoint(HWND Window, int Bar, bool Low) {
    const int half = GetSystemMetrics(SM_CXVSCROLL) / 2;
    return ScrollBarPoint(Window, Bar, Low ? half : -half - 1);
}

// How many timers of the window are running.
inline int TimersOf(HWND Window) {
    const auto& timers = CurrentQueue().Timers;
    return static_cast<int>(
        std::count_if(timers.begin(), timers.end(), [&](const auto& t) { return t.Window == Window; }));
}
