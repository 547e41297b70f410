// Push buttons as a user works them: clicks and double clicks, the modal result, the
// drop-down menu, disabled and hidden buttons, clicks repeated while held, the mouse
// entering, and the face and caption as painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/ZEVButton.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

namespace {

using PushButton = ControlsTest;

TEST_F(PushButton, ClicksDoubleClicksAndDisabledButtons) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
    EXPECT_EQ(button->Width(), 75);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    app.Click(button);
    EXPECT_EQ(clicks, 1);
    // The second press of a double click counts as a click of its own.
    app.DoubleClick(button);
    EXPECT_EQ(clicks, 3);
    button->SetEnabled(false);
    app.Click(button);
    // The space bar is the keyboard's way to press a button, so a disabled one has to refuse both
    // mouse and key; the count stays at 3.
    app.KeyPress(button, VK_SPACE);
    EXPECT_EQ(clicks, 3);
    button->SetEnabled(true);
    button->SetVisible(false);
    // The property and the window itself are both checked, as the two could come apart.
    EXPECT_FALSE(button->GetVisible());
    EXPECT_FALSE(IsWindowVisible(button->Handle()));
    button->SetVisible(true);
    EXPECT_TRUE(button->GetVisible());
    app.KeyPress(button, VK_SPACE);
    EXPECT_EQ(clicks, 4);
}

TEST_F(PushButton, TheModalResultEndsTheFormUnlessAMenuDropsDown) {
    auto* dialog = app.CreateForm<TForm>();
    dialog->SetBounds(80, 80, 300, 200);
    auto* ok = Place<TZEVButton>(dialog, 20, 20, 75, 25);
    ok->SetModalResult(mrOk);
    auto* cancel = Place<TZEVButton>(dialog, 120, 20, 75, 25);
    cancel->SetModalResult(mrCancel);
    std::vector<std::string> events;
    ok->OnClick = [&](TObject*) { events.push_back("click"); };
    // Queued before ShowModal, which returns only when the form has closed; the click then comes
    // from inside it.
    Later(dialog, 20, [&] { app.Click(ok); });
    EXPECT_EQ(dialog->ShowModal(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"click"});

    events.clear();
    auto* menu = new TPopupMenu(dialog);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Пункт");
    menu->Items()->Add(item);
    // The text depends on DroppingDown, so the list of events also records whether the button was
    // held down while its menu opened.
    menu->OnPopup = [&](TObject*) { events.push_back(ok->DroppingDown() ? "menu, pressed" : "menu"); };
    ok->SetDropDownMenu(menu);
    Later(dialog, 20, [&] {
        // Arranged before the click, because the click does not return until the menu has closed.
        app.CancelNextDialog("menu");
        app.Click(ok);
        events.push_back(ok->DroppingDown() ? "still open" : "closed");
        // With a menu attached, the click on OK left the dialog open in spite of its mrOk, so it
        // takes Cancel to end it.
        app.Click(cancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "menu, pressed", "closed"}));
    EXPECT_FALSE(ok->Pushed());
    EXPECT_EQ(ok->GetState(), zev_button::bsUp);
}

TEST_F(PushButton, HeldDownItRepeatsUntilReleasedOrHidden) {
    struct Case {
        bool hideAt550;
        int clicks;
    };
    for (const Case& c : {Case{false, 4}, Case{true, 1}}) {
        TForm* form = ShownForm();
        auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
        button->SetRepeatedClick(true);
        int clicks = 0;
        button->OnClick = [&](TObject*) { ++clicks; };
        app.RunUntilIdle();
        // The middle of a button of 75 x 25, in the button's own coordinates: 75 / 2 = 37 and 25 /
        // 2 = 12.
        const TPoint centre{37, 12};
        app.MouseMove(button->Handle(), centre);
        app.MouseDown(button->Handle(), centre);
        if (c.hideAt550) {
            app.Advance(550);
            // Hiding has to stop the repeating just as a release does. By 550 ms one click has
            // been counted, and that number must stay.
            button->SetVisible(false);
            EXPECT_FALSE(button->Repeating());
            app.Advance(500);
        } else {
            app.Advance(750);
            app.MouseUp(button->Handle(), centre);
            EXPECT_FALSE(button->Repeating());
            // More time passes after the release, so a timer still running would push the count
            // above 4.
            app.Advance(500);
        }
        EXPECT_EQ(clicks, c.clicks) << c.hideAt550;
        delete form;
    }
}

