// Forms: modal showing, closing with the close query and actions, the system menu,
// showing and activation events, placement, and the loading of forms built in code.
#include "platform/ui/Screen.h"
#include "platform/win/SystemMenu.h"
#include "platform/ui/TimerComponent.h"
#include "tests/platform/ui/ControlProbes.h"
#include "tests/support/Later.h"

using namespace probes;

namespace {
// A control that closes its modal form with a result when clicked, as a button does.
class TResultBox : public TBox {
public:
    TResultBox(TComponent* owner, TWinControl* parent, const char* name, TRect r, TModalResult result)
        : TBox(owner, parent, name, r), FResult(result) {}

protected:
    void Click() override {
        TBox::Click();
        // The result is set after the base class has handled the click, so a click handler runs
        // while the form has no result yet. A box that is on no form just does the normal click.
        if (TCustomForm* f = GetParentForm()) f->SetModalResult(FResult);
    }

private:
    TModalResult FResult;
};

// Runs Action once, from the message loop, after Ms of the test clock.
}  // namespace

TEST(Form, ShowModalReturnsTheResultOfTheButtonPressed) {
    HeadlessApp app;
    TForm* main = ShownForm(app);
    auto* dialog = new TForm(main);
    auto* ok = new TResultBox(dialog, dialog, "Ok", Bounds(10, 10, 60, 20), mrOk);
    new TResultBox(dialog, dialog, "Cancel", Bounds(80, 10, 60, 20), mrCancel);
    bool mainDisabled = false;
    // ShowModal does not return until the dialog closes, so the click has to be scheduled
    // beforehand and runs inside the modal loop. That is also the only time at which the main form
    // can be seen disabled.
    Later(dialog, 50, [&] {
        mainDisabled = !IsWindowEnabled(main->Handle());
        app.Click(ok);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(mainDisabled);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    // A form that is already visible cannot be shown modally: Show makes it visible and ShowModal
    // then throws.
    EXPECT_THROW({ dialog->Show(); dialog->ShowModal(); }, EInvalidOperation);
}

TEST(Form, CloseQueryRefusingKeepsTheModalFormOpen) {
    HeadlessApp app;
    TForm* main = ShownForm(app);
    auto* dialog = new TForm(main);
    auto* ok = new TResultBox(dialog, dialog, "Ok", Bounds(10, 10, 60, 20), mrOk);
    int queries = 0;
    // The first query compares 1 > 1 and refuses, the second 2 > 1 and agrees.
    dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    bool openAfterFirst = false;
    // A click every 50 ms: the first is refused, the second closes.
    auto* clicker = new TTimer(dialog);
    clicker->SetInterval(50);
    clicker->OnTimer = [&](TObject*) {
        // On the first tick queries is still 0. On the second it is 1, the refusal has happened,
        // and the dialog must still be there to be clicked again.
        if (queries == 1) openAfterFirst = dialog->Visible();
        app.Click(ok);
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(queries, 2);
}

TEST(Form, CloseActionsDecideWhatClosingDoes) {
    struct Case {
        TCloseAction action;
        bool visible;
        bool freed;
        TWindowState state;
    };
    // For caFree the visible and state columns are not compared; only the destruction is.
    for (const Case& c : {Case{caNone, true, false, wsNormal}, Case{caHide, false, false, wsNormal},
                          Case{caMinimize, true, false, wsMinimized}, Case{caFree, true, true, wsNormal}}) {
        // Declared ahead of the application, because the destroy handler writes to it and may run
        // as late as the application's own end.
        bool destroyed = false;
        HeadlessApp app;
        ShownForm(app);
        auto* second = app.CreateForm<TForm>();
        second->OnDestroy = [&](TObject*) { destroyed = true; };
        second->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
        second->Show();
        second->Close();
        if (!c.freed) {
            EXPECT_EQ(second->Visible(), c.visible) << c.action;
            EXPECT_EQ(second->WindowState(), c.state) << c.action;
        }
        // Close itself must not destroy the form, as its own methods are still running; the
        // freeing waits for the message loop.
        EXPECT_FALSE(destroyed) << "freed only once the queue has run";
        app.RunUntilIdle();
        EXPECT_EQ(destroyed, c.freed) << c.action;
    }
}

// A close handler that shows another window and asks there (a dialog): the form being
// closed is off the screen while the dialog is up, and comes back when the handler keeps
// it open after all. Asked over itself, it stays where the dialog belongs.
TEST(Form, AFormBeingClosedIsOffTheScreenWhileItsHandlerAsksOverAnotherWindow) {
    struct Case {
        bool askOverAnother;
        TCloseAction action;
        bool shownWhileAsked, shownAfter;
    };
    // The rows are: asked over another window and then hidden, so off the screen throughout; asked
    // there but kept open, so it comes back; asked over itself, so visible during the question and
    // hidden afterwards.
    for (const Case& c : {Case{true, caHide, false, false}, Case{true, caNone, false, true},
                          Case{false, caHide, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.askOverAnother << " " << c.action);
        HeadlessApp app;
        TForm* first = ShownForm(app);
        auto* closing = app.CreateForm<TForm>();
        closing->Show();
        auto* dialog = app.CreateForm<TForm>();
        // Starts as the opposite of what is expected, so the check fails if the delayed action
        // never runs.
        bool shownWhileAsked = !c.shownWhileAsked;
        closing->OnClose = [&](TObject*, TCloseAction& Action) {
            // Showing the first form puts another window in front, and the dialog is then asked
            // over that one.
            if (c.askOverAnother) first->Show();
            Later(dialog, 50, [&] {
                shownWhileAsked = IsWindowVisible(closing->Handle()) != FALSE;
                dialog->SetModalResult(mrOk);
            });
            // Returns only once the delayed action has set the result, so the close action is
            // chosen after the question, as in a real handler.
            dialog->ShowModal();
            Action = c.action;
        };
        closing->Close();
        EXPECT_EQ(shownWhileAsked, c.shownWhileAsked);
        EXPECT_EQ(closing->Visible(), c.shownAfter);
        // The property and the window are both checked, since hiding the form for the time of the
        // question could leave the two disagreeing.
        EXPECT_EQ(IsWindowVisible(closing->Handle()) != FALSE, c.shownAfter);
    }
}

TEST(Form, WithoutCloseInTheSystemMenuAltF4DoesNotClose) {
    int closes = 0;
    HeadlessApp app;
    ShownForm(app);
    auto* box = app.CreateForm<TForm>();
    box->Show();
    box->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    HMENU menu = GetSystemMenu(box->Handle(), FALSE);
    // Positions count from 0 and separators count too, so Close is at 6 only in a menu of seven
    // entries. With any other count the deletion below would hit the wrong entry.
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    EXPECT_TRUE(DeleteMenu(menu, 6, MF_BYPOSITION));  // Close, the last command
    app.KeyDown(VK_MENU);
    app.KeyPress(VK_F4);
    app.KeyUp(VK_MENU);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(box->Visible());

    // TRUE discards the changed menu and restores the standard one, so the same keys now close the
    // form. The handler leaves the action as it was given, and the form ends up hidden.
    GetSystemMenu(box->Handle(), TRUE);  // the commands come back
    app.KeyDown(VK_MENU);
    app.KeyPress(VK_F4);
    app.KeyUp(VK_MENU);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(box->Visible());
}

TEST(Form, ClosingTheMainFormEndsTheProgramsLoop) {
    HeadlessApp app;
    TForm* main = ShownForm(app);
    // Run does not return until the program ends, so the closing has to be scheduled before it
    // starts.
    Later(main, 100, [&] { main->Close(); });
    app.App().Run();
    EXPECT_TRUE(app.App().Terminated());
}

TEST(Form, EventsOfShowingActivatingAndHiding) {
    TLog log;
    HeadlessApp app;
    TForm* main = ShownForm(app);
    auto* second = app.CreateForm<TForm>();
    second->OnCreate = [&](TObject*) { log.push_back("Create"); };  // set late: never runs
    second->OnShow = [&](TObject*) { log.push_back("Show"); };
    second->OnActivate = [&](TObject*) { log.push_back("Activate"); };
    second->OnDeactivate = [&](TObject*) { log.push_back("Deactivate"); };
    second->OnHide = [&](TObject*) { log.push_back("Hide"); };
    second->Show();
    EXPECT_EQ(Screen->ActiveForm(), second);
    // The main form is visible already; showing it again brings it to the front and deactivates
    // the second form. That is why Deactivate is logged before Hide and not a second time by
    // hiding.
    main->Show();
    second->Hide();
    EXPECT_EQ(log, (TLog{"Show", "Activate", "Deactivate", "Hide"}));
    EXPECT_EQ(Screen->ActiveForm(), main);
}

// A modal form hidden while active loses the activation; shown again it is activated
// afresh and gives the focus back to its active control, whichever that is.
TEST(Form, AFormShownAgainIsActivatedAfreshAndFocusesItsActiveControl) {
    TLog log;
    HeadlessApp app;
    TForm* main = ShownForm(app);
    auto* dialog = new TForm(main);
    std::vector<TBox*> boxes;
    for (int i = 0; i < 2; ++i) {
        boxes.push_back(new TBox(dialog, dialog, i == 0 ? "B0" : "B1", Bounds(10 + 90 * i, 10, 80, 40)));
        boxes.back()->SetTabStop(true);
    }
    dialog->OnActivate = [&](TObject*) { log.push_back("Activate"); };
    dialog->OnDeactivate = [&](TObject*) { log.push_back("Deactivate"); };
    // Each round leaves its box as the active control for the next: the second round must open on
    // B1 and the third on B0. Changing the box every time rules out a form that merely focuses its
    // first control.
    for (TBox* last : {boxes[1], boxes[0], boxes[1]}) {
        SCOPED_TRACE(last->Name());
        HWND focusedAtShow = nullptr;
        Later(dialog, 20, [&] {
            // Read before the next line moves the focus, so it holds what showing the form alone
            // has focused.
            focusedAtShow = GetFocus();
            app.Focus(last);  // the active control once the dialog is closed
            dialog->SetModalResult(mrOk);
        });
        // Must be read before ShowModal, because the delayed action changes the active control. It
        // may be null in the first round, when nothing has been focused yet, and the comparison is
        // then skipped.
        TWinControl* active = dialog->ActiveControl();
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        if (active != nullptr) {
            EXPECT_EQ(focusedAtShow, active->Handle()) << "shown again with the focus lost";
        }
        EXPECT_FALSE(dialog->Active());
        EXPECT_EQ(GetActiveWindow(), main->Handle());
    }
    EXPECT_EQ(log, (TLog{"Activate", "Deactivate", "Activate", "Deactivate", "Activate", "Deactivate"}));
}

TEST(Form, AnErrorOfTheShowOrHideHandlerGoesToTheErrorBoxAndTheFormStillShowsAndHides) {
    HeadlessApp app;
    TForm* main = ShownForm(app);
    app.App().SetTitle("Программа");
    auto* dialog = new TForm(main);
    auto* ok = new TResultBox(dialog, dialog, "Ok", Bounds(10, 10, 60, 20), mrOk);
    dialog->OnShow = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    dialog->OnHide = [](TObject*) { throw EConvertError("hidden"); };
    // The answers are queued in the order the boxes appear: the error of showing, then that of
    // hiding. The exception texts have no full stop; the error box adds one.
    app.AnswerNextBox(IDOK, "'x' is not a valid integer value.");
    app.AnswerNextBox(IDOK, "hidden.");
    bool shown = false;
    Later(dialog, 20, [&] {
        // Checks the window as well as the property: the handler's exception must not leave the
        // form marked visible without being on the screen.
        shown = dialog->Visible() && IsWindowVisible(dialog->Handle());
        app.Click(ok);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dialog->Visible());
    ASSERT_EQ(app.Boxes().size(), 2u);
    EXPECT_EQ(app.Boxes()[0].Caption, "Программа");
    EXPECT_EQ(app.Boxes()[0].Icon(), UINT{MB_ICONSTOP});
    // Nothing of the failed handler sticks: the form shows modally again.
    dialog->OnShow = nullptr;
    dialog->OnHide = nullptr;
    Later(dialog, 20, [&] { app.Click(ok); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
}

TEST(Form, ScreenCentreAndStayOnTop) {
    HeadlessApp app;
    ShownForm(app);
    auto* box = app.CreateForm<TForm>();
    box->SetBounds(0, 0, 305, 117);
    box->SetPosition(poScreenCenter);
    box->SetFormStyle(fsStayOnTop);
    box->SetBorderStyle(bsToolWindow);
    box->Show();
    TRect area = Screen->WorkAreaRect();
    // Centring is relative to the work area, whose origin need not be 0, and the division drops
    // the remainder. In an area 1024 wide starting at 0 the left edge is (1024 - 305) / 2 = 359.
    EXPECT_EQ(box->Left(), area.Left + (area.Width() - 305) / 2);
    EXPECT_EQ(box->Top(), area.Top + (area.Height() - 117) / 2);
    EXPECT_TRUE(GetWindowLongPtr(box->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtr(box->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // The width of the client area is set here, not that of the window, so 305 must come back
    // exactly whatever the frame adds.
    box->SetClientWidth(305);
    EXPECT_EQ(box->ClientWidth(), 305);
}

namespace {
// A control that records the loading state it sees and hooks its owner form's resize
// event in Loaded, keeping the handler that was there.
class TLoadProbe : public TSpot {
public:
    TLoadProbe(TComponent* owner, TWinControl* parent, TLog* log, const char* name = "Probe")
        : TSpot(owner, parent, name, Bounds(0, 0, 10, 10)), FLog(log) {
        FLog->push_back(ComponentState().contains(csLoading) ? "ctor loading" : "ctor");
    }
    void Loaded() override {
        TSpot::Loaded();
        FLog->push_back("Loaded");
        // The cast needs the owner to be a TForm, so a probe must be owned by its form even when
        // its parent is a panel.
        auto* form = static_cast<TForm*>(Owner());
        // The form's handler is saved before it is replaced, and the new one calls it after
        // logging. Without this the form's own resize handling would be lost.
        FWrapped = form->OnResize;
        form->OnResize = [this](TObject* s) {
            FLog->push_back("probe resize");
            if (FWrapped) FWrapped(s);
        };
    }

private:
    TLog* FLog;
    TNotifyEvent FWrapped;
};

class TLoadForm : public TForm {
public:
    explicit TLoadForm(TComponent* owner) : TForm(owner) {
        SetName("LoadForm");
        // Set before loading ends, so that the probe's Loaded finds a handler to wrap; set later,
        // it would overwrite the probe's hook.
        OnResize = [this](TObject*) { Log.push_back("form resize"); };
        // Components made between BeginLoading and EndLoading see csLoading in their constructors,
        // and get their Loaded call when loading ends.
        BeginLoading();
        auto* panel = new TBox(this, this, "Panel", Bounds(0, 0, 100, 100));
        new TLoadProbe(this, panel, &Log);
        EndLoading();
    }
    TLog Log;
};
}  // namespace

TEST(Form, CodeBuiltFormsLoadTheirComponentsOnce) {
    HeadlessApp app;
    auto* form = app.CreateForm<TLoadForm>();
    EXPECT_EQ(form->Log, (TLog{"ctor loading", "Loaded"}));
    EXPECT_FALSE(form->FindComponent("Probe")->ComponentState().contains(csLoading));
    form->Show();
    // Showing may resize the form as well; only the entries of the change of width are wanted.
    form->Log.clear();
    form->SetWidth(form->Width() + 50);
    // The probe hooked itself in last, so it runs first and then calls the form's handler.
    EXPECT_EQ(form->Log, (TLog{"probe resize", "form resize"}));
    // A control made after loading gets no Loaded.
    form->Log.clear();
    new TLoadProbe(form, form, &form->Log, "Late");
    EXPECT_EQ(form->Log, (TLog{"ctor"}));
}
