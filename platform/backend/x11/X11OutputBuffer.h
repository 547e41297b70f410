#pragma once
// What Xlib holds of the requests written to a connection, which its own header alone
// tells (that header does not go with the platform's types, so it is read here only).
#include <X11/Xlib.h>

namespace x11 {

// True while requests written to the connection wait in Xlib's buffer. The buffer goes
// out whole: while it holds any, it holds the newest request written.
bool RequestsUnsent(Display* Dpy);

}  // namespace x11
