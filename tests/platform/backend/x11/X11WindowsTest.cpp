// Top-level windows as X windows: pixels, exposure, geometry and resizing from outside,
// what the window manager is told, close requests, shapes and the bell.
#include <algorithm>
#include <functional>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/Regions.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/MainThread.h"
#include "platform/win/Painting.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/SystemInfo.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/win/TestWindows.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include "platform/backend/x11/X11Presenter.h"
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

using testwin::Make;

namespace {

// Paints a picture that shows any misplaced, missing or recoloured pixel: stripes over
// the whole client area and an ellipse that touches its right and bottom edges.
bool PaintPicture(HWND h, TMessage& m) {
    if (m.Msg != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    TRect client;
    GetClientRect(h, &client);
    const COLORREF colours[] = {0x2040C0, 0x10A030, 0xC08020, 0x000000, 0xFFFFFF};
    for (int x = 0; x < client.Right; x += 7) {
        HBRUSH b = CreateSolidBrush(colours[(x / 7) % 5]);
        TRect stripe{x, 0, std::min(x + 7, client.Right), client.Bottom};
        FillRect(dc, &stripe, b);
        DeleteObject(b);
    }
    HBRUSH fill = CreateSolidBrush(0x8000FF);
    HGDIOBJ old = SelectObject(dc, fill);
    Ellipse(dc, client.Right / 3, client.Bottom / 3, client.Right, client.Bottom);
    SelectObject(dc, old);
    DeleteObject(fill);
    EndPaint(h, &ps);
    return true;
}

std::string Utf8Property(Display* d, Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr)
        out.assign(reinterpret_cast<char*>(data), items);
    if (data != nullptr) XFree(data);
    return out;
}

std::vector<std::string> AtomProperty(Display* d, Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* n = XGetAtomName(d, atoms[i]);
            out.push_back(n);
            XFree(n);
        }
    }
    if (data != nullptr) XFree(data);
    return out;
}

bool Has(const std::vector<std::string>& v, const char* s) { return std::find(v.begin(), v.end(), s) != v.end(); }

int MapState(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) ? a.map_state : -1;
}

}  // namespace

// The pixel tests read the server's pixels back (xwd), with the backend blitting through
// a shared segment or without one as the parameter says.
class X11Pixels : public X11Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        X11Test::SetUp();
        REQUIRE_TOOL("xwd");
        Restart(GetParam());
    }
    // A visible window that fills what it paints with colour, as it is at the paint.
    HWND FilledWindow(const TRect& At) { return Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, At, nullptr, FillsWith(colour)); }
    COLORREF colour = 0x808080;
};

TEST_P(X11Pixels, TheWindowShowsItsSurfaceAndRepaintsWhatWasCovered) {
    if (!GetParam()) {
        EXPECT_FALSE(Backend->UsesSharedMemory());
    }
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(120, 90, 330, 250), nullptr, PaintPicture);
    Pump();
    ASSERT_NE(Backend->NativeWindow(h), 0u);
    EXPECT_EQ(DifferingPixels(h), 0);

    // Another program's window covers part of it and goes away: the uncovered part is
    // shown again from the surface.
    TRect on = ServerGeometry(Backend->NativeWindow(h));
    Window cover = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), on.Left + 20, on.Top + 20, 150, 100, 0, 0, 0xFFFF00);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    XChangeWindowAttributes(Dpy, cover, CWOverrideRedirect, &a);
    XMapRaised(Dpy, cover);
    XSync(Dpy, False);
    XDestroyWindow(Dpy, cover);
    Pump();
    EXPECT_EQ(DifferingPixels(h), 0);
}

