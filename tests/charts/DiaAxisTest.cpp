// Chart axes: fixed and automatic limits, increments, values to pixels and back, label texts.
#include <gtest/gtest.h>

#include "charts/canvas/Diaconst.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/AxisChartFixtures.h"

namespace {

// Runs Call and hands back the text of the AxisException it throws, so that a check can name the
// exact message expected. Other kinds of exception are not caught here; they escape to the test
// framework and fail the test.
template <typename F>
std::string AxisErrorOf(F&& Call) {
    try {
        Call();
    } catch (const AxisException& e) {
        return e.Message();
    }
    return "";
}

// A chart whose bottom and left axes run over Min..Max on the plotting rectangle.
void FixBothAxes(TTestAxisChart& Chart, double Min, double Max) {
    // The rectangle and limits must be set before LayOut, which turns them into pixel positions.
    // The checks below show the result: X runs from 100 to 500, and Y from 250 at the bottom up to
    // 50.
    Chart.SetPlotRect();
    Chart.BottomAxis()->SetMinMax(Min, Max);
    Chart.LeftAxis()->SetMinMax(Min, Max);
    Chart.LayOut();
}

} // namespace

TEST(ChartAxis, FixedLimitsKeepTheirOrderAndAutomaticFlags) {
    TTestAxisChart chart;
    TChartAxis* axis = chart.LeftAxis();
    axis->SetAutomatic(false);
    axis->SetMaximum(10);
    // A refused limit leaves the old one in place: 50 lies above the maximum of 10, so the minimum
    // stays 0.
    EXPECT_EQ(AxisErrorOf([&] { axis->SetMinimum(50); }), "Axis Minimum Value must be <= Maximum");
    EXPECT_EQ(axis->Minimum(), 0);
    EXPECT_EQ(AxisErrorOf([&] { axis->SetMaximum(-5); }), "Axis Maximum Value must be >= Minimum");
    EXPECT_EQ(axis->Maximum(), 10);

    axis->SetAutomatic(true);
    // Unlike the single setters, SetMinMax accepts its two values in either order and swaps them.
    // It also clears the automatic flags, which were switched on just before so that the change
    // can be seen.
    axis->SetMinMax(50, 10);
    EXPECT_EQ(axis->Minimum(), 10);
    EXPECT_EQ(axis->Maximum(), 50);
    EXPECT_FALSE(axis->Automatic());
    EXPECT_FALSE(axis->AutomaticMinimum());
    EXPECT_FALSE(axis->AutomaticMaximum());

    // Equal limits would give an empty range, so the maximum is raised by a tiny amount.
    axis->SetMinMax(5, 5);
    EXPECT_EQ(axis->Maximum(), 5 + 1e-10);

    axis->SetAutomatic(false);
    EXPECT_FALSE(axis->AutomaticMinimum());
    // Automatic holds only while both ends are automatic. Setting the second end turns it on, and
    // clearing either one turns it off again.
    axis->SetAutomaticMaximum(true);
    EXPECT_FALSE(axis->Automatic()) << "one end alone does not make the axis automatic";
    axis->SetAutomaticMinimum(true);
    EXPECT_TRUE(axis->Automatic());
    axis->SetAutomaticMinimum(false);
    EXPECT_FALSE(axis->Automatic());
}

TEST(ChartAxis, NextStepClimbsOneTwoFive) {
    // The input need not be a step itself: 0.3 goes to 0.5 and 70 to 100. After 5 comes the 1 of
    // the next decade, so 0.05 gives 0.1.
    const std::pair<double, double> cases[] = {{1, 2}, {2, 5}, {5, 10}, {0.3, 0.5}, {70, 100}, {10, 20}, {0.05, 0.1}};
    for (auto [value, next] : cases) EXPECT_DOUBLE_EQ(NextStep(value), next) << value;
}

