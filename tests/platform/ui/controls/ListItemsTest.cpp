// Items of list and combo boxes: changes reach the control, sorting, and the searches
// that keyboard selection and the find messages use.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls/ListItems.h"

namespace {

TEST(ControlItems, ChangesReachTheControlAndObjectsStayWithTheirItems) {
    TControlItems items;
    std::vector<std::pair<TItemsChange, int>> seen;
    items.OnItemsChanged = [&](TItemsChange c, int i) { seen.push_back({c, i}); };
    TObject a, b;
    items.AddObject("one", &a);
    items.AddObject("two", &b);
    items.Insert(0, "zero");
    items.SetStrings(1, "uno");
    items.Delete(2);
    EXPECT_EQ(items.Text(), "zero\r\nuno\r\n");
    EXPECT_EQ(items.Objects(1), &a);
    items.Clear();
    std::vector<std::pair<TItemsChange, int>> expected = {
        {TItemsChange::Inserted, 0}, {TItemsChange::Inserted, 1}, {TItemsChange::Inserted, 0},
        {TItemsChange::Changed, 1}, {TItemsChange::Deleted, 2}, {TItemsChange::Cleared, -1}};
    EXPECT_EQ(seen, expected);
    EXPECT_THROW(items.Delete(0), EStringListError);
}

TEST(ControlItems, SortedListsKeepCaseInsensitiveOrder) {
    TControlItems items;
    items.Add("Юг");
    items.Add("beta");
    items.SetSorted(true);
    EXPECT_EQ(items.Add("Alpha"), 0);
    EXPECT_EQ(items.Add("яма"), 3);  // after "Юг" whatever the case
    EXPECT_EQ(items.Text(), "Alpha\r\nbeta\r\nЮг\r\nяма\r\n");
}

TEST(ControlItems, SearchesIgnoreCaseAndWrapRound) {
    TControlItems items;
    items.SetText("Нет\r\nЧетность\r\nнечет\r\nчёт\r\nНет\r\n");
    EXPECT_EQ(FindItemPrefix(items, "ч"), 1);
    EXPECT_EQ(FindItemPrefix(items, "Ч", 1), 3);
    EXPECT_EQ(FindItemPrefix(items, "ч", 3), 1);  // wraps round
    EXPECT_EQ(FindItemPrefix(items, "x"), -1);
    EXPECT_EQ(FindItemExact(items, "нет"), 0);
    EXPECT_EQ(FindItemExact(items, "нет", 0), 4);
    EXPECT_EQ(FindItemExact(items, "не"), -1);
    EXPECT_EQ(FindItemPrefix(TControlItems(), "a"), -1);
}

TEST(ControlItems, TypedCharactersFormAPrefixForASecond) {
    TControlItems items;
    items.SetText("Нет\r\nЧет\r\nЧетность\r\nНечет\r\n");
    TTypedPrefix typed;
    EXPECT_EQ(typed.Index(items, 'ч', -1, 1000), 1);
    EXPECT_EQ(typed.Index(items, 'е', 1, 1200), 1);   // "че" still fits the current item
    EXPECT_EQ(typed.Index(items, 'т', 1, 1400), 1);
    EXPECT_EQ(typed.Index(items, 'н', 1, 1600), 2);   // "четн"
    EXPECT_EQ(typed.Index(items, 'н', 2, 3000), 3);   // a pause starts again: "н" after the current
    EXPECT_EQ(typed.Index(items, 'н', 3, 3100), 0);   // the same initial steps on, wrapping round
    EXPECT_EQ(typed.Index(items, 'x', 0, 5000), -1);
}

}  // namespace
