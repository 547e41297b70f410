// Line, point and area series drawn on a real chart: lines in each point's colour, null
// points, the edges of the chart, 3-D ribbons, legend symbols, extremes, margins,
// stacking and clicks.
#include <gtest/gtest.h>

#include "charts/Chart.h"
#include "charts/Series.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/ChartDrawFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

constexpr TColor LsRed = TColor(0x0000C8);     // RGB(200, 0, 0)
constexpr TColor LsBlue = TColor(0xC80000);
constexpr TColor LsGreen = TColor(0x00A000);

// A white 2-D chart without legend, both axes fixed at 0..10 unless told.
struct LineChart {
    TChart chart;
    TBitmap image;

    // The 3-D variant is orthogonal, and its tests find pixels through the canvas's
    // Calculate3DPosition. In 2-D the plain axis positions are used as they are.
    explicit LineChart(bool In3D = false, Integer W = 600, Integer H = 300) {
        chart.SetWidth(W);
        chart.SetHeight(H);
        chart.SetColor(clWhite);
        chart.SetView3D(In3D);
        if (In3D) chart.View3DOptions()->SetOrthogonal(true);
        chart.Legend()->SetVisible(false);
        chart.BottomAxis()->SetMinMax(0, 10);
        chart.LeftAxis()->SetMinMax(0, 10);
        chart.BottomAxis()->Grid()->SetVisible(false);
        chart.LeftAxis()->Grid()->SetVisible(false);
        chart.Set3DPercent(40);
    }
    TLineSeries* Add(std::initializer_list<std::pair<double, double>> Points, TColor Colour = LsRed) {
        auto* s = new TLineSeries(&chart);
        s->SetSeriesColor(Colour);
        // Three pixels of thickness let a probe be one pixel off the centre line and still hit,
        // which the rounding of slanted lines needs.
        s->LinePen()->SetWidth(3);
        for (auto [x, y] : Points) s->AddXY(x, y);
        chart.AddSeries(s);
        return s;
    }
    void Render() { RenderChart(chart, image); }
    // Maps through the chart's axes, so a changed axis range or direction needs a new Render
    // before positions are asked for.
    TPoint At(double X, double Y) {
        return {chart.BottomAxis()->CalcXPosValue(X), chart.LeftAxis()->CalcYPosValue(Y)};
    }
    TColor Pixel(TPoint P) { return PixelColor(image, P.X, P.Y); }
    TColor Pixel(double X, double Y) { return Pixel(At(X, Y)); }
    void Snapshot(const std::string& Name) { SaveSurfaceToPNG(image.Surface(), SnapshotPath(Name)); }
};

} // namespace

// A segment has the colour of the point it ends at: the first is blue like point 1 and the second
// green like point 2, while the red of point 0 shows in neither. With the middle point skipped,
// the bridge from (0, 2) to (10, 2) ends at point 2 and is green too.
TEST(LineSeries, TwoDLinesTakeThePointColourAndHonourNulls) {
    struct Case {
        const char* Name;
        TTreatNullsStyle Nulls;
        bool MiddleNull;
        TColor FirstMiddle, SecondMiddle, AtFiveTwo;
    } cases[] = {
        {"plain", tnDontPaint, false, LsBlue, LsGreen, clWhite},
        {"null, not painted", tnDontPaint, true, clWhite, clWhite, clWhite},
        {"null, skipped", tnSkip, true, clWhite, clWhite, LsGreen},
    };
    for (const Case& c : cases) {
        LineChart f;
        auto* s = f.Add({});
        s->SetTreatNulls(c.Nulls);
        s->AddXY(0, 2, "", LsRed);
        // Passing clNone as the colour is what makes the point a null one; its value of 10 stays
        // in the list.
        s->AddXY(5, 10, "", c.MiddleNull ? clNone : LsBlue);
        s->AddXY(10, 2, "", LsGreen);
        f.Render();
        EXPECT_EQ(f.Pixel(2.5, 6), c.FirstMiddle) << c.Name << ": middle of the first segment";
        EXPECT_EQ(f.Pixel(7.5, 6), c.SecondMiddle) << c.Name << ": the segment takes the colour it runs into";
        EXPECT_EQ(f.Pixel(5, 2), c.AtFiveTwo) << c.Name << ": the bridge over the null point";
        const TPoint peak = f.At(5, 10);
        EXPECT_EQ(f.Pixel({peak.X, peak.Y + 3}), clWhite) << c.Name << ": no marker under the peak";
        if (!c.MiddleNull) {
            EXPECT_EQ(f.Pixel({f.At(2.5, 6).X, f.At(2.5, 6).Y + 1}), LsBlue) << "three pixels thick";
            EXPECT_EQ(f.Pixel({f.At(2.5, 6).X, f.At(2.5, 6).Y - 1}), LsBlue);
        }
    }
}

