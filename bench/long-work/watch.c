// Watches a program's long action from outside it, as a user sees it: every 50 ms it
// looks at the screen.
//   watch WINDOW X Y W H      (WINDOW: the program's window, by id; X Y W H: an area of it)
// - The wait box: the program's top-level window of 305 x 117 pixels. How long it is up,
//   and the longest stretch in which none of its pixels changes (its count standing still
//   or the program not painting it).
// - The area: every second another window (of its own, in magenta) lies over it for a
//   tenth of a second and goes; then the area shows magenta until the program paints it
//   again. The longest wait for that painting.
// Once it can look, it prints "ready" and waits for SIGUSR1, sent right before the user's
// action (a click, a key): its times count from then, so that a box that comes and goes
// within its first look is seen. From then it prints a line for each thing it sees, as
// it sees it (the milliseconds since SIGUSR1, then "box shown", "box gone", "painted
// after N ms"), and on SIGTERM or SIGINT a summary line:
//   summary box_ms=N box_still_ms=N box_changes=N covers=N unpainted_ms=N
// and ends. `watch --wm` waits (up to 10 s) for a window manager to run, then ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { BoxWidth = 305, BoxHeight = 117, SampleMs = 50, CoverEveryMs = 1000, CoverForMs = 100 };
static const unsigned long Magenta = 0xFF00FF;

static volatile sig_atomic_t stopping = 0, started = 0;
static void Stop(int sig) {
    (void)sig;
    stopping = 1;
}
static void Start(int sig) {
    (void)sig;
    started = 1;
}

static long long NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  // a window that went between two looks
}

static Atom ClientList;

// The wait box: a viewable managed window of the box's size; 0 when none is up.
static Window FindBox(Display* d) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = NULL;
    Window box = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), ClientList, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) != Success || data == NULL)
        return 0;
    const Window* windows = (const Window*)data;
    for (unsigned long i = 0; i < count && box == 0; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, windows[i], &a) && a.map_state == IsViewable && a.width == BoxWidth &&
            a.height == BoxHeight)
            box = windows[i];
    }
    XFree(data);
    return box;
}

// A hash of a window's pixels (FNV-1a over its rows); 0 when it cannot be read.
static uint64_t PixelsHash(Display* d, Window w, int width, int height) {
    XImage* image = XGetImage(d, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (image == NULL) return 0;
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            h ^= XGetPixel(image, x, y) & 0xFFFFFF;
            h *= 1099511628211ull;
        }
    XDestroyImage(image);
    return h;
}

// How many pixels of the screen's area are magenta.
static long MagentaIn(Display* d, int x, int y, int w, int h) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (image == NULL) return -1;
    long n = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((XGetPixel(image, i, j) & 0xFFFFFF) == Magenta) ++n;
    XDestroyImage(image);
    return n;
}

static int WaitForWindowManager(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 200; ++i) {
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = NULL;
        if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success && data != NULL) {
            XFree(data);
            if (count == 1) return 0;
        }
        struct timespec pause = {0, 50 * 1000000};
        nanosleep(&pause, NULL);
    }
    return 1;
}

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) return 2;
    if (argc == 2 && strcmp(argv[1], "--wm") == 0) return WaitForWindowManager(d);
    if (argc != 6) {
        fprintf(stderr, "usage: %s WINDOW X Y W H | --wm\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    ClientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    const Window program = (Window)strtoul(argv[1], NULL, 0);
    const int ax = atoi(argv[2]), ay = atoi(argv[3]), aw = atoi(argv[4]), ah = atoi(argv[5]);
    int sx = 0, sy = 0;  // the area on the screen
    Window child;
    XTranslateCoordinates(d, program, DefaultRootWindow(d), ax, ay, &sx, &sy, &child);

    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = Magenta;
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), sx, sy, (unsigned)aw, (unsigned)ah, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);

    // The signals are held while it gets ready, and let in only while it waits for them.
    sigset_t held, waiting;
    sigemptyset(&held);
    sigaddset(&held, SIGUSR1);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigprocmask(SIG_BLOCK, &held, &waiting);
    struct sigaction on;
    memset(&on, 0, sizeof on);
    on.sa_handler = Stop;
    sigaction(SIGTERM, &on, NULL);
    sigaction(SIGINT, &on, NULL);
    on.sa_handler = Start;
    sigaction(SIGUSR1, &on, NULL);
    setvbuf(stdout, NULL, _IOLBF, 0);
    XSync(d, False);
    printf("ready\n");
    while (!started && !stopping) sigsuspend(&waiting);
    sigprocmask(SIG_SETMASK, &waiting, NULL);

    const long long start = NowMs();
    long long boxSince = -1, boxChanged = 0, boxMs = 0, boxStill = 0, boxChanges = 0;
    uint64_t boxHash = 0;
    enum { Waiting, Covered, Uncovered } cover_state = Waiting;
    long long coverAt = start + CoverEveryMs, uncoveredAt = 0, unpainted = 0, covers = 0;
    long baseline = 0;
    while (!stopping) {
        const long long now = NowMs();
        const Window box = FindBox(d);
        if (box != 0) {
            const uint64_t h = PixelsHash(d, box, BoxWidth, BoxHeight);
            if (boxSince < 0) {
                boxSince = boxChanged = now;
                boxHash = h;
                printf("%lld box shown\n", now - start);
            } else if (h != boxHash) {
                if (now - boxChanged > boxStill) boxStill = now - boxChanged;
                boxChanged = now;
                boxHash = h;
                ++boxChanges;
            }
        } else if (boxSince >= 0) {
            if (now - boxChanged > boxStill) boxStill = now - boxChanged;
            boxMs += now - boxSince;
            boxSince = -1;
            printf("%lld box gone\n", now - start);
        }

        if (cover_state == Waiting && now >= coverAt) {
            baseline = MagentaIn(d, sx, sy, aw, ah);
            XMapRaised(d, cover);
            XSync(d, False);
            cover_state = Covered;
            coverAt = now;
        } else if (cover_state == Covered && now >= coverAt + CoverForMs) {
            XUnmapWindow(d, cover);
            XSync(d, False);
            uncoveredAt = NowMs();
            cover_state = Uncovered;
            ++covers;
        } else if (cover_state == Uncovered) {
            const long magenta = MagentaIn(d, sx, sy, aw, ah);
            if (magenta >= 0 && magenta <= baseline) {
                const long long took = now - uncoveredAt;
                if (took > unpainted) unpainted = took;
                printf("%lld painted after %lld ms\n", now - start, took);
                cover_state = Waiting;
                coverAt = uncoveredAt + CoverEveryMs;
            }
        }
        struct timespec pause = {0, SampleMs * 1000000};
        nanosleep(&pause, NULL);
    }
    const long long end = NowMs();
    if (boxSince >= 0) {
        if (end - boxChanged > boxStill) boxStill = end - boxChanged;
        boxMs += end - boxSince;
    }
    if (cover_state == Uncovered && end - uncoveredAt > unpainted) unpainted = end - uncoveredAt;
    printf("summary box_ms=%lld box_still_ms=%lld box_changes=%lld covers=%lld unpainted_ms=%lld\n", boxMs, boxStill,
           boxChanges, covers, unpainted);
    XDestroyWindow(d, cover);
    XCloseDisplay(d);
    return 0;
}
