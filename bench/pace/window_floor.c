/* The floor of one Modbus TCP polling transaction as its user sees it: the Modbus
 * library's own client making the configurator's exchange (a probe connection opened and
 * closed, a connection of its own for the request, the read, the connection closed) for
 * the polled rows in turn, in a plain Xlib window with its own event loop, each reply's
 * value (when it changed) and status drawn into their cells of the row with FreeType
 * glyphs from a cache and sent to the server in one request. A reply still awaited after
 * one wait of the loop (PAUSE_MS) shows the request's status in flight first, as the
 * configurator does; a prompt one shows only its value and status.
 *
 * The loop is paced as the configurator's dispatch timer paces it: a tick every PAUSE_MS
 * (default 10) takes the next row, or queues the rows again when all were read; the tick
 * after a transaction comes PAUSE_MS after its end. Runs a first round of the rows, then
 * COUNT transactions (default 500) against 127.0.0.1:PORT, and prints the CPU
 * milliseconds each of these took and the transactions per second.
 *
 *   window_floor PORT [COUNT [PAUSE_MS [ROW...]]]
 *   ROW: FUNCTION:REGISTER:COUNT:KIND, KIND f for an IEEE single over two registers shown
 *   with one decimal, d for discrete inputs shown as "Нет" or "Да", i for an integer
 *   (default: one holding register at 0, an integer). The rows lie one under another in
 *   the window, as the configurator's polled rows do. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include "tcp_exchange.h"

/* The window and the cells as the configurator's main window lays them out. */
enum { WindowWidth = 1200, WindowHeight = 720 };
enum { FirstRowTop = 386, RowHeight = 20 };
enum { ValueLeft = 586, ValueWidth = 180, StatusLeft = 926, StatusWidth = 253 };
enum { TextInset = 2, EmPixels = 11, MaxRows = 16, ReplyTimeoutMs = 1000 };
static const uint32_t WindowColour = 0xFFFFFF, TextColour = 0x000000, LineColour = 0xC0C0C0;
static const char* const FontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

typedef struct {
    int Function, Register, Count;
    char Kind;
    int Top;
    char Value[64]; /* the text shown, so that only a changed one is drawn again */
} TRow;

/* A run of the glyph's pixels on one row: its row below the baseline (negative above it)
 * and its first and last columns from the pen's place. */
typedef struct {
    short Y, X0, X1;
} TSpan;

/* A glyph as drawn: the runs of the hard-edged bitmap FreeType renders, found once. */
typedef struct {
    int Ready, Advance, SpanCount;
    TSpan* Spans;
} TGlyph;

static FT_Face Face;
static TGlyph Glyphs[256];
static int Ascent, Height;
static uint32_t* Pixels;