// A window manager that restores a window (an animated restore, say) may draw over the
// window's place after the window's exposure and tell of no other: once it says where it
// put the window (its ConfigureNotify after the map), every pixel is shown again.
TEST_P(X11Pixels, AWindowMappedAgainIsShownWholeOnceTheWindowManagerHasPlacedIt) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(120, 90, 330, 250), nullptr, PaintPicture);
    Pump();
    const Window x = Backend->NativeWindow(h);
    ASSERT_NE(x, 0u);
    XUnmapWindow(Dpy, x);
    XMapWindow(Dpy, x);
    XSync(Dpy, False);
    Pump();
    ASSERT_EQ(DifferingPixels(h), 0);

    GC gc = XCreateGC(Dpy, x, 0, nullptr);
    XSetForeground(Dpy, gc, 0);
    XFillRectangle(Dpy, x, gc, 0, 0, 330, 250);
    XFreeGC(Dpy, gc);
    const TRect on = ServerGeometry(x);
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = e.xconfigure.window = x;
    e.xconfigure.x = on.Left;
    e.xconfigure.y = on.Top;
    e.xconfigure.width = on.Width();
    e.xconfigure.height = on.Height();
    XSendEvent(Dpy, x, False, StructureNotifyMask, &e);
    XSync(Dpy, False);
    Pump();
    EXPECT_EQ(DifferingPixels(h), 0);
}

TEST_P(X11Pixels, BlitsOneAfterAnotherEachShowTheirOwnPixels) {
    HWND h = FilledWindow(Bounds(100, 80, 420, 330));
    Pump();
    // Bands painted and shown one right after the other, large ones (through the shared
    // segment where there is one) and thin ones: none shows another's pixels.
    TRect client;
    GetClientRect(h, &client);
    const COLORREF colours[] = {0x2040C0, 0x10A030, 0xC08020, 0x8000FF, 0x00C0C0, 0x4080FF};
    int top = 0;
    for (int i = 0; i < 6; ++i) {
        const int height = i % 3 == 2 ? 3 : 80;
        TRect band{0, top, client.Right, top + height};
        colour = colours[i];
        InvalidateRect(h, &band, FALSE);
        UpdateWindow(h);
        top += height;
    }
    Pump();
    EXPECT_EQ(DifferingPixels(h), 0);
}

TEST_P(X11Pixels, BlitsGoingRoundTheSharedSegmentSeveralTimesEachShowTheirOwnPixels) {
    HWND h = FilledWindow(Bounds(20, 20, 1000, 900));
    Pump();
    // Bands of a different colour each, shown one right after the other in places of
    // their own, many times the pixels the shared segment holds between them.
    TRect client;
    GetClientRect(h, &client);
    const int bands = 40, height = client.Bottom / bands;
    for (int i = 0; i < 3 * bands; ++i) {
        const int top = (i * 7 % bands) * height;
        TRect band{0, top, client.Right, top + height};
        colour = RGB(i * 2, 255 - i * 2, (i * 37) % 256);
        InvalidateRect(h, &band, FALSE);
        UpdateWindow(h);
    }
    Pump();
    EXPECT_EQ(DifferingPixels(h), 0);
}

TEST_P(X11Pixels, APaintOfRectanglesApartReachesTheServerWithoutTheLoop) {
    HWND h = FilledWindow(Bounds(60, 60, 460, 360));
    Pump();
    // Two rectangles apart, a large one and a small one, painted in one paint, and then
    // the program waits without the loop looking at the display again (as a status
    // shown before a request goes out, while the reply is awaited): the server has both.
    colour = 0x2040C0;
    const TRect large{10, 10, 200, 120}, small{300, 200, 310, 210};
    InvalidateRect(h, &large, FALSE);
    InvalidateRect(h, &small, FALSE);
    UpdateWindow(h);
    BeforeMainThreadBlocks();  // what every wait of the main thread does first
    EXPECT_EQ(DifferingPixels(h), 0);
}

