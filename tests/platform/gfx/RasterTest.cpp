#include <gtest/gtest.h>

#include <vector>

#include "GfxTestSupport.h"

namespace {
void UsePen(HDC dc, int style, int width, COLORREF c) { SelectTemp(dc, CreatePen(style, width, c)); }
void UseBrush(HDC dc, HBRUSH b) { SelectTemp(dc, b); }
// Clips to Box less Hole.
void ClipWithHole(HDC dc, const TRect& Box, const TRect& Hole) {
    HRGN clip = CreateRectRgn(Box.Left, Box.Top, Box.Right, Box.Bottom);
    HRGN hole = CreateRectRgn(Hole.Left, Hole.Top, Hole.Right, Hole.Bottom);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    DeleteObject(hole);
}
}  // namespace

TEST(Raster, RectangleOutlineLeavesOutTheRightAndBottomEdge) {
    TestSurface s(10, 10);
    SelectObject(s.DC, GetStockObject(NULL_BRUSH));
    Rectangle(s.DC, 2, 2, 6, 6);
    for (int i = 2; i <= 5; ++i) {
        EXPECT_EQ(s.At(2, i), 0u);
        EXPECT_EQ(s.At(5, i), 0u);
        EXPECT_EQ(s.At(i, 2), 0u);
        EXPECT_EQ(s.At(i, 5), 0u);
        EXPECT_TRUE(s.IsWhite(6, i));
        EXPECT_TRUE(s.IsWhite(i, 6));
    }
    EXPECT_TRUE(s.IsWhite(3, 3));
    EXPECT_EQ(s.CountNot(), 12) << s.Picture();
}

TEST(Raster, RectangleWithoutPenFillsOneLessOnTheRightAndBottom) {
    TestSurface s(10, 10);
    SelectObject(s.DC, GetStockObject(NULL_PEN));
    SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
    Rectangle(s.DC, 2, 2, 6, 6);
    EXPECT_EQ(s.CountNot(), 9) << s.Picture();
    EXPECT_EQ(s.At(4, 4), 0u);
    EXPECT_TRUE(s.IsWhite(5, 5));
}

// A wide outline paints each of its pixels once: drawn inverting, it shows what it shows
// drawn in black, boxes narrower than two pens included.
TEST(Raster, WideRectangleOutlinePaintsEachPixelOnce) {
    const struct {
        int Width, Right, Bottom;
    } cases[] = {{2, 12, 10}, {3, 14, 14}, {4, 7, 15}, {5, 6, 6}, {3, 18, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        auto draw = [&](TestSurface& s, int Rop) {
            SelectObject(s.DC, GetStockObject(NULL_BRUSH));
            UsePen(s.DC, PS_SOLID, c.Width, RGB(0, 0, 0));
            SetROP2(s.DC, Rop);
            Rectangle(s.DC, 2, 2, c.Right, c.Bottom);
        };
        TestSurface black(24, 24), inverted(24, 24);
        draw(black, R2_COPYPEN);
        draw(inverted, R2_NOT);
        EXPECT_EQ(inverted.Picture(), black.Picture());
        EXPECT_GT(black.CountNot(), 0);
    }
    TestSurface s(24, 24);
    SelectObject(s.DC, GetStockObject(NULL_BRUSH));
    UsePen(s.DC, PS_SOLID, 3, RGB(0, 0, 0));
    Rectangle(s.DC, 4, 4, 20, 20);
    EXPECT_TRUE(s.IsWhite(12, 12)) << s.Picture();
    EXPECT_EQ(s.At(12, 4), 0u);
    EXPECT_EQ(s.At(4, 12), 0u);
}

TEST(Raster, LineLeavesOutItsLastPoint) {
    TestSurface s(10, 10);
    MoveToEx(s.DC, 0, 0, nullptr);
    LineTo(s.DC, 5, 0);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.At(x, 0), 0u);
    EXPECT_TRUE(s.IsWhite(5, 0));
    EXPECT_EQ(s.CountNot(), 5);
    TPoint p;
    GetCurrentPositionEx(s.DC, &p);
    EXPECT_EQ(p, Point(5, 0));
}

