#pragma once
// The mouse, the wheel and the keys of a dropped list: the pop-up list of a combo box,
// which holds the mouse from its dropping to its closing, so that every move, press and
// release comes to it as one of its client area wherever the pointer is. A move over a
// row highlights it; the release of the left button over a row chooses it, whatever a
// move highlighted before; a left press on the list's own scroll bar goes to the bar and
// the list stays open; a press of any button outside the list closes it without a
// choice, and another press on the list changes nothing. A notch of the wheel scrolls the
// list by the system's wheel lines, never by more than a page. The keys act on the
// highlighted row: Up, Down, PageUp, PageDown, Home and End move the highlight; Enter,
// F4, Alt+Up and Alt+Down close the list with the highlighted row as the choice, Escape
// without one. A choice of the row already current is no change.
#include <optional>

#include "platform/win/Messages.h"

// The rows of a dropped list and its closing, as its mouse and key handling ask for them.
class IDroppedList {
public:
    virtual ~IDroppedList() = default;
    // The row under a point of the client area; -1 for none.
    virtual int RowAt(TPoint ClientPoint) = 0;
    // The highlighted row; -1 for none.
    virtual int HighlightedRow() = 0;
    // The rows the list holds, and how many of them it shows at a time.
    virtual int RowCount() = 0;
    virtual int PageRows() = 0;
    // Highlights Row, scrolling the list as little as it takes to show it.
    virtual void HighlightRow(int Row) = 0;
    // Closes the list with Row as the choice, or without one when Row is -1; the row
    // already current is chosen without a change.
    virtual void CloseList(int Row) = 0;
};

// The list window's moves, presses and releases; true when Message was one of them,
// and then it is handled.
bool HandleDroppedListMouse(HWND List, const TMessage& Message, IDroppedList& Rows);

// The rows a wheel message (WM_MOUSEWHEEL) scrolls a list that shows Page rows: the
// system's wheel lines a notch, at most Page; positive towards the list's end.
int DroppedListWheelRows(const TMessage& Message, int Page);

// Whether a key drops a closed list and closes an open one: F4, or Up or Down with Alt
// held (F4 with Alt held is the window's).
bool DroppedListToggleKey(Word Key, bool Alt);

// The row a moving key goes to from Row among Count rows, Page of them shown at a time:
// Up and Down the row before and after, PageUp and PageDown a page less one row back and
// on, Home and End the first and the last row, never past either end; from no row the
// first (End the last). -1 when there are no rows; none for a key that does not move.
std::optional<int> DroppedListKeyRow(Word Key, int Row, int Count, int Page);

// The key-down of an open list (Alt held for a system key); true when Key was one of its
// keys, and then it is handled.
bool HandleDroppedListKey(Word Key, bool Alt, IDroppedList& Rows);
