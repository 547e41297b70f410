/*
 * Checks how a gradient object turns its settings into calls of GradientFill, and what its setters
 * and Assign do to its state and its change notifications. A canvas that records the calls shows
 * how a middle colour splits the rectangle. The remaining drawing tests read pixels back to check
 * monochrome, translucent and polygon output.
 */
#include <gtest/gtest.h>

#include <vector>

#include "charts/canvas/DiaGradient.h"
#include "tests/charts/canvas/PaintedCanvas.h"

namespace {

// Writes down the gradient fills asked of it, and paints them.
class TFillRecordingCanvas : public TDiaCanvas3D {
public:
    // The defaulted comparison lets whole lists of fills be compared, order included. The radial
    // offsets are passed on but not recorded.
    struct TFill {
        TRect Rect;
        TColor Start, End;
        TGradientDirection Direction;
        Integer Balance;
        bool operator==(const TFill&) const = default;
    };
    void GradientFill(const TRect& R, TColor Start, TColor End, TGradientDirection Direction, Integer Balance,
                      Integer RadialX, Integer RadialY) override {
        Fills.push_back({R, Start, End, Direction, Balance});
        TDiaCanvas3D::GradientFill(R, Start, End, Direction, Balance, RadialX, RadialY);
    }
    std::vector<TFill> Fills;
};
using TFill = TFillRecordingCanvas::TFill;

// No direction is set, so the expected gdTopBottom is also the default.
TEST(Gradient, WithoutAMiddleColourIsOneFillWithItsOwnBalance) {
    TPaintedCanvas<TFillRecordingCanvas> p(100, 60);
    TDiaGradient gradient;
    gradient.SetStartColor(clBlue);
    gradient.SetEndColor(clWhite);
    gradient.SetBalance(30);
    gradient.Draw(&p.canvas, TRect{0, 0, 100, 60});
    EXPECT_EQ(p.canvas.Fills, (std::vector<TFill>{{{0, 0, 100, 60}, clBlue, clWhite, gdTopBottom, 30}}));
}

struct MiddleCase {
    TGradientDirection Direction;
    std::vector<TFill> Fills;
};
class GradientMiddle : public ::testing::TestWithParam<MiddleCase> {};

TEST_P(GradientMiddle, SplitsAtTheCentreWithAnEvenBalanceInEachHalf) {
    TPaintedCanvas<TFillRecordingCanvas> p(100, 60);
    TDiaGradient gradient;
    gradient.SetStartColor(clBlue);
    gradient.SetEndColor(clWhite);
    gradient.SetBalance(30);
    gradient.SetMidColor(clRed);
    gradient.SetDirection(GetParam().Direction);
    // The odd height shows where the middle falls: 61 / 2 = 30, so the upper half has 30 rows and
    // the lower 31.
    gradient.Draw(&p.canvas, TRect{0, 0, 100, 61});
    EXPECT_EQ(p.canvas.Fills, GetParam().Fills);
}

// gdTopBottom has its start colour at the bottom, so the upper half runs from middle to end and
// the lower from start to middle, and red meets red at row 30. The last two directions stay one
// fill without the middle colour. From the centre still gets the even balance of 50, while the
// diagonal keeps the 30 that was set.
INSTANTIATE_TEST_SUITE_P(
    Directions, GradientMiddle,
    ::testing::Values(
        MiddleCase{gdTopBottom,
                   {{{0, 0, 100, 30}, clRed, clWhite, gdTopBottom, 50},
                    {{0, 30, 100, 61}, clBlue, clRed, gdTopBottom, 50}}},
        MiddleCase{gdBottomTop,
                   {{{0, 0, 100, 30}, clBlue, clRed, gdBottomTop, 50},
                    {{0, 30, 100, 61}, clRed, clWhite, gdBottomTop, 50}}},
        MiddleCase{gdLeftRight,
                   {{{0, 0, 50, 61}, clRed, clWhite, gdLeftRight, 50},
                    {{50, 0, 100, 61}, clBlue, clRed, gdLeftRight, 50}}},
        MiddleCase{gdFromCenter, {{{0, 0, 100, 61}, clBlue, clWhite, gdFromCenter, 50}}},
        MiddleCase{gdDiagonalUp, {{{0, 0, 100, 61}, clBlue, clWhite, gdDiagonalUp, 30}}}));

// Only a real change notifies: clearing what is absent and setting red a second time leave the
// count alone, so it goes 0, 1, 2.
TEST(Gradient, ClearingAnAbsentMiddleColourSendsNoNotification) {
    int changes = 0;
    TDiaGradient gradient([&](TObject*) { ++changes; });
    gradient.SetMidColor(clNone);
    EXPECT_EQ(changes, 0);
    gradient.SetMidColor(clRed);
    gradient.SetMidColor(clRed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(gradient.MidColor(), clRed);
    gradient.SetMidColor(clNone);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(gradient.MidColor(), clNone);
    gradient.UseMiddleColor();
    EXPECT_EQ(gradient.MidColor(), clRed) << "the colour is kept while not in use";
}

TEST(Gradient, AssignCopiesTheSubGradientWithItsTransparency) {
    TDiaGradient source, target;
    source.SetStartColor(clRed);
    source.SetAngle(30);
    source.SetMidColor(clLime);
    source.SubGradient()->SetVisible(true);
    source.SubGradient()->SetTransparency(70);
    source.SubGradient()->SetDirection(gdRadial);
    int changes = 0;
    // Attached after the source is set up, so the count covers nothing but Assign.
    target.OnChange = [&](TObject*) { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(changes, 0) << "assigning notifies nobody";
    EXPECT_EQ(target.StartColor(), clRed);
    EXPECT_EQ(target.Angle(), 30);
    EXPECT_EQ(target.MidColor(), clLime);
    // Asked before SubGradient(), which hands one out even for a gradient that was never given
    // one, as the setup of source shows.
    ASSERT_TRUE(target.HasSubGradient());
    EXPECT_TRUE(target.SubGradient()->Visible());
    EXPECT_EQ(target.SubGradient()->Transparency(), 70);
    EXPECT_EQ(target.SubGradient()->Direction(), gdRadial);

    TDiaGradient plain;
    // Assigning from a gradient without a sub-gradient must remove the one copied before, not
    // leave it in place.
    target.Assign(&plain);
    EXPECT_FALSE(target.HasSubGradient());
}

// The grey is the plain mean of the channels: (255 + 0 + 0) / 3 = 85 for red and the same for
// blue. Weighted channels would give the two ends different greys.
TEST(Gradient, OnAMonochromeCanvasRedToBlueIsAUniformGrey) {
    TPaintedCanvas<> p(60, 40);
    p.canvas.SetMonochrome(true);
    TDiaGradient gradient;
    gradient.SetStartColor(clRed);
    gradient.SetEndColor(clBlue);
    gradient.Draw(&p.canvas, TRect{0, 0, 60, 40});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(p.At(x, y), RGB(85, 85, 85)) << x << "," << y;
}

TEST(Gradient, ASubGradientIsDrawnOverItTranslucent) {
    TPaintedCanvas<> p(60, 40, true);
    TDiaGradient gradient;
    gradient.SetStartColor(clBlack);
    gradient.SetEndColor(clBlack);
    // Both gradients have equal end colours, so the position of the pixel read does not matter.
    // Grey 200 at half strength over black gives 100.
    gradient.SubGradient()->SetStartColor(TColor(RGB(200, 200, 200)));
    gradient.SubGradient()->SetEndColor(TColor(RGB(200, 200, 200)));
    gradient.SubGradient()->SetVisible(true);
    gradient.Draw(&p.canvas, TRect{0, 0, 60, 40});
    EXPECT_EQ(p.At(30, 20), RGB(100, 100, 100)) << "half of each, at the default transparency";
}

TEST(PolygonGradient, FillsOnlyThePolygonAndOutlinesItWithThePen) {
    TPaintedCanvas<> p(100, 80);
    TDiaGradient gradient;
    gradient.SetStartColor(clRed);
    gradient.SetEndColor(clBlue);
    const TPoint triangle[] = {{10, 70}, {90, 70}, {50, 10}};
    p.canvas.Pen()->SetColor(clLime);
    // The 2 is the index of the last point, not the number of points, which is 3.
    p.canvas.PolygonGradient(triangle, 2, &gradient);
    EXPECT_EQ(Green(p.At(50, 50)), 0);
    EXPECT_FALSE(p.White(50, 50));
    // At y = 20 the left side of the triangle is at about x = 43, well to the right of 15.
    EXPECT_TRUE(p.White(15, 20)) << "inside the bounds, outside the triangle";
    EXPECT_EQ(p.At(50, 70), RGB(0, 255, 0)) << "the outline";
    EXPECT_EQ(p.canvas.Brush()->Style(), bsSolid);

    // Clears the triangle's colours, which would otherwise make the check for white at 40, 25
    // fail.
    p.Fill(clWhite);
    TFourPoints quad{TPoint{10, 10}, TPoint{40, 10}, TPoint{40, 40}, TPoint{10, 40}};
    gradient.Draw(&p.canvas, quad);
    // The fill leaves out the right edge at x = 40 and ends at column 39. An outline would have
    // put the lime pen on 40.
    EXPECT_TRUE(p.White(40, 25)) << "a gradient's own quadrilateral has no outline";
    EXPECT_FALSE(p.White(39, 25));
}

} // namespace