TEST_P(X11Pixels, PartsPaintedAgainBeforeTheLoopLooksShowTheLastPixels) {
    HWND h = FilledWindow(Bounds(40, 40, 500, 360));
    Pump();
    // Paints of a part, one after the other with nothing sent between (a cell's status,
    // then its reply), or sent between where marked: the same part again, a part within
    // it, a part elsewhere once they have gone out, one reaching past that, and a part
    // within the last.
    struct Step {
        TRect Area;
        COLORREF Colour;
        bool SentAfter;
    };
    const TRect cell{200, 100, 453, 120};
    const Step steps[] = {
        {cell, 0x2040C0, false},
        {cell, 0x10A030, false},
        {{210, 102, 400, 118}, 0xC08020, true},
        {{40, 200, 300, 230}, 0x8000FF, false},
        {{30, 190, 310, 240}, 0x00C0C0, false},
        {{50, 205, 150, 225}, 0x4080FF, false},
    };
    for (const Step& s : steps) {
        colour = s.Colour;
        InvalidateRect(h, &s.Area, FALSE);
        UpdateWindow(h);
        if (s.SentAfter) BeforeMainThreadBlocks();
    }
    BeforeMainThreadBlocks();
    EXPECT_EQ(DifferingPixels(h), 0);
}

INSTANTIATE_TEST_SUITE_P(Blits, X11Pixels, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SharedMemory" : "PutImage"; });

// The shared segment's ring: a blit goes where no blit the server may still read lies,
// in every arrangement of the unread stretch (Oldest .. Head, of a ring of 1000 bytes).
TEST(X11Ring, ABlitGoesOnlyWhereNoUnreadBlitLies) {
    struct Case {
        size_t Oldest, Head, At, Bytes;
        bool Free;
    };
    const Case cases[] = {
        {100, 400, 400, 500, true},   // after the newest, up to the end
        {100, 400, 0, 100, true},     // from the start up to the oldest
        {100, 400, 0, 101, false},    // into the oldest
        {0, 960, 0, 64, false},       // round to the start, where the oldest is
        {600, 300, 300, 300, true},   // the stretch runs over the end: up to the oldest
        {600, 300, 300, 301, false},  // into the oldest
        {600, 300, 0, 10, false},     // the start holds the newest
        {500, 500, 500, 1, false},    // the whole ring is unread
    };
    for (const Case& c : cases)
        EXPECT_EQ(x11::RingRoomFree(c.Oldest, c.Head, c.At, c.Bytes), c.Free)
            << c.Oldest << " " << c.Head << " " << c.At << " " << c.Bytes;
}

TEST_F(X11Test, WindowManagerHintsFollowTheWindowsStylesAndOwners) {
    // A main window asking for a minimum size, a fixed dialog it owns, a stay-on-top
    // tool window and a popup.
    const int minW = 260, minH = 180;
    HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_GETMINMAXINFO) return false;
        reinterpret_cast<MINMAXINFO*>(m.LParam)->ptMinTrackSize = {minW, minH};
        return true;
    });
    SetWindowText(main, "Настройки прибора");
    HWND dialog = Make(WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_VISIBLE, Bounds(150, 150, 200, 120), main);
    HWND tool = Make(WS_CAPTION | WS_VISIBLE, Bounds(500, 100, 150, 100), nullptr, {}, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    HWND popup = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, Bounds(300, 300, 80, 60), main);
    Pump();
    const Window xmain = Backend->NativeWindow(main), xdialog = Backend->NativeWindow(dialog);
    const Window xtool = Backend->NativeWindow(tool), xpopup = Backend->NativeWindow(popup);

    EXPECT_EQ(Utf8Property(Dpy, xmain, "_NET_WM_NAME"), reinterpret_cast<const char*>(u8"Настройки прибора"));
    TRect client;
    GetClientRect(main, &client);
    TPoint origin{0, 0};
    ClientToScreen(main, &origin);
    EXPECT_EQ(ServerGeometry(xmain), Bounds(origin.X, origin.Y, client.Right, client.Bottom));

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(Dpy, xmain, &hints, &supplied));
    TRect window;
    GetWindowRect(main, &window);
    EXPECT_EQ(hints.min_width, minW - (window.Width() - client.Right));
    EXPECT_EQ(hints.min_height, minH - (window.Height() - client.Bottom));
    ASSERT_TRUE(XGetWMNormalHints(Dpy, xdialog, &hints, &supplied));
    GetClientRect(dialog, &client);
    EXPECT_EQ(hints.min_width, client.Right);  // a dialog frame does not size
    EXPECT_EQ(hints.max_width, client.Right);

    Window owner = 0;
    EXPECT_TRUE(XGetTransientForHint(Dpy, xdialog, &owner));
    EXPECT_EQ(owner, xmain);
    EXPECT_TRUE(Has(AtomProperty(Dpy, xdialog, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(Has(AtomProperty(Dpy, xtool, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(Has(AtomProperty(Dpy, xtool, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
    EXPECT_FALSE(Has(AtomProperty(Dpy, xmain, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
    XWindowAttributes a;
    XGetWindowAttributes(Dpy, xpopup, &a);
    EXPECT_TRUE(a.override_redirect);

    // The class is the program's own: its file's name, and its title as the class.
    XClassHint cls{};
    ASSERT_TRUE(XGetClassHint(Dpy, xmain, &cls));
    EXPECT_STREQ(cls.res_name, "test_platform_backend_x11");
    EXPECT_STREQ(cls.res_class, App->App().Title().c_str());
    XFree(cls.res_name);
    XFree(cls.res_class);
    App->App().SetTitle("Konfigurator");
    HWND later = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(120, 120, 200, 100));
    Pump();
    ASSERT_TRUE(XGetClassHint(Dpy, Backend->NativeWindow(later), &cls));
    EXPECT_STREQ(cls.res_class, "Konfigurator");
    XFree(cls.res_name);
    XFree(cls.res_class);
    XGetWindowAttributes(Dpy, xmain, &a);
    EXPECT_FALSE(a.override_redirect);

    // The owner waits for the dialog: the dialog is modal; hidden, it is unmapped.
    EnableWindow(main, FALSE);
    Pump();
    EXPECT_TRUE(Has(AtomProperty(Dpy, xdialog, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
    EXPECT_EQ(MapState(Dpy, xdialog), IsViewable);
    ShowWindow(dialog, SW_HIDE);
    Pump();
    EXPECT_EQ(MapState(Dpy, xdialog), IsUnmapped);
    ShowWindow(dialog, SW_SHOW);
    Pump();
    EXPECT_EQ(MapState(Dpy, xdialog), IsViewable);
}

// The older name property holds what Xlib's own converter would make of each name,
// whether the backend encodes it itself or leaves it to Xlib.
TEST_F(X11Test, TheOlderNamePropertyHoldsTheNameAsXlibWouldEncodeIt) {
    HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
    Pump();
    const Window xmain = Backend->NativeWindow(main);
    auto property = [&](const char* name) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::pair<std::string, std::string> out;
        if (XGetWindowProperty(Dpy, xmain, XInternAtom(Dpy, name, False), 0, 1024, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            data != nullptr) {
            char* typeName = XGetAtomName(Dpy, type);
            out = {typeName, std::string(reinterpret_cast<char*>(data), items)};
            XFree(typeName);
        }
        if (data != nullptr) XFree(data);
        return out;
    };
    for (const char* name : {"Plain name", "Конфигуратор - КВР", "Ёё №5 §7 «Архив»", "«quoted»\tand tab",
                             "Цена 5 €", "Фёдор ¤ Ў ў"}) {
        SetWindowText(main, name);
        Pump();
        const std::string utf8 = WideToUtf8(AnsiToWide(name));
        char* list[] = {const_cast<char*>(utf8.c_str())};
        XTextProperty want{};
        ASSERT_GE(Xutf8TextListToTextProperty(Dpy, list, 1, XStdICCTextStyle, &want), Success) << name;
        char* wantType = XGetAtomName(Dpy, want.encoding);
        const std::pair<std::string, std::string> expected{
            wantType, std::string(reinterpret_cast<char*>(want.value), want.nitems)};
        XFree(wantType);
        XFree(want.value);
        EXPECT_EQ(property("WM_NAME"), expected) << name;
        EXPECT_EQ(property("WM_ICON_NAME"), expected) << name;
        EXPECT_EQ(Utf8Property(Dpy, xmain, "_NET_WM_NAME"), utf8) << name;
    }
}

TEST_F(X11Test, ChangesOfShownWindowsReachTheServerWithTheNextPass) {
    HWND main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
    HWND other = Make(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, Bounds(450, 100, 200, 120));
    Pump();
    const Window xmain = Backend->NativeWindow(main), xother = Backend->NativeWindow(other);
    ASSERT_NE(xother, 0u);

    // Changes the backend hears of through no message of its own, one a pass: each
    // alone must bring the windows up to date.
    auto owner = [&] {
        Window o = 0;
        return XGetTransientForHint(Dpy, xother, &o) ? o : Window(0);
    };
    auto shaped = [&] {
        int count = 0, ordering = 0;
        XRectangle* r = XShapeGetRectangles(Dpy, xother, ShapeBounding, &count, &ordering);
        if (r != nullptr) XFree(r);
        return count > 1;
    };
    const struct {
        const char* What;
        std::function<void()> Change;
        std::function<bool()> Shown;
    } steps[] = {
        {"name", [&] { SetWindowText(other, "Архив"); },
         [&] { return Utf8Property(Dpy, xother, "_NET_WM_NAME") == reinterpret_cast<const char*>(u8"Архив"); }},
        {"owner", [&] { SetWindowLongPtr(other, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main)); },
         [&] { return owner() == xmain; }},
        {"kind", [&] { SetWindowLongPtr(other, GWL_EXSTYLE, WS_EX_TOOLWINDOW); },
         [&] { return Has(AtomProperty(Dpy, xother, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_UTILITY"); }},
        {"owner waits", [&] { EnableWindow(main, FALSE); },
         [&] { return Has(AtomProperty(Dpy, xother, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"); }},
        {"shape", [&] { SetWindowRgn(other, CreateEllipticRgn(0, 0, 120, 90), TRUE); }, shaped},
        {"hidden by its style",
         [&] { SetWindowLongPtr(other, GWL_STYLE, GetWindowLongPtr(other, GWL_STYLE) & ~WS_VISIBLE); },
         [&] { return MapState(Dpy, xother) == IsUnmapped; }},
    };
    for (const auto& step : steps) {
        EXPECT_FALSE(step.Shown()) << step.What;
        step.Change();
        Pump();
        EXPECT_TRUE(step.Shown()) << step.What;
    }
}

TEST_F(X11Test, AResizeFromOutsideReachesTheWindowAndItsChildrenFollow) {
    REQUIRE_TOOL("xwd");
    // The child fills the right half of the client area, as an aligned panel would.
    HWND child = nullptr;
    std::vector<TPoint> sizes;
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(50, 50, 300, 200), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_SIZE) {
            sizes.push_back({LOWORD(m.LParam), HIWORD(m.LParam)});
            if (child != nullptr) MoveWindow(child, LOWORD(m.LParam) / 2, 0, LOWORD(m.LParam) / 2, HIWORD(m.LParam), TRUE);
        }
        return false;
    });
    TRect client;
    GetClientRect(top, &client);
    child = Make(WS_CHILD | WS_VISIBLE, Bounds(client.Right / 2, 0, client.Right / 2, client.Bottom), top, PaintPicture);
    Pump();
    sizes.clear();

    // The user (or the window manager) makes the window 420 x 330 and moves it.
    XMoveResizeWindow(Dpy, Backend->NativeWindow(top), 200, 150, 420, 330);
    Pump();
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), Point(420, 330));
    GetClientRect(top, &client);
    EXPECT_EQ(client, Rect(0, 0, 420, 330));
    TPoint origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_EQ(origin, Point(200, 150));
    TRect placed;
    GetWindowRect(child, &placed);
    EXPECT_EQ(placed, Bounds(200 + 210, 150, 210, 330));
    EXPECT_EQ(DifferingPixels(top), 0);
}

TEST_F(X11Test, ACloseRequestAsksTheWindowWhichMayRefuse) {
    int closeAsked = 0;
    bool allow = false;
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(80, 80, 200, 150), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_CLOSE) return false;
        ++closeAsked;
        return !allow;  // handled (kept open) unless allowed
    });
    Pump();
    const Window x = Backend->NativeWindow(h);
    // What a window manager sends for its close button.
    auto requestClose = [&] {
        SendCloseRequest(x);
        Pump();
    };
    requestClose();
    EXPECT_EQ(closeAsked, 1);
    EXPECT_TRUE(IsWindow(h));

    // A window waiting for a modal one is not closed at all.
    EnableWindow(h, FALSE);
    requestClose();
    EXPECT_EQ(closeAsked, 1);

    EnableWindow(h, TRUE);
    allow = true;
    requestClose();
    EXPECT_EQ(closeAsked, 2);
    EXPECT_FALSE(IsWindow(h));
    XWindowAttributes a;
    EXPECT_FALSE(XGetWindowAttributes(Dpy, x, &a)) << "the X window went with the window";
}

// The loop's sleep that ended on a timer spares the next look at the connection; a
// sleep that ends because the connection became readable does not: what came is read
// straight after it.
TEST_F(X11Test, WhatWakesTheLoopIsReadStraightAfterASleepThatEndedOnATimer) {
    int closeAsked = 0;
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(80, 80, 200, 150), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_CLOSE) return false;
        ++closeAsked;
        return true;  // kept open
    });
    Pump();
    MSG m{};
    ASSERT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));  // the loop has looked: all is quiet
    SendCloseRequest(Backend->NativeWindow(h));
    // A sleep ended when a timer fell due, just before the request came; the loop,
    // finding nothing else to do, sleeps again, and the request ends that sleep at once.
    Backend->DescriptorQuiet();
    WaitMessage();
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(m.hwnd, h);
    DispatchMessage(&m);
    EXPECT_EQ(closeAsked, 1);
}

TEST_F(X11Test, AWindowRegionShapesTheXWindow) {
    HWND popup = Make(WS_POPUP | WS_VISIBLE, Bounds(200, 200, 120, 80));
    SetWindowRgn(popup, CreateEllipticRgn(0, 0, 120, 80), TRUE);
    Pump();
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(Dpy, Backend->NativeWindow(popup), ShapeBounding, &count, &ordering);
    std::vector<TRect> shown;
    for (int i = 0; i < count; ++i) shown.push_back(Bounds(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    if (rects != nullptr) XFree(rects);
    HRGN expected = CreateEllipticRgn(0, 0, 120, 80);
    std::vector<TRect> want = expected->Region.Rects();
    DeleteObject(expected);
    EXPECT_EQ(shown, want);

    SetWindowRgn(popup, nullptr, TRUE);
    Pump();
    rects = XShapeGetRectangles(Dpy, Backend->NativeWindow(popup), ShapeBounding, &count, &ordering);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(Bounds(rects[0].x, rects[0].y, rects[0].width, rects[0].height), Rect(0, 0, 120, 80));
    XFree(rects);
}

TEST_F(X11Test, MessageBeepRingsTheServersBell) {
    int xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(Dpy, nullptr, &xkbEvent, &error, &major, &minor));
    XkbSelectEvents(Dpy, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(Dpy, False);
    MessageBeep(MB_OK);
    Backend->Sync();
    XSync(Dpy, False);
    int bells = 0;
    while (XPending(Dpy) > 0) {
        XEvent e;
        XNextEvent(Dpy, &e);
        if (e.type == xkbEvent && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) ++bells;
    }
    EXPECT_EQ(bells, 1);
}
