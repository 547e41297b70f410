// The masked edit: numbers in a base, floats, dates field by field, character masks,
// typed getters and the checks on leaving. Typing, keys and the wheel go through the
// headless driver; each test pins the format profile it needs.
#include <gtest/gtest.h>

#include <tuple>

#include "controls/ZEVMaskEdit.h"
#include "controls/ZEVMaskRoutines.h"
#include "controls/base/ZEVClass.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Two edits share one form: edit is the control under test, and other exists to take the focus,
// because moving the focus there is what makes edit run its checks on leaving. Validation failures
// are counted in errors, so a test can tell a refusal that was reported from one that was silent.
// SetUp installs the Russian format profile before the edits are made; the expected texts with
// decimal commas and dd.mm.yyyy dates rest on it.
class MaskEditTest : public ControlsTest {
protected:
    TSavedFormatSettings saved;
    TForm* form = nullptr;
    TZEVMaskEdit* edit = nullptr;
    TZEVEdit* other = nullptr;
    int errors = 0;

    void SetUp() override {
        SetFormatSettings(RussianFormatSettings());
        form = ShownForm();
        edit = Place<TZEVMaskEdit>(form, 10, 10, 200, 21);
        other = Place<TZEVEdit>(form, 10, 60, 200, 21);
        edit->OnValidationError = [this](TObject*) { ++errors; };
        app.RunUntilIdle();
    }
    // The handlers capture the fixture or locals of a test body, and those locals are already gone
    // when TearDown runs. Clearing the handlers here keeps a late check during destruction from
    // calling into them.
    void TearDown() override {
        edit->OnValidationError = nullptr;
        edit->OnRangeError = nullptr;
    }
    // Running until idle lets the checks on leaving finish, including a focus that is handed back,
    // before the next expectation reads the state.
    void Focus(TWinControl* C) {
        app.Focus(C);
        app.RunUntilIdle();
    }
    void Key(Word VirtKey) {
        app.KeyPress(VirtKey);
        app.RunUntilIdle();
    }
    void Type(const String& S) {
        app.TypeText(S);
        app.RunUntilIdle();
    }
    // Property 5 is the caret position and counts from 1: 1 stands before the first character, and
    // in "0" position 2 stands behind the digit.
    void Caret(Integer Pos) { edit->SetInteger(5, Pos); }
    // Gives the message of the wrong-type exception, or an empty string when the call raises
    // nothing. Any other exception type passes through and fails the test.
    template <class F>
    String RaisedBy(F Call) {
        try {
            Call();
        } catch (const EZEVWrongDataType& e) {
            return e.Message();
        }
        return "";
    }
};

// ---- numbers

TEST_F(MaskEditTest, HexIntegerTypingAndSignToggle) {
    edit->SetMaskType(meInteger);
    edit->SetNumberBase(16);
    EXPECT_EQ(edit->Text(), "0");
    Focus(edit);
    // The caret stands behind the lone 0, yet the first digit replaces that 0 instead of following
    // it, and it comes out in upper case.
    Caret(2);
    Type("f");
    EXPECT_EQ(edit->Text(), "F");
    Type("f");
    EXPECT_EQ(edit->Text(), "FF");
    EXPECT_EQ(edit->AsInteger(), 255);
    Type("g");  // not a digit of the base
    EXPECT_EQ(edit->Text(), "FF");
    // The minus is a toggle, not a character put in at the caret: typed behind "FF" it lands in
    // front, and typed again it disappears.
    Type("-");
    EXPECT_EQ(edit->Text(), "-FF");
    EXPECT_EQ(edit->AsInteger(), -255);
    Type("-");
    EXPECT_EQ(edit->Text(), "FF");
}

