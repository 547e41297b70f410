// Labels as the about box and a user see them: link labels that the shell opens and
// that show themselves visited, labels sized to their caption, blinking captions on the
// clock, turned captions and bitmap fonts, and the accelerator that focuses a control.
#include <gtest/gtest.h>

#include "controls/ZEVLabel.h"
#include "controls/ZEVSimplePanel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Filer.h"
#include "platform/sys/Shell.h"
#include "platform/ui/ControlCursors.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using Label = ControlsTest;

TEST_F(Label, AMailLinkOpensThroughTheShellAndStaysVisitedUntilReset) {
    TForm* form = ShownForm();
    auto* link = Place<TZEVSimpleLabel>(form, 20, 20, 80, 16);
    link->SetCaption("a@b.c");
    link->SetJumpMode(jmInternet);
    EXPECT_EQ(link->Font()->Color(), link->InActiveColor());
    EXPECT_TRUE(link->Font()->Style().contains(fsUnderline));
    EXPECT_EQ(link->Cursor(), crHandPoint);
    app.MouseMove(form->Handle(), Centre(link->BoundsRect()));
    EXPECT_EQ(GetCursor(), StockCursor(crHandPoint));

    ClearShellRequests();
    app.Click(link);
    ASSERT_EQ(ShellRequests().size(), 1u);
    EXPECT_EQ(ShellRequests()[0].File, "mailto:a@b.c");
    EXPECT_EQ(link->GetCounter(), 1);
    EXPECT_EQ(link->Font()->Color(), link->ActiveColor());
    app.Click(link);
    EXPECT_EQ(link->GetCounter(), 2);
    link->ResetCounter();
    EXPECT_EQ(link->GetCounter(), 0);
    EXPECT_EQ(link->Font()->Color(), link->InActiveColor());

    // A target of its own wins over the caption.
    link->SetJump("https://example.org/");
    app.Click(link);
    EXPECT_EQ(ShellRequests().back().File, "https://example.org/");

    // Leaving the link mode makes a plain black label with the default cursor.
    link->SetJumpMode(jmNone);
    EXPECT_EQ(link->Font()->Color(), clBlack);
    EXPECT_FALSE(link->Font()->Style().contains(fsUnderline));
    EXPECT_EQ(link->Cursor(), crDefault);
}

TEST_F(Label, ALinkTheShellCannotOpenBecomesAPlainDisabledLabel) {
    TForm* form = ShownForm();
    auto* link = Place<TZEVSimpleLabel>(form, 20, 20, 120, 16);
    link->SetCaption("no-such-file-here.txt");
    link->SetJumpMode(jmInternet);
    app.Click(link);
    EXPECT_EQ(link->JumpMode(), jmNone);
    EXPECT_FALSE(link->Enabled());
}

TEST_F(Label, AnAutoSizedLabelTakesItsCaptionsSizeAndTheBarsGap) {
    TForm* form = ShownForm();
    auto* bar = Place<TZEVCustomStatusBar>(form, 0, 150, 400, 30);
    for (TWinControl* parent : std::initializer_list<TWinControl*>{form, bar}) {
        auto* label = Place<TZEVLabel>(parent, 10, 5, 5, 5);
        label->SetCaption("Температура, °C");
        TBitmap measure;
        measure.Canvas()->SetFont(label->Font());
        EXPECT_EQ(label->Left(), 10);
        EXPECT_EQ(label->Top(), 5);
        // The measuring leaves a pixel of room on every side.
        EXPECT_EQ(label->Width(), measure.Canvas()->TextWidth("Температура, °C") + 2 + bar->GetControlGap());
        EXPECT_EQ(label->Height(), measure.Canvas()->TextHeight("Температура, °C") + 2);
        // Switched off, the size stays as set.
        label->SetAutoSize(false);
        label->SetBounds(10, 5, 30, 30);
        label->SetCaption("Влажность");
        EXPECT_EQ(label->Width(), 30);
    }
}

// Pixels of a colour inside a control's area of its parent.
int LabelColourPixels(ControlsTest& T, TWinControl* Parent, TControl* C, std::uint32_t Rgb) {
    int n = 0;
    for (int y = C->Top(); y < C->Top() + C->Height(); ++y)
        for (int x = C->Left(); x < C->Left() + C->Width(); ++x)
            if (T.Rgb(Parent, x, y) == Rgb) ++n;
    return n;
}