TEST_F(PushButton, TheMouseEnteringADownButtonIsNotReported) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
    int enters = 0, exits = 0;
    button->OnMouseEnter = [&](TObject*) { ++enters; };
    button->OnMouseExit = [&](TObject*) { ++exits; };
    app.RunUntilIdle();
    // Positions are in the form's coordinates. The button covers 20 to 95 across and 20 to 45
    // down, so (60, 30) is on it and (300, 200) is off it.
    app.MouseMove(form->Handle(), {60, 30});
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(button->MouseOver());
    app.MouseMove(form->Handle(), {300, 200});
    EXPECT_EQ(exits, 1);
    // BM_SETSTATE presses the button without any mouse message, so it can be down while the mouse
    // is elsewhere.
    SendMessage(button->Handle(), BM_SETSTATE, 1, 0);
    app.RunUntilIdle();
    EXPECT_EQ(button->GetState(), zev_button::bsDown);
    app.MouseMove(form->Handle(), {60, 30});
    EXPECT_EQ(enters, 1);
    // Only the event is held back: the button still knows that the mouse is over it.
    EXPECT_TRUE(button->MouseOver());
    SendMessage(button->Handle(), BM_SETSTATE, 0, 0);
    app.MouseMove(form->Handle(), {300, 200});
    app.RunUntilIdle();
    app.MouseMove(form->Handle(), {60, 30});
    // Up again, and entered anew after the mouse had left, the button reports the entry, which
    // makes 2.
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(button->GetState(), bsMouseOver);
}

TEST_F(PushButton, NegativeIndexesAreIgnored) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
    button->SetImageIndex(3);
    button->SetImageIndex(-1);
    button->SetListIndex(-5);
    // The -1 left the 3 in place, and the -5 left the list index at its starting 0.
    EXPECT_EQ(button->ImageIndex(), 3);
    EXPECT_EQ(button->ListIndex(), 0);
}

