// Windows as handle-level objects: geometry, z-order, focus, destruction, longs and
// properties, regions, and the painting bookkeeping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/Painting.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Timers.h"
#include "platform/win/WindowDC.h"
#include "platform/win/WindowTable.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"

using testwin::Make;

TEST(Windows, ClientAreaAndCoordinatesFollowTheFrameStyles) {
    HeadlessApp app;
    // A sizeable captioned top-level window and a bordered child with a scroll bar.
    HWND top = Make(WS_OVERLAPPEDWINDOW, Bounds(100, 50, 400, 300));
    HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, Bounds(10, 20, 100, 60), top);
    const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);

    TRect r;
    GetClientRect(top, &r);
    EXPECT_EQ(r, Rect(0, 0, 400 - 2 * frame, 300 - 2 * frame - caption));
    GetClientRect(child, &r);
    EXPECT_EQ(r, Rect(0, 0, 100 - 2 - GetSystemMetrics(SM_CXVSCROLL), 58));

    GetWindowRect(child, &r);
    EXPECT_EQ(r, Bounds(100 + frame + 10, 50 + frame + caption + 20, 100, 60));
    TPoint p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p, Point(r.Left + 1, r.Top + 1));
    ScreenToClient(top, &p);
    EXPECT_EQ(p, Point(11, 21));
    TPoint pts[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[1], Point(16, 26));

    // The window rectangle for a client area: a menu bar adds one line above it.
    TRect plain = Rect(0, 0, 200, 100), withMenu = plain;
    AdjustWindowRectEx(&plain, WS_OVERLAPPEDWINDOW, FALSE, 0);
    AdjustWindowRectEx(&withMenu, WS_OVERLAPPEDWINDOW, TRUE, 0);
    EXPECT_EQ(plain, Rect(-frame, -frame - caption, 200 + frame, 100 + frame));
    EXPECT_EQ(withMenu, Rect(-frame, -frame - caption - GetSystemMetrics(SM_CYMENU), 200 + frame, 100 + frame));
}

TEST(Windows, ATopLevelSurfaceHoldsWhatTheWindowManagerDoesNotDraw) {
    HeadlessApp app;
    // A framed window's scroll bar lies on its surface, right of the client area; a
    // pop-up without a caption is drawn whole, its border included.
    HWND framed = Make(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, Bounds(0, 0, 300, 200));
    HWND popup = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, Bounds(400, 100, 80, 60));
    SetScrollRange(framed, SB_VERT, 0, 100, TRUE);
    app.RunUntilIdle();
    TRect client;
    GetClientRect(framed, &client);
    const TPixelSurface* s = WindowSurface(framed);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, client.Width() + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(s->Height, client.Height());
    EXPECT_EQ(s->At(client.Width() + 1, 1) & 0xFFFFFF, 0xD4D0C8u);  // the up arrow's face

    s = WindowSurface(popup);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, 80);
    EXPECT_EQ(s->Height, 60);
    TPaintTarget t;
    ASSERT_TRUE(GetPaintTarget(popup, &t));
    EXPECT_EQ(t.Origin, Point(1, 1));
    EXPECT_EQ(s->At(0, 0) & 0xFFFFFF, 0x000000u);  // the window frame colour
    EXPECT_EQ(s->At(79, 30) & 0xFFFFFF, 0x000000u);
}

TEST(Windows, SetWindowPosReportsMovesAndSizesAndKeepsTopmostWindowsAbove) {
    HeadlessApp app;
    std::vector<UINT> seen;
    HWND a = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_MOVE || m.Msg == WM_SIZE) seen.push_back(m.Msg);
        return false;
    });
    SetWindowPos(a, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(a, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_MOVE, WM_SIZE}));

    HWND b = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
    HWND stays = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
    SetWindowPos(stays, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(nullptr), stays);
    EXPECT_EQ(GetWindow(stays, GW_HWNDNEXT), a);
    EXPECT_EQ(WindowFromPoint({20, 20}), stays);
    ShowWindow(stays, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({20, 20}), a);
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint({20, 20}), b);
}

