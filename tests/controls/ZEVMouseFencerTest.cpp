// The mouse fencer: the cursor kept inside a form's default button, a chosen control,
// or a given rectangle, by request or on the form's first activation.
#include <gtest/gtest.h>

#include "controls/ZEVMouseFencer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// Each test gets a shown form that owns the fencer, and adds its own buttons. Results are read
// from the cursor and the system's clip rectangle, not from the fencer, so the tests see what a
// user would feel.
class MouseFencer : public ControlLibraryTest {
protected:
    MouseFencer() {
        form = app.CreateForm<TForm>();
        form->SetBounds(100, 100, 300, 200);
        // Made inside the form's loading bracket, as a form description makes it: it hooks the form.
        form->BeginLoading();
        fencer = new TZEVMouseFencer(form);
        form->EndLoading();
        form->Show();
    }
    // The clip rectangle belongs to the whole desktop, not to the form. Without this release a
    // test that ends fenced would hold the cursor for the next one.
    ~MouseFencer() override { ClipCursor(nullptr); }

    TButton* AddButton(bool Default) {
        auto* button = new TButton(form);
        button->SetParent(form);
        button->SetBounds(20, 30, 75, 25);
        button->SetDefault(Default);
        return button;
    }
    // The clip rectangle is in screen coordinates, so a control's bounds must be converted before
    // the two can be compared.
    static TRect ScreenRect(TControl* Control) {
        const TPoint o = Control->ClientOrigin();
        return {o.X, o.Y, o.X + Control->Width(), o.Y + Control->Height()};
    }
    // Tells whether the cursor is clipped at all; the rectangle is handed out only to callers that
    // ask for it.
    static bool Fenced(TRect* Rect = nullptr) {
        TRect r;
        const bool fenced = CursorClipRect(&r);
        if (Rect != nullptr) *Rect = r;
        return fenced;
    }
    static TPoint Cursor() {
        TPoint p;
        GetCursorPos(&p);
        return p;
    }

    TForm* form = nullptr;
    TZEVMouseFencer* fencer = nullptr;
};

TEST_F(MouseFencer, WithoutADefaultButtonTheCursorStaysFree) {
    AddButton(false);
    EXPECT_FALSE(fencer->Execute());
    EXPECT_FALSE(Fenced());
    // An empty rectangle asks for the target, as Execute does.
    EXPECT_FALSE(fencer->ExecuteEnh({5, 5, 5, 5}));
    EXPECT_FALSE(Fenced());
}

TEST_F(MouseFencer, CursorIsFencedInTheDefaultButton) {
    // The first button is not the default one, so taking simply any button would not be enough to
    // find the target.
    AddButton(false);
    TButton* button = AddButton(true);
    const TRect target = ScreenRect(button);
    struct Case {
        TPoint start, after;
    };
    const TPoint inside{target.Left + 10, target.Top + 5};
    const Case cases[] = {
        {{5, 5}, {target.Left, target.Top}},                 // outside: to the top-left corner
        {{target.Right + 40, target.Bottom}, {target.Left, target.Top}},
        {inside, inside},                                    // inside: left where it is
    };
    for (const Case& c : cases) {
        // The old fence has to go first: while the cursor is clipped, SetCursorPos cannot put it
        // at a start point outside the rectangle.
        fencer->Stop();
        SetCursorPos(c.start.X, c.start.Y);
        ASSERT_TRUE(fencer->Execute());
        EXPECT_EQ(Cursor(), c.after) << c.start.X << "," << c.start.Y;
        TRect fence;
        ASSERT_TRUE(Fenced(&fence));
        EXPECT_EQ(fence, target);
    }
    fencer->Stop();
    EXPECT_FALSE(Fenced());
}

TEST_F(MouseFencer, GivenRectangleAndClientArea) {
    SetCursorPos(0, 0);
    // A rectangle with an area is used as given, which is why this works on a form without any
    // button. The cursor at 0,0 lies outside and is moved to the top-left corner.
    EXPECT_TRUE(fencer->ExecuteEnh({400, 300, 450, 320}));
    EXPECT_EQ(Cursor(), (TPoint{400, 300}));
    TRect fence;
    ASSERT_TRUE(Fenced(&fence));
    EXPECT_EQ(fence, (TRect{400, 300, 450, 320}));

    // No Stop comes before this: the new fence simply replaces the one still in force.
    fencer->SetPosStyle(mpClientArea);
    ASSERT_TRUE(fencer->Execute());
    const TRect client = form->ClientRect();
    const TPoint topLeft = form->ClientToScreen({0, 0});
    ASSERT_TRUE(Fenced(&fence));
    EXPECT_EQ(fence, (TRect{topLeft.X, topLeft.Y, topLeft.X + client.Width(), topLeft.Y + client.Height()}));
}

TEST_F(MouseFencer, AutoActiveFencesOnTheFirstActivationOnly) {
    TButton* button = AddButton(true);
    fencer->SetAutoActive(true);
    SetCursorPos(0, 0);
    // The constructor showed the form before AutoActive was set, so the activation is sent by
    // hand.
    form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    TRect fence;
    ASSERT_TRUE(Fenced(&fence));
    EXPECT_EQ(fence, ScreenRect(button));
    EXPECT_TRUE(fencer->Activated());

    form->Perform(WM_CANCELMODE, 0, 0);  // the form's modes are cancelled: the cursor goes free
    EXPECT_FALSE(Fenced());
    // Activated already answers true, so a second activation leaves the cursor free.
    form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(Fenced());
}

TEST_F(MouseFencer, FreedControlIsForgotten) {
    auto* panel = new TButton(form);
    panel->SetParent(form);
    panel->SetBounds(50, 50, 40, 40);
    fencer->SetPosStyle(mpControl);
    fencer->SetControl(panel);
    EXPECT_TRUE(fencer->HasControl());
    EXPECT_TRUE(fencer->Execute());
    fencer->Stop();

    // The fencer only refers to the control and does not own it. It must drop the pointer when the
    // control dies; then Execute finds no target and returns false.
    delete panel;
    EXPECT_EQ(fencer->Control(), nullptr);
    EXPECT_FALSE(fencer->Execute());
    EXPECT_FALSE(Fenced());
}

TEST_F(MouseFencer, FreeingTheFencerReleasesTheCursor) {
    AddButton(true);
    ASSERT_TRUE(fencer->Execute());
    delete fencer;
    EXPECT_FALSE(Fenced());
}

} // namespace