// The box around the dark pixels in the rectangle.
TRect InkBox(ControlsTest& T, TWinControl* C, const TRect& Area) {
    // Starts inside out, so the first dark pixel sets all four sides. If there is none, Left stays
    // above Right, which callers can test for.
    TRect box{10000, 10000, -1, -1};
    for (int y = Area.Top; y < Area.Bottom; ++y)
        for (int x = Area.Left; x < Area.Right; ++x) {
            const std::uint32_t p = T.Rgb(C, x, y);
            // All three channels must be below 0x40, which lets in black text but neither the
            // 0x808080 edge nor the face colour.
            if ((p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && ((p >> 16) & 0xFF) < 0x40) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom lie one past the last dark pixel, as in any TRect.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    return box;
}

TEST_F(PushButton, HeldDownTheFaceSinksAndTheCaptionMoves) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
    button->SetCaption("OK");
    const TPoint centre{37, 12};
    // Keeps 6 pixels away from each side of the 75 x 25 button, so the black frame is not taken
    // for text.
    const TRect text{6, 6, 69, 19};
    const TRect up = InkBox(*this, button, text);
    app.MouseMove(button->Handle(), centre);
    app.MouseDown(button->Handle(), centre);
    EXPECT_EQ(button->GetState(), zev_button::bsDown);
    // Pressed, the button has a black outer frame, from (0, 0) to (74, 24), and a grey ring one
    // pixel further in.
    EXPECT_EQ(Rgb(button, 0, 0), 0x000000u);
    EXPECT_EQ(Rgb(button, 74, 24), 0x000000u);
    EXPECT_EQ(Rgb(button, 1, 1), 0x808080u);
    EXPECT_EQ(Rgb(button, 73, 23), 0x808080u);
    EXPECT_EQ(Rgb(button, 3, 12), 0xD4D0C8u);  // the face colour
    // Measured while the mouse is still down, since the caption moves only as long as the button
    // is held.
    const TRect down = InkBox(*this, button, text);
    app.SaveToPNG(button, SnapshotPath("button-held-down.png"));
    app.MouseUp(button->Handle(), centre);
    ASSERT_GT(up.Right, up.Left);
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
}

TEST_F(PushButton, ALineBreakInTheCaptionGivesTwoLines) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVButton>(form, 20, 20, 75, 40);
    button->SetCaption("Весь\r\nархив");
    // The caption's own line break must be enough, with MultiLine off.
    EXPECT_FALSE(button->MultiLine());
    app.RunUntilIdle();
    // Rows with ink, in runs: one run per line of text.
    int runs = 0;
    bool inRun = false;
    for (int y = 4; y < 36; ++y) {
        bool ink = false;
        for (int x = 6; x < 69 && !ink; ++x) ink = Rgb(button, x, y) == 0;
        // A run begins at a row with ink that follows one without, so the blank rows between the
        // two lines of text separate them.
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    EXPECT_EQ(runs, 2);
    app.SaveToPNG(button, SnapshotPath("button-two-lines.png"));
}

TEST_F(PushButton, ButtonsWithGlyphsOfOneSizeShareAGlyphList) {
    TForm* form = ShownForm();
    TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect({0, 0, 16, 16});
    auto* a = Place<TZEVButton>(form, 20, 20, 75, 25);
    auto* b = Place<TZEVButton>(form, 20, 60, 75, 25);
    a->SetGlyph(&glyph);
    b->SetGlyph(&glyph);
    app.RunUntilIdle();
    // Checked first, because two null lists would also compare equal.
    ASSERT_NE(a->GlyphObject()->List(), nullptr);
    EXPECT_EQ(a->GlyphObject()->List(), b->GlyphObject()->List());
}

TEST_F(PushButton, ATurnedCaptionNeedsATrueTypeFont) {
    TForm* form = ShownForm();
    auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
    // The parent's font still reaches a button that takes it.
    EXPECT_TRUE(button->ParentFont());
    form->Font()->SetName("Tahoma");
    EXPECT_EQ(button->Font()->Name(), "Tahoma");
    EXPECT_TRUE(button->ParentFont());
    button->Font()->SetName("MS Sans Serif");
    // Windows cannot turn a bitmap font such as MS Sans Serif, so asking for an angle swaps in
    // Arial. The button then has a font of its own and no longer follows the form's.
    button->FontFX()->SetAngle(90);
    EXPECT_EQ(button->Font()->Name(), "Arial");
    EXPECT_EQ(button->FontFX()->Angle(), 90);
    EXPECT_FALSE(button->ParentFont());
    // Going back to a bitmap font straightens the caption.
    button->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(button->FontFX()->Angle(), 0);
}

TEST_F(PushButton, WithAThemeTheFaceComesFromTheStylesThemeClass) {
    struct Case {
        TZEVUserButtonStyle style;
        const char* cls;
        int pressedState;
    };
    std::vector<TThemeDraw> log;
    // The theme writes into log through this pointer, so it has to be removed before log goes out
    // of scope.
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    for (const Case& c : {Case{ubsWin40, "BUTTON", 3}, Case{ubsCombo, "COMBOBOX", 3}, Case{ubsFlat, "TOOLBAR", 3},
                          Case{ubsOffice, "TOOLBAR", 3}}) {
        auto* button = Place<TZEVButton>(form, 20, 20, 75, 25);
        button->SetButtonStyle(c.style);
        app.RunUntilIdle();
        EXPECT_TRUE(button->IsTransparent());
        // Drops what was drawn for the button at rest, so the last entry belongs to the pressed
        // face.
        log.clear();
        SendMessage(button->Handle(), BM_SETSTATE, 1, 0);
        app.RunUntilIdle();
        ASSERT_FALSE(log.empty()) << c.cls;
        EXPECT_EQ(log.back().ClassList, c.cls);
        EXPECT_EQ(log.back().State, c.pressedState);
        button->SetCtlXP(false);
        // Without the theme a ubsWin40 button must paint its whole face and be opaque; for the
        // other styles this line demands nothing.
        EXPECT_FALSE(button->IsTransparent() && c.style == ubsWin40);
        // The next case puts its button in the same place, so this one has to be gone.
        delete button;
    }
    RemoveRecordingTheme();
}

}  // namespace