TEST(Windows, WindowFromPointFindsTheDeepestVisibleEnabledChild) {
    HeadlessApp app;
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
    HWND panel = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 100), top);
    HWND button = Make(WS_CHILD | WS_VISIBLE, Bounds(5, 5, 20, 20), panel);
    EXPECT_EQ(WindowFromPoint({20, 20}), button);
    EnableWindow(button, FALSE);
    EXPECT_EQ(WindowFromPoint({20, 20}), panel);
    ShowWindow(panel, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({20, 20}), top);
    EXPECT_EQ(WindowFromPoint({500, 500}), nullptr);
}

TEST(Windows, AWindowRegionLimitsHitTesting) {
    HeadlessApp app;
    // A stand-in for the graphics core's regions: a region handle points at a rectangle.
    TWindowRegionOps ops;
    ops.Contains = [](HRGN r, int x, int y) { return PtInRect(*reinterpret_cast<TRect*>(r), {x, y}); };
    SetWindowRegionOps(ops);
    TRect left = Rect(0, 0, 50, 100);
    HWND under = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
    HWND shaped = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
    SetWindowRgn(shaped, reinterpret_cast<HRGN>(&left), TRUE);
    EXPECT_EQ(WindowFromPoint({10, 10}), shaped);
    EXPECT_EQ(WindowFromPoint({80, 10}), under);
    SetWindowRgn(shaped, nullptr, TRUE);
    SetWindowRegionOps({});
    EXPECT_EQ(WindowFromPoint({80, 10}), shaped);
}

TEST(Windows, FocusMovesWithMessagesAndLeavesADisabledWindow) {
    HeadlessApp app;
    std::vector<String> log;
    auto logger = [&](const char* name) {
        return [&log, name](HWND, TMessage& m) {
            if (m.Msg == WM_SETFOCUS) log.push_back(String("set ") + name);
            if (m.Msg == WM_KILLFOCUS) log.push_back(String("kill ") + name);
            return false;
        };
    };
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
    HWND a = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), top, logger("a"));
    HWND b = Make(WS_CHILD | WS_VISIBLE, Bounds(20, 0, 10, 10), top, logger("b"));
    SetFocus(a);
    log.clear();
    SetFocus(b);
    EXPECT_EQ(log, (std::vector<String>{"kill a", "set b"}));
    EXPECT_EQ(GetActiveWindow(), top);

    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(b), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);  // a disabled window takes no keyboard input
}

// Switching a window off tells it WM_ENABLE; before that WM_CANCELMODE ends a press or a
// drag, which only a window in sight or one while the mouse is held can be in. A switch
// that changes nothing tells nothing.
TEST(Windows, EnablingTellsTheWindowAndCancelsModesWhereThereCanBeOne) {
    struct Case {
        const char* Name;
        bool Shown;
        bool MouseHeld;
        std::vector<String> Expected;
    };
    const Case cases[] = {
        {"in sight", true, false, {"cancel", "enable 0", "enable 1"}},
        {"out of sight", false, false, {"enable 0", "enable 1"}},
        {"out of sight, the mouse held elsewhere", false, true, {"cancel", "enable 0", "enable 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HeadlessApp app;
        std::vector<String> log;
        auto logger = [&log](HWND, TMessage& m) {
            if (m.Msg == WM_CANCELMODE) log.push_back("cancel");
            if (m.Msg == WM_ENABLE) log.push_back(String("enable ") + (m.WParam ? "1" : "0"));
            return false;
        };
        HWND top = Make(WS_POPUP | (c.Shown ? DWORD{WS_VISIBLE} : DWORD{0}), Bounds(0, 0, 200, 200));
        HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), top, logger);
        HWND other = Make(WS_POPUP | WS_VISIBLE, Bounds(300, 0, 50, 50));
        if (c.MouseHeld) SetCapture(other);
        EnableWindow(child, FALSE);
        EXPECT_FALSE(IsWindowEnabled(child));
        EnableWindow(child, FALSE);
        EnableWindow(child, TRUE);
        EnableWindow(child, TRUE);
        EXPECT_TRUE(IsWindowEnabled(child));
        EXPECT_EQ(log, c.Expected);
        if (c.MouseHeld) ReleaseCapture();
    }
}

