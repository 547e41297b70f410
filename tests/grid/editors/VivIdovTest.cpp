// The stand-alone spin edit on a plain form: limits and loading, the float, time, date
// and hexadecimal texts, the keys, the filter and the caption label.
#include "grid/editors/VivIdov.h"

#include "platform/rtl/DateTime.h"
#include "tests/grid/editors/SpinFixture.h"

namespace {

using VivIdovEdit = SpinFixture<TVivIdovEdit>;

// Only the pair 0 and 0 means no limits. Equal limits of 5 turn both 100 and -100 into 5, and a
// single zero still limits: with -3..0, -7 becomes -3. The grid's spin edit differs, as there 100
// and 100 clamp nothing.
TEST_F(VivIdovEdit, LimitsOfZeroAndZeroClampNothingEqualOnesClampEverything) {
    struct Case { int min, max, value; const char* shown; };
    for (Case c : {Case{0, 0, 123456, "123456"}, Case{0, 0, -9, "-9"}, Case{5, 5, 100, "5"}, Case{5, 5, -100, "5"},
                   Case{1, 10, 0, "1"}, Case{1, 10, 11, "10"}, Case{-3, 0, -7, "-3"}}) {
        spin->SetMinValue(c.min);
        spin->SetMaxValue(c.max);
        spin->SetValue(c.value);
        EXPECT_EQ(spin->Text(), c.shown) << c.min << ".." << c.max << " := " << c.value;
    }
}

TEST_F(VivIdovEdit, ClampsWaitForTheEndOfLoading) {
    form->BeginLoading();
    spin->SetMinValue(1);
    spin->SetMaxValue(10);
    spin->SetValue(50);
    EXPECT_EQ(spin->Text(), "50");       // stored as it came
    spin->SetSpinType(sptFloat);          // only stored while loading
    EXPECT_EQ(spin->Text(), "50");
    spin->SetSpinType(sptNormal);
    form->EndLoading();
    EXPECT_EQ(spin->Text(), "10");       // Loaded clamps once

    auto* time = new TVivIdovEdit(form);
    time->SetParent(form);
    form->BeginLoading();
    time->SetSpinType(sptTime);
    time->SetTimeValue(0.5);
    // 0.5 is noon, but neither the kind nor the value touches the text until loading ends.
    EXPECT_EQ(time->Text(), "0");
    form->EndLoading();
    EXPECT_EQ(time->Text(), "12:00:00");
}

TEST_F(VivIdovEdit, FloatTextFollowsThePrecision) {
    spin->SetSpinType(sptFloat);
    struct Case { int precision; double value; const char* shown; };
    // Precision 0 shows the decimals the value has, 2 pads to two, and -1 gives at most four
    // significant digits here, so 24680.5 turns into 2,468E0004 and its text no longer holds the
    // full value.
    for (Case c : {Case{0, 1.5, "1,5"}, Case{2, 1.5, "1,50"}, Case{-1, 1.5, "1,5"}, Case{-1, 24680.5, "2,468E0004"}}) {
        spin->SetPrecision(c.precision);
        spin->SetFloatValue(c.value);
        EXPECT_EQ(spin->Text(), c.shown) << c.precision;
    }
    spin->SetText("x");
    spin->SetMinFloatValue(-2.5);
    EXPECT_DOUBLE_EQ(spin->FloatValue(), -2.5);  // the float limit, not the integer one
}

TEST_F(VivIdovEdit, TimesKeepTheirDaysAndShowSecondsOnlyInTheTimeKind) {
    spin->SetShowSeconds(false);  // not a time edit: ignored
    EXPECT_TRUE(spin->ShowSeconds());
    spin->SetSpinType(sptTime);
    // 1.25 is one day and six hours. The text can show only 6:00:00, so the day has to be kept
    // beside it and must survive the reformatting when the seconds are hidden.
    spin->SetTimeValue(1.25);
    EXPECT_EQ(spin->Text(), "6:00:00");
    EXPECT_DOUBLE_EQ(spin->TimeValue(), 1.25);

    spin->SetShowSeconds(false);
    EXPECT_EQ(spin->Text(), "6:00");
    EXPECT_DOUBLE_EQ(spin->TimeValue(), 1.25);
    // Text that is no time reads as 0, and the kept day is not added to it.
    spin->SetText("zz");
    EXPECT_EQ(spin->TimeValue(), 0);
}

TEST_F(VivIdovEdit, DatesKeepTheirTimeOfDayAndEmptyTextIsNow) {
    spin->SetSpinType(sptDate);
    // The fraction .75 is 18:00, which the date text cannot show but the value must still return.
    spin->SetDateValue(EncodeDate(2024, 3, 5) + 0.75);
    EXPECT_EQ(spin->Text(), "05.03.2024");
    EXPECT_DOUBLE_EQ(spin->DateValue(), EncodeDate(2024, 3, 5) + 0.75);
    app.TestClock().SetNow(EncodeDate(2025, 1, 2) + 0.5);
    spin->SetText("");
    EXPECT_DOUBLE_EQ(spin->DateValue(), EncodeDate(2025, 1, 2) + 0.5);
}

TEST_F(VivIdovEdit, HexTextReadsPairsOfDigitsAndStepsByIncrement) {
    spin->SetSpinType(sptHex);
    EXPECT_EQ(spin->Text(), "0x0");
    spin->SetHexValue(0x1AF);
    EXPECT_EQ(spin->Text(), "0x1AF");
    EXPECT_EQ(spin->HexValue(), 0x1AF);
    spin->SetText("0xff");
    EXPECT_EQ(spin->HexValue(), 255);
    // 255 + 16 = 271, which is 0x10F; the new text is written with capital digits although 0xff
    // was set in small ones.
    spin->SetIncrement(16);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "0x10F");
    spin->SetText("0xFFFFFFFFFFFF");  // longer than 32 bits: wraps, never overflows
    (void)spin->HexValue();
}