TEST(LineSeries, AVisiblePointerDrawsEachMarkerOnce) {
    LineChart f;
    auto* s = f.Add({{0, 2}, {5, 10}, {10, 2}}, LsRed);
    s->Pointer()->Show();
    // Without its border the marker is one solid square, so the probes can't land on a pen of
    // another colour.
    s->Pointer()->Pen()->SetVisible(false);
    f.Render();
    const TPoint peak = f.At(5, 10);
    EXPECT_EQ(f.Pixel({peak.X, peak.Y + 3}), LsRed) << "the marker square under the peak";
    EXPECT_EQ(f.Pixel({peak.X + 4, peak.Y + 3}), LsRed);
    EXPECT_NE(f.Pixel({peak.X, peak.Y + 6}), LsRed);
}

// On an axis from 2.5 to 6.5 point 3 is the first one inside, yet the line must already come in
// from point 2 at the left edge. On the right the range includes point 7, beyond the edge, so that
// the segment from 6 is drawn up to the clip.
TEST(LineSeries, TheLineEntersAndLeavesAtTheChartEdges) {
    LineChart f;
    f.chart.BottomAxis()->SetMinMax(2.5, 6.5);
    auto* s = f.Add({});
    for (int i = 0; i < 10; ++i) s->AddXY(i, i);
    f.Render();
    const TRect r = f.chart.ChartRect;
    EXPECT_EQ(s->FirstValueIndex(), 3);
    EXPECT_EQ(s->LastValueIndex(), 7) << "the first point beyond the right edge";
    // Since Y equals X for these points, the value under a pixel column is also the height of the
    // line there. CalcPosPoint turns the column back into a value, and the left axis gives its
    // row.
    auto rowOf = [&](Integer X) {
        const double v = f.chart.BottomAxis()->CalcPosPoint(X);
        return f.chart.LeftAxis()->CalcYPosValue(v);
    };
    EXPECT_EQ(f.Pixel({r.Left + 2, rowOf(r.Left + 2)}), LsRed) << "the lead-in from the left edge";
    EXPECT_EQ(f.Pixel({r.Right - 2, rowOf(r.Right - 2)}), LsRed) << "the segment to point 7";
    // The box of matching pixels has no width when none is found, so one subtraction proves that
    // the whole strip beside the chart is free of the line.
    const TRect outside = PixelBox(f.image, TRect{r.Right + 1, 0, f.chart.Width(), f.chart.Height()},
                                   [](TColor C) { return C == LsRed; });
    EXPECT_EQ(outside.Right - outside.Left, 0) << "nothing right of the clip";
    const TRect left = PixelBox(f.image, TRect{0, 0, r.Left - 1, f.chart.Height()},
                                [](TColor C) { return C == LsRed; });
    EXPECT_EQ(left.Right - left.Left, 0) << "nothing left of the clip";
    f.Snapshot("line-series-edges.png");
}

