/* The floor of the configurator's idle loop: a plain Xlib window and a loop that wakes
 * every INTERVAL milliseconds (default 10) for a timer, sleeping in poll on the
 * connection between, for SECONDS seconds (default 10). Prints the CPU it used, in per
 * cent of one core. */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(clockid_t Clock) {
    struct timespec t;
    clock_gettime(Clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    const int interval = argc > 1 ? atoi(argv[1]) : 10;
    const double seconds = argc > 2 ? atof(argv[2]) : 10;
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        fprintf(stderr, "idle_floor: no X display\n");
        return 2;
    }
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1028, 773, 0, 0,
                                   WhitePixel(dpy, DefaultScreen(dpy)));
    XSelectInput(dpy, w, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
    XMapWindow(dpy, w);
    XSync(dpy, False);
    const double cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID), wall0 = Now(CLOCK_MONOTONIC);
    double due = wall0 + interval;
    unsigned long ticks = 0;
    for (;;) {
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
        const double now = Now(CLOCK_MONOTONIC);
        if (now - wall0 >= seconds * 1e3) break;
        if (now >= due) {
            ++ticks;  /* the timer's work: none */
            due += interval;
            if (due <= now) due = now + interval;
            continue;
        }
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, (int)(due - now) + 1);
    }
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0, wall = Now(CLOCK_MONOTONIC) - wall0;
    printf("%.3f %lu\n", 100.0 * cpu / wall, ticks);
    XCloseDisplay(dpy);
    return 0;
}