TEST_F(MaskEditTest, DecimalIntegerReplacesTheLeadingZeroAndRefusesForeignPastes) {
    edit->SetMaskType(meInteger);
    Focus(edit);
    Caret(2);
    Type("5");
    EXPECT_EQ(edit->Text(), "5");
    Type("7");
    EXPECT_EQ(edit->Text(), "57");
    // A paste is taken whole or not at all: "12a" does not leave its valid "12" behind.
    PutClipboardText("12a");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "57");
    PutClipboardText("12");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "5712");
    // The mask type decides here, not the value: 5712 would fit a cardinal, but AsCardinal still
    // raises. The exact messages are pinned too.
    EXPECT_EQ(RaisedBy([&] { edit->AsDate(); }), "No date entered");
    EXPECT_EQ(RaisedBy([&] { edit->AsCardinal(); }), "No word entered");
    EXPECT_EQ(RaisedBy([&] { edit->AsTime(); }), "No time entered");
}

TEST_F(MaskEditTest, FloatNumberLayoutGroupsThousands) {
    edit->SetDecimals(2);
    edit->SetMaskType(meFloatNumber);
    // The group separator is read from the active settings, while the decimal comma is spelled out
    // in the expected texts.
    const String ts(1, ThousandSeparator);
    edit->SetValue(1234567.5);
    EXPECT_EQ(edit->Text(), "1" + ts + "234" + ts + "567,50");
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 1234567.5);
    edit->SetValue(123456);
    EXPECT_EQ(edit->Text(), "123" + ts + "456,00");
    // The sign is not counted as a digit when grouping: -1234 has one separator, behind the 1.
    edit->SetValue(-1234);
    EXPECT_EQ(edit->Text(), "-1" + ts + "234,00");
}

TEST_F(MaskEditTest, FloatSecondSeparatorJumpsAndFixedStartsAtZero) {
    edit->SetMaskType(meFloat);
    edit->SetText("12,5");
    Focus(edit);
    Caret(1);
    // The separator at position 3 is already there, so typing another only moves the caret behind
    // it, from 1 to 4.
    Type(",");
    EXPECT_EQ(edit->Text(), "12,5");
    EXPECT_EQ(edit->CursorPos(), 4);

    auto* fixed = Place<TZEVMaskEdit>(form, 10, 100, 200, 21);
    // Starting from meNone with an empty text shows that the "0,00" below comes from the switch to
    // meFloatFixed. The decimals are set before the switch.
    fixed->SetMaskType(meNone);
    EXPECT_EQ(fixed->Text(), "");
    fixed->SetDecimals(2);
    fixed->SetMaskType(meFloatFixed);
    EXPECT_EQ(fixed->Text(), "0,00");
}

TEST_F(MaskEditTest, BaseRoutines) {
    // Each row is converted in both directions. 255 is 15 x 16 + 15, hence "FF"; -5 keeps its sign
    // in front of binary 101; 35 is the highest digit of base 36; zero gives "0", not an empty
    // text.
    for (const auto& [base, n, text] : {std::tuple<Integer, Int64, String>{16, 255, "FF"}, {2, -5, "-101"},
                                        {36, 35, "Z"}, {10, 0, "0"}}) {
        EXPECT_EQ(ZEVGetBaseString(base, n), text);
        EXPECT_EQ(ZEVGetDecimalValue(base, text), n);
    }
    // Digits behind the separator count in the same base: binary 0,1 is 1/2, and hexadecimal A,8
    // is 10 + 8/16.
    EXPECT_DOUBLE_EQ(ZEVGetDecimalFloatValue(2, "-0,1"), -0.5);
    EXPECT_DOUBLE_EQ(ZEVGetDecimalFloatValue(16, "A,8"), 10.5);
    String s;
    // The result comes back through s. This call leaves 2.5 without trailing zeros, while the next
    // one pads its fraction to two digits.
    ZEVFloatToStrF(0, 10, 3, s, 2.5);
    EXPECT_EQ(s, "2,5");
    ZEVFloatToStrF(2, 16, 2, s, 10.5);
    EXPECT_EQ(s, "A,80");
    // The ">" turns both L into A, the hyphen becomes an escaped literal, and the parts from the
    // first semicolon on are dropped.
    EXPECT_EQ(convertStdMask2ZEVMask(">LL-00;1;_"), "AA\\-00");
}