// The first segment is level and the second climbs 5 units within 1. The two are probed at the
// middle of the ribbon's depth, where only the steep one may differ from the series colour.
TEST(LineSeries, OrthogonalRibbonsAreDarkerWhereTheyRiseSteeply) {
    LineChart f(true);
    auto* s = f.Add({{0, 5}, {4, 5}, {5, 10}}, LsRed);
    f.Render();
    TCanvas3D* canvas = f.chart.Canvas();
    const Integer mid = (s->StartZ() + s->EndZ()) / 2;
    // A deep enough ribbon keeps the probe at its middle away from the front and back edges.
    ASSERT_GT(s->EndZ() - s->StartZ(), 16);
    auto onRibbon = [&](double X, double Y) {
        const TPoint p = f.At(X, Y);
        return canvas->Calculate3DPosition(p.X, p.Y, mid);
    };
    // The limit for steepness is the chart's own height divided by its width, so it changes with
    // the size of the fixture. The assertion below makes sure that the second segment is really
    // above it.
    const double slope = std::abs(double(f.chart.Height3D) / f.chart.Width3D);
    const TPoint a = f.At(4, 5), b = f.At(5, 10);
    ASSERT_GT(double(a.Y - b.Y) / (b.X - a.X), slope) << "the fixture's second segment is steep";
    EXPECT_EQ(f.Pixel(onRibbon(2, 5)), LsRed) << "a flat ribbon in the point's colour";
    // The red channel falls by 64, from 200 to 136, and the channels at 0 stay there.
    EXPECT_EQ(f.Pixel(onRibbon(4.5, 7.5)), TColor(0x000088)) << "RGB(136, 0, 0)";
    f.Snapshot("line-series-ribbons.png");
}

// A three-pixel pen covers the middle row and one row on either side, so the rows two away must be
// free of the colour.
TEST(LineSeries, TwoDLegendSymbolIsAThickLineThroughTheMiddle) {
    LineChart f;
    f.chart.Legend()->SetVisible(true);
    auto* s = f.Add({{0, 2}, {10, 4}}, LsBlue);
    s->SetTitle("Влажность");
    f.Render();
    const TRect sym = f.chart.Legend()->Items()->Get(0)->SymbolRect;
    ASSERT_GE(sym.Right - sym.Left, 4);
    const Integer x = (sym.Left + sym.Right) / 2, y = (sym.Top + sym.Bottom) / 2;
    EXPECT_EQ(f.Pixel({x, y - 1}), LsBlue);
    EXPECT_EQ(f.Pixel({x, y}), LsBlue);
    EXPECT_EQ(f.Pixel({x, y + 1}), LsBlue);
    EXPECT_NE(f.Pixel({x, y - 2}), LsBlue);
    EXPECT_NE(f.Pixel({x, y + 2}), LsBlue);
}

// The null point's -7 would be the lowest value. It is left out, giving 4, until tnIgnore makes
// nulls count like other points.
TEST(LineSeries, ExtremesSkipNullsUnlessIgnored) {
    TLineSeries s(nullptr);
    s.AddXY(0, 4);
    s.AddXY(1, -7, "", clNone);
    s.AddXY(2, 9);
    EXPECT_EQ(s.CalcMinMaxValue(true), 4);
    EXPECT_EQ(s.MinYValue(), 4);
    EXPECT_EQ(s.MaxYValue(), 9);
    s.SetTreatNulls(tnIgnore);
    EXPECT_EQ(s.MinYValue(), -7);
    TLineSeries empty(nullptr);
    for (TTreatNullsStyle nulls : {tnDontPaint, tnSkip}) {
        empty.SetTreatNulls(nulls);
        // The series keeps its points between passes, so it holds one null point in the first and
        // two in the second. With nothing but nulls there is no extreme to report, and both calls
        // give 0.
        empty.AddXY(0, 5, "", clNone);
        EXPECT_EQ(empty.CalcMinMaxValue(true), 0);
        EXPECT_EQ(empty.CalcMinMaxValue(false), 0);
    }
}

