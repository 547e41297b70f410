// A line series with more points than pixel columns is drawn per column (first, lowest,
// highest and last point): the same pixels as the segment by segment drawing, for pens 1
// and 3 pixels wide, small-dot pens (every segment kept, its dots started anew), points
// of several colours within a column, a zoomed axis whose first and last visible points
// have lead-ins from the chart's edges, flat runs, and points without a value (a series
// with any is drawn point by point). Pens whose overdrawing would show, and pens of even
// width, keep the segment by segment drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "charts/Chart.h"
#include "charts/Series.h"
#include "tests/charts/ChartDrawFixtures.h"

namespace {

// The same series drawn segment by segment: a type of its own never takes the column way.
class TSegmentBySegmentLine : public TLineSeries {
public:
    using TLineSeries::TLineSeries;
};

struct TDenseCase {
    const char* Name;
    Integer PenWidth;
    bool Colours;  // every seventh point darker, and some runs of the other colour
    bool Zoomed;   // the bottom axis shows a middle part only
    int Points;
    bool Steps;    // long flat runs with jumps
    bool Gap;      // a run of points without a value, several columns wide
    bool SmallDots = false;  // the pen's dots start anew at every segment
};

double DenseValueAt(const TDenseCase& C, int I) {
    if (C.Steps) return (I / 97) % 5 * 20 + (I % 53 == 0 ? 7 : 0);
    // Several points per column, each column going up and down.
    return 50 + 35 * std::sin(I * 0.013) + ((I * 7919) % 23) - 11;
}

template <class Series>
Series* FillDense(TChart& Chart, const TDenseCase& C) {
    Chart.SetWidth(420);
    Chart.SetHeight(260);
    Chart.SetColor(clWhite);
    Chart.SetView3D(false);
    Chart.Legend()->SetVisible(false);
    Chart.LeftAxis()->SetMinMax(0, 100);
    if (C.Zoomed) Chart.BottomAxis()->SetMinMax(C.Points * 0.3, C.Points * 0.7);
    auto* series = new Series(&Chart);
    series->SetSeriesColor(TColor(0x0000C8));
    series->LinePen()->SetWidth(C.PenWidth);
    series->LinePen()->SetSmallDots(C.SmallDots);
    series->BeginUpdate();
    for (int i = 0; i < C.Points; ++i) {
        TColor colour = clDefault;
        if (C.Colours && (i % 7 == 0 || (i / 40) % 9 == 4)) colour = TColor(0x00A000);
        series->AddXY(i, DenseValueAt(C, i), "", colour);
    }
    if (C.Gap)
        for (int i = C.Points / 3; i < C.Points / 3 + 150; ++i) series->SetNull(i);
    series->EndUpdate();
    Chart.AddSeries(series);
    return series;
}

}  // namespace

TEST(DenseLineDraw, ColumnDrawingCoversTheSamePixelsAsEverySegment) {
    const TDenseCase cases[] = {
        {"width 1", 1, false, false, 5000, false, false},        {"width 3", 3, false, false, 5000, false, false},
        {"width 1 colours", 1, true, false, 5000, false, false}, {"width 3 colours", 3, true, false, 5000, false, false},
        {"width 1 zoomed", 1, false, true, 9000, false, false},  {"width 3 zoomed", 3, true, true, 9000, false, false},
        {"width 1 steps", 1, false, false, 6000, true, false},   {"width 3 steps", 3, true, false, 6000, true, false},
        {"width 1 gaps", 1, true, false, 5000, false, true},     {"width 3 gaps", 3, false, false, 5000, false, true},
        // The client's first-run pens: small dots on a pen 3 wide.
        {"small dots", 3, false, false, 5000, false, false, true},
        {"small dots colours", 3, true, false, 5000, false, false, true},
        {"small dots zoomed", 1, true, true, 9000, false, false, true},
        {"small dots steps", 3, true, false, 6000, true, false, true},
        {"small dots gaps", 3, true, false, 5000, false, true, true},
    };
    for (const TDenseCase& c : cases) {
        TChart dense, full;
        TLineSeries* series = FillDense<TLineSeries>(dense, c);
        TLineSeries* reference = FillDense<TSegmentBySegmentLine>(full, c);
        TBitmap a, b;
        RenderChart(dense, a);
        RenderChart(full, b);
        EXPECT_TRUE(series->DenseLineDrawable()) << c.Name;
        EXPECT_FALSE(reference->DenseLineDrawable()) << c.Name;
        Integer differing = 0, inked = 0;
        for (Integer y = 0; y < dense.Height(); ++y) {
            for (Integer x = 0; x < dense.Width(); ++x) {
                const TColor p = PixelColor(a, x, y), q = PixelColor(b, x, y);
                if (p != q) ++differing;
                if (q == TColor(0x0000C8) || q == TColor(0x00A000)) ++inked;
            }
        }
        EXPECT_EQ(differing, 0) << c.Name;
        EXPECT_GT(inked, 2000) << c.Name;  // the line is there
    }
}

TEST(DenseLineDraw, PensWhoseOverdrawingShowsDrawSegmentBySegment) {
    const TDenseCase c{"", 1, false, false, 5000, false, false};
    struct Variant {
        const char* Name;
        void (*Apply)(TLineSeries*);
    } variants[] = {
        {"dotted", [](TLineSeries* s) { s->LinePen()->SetStyle(psDot); }},
        {"xor", [](TLineSeries* s) { s->LinePen()->SetMode(pmXor); }},
        {"transparent", [](TLineSeries* s) { s->SetTransparency(50); }},
        {"pointer", [](TLineSeries* s) { s->Pointer()->SetVisible(true); }},
        {"even width", [](TLineSeries* s) { s->LinePen()->SetWidth(2); }},
    };
    for (const Variant& v : variants) {
        TChart chart;
        TLineSeries* series = FillDense<TLineSeries>(chart, c);
        TBitmap image;
        RenderChart(chart, image);
        ASSERT_TRUE(series->DenseLineDrawable());
        v.Apply(series);
        EXPECT_FALSE(series->DenseLineDrawable()) << v.Name;
    }
    // Fewer points than columns: point by point as ever.
    TChart sparse;
    TLineSeries* few = FillDense<TLineSeries>(sparse, TDenseCase{"", 1, false, false, 300, false, false});
    TBitmap image;
    RenderChart(sparse, image);
    EXPECT_FALSE(few->DenseLineDrawable());
}
