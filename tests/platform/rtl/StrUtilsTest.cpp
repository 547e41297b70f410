/*
 * Checks the string helpers, which count positions from 1 and treat a Cyrillic letter in a String
 * as one character. Positions and counts out of range are clipped or ignored rather than refused.
 * Some functions change only Latin letters and others Cyrillic ones too, and the tests keep the
 * two groups apart.
 */
#include <gtest/gtest.h>

#include "platform/rtl/StrUtils.h"

namespace {
TEST(StrUtils, OneBasedCopyPosDeleteInsert) {
    const String s = "Привет, мир";
    struct CopyCase { Integer index, count; const char* expected; };
    // The text has 11 characters. A count of 100 from position 9 is cut to the last three, index 0
    // counts as 1, and index 12 or a negative count gives an empty string.
    for (const CopyCase& c : {CopyCase{1, 6, "Привет"}, CopyCase{9, 100, "мир"}, CopyCase{0, 2, "Пр"},
                              CopyCase{12, 1, ""}, CopyCase{3, -1, ""}})
        EXPECT_EQ(Copy(s, c.index, c.count), c.expected) << c.index << "," << c.count;

    EXPECT_EQ(Pos("мир", s), 9);
    EXPECT_EQ(Pos("нет", s), 0);
    EXPECT_EQ(Pos("", s), 0);
    // The search starts at position 4, so it passes over the match at 3 and finds the one at 10.
    EXPECT_EQ(PosEx("и", s, 4), 10);
    EXPECT_EQ(PosEx("и", s, 20), 0);

    String d = s;
    Delete(d, 7, 100);
    EXPECT_EQ(d, "Привет");
    Delete(d, 0, 3);  // out of range: nothing happens
    Delete(d, 7, 1);
    EXPECT_EQ(d, "Привет");
    // Insert clips its position: 100 appends and 0 prepends, giving ">Привет!", and 2 then puts
    // the dash before the second character.
    Insert("!", d, 100);
    Insert(">", d, 0);
    Insert("-", d, 2);
    EXPECT_EQ(d, ">-Привет!");

    WideString w = u"  ёжик\t";
    EXPECT_EQ(Trim(w), u"ёжик");
    EXPECT_EQ(Copy(w, 3, 2), u"ёж");
    EXPECT_EQ(Pos(WideString(u"жик"), w), 4);
}

TEST(StrUtils, TrimRemovesBlanksAndControlCharacters) {
    const String s = "\t a b \r\n";
    EXPECT_EQ(Trim(s), "a b");
    EXPECT_EQ(TrimLeft(s), "a b \r\n");
    EXPECT_EQ(TrimRight(s), "\t a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xA0x"), "\xA0x");  // the no-break space is a character of the text
}

TEST(StrUtils, CaseOfLatinAndCyrillicLetters) {
    EXPECT_EQ(AnsiUpperCase("ёжик"), "ЁЖИК");
    EXPECT_EQ(AnsiLowerCase("ПРИВЕТ World ЁЇЄІЎҐ"), "привет world ёїєіўґ");
    EXPECT_EQ(AnsiUpperCase("abc 123 №"), "ABC 123 №");
    EXPECT_EQ(UpperCase("ёжик abc"), "ёжик ABC");  // the plain forms change only Latin letters
    EXPECT_EQ(LowerCase("ЁЖИК ABC"), "ЁЖИК abc");
    EXPECT_EQ(WideUpperCase(u"ёжик abc"), u"ЁЖИК ABC");

    struct ClassCase { char c; BOOL alpha, upper, lower; };
    const ClassCase cases[] = {{'я', 1, 0, 1}, {'Ё', 1, 1, 0}, {'Z', 1, 1, 0}, {'5', 0, 0, 0}, {'-', 0, 0, 0}, {'\xA0', 0, 0, 0}};
    for (const ClassCase& c : cases) {
        EXPECT_EQ(IsCharAlpha(c.c), c.alpha) << c.c;
        EXPECT_EQ(IsCharUpper(c.c), c.upper) << c.c;
        EXPECT_EQ(IsCharLower(c.c), c.lower) << c.c;
    }
    EXPECT_TRUE(IsCharAlphaNumeric('5'));
}

TEST(StrUtils, OrdinalComparisons) {
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
    EXPECT_NE(CompareText("ё", "Ё"), 0);  // only Latin letters fold
    EXPECT_GT(CompareText("abc", "ab"), 0);
    EXPECT_TRUE(SameText("Port", "PORT"));
    EXPECT_EQ(StrLComp("abcdef", "abcxyz", 3), 0);
    EXPECT_LT(StrLComp("abcdef", "abcxyz", 4), 0);
    // The Cyrillic letter's byte is above 127, so as a signed char it would be negative and sort
    // before "a".
    EXPECT_GT(StrLComp("я", "a", 10), 0);  // bytes compare unsigned
    EXPECT_EQ(StrLIComp("ABCd", "abcD", 255), 0);
}

TEST(StrUtils, QuotingRoundTrips) {
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");

    const String text = "'it''s' rest";
    const char* p = text.c_str();
    // The pointer is passed by reference and moves past the closing quote, so a caller can go on
    // parsing from there. It points into text, which must stay unchanged meanwhile.
    EXPECT_EQ(AnsiExtractQuotedStr(p, '\''), "it's");
    EXPECT_STREQ(p, " rest");

    const char* open = "'unterminated";
    // Without a closing quote the rest of the text is taken and the pointer stops at the
    // terminating zero.
    EXPECT_EQ(AnsiExtractQuotedStr(open, '\''), "unterminated");
    EXPECT_STREQ(open, "");
    const char* plain = "plain";
    // Without an opening quote nothing is taken and the pointer stays, whereas AnsiDequotedStr
    // below returns such text as it is.
    EXPECT_EQ(AnsiExtractQuotedStr(plain, '\''), "");
    EXPECT_STREQ(plain, "plain");

    EXPECT_EQ(AnsiDequotedStr("\"x\"\"y\"", '"'), "x\"y");
    EXPECT_EQ(AnsiDequotedStr("plain", '"'), "plain");
}

TEST(StrUtils, StringReplaceFirstAllAndIgnoringCase) {
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", {}), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", {rfReplaceAll}), "a+b+c");
    EXPECT_EQ(StringReplace("Ёж ёж ЁЖ", "ёж", "кот", {rfReplaceAll, rfIgnoreCase}), "кот кот кот");
    EXPECT_EQ(StringReplace("aaa", "a", "aa", {rfReplaceAll}), "aaaaaa");  // no re-scan of the inserted text
    // An empty pattern matches nowhere, so the text comes back unchanged.
    EXPECT_EQ(StringReplace("abc", "", "x", {rfReplaceAll}), "abc");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");
}
}  // namespace