// X = 1.98 lies just left of an axis starting at 2, near enough for a marker there to reach into
// the chart, while X = 1 is too far away. So the range starts at index 1 and takes in both points
// at 1.98. At the other end, 9 is the first X beyond 8, and the three points sharing it, 5 to 7,
// are included.
TEST(LineSeries, OriginMarginsAndEqualXAtTheEdges) {
    LineChart f;
    auto* s = f.Add({{1, 1}, {1.98, 2}, {1.98, 3}, {3, 3}, {5, 5}, {9, 1}, {9, 2}, {9, 3}});
    f.chart.BottomAxis()->SetMinMax(2, 8);
    f.Render();
    EXPECT_EQ(s->GetOriginPos(0), f.chart.LeftAxis()->EndPos);
    EXPECT_EQ(s->FirstValueIndex(), 1) << "a marker reaching into the chart, and the point at its X";
    EXPECT_EQ(s->LastValueIndex(), 7) << "every point with the X of the one leaving the chart";
    f.chart.LeftAxis()->SetInverted(true);
    f.Render();
    // Inverting the axis swaps its ends on screen, so the origin moves from EndPos to StartPos.
    EXPECT_EQ(s->GetOriginPos(0), f.chart.LeftAxis()->StartPos);

    Integer left = 0, right = 0, top = 0, bottom = 0;
    s->CalcHorizMargins(left, right);
    EXPECT_EQ(left, 0) << "a hidden pointer asks for nothing";
    s->Pointer()->Show();
    s->Pointer()->SetSize(4);
    s->CalcHorizMargins(left, right);
    s->CalcVerticalMargins(top, bottom);
    // A pointer size of 4 asks for one pixel more than that on each side.
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(5, 5));
    EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(5, 5));
}

// Positive and negative values pile up separately: 5 + 2 gives 7 at the first X, and -3 - 4 gives
// -7 at the second. The extremes of the later series are those of the pile, not of its own values.
TEST(LineSeries, StackingAddsSameSignValuesOfEarlierSeries) {
    LineChart f;
    auto* a = f.Add({{0, 5}, {1, -3}});
    auto* b = f.Add({{0, 2}, {1, -4}});
    f.chart.LeftAxis()->SetMinMax(-10, 10);
    b->SetStacked(cssStack);
    EXPECT_EQ(a->Stacked(), cssStack) << "every series of the class follows";
    f.Render();
    EXPECT_EQ(b->CalcYPos(0), f.chart.LeftAxis()->CalcYPosValue(7));
    EXPECT_EQ(b->CalcYPos(1), f.chart.LeftAxis()->CalcYPosValue(-7));
    EXPECT_EQ(b->MinYValue(), -7);
    EXPECT_EQ(b->MaxYValue(), 7);
    EXPECT_EQ(a->StartZ(), b->StartZ()) << "2-D: one depth";

    LineChart z(true);
    auto* c = z.Add({{0, 1}, {1, 2}});
    auto* d = z.Add({{0, 1}, {1, 2}});
    auto* alone = z.Add({{0, 1}, {1, 2}});
    z.Render();
    // Measured before stacking, this shows that the series do get different depths in 3-D; without
    // it, the equal depths checked afterwards would prove nothing.
    const Integer unstacked = alone->StartZ() - d->StartZ();
    EXPECT_NE(unstacked, 0);
    c->SetStacked(cssStack);
    z.Render();
    EXPECT_EQ(c->StartZ(), d->StartZ()) << "stacked series share one depth slot";

    // Both values are 0, so the shares of 100 percent would have a total of zero to divide by. The
    // position falls back to the end of the axis, while the maximum remains 100.
    LineChart zero;
    auto* p = zero.Add({{0, 0}});
    auto* q = zero.Add({{0, 0}});
    q->SetStacked(cssStack100);
    zero.Render();
    EXPECT_EQ(q->CalcYPos(0), zero.chart.LeftAxis()->EndPos) << "nothing to share: the axis' end";
    EXPECT_EQ(p->MaxYValue(), 100);
}

