// A form's window destroyed by another program (a tool closing it by force, not through
// the window manager's close request): the form learns it and closes without asking, the
// main form ends the program through its close, any other form hides and gets a new
// window when shown again, a modal one ends its loop; nothing more goes to the dead
// window, so the server reports no error.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/win/Painting.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/support/Later.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include "platform/backend/x11/X11Internals.h"

namespace {

class X11LostWindow : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Main = App->CreateForm<TForm>();
        Main->SetCaption("Конфигуратор");
        Main->SetBounds(100, 100, 320, 240);
        Main->OnClose = [this](TObject*, TCloseAction&) { ++MainCloses; };
        Main->Show();
        Pump();
        ErrorsBefore = x11::ErrorsSeen();
    }

    // A form that never lets the user close it, as the wait box.
    TForm* Unclosable(const TRect& Area) {
        auto* f = App->CreateForm<TForm>();
        f->SetBounds(Area.Left, Area.Top, Area.Width(), Area.Height());
        f->OnCloseQuery = [this](TObject*, bool& CanClose) {
            ++Queries;
            CanClose = !Refuse;
        };
        f->OnClose = [this](TObject*, TCloseAction&) { ++Closes; };
        return f;
    }

    unsigned long X(TWinControl* Form) { return Backend->NativeWindow(Form->Handle()); }

    void DestroyFromOutside(unsigned long Window) {
        ASSERT_NE(Window, 0u);
        XDestroyWindow(Dpy, Window);
        Pump();
    }

    // The program goes on working its windows; none of it may reach a dead window.
    void ChangeAndRepaint(TForm* Form) {
        Form->SetCaption("Изменено");
        Form->SetBounds(Form->Left() + 10, Form->Top(), Form->Width() + 20, Form->Height());
        Form->Invalidate();
        Pump();
    }

    TForm* Main = nullptr;
    int MainCloses = 0, Closes = 0, Queries = 0;
    int ErrorsBefore = 0;
    bool Refuse = true;
};

}  // namespace

TEST_F(X11LostWindow, TheMainFormsWindowDestroyedEndsTheProgramThroughItsClose) {
    Main->OnCloseQuery = [this](TObject*, bool& CanClose) {
        ++Queries;
        CanClose = false;
    };
    DestroyFromOutside(X(Main));
    EXPECT_EQ(MainCloses, 1) << "the close runs (the program writes its settings there)";
    EXPECT_EQ(Queries, 0) << "nothing is left to ask from";
    ASSERT_EQ(App->App().MainForm(), static_cast<IFormWindow*>(Main));
    EXPECT_TRUE(App->App().Terminated()) << "the program ends";
    EXPECT_EQ(X(Main), 0u);

    ChangeAndRepaint(Main);
    EXPECT_EQ(X(Main), 0u) << "no new window comes up while the program ends";
    EXPECT_EQ(x11::ErrorsSeen(), ErrorsBefore);
}

TEST_F(X11LostWindow, AnotherFormsWindowDestroyedHidesItAndItsNextShowMakesANewWindow) {
    TForm* box = Unclosable(Bounds(480, 120, 305, 117));
    box->Show();
    Pump();
    const unsigned long old = X(box);
    DestroyFromOutside(old);
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(Queries, 0);
    EXPECT_FALSE(App->App().Terminated());
    EXPECT_EQ(MainCloses, 0);
    EXPECT_TRUE(Main->Visible());
    ChangeAndRepaint(box);
    EXPECT_EQ(X(box), 0u) << "a hidden form has no window";

    box->Show();
    Pump();
    const unsigned long fresh = X(box);
    ASSERT_NE(fresh, 0u);
    EXPECT_NE(fresh, old);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(Dpy, fresh, &a));
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ(ServerGeometry(fresh).Width(), box->ClientWidth());
    if (ToolAtHand("xwd")) {
        EXPECT_EQ(DifferingPixels(box->Handle()), 0);
    }
    EXPECT_EQ(x11::ErrorsSeen(), ErrorsBefore);
}

TEST_F(X11LostWindow, AModalFormsWindowDestroyedEndsItsLoopAsCancelled) {
    TForm* dialog = Unclosable(Bounds(200, 200, 300, 150));
    bool destroyed = false;
    Later(Main, 20, [&] {
        Pump();
        destroyed = X(dialog) != 0;
        if (destroyed) DestroyFromOutside(X(dialog));
    });
    // A loop that did not learn it would wait for ever.
    Later(Main, 1000, [&] {
        Refuse = false;
        dialog->SetModalResult(mrAbort);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    ASSERT_TRUE(destroyed);
    Refuse = true;
    EXPECT_EQ(Queries, 0);
    EXPECT_EQ(Closes, 1);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(IsWindowEnabled(Main->Handle())) << "the windows it held are free again";
    EXPECT_FALSE(App->App().Terminated());
    Pump();
    EXPECT_EQ(x11::ErrorsSeen(), ErrorsBefore);
}
