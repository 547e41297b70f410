/*
 * Checks that blending mixes two pictures by a percentage, the target keeping that share of its
 * colour and the source giving the rest. Small bitmaps of one grey are blended directly, at
 * positions inside and outside the target, so each expected pixel can be worked out by hand. One
 * test puts a system blending function in the global hook and takes it out again. The canvas tests
 * run the same mix around ordinary drawing, between BeginBlending and EndBlending, and check how a
 * rectangle is fitted to the canvas.
 */
#include <gtest/gtest.h>

#include "charts/canvas/DiaBlend.h"
#include "platform/gfx/Blit.h"
#include "tests/charts/canvas/PaintedCanvas.h"

namespace {

// A 24-bit bitmap of one grey.
void Grey(TBitmap& Bitmap, int W, int H, Byte Level) {
    // PixelOf and the loop below treat a row as TRGB values, which holds only at three bytes a
    // pixel.
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    TDiaScanLines lines;
    DiaCalcLines(lines, &Bitmap);
    for (TRGB* row : lines)
        for (int x = 0; x < W; ++x) row[x] = {Level, Level, Level};
}

TRGB PixelOf(TBitmap& Bitmap, int X, int Y) { return static_cast<TRGB*>(Bitmap.ScanLine(Y))[X]; }

// Expected is Target * Percent / 100 plus Source * (100 - Percent) / 100: 50 percent of 200 over
// black gives 100.
struct MixCase {
    double Percent;
    Byte Source, Target;
    TRGB Expected;   // blue, green, red
};
class BlendBitmaps : public ::testing::TestWithParam<MixCase> {};

TEST_P(BlendBitmaps, TheTargetKeepsPercentOfItsColour) {
    const MixCase& c = GetParam();
    TBitmap source, target;
    Grey(source, 4, 3, c.Source);
    Grey(target, 6, 5, c.Target);
    // The 4 by 3 source at (1,1) covers x 1 to 4 and y 1 to 3, so the checks take its two corners
    // and a pixel just outside.
    DiaBlendBitmaps(c.Percent, &source, &target, {1, 1});
    EXPECT_EQ(PixelOf(target, 1, 1), c.Expected);
    EXPECT_EQ(PixelOf(target, 4, 3), c.Expected);
    EXPECT_EQ(PixelOf(target, 5, 3), (TRGB{c.Target, c.Target, c.Target})) << "beyond the source";
    EXPECT_EQ(PixelOf(target, 1, 0), (TRGB{c.Target, c.Target, c.Target})) << "above the position";
}

// In the last case 30 percent of 255 is 76.5, which comes out as 76. In the first, only red drops
// to 254, as TRGB lists blue first.
INSTANTIATE_TEST_SUITE_P(Cases, BlendBitmaps,
                         ::testing::Values(MixCase{100, 0, 255, {255, 255, 254}},   // white never stays white
                                           MixCase{50, 0, 200, {100, 100, 100}},
                                           MixCase{0, 10, 200, {10, 10, 10}},
                                           MixCase{70, 255, 0, {76, 76, 76}}));

TEST(BlendBitmapsAt, APositionPastTheTargetChangesNothingAndANegativeOneCountsAsZero) {
    TBitmap source, target;
    Grey(source, 4, 4, 0);
    Grey(target, 6, 5, 200);
    // The target is 6 by 5, so x = 6 and y = 5 are the first positions outside it.
    DiaBlendBitmaps(50, &source, &target, {6, 0});
    DiaBlendBitmaps(50, &source, &target, {0, 5});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(PixelOf(target, x, y), (TRGB{200, 200, 200})) << x << "," << y;

    // Clipping would leave only column 0 and rows 0 to 1 covered; the change at (3,3) shows the
    // whole source was moved to the corner.
    DiaBlendBitmaps(50, &source, &target, {-3, -2});
    EXPECT_EQ(PixelOf(target, 0, 0), (TRGB{100, 100, 100}));
    EXPECT_EQ(PixelOf(target, 3, 3), (TRGB{100, 100, 100}));
    EXPECT_EQ(PixelOf(target, 4, 0), (TRGB{200, 200, 200}));
}

// Where the system blends (not on this platform, but a program may supply it) the
// constant alpha carries the percent and white is left alone.
TEST(BlendBitmapsAt, TheSystemsAlphaBlendingTakesOverWhenThereIsOne) {
    // Both globals are shared by the whole program, so they are put back before the checks.
    const TDiaAlphaBlend saved = DiaAlphaBlend;
    const bool savedAvailable = DiaAlphaBlendAvailable;
    DiaAlphaBlend = &AlphaBlend;
    DiaAlphaBlendAvailable = true;
    TBitmap source, target;
    Grey(source, 2, 2, 0);
    Grey(target, 4, 4, 200);
    DiaBlendBitmaps(50, &source, &target, {0, 0});
    const TRGB half = PixelOf(target, 1, 1);
    Grey(source, 2, 2, 255);
    Grey(target, 4, 4, 255);
    DiaBlendBitmaps(100, &source, &target, {2, 2});
    DiaAlphaBlend = saved;
    DiaAlphaBlendAvailable = savedAvailable;
    // Alpha is a byte, and half of 255 is not a whole number, hence the tolerance of 1.
    EXPECT_NEAR(half.Red, 100, 1);
    EXPECT_EQ(PixelOf(target, 3, 3), (TRGB{255, 255, 255}));
}

class CanvasBlending : public ::testing::TestWithParam<bool> {};

TEST_P(CanvasBlending, ADrawingBetweenBeginAndEndKeepsItsShareOverTheBackground) {
    TPaintedCanvas<> p(80, 60, GetParam());
    const TRect r{10, 10, 50, 40};
    TDiaBlend* blend = p.canvas.BeginBlending(r, 30);
    p.canvas.Brush()->SetColor(clBlack);
    p.canvas.FillRect({0, 0, 80, 60});
    p.canvas.EndBlending(blend);
    // The background keeps 30 percent of white, 76.5, giving 76, and black adds nothing. Right and
    // bottom edges are exclusive, so (49,39) is the last pixel blended.
    EXPECT_EQ(p.At(10, 10), RGB(76, 76, 76));
    EXPECT_EQ(p.At(49, 39), RGB(76, 76, 76));
    EXPECT_EQ(p.At(50, 20), RGB(0, 0, 0)) << "outside the blend the drawing stays as drawn";
    EXPECT_EQ(p.At(20, 9), RGB(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(BufferedOrNot, CanvasBlending, ::testing::Bool());

TEST(CanvasBlend, ARectangleOffTheCanvasIsKeptToAPixelAtItsEdge) {
    TPaintedCanvas<> p(80, 60);
    TDiaBlend left(&p.canvas, {-50, 10, -20, 40});
    EXPECT_EQ(left.Rect(), (TRect{0, 10, 1, 40}));
    // These corners are given in reverse: they are put in order first, and then the part above the
    // canvas shrinks to the one row at its top.
    TDiaBlend above(&p.canvas, {70, -9, 10, -30});
    EXPECT_EQ(above.Rect(), (TRect{10, 0, 70, 1}));
    TDiaBlend beyond(&p.canvas, {60, 50, 100, 90});
    EXPECT_EQ(beyond.Rect(), (TRect{60, 50, 80, 60}));
}

} // namespace
