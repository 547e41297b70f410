/*
 * Tests how a 3-D canvas turns chart points (X, Y and a depth Z) into screen pixels and back. The
 * fixture holds a bitmap, a canvas on it and the view options; a test sets the options, calls
 * Start, then reads the centres and factors or projects points through At. The options have to be
 * set before Start, because Projection works the centres, offsets and zoom out from them, so the
 * tests call Start again after changing them. The last test covers the angles of pie rays and
 * needs no view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "charts/canvas/DiaCanvas.h"

namespace {

class CanvasProjection : public ::testing::Test {
protected:
    // A drawing of Chart (the panel's user rectangle and the chart's rectangle alike)
    // with the options as the test set them.
    void Start(bool Is3D = true, TRect Chart = {0, 0, 400, 250}, Integer Depth = 20) {
        // The size comes from the right and bottom edges, so a Chart that starts at (0, 0) covers
        // the bitmap exactly.
        target.SetSize(Chart.Right, Chart.Bottom);
        canvas.InitWindow(target.Canvas(), &options, clWhite, Is3D, Chart);
        canvas.Projection(Depth, Chart, Chart);
    }
    TPoint At(Integer X, Integer Y, Integer Z) { return canvas.Calculate3DPosition(X, Y, Z); }

    TBitmap target;
    TDiaCanvas3D canvas;
    TView3DOptions options{nullptr};
};

TEST_F(CanvasProjection, CentresComeFromTheChartRectangleAndTheViewOffsets) {
    Start();
    EXPECT_EQ(canvas.XCenter, 200);
    EXPECT_EQ(canvas.YCenter, 125);
    EXPECT_EQ(canvas.ZCenter, 10);
    EXPECT_EQ(canvas.XCenterOffset, 200);
    options.SetHorizOffset(5);
    options.SetVertOffset(-7);
    canvas.RotationCenter.X = 3.4;
    canvas.RotationCenter.Z = 4;
    // RotationCenter shifts the centre itself and the view offsets are added after that: X is 200
    // + 3.4, rounded to 203, then 203 + 5 = 208; Y is 125 - 7 = 118; Z is 21 / 2 + 4 = 14.5.
    Start(true, {0, 0, 400, 250}, 21);
    EXPECT_EQ(canvas.XCenter, 203);
    EXPECT_EQ(canvas.XCenterOffset, 208);
    EXPECT_EQ(canvas.YCenterOffset, 118);
    EXPECT_EQ(canvas.ZCenter, 14);   // 14.5 rounds to even
}

TEST_F(CanvasProjection, WithoutOptionsThereIsNoOffsetAndNoZoom) {
    target.SetSize(100, 100);
    canvas.InitWindow(target.Canvas(), nullptr, clWhite, true, {0, 0, 100, 100});
    // The two rectangles differ here to show that the centre is taken from the second: (10 + 90) /
    // 2 = 50 and (10 + 50) / 2 = 30, where the first would give 50 for Y.
    canvas.Projection(10, {0, 0, 100, 100}, {10, 10, 90, 50});
    EXPECT_EQ(canvas.XCenterOffset, 50);
    EXPECT_EQ(canvas.YCenterOffset, 30);
    EXPECT_EQ(canvas.ZoomFactor, 1);
    EXPECT_EQ(At(20, 40, 7), (TPoint{20, 40}));   // nothing rotates without a view
}

// OrthoX carries the side (1 right, -1 left) and OrthoY the rise per unit of depth, which is the
// tangent of the angle: at 60 degrees a depth of 10 rises 17.32, shown as 17. At 90 degrees the
// tangent has no usable value, so the rise is 1 as at 45.
TEST_F(CanvasProjection, OrthogonalDepthGoesUpAndToTheSideOfTheAngle) {
    struct Case {
        Integer Angle;
        double OrthoX;
        TPoint Shift;   // of a point at Z = 10 from the same point at Z = 0
    } cases[] = {{45, 1, {10, -10}}, {135, -1, {-10, -10}}, {90, 1, {10, -10}}, {60, 1, {10, -17}}};
    for (const Case& c : cases) {
        options.SetOrthoAngle(c.Angle);
        Start();
        EXPECT_EQ(canvas.OrthoX, c.OrthoX) << c.Angle;
        const TPoint front = At(150, 80, 0), deep = At(150, 80, 10);
        EXPECT_EQ(front, (TPoint{150, 80})) << c.Angle;
        EXPECT_EQ(deep.X - front.X, c.Shift.X) << c.Angle;
        EXPECT_EQ(deep.Y - front.Y, c.Shift.Y) << c.Angle;
        Integer x = deep.X, y = deep.Y;
        // The inverse needs the depth the point was projected at, as a screen point alone fits
        // many chart points. At 60 degrees (160, 63) goes back to 63 + 17.32 = 80.32, so 80.
        canvas.Calculate2DPosition(x, y, 10);
        EXPECT_EQ((TPoint{x, y}), (TPoint{150, 80})) << c.Angle;
    }
    options.SetOrthoAngle(45);
    Start();
    const double at45 = canvas.OrthoY;
    EXPECT_NEAR(at45, 1, 1e-12);
    options.SetOrthoAngle(135);
    Start();
    // Compared exactly, unlike the 45 degree value above: the mirrored angle has to give the very
    // same rise, with the side left to OrthoX.
    EXPECT_EQ(canvas.OrthoY, at45);
    options.SetOrthoAngle(90);
    Start();
    EXPECT_EQ(canvas.OrthoY, 1);   // the cosine is below 0.01
}

TEST_F(CanvasProjection, OrthogonalZoomScalesAboutTheCentre) {
    options.SetZoom(200);
    options.SetHorizOffset(4);
    Start();
    EXPECT_EQ(canvas.ZoomFactor, 2);
    // Distance from the centre is scaled, then the shifted centre added: (210 - 200) * 2 + 204 =
    // 224. In the next line the depth of 3 is scaled too: X is (0 + 3) * 2 + 204 = 210 and Y is
    // (-5 - 3) * 2 + 125 = 109.
    EXPECT_EQ(At(210, 125, 0), (TPoint{224, 125}));
    EXPECT_EQ(At(200, 120, 3), (TPoint{210, 109}));
    Integer x = 224, y = 125;
    canvas.Calculate2DPosition(x, y, 0);
    EXPECT_EQ((TPoint{x, y}), (TPoint{210, 125}));
}

TEST_F(CanvasProjection, AFullTurnProjectsLikeAFrontViewWithoutDepth) {
    options.SetOrthogonal(false);
    options.SetElevation(360);
    options.SetRotation(360);
    options.SetTilt(0);
    options.SetPerspective(0);
    options.SetZoom(150);
    options.SetVertOffset(3);
    Start();
    EXPECT_FALSE(canvas.HasPerspective);
    // The distances are even, so 1.5 times each is a whole number and the integer product dx * 3 /
    // 2 is exact. The depths must make no difference to the result.
    for (Integer dx : {-60, -2, 0, 8, 100})
        for (Integer dy : {-40, 0, 6, 30})
            for (Integer z : {0, 10, 55}) {
                const TPoint p = At(canvas.XCenter + dx, canvas.YCenter + dy, z);
                EXPECT_EQ(p.X - canvas.XCenterOffset, dx * 3 / 2) << dx << " " << dy << " " << z;
                EXPECT_EQ(p.Y - canvas.YCenterOffset, dy * 3 / 2) << dx << " " << dy << " " << z;
            }
}

TEST_F(CanvasProjection, PerspectiveScalesWithTheZoomAndTheChartWidth) {
    options.SetOrthogonal(false);
    options.SetPerspective(100);
    options.SetZoom(120);
    Start(true, {0, 0, 600, 300});
    EXPECT_TRUE(canvas.HasPerspective);
    // With a zoom of 120 this is 100 * 1.2 / 150 / 600, about 0.00133: a wider chart gets a
    // smaller factor.
    EXPECT_DOUBLE_EQ(canvas.ZoomPerspective, 100 * canvas.ZoomFactor / 150 / 600);
    // A negative perspective counts as none.
    options.SetPerspective(-5);
    Start(true, {0, 0, 600, 300});
    EXPECT_FALSE(canvas.HasPerspective);
}

TEST_F(CanvasProjection, TheRotatedViewIsRoughlyUndone) {
    options.SetOrthogonal(false);
    options.SetPerspective(0);
    Start();
    // The way back starts from whole pixels, so the rounding of the way out is still in the
    // result; hence the tolerance of 2.
    for (TPoint p : {TPoint{120, 60}, TPoint{300, 200}, TPoint{200, 125}}) {
        const TPoint screen = At(p.X, p.Y, 10);
        Integer x = screen.X, y = screen.Y;
        canvas.Calculate2DPosition(x, y, 10);
        EXPECT_NEAR(x, p.X, 2) << p.X << "," << p.Y;
        EXPECT_NEAR(y, p.Y, 2) << p.X << "," << p.Y;
    }
}

TEST_F(CanvasProjection, FlatDrawingLeavesPointsAndFrontPlanesNest) {
    options.SetOrthogonal(false);
    Start(false);
    EXPECT_EQ(At(13, 17, 40), (TPoint{13, 17}));
    Start(true);
    const TPoint rotated = At(13, 17, 40);
    EXPECT_NE(rotated, (TPoint{13, 17}));
    // Begin and End are counted: after two Begins and one End drawing is still flat, and the
    // second End brings back the rotated view.
    canvas.FrontPlaneBegin();
    canvas.FrontPlaneBegin();
    canvas.FrontPlaneEnd();
    EXPECT_FALSE(canvas.Is3D);
    EXPECT_EQ(At(13, 17, 40), (TPoint{13, 17}));
    canvas.FrontPlaneEnd();
    EXPECT_TRUE(canvas.Is3D);
    EXPECT_EQ(At(13, 17, 40), rotated);
}

TEST_F(CanvasProjection, RectanglesAndPointListsAtADepth) {
    Start();   // orthogonal at 45 degrees: depth 10 moves 10 right and 10 up
    const TPoint points[] = {{1, 2}, {30, 40}, {5, 6}};
    TPointArray projected;
    // The second argument is the highest index, not the count: 2 projects three points.
    canvas.Calc3DPoints(points, 2, 10, projected);
    EXPECT_EQ(projected, (TPointArray{{11, -8}, {40, 30}, {15, -4}}));
    EXPECT_EQ(canvas.CalcRect3D({10, 20, 30, 50}, 10), (TRect{20, 10, 40, 40}));
    TFourPoints corners;
    canvas.FourPointsFromRect({10, 20, 30, 50}, 0, corners);
    EXPECT_EQ(corners, (TFourPoints{TPoint{10, 20}, TPoint{30, 20}, TPoint{30, 50}, TPoint{10, 50}}));
    // The right and bottom edges are one more than those of CalcRect3D above, 41 instead of 40, so
    // that the pixels of the far corner lie inside the rectangle.
    EXPECT_EQ(canvas.RectFromRectZ({10, 20, 30, 50}, 10), (TRect{20, 10, 41, 41}));
}

TEST_F(CanvasProjection, APointListProjectsAsItsPointsDoOneByOne) {
    // Halves to round (a zoom of 150 % on odd distances), and points far enough out that
    // their rounding is done the careful way.
    std::vector<TPoint> points;
    for (Integer d : {-7, -3, -1, 0, 1, 3, 5, 9}) points.push_back({canvas.XCenter + d, canvas.YCenter - d});
    // Large, yet still within a 32-bit integer after a zoom of 150 %: 900000000 * 1.5 is
    // 1350000000, below 2147483647.
    points.push_back({800000000, -700000000});
    points.push_back({-900000000, 850000000});
    struct View {
        bool Orthogonal;
        Integer Tilt, Perspective, Zoom;
    } views[] = {{true, 0, 0, 150}, {true, 0, 0, 50}, {false, 0, 0, 150}, {false, 10, 0, 150}, {false, 10, 30, 120}};
    for (const View& v : views) {
        options.SetOrthogonal(v.Orthogonal);
        options.SetTilt(v.Tilt);
        options.SetPerspective(v.Perspective);
        options.SetZoom(v.Zoom);
        Start();
        for (Integer z : {0, 7}) {
            TPointArray projected;
            canvas.Calc3DPoints(points.data(), Integer(points.size()) - 1, z, projected);
            // Stops the test on a wrong length, because the loop below indexes projected by the
            // positions in points.
            ASSERT_EQ(projected.size(), points.size());
            for (std::size_t i = 0; i < points.size(); ++i)
                EXPECT_EQ(projected[i], At(points[i].X, points[i].Y, z))
                    << v.Orthogonal << " " << v.Tilt << " " << v.Perspective << " " << v.Zoom << " z " << z << " #" << i;
        }
    }
}

TEST(CanvasPieAngles, RaysAreMeasuredCounterClockwiseOnTheScreen) {
    double start = -1, end = -1;
    // The box has its centre at (50, 50). The start ray goes through (50, 0), straight up, which
    // is 90 degrees, and the end ray through (0, 50), to the left, which is 180. The second call
    // starts straight down, at 270, and ends to the right.
    TCanvas3D::CalcPieAngles(0, 0, 100, 100, 50, 0, 0, 50, start, end);
    EXPECT_DOUBLE_EQ(start, 90);
    EXPECT_DOUBLE_EQ(end, 180);
    TCanvas3D::CalcPieAngles(0, 0, 100, 100, 50, 100, 100, 50, start, end);
    EXPECT_DOUBLE_EQ(start, 270);
    EXPECT_DOUBLE_EQ(end, 360);   // an end on the zero ray closes the circle
}

}  // namespace
