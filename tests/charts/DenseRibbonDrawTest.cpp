// A 3-D line series hands its bands to the raster a block at a time: the same pixels as
// the band by band drawing, for several series one behind another in the client's view
// (rotated, small-dot pens) and in the orthogonal one, points of several colours, dark
// slopes, a zoomed axis with lead-ins from the chart's edges, flat runs, few points with
// wide bands, runs of points far off the chart or just beyond its edge, and points
// without a value (drawn band by band).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "charts/Chart.h"
#include "charts/Series.h"
#include "tests/charts/ChartDrawFixtures.h"

namespace {

// The same series drawn band by band: a type of its own never takes the block way.
class TBandByBandLine : public TLineSeries {
public:
    using TLineSeries::TLineSeries;
};

struct TRibbonCase {
    const char* Name;
    bool Rotated;     // the client's angles, no perspective, small-dot pens 3 wide
    int Points;
    bool Zoomed;      // the bottom axis shows a middle part only
    bool Steps;       // long flat runs with jumps
    bool Gap;         // a run of points without a value
    bool EachLine = true;
    Integer Perspective = 0;
    bool Away = false;  // a long run far above or below the chart, and one that stays near it
    int Series = 4;     // many: the slab reaches beyond the chart's corner
    int FarFrom = -1;   // from this point on, a run of 1500 points far below the chart
};

const TColor kColours[] = {TColor(0x0000C8), TColor(0x00A000), TColor(0xC86400), TColor(0x808000)};
const TColor kOther = TColor(0x4040F0);

double RibbonValueAt(const TRibbonCase& C, int Series, int I) {
    if (C.FarFrom >= 0 && I >= C.FarFrom && I < C.FarFrom + 1500) return -350 + I % 17;
    if (C.Away && I >= C.Points / 4 && I < C.Points / 2) return (Series % 2 ? 450 : -350) + I % 17;
    if (C.Away && I >= C.Points * 3 / 4 && I < C.Points * 3 / 4 + 700) return 103 + I % 5;  // just over the top
    if (C.Steps) return (I / 97 + Series) % 5 * 20 + (I % 53 == 0 ? 7 : 0);
    return 50 + 35 * std::sin(I * 0.013 + Series) + ((I * 7919 + Series * 13) % 23) - 11;
}

template <class Series>
std::vector<TLineSeries*> FillRibbons(TChart& Chart, const TRibbonCase& C) {
    Chart.SetWidth(420);
    Chart.SetHeight(260);
    Chart.SetColor(clWhite);
    Chart.SetView3D(true);
    Chart.Legend()->SetVisible(false);
    if (C.Rotated) {
        Chart.View3DOptions()->SetOrthogonal(false);
        Chart.View3DOptions()->SetRotation(345);
        Chart.View3DOptions()->SetElevation(345);
    }
    Chart.View3DOptions()->SetPerspective(C.Perspective);
    Chart.LeftAxis()->SetMinMax(0, 100);
    if (C.Zoomed) Chart.BottomAxis()->SetMinMax(C.Points * 0.3, C.Points * 0.7);
    std::vector<TLineSeries*> all;
    for (int s = 0; s < C.Series; ++s) {
        auto* series = new Series(&Chart);
        series->SetSeriesColor(kColours[s % 4]);
        series->SetColorEachLine(C.EachLine);
        series->LinePen()->SetWidth(C.Rotated ? 3 : 1);
        series->LinePen()->SetSmallDots(C.Rotated);
        series->BeginUpdate();
        for (int i = 0; i < C.Points; ++i)
            series->AddXY(i, RibbonValueAt(C, s, i), "", (i / 40 + s) % 7 == 3 || i % 11 == 0 ? kOther : clDefault);
        if (C.Gap)
            for (int i = C.Points / 3; i < C.Points / 3 + C.Points / 20; ++i) series->SetNull(i);
        series->EndUpdate();
        Chart.AddSeries(series);
        all.push_back(series);
    }
    return all;
}

}  // namespace

