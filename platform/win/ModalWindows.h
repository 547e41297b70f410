#pragma once
// The windows a modal loop waits for. While its loop runs, such a window is modal to its
// owner whatever else happens meanwhile (a box of its own disables it, or it disables
// itself while it works): the display keeps it marked modal and above its owner.
#include "platform/win/WinTypes.h"

void SetWindowModal(HWND hWnd, bool Modal);
bool IsWindowModal(HWND hWnd);