TEST(Raster, FillRectOfAnEmptyOrInvertedRectangleDrawsNothing) {
    TestSurface s(10, 10);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (TRect r : {Rect(3, 3, 3, 8), Rect(3, 3, 8, 3), Rect(8, 8, 2, 2), Rect(8, 2, 2, 8)}) {
        FillRect(s.DC, &r, black);
        EXPECT_EQ(s.CountNot(), 0) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
    TRect r = Rect(1, 1, 4, 3);
    FillRect(s.DC, &r, black);
    EXPECT_EQ(s.CountNot(), 6);
}

TEST(Raster, EllipseIsSymmetricAboutItsCentre) {
    for (int size : {9, 10, 15}) {
        TestSurface s(size + 2, size + 2);
        SelectObject(s.DC, GetStockObject(GRAY_BRUSH));
        Ellipse(s.DC, 0, 0, size, size);
        EXPECT_TRUE(s.IsWhite(0, 0));
        EXPECT_FALSE(s.IsWhite(size / 2, 0));           // touches the top
        EXPECT_FALSE(s.IsWhite(0, size / 2));           // and the left
        for (int y = 0; y < size + 2; ++y)
            EXPECT_TRUE(s.IsWhite(size, y) && s.IsWhite(y, size)) << s.Picture();  // not the right/bottom edge
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                ASSERT_EQ(s.At(x, y), s.At(size - 1 - x, y)) << size << "\n" << s.Picture();
                ASSERT_EQ(s.At(x, y), s.At(x, size - 1 - y)) << size << "\n" << s.Picture();
                ASSERT_EQ(s.At(x, y), s.At(y, x)) << size << "\n" << s.Picture();
            }
        EXPECT_EQ(s.At(size / 2, size / 2), Rgb(0x808080));
    }
}

TEST(Raster, PolygonWithAHoleFillsByTheFillMode) {
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const TPoint star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    for (int mode : {ALTERNATE, WINDING}) {
        TestSurface s(41, 41);
        SelectObject(s.DC, GetStockObject(NULL_PEN));
        SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(s.DC, mode);
        Polygon(s.DC, star, 5);
        EXPECT_EQ(s.IsWhite(20, 20), mode == ALTERNATE) << s.Picture();
        EXPECT_FALSE(s.IsWhite(20, 5));  // a point of the star is filled either way
    }
}

TEST(Raster, XorDrawingTwiceRestoresTheBitmap) {
    TestSurface s(40, 40);
    for (int i = 0; i < 40; ++i) s.Pixels.At(i, i) = 0xFF123456u;  // something to restore
    TPixelSurface before = s.Pixels;
    SetROP2(s.DC, R2_XORPEN);
    UsePen(s.DC, PS_SOLID, 1, RGB(255, 0, 0));
    const TPoint path[] = {{1, 1}, {30, 7}, {12, 35}, {38, 38}};
    for (int pass = 0; pass < 2; ++pass) Polyline(s.DC, path, 4);
    EXPECT_EQ(s.Pixels.Pixels, before.Pixels);

    TRect r = Rect(3, 4, 30, 22);
    DrawFocusRect(s.DC, &r);
    EXPECT_NE(s.Pixels.Pixels, before.Pixels);
    EXPECT_NE(s.At(3, 4), s.At(4, 4));  // every other pixel
    DrawFocusRect(s.DC, &r);
    EXPECT_EQ(s.Pixels.Pixels, before.Pixels);
}

// A focus rectangle cut by a clip of one rectangle inverts the dots a clip region of
// the same pixels about its outline lets through, also where dots are read again.
TEST(Raster, FocusRectCutByAClipRectangleIsCutAsByARegion) {
    TestSurface rect(40, 40), region(40, 40);
    for (TestSurface* s : {&rect, &region})
        for (int i = 0; i < 40; ++i) s->Pixels.At(i, 39 - i) = 0xFF123456u;
    IntersectClipRect(rect.DC, 0, 6, 25, 40);
    ClipWithHole(region.DC, Rect(0, 6, 25, 40), Rect(10, 10, 12, 12));  // a hole off the outline
    const TRect r = Rect(3, 4, 30, 22);
    for (TestSurface* s : {&rect, &region}) DrawFocusRect(s->DC, &r);
    EXPECT_EQ(rect.Pixels.Pixels, region.Pixels.Pixels) << rect.Picture() << "\n" << region.Picture();
    EXPECT_NE(rect.At(3, 8), rect.At(3, 9));   // dots inside the clip
    EXPECT_TRUE(rect.IsWhite(27, 21));         // none outside
}

