// The date layout and the currency settings of the masked edit: layouts, reading dates
// back, field geometry, amounts written and read, and the system's currency items.
#include <gtest/gtest.h>

#include <tuple>

#include "controls/ZEVCurrencySettings.h"
#include "controls/ZEVDateFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Every test starts from the Russian settings and a custom "dd/mm/yyyy" layout, in which the slash
// stands for the system's date separator, here a dot.
class DateFormatTest : public ::testing::Test {
protected:
    HeadlessApp app;  // the manual clock
    TSavedFormatSettings saved;
    TZEVDateFormat fmt;

    void SetUp() override {
        SetFormatSettings(RussianFormatSettings());
        fmt.SetFormat(dfCustom);
        fmt.SetFormatStr("dd/mm/yyyy");
    }
};

TEST_F(DateFormatTest, CustomLayoutUsesTheDateSeparatorForDisplayAndEditing) {
    EXPECT_EQ(fmt.GetFormatStr(), "dd.mm.yyyy");
    const TDateTime d = EncodeDate(2024, 3, 5);
    EXPECT_EQ(fmt.DateToStr(d), "05.03.2024");
    EXPECT_EQ(fmt.GetDTEditString(d), "05.03.2024");
    fmt.SetFormatStr("d/m/yy");
    EXPECT_EQ(fmt.DateToStr(d), "5.3.24");
    // The editing text pads one-digit fields with a space to two places, so the separators keep
    // their positions while the user types. The display text does not.
    EXPECT_EQ(fmt.GetDTEditString(d), "5 .3 .24");
    fmt.SetFormat(dfShortSystem);
    EXPECT_EQ(fmt.GetFormatStr(), ShortDateFormat);
}

TEST_F(DateFormatTest, ReadingClampsFebruaryAndRejectsOtherImpossibleDays) {
    EXPECT_EQ(fmt.StrToDate("31.02.2023"), EncodeDate(2023, 2, 28));
    EXPECT_EQ(fmt.StrToDate("30.02.2024"), EncodeDate(2024, 2, 29));
    // The padded editing text must read back as the same date, spaces included.
    EXPECT_EQ(fmt.StrToDate("5 .3 .2024"), EncodeDate(2024, 3, 5));
    for (const char* bad : {"31.04.2023", "10.13.2023", "00.01.2023"}) {
        try {
            fmt.StrToDate(bad);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the next text.
            ADD_FAILURE() << bad << " was read";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid date format!") << bad;
        }
    }
}

TEST_F(DateFormatTest, TwoDigitYearsFallInTheWindow) {
    // The clock is fixed so that the century chosen does not depend on the day the test runs.
    app.TestClock().SetNow(EncodeDate(2026, 6, 1));
    fmt.SetYearDelta(50);
    EXPECT_EQ(fmt.StrToDate("01.01.49"), EncodeDate(2049, 1, 1));
    EXPECT_EQ(fmt.StrToDate("01.01.51"), EncodeDate(1951, 1, 1));
    fmt.SetYearDelta(-1);
    // A delta of -1 is not kept as it is: the getter then returns the system-wide window.
    EXPECT_EQ(fmt.GetYearDelta(), TwoDigitYearCenturyWindow);
}

TEST_F(DateFormatTest, FieldsOfAnEditText) {
    const String s = "05.03.2024";
    // Positions count from 1, so in "05.03.2024" the day starts at 1, the month at 4 and the year
    // at 7. Position 3 is a separator and still belongs to the day before it. At either end there
    // is nowhere further to go: the year's next position is its own start, and so is the day's
    // previous one.
    struct Case { Integer Pos, Type, Start, Length, Next, Prev; };
    for (const Case& c : {Case{1, 2, 1, 2, 4, 1}, Case{3, 2, 1, 2, 4, 1}, Case{5, 12, 4, 2, 7, 1},
                          Case{8, 24, 7, 4, 7, 4}}) {
        EXPECT_EQ(fmt.CurrentType(c.Pos, s), c.Type) << c.Pos;
        EXPECT_EQ(fmt.CurrentStart(c.Pos, s), c.Start) << c.Pos;
        EXPECT_EQ(fmt.CurrentLength(c.Pos, s), c.Length) << c.Pos;
        EXPECT_EQ(fmt.NextEditPos(c.Pos, s), c.Next) << c.Pos;
        EXPECT_EQ(fmt.PrevEditPos(c.Pos, s), c.Prev) << c.Pos;
    }
    EXPECT_EQ(fmt.GetPattern(12, s), 0);
}