TEST(Windows, DestroyingAWindowTakesItsChildrenTimersAndMessages) {
    HeadlessApp app;
    std::vector<String> log;
    auto logger = [&](const char* name) {
        return [&log, name](HWND, TMessage& m) {
            if (m.Msg == WM_DESTROY) log.push_back(String("destroy ") + name);
            if (m.Msg == WM_NCDESTROY) log.push_back(String("ncdestroy ") + name);
            if (m.Msg == WM_USER || m.Msg == WM_TIMER) log.push_back(String("late ") + name);
            return false;
        };
    };
    HWND top = Make(WS_POPUP, Bounds(0, 0, 200, 200), nullptr, logger("top"));
    HWND child = Make(WS_CHILD, Bounds(0, 0, 10, 10), top, logger("child"));
    HWND owned = Make(WS_POPUP, Bounds(0, 0, 10, 10), top, logger("owned"));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    SetTimer(child, 1, 10, nullptr);
    PostMessage(top, WM_USER, 0, 0);

    ASSERT_TRUE(IsWindow(child));  // found last before it goes: not found after
    DestroyWindow(top);
    EXPECT_EQ(log, (std::vector<String>{"destroy owned", "ncdestroy owned", "destroy top", "destroy child",
                                        "ncdestroy child", "ncdestroy top"}));
    EXPECT_FALSE(IsWindow(top) || IsWindow(child) || IsWindow(owned));
    app.Advance(100);
    EXPECT_EQ(log.size(), 6u);  // no timer or posted message reaches a destroyed window
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
}

TEST(Windows, LongsTextAndPropertiesAreKeptPerWindow) {
    HeadlessApp app;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10));
    SetWindowLongPtr(w, GWL_USERDATA, 1234);
    SetWindowLongPtr(w, 8, -5);  // the class's extra bytes
    SetWindowLongPtr(w, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindowLongPtr(w, GWL_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtr(w, 8), -5);
    EXPECT_EQ(GetWindowLongPtr(w, 100), 0);  // beyond the extra bytes
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_TOOLWINDOW));

    SetWindowText(w, "Режим конфигуратора");
    EXPECT_EQ(GetWindowTextString(w), "Режим конфигуратора");
    char small[6];
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 5);

    int data = 0;
    const HANDLE stored = reinterpret_cast<HANDLE>(&data);
    SetProp(w, "ZevHook", stored);
    EXPECT_EQ(GetProp(w, "ZEVHOOK"), stored);
    EXPECT_EQ(RemoveProp(w, "zevhook"), stored);
    EXPECT_EQ(GetProp(w, "ZevHook"), 0);
}

