#include "tests/app/x11/WindowManagerRequests.h"

#include <X11/Xlib.h>

void SendCloseRequest(Display* Dpy, unsigned long Window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window;
    e.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
    XSendEvent(Dpy, Window, False, NoEventMask, &e);
}

bool ShownByServer(Display* Dpy, unsigned long Window) {
    XWindowAttributes a;
    return XGetWindowAttributes(Dpy, Window, &a) != 0 && a.map_state == IsViewable;
}
