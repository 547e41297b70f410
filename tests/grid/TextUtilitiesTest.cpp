// The grid's text routines: telling numbers and markup apart, tokens, neutral number
// texts, names, cell names, limits, colours, unpaired quotes, the exchange formats'
// line breaks and the short-date parsers.
#include <gtest/gtest.h>

#include "grid/VerUtilText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/grids/Grids.h"
#include "tests/grid/EnglishNumbers.h"

// Calls the grid's free text functions on literal strings and compares the results; no grid or
// window is made. Some routines return their answer, others rewrite the string passed in or write
// a position into a variable, so the tests check the variable as well as the return value.
// Routines that depend on the decimal, thousands or date marks run while a format setting is in
// place for the test or block. Table cases print their input when they fail.
TEST(TextUtilities, IsTypeTellsIntegersFloatsAndText) {
    EnglishNumbers Locale;
    struct Case {
        const char* Text;
        TAutoType Expected;
    };
    // The expectations need "." as decimal mark and "," as thousands mark. A sign counts once and
    // only in front, so "5-" and "--5" are text. A comma needs a digit before it: "1,234.5" is a
    // float, ",5" is not.
    for (Case C : {Case{"", atString}, Case{"5", atNumeric}, Case{"-5", atNumeric}, Case{"5-", atString},
                   Case{"--5", atString}, Case{"1.5", atFloat}, Case{"1.5.5", atString}, Case{",5", atString},
                   Case{"1,234.5", atFloat}, Case{"12a", atString}})
        EXPECT_EQ(IsType(C.Text), C.Expected) << '"' << C.Text << '"';
}

TEST(TextUtilities, TextTypeFindsFormulasMarkupWideAndRichText) {
    struct Case {
        const char* Text;
        bool Markup;
        TTextType Expected;
    };
    // A formula is recognised without markup, but only when "=" is the very first character. With
    // markup on, "</" is enough anywhere, while a lone opening tag counts in capitals: "<b>x"
    // stays text, "<B>x" is HTML. The one-character texts "|" and "{" are too short for the
    // two-character wide and rich text prefixes.
    for (Case C : {Case{"=A1+1", false, ttFormula}, Case{"<b>x</b>", false, ttText}, Case{"<b>x</b>", true, ttHTML},
                   Case{"<b>x", true, ttText}, Case{"<B>x", true, ttHTML}, Case{"|\\\x01", true, ttUnicode},
                   Case{"{\\rtf1}", true, ttRTF}, Case{"", true, ttText}, Case{"|", true, ttText},
                   Case{"{", true, ttText}, Case{"a <", true, ttText}, Case{"a < b <I", true, ttHTML},
                   Case{"x</", true, ttHTML}, Case{"<i>x", true, ttText}, Case{" =1", true, ttText}})
        EXPECT_EQ(TextType(C.Text, C.Markup), C.Expected) << '"' << C.Text << '"' << " markup " << C.Markup;
}

