// Check boxes and radio buttons as a user works them: which events a change of state
// fires by code, mouse, space key and accelerator, the grayed and read-only boxes, the
// radio buttons of one parent unchecking each other, entering them by Tab and by the
// mouse, the painted glyph cells and focus frame, and the themed cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ZEVCheckBox.h"
#include "controls/ZEVRadioButton.h"
#include "controls/ZEVSimplePanel.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/Actions.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using CheckBox = ControlsTest;

// Records the events of the controls it watches in the order they fire, as "name change" or "name
// click", so one comparison checks which events came, how many and in what order. The handlers
// hold a pointer to this object, so it has to stay in place as long as a watched control can fire.
struct EventLog {
    std::vector<std::string> Events;
    void Watch(TZEVButtonControl* Control, const std::string& Name) {
        Control->OnChange = [this, Name](TObject*) { Events.push_back(Name + " change"); };
        Control->OnClick = [this, Name](TObject*) { Events.push_back(Name + " click"); };
    }
    // Returns the events gathered since the last call and leaves the log empty. A call whose
    // result is ignored drops what the set-up steps fired.
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
};
using Events = std::vector<std::string>;

TEST_F(CheckBox, CodeKeysAndAcceleratorFireOnChangeOnlyTheMouseAlsoOnClick) {
    TForm* form = ShownForm();
    auto* other = Place<TZEVCheckBox>(form, 20, 60, 150, 20);
    auto* box = Place<TZEVCheckBox>(form, 20, 20, 150, 20);
    box->SetCaption("&Format");
    EXPECT_TRUE(box->TabStop());
    EventLog log;
    log.Watch(box, "box");

    // The box starts unchecked, so this is a real change and fires OnChange. The same call again
    // finds nothing to change and stays silent.
    box->SetChecked(true);
    EXPECT_EQ(log.Take(), Events{"box change"});
    box->SetChecked(true);
    EXPECT_EQ(log.Take(), Events{});
    // The box is checked by now, so the click unchecks it. OnChange must come before OnClick, so
    // that a click handler already sees the new state.
    app.Click(box);
    EXPECT_EQ(log.Take(), (Events{"box change", "box click"}));
    EXPECT_EQ(box->State(), cbUnchecked);
    app.KeyPress(box, VK_SPACE);
    EXPECT_EQ(log.Take(), Events{"box change"});
    EXPECT_TRUE(box->Checked());
    // Focus is moved away first, so that the letter can reach the box only through the "&F" in its
    // caption. The accelerator both toggles the box and gives it the focus.
    app.Focus(other);
    app.TypeText("f");
    EXPECT_EQ(log.Take(), Events{"box change"});
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(box->Focused());

    // A grayed box is not checked: unchecking it changes nothing.
    box->SetState(cbGrayed);
    // Drops the change fired by going to grayed, so that the next check sees only what
    // SetChecked(false) does.
    log.Take();
    box->SetChecked(false);
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_EQ(log.Take(), Events{});

    // Read-only: the mouse and space keep the state, the mouse still clicks.
    box->SetState(cbChecked);
    box->SetReadOnly(true);
    log.Take();
    app.Click(box);
    app.KeyPress(box, VK_SPACE);
    EXPECT_EQ(box->State(), cbChecked);
    // One entry for two inputs: the click comes from the mouse, and the space key adds nothing.
    EXPECT_EQ(log.Take(), Events{"box click"});
}

TEST_F(CheckBox, ToggleGoesThroughGrayedOnlyWhenAllowed) {
    TForm* form = ShownForm();
    auto* box = Place<TZEVCheckBox>(form, 20, 20, 150, 20);
    for (bool grayed : {false, true}) {
        box->SetAllowGrayed(grayed);
        // The pass without grayed ends on checked, so each pass has to be put back to unchecked
        // for the expected sequences to hold.
        box->SetState(cbUnchecked);
        std::vector<TCheckBoxState> seen;
        for (int i = 0; i < 3; ++i) {
            box->Toggle();
            seen.push_back(box->State());
        }
        // Three toggles from unchecked make a full round when grayed is allowed, since grayed
        // comes between unchecked and checked. Without it the two states alternate and the third
        // toggle ends on checked.
        const std::vector<TCheckBoxState> expected =
            grayed ? std::vector{cbGrayed, cbChecked, cbUnchecked} : std::vector{cbChecked, cbUnchecked, cbChecked};
        EXPECT_EQ(seen, expected) << grayed;
    }
}

TEST_F(CheckBox, AnActionCarriesItsCheckMark) {
    TForm* form = ShownForm();
    auto* box = Place<TZEVCheckBox>(form, 20, 20, 150, 20);
    auto* action = new TAction(form);
    action->SetCaption("Формат");
    // The caption was set before the link and must be taken over here, while the check mark
    // changes after it and must be passed on each time.
    box->SetAction(action);
    EXPECT_EQ(box->Caption(), "Формат");
    action->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    action->SetChecked(false);
    EXPECT_FALSE(box->Checked());
}

