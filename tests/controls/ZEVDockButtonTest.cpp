// Dock buttons: placed beside their control and following its moves, size, visibility
// and enabled state, moving the control when moved themselves, refusing a control that
// already has one, and standing as plain small buttons without a control.
#include <gtest/gtest.h>

#include "controls/ZEVDockButton.h"
#include "controls/ZEVSimplePanel.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using DockButton = ControlsTest;

TEST_F(DockButton, StandsBesideItsControlAndFollowsIt) {
    struct Case {
        TZEVDockPosition position;
        TRect bounds;  // for a control at (100, 50) of 80 x 21
    };
    const Case cases[] = {{dpLeft, {77, 50, 99, 71}},
                          {dpRight, {181, 50, 203, 71}},
                          {dpTop, {100, 27, 180, 49}},
                          {dpBottom, {100, 72, 180, 94}}};
    TForm* form = ShownForm();
    for (const Case& c : cases) {
        auto* edit = Place<TZEVSimplePanel>(form, 100, 50, 80, 21);
        auto* button = Place<TZEVDockButton>(form, 0, 0, 22, 22);
        button->SetPosition(c.position);
        button->SetControl(edit);
        EXPECT_EQ(button->Control(), edit);
        EXPECT_EQ(button->BoundsRect(), c.bounds) << int(c.position);
        delete button;
        delete edit;
    }
    auto* edit = Place<TZEVSimplePanel>(form, 100, 50, 80, 21);
    auto* button = Place<TZEVDockButton>(form, 0, 0, 22, 22);
    button->SetPosition(dpLeft);
    button->SetControl(edit);
    edit->SetBounds(150, 80, 90, 30);
    EXPECT_EQ(button->BoundsRect(), (TRect{127, 80, 149, 110}));
    edit->SetVisible(false);
    EXPECT_FALSE(button->Visible());
    edit->SetVisible(true);
    EXPECT_TRUE(button->Visible());
    edit->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    edit->SetEnabled(true);
    EXPECT_TRUE(button->Enabled());
    // Moving the button takes the control along.
    button->SetBounds(10, 10, 22, 30);
    EXPECT_EQ(edit->BoundsRect(), (TRect{33, 10, 123, 40}));
    // An aligned control is never moved, nor does it move the button.
    edit->SetAlign(alBottom);
    app.RunUntilIdle();
    const TRect aligned = edit->BoundsRect();
    button->SetBounds(200, 10, 22, 30);
    EXPECT_EQ(edit->BoundsRect(), aligned);
    EXPECT_EQ(button->BoundsRect(), (TRect{200, 10, 222, 40}));
    // Freeing the control leaves the button without one.
    delete edit;
    EXPECT_EQ(button->Control(), nullptr);
}

TEST_F(DockButton, DockedBeforeAnyWindowIsMadeItHooksItsControlOnce) {
    // Docking makes the control's window, and with its parent's the button's own, which
    // docks the button on the way: the control's messages must still reach it once.
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(50, 50, 420, 300);
    auto* edit = Place<TZEVSimplePanel>(form, 100, 50, 80, 21);
    auto* button = Place<TZEVDockButton>(form, 0, 0, 22, 22);
    button->SetPosition(dpRight);
    ASSERT_FALSE(form->HandleAllocated());
    button->SetControl(edit);
    form->Show();
    app.RunUntilIdle();
    edit->SetBounds(150, 80, 90, 30);
    EXPECT_EQ(button->BoundsRect(), (TRect{241, 80, 263, 110}));
}

TEST_F(DockButton, OneDockButtonPerControlAndNeverItself) {
    TForm* form = ShownForm();
    auto* edit = Place<TZEVSimplePanel>(form, 100, 50, 80, 21);
    auto* first = Place<TZEVDockButton>(form, 0, 0, 22, 22);
    auto* second = Place<TZEVDockButton>(form, 0, 0, 22, 22);
    first->SetControl(edit);
    edit->SetLeft(110);
    EXPECT_EQ(first->Left(), 191);
    EXPECT_THROW(second->SetControl(edit), Exception);
    EXPECT_EQ(second->Control(), nullptr);
    EXPECT_EQ(first->Control(), edit);
    second->SetControl(second);
    EXPECT_EQ(second->Control(), nullptr);
    EXPECT_TRUE(first->Hooked());
    // The first still follows its control.
    edit->SetLeft(120);
    EXPECT_EQ(first->Left(), 201);
    // Released, the control can take another.
    first->SetControl(nullptr);
    second->SetControl(edit);
    EXPECT_EQ(second->Control(), edit);
}

TEST_F(DockButton, AControlWhoseWindowIsMadeAgainIsFollowedStill) {
    TForm* form = ShownForm();
    auto* edit = Place<TZEVSimplePanel>(form, 100, 50, 80, 21);
    auto* button = Place<TZEVDockButton>(form, 0, 0, 22, 22);
    button->SetControl(edit);
    edit->RecreateWnd();
    app.RunUntilIdle();
    EXPECT_TRUE(button->Hooked());
    edit->SetLeft(110);
    EXPECT_EQ(button->Left(), 191);
    // Undocked, the button stays where it is.
    button->SetDocked(false);
    EXPECT_FALSE(button->Hooked());
    edit->SetLeft(120);
    EXPECT_EQ(button->Left(), 191);
    button->SetDocked(true);
    EXPECT_EQ(button->Left(), 201);
}

TEST_F(DockButton, WithoutAControlItIsAPlainSmallButton) {
    TForm* form = ShownForm();
    auto* button = new TZEVDockButton(form);
    button->SetParent(form);
    button->SetBounds(40, 40, 22, 22);
    EXPECT_EQ(button->Width(), 22);
    EXPECT_EQ(button->Height(), 22);
    EXPECT_EQ(button->GlyphKind(), gkEllipsis);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    app.Click(button);
    EXPECT_EQ(clicks, 1);
    // The standard picture is fetched on the first paint.
    EXPECT_FALSE(button->Glyph()->Empty());
}

}  // namespace
