#pragma once
// The four icons of message boxes (stop, question, exclamation, information), drawn
// with shapes in the classic colours so that no picture files are needed.
#include "platform/gfx/DeviceContext.h"
#include "platform/win/WinTypes.h"

constexpr int MessageIconSize = 32;

// Draws the icon of an MB_ICON* value (the icon bits of a box's flags) with its top
// left at (X, Y); nothing for a box without an icon.
void DrawMessageIcon(HDC DC, int X, int Y, UINT Icon);
