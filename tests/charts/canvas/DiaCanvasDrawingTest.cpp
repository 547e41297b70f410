/*
 * Draws shapes, clips, brushes, pens and pictures on a small white bitmap and reads single pixels
 * back to see where the paint landed. The fixture turns the buffer off, so a drawing call shows in
 * the target at once, and Clear resets the pixels between the steps of one test. A derived fixture
 * starts the canvas again with a 3D view, in which depth shifts points by known amounts. The last
 * test draws one sheet through the buffer and saves it as a PNG, with a single pixel checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/CodecPng.h"
#include "tests/charts/canvas/TestCanvas3D.h"
#include "tests/support/Snapshots.h"

namespace {

// A flat drawing straight onto a white bitmap.
class CanvasDrawing : public ::testing::Test {
protected:
    CanvasDrawing() {
        target.SetSize(160, 120);
        // The buffer has to be off before InitWindow, because that call picks the surface to draw
        // on; with a buffer the target would stay white until ShowImage.
        canvas.SetUseBuffer(false);
        canvas.InitWindow(target.Canvas(), nullptr, clWhite, false, {0, 0, 160, 120});
        Clear(clWhite);
    }
    // Paints the whole target, past any clip, leaving the canvas's brush as it was.
    void Clear(TColor Color) {
        // Writing to the pixel store goes round the device context, so neither the clip region nor
        // the selected brush plays a part. The surface is handed out as const, hence the cast.
        TPixelSurface& pixels = const_cast<TPixelSurface&>(target.Surface());
        std::fill(pixels.Pixels.begin(), pixels.Pixels.end(), ColorRefToPixel(ColorToRGB(Color)));
    }
    // What the target holds, clip or not.
    TColor At(Integer X, Integer Y) { return TColor(PixelToColorRef(target.Surface().At(X, Y))); }
    // White counts as unpainted, so tests that use this must paint in another colour.
    bool Set(Integer X, Integer Y) { return At(X, Y) != clWhite; }

    TBitmap target;
    TTestCanvas3D canvas;
};

TEST(ConvexHull, KeepsTheOutlineWithTheLowestPointLast) {
    TPointArray square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}};
    ASSERT_TRUE(TDiaCanvas::ConvexHull(square));
    // The array is changed in place: the inner point 5,5 is dropped and the rest reordered. Lowest
    // means the smallest Y, which is the top of the screen; of the two points with Y 0, the right
    // one comes last.
    EXPECT_EQ(square, (TPointArray{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));

    TPointArray two{{0, 0}, {4, 4}};
    EXPECT_FALSE(TDiaCanvas::ConvexHull(two));
    TPointArray three{{5, 1}, {0, 0}, {3, 9}};
    EXPECT_TRUE(TDiaCanvas::ConvexHull(three));
    // Three points are a hull already and keep their order, even though the last one, 3,9, is not
    // the lowest.
    EXPECT_EQ(three, (TPointArray{{5, 1}, {0, 0}, {3, 9}}));

    // A projected box: eight corners, six of them on the outline.
    TPointArray box{{0, 20}, {40, 20}, {0, 60}, {40, 60}, {10, 10}, {50, 10}, {10, 50}, {50, 50}};
    ASSERT_TRUE(TDiaCanvas::ConvexHull(box));
    // The corners 40,20 and 10,50 lie inside the outline and drop out, which leaves six of the
    // eight.
    EXPECT_EQ(box.size(), 6u);
    EXPECT_EQ(box.back(), (TPoint{50, 10}));
}

TEST_F(CanvasDrawing, Frame3DDrawsTopLeftThenBottomRightAndAnswersTheInside) {
    TRect r{0, 0, 10, 10};
    canvas.Frame3D(r, clRed, clBlue, 1);
    // The rectangle is passed by reference and comes back shrunk by the frame width on all four
    // sides, ready for filling the inside.
    EXPECT_EQ(r, (TRect{1, 1, 9, 9}));
    for (TPoint p : {TPoint{0, 0}, TPoint{5, 0}, TPoint{0, 5}}) EXPECT_EQ(At(p.X, p.Y), clRed) << p.X << "," << p.Y;
    // The corners 9,0 and 0,9 belong to both pairs of sides. They are blue because the bottom
    // right pair is drawn second, over the first.
    for (TPoint p : {TPoint{9, 0}, TPoint{9, 5}, TPoint{5, 9}, TPoint{0, 9}})
        EXPECT_EQ(At(p.X, p.Y), clBlue) << p.X << "," << p.Y;
    EXPECT_FALSE(Set(1, 1));

    struct Case {
        Integer Width;
        TRect Inside;
    } cases[] = {{0, {20, 20, 40, 40}}, {2, {22, 22, 38, 38}}, {3, {23, 23, 37, 37}}};
    for (const Case& c : cases) {
        TRect frame{20, 20, 40, 40};
        canvas.Frame3D(frame, clRed, clBlue, c.Width);
        EXPECT_EQ(frame, c.Inside) << c.Width;
    }
    // Both samples lie one pixel in from the outer edge, so a frame drawn only one pixel thick
    // would fail here.
    EXPECT_EQ(At(21, 25), clRed);
    EXPECT_EQ(At(38, 25), clBlue);
}

TEST_F(CanvasDrawing, AnOpenArrowIsAShaftAndTwoHeadLines) {
    // The head is 20 wide and 10 long, so its lines run from the tip 110,50 back to 100,40 and
    // 100,60, passing 105,45 and 105,55 on the way.
    canvas.Arrow(false, 50, {10, 50}, {110, 50}, 20, 10);
    for (TPoint p : {TPoint{50, 50}, TPoint{105, 45}, TPoint{105, 55}, TPoint{101, 41}, TPoint{101, 59}})
        EXPECT_TRUE(Set(p.X, p.Y)) << p.X << "," << p.Y;
    EXPECT_FALSE(Set(60, 45));

    Clear(clWhite);
    // The length 500 becomes 100, so the head lines end at x 10, ten above and below the shaft.
    // Halfway, at x 60, they are 5 away from it: y 45 and 55.
    canvas.Arrow(false, 50, {10, 50}, {110, 50}, 20, 500);   // the head is cut to the arrow's length
    EXPECT_TRUE(Set(60, 45));
    EXPECT_TRUE(Set(60, 55));

    Clear(clWhite);
    // Start and end coincide, so there is no direction to lay a head along. The scan of the whole
    // target shows that both forms then paint nothing.
    canvas.Arrow(false, 50, {40, 40}, {40, 40}, 20, 10);
    canvas.Arrow(true, 50, {40, 40}, {40, 40}, 20, 10);
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) ASSERT_FALSE(Set(x, y)) << x << "," << y;
}

TEST_F(CanvasDrawing, AFilledArrowHasAShaftOfTheHeadPercent) {
    canvas.Brush()->SetColor(clBlack);
    // The shaft covers y 55 to 65, so 57 is in it and 52 is not. The head starts at x 90 with a
    // half width of 10; at x 92 that is still 9, from y 51 to 69, so 52 is inside.
    canvas.Arrow(true, 50, {10, 60}, {110, 60}, 20, 20);   // shaft 10 wide, head 20 wide and long
    EXPECT_TRUE(Set(40, 57));
    EXPECT_FALSE(Set(40, 52));
    EXPECT_TRUE(Set(92, 52));
    EXPECT_TRUE(Set(108, 60));
    EXPECT_FALSE(Set(112, 60));
}

TEST_F(CanvasDrawing, ADonutWithoutAHoleIsTheSegmentUnderItsChord) {
    canvas.Brush()->SetColor(clBlack);
    // The chord runs from 90,50 to 50,10. The point 75,25 is beyond it and about 35 from the
    // centre, inside the radius of 40; 60,40 is on the centre's side of the chord and stays white.
    canvas.Donut(50, 50, 40, 40, 0, M_PI / 2, 0);
    EXPECT_EQ(At(75, 25), clBlack);
    EXPECT_FALSE(Set(60, 40));   // inside a pie slice, outside the segment
    EXPECT_FALSE(Set(30, 30));

    Clear(clWhite);
    // A hole of 50 percent leaves a ring between radius 20 and 40. The black samples sit at 30, in
    // the middle of it, and 90,65 is about 11 from the centre, in the hole.
    canvas.Donut(80, 60, 40, 40, 0, 2 * M_PI, 50);   // a whole ring
    EXPECT_EQ(At(80 + 30, 60), clBlack);
    EXPECT_EQ(At(80, 60 - 30), clBlack);
    EXPECT_EQ(At(80 - 30, 60), clBlack);
    EXPECT_FALSE(Set(80, 60));
    EXPECT_FALSE(Set(80 + 10, 60 + 5));
}

TEST_F(CanvasDrawing, ClipCubeInTwoDimensionsAndUnclipRestoresTheClipBefore) {
    auto fillAll = [&](TColor Color) {
        canvas.Brush()->SetColor(Color);
        canvas.FillRect({0, 0, 160, 120});
    };
    // Without a 3D view the two depths play no part and the clip is a rectangle drawn in at the
    // edges: column 10, row 10 and row 49 stay white, while column 49 is still painted.
    canvas.ClipCube({10, 10, 50, 50}, 0, 0);
    fillAll(clRed);
    EXPECT_EQ(At(11, 11), clRed);
    EXPECT_EQ(At(49, 20), clRed);
    EXPECT_FALSE(Set(10, 20));
    EXPECT_FALSE(Set(20, 10));
    EXPECT_FALSE(Set(20, 49));
    canvas.UnClipRectangle();
    fillAll(clBlue);
    EXPECT_EQ(At(150, 110), clBlue);   // no clip region any more

    Clear(clWhite);
    HDC dc = canvas.Handle();
    // This region is set on the device directly, so the canvas has to find it there and keep it
    // for later.
    IntersectClipRect(dc, 0, 0, 30, 30);
    // The new clip narrows the earlier one and doesn't replace it: 25,25 is in both, 15,15 only in
    // the first, and 31,31 only in the second, where no red may land either.
    canvas.ClipRectangle({20, 20, 100, 100});
    fillAll(clRed);
    EXPECT_EQ(At(25, 25), clRed);
    EXPECT_FALSE(Set(15, 15));
    canvas.UnClipRectangle();
    fillAll(clGreen);
    EXPECT_EQ(At(15, 15), clGreen);
    EXPECT_FALSE(Set(31, 31)) << "the earlier clip region is back";
    // UnClipRectangle brought the test's own region back, so the test has to remove it itself.
    SelectClipRgn(dc, nullptr);
}

TEST_F(CanvasDrawing, EllipsesAndPolygonsClipInsideOrOutside) {
    canvas.Brush()->SetColor(clRed);
    // The flag chooses the side: false keeps the drawing inside the shape, true keeps it outside.
    // The corner point 3,3 is about 66 from the centre of a circle of radius 50, so it is outside.
    canvas.ClipEllipse({0, 0, 100, 100}, false);
    canvas.FillRect({0, 0, 160, 120});
    canvas.UnClipRectangle();
    EXPECT_EQ(At(50, 50), clRed);
    EXPECT_FALSE(Set(3, 3));

    Clear(clWhite);
    canvas.ClipEllipse({0, 0, 100, 100}, true);
    canvas.FillRect({0, 0, 160, 120});
    SelectClipRgn(canvas.Handle(), nullptr);
    EXPECT_FALSE(Set(50, 50));
    EXPECT_EQ(At(3, 3), clRed);

    Clear(clWhite);
    const TPoint triangle[] = {{0, 0}, {100, 0}, {0, 100}};
    // The slanted side runs along x + y = 100, so 10,10 is in the triangle and stays white, and
    // 90,90 is beyond it and is painted.
    canvas.ClipPolygon(triangle, 2, 3, true);
    canvas.FillRect({0, 0, 160, 120});
    canvas.UnClipRectangle();
    EXPECT_FALSE(Set(10, 10));
    EXPECT_EQ(At(90, 90), clRed);
}

TEST_F(CanvasDrawing, HatchedBrushesFillTheirGapsOrLeaveThem) {
    TChartBrush brush;
    brush.SetStyle(bsDiagCross);
    brush.SetColor(clRed);
    // The colour passed here is used for the hatch lines, and the brush's own red fills the gaps
    // between them.
    canvas.AssignBrush(&brush, clBlue);
    canvas.FillRect({0, 0, 40, 40});
    int blue = 0, red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            blue += At(x, y) == clBlue;
            red += At(x, y) == clRed;
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(blue + red, 40 * 40);

    Clear(clGreen);
    // With clNone as the background the gaps are left as they were, so green shows through where
    // the first fill put red.
    canvas.AssignBrushColor(&brush, clBlue, clNone);
    canvas.FillRect({0, 0, 40, 40});
    int kept = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            kept += At(x, y) == clGreen;
            EXPECT_TRUE(At(x, y) == clGreen || At(x, y) == clBlue);
        }
    EXPECT_EQ(kept, red);   // exactly the gaps
}

TEST_F(CanvasDrawing, BrushesWithPicturesFillWithThePicture) {
    TChartBrush brush;
    TPicture picture;
    picture.Bitmap()->SetSize(2, 2);
    picture.Bitmap()->Canvas()->SetPixels(0, 0, clRed);
    picture.Bitmap()->Canvas()->SetPixels(1, 1, clRed);
    brush.SetImage(&picture);
    canvas.AssignBrush(&brush);
    // The picture repeats every 2 pixels from the origin: 3,3 is its pixel 1,1 and red, 4,5 is its
    // pixel 0,1 and white.
    canvas.FillRect({0, 0, 8, 8});
    EXPECT_EQ(At(0, 0), clRed);
    EXPECT_EQ(At(1, 0), clWhite);
    EXPECT_EQ(At(3, 3), clRed);
    EXPECT_EQ(At(4, 5), clWhite);

    brush.SetImage(nullptr);   // then the colour fills again
    canvas.AssignBrush(&brush, clBlue);
    canvas.FillRect({0, 0, 8, 8});
    EXPECT_EQ(At(1, 0), clBlue);
}

TEST_F(CanvasDrawing, PensAndBrushesFollowVisibilityAndMonochrome) {
    TChartPen pen;
    pen.SetColor(clRed);
    pen.Hide();
    canvas.AssignVisiblePen(&pen);
    // Hiding a pen turns into the clear style on the canvas, so the calls that draw lines need no
    // test for visibility.
    EXPECT_EQ(canvas.Pen()->Style(), psClear);
    pen.Show();
    canvas.AssignVisiblePen(&pen);
    EXPECT_EQ(canvas.Pen()->Style(), psSolid);
    EXPECT_EQ(canvas.Pen()->Color(), clRed);
    canvas.MoveTo(0, 100);
    canvas.LineTo(50, 100);
    EXPECT_EQ(At(20, 100), clRed);   // the platform canvas took the new pen

    canvas.SetMonochrome(true);
    // Monochrome overrides the colour handed in: lines turn black and fills white, though both
    // calls ask for red.
    canvas.AssignVisiblePenColor(&pen, clRed);
    EXPECT_EQ(canvas.Pen()->Color(), clBlack);
    TChartBrush brush;
    canvas.AssignBrush(&brush, clRed);
    EXPECT_EQ(canvas.Brush()->Color(), clWhite);
    canvas.SetMonochrome(false);

    canvas.Brush()->SetStyle(bsSolid);
    // The amount is subtracted from each channel: 100 - 50 = 50. A solid brush takes the result as
    // its colour, while for a hatched brush, as below, it becomes the background colour, 100 - 60
    // = 40.
    canvas.InternalDark(TColor(RGB(100, 100, 100)), 50);
    EXPECT_EQ(canvas.Brush()->Color(), TColor(RGB(50, 50, 50)));
    canvas.Brush()->SetStyle(bsCross);
    canvas.InternalDark(TColor(RGB(100, 100, 100)), 60);
    EXPECT_EQ(canvas.BackColor(), TColor(RGB(40, 40, 40)));
}

TEST_F(CanvasDrawing, ResetStateBringsTheDefaults) {
    // These settings are moved off their defaults first, or the checks after the reset would hold
    // even if it did nothing.
    canvas.Pen()->SetColor(clRed);
    canvas.Pen()->SetWidth(4);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetName("Courier New");
    canvas.SetBackMode(cbmOpaque);
    canvas.SetTextAlign(6);
    canvas.ResetState();
    EXPECT_EQ(canvas.Pen()->Color(), clBlack);
    EXPECT_EQ(canvas.Pen()->Width(), 1);
    EXPECT_EQ(canvas.Brush()->Style(), bsSolid);
    EXPECT_EQ(canvas.Brush()->Color(), clWhite);
    EXPECT_EQ(canvas.Font()->Name(), "Arial");
    EXPECT_EQ(canvas.Font()->Size(), 8);
    EXPECT_EQ(canvas.BackMode(), cbmTransparent);
    EXPECT_EQ(canvas.BackColor(), clWhite);
    EXPECT_EQ(canvas.TextAlign(), 0);
    EXPECT_GT(canvas.TextWidth(String("WW")), canvas.TextWidth(String("W")));
    EXPECT_EQ(canvas.FontHeight(), canvas.TextHeight(String("W")));
    EXPECT_EQ(canvas.TextWidth(WideString(u"Wx")), canvas.TextWidth(String("Wx")));
}

TEST_F(CanvasDrawing, APictureLaidIntoAPlaneFillsCellsWithTheDeviceBrush) {
    TBitmap picture;
    picture.SetSize(2, 2);
    picture.Canvas()->SetPixels(0, 0, clRed);
    picture.Canvas()->SetPixels(1, 0, clLime);
    picture.Canvas()->SetPixels(0, 1, clBlue);
    picture.Canvas()->SetPixels(1, 1, clYellow);
    // Taken before the drawing, so the last check can tell whether this same brush is selected in
    // the device again.
    const HBRUSH own = canvas.Brush()->Handle();
    // Two by two pixels over a square of 20 make cells of 10 by 10: 29,19 is the top right cell
    // and 15,25 the bottom left one. The pen is left clear, so a caller who wants lines afterwards
    // has to set it again.
    canvas.StretchDraw({10, 10, 30, 30}, &picture, 0, cpZ);
    EXPECT_EQ(At(10, 10), clRed);
    EXPECT_EQ(At(29, 19), clLime);
    EXPECT_EQ(At(15, 25), clBlue);
    EXPECT_EQ(At(29, 29), clYellow);
    EXPECT_FALSE(Set(30, 30));
    EXPECT_EQ(canvas.Pen()->Style(), psClear);
    EXPECT_EQ(GetCurrentObject(canvas.Handle(), OBJ_BRUSH), own);   // the canvas brush is back
}

TEST_F(CanvasDrawing, EllipsesAtADepthDependOnTheView) {
    canvas.Brush()->SetColor(clBlack);
    canvas.EllipseWithZ(10, 10, 30, 30, 5);   // flat: the box grows by one to take in its edges
    EXPECT_TRUE(Set(20, 30));
    EXPECT_TRUE(Set(30, 20));

    TView3DOptions options(nullptr);
    options.SetOrthogonal(false);
    options.SetPerspective(0);
    Clear(clWhite);
    canvas.InitWindow(target.Canvas(), &options, clWhite, true, {0, 0, 160, 120});
    canvas.Projection(20, {0, 0, 160, 120}, {0, 0, 160, 120});
    canvas.EllipseWithZ(60, 40, 100, 80, 10);
    // In a rotated view the place on the screen isn't obvious, so the test asks the canvas itself
    // where the centre of the box, 80,60 at depth 10, is shown.
    const TPoint centre = canvas.Calculate3DPosition(80, 60, 10);
    EXPECT_EQ(At(centre.X, centre.Y), clBlack);
    EXPECT_FALSE(Set(5, 5));
}

TEST_F(CanvasDrawing, ARotatedEllipseTurnsAboutItsCentre) {
    canvas.Brush()->SetColor(clBlack);
    // The centre is 60,60. After the turn the shape reaches from x 50 to 70 and y 20 to 100, so
    // 60,30 and 60,92 are now in it, and 90,60 and 30,60, inside before the turn, are out.
    canvas.RotatedEllipse(20, 50, 100, 70, 0, 90);   // 80 wide and 20 high, turned upright
    EXPECT_EQ(At(60, 30), clBlack);
    EXPECT_EQ(At(60, 92), clBlack);
    EXPECT_FALSE(Set(90, 60));
    EXPECT_FALSE(Set(30, 60));
}

// An orthogonal view at 45 degrees: depth 10 moves a point 10 right and 10 up.
class CanvasDrawing3D : public CanvasDrawing {
protected:
    CanvasDrawing3D() {
        // The base constructor has already started the canvas flat; starting it again with options
        // switches it to 3D on the same target, still unbuffered.
        canvas.InitWindow(target.Canvas(), &options, clWhite, true, {0, 0, 160, 120});
        canvas.Projection(40, {0, 0, 160, 120}, {0, 0, 160, 120});
    }
    TView3DOptions options{nullptr};
};

TEST_F(CanvasDrawing3D, LinesAndPolylinesAtADepthLandWhereTheyProject) {
    canvas.Pen()->SetColor(clRed);
    canvas.MoveTo3D(20, 100, 10);
    canvas.LineTo3D(60, 100, 10);
    // At depth 10 the line runs from 30,90 to 70,90. The second check looks where it would lie
    // without the shift.
    EXPECT_EQ(At(40, 90), clRed);
    EXPECT_FALSE(Set(40, 100));
    // It runs from 100,100 to 120,80, so its middle is 110,90.
    canvas.ZLine3D(100, 100, 0, 20);   // along the depth: up and to the right
    EXPECT_EQ(At(110, 90), clRed);
    const TPoint bend[] = {{20, 40}, {50, 40}, {50, 70}};
    // The 2 is the last index, not the count. At depth 20 the corners show at 40,20, then 70,20,
    // then 70,50, and the two samples lie on different legs.
    canvas.Polyline(bend, 2, 20);
    EXPECT_EQ(At(55, 20), clRed);
    EXPECT_EQ(At(70, 35), clRed);
    EXPECT_FALSE(Set(35, 40));
}

TEST_F(CanvasDrawing3D, ClipCubeKeepsDrawingInsideTheProjectedBox) {
    // The front face covers 40 to 80 both ways; the back face is moved to x 60 to 100 and y 20 to
    // 60. The clip is the six-sided outline round both, so the top left and bottom right corners
    // of the box around them are cut off.
    canvas.ClipCube({40, 40, 80, 80}, 0, 20);
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect({0, 0, 160, 120});
    canvas.UnClipRectangle();
    EXPECT_EQ(At(45, 75), clBlue);   // the front face
    EXPECT_EQ(At(95, 25), clBlue);   // towards the back corner
    EXPECT_FALSE(Set(42, 25));       // above the front face, left of the box's top
    EXPECT_FALSE(Set(95, 75));       // right of the front face, below the box's side
    EXPECT_FALSE(Set(120, 60));
}

// 2-D primitives, arrows, donuts and a projected grid of points, for a person to look at.
TEST(CanvasSnapshot, PrimitivesArrowsDonutsAndAProjectedGrid) {
    TBitmap screen;
    screen.SetSize(480, 320);
    TTestCanvas3D canvas;
    const TRect whole{0, 0, 480, 320};
    canvas.InitWindow(screen.Canvas(), nullptr, clWhite, false, whole);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(whole);

    TChartPen pen;
    pen.SetWidth(2);
    canvas.AssignVisiblePenColor(&pen, clNavy);
    TChartBrush brush;
    canvas.AssignBrush(&brush, clSkyBlue);
    canvas.Rectangle(10, 10, 70, 50);
    canvas.RoundRect(80, 10, 150, 50, 16, 16);
    canvas.Ellipse(160, 10, 230, 50);
    canvas.Pie(240, 5, 300, 55, 300, 30, 270, 5);
    canvas.Arc(310, 10, 370, 50, 0.0, 225.0);
    TRect frame{380, 10, 470, 50};
    // The frame comes back 2 smaller on each side, so the hatched fill below stays within the
    // border.
    canvas.Frame3D(frame, clBtnHighlight, clBtnShadow, 2);
    brush.SetStyle(bsDiagCross);
    canvas.AssignBrush(&brush, clMaroon, clYellow);
    canvas.FillRect(frame);

    canvas.AssignVisiblePenColor(&pen, clBlack);
    canvas.AssignBrush(&brush, clGreen, clNone);
    brush.SetStyle(bsSolid);
    canvas.AssignBrush(&brush, clGreen);
    canvas.Arrow(true, 50, {20, 90}, {140, 90}, 24, 18);
    canvas.Arrow(false, 50, {20, 130}, {140, 110}, 16, 12);
    canvas.Arrow(true, 30, {150, 140}, {200, 70}, 20, 16);
    canvas.AssignBrush(&brush, clFuchsia);
    canvas.Donut(280, 110, 50, 40, 0, M_PI / 2, 0);
    canvas.AssignBrush(&brush, clTeal);
    canvas.Donut(280, 110, 50, 40, M_PI * 0.6, M_PI * 1.9, 45);
    canvas.AssignBrush(&brush, clOlive);
    canvas.Donut(410, 110, 40, 40, 0, 2 * M_PI, 60);

    // A cube of points in the default rotated view with perspective, and its clip.
    TView3DOptions options(nullptr);
    options.SetOrthogonal(false);
    options.SetPerspective(40);
    canvas.InitWindow(screen.Canvas(), &options, clWhite, true, whole);
    // The canvas is the same one, now with a view, so the cube joins the flat shapes on one sheet.
    canvas.Projection(120, whole, {60, 180, 420, 300});
    canvas.ClipCube({180, 190, 300, 290}, 0, 120);
    canvas.Brush()->SetColor(clMoneyGreen);
    canvas.FillRect(whole);
    canvas.UnClipRectangle();
    for (int z = 0; z <= 120; z += 20)
        for (int y = 190; y <= 290; y += 20)
            for (int x = 180; x <= 300; x += 20) {
                const TPoint p = canvas.Calculate3DPosition(x, y, z);
                // The colour tells the depth: pure blue at depth 0, and 240 red with 15 blue at
                // depth 120.
                const TColor shade = TColor(RGB(Byte(z * 2), 0, Byte(255 - z * 2)));
                canvas.Pen()->SetColor(shade);
                canvas.Brush()->SetColor(shade);
                // Right and bottom are exclusive, so -2 to +3 gives a dot 5 pixels across with the
                // projected point in the middle.
                canvas.Ellipse(p.X - 2, p.Y - 2, p.X + 3, p.Y + 3);
            }
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetStyle(bsClear);
    canvas.EllipseWithZ(180, 190, 300, 290, 60);
    // The drawing has gone to the buffer up to here; without this copy the saved picture would
    // lack it.
    canvas.ShowImage(screen.Canvas(), screen.Canvas(), whole);
    SaveSurfaceToPNG(screen.Surface(), SnapshotPath("chart-canvas.png"));
    EXPECT_NE(screen.Canvas()->Pixels(240, 240), clWhite);
}

}  // namespace