TEST(LineSeries, ClicksFindSegmentsAndPoints) {
    LineChart f;
    auto* s = f.Add({{0, 0}, {2, 2}, {4, 4}, {6, 2}, {8, 6}, {10, 6}});
    f.Render();
    const TPoint p3 = f.At(6, 2), p4 = f.At(8, 6);
    const TPoint between{(p3.X + p4.X) / 2, (p3.Y + p4.Y) / 2};
    EXPECT_EQ(s->Clicked(between.X, between.Y), 3);
    EXPECT_EQ(s->Clicked(p4.X, p4.Y), 4);
    EXPECT_EQ(s->Clicked(p4.X, p4.Y - 40), -1);
    // With the line no longer clickable, the middle of a segment misses, but a click right on a
    // point still finds it.
    s->SetClickableLine(false);
    EXPECT_EQ(s->Clicked(between.X, between.Y), -1);
    EXPECT_EQ(s->Clicked(p4.X, p4.Y), 4);

    s->SetClickableLine(true);
    s->Pointer()->Show();
    s->Pointer()->SetSize(4);
    // Collects the indexes given to the pointer handler. Clicks on markers 3 and 2 reach it, while
    // the click on the segment between returns 3 without calling it, so the log ends as 3, 2.
    std::vector<Integer> heard;
    s->OnClickPointer = [&](TCustomSeries*, Integer Index, Integer, Integer) { heard.push_back(Index); };
    EXPECT_TRUE(s->RaiseClicked());
    EXPECT_EQ(s->Clicked(p3.X, p3.Y + 3), 3) << "within the marker";
    EXPECT_EQ(s->Clicked(between.X, between.Y), 3);
    const TPoint p2 = f.At(4, 4);
    EXPECT_EQ(s->Clicked(p2.X + 3, p2.Y + 2), 2) << "the marker goes before the segment from point 1";
    EXPECT_EQ(heard, (std::vector<Integer>{3, 2}));
    // Three pixels from the centre hit a marker with a half size of 4, but exactly four do not.
    EXPECT_EQ(s->Clicked(p3.X, p3.Y + 4), -1) << "the half sizes are strict";
}

// What Assign does with the pointer depends on the source's class. A point series shows its
// pointer by nature, so a line copying from it hides its own, whereas a pointer shown on another
// line is taken over.
TEST(LineSeries, AssignAndGallery) {
    TPointSeries points(nullptr);
    TLineSeries line(nullptr);
    line.Assign(&points);
    EXPECT_FALSE(line.Pointer()->Visible()) << "a line from a point series hides the pointer";
    EXPECT_TRUE(line.ConnectPoints());
    TLineSeries shown(nullptr);
    shown.Pointer()->Show();
    line.Assign(&shown);
    EXPECT_TRUE(line.Pointer()->Visible()) << "from another line series it keeps the source's";

    std::vector<String> captions;
    line.CreateSubGallery([&](const String& C) { captions.push_back(C); });
    EXPECT_EQ(captions, (std::vector<String>{"Normal", "Stairs", "Points", "Height", "Hollow", "Colors", "Marks",
                                             "No Border", "Outline"}));
    TLineSeries g(nullptr);
    // Numbers index the captions listed above, counted from 0: 3 is "Height" and 8 is "Outline".
    g.SetSubGallery(3);
    EXPECT_EQ(g.LineHeight(), 5);
    g.SetSubGallery(8);
    EXPECT_TRUE(g.OutLine()->Visible());
    TAreaSeries area(nullptr);
    area.SetSubGallery(7);
    // One gallery choice shows in both properties, because the area's own style and the general
    // stacking mode have to agree.
    EXPECT_EQ(area.MultiArea(), maStacked100);
    EXPECT_EQ(area.Stacked(), cssStack100);
    TPointSeries p(nullptr);
    p.SetSubGallery(9);
    EXPECT_EQ(p.Pointer()->Style(), psCircle);
    EXPECT_EQ(p.Pointer()->HorizSize(), 8);
    EXPECT_EQ(p.GetEditorClass(), "TSeriesPointerEditor");
    EXPECT_EQ(area.GetEditorClass(), "TAreaSeriesEditor");
}

