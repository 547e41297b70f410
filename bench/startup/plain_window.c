/* The floor of start-up: a plain Xlib program that maps one window without a background,
 * as the program makes its windows, draws all of its pixels from a buffer of its own
 * when the server asks for them, and waits. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <unistd.h>

enum { Width = 400, Height = 300 };

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    const int screen = DefaultScreen(dpy);
    XSetWindowAttributes a;
    a.background_pixmap = None;
    a.event_mask = ExposureMask;
    Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, Width, Height, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixmap | CWEventMask, &a);
    unsigned int* pixels = malloc(sizeof *pixels * Width * Height);
    if (pixels == NULL) return 1;
    for (int i = 0; i < Width * Height; ++i) pixels[i] = 0xD4D0C8;
    XImage* image = XCreateImage(dpy, DefaultVisual(dpy, screen), (unsigned)DefaultDepth(dpy, screen), ZPixmap, 0,
                                 (char*)pixels, Width, Height, 32, 0);
    XMapWindow(dpy, w);
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == Expose) {
            XPutImage(dpy, w, DefaultGC(dpy, screen), image, 0, 0, 0, 0, Width, Height);
            XFlush(dpy);
        }
    }
}
