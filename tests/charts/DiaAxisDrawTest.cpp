// Axis drawing on a whole chart: the room ticks take, where grid lines, ticks and labels
// land in pixels, the label events, and date-time labels of the client's charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/rtl/DateTime.h"
#include "tests/charts/ChartDrawFixtures.h"

namespace {

// A 2-D chart with a dot series over X 0..100 and Y 0..100; the bottom axis fixed at
// 0..100 with Increment 20 and a solid red grid; the left grid hidden.
struct TGridChart {
    TGridChart() {
        chart.SetView3D(false);
        series = AddDotSeries(chart, 101, 0, 1);
        // White keeps the dots out of RedColumns, which takes any pixel of exactly clRed for part
        // of a grid line.
        series->SetSeriesColor(clWhite);
        TChartAxis* bottom = chart.BottomAxis();
        bottom->SetMinMax(0, 100);
        bottom->SetDesiredIncrement(20);
        // A broken pen style could leave a gap at the very row that is sampled, and that column
        // would go uncounted.
        bottom->Grid()->SetStyle(psSolid);
        bottom->Grid()->SetColor(clRed);
        chart.LeftAxis()->Grid()->SetVisible(false);
    }
    // The columns of a row where the grid's red shows.
    std::vector<Integer> RedColumns(Integer Y) {
        // The scan runs from left to right, so the result ascends and is compared with sorted
        // lists. A line two pixels wide would give two entries, so equality with one x per line
        // also fixes the width at one pixel. Render must come first.
        std::vector<Integer> xs;
        for (Integer x = 0; x < bitmap.Width(); ++x)
            if (PixelColor(bitmap, x, Y) == clRed) xs.push_back(x);
        return xs;
    }
    void Render() { RenderChart(chart, bitmap); }
    TLoggingChart chart;
    TDotSeries* series = nullptr;
    TBitmap bitmap;
};

// The label font's height and the width of Text in it, as the chart's canvas measures.
void MeasureLabel(TTestAxisChart& Chart, TChartAxis* Axis, const String& Text, Integer& Height, Integer& Width) {
    // The font goes in before measuring, because FontHeight and TextWidth answer for the font the
    // canvas holds at that moment.
    Chart.DrawWith([&] {
        Chart.Canvas()->AssignFont(Axis->LabelsFont());
        Height = Chart.Canvas()->FontHeight();
        Width = Chart.Canvas()->TextWidth(Text);
    });
}

} // namespace

TEST(AxisLayout, TickRoomFollowsTheVisiblePens) {
    TTestAxisChart chart;
    TChartAxis* axis = chart.BottomAxis();
    struct Case {
        bool line, ticks, minor;
        Integer size;
    } cases[] = {
        {true, true, false, 7},   // the defaults: width 2 + 1, ticks 4
        {false, true, false, 4},  {true, false, false, 3}, {false, false, true, 2}, {true, true, true, 7},
    };
    // Line and ticks add up, 3 + 4 = 7, while minor ticks share the room of the ticks: their 2
    // pixels beside the ticks' 4 still give 7. Each row sets all three flags, so nothing carries
    // over from the row before.
    for (const Case& c : cases) {
        axis->Axis()->SetVisible(c.line);
        axis->Ticks()->SetVisible(c.ticks);
        axis->MinorTicks()->SetVisible(c.minor);
        EXPECT_EQ(axis->SizeTickAxis(), c.size) << c.line << c.ticks << c.minor;
    }
    // The position moves away from the plot: bottom and right add the amount, 100 + 7 = 107, left
    // and top subtract it, 100 - 7 = 93.
    EXPECT_EQ(axis->InflateAxisPos(100, 7), 107) << "the bottom axis grows downwards";
    EXPECT_EQ(chart.LeftAxis()->InflateAxisPos(100, 7), 93);
    EXPECT_EQ(chart.TopAxis()->InflateAxisPos(100, 7), 93);
    EXPECT_EQ(chart.RightAxis()->InflateAxisPos(100, 7), 107);
}