TEST(Raster, PenStylesDrawDashesAndGapsInTheBackgroundColour) {
    TestSurface s(40, 3);
    UsePen(s.DC, PS_DOT, 1, RGB(0, 0, 0));
    SetBkMode(s.DC, TRANSPARENT);
    MoveToEx(s.DC, 0, 0, nullptr);
    LineTo(s.DC, 12, 0);
    EXPECT_EQ(s.Picture().substr(0, 12), "###...###...");
    SetBkMode(s.DC, OPAQUE);
    SetBkColor(s.DC, RGB(0, 0, 255));
    MoveToEx(s.DC, 0, 1, nullptr);
    LineTo(s.DC, 6, 1);
    EXPECT_EQ(s.At(1, 1), 0u);
    EXPECT_EQ(s.At(4, 1), 0x0000FFu);

    // A thick line covers its width across the line.
    UsePen(s.DC, PS_SOLID, 3, RGB(0, 0, 0));
    TestSurface t(20, 9);
    UsePen(t.DC, PS_SOLID, 3, RGB(0, 0, 0));
    MoveToEx(t.DC, 4, 4, nullptr);
    LineTo(t.DC, 15, 4);
    for (int y : {3, 4, 5}) EXPECT_FALSE(t.IsWhite(9, y)) << t.Picture();
    EXPECT_TRUE(t.IsWhite(9, 2));
    EXPECT_TRUE(t.IsWhite(9, 6));
}

TEST(Raster, OnePixelGeometricDashesGrowByTheirEnds) {
    // Zero-length dashes with round or square ends are dots, the gaps between their
    // starts as the style says; flat ends leave them out.
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD dots[2] = {0, 3};
    const DWORD dashes[2] = {2, 2};
    struct Case {
        DWORD Ends;
        const DWORD* Style;
        const char* Row;
    } cases[] = {{PS_ENDCAP_ROUND, dots, "#..#..#..#.."},
                 {PS_ENDCAP_SQUARE, dots, "#..#..#..#.."},
                 {PS_ENDCAP_FLAT, dots, "............"},
                 {PS_ENDCAP_ROUND, dashes, "###.###.###."},
                 {PS_ENDCAP_FLAT, dashes, "##..##..##.."}};
    for (const Case& c : cases) {
        TestSurface s(12, 1);
        SelectTemp(s.DC, ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | c.Ends, 1, &black, 2, c.Style));
        SetBkMode(s.DC, TRANSPARENT);
        MoveToEx(s.DC, 0, 0, nullptr);
        LineTo(s.DC, 12, 0);
        EXPECT_EQ(s.Picture(), std::string(c.Row) + "\n") << c.Ends;
    }
}

