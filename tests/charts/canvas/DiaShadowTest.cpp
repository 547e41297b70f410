#include <gtest/gtest.h>

#include "charts/canvas/DiaShadow.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// Counts the blends it starts.
class TBlendCountingCanvas : public TDiaCanvas3D {
public:
    TDiaBlend* BeginBlending(const TRect& R, Integer Transparency) override {
        ++Blends;
        return TDiaCanvas3D::BeginBlending(R, Transparency);
    }
    int Blends = 0;
};

struct NothingCase {
    TColor Color;
    Integer Horiz, Vert;
};
class ShadowWithoutEffect : public ::testing::TestWithParam<NothingCase> {};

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
        shadow.Draw(&p.canvas, triangle, 2);
        EXPECT_EQ(p.canvas.Blends, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) ASSERT_TRUE(p.White(x, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowWithoutEffect,
                         ::testing::Values(NothingCase{clNone, 4, 4}, NothingCase{clBlack, 0, 0}));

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
    EXPECT_EQ(p.At(12, 32), RGB(100, 150, 200));
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslucentShadow,
                         ::testing::Values(TranslucentCase{0, RGB(0, 0, 0)}, TranslucentCase{50, RGB(50, 75, 100)},
                                           TranslucentCase{100, RGB(100, 150, 200)}));

// The pixels a drawing darkened, as a box (empty when none).
TRect Darkened(TPaintedCanvas<>& P, int W, int H) {
    TRect box{W, H, -1, -1};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!P.White(x, y)) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                       std::max(box.Bottom, y + 1)};
    return box;
}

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
    shadow.FullDraw = true;
    shadow.Draw(&rect.canvas, box);
    const TPoint corners[] = {{20, 20}, {60, 20}, {60, 50}, {20, 50}};
    shadow.Draw(&polygon.canvas, corners, 3);
    shadow.DrawEllipse(&ellipse.canvas, box, 0);
    const TRect expected = Darkened(rect, 100, 80);
    const TRect poly = Darkened(polygon, 100, 80);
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
    EXPECT_EQ(p.At(40, 50), RGB(0, 0, 0));
    EXPECT_EQ(p.At(40, 51), RGB(64, 64, 64));
    EXPECT_EQ(p.At(40, 53), RGB(192, 192, 192));
    EXPECT_TRUE(p.White(40, 54));
    EXPECT_EQ(p.At(60, 40), RGB(0, 0, 0));
    EXPECT_EQ(p.At(63, 40), RGB(192, 192, 192));
    EXPECT_EQ(p.canvas.Pen()->Style(), psSolid) << "the pen comes back";
}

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
    EXPECT_GT(sum(260 + 81, 55), sum(140 + 81, 55)) << "half transparent";
    EXPECT_GT(sum(140 + 84, 55), sum(140 + 81, 55)) << "lighter away from the box";
}

} // namespace