TEST(Windows, InvalidationGivesOnePaintPerWindowParentsFirst) {
    HeadlessApp app;
    std::vector<String> painted;
    TRect parentPaint;
    bool erased = false;
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(0, 0, 200, 200), nullptr,
                    [&](HWND h, TMessage& m) {
                        if (m.Msg == WM_ERASEBKGND) erased = true;
                        if (m.Msg != WM_PAINT) return false;
                        PAINTSTRUCT ps;
                        BeginPaint(h, &ps);
                        parentPaint = ps.rcPaint;
                        EndPaint(h, &ps);
                        painted.push_back("top");
                        return true;
                    });
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(50, 50, 20, 20), top, [&](HWND h, TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        painted.push_back("child");
        return true;
    });
    HWND hidden = Make(WS_CHILD, Bounds(0, 0, 20, 20), top);
    app.RunUntilIdle();
    EXPECT_EQ(painted, (std::vector<String>{"top", "child"}));

    painted.clear();
    erased = false;
    TRect a = Rect(0, 0, 10, 10), b = Rect(30, 30, 40, 45);
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(child, nullptr, FALSE);
    InvalidateRect(top, &b, FALSE);
    InvalidateRect(hidden, nullptr, TRUE);
    TRect waiting;
    EXPECT_TRUE(GetUpdateRect(top, &waiting, FALSE));
    EXPECT_EQ(waiting, Rect(0, 0, 40, 45));
    app.RunUntilIdle();
    EXPECT_EQ(painted, (std::vector<String>{"top", "child"}));
    EXPECT_EQ(parentPaint, Rect(0, 0, 40, 45));
    EXPECT_FALSE(erased);
    EXPECT_FALSE(GetUpdateRect(top, &waiting, FALSE));

    InvalidateRect(top, nullptr, TRUE);
    app.RunUntilIdle();
    EXPECT_TRUE(erased);
    EXPECT_EQ(painted.back(), "top");  // the clip-children parent does not repaint the child
}

TEST(Windows, TopLevelWindowsHaveASurfaceOfTheirClientSize) {
    HeadlessApp app;
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 200));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 50, 50), top);
    TRect client;
    GetClientRect(top, &client);
    TPixelSurface* s = WindowSurface(top);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, client.Width());
    EXPECT_EQ(s->Height, client.Height());
    EXPECT_EQ(WindowSurface(child), nullptr);

    TPaintTarget t;
    ASSERT_TRUE(GetPaintTarget(child, &t));
    EXPECT_EQ(t.Surface, s);
    EXPECT_EQ(t.Origin, Point(10, 20));
    SetWindowPos(child, nullptr, client.Width() - 20, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(GetPaintTarget(child, &t));
    EXPECT_EQ(t.Clip, Rect(client.Width() - 20, 0, client.Width(), 50));  // cut at the parent's edge

    SetWindowPos(top, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(top, &client);
    EXPECT_EQ(WindowSurface(top)->Width, client.Width());
}

TEST(Windows, AHiddenWindowHasNoPixelsUntilItShows) {
    HeadlessApp app;
    HWND top = Make(WS_OVERLAPPEDWINDOW, Bounds(0, 0, 1028, 773));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 200, 50), top);
    SetWindowPos(top, nullptr, 0, 0, 1040, 780, SWP_NOMOVE | SWP_NOZORDER);

    // Text is measured on the hidden window as on a shown one, without its pixels.
    for (HWND h : {top, child}) {
        HDC dc = GetDC(h);
        ASSERT_NE(dc, nullptr);
        TSize size{};
        const String text = "Чтение";
        EXPECT_TRUE(GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size));
        EXPECT_GT(size.cx, 0);
        EXPECT_GT(size.cy, 0);
        TRect box;
        EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);  // nothing drawn on it is seen
        ReleaseDC(h, dc);
    }
    EXPECT_EQ(wintable::Find(top)->Surface, nullptr);

    ShowWindow(top, SW_SHOWNA);
    TRect client;
    GetClientRect(top, &client);
    TPixelSurface* s = WindowSurface(top);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, client.Width());
    EXPECT_EQ(s->Height, client.Height());
}