TEST(AxisDrawing, GridColumnsStandAtTheInnerLabelsOnly) {
    TGridChart g;
    g.Render();
    TChartAxis* bottom = g.chart.BottomAxis();
    const TRect& r = g.chart.ChartRect;
    std::vector<Integer> expected;
    // Pixel positions depend on the layout, so they are asked for after Render. The values 0 and
    // 100 are left out because they fall on the axis ends, where a tick is due but no grid line.
    for (double v : {20.0, 40.0, 60.0, 80.0}) expected.push_back(bottom->CalcXPosValue(v));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(g.RedColumns((r.Top + r.Bottom) / 2), expected) << "none at 0 or 100";
    for (Integer x : expected) {
        EXPECT_EQ(PixelColor(g.bitmap, x, r.Top + 1), clRed);
        EXPECT_EQ(PixelColor(g.bitmap, x, r.Bottom - 1), clRed);
        EXPECT_NE(PixelColor(g.bitmap, x, r.Top), clRed) << "the column starts below the top edge";
    }
    EXPECT_EQ(bottom->TickPositions.size(), 6u) << "labels and ticks at 0 .. 100";
    EXPECT_EQ(bottom->SizeTickAxis(), 7);
    EXPECT_EQ(bottom->PosAxis, r.Bottom);
}

