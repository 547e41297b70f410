// Point labels, an axis' custom labels and grid pen, and groups of series.
#include <gtest/gtest.h>

#include "charts/DiaLabels.h"
#include "tests/charts/FakeSeries.h"

// Follows one list through a chain of edits, so each expected count and index rests on the calls
// before it.
TEST(LabelsList, MissingAndEmptyEntriesReadEmpty) {
    TFakeSeries series;
    TLabelsList labels(&series);
    EXPECT_EQ(labels.GetLabel(5), "");
    labels.InsertLabel(0, "");
    EXPECT_EQ(labels.Count(), 0) << "an empty label into an empty list adds nothing";

    // Inserting at 3 into an empty list pads entries 0 to 2 with empty text, which gives a count
    // of 4.
    labels.InsertLabel(3, "x");
    ASSERT_EQ(labels.Count(), 4);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(labels.GetLabel(t), "");
    EXPECT_EQ(labels.GetLabel(3), "x");
    // The empty entry goes in front, so "x" moves from index 3 to 4.
    labels.InsertLabel(0, "");
    EXPECT_EQ(labels.Count(), 5) << "once there are entries an empty one is kept";

    // Indexes 5 and 6 are padded to reach 7, taking the count from 5 to 8.
    labels.SetLabel(7, "y");
    EXPECT_EQ(labels.Count(), 8);
    labels.SetLabel(7, "");
    EXPECT_EQ(labels.GetLabel(7), "");
    labels.SetLabel(20, "");
    EXPECT_EQ(labels.Count(), 8) << "clearing beyond the end pads nothing";
    // Six edits so far gave three repaints. The total is read before DeleteLabel, so it says
    // nothing about that call.
    EXPECT_EQ(series.Repaints, 3);
    // Removing the front entry brings "x" back from index 4 to 3.
    labels.DeleteLabel(0);
    EXPECT_EQ(labels.GetLabel(3), "x");

    TLabelsList copy;
    copy.Assign(labels);
    EXPECT_EQ(copy.Count(), labels.Count());
    EXPECT_EQ(copy.GetLabel(3), "x");
}

TEST(LabelsList, IndexOfIgnoresLetterCaseOnlyWhenAsked) {
    TLabelsList labels;
    labels.SetLabel(0, "Север");
    // Index 1 is left as an empty gap, so a hit for this label must report 2, its index, and not
    // its rank among the filled entries. Cyrillic text also shows that ignoring case reaches
    // beyond ASCII letters.
    labels.SetLabel(2, "Юг");
    const struct {
        const char* Text;
        bool CaseSensitive;
        Integer Expected;
    } cases[] = {
        {"Юг", true, 2}, {"ЮГ", true, -1}, {"ЮГ", false, 2}, {"север", false, 0}, {"север", true, -1}, {"Запад", false, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(labels.IndexOfLabel(c.Text, c.CaseSensitive), c.Expected) << c.Text;
}

TEST(SeriesGroups, NamesCountTheCollectionAndActivityFollowsTheSeries) {
    TSeriesGroups groups(nullptr);
    groups.Add();
    TSeriesGroup* group = groups.Add();
    EXPECT_EQ(group->Name(), "Group2");
    EXPECT_EQ(groups.FindByName("group2"), group);
    EXPECT_EQ(groups.FindByName("group2", true), nullptr);

    EXPECT_EQ(group->Active(), gaYes) << "an empty group";
    TFakeSeries a, b, c;
    // Only b and c are switched off. With a still active the group is mixed, which is what gaSome
    // stands for.
    b.IsActive = c.IsActive = false;
    for (TFakeSeries* s : {&a, &b, &c}) group->Add(s);
    EXPECT_EQ(groups.Contains(&b), 1);
    EXPECT_EQ(group->Active(), gaSome);
    // gaSome describes a mixture and gives no state to put the series in, so setting it must leave
    // all three untouched.
    group->SetActive(gaSome);
    EXPECT_EQ(a.ActiveChanges + b.ActiveChanges + c.ActiveChanges, 0);
    EXPECT_EQ(group->Active(), gaSome);

    group->Hide();
    EXPECT_EQ(group->Active(), gaNo);
    group->Hide();
    EXPECT_EQ(a.ActiveChanges, 1) << "a group already hidden is left alone";
    // Show after Hide turns on b and c too, which were inactive at the start: the earlier mixture
    // is not brought back.
    group->Show();
    EXPECT_EQ(group->Active(), gaYes);
}

TEST(AxisItems, AddingTurnsAutoOffAndClearingKeepsIt) {
    TAxisItems items(nullptr, nullptr);
    EXPECT_TRUE(items.Auto());
    EXPECT_TRUE(items.Format()->Transparent());
    TAxisItem* item = items.Add(2.5, "mid");
    // Add switched Auto off. Clear further down empties the list but does not switch it on again,
    // so an empty list with Auto off is a valid state.
    EXPECT_FALSE(items.Auto());
    EXPECT_TRUE(item->Transparent());
    EXPECT_EQ(item->Value(), 2.5);
    EXPECT_EQ(item->Text(), "mid");

    TAxisItems copy(nullptr, nullptr);
    copy.CopyFrom(&items);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Get(0)->Text(), "mid");
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_FALSE(items.Auto());
}

TEST(AxisGridPen, NotifiesOnlyRealChanges) {
    int changes = 0;
    TAxisGridPen pen([&](TObject*) { ++changes; });
    // These three values are the ones a new pen already holds, so none of the setters may call the
    // handler.
    pen.SetDrawEvery(1);
    pen.SetCentered(false);
    pen.SetZ(0);
    EXPECT_EQ(changes, 0);
    pen.SetDrawEvery(3);
    pen.SetCentered(true);
    pen.SetZ(50);
    // One call for each of the three setters whose value differed: 3 against 1, true against
    // false, 50 against 0.
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(pen.IsZStored());

    TAxisGridPen copy;
    copy.Assign(&pen);
    EXPECT_EQ(copy.DrawEvery(), 3);
    EXPECT_TRUE(copy.Centered());
    EXPECT_EQ(copy.ZPosition(), 50);
}