TEST_F(MaskEditTest, CurrencyAmountsAreRewrittenAsTheyAreTyped) {
    TFormatSettings f = RussianFormatSettings();
    f.CurrencyString = "$";
    f.CurrencyFormat = 0;
    f.NegCurrFormat = 1;
    f.DecimalSeparator = '.';
    f.ThousandSeparator = ',';
    SetFormatSettings(f);
    // A new edit is placed after the settings change, since the fixture's own edit was made under
    // the Russian profile.
    auto* cur = Place<TZEVMaskEdit>(form, 10, 100, 200, 21);
    cur->SetDecimals(2);
    cur->SetMaskType(meCurrency);
    EXPECT_EQ(cur->Text(), "$0.00");
    Focus(cur);
    // In "$0.00" position 3 lies between the 0 and the point. The four digits replace the 0, and
    // the inserted group comma moves the caret along, so it ends at 7, behind the 4 of "$5,234".
    cur->SetInteger(5, 3);
    Type("5234");
    EXPECT_EQ(cur->Text(), "$5,234.00");
    EXPECT_EQ(cur->CursorPos(), 7);
    Type("-");
    EXPECT_EQ(cur->Text(), "-$5,234.00");
    EXPECT_DOUBLE_EQ(cur->AsCurrency(), -5234);
    cur->SetValue(1234.5);
    EXPECT_EQ(cur->Text(), "$1,234.50");
    EXPECT_DOUBLE_EQ(cur->AsFloat(), 1234.5);
}

TEST_F(MaskEditTest, EditingRulesKeepTheNumberWhole) {
    edit->SetDecimals(2);
    edit->SetMaskType(meFloatFixed);
    edit->SetValue(5);
    EXPECT_EQ(edit->Text(), "5,00");
    Focus(edit);
    // Properties 1 and 2 are the start and length of the selection, counted from 1: here the "5"
    // is selected, and below, with start 2, the separator.
    edit->SetInteger(1, 1);
    edit->SetInteger(2, 1);
    Key(VK_DELETE);  // the only whole digit becomes 0
    EXPECT_EQ(edit->Text(), "0,00");
    edit->SetInteger(1, 2);
    edit->SetInteger(2, 1);
    Key(VK_DELETE);  // the separator stays
    EXPECT_EQ(edit->Text(), "0,00");

    edit->SetMaskType(meFloat);
    edit->SetText("1,5");
    // The caret is between the 1 and the comma, so the accepted "25" extends the whole part to
    // 125.
    Caret(2);
    PutClipboardText("2,5");  // a second separator
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "1,5");
    PutClipboardText("25");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "125,5");

    edit->SetMaskType(meInteger);
    edit->SetSuffix(" kg");
    EXPECT_EQ(edit->Text(), "0 kg");
    edit->SetValue(3);
    EXPECT_EQ(edit->Text(), "3 kg");
    // Position 4 of "3 kg" is between the k and the g. Position 2, right behind the 3, still
    // belongs to the number and takes digits. The suffix is only shown: AsInteger and AsString
    // leave it out.
    Caret(4);
    Type("7");  // inside the suffix
    EXPECT_EQ(edit->Text(), "3 kg");
    Caret(2);
    Type("7");
    EXPECT_EQ(edit->Text(), "37 kg");
    EXPECT_EQ(edit->AsInteger(), 37);
    EXPECT_EQ(edit->AsString(), "37");
}

// ---- typed getters and the range

TEST_F(MaskEditTest, GettersReportWrongTypesAndUnreadableTexts) {
    edit->SetMaskType(meDate);
    EXPECT_EQ(RaisedBy([&] { edit->AsFloat(); }), "No float entered");
    EXPECT_EQ(RaisedBy([&] { edit->AsInteger(); }), "No integer entered");
    edit->SetMaskType(meFloat);
    // With a fitting mask type an unreadable text does not raise: the getter reports it through
    // OnValidationError and returns 0. An empty text also gives 0, but without a report.
    edit->SetText("abc");
    EXPECT_EQ(edit->AsFloat(), 0);
    EXPECT_EQ(errors, 1);
    edit->SetText("");
    EXPECT_EQ(edit->AsFloat(), 0);
    EXPECT_EQ(errors, 1);
}