TEST(Windows, PaintsGoParentsFirstThenBottomUpAndSkipWindowsHiddenOrGoneMeanwhile) {
    HeadlessApp app;
    std::vector<String> painted;
    auto painter = [&](const char* name) {
        return [&painted, name](HWND h, TMessage& m) {
            if (m.Msg != WM_PAINT) return false;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            painted.push_back(name);
            return true;
        };
    };
    HWND lower = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, painter("lower"));
    HWND upper = Make(WS_POPUP | WS_VISIBLE, Bounds(50, 50, 100, 100), nullptr, painter("upper"));
    HWND back = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 20, 20), upper, painter("back"));
    HWND front = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 20, 20), upper, painter("front"));
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND goner = Make(WS_CHILD | WS_VISIBLE, Bounds(40, 40, 20, 20), lower, painter("goner"));
    HWND hider = Make(WS_CHILD | WS_VISIBLE, Bounds(60, 60, 20, 20), lower, painter("hider"));
    app.RunUntilIdle();

    painted.clear();
    for (HWND h : {front, goner, upper, hider, back, lower}) InvalidateRect(h, nullptr, FALSE);
    DestroyWindow(goner);
    ShowWindow(hider, SW_HIDE);
    app.RunUntilIdle();
    // "lower" paints once more for the child that went from it.
    EXPECT_EQ(painted, (std::vector<String>{"lower", "upper", "back", "front"}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST(Windows, AWindowInvalidatedAgainAfterAnyKindOfPaintIsPaintedAgain) {
    HeadlessApp app;
    int paints = 0;
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        ++paints;
        return true;
    });
    app.RunUntilIdle();
    const TRect cell = Rect(10, 10, 20, 20);
    // Each way a waiting window can stop waiting, then a new invalidation: one more paint.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"painted by the loop", [&] { app.RunUntilIdle(); }},
        {"painted at once", [&] { UpdateWindow(top); }},
        {"validated", [&] { ValidateRect(top, nullptr); }},
        {"hidden and shown", [&] {
             ShowWindow(top, SW_HIDE);
             app.RunUntilIdle();
             ShowWindow(top, SW_SHOWNA);
             app.RunUntilIdle();
         }},
    };
    for (const auto& [way, stop] : ways) {
        SCOPED_TRACE(way);
        InvalidateRect(top, &cell, FALSE);
        stop();
        paints = 0;
        InvalidateRect(top, &cell, FALSE);
        app.RunUntilIdle();
        EXPECT_EQ(paints, 1);
    }
}

TEST(Windows, MovingAScrollBarDrawsTheBarAndLeavesTheClientAreaAsItIs) {
    HeadlessApp app;
    std::vector<String> painted;
    TRect clientPaint;
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
    HWND list = Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL, Bounds(10, 10, 120, 120), top, [&](HWND h, TMessage& m) {
        if (m.Msg == WM_NCPAINT) painted.push_back("frame");
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        clientPaint = ps.rcPaint;
        EndPaint(h, &ps);
        painted.push_back("client");
        return true;
    });
    SetScrollRange(list, SB_VERT, 0, 100, FALSE);
    app.RunUntilIdle();
    painted.clear();
    SetScrollPos(list, SB_VERT, 40, TRUE);
    TRect waiting{1, 1, 2, 2};
    GetUpdateRect(list, &waiting, FALSE);
    EXPECT_TRUE(IsRectEmpty(waiting));
    app.RunUntilIdle();
    EXPECT_EQ(painted, (std::vector<String>{"frame", "client"}));
    EXPECT_TRUE(IsRectEmpty(clientPaint));
}

