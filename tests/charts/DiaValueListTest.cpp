// Value lists: ordered appends, statistics, rotation, growth, copying and the obsolete
// multiplier of old streams.
#include <gtest/gtest.h>

#include <vector>

#include "charts/DiaValueList.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/FakeSeries.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Reads the list out through Count and Value in index order, so that a test can compare the whole
// content at once and a failure prints both sequences.
std::vector<double> ValuesOf(const TChartValueList& List) {
    std::vector<double> values;
    for (Integer t = 0; t < List.Count(); ++t) values.push_back(List.Value(t));
    return values;
}

} // namespace

// In the ascending row 3, 1, 2, 2 go in at 0, 0, 1 and 2, so a value equal to one already held
// lands behind it. The descending row mirrors this: 5 goes to 0, 7 in front of it at 0, the second
// 5 behind the first at 2, and 6 between 7 and the fives at 1.
TEST(ChartValueList, OrderedAppendsReturnWhereTheValueWent) {
    const struct {
        TChartListOrder Order;
        std::vector<double> Added;
        // Positions at the moment of each append. Later inserts can shift a value, as the first
        // descending 5 does: it is put at 0 and ends behind 7 and 6.
        std::vector<Integer> Indexes;
        std::vector<double> Held;
    } cases[] = {
        {loAscending, {3, 1, 2, 2}, {0, 0, 1, 2}, {1, 2, 2, 3}},
        {loDescending, {5, 7, 5, 6}, {0, 0, 2, 1}, {7, 6, 5, 5}},
        {loNone, {3, 1, 2}, {0, 1, 2}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        TChartValueList list(nullptr, "X");
        list.SetOrder(c.Order);
        std::vector<Integer> indexes;
        for (double v : c.Added) indexes.push_back(list.AddChartValue(v));
        EXPECT_EQ(indexes, c.Indexes) << c.Order;
        EXPECT_EQ(ValuesOf(list), c.Held) << c.Order;
    }
}

// The total of 4, -2 and 7 is 9, while the absolute total adds 2 instead of subtracting it and
// gives 13.
TEST(ChartValueList, StatisticsFollowChangesAndAreZeroWhenEmpty) {
    TChartValueList list(nullptr, "Y");
    EXPECT_EQ(list.MaxValue(), 0);
    EXPECT_EQ(list.MinValue(), 0);
    EXPECT_EQ(list.Total(), 0);
    EXPECT_EQ(list.TotalABS(), 0);
    EXPECT_EQ(list.Range(), 0);

    for (double v : {4.0, -2.0, 7.0}) list.AddChartValue(v);
    EXPECT_EQ(list.MaxValue(), 7);
    EXPECT_EQ(list.MinValue(), -2);
    EXPECT_EQ(list.Total(), 9);
    EXPECT_EQ(list.TotalABS(), 13);
    // Replacing -2 by 10 leaves 4, 10, 7, so both ends change: the old minimum is gone and the new
    // value is the maximum.
    list.SetValue(1, 10);
    EXPECT_EQ(list.MaxValue(), 10) << "a changed value marks the statistics stale";
    EXPECT_EQ(list.MinValue(), 4);
    list.Delete(0, 2);
    EXPECT_EQ(ValuesOf(list), std::vector<double>{7});
    EXPECT_EQ(list.Range(), 0);
    // One value is left, so a count of two from index 0 runs past the end and raises instead of
    // deleting what there is.
    EXPECT_THROW(list.Delete(0, 2), EAssertionFailed);
}

TEST(ChartValueList, ScrollTurnsLeftAndGrowthIsByTheDefaultCapacity) {
    TChartValueList list(nullptr, "X");
    for (double v : {1.0, 2.0, 3.0}) list.AddChartValue(v);
    list.Scroll();
    EXPECT_EQ(ValuesOf(list), (std::vector<double>{2, 3, 1}));

    TChartValueList big(nullptr, "Y");
    // A thousand values fill the first block exactly. One more takes the capacity to 2000 rather
    // than 1001, so appends don't reallocate each time.
    for (int t = 0; t < 1000; ++t) big.AddChartValue(t);
    EXPECT_EQ(big.Capacity(), 1000);
    big.AddChartValue(1000);
    EXPECT_EQ(big.Capacity(), 2000);
    EXPECT_EQ(big.Count(), 1001);
    big.InsertChartValue(0, -1);
    EXPECT_EQ(big.First(), -1);
    EXPECT_EQ(big.Last(), 1000);
}

TEST(ChartValueList, AssignCopiesOrderDateTimeAndSourceOnly) {
    TChartValueList source(nullptr, "X");
    source.SetOrder(loDescending);
    source.SetDateTime(true);
    source.SetValueSource("Time");
    source.AddChartValue(5);
    TChartValueList target(nullptr, "Y");
    target.AddChartValue(1);
    target.AddChartValue(2);

    target.Assign(&source);
    EXPECT_EQ(target.Order(), loDescending);
    EXPECT_TRUE(target.DateTime());
    EXPECT_EQ(target.ValueSource(), "Time");
    EXPECT_EQ(target.Name(), "Y");
    // The target now reports a descending order but still holds 1, 2: Assign takes over the order
    // without sorting by it.
    EXPECT_EQ(ValuesOf(target), (std::vector<double>{1, 2}));
}

TEST(ChartValueList, OwnerHearsOfChangesAndSortsItsPoints) {
    TFakeSeries series;
    auto* x = new TChartValueList(&series, "X");
    auto* y = new TChartValueList(&series, "Y");
    // Nothing here adds the lists to the series by hand; constructing them with an owner registers
    // them in its ValuesList.
    ASSERT_EQ(series.Lists.Count(), 2);
    for (double v : {3.0, 1.0, 2.0}) x->AddChartValue(v);
    for (double v : {30.0, 10.0, 20.0}) y->AddChartValue(v);

    x->SetOrder(loAscending);
    // The sort of x swaps through the owner's SwapValueIndex, which exchanges the same positions
    // in y, so the pairs 3/30, 1/10 and 2/20 stay together.
    x->Sort();
    EXPECT_EQ(ValuesOf(*x), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(ValuesOf(*y), (std::vector<double>{10, 20, 30})) << "the Y values move with their X";

    series.Notified.clear();
    y->SetValue(2, 5);
    y->FillSequence();
    // FillSequence rewrites the whole list but sends a single notification with index 0, not one
    // per value.
    EXPECT_EQ(series.Notified, (std::vector<std::pair<TValueEvent, Integer>>{{veModify, 2}, {veModify, 0}}));
    x->SetValueSource("Field");
    x->SetValueSource("Field");
    EXPECT_EQ(series.SourceChecks, 1);
    x->SetDateTime(true);
    EXPECT_EQ(series.Repaints, 1);
    EXPECT_EQ(x->Locate(2), 1);
    EXPECT_EQ(x->Locate(9), -1);
}

TEST(ChartValueList, ObsoleteMultiplierOtherThanOneIsReported) {
    HeadlessApp app;
    const struct {
        double Multiplier;
        bool Reported;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        // The answer has to be queued before the read, because the message box comes up inside
        // ReadProperty.
        if (c.Reported) app.AnswerNextBox(IDOK, "Multiplier property is obsolete");
        TMemoryStream stream;
        TWriter writer(&stream);
        writer.WritePropName("Multiplier");
        writer.WriteFloat(c.Multiplier);
        // Back to the start, so that the reader meets the property name just written.
        stream.SetPosition(0);
        TChartValueList list(nullptr, "Y");
        TReader reader(&stream);
        reader.ReadProperty(&list);

        ASSERT_EQ(app.Boxes().size(), c.Reported ? 1u : 0u) << c.Multiplier;
        if (c.Reported) {
            EXPECT_EQ(app.Boxes()[0].Text,
                      "Error: Multiplier property is obsolete.\rModify DiaDefs.inc (enable Multiplier) and recompile.");
            EXPECT_EQ(app.Boxes()[0].Caption, "");
            EXPECT_TRUE(app.Boxes()[0].Flags & MB_TASKMODAL);
        }
        app.ClearBoxes();
    }
}
