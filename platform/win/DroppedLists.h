#pragma once
// The mouse and the wheel of a dropped list: the pop-up list of a combo box, which holds
// the mouse from its dropping to its closing, so that every move, press and release comes
// to it as one of its client area wherever the pointer is. A move over a row highlights
// it; the release of the left button over a row chooses it, whatever a move highlighted
// before; a left press on the list's own scroll bar goes to the bar and the list stays
// open; a press of any button outside the list closes it without a choice, and another
// press on the list changes nothing. A notch of the wheel scrolls the list by the
// system's wheel lines, never by more than a page.
#include "platform/win/Messages.h"

// The rows of a dropped list and its closing, as its mouse handling asks for them.
class IDroppedList {
public:
    virtual ~IDroppedList() = default;
    // The row under a point of the client area; -1 for none.
    virtual int RowAt(TPoint ClientPoint) = 0;
    virtual void HighlightRow(int Row) = 0;
    // Closes the list with Row as the choice, or without one when Row is -1.
    virtual void CloseList(int Row) = 0;
};

// The list window's moves, presses and releases; true when Message was one of them,
// and then it is handled.
bool HandleDroppedListMouse(HWND List, const TMessage& Message, IDroppedList& Rows);

// The rows a wheel message (WM_MOUSEWHEEL) scrolls a list that shows Page rows: the
// system's wheel lines a notch, at most Page; positive towards the list's end.
int DroppedListWheelRows(const TMessage& Message, int Page);