TEST_F(MaskEditTest, RangeBoundsPushEachOtherAndLeavingCapsTheValue) {
    edit->SetDouble(2, 10);
    // Property 1 is the minimum and 2 the maximum. A minimum of 20 over a maximum of 10 is not
    // refused but lifts the maximum to 20.
    edit->SetDouble(1, 20);
    EXPECT_EQ(edit->MinValue(), 20);
    EXPECT_EQ(edit->MaxValue(), 20);
    edit->SetDouble(1, 0);
    edit->SetDouble(2, 10);
    edit->SetMaskType(meInteger);
    edit->SetRangeCheck(true);
    std::vector<Extended> reported;
    // The handler receives the value before it is capped: it records 15, leaves V alone, and the
    // text then becomes the bound, 10. In the same way -3 ends as 0.
    edit->OnRangeError = [&](TObject*, Double Lo, Double Hi, Extended& V) {
        EXPECT_EQ(Lo, 0);
        EXPECT_EQ(Hi, 10);
        reported.push_back(V);
    };
    Focus(edit);
    edit->SetText("15");
    Focus(other);
    EXPECT_EQ(reported, std::vector<Extended>{15});
    EXPECT_EQ(edit->Text(), "10");
    Focus(edit);
    edit->SetText("-3");
    Focus(other);
    EXPECT_EQ(edit->Text(), "0");
}

// ---- dates

class MaskDateTest : public MaskEditTest {
protected:
    // The caret positions in the date tests depend on this format: the day starts at 1, the month
    // at 4, the year at 7. If the assertion fails, the test body is not run. The last day of
    // January matters too, as stepping the month from it meets a date that does not exist.
    void SetUp() override {
        MaskEditTest::SetUp();
        ASSERT_EQ(ShortDateFormat, "dd.mm.yyyy");
        edit->SetMaskType(meDate);
        edit->SetValue(EncodeDate(2024, 1, 31));
        Focus(edit);
    }
};

TEST_F(MaskDateTest, UpAndDownStepTheFieldAtTheCaret) {
    EXPECT_EQ(edit->Text(), "31.01.2024");
    Caret(4);
    Key(VK_UP);  // 31 February does not exist
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(edit->Text(), "31.01.2024");
    // Stepping the day carries over into the month, so 31.01 becomes 01.02, and the stepped field
    // is left selected.
    Caret(1);
    Key(VK_UP);
    EXPECT_EQ(edit->Text(), "01.02.2024");
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 2);
    Key(VK_DOWN);
    EXPECT_EQ(edit->Text(), "31.01.2024");
    Caret(7);
    Key(VK_DOWN);
    EXPECT_EQ(edit->Text(), "31.01.2023");
    EXPECT_EQ(edit->AsDate(), EncodeDate(2023, 1, 31));
}

TEST_F(MaskDateTest, LeftAndRightSelectFieldsAndTheWheelSteps) {
    Caret(1);
    // Each row gives a key and the selection it must leave. Right goes from day to month to year
    // and then stays on the year; Left comes back and stays on the day.
    for (const auto& [key, start, length] : {std::tuple<Word, Integer, Integer>{VK_RIGHT, 4, 2}, {VK_RIGHT, 7, 4},
                                             {VK_RIGHT, 7, 4}, {VK_LEFT, 4, 2}, {VK_LEFT, 1, 2}, {VK_LEFT, 1, 2}}) {
        Key(key);
        EXPECT_EQ(edit->SelStart(), start);
        EXPECT_EQ(edit->SelLength(), length);
    }
    Key(VK_RIGHT);  // the month field
    const TPoint c = Centre(edit->ClientRect());
    // One notch down takes the month from January to December without touching the year, and one
    // notch up returns it. Unlike the day, the month wraps around and does not carry.
    app.Wheel(edit->Handle(), c, -120);
    app.RunUntilIdle();
    EXPECT_EQ(edit->Text(), "31.12.2024");
    app.Wheel(edit->Handle(), c, 120);
    app.RunUntilIdle();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(edit->Text(), "31.01.2024");
}

