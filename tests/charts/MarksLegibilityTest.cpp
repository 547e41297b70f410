// Marks kept apart on a crowded chart: only those that find room are drawn, none over
// another and none over the axes and their labels, each measured and drawn once; left
// alone they pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/Chart.h"
#include "charts/Series.h"
#include "tests/charts/ChartDrawFixtures.h"

namespace {

constexpr TColor MarkColour = TColor(0xFF00FF);  // the boxes' fill, used by nothing else

// A 360 x 220 chart of three line series of 300 points each, every point with a value
// mark: far more marks than the plot can show side by side.
struct CrowdedChart {
    TChart chart;
    std::vector<TLineSeries*> series;
    Integer texts = 0;  // mark texts asked for while drawing

    explicit CrowdedChart(bool In3D = false) {
        chart.SetBounds(0, 0, 360, 220);
        chart.SetColor(clWhite);
        chart.SetView3D(In3D);
        chart.Legend()->SetVisible(false);
        chart.SetMarksApart(true);
        const TColor colours[] = {TColor(0x0000C8), TColor(0xC80000), TColor(0x008000)};
        for (int s = 0; s < 3; ++s) {
            auto* line = new TLineSeries(&chart);
            chart.AddSeries(line);
            line->SetSeriesColor(colours[s]);
            line->Marks()->SetStyle(smsValue);
            line->Marks()->SetColor(MarkColour);
            line->Marks()->SetVisible(true);
            for (int i = 0; i < 300; ++i) line->AddXY(i, 50 + 40 * std::sin(i * 0.05 + s), "", clDefault);
            line->OnGetMarkText = [this](TChartSeries*, Integer, String&) { ++texts; };
            series.push_back(line);
        }
    }
    // Draws the chart and answers the screen boxes of the marks it drew.
    std::vector<TRect> Render(TBitmap& Target) {
        for (TLineSeries* s : series) s->Marks()->Positions().Clear();
        texts = 0;
        RenderChart(chart, Target);
        std::vector<TRect> boxes;
        for (TLineSeries* s : series)
            for (Integer t = 0; t < s->Marks()->Positions().Count(); ++t)
                if (const TSeriesMarkPosition* p = s->Marks()->Positions().Get(t))
                    boxes.push_back(s->Marks()->ScreenBounds(*p));
        return boxes;
    }
};

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}
bool Within(const TRect& Inner, const TRect& Outer) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
           Inner.Bottom <= Outer.Bottom;
}

}  // namespace

TEST(MarksLegibility, OnlyMarksWithRoomAreDrawnClearOfEachOtherAndOfTheAxes) {
    for (bool in3D : {false, true}) {
        SCOPED_TRACE(in3D ? "3-D" : "flat");
        CrowdedChart c(in3D);
        TBitmap image;
        const std::vector<TRect> boxes = c.Render(image);
        ASSERT_GE(boxes.size(), 8u) << "the plot has room for a good number of marks";
        EXPECT_LT(boxes.size(), 100u) << "not all 900";
        // Each point's text is made at most once, and not for points already covered.
        EXPECT_LT(c.texts, 900);

        TRect plot = c.chart.ChartRect;
        if (in3D) plot = {plot.Left, plot.Top - std::abs(c.chart.Height3D), plot.Right + std::abs(c.chart.Width3D),
                          plot.Bottom};
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(Within(boxes[i], plot)) << "mark " << i << " leaves the plot";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << "marks " << i << " and " << j << " overlap";
        }
        // What was drawn: the marks' fill shows in every box recorded and nowhere else,
        // so none lies over the axis labels outside the plot.
        Integer outside = 0;
        for (Integer y = 0; y < image.Height(); ++y)
            for (Integer x = 0; x < image.Width(); ++x) {
                if (PixelColor(image, x, y) != MarkColour) continue;
                const bool inBox = std::any_of(boxes.begin(), boxes.end(), [&](const TRect& b) {
                    return x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom;
                });
                outside += inBox ? 0 : 1;
            }
        EXPECT_EQ(outside, 0) << "mark fill outside the recorded boxes";
        for (const TRect& b : boxes) {
            Integer fill = 0;
            for (Integer y = b.Top; y < b.Bottom; ++y)
                for (Integer x = b.Left; x < b.Right; ++x) fill += PixelColor(image, x, y) == MarkColour ? 1 : 0;
            EXPECT_GT(fill, 0) << "a recorded box was not drawn";
        }
    }
}

TEST(MarksLegibility, AMarkTheUserPlacedIsDrawnWhereverItIs) {
    CrowdedChart c;
    TBitmap image;
    const std::vector<TRect> boxes = c.Render(image);
    ASSERT_FALSE(boxes.empty());
    // The last series' first mark, placed by the user over a mark drawn before it: a
    // computed box there is refused, a placed one is drawn.
    TLineSeries* last = c.series[2];
    constexpr TColor LastColour = TColor(0x00FFFF);
    last->Marks()->SetColor(LastColour);
    TSeriesMarkPosition placed;
    placed.BoxTopLeft = {boxes[0].Left + 2, boxes[0].Top + 2};
    placed.BoxWidth = 40;
    placed.BoxHeight = 16;
    placed.ArrowEnd = {placed.BoxTopLeft.X + 20, placed.BoxTopLeft.Y + 16};
    placed.ArrowStart = placed.ArrowEnd;
    for (TLineSeries* s : c.series) s->Marks()->Positions().Clear();
    last->Marks()->Positions().Put(0, &placed);
    RenderChart(c.chart, image);
    ASSERT_NE(last->Marks()->Positions().Get(0), nullptr);
    EXPECT_TRUE(last->Marks()->Positions().Get(0)->IsCustom);
    EXPECT_EQ(PixelColor(image, placed.BoxTopLeft.X + 3, placed.BoxTopLeft.Y + 3), LastColour);
}

TEST(MarksLegibility, LeftAloneEveryMarkIsDrawnWhereItsPointPutsIt) {
    CrowdedChart c;
    c.chart.SetMarksApart(false);
    TBitmap image;
    const std::vector<TRect> boxes = c.Render(image);
    EXPECT_EQ(boxes.size(), 900u);
    Integer overlapping = 0;
    for (size_t i = 1; i < boxes.size(); ++i) overlapping += Overlap(boxes[i - 1], boxes[i]) ? 1 : 0;
    EXPECT_GT(overlapping, 100);
}
