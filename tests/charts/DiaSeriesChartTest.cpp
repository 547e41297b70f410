// The series base in a chart: copying a function along, the custom axes it is stored
// with, the spread of sample points and its name in the chart.
#include <gtest/gtest.h>

#include "charts/DiaFunction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/AxisChartFixtures.h"

// Sums the source's Y values; registered so that copies of it can be made by class.
class TChartTestSumFunction : public TDiaFunction {
public:
    using TDiaFunction::TDiaFunction;
    double Calculate(TChartSeries* Source, Integer First, Integer Last) override {
        // A negative First asks for the whole source. For an empty source Last becomes -1, the
        // loop does not run and the sum is 0.
        if (First < 0) First = 0, Last = Source->Count() - 1;
        double sum = 0;
        for (Integer t = First; t <= Last; ++t) sum += Source->YValue(t);
        return sum;
    }
};

TEST(SeriesInChart, AssignAdoptsTheSourceFunction) {
    // Assign makes the copy's function from its class, so the class must be registered first. It
    // is taken out again at the end, so that the registry does not keep it for other tests.
    RegisterClass(ClassOf<TChartTestSumFunction>());
    TChartSeries source(nullptr);
    auto* function = new TChartTestSumFunction(nullptr);
    function->SetPeriod(3);
    source.SetFunction(function);

    TChartSeries copy(nullptr);
    copy.Assign(&source);
    ASSERT_NE(copy.FunctionType(), nullptr);
    EXPECT_NE(copy.FunctionType(), function) << "a function of its own";
    EXPECT_NE(dynamic_cast<TChartTestSumFunction*>(copy.FunctionType()), nullptr);
    EXPECT_EQ(copy.FunctionType()->Period(), 3);
    // The copied function must belong to the copy. Left pointing at the source, it would be tied
    // to the wrong series.
    EXPECT_EQ(copy.FunctionType()->ParentSeries(), &copy);
    EXPECT_EQ(source.FunctionType(), function) << "the source keeps its function";

    TChartSeries own(nullptr);
    auto* kept = new TChartTestSumFunction(nullptr);
    own.SetFunction(kept);
    // The source has a function to offer, but Assign fills the place only where it is empty.
    own.Assign(&source);
    EXPECT_EQ(own.FunctionType(), kept) << "a series with a function keeps it";
    UnRegisterClass(ClassOf<TChartTestSumFunction>());
}

TEST(SeriesInChart, CustomAxesAreStoredByTheirIndex) {
    TTestAxisChart chart;
    chart.CustomAxes()->Add();
    auto* vertical = static_cast<TChartAxis*>(chart.CustomAxes()->Add());
    auto* series = new TChartSeries(nullptr);
    chart.AddSeries(series);

    // Written before any custom axis is set, as the measure for the size check below; the same
    // series is streamed both times.
    TMemoryStream plain;
    TWriter plainWriter(&plain);
    plainWriter.WriteProperties(series);
    plainWriter.WriteListEnd();

    auto* horizontal = static_cast<TChartAxis*>(chart.CustomAxes()->Get(0));
    horizontal->SetHorizontal(true);
    // Setting the custom axis also switches HorizAxis to aCustomHorizAxis, so no separate call is
    // needed; the vertical side works the same way.
    series->SetCustomHorizAxis(horizontal);
    EXPECT_EQ(series->HorizAxis(), aCustomHorizAxis);
    EXPECT_EQ(series->GetHorizAxis(), horizontal);
    series->SetCustomVertAxis(vertical);
    EXPECT_EQ(series->VertAxis(), aCustomVertAxis);
    EXPECT_EQ(series->GetVertAxis(), vertical);
    TMemoryStream m;
    TWriter w(&m);
    w.WriteProperties(series);
    w.WriteListEnd();
    EXPECT_GT(m.Size(), plain.Size()) << "the custom axis is stored only when set";

    // Read into a series of another chart, and into one that joins a chart afterwards.
    TTestAxisChart other;
    // The stream carries the place of the axis in the chart's list, so the second chart needs axes
    // at the same indexes. The one at 0 was never made horizontal here, yet it is still the one
    // found.
    other.CustomAxes()->Add();
    auto* otherVertical = static_cast<TChartAxis*>(other.CustomAxes()->Add());
    auto* inChart = new TChartSeries(nullptr);
    other.AddSeries(inChart);
    auto* later = new TChartSeries(nullptr);
    for (TChartSeries* target : {inChart, later}) {
        // Both targets read the same bytes, so the stream goes back to its start each time.
        m.SetPosition(0);
        TReader r(&m);
        while (!r.EndOfList()) r.ReadProperty(target);
    }
    EXPECT_EQ(inChart->CustomVertAxis(), otherVertical);
    EXPECT_EQ(inChart->VertAxis(), aCustomVertAxis);
    EXPECT_EQ(inChart->CustomHorizAxis(), other.CustomAxes()->Get(0));
    EXPECT_EQ(inChart->HorizAxis(), aCustomHorizAxis);
    // With no chart there is no list to look the index up in, so the axis stays null. The series
    // keeps the index and finds its axis once AddSeries gives it a chart.
    EXPECT_EQ(later->CustomVertAxis(), nullptr);
    other.AddSeries(later);
    EXPECT_EQ(later->CustomVertAxis(), otherVertical);
    EXPECT_EQ(later->GetVertAxis(), otherVertical);

    // Freeing the axis sends its series back to the left axis.
    delete otherVertical;
    EXPECT_EQ(inChart->VertAxis(), aLeftAxis);
    EXPECT_EQ(inChart->CustomVertAxis(), nullptr);
    EXPECT_EQ(inChart->GetVertAxis(), other.LeftAxis());

    // Choosing a standard axis forgets the custom one.
    series->SetVertAxis(aRightAxis);
    // The reverse of setting a custom axis: the pointer must not outlive the choice that made use
    // of it.
    EXPECT_EQ(series->CustomVertAxis(), nullptr);
}