// A scroll bar sets every pixel of its rectangle whatever lay there before: its track
// wherever the arrows and the thumb leave it, with the thumb at either end or between,
// on a bar with no thumb, and on one too short for whole arrows.
TEST(Windows, AScrollBarSetsEveryPixelOfItsRectangle) {
    HeadlessApp app;
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 300, 200));
    HWND tall = Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL, Bounds(10, 10, 120, 150), top);
    HWND wide = Make(WS_CHILD | WS_VISIBLE | WS_HSCROLL, Bounds(140, 10, 150, 60), top);
    HWND stub = Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL, Bounds(140, 100, 60, 21), top);
    app.RunUntilIdle();
    struct TCase {
        HWND Window;
        int Bar, Max, Pos;
        bool Disabled;
    };
    const TCase cases[] = {{tall, SB_VERT, 100, 0, false},  {tall, SB_VERT, 100, 40, false},
                           {tall, SB_VERT, 100, 100, false}, {tall, SB_VERT, 100, 40, true},
                           {wide, SB_HORZ, 10, 3, false},    {wide, SB_HORZ, 10, 10, false},
                           {stub, SB_VERT, 100, 50, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Max << " " << c.Pos << (c.Disabled ? " disabled" : ""));
        SetScrollRange(c.Window, c.Bar, 0, c.Max, FALSE);
        SetScrollPos(c.Window, c.Bar, c.Pos, FALSE);
        EnableScrollBar(c.Window, c.Bar, c.Disabled ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
        const TRect bar = ScrollBarRect(c.Window, c.Bar);
        ASSERT_FALSE(IsRectEmpty(bar));
        // The bar drawn over two different colours comes out the same.
        std::vector<COLORREF> seen[2];
        for (int k = 0; k < 2; ++k) {
            HDC dc = GetWindowDC(c.Window);
            HBRUSH under = CreateSolidBrush(k == 0 ? RGB(255, 0, 255) : RGB(0, 255, 0));
            FillRect(dc, &bar, under);
            DeleteObject(reinterpret_cast<HGDIOBJ>(under));
            SendMessage(c.Window, WM_NCPAINT, 1, 0);
            for (int y = bar.Top; y < bar.Bottom; ++y)
                for (int x = bar.Left; x < bar.Right; ++x) seen[k].push_back(GetPixel(dc, x, y));
            ReleaseDC(c.Window, dc);
        }
        EXPECT_EQ(seen[0], seen[1]);
    }
}

namespace {
// A window procedure that paints the whole client area in the colour Colour gives at
// the time of the paint.
testwin::THandler ClientFiller(std::function<COLORREF()> Colour) {
    return [Colour](HWND h, TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        TRect all;
        GetClientRect(h, &all);
        HBRUSH b = CreateSolidBrush(Colour());
        FillRect(ps.hdc, &all, b);
        DeleteObject(reinterpret_cast<HGDIOBJ>(b));
        EndPaint(h, &ps);
        return true;
    };
}
}  // namespace

