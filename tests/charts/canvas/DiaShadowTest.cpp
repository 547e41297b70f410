/*
 * Checks the shadows of boxes, polygons and ellipses by painting them on test canvases and reading
 * pixels back. Hard shadows are compared with exact colours in the strips beside a box. Smooth
 * ones are checked for position and fading, and the ready-made shadow picture is compared with the
 * direct blur, pixel for pixel. The shapes themselves are mostly not drawn, as the shadow has to
 * come first and the shape goes over it; the snapshot test at the end does both in that order.
 */
#include <gtest/gtest.h>

#include "charts/canvas/DiaShadow.h"

#include <memory>
#include <tuple>

#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// Counts the blends it starts.
class TBlendCountingCanvas : public TDiaCanvas3D {
public:
    // Counts and then passes the call on, so the drawing goes on as with the plain canvas.
    TDiaBlend* BeginBlending(const TRect& R, Integer Transparency) override {
        ++Blends;
        return TDiaCanvas3D::BeginBlending(R, Transparency);
    }
    int Blends = 0;
};

// A shadow that must leave no trace, either for having no colour or for having no size in both
// directions.
struct NothingCase {
    TColor Color;
    Integer Horiz, Vert;
};
class ShadowWithoutEffect : public ::testing::TestWithParam<NothingCase> {};

