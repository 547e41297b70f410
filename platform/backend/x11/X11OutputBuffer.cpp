/*
 * Peeks into Xlib's private Display fields to detect unsent requests.
 */
#include "platform/backend/x11/X11OutputBuffer.h"

#include <X11/Xlibint.h>

namespace x11 {

// Flushing moves bufptr back to buffer, so equal pointers mean nothing waits.
bool RequestsUnsent(Display* Dpy) { return Dpy->bufptr != Dpy->buffer; }

}  // namespace x11