TEST(ChartAxis, IncrementsAndTheirChecks) {
    TTestAxisChart chart;
    TChartSeries series(nullptr);
    series.XValues()->SetDateTime(true);
    // Date values count days, so these two points span a range of exactly one day.
    series.AddXY(45000, 1);
    series.AddXY(45001, 2);
    chart.AddSeries(&series);
    chart.SetPlotRect();
    chart.LayOut();
    TChartAxis* bottom = chart.BottomAxis();
    ASSERT_TRUE(bottom->IsDateTimeAxis);
    ASSERT_DOUBLE_EQ(bottom->WorkRange, 1);
    // Six-hour steps cut the day into 4 parts, which fits room for 5 labels. With room for 3 they
    // are too many, and the step grows to twelve hours. A count of zero is accepted too and gives
    // the one-microsecond step.
    EXPECT_DOUBLE_EQ(bottom->CalcLabelsIncrement(5), DateTimeStep[dtSixHours]);
    EXPECT_DOUBLE_EQ(bottom->CalcLabelsIncrement(3), DateTimeStep[dtTwelveHours]);
    EXPECT_DOUBLE_EQ(bottom->CalcLabelsIncrement(0), DateTimeStep[dtOneMicroSecond]);

    EXPECT_EQ(AxisErrorOf([&] { bottom->SetLogarithmic(true); }), "DateTime Axis cannot be Logarithmic");
    EXPECT_FALSE(bottom->Logarithmic());

    TChartAxis* left = chart.LeftAxis();
    // Angles are reduced to one turn: 450 - 360 = 90.
    left->SetLabelsAngle(450);
    EXPECT_EQ(left->LabelsAngle(), 90);
    EXPECT_EQ(AxisErrorOf([&] { left->SetDesiredIncrement(-1); }), "Axis increment must be >= 0");
    EXPECT_EQ(left->Increment(), 0);
    // The logarithm of 1 is 0, so no scale can be built on base 1.
    EXPECT_EQ(AxisErrorOf([&] { left->SetLogarithmicBase(1); }), "Axis Logarithmic Base should be <> 1 and > 0");
    EXPECT_EQ(AxisErrorOf([&] { left->SetLabelsSeparation(-1); }), "Labels Separation % must be greater than 0");

    // A value range of 0..100 with room for 4 labels steps by 50; a wished increment is kept.
    left->SetMinMax(0, 100);
    chart.LayOut();
    // Steps of 20 would cut the range into 5 parts, more than the 4 allowed, so the next step of
    // the one-two-five ladder is taken.
    EXPECT_DOUBLE_EQ(left->CalcLabelsIncrement(4), 50);
    left->SetDesiredIncrement(10);
    EXPECT_DOUBLE_EQ(left->CalcLabelsIncrement(20), 10);
    // The series is on the stack and dies before the chart, which was declared first. Taking it
    // out keeps the chart from holding a pointer to a dead object.
    chart.RemoveSeries(&series);
}

TEST(ChartAxis, ValuesBecomePixelsAndBack) {
    TTestAxisChart chart;
    FixBothAxes(chart, 0, 100);
    TChartAxis* bottom = chart.BottomAxis();
    TChartAxis* left = chart.LeftAxis();
    EXPECT_EQ(bottom->StartPos, 100);
    EXPECT_EQ(bottom->EndPos, 500);
    // The bottom axis has 400 pixels for 100 units, or 4 per unit: 100 + 25 * 4 = 200. The left
    // axis has 2 pixels per unit and grows upwards: 250 - 25 * 2 = 200. The equal results are a
    // coincidence of the rectangle.
    EXPECT_EQ(bottom->CalcXPosValue(25), 200);
    EXPECT_EQ(left->CalcYPosValue(25), 200);
    EXPECT_EQ(bottom->CalcPosPoint(200), 25);
    EXPECT_EQ(left->CalcPosPoint(200), 25);
    // A size is a length without the start position: 25 * 4 = 100.
    EXPECT_EQ(bottom->CalcSizeValue(25), 100);

    // Inverting works at once, without another LayOut. The same distances are now measured from
    // the other end: 500 - 100 = 400 and 50 + 50 = 100.
    bottom->SetInverted(true);
    left->SetInverted(true);
    EXPECT_EQ(bottom->CalcXPosValue(25), 400);
    EXPECT_EQ(left->CalcYPosValue(25), 100);
    EXPECT_EQ(bottom->CalcPosPoint(400), 25);
    bottom->SetInverted(false);

    // Far-off values are clamped for the graphics interface unless the fast functions are on.
    EXPECT_EQ(bottom->CalcXPosValue(1e12), 67108863);
    EXPECT_EQ(bottom->CalcXPosValue(-1e12), -67108863);
    chart.Axes()->SetFastCalc(true);
    // This value maps to 80000100, which is past the clamp yet still fits a 32-bit integer, so the
    // unclamped result can be compared exactly.
    EXPECT_EQ(bottom->CalcXPosValue(20000000), 100 + 80000000);
    EXPECT_EQ(bottom->CalcXPosValue(25), 200);
    // Switching the fast functions off must bring the clamp back for the same value.
    chart.Axes()->SetFastCalc(false);
    EXPECT_EQ(bottom->CalcXPosValue(20000000), 67108863);

}