// Rectangles invalidated apart wait apart: a paint draws them and leaves what lies
// between as it is; validating one leaves the other; a scroll moves both.
TEST(Windows, RectanglesWaitingApartArePaintedApart) {
    HeadlessApp app;
    COLORREF colour = RGB(255, 0, 0);
    TRect paintBox;
    // Each paint fills the whole client area with the colour of the moment: only what
    // the paint may touch takes it.
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 100), nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        paintBox = ps.rcPaint;
        const TRect all = Rect(0, 0, 200, 100);
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(ps.hdc, &all, b);
        DeleteObject(reinterpret_cast<HGDIOBJ>(b));
        EndPaint(h, &ps);
        return true;
    });
    app.RunUntilIdle();
    auto colourAt = [&](int x, int y) { return PixelToColorRef(app.Pixel(top, x, y)); };
    ASSERT_EQ(colourAt(90, 15), RGB(255, 0, 0));

    const TRect left = Rect(10, 10, 30, 20), right = Rect(150, 10, 170, 20);
    colour = RGB(0, 255, 0);
    InvalidateRect(top, &left, FALSE);
    InvalidateRect(top, &right, FALSE);
    TRect waiting;
    EXPECT_TRUE(GetUpdateRect(top, &waiting, FALSE));
    EXPECT_EQ(waiting, Rect(10, 10, 170, 20));
    app.RunUntilIdle();
    EXPECT_EQ(paintBox, Rect(10, 10, 170, 20));
    EXPECT_EQ(colourAt(20, 15), RGB(0, 255, 0));
    EXPECT_EQ(colourAt(160, 15), RGB(0, 255, 0));
    EXPECT_EQ(colourAt(90, 15), RGB(255, 0, 0));  // between them
    EXPECT_EQ(colourAt(30, 15), RGB(255, 0, 0));  // just right of the left one

    colour = RGB(0, 0, 255);
    InvalidateRect(top, &left, FALSE);
    InvalidateRect(top, &right, FALSE);
    ValidateRect(top, &left);
    EXPECT_TRUE(GetUpdateRect(top, &waiting, FALSE));
    EXPECT_EQ(waiting, right);
    app.RunUntilIdle();
    EXPECT_EQ(colourAt(20, 15), RGB(0, 255, 0));
    EXPECT_EQ(colourAt(160, 15), RGB(0, 0, 255));
    // A rectangle that covers neither of them whole takes nothing off.
    const TRect part = Rect(10, 10, 20, 20);
    InvalidateRect(top, &left, FALSE);
    InvalidateRect(top, &right, FALSE);
    ValidateRect(top, &part);
    EXPECT_TRUE(GetUpdateRect(top, &waiting, FALSE));
    EXPECT_EQ(waiting, Rect(10, 10, 170, 20));
    ValidateRect(top, nullptr);

    // Scrolled down by 30 the waiting rectangles go along; the strip uncovered at the top
    // waits too, and what lies between them below it keeps its moved pixels.
    colour = RGB(255, 255, 0);
    InvalidateRect(top, &left, FALSE);
    InvalidateRect(top, &right, FALSE);
    ScrollWindow(top, 0, 30, nullptr, nullptr);
    EXPECT_TRUE(GetUpdateRect(top, &waiting, FALSE));
    EXPECT_EQ(waiting, Rect(0, 0, 200, 50));
    app.RunUntilIdle();
    EXPECT_EQ(colourAt(20, 45), RGB(255, 255, 0));
    EXPECT_EQ(colourAt(160, 45), RGB(255, 255, 0));
    EXPECT_EQ(colourAt(90, 5), RGB(255, 255, 0));
    EXPECT_EQ(colourAt(90, 45), RGB(255, 0, 0));  // moved from (90, 15), not painted
}

// A paint of rectangles waiting apart keeps off what lies between them and off the child
// windows over them alike.
TEST(Windows, RectanglesWaitingApartKeepOffTheChildWindowsOverThem) {
    HeadlessApp app;
    COLORREF colour = RGB(255, 0, 0);
    const COLORREF childColour = RGB(0, 0, 255);
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(0, 0, 200, 100), nullptr,
                    ClientFiller([&] { return colour; }));
    Make(WS_CHILD | WS_VISIBLE, Bounds(20, 5, 30, 30), top,  // over the left rectangle's right half
         ClientFiller([&] { return childColour; }));
    app.RunUntilIdle();
    auto colourAt = [&](int x, int y) { return PixelToColorRef(app.Pixel(top, x, y)); };
    ASSERT_EQ(colourAt(25, 15), childColour);

    colour = RGB(0, 255, 0);
    const TRect left = Rect(10, 10, 40, 20), right = Rect(150, 10, 170, 20);
    InvalidateRect(top, &left, FALSE);
    InvalidateRect(top, &right, FALSE);
    app.RunUntilIdle();
    EXPECT_EQ(colourAt(15, 15), RGB(0, 255, 0));   // the left one, beside the child
    EXPECT_EQ(colourAt(25, 15), childColour);      // the child over it
    EXPECT_EQ(colourAt(160, 15), RGB(0, 255, 0));  // the right one
    EXPECT_EQ(colourAt(90, 15), RGB(255, 0, 0));   // between them
    EXPECT_EQ(colourAt(15, 25), RGB(255, 0, 0));   // below the left one
}

