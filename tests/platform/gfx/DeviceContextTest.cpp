#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GfxTestSupport.h"

namespace {
// Two separate rectangles: (2,2)-(8,8) and (12,12)-(18,18).
HRGN TwoRects() {
    HRGN a = CreateRectRgn(2, 2, 8, 8), b = CreateRectRgn(12, 12, 18, 18);
    CombineRgn(a, a, b, RGN_OR);
    DeleteObject(b);
    return a;
}
bool InTwoRects(int x, int y) {
    return (x >= 2 && x < 8 && y >= 2 && y < 8) || (x >= 12 && x < 18 && y >= 12 && y < 18);
}

struct Primitive {
    const char* Name;
    std::function<void(HDC)> Draw;
};
}  // namespace

class ClipConfines : public ::testing::TestWithParam<Primitive> {};

TEST_P(ClipConfines, EveryPixelDrawnLiesInTheClipRegion) {
    TestSurface s(20, 20);
    HRGN clip = TwoRects();
    SelectClipRgn(s.DC, clip);
    DeleteObject(clip);  // the device context keeps its own copy
    SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
    GetParam().Draw(s.DC);
    int inside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            if (!InTwoRects(x, y)) ASSERT_TRUE(s.IsWhite(x, y)) << GetParam().Name << "\n" << s.Picture();
            else inside += !s.IsWhite(x, y);
        }
    EXPECT_GT(inside, 0) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, ClipConfines,
    ::testing::Values(
        Primitive{"Rectangle", [](HDC dc) { Rectangle(dc, 0, 0, 20, 20); }},
        Primitive{"Ellipse", [](HDC dc) { Ellipse(dc, 0, 0, 20, 20); }},
        Primitive{"RoundRect", [](HDC dc) { RoundRect(dc, 0, 0, 20, 20, 6, 6); }},
        Primitive{"Line", [](HDC dc) { MoveToEx(dc, 0, 0, nullptr); LineTo(dc, 20, 20); }},
        Primitive{"Polygon", [](HDC dc) { TPoint p[] = {{0, 0}, {20, 0}, {0, 20}}; Polygon(dc, p, 3); }},
        Primitive{"Pie", [](HDC dc) { Pie(dc, 0, 0, 20, 20, 20, 0, 0, 20); }},
        Primitive{"FillRect", [](HDC dc) { TRect r = Rect(0, 0, 20, 20); FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH)); }},
        Primitive{"FillRectDeferred", [](HDC dc) {
            TRect r = Rect(0, 0, 20, 20);
            FillRectDeferred(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
            MakePendingFill(dc);
        }},
        Primitive{"PatBlt", [](HDC dc) { PatBlt(dc, 0, 0, 20, 20, BLACKNESS); }},
        Primitive{"SetPixel", [](HDC dc) { for (int i = 0; i < 20; ++i) SetPixel(dc, i, i, 0); }},
        Primitive{"FloodFill", [](HDC dc) { ExtFloodFill(dc, 3, 3, RGB(255, 255, 255), FLOODFILLSURFACE); }},
        Primitive{"FocusRect", [](HDC dc) { TRect r = Rect(3, 3, 17, 17); DrawFocusRect(dc, &r); }},
        Primitive{"ThickLine", [](HDC dc) {
            SelectTemp(dc, CreatePen(PS_SOLID, 5, 0));
            MoveToEx(dc, 0, 10, nullptr);
            LineTo(dc, 20, 10);
            MoveToEx(dc, 15, 0, nullptr);
            LineTo(dc, 15, 20);
        }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A deferred fill followed by an opaque text gives the pixels of the fill made at once,
// whether the text covers the fill or only part of it, with or without a clip region.
TEST(DeferredFill, UnderAnOpaqueTextGivesThePixelsOfAFillMadeAtOnce) {
    struct TCase {
        const char* Name;
        TRect Fill, Text;
        bool Clipped;
    };
    const TCase cases[] = {
        {"text over all of it", Rect(2, 2, 38, 18), Rect(2, 2, 38, 18), false},
        {"text over part of it", Rect(0, 0, 40, 20), Rect(4, 3, 30, 17), false},
        {"clip region", Rect(0, 0, 40, 20), Rect(0, 0, 40, 20), true},
    };
    for (const TCase& c : cases) {
        auto draw = [&](HDC dc, bool deferred) {
            if (c.Clipped) {
                HRGN clip = TwoRects();
                SelectClipRgn(dc, clip);
                DeleteObject(clip);
            }
            HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
            if (deferred) FillRectDeferred(dc, &c.Fill, brush);
            else FillRect(dc, &c.Fill, brush);
            DeleteObject(brush);
            SetBkColor(dc, RGB(10, 20, 30));
            SetTextColor(dc, RGB(250, 250, 0));
            ExtTextOut(dc, c.Text.Left, c.Text.Top, ETO_OPAQUE | ETO_CLIPPED, &c.Text, "Wg", 2, nullptr);
            MakePendingFill(dc);
        };
        TestSurface atOnce(40, 20), deferred(40, 20);
        draw(atOnce.DC, false);
        draw(deferred.DC, true);
        EXPECT_EQ(deferred.Pixels.Pixels, atOnce.Pixels.Pixels) << c.Name;
    }
}

// The fill is made before anything else of the thread draws on the surface, through
// any device context: what is drawn after it stays on top.
TEST(DeferredFill, ComesBeforeDrawingThroughAnotherContext) {
    TestSurface s(10, 10);
    HDC other = CreateSurfaceDC(&s.Pixels);
    TRect all = Rect(0, 0, 10, 10);
    FillRectDeferred(s.DC, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetPixel(other, 5, 5, RGB(255, 0, 0));
    MakePendingFill(s.DC);
    EXPECT_EQ(s.At(5, 5), 0xFF0000u);
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.CountNot(0), 1);
    DeleteDC(other);
}

// A part taken out of a pending fill is left to the taker: the rest is still made when
// the surface is drawn on, and a second take of the same part finds nothing there.
TEST(DeferredFill, TakenPartIsLeftOutOfTheFill) {
    TestSurface s(20, 20);
    TRect all = Rect(0, 0, 20, 20);
    FillRectDeferred(s.DC, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    std::uint32_t pixel = 0;
    ASSERT_TRUE(s.DC->TakePendingFill(Rect(5, 5, 15, 15), pixel));
    EXPECT_EQ(pixel & 0xFFFFFF, 0u);
    EXPECT_FALSE(s.DC->TakePendingFill(Rect(6, 6, 14, 14), pixel));
    SetPixel(s.DC, 10, 10, RGB(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool taken = x >= 5 && x < 15 && y >= 5 && y < 15;
            const std::uint32_t want = x == 10 && y == 10 ? 0xFF0000u : taken ? 0xFFFFFFu : 0u;
            ASSERT_EQ(s.At(x, y), want) << x << "," << y << "\n" << s.Picture();
        }
    // All of it taken: nothing is pending any more.
    FillRectDeferred(s.DC, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(s.DC->TakePendingFill(Rect(-5, -5, 25, 25), pixel));
    EXPECT_FALSE(s.DC->TakePendingFill(all, pixel));
}

// Leaving several rectangles out at once gives the clip one ExcludeClipRect after
// another gives, with the window origin moved too.
TEST(DeviceContext, ExcludeClipRectsIsExcludeClipRectForEach) {
    const std::vector<TRect> rects = {Rect(1, 1, 6, 6), Rect(4, 4, 12, 9), Rect(15, 0, 18, 20), Rect(3, 3, 3, 9)};
    TestSurface one(20, 20), all(20, 20);
    for (HDC dc : {one.DC, all.DC}) {
        IntersectClipRect(dc, 0, 0, 19, 19);
        SetWindowOrgEx(dc, 2, 1, nullptr);
    }
    for (const TRect& r : rects) ExcludeClipRect(one.DC, r.Left, r.Top, r.Right, r.Bottom);
    ExcludeClipRects(all.DC, rects);
    HRGN a = CreateRectRgn(0, 0, 0, 0), b = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(one.DC, a), 1);
    ASSERT_EQ(GetClipRgn(all.DC, b), 1);
    EXPECT_TRUE(EqualRgn(a, b));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(DeviceContext, RestoreDCBringsBackTheClipAndTheState) {
    TestSurface s(20, 20);
    HRGN clip = TwoRects();
    SelectClipRgn(s.DC, clip);
    int level = SaveDC(s.DC);
    EXPECT_EQ(level, 1);
    IntersectClipRect(s.DC, 0, 0, 5, 5);
    SetTextColor(s.DC, RGB(1, 2, 3));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(s.DC, red);
    TRect box;
    EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(2, 2, 5, 5));

    ASSERT_TRUE(RestoreDC(s.DC, -1));
    EXPECT_EQ(GetClipBox(s.DC, &box), COMPLEXREGION);
    EXPECT_EQ(box, Rect(2, 2, 18, 18));
    EXPECT_EQ(GetTextColor(s.DC), 0u);
    EXPECT_EQ(GetCurrentObject(s.DC, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(s.DC, -1));  // nothing saved any more

    SelectClipRgn(s.DC, nullptr);
    EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(0, 0, 20, 20));
    ExcludeClipRect(s.DC, 0, 0, 10, 20);
    GetClipBox(s.DC, &box);
    EXPECT_EQ(box, Rect(10, 0, 20, 20));
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(s.DC, got), 1);
    EXPECT_TRUE(PtInRegion(got, 15, 5));
    DeleteObject(got);
    DeleteObject(clip);
    DeleteObject(red);
}

// A context keeps what it worked out of its clip while nothing changes it, but not past
// a surface grown under it, nor past a clip narrowed and given back.
TEST(DeviceContext, TheClipFollowsTheSurfaceAndTheSavedStates) {
    TestSurface s(20, 20);
    TRect box;
    GetClipBox(s.DC, &box);
    EXPECT_EQ(box, Rect(0, 0, 20, 20));
    s.Pixels.Resize(30, 25);
    SelectClipRgn(s.DC, nullptr);
    GetClipBox(s.DC, &box);
    EXPECT_EQ(box, Rect(0, 0, 30, 25));
    for (int i = 0; i < 3; ++i) {
        SaveDC(s.DC);
        IntersectClipRect(s.DC, i, i, 10 + i, 10);
        GetClipBox(s.DC, &box);
        EXPECT_EQ(box, Rect(i, i, 10 + i, 10));
        RestoreDC(s.DC, -1);
        GetClipBox(s.DC, &box);
        EXPECT_EQ(box, Rect(0, 0, 30, 25));
    }
    SetPixel(s.DC, 29, 24, RGB(0, 0, 0));
    EXPECT_EQ(s.At(29, 24), 0u);
}

TEST(DeviceContext, LoMetricMapsTenthsOfAMillimetreWithYUpwards) {
    TestSurface s(100, 100);
    EXPECT_EQ(SetMapMode(s.DC, MM_LOMETRIC), MM_TEXT);
    TPoint p[] = {{100, -100}, {0, 0}};
    LPtoDP(s.DC, p, 2);
    EXPECT_EQ(p[0], Point(38, 38));
    EXPECT_EQ(p[1], Point(0, 0));
    DPtoLP(s.DC, p, 1);
    EXPECT_NEAR(p[0].X, 100, 2);
    EXPECT_NEAR(p[0].Y, -100, 2);

    // A rectangle 100 units wide and high lands 38 pixels from the top-left corner.
    SetViewportOrgEx(s.DC, 10, 10, nullptr);
    SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
    SelectObject(s.DC, GetStockObject(NULL_PEN));
    Rectangle(s.DC, 0, 0, 100, -100);
    EXPECT_FALSE(s.IsWhite(10, 10));
    EXPECT_FALSE(s.IsWhite(46, 46));
    EXPECT_TRUE(s.IsWhite(48, 48));
    EXPECT_EQ(GetDeviceCaps(s.DC, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(s.DC, BITSPIXEL) * GetDeviceCaps(s.DC, PLANES), 32);
    EXPECT_TRUE(GetDeviceCaps(s.DC, RASTERCAPS) & RC_STRETCHBLT);

    // The clip box keeps the mapping's direction: its bottom is the page's lowest y.
    SetViewportOrgEx(s.DC, 0, 0, nullptr);
    TRect box;
    GetClipBox(s.DC, &box);
    EXPECT_EQ(box.Top, 0);
    EXPECT_NEAR(box.Bottom, -265, 1);   // 100 pixels at 96 per inch
    EXPECT_NEAR(box.Right, 265, 1);

    SetMapMode(s.DC, MM_ANISOTROPIC);
    SetWindowExtEx(s.DC, 10, 10, nullptr);
    SetViewportExtEx(s.DC, 20, 30, nullptr);
    SetViewportOrgEx(s.DC, 0, 0, nullptr);
    TPoint q{5, 5};
    LPtoDP(s.DC, &q, 1);
    EXPECT_EQ(q, Point(10, 15));
}

TEST(DeviceContext, SelectObjectSwapsByKindAndDeletingASelectedObjectWaits) {
    TestSurface s(10, 10);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(s.DC, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(s.DC, brush), GetStockObject(WHITE_BRUSH));
    LOGPEN lp;
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, DWORD(PS_DASH));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
    EXPECT_EQ(GetObjectType(pen), unsigned(OBJ_PEN));

    // Deleted while selected: still drawn with, freed when swapped out (the address
    // sanitizer reports a use after free otherwise).
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    SelectObject(s.DC, GetStockObject(NULL_PEN));
    Rectangle(s.DC, 0, 0, 5, 5);
    EXPECT_EQ(s.At(1, 1), 0x040506u);
    SelectObject(s.DC, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), unsigned(OBJ_BRUSH));

    // DC brush and pen follow their colours.
    SelectObject(s.DC, GetStockObject(DC_BRUSH));
    SetDCBrushColor(s.DC, RGB(9, 8, 7));
    PatBlt(s.DC, 0, 0, 10, 10, PATCOPY);
    EXPECT_EQ(s.At(9, 9), 0x090807u);
}

TEST(DeviceContext, MemoryDCsAndWindowOrigins) {
    TPixelSurface back(30, 30);
    // A child window at (10, 10) of size 8 x 8 on its parent's surface.
    HDC child = CreateSurfaceDC(&back, {10, 10}, Rect(10, 10, 18, 18));
    SelectObject(child, GetStockObject(BLACK_BRUSH));
    SelectObject(child, GetStockObject(NULL_PEN));
    Rectangle(child, -5, -5, 100, 100);
    TRect box;
    GetClipBox(child, &box);
    EXPECT_EQ(box, Rect(0, 0, 8, 8));
    EXPECT_EQ(back.At(10, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(back.At(17, 17) & 0xFFFFFF, 0u);
    EXPECT_EQ(back.At(18, 18) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(back.At(9, 9) & 0xFFFFFF, 0xFFFFFFu);
    DeleteDC(child);

    HDC mem = CreateCompatibleDC(nullptr);
    ASSERT_NE(mem, nullptr);
    EXPECT_TRUE(mem->IsMemoryDC());
    EXPECT_EQ(SetPixel(mem, 0, 0, RGB(1, 1, 1)), RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(mem, 1, 0), CLR_INVALID);
    DeleteDC(mem);
}
