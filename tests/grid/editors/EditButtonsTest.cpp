// The edit with a button, the unit edit and the flat combo box on a plain form.
#include "grid/editors/RUZCombo.h"
#include "grid/editors/RuzEdit.h"
#include "grid/editors/RuzUniCombo.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Drawing.h"
#include "platform/win/WindowDC.h"
#include "platform/ui/MenuHandles.h"
#include "platform/win/SystemInfo.h"
#include "tests/grid/editors/SpinFixture.h"

namespace {

using EditBtn = SpinFixture<TRuzEditBtn>;

// Drives the three edit controls through simulated keys, mouse moves and window messages, and
// checks the events, texts, sizes and colours that follow. The fixture supplies the app, the form
// and the control under test as spin. For the button edit, F4 and a mouse click end in the same
// OnClickBtn event but with different senders: the edit itself for the key, its button container
// for the mouse. The unit edit puts a menu in place of that event, and the combo box tests compare
// its own state with the pixels on screen.
TEST_F(EditBtn, F4FiresFromTheEditAndAClickFromTheButtonOnRelease) {
    std::vector<TObject*> senders;
    spin->OnClickBtn = [&](TObject* Sender) { senders.push_back(Sender); };
    app.KeyPress(VK_F4);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], spin);

    TZidEdudaZedure* button = spin->Button()->Button();
    app.MouseDown(button->InputWindow(), Centre(button->InputBounds()));
    EXPECT_EQ(senders.size(), 1u);  // nothing on the press
    app.MouseUp(button->InputWindow(), Centre(button->InputBounds()));
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[1], spin->Button());
    // Clicking the button must not take the focus away from the edit.
    EXPECT_TRUE(spin->Focused());
}

