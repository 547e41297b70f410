#pragma once
// A window's vertical scroll bar as a user finds it: shown beside the window's items, and
// its arrows moving them, one line a click. Shown answers the first line the window shows
// (a list's top item, a grid's top row); the window must hold more lines than it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"
#include "tests/support/ScrollBarPoints.h"

inline ::testing::AssertionResult VerticalBarWorks(THeadlessDriver& App, HWND Window, const std::function<int()>& Shown) {
    if ((GetWindowLong(Window, GWL_STYLE) & WS_VSCROLL) == 0) return ::testing::AssertionFailure() << "no vertical scroll bar";
    const TRect bar = ScrollBarRect(Window, SB_VERT);
    if (bar.Height() < 3 * GetSystemMetrics(SM_CXVSCROLL))
        return ::testing::AssertionFailure() << "the vertical scroll bar is " << bar.Height() << " pixels high";
    // Down and back up; from the end of the range, up and back down.
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(Window, SB_VERT, &si);
    const bool atEnd = si.nPos >= si.nMax - std::max(0, static_cast<int>(si.nPage) - 1);
    const int step = atEnd ? -1 : 1;
    const TPoint down = ScrollArrowPoint(Window, SB_VERT, false), up = ScrollArrowPoint(Window, SB_VERT, true);
    const int first = Shown(), firstPos = GetScrollPos(Window, SB_VERT);
    App.Click(Window, atEnd ? up : down);
    const int moved = Shown(), movedPos = GetScrollPos(Window, SB_VERT);
    App.Click(Window, atEnd ? down : up);
    const int back = Shown(), backPos = GetScrollPos(Window, SB_VERT);
    if (moved != first + step || back != first)
        return ::testing::AssertionFailure() << "the arrows moved the first line shown from " << first << " to " << moved
                                             << " and back to " << back;
    if ((movedPos - firstPos) * step <= 0 || backPos != firstPos)
        return ::testing::AssertionFailure() << "the arrows moved the thumb from " << firstPos << " to " << movedPos
                                             << " and back to " << backPos;
    return ::testing::AssertionSuccess();
}
