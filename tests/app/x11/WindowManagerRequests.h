#pragma once
// What a window manager does to the program's windows, kept apart from the tests: Xlib's
// names (Time, Window...) must not meet the platform's date-time helpers.
struct _XDisplay;

// Whether the server shows the window (mapped and viewable).
bool ShownByServer(_XDisplay* Dpy, unsigned long Window);
// Whether the window asks its frame for a close button (no Motif hints, or hints whose
// functions keep close).
bool FrameOffersClose(_XDisplay* Dpy, unsigned long Window);