static double Now(clockid_t Clock) {
    struct timespec t;
    clock_gettime(Clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The character a byte of the configurator's texts (Windows-1251) stands for: ASCII and
 * the Cyrillic letters. */
static unsigned long CodePoint(unsigned char C) {
    if (C < 0x80) return C;
    if (C >= 0xC0) return 0x410 + (C - 0xC0);
    if (C == 0xA8) return 0x401;
    if (C == 0xB8) return 0x451;
    return '?';
}

static const TGlyph* GlyphOf(unsigned char C) {
    TGlyph* g = &Glyphs[C];
    if (g->Ready) return g;
    g->Ready = 1;
    if (FT_Load_Char(Face, CodePoint(C), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
    const FT_GlyphSlot s = Face->glyph;
    const FT_Bitmap* b = &s->bitmap;
    g->Advance = (int)(s->advance.x >> 6);
    /* At most one run for every two columns of a row. */
    g->Spans = malloc(sizeof *g->Spans * (b->rows * (b->width / 2 + 1) + 1));
    if (g->Spans == NULL) return g;
    for (unsigned r = 0; r < b->rows; ++r) {
        const unsigned char* bits = b->buffer + (long)r * b->pitch;
        for (unsigned x = 0; x < b->width;) {
            if (!(bits[x >> 3] & (0x80 >> (x & 7)))) {
                ++x;
                continue;
            }
            const unsigned x0 = x;
            while (x < b->width && (bits[x >> 3] & (0x80 >> (x & 7)))) ++x;
            g->Spans[g->SpanCount++] = (TSpan){(short)((int)r - s->bitmap_top), (short)(s->bitmap_left + (int)x0),
                                               (short)(s->bitmap_left + (int)x - 1)};
        }
    }
    return g;
}

/* The cell filled with the window's colour, the grid's lines along its right and bottom
 * edges, and the text drawn into it from its left, centred in its height, cut at its
 * edges. */
static void Fill(uint32_t* __restrict Pixel, int Count, uint32_t Colour) {
    for (int i = 0; i < Count; ++i) Pixel[i] = Colour;
}

static void DrawCell(int Left, int Width, int Top, const char* Text) {
    for (int y = Top; y < Top + RowHeight; ++y) {
        uint32_t* row = Pixels + (size_t)y * WindowWidth;
        Fill(row + Left, Width - 1, y == Top + RowHeight - 1 ? LineColour : WindowColour);
        row[Left + Width - 1] = LineColour;
    }
    int penX = Left + TextInset;
    const int right = Left + Width - 1, baseline = Top + (RowHeight - 1 - Height) / 2 + Ascent;
    for (const unsigned char* c = (const unsigned char*)Text; *c != 0 && penX < right; ++c) {
        const TGlyph* g = GlyphOf(*c);
        for (int i = 0; i < g->SpanCount; ++i) {
            const TSpan sp = g->Spans[i];
            const int y = baseline + sp.Y;
            if (y < Top || y >= Top + RowHeight - 1) continue;
            uint32_t* row = Pixels + (size_t)y * WindowWidth;
            const int x1 = penX + sp.X1 < right ? penX + sp.X1 : right - 1;
            for (int x = penX + sp.X0 < Left ? Left : penX + sp.X0; x <= x1; ++x) row[x] = TextColour;
        }
        penX += g->Advance;
    }
}

typedef struct {
    Display* Dpy;
    Window W;
    GC Gc;
    XImage* Img;
    XShmSegmentInfo Shm;
} TWindow;

/* The part of the window from Left to Right, Top to Bottom, sent to the server: one
 * request, read by the server from the shared pixels. */
static void Put(const TWindow* W, int Left, int Top, int Right, int Bottom) {
    XShmPutImage(W->Dpy, W->W, W->Gc, W->Img, Left, Top, Left, Top, (unsigned)(Right - Left),
                 (unsigned)(Bottom - Top), False);
}

/* The part of Top's row from Left to Right shown: one request, one write. */
static void Show(const TWindow* W, int Left, int Right, int Top) {
    Put(W, Left, Top, Right, Top + RowHeight);
    XFlush(W->Dpy);
}

static void HandleEvents(const TWindow* W) {
    while (XPending(W->Dpy) > 0) {
        XEvent e;
        XNextEvent(W->Dpy, &e);
        if (e.type == Expose)
            Put(W, e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height);
    }
    XFlush(W->Dpy);
}

/* The value's text as the configurator's row shows it. */
static void ValueText(const TRow* Row, uint32_t Raw, char* Text, size_t Size) {
    if (Row->Kind == 'f') {
        float f;
        memcpy(&f, &Raw, sizeof f);
        snprintf(Text, Size, "%.1f", f);
        char* point = strchr(Text, '.');
        if (point != NULL) *point = ','; /* the Russian decimal separator */
    } else if (Row->Kind == 'd') {
        snprintf(Text, Size, "%s", (Raw & 1) != 0 ? "\xC4\xE0" : "\xCD\xE5\xF2"); /* Да, Нет */
    } else {
        snprintf(Text, Size, "%u", Raw);
    }
}

/* The length of a whole Modbus TCP reply from its header, 0 while the header is short. */
static int WholeReply(const uint8_t* Reply, int Length) {
    return Length < 6 ? 0 : 6 + (Reply[4] << 8 | Reply[5]);
}

/* One transaction of Row; 1 when it was answered. Serves the window while the reply is
 * awaited, and shows the status once a wait of PauseMs has gone by without it. */
static int Transaction(const struct sockaddr_in* At, unsigned short Id, TRow* Row, int PauseMs, const TWindow* W) {
    const int s = OpenExchange(At);
    if (s < 0) return 0;
    const uint8_t request[12] = {Id >> 8, Id & 0xFF, 0, 0, 0, 6, 247, (uint8_t)Row->Function,
                                 (uint8_t)(Row->Register >> 8), (uint8_t)Row->Register, (uint8_t)(Row->Count >> 8),
                                 (uint8_t)Row->Count};
    int ok = write(s, request, sizeof request) == (ssize_t)sizeof request;
    const double deadline = Now(CLOCK_MONOTONIC) + ReplyTimeoutMs;
    int statusShown = 0, length = 0;
    uint8_t reply[260];
    while (ok && (length == 0 || length < WholeReply(reply, length))) {
        struct pollfd p[2] = {{s, POLLIN, 0}, {ConnectionNumber(W->Dpy), POLLIN, 0}};
        const int n = poll(p, 2, PauseMs);
        if (n < 0 && errno != EINTR) ok = 0;
        if (n > 0 && p[0].revents != 0) {
            const ssize_t got = read(s, reply + length, sizeof reply - (size_t)length);
            if (got <= 0) ok = 0;
            else length += (int)got;
        }
        if (n > 0 && p[1].revents != 0) HandleEvents(W);
        if (n == 0 && !statusShown) {
            DrawCell(StatusLeft, StatusWidth, Row->Top, "\xD7\xF2\xE5\xED\xE8\xE5... [1/3]"); /* Чтение... */
            Show(W, StatusLeft, StatusLeft + StatusWidth, Row->Top);
            statusShown = 1;
        }
        if (length == 0 && Now(CLOCK_MONOTONIC) > deadline) ok = 0;
    }
    close(s);
    /* The header of seven bytes, the function, the byte count, then the data. */
    if (!ok || length < 9 || reply[7] != Row->Function || length < 9 + reply[8]) return 0;
    const int bytes = reply[8];
    uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i) raw = raw << 8 | reply[9 + i];
    char value[64], status[64];
    ValueText(Row, raw, value, sizeof value);
    snprintf(status, sizeof status, "OK [ Val = 0x%0*X ]", 2 * bytes, raw);
    int left = StatusLeft;
    if (strcmp(value, Row->Value) != 0) {
        strcpy(Row->Value, value);
        DrawCell(ValueLeft, ValueWidth, Row->Top, value);
        left = ValueLeft;
    }
    DrawCell(StatusLeft, StatusWidth, Row->Top, status);
    Show(W, left, StatusLeft + StatusWidth, Row->Top);
    return 1;
}

static int ParseRow(const char* Text, int Index, TRow* Row) {
    memset(Row, 0, sizeof *Row);
    Row->Top = FirstRowTop + Index * RowHeight;
    return sscanf(Text, "%d:%i:%d:%c", &Row->Function, &Row->Register, &Row->Count, &Row->Kind) == 4 &&
           Row->Top + RowHeight <= WindowHeight;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: window_floor PORT [COUNT [PAUSE_MS [FUNCTION:REGISTER:COUNT:KIND...]]]\n");
        return 2;
    }
    const int count = argc > 2 ? atoi(argv[2]) : 500;
    const int pauseMs = argc > 3 ? atoi(argv[3]) : 10;
    TRow rows[MaxRows];
    int rowCount = 0;
    for (int i = 4; i < argc && rowCount < MaxRows; ++i, ++rowCount)
        if (!ParseRow(argv[i], rowCount, &rows[rowCount])) return 2;
    if (rowCount == 0) ParseRow("3:0:1:i", rowCount++, &rows[0]);

    FT_Library library;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FontFile, 0, &Face) != 0) {
        fprintf(stderr, "window_floor: no font %s\n", FontFile);
        return 1;
    }
    FT_Set_Pixel_Sizes(Face, 0, EmPixels);
    Ascent = (int)(Face->size->metrics.ascender >> 6);
    Height = (int)((Face->size->metrics.ascender - Face->size->metrics.descender) >> 6);

    TWindow w;
    w.Dpy = XOpenDisplay(NULL);
    if (w.Dpy == NULL) {
        fprintf(stderr, "window_floor: no X display\n");
        return 2;
    }
    const int screen = DefaultScreen(w.Dpy);
    w.W = XCreateSimpleWindow(w.Dpy, DefaultRootWindow(w.Dpy), 0, 0, WindowWidth, WindowHeight, 0, 0,
                              WhitePixel(w.Dpy, screen));
    XSelectInput(w.Dpy, w.W, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
    w.Gc = XCreateGC(w.Dpy, w.W, 0, NULL);
    if (!XShmQueryExtension(w.Dpy)) {
        fprintf(stderr, "window_floor: the X server shares no memory\n");
        return 2;
    }
    w.Img = XShmCreateImage(w.Dpy, DefaultVisual(w.Dpy, screen), (unsigned)DefaultDepth(w.Dpy, screen), ZPixmap,
                            NULL, &w.Shm, WindowWidth, WindowHeight);
    if (w.Img == NULL || w.Img->bytes_per_line != WindowWidth * 4) return 1;
    w.Shm.shmid = shmget(IPC_PRIVATE, (size_t)w.Img->bytes_per_line * WindowHeight, IPC_CREAT | 0600);
    if (w.Shm.shmid < 0) return 1;
    w.Shm.shmaddr = w.Img->data = shmat(w.Shm.shmid, NULL, 0);
    w.Shm.readOnly = True;
    if (w.Shm.shmaddr == (char*)-1 || !XShmAttach(w.Dpy, &w.Shm)) return 1;
    XSync(w.Dpy, False);
    shmctl(w.Shm.shmid, IPC_RMID, NULL); /* goes once both have let go of it */
    Pixels = (uint32_t*)w.Img->data;
    for (size_t i = 0; i < (size_t)WindowWidth * WindowHeight; ++i) Pixels[i] = WindowColour;
    XMapWindow(w.Dpy, w.W);
    XSync(w.Dpy, False);

    const struct sockaddr_in at = LoopbackPort(atoi(argv[1]));

    /* The first round of the rows maps the window, fills the glyph cache and shows each
     * row once, as the configurator has long done when its polling is measured: it is not
     * counted. */
    double cpu0 = 0, wall0 = 0, due = Now(CLOCK_MONOTONIC) + pauseMs;
    int done = 0, made = -rowCount, next = rowCount; /* every row read: the first tick queues them */
    while (made < count) {
        const double now = Now(CLOCK_MONOTONIC);
        if (now < due) {
            struct pollfd p = {ConnectionNumber(w.Dpy), POLLIN, 0};
            if (poll(&p, 1, (int)(due - now) + 1) > 0) HandleEvents(&w);
            continue;
        }
        if (next == rowCount) { /* the tick that finds every row read queues them again */
            next = 0;
            due += pauseMs;
            continue;
        }
        const int answered = Transaction(&at, (unsigned short)made, &rows[next++], pauseMs, &w);
        if (made++ >= 0) done += answered;
        due = Now(CLOCK_MONOTONIC) + pauseMs;
        if (made == 0) cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID), wall0 = Now(CLOCK_MONOTONIC);
    }
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0, wall = Now(CLOCK_MONOTONIC) - wall0;
    XShmDetach(w.Dpy, &w.Shm);
    w.Img->data = NULL; /* the shared pixels are let go of apart */
    XDestroyImage(w.Img);
    shmdt(w.Shm.shmaddr);
    XCloseDisplay(w.Dpy);
    if (done == 0) return 1;
    printf("%.4f %.1f\n", cpu / done, done * 1e3 / wall);
    return 0;
}
