#pragma once
// Moving and sizing a child window with the mouse. The default window procedure starts
// it when the left button goes down where the window answered WM_NCHITTEST with
// HTCAPTION (the window follows the pointer) or with a border code from HTLEFT to
// HTBOTTOMRIGHT (that edge or corner follows it); it ends when the button goes up.
// The window is told WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, and WM_MOVE and WM_SIZE
// on the way. Top-level windows are moved and sized by the display's window manager.
#include "platform/win/Messages.h"

// Starts following the pointer from the screen point Start; false for a window that is
// no child window or a code that neither moves nor sizes.
bool BeginSizeMove(HWND Window, int HitCode, TPoint Start);
// Mouse input while a window follows the pointer: true when it was taken for that.
bool TrackSizeMove(TPoint Screen, UINT ClientMsg);
