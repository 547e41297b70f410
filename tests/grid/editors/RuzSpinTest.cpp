// The grid's spin editor on a plain form: values and limits, the arrows and keys, the
// date and time parts the caret steps, the character filter, and the transparent
// arrows of both spin edits.
#include "grid/editors/RuzSpin.h"
#include "grid/editors/VivIdov.h"

#include "platform/rtl/DateTime.h"
#include "tests/grid/editors/SpinFixture.h"

namespace {

using RuzSpin = SpinFixture<TRuzSpinEdit>;

TEST_F(RuzSpin, IntegerLimitsClampUnlessEqual) {
    struct Case { int min, max, value; const char* shown; };
    for (Case c : {Case{0, 100, 150, "100"}, Case{0, 100, -5, "0"}, Case{0, 100, 42, "42"},
                   Case{0, 0, 150, "150"}, Case{100, 100, -7, "-7"}}) {
        spin->SetMinValue(c.min);
        spin->SetMaxValue(c.max);
        spin->SetValue(c.value);
        EXPECT_EQ(spin->Text(), c.shown) << c.min << ".." << c.max << " := " << c.value;
    }
}

TEST_F(RuzSpin, TextThatIsNoNumberReadsAsTheLowerLimitOfItsKind) {
    spin->SetMinValue(3);
    spin->SetText("abc");
    EXPECT_EQ(spin->Value(), 3);

    spin->SetSpinType(sptFloat);
    spin->SetMinFloatValue(-50);
    spin->SetMaxFloatValue(50);
    spin->SetText("abc");
    EXPECT_DOUBLE_EQ(spin->FloatValue(), -50.0);  // the float limit, not the integer one
    spin->SetText("1,25");
    EXPECT_DOUBLE_EQ(spin->FloatValue(), 1.25);
}

TEST_F(RuzSpin, FloatTextFollowsThePrecision) {
    spin->SetSpinType(sptFloat);
    spin->SetFloatValue(1.5);
    EXPECT_EQ(spin->Text(), "1,5");
    spin->SetPrecision(2);
    EXPECT_EQ(spin->Text(), "1,50");
    spin->SetFloatValue(150);  // the default float limits are 0 and 100
    EXPECT_EQ(spin->Text(), "100,00");
}

TEST_F(RuzSpin, UpAndDownKeysStepWithoutOnKeyDown) {
    int keyDowns = 0;
    spin->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDowns; };
    spin->SetIncrement(5);
    spin->SetValue(10);
    app.KeyPress(VK_UP);
    app.KeyPress(VK_UP);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(spin->Text(), "15");
    EXPECT_EQ(keyDowns, 0);
    app.KeyPress(VK_END);
    EXPECT_EQ(keyDowns, 1);  // other keys take the usual path
}

TEST_F(RuzSpin, HoldingAnArrowRepeatsAfterADelayAndStepsOnceMoreOnRelease) {
    spin->SetMaxValue(1000);
    TRidUzaraRizerEduroz* up = spin->Button()->UpButton();

    Press(up);
    EXPECT_EQ(spin->Value(), 0);  // nothing until the release or the first repeat
    app.Advance(399);
    EXPECT_EQ(spin->Value(), 0);
    app.Advance(1);
    EXPECT_EQ(spin->Value(), 1);  // at 400 ms
    app.Advance(600);
    EXPECT_EQ(spin->Value(), 7);  // then every 100 ms
    Release(up);
    EXPECT_EQ(spin->Value(), 8);
    app.Advance(1000);
    EXPECT_EQ(spin->Value(), 8);  // the timer stopped

    app.Click(spin->Button()->DownButton());
    EXPECT_EQ(spin->Value(), 7);  // a short click steps once
    EXPECT_TRUE(spin->Focused());
}

TEST_F(RuzSpin, ReadOnlyStepsOnlyBeep) {
    spin->SetReadOnly(true);
    spin->SetValue(4);
    const int beeps = BeepCount();
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "4");
    EXPECT_EQ(BeepCount(), beeps + 1);
}

struct DateStep { const char* text; int caret; bool up; const char* expected; };

class RuzSpinDates : public SpinFixture<TRuzSpinEdit>, public ::testing::WithParamInterface<DateStep> {};

TEST_P(RuzSpinDates, TheCaretPicksTheDayMonthOrYear) {
    const DateStep& c = GetParam();
    spin->SetDateValue(StrToDate(c.text));
    spin->SetSpinType(sptDate);
    Put(c.text, c.caret);
    app.KeyPress(c.up ? VK_UP : VK_DOWN);
    EXPECT_EQ(spin->Text(), c.expected);
    EXPECT_EQ(spin->SelStart(), c.caret);  // the caret stays in its part
}

