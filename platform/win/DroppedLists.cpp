/*
 * Turns the mouse messages, wheel turns and keys of a dropped list into calls on IDroppedList,
 * which does the highlighting and closing. No state is kept here: the current row, the row count
 * and the page size are asked for at each key. The row arithmetic is apart from the key handling,
 * so it can be used without a list object.
 */
#include "platform/win/DroppedLists.h"

#include <algorithm>

#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

namespace {

// Whether a point of the list's client area (as the capture brings it) lies on the list's
// window: its rows, its bar or its border.
bool OnList(HWND List, TPoint ClientPoint) {
    TRect window;
    if (!GetWindowRect(List, &window)) return false;
    // The window rectangle is in screen coordinates, so the point must be brought there before the
    // test.
    ClientToScreen(List, &ClientPoint);
    return PtInRect(window, ClientPoint);
}

// The row under a point of the client area; -1 outside it or past the last row.
int RowUnder(HWND List, TPoint ClientPoint, IDroppedList& Rows) {
    TRect client;
    GetClientRect(List, &client);
    return PtInRect(client, ClientPoint) ? Rows.RowAt(ClientPoint) : -1;
}

}  // namespace

bool HandleDroppedListMouse(HWND List, const TMessage& Message, IDroppedList& Rows) {
    const TPoint p = LParamToPoint(Message.LParam);
    switch (Message.Msg) {
    case WM_MOUSEMOVE: {
        const int row = RowUnder(List, p, Rows);
        // Off the rows the last highlight stays.
        if (row >= 0) Rows.HighlightRow(row);
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        const bool left = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
        // The bar is asked first, and only for the left button; a press it takes must not reach
        // the closing test below.
        if (left && PressOwnScrollBar(List, p)) return true;
        if (!OnList(List, p)) Rows.CloseList(-1);
        return true;
    }
    case WM_LBUTTONUP: {
        const int row = RowUnder(List, p, Rows);
        if (row >= 0) Rows.CloseList(row);
        return true;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

int DroppedListWheelRows(const TMessage& Message, int Page) {
    UINT lines = 3;
    if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    // The minimum is taken unsigned, so a huge setting, such as the all-ones value for a page per
    // notch, gives Page and not -1.
    const int step = static_cast<int>(std::min(lines, static_cast<UINT>(std::max(Page, 1))));
    // Multiplying first keeps part notches: with a step of 3, a delta of 120 gives -3 and one of
    // -40 gives 1, while 30 rounds to 0.
    return -static_cast<SHORT>(Message.WParamHi()) * step / WHEEL_DELTA;
}

bool DroppedListToggleKey(Word Key, bool Alt) {
    return Alt ? Key == VK_UP || Key == VK_DOWN : Key == VK_F4;
}

std::optional<int> DroppedListKeyRow(Word Key, int Row, int Count, int Page) {
    // A page of 8 moves by 7, so one row stays in view; a page of 1 or less still moves by 1.
    const int step = std::max(Page - 1, 1);
    int target;
    switch (Key) {
    case VK_UP: target = Row - 1; break;
    case VK_DOWN: target = Row + 1; break;
    case VK_PRIOR: target = Row - step; break;
    case VK_NEXT: target = Row + step; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count - 1; break;
    default: return std::nullopt;
    }
    // Comes after the switch, so a key that does not move answers none even for an empty list. It
    // also keeps std::clamp from getting a high bound of -1.
    if (Count <= 0) return -1;
    // From no row PageDown would otherwise land at step - 1 and not on the first row.
    if (Row < 0 && Key != VK_END) target = 0;
    return std::clamp(target, 0, Count - 1);
}

bool HandleDroppedListKey(Word Key, bool Alt, IDroppedList& Rows) {
    // Must precede the moving keys: DroppedListKeyRow knows nothing of Alt and would take Alt+Down
    // for a plain Down. With no row highlighted this passes -1, a closing without a choice.
    if (Key == VK_RETURN || DroppedListToggleKey(Key, Alt)) {
        Rows.CloseList(Rows.HighlightedRow());
        return true;
    }
    if (Key == VK_ESCAPE) {
        Rows.CloseList(-1);
        return true;
    }
    const std::optional<int> row = DroppedListKeyRow(Key, Rows.HighlightedRow(), Rows.RowCount(), Rows.PageRows());
    if (!row) return false;
    // In an empty list a moving key is still handled, but there is nothing to highlight.
    if (*row >= 0) Rows.HighlightRow(*row);
    return true;
}