TEST_F(EditBtn, TheEditorDisabledTakesNoTypingButTheButtonStillWorks) {
    int clicks = 0;
    spin->OnClickBtn = [&](TObject*) { ++clicks; };
    spin->SetEditorEnabled(false);
    // Text set by code still goes in; only typing is blocked, so "cd" never arrives.
    spin->SetText("ab");
    spin->SetSelStart(2);
    app.TypeText("cd");
    EXPECT_EQ(spin->Text(), "ab");
    app.KeyPress(VK_F4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EditBtn, TheButtonSitsAtTheRightEdgeWithTheSetWidth) {
    spin->SetButtonCaption("...");
    EXPECT_EQ(spin->ButtonCaption(), "...");
    spin->SetButtonWidth(24);
    spin->SetWidth(spin->Width() + 1);  // a size change places it again
    TRuzEditButton* b = spin->Button();
    EXPECT_EQ(b->Width(), 24);
    // The button's right edge stays 5 pixels inside the edit's own width.
    EXPECT_EQ(b->Left(), spin->Width() - 24 - 5);
    EXPECT_EQ(b->Button()->Width(), 24);  // the speed button fills its container
    spin->SetButtonWidth(10);
    EXPECT_EQ(b->Width(), 15);  // never narrower than 15
}

using UnitEdit = SpinFixture<TRuzUnitEditBtn>;

TEST_F(UnitEdit, TheButtonOpensTheUnitsBelowTheRightEndAndThePickIsTheUnit) {
    TStringList units;
    units.Add("кг");
    units.Add("г");
    units.Add("мг");
    spin->SetUnits(&units);
    spin->SetUnitID("кг");
    int clicks = 0;
    spin->OnClickBtn = [&](TObject*) { ++clicks; };

    // The answer is queued before the key press, because the menu opens and is answered within
    // that call.
    app.AnswerNextDialog("г", "menu");
    app.KeyPress(VK_F4);
    EXPECT_EQ(app.Dialogs().back().Title, "кг, г, мг");
    EXPECT_EQ(spin->UnitID(), "г");
    EXPECT_EQ(clicks, 0);  // the menu replaces the button event
    const TPoint below = spin->ClientToScreen({spin->ClientWidth() - 15, spin->ClientHeight()});
    EXPECT_EQ(spin->UnitMenuPoint(), below);

    // The edit's own notifications reach the same handler and are no unit choice.
    for (Word code : {Word(EN_SETFOCUS), Word(EN_KILLFOCUS), Word(EN_UPDATE), Word(EN_CHANGE)})
        spin->Perform(WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(spin->Handle()));
    // Menu commands count from 1 in the order of the units, so 7 is out of range for three units
    // and 3 picks "мг".
    spin->Perform(WM_COMMAND, MAKEWPARAM(7, 0), 0);  // no such item
    EXPECT_EQ(spin->UnitID(), "г");
    spin->Perform(WM_COMMAND, MAKEWPARAM(3, 0), 0);
    EXPECT_EQ(spin->UnitID(), "мг");

    // A menu closed without a choice keeps the current unit.
    app.CancelNextDialog("menu");
    app.Click(spin->Button()->Button());
    EXPECT_EQ(spin->UnitID(), "мг");
}

using FlatCombo = SpinFixture<TRUZComboBox>;

TEST_F(FlatCombo, ButtonWidthTakesOnly14To32AndVersionIsFixed) {
    EXPECT_EQ(spin->ButtonWidth(), GetSystemMetrics(SM_CXVSCROLL) + 4);
    // Values outside the range are ignored, not clamped: 14 is taken, 33 refused, 32 taken, 13
    // refused, which leaves 32. Clamping the last one would have given 14.
    for (int w : {14, 33, 32, 13}) spin->SetButtonWidth(w);
    EXPECT_EQ(spin->ButtonWidth(), 32);
    spin->SetButtonWidth(13);
    EXPECT_EQ(spin->ButtonWidth(), 32);
    spin->SetButtonWidth(14);
    EXPECT_EQ(spin->ButtonWidth(), 14);

    EXPECT_EQ(spin->Version(), "1.2.0.0");
    spin->SetVersion("9.9");
    EXPECT_EQ(spin->Version(), "1.2.0.0");
    // The version number holds one byte for each part, the highest first: 1, 2, 0, 0.
    EXPECT_EQ(static_cast<Cardinal>(spin->GetVersionNr()), 0x01020000u);
}

TEST_F(FlatCombo, DisabledItTakesItsParentsColourAndEnabledItsOwn) {
    form->SetColor(clBtnFace);
    // The control has to remember its own yellow while it shows the form's colour, since enabling
    // it brings yellow back without another SetColor.
    spin->SetColor(clYellow);
    spin->SetEnabled(false);
    EXPECT_EQ(spin->Color(), clBtnFace);
    spin->SetEnabled(true);
    EXPECT_EQ(spin->Color(), clYellow);
    EXPECT_FALSE(spin->ParentColor());

    spin->SetFlat(false);  // not flat: the colour stays
    EXPECT_TRUE(spin->Ctl3D());
    spin->SetEnabled(false);
    EXPECT_EQ(spin->Color(), clYellow);
}

TEST_F(FlatCombo, FlatSwitchesCtl3DAndDropWidthReachesTheList) {
    EXPECT_TRUE(spin->Flat());
    EXPECT_FALSE(spin->Ctl3D());
    spin->SetDropWidth(200);
    EXPECT_EQ(spin->DroppedWidth(), 200);
    // 0 leaves the list at the width set before; it does not reset it to a default.
    spin->SetDropWidth(0);
    EXPECT_EQ(spin->DroppedWidth(), 200);  // only widths above 0 are passed on
}

TEST_F(FlatCombo, AutoFocusTakesTheFocusWhenTheMouseEnters) {
    auto* other = new TRUZComboBox(form);
    other->SetParent(form);
    other->SetBounds(20, 120, 120, 24);
    other->SetAutoFocus(true);
    app.RunUntilIdle();
    app.MouseMove(other->Handle(), {5, 5});
    EXPECT_TRUE(other->MouseInside());
    EXPECT_TRUE(other->Focused());
}

TEST_F(FlatCombo, TheFrameTakesTheParentsColourAndTurnsSunkenWithTheMouseOver) {
    form->SetColor(clLime);
    auto* wide = new TRUZUniComboBox(form);
    wide->SetParent(form);
    wide->SetBounds(20, 120, 120, 24);
    // The two outer rings at the left edge, half-way down.
    auto Rings = [](TWinControl* C) {
        // A window DC covers the frame too and counts from the window's outer corner, so x 0 and 1
        // are the two outer rings. Each one obtained has to be released again.
        HDC DC = GetWindowDC(C->Handle());
        std::vector<COLORREF> R;
        for (int x = 0; x < 2; ++x) R.push_back(GetPixel(DC, x, C->Height() / 2));
        ReleaseDC(C->Handle(), DC);
        return R;
    };
    spin->SetFocusBorder(true);
    wide->SetFocusBorder(true);
    // With the focus on the form, neither combo has it, so the change of the rings comes from the
    // mouse alone.
    app.Focus(form);
    for (TWinControl* C : std::initializer_list<TWinControl*>{spin, wide}) {
        C->Repaint();
        app.RunUntilIdle();
        EXPECT_EQ(Rings(C), (std::vector<COLORREF>{ColorToRGB(clLime), ColorToRGB(clLime)})) << C->ClassName();
        app.MouseMove(C->Handle(), {5, 5});
        // Sunken means the shadow colour outside and the face colour inside, where both rings had
        // the form's lime before.
        EXPECT_EQ(Rings(C), (std::vector<COLORREF>{ColorToRGB(clBtnShadow), ColorToRGB(clBtnFace)})) << C->ClassName();
    }
}

}  // namespace