TEST(ChartAxis, AZeroRangePutsEveryValueInTheMiddle) {
    TTestAxisChart chart;
    auto* series = new TChartSeries(nullptr);
    // All three points share X = 5, so the bottom axis has no width to scale by.
    for (double y : {1.0, 2.0, 3.0}) series->AddXY(5, y);
    chart.AddSeries(series);
    chart.SetPlotRect();
    chart.LayOut();
    TChartAxis* bottom = chart.BottomAxis();
    ASSERT_TRUE(bottom->RangeZero);
    // The middle of 100..500. Every value lands there, since dividing by the zero range is not
    // possible.
    EXPECT_EQ(bottom->CenterPos, 300);
    for (double v : {-5.0, 5.0, 1e9}) EXPECT_EQ(bottom->CalcXPosValue(v), 300) << v;
    // The fast functions need the same guard, so it is checked on that path too.
    chart.Axes()->SetFastCalc(true);
    EXPECT_EQ(bottom->CalcXPosValue(1e9), 300);
}

TEST(ChartAxis, ScrollMovesBothEndsAndFixesThem) {
    TTestAxisChart chart;
    TChartAxis* axis = chart.BottomAxis();
    axis->SetMinMax(0, 100);
    axis->Scroll(10, false);
    EXPECT_EQ(axis->Minimum(), 10);
    EXPECT_EQ(axis->Maximum(), 110);
    EXPECT_FALSE(axis->Automatic() || axis->AutomaticMinimum() || axis->AutomaticMaximum());

    // With the limits checked it scrolls only towards points beyond the ends.
    TChartSeries series(nullptr);
    for (int x = 0; x <= 50; ++x) series.AddXY(x, x);
    chart.AddSeries(&series);
    // The highest point is at 50, below the maximum of 110, so a checked scroll upwards does
    // nothing. Point 0 lies below the minimum of 10, so the scroll downwards is allowed.
    axis->Scroll(5, true);
    EXPECT_EQ(axis->Minimum(), 10) << "no point lies beyond 110";
    axis->Scroll(-5, true);
    EXPECT_EQ(axis->Minimum(), 5);
    chart.RemoveSeries(&series);
}

TEST(ChartAxis, LogarithmicPositions) {
    TTestAxisChart chart;
    FixBothAxes(chart, 1, 10000);
    TChartAxis* bottom = chart.BottomAxis();
    bottom->SetLogarithmic(true);
    chart.LayOut();
    // The range 1..10000 covers four decades on 400 pixels, 100 pixels each. The value 100 is two
    // decades up: 100 + 200 = 300.
    EXPECT_EQ(bottom->CalcXPosValue(100), 300);
    EXPECT_EQ(bottom->CalcXPosValue(0), 100) << "values of 0 and below sit at the start";
    // The way back goes through a power, so a small rounding error is allowed.
    EXPECT_NEAR(bottom->CalcPosPoint(300), 100, 1e-9);
    EXPECT_EQ(bottom->CalcPosPoint(100), 1);
    TChartAxis* left = chart.LeftAxis();
    left->SetLogarithmic(true);
    chart.LayOut();
    EXPECT_EQ(left->CalcYPosValue(0), 250) << "and at the bottom of a vertical axis";
    left->SetMinMax(-1, 5);
    // The limits are checked when the logarithmic scale is switched on, so the axis is switched
    // off first. The expected message comes from the second call.
    EXPECT_EQ(AxisErrorOf([&] {
                  left->SetLogarithmic(false);
                  left->SetLogarithmic(true);
              }),
              "Logarithmic Axis Min and Max values should be >= 0");
}