TEST(TextUtilities, SmallRoutinesAnswerAsTheGridExpects) {
    EnglishNumbers Locale;
    // GetToken cuts its argument in place. Only the one character after the token goes with it, so
    // the blank stays in front of "y".
    String S = "x, y";
    EXPECT_EQ(GetToken(S, ", "), "x");
    EXPECT_EQ(S, " y");
    // Without a separator the answer is empty and the text stays whole. A loop that runs until the
    // text is empty would never end, so the caller has to take the last piece itself.
    String NoSeparator = "xy";
    EXPECT_EQ(GetToken(NoSeparator, ", "), "");
    EXPECT_EQ(NoSeparator, "xy");

    // Parentheses turn into a leading minus, and the currency sign and thousands comma drop out,
    // while the decimal point stays.
    EXPECT_EQ(RemoveSeps("($1,234.50)"), "-1234.50");
    EXPECT_EQ(RemoveSeps("-12"), "-12");
    EXPECT_EQ(RemoveSeps("12 kg"), "12");

    // A new capital follows "Mc", an apostrophe and a hyphen, and the numeral "iii" goes to
    // capitals as a whole.
    EXPECT_EQ(ShiftCase("mcdonald"), "McDonald");
    EXPECT_EQ(ShiftCase("henry iii"), "Henry III");
    EXPECT_EQ(ShiftCase("JOHN o'neil-SMITH"), "John O'Neil-Smith");

    // The name gives the row first, but the point keeps the column in X: "R2C3" becomes X 3, Y 2.
    TPoint Cell{-1, -1};
    EXPECT_TRUE(NameToCell("R2C3", Cell));
    EXPECT_EQ(Cell.X, 3);
    EXPECT_EQ(Cell.Y, 2);
    EXPECT_FALSE(NameToCell("RxC3", Cell));
    EXPECT_EQ(Cell.X, 3);  // left as it was
    EXPECT_FALSE(NameToCell("R2C", Cell));

    // Equal limits switch the check off, so 10 and 10 let 50 through. In the third call the upper
    // limit 0 lies below the lower limit 10 and is not applied: 5 is only raised to 10.
    EXPECT_EQ(CheckLimits(50, 10, 10), 50);
    EXPECT_EQ(CheckLimits(50, 0, 40), 40);
    EXPECT_EQ(CheckLimits(5, 10, 0), 10);
    // A colour value keeps red in its lowest byte, while HTML writes red first, so the three bytes
    // change order.
    EXPECT_EQ(HTMLColor(0x0000FF), "FF0000");
    EXPECT_EQ(HTMLColor(0x123456), "563412");

    // Starting at -1 tells a written 0 from a variable left alone: SinglePos sets P to 0 when it
    // finds nothing, unlike VarCharPos.
    Integer P = -1;
    EXPECT_EQ(SinglePos('"', "ab\"c", P), 3);
    EXPECT_EQ(P, 3);
    EXPECT_EQ(SinglePos('"', "a\"\"b", P), 0);
    EXPECT_EQ(P, 0);
    EXPECT_EQ(SinglePos('"', "a\"\"", P), 3);  // a text ending in the character
    EXPECT_EQ(NumSingleChar('"', "\"a\"b"), 2);

    EXPECT_EQ(RectString(TRect{1, 2, 3, 4}), "[1:2][3:4]");
    // Both edges of the rectangle belong to it: columns 1 to 2 and rows 1 to 3, so column 2, row 3
    // is inside and column 3 is not.
    EXPECT_TRUE(IsInGridRect(TGridRect{1, 1, 2, 3}, 2, 3));
    EXPECT_FALSE(IsInGridRect(TGridRect{1, 1, 2, 3}, 3, 3));
    EXPECT_EQ(StrPosWide(u"c", u"abc"), 3);
    EXPECT_EQ(StrPosWide(u"", u"abc"), 0);
    EXPECT_EQ(DoubleToSingleChar('"', "a\"\"b\"c"), "a\"bc");
}

TEST(TextUtilities, ExchangeFormatsConvertLineBreaksBothWays) {
    String CSV = "a\r\nb\"";
    LineFeedsToCSV(CSV);
    // The literal is split after \x0B because a hex escape takes in every hex digit that follows,
    // and the b would become part of it.
    EXPECT_EQ(CSV, "\"a\x0B" "b\"\"");
    String Back = "a\x0B" "b";
    CSVToLineFeeds(Back);
    EXPECT_EQ(Back, "a\r\nb");

    String Tilde = "a\r\nb";
    LineFeedsToJava(Tilde);
    EXPECT_EQ(Tilde, "a~b");
    JavaToLineFeeds(Tilde);
    EXPECT_EQ(Tilde, "a\r\nb");
    String Caret = "^";
    JavaToLineFeeds(Caret);
    EXPECT_EQ(Caret, "");

    // These two are not exact inverses: the CR LF pair becomes a backslash and an n, which come
    // back as a lone CR.
    EXPECT_EQ(LFToCLF("a\r\nb"), "a\\nb");
    EXPECT_EQ(CLFToLF("a\\nb"), "a\rb");
    EXPECT_EQ(CRToLF("a\r\nb"), "a\nb");
    EXPECT_EQ(HTMLLineBreaks("a\r\nb"), "a<br>\nb");
    EXPECT_EQ(LfToFile("a\r\nb"), "a\x09\x08" "b");
    // The flag decides what happens at a stored break: true restores CR LF, false cuts the text
    // there and keeps only the first line.
    EXPECT_EQ(FileToLf("a\x09\x08" "b", true), "a\r\nb");
    EXPECT_EQ(FileToLf("a\x09\x08" "b", false), "a");

    String Lines = "one\r\ntwo\r\nthree";
    EXPECT_EQ(GetNextLine(Lines, true), "one");
    EXPECT_EQ(Lines, "two\r\nthree");
    // The flag again stands for multi-line text; with false, the same two lines count as one.
    EXPECT_EQ(LinesInText(Lines, true), 2);
    EXPECT_EQ(LinesInText(Lines, false), 1);
}

