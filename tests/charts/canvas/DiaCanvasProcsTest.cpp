/*
 * Pins down the helpers for rectangles, points, colours and smooth stretching, mostly by results
 * worked out by hand. The cases dwell on the edges: which sides of a shape count as inside, which
 * way halves are rounded, where colour channels stop, and what empty input gives. The stretch
 * tests paint a bitmap in one or two flat colours, scale it and compare pixels, with a small
 * tolerance where the filter rounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "charts/canvas/DiaCanvasProcs.h"
#include "platform/gfx/Canvas.h"

namespace {

// The function under test has already run when the table is built; the loop only compares, and
// What names the case that failed.
struct RectCase {
    const char* What;
    TRect Got;
    TRect Expected;
};

TEST(DiaGeometry, RectanglesAndBounds) {
    const TPoint single[] = {{5, 7}};
    const TPoint triangle[] = {{4, 9}, {-2, 3}, {8, 5}};
    // PolygonBounds takes the last index, so -1 means no points and 2 means three; RectFromPolygon
    // takes a count. Bounds end at the largest coordinates, 8,9, while the pixel forms go one
    // further, to 9,10, because right and bottom are exclusive.
    const RectCase cases[] = {
        {"oriented", OrientRectangle({10, 20, 0, 5}), {0, 5, 10, 20}},
        {"already oriented", OrientRectangle({0, 5, 10, 20}), {0, 5, 10, 20}},
        {"bounds of no points", PolygonBounds(single, -1), {0, 0, 0, 0}},
        {"bounds of a triangle", PolygonBounds(triangle, 2), {-2, 3, 8, 9}},
        {"pixels of one point", RectFromPolygon(single, 1), {5, 7, 6, 8}},
        {"pixels of no points read the first", RectFromPolygon(single, 0), {5, 7, 6, 8}},
        {"pixels of a triangle", RectFromTriangle(triangle), {-2, 3, 9, 10}},
    };
    for (const RectCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.What;
}

TEST(DiaGeometry, CentresAndSizes) {
    Integer x = 0, y = 0;
    RectCenter({-3, -3, 0, 0}, x, y);
    // The sum is -3, and half of it is -1.5: rounding down would give -2.
    EXPECT_EQ((TPoint{x, y}), (TPoint{-1, -1}));   // halves toward zero, not down
    RectCenter({1, 2, 6, 9}, x, y);
    EXPECT_EQ((TPoint{x, y}), (TPoint{3, 5}));
    RectSize({1, 2, 6, 9}, x, y);
    EXPECT_EQ((TPoint{x, y}), (TPoint{5, 7}));
}

TEST(DiaGeometry, PointsOnEveryEdgeAreInTheRectangle) {
    const TRect r{0, 0, 10, 20};
    // All four edges count as inside, unlike the exclusive right and bottom of a rectangle that is
    // painted. That is also why a rectangle lies within itself.
    for (TPoint p : {TPoint{0, 5}, TPoint{10, 5}, TPoint{5, 0}, TPoint{5, 20}, TPoint{10, 20}})
        EXPECT_TRUE(PointInRect(r, p)) << p.X << "," << p.Y;
    EXPECT_FALSE(PointInRect(r, 11, 5));
    EXPECT_FALSE(PointInRect(r, 5, -1));
    EXPECT_TRUE(RectangleInRectangle(r, r));
    EXPECT_FALSE(RectangleInRectangle({-1, 0, 5, 5}, r));
}

TEST(DiaGeometry, PolygonInPolygonCountsTheRightAndTopEdgesAsInside) {
    const TPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        TPoint P;
        bool Inside;
    } cases[] = {{{5, 5}, true}, {{10, 5}, true}, {{5, 0}, true}, {{0, 5}, false}, {{5, 10}, false},
                 {{11, 5}, false}};
    // Counts are passed as last indexes: 0 for the single point and 3 for the four corners.
    for (const Case& c : cases) EXPECT_EQ(PolygonInPolygon(&c.P, 0, square, 3), c.Inside) << c.P.X << "," << c.P.Y;
    const TPoint both[] = {{5, 5}, {0, 5}};
    // One point on the left edge is enough to turn the whole polygon away.
    EXPECT_FALSE(PolygonInPolygon(both, 1, square, 3));
    EXPECT_FALSE(PolygonInPolygon(both, 0, square, -1));   // no polygon holds anything
}

TEST(DiaGeometry, CullingTurnsAwayOnlyOneWinding) {
    EXPECT_FALSE(DiaCull({0, 0}, {5, 5}, {10, 10}));   // collinear
    // Reversing the order of the points must flip the answer; the test doesn't fix which direction
    // is turned away.
    EXPECT_TRUE(DiaCull({0, 0}, {10, 0}, {10, 10}) != DiaCull({10, 10}, {10, 0}, {0, 0}));
    // The differences reach 4000000000, more than 32 bits with a sign can hold. The result itself
    // isn't checked.
    const TPoint far[] = {{-2000000000, 0}, {2000000000, 5}, {0, 2000000000}};
    (void)DiaCull(far);   // wraps like 32-bit arithmetic, without overflow
}

TEST(DiaGeometry, PointAtDistanceGoesBackTowardTheStart) {
    EXPECT_EQ(PointAtDistance({0, 0}, {10, 0}, 3), (TPoint{7, 0}));
    EXPECT_EQ(PointAtDistance({0, 0}, {0, 10}, 3), (TPoint{0, 7}));
    EXPECT_EQ(PointAtDistance({0, 10}, {0, 0}, 3), (TPoint{0, 3}));
    // The line is 50 long and the point lies 5 before its end, at 45/50 of the way: 27,36.
    EXPECT_EQ(PointAtDistance({0, 0}, {30, 40}, 5), (TPoint{27, 36}));
    EXPECT_DOUBLE_EQ(DiaDistance(3, 4), 5);
}

TEST(DiaColors, DarkAndBrightStopAtTheEnds) {
    EXPECT_EQ(ApplyDark(TColor(RGB(100, 200, 50)), 64), TColor(RGB(36, 136, 0)));
    EXPECT_EQ(ApplyBright(TColor(RGB(100, 200, 250)), 32), TColor(RGB(132, 232, 255)));
    // Both sides of the limits: 64 - 64 is just 0 and 65 - 64 leaves 1, while 223 + 32 is just 255
    // and 224 + 32 is cut to it.
    EXPECT_EQ(ApplyDark(TColor(RGB(64, 65, 0)), 64), TColor(RGB(0, 1, 0)));
    EXPECT_EQ(ApplyBright(TColor(RGB(223, 224, 0)), 32), TColor(RGB(255, 255, 32)));
    // System colours are resolved first; the pixel form takes the value as it is.
    EXPECT_EQ(ApplyDark(clBtnFace, 0x10), TColor(RGB(0xC4, 0xC0, 0xB8)));
    // The fields of TRGB run blue, green, red, the reverse of the arguments to RGB.
    EXPECT_EQ(RGBValue(TColor(RGB(1, 2, 3))), (TRGB{3, 2, 1}));
}

// The halves meet at W / 2, rounded down; a bitmap one pixel wide has no left half and gets the
// right colour throughout.
void Fill(TBitmap& B, int W, int H, TColor Left, TColor Right) {
    DiaSetBitmapSize(&B, W, H);
    B.Canvas()->Brush()->SetColor(Left);
    B.Canvas()->FillRect({0, 0, W / 2, H});
    B.Canvas()->Brush()->SetColor(Right);
    B.Canvas()->FillRect({W / 2, 0, W, H});
}

TEST(DiaSmoothStretch, ASourceOnePixelWideLeavesTheTarget) {
    TBitmap source, target;
    Fill(source, 1, 10, clRed, clRed);
    Fill(target, 8, 8, clBlue, clBlue);
    // There is no second column to filter between, so the call returns with the target unpainted,
    // and a null source does the same.
    SmoothStretch(&source, &target);
    EXPECT_EQ(target.Canvas()->Pixels(3, 3), clBlue);
    SmoothStretch(nullptr, &target);
    EXPECT_EQ(target.Canvas()->Pixels(3, 3), clBlue);
}

// The filter's rounded weights need not add up to a whole pixel: colours come out
// within a few steps of the source's.
::testing::AssertionResult Near(TColor Got, TColor Expected) {
    const COLORREF g = ColorToRGB(Got), e = ColorToRGB(Expected);
    // The shifts pick the red, green and blue bytes in turn; one channel more than 6 away is
    // enough to fail.
    for (int shift : {0, 8, 16})
        if (std::abs(int((g >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > 6)
            return ::testing::AssertionFailure() << std::hex << Got << " is not near " << Expected;
    return ::testing::AssertionSuccess();
}

TEST(DiaSmoothStretch, KeepsFlatColoursAndTheEndsOfAnEdge) {
    for (TSmoothStretchOption option : {ssBestQuality, ssBestPerformance}) {
        TBitmap source, target;
        // The edge is at 10 of 20, which becomes 22.5 of 45. Target pixel 22 therefore straddles
        // it and must hold a good share of both colours, while the samples far from it stay flat.
        Fill(source, 20, 20, clRed, clBlue);
        DiaSetBitmapSize(&target, 45, 30);
        SmoothStretch(&source, &target, option);
        EXPECT_EQ(target.PixelFormat(), pf24bit);
        EXPECT_TRUE(Near(target.Canvas()->Pixels(0, 0), clRed)) << option;
        EXPECT_TRUE(Near(target.Canvas()->Pixels(5, 15), clRed)) << option;
        EXPECT_TRUE(Near(target.Canvas()->Pixels(44, 29), clBlue)) << option;
        EXPECT_TRUE(Near(target.Canvas()->Pixels(40, 10), clBlue)) << option;
        const COLORREF edge = ColorToRGB(target.Canvas()->Pixels(22, 10));   // the two mixed
        EXPECT_GT(GetRValue(edge), 64) << option;
        EXPECT_GT(GetBValue(edge), 64) << option;
    }
}

TEST(DiaSmoothStretch, AStrongShrinkStaysInsideTheSource) {
    // The filter reaches further than the whole row here: its mirrored neighbours must
    // still be pixels of the source.
    TBitmap source, target;
    // One target column stands for 150 source columns. The source is a single green, so any pixel
    // taken from elsewhere would pull the result away from it.
    Fill(source, 300, 4, clGreen, clGreen);
    DiaSetBitmapSize(&target, 2, 2);
    SmoothStretch(&source, &target);
    EXPECT_TRUE(Near(target.Canvas()->Pixels(1, 1), clGreen));
}

}  // namespace