// A key on a text with the caret at Caret, for one kind of edit.
struct KeyCase { TVivIdovType type; const char* text; int caret; Word key; const char* expected; };

class VivIdovKeys : public SpinFixture<TVivIdovEdit>, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(VivIdovKeys, StepTheCaretsPart) {
    const KeyCase& c = GetParam();
    spin->SetSpinType(c.type);
    if (c.type == sptDate) spin->SetDateValue(StrToDate(c.text));
    if (c.type == sptTime) spin->SetTimeValue(StrToTime(c.text));
    // The typed setters give the edit its full value first; Put then fixes the exact text and,
    // last, the caret that decides which part the key steps.
    Put(c.text, c.caret);
    app.KeyPress(c.key);
    EXPECT_EQ(spin->Text(), c.expected);
    EXPECT_EQ(spin->SelStart(), c.caret);
}

// Integer page keys step by 10 and may cross zero, 5 to -5; a float moves by 0,1 with an arrow and
// by 1 with a page key. In times, the caret at 0, 3 and 6 picks hours, minutes and seconds. A
// minute down from 0:00:30 would pass below zero and changes nothing, while an hour up from 23:30
// wraps to 0:30.
INSTANTIATE_TEST_SUITE_P(Cases, VivIdovKeys, ::testing::Values(
    KeyCase{sptNormal, "5", 1, VK_PRIOR, "15"},
    KeyCase{sptNormal, "5", 1, VK_NEXT, "-5"},
    KeyCase{sptFloat, "5", 1, VK_PRIOR, "6"},
    KeyCase{sptFloat, "5", 1, VK_DOWN, "4,9"},
    KeyCase{sptTime, "0:00:30", 3, VK_DOWN, "0:00:30"},    // thirty seconds is less than a minute
    KeyCase{sptTime, "0:01:30", 3, VK_DOWN, "0:00:30"},
    KeyCase{sptTime, "0:00:30", 6, VK_DOWN, "0:00:29"},
    KeyCase{sptTime, "23:30:00", 0, VK_UP, "0:30:00"},
    KeyCase{sptDate, "31.01.2024", 4, VK_UP, "29.02.2024"},
    KeyCase{sptDate, "29.02.2024", 8, VK_UP, "28.02.2025"},  // the year step cuts the day
    KeyCase{sptDate, "29.02.2024", 0, VK_DOWN, "28.02.2024"}));

