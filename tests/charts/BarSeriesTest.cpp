// Bar series on a drawn chart: the shared bar size and side-by-side places, stacking,
// colours and outlines, the shapes in 2-D and 3-D, marks, clicks, extremes, the
// sub-gallery and sample points; and a snapshot of every style and arrangement.
#include <gtest/gtest.h>

#include <functional>

#include "charts/Chart.h"
#include "charts/SeriesBar.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/ChartDrawFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

// The bytes of a TColor run blue, green, red from the top, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor BsRed = TColor(0x0000FF);
constexpr TColor BsGreen = TColor(0x00C000);
constexpr TColor BsBlue = TColor(0xFF0000);

// A white chart without legend or grid lines, 2-D or orthogonal 3-D.
struct BarChart {
    // The chart under test and the bitmap it was last rendered to. Pixel reads the bitmap while
    // positions come from the chart, so the two agree only after a Render that follows the last
    // change.
    TChart chart;
    TBitmap image;

    // White with legend and grid off, so that in the plot area a clWhite pixel can be read as
    // "nothing drawn here".
    explicit BarChart(bool In3D = false, Integer W = 600, Integer H = 320) {
        chart.SetWidth(W);
        chart.SetHeight(H);
        chart.SetColor(clWhite);
        chart.SetView3D(In3D);
        if (In3D) chart.View3DOptions()->SetOrthogonal(true);
        chart.Legend()->SetVisible(false);
        chart.BottomAxis()->Grid()->SetVisible(false);
        chart.LeftAxis()->Grid()->SetVisible(false);
    }
    // Makes a series of class T, a vertical bar unless told otherwise, with the chart as its
    // owner. Marks are hidden so that their boxes do not cover sampled pixels; tests about marks
    // turn them on again. An empty list gives a series to be filled later.
    template <typename T = TBarSeries>
    T* Add(std::initializer_list<double> Values, TColor Colour = BsRed) {
        auto* s = new T(&chart);
        s->SetSeriesColor(Colour);
        s->Marks()->SetVisible(false);
        for (double v : Values) s->Add(v);
        chart.AddSeries(s);
        return s;
    }
    // Also lays the chart out: BarPixels, CalcXPos and CalcBarBounds are read by the tests after
    // this call.
    void Render() { RenderChart(chart, image); }
    TColor Pixel(Integer X, Integer Y) { return PixelColor(image, X, Y); }
    TColor Pixel(TPoint P) { return Pixel(P.X, P.Y); }
    // A chart-space point at depth Z where the screen shows it.
    TPoint Screen(Integer X, Integer Y, Integer Z) { return chart.Canvas()->Calculate3DPosition(X, Y, Z); }
    void Snapshot(const std::string& Name) { SaveSurfaceToPNG(image.Surface(), SnapshotPath(Name)); }
};

// The middle of bar I of S on the screen.
TPoint BarMiddle(TCustomBarSeries* S, Integer I) {
    // A negative bar, or a horizontal one, can have its edges in swapped order; oriented, left is
    // below right and top is above bottom.
    const TRect r = OrientRectangle(S->CalcBarBounds(I));
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Compares channel by channel, so a large error in one channel cannot hide behind two exact ones.
// With tolerance 6, red 255 against 250 passes and 255 against 248 does not.
bool Near(TColor A, TColor B, int Tolerance = 6) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > Tolerance) return false;
    return true;
}

// Records how many sides a cylinder is drawn with.
class TSidesRecordingCanvas : public TDiaCanvas3D {
public:
    // Notes the global side count at the moment of the call, since it may be put back right after
    // the drawing; then draws as usual.
    void Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0, Integer Z1,
                  bool DarkCover) override {
        Sides.push_back(DiaNumCylinderSides);
        TDiaCanvas3D::Cylinder(Vertical, Left, Top, Right, Bottom, Z0, Z1, DarkCover);
    }
    std::vector<Integer> Sides;
};

} // namespace