TEST(AxisDrawing, In3DTheGridLiesOnTheBackWallOrInFront) {
    for (bool behind : {true, false}) {
        TGridChart g;
        g.chart.SetView3D(true);
        g.chart.View3DOptions()->SetOrthogonal(true);
        g.chart.SetAxisBehind(behind);
        g.Render();
        // Without depth the back wall and the front would project to the same pixels, and the two
        // cases could not be told apart.
        ASSERT_GT(g.chart.Width3D, 0);
        TChartAxis* bottom = g.chart.BottomAxis();
        const TRect& r = g.chart.ChartRect;
        const Integer depth = behind ? g.chart.Width3D : 0;
        std::vector<Integer> expected;
        Integer row = 0;
        for (double v : {20.0, 40.0, 60.0, 80.0}) {
            // The sampled row has to be projected together with the columns, since depth shifts Y
            // as well as X. The four points share their Y and depth, so in the orthogonal view the
            // last p.Y serves as the row for them all.
            const TPoint p = g.chart.Canvas()->Calculate3DPosition(bottom->CalcXPosValue(v), (r.Top + r.Bottom) / 2, depth);
            expected.push_back(p.X);
            row = p.Y;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(g.RedColumns(row), expected) << "axes behind: " << behind;
    }
}

TEST(AxisDrawing, GridCentredOrEveryNthTick) {
    struct Case {
        const char* name;
        double increment;
        bool centered;
        Integer every;
    } cases[] = {
        {"centred between 5 ticks", 25, true, 1},
        {"every second tick", 20, false, 2},
        {"centred, every second gap", 20, true, 2},
    };
    for (const Case& c : cases) {
        TGridChart g;
        g.chart.BottomAxis()->SetDesiredIncrement(c.increment);
        g.chart.BottomAxis()->SetGridCentered(c.centered);
        g.chart.BottomAxis()->Grid()->SetDrawEvery(c.every);
        g.Render();
        TChartAxis* bottom = g.chart.BottomAxis();
        const auto& t = bottom->TickPositions;
        std::vector<Integer> expected;
        // Centred lines lie between a tick and the one before it, so k starts at 1 to keep t[k -
        // 1] in range. The filter counts tick indexes: six ticks with every = 2 give k = 0, 2, 4
        // uncentred and k = 2, 4 centred.
        for (Integer k = c.centered ? 1 : 0; k < Integer(t.size()); ++k) {
            if (k % c.every != 0) continue;
            // Two ticks an odd number of pixels apart have no whole midpoint, for example 101 and
            // 150 give 125.5, so the expected value must be rounded just as the drawing rounds it.
            const Integer p = c.centered ? Integer(Round((t[k] + t[k - 1]) * 0.5)) : t[k];
            // Strict comparison drops a line that would coincide with an axis end, such as the one
            // for k = 0 in the uncentred case.
            if (p > bottom->StartPos && p < bottom->EndPos) expected.push_back(p);
        }
        std::sort(expected.begin(), expected.end());
        const TRect& r = g.chart.ChartRect;
        EXPECT_EQ(g.RedColumns((r.Top + r.Bottom) / 2), expected) << c.name;
        // An increment of 25 over 0..100 gives 5 ticks and 4 gaps. The count guards against a list
        // that matches only because too few ticks were laid out.
        if (c.centered && c.every == 1) {
            EXPECT_EQ(expected.size(), 4u) << "4 lines midway between 5 ticks";
        }
    }
}

TEST(AxisDrawing, BottomLabelsHangCentredBelowTheirTicksAndLeftLabelsBesideThem) {
    TRussianProfile profile;
    TGridChart g;
    Integer fontHeight = 0, width40 = 0, width50 = 0;
    MeasureLabel(g.chart, g.chart.BottomAxis(), "40", fontHeight, width40);
    // This second call overwrites fontHeight, so the left axis font's height serves for both axes
    // below; that holds while the two label fonts are equally high.
    MeasureLabel(g.chart, g.chart.LeftAxis(), "50", fontHeight, width50);
    g.chart.LeftAxis()->SetMinMax(0, 100);
    g.chart.LeftAxis()->SetDesiredIncrement(50);
    g.Render();

    TChartAxis* bottom = g.chart.BottomAxis();
    const Integer x = bottom->CalcXPosValue(40);
    // The search box is twice the label's width and reaches 3 pixels beyond its height on both
    // sides, so a label that is slightly misplaced shows up as wrong bounds and is not cut off at
    // the box.
    const TRect cell{x - width40, bottom->PosLabels - 3, x + width40, bottom->PosLabels + fontHeight + 3};
    const TRect ink = PixelBox(g.bitmap, cell, IsInk);
    // An empty box means no ink was found; its coordinates would make the checks below
    // meaningless, so the test stops here.
    ASSERT_NE(ink.Width(), 0);
    EXPECT_GE(ink.Top, bottom->PosLabels) << "the text cell's top is at PosLabels";
    EXPECT_LT(ink.Bottom, bottom->PosLabels + fontHeight);
    EXPECT_GE(ink.Left, x - width40 / 2 - 1);
    EXPECT_LE(ink.Right, x + width40 / 2 + 1);
    // Glyphs do not fill their cells evenly, so the ink's middle may differ a little from the
    // middle of the text cell; 2 pixels are allowed.
    EXPECT_LE(std::abs((ink.Left + ink.Right) / 2 - x), 2) << "centred on the tick";
    EXPECT_EQ(bottom->PosLabels, bottom->PosAxis + 7);

    TChartAxis* left = g.chart.LeftAxis();
    const Integer y = left->CalcYPosValue(50);
    // The box ends one pixel past PosLabels, which leaves the ticks and the axis line to the right
    // of it out of the ink.
    const TRect row{left->PosLabels - width50 - 3, y - fontHeight, left->PosLabels + 1, y + fontHeight};
    const TRect leftInk = PixelBox(g.bitmap, row, IsInk);
    ASSERT_NE(leftInk.Width(), 0);
    // The label is centred on its tick by half the font height in whole pixels: a height of 13
    // puts the top at y - 6 and the bottom at y + 7. The lower check grants one pixel more.
    EXPECT_GE(leftInk.Top, y - fontHeight / 2);
    EXPECT_LT(leftInk.Bottom, y - fontHeight / 2 + fontHeight + 1);
    EXPECT_LE(leftInk.Right, left->PosLabels) << "right-aligned at PosLabels";
    EXPECT_GE(leftInk.Left, left->PosLabels - width50 - 1);
}

TEST(AxisDrawing, CancelledLabelKeepsItsTickAndUnstoppedNextLabelEventKeepsTheDefaults) {
    TGridChart g;
    std::vector<String> seen;
    g.chart.BottomAxis()->OnDrawLabel = [&](TChartAxis*, Integer&, Integer&, Integer&, String& Text, bool& Draw) {
        seen.push_back(Text);
        // Draw is changed for one label only; where the handler leaves it alone, the label is
        // drawn.
        if (Text == "40") Draw = false;
    };
    g.Render();
    TChartAxis* bottom = g.chart.BottomAxis();
    // The event runs from the highest label down to 0, and it hears "40" too, since it is what
    // cancels that label.
    EXPECT_EQ(seen, (std::vector<String>{"100", "80", "60", "40", "20", "0"}));
    const Integer x40 = bottom->CalcXPosValue(40), x60 = bottom->CalcXPosValue(60);
    EXPECT_NE(std::find(bottom->TickPositions.begin(), bottom->TickPositions.end(), x40), bottom->TickPositions.end());
    // Ten pixels to either side take in the label of this tick and stop short of its neighbours,
    // whose ink would otherwise hide that the label is absent.
    auto labelInk = [&](Integer X) {
        return PixelBox(g.bitmap, {X - 10, bottom->PosLabels, X + 10, bottom->PosLabels + 20}, IsInk);
    };
    EXPECT_EQ(labelInk(x40).Width(), 0) << "not drawn";
    EXPECT_NE(labelInk(x60).Width(), 0);
    EXPECT_EQ(PixelColor(g.bitmap, x40, (g.chart.ChartRect.Top + g.chart.ChartRect.Bottom) / 2), clRed)
        << "its grid line stays";

    // The chart's next-label event: never stopping early leaves the default labels; a
    // value outside the axis ends the labels it chooses.
    const std::vector<Integer> defaults = bottom->TickPositions;
    struct Case {
        const char* name;
        std::vector<double> values;   // then Stop stays true
        std::vector<double> labels;
    } cases[] = {
        {"stops at once", {}, {0, 20, 40, 60, 80, 100}},
        {"two chosen values", {10, 30}, {10, 30}},
        {"a value past the end", {10, 130, 50}, {10}},
    };
    for (const Case& c : cases) {
        TGridChart h;
        // Stop arrives as true. Returning without touching it at index 0 means the handler chooses
        // nothing and the default labels stay; after some values it ends the list. Each value
        // handed over must therefore also clear Stop. In the last case 130 ends the labels, so 50
        // gets none.
        h.chart.OnGetNextAxisLabel = [&](TChartAxis* Axis, Integer Index, double& Value, bool& Stop) {
            if (Axis != h.chart.BottomAxis() || Index >= Integer(c.values.size())) return;
            Value = c.values[size_t(Index)];
            Stop = false;
        };
        h.Render();
        // Sets compare the positions without regard to the order in which the axis lists them.
        std::set<Integer> expected, got(h.chart.BottomAxis()->TickPositions.begin(),
                                        h.chart.BottomAxis()->TickPositions.end());
        for (double v : c.labels) expected.insert(h.chart.BottomAxis()->CalcXPosValue(v));
        EXPECT_EQ(got, expected) << c.name;
        // Here the order and any repeated position count as well, which the sets above cannot see.
        // The comparison with the first chart works because both have the same setup and are
        // rendered alike.
        if (c.values.empty()) {
            EXPECT_EQ(h.chart.BottomAxis()->TickPositions, defaults);
        }
    }
}

TEST(AxisDrawing, DateTimeBottomAxisShowsPlatformDateLabelsAtItsTicks) {
    // The expected "10.03.2026" is a day-first date, and FormatDateTime is called again in the
    // checks, so the profile has to outlive both the drawing and the comparisons.
    TRussianProfile profile;
    TLoggingChart chart;
    chart.SetView3D(false);
    auto* series = new TDotSeries(nullptr);
    series->XValues()->SetDateTime(true);
    const TDateTime start = EncodeDate(2026, 3, 10);
    // A TDateTime counts days, so h / 24.0 steps by one hour; 49 points reach exactly two days
    // past the start.
    for (Integer h = 0; h <= 48; ++h) series->AddXY(start + h / 24.0, 20 + h);
    chart.AddSeries(series);
    chart.BottomAxis()->SetLabelStyle(talValue);
    TBitmap bitmap;
    RenderChart(chart, bitmap);

    TChartAxis* bottom = chart.BottomAxis();
    EXPECT_TRUE(bottom->IsDateTimeAxis);
    TAxisItems* items = bottom->Items();
    ASSERT_GE(items->Count(), 2);
    EXPECT_TRUE(items->Auto()) << "the items made while drawing stay automatic";
    ASSERT_EQ(size_t(items->Count()), bottom->TickPositions.size());
    for (Integer t = 0; t < items->Count(); ++t) {
        const double v = items->Get(t)->Value();
        // The tolerance absorbs rounding in the fractions of a day: 1e-9 of a day is under a tenth
        // of a millisecond.
        EXPECT_GE(v, start - 1e-9);
        EXPECT_LE(v, start + 2 + 1e-9);
        EXPECT_EQ(items->Get(t)->Text(), FormatDateTime(DateTimeDefaultFormat(bottom->WorkRange), v));
        EXPECT_EQ(bottom->TickPositions[size_t(t)], bottom->CalcXPosValue(v));
    }
    // The items run from the latest value to the earliest, so the first day stands last.
    EXPECT_EQ(items->Get(items->Count() - 1)->Text(), "10.03.2026") << "the first day's label";
    // The left axis shows value labels of its own.
    EXPECT_GT(chart.LeftAxis()->TickPositions.size(), 2u);
    EXPECT_EQ(chart.LeftAxis()->Items()->Get(0)->Text(), chart.LeftAxis()->LabelValue(chart.LeftAxis()->Items()->Get(0)->Value()));
}