TEST_F(VivIdovEdit, LargeHourAndMinuteStepsAreJustSteps) {
    spin->SetSpinType(sptTime);
    spin->SetTimeValue(EncodeTime(7, 5, 9, 0));
    // With 24 hours a step adds a whole day instead of wrapping: the text stays 7:05:09 and only
    // the value shows the change, from about 0.295 to 1.295.
    spin->SetIncrementHours(24);
    Put(spin->Text(), 0);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "7:05:09");
    EXPECT_NEAR(spin->TimeValue(), 1 + EncodeTime(7, 5, 9, 0), 1e-9);  // a day on
    app.KeyPress(VK_DOWN);
    EXPECT_NEAR(spin->TimeValue(), EncodeTime(7, 5, 9, 0), 1e-9);

    spin->SetIncrementHours(0);  // the hour part takes the minute step
    // An hour step of 0 hands the hour part to the minute step: 7:05:09 plus 90 minutes is
    // 8:35:09.
    spin->SetIncrementMinutes(90);
    Put(spin->Text(), 0);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "8:35:09");
}

TEST_F(VivIdovEdit, StepsStopAtTheEndsOfTheIntegerRange) {
    spin->SetValue(2147483647);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "2147483647");
    spin->SetIncrementSmart(true);
    // Caret 1 is behind the minus with no digit to its left, so the smart step is 1 and would
    // leave the 32-bit range; the text must stay as it is.
    Put("-2147483648", 1);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(spin->Text(), "-2147483648");
}

TEST_F(VivIdovEdit, MonthFirstDatesStepTheMonthInTheFirstPart) {
    TFormatSettings fs = GetFormatSettings();
    fs.ShortDateFormat = "mm/dd/yyyy";
    fs.DateSeparator = '/';
    SetFormatSettings(fs);
    spin->SetSpinType(sptDate);
    spin->SetDateValue(EncodeDate(2024, 1, 31));
    EXPECT_EQ(spin->Text(), "01/31/2024");
    // Caret 1 lies in the month: January 31 becomes February 29, the last valid day of that month
    // in 2024. Caret 4 lies in the day, whose step rolls over to March 1.
    Put(spin->Text(), 1);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "02/29/2024");
    Put(spin->Text(), 4);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "03/01/2024");
}

TEST_F(VivIdovEdit, MinusTogglesTheSignOnlyWhenSignedAndPlusIsIgnored) {
    Put("12", 2);
    // Both keys are tried while Signed is off. On a signed edit the minus works at the end of the
    // text too, because it flips the sign rather than inserting a character at the caret.
    app.TypeText("-+");
    EXPECT_EQ(spin->Text(), "12");
    spin->SetSigned(true);
    app.TypeText("-");
    EXPECT_EQ(spin->Text(), "-12");
    EXPECT_EQ(spin->SelStart(), 3);  // the caret follows the text
    app.TypeText("-");
    EXPECT_EQ(spin->Text(), "12");
    EXPECT_EQ(spin->SelStart(), 2);
}

// The step is the place value of the digit left of the caret: in 123, caret 1 gives 100 and caret
// 2 gives 10; in 123,45, caret 5 gives 0,1 and caret 6 gives 0,01. With no digit there, at the
// start or behind a minus, the step is 1, so -123 goes up to -122. Page Up follows the same rule,
// 123 to 124 at caret 3, not its usual 10.
TEST_F(VivIdovEdit, SmartStepsChangeTheDigitLeftOfTheCaret) {
    spin->SetIncrementSmart(true);
    struct Case { TVivIdovType type; const char* text; int caret; Word key; const char* expected; };
    for (Case c : {Case{sptNormal, "123", 1, VK_UP, "223"}, Case{sptNormal, "123", 0, VK_UP, "124"},
                   Case{sptNormal, "123", 2, VK_DOWN, "113"}, Case{sptNormal, "-123", 1, VK_UP, "-122"},
                   Case{sptNormal, "123", 3, VK_PRIOR, "124"}, Case{sptFloat, "123,45", 2, VK_UP, "133,45"},
                   Case{sptFloat, "123,45", 5, VK_UP, "123,55"}, Case{sptFloat, "123,45", 6, VK_DOWN, "123,44"}}) {
        spin->SetSpinType(c.type);
        Put(c.text, c.caret);
        app.KeyPress(c.key);
        EXPECT_EQ(spin->Text(), c.expected) << c.text << " caret " << c.caret;
    }
}

