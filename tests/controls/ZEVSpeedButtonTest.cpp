// Speed buttons as a user works them: clicks repeated while held, hot tracking and the
// watchdog that notices a missed leave, latching buttons of a group, the split drop-down
// part, the see-through styles, and the face and glyph as painted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ZEVSpeedButton.h"
#include "controls/ZEVSimplePanel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/Menus.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using SpeedButton = ControlsTest;

// A red square on the transparent colour: easy to find among the face's greys.
std::unique_ptr<TBitmap> RedSquareGlyph() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    c->Brush()->SetColor(clRed);
    c->FillRect({2, 2, 14, 14});
    return b;
}

TPoint SpeedCentre(TControl* C) { return Centre(C->BoundsRect()); }

TEST_F(SpeedButton, RepeatedClicksComeOnPressAfterTheDelayAndThenAtTheInterval) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    button->SetRepeatedClick(true);
    app.MouseDown(form->Handle(), SpeedCentre(button));
    EXPECT_EQ(clicks, 1);
    app.Advance(499);
    EXPECT_EQ(clicks, 1);
    app.Advance(251);  // 500, 600 and 700 ms
    EXPECT_EQ(clicks, 4);
    app.MouseUp(form->Handle(), SpeedCentre(button));
    EXPECT_EQ(clicks, 4);
    app.Advance(500);
    EXPECT_EQ(clicks, 4);

    // Without repetition: one click on release inside, none on release outside.
    button->SetRepeatedClick(false);
    clicks = 0;
    app.MouseDown(form->Handle(), SpeedCentre(button));
    app.Advance(750);
    EXPECT_EQ(clicks, 0);
    app.MouseUp(form->Handle(), SpeedCentre(button));
    EXPECT_EQ(clicks, 1);
    app.MouseDown(form->Handle(), SpeedCentre(button));
    app.MouseMove(form->Handle(), {200, 200});
    EXPECT_EQ(button->State(), zev_button::bsUp);
    app.MouseUp(form->Handle(), {200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButton, HoveringMakesItHotAndTheWatchdogNoticesAMissedLeave) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    app.MouseMove(form->Handle(), SpeedCentre(button));
    EXPECT_EQ(button->State(), bsMouseOver);
    app.MouseMove(form->Handle(), {300, 200});
    EXPECT_EQ(button->State(), zev_button::bsUp);

    app.MouseMove(form->Handle(), SpeedCentre(button));
    ASSERT_EQ(button->State(), bsMouseOver);
    SetCursorPosition(form->ClientToScreen({300, 200}));  // no message tells the button
    app.Advance(100);
    EXPECT_EQ(button->State(), zev_button::bsUp);
}

TEST_F(SpeedButton, ALatchedButtonOfAGroupStaysDownUntilAnotherIsPressed) {
    TForm* form = ShownForm();
    auto* a = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    auto* b = Place<TZEVSpeedButton>(form, 60, 20, 31, 30);
    auto* panel = Place<TZEVSimplePanel>(form, 20, 100, 200, 60);
    auto* elsewhere = Place<TZEVSpeedButton>(panel, 10, 10, 31, 30);
    for (TZEVSpeedButton* s : {a, b, elsewhere}) s->SetGroupIndex(1);
    int clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };

    app.Click(a);
    EXPECT_TRUE(a->Pressed());
    EXPECT_EQ(clicks, 1);
    app.Click(a);  // cannot be released by a click
    EXPECT_TRUE(a->Pressed());
    EXPECT_EQ(clicks, 1);
    a->SetPressed(false);
    EXPECT_TRUE(a->Pressed());
    EXPECT_EQ(a->State(), bsOptionSet);

    elsewhere->SetPressed(true);
    b->SetPressed(true);  // b's AllowAllUp is not set yet: a keeps false
    EXPECT_FALSE(a->Pressed());
    EXPECT_EQ(a->State(), zev_button::bsUp);
    EXPECT_TRUE(elsewhere->Pressed());  // another parent, another group

    // Pressing hands the presser's AllowAllUp to the group on its parent.
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp());
    EXPECT_FALSE(elsewhere->AllowAllUp());
    app.Click(a);
    EXPECT_TRUE(a->Pressed());
    EXPECT_FALSE(b->Pressed());
    app.Click(a);  // now a click releases it
    EXPECT_FALSE(a->Pressed());

    app.Click(a);
    a->SetEnabled(false);
    EXPECT_EQ(a->State(), bsDisabledDown);
    a->SetEnabled(true);
    EXPECT_EQ(a->State(), bsOptionSet);
    // An ungrouped button never latches.
    auto* plain = Place<TZEVSpeedButton>(form, 100, 20, 31, 30);
    plain->SetPressed(true);
    EXPECT_FALSE(plain->Pressed());
}

