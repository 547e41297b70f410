/*
 * Keeps a window's modal mark as a property, there or absent, and tells the window table when the
 * mark is switched.
 */
#include "platform/win/ModalWindows.h"

#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace {
const char* const ModalProp = "ModalLoopWindow";
}  // namespace

void SetWindowModal(HWND hWnd, bool Modal) {
    // Asking for the state it already has ends here, without another notification.
    if (IsWindowModal(hWnd) == Modal) return;
    if (Modal)
        SetProp(hWnd, ModalProp, 1);
    else
        RemoveProp(hWnd, ModalProp);
    if (const wintable::TWindow* w = wintable::Find(hWnd)) wintable::NoteTopLevelChange(*w);
}

bool IsWindowModal(HWND hWnd) { return GetProp(hWnd, ModalProp) != 0; }
