/*
 * Tests the solid bodies a 3-D canvas draws: cube, cone, cylinder, pyramid, sphere and pie. TView
 * sets up a canvas with a known view, the test draws one solid, and the result is judged either by
 * the pixels painted or by the projected polygons that the recording canvas collects on their way
 * to the real drawing. In the orthogonal view the expected pixels can be worked out by hand, since
 * depth is a plain shift. The snapshot test draws the solids side by side, saves the picture and
 * measures how much of its own box each one fills with its colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "charts/canvas/DiaGradient.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// Remembers the polygons it draws.
class TPolygonRecordingCanvas : public TDiaCanvas3D {
public:
    using TDiaCanvas3D::Polygon;
    // High is the index of the last point, so High + 1 points are copied. The copy keeps them
    // after the caller's array is gone, and the call to the base class still paints them.
    void Polygon(const TPoint* Points, Integer High) override {
        Polygons.emplace_back(Points, Points + High + 1);
        TDiaCanvas3D::Polygon(Points, High);
    }
    // One entry for each call, in drawing order and in screen coordinates. Tests rely on the
    // order, for instance that the front of a pie comes first.
    std::vector<TPointArray> Polygons;
};

// A 3-D view over the whole bitmap: orthogonal at 45 degrees and zoom 100 (a point at
// depth Z shows Z pixels right of and Z above where it shows at depth 0), or turned.
template <typename Canvas = TDiaCanvas3D>
struct TView : TPaintedCanvas<Canvas> {
    // The view is projected here with the options as they stand, so a test that changes options
    // afterwards must call InitWindow and Projection again. Members of the base are reached
    // through this-> because the base depends on the template parameter.
    explicit TView(bool Orthogonal = true, int W = 160, int H = 120) : TPaintedCanvas<Canvas>(W, H) {
        options.SetOrthogonal(Orthogonal);
        options.SetPerspective(0);
        this->canvas.InitWindow(this->Target.Canvas(), &options, clWhite, true, {0, 0, W, H});
        this->canvas.Projection(100, {0, 0, W, H}, {0, 0, W, H});
    }
    TView3DOptions options{nullptr};
};

TEST(Cube, ShowsItsFrontRightAndTopFacesDarkenedByTheirSides) {
    TView<> v;
    v.canvas.Brush()->SetColor(TColor(RGB(200, 200, 200)));
    // The arguments are left, right, top, bottom, then the two depths. The front covers (20, 40)
    // to (60, 80) and the back is shifted by 20 right and 20 up, so (70, 50) lies on the right
    // face and (50, 30) on the top. Their shades are the brush less a fixed step: 200 - 128 = 72
    // and 200 - 64 = 136.
    v.canvas.Cube(20, 60, 40, 80, 0, 20, true);
    EXPECT_EQ(v.At(40, 60), RGB(200, 200, 200));
    EXPECT_EQ(v.At(70, 50), RGB(72, 72, 72));
    EXPECT_EQ(v.At(50, 30), RGB(136, 136, 136));
    EXPECT_TRUE(v.White(15, 60)) << "no left face";
    EXPECT_TRUE(v.White(40, 85)) << "no bottom face";

    v.Fill(clWhite);
    v.canvas.Brush()->SetColor(TColor(RGB(200, 200, 200)));
    v.canvas.Cube(20, 60, 40, 80, 0, 20, false);
    EXPECT_EQ(v.At(70, 50), RGB(200, 200, 200)) << "without dark sides";
}

TEST(Cube, WithAClearBrushOutlinesFiveFacesAndNeverTheBack) {
    TView<TPolygonRecordingCanvas> v;
    v.canvas.Brush()->SetStyle(bsClear);
    v.canvas.Cube(20, 60, 40, 80, 0, 20, true);
    // A corner at depth 20 shows 20 right and 20 up: the right face runs from (60, 40) at the
    // front to (80, 20) at the back. The comparison includes the order of the faces and of their
    // corners.
    const std::vector<TPointArray> expected = {
        {{20, 40}, {60, 40}, {60, 80}, {20, 80}},   // front
        {{60, 40}, {80, 20}, {80, 60}, {60, 80}},   // right
        {{20, 40}, {40, 20}, {40, 60}, {20, 80}},   // left
        {{20, 40}, {60, 40}, {80, 20}, {40, 20}},   // top
        {{20, 80}, {40, 60}, {80, 60}, {60, 80}},   // bottom
    };
    EXPECT_EQ(v.canvas.Polygons, expected);
    EXPECT_TRUE(v.White(50, 50)) << "outlines only";
}

TEST(Cube, FromBehindShowsItsBackFace) {
    TView<TPolygonRecordingCanvas> v(false);
    v.options.SetRotation(180);
    // The constructor of TView projected the view before the rotation was set, so it is set up
    // again, this time with the cube's own depth of 40.
    v.canvas.InitWindow(v.Target.Canvas(), &v.options, clWhite, true, {0, 0, 160, 120});
    v.canvas.Projection(40, {0, 0, 160, 120}, {0, 0, 160, 120});
    v.canvas.Brush()->SetColor(clGray);
    v.canvas.Cube(40, 120, 30, 90, 0, 40, true);
    ASSERT_FALSE(v.canvas.Polygons.empty());
    // Two opposite corners are enough to tell the back face, at depth 40, from the front one at
    // depth 0. Being the first polygon means that nothing was drawn before it.
    TPoint back[4];
    v.canvas.Calc3DPoint(back[0], 40, 30, 40);
    v.canvas.Calc3DPoint(back[2], 120, 90, 40);
    EXPECT_EQ(v.canvas.Polygons[0][0], back[0]);
    EXPECT_EQ(v.canvas.Polygons[0][2], back[2]);
}

// The painted width of a row.
int Width(TPaintedCanvas<>& P, int Y) {
    int w = 0;
    // Counts the pixels that are not white, wherever they are in the row, so a gap lowers the
    // result.
    for (int x = 0; x < P.Painted().Width(); ++x) w += !P.White(x, Y);
    return w;
}

TEST(Cone, WithoutAPercentNarrowsToAPointAtItsFarEnd) {
    TView<> v;
    v.canvas.Brush()->SetColor(clGray);
    v.canvas.Pen()->SetStyle(psClear);
    v.canvas.Cone(true, 30, 10, 110, 100, 0, 20, true, 0);
    // The tip is at the middle of the box in X and in depth, (70, 10, 10), which shows at (80, 0).
    // Two rows below it the cone may be three pixels wide at most, while row 85, near the base,
    // must show at least 60 of the base's 80.
    const TPoint apex = v.canvas.Calculate3DPosition(70, 10, 10);
    EXPECT_LE(Width(v, apex.Y + 2), 3);
    EXPECT_GE(Width(v, 85), 60);

    TView<> lying;
    lying.canvas.Brush()->SetColor(clGray);
    lying.canvas.Pen()->SetStyle(psClear);
    lying.canvas.Cone(false, 10, 30, 130, 90, 0, 20, false, 0);
    // Lying down, the cone points to the right: its tip (130, 60, 10) shows at (140, 50). Now
    // columns are counted instead of rows, column 138 near the tip and column 20 where the middle
    // of the base shows.
    const TPoint tip = lying.canvas.Calculate3DPosition(130, 60, 10);
    int nearTip = 0, nearBase = 0;
    for (int y = 0; y < 120; ++y) {
        nearTip += !lying.White(tip.X - 2, y);
        nearBase += !lying.White(20, y);
    }
    EXPECT_LE(nearTip, 3);
    EXPECT_GE(nearBase, 50);
}

TEST(Cylinder, KeepsItsWidthToTheTopAndCoversItWithAnEllipse) {
    TView<> v;
    v.canvas.Brush()->SetColor(clGray);
    v.canvas.Pen()->SetStyle(psClear);
    v.canvas.Cylinder(true, 30, 20, 110, 100, 0, 20, false);
    EXPECT_NEAR(Width(v, 30), Width(v, 80), 4);
    // The front edge of the top shows at row 20 and its back edge at row 0, so a painted pixel in
    // row 12 can come from the top ellipse but not from the side.
    EXPECT_FALSE(v.White(80, 12)) << "the top ellipse reaches the depth";
}

TEST(Pyramid, HasItsApexAtTheTopCentre) {
    TView<> v;
    v.canvas.Brush()->SetColor(clGray);
    v.canvas.Pen()->SetStyle(psClear);
    v.canvas.Pyramid(true, 20, 10, 100, 100, 0, 20, true);
    // The apex (60, 10, 10) shows at (70, 0), half the depth to the right of and above its place
    // at the front.
    const TPoint apex = v.canvas.Calculate3DPosition(60, 10, 10);
    EXPECT_LE(Width(v, apex.Y + 2), 4);
    EXPECT_FALSE(v.White(apex.X, apex.Y + 2));
    EXPECT_GE(Width(v, 95), 70);
}

struct PieCase {
    double Start, End;
    // Half the degrees of the slice plus 2, and 96 at most: 90 degrees give 45 + 2 = 47, a full
    // turn would give 182 and is cut to 96, and 0.01 radians, about half a degree, still give the
    // 2 end points.
    int ArcPoints;
};
class Pie3DArc : public ::testing::TestWithParam<PieCase> {};

TEST_P(Pie3DArc, UsesPointsForEveryTwoDegreesUpTo96) {
    TView<TPolygonRecordingCanvas> v;
    v.canvas.Brush()->SetColor(clGray);
    v.canvas.Pie3D(80, 60, 50, 40, 0, 10, GetParam().Start, GetParam().End, false, false, 0, nullptr);
    ASSERT_FALSE(v.canvas.Polygons.empty());
    // Without sides to draw first, the front face is the first polygon: the arc's points followed
    // by the centre, which closes the slice.
    EXPECT_EQ(int(v.canvas.Polygons[0].size()), GetParam().ArcPoints + 1) << "the arc and the centre";
    EXPECT_EQ(v.canvas.Polygons[0].back(), v.canvas.Calculate3DPosition(80, 60, 0));
}

INSTANTIATE_TEST_SUITE_P(Turns, Pie3DArc,
                         ::testing::Values(PieCase{0, M_PI / 2, 47}, PieCase{0, 2 * M_PI, 96},
                                           PieCase{M_PI, M_PI + 0.01, 2}));

// Seen from below the pie's middle, its depth shows under the lower half: the rim.
TEST(Pie3D, ShowsTheRimWhereTheArcRunsRightAndFillsTheFaceWithAGradient) {
    TView<> low(false);
    low.options.SetElevation(30);
    low.options.SetRotation(0);
    low.canvas.InitWindow(low.Target.Canvas(), &low.options, clWhite, true, {0, 0, 160, 120});
    low.canvas.Projection(100, {0, 0, 160, 120}, {0, 0, 160, 120});
    low.canvas.Brush()->SetColor(TColor(RGB(100, 160, 220)));
    low.canvas.Pen()->SetStyle(psClear);
    // Angles run counter-clockwise, so the slice from pi to 2 pi is the lower half.
    low.canvas.Pie3D(80, 60, 50, 40, 0, 10, M_PI, 2 * M_PI, true, true, 0, nullptr);
    // Walks up column 80 from the last row to the lowest painted pixel, which belongs to the rim.
    // Its colour is the brush with 32 taken off each channel: (100, 160, 220) becomes (68, 128,
    // 188).
    int bottom = 119;
    while (bottom > 0 && low.White(80, bottom)) --bottom;
    EXPECT_EQ(low.At(80, bottom), RGB(68, 128, 188)) << "the rim, darker";
    const TPoint inside = low.canvas.Calculate3DPosition(80, 70, 0);
    EXPECT_EQ(low.At(inside.X, inside.Y), RGB(100, 160, 220)) << "the front face";

    TView<> v;
    TDiaGradient gradient;
    gradient.SetStartColor(clRed);
    gradient.SetEndColor(clRed);
    v.canvas.Pen()->SetStyle(psClear);
    // The upper half as a donut with a hole of 50 %: vertically the ring runs from 20 to 40 pixels
    // from the centre, so (80, 30) is on it and (80, 55) in the hole. Both gradient colours are
    // red, which makes the ring's pixel exact wherever the gradient starts.
    v.canvas.Pie3D(80, 60, 50, 40, 0, 10, 0, M_PI, false, false, 50, &gradient);
    EXPECT_EQ(v.At(80, 30), RGB(255, 0, 0)) << "the ring";
    EXPECT_TRUE(v.White(80, 55)) << "the hole";
}

// Arc points that round to the same column (near the far left and right of the arc)
// do not turn the rim: it stays one polygon up to each real turning point.
TEST(Pie3D, DrawsTheRimInOnePieceBetweenTurningPoints) {
    // The half turn has 180 / 2 + 2 = 92 arc points, used once for the front and once for the
    // back. The turn of 450 degrees is cut to 96 points, so 95 steps of about 4.74 degrees: the
    // first 180 degrees take 38 steps, or 39 points, and the last 90 degrees take 19 steps, or 20
    // points.
    struct Case {
        double Start, End;
        std::vector<size_t> RimPoints;   // of each rim polygon: its front and back arcs
    } cases[] = {{M_PI, 2 * M_PI, {2 * 92}},                // the lower half, rightwards all along
                 {M_PI, 3.5 * M_PI, {2 * 39, 2 * 20}}};   // lower half, back over the top, down again
    for (const Case& c : cases) {
        TView<TPolygonRecordingCanvas> low(false);
        low.options.SetElevation(30);
        low.options.SetRotation(0);
        low.canvas.InitWindow(low.Target.Canvas(), &low.options, clWhite, true, {0, 0, 160, 120});
        low.canvas.Projection(100, {0, 0, 160, 120}, {0, 0, 160, 120});
        low.canvas.Brush()->SetColor(clGray);
        low.canvas.Pie3D(80, 60, 50, 40, 0, 10, c.Start, c.End, false, false, 0, nullptr);
        // The front face comes first, then one polygon for each stretch of rim. The count is
        // asserted because the loop reads the polygons by index.
        ASSERT_EQ(low.canvas.Polygons.size(), 1 + c.RimPoints.size()) << c.End;
        for (size_t i = 0; i < c.RimPoints.size(); ++i)
            EXPECT_NEAR(double(low.canvas.Polygons[1 + i].size()), double(c.RimPoints[i]), 4) << c.End << " rim " << i;
    }
}

TEST(Sphere, IsTheEllipseOfItsRadius) {
    TView<> v;
    v.canvas.Brush()->SetColor(clGray);
    // A radius of 20.4 makes the middle row about 40.8 pixels wide; the two limits leave room for
    // rounding.
    v.canvas.Sphere(60, 70, 0, 20.4);
    EXPECT_GE(Width(v, 70), 38);
    EXPECT_LE(Width(v, 70), 41);
}

// Whether C is Brush lit or shaded: Brush's channels scaled by one factor, give or take
// the rounding of anti-aliased edges.
bool IsShadeOf(COLORREF C, TColor Brush) {
    const COLORREF b = ColorToRGB(Brush);
    // The factor is the ratio of the channel sums, so Brush must not be black. For (68, 128, 188)
    // against (100, 160, 220) it is 384 / 480 = 0.8, which asks for (80, 128, 176); each channel
    // is within 12 and the colour passes. Black outlines fall below 0.2.
    const double f = double(Red(C) + Green(C) + Blue(C)) / (Red(b) + Green(b) + Blue(b));
    if (f < 0.2 || f > 1.1) return false;
    for (auto [got, want] : {std::pair{Red(C), Red(b)}, {Green(C), Green(b)}, {Blue(C), Blue(b)}})
        if (std::abs(got - f * want) > 16) return false;
    return true;
}

// How much of the screen box around the chart-space box [X0, X1] x [Y0, Y1] x [Z0, Z1], as
// Canvas projects it, shows Brush or a shade of it: a fraction of the box's area.
template <typename Painted>
double ShareOfShade(Painted& P, TColor Brush, Integer X0, Integer X1, Integer Y0, Integer Y1, Integer Z0,
                    Integer Z1) {
    // Starts inside out, so the first corner sets all four edges. Taking the least and greatest of
    // the eight projected corners works for a turned view too, where no particular corner has to
    // be the leftmost.
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (Integer x : {X0, X1})
        for (Integer y : {Y0, Y1})
            for (Integer z : {Z0, Z1}) {
                const TPoint q = P.canvas.Calculate3DPosition(x, y, z);
                box = {std::min(box.Left, q.X), std::min(box.Top, q.Y), std::max(box.Right, q.X + 1),
                       std::max(box.Bottom, q.Y + 1)};
            }
    int shade = 0;
    for (int y = std::max(0, box.Top); y < std::min(box.Bottom, P.Painted().Height()); ++y)
        for (int x = std::max(0, box.Left); x < std::min(box.Right, P.Painted().Width()); ++x)
            shade += IsShadeOf(P.At(x, y), Brush);
    // The scan stops at the edges of the bitmap but the area does not, so a part of the box
    // outside the bitmap counts as unpainted. An empty box gives 0 instead of a division by zero.
    return box.Width() > 0 && box.Height() > 0 ? double(shade) / (box.Width() * box.Height()) : 0;
}

// Every solid, on the screen as the orthogonal and the turned view show it, and the pie
// and donut slices again as a pie chart turns them, seen from below their middle.
TEST(SolidsSnapshot, EverySolidInBothViews) {
    const int W = 900, H = 550;
    TPaintedCanvas<> p(W, H);
    for (int view = 0; view < 2; ++view) {
        TView3DOptions options(nullptr);
        options.SetOrthogonal(view == 0);
        options.SetElevation(340);
        options.SetRotation(330);
        options.SetPerspective(view == 0 ? 0 : 20);
        // Each view has its own strip of 180 rows, 0 to 180 and 180 to 360, and passes it as the
        // chart rectangle, so the turn is about the centre of that strip. The pies further down
        // start at row 370.
        const TRect band{0, view * 180, W, view * 180 + 180};
        p.canvas.InitWindow(p.Target.Canvas(), &options, clWhite, true, {0, 0, W, H});
        p.canvas.Projection(40, band, band);
        const int top = band.Top + 50, bottom = band.Top + 140, middle = (top + bottom) / 2;
        p.canvas.Pen()->SetColor(clBlack);
        auto colour = [&](TColor C) { p.canvas.Brush()->SetColor(C); };
        // Each solid fills a good part of the box it stands in, in its colour and shades.
        struct Solid {
            const char* Name;
            TColor Colour;
            Integer X0, X1, Y0, Y1, Z0, Z1;
        };
        std::vector<Solid> solids;
        // Reads solids and the options of the current round by reference, so it is called at the
        // end of the round, once the boxes are filled in and the solids drawn.
        auto expectSolids = [&] {
            for (const Solid& s : solids)
                EXPECT_GT(ShareOfShade(p, s.Colour, s.X0, s.X1, s.Y0, s.Y1, s.Z0, s.Z1), 0.1)
                    << s.Name << (view == 0 ? " in the orthogonal view" : " in the turned view");
        };
        // These boxes repeat the coordinates of the drawing calls below and must change with them.
        // The sphere, for example, has its centre at 590 and at depth 20 with a radius of 35,
        // which gives 555 to 625 and -15 to 55.
        solids = {{"cube", TColor(RGB(90, 150, 230)), 20, 80, top, bottom, 0, 40},
                  {"cylinder", TColor(RGB(230, 120, 90)), 110, 170, top, bottom, 0, 40},
                  {"cone", TColor(RGB(120, 200, 110)), 200, 260, top, bottom, 0, 40},
                  {"pyramid", TColor(RGB(230, 200, 80)), 290, 350, top, bottom, 0, 40},
                  {"lying pyramid", TColor(RGB(170, 120, 220)), 380, 440, top + 20, bottom, 0, 40},
                  {"cut pyramid", TColor(RGB(100, 200, 200)), 470, 530, top, bottom, 0, 40},
                  {"sphere", TColor(RGB(240, 150, 190)), 555, 625, middle - 35, middle + 35, -15, 55},
                  {"pie", TColor(RGB(250, 180, 60)), 640, 740, middle - 40, middle + 40, 0, 20},
                  {"donut", TColor(RGB(90, 180, 250)), 770, 870, middle - 40, middle + 40, 0, 20}};
        colour(TColor(RGB(90, 150, 230)));
        // Cube takes left, right, top, bottom, whereas the calls after it take left, top, right,
        // bottom.
        p.canvas.Cube(20, 80, top, bottom, 0, 40, true);
        colour(TColor(RGB(230, 120, 90)));
        p.canvas.Cylinder(true, 110, top, 170, bottom, 0, 40, true);
        colour(TColor(RGB(120, 200, 110)));
        p.canvas.Cone(true, 200, top, 260, bottom, 0, 40, true, 0);
        colour(TColor(RGB(230, 200, 80)));
        p.canvas.Pyramid(true, 290, top, 350, bottom, 0, 40, true);
        colour(TColor(RGB(170, 120, 220)));
        p.canvas.Pyramid(false, 380, top + 20, 440, bottom, 0, 40, true);
        colour(TColor(RGB(100, 200, 200)));
        p.canvas.PyramidTrunc({470, top, 530, bottom}, 0, 40, 15, 10);
        colour(TColor(RGB(240, 150, 190)));
        p.canvas.Sphere(590, middle, 20, 35);
        colour(TColor(RGB(250, 180, 60)));
        p.canvas.Pie3D(690, middle, 50, 40, 0, 20, 0.3, 4.5, true, true, 0, nullptr);
        colour(TColor(RGB(90, 180, 250)));
        p.canvas.Pie3D(820, middle, 50, 40, 0, 20, 0.3, 4.5, true, true, 45, nullptr);
        expectSolids();
    }
    TView3DOptions pieView(nullptr);
    pieView.SetOrthogonal(false);
    pieView.SetElevation(30);
    pieView.SetRotation(0);
    pieView.SetPerspective(0);
    const TRect band{0, 370, W, H};
    p.canvas.InitWindow(p.Target.Canvas(), &pieView, clWhite, true, {0, 0, W, H});
    p.canvas.Projection(40, band, band);
    p.canvas.Pen()->SetColor(clBlack);
    const TColor colours[] = {TColor(RGB(250, 180, 60)), TColor(RGB(90, 180, 250)), TColor(RGB(120, 200, 110))};
    int x = 100;
    // One round draws a full pie, the other a donut. The three slices share their limits, 0.3 to
    // 2.2 to 4.0 and on to 0.3 plus a full turn, so they close the circle without a gap.
    for (Integer hole : {0, 45}) {
        p.canvas.Brush()->SetColor(colours[0]);
        p.canvas.Pie3D(x, 450, 80, 50, 0, 20, 0.3, 2.2, true, true, hole, nullptr);
        p.canvas.Brush()->SetColor(colours[1]);
        p.canvas.Pie3D(x, 450, 80, 50, 0, 20, 2.2, 4.0, true, true, hole, nullptr);
        p.canvas.Brush()->SetColor(colours[2]);
        p.canvas.Pie3D(x, 450, 80, 50, 0, 20, 4.0, 0.3 + 2 * M_PI, true, true, hole, nullptr);
        x += 220;
    }
    p.canvas.Brush()->SetColor(colours[0]);
    // After two steps of 220 from 100, x is 540, so this open pie has its centre at 580.
    p.canvas.Pie3D(x + 40, 450, 80, 50, 0, 20, 0.3, 4.5, true, true, 0, nullptr);
    // Saved ahead of the slice checks, so the picture is there to look at when one of them fails.
    SaveSurfaceToPNG(p.Painted().Surface(), SnapshotPath("chart-solids.png"));
    // Each slice of the pie and of the donut shows in its colour.
    for (int pie = 0; pie < 2; ++pie)
        for (TColor c : colours)
            EXPECT_GT(ShareOfShade(p, c, 100 + pie * 220 - 80, 100 + pie * 220 + 80, 450 - 50, 450 + 50, 0, 20), 0.05)
                << (pie == 0 ? "pie" : "donut") << " slice " << ColorToRGB(c);
    // The limit is twice that of the slices above: there three colours share one box, here one
    // colour has the box to itself.
    EXPECT_GT(ShareOfShade(p, colours[0], x + 40 - 80, x + 40 + 80, 450 - 50, 450 + 50, 0, 20), 0.1) << "the last pie";
}

} // namespace