TEST(LineSeries, StairsAreasPointsAndHorizontalSeriesDraw) {
    struct Case {
        const char* Name;
        // Creates the series and adds it to the chart while it is still empty; the loop then gives
        // each kind the same three points and colour.
        std::function<TCustomSeries*(TChart&)> Make;
        // Each probe suits its shape: (5, 2) is the corner where the stairs turn upward, (5, 1)
        // lies inside the area, and (5, 10) is the centre of the middle marker.
        double X, Y;  // a pixel the series must colour
    } cases[] = {
        {"stairs",
         [](TChart& C) {
             auto* s = new TLineSeries(&C);
             s->SetStairs(true);
             C.AddSeries(s);
             return s;
         },
         5, 2},
        {"area",
         [](TChart& C) {
             auto* s = new TAreaSeries(&C);
             s->AreaLinesPen()->SetVisible(false);
             C.AddSeries(s);
             return s;
         },
         5, 1},
        {"points",
         [](TChart& C) {
             auto* s = new TPointSeries(&C);
             s->Pointer()->Pen()->SetVisible(false);
             C.AddSeries(s);
             return s;
         },
         5, 10},
    };
    for (const Case& c : cases)
        for (bool in3D : {false, true}) {
            LineChart f(in3D);
            TCustomSeries* s = c.Make(f.chart);
            s->SetSeriesColor(LsGreen);
            s->AddXY(0, 2);
            s->AddXY(5, 10);
            s->AddXY(10, 2);
            f.Render();
            if (!in3D) {
                EXPECT_EQ(f.Pixel(c.X, c.Y), LsGreen) << c.Name;
            } else {
                // In 3-D the shapes are shifted and partly shaded, so one fixed pixel would be
                // unreliable. It is enough that the pure series colour spans more than ten
                // columns.
                const TRect box = PixelBox(f.image, f.chart.ChartRect, [](TColor C) { return C == LsGreen; });
                EXPECT_GT(box.Right - box.Left, 10) << c.Name << " in 3-D";
            }
            f.Snapshot(std::string("series-") + c.Name + (in3D ? "-3d" : "") + ".png");
        }
    LineChart h;
    auto* s = new THorizLineSeries(&h.chart);
    s->SetSeriesColor(LsGreen);
    s->LinePen()->SetWidth(3);
    s->AddXY(2, 0);
    s->AddXY(10, 5);
    s->AddXY(2, 10);
    h.chart.AddSeries(s);
    h.Render();
    // The first segment runs from (2, 0) to (10, 5), and its middle is (6, 2.5).
    EXPECT_EQ(h.Pixel(6, 2.5), LsGreen) << "values along the horizontal axis";
}