TEST_F(VivIdovEdit, CtrlEnterStepsUpAndEnterOnlyFiresOnKeyPress) {
    std::vector<char> pressed;
    spin->OnKeyPress = [&](TObject*, char& Key) { pressed.push_back(Key); };
    spin->SetValue(7);
    Put("7", 1);
    Chord(VK_CONTROL, VK_RETURN);
    EXPECT_EQ(spin->Text(), "8");
    app.KeyPress(VK_RETURN);
    EXPECT_EQ(spin->Text(), "8");
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.back(), '\r');
    // A single '\r' shows that Ctrl+Enter, which stepped 7 to 8, did not reach the handler as
    // Enter too.
    EXPECT_TRUE(std::count(pressed.begin(), pressed.end(), '\r') == 1);
}

TEST_F(VivIdovEdit, StepsKeepTheSelectionAndMarkTheEditModified) {
    spin->SetText("40");
    spin->SetModified(false);
    spin->SetSelStart(0);
    spin->SetSelLength(1);
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "41");
    EXPECT_EQ(spin->SelStart(), 0);
    EXPECT_EQ(spin->SelLength(), 1);
    EXPECT_TRUE(spin->Modified());
}

struct VivTyped { TVivIdovType type; int precision; const char* text; int selStart, selLength; char key; const char* expected; };

class VivIdovFilter : public SpinFixture<TVivIdovEdit>, public ::testing::WithParamInterface<VivTyped> {};

TEST_P(VivIdovFilter, TakesOnlyWhatTheKindAllows) {
    const VivTyped& c = GetParam();
    spin->SetSpinType(c.type);
    // Kind and precision come before the text, and the selection last, so that the key meets
    // exactly the caret the case names.
    spin->SetPrecision(c.precision);
    spin->SetText(c.text);
    spin->SetSelStart(c.selStart);
    spin->SetSelLength(c.selLength);
    app.TypeText(String(1, c.key));
    EXPECT_EQ(spin->Text(), c.expected);
}

// Acceptance depends on the caret: with two decimals present, 3 is refused at the end of 5,12 but
// taken at the start, giving 35,12. In hex, a backspace at caret 2 would eat the x of the prefix,
// so it is refused.
INSTANTIATE_TEST_SUITE_P(Cases, VivIdovFilter, ::testing::Values(
    VivTyped{sptNormal, 0, "5", 1, 0, ',', "5"},
    VivTyped{sptFloat, 0, "5", 1, 0, ',', "5"},           // precision 0: no separator typed
    VivTyped{sptFloat, 2, "5", 1, 0, ',', "5,"},
    VivTyped{sptFloat, 2, "5,1", 3, 0, ',', "5,1"},       // one is enough
    VivTyped{sptFloat, 2, "5,12", 4, 0, '3', "5,12"},
    VivTyped{sptFloat, 2, "5,12", 0, 0, '3', "35,12"},
    VivTyped{sptTime, 0, "1:00", 4, 0, ':', "1:00"},      // separators are never typed
    VivTyped{sptTime, 0, "1:00", 4, 0, ',', "1:00"},
    VivTyped{sptNormal, 0, "5", 1, 0, 'a', "5"},
    VivTyped{sptHex, 0, "0x1", 3, 0, 'f', "0x1f"},
    VivTyped{sptHex, 0, "0x1", 3, 0, 'g', "0x1"},
    VivTyped{sptHex, 0, "0x1", 1, 0, '5', "0x1"},          // not inside the prefix
    VivTyped{sptHex, 0, "0x1", 2, 0, '\b', "0x1"}));