using RadioButton = ControlsTest;

TEST_F(RadioButton, CheckingOneUnchecksItsSiblingsAndClicksOnce) {
    TForm* form = ShownForm();
    // Stands ahead of the panel in creation order, which gives Tab a place to start from before it
    // enters the radio buttons.
    auto* before = Place<TZEVCheckBox>(form, 10, 10, 100, 20);
    auto* panel = Place<TZEVSimplePanel>(form, 10, 40, 300, 120);
    TZEVRadioButton* radio[3];
    EventLog log;
    for (int i = 0; i < 3; ++i) {
        radio[i] = new TZEVRadioButton(form);
        radio[i]->SetParent(panel);
        radio[i]->SetBounds(10, 10 + 30 * i, 200, 20);
        radio[i]->SetCaption("Режим " + std::to_string(i));
        log.Watch(radio[i], std::to_string(i));
    }
    EXPECT_FALSE(radio[0]->TabStop());
    EXPECT_TRUE(radio[0]->GlyphTransparent());
    radio[0]->SetChecked(true);
    log.Take();
    radio[1]->SetChecked(true);
    // Unlike a check box, a radio button checked by code fires OnClick and no OnChange. The
    // sibling that loses its check reports nothing, though it is watched too.
    EXPECT_EQ(log.Take(), Events{"1 click"});
    EXPECT_FALSE(radio[0]->Checked());
    EXPECT_TRUE(radio[1]->Checked());
    EXPECT_FALSE(radio[2]->Checked());
    radio[1]->SetChecked(true);
    EXPECT_EQ(log.Take(), Events{});

    // Unchecking the focused button leaves the form without an active control.
    app.Focus(radio[1]);
    EXPECT_EQ(form->ActiveControl(), radio[1]);
    radio[1]->SetChecked(false);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    log.Take();

    // Entered by Tab it checks itself and clicks.
    radio[2]->SetTabStop(true);
    // Radio buttons start without a tab stop, so only radio[2], which was just given one, can take
    // the focus when Tab leaves this box.
    app.Focus(before);
    app.KeyPress(VK_TAB);
    app.RunUntilIdle();
    EXPECT_TRUE(radio[2]->Focused());
    EXPECT_TRUE(radio[2]->Checked());
    EXPECT_EQ(log.Take(), Events{"2 click"});

    // Pressed with the mouse it is checked at once and clicks on the release.
    app.MouseDown(radio[0]->Handle(), {5, 5});
    EXPECT_TRUE(radio[0]->Checked());
    EXPECT_FALSE(radio[2]->Checked());
    // Between press and release the check has already moved from radio[2] to radio[0], yet no
    // event has fired.
    EXPECT_EQ(log.Take(), Events{});
    app.MouseUp(radio[0]->Handle(), {5, 5});
    EXPECT_EQ(log.Take(), Events{"0 click"});
}

// ---- painting ----

using Pixels = std::vector<std::uint32_t>;

// Reads the control row by row, so pixel (x, y) lands at index y * Width + x. Differences and the
// focus frame check turn indexes back into points by this rule, so captures can be compared only
// if the size was the same.
Pixels Capture(ControlsTest& T, TWinControl* Control) {
    Pixels p;
    for (int y = 0; y < Control->Height(); ++y)
        for (int x = 0; x < Control->Width(); ++x) p.push_back(T.Rgb(Control, x, y));
    return p;
}

// Whether the two captures differ inside R and outside it.
std::pair<bool, bool> Differences(const Pixels& A, const Pixels& B, int Width, const TRect& R) {
    bool inside = false, outside = false;
    for (size_t i = 0; i < A.size(); ++i) {
        if (A[i] == B[i]) continue;
        // With a width of 150, index 307 is x = 7, y = 2.
        const int x = static_cast<int>(i) % Width, y = static_cast<int>(i) / Width;
        (PtInRect(R, {x, y}) ? inside : outside) = true;
    }
    // A result of {true, false} means that something changed and that all of it lies within R.
    return {inside, outside};
}