TEST_F(Label, ABlinkingCaptionShowsAndHidesForItsTwoPhases) {
    TForm* form = ShownForm();
    auto* label = Place<TZEVLabel>(form, 20, 20, 5, 5);
    label->SetCaption("Тревога");
    label->Font()->SetColor(clBlue);
    label->SetTwinkleVisible(1000);
    label->SetTwinkleInVisible(200);
    label->SetTwinkle(true);
    const int shownPixels = LabelColourPixels(*this, form, label, 0x0000FF);
    ASSERT_GT(shownPixels, 0);
    struct Step {
        DWORD advance;
        bool shown;
    };
    for (const Step& s : {Step{999, true}, Step{1, false}, Step{199, false}, Step{1, true}, Step{1000, false},
                          Step{200, true}}) {
        app.Advance(s.advance);
        EXPECT_EQ(label->TwinkleShown(), s.shown);
        EXPECT_EQ(LabelColourPixels(*this, form, label, 0x0000FF) > 0, s.shown);
    }
    // With a colour of its own, the hidden phase draws the caption in it.
    label->SetTwinkleColor(clRed);
    app.Advance(1000);
    ASSERT_FALSE(label->TwinkleShown());
    EXPECT_EQ(LabelColourPixels(*this, form, label, 0x0000FF), 0);
    EXPECT_EQ(LabelColourPixels(*this, form, label, 0xFF0000), shownPixels);
    // Switching blinking off always leaves the caption visible.
    label->SetTwinkle(false);
    EXPECT_TRUE(label->TwinkleShown());
    EXPECT_EQ(LabelColourPixels(*this, form, label, 0x0000FF), shownPixels);
    app.Advance(3000);
    EXPECT_EQ(LabelColourPixels(*this, form, label, 0x0000FF), shownPixels);
}

TEST_F(Label, ABevelledLabelDrawsItsCaptionInsideTheBevel) {
    TForm* form = ShownForm();
    auto* label = Place<TZEVLabel>(form, 20, 20, 5, 5);
    label->Bevel()->SetStyleOuter(TZEVBevelStyle::bvLowered);
    label->SetTransparent(false);
    label->SetCaption("Измерений: 1234");
    ASSERT_GT(label->GetBevelExtend(), 0);
    EXPECT_EQ(Rgb(form, label->Left() + label->Width() / 2, label->Top()), 0x808080);  // the lowered edge
    EXPECT_GT(LabelColourPixels(*this, form, label, 0x000000), 20);
}

TEST_F(Label, ATurnedCaptionNeedsATrueTypeFont) {
    TForm* form = ShownForm();
    auto* label = Place<TZEVLabel>(form, 20, 20, 5, 5);
    label->SetCaption("Ось");
    label->Font()->SetName("MS Sans Serif");
    label->FontFX()->SetAngle(90);
    EXPECT_EQ(label->Font()->Name(), "Arial");
    EXPECT_EQ(label->FontFX()->Angle(), 90);
    // A turned caption stands up: taller than wide.
    EXPECT_GT(label->Height(), label->Width());
    label->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(label->FontFX()->Angle(), 0);
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");
}

TEST_F(Label, TheAcceleratorFocusesTheLabelsControl) {
    TForm* form = ShownForm();
    auto* other = Place<TEdit>(form, 150, 60, 100, 21);
    auto* edit = Place<TEdit>(form, 150, 20, 100, 21);
    auto* label = Place<TZEVLabel>(form, 20, 20, 5, 5);
    label->SetCaption("&Адрес");
    label->SetFocusControl(edit);
    app.Focus(other);
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>('\xE0'), 0), 1);  // "а"
    EXPECT_TRUE(edit->Focused());
    // Without the accelerator mark shown, the key does nothing.
    app.Focus(other);
    label->SetShowAccelChar(false);
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>('\xE0'), 0), 0);
    EXPECT_TRUE(other->Focused());
    // A control that goes away is forgotten.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(Label, FontSmoothingFollowsTheSwitch) {
    TForm* form = ShownForm();
    auto* label = Place<TZEVSimpleLabel>(form, 20, 20, 5, 5);
    label->SetCaption("Текст");
    label->SetFontSmoothing(true);
    EXPECT_EQ(label->Font()->Quality(), fqAntialiased);
    EXPECT_FALSE(label->CheckAntiAliasedState());
    label->SetFontSmoothing(false);
    EXPECT_EQ(label->Font()->Quality(), fqDefault);
}

TEST_F(Label, ABoundLabelTellsItsOwnerWhenItsSizeChanges) {
    TForm* form = ShownForm();
    struct TOwnerBox : public TWinControl {
        using TWinControl::TWinControl;
        int told = 0;
        void WndProc(TMessage& M) override {
            if (M.Msg == CM_ZEVBOUNDLABELCHANGE) ++told;
            TWinControl::WndProc(M);
        }
    };
    auto* box = Place<TOwnerBox>(form, 100, 100, 120, 24);
    box->SetName("Devices");
    box->HandleNeeded();
    auto* sub = new TZEVBoundLabel(box);
    EXPECT_EQ(sub->Name(), "SubLabel");
    EXPECT_EQ(sub->Caption(), "Devices");
    EXPECT_EQ(sub->Alignment(), agCenterLeft);
    sub->SetParent(form);
    const int before = box->told;
    sub->SetCaption("Устройства");  // auto-sized: the new size is reported
    EXPECT_GT(box->told, before);
    sub->SetAutoSize(false);
    const int manual = box->told;
    sub->SetWidth(200);
    EXPECT_EQ(box->told, manual + 1);
}

}  // namespace