// Goes through the three ways to draw, as a box, an ellipse and a polygon, both hard and smooth.
// The transparency of 50 would call for a blend, so a count of 0 shows that drawing is given up
// before one is started.
TEST_P(ShadowWithoutEffect, DrawsNothingAndStartsNoBlend) {
    const NothingCase& c = GetParam();
    for (bool smooth : {false, true}) {
        TPaintedCanvas<TBlendCountingCanvas> p(80, 60, true);
        TDiaShadow shadow;
        shadow.SetColor(c.Color);
        shadow.SetHorizSize(c.Horiz);
        shadow.SetVertSize(c.Vert);
        shadow.SetSmooth(smooth);
        shadow.SetTransparency(50);
        p.canvas.FrontPlaneBegin();
        shadow.Draw(&p.canvas, {10, 10, 50, 30});
        shadow.DrawEllipse(&p.canvas, {10, 10, 50, 30}, 0);
        const TPoint triangle[] = {{10, 10}, {50, 10}, {30, 30}};
        // The 2 is the index of the last point, not the number of points.
        shadow.Draw(&p.canvas, triangle, 2);
        EXPECT_EQ(p.canvas.Blends, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) ASSERT_TRUE(p.White(x, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowWithoutEffect,
                         ::testing::Values(NothingCase{clNone, 4, 4}, NothingCase{clBlack, 0, 0}));

// The box ends at 50 and 30 and the shadow is moved by 4, so the strips cover columns 50 to 53 and
// rows 30 to 33, and both begin at 14. That is why (12, 32) and (52, 12) stay white: they lie
// beside the box but before the strips begin.
TEST(HardShadow, TwoStripsBelowAndRightOfTheBox) {
    TPaintedCanvas<> p(80, 60);
    TDiaShadow shadow;
    shadow.SetColor(clBlack);
    shadow.SetSize(4);
    shadow.SetSmooth(false);
    p.canvas.FrontPlaneBegin();
    shadow.Draw(&p.canvas, {10, 10, 50, 30});
    p.canvas.FrontPlaneEnd();
    EXPECT_EQ(p.At(30, 32), RGB(0, 0, 0));
    EXPECT_EQ(p.At(52, 20), RGB(0, 0, 0));
    EXPECT_TRUE(p.White(12, 32));
    EXPECT_TRUE(p.White(52, 12));
    EXPECT_TRUE(p.White(30, 20)) << "the box itself is left for the shape";
}

// The transparency in percent and the colour that black must then give over a background of (100,
// 150, 200). At 50 half of the background is left, (50, 75, 100); 0 gives plain black and 100
// leaves the background as it was.
struct TranslucentCase {
    TDiaTransparency Transparency;
    COLORREF Expected;
};
class TranslucentShadow : public ::testing::TestWithParam<TranslucentCase> {};

TEST_P(TranslucentShadow, LetsTheBackgroundThroughByItsTransparency) {
    TPaintedCanvas<> p(80, 60, true);
    p.Fill(TColor(RGB(100, 150, 200)));
    TDiaShadow shadow;
    shadow.SetColor(clBlack);
    shadow.SetSize(4);
    shadow.SetSmooth(false);
    shadow.SetTransparency(GetParam().Transparency);
    p.canvas.FrontPlaneBegin();
    shadow.Draw(&p.canvas, {10, 10, 50, 30});
    p.canvas.FrontPlaneEnd();
    EXPECT_EQ(p.At(30, 32), GetParam().Expected);
    EXPECT_EQ(p.At(52, 20), GetParam().Expected);
    // Column 12 lies before the start of the lower strip at 14, so the blend must not reach it.
    EXPECT_EQ(p.At(12, 32), RGB(100, 150, 200));
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslucentShadow,
                         ::testing::Values(TranslucentCase{0, RGB(0, 0, 0)}, TranslucentCase{50, RGB(50, 75, 100)},
                                           TranslucentCase{100, RGB(100, 150, 200)}));

// The pixels a drawing darkened, as a box (empty when none).
TRect Darkened(TPaintedCanvas<>& P, int W, int H) {
    // The box starts inside out, so the first dark pixel sets all four sides through min and max.
    // Right and bottom lie one past the last dark pixel, as in other rectangles; with no dark
    // pixel the box stays inside out, which counts as empty.
    TRect box{W, H, -1, -1};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!P.White(x, y)) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                       std::max(box.Bottom, y + 1)};
    return box;
}

// Smoothness is not set here, so this also relies on a new shadow being smooth. The box ends at 60
// and 50; the samples at 63 and 53 lie 3 pixels outside it, well within the size of 6.
TEST(SmoothShadow, DarkensRightOfAndBelowTheBoxOnly) {
    TPaintedCanvas<> p(100, 80, true);
    TDiaShadow shadow;
    shadow.SetColor(clBlack);
    shadow.SetSize(6);
    shadow.Draw(&p.canvas, {20, 20, 60, 50});
    const TRect dark = Darkened(p, 100, 80);
    EXPECT_GE(dark.Left, 20);
    EXPECT_GE(dark.Top, 20);
    EXPECT_LT(Red(p.At(63, 35)), 128) << "right of the box";
    EXPECT_LT(Red(p.At(40, 53)), 128) << "below the box";
    EXPECT_LT(Red(p.At(64, 54)), Red(p.At(67, 57))) << "fading outward";
    EXPECT_TRUE(p.White(40, 35)) << "under the box, where the shape goes, nothing is computed";
}

// Polygons and ellipses are shadowed where rectangles are: offset once by the sizes.
TEST(SmoothShadow, OfAPolygonAndAnEllipseLiesWhereTheBoxsShadowLies) {
    const TRect box{20, 20, 60, 50};
    TPaintedCanvas<> rect(100, 80, true), polygon(100, 80, true), ellipse(100, 80, true);
    TDiaShadow shadow;
    shadow.SetColor(clBlack);
    shadow.SetSize(6);
    // The whole shadow is drawn, not just the fringes beside the shape, so the dark area starts at
    // the shadow's own corner and the three shapes can be compared by their extent.
    shadow.FullDraw = true;
    shadow.Draw(&rect.canvas, box);
    const TPoint corners[] = {{20, 20}, {60, 20}, {60, 50}, {20, 50}};
    shadow.Draw(&polygon.canvas, corners, 3);
    shadow.DrawEllipse(&ellipse.canvas, box, 0);
    const TRect expected = Darkened(rect, 100, 80);
    const TRect poly = Darkened(polygon, 100, 80);
    // The start must match exactly, while the far edges may differ by a pixel where the fading
    // ends. The ellipse gets 2 pixels on the right, as it touches its box at one point only and is
    // faintest there.
    EXPECT_EQ(poly.TopLeft(), expected.TopLeft());
    EXPECT_NEAR(poly.Right, expected.Right, 1);
    EXPECT_NEAR(poly.Bottom, expected.Bottom, 1);
    const TRect round = Darkened(ellipse, 100, 80);
    EXPECT_LE(round.Right, expected.Right);
    EXPECT_LE(round.Bottom, expected.Bottom);
    EXPECT_GE(round.Right, expected.Right - 2);
}

// Without a bitmap to blur on, lines fade from the shadow's colour toward white.
TEST(SmoothShadow, OnACanvasWithoutABufferFadesLineByLine) {
    TPaintedCanvas<> p(100, 80);
    TDiaShadow shadow;
    shadow.SetColor(clBlack);
    shadow.SetSize(4);
    p.canvas.FrontPlaneBegin();
    shadow.Draw(&p.canvas, {20, 20, 60, 50});
    // With a size of 4 each line is lighter by 256 / 4 = 64: row 50 is 0, row 51 is 64, row 53 is
    // 192, and row 54 is past the shadow. The columns from 60 on follow the same steps.
    EXPECT_EQ(p.At(40, 50), RGB(0, 0, 0));
    EXPECT_EQ(p.At(40, 51), RGB(64, 64, 64));
    EXPECT_EQ(p.At(40, 53), RGB(192, 192, 192));
    EXPECT_TRUE(p.White(40, 54));
    EXPECT_EQ(p.At(60, 40), RGB(0, 0, 0));
    EXPECT_EQ(p.At(63, 40), RGB(192, 192, 192));
    EXPECT_EQ(p.canvas.Pen()->Style(), psSolid) << "the pen comes back";
}

// A background of many colours, so that every multiplication shows.
void PaintNoise(TBitmap& Bitmap) {
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            Bitmap.Canvas()->SetPixels(x, y, TColor(RGB((x * 37 + y * 11) % 256, (x * 13 + y * 71) % 256, (x + y) * 5 % 256)));
}

// A shadow's offsets, whether it covers the whole shape, and where it falls. Negative sizes throw
// it up and to the left, and X or Y may place part of the shape outside the background.
struct PictureCase {
    const char* Name;
    Integer Horiz, Vert;
    bool Full;
    Integer X, Y;  // where the background takes the shape's corner
};
class SmoothShadowPicture : public ::testing::TestWithParam<PictureCase> {};

// The picture of a shadow multiplies a background into what the blur and multiply of the
// shadow give, pixel for pixel: offsets either way, the fringes or the whole shape, and a
// shape reaching past the background's edges.
TEST_P(SmoothShadowPicture, MultipliesABackgroundAsTheBlurDoes) {
    const PictureCase& c = GetParam();
    TBitmap shape;
    shape.SetPixelFormat(pf24bit);
    shape.SetSize(40, 26);
    shape.Canvas()->Brush()->SetColor(TColor(RGB(90, 60, 200)));
    shape.Canvas()->Pen()->SetStyle(psClear);
    shape.Canvas()->Rectangle(TRect{4, 3, 30, 20});
    shape.Canvas()->Brush()->SetColor(TColor(RGB(200, 200, 20)));
    shape.Canvas()->Ellipse(TRect{10, 8, 38, 25});
    TBitmap background, blurred, multiplied;
    // The three bitmaps get the same noise: one stays as it is for counting changes, one takes the
    // blur and one the picture, so any difference between the last two comes from the method.
    for (TBitmap* b : {&background, &blurred, &multiplied}) {
        b->SetPixelFormat(pf24bit);
        b->SetSize(60, 50);
        PaintNoise(*b);
    }
    TBitmap shapeCopy;
    // The blur works on a copy, so the picture below is made from the untouched shape whatever
    // happens to the blur's source.
    shapeCopy.Assign(&shape);
    DiaShadowSmooth(&shapeCopy, &blurred, c.X, c.Y, shape.Width(), shape.Height(), c.Horiz, c.Vert, 2.0, c.Full,
                    nullptr, false);
    const TPixelSurface picture = DiaShadowPicture(&shape, c.Horiz, c.Vert, 2.0, c.Full);
    ASSERT_EQ(picture.Width, shape.Width());
    ASSERT_EQ(picture.Height, shape.Height());
    // The picture has the shape's size, so for a shadow up or to the left it has to be moved by
    // twice the offset. With -3, -2 at (14, 10) it goes to 14 - 6 = 8 and 10 - 4 = 6; positive
    // offsets need no move.
    MultiplyPicture(multiplied.Canvas()->Handle(), c.X - (c.Horiz < 0 ? -2 * c.Horiz : 0),
                    c.Y - (c.Vert < 0 ? -2 * c.Vert : 0), picture);
    Integer darkened = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t want = blurred.Surface().At(x, y) & 0xFFFFFF;
            ASSERT_EQ(multiplied.Surface().At(x, y) & 0xFFFFFF, want) << c.Name << " at " << x << "," << y;
            darkened += want != (background.Surface().At(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    // Without this the test would also pass if neither way had drawn anything.
    EXPECT_GT(darkened, 50) << "the shadow fell on the background";
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothShadowPicture,
                         ::testing::Values(PictureCase{"Fringes", 3, 3, false, 5, 4},
                                           PictureCase{"Whole", 4, 2, true, 10, 12},
                                           PictureCase{"UpAndLeft", -3, -2, false, 14, 10},
                                           PictureCase{"PastTheEdges", 5, 5, false, 35, -6}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Boxes of one size cast one shadow, however often and wherever drawn; another colour or
// size casts its own.
TEST(SmoothShadow, DrawnAgainElsewhereAndInAnotherColourIsTheSame) {
    auto draw = [](TColor Colour, Integer Size, const TRect& Box) {
        auto p = std::make_unique<TPaintedCanvas<>>(120, 80, true);
        TDiaShadow shadow;
        shadow.SetColor(Colour);
        shadow.SetSize(Size);
        shadow.Draw(&p->canvas, Box);
        return p;
    };
    // The reference: the same shadow's picture, multiplied onto white at the box.
    auto picture = [](TColor Colour, Integer Size, const TRect& Box) {
        TDiaShadow shadow;
        shadow.SetColor(Colour);
        shadow.SetSize(Size);
        return shadow.SmoothPicture(Box, false, false, 0, nullptr, -1);
    };
    const TRect first{10, 10, 50, 30}, moved{60, 40, 100, 60};
    // The second round draws the same shadows after the other colour and size have been used, so a
    // picture kept from one and used for another would show up.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [colour, size, box] :
             {std::tuple{clBlack, 4, first}, std::tuple{clBlack, 4, moved}, std::tuple{TColor(clRed), 4, moved},
              std::tuple{clBlack, 2, moved}}) {
            auto p = draw(colour, size, box);
            const TPixelSurface expected = picture(colour, size, box);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 120; ++x) {
                    // The picture counts from the box's corner: for the box at (60, 40), pixel
                    // (100, 61) is (40, 21) in the picture. Outside the picture the canvas must
                    // still be white.
                    const int px = x - box.Left, py = y - box.Top;
                    const std::uint32_t want = expected.Contains(px, py) ? expected.At(px, py) & 0xFFFFFF : 0xFFFFFFu;
                    ASSERT_EQ(p->Painted().Surface().At(x, y) & 0xFFFFFF, want)
                        << "round " << round << ", size " << size << " at " << x << "," << y;
                }
        }
    }
    auto red = draw(clRed, 4, moved);
    // Row 61 lies just below the box, which ends at 60. On white paper a red shadow takes away
    // green and blue but leaves red.
    const COLORREF below = red->At(80, 61);
    EXPECT_GT(Red(below), Green(below)) << "a red shadow is red";
}

// Each shadow is drawn before its box, which then covers the part that lies underneath. The
// transparency is raised on the same shadow object between the second and third box, so everything
// else about the two shadows is equal and their darkness can be compared.
TEST(ShadowSnapshot, BoxesWithHardAndSmoothShadows) {
    TPaintedCanvas<> p(360, 120, true);
    p.Fill(TColor(RGB(236, 240, 248)));
    auto box = [&](const TRect& R) {
        p.canvas.Brush()->SetStyle(bsSolid);
        p.canvas.Brush()->SetColor(TColor(RGB(255, 236, 170)));
        p.canvas.Pen()->SetStyle(psSolid);
        p.canvas.Pen()->SetColor(clGray);
        p.canvas.Rectangle(R);
    };
    TDiaShadow hard;
    hard.SetColor(clGray);
    hard.SetSize(5);
    hard.SetSmooth(false);
    p.canvas.FrontPlaneBegin();
    hard.Draw(&p.canvas, {20, 20, 100, 90});
    p.canvas.FrontPlaneEnd();
    box({20, 20, 100, 90});
    TDiaShadow smooth;
    smooth.SetColor(clBlack);
    smooth.SetSize(6);
    smooth.Draw(&p.canvas, {140, 20, 220, 90});
    box({140, 20, 220, 90});
    smooth.SetTransparency(50);
    // The 16 matches the corners of the round rectangle drawn over it, so that the shadow follows
    // its outline.
    smooth.Draw(&p.canvas, {260, 20, 340, 90}, 16, 0);
    p.canvas.Brush()->SetColor(TColor(RGB(255, 236, 170)));
    p.canvas.RoundRect(260, 20, 340, 90, 16, 16);
    SaveSurfaceToPNG(p.Painted().Surface(), SnapshotPath("chart-shadows.png"));

    const COLORREF paper = RGB(236, 240, 248), fill = RGB(255, 236, 170);
    const auto darker = [&](int X, int Y) {
        const COLORREF c = p.At(X, Y);
        return Red(c) < Red(paper) && Green(c) < Green(paper) && Blue(c) < Blue(paper);
    };
    const auto sum = [&](int X, int Y) { return Red(p.At(X, Y)) + Green(p.At(X, Y)) + Blue(p.At(X, Y)); };
    // Every box keeps its fill inside and the paper above and left of it.
    for (int left : {20, 140, 260}) {
        EXPECT_EQ(p.At(left + 40, 55), fill) << left;
        EXPECT_EQ(p.At(left - 2, 55), paper) << left << ": no shadow on the left";
        EXPECT_EQ(p.At(left + 40, 18), paper) << left << ": no shadow above";
    }
    // The hard shadow: grey in a band of its size right of and below the box, paper past it.
    for (int d = 1; d < 5; ++d) {
        // The size of 5 covers columns 100 to 104 and rows 90 to 94, of which the last four are
        // sampled. The offset of 6 used below is already on the paper.
        EXPECT_EQ(p.At(100 + d, 55), RGB(128, 128, 128)) << "right, " << d;
        EXPECT_EQ(p.At(60, 90 + d), RGB(128, 128, 128)) << "below, " << d;
    }
    EXPECT_EQ(p.At(100 + 6, 55), paper);
    EXPECT_EQ(p.At(60, 90 + 6), paper);
    // The smooth shadows darken the paper next to their boxes and fade out past their size;
    // the half-transparent one less than the opaque one.
    for (int left : {140, 260}) {
        EXPECT_TRUE(darker(left + 81, 55)) << left << ": right of the box";
        EXPECT_TRUE(darker(left + 40, 91)) << left << ": below the box";
        EXPECT_EQ(p.At(left + 80 + 16, 55), paper) << left << ": faded out";
    }
    // The same place beside both boxes, one pixel past the right edge, is compared by the sum of
    // its three colours; a higher sum is a lighter pixel.
    EXPECT_GT(sum(260 + 81, 55), sum(140 + 81, 55)) << "half transparent";
    EXPECT_GT(sum(140 + 84, 55), sum(140 + 81, 55)) << "lighter away from the box";
}

} // namespace
