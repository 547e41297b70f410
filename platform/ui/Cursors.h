#pragma once
// Mouse cursors: the stock shapes, cursors a program registers as resources, the
// cursor in use (what a display backend shows), and the confinement of the pointer.
#include <cstdint>
#include <vector>

#include "platform/ui/ControlTypes.h"

// A cursor: its name, hot spot and (for registered ones) its image as 0xAARRGGBB pixels.
struct TCursorShape {
    String Name;
    int Id = 0;  // the IDC_ number of a stock cursor, 0 for a registered one
    TPoint HotSpot;
    int Width = 32, Height = 32;
    std::vector<std::uint32_t> Pixels;
};
using HCURSOR = TCursorShape*;

enum : int {
    IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_UPARROW = 32516,
    IDC_SIZE = 32640, IDC_ICON = 32641, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645, IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HAND = 32649, IDC_APPSTARTING = 32650,
    IDC_HELP = 32651,
};
// The resource name of a numbered stock cursor (MAKEINTRESOURCE).
inline const char* MakeIntResource(int Id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(Id)); }

// A stock cursor by its IDC_ number (Instance null), or a cursor registered under Name.
HCURSOR LoadCursor(void* Instance, const char* Name);
// Makes a cursor known under a resource name, as the program's resources would.
HCURSOR RegisterCursorResource(const String& Name, TPoint HotSpot, int Width, int Height,
                               const std::vector<std::uint32_t>& Pixels);
// The stock cursor the class library's cursor number stands for (crArrow...); null for crNone.
HCURSOR StockCursor(TCursor Cursor);

HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
// Keeps the pointer inside Rect (screen coordinates); null frees it.
BOOL ClipCursor(const TRect* Rect);
BOOL GetClipCursor(TRect* Rect);
// The confinement in force, for the pointer functions; false when the pointer is free.
bool CursorClipRect(TRect* Rect);

class TWinControl;
// WM_SETCURSOR of a control: the screen's cursor, or the cursor of the control under
// the mouse; false when neither chooses one (the parent or the class decides).
bool SetCursorFor(TWinControl* Control, TMessage& Message);
