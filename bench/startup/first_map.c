/* Runs a program on the X server of $DISPLAY and prints the milliseconds from its start
 * to the first top-level window it maps: the first window the user sees. Without a
 * program it only answers whether the server takes connections yet. */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    Display* dpy = XOpenDisplay(NULL);
    if (argc < 2) return dpy != NULL ? 0 : 2;
    if (dpy == NULL) {
        fprintf(stderr, "first_map: no X display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const double start = Now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1;
    const int fd = ConnectionNumber(dpy);
    while (mapped < 0 && Now() - start < 30000) {
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                mapped = Now() - start;
                break;
            }
        }
        if (mapped >= 0) break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 100);
        int status;
        if (waitpid(child, &status, WNOHANG) == child) break;
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    if (mapped < 0) {
        fprintf(stderr, "first_map: no window was mapped\n");
        return 1;
    }
    printf("%.1f\n", mapped);
    return 0;
}