TEST_F(VivIdovEdit, HexPrefixCannotBeDeletedAndADisabledEditorOnlySteps) {
    spin->SetSpinType(sptHex);
    Put("0x1", 1);
    app.KeyPress(VK_DELETE);
    EXPECT_EQ(spin->Text(), "0x1");

    spin->SetSpinType(sptNormal);
    spin->SetEditorEnabled(false);
    Put("12", 0);
    app.KeyPress(VK_DELETE);
    app.TypeText("9");
    EXPECT_EQ(spin->Text(), "12");
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "13");
}

TEST_F(VivIdovEdit, TheLabelSitsByItsPositionAndFollowsEnabledAndVisible) {
    spin->SetLabelCaption("Адрес");
    TLabel* label = spin->EditLabel();
    ASSERT_NE(label, nullptr);
    // The label is a sibling on the form, not a child of the edit, so its position, Enabled and
    // Visible have to be carried over from the edit explicitly.
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(label->FocusControl(), spin);

    spin->SetLabelPosition(lpTopLeft);
    EXPECT_EQ(label->Top(), spin->Top() - label->Height() - 4);
    EXPECT_EQ(label->Left(), spin->Left());
    spin->SetLabelPosition(lpBottomLeft);
    spin->SetLabelMargin(2);
    EXPECT_EQ(label->Top(), spin->Top() + spin->Height() + 2);
    spin->SetLabelPosition(lpLeftTopLeft);
    EXPECT_EQ(label->Left(), spin->Left() - 2);
    spin->SetLabelPosition(lpTopCenter);
    EXPECT_EQ(label->Left(), spin->Left() + (spin->Width() - label->Width()) / 2);
    spin->SetLeft(60);  // the label follows the edit
    EXPECT_EQ(label->Left(), 60 + (spin->Width() - label->Width()) / 2);

    spin->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    spin->SetEnabled(true);
    EXPECT_TRUE(label->Enabled());
    spin->SetLabelAlwaysEnabled(true);
    spin->SetEnabled(false);
    EXPECT_TRUE(label->Enabled());

    // A caption of two lines stands off by its widest line.
    spin->SetLabelCaption("Таймаут, с :\r\n(дополнительное время)");
    spin->SetLabelMargin(3);
    spin->SetLabelPosition(lpLeftCenter);
    // The second line is the wider one, so the label's left edge must lie its width plus the
    // margin of 3 away from the edit. Measuring needs the label's own font, or the widths would
    // not match.
    TBitmap measure;
    measure.Canvas()->SetFont(label->Font());
    const int wide = measure.Canvas()->TextWidth("(дополнительное время)");
    EXPECT_EQ(label->Left(), spin->Left() - wide - 3);

    spin->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    spin->SetVisible(true);
    EXPECT_TRUE(label->Visible());
}

TEST_F(VivIdovEdit, FlatDropsTheBorderAndBringsItBack) {
    spin->SetColor(clYellow);
    spin->SetFlat(true);
    EXPECT_EQ(spin->BorderStyle(), bsNone);
    spin->SetColor(clAqua);
    // Yellow was kept when the edit went flat; aqua, set while flat, is dropped on the way back.
    spin->SetFlat(false);
    EXPECT_EQ(spin->BorderStyle(), bsSingle);
    EXPECT_EQ(spin->Color(), clYellow);  // the colour from before the flat look
}

TEST_F(VivIdovEdit, HoldingAnArrowRepeats) {
    auto* up = spin->Button()->UpButton();
    Press(up);
    app.Advance(1000);
    Release(up);
    // Repeats come at 400 ms and then every 100 ms up to 1000, which makes 7 steps, and the
    // release adds the eighth.
    EXPECT_EQ(spin->Value(), 8);
}

}  // namespace