TEST_F(CheckBox, EachStateHasItsGlyphCellAndTheFocusFrameSurroundsTheCaption) {
    TForm* form = ShownForm();
    // Created before the box, so it precedes it in tab order. It holds the focus while the states
    // are captured, which keeps the focus frame out of those pictures.
    auto* first = Place<TZEVCheckBox>(form, 20, 60, 150, 20);
    auto* box = Place<TZEVCheckBox>(form, 20, 20, 150, 20);
    box->SetCaption("Формат RTU");
    app.RunUntilIdle();
    app.Focus(first);
    // The baseline, unfocused and enabled. The glyph checks and the focus frame check at the end
    // both compare with it.
    const Pixels unchecked = Capture(*this, box);
    // Painted through a bitmap first, it looks the same.
    box->SetUseBitmap(true);
    EXPECT_EQ(Capture(*this, box), unchecked);
    box->SetUseBitmap(false);
    const TRect glyph = box->LayoutResult().GlyphRect;
    EXPECT_EQ(glyph.Width(), 13);
    EXPECT_EQ(glyph.Height(), 13);
    box->SetState(cbChecked);
    const Pixels checked = Capture(*this, box);
    box->SetState(cbGrayed);
    const Pixels grayed = Capture(*this, box);
    const int w = box->Width();
    for (const Pixels* other : {&checked, &grayed}) {
        EXPECT_EQ(Differences(unchecked, *other, w, glyph), std::make_pair(true, false));
    }
    // Both states differing from unchecked does not show that they differ from each other, so they
    // are compared directly.
    EXPECT_EQ(Differences(checked, grayed, w, glyph), std::make_pair(true, false));
    // The system's grayed cell looks the same enabled and disabled.
    for (TCheckBoxState s : {cbUnchecked, cbChecked}) {
        box->SetState(s);
        box->SetEnabled(true);
        const Pixels on = Capture(*this, box);
        box->SetEnabled(false);
        const Pixels off = Capture(*this, box);
        // Only the glyph part is checked here; what disabling does to the caption is left open.
        EXPECT_TRUE(Differences(on, off, w, glyph).first) << s;
    }
    // Back to the state of the baseline, so that the focus is the only difference left to find.
    // The box must also be enabled to be reached by Tab.
    box->SetEnabled(true);
    box->SetState(cbUnchecked);

    // Tab from the box before it: the dotted frame goes round the caption, one pixel out.
    app.KeyPress(VK_TAB);
    app.RunUntilIdle();
    ASSERT_TRUE(box->Focused());
    const Pixels focused = Capture(*this, box);
    const TRect text = box->LayoutResult().TextRect;
    // Right and bottom are exclusive, so a caption from 18 to 80 gives a frame from 17 to 81,
    // drawn in columns 17 and 80.
    const TRect frame{text.Left - 1, text.Top - 1, text.Right + 1, text.Bottom + 1};
    bool onFrame = false, elsewhere = false;
    for (size_t i = 0; i < focused.size(); ++i) {
        if (focused[i] == unchecked[i]) continue;
        const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
        // The four comparisons alone match whole rows and columns of the control; PtInRect cuts
        // them down to the sides of the frame.
        const bool edge = (x == frame.Left || x == frame.Right - 1 || y == frame.Top || y == frame.Bottom - 1) &&
                          PtInRect(frame, {x, y});
        (edge ? onFrame : elsewhere) = true;
    }
    // The frame is dotted, so a single changed pixel on it is enough, while none may change
    // anywhere else.
    EXPECT_TRUE(onFrame);
    EXPECT_FALSE(elsewhere);
}

TEST_F(CheckBox, WithAThemeTheCellsAreTheThemesButtonStates) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    auto* box = Place<TZEVCheckBox>(form, 20, 20, 150, 20);
    auto* radio = Place<TZEVRadioButton>(form, 20, 50, 150, 20);
    struct Case {
        TZEVButtonControl* control;
        int state;  // check box state, radio checked
        bool enabled;
        // Within a part the theme states go up by four per check state, 1, 5 and 9, and disabled
        // adds three, so a disabled checked box is 5 + 3 = 8. The check box is part 3, the radio
        // button part 2.
        int part, themeState;
    };
    for (const Case& c : {Case{box, cbUnchecked, true, 3, 1}, Case{box, cbChecked, true, 3, 5},
                          Case{box, cbGrayed, true, 3, 9}, Case{box, cbChecked, false, 3, 8},
                          Case{radio, 0, true, 2, 1}, Case{radio, 1, true, 2, 5}, Case{radio, 1, false, 2, 8}}) {
        if (c.control == box) box->SetState(static_cast<TCheckBoxState>(c.state));
        else radio->SetChecked(c.state != 0);
        c.control->SetEnabled(c.enabled);
        // Cleared after the state and enabled changes, so that what they painted is not taken for
        // the result of this repaint.
        log.clear();
        c.control->Repaint();
        app.RunUntilIdle();
        std::vector<int> states;
        for (const TThemeDraw& d : log)
            if (d.Part == c.part) states.push_back(d.State);
        ASSERT_FALSE(states.empty()) << c.part << " " << c.themeState;
        // Earlier draws of the same part are tolerated; the last one is what stays on the screen.
        EXPECT_EQ(states.back(), c.themeState);
        EXPECT_EQ(log.back().ClassList, "Button");
    }
    RemoveRecordingTheme();
}

}  // namespace