TEST(Raster, FloodFillStopsAtTheBorderOrKeepsToTheSurfaceColour) {
    TestSurface s(20, 20);
    SelectObject(s.DC, GetStockObject(NULL_BRUSH));
    Rectangle(s.DC, 2, 2, 12, 12);
    s.Pixels.At(6, 6) = 0xFF00FF00u;  // an island of another colour inside
    UseBrush(s.DC, CreateSolidBrush(RGB(255, 0, 0)));
    ASSERT_TRUE(ExtFloodFill(s.DC, 5, 5, RGB(0, 0, 0), FLOODFILLBORDER));
    EXPECT_EQ(s.At(5, 5), 0xFF0000u);
    EXPECT_EQ(s.At(6, 6), 0xFF0000u);  // border mode fills across other colours
    EXPECT_EQ(s.At(2, 5), 0u);
    EXPECT_TRUE(s.IsWhite(15, 15));

    TestSurface t(20, 20);
    SelectObject(t.DC, GetStockObject(NULL_BRUSH));
    Rectangle(t.DC, 2, 2, 12, 12);
    t.Pixels.At(6, 6) = 0xFF00FF00u;
    UseBrush(t.DC, CreateSolidBrush(RGB(0, 0, 255)));
    ASSERT_TRUE(ExtFloodFill(t.DC, 15, 15, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(t.At(0, 0), 0xFFu);
    EXPECT_TRUE(t.IsWhite(5, 5));   // inside the black frame stays white
    EXPECT_FALSE(ExtFloodFill(t.DC, 2, 2, RGB(255, 255, 255), FLOODFILLSURFACE));  // starts on another colour
}

TEST(Raster, PieAndArcKeepToTheirAngles) {
    TestSurface s(21, 21);
    SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
    // the upper right quarter: from the ray to the right to the ray upwards
    Pie(s.DC, 0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_FALSE(s.IsWhite(14, 6));
    EXPECT_TRUE(s.IsWhite(6, 6));
    EXPECT_TRUE(s.IsWhite(14, 14));
    EXPECT_TRUE(s.IsWhite(6, 14));

    TestSurface a(21, 21);
    SetArcDirection(a.DC, AD_CLOCKWISE);
    Arc(a.DC, 0, 0, 21, 21, 20, 10, 10, 0);  // clockwise: the other three quarters
    EXPECT_FALSE(a.IsWhite(10, 20));
    EXPECT_FALSE(a.IsWhite(0, 10));
    EXPECT_TRUE(a.IsWhite(17, 3));
    EXPECT_TRUE(a.IsWhite(10, 10));  // an arc never fills
}

TEST(Raster, FilledPathMatchesThePolygonAndStrokedPathTheLines) {
    const TPoint tri[] = {{2, 2}, {17, 4}, {6, 16}};
    TestSurface direct(20, 20), path(20, 20);
    for (TestSurface* t : {&direct, &path}) {
        SelectObject(t->DC, GetStockObject(NULL_PEN));
        SelectObject(t->DC, GetStockObject(BLACK_BRUSH));
    }
    Polygon(direct.DC, tri, 3);
    BeginPath(path.DC);
    Polygon(path.DC, tri, 3);
    EndPath(path.DC);
    ASSERT_TRUE(FillPath(path.DC));
    EXPECT_EQ(direct.Pixels.Pixels, path.Pixels.Pixels);
    EXPECT_FALSE(FillPath(path.DC));  // the path is used up

    TestSurface lines(20, 20), stroked(20, 20);
    Polyline(lines.DC, tri, 3);
    BeginPath(stroked.DC);
    MoveToEx(stroked.DC, tri[0].X, tri[0].Y, nullptr);
    LineTo(stroked.DC, tri[1].X, tri[1].Y);
    LineTo(stroked.DC, tri[2].X, tri[2].Y);
    EndPath(stroked.DC);
    ASSERT_TRUE(StrokePath(stroked.DC));
    EXPECT_EQ(lines.Pixels.Pixels, stroked.Pixels.Pixels) << lines.Picture() << stroked.Picture();
}

TEST(Raster, AnArcInAPathGoesOnIntoTheNextLine) {
    // A quarter pie as one figure: the arc, then the line to the centre.
    TestSurface s(60, 60);
    SelectObject(s.DC, GetStockObject(BLACK_BRUSH));
    SelectObject(s.DC, GetStockObject(NULL_PEN));
    MoveToEx(s.DC, 50, 30, nullptr);
    BeginPath(s.DC);
    ArcTo(s.DC, 10, 10, 50, 50, 50, 30, 30, 10);
    LineTo(s.DC, 30, 30);
    EndPath(s.DC);
    FillPath(s.DC);
    EXPECT_FALSE(s.IsWhite(33, 27)) << s.Picture();   // beside the centre, inside the quarter
    EXPECT_FALSE(s.IsWhite(44, 16));
    EXPECT_TRUE(s.IsWhite(27, 33));

    // Stroked and filled, the figure is closed first: its closing line is drawn too.
    TestSurface t(20, 20);
    SelectObject(t.DC, GetStockObject(NULL_BRUSH));
    MoveToEx(t.DC, 2, 2, nullptr);
    BeginPath(t.DC);
    LineTo(t.DC, 16, 2);
    LineTo(t.DC, 16, 16);
    EndPath(t.DC);
    StrokeAndFillPath(t.DC);
    EXPECT_FALSE(t.IsWhite(9, 9)) << t.Picture();   // on the line from (16, 16) back to (2, 2)
}

TEST(Raster, HatchBrushesLeaveTheBackgroundWhenTransparent) {
    TestSurface s(16, 16, 0xFF00FF00u);
    UseBrush(s.DC, CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)));
    SetBkMode(s.DC, TRANSPARENT);
    TRect r = Rect(0, 0, 16, 16);
    FillRect(s.DC, &r, static_cast<HBRUSH>(GetCurrentObject(s.DC, OBJ_BRUSH)));
    EXPECT_EQ(s.CountNot(0x00FF00), 2 * 16 + 2 * 16 - 4);  // rows 7, 15 and columns 7, 15
    SetBkMode(s.DC, OPAQUE);
    SetBkColor(s.DC, RGB(255, 255, 255));
    FillRect(s.DC, &r, static_cast<HBRUSH>(GetCurrentObject(s.DC, OBJ_BRUSH)));
    EXPECT_EQ(s.CountNot(0x00FF00), 256);
}

TEST(Raster, PixelsOutsideTheClipAreInvalid) {
    TestSurface s(5, 5);
    EXPECT_EQ(SetPixel(s.DC, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(s.DC, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(s.DC, 5, 1), CLR_INVALID);
    EXPECT_EQ(SetPixel(s.DC, -1, 0, 0), CLR_INVALID);
}

// Runs are filled by different means by their length and colour (byte fill, string
// store of pixel pairs, wide-character fill, plain loop): each sets exactly the pixels
// asked for, wherever the run starts.
TEST(Raster, FillPixelsSetsExactlyTheRunAskedFor) {
    for (std::uint32_t pixel : {0xFFFFFFFFu, 0xFF0A141Eu, 0x00000000u})
        for (size_t start : {0u, 1u, 2u, 3u})
            for (size_t count : {0u, 1u, 15u, 16u, 17u, 255u, 4095u, 4096u, 4097u, 10001u}) {
                std::vector<std::uint32_t> row(start + count + 3, 0x12345678u);
                FillPixels(row.data() + start, count, pixel);
                for (size_t i = 0; i < row.size(); ++i) {
                    const bool inside = i >= start && i < start + count;
                    ASSERT_EQ(row[i], inside ? pixel : 0x12345678u) << "pixel " << pixel << " start " << start
                                                                     << " count " << count << " at " << i;
                }
            }
}

// A pattern brush repeats its tile from the brush origin: colour tiles as they are,
// monochrome ones in the text colour (black pixels) and the background colour. Blocks
// of one row, blocks taller than the tile, origins on either side and a block too wide
// to lay out along at once all come out alike.
TEST(Raster, PatternBrushesRepeatTheTileFromTheBrushOrigin) {
    TPixelSurface tile(3, 2);
    const std::uint32_t colours[6] = {0xFF000000u, 0xFF102030u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF000000u, 0xFFABCDEFu};
    for (int i = 0; i < 6; ++i) tile.At(i % 3, i / 3) = colours[i];
    struct TCase {
        int Width, Height;
        TRect Fill;
        TPoint Origin;
    };
    const TCase cases[] = {
        {23, 9, Rect(2, 1, 21, 8), {1, 1}},
        {23, 9, Rect(0, 4, 23, 5), {-5, 2}},
        {23, 9, Rect(5, 0, 6, 9), {4, -3}},
        {2500, 4, Rect(1, 0, 2499, 4), {2, 1}},
    };
    for (const TCase& c : cases)
        for (bool mono : {false, true}) {
            TestSurface s(c.Width, c.Height);
            SetTextColor(s.DC, RGB(1, 2, 3));
            SetBkColor(s.DC, RGB(200, 100, 50));
            SetBrushOrgEx(s.DC, c.Origin.X, c.Origin.Y, nullptr);
            HBRUSH brush = CreatePatternBrushFromSurface(tile, mono);
            FillRect(s.DC, &c.Fill, brush);
            DeleteObject(brush);
            auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
            for (int y = 0; y < c.Height; ++y)
                for (int x = 0; x < c.Width; ++x) {
                    std::uint32_t want = 0xFFFFFF;
                    if (PtInRect(c.Fill, TPoint{x, y})) {
                        const std::uint32_t p = tile.At(wrap(x - c.Origin.X, 3), wrap(y - c.Origin.Y, 2)) & 0xFFFFFF;
                        want = !mono ? p : p == 0 ? 0x010203u : 0xC86432u;
                    }
                    ASSERT_EQ(s.At(x, y), want) << (mono ? "monochrome" : "colour") << " at " << x << "," << y
                                                << " filling " << c.Width << " x " << c.Height;
                }
        }
}

// Rectangles filled together leave the pixels filling them one by one leaves, however
// they overlap, through a clip region and a moved window origin.
TEST(Raster, FillRectsIsFillRectForEach) {
    const std::vector<TRect> rects = {Rect(1, 1, 2, 19), Rect(5, 0, 6, 20), Rect(4, 3, 15, 9),
                                      Rect(12, 2, 13, 17), Rect(3, 3, 3, 9), Rect(18, 18, 14, 14)};
    TestSurface one(20, 20), all(20, 20);
    for (HDC dc : {one.DC, all.DC}) {
        ClipWithHole(dc, Rect(0, 0, 17, 20), Rect(6, 5, 9, 7));
        SetWindowOrgEx(dc, -1, 1, nullptr);
    }
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    for (const TRect& r : rects) FillRect(one.DC, &r, brush);
    FillRects(all.DC, rects.data(), static_cast<int>(rects.size()), brush);
    DeleteObject(brush);
    EXPECT_EQ(all.Pixels.Pixels, one.Pixels.Pixels) << one.Picture() << "\n" << all.Picture();
    EXPECT_GT(one.CountNot(), 0);
}

// Rectangles of several colours filled in order leave what FillRect of each in its own
// brush leaves: a later one over an earlier one, through a clip that cuts a line, a clip
// of one rectangle, and under a moved or mirrored mapping.
TEST(Raster, FillRectsInOrderIsFillRectForEachInTurn) {
    const std::vector<TColorFill> fills = {
        {Rect(2, 2, 18, 14), RGB(240, 240, 240)},  // a background
        {Rect(2, 13, 18, 14), RGB(192, 192, 192)},  // its bottom line
        {Rect(17, 2, 18, 14), RGB(0, 0, 0)},         // its right line, over the bottom one's end
        {Rect(4, 4, 9, 9), RGB(10, 200, 30)},
        {Rect(6, 6, 12, 11), RGB(200, 10, 30)},      // over the one before
        {Rect(8, 0, 8, 20), RGB(0, 0, 255)},         // empty
        {Rect(15, 18, 11, 16), RGB(0, 0, 255)},      // corners the wrong way round
    };
    struct TSetup {
        const char* Name;
        void (*Prepare)(HDC);
    };
    const TSetup setups[] = {
        {"plain", [](HDC) {}},
        {"clip with a hole through the lines, moved origin",
         [](HDC dc) {
             ClipWithHole(dc, Rect(0, 0, 17, 20), Rect(5, 12, 9, 15));
             SetWindowOrgEx(dc, -1, 1, nullptr);
         }},
        {"clip of one rectangle cutting the fills, moved origin",
         [](HDC dc) {
             IntersectClipRect(dc, 3, 1, 15, 16);
             SetWindowOrgEx(dc, 2, -1, nullptr);
         }},
        {"mirrored mapping",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, -1, 1, nullptr);
             SetViewportOrgEx(dc, 20, 0, nullptr);
         }},
    };
    for (const TSetup& setup : setups) {
        TestSurface one(20, 20), all(20, 20);
        setup.Prepare(one.DC);
        setup.Prepare(all.DC);
        for (const TColorFill& f : fills) {
            HBRUSH brush = CreateSolidBrush(f.Color);
            FillRect(one.DC, &f.Rect, brush);
            DeleteObject(brush);
        }
        FillRectsInOrder(all.DC, fills.data(), static_cast<int>(fills.size()));
        EXPECT_EQ(all.Pixels.Pixels, one.Pixels.Pixels) << setup.Name << "\n" << one.Picture() << "\n" << all.Picture();
        EXPECT_GT(one.CountNot(), 0) << setup.Name;
    }
}

TEST(Raster, PolyPolylineDrawsEachLineAsAPolylineOfItsOwn) {
    // Each line starts the pen's pattern anew, gaps are painted in the background colour
    // when opaque, and later lines paint over earlier ones: the same pixels as a Polyline
    // call per line, whatever the pen.
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD dots[2] = {0, 2};
    const std::vector<TPoint> points = {{1, 1}, {9, 1}, {9, 7}, {2, 2}, {30, 13}, {3, 5}, {3, 5}, {20, 5}, {28, 0},
                                        {28, 14}, {0, 14}, {29, 3}, {-4, 8}, {40, 8}};
    const std::vector<DWORD> counts = {3, 2, 1, 2, 2, 2, 2};
    struct Pen {
        const char* Name;
        HPEN (*Make)(const LOGBRUSH&, const DWORD*);
    } pens[] = {
        {"alternate", [](const LOGBRUSH& b, const DWORD*) { return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &b, 0, nullptr); }},
        {"round dots", [](const LOGBRUSH& b, const DWORD* d) {
             return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_ROUND, 1, &b, 2, d);
         }},
        {"dot", [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_DOT, 1, RGB(0, 0, 0)); }},
        {"solid", [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); }},
        {"wide", [](const LOGBRUSH&, const DWORD*) { return CreatePen(PS_SOLID, 3, RGB(0, 0, 0)); }},
    };
    for (const Pen& pen : pens) {
        for (int mode : {TRANSPARENT, OPAQUE}) {
            TestSurface one(32, 16), each(32, 16);
            for (HDC dc : {one.DC, each.DC}) {
                SelectTemp(dc, pen.Make(black, dots));
                SetBkMode(dc, mode);
                SetBkColor(dc, RGB(0, 0, 255));
                HRGN clip = CreateRectRgn(0, 0, 26, 12);  // some lines run out of it
                SelectClipRgn(dc, clip);
                DeleteObject(clip);
            }
            PolyPolyline(one.DC, points.data(), counts.data(), DWORD(counts.size()));
            const TPoint* line = points.data();
            for (DWORD n : counts) {
                Polyline(each.DC, line, int(n));
                line += n;
            }
            EXPECT_EQ(one.Pixels.Pixels, each.Pixels.Pixels) << pen.Name << " " << mode << "\n"
                                                             << one.Picture() << "\n"
                                                             << each.Picture();
            EXPECT_GT(one.CountNot(), 40) << pen.Name << " " << mode;
        }
    }
}

