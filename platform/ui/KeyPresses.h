#pragma once
// A key's release acts only where its press was. Each window keeps the keys whose press
// it was given (WM_KEYDOWN, WM_SYSKEYDOWN; the repeats of a held key are that one press)
// until their release, and forgets them when the focus leaves it, unless the focus goes
// to another window of the same control (a grid and its editor, a combo box and its
// edit), which takes them on. A release its window had no press of (the press closed a
// box, or went to another control before the focus moved) still gets the window's
// default handling, but the control's KeyUp and OnKeyUp do not run for it
// (TWinControl::DoKeyUp).
#include <cstddef>

#include "platform/win/Messages.h"

// Held by a control's window procedure while it handles one message: notes a press,
// judges a release and follows the focus as it leaves the window.
class TKeyPressScope {
public:
    TKeyPressScope(HWND Window, const TMessage& Message);
    ~TKeyPressScope();
    TKeyPressScope(const TKeyPressScope&) = delete;
    TKeyPressScope& operator=(const TKeyPressScope&) = delete;

private:
    bool FPreviousActive;
    size_t FPreviousKey;
};

// True for a release of the key whose release is being handled without its window having
// had the press: the message itself, or the same release passed on to another control.
bool IsReleaseWithoutPress(const TMessage& Message);
