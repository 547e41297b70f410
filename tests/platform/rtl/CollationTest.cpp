/*
 * Pins down the order of texts for narrow and wide comparison. Letters decide first, and case
 * counts only when the texts are otherwise equal and the call doesn't ignore it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/Collation.h"

namespace {
TEST(Collation, SortsPunctuationDigitsLatinThenCyrillicInAlphabetOrder) {
    const std::vector<String> expected = {"-", "1", "10", "2", "a", "B", "z", "а", "Б", "е", "ё", "Ж", "я"};
    // The expected list reversed, so the sort has to move nearly everything. "10" stays before "2"
    // because digits compare as characters, not as numbers.
    std::vector<String> sorted = {"я", "Ж", "ё", "е", "Б", "а", "z", "B", "a", "2", "10", "1", "-"};
    std::sort(sorted.begin(), sorted.end(), [](const String& x, const String& y) { return AnsiCompareText(x, y) < 0; });
    EXPECT_EQ(sorted, expected);
}

TEST(Collation, CaseDecidesOnlyBetweenOtherwiseEqualTexts) {
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);   // lower case first
    EXPECT_LT(AnsiCompareStr("A", "b"), 0);   // but the letter decides before the case
    EXPECT_LT(AnsiCompareStr("ёж", "Ёж"), 0);
    EXPECT_EQ(AnsiCompareStr("ёж", "ёж"), 0);
    EXPECT_EQ(AnsiCompareText("ЁЖИК", "ёжик"), 0);
    EXPECT_LT(AnsiCompareText("ёж", "ёжик"), 0);
    EXPECT_TRUE(AnsiSameText("Привет", "пРИВЕТ"));
    EXPECT_FALSE(AnsiSameStr("Привет", "пРИВЕТ"));
}

TEST(Collation, WideComparisonAnswersTheThreeWayCodes) {
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"ЁЖИК", -1, u"ёжик", -1), CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"ЁЖИК", -1, u"ёжик", -1), CSTR_GREATER_THAN);
    // With a count of 2 both sides are "ab"; a count of -1 means up to the closing zero.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abc", 2, u"abd", 2), CSTR_EQUAL);  // counts limit the texts
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"ab", -1, u"abc", -1), CSTR_LESS_THAN);
    const char16_t* cjk = u"\u65E5\u672C";
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, cjk, -1, u"я", -1), CSTR_GREATER_THAN);
    // Zero reports failure and is distinct from the three comparison codes.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"я", -1), 0);
}
}  // namespace