TEST(BarSeries, TwoSideBySideSeriesShareTheSlotAroundTheCategory) {
    BarChart f;
    auto* a = f.Add({10, 20, 30, 40, 50}, BsRed);
    auto* b = f.Add({15, 25, 35, 45, 55}, BsBlue);
    f.Render();
    TChartAxis* axis = f.chart.BottomAxis();
    // Five categories share the axis as six slots, a bar group takes 70 % of a slot, and the two
    // series halve it. With an axis of 540 pixels: 540 / 6 = 90, 70 % is 63, half is 31, raised to
    // the even 32.
    Integer expected = RoundInt(0.7 * (axis->AxisSize / 6)) / 2;
    if (expected % 2 != 0) ++expected;
    EXPECT_EQ(a->BarPixels, expected);
    EXPECT_EQ(b->BarPixels, expected);
    EXPECT_EQ(a->BarPixels % 2, 0) << "always even";
    EXPECT_EQ(a->BarCount, 2);
    for (Integer i = 0; i < 5; ++i) {
        const Integer category = axis->CalcXPosValue(i);
        EXPECT_EQ(a->CalcXPos(i), category - a->BarPixels) << "the first series left of the category";
        EXPECT_EQ(b->CalcXPos(i), category) << "the second right of it";
        // Three pixels below the top of the lower bar; the other series is 5 higher in each
        // category, so one height lies inside both bars.
        const Integer y = a->CalcYPos(i) + 3;
        EXPECT_EQ(f.Pixel(category - a->BarPixels / 2, y), BsRed) << i;
        EXPECT_EQ(f.Pixel(category + b->BarPixels / 2, y), BsBlue) << i;
    }
    // Without an arrangement the bars no longer stand side by side, so each is centred on its
    // category, with a BarPixels that the new rendering has worked out again.
    a->SetMultiBar(mbNone);
    f.Render();
    EXPECT_EQ(a->CalcXPos(2), axis->CalcXPosValue(2) - a->BarPixels / 2) << "a lone bar is centred";
}

TEST(BarSeries, StackingKeepsSignsApartAndSharesTheArrangement) {
    BarChart f;
    auto* a = f.Add({10, 0}, BsRed);
    auto* b = f.Add({-5, 0}, BsGreen);
    auto* c = f.Add({20, 0}, BsBlue);
    a->SetMultiBar(mbStacked);
    EXPECT_EQ(b->MultiBar(), mbStacked) << "set on one, set on every bar series of its class";
    EXPECT_EQ(c->MultiBar(), mbStacked);
    auto* late = f.Add({1, 1});
    EXPECT_EQ(late->MultiBar(), mbStacked) << "a series joining takes it from the first";
    // Taken out before the drawing, as its value 1 would otherwise add to the positive stack and
    // to the sums checked below.
    late->SetActive(false);
    f.Render();
    TChartAxis* v = f.chart.LeftAxis();
    EXPECT_EQ(b->GetOriginPos(0), v->CalcYPosValue(0)) << "the negative bar starts at 0";
    EXPECT_EQ(b->CalcYPos(0), v->CalcYPosValue(-5)) << "and grows down";
    // The first category holds 10, -5 and 20. The third series skips the -5 and starts at 10, so
    // it ends at 10 + 20 = 30.
    EXPECT_EQ(c->GetOriginPos(0), v->CalcYPosValue(10)) << "stacked on the positive bar only";
    EXPECT_EQ(c->CalcYPos(0), v->CalcYPosValue(30));
    EXPECT_EQ(f.Pixel(BarMiddle(b, 0)), BsGreen);
    EXPECT_EQ(f.Pixel(BarMiddle(c, 0)), BsBlue);
    EXPECT_DOUBLE_EQ(b->MinYValue(), -5);
    EXPECT_DOUBLE_EQ(c->MaxYValue(), 30) << "the top of the stack";
    c->SetStackGroup(1);
    EXPECT_DOUBLE_EQ(c->PointOrigin(0, false), 0) << "a bar of another stack group stacks apart";
    // The total for the first series is 10: the 20 is in another group now, and the -5 has the
    // other sign.
    EXPECT_DOUBLE_EQ(a->PointOrigin(0, true), 10) << "and is left out of the group's total";
    // Back in the common group, or the percentages below would not have 30 as their total.
    c->SetStackGroup(0);

    a->SetMultiBar(mbStacked100);
    f.Render();
    // Shares of a total of 0 cannot be worked out; the rule for this case is a fixed pixel, not a
    // position on the axis.
    EXPECT_EQ(c->CalcYPos(1), 0) << "all values 0: the bar lies at pixel 0";
    EXPECT_EQ(c->GetOriginPos(1), 0);
    EXPECT_EQ(c->CalcYPos(0), v->CalcYPosValue(100));
    // The positive total is 10 + 20 = 30, so the first series fills 0 to 33.3 % and this one the
    // rest up to 100 %.
    EXPECT_EQ(c->GetOriginPos(0), v->CalcYPosValue(100.0 * 10 / 30));
}

