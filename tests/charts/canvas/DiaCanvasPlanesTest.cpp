/*
 * Checks that flat shapes placed at a depth land on the screen where their corners project. The
 * view fixture sets up a canvas in which a depth of Z shifts a point by exactly Z pixels right and
 * up, so expected positions can be worked out by hand. Most shapes run through one parameterized
 * test that draws a case and then samples points that must be black or white. Triangles in colour,
 * pixels, arrows and the plane that rewrites its points have tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/charts/canvas/PaintedCanvas.h"

namespace {

// An orthogonal view at 45 degrees and zoom 100 over the whole bitmap: a point at depth
// Z shows Z pixels right of and Z above where it shows at depth 0.
template <typename Canvas = TDiaCanvas3D>
struct TOrthogonalView : TPaintedCanvas<Canvas> {
    TOrthogonalView() : TPaintedCanvas<Canvas>(160, 120) {
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        this->canvas.InitWindow(this->Target.Canvas(), &options, clWhite, true, {0, 0, 160, 120});
        this->canvas.Projection(100, {0, 0, 160, 120}, {0, 0, 160, 120});
        // The samples compare with black, so the fill has to be black before a case draws.
        this->canvas.Brush()->SetColor(clBlack);
    }
    TView3DOptions options{nullptr};
};

struct PlaneCase {
    const char* Name;
    std::function<void(TDiaCanvas3D&)> Draw;
    // Points on the bitmap, after projection: the inside ones must be black, the outside ones
    // still white.
    std::vector<TPoint> Inside, Outside;
};
class Planes : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(Planes, CoverTheirProjectedCorners) {
    TOrthogonalView<> v;
    GetParam().Draw(v.canvas);
    for (TPoint p : GetParam().Inside) EXPECT_EQ(v.At(p.X, p.Y), RGB(0, 0, 0)) << p.X << "," << p.Y;
    for (TPoint p : GetParam().Outside) EXPECT_TRUE(v.White(p.X, p.Y)) << p.X << "," << p.Y;
}

// RectangleZ as an example: x 40, y 30 to 90 and depth 0 to 30 give the corners 40,30, 40,90,
// 70,60 and 70,0. At x 55 the depth is 15, so the shape covers y 15 to 75 and 55,60 is black.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Planes,
    ::testing::Values(
        // Back edge 20 right of and 20 above the front edge.
        PlaneCase{"RectangleY", [](TDiaCanvas3D& C) { C.RectangleY(10, 50, 110, 0, 20); },
                  {{60, 40}, {12, 49}, {120, 36}}, {{20, 35}, {128, 45}, {60, 52}, {60, 28}}},
        PlaneCase{"RectangleZ", [](TDiaCanvas3D& C) { C.RectangleZ(40, 30, 90, 0, 30); },
                  {{55, 60}, {41, 85}, {69, 5}}, {{38, 60}, {72, 60}, {45, 92}}},
        PlaneCase{"RectangleWithZ", [](TDiaCanvas3D& C) { C.RectangleWithZ({10, 40, 50, 80}, 15); },
                  {{30, 45}, {26, 26}}, {{20, 60}, {30, 70}}},
        PlaneCase{"Plane3D", [](TDiaCanvas3D& C) { C.Plane3D({10, 90}, {70, 90}, 0, 10); },
                  {{40, 85}, {73, 85}}, {{40, 92}, {40, 78}}},
        PlaneCase{"PlaneWithZ", [](TDiaCanvas3D& C) { C.PlaneWithZ({10, 40}, {50, 40}, {50, 80}, {10, 80}, 15); },
                  {{30, 45}}, {{20, 70}}},
        PlaneCase{"TriangleWithZ", [](TDiaCanvas3D& C) { C.TriangleWithZ({10, 80}, {90, 80}, {50, 20}, 10); },
                  {{60, 60}}, {{20, 40}, {60, 75}}},
        PlaneCase{"Polygon3D",
                  [](TDiaCanvas3D& C) {
                      // On the screen these are 10,80, 90,80 and 130,40. Above x 40 the upper side
                      // is at y 70, so 40,60 is outside, and 100,60 is inside.
                      const TPoint3D points[] = {{10, 80, 0}, {90, 80, 0}, {90, 80, 40}};
                      C.Polygon3D(points, 2);
                  },
                  {{100, 60}}, {{40, 60}}}),
    [](const ::testing::TestParamInfo<PlaneCase>& Info) { return std::string(Info.param.Name); });

TEST(PlaneFour3D, TakesTwoPointsAtEachDepthAndLeavesThemProjected) {
    TOrthogonalView<> v;
    TFourPoints points{TPoint{10, 90}, TPoint{70, 90}, TPoint{70, 50}, TPoint{10, 50}};
    v.canvas.PlaneFour3D(points, 0, 20);
    // The first two points are at depth 0 and stay; the last two are at depth 20 and move, 70,50
    // to 90,30. The array is overwritten, so a caller who needs the original points must keep a
    // copy.
    EXPECT_EQ(points, (TFourPoints{TPoint{10, 90}, TPoint{70, 90}, TPoint{90, 30}, TPoint{30, 30}}));
    EXPECT_EQ(v.At(50, 60), RGB(0, 0, 0));
}

TEST(Triangle3D, FillsInTheFirstColourUnlessTheBrushIsClear) {
    TOrthogonalView<> v;
    const TTrianglePoints3D points{TPoint3D{10, 80, 0}, TPoint3D{90, 80, 0}, TPoint3D{50, 20, 0}};
    v.canvas.Triangle3D(points, {clRed, clBlue, clLime});
    EXPECT_EQ(v.At(50, 60), RGB(255, 0, 0));
    v.Fill(clWhite);
    // A clear brush must stay clear: giving it the triangle's colour would otherwise turn it solid
    // and fill the shape.
    v.canvas.Brush()->SetStyle(bsClear);
    v.canvas.Triangle3D(points, {clBlue, clBlue, clBlue});
    EXPECT_TRUE(v.White(50, 60));
    EXPECT_EQ(v.canvas.Brush()->Style(), bsClear);
}

TEST(Pixels3D, AWidePenDrawsADotInItsOwnColour) {
    TOrthogonalView<> v;
    v.canvas.Pen()->SetColor(clRed);
    // The pen is one pixel wide here, so the colour passed in counts and the pen's red is ignored.
    // Depth 10 puts the point at 60,40.
    v.canvas.SetPixel3D(50, 50, 10, clBlue);
    EXPECT_EQ(v.At(60, 40), RGB(0, 0, 255));
    EXPECT_EQ(TColor(v.canvas.GetPixel3D(50, 50, 10)), TColor(RGB(0, 0, 255)));

    v.Fill(clWhite);
    v.canvas.Pen()->SetWidth(2);
    v.canvas.SetPixel3D(50, 50, 10, clBlue);
    EXPECT_EQ(v.At(60, 40), RGB(255, 0, 0));
    // Counts in a window of 20 by 20 around 60,40, since the exact shape of the dot isn't fixed;
    // no blue may appear, because the pen's colour now wins.
    int red = 0, blue = 0;
    for (int y = 30; y < 50; ++y)
        for (int x = 50; x < 70; ++x) {
            red += v.At(x, y) == RGB(255, 0, 0);
            blue += v.At(x, y) == RGB(0, 0, 255);
        }
    EXPECT_GE(red, 2) << "a dot, wider than a pixel";
    EXPECT_EQ(blue, 0);
}

TEST(Arrow3D, UnfilledAtTheFrontPlaneOfAFlatChartIsTheFlatArrow) {
    for (bool filled : {false, true}) {
        TPaintedCanvas<> flat(160, 120), deep(160, 120);
        flat.canvas.Brush()->SetColor(clBlack);
        deep.canvas.Brush()->SetColor(clBlack);
        flat.canvas.Arrow(filled, 50, TPoint{10, 100}, TPoint{140, 20}, 20, 16);
        deep.canvas.Arrow(filled, TPoint{10, 100}, TPoint{140, 20}, 20, 16, 0, 50);
        // Compares the whole bitmaps, so the overload with a depth must match the flat one pixel
        // for pixel at depth 0, filled or not.
        EXPECT_EQ(flat.Painted().Surface().Pixels, deep.Painted().Surface().Pixels) << filled;
    }
}

TEST(Arrow3D, LiesAtItsDepth) {
    TOrthogonalView<> v;
    // At depth 20 the shaft runs along y 60 from x 30, so 60,80, on the line as given, stays
    // white.
    v.canvas.Arrow(true, TPoint{10, 80}, TPoint{110, 80}, 20, 20, 20);
    EXPECT_EQ(v.At(60, 60), RGB(0, 0, 0)) << "the shaft, 20 right and 20 up";
    EXPECT_TRUE(v.White(60, 80));
    v.canvas.Arrow(true, TPoint{10, 80}, TPoint{10, 80}, 20, 20, 20);   // no length: nothing
}

} // namespace
