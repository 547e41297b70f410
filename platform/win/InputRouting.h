#pragma once
// Input from the devices, routed as the window system routes it. A mouse event goes to
// the window holding the capture, or to the deepest enabled window under the pointer
// (asked for its hit-test code, activated by a press, told to set its cursor), with
// double clicks for classes that ask for them; a key event goes to the focused window
// with its key-data word. Both displays feed their input through here: the headless
// driver and the real-window backend differ only in where the events come from.
#include "platform/win/Messages.h"

// ClientMsg: WM_MOUSEMOVE or a button's down or up message (WM_LBUTTONDOWN...). Time:
// when the event happened, in milliseconds, for telling double clicks. TopLevel: the
// top-level window the display saw the event in, when it knows (null: the topmost
// window under the point).
void RouteMouseInput(TPoint Screen, UINT ClientMsg, DWORD Time, HWND TopLevel = nullptr);
// One or more wheel notches (Delta 120 each, positive away from the user), to the
// focused window, or to Fallback when no window has the focus.
void RouteMouseWheel(TPoint Screen, int Delta, HWND Fallback);
// A key went down or up: posts the key message to the focused window (the active one
// when none has the focus) and answers it; its hwnd is null when nobody took it.
MSG RouteKeyInput(Word VirtKey, bool Down, Byte ScanCode, bool Extended);
// Keys whose key-data word carries the extended-key bit.
bool IsExtendedKey(Word VirtKey);
// Forgets the last button press, so the next one is never half of a double click.
void ForgetLastMouseDown();