TEST(BarSeries, BarsTakeThePointColourTouchAtFullWidthAndDarkenTheirOutline) {
    BarChart f;
    // Starts empty because the points are added with a colour each, which the value list of Add
    // cannot give.
    auto* s = f.Add({});
    s->SetColorEachPoint(true);
    s->Add(10, "", BsRed);
    s->Add(20, "", BsGreen);
    s->Add(30, "", BsBlue);
    f.Render();
    const TColor colours[] = {BsRed, BsGreen, BsBlue};
    for (Integer i = 0; i < 3; ++i) {
        const Integer x = s->CalcXPos(i) + s->BarPixels / 2, y = (s->CalcYPos(i) + s->GetOriginPos(i)) / 2;
        EXPECT_EQ(f.Pixel(x, y), colours[i]) << i;
    }
    // Sampled just above the base line, where neighbouring bars are present whatever their height;
    // so white here means a real gap between them.
    EXPECT_EQ(f.Pixel(s->CalcXPos(0) + s->BarPixels + 3, s->GetOriginPos(0) - 3), clWhite) << "a gap at 70 %";

    s->SetBarWidthPercent(100);
    f.Render();
    const Integer y = s->GetOriginPos(0) - 3;
    // From inside the first bar to the edge of the third, which crosses both joints.
    for (Integer x = s->CalcXPos(0) + 1; x < s->CalcXPos(2); ++x)
        ASSERT_NE(f.Pixel(x, y), clWhite) << "neighbouring bars touch, at x " << x;

    s->SetDarkPen(130);
    f.Render();
    // The leftmost column of a bar is its outline. The bar is pure red, so green and blue stay 0
    // and only the red channel shows the darkening.
    EXPECT_EQ(f.Pixel(s->CalcXPos(0), (s->CalcYPos(0) + s->GetOriginPos(0)) / 2), TColor(RGB(130, 0, 0)));
}

