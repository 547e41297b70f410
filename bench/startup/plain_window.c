/* The floor of start-up: a plain Xlib program that maps one window and waits. */
#include <X11/Xlib.h>
#include <unistd.h>

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 400, 300, 0, 0, 0xD4D0C8);
    XMapWindow(dpy, w);
    XFlush(dpy);
    pause();
    return 0;
}
