// Fields of separated texts, number formats, unique names, the text stack, the quick
// sort and the default palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "charts/canvas/DiaPalette.h"
#include "charts/canvas/DiaTextProcs.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/FormatSettings.h"

TEST(DiaTextProcs, FieldsOfSeparatedTexts) {
    // Fields count from 1. Index 0 gives an empty text, an index past the end gives the last field
    // (5 of "a;b;c" is "c"), and empty fields keep their place.
    const struct {
        const char* Text;
        Integer Index;
        const char* Field;
    } fields[] = {{"a;b;c", 2, "b"}, {"a;b;c", 5, "c"}, {"a;b;c", 0, ""}, {"a;b;c", 1, "a"},
                  {"", 1, ""},       {"a;", 2, ""},     {";b", 1, ""}};
    for (const auto& c : fields) EXPECT_EQ(DiaExtractField(c.Text, c.Index), c.Field) << c.Text << " " << c.Index;
    EXPECT_EQ(DiaExtractField("x|y", 2, "|"), "y");

    // A text has one field more than separators, so ";;" has 3, but an empty text has none.
    const struct {
        const char* Text;
        Integer Count;
    } counts[] = {{"", 0}, {"a;", 2}, {"a", 1}, {"a;b;c", 3}, {";;", 3}};
    for (const auto& c : counts) EXPECT_EQ(DiaNumFields(c.Text), c.Count) << c.Text;
    EXPECT_EQ(DiaNumFields("a|b;c", "|"), 2);
    EXPECT_EQ(DiaFieldsSeparator, ";") << "a separator for one call leaves the unit's own";

    EXPECT_EQ(ReplaceChar("a.b.c", '.', ','), "a,b,c");
    // A zero character as the replacement removes the character.
    EXPECT_EQ(ReplaceChar("a.b.c", '.', '\0'), "abc");
    EXPECT_EQ(DiaStr(-42), "-42");
}

TEST(DiaTextProcs, NumberFormatsBetweenInvariantAndLocale) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    // Here the thousands separator is a no-break space (0xA0) and the decimal one a comma.
    EXPECT_EQ(InvariantToLocalFormat("#,##0.###"), "#\xA0##0,###");
    EXPECT_EQ(LocalToInvariantFormat("#\xA0##0,###"), "#,##0.###");
    TFormatSettings swapped = RussianFormatSettings();
    swapped.ThousandSeparator = '.';
    swapped.DecimalSeparator = ',';
    SetFormatSettings(swapped);
    // Two replacements in turn would fail: "#,##0.0" would become "#.##0.0" and then "#,##0,0".
    EXPECT_EQ(InvariantToLocalFormat("#,##0.0"), "#.##0,0") << "both swap in one pass";
    EXPECT_EQ(LocalToInvariantFormat("#.##0,0"), "#,##0.0");
    swapped.ThousandSeparator = ',';
    SetFormatSettings(swapped);
    EXPECT_EQ(InvariantToLocalFormat("#,##0.0"), "#,##0.0") << "equal separators leave it";
}

TEST(DiaTextProcs, UniqueNameTakesTheFirstFreeNumber) {
    TComponent owner(nullptr);
    for (const char* name : {"Series1", "Series2", "Series4"}) (new TComponent(&owner))->SetName(name);
    // 1 and 2 are taken, so the gap at 3 is used although 4 exists.
    EXPECT_EQ(DiaGetUniqueName(&owner, "Series"), "Series3");
    EXPECT_EQ(DiaGetUniqueName(&owner, "Chart"), "Chart1");
    EXPECT_EQ(DiaGetUniqueName(nullptr, "Series"), "Series1");
}

TEST(DiaTextProcs, StackPopsTheLastPushed) {
    TStringsStack stack;
    stack.Push("a");
    stack.Push("b");
    EXPECT_EQ(stack.Pop(), "b");
    EXPECT_EQ(stack.Pop(), "a");
    // Popping an empty stack is no error, so an empty result does not tell it from a pushed empty
    // text.
    EXPECT_EQ(stack.Pop(), "") << "empty";
}

TEST(DiaTextProcs, QuickSortThroughCallbacks) {
    // The fixed seed makes every run sort the same numbers.
    std::mt19937 random(7);
    for (int size : {0, 1, 2, 3, 10, 200}) {
        std::vector<int> items(static_cast<std::size_t>(size));
        for (int& v : items) v = int(random() % 20);   // many equal items
        std::vector<int> expected = items;
        std::sort(expected.begin(), expected.end());
        // Both bounds are inclusive, so no items means 0 to -1. The sort sees only indexes; the
        // callbacks compare and swap the items themselves.
        DiaSort(
            0, size - 1, [&](Integer A, Integer B) { return items[std::size_t(A)] - items[std::size_t(B)]; },
            [&](Integer A, Integer B) { std::swap(items[std::size_t(A)], items[std::size_t(B)]); });
        EXPECT_EQ(items, expected) << size;
    }
}

TEST(DiaPalette, DefaultColoursAndInstalling) {
    SetDefaultColorPalette();
    ASSERT_EQ(ColorPalette.size(), 20u);
    // Indexes wrap round the 20 colours: 23 gives the same colour as 3.
    const struct {
        Integer Index;
        TColor Color;
    } cases[] = {{0, 0x0000FF}, {3, 0xFF0000}, {19, 0xA4A0A0}, {23, 0xFF0000}, {15, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetDefaultColor(c.Index), c.Color) << c.Index;

    const TColor two[] = {clRed, clBlue};
    // The second argument is the last index, not the count: 1 means two colours, and index 3 then
    // wraps to 1, blue.
    SetDefaultColorPalette(two, 1);
    EXPECT_EQ(ColorPalette, (std::vector<TColor>{clRed, clBlue}));
    EXPECT_EQ(GetDefaultColor(3), clBlue);
    const TColor one[] = {clLime};
    SetDefaultColorPalette(one, 0);
    EXPECT_EQ(ColorPalette.size(), 20u) << "one colour installs the default palette";
    SetDefaultColorPalette(two, 1);
    // A last index of -1 stands for no colours. This also leaves the default palette installed for
    // whatever runs next.
    SetDefaultColorPalette(nullptr, -1);
    EXPECT_EQ(ColorPalette.size(), 20u) << "so does an empty list";
    EXPECT_EQ(GetDefaultColor(-1), 0xA4A0A0) << "a negative index counts back from the end";
}