TEST(BarSeries, StylesDrawTheirShapesIn2DAndOrthogonal3D) {
    struct Case {
        TBarStyle Style;
        bool CornersBackground, CentreInColour;
    } cases[] = {
        {bsRectangle, false, true},
        {bsPyramid, true, true},
        {bsInvPyramid, true, true},
        {bsEllipse, true, true},
        {bsDiamond, true, true},
        {bsCone, true, true},
    };
    for (bool in3D : {false, true})
        for (const Case& c : cases) {
            BarChart f(in3D);
            auto* s = f.Add({40, 60, 50}, BsRed);
            s->SetBarStyle(c.Style);
            // Without the outline, a pixel that is not white comes from the shape's own fill.
            s->BarPen()->SetVisible(false);
            f.Render();
            const TRect r = OrientRectangle(s->CalcBarBounds(1));
            const Integer z = s->StartZ();
            // One or two pixels inside the bounding rectangle: covered by a full rectangle, but
            // left free by shapes that narrow or curve towards the top. The front depth is used,
            // where a box has its face.
            const TPoint topLeft = f.Screen(r.Left + 1, r.Top + 2, z), topRight = f.Screen(r.Right - 2, r.Top + 2, z);
            const TPoint bottomLeft = f.Screen(r.Left + 1, r.Bottom - 3, z);
            const bool corners = f.Pixel(topLeft) == clWhite && f.Pixel(topRight) == clWhite;
            const bool lowCorner = f.Pixel(bottomLeft) == clWhite;
            const std::string name = std::string(in3D ? "3-D " : "2-D ") + std::to_string(c.Style);
            // The inverted pyramid is widest at the top, so its free corner is at the bottom. For
            // it and for the diamond the table's CornersBackground is not consulted.
            if (c.Style == bsInvPyramid || c.Style == bsDiamond)
                EXPECT_TRUE(lowCorner) << name << ": the bottom corner stays background";
            else
                EXPECT_EQ(corners, c.CornersBackground) << name << ": the top front corners";
            // In 3-D the shapes are built around the middle of the depth, so the centre is looked
            // up there and not on the front plane.
            const TPoint centre = f.Screen((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, in3D ? s->MiddleZ() : z);
            if (c.CentreInColour) {
                EXPECT_NE(f.Pixel(centre), clWhite) << name << ": the bar is drawn";
            }
        }
}

TEST(BarSeries, GradientBarsEndInTheBarColourAndRelativeOnesNeverDivideByZero) {
    BarChart f;
    auto* s = f.Add({50, 80}, BsBlue);
    s->SetBarStyle(bsRectGradient);
    f.Render();
    const TRect r = OrientRectangle(s->CalcBarBounds(1));
    const Integer x = (r.Left + r.Right) / 2;
    const TColor top = f.Pixel(x, r.Top + 2), bottom = f.Pixel(x, r.Bottom - 3);
    // The check leaves open at which end the colour lies, and only asks that one end is near blue
    // and the other near white.
    EXPECT_TRUE(Near(top, BsBlue) || Near(bottom, BsBlue)) << "one end in the bar colour";
    EXPECT_TRUE(Near(top, clWhite, 40) || Near(bottom, clWhite, 40)) << "the other in the start colour";

    s->Gradient()->SetRelative(true);
    s->BarColor = BsBlue;
    EXPECT_EQ(s->CalcGradientColor(1), BsBlue) << "the largest bar runs to its colour";
    // 50 / 80 = 0.625 of the way from white to blue: red and green fall from 255 to 255 * 0.375,
    // about 96 or 0x60, while blue stays at 255.
    EXPECT_EQ(s->CalcGradientColor(0), TColor(RGB(0x60, 0x60, 0xFF))) << "from white by 50 / 80";
    // A value below the origin would give a negative share, which has to be held at 0.
    s->SetYValue(0, -40);
    EXPECT_EQ(s->CalcGradientColor(0), clWhite) << "below the origin: the start colour, not beyond it";
    s->SetYValue(0, 80);
    // Both values are 80 now, and without the origin the range starts at the smallest value, so
    // its length is 80 - 80 = 0.
    s->SetUseYOrigin(false);
    EXPECT_EQ(s->CalcGradientColor(0), BsBlue) << "largest equals low: no division by zero";
}

TEST(BarSeries, ShadowsTranslucencyBevelAndTickLinesDrawOnTheBar) {
    // Set runs before the rendering and Check after it, on a chart of its own, so that no setting
    // carries over to the next case.
    struct Case {
        const char* Name;
        std::function<void(TBarSeries*)> Set;
        // What a pixel shows, given the bar's rectangle and its series.
        std::function<void(BarChart&, TBarSeries*, const TRect&)> Check;
    } cases[] = {
        {"hard shadow", [](TBarSeries* S) { S->Shadow()->SetSize(5); S->Shadow()->SetSmooth(false); },
         [](BarChart& F, TBarSeries*, const TRect& R) {
             // A shadow of size 5 sticks out past the right edge; two pixels out is inside it and
             // clear of the bar.
             EXPECT_EQ(F.Pixel(R.Right + 2, (R.Top + R.Bottom) / 2), TColor(0x808080));
             EXPECT_EQ(F.Pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), BsRed) << "the bar over it";
         }},
        {"smooth shadow", [](TBarSeries* S) { S->Shadow()->SetSize(5); },
         [](BarChart& F, TBarSeries*, const TRect& R) {
             // Smoothing blurs the shade, so no exact value is asked for, just something that is
             // not background and has equal red and green.
             const TColor c = F.Pixel(R.Right + 2, (R.Top + R.Bottom) / 2);
             EXPECT_NE(c, clWhite);
             EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF) << "grey";
         }},
        {"translucent", [](TBarSeries* S) { S->SetTransparency(50); },
         [](BarChart& F, TBarSeries*, const TRect& R) {
             // Half red and half white: red stays 255, green and blue become 255 / 2, about 127.
             EXPECT_TRUE(Near(F.Pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), TColor(RGB(255, 127, 127)), 3));
         }},
        {"bevel", [](TBarSeries* S) { S->SetBarStyle(bsBevel); S->SetBevelSize(3); },
         [](BarChart& F, TBarSeries*, const TRect& R) {
             // The bevel is 3 pixels wide. Left + 2 is its third column, and Right - 3 is the
             // third from the other side, because Right itself lies outside the bar.
             EXPECT_EQ(F.Pixel(R.Left + 2, (R.Top + R.Bottom) / 2), ApplyBright(BsRed, 128)) << "lit edge";
             EXPECT_EQ(F.Pixel(R.Right - 3, (R.Top + R.Bottom) / 2), ApplyDark(BsRed, 64)) << "shaded edge";
         }},
        {"tick lines", [](TBarSeries* S) { S->TickLines()->SetVisible(true); S->TickLines()->SetColor(clBlack); },
         [](BarChart& F, TBarSeries*, const TRect& R) {
             int crossing = 0;
             // Ticks above the bar or below it cross nothing and are passed over.
             for (Integer pos : F.chart.LeftAxis()->TickPositions)
                 if (pos > R.Top && pos < R.Bottom) {
                     EXPECT_EQ(F.Pixel((R.Left + R.Right) / 2, pos), clBlack) << pos;
                     ++crossing;
                 }
             // Without this, a bar that no tick happened to cross would pass with no pixel
             // checked.
             EXPECT_GT(crossing, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BarChart f;
        auto* s = f.Add({60, 80, 40}, BsRed);
        c.Set(s);
        f.Render();
        // Bar 1 has the largest value, 80, so it is crossed by the most of the axis and has room
        // at its sides above the lower neighbours' tops.
        c.Check(f, s, OrientRectangle(s->CalcBarBounds(1)));
    }
}

TEST(BarSeries, SlantCubeDrawsAFourSidedCylinderAndRestoresTheSides) {
    BarChart f(true);
    auto* canvas = new TSidesRecordingCanvas;
    f.chart.SetInternalCanvas(canvas);
    f.chart.View3DOptions()->SetOrthogonal(true);
    auto* s = f.Add({30, 60}, BsGreen);
    s->SetBarStyle(bsSlantCube);
    // The side count is a global shared by whatever draws cylinders, so a value of 4 left behind
    // would change later drawings too; it is read here to compare afterwards.
    const Integer before = DiaNumCylinderSides;
    f.Render();
    // One cylinder for each of the two bars; a shape drawn in another way would leave the list
    // short.
    ASSERT_EQ(canvas->Sides.size(), 2u);
    EXPECT_EQ(canvas->Sides[0], 4);
    EXPECT_EQ(canvas->Sides[1], 4);
    EXPECT_EQ(DiaNumCylinderSides, before);
    EXPECT_EQ(before, 16);
}

TEST(BarSeries, MarksStandAboveBarsBelowNegativeOnesAndMoveApart) {
    BarChart f;
    auto* s = f.Add({30, -20, 40});
    // Add hides the marks, so the defaults are read from an untouched series. It has no owner and
    // is deleted by hand.
    auto* fresh = new TBarSeries(nullptr);
    EXPECT_TRUE(fresh->Marks()->Visible()) << "visible by default";
    // This default length is the 20 in the two distances checked below.
    EXPECT_EQ(fresh->Marks()->Callout()->Length(), 20);
    delete fresh;
    s->Marks()->SetVisible(true);
    f.Render();
    TSeriesMarkPosition* up = s->Marks()->Positions().Get(0);
    TSeriesMarkPosition* down = s->Marks()->Positions().Get(1);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // The last row of the box is its top plus its height less 1, and that row is to lie exactly 20
    // pixels above the bar's top.
    EXPECT_EQ(up->BoxTopLeft.Y + up->BoxHeight - 1, s->CalcYPos(0) - 20) << "20 pixels above the bar";
    EXPECT_EQ(down->BoxTopLeft.Y - 1, s->CalcYPos(1) + 20) << "below a bar under the origin";
    EXPECT_EQ(up->BoxTopLeft.X + up->BoxWidth / 2, s->CalcXPos(0) + s->BarPixels / 2) << "centred on the bar";

    // Counts neighbouring mark boxes that overlap in a chart made to be crowded: twelve bars in
    // 300 pixels, with values of 50 and 51 in turn, so the boxes want nearly the same height.
    auto overlaps = [](bool Auto) {
        BarChart g(false, 300, 300);
        auto* t = g.Add({});
        for (int i = 0; i < 12; ++i) t->Add(50 + (i % 2));
        t->Marks()->SetVisible(true);
        t->SetAutoMarkPosition(Auto);
        g.Render();
        int count = 0;
        for (Integer i = 1; i < t->Count(); ++i) {
            TRect common;
            const TRect a = t->Marks()->Positions().Get(i - 1)->Bounds(), b = t->Marks()->Positions().Get(i)->Bounds();
            if (IntersectRect(common, a, b)) ++count;
        }
        return count;
    };
    // Shows first that the crowding is real; otherwise the 0 on the next line would prove nothing.
    EXPECT_GT(overlaps(false), 0) << "crowded marks overlap when left alone";
    EXPECT_EQ(overlaps(true), 0) << "and are moved apart";
}

TEST(BarSeries, ClicksFindTheBarUnderThePoint) {
    BarChart f;
    auto* s = f.Add({30, 60, 45});
    f.Render();
    const TPoint mid = BarMiddle(s, 1);
    EXPECT_EQ(s->Clicked(mid.X, mid.Y), 1);
    EXPECT_EQ(s->Clicked(mid.X, s->CalcYPos(1) - 5), -1) << "above the bar";
    s->SetBarStyle(bsPyramid);
    f.Render();
    // A pyramid narrows to a tip in the middle of its top edge, so a point near the top left is in
    // the bar's bounds but off the shape. The hit test has to follow the style.
    EXPECT_EQ(s->Clicked(s->CalcXPos(1) + 1, s->CalcYPos(1) + 2), -1) << "in the rectangle, outside the triangle";
    EXPECT_EQ(s->Clicked(s->CalcXPos(1) + s->BarPixels / 2, s->CalcYPos(1) + 4), 1) << "under the tip";

    BarChart h;
    auto* hs = h.Add<THorizBarSeries>({30, 60, 45});
    h.Render();
    // For horizontal bars CalcYPos is the upper edge, half a bar above the category's position;
    // the value runs along X.
    EXPECT_EQ(hs->CalcYPos(1), h.chart.LeftAxis()->CalcYPosValue(1) - hs->BarPixels / 2)
        << "categories run up the vertical axis";
    const TPoint hm = BarMiddle(hs, 1);
    EXPECT_EQ(hs->Clicked(hm.X, hm.Y), 1);
    EXPECT_EQ(hs->Clicked(hs->CalcXPos(1) + 5, hm.Y), -1) << "right of the bar's end";
    EXPECT_EQ(h.Pixel(hm), BsRed);
}

TEST(BarSeries, VisibleRangeTakesBarsReachingIntoTheChartAndFollowsOnePointPages) {
    BarChart f;
    auto* s = f.Add({1, 2, 3, 4, 5, 6, 7, 8});
    // Category 2 lies 0.2 left of the new minimum and category 6 beyond the maximum of 5.2, so by
    // position alone the visible points would be 3 to 5.
    f.chart.BottomAxis()->SetMinMax(2.2, 5.2);
    f.Render();
    // The precondition of the test: if bar 2 did not reach past the left edge of the plot, the
    // index expected below would be wrong.
    ASSERT_GT(OrientRectangle(s->CalcBarBounds(2)).Right, f.chart.ChartRect.Left);
    s->CalcFirstLastVisibleIndex();
    EXPECT_EQ(s->FirstValueIndex(), 2) << "the bar left of the axis minimum reaches into the chart";
    EXPECT_EQ(s->LastValueIndex(), 5);

    f.chart.SetPointsPerPage(1);
    // Pages count from 1 and points from 0, so page 4 with one point on each page is point 3. Here
    // a neighbour reaching into view is not added.
    f.chart.SetPage(4);
    s->CalcFirstLastVisibleIndex();
    EXPECT_EQ(std::make_pair(s->FirstValueIndex(), s->LastValueIndex()), std::make_pair(3, 3)) << "the page's point";
}

TEST(BarSeries, ExtremesCoverStacksTotalsAndTheOrigin) {
    BarChart f;
    auto* a = f.Add({10, 20, 30});
    auto* b = f.Add({5, 5, 5});
    // Set on the first series and read from the second: the arrangement is shared, and the range
    // is 0 to 100 whatever the values.
    a->SetMultiBar(mbStacked100);
    EXPECT_DOUBLE_EQ(b->MinYValue(), 0);
    EXPECT_DOUBLE_EQ(b->MaxYValue(), 100);
    // Taken out so that the self-stacked total is that of the first series alone, 10 + 20 + 30 =
    // 60.
    b->SetActive(false);
    a->SetMultiBar(mbSelfStack);
    EXPECT_DOUBLE_EQ(a->MaxYValue(), 60) << "the total of the values";
    EXPECT_FALSE(a->CalcVisiblePoints());
    a->SetMultiBar(mbSide);
    // An origin above all the values moves the upper end: the bars hang from 50 down to 10, 20 and
    // 30. With -40 it is the lower end that moves.
    a->SetYOrigin(50);
    EXPECT_DOUBLE_EQ(a->MaxYValue(), 50) << "the range holds YOrigin";
    EXPECT_DOUBLE_EQ(a->MinYValue(), 10);
    a->SetYOrigin(-40);
    EXPECT_DOUBLE_EQ(a->MinYValue(), -40);
    // The origin is still -40 but no longer counts, so the minimum is the smallest value again.
    a->SetUseYOrigin(false);
    EXPECT_DOUBLE_EQ(a->MinYValue(), 10);

    BarChart h;
    auto* ha = h.Add<THorizBarSeries>({10, 20, 30});
    h.Add<THorizBarSeries>({5, 5, 5});
    ha->SetMultiBar(mbStacked100);
    EXPECT_DOUBLE_EQ(ha->MinXValue(), 0) << "horizontal bars: values along X";
    EXPECT_DOUBLE_EQ(ha->MaxXValue(), 100);
    ha->SetMultiBar(mbSelfStack);
    EXPECT_DOUBLE_EQ(ha->MaxXValue(), 60);
    // A series stacked on itself is a single bar, so its category is its index in the chart, 0 for
    // the first, and not the index of a point.
    EXPECT_DOUBLE_EQ(ha->MinYValue(), 0) << "the category is the series' place in the chart";
}

TEST(BarSeries, GalleryEntriesAndASisterForTheArrangements) {
    BarChart f;
    auto* s = f.Add({});
    std::vector<String> captions;
    s->CreateSubGallery([&](const String& C) { captions.push_back(C); });
    const std::vector<String> expected = {DiaMsg_Normal, "Colors", "Pyramid", "Ellipse", "Inv. Pyramid", "Gradient",
                                          "Stack", "Stack 100%", "Self Stacked", "Sides", "Side All"};
    EXPECT_EQ(captions, expected);
    // The number is an index into the captions above: 2 is "Pyramid", 6 is "Stack" and 10 is "Side
    // All".
    s->SetSubGallery(2);
    EXPECT_EQ(s->BarStyle(), bsPyramid);
    // An arrangement needs more than one series to be seen, so choosing one for a lone series adds
    // a second to the chart, and both, empty until now, have two points afterwards.
    s->SetSubGallery(6);
    ASSERT_EQ(f.chart.SeriesCount(), 2);
    auto* sister = dynamic_cast<TBarSeries*>(f.chart.GetSeries(1));
    ASSERT_NE(sister, nullptr) << "a second series of its class";
    EXPECT_EQ(s->MultiBar(), mbStacked);
    EXPECT_EQ(sister->MultiBar(), mbStacked);
    EXPECT_EQ(s->Count(), 2);
    EXPECT_EQ(sister->Count(), 2);
    EXPECT_FALSE(sister->Marks()->Visible());
    EXPECT_FALSE(s->Marks()->Visible());
    // Two components with the same owner must not share a name.
    EXPECT_NE(sister->Name(), s->Name());
    s->SetSubGallery(10);
    EXPECT_EQ(f.chart.SeriesCount(), 2) << "no third series once it has company";
    EXPECT_EQ(sister->MultiBar(), mbSideAll);
}

TEST(BarSeries, SamplePointsComeOnceAndThePlainBaseIsAbstract) {
    BarChart f;
    auto* a = f.Add({});
    // Gives the chart a series with points at X = 3, 13, 23, 33 and 43 before the empty one is
    // filled beside it.
    for (int i = 0; i < 5; ++i) a->AddXY(10 * i + 3, i + 1);
    auto* b = f.Add({});
    b->FillSampleValues(5);
    EXPECT_EQ(b->Count(), 5) << "as many points as asked for";
    auto* c = f.Add<THorizBarSeries>({});
    c->FillSampleValues(4);
    EXPECT_EQ(c->Count(), 4);

    // The common base has no shape and no bounds of its own; derived classes supply them, and
    // calling the base reports an error where it could have drawn nothing.
    TCustomBarSeries plain(nullptr);
    EXPECT_THROW(plain.CalcBarBounds(0), EInvalidOperation);
    EXPECT_THROW(plain.DrawBar(0, 0, 1), EInvalidOperation);
}

TEST(BarSeries, RegistersBarAndHorizontal) {
    // Called twice on purpose: registering again must leave both classes to be found.
    RegisterDiaBarSeries();
    RegisterDiaBarSeries();
    TDiaSeriesType* bar = DiaSeriesTypes().Find(ClassOf<TBarSeries>());
    TDiaSeriesType* horiz = DiaSeriesTypes().Find(ClassOf<THorizBarSeries>());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(horiz, nullptr);
    EXPECT_EQ(*bar->Description, "Bar");
    EXPECT_EQ(*horiz->Description, "Horizontal");
}

// ---- a sheet for a person to look at

namespace {
// Renders F onto the sheet at X, Y after checking that every bar shows at its middle (at
// the series' middle depth in 3-D): drawn over the white background, and on the sheet.
void PasteChart(TBitmap& Sheet, BarChart& F, Integer X, Integer Y) {
    F.Render();
    // Pasted before the checks, because each bar's middle is compared between the chart's image
    // and the sheet.
    Sheet.Canvas()->Draw(X, Y, &F.image);
    for (Integer n = 0; n < F.chart.SeriesCount(); ++n) {
        // The cast is unchecked, so a chart handed in here may hold bar series only.
        auto* s = static_cast<TCustomBarSeries*>(F.chart.GetSeries(n));
        const Integer z = F.chart.View3D() ? s->MiddleZ() : s->StartZ();
        for (Integer i = 0; i < s->Count(); ++i) {
            const TRect r = OrientRectangle(s->CalcBarBounds(i));
            const TPoint centre = F.Screen((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, z);
            const std::string where = "chart at " + std::to_string(X) + "," + std::to_string(Y) + ", series " +
                                      std::to_string(n) + ", bar " + std::to_string(i);
            // Asks for any colour but white, since gradients, bevels and translucency change the
            // exact one.
            EXPECT_NE(F.Pixel(centre), clWhite) << where;
            EXPECT_EQ(PixelColor(Sheet, X + centre.X, Y + centre.Y), F.Pixel(centre)) << where << " on the sheet";
        }
    }
}
} // namespace

TEST(BarSeries, SnapshotOfStylesAndArrangements) {
    const Integer W = 300, H = 200;
    TBitmap sheet;
    // Seven columns by six rows make 42 slots. Slot n lies at column n % 7 and row n / 7; slots 0
    // to 39 are filled below.
    sheet.SetSize(W * 7, H * 6);
    const TColor palette[] = {BsRed, BsGreen, BsBlue, TColor(0x00A0FF), TColor(0x808000)};
    for (int style = 0; style < 13; ++style)
        for (bool in3D : {false, true}) {
            BarChart f(in3D, W, H);
            f.chart.Title()->Text()->SetText(IntToStr(style));
            auto* s = f.Add({30, 70, -20, 50}, palette[style % 5]);
            s->SetBarStyle(TBarStyle(style));
            s->Marks()->SetVisible(true);
            // Adding 14, two full rows, puts each 3-D chart exactly two rows below its 2-D twin:
            // style 3 takes slots 3 and 17. This leaves 13 and 27 free at the ends of their rows
            // for the two special charts.
            const int slot = style + (in3D ? 14 : 0);
            PasteChart(sheet, f, (slot % 7) * W, (slot / 7) * H);
            // The plain flat bar is the one case here whose fill is expected to be exactly the
            // series colour.
            if (style == bsRectangle && !in3D)
                for (Integer i = 0; i < s->Count(); ++i) {
                    EXPECT_EQ(f.Pixel(BarMiddle(s, i)), palette[0]) << "plain bar " << i << " in its colour";
                }
        }
    const TMultiBar arrangements[] = {mbSide, mbStacked, mbStacked100, mbSelfStack, mbSideAll};
    for (int k = 0; k < 5; ++k)
        for (bool in3D : {false, true}) {
            BarChart f(in3D, W, H);
            // A series stacked on itself stands alone; the other arrangements take three.
            const int series = arrangements[k] == mbSelfStack ? 1 : 3;
            for (int n = 0; n < series; ++n) {
                auto* s = f.Add({10.0 + 5 * n, 25.0 - 4 * n, 18, 30.0 - 6 * n}, palette[n]);
                // A lone series would stack segments of one colour, and their borders could hardly
                // be told apart.
                if (series == 1) s->SetColorEachPoint(true);
            }
            // Set on one series and shared by the others of its class.
            static_cast<TCustomBarSeries*>(f.chart.GetSeries(0))->SetMultiBar(arrangements[k]);
            // Five arrangements with two views each fill slots 28 to 37; for example k = 4 in 3-D
            // gives 28 + 8 + 1 = 37.
            const int slot = 28 + k * 2 + (in3D ? 1 : 0);
            PasteChart(sheet, f, (slot % 7) * W, (slot / 7) * H);
        }
    {
        // Perspective: gradient bars with a smooth shadow.
        BarChart f(true, W, H);
        f.chart.View3DOptions()->SetOrthogonal(false);
        f.chart.View3DOptions()->SetPerspective(40);
        auto* s = f.Add({30, 70, -20, 50}, BsGreen);
        s->SetBarStyle(bsRectGradient);
        s->Shadow()->SetSize(6);
        // Column 6 of row 1 is slot 13, left free by the styles.
        PasteChart(sheet, f, 6 * W, 1 * H);
    }
    {
        // Translucent bevelled bars with tick lines, and a hard shadow.
        BarChart f(true, W, H);
        auto* s = f.Add({30, 70, -20, 50}, BsRed);
        s->SetBarStyle(bsBevel);
        s->SetBevelSize(3);
        s->SetTransparency(40);
        s->TickLines()->SetVisible(true);
        s->Shadow()->SetSize(6);
        s->Shadow()->SetSmooth(false);
        // Column 6 of row 3 is slot 27, the other free one.
        PasteChart(sheet, f, 6 * W, 3 * H);
    }
    for (bool in3D : {false, true}) {
        BarChart f(in3D, W, H);
        // The legend is switched on for the 2-D chart, so the sheet shows one as well.
        f.chart.Legend()->SetVisible(!in3D);
        auto* h = f.Add<THorizBarSeries>({40, -15, 25, 60}, BsBlue);
        h->Marks()->SetVisible(true);
        f.Add<THorizBarSeries>({20, 30, 10, 35}, BsGreen);
        // % and / bind as tightly as * and are taken from the left, so slot 38 gives 38 % 7 * 300
        // = 900 and 38 / 7 * 200 = 1000.
        PasteChart(sheet, f, (38 + (in3D ? 1 : 0)) % 7 * W, (38 + (in3D ? 1 : 0)) / 7 * H);
    }
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("bar-series-styles.png"));
}
