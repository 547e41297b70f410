/*
 * Answers two questions about a window by asking the X server: whether it is viewable, which a
 * mapped window under an unmapped parent is not, and whether its Motif hints leave it a close
 * button.
 */
#include "tests/app/x11/WindowManagerRequests.h"

#include <X11/Xlib.h>

bool ShownByServer(Display* Dpy, unsigned long Window) {
    XWindowAttributes a;
    return XGetWindowAttributes(Dpy, Window, &a) != 0 && a.map_state == IsViewable;
}

bool FrameOffersClose(Display* Dpy, unsigned long Window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom hints = XInternAtom(Dpy, "_MOTIF_WM_HINTS", False);
    bool offers = true;
    if (XGetWindowProperty(Dpy, Window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && count >= 2) {
        // Xlib hands over 32-bit items as an array of long, even where long has 64 bits.
        const long* v = reinterpret_cast<const long*>(data);
        // With "all" set, the functions listed are the ones taken away.
        constexpr long HintsFunctions = 1, FunctionsAll = 1, FunctionClose = 32;
        // Exactly one of the two bits must be set: 32 alone grants close, 1 alone grants
        // everything, 1 + 32 = 33 takes close away.
        if (v[0] & HintsFunctions) offers = ((v[1] & FunctionsAll) != 0) != ((v[1] & FunctionClose) != 0);
    }
    if (data != nullptr) XFree(data);
    return offers;
}