INSTANTIATE_TEST_SUITE_P(Cases, RuzSpinDates, ::testing::Values(
    DateStep{"31.01.2024", 1, true, "01.02.2024"},
    DateStep{"31.01.2024", 4, true, "29.02.2024"},   // the month keeps the last valid day
    DateStep{"29.02.2024", 8, true, "28.02.2025"},   // the year step cuts the day
    DateStep{"29.02.2024", 8, false, "28.02.2023"},
    DateStep{"01.03.2024", 0, false, "29.02.2024"}));

struct TimeStep { const char* text; int caret; bool up; const char* expected; };

class RuzSpinTimes : public SpinFixture<TRuzSpinEdit>, public ::testing::WithParamInterface<TimeStep> {};

TEST_P(RuzSpinTimes, TheCaretPicksTheHourMinuteOrSecondAndMidnightWraps) {
    const TimeStep& c = GetParam();
    spin->SetSpinType(sptTime);
    Put(c.text, c.caret);
    app.KeyPress(c.up ? VK_UP : VK_DOWN);
    EXPECT_EQ(spin->Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuzSpinTimes, ::testing::Values(
    TimeStep{"00:00:00", 1, false, "23:00:00"},
    TimeStep{"23:30:00", 0, true, "00:30:00"},
    TimeStep{"10:59:00", 4, true, "11:00:00"},
    TimeStep{"10:00:00", 7, false, "09:59:59"}));

TEST_F(RuzSpin, EmptyDateTextReadsAsNow) {
    app.TestClock().SetNow(EncodeDate(2024, 5, 6) + 0.5);
    spin->SetText("");
    EXPECT_DOUBLE_EQ(spin->DateValue(), EncodeDate(2024, 5, 6) + 0.5);
    spin->SetMinDateValue(7);
    spin->SetMaxDateValue(9);
    spin->SetText("no date");
    EXPECT_DOUBLE_EQ(spin->DateValue(), 7);
}

// What typing one character at the caret does to a text.
struct RuzTyped { TRuzSpinType type; int precision; const char* text; int selStart, selLength; char key; const char* expected; };

class RuzSpinFilter : public SpinFixture<TRuzSpinEdit>, public ::testing::WithParamInterface<RuzTyped> {};

TEST_P(RuzSpinFilter, RefusesWhatCannotBelongToTheValue) {
    const RuzTyped& c = GetParam();
    spin->SetSpinType(c.type);
    spin->SetPrecision(c.precision);
    spin->SetText(c.text);
    spin->SetSelStart(c.selStart);
    spin->SetSelLength(c.selLength);
    app.TypeText(String(1, c.key));
    EXPECT_EQ(spin->Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuzSpinFilter, ::testing::Values(
    RuzTyped{sptFloat, 2, "1,25", 4, 0, '7', "1,25"},      // no third decimal
    RuzTyped{sptFloat, 2, "1,25", 2, 2, '7', "1,7"},       // the decimals selected: replaced
    RuzTyped{sptFloat, 0, "1,25", 4, 0, ',', "1,25"},      // a second separator
    RuzTyped{sptFloat, 0, "1,25", 1, 3, ',', "1,"},        // the selected one may be replaced
    RuzTyped{sptNormal, 0, "-5", 0, 0, '-', "-5"},         // a second minus
    RuzTyped{sptNormal, 0, "-5", 0, 2, '-', "-"},          // ...unless it is selected
    RuzTyped{sptNormal, 0, "5", 1, 0, '-', "5"},           // a minus not at the start
    RuzTyped{sptNormal, 0, "5", 0, 0, '-', "-5"},
    RuzTyped{sptNormal, 0, "5", 1, 0, 'x', "5"},
    RuzTyped{sptNormal, 0, "5", 1, 0, ',', "5,"},          // the separator may be typed
    RuzTyped{sptNormal, 0, "5", 1, 0, ':', "5"},           // time and date separators only in their kinds
    RuzTyped{sptNormal, 0, "5", 1, 0, '.', "5"},
    RuzTyped{sptTime, 0, "1:2", 3, 0, ':', "1:2:"},
    RuzTyped{sptTime, 0, "1:2:3", 5, 0, ':', "1:2:3"}));  // a third time separator

TEST_F(RuzSpin, WithTheEditorDisabledOnlyTheArrowsChangeTheText) {
    spin->SetEditorEnabled(false);
    spin->SetValue(12);
    EXPECT_EQ(spin->SelLength(), 2);  // every assignment selects the whole text
    spin->SetSelStart(0);
    spin->SetSelLength(0);
    app.TypeText("3");
    app.KeyPress(VK_DELETE);
    app.TypeText("\b");
    EXPECT_EQ(spin->Text(), "12");
    app.KeyPress(VK_UP);
    EXPECT_EQ(spin->Text(), "13");
}

TEST_F(RuzSpin, LeavingTheEditorClampsWhatWasTyped) {
    auto* other = new TRuzSpinEdit(form);
    other->SetParent(form);
    other->SetBounds(20, 100, 120, 24);
    app.RunUntilIdle();
    spin->SetText("");
    app.TypeText("250");
    EXPECT_EQ(spin->Text(), "250");
    app.Focus(other);
    EXPECT_EQ(spin->Text(), "100");
}

TEST_F(RuzSpin, ReturnIsTabMovesToTheNextControl) {
    auto* other = new TRuzSpinEdit(form);
    other->SetParent(form);
    other->SetBounds(20, 100, 120, 24);
    app.RunUntilIdle();
    app.Focus(spin);
    app.KeyPress(VK_RETURN);
    EXPECT_TRUE(spin->Focused());  // Enter alone is refused
    spin->SetReturnIsTab(true);
    app.KeyPress(VK_RETURN);
    EXPECT_TRUE(other->Focused());
}

TEST_F(RuzSpin, KeypadDecimalKeyTypesTheLocaleSeparator) {
    spin->SetSpinType(sptFloat);
    spin->SetExcelStyleDecimalSeparator(true);
    spin->SetText("1");
    spin->SetSelStart(1);
    PostMessage(spin->Handle(), WM_CHAR, '.', 0x00530001);  // the keypad's key
    app.RunUntilIdle();
    EXPECT_EQ(spin->Text(), "1,");
}

TEST_F(RuzSpin, ArrowsSitAtTheRightEdgeAndTheEditTextStopsBeforeThem) {
    TRuzSpinButton* pair = spin->Button();
    EXPECT_EQ(pair->Width(), 15);
    EXPECT_EQ(pair->Left(), spin->Width() - 15 - 5);
    EXPECT_EQ(pair->Height(), spin->Height() - 5);
    EXPECT_EQ(pair->UpButton()->Height(), pair->Height() / 2);
    EXPECT_EQ(pair->DownButton()->Top(), pair->UpButton()->Height() - 1);

    spin->SetDirection(spHorizontal);
    EXPECT_EQ(pair->Width(), 20);
    EXPECT_EQ(pair->UpButton()->ButtonDirection(), bdRight);
    EXPECT_EQ(pair->DownButton()->Left(), 0);
}


// Both spin editors of the unit have the same arrow pair.
template <class T>
using SpinArrows = SpinFixture<T>;
using SpinEdits = ::testing::Types<TRuzSpinEdit, TVivIdovEdit>;
TYPED_TEST_SUITE(SpinArrows, SpinEdits);

TYPED_TEST(SpinArrows, TransparentArrowsShowWhatLiesBehindThemBetweenTheirEdges) {
    auto& app = this->app;
    auto* spin = this->spin;
    TRuzSpinButton* pair = spin->Button();
    pair->SetColor(clYellow);
    // Per arrow: a point of its face, clear of its glyph, and two of its edge.
    auto Look = [&] {
        std::vector<std::uint32_t> Out;
        for (TRidUzaraRizerEduroz* B : {pair->UpButton(), pair->DownButton()})
            for (TPoint At : {TPoint{2, 2}, TPoint{0, 3}, TPoint{1, 3}})
                Out.push_back(app.Pixel(pair->Handle(), B->Left() + At.X, B->Top() + At.Y) & 0xFFFFFF);
        return Out;
    };
    const std::uint32_t Face = ColorRefToPixel(ColorToRGB(clBtnFace)) & 0xFFFFFF;
    const std::uint32_t Behind = ColorRefToPixel(ColorToRGB(clYellow)) & 0xFFFFFF;
    for (TSpinDirection Direction : {spVertical, spHorizontal}) {
        spin->SetDirection(Direction);
        spin->SetSpinTransparent(false);
        app.RunUntilIdle();
        const std::vector<std::uint32_t> Opaque = Look();
        EXPECT_EQ(Opaque[0], Face) << Direction;
        EXPECT_EQ(Opaque[3], Face) << Direction;

        spin->SetSpinTransparent(true);
        app.RunUntilIdle();
        std::vector<std::uint32_t> Expected = Opaque;
        Expected[0] = Expected[3] = Behind;  // the faces go, the edges stay
        EXPECT_EQ(Look(), Expected) << Direction;

        spin->SetSpinTransparent(false);
        app.RunUntilIdle();
        EXPECT_EQ(Look(), Opaque) << Direction;
    }
}

}  // namespace