TEST_F(MaskDateTest, DigitsFillTheFieldAndAnImpossibleDateIsRefusedOnLeaving) {
    Caret(1);
    // One digit already gives a complete field, "01"; the second digit pushes the first to the
    // left and makes 15.
    Type("1");
    EXPECT_EQ(edit->Text().substr(0, 3), "01.");
    Type("5");
    EXPECT_EQ(edit->Text(), "15.01.2024");
    Caret(7);
    Type("1999");
    EXPECT_EQ(edit->Text(), "15.01.1999");
    Focus(other);
    EXPECT_EQ(edit->Text(), "15.01.1999");
    EXPECT_EQ(errors, 0);
    Focus(edit);
    // SetText takes the date unchecked. April has 30 days, so leaving reports an error and the
    // focus comes back.
    edit->SetText("31.04.2023");
    Focus(other);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(edit->Focused());
}

// ---- masks and times

TEST_F(MaskEditTest, CharacterMaskFiltersAndHoldsTheFocusForARequiredPosition) {
    edit->SetMaskType(meMask);
    // The mask shows seven positions: three, a literal hyphen at 4, and three more. The "!" takes
    // up none. The last position, "a", refuses "Q" but accepts "q".
    edit->SetMask("!000\\-00a");
    EXPECT_EQ(edit->Text(), "___-___");
    Focus(edit);
    Caret(1);
    Type("x");
    EXPECT_EQ(edit->Text(), "___-___");
    Type("1");
    EXPECT_EQ(edit->Text(), "1__-___");
    Caret(7);
    Type("Q");
    EXPECT_EQ(edit->Text(), "1__-___");
    Type("q");
    EXPECT_EQ(edit->Text(), "1__-__q");
    // Backspace blanks position 1 in place; the characters behind it do not move up.
    Caret(2);
    Key(VK_BACK);
    EXPECT_EQ(edit->Text(), "___-__q");
    // Leaving is refused by selecting the blank first position, and no validation error is raised.
    // Once a digit stands there the focus may go, although positions 2, 3, 5 and 6 were not typed.
    Focus(other);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 1);
    EXPECT_EQ(errors, 0);
    Type("2");
    Focus(other);
    EXPECT_TRUE(other->Focused());
}

TEST_F(MaskEditTest, TimeTheClockRejectsTakesTheFocusBack) {
    edit->SetMaskType(meTime);
    Focus(edit);
    edit->SetText("25:99:00");
    Focus(other);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(edit->Focused());
    edit->SetText("12:30:00");
    Focus(other);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(other->Focused());
    // A time is a fraction of a day: 12:30 is one half plus 30 of 1440 minutes.
    EXPECT_NEAR(edit->AsTime(), 0.5 + 30.0 / 1440, 1e-9);
}

}  // namespace

// ---- the "DateTime" data of window descriptions

namespace {

using MaskEditStream = ControlsTest;

TEST_F(MaskEditStream, DateAndTimeTravelAsTheDateTimeValue) {
    // This suite uses the plain controls fixture, so it saves and sets the format profile itself.
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    for (const TZEVMaskType type : {meDate, meTime}) {
        TZEVMaskEdit source(nullptr), target(nullptr);
        source.SetMaskType(type);
        target.SetMaskType(type);
        const TDateTime value = type == meDate ? EncodeDate(2024, 3, 5) : EncodeTime(7, 8, 9, 0);
        // Only source is given a value, so whatever target shows afterwards came through the
        // stream. The stream has to be rewound in between, because writing leaves its position at
        // the end.
        source.SetValue(value);
        TMemoryStream s;
        s.WriteComponent(&source);
        s.SetPosition(0);
        s.ReadComponent(&target);
        EXPECT_EQ(target.Text(), type == meDate ? String("05.03.2024") : TimeToStr(value));
        EXPECT_NEAR(type == meDate ? target.AsDate() : target.AsTime(), value, 1e-9);
    }
}

}  // namespace