// A window that shrinks or hides shows again what it covered: a sibling's children
// beneath it paint again, frames too, even where the sibling and the parent clip their
// children (a drop-down list closing over a group of controls).
TEST(Windows, WhatAShrinkingOrHiddenWindowCoveredPaintsAgainAtEveryDepth) {
    HeadlessApp app;
    auto filler = [](COLORREF colour) { return ClientFiller([colour] { return colour; }); };
    const COLORREF grey = RGB(128, 128, 128), blue = RGB(0, 0, 255), green = RGB(0, 255, 0), white = RGB(255, 255, 255);
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(0, 0, 300, 200), nullptr, filler(grey));
    HWND group = Make(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(10, 10, 200, 150), top, filler(blue));
    Make(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(20, 20, 100, 40), group, filler(green));
    HWND list = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 250, 120), top, filler(white));
    app.RunUntilIdle();
    auto colourAt = [&](int x, int y) { return PixelToColorRef(app.Pixel(top, x, y)); };
    ASSERT_EQ(colourAt(60, 50), white);  // the list covers the button (30..130, 30..70)

    SetWindowPos(list, nullptr, 0, 0, 250, 50, SWP_NOMOVE | SWP_NOZORDER);  // one step of its closing
    app.RunUntilIdle();
    EXPECT_EQ(colourAt(60, 45), white);
    EXPECT_EQ(colourAt(60, 60), green);
    EXPECT_EQ(colourAt(30, 60), RGB(0, 0, 0));  // the button's border
    EXPECT_EQ(colourAt(60, 100), blue);

    ShowWindow(list, SW_HIDE);
    app.RunUntilIdle();
    EXPECT_EQ(colourAt(60, 45), green);
    EXPECT_EQ(colourAt(60, 30), RGB(0, 0, 0));
    EXPECT_EQ(colourAt(5, 5), grey);
    EXPECT_EQ(colourAt(220, 100), grey);
}

// A rectangle marked again while it waits to be painted: the window paints once, and
// erases when a later marking asks it to; a child under a parent that does not clip it,
// painted meanwhile, paints again after its parent.
TEST(Windows, ARectangleMarkedAgainWhileItWaitsPaintsWhatTheMarkingsAskFor) {
    HeadlessApp app;
    std::vector<String> painted;
    TRect soloPaint;
    bool erased = false;
    auto paintAs = [&](const char* Name) {
        return [&, Name](HWND h, TMessage& m) {
            if (m.Msg == WM_ERASEBKGND) erased = true;
            if (m.Msg != WM_PAINT) return false;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            soloPaint = ps.rcPaint;
            EndPaint(h, &ps);
            painted.push_back(Name);
            return true;
        };
    };
    HWND solo = Make(WS_POPUP | WS_VISIBLE, Bounds(300, 0, 200, 200), nullptr, paintAs("solo"));
    app.RunUntilIdle();
    const TRect whole = Rect(0, 0, 200, 200), part = Rect(10, 10, 30, 30);
    for (const bool eraseLast : {false, true}) {
        SCOPED_TRACE(eraseLast);
        painted.clear();
        erased = false;
        InvalidateRect(solo, &whole, FALSE);
        InvalidateRect(solo, &part, FALSE);
        InvalidateRect(solo, &part, eraseLast);
        app.RunUntilIdle();
        EXPECT_EQ(painted, (std::vector<String>{"solo"}));
        EXPECT_EQ(soloPaint, whole);
        EXPECT_EQ(erased, eraseLast);
    }

    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200), nullptr, paintAs("top"));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(50, 50, 20, 20), top, paintAs("child"));
    app.RunUntilIdle();
    painted.clear();
    const TRect overChild = Rect(40, 40, 80, 80);
    InvalidateRect(top, &overChild, FALSE);
    UpdateWindow(child);  // the child paints alone; its parent still waits
    InvalidateRect(top, &overChild, FALSE);
    app.RunUntilIdle();
    EXPECT_EQ(painted, (std::vector<String>{"child", "top", "child"}));
}