TEST(ChartAxis, CustomAxesFollowTheirMaster) {
    TTestAxisChart chart;
    auto* custom = static_cast<TChartAxis*>(chart.CustomAxes()->Add());
    EXPECT_EQ(chart.CustomAxes()->Count(), 1);
    // The custom axis is counted in both lists: six standard axes plus this one.
    EXPECT_EQ(chart.Axes()->Count(), 7);
    EXPECT_TRUE(custom->IsCustom());
    EXPECT_FALSE(chart.BottomAxis()->IsCustom());
    // From here on, limits set on the master reach the custom axis, which stops being automatic as
    // well.
    custom->Master = chart.BottomAxis();
    chart.BottomAxis()->SetMinMax(3, 30);
    EXPECT_EQ(custom->Minimum(), 3);
    EXPECT_EQ(custom->Maximum(), 30);
    EXPECT_FALSE(custom->Automatic());
    // Deleting the axis takes it out of both lists, so neither keeps a dangling pointer.
    delete custom;
    EXPECT_EQ(chart.Axes()->Count(), 6);
    EXPECT_EQ(chart.CustomAxes()->Count(), 0);
}

TEST(ChartAxis, LabelTextsFollowTheLocaleAndTheRange) {
    TRussianProfile russian;
    TTestAxisChart chart;
    // Thousands are parted by a no-break space and decimals by a comma. The literal is split
    // because a hex escape takes in every hex digit after it and would swallow the 234.
    EXPECT_EQ(chart.LeftAxis()->LabelValue(1234.5), "1\xA0" "234,5");

    TChartSeries series(nullptr);
    series.XValues()->SetDateTime(true);
    chart.AddSeries(&series);
    chart.SetPlotRect();
    // A range of two days gives dates, and one of a day or less gives times. The fraction of a day
    // is the time: 0.25 is 6:00 and 0.75 is 18:00. The last value lies outside its range and is
    // still formatted by it.
    struct Case {
        double from, to, value;
        const char* text;
    } cases[] = {
        {45000, 45002, 45001.5, "16.03.2023"},
        {45000, 45001, 45000.25, "6:00"},
        {45000, 45000.5, 45000.75, "18:00"},
    };
    for (const Case& c : cases) {
        series.Clear();
        series.AddXY(c.from, 0);
        series.AddXY(c.to, 1);
        chart.LayOut();
        EXPECT_EQ(chart.BottomAxis()->LabelValue(c.value), c.text) << c.to - c.from;
    }
    // A format set by hand wins over the one chosen from the range.
    chart.BottomAxis()->SetDateTimeFormat("yyyy");
    EXPECT_EQ(chart.BottomAxis()->LabelValue(45000), "2023");

    // LabelValue formats a bare value, not a point, so the event gets no series and index -1. It
    // changes the text in place.
    chart.OnGetAxisLabel = [](TChartAxis*, TChartSeries* Series, Integer Index, String& Text) {
        EXPECT_EQ(Series, nullptr);
        EXPECT_EQ(Index, -1);
        Text += " x";
    };
    chart.LeftAxis()->SetLabelsMultiLine(true);
    // Spaces become line breaks after the event has run, so the space it added is replaced too.
    EXPECT_EQ(chart.LeftAxis()->LabelValue(2), "2\rx");
    chart.RemoveSeries(&series);
}

TEST(ChartAxis, LabelStyleComesFromTheSeries) {
    TTestAxisChart chart;
    EXPECT_EQ(chart.BottomAxis()->CalcLabelStyle(), talNone);
    TChartSeries series(nullptr);
    series.AddXY(1, 1);
    chart.AddSeries(&series);
    EXPECT_EQ(chart.BottomAxis()->CalcLabelStyle(), talValue);
    // One point with a text is enough to switch the automatic style, even though the first point
    // has none.
    series.AddXY(2, 2, "two");
    EXPECT_EQ(chart.BottomAxis()->CalcLabelStyle(), talText);
    EXPECT_EQ(chart.LeftAxis()->CalcLabelStyle(), talValue) << "labels name the X values";
    chart.BottomAxis()->SetLabelStyle(talValue);
    EXPECT_EQ(chart.BottomAxis()->CalcLabelStyle(), talValue);
    EXPECT_EQ(chart.DepthAxis()->CalcLabelStyle(), talText);
    chart.RemoveSeries(&series);
}

