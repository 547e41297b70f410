#pragma once
// Mouse cursors: the system's stock shapes (LoadCursor with a null instance and an
// IDC_ number; the program's own cursors come from its resources), the cursor in use
// (what a display backend shows), and the confinement of the pointer.
#include <cstdint>

#include "platform/gfx/Icon.h"
#include "platform/win/Messages.h"

enum : int {
    IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_UPARROW = 32516,
    IDC_SIZE = 32640, IDC_ICON = 32641, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645, IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HAND = 32649, IDC_APPSTARTING = 32650,
    IDC_HELP = 32651,
};
// Makes LoadCursor answer the stock shapes.
void InstallStockCursors();
// The IDC_ number of a stock cursor (for a backend showing it natively); 0 for others.
int StockCursorId(HCURSOR Cursor);
// A stock shape by its IDC_ number; null for a number that names none.
HCURSOR StockCursorById(int Id);

HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
// Keeps the pointer inside Rect (screen coordinates): the display's pointer cannot leave
// it and the pointer input the program gets lies inside it; null frees it.
BOOL ClipCursor(const TRect* Rect);
BOOL GetClipCursor(TRect* Rect);
// The confinement in force, for the pointer functions; false when the pointer is free.
bool CursorClipRect(TRect* Rect);
// A point brought inside the confinement (onto its nearest edge); unchanged when free.
TPoint ClampToCursorClip(TPoint Point);