TEST(Raster, AnAlternatePenDotsAsItsPatternSpeltOutLonger) {
    // One pixel on, one off, running on from segment to segment of a line and round a
    // polygon's outline whatever their lengths and directions: the same pixels as the
    // style of four entries that says the same, whether the gaps are painted or not and
    // whether the lines run out of the clip or not.
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD spelt[4] = {1, 1, 1, 1};
    const std::vector<TPoint> line = {{1, 1}, {8, 1}, {8, 6}, {2, 2}, {27, 13}, {26, 3}, {3, 10}, {3, 11}, {40, 11}};
    const std::vector<TColorQuad> bands = {{{{3, 2}, {3, 9}, {11, 1}, {11, -4}}, RGB(200, 10, 30)},
                                           {{{12, 8}, {12, 5}, {20, 13}, {20, 15}}, RGB(10, 200, 30)}};
    for (bool clipped : {false, true}) {
        for (int mode : {TRANSPARENT, OPAQUE}) {
            TestSurface alternate(32, 16), userStyle(32, 16);
            SelectTemp(alternate.DC, ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &black, 0, nullptr));
            SelectTemp(userStyle.DC, ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &black, 4, spelt));
            for (HDC dc : {alternate.DC, userStyle.DC}) {
                SetBkMode(dc, mode);
                SetBkColor(dc, RGB(0, 0, 255));
                if (clipped) IntersectClipRect(dc, 0, 0, 24, 12);
                Polyline(dc, line.data(), int(line.size()));
                Polygon(dc, line.data() + 2, 5);
                PolygonsInOrder(dc, bands.data(), int(bands.size()));
            }
            EXPECT_EQ(alternate.Pixels.Pixels, userStyle.Pixels.Pixels) << clipped << " " << mode << "\n"
                                                                        << alternate.Picture() << "\n"
                                                                        << userStyle.Picture();
            EXPECT_GT(alternate.CountNot(), 80) << clipped << " " << mode;
        }
    }
    TestSurface dots(12, 1);
    SelectTemp(dots.DC, ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &black, 0, nullptr));
    SetBkMode(dots.DC, TRANSPARENT);
    const TPoint run[3] = {{0, 0}, {5, 0}, {12, 0}};
    Polyline(dots.DC, run, 3);
    EXPECT_EQ(dots.Picture(), "#.#.#.#.#.#.\n");
}