TEST(ChartAxis, StoresWhatDiffersFromItsDefaults) {
    TTestAxisChart chart;
    TChartAxis* axis = chart.LeftAxis();
    // Measures how many bytes the properties of an object take when written. Values equal to their
    // defaults are left out, so a changed axis must need more than the plain one.
    auto written = [](TPersistent* Object) {
        TMemoryStream m;
        TWriter w(&m);
        w.WriteProperties(Object);
        w.WriteListEnd();
        return m.Size();
    };
    const auto plain = written(axis);
    axis->SetAutomatic(false);
    axis->SetMinMax(-5, 5);
    axis->SetLogarithmicBase(2);
    axis->SetLabelsAngle(90);
    axis->SetInverted(true);
    axis->SetAxisValuesFormat("0.0");
    EXPECT_GT(written(axis), plain);

    TMemoryStream m;
    TWriter w(&m);
    w.WriteProperties(axis);
    w.WriteListEnd();
    // Writing leaves the stream at its end, so it is rewound before reading. The loop below stops
    // at the end mark that WriteListEnd put there.
    m.SetPosition(0);
    // A fresh chart has only default values, so what is found on its axis must have come from the
    // stream.
    TTestAxisChart other;
    TReader r(&m);
    while (!r.EndOfList()) r.ReadProperty(other.LeftAxis());
    TChartAxis* read = other.LeftAxis();
    EXPECT_FALSE(read->Automatic());
    EXPECT_EQ(read->Minimum(), -5);
    EXPECT_EQ(read->Maximum(), 5);
    EXPECT_EQ(read->LogarithmicBase(), 2);
    EXPECT_EQ(read->LabelsAngle(), 90);
    EXPECT_TRUE(read->Inverted());
    EXPECT_EQ(read->AxisValuesFormat(), "0.0");
    EXPECT_FALSE(read->Horizontal()) << "a standard axis does not store its direction";

    // Pages store their state, points per page before the current page.
    chart.SetPointsPerPage(5);
    TMemoryStream pm;
    TWriter pw(&pm);
    pw.WriteProperties(chart.Pages());
    pw.WriteListEnd();
    pm.SetPosition(0);
    TReader pr(&pm);
    while (!pr.EndOfList()) pr.ReadProperty(other.Pages());
    EXPECT_EQ(other.GetPointsPerPage(), 5);
}

TEST(ChartAxis, MarginsWidenTheRangeSoTheEndsStayEmpty) {
    TTestAxisChart chart;
    FixBothAxes(chart, 0, 100);
    TChartAxis* bottom = chart.BottomAxis();
    // The rectangle carries four margins, not coordinates. 40 pixels on each side leave 320 for
    // 100 units, or 3.2 per unit, so each margin is worth 40 / 3.2 = 12.5 units. The ends of the
    // axis stay put and only its range grows.
    bottom->AdjustMaxMinRect(TRect{40, 0, 40, 0});
    EXPECT_EQ(bottom->StartPos, 100);
    EXPECT_EQ(bottom->EndPos, 500);
    EXPECT_DOUBLE_EQ(bottom->WorkMinimum, -12.5);
    EXPECT_DOUBLE_EQ(bottom->WorkMaximum, 112.5);
    EXPECT_EQ(bottom->CalcXPosValue(0), 140);
    EXPECT_EQ(bottom->CalcXPosValue(100), 460);
    TChartAxis* left = chart.LeftAxis();
    left->AdjustMaxMinRect(TRect{0, 20, 0, 20});
    // 20 pixels are kept free at the top and at the bottom: 50 + 20 = 70 and 250 - 20 = 230.
    EXPECT_EQ(left->CalcYPosValue(100), 70);
    EXPECT_EQ(left->CalcYPosValue(0), 230);
}
