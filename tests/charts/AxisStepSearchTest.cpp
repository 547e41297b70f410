// The search for an axis' label step ends for any range: empty, below zero, among the
// denormals, or near the largest double; and a chart whose automatic axis spans such a
// range draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/Chart.h"
#include "charts/Series.h"
#include "tests/charts/ChartDrawFixtures.h"

TEST(AxisStepSearch, NextStepIsLargerForEveryFiniteValue) {
    const double denorm = std::numeric_limits<double>::denorm_min();
    const double values[] = {0, -0.0, -1, -1e300, denorm, 5e-324, 1e-320, 2.2e-308, 1e-12, 0.3, 1, 1.5, 2, 4.9, 5, 9.99,
                             10, 11, 99, 1e15, 1.7e308, std::numeric_limits<double>::max()};
    for (double v : values) {
        const double next = NextStep(v);
        // Overflow to infinity counts as larger, but just for positive values: the step after the
        // largest double has no finite result.
        EXPECT_TRUE(next > v || (v > 0 && std::isinf(next))) << v << " -> " << next;
        EXPECT_GT(next, 0) << v;
    }
    // The ordinary ladder 1, 2, 5, 10 is kept.
    EXPECT_DOUBLE_EQ(NextStep(0.3), 0.5);
    // A value already on the ladder moves to the next rung; returning 1 for 1 would keep a search
    // loop in place.
    EXPECT_DOUBLE_EQ(NextStep(1), 2);
    EXPECT_DOUBLE_EQ(NextStep(3), 5);
    EXPECT_DOUBLE_EQ(NextStep(7), 10);
    EXPECT_DOUBLE_EQ(NextStep(12), 20);
    EXPECT_DOUBLE_EQ(NextStep(0.012), 0.02);
    // Infinity restarts at 1, and NaN must not come back as NaN, since a comparison with NaN is
    // false and could not end a loop.
    EXPECT_EQ(NextStep(std::numeric_limits<double>::infinity()), 1);
    EXPECT_FALSE(std::isnan(NextStep(std::nan(""))));
}

TEST(AxisStepSearch, AutomaticAxesOverExtremeRangesDraw) {
    const double denorm = std::numeric_limits<double>::denorm_min();
    struct Case {
        double Y0, Y1;
        // The logarithmic case needs both ends above zero. The span of -1.7e308 to 1.7e308 is
        // itself beyond the largest double, and near 1e300 a difference of 1e285 is only a few
        // representable values.
        bool Logarithmic;
    } cases[] = {{0, 5e-324, false}, {0, denorm * 3, false}, {-5e-324, 0, false}, {0, 0, false},
                 {-1.7e308, 1.7e308, false}, {1e300, 1e300 + 1e285, false}, {5e-324, 1e-323, true}};
    for (const Case& c : cases) {
        TChart chart;
        chart.SetWidth(400);
        chart.SetHeight(300);
        chart.SetView3D(false);
        chart.Legend()->SetVisible(false);
        chart.LeftAxis()->SetLogarithmic(c.Logarithmic);
        auto* series = new TLineSeries(&chart);
        series->AddXY(0, c.Y0);
        series->AddXY(1, c.Y1);
        chart.AddSeries(series);
        TBitmap image;
        // A step search without an end would show as a hang here, not as a failed check.
        RenderChart(chart, image);
        EXPECT_LE(chart.LeftAxis()->Minimum(), chart.LeftAxis()->Maximum()) << c.Y0 << " .. " << c.Y1;
    }
}
