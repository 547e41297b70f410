/*
 * Checks the small helper classes behind the grid: an integer list with a comma-text form, a
 * sort-key list that packs column and direction into one integer, a list tying controls to cells,
 * and a collection item holding a row's texts. The tests share no state, so each can run alone.
 * For the integer lists, the text form shows the whole content at once and OnChange shows which
 * calls notify. The last two tests are about ownership: what is freed with its container and what
 * outlives it.
 */
#include <gtest/gtest.h>

#include "grid/VerObjControlList.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjIntList.h"
#include "platform/ui/Controls.h"

TEST(IntList, TextRoundTripNotifiesOncePerValueWithTheListsCell) {
    TIntList List(4, 7);
    std::vector<std::tuple<TIntList*, int, int>> Changes;
    List.OnChange = [&](TIntList* Sender, int ACol, int ARow) { Changes.emplace_back(Sender, ACol, ARow); };

    List.SetStrValue("3,1,2");

    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.GetInteger(0), 3);
    EXPECT_EQ(List.GetInteger(1), 1);
    EXPECT_EQ(List.GetInteger(2), 2);
    ASSERT_EQ(Changes.size(), 3u);
    EXPECT_EQ(Changes[0], std::make_tuple(&List, 4, 7));
    EXPECT_EQ(List.GetStrValue(), "3,1,2");
}

TEST(IntList, OnlyReplaceAddAndDeleteNotify) {
    TIntList List(0, 0);
    int Changes = 0;
    List.OnChange = [&](TIntList*, int, int) { ++Changes; };
    List.Add(-5);                 // 1
    List.Insert(0, 9);            // silent
    List.SetInteger(1, 2147483647);  // 2
    // The list held 9 and 2147483647, the insert having pushed the first value to index 1; this
    // leaves the larger one.
    List.Delete(0);               // 3
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(List.GetStrValue(), "2147483647");
    List.Clear();                 // silent
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(List.GetStrValue(), "");
    EXPECT_THROW(List.GetInteger(0), EListError);
}

TEST(IntList, ANonNumberStopsTheReadAndKeepsTheValuesBeforeIt) {
    TIntList List(0, 0);
    List.Add(42);
    EXPECT_THROW(List.SetStrValue("7,x,8"), EConvertError);
    // The old 42 is gone as well: the list is emptied before reading, and 8 is never reached.
    EXPECT_EQ(List.GetStrValue(), "7");
}

TEST(SortIndexList, DirectionLivesInBit31AndFollowsToggles) {
    TSortIndexList List;
    List.AddIndex(2, true);
    List.AddIndex(4, false);

    // Column 4 with the descending bit set; the cast avoids comparing a negative int.
    EXPECT_EQ(static_cast<std::uint32_t>(List.GetInteger(1)), 0x80000004u);
    EXPECT_EQ(List.GetSortColumns(1), 4);
    EXPECT_FALSE(List.GetSortDirections(1));
    EXPECT_EQ(List.FindIndex(4), 1);
    EXPECT_EQ(List.FindIndex(3), -1);

    List.ToggleIndex(4);
    EXPECT_TRUE(List.GetSortDirections(1));
    List.ToggleIndex(3);          // no such key: nothing changes
    // Both keys are ascending by now, so the text shows bare column numbers.
    EXPECT_EQ(List.GetStrValue(), "2,4");

    List.SetSortDirections(0, false);
    List.SetSortColumns(0, 9);    // the column changes, the direction stays
    EXPECT_EQ(List.GetSortColumns(0), 9);
    EXPECT_FALSE(List.GetSortDirections(0));
}

TEST(ControlList, FindsTheFirstItemOfACellAndNeverFreesTheControls) {
    // Declared outside the block so that it outlives the list.
    TWinControl Control(nullptr);
    {
        TControlList List;
        List.AddControl(1, 2, &Control);
        List.AddControl(3, 4, &Control);
        List.AddControl(1, 2, nullptr);
        EXPECT_EQ(List.ControlIndex(1, 2), 0);
        EXPECT_EQ(List.ControlIndex(3, 4), 1);
        EXPECT_EQ(List.ControlIndex(2, 1), -1);
        // The third item has a null control, which must not count as a match.
        EXPECT_FALSE(List.HasHandle(nullptr));

        List.RemoveControl(0);
        // The second entry for this cell moved up from index 2.
        EXPECT_EQ(List.ControlIndex(1, 2), 1);
        EXPECT_EQ(List.GetControl(0)->Control, &Control);
    }  // the list frees its remaining items here
    EXPECT_FALSE(Control.HandleAllocated());  // the control is still alive and usable
}

TEST(GridItem, KeepsItsOwnCopyOfTheRowTexts) {
    TCollection Store(TCollection::ItemClassOf<TGridItem>());
    TStringList Source;
    Source.Add("a");
    Source.Add("b");
    auto* Item = static_cast<TGridItem*>(Store.Add());
    Item->SetIdx(7);
    Item->SetHeight(21);
    Item->SetItems(&Source);

    Source.SetStrings(0, "changed");
    EXPECT_EQ(Item->Items()->Strings(0), "a");
    EXPECT_EQ(Item->Items()->Count(), 2);
    Store.Delete(0);              // frees the item and its own list only
    EXPECT_EQ(Source.Count(), 2);
}