TEST_F(DateFormatTest, MonthNamesAreWrittenPaddedAndReadBack) {
    fmt.SetFormatStr("dd mmmm yyyy");
    const String edit = fmt.GetEditString(2024, 5, 9);
    // The month name is padded to a fixed width, so the year starts at the same place whatever the
    // month.
    EXPECT_EQ(edit.size(), 2 + 1 + TZEVDateFormat::GetLongMonthExtend() + 1 + 4);
    EXPECT_EQ(fmt.StrToDate(edit), EncodeDate(2024, 5, 9));
    EXPECT_EQ(fmt.CurrentType(4, edit), 14);
}

class CurrencyTest : public ::testing::Test {
protected:
    TSavedFormatSettings saved;

    // Varies only the layout of negative amounts. Each test calls it before making its
    // TZEVCurrencySettings, which take up the system values from the start.
    void SetSystem(Byte Negative) {
        TFormatSettings f = RussianFormatSettings();
        f.CurrencyString = "$";
        f.CurrencyFormat = 0;
        f.NegCurrFormat = Negative;
        f.CurrencyDecimals = 2;
        f.DecimalSeparator = '.';
        f.ThousandSeparator = ',';
        SetFormatSettings(f);
    }
};

TEST_F(CurrencyTest, SystemSettingsLayOutAmounts) {
    SetSystem(1);
    TZEVCurrencySettings c;
    // The literal is split because a hex escape takes in every hex digit after it; written
    // together, the 1 would become part of the escape.
    EXPECT_EQ(c.PositiveFormatStr(), "\xA4" "1,1");
    EXPECT_EQ(c.NegativeFormatStr(), "-\xA4" "1,1");
    EXPECT_EQ(c.GroupSize(), 3);
    // The flag matters for zero, which is written in the negative layout when it is set. Amounts
    // are rounded to the two decimals of the settings.
    for (const auto& [amount, force, text] :
         {std::tuple<Extended, bool, String>{1234.5, false, "$1,234.50"}, {-1234.5, false, "-$1,234.50"},
          {0, true, "-$0.00"}, {0, false, "$0.00"}, {1234567.891, false, "$1,234,567.89"}, {12.3, false, "$12.30"}})
        EXPECT_EQ(c.toStr(amount, force), text) << amount;
    // Counted from 1: in "$5" the digit is second, in "-$5" the minus pushes it to third.
    EXPECT_EQ(c.firstDigitPos(5), 2);
    EXPECT_EQ(c.firstDigitPos(-5), 3);
}

TEST_F(CurrencyTest, NegativeLayoutFollowsTheSystemItem) {
    for (const auto& [item, layout] : {std::pair<Byte, String>{0, "(\xA4" "1,1)"}, {14, "(\xA4 1,1)"},
                                       {8, "-1,1 \xA4"}, {15, "(1,1 \xA4)"}}) {
        SetSystem(item);
        TZEVCurrencySettings c;
        EXPECT_EQ(c.NegativeFormatStr(), layout) << int(item);
    }
    SetSystem(0);
    TZEVCurrencySettings c;
    EXPECT_EQ(c.toStr(-1234.5), "($1,234.50)");
}

TEST_F(CurrencyTest, ReadingAnAmount) {
    SetSystem(0);
    TZEVCurrencySettings c;
    // Brackets make the amount negative, and two minus signs cancel out. Reading keeps four
    // decimals although writing shows two, so 1.23456 becomes 1.2346. Empty text and text without
    // a number give 0.
    for (const auto& [text, amount] :
         {std::pair<String, Extended>{"($1,234.50)", -1234.5}, {"", 0}, {"$1,234.50", 1234.5},
          {"-$1,234.50", -1234.5}, {"--$5.00", 5}, {"$1.23456", 1.2346}, {"abc", 0}})
        EXPECT_DOUBLE_EQ(c.toCur(text), amount) << text;
}

TEST_F(CurrencyTest, UserSettingsAreCopiedAndSystemOnesReloaded) {
    SetSystem(1);
    TZEVCurrencySettings a, b;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.SetSystemDefaults(cmUser);
    a.SetString(2, "EUR");
    a.SetString(2, "EUR");
    // One change for all three calls: setting the same symbol again is silent.
    EXPECT_EQ(changes, 1);
    b.Assign(&a);
    EXPECT_EQ(b.Symbol(), "EUR");
    // Going back to the system mode must drop the copied "EUR" and load the system's symbol again.
    b.SetSystemDefaults(cmSystem);
    EXPECT_EQ(b.Symbol(), "$");
}

}  // namespace