TEST(SeriesInChart, SamplePointsSpreadOverTheAxesOfTheChart) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        double firstX, lastX;
    } cases[] = {
        {"alone", {}, 0, 4},
        {"beside points over 10..20", {10, 15, 20}, 10, 20},
        {"beside points at one X", {7}, 7, 14},
    };
    for (const Case& c : cases) {
        TTestAxisChart chart;
        auto* existing = new TChartSeries(nullptr);
        // These points must be in the chart before the samples are made, as their X values set the
        // range the samples cover.
        for (double x : c.xs) existing->AddXY(x, 50);
        chart.AddSeries(existing);
        auto* sample = new TChartSeries(nullptr);
        chart.AddSeries(sample);
        // Five samples have four steps between them. Over 10 to 20 the step is 2.5 and the last
        // lands on 20. A single X of 7 gives a range of zero, which would put the samples on top
        // of each other, so they run from 7 to 14.
        sample->FillSampleValues(5);
        ASSERT_EQ(sample->Count(), 5) << c.name;
        EXPECT_DOUBLE_EQ(sample->XValue(0), c.firstX) << c.name;
        EXPECT_DOUBLE_EQ(sample->XValue(4), c.lastX) << c.name;
        for (Integer t = 0; t < 5; ++t) EXPECT_GE(sample->YValue(t), 0) << c.name;
    }
    TChartSeries dated(nullptr);
    dated.XValues()->SetDateTime(true);
    // Without a chart a date axis begins at today's date, and the step of 1 is one day, the unit
    // in which dates are counted here.
    const TSeriesRandomBounds bounds = dated.RandomBounds(3);
    EXPECT_EQ(bounds.StartX, double(Date()));
    EXPECT_EQ(bounds.StepX, 1);
    EXPECT_EQ(bounds.DifY, 1000);
}

TEST(SeriesInChart, UnnamedSeriesAreNamedByTheirPlace) {
    TTestAxisChart chart;
    auto* first = new TChartSeries(nullptr);
    auto* second = new TChartSeries(nullptr);
    chart.AddSeries(first);
    chart.AddSeries(second);
    // The place is counted from one, so the second series, at index 1, becomes "Series2".
    EXPECT_EQ(SeriesNameOrIndex(second), "Series2");
    EXPECT_EQ(SeriesTitleOrName(first), "Series1");
    second->SetName("Humidity");
    EXPECT_EQ(SeriesNameOrIndex(second), "Humidity");
    TChartSeries loose(nullptr);
    // A series outside a chart has no place to be named by, so the result is empty and not a
    // made-up number.
    EXPECT_EQ(SeriesNameOrIndex(&loose), "");
}