TEST(LineSeries, ShadowOutlineTransparencyAndHeightPasses) {
    {
        LineChart f;
        auto* s = f.Add({{0, 5}, {10, 5}}, LsRed);
        s->LinePen()->SetWidth(1);
        s->OutLine()->SetVisible(true);
        s->OutLine()->SetColor(LsGreen);
        // The outline adds its width on both sides of the one-pixel line, so its colour is still
        // found two pixels below the middle.
        s->OutLine()->SetWidth(2);
        s->Shadow()->SetColor(LsBlue);
        // Without a horizontal offset the shadow lies straight below the line, where a probe in
        // the same column finds it.
        s->Shadow()->SetHorizSize(0);
        s->Shadow()->SetVertSize(12);
        f.Render();
        const TPoint mid = f.At(5, 5);
        EXPECT_EQ(f.Pixel(mid), LsRed) << "the line over its outline";
        EXPECT_EQ(f.Pixel({mid.X, mid.Y + 2}), LsGreen) << "the outline, 2 x 2 + 1 pixels wide";
        EXPECT_EQ(f.Pixel({mid.X, mid.Y + 12}), LsBlue) << "the shadow, 12 pixels down";
        // Drawing the shadow and the outline uses other colours and widths for a while. These
        // checks make sure that the series' own settings are unchanged afterwards.
        EXPECT_EQ(s->SeriesColor(), LsRed) << "the passes give the colour back";
        EXPECT_EQ(s->LinePen()->Width(), 1);
        EXPECT_EQ(s->OutLine()->Width(), 2);
        EXPECT_TRUE(s->IsColorStored());
    }
    {
        LineChart f;
        auto* s = f.Add({{0, 5}, {10, 5}}, TColor(0x000000));
        s->SetTransparency(50);
        f.Render();
        const TColor c = f.Pixel(5, 5);
        // Black at 50 percent over white gives about 128, or 0x80, with a tolerance of 2 for
        // rounding.
        EXPECT_NEAR(int(c & 0xFF), 0x80, 2) << "half way to the white behind";
    }
    {
        LineChart f(true);
        auto* s = f.Add({{0, 5}, {10, 5}}, LsRed);
        s->SetLineHeight(20);
        f.Render();
        const TPoint below = f.At(5, 5);
        // Ten pixels below the line is the middle of a band 20 high, taken at the front depth of
        // the series.
        const TPoint front = f.chart.Canvas()->Calculate3DPosition(below.X, below.Y + 10, s->StartZ());
        EXPECT_EQ(f.Pixel(front), LsRed) << "the band under the 3-D line";
        Integer top = 0, bottom = 0;
        s->CalcVerticalMargins(top, bottom);
        EXPECT_EQ(bottom, 20);

        s->SetTransparency(50);
        f.Render();
        const TColor band = f.Pixel(front);
        // Hiding the series shows what lies behind the same pixel. Each colour channel of the
        // translucent band must then be the mean of the series colour and that background, within
        // 3.
        s->SetActive(false);
        f.Render();
        const TColor behind = f.Pixel(front);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((band >> shift) & 0xFF), (int((LsRed >> shift) & 0xFF) + int((behind >> shift) & 0xFF)) / 2, 3)
                << "a translucent band lets half of what is behind show, channel " << shift;
    }
}

TEST(LineSeries, GradientAreasAndHorizontalAreas) {
    LineChart f;
    auto* a = new TAreaSeries(&f.chart);
    a->Gradient()->SetVisible(true);
    a->Gradient()->SetStartColor(LsRed);
    a->Gradient()->SetEndColor(LsBlue);
    a->AddXY(0, 10);
    a->AddXY(10, 10);
    f.chart.AddSeries(a);
    f.Render();
    const TColor high = f.Pixel(5, 9.5), low = f.Pixel(5, 0.5);
    EXPECT_NE(high, low) << "the gradient runs from the top to the origin";
    EXPECT_NE(high, clWhite);
    EXPECT_NE(low, clWhite);
    f.Snapshot("series-area-gradient.png");

    LineChart h;
    auto* s = new THorizAreaSeries(&h.chart);
    s->SetSeriesColor(LsGreen);
    s->AreaLinesPen()->SetVisible(false);
    // X stays at 6 from bottom to top, so the fill is a plain rectangle from 0 to 6: X = 3 lies
    // inside it and X = 8 outside.
    s->AddXY(6, 0);
    s->AddXY(6, 10);
    h.chart.AddSeries(s);
    h.Render();
    EXPECT_EQ(h.Pixel(3, 5), LsGreen) << "filled from the left axis to the values";
    EXPECT_EQ(h.Pixel(8, 5), clWhite);
}