TEST(DenseRibbonDraw, BandsInBlocksCoverTheSamePixelsAsBandByBand) {
    const TRibbonCase cases[] = {
        {"client's view", true, 3000, false, false, false},
        {"client's view zoomed", true, 6000, true, false, false},
        {"client's view steps", true, 3000, false, true, false},
        {"client's view few points", true, 40, false, false, false},
        {"client's view one colour a line", true, 3000, false, false, false, false},
        {"client's view gaps", true, 3000, false, false, true},
        {"orthogonal", false, 3000, false, false, false},
        {"orthogonal few points", false, 25, false, false, false},
        {"orthogonal zoomed steps", false, 6000, true, true, false},
        {"perspective", true, 500, false, false, false, true, 40},
        {"client's view leaving the chart", true, 4000, false, false, false, true, 0, true},
        {"orthogonal leaving the chart", false, 4000, false, false, false, true, 0, true},
        {"perspective leaving the chart", true, 4000, false, false, false, true, 30, true},
        {"client's view a slab of series", true, 1500, false, false, false, true, 0, false, 60},
        {"orthogonal slab of series", false, 1500, false, false, false, true, 0, false, 60},
    };
    for (const TRibbonCase& c : cases) {
        TChart blocks, bands;
        const std::vector<TLineSeries*> series = FillRibbons<TLineSeries>(blocks, c);
        const std::vector<TLineSeries*> reference = FillRibbons<TBandByBandLine>(bands, c);
        TBitmap a, b;
        RenderChart(blocks, a);
        RenderChart(bands, b);
        EXPECT_TRUE(series[0]->DenseRibbonDrawable()) << c.Name;
        EXPECT_FALSE(reference[0]->DenseRibbonDrawable()) << c.Name;
        Integer differing = 0, filled = 0;
        for (Integer y = 0; y < blocks.Height(); ++y) {
            for (Integer x = 0; x < blocks.Width(); ++x) {
                const TColor p = PixelColor(a, x, y), q = PixelColor(b, x, y);
                if (p != q) ++differing;
                for (TColor colour : kColours) filled += q == colour ? 1 : 0;
                filled += q == kOther ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << c.Name;
        EXPECT_GT(filled, 1500) << c.Name;  // the bands are there
    }
}

TEST(DenseRibbonDraw, ARunFarOffTheChartJoinsTheBandsAroundItWhereverItStarts) {
    // Wherever the run starts among the points handed over together, the band that comes
    // back from it starts where the run ends.
    Integer starts = 0, failed = 0;
    for (int from = 1017; from < 1034; ++from) {
        const TRibbonCase c{"", true, 4000, false, false, false, true, 0, false, 1, from};
        TChart blocks, bands;
        FillRibbons<TLineSeries>(blocks, c);
        FillRibbons<TBandByBandLine>(bands, c);
        TBitmap a, b;
        RenderChart(blocks, a);
        RenderChart(bands, b);
        Integer differing = 0;
        for (Integer y = 0; y < blocks.Height(); ++y)
            for (Integer x = 0; x < blocks.Width(); ++x) differing += PixelColor(a, x, y) != PixelColor(b, x, y);
        ++starts;
        if (differing != 0) {
            ++failed;
            ADD_FAILURE() << "run from point " << from << ": " << differing << " pixels differ";
        }
    }
    EXPECT_EQ(failed, 0) << "of " << starts;
}

TEST(DenseRibbonDraw, BandsThatFillOrBlendInTheirOwnWayAreDrawnOneByOne) {
    const TRibbonCase c{"", true, 300, false, false, false};
    struct Variant {
        const char* Name;
        void (*Apply)(TLineSeries*);
    } variants[] = {
        {"transparent", [](TLineSeries* s) { s->SetTransparency(50); }},
        {"gradient", [](TLineSeries* s) { s->Gradient()->SetVisible(true); }},
        {"hatched", [](TLineSeries* s) { s->SetLineBrush(bsDiagCross); }},
        {"stairs", [](TLineSeries* s) { s->SetStairs(true); }},
        {"height", [](TLineSeries* s) { s->SetLineHeight(5); }},
        {"pointer", [](TLineSeries* s) { s->Pointer()->SetVisible(true); }},
    };
    for (const Variant& v : variants) {
        TChart chart;
        TLineSeries* series = FillRibbons<TLineSeries>(chart, c)[0];
        TBitmap image;
        RenderChart(chart, image);
        ASSERT_TRUE(series->DenseRibbonDrawable());
        v.Apply(series);
        EXPECT_FALSE(series->DenseRibbonDrawable()) << v.Name;
    }
    TChart flat;
    TLineSeries* series = FillRibbons<TLineSeries>(flat, c)[0];
    flat.SetView3D(false);
    TBitmap image;
    RenderChart(flat, image);
    EXPECT_FALSE(series->DenseRibbonDrawable());
}

TEST(DenseRibbonDraw, AChartDrawnAgainAtAnotherSizeClipsItsSeriesToItsNewBox) {
    // Each series is clipped to the projected box, its region kept from one series (and
    // one drawing) to the next while the box stays the same.
    const TRibbonCase c{"", true, 300, false, false, false};
    TChart resized, fresh;
    FillRibbons<TLineSeries>(resized, c);
    FillRibbons<TLineSeries>(fresh, c);
    TBitmap first, again, reference;
    RenderChart(resized, first);
    for (TChart* chart : {&resized, &fresh}) {
        chart->SetWidth(300);
        chart->SetHeight(330);
    }
    RenderChart(resized, again);
    RenderChart(fresh, reference);
    Integer differing = 0;
    for (Integer y = 0; y < fresh.Height(); ++y)
        for (Integer x = 0; x < fresh.Width(); ++x) differing += PixelColor(again, x, y) != PixelColor(reference, x, y);
    EXPECT_EQ(differing, 0);
}