TEST_F(SpeedButton, TheSplitPartOpensTheMenuAndTheRestClicks) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Пункт");
    menu->Items()->Add(item);
    button->SetDropDownMenu(menu);
    button->SetDropDownCombo(true);
    EXPECT_EQ(button->Width(), 43);  // widened by the split part
    int clicks = 0, popups = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    std::vector<TZEVButtonState> whileOpen;
    menu->OnPopup = [&](TObject*) {
        ++popups;
        whileOpen.push_back(button->State());
    };
    // A press on the main part, left waiting when the menu opens: it belongs to the menu.
    button->OnDropDown = [&](TObject*) {
        PostMessage(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 30));
    };

    const TPoint onSplit{20 + 43 - 5, 35};
    app.MouseMove(form->Handle(), onSplit);
    app.CancelNextDialog("menu");
    app.Click(form->Handle(), onSplit);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(whileOpen, std::vector<TZEVButtonState>{bsDropDownOpen});
    EXPECT_EQ(button->State(), bsMouseOver);
    EXPECT_EQ(clicks, 0);

    button->OnDropDown = nullptr;
    app.Click(form->Handle(), {20 + 43 - 12 - 1, 35});  // just left of the split part
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 1);

    // Without the split part the whole button opens the menu.
    button->SetDropDownCombo(false);
    EXPECT_EQ(button->Width(), 31);
    app.CancelNextDialog("menu");
    app.Click(button);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButton, TheAcceleratorClicksOrLatches) {
    TForm* form = ShownForm();
    auto* start = Place<TZEVSpeedButton>(form, 20, 20, 60, 30);
    start->SetCaption("&Пуск");
    auto* latch = Place<TZEVSpeedButton>(form, 100, 20, 60, 30);
    latch->SetCaption("&Архив");
    latch->SetGroupIndex(2);
    int starts = 0, latches = 0;
    start->OnClick = [&](TObject*) { ++starts; };
    latch->OnClick = [&](TObject*) { ++latches; };
    const auto key = [&](char C) { return form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(C), 0); };
    EXPECT_EQ(key('\xEF'), 1);  // "п"
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(key('\xE0'), 1);  // "а": latches and clicks
    EXPECT_TRUE(latch->Pressed());
    EXPECT_EQ(latches, 1);
    EXPECT_EQ(key('\xE0'), 1);  // latched without AllowAllUp: stays down, no click
    EXPECT_TRUE(latch->Pressed());
    EXPECT_EQ(latches, 1);
    EXPECT_EQ(key('x'), 0);
    start->SetEnabled(false);
    EXPECT_EQ(key('\xEF'), 0);
    EXPECT_EQ(starts, 1);
}

TEST_F(SpeedButton, SeeThroughStylesMakeItTransparent) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    EXPECT_FALSE(button->Transparent());
    EXPECT_TRUE(button->ControlStyle().contains(csOpaque));
    button->SetButtonStyle(ubsExplorer);
    EXPECT_TRUE(button->Transparent());
    EXPECT_FALSE(button->ControlStyle().contains(csOpaque));
    EXPECT_EQ(button->GlyphObject()->Style(), gsExplorer);
    button->SetButtonStyle(ubsWin40);
    EXPECT_FALSE(button->Transparent());
    EXPECT_TRUE(button->ControlStyle().contains(csOpaque));
    EXPECT_EQ(button->GlyphObject()->Style(), gsStandard);
}

// The bounding box of the pixels of one colour in a control's area of its parent.
TRect ColourBox(ControlsTest& T, TWinControl* Parent, TControl* C, std::uint32_t Rgb) {
    TRect box{1000, 1000, -1, -1};
    for (int y = C->Top(); y < C->Top() + C->Height(); ++y)
        for (int x = C->Left(); x < C->Left() + C->Width(); ++x)
            if (T.Rgb(Parent, x, y) == Rgb) {
                box.Left = std::min(box.Left, x - C->Left());
                box.Top = std::min(box.Top, y - C->Top());
                box.Right = std::max(box.Right, x - C->Left() + 1);
                box.Bottom = std::max(box.Bottom, y - C->Top() + 1);
            }
    return box;
}

TEST_F(SpeedButton, TheGlyphIsCentredMovesWhenHeldAndIsEmbossedWhenDisabled) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    auto glyph = RedSquareGlyph();
    button->SetGlyph(glyph.get());
    const TRect up = ColourBox(*this, form, button, 0xFF0000);
    EXPECT_EQ(up.Width(), 12);
    EXPECT_EQ(up.Height(), 12);
    // Centred in the face: equal margins, give or take the odd pixel.
    EXPECT_LE(std::abs(up.Left - (31 - up.Right)), 1);
    EXPECT_LE(std::abs(up.Top - (30 - up.Bottom)), 1);

    app.MouseDown(form->Handle(), SpeedCentre(button));
    const TRect down = ColourBox(*this, form, button, 0xFF0000);
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
    app.MouseUp(form->Handle(), SpeedCentre(button));

    button->SetEnabled(false);
    const TRect disabled = ColourBox(*this, form, button, 0xFF0000);
    EXPECT_LT(disabled.Right, 0) << "no red left in the embossed picture";
    // The embossed square: its shadow drawn where the red was.
    int shadowPixels = 0;
    for (int y = up.Top; y <= up.Bottom; ++y)
        for (int x = up.Left; x <= up.Right; ++x)
            if (Rgb(form, button->Left() + x, button->Top() + y) == 0x808080) ++shadowPixels;
    EXPECT_GT(shadowPixels, 12);
}

TEST_F(SpeedButton, WithAThemeTheFaceComesFromTheButtonPart) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    auto* button = Place<TZEVSpeedButton>(form, 20, 20, 31, 30);
    app.RunUntilIdle();
    EXPECT_TRUE(button->UsingXP());
    log.clear();
    app.MouseMove(form->Handle(), SpeedCentre(button));
    app.RunUntilIdle();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().ClassList, "BUTTON");
    button->SetButtonStyle(ubsFlat);  // a tool button with styles on: see-through
    EXPECT_TRUE(button->Transparent());
    log.clear();
    button->Invalidate();
    app.RunUntilIdle();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().ClassList, "TOOLBAR");
    delete button;
    RemoveRecordingTheme();
}

}  // namespace