TEST(Raster, PolygonsInOrderIsPolygonForEachInTurn) {
    // Thin bands, slanted and upright, crossing over each other, a figure-eight, a flat
    // one, darts, some running out of the clip: in their own colours and the selected pen, the
    // same pixels as a Polygon call for each in a solid brush of its colour with the
    // background in that colour (an opaque styled outline's gaps), whatever the pen, fill
    // mode and clip.
    const std::vector<TColorQuad> quads = {
        {{{3, 2}, {3, 12}, {5, 11}, {5, 1}}, RGB(200, 10, 30)},
        {{{2, 10}, {14, 4}, {16, 3}, {4, 9}}, RGB(10, 200, 30)},
        {{{6, 0}, {6, 0}, {8, 15}, {8, 15}}, RGB(10, 20, 230)},
        {{{1, 1}, {12, 13}, {12, 1}, {1, 13}}, RGB(120, 120, 0)},  // crossing itself
        {{{5, 7}, {11, 7}, {12, 7}, {6, 7}}, RGB(0, 120, 120)},    // no height
        {{{18, 3}, {27, 14}, {29, 13}, {20, 2}}, RGB(90, 0, 90)},  // out of the clip
        {{{-3, 12}, {9, 17}, {10, 16}, {-2, 11}}, RGB(250, 150, 0)},
        {{{14, 8}, {15, 9}, {15, 9}, {14, 8}}, RGB(250, 150, 0)},
        {{{16, 1}, {24, 6}, {16, 14}, {19, 6}}, RGB(0, 90, 200)},  // a dart, each side running down
        {{{2, 3}, {8, 15}, {14, 3}, {8, 9}}, RGB(200, 0, 150)},  // a dart whose side turns back up
        {{{17, 10}, {23, 10}, {26, 15}, {15, 15}}, RGB(60, 60, 60)},  // a flat top
    };
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD dots[2] = {0, 2};
    struct TSetup {
        const char* Name;
        void (*Prepare)(HDC, const LOGBRUSH&, const DWORD*);
    } setups[] = {
        {"small dots", [](HDC dc, const LOGBRUSH& b, const DWORD*) {
             SelectTemp(dc, ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &b, 0, nullptr));
         }},
        {"round dots, winding, clipped", [](HDC dc, const LOGBRUSH& b, const DWORD* d) {
             SelectTemp(dc, ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_ROUND, 1, &b, 2, d));
             SetPolyFillMode(dc, WINDING);
             IntersectClipRect(dc, 2, 1, 22, 14);
         }},
        {"dotted, moved origin", [](HDC dc, const LOGBRUSH&, const DWORD*) {
             SelectTemp(dc, CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
             SetWindowOrgEx(dc, -2, 1, nullptr);
         }},
        {"small dots, transparent", [](HDC dc, const LOGBRUSH& b, const DWORD*) {
             SelectTemp(dc, ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &b, 0, nullptr));
             SetBkMode(dc, TRANSPARENT);
         }},
        {"solid", [](HDC dc, const LOGBRUSH&, const DWORD*) { SelectTemp(dc, CreatePen(PS_SOLID, 1, RGB(0, 90, 0))); }},
        {"no pen, xor", [](HDC dc, const LOGBRUSH&, const DWORD*) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SetROP2(dc, R2_XORPEN);
         }},
        {"wide pen", [](HDC dc, const LOGBRUSH&, const DWORD*) { SelectTemp(dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0))); }},
        {"clip with a hole", [](HDC dc, const LOGBRUSH& b, const DWORD*) {
             SelectTemp(dc, ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &b, 0, nullptr));
             ClipWithHole(dc, Rect(0, 0, 25, 16), Rect(4, 5, 9, 10));
         }},
    };
    for (const TSetup& setup : setups) {
        TestSurface all(30, 16), each(30, 16);
        for (HDC dc : {all.DC, each.DC}) setup.Prepare(dc, black, dots);
        HBRUSH kept = CreateSolidBrush(RGB(1, 2, 3));
        SelectObject(all.DC, kept);
        SetBkColor(all.DC, RGB(4, 5, 6));
        PolygonsInOrder(all.DC, quads.data(), int(quads.size()));
        EXPECT_EQ(GetCurrentObject(all.DC, OBJ_BRUSH), kept) << setup.Name;
        EXPECT_EQ(GetBkColor(all.DC), RGB(4, 5, 6)) << setup.Name;
        for (const TColorQuad& q : quads) {
            HBRUSH brush = CreateSolidBrush(q.Color);
            HGDIOBJ old = SelectObject(each.DC, brush);
            SetBkColor(each.DC, q.Color);
            Polygon(each.DC, q.Corners, 4);
            SelectObject(each.DC, old);
            DeleteObject(brush);
        }
        EXPECT_EQ(all.Pixels.Pixels, each.Pixels.Pixels) << setup.Name << "\n" << each.Picture() << "\n" << all.Picture();
        EXPECT_GT(each.CountNot(), 60) << setup.Name;
        SelectObject(all.DC, GetStockObject(WHITE_BRUSH));
        DeleteObject(kept);
    }
}
