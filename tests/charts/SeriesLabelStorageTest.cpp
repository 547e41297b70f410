// Point labels are kept once per text: a long series with a few different labels holds
// a few texts, and every label reads back as it was given through adding, setting,
// deleting, exchanging, copying and clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/Chart.h"
#include "charts/Series.h"

namespace {

const char* const LabelTexts[] = {"Режим нагрева: Выкл.\rОшибка датчика: Нет", "Режим нагрева: Вкл.\rОшибка датчика: Нет",
                                  "Режим нагрева: Выкл.\rОшибка датчика: Да", "Ошибка связи"};

}  // namespace

TEST(SeriesLabelStorage, EqualLabelsShareOneText) {
    TChart chart;
    auto* series = new TLineSeries(&chart);
    chart.AddSeries(series);
    std::vector<std::string> expected;
    series->BeginUpdate();
    for (int i = 0; i < 20000; ++i) {
        const std::string text = LabelTexts[(i / 37 + i % 3) % 4];
        series->AddXY(i, i % 100, text, clDefault);
        expected.push_back(text);
    }
    series->EndUpdate();
    EXPECT_LE(series->Labels().TextCount(), 4);
    ASSERT_EQ(series->Count(), 20000);
    for (int i = 0; i < 20000; i += 17) ASSERT_EQ(series->XLabel(i), expected[size_t(i)]) << i;
    // No colour was given: none is kept per point.
    EXPECT_FALSE(series->HasColorList());

    // Changing, deleting and exchanging labels keeps every other one.
    series->SetXLabel(5, "Other");
    expected[5] = "Other";
    series->SetXLabel(6, "");
    expected[6] = "";
    series->Delete(0);
    expected.erase(expected.begin());
    series->SwapValueIndex(1, 2);
    std::swap(expected[1], expected[2]);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(series->XLabel(i), expected[size_t(i)]) << i;
    EXPECT_EQ(series->Labels().IndexOfLabel("Other"), 4);
    EXPECT_EQ(series->Labels().IndexOfLabel("OTHER", false), 4);
    EXPECT_EQ(series->Labels().IndexOfLabel(""), 5);

    // A text no point uses any more is let go; a copy holds the same labels.
    series->SetXLabel(4, LabelTexts[0]);
    EXPECT_LE(series->Labels().TextCount(), 4);
    TLabelsList copy;
    copy.Assign(series->Labels());
    EXPECT_EQ(copy.Count(), series->Labels().Count());
    EXPECT_EQ(copy.GetLabel(100), series->XLabel(100));
    EXPECT_LE(copy.TextCount(), 4);
    series->Clear();
    EXPECT_EQ(series->Labels().TextCount(), 0);
    EXPECT_EQ(series->XLabel(0), "");
}

TEST(SeriesLabelStorage, ManyDifferentLabelsAndRepeatedChanges) {
    TLabelsList list;
    for (int i = 0; i < 1000; ++i) list.InsertLabel(i, "L" + std::to_string(i));
    EXPECT_EQ(list.TextCount(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(list.GetLabel(i), "L" + std::to_string(i));
    // Setting one label again and again does not pile texts up.
    for (int round = 0; round < 5000; ++round) list.SetLabel(3, "R" + std::to_string(round));
    EXPECT_EQ(list.TextCount(), 1000);
    EXPECT_EQ(list.GetLabel(3), "R4999");
    for (int i = 999; i >= 0; i -= 2) list.DeleteLabel(i);
    EXPECT_EQ(list.Count(), 500);
    EXPECT_EQ(list.TextCount(), 500);
    EXPECT_EQ(list.GetLabel(0), "L0");
    EXPECT_EQ(list.GetLabel(2), "L4");
    EXPECT_EQ(list.GetLabel(600), "");
}
