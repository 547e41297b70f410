/* Runs a program on the X server of $DISPLAY and prints the milliseconds from its start
 * until every pixel of the first top-level window it maps has been drawn on the server:
 * the first window the user sees, finished. The windows' drawing is followed through the
 * server's damage reports; a window made without a background shows nothing but what its
 * program draws into it. Without a program it only answers whether the server takes
 * connections yet. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* A window gone, or one that takes no drawing (input only), refuses its damage object. */
static int IgnoreErrors(Display* Dpy, XErrorEvent* E) {
    (void)Dpy;
    (void)E;
    return 0;
}

/* The pixels of the watched window drawn so far, one byte each. */
struct Coverage {
    Window Id;
    int Width, Height;
    unsigned char* Drawn;
    long Left; /* pixels not drawn yet */
};

static void Cover(struct Coverage* C, int X, int Y, int W, int H) {
    int x0 = X < 0 ? 0 : X, y0 = Y < 0 ? 0 : Y;
    int x1 = X + W > C->Width ? C->Width : X + W, y1 = Y + H > C->Height ? C->Height : Y + H;
    for (int y = y0; y < y1; ++y) {
        unsigned char* row = C->Drawn + (size_t)y * (size_t)C->Width;
        for (int x = x0; x < x1; ++x) {
            C->Left -= row[x] == 0;
            row[x] = 1;
        }
    }
}

int main(int argc, char** argv) {
    Display* dpy = XOpenDisplay(NULL);
    if (argc < 2) return dpy != NULL ? 0 : 2;
    if (dpy == NULL) {
        fprintf(stderr, "first_map: no X display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "first_map: the X server has no damage extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const double start = Now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    struct Coverage watched = {0, 0, 0, NULL, 0};
    double mapped = -1, painted = -1;
    const int fd = ConnectionNumber(dpy);
    while (painted < 0 && Now() - start < 30000) {
        while (painted < 0 && XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify) {
                /* Each new window reports every rectangle drawn into it. */
                XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (e.type == MapNotify && !e.xmap.override_redirect && mapped < 0) {
                XWindowAttributes a;
                if (!XGetWindowAttributes(dpy, e.xmap.window, &a) || a.width <= 0 || a.height <= 0) continue;
                mapped = Now() - start;
                watched.Id = e.xmap.window;
                watched.Width = a.width;
                watched.Height = a.height;
                watched.Drawn = calloc((size_t)a.width * (size_t)a.height, 1);
                watched.Left = (long)a.width * a.height;
                if (watched.Drawn == NULL) return 2;
            } else if (e.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
                if (mapped < 0 || d->drawable != watched.Id) continue;
                Cover(&watched, d->area.x, d->area.y, d->area.width, d->area.height);
                if (watched.Left == 0) painted = Now() - start;
            }
        }
        if (painted >= 0) break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 100);
        int status;
        if (waitpid(child, &status, WNOHANG) == child) break;
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    free(watched.Drawn);
    if (mapped < 0) {
        fprintf(stderr, "first_map: no window was mapped\n");
        return 1;
    }
    if (painted < 0) {
        fprintf(stderr, "first_map: the window mapped after %.1f ms was not drawn whole\n", mapped);
        return 1;
    }
    printf("%.1f\n", painted);
    return 0;
}
