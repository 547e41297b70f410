#pragma once
// The class library's cursor numbers (crArrow...) and the cursor a control shows.
#include "platform/ui/ControlTypes.h"
#include "platform/win/Cursors.h"

// The stock cursor a cursor number stands for; null for crNone.
HCURSOR StockCursor(TCursor Cursor);

class TWinControl;
// WM_SETCURSOR of a control: the screen's cursor, or the cursor of the control under
// the mouse; false when neither chooses one (the parent or the class decides).
bool SetCursorFor(TWinControl* Control, TMessage& Message);
