// The pointer the program moves and confines: SetCursorPos moves it, ClipCursor keeps
// it and the pointer input inside a rectangle until it is freed.
#include <gtest/gtest.h>

#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"

using testwin::Make;

TEST(Pointer, AConfinedPointerStaysOnTheRectanglesEdgeUntilFreed) {
    HeadlessApp app;
    std::vector<TPoint> moves;
    HWND w = Make(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 400, 300), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_MOUSEMOVE) moves.push_back(LParamToPoint(m.LParam));
        return false;
    });
    app.RunUntilIdle();
    const TRect clip = Bounds(200, 150, 100, 80);  // screen coordinates, inside the window
    ASSERT_TRUE(ClipCursor(&clip));
    TRect got;
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got, clip);
    TPoint at;
    GetCursorPos(&at);
    EXPECT_TRUE(PtInRect(clip, at)) << "confining brings the pointer inside at once";

    // A move beyond the rectangle (left of and below it) stops on its edges.
    moves.clear();
    app.MouseMove(w, {20, 250});  // client (20, 250) is screen (120, 350)
    GetCursorPos(&at);
    EXPECT_EQ(at, (TPoint{200, 229}));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (TPoint{100, 129}));
    SetCursorPos(500, 20);
    GetCursorPos(&at);
    EXPECT_EQ(at, (TPoint{299, 150}));

    ClipCursor(nullptr);
    app.MouseMove(w, {20, 250});
    GetCursorPos(&at);
    EXPECT_EQ(at, (TPoint{120, 350}));
    EXPECT_EQ(moves.back(), (TPoint{20, 250}));
    SetCursorPos(10, 10);
    GetCursorPos(&at);
    EXPECT_EQ(at, (TPoint{10, 10}));
}