TEST(TextUtilities, ShortDatesTakeTheCenturyOnlyForShortYearsAndNeverRaise) {
    struct Case {
        const char* Text;
        TDateTime Expected;
    };
    // Two-digit years fall in either century: 05 and 25 become 2005 and 2025, 99 becomes 1999.
    // Dots and slashes both separate the parts. Impossible days or months and incomplete texts
    // give 0.
    for (Case C : {Case{"15.03.2005", EncodeDate(2005, 3, 15)}, Case{"15.03.05", EncodeDate(2005, 3, 15)},
                   Case{"15.03.99", EncodeDate(1999, 3, 15)}, Case{"15/03/25", EncodeDate(2025, 3, 15)},
                   Case{"31.04.2005", 0}, Case{"29.02.2023", 0}, Case{"15.13.2005", 0}, Case{"15.03", 0},
                   Case{"15 March", 0}, Case{"a.b.c", 0}}) {
        // The start value differs from 0, so a 0 afterwards must have come from the parser.
        TDateTime D = -1;
        EXPECT_NO_THROW(D = StrToShortDateEU(C.Text)) << C.Text;
        EXPECT_EQ(D, C.Expected) << C.Text;
    }
    EXPECT_EQ(StrToShortdateUS("03/15/2005"), EncodeDate(2005, 3, 15));
    // The month comes first here, and 15 is no month.
    EXPECT_EQ(StrToShortdateUS("15/03/2005"), 0);
}

// One unit alone moves the date by it; months carry into the next year once. A date
// that does not exist counts as 0, as the short-date parsers give it.
TEST(TextUtilities, GetNextDateStepsByOneUnitAndGivesZeroForNoDate) {
    struct Case {
        TDateTime From;
        Word Years, Months, Days;
        TDateTime Expected;
    };
    const TDateTime Jan31 = EncodeDate(2024, 1, 31);
    // The month is added first, then 12 is taken off once if the sum is past December. November
    // plus 3 is 14, so February 2025; plus 13 is 24, so December 2025; plus 14 is 25, which leaves
    // 13 and no date.
    for (Case C : {Case{EncodeDate(2024, 1, 15), 0, 1, 0, EncodeDate(2024, 2, 15)},
                   Case{EncodeDate(2024, 11, 15), 0, 3, 0, EncodeDate(2025, 2, 15)},
                   Case{EncodeDate(2024, 12, 31), 0, 12, 0, EncodeDate(2025, 12, 31)},
                   Case{EncodeDate(2024, 11, 15), 0, 13, 0, EncodeDate(2025, 12, 15)},
                   Case{EncodeDate(2024, 11, 15), 0, 14, 0, 0},  // month 25: still past December
                   Case{EncodeDate(2024, 5, 15), 0, 25, 0, 0},
                   Case{Jan31, 0, 1, 0, 0},                                // 31 February
                   Case{EncodeDate(2024, 3, 31), 0, 1, 0, 0},              // 31 April
                   Case{EncodeDate(2024, 2, 29), 1, 0, 0, 0},              // 29 February 2025
                   Case{EncodeDate(2024, 2, 29), 4, 0, 0, EncodeDate(2028, 2, 29)},
                   Case{EncodeDate(9999, 6, 1), 1, 0, 0, 0},
                   Case{Jan31, 0, 0, 2, Jan31 + 2},
                   Case{Jan31, 1, 1, 0, Jan31 + 7},  // several units: the step
                   Case{Jan31, 0, 0, 0, Jan31 + 7}}) {
        TDateTime D = -1;
        // The last argument, 7, is the step in days used when several units, or none, are given.
        EXPECT_NO_THROW(D = GetNextDate(C.From, C.Years, C.Months, C.Days, 7));
        EXPECT_EQ(D, C.Expected) << DateToStr(C.From) << " + " << C.Years << "y " << C.Months << "m " << C.Days << "d";
    }
}

TEST(TextUtilities, WideTextAndPasswordsAndLists) {
    const WideString W = u"A\u0416";
    // The text is a two-character prefix, the one TextType reports as ttUnicode, then each
    // character with its high byte first. The explicit length 4 is needed because the literal
    // holds a zero byte and would otherwise end there.
    EXPECT_EQ(EncodeWideStr(u"A"), String("|\\\0A", 4));
    EXPECT_EQ(DecodeWideStr(EncodeWideStr(W)), W);
    String Secret = "abc";
    StringToPassword(Secret, '*');
    EXPECT_EQ(Secret, "***");
    TStringList List;
    List.Add("a");
    List.Add("b");
    EXPECT_EQ(StringListToText(&List), "ab");
}

TEST(TextUtilities, SearchingCountingAndAddresses) {
    Integer P = -1;
    EXPECT_EQ(VarPos("bc", "abcbc", P), 2);
    EXPECT_EQ(P, 2);
    EXPECT_EQ(VarPos("BC", "abcbc", P), 0);  // case counts
    EXPECT_EQ(P, 0);
    EXPECT_EQ(CharPos('c', "abc"), 3);
    EXPECT_EQ(CharPos('x', "abc"), 0);
    P = -1;
    EXPECT_EQ(VarCharPos('x', "abc", P), 0);
    EXPECT_EQ(P, -1);  // written only when found
    EXPECT_EQ(VarCharPos('b', "abc", P), 2);
    EXPECT_EQ(P, 2);
    EXPECT_EQ(VarCharPosNC('B', "aBb", P), 2);
    EXPECT_EQ(VarCharPosNC('B', "xyz", P), 0);
    EXPECT_EQ(P, 2);
    EXPECT_EQ(FIPos("LO W", "hello world"), 4);
    TCharSet Digits;
    for (char C = '0'; C <= '9'; ++C) Digits.set(static_cast<unsigned char>(C));
    EXPECT_EQ(FirstChar(Digits, "ab7c9"), '7');
    EXPECT_EQ(FirstChar(Digits, "abc"), '\0');
    EXPECT_EQ(NumChar(';', "a;b;;"), 3);
    EXPECT_EQ(NumCharInStr(';', "a;b;;"), 3);

    struct UrlCase {
        const char* Text;
        bool IsAddress;
        const char* Stripped;
    };
    for (UrlCase C : {UrlCase{"http://x.org/a", true, "x.org/a"}, UrlCase{"see mailto:a@b.c", true, "a@b.c"},
                      UrlCase{"MAILTO:a@b.c", false, "MAILTO:a@b.c"}, UrlCase{"x.org", false, "x.org"}}) {
        EXPECT_EQ(IsURL(C.Text), C.IsAddress) << C.Text;
        String S = C.Text;
        StripURLProtocol(S);
        EXPECT_EQ(S, C.Stripped) << C.Text;
    }
}

TEST(TextUtilities, LocaleDependentTextsAndExchangeForms) {
    {
        EnglishNumbers Locale;  // "." decimals, "." between the parts of a date
        EXPECT_TRUE(IsDateStr("15.03.2005"));
        EXPECT_FALSE(IsDateStr(".03.2005"));
        EXPECT_FALSE(IsDateStr("15..2005"));
        EXPECT_FALSE(IsDateStr("15-03-2005"));
        EXPECT_EQ(FixDecimalSeparator("1,5,6"), "1,5,6");
    }
    TSavedFormatSettings Saved;
    TFormatSettings F = GetFormatSettings();
    F.DecimalSeparator = ',';
    SetFormatSettings(F);
    // Only the first comma becomes a point. In the block above, where the decimal mark is already
    // a point, the text came back unchanged.
    EXPECT_EQ(FixDecimalSeparator("1,5,6"), "1.5,6");

    // Each of the three quotes is doubled, but no quotes are put around the text, even when it
    // holds a comma.
    EXPECT_EQ(CSVQuotes("a\"b\"\""), "a\"\"b\"\"\"\"");
    EXPECT_EQ(CSVQuotes("a,b"), "a,b");
    String Lines = "a\r\nb\rc\r\n";
    // Only a CR LF pair shrinks to LF; the lone CR after "b" stays.
    LineFeedsToCSVNQ(Lines);
    EXPECT_EQ(Lines, "a\nb\rc\n");

    // The Windows-1251 capital A is byte $80 in the OEM code page, and comes back.
    String Cyrillic = "\xC0\xE1-1";
    StringToOem(Cyrillic);
    EXPECT_EQ(Cyrillic, "\x80\xA1-1");
    OemToString(Cyrillic);
    EXPECT_EQ(Cyrillic, "\xC0\xE1-1");
}
