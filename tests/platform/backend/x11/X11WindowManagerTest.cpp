// The program's windows under a real window manager (openbox) and the keyboard around
// it: a box or a form shown from a window stays above that window when the user clicks
// the window's caption; a box of a modal window is that window's, which stays modal; a
// window closed before a box is off the screen, and no other window covers the box; Alt
// is up again after the window manager's Alt+F4 closed a window; keys released while
// another client held the keyboard are up when the focus comes back; a quick Shift+F5
// reaches the key-up with Shift held; a window the window manager maximised stays
// maximised when it is hidden and shown again; the frame offers only the buttons the
// form has; a click into an edit of a dialog takes the keyboard on every showing; a
// disabled window stays open when the window manager closes it.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMenu.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Whether a window's list of atoms (its state, the actions its frame allows) holds one.
bool HasAtom(Display* Dpy, unsigned long Window, const char* Property, const char* Name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(Dpy, Window, XInternAtom(Dpy, Property, False), 0, 64, False, XA_ATOM, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
        const Atom wanted = XInternAtom(Dpy, Name, False);
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) found = found || atoms[i] == wanted;
    }
    if (data != nullptr) XFree(data);
    return found;
}

// A window's pixels as the server holds them (0x00RRGGBB).
bool ReadBack(Display* Dpy, unsigned long Window, TCapture* Capture) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(Dpy, Window, &a) || a.map_state != IsViewable) return false;
    XImage* image = XGetImage(Dpy, Window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    Capture->Width = a.width;
    Capture->Height = a.height;
    Capture->Pixels.clear();
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) Capture->Pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

bool HasState(Display* Dpy, unsigned long Window, const char* State) {
    return HasAtom(Dpy, Window, "_NET_WM_STATE", State);
}

// The functions and decorations a window's Motif hints offer, -1 for the ones not given.
std::pair<long, long> MotifHints(Display* Dpy, unsigned long Window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::pair<long, long> offered{-1, -1};
    const Atom hints = XInternAtom(Dpy, "_MOTIF_WM_HINTS", False);
    if (XGetWindowProperty(Dpy, Window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && count >= 3) {
        const long* v = reinterpret_cast<const long*>(data);
        if (v[0] & 1) offered.first = v[1];
        if (v[0] & 2) offered.second = v[2];
    }
    if (data != nullptr) XFree(data);
    return offered;
}

unsigned long TransientFor(Display* Dpy, unsigned long Window) {
    ::Window owner = 0;
    return XGetTransientForHint(Dpy, Window, &owner) ? owner : 0;
}

// Where the window manager lists a window among its clients (List: "_NET_CLIENT_LIST",
// or "_NET_CLIENT_LIST_STACKING", bottom first); -1 when it does not list it.
int ClientIndex(Display* Dpy, unsigned long Window, const char* List) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    int index = -1;
    if (XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), XInternAtom(Dpy, List, False), 0, 4096, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* windows = reinterpret_cast<const ::Window*>(data);
        for (unsigned long i = 0; i < items; ++i)
            if (windows[i] == Window) index = static_cast<int>(i);
    }
    if (data != nullptr) XFree(data);
    return index;
}

// Whether the window manager stacks one client above another.
bool ClientAbove(Display* Dpy, unsigned long Upper, unsigned long Lower) {
    const int upper = ClientIndex(Dpy, Upper, "_NET_CLIENT_LIST_STACKING");
    const int lower = ClientIndex(Dpy, Lower, "_NET_CLIENT_LIST_STACKING");
    return upper >= 0 && lower >= 0 && upper > lower && StackedAbove(Dpy, Upper, Lower);
}

// For as long as this lives the boxes show on the screen instead of going to the driver.
struct TBoxesOnScreen {
    TMessageBoxPresenter Driver = SetMessageBoxPresenter(nullptr);
    ~TBoxesOnScreen() { SetMessageBoxPresenter(std::move(Driver)); }
};

class X11WindowManager : public X11ManagedTest {
protected:
    void SetUp() override {
        X11ManagedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Caller = App->CreateForm<TForm>();
        Caller->SetCaption("Настройки связи");
        Caller->SetBounds(40, 60, 500, 400);
        Edit = new TEdit(Caller);
        Edit->SetParent(Caller);
        Edit->SetBounds(10, 10, 200, 24);
        Caller->Show();
        Edit->SetFocus();
        Pump();
    }

    // What a pager or the frame's maximise button asks of the window manager.
    void AskManagerToMaximize(TWinControl* Form, bool On) {
        AskManager(X(Form), "_NET_WM_STATE",
                   {On ? 1 : 0, static_cast<long>(XInternAtom(Dpy, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                    static_cast<long>(XInternAtom(Dpy, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
    }
    // What Alt+Tab or a task bar asks of the window manager: activate the window.
    void AskManagerToActivate(unsigned long Window) {
        AskManager(Window, "_NET_ACTIVE_WINDOW", {2, CurrentTime});  // 2: from a pager, the user's own choice
    }
    // A click on the caption the window manager drew over the form.
    void ClickCaption(TWinControl* Form) {
        const TRect client = ServerGeometry(X(Form));
        ThroughManager({"mousemove", std::to_string(client.Left + 60), std::to_string(client.Top - 8), "click", "1"});
    }

    TForm* Caller = nullptr;
    TEdit* Edit = nullptr;
};

}  // namespace

TEST_F(X11WindowManager, AltIsUpAfterTheManagersAltF4ClosedAWindow) {
    Edit->SetText("abc");
    Edit->SetSelStart(0);
    auto* second = App->CreateForm<TForm>();
    second->SetCaption("Клиент");
    second->SetBounds(300, 300, 300, 200);
    second->Show();
    ThroughManager({"sleep", "0"});
    ClickCaption(second);
    ASSERT_EQ(GetActiveWindow(), second->Handle());

    ThroughManager({"key", "alt+F4"});
    EXPECT_FALSE(second->Visible()) << "the window manager's Alt+F4 closed the window";
    ASSERT_EQ(GetActiveWindow(), Caller->Handle());
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);

    // Typing reaches the edit of the window the focus went back to.
    Xdotool({"key", "End", "BackSpace"});
    Xdotool({"type", "--delay", "0", "x"});
    EXPECT_EQ(Edit->Text(), "abx");
}

TEST_F(X11WindowManager, ABoxStaysAboveTheWindowItCameFromWhenThatWindowIsClicked) {
    bool transient = false, modal = false, above = false;
    Later(Caller, 20, [&] {
        Pump();
        const unsigned long box = Backend->NativeWindow(GetActiveWindow());
        ASSERT_NE(box, X(Caller));
        transient = TransientFor(Dpy, box) == X(Caller);
        modal = HasState(Dpy, box, "_NET_WM_STATE_MODAL");
        ClickCaption(Caller);
        above = StackedAbove(Dpy, box, X(Caller));
        RunTool({"xwd", "-silent", "-root", "-out", SnapshotPath("x11-box-above-owner.xwd")});
        Xdotool({"key", "Return"});
    });
    TMessageBoxRequest r;
    r.Owner = Caller->Handle();
    r.Text = "Нет связи с устройством";
    r.Caption = "Конфигуратор КВР - ЗУВ - Ярен-М";
    EXPECT_EQ(ShowMessageBoxForm(r), IDOK);
    EXPECT_TRUE(transient) << "the box is transient for the window it came from";
    EXPECT_TRUE(modal) << "the box is modal";
    EXPECT_TRUE(above) << "a click on the owner's caption leaves the box above it";

    // A window shown from another (not modally) stays above it too, and is no modal one.
    auto* second = App->CreateForm<TForm>();
    second->SetCaption("Клиент");
    second->SetBounds(300, 300, 300, 200);
    second->Show();
    Pump();
    EXPECT_EQ(TransientFor(Dpy, X(second)), X(Caller));
    EXPECT_FALSE(HasState(Dpy, X(second), "_NET_WM_STATE_MODAL"));
    ClickCaption(Caller);
    EXPECT_TRUE(StackedAbove(Dpy, X(second), X(Caller)));
}

// A modal window that works (disabled behind its wait box, then enabled again as the box
// goes) and then shows a box: the box is its own, above it, and the window stays modal.
TEST_F(X11WindowManager, ABoxOfAModalWindowBelongsToItAndTheWindowStaysModal) {
    TBoxesOnScreen boxes;
    auto* modal = App->CreateForm<TForm>();
    modal->SetCaption("Калибровка");
    modal->SetBorderStyle(bsDialog);
    modal->SetBounds(120, 140, 420, 300);
    auto* wait = App->CreateForm<TForm>();
    wait->SetBorderStyle(bsToolWindow);
    wait->SetFormStyle(fsStayOnTop);
    wait->SetBounds(180, 200, 300, 100);

    bool modalAtFirst = false, stillModal = false, aboveAfterClick = false, aboveAfterRaise = false;
    unsigned long box = 0, boxOwner = 0, modalOwner = 0;
    int answer = 0;
    Later(modal, 20, [&] {
        ThroughManager({"sleep", "0"});
        modalAtFirst = HasState(Dpy, X(modal), "_NET_WM_STATE_MODAL") && TransientFor(Dpy, X(modal)) == X(Caller);
        modal->SetEnabled(false);
        wait->Show();
        ThroughManager({"sleep", "0"});
        modal->SetEnabled(true);
        wait->Hide();
        Later(modal, 20, [&] {
            ThroughManager({"sleep", "0"});
            box = Backend->NativeWindow(GetActiveWindow());
            boxOwner = TransientFor(Dpy, box);
            stillModal = HasState(Dpy, X(modal), "_NET_WM_STATE_MODAL");
            modalOwner = TransientFor(Dpy, X(modal));
            ClickCaption(modal);
            aboveAfterClick = ClientAbove(Dpy, box, X(modal));
            XRaiseWindow(Dpy, X(modal));
            XSync(Dpy, False);
            ThroughManager({"sleep", "0"});
            aboveAfterRaise = ClientAbove(Dpy, box, X(modal));
            RunTool({"xwd", "-silent", "-root", "-out", SnapshotPath("x11-box-of-modal-window.xwd")});
            Xdotool({"key", "Return"});
        });
        answer = Application->MessageBox(" Пароль верен! Доступ к поправочным коэффициентам открыт. ", "Доступ",
                                         MB_ICONINFORMATION);
        modal->SetModalResult(mrOk);
    });
    EXPECT_EQ(modal->ShowModal(), mrOk);
    EXPECT_TRUE(modalAtFirst) << "the modal window is modal, above the window it came from";
    ASSERT_NE(box, 0u);
    EXPECT_NE(box, X(modal));
    EXPECT_EQ(boxOwner, X(modal)) << "the box belongs to the modal window, not to " << boxOwner;
    EXPECT_TRUE(stillModal) << "the modal window stays modal while its box is up";
    EXPECT_EQ(modalOwner, X(Caller));
    EXPECT_TRUE(aboveAfterClick) << "a click on the modal window's caption leaves its box above it";
    EXPECT_TRUE(aboveAfterRaise) << "a raise of the modal window leaves its box above it";
    EXPECT_EQ(answer, IDOK);
}

// A window whose close handler shows another window and asks there: the closed window is
// off the screen before the box comes, and a window of the program the user brings up
// meanwhile hands the activation back to the box, which comes above it.
TEST_F(X11WindowManager, AClosedWindowIsOffTheScreenBeforeABoxAndNoOtherWindowCoversTheBox) {
    // As the program starts: the main window (the application's main form) hidden, the
    // connection window up, and another window of the program beside it.
    TBoxesOnScreen boxes;
    TForm* mainForm = Caller;
    mainForm->SetCaption("Конфигуратор КВР - ЗУВ - Ярен-М");
    mainForm->Hide();
    auto* closing = App->CreateForm<TForm>();
    closing->SetCaption("Настройки связи");
    closing->SetBounds(60, 60, 500, 400);
    closing->Show();
    auto* other = App->CreateForm<TForm>();
    other->SetCaption("Клиент");
    other->SetBounds(420, 320, 400, 300);
    other->Show();
    ThroughManager({"sleep", "0"});
    ClickCaption(closing);
    ASSERT_EQ(GetActiveWindow(), closing->Handle());

    bool closedMapped = true, closedListed = true, boxActive = false, boxAbove = false;
    unsigned long box = 0, boxOwner = 0;
    int answer = 0;
    closing->OnClose = [&](TObject*, TCloseAction&) {
        mainForm->Show();
        Later(mainForm, 20, [&] {
            ThroughManager({"sleep", "0"});
            box = Backend->NativeWindow(GetActiveWindow());
            boxOwner = TransientFor(Dpy, box);
            XWindowAttributes a;
            closedMapped = XGetWindowAttributes(Dpy, X(closing), &a) && a.map_state != IsUnmapped;
            closedListed = ClientIndex(Dpy, X(closing), "_NET_CLIENT_LIST") >= 0;
            AskManagerToActivate(X(other));
            boxActive = Backend->NativeWindow(GetActiveWindow()) == box;
            boxAbove = ClientAbove(Dpy, box, X(other));
            RunTool({"xwd", "-silent", "-root", "-out", SnapshotPath("x11-box-after-window-closed.xwd")});
            Xdotool({"key", "Return"});
        });
        answer = Application->MessageBox("Выйти из программы?", "Конфигуратор КВР - ЗУВ - Ярен-М",
                                         MB_YESNO | MB_ICONWARNING);
    };
    SendCloseRequest(X(closing));
    ThroughManager({"sleep", "0"});
    ASSERT_NE(box, 0u) << "the box came";
    EXPECT_FALSE(closedMapped) << "the closed window is unmapped while the box is up";
    EXPECT_FALSE(closedListed) << "the window manager no longer lists the closed window";
    EXPECT_EQ(boxOwner, X(mainForm));
    EXPECT_TRUE(boxActive) << "the other window hands the activation back to the box";
    EXPECT_TRUE(boxAbove) << "the box comes above the window the user brought up";
    EXPECT_EQ(answer, IDYES);
    EXPECT_FALSE(closing->Visible());
}

// A dialog shown again, whichever control it left active (the address field, closed
// with Enter; the OK button, clicked), has the focus there, and a click into the address
// field gives it the keyboard.
TEST_F(X11WindowManager, AClickIntoAnEditTakesTheKeyboardOnEveryShowingOfADialog) {
    auto* dialog = App->CreateForm<TForm>();
    dialog->SetCaption("Ввод адреса");
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBounds(160, 180, 300, 140);
    auto* address = new TEdit(dialog);
    address->SetParent(dialog);
    address->SetBounds(10, 10, 150, 24);
    auto* port = new TEdit(dialog);
    port->SetParent(dialog);
    port->SetBounds(170, 10, 100, 24);
    auto* ok = new TButton(dialog);
    ok->SetParent(dialog);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    ok->SetBounds(110, 70, 75, 25);
    for (const bool closeWithEnter : {true, false, true, false}) {
        SCOPED_TRACE(closeWithEnter ? "closed with Enter" : "closed with a click on OK");
        address->SetText("");
        TWinControl* active = dialog->ActiveControl();
        HWND focusedAtShow = nullptr;
        String typed = "?";
        Later(dialog, 20, [&] {
            ThroughManager({"sleep", "0"});
            focusedAtShow = GetFocus();
            const std::string id = std::to_string(X(dialog));
            ThroughManager({"mousemove", "--window", id, "40", "22", "click", "1"});
            Xdotool({"type", "--delay", "0", "3"});
            typed = address->Text();
            if (closeWithEnter) Xdotool({"key", "Return"});
            else ThroughManager({"mousemove", "--window", id, "140", "82", "click", "1"});
            if (dialog->ModalResult() == mrNone) {
                ADD_FAILURE() << "the dialog did not close";
                dialog->SetModalResult(mrCancel);
            }
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(typed, "3") << "the click gave the address field the keyboard";
        if (active != nullptr) {
            EXPECT_EQ(focusedAtShow, active->Handle()) << "shown again, the dialog focuses its active control";
        }
    }
}

// A window disabled while it waits (for its wait box, say) ignores the window manager's
// close command as it ignores input; enabled again, it closes.
TEST_F(X11WindowManager, ADisabledWindowStaysOpenWhenTheManagerClosesIt) {
    auto* form = App->CreateForm<TForm>();
    form->SetCaption("Калибровка");
    form->SetBounds(200, 200, 360, 240);
    form->Show();
    ThroughManager({"sleep", "0"});
    form->SetEnabled(false);
    AskManagerToClose(form);
    EXPECT_TRUE(form->Visible());
    XWindowAttributes a;
    EXPECT_TRUE(XGetWindowAttributes(Dpy, X(form), &a) && a.map_state == IsViewable);

    form->SetEnabled(true);
    AskManagerToClose(form);
    EXPECT_FALSE(form->Visible());
}

TEST_F(X11WindowManager, AWindowMaximisedByTheManagerStaysMaximisedWhenShownAgain) {
    const TRect normal = ServerGeometry(X(Caller));
    AskManagerToMaximize(Caller, true);
    ASSERT_TRUE(HasState(Dpy, X(Caller), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(Caller->WindowState(), wsMaximized);
    EXPECT_TRUE(IsZoomed(Caller->Handle()));
    const TRect maximized = ServerGeometry(X(Caller));
    ASSERT_GT(maximized.Width(), normal.Width());
    EXPECT_EQ(Caller->ClientWidth(), maximized.Width()) << "the form keeps the size the manager gave it";

    // Hidden while another window is shown, then shown again: still maximised.
    Caller->Hide();
    ThroughManager({"sleep", "0"});
    const Atom wmState = XInternAtom(Dpy, "WM_STATE", False);
    auto managed = [&] {
        int count = 0;
        Atom* props = XListProperties(Dpy, X(Caller), &count);
        const bool found = props != nullptr && std::find(props, props + count, wmState) != props + count;
        if (props != nullptr) XFree(props);
        return found;
    };
    for (int round = 0; round < 50 && managed(); ++round) ThroughManager({"sleep", "0"});
    ASSERT_FALSE(managed()) << "the window manager let the hidden window go";
    Caller->Show();
    ThroughManager({"sleep", "0"});
    EXPECT_TRUE(HasState(Dpy, X(Caller), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_TRUE(HasState(Dpy, X(Caller), "_NET_WM_STATE_MAXIMIZED_HORZ"));
    EXPECT_EQ(ServerGeometry(X(Caller)), maximized);
    EXPECT_EQ(Caller->WindowState(), wsMaximized);

    // Restored by the manager: the form is a normal one again, of its old size.
    AskManagerToMaximize(Caller, false);
    EXPECT_FALSE(HasState(Dpy, X(Caller), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(Caller->WindowState(), wsNormal);
    EXPECT_FALSE(IsZoomed(Caller->Handle()));
    EXPECT_EQ(ServerGeometry(X(Caller)).Width(), normal.Width());
    EXPECT_EQ(Caller->ClientWidth(), normal.Width());
}

TEST_F(X11WindowManager, TheFrameOffersOnlyTheButtonsTheFormHas) {
    struct TCase {
        const char* Name;
        TFormBorderStyle Style;
        bool DropClose;
        bool Minimize, Maximize, Resize, Close;
    };
    const TCase cases[] = {
        {"sizeable", bsSizeable, false, true, true, true, true},
        {"dialog", bsDialog, false, false, false, false, true},
        {"tool window without Close", bsToolWindow, true, false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = App->CreateForm<TForm>();
        form->SetBorderStyle(c.Style);
        form->SetBounds(300, 300, 300, 200);
        if (c.DropClose) DeleteMenu(GetSystemMenu(form->Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
        form->Show();
        ThroughManager({"sleep", "0"});
        // What the frame is asked for (the Motif hints: minimise 8 and 32, maximise 16 and
        // 64, resize 2 and 4, close 32 among the functions; none at all for everything)...
        const auto [functions, decorations] = MotifHints(Dpy, X(form));
        auto offers = [&](long Function, long Decoration) {
            return (functions == -1 || (functions & Function) != 0) &&
                   (Decoration == 0 || decorations == -1 || (decorations & Decoration) != 0);
        };
        EXPECT_EQ(offers(8, 32), c.Minimize);
        EXPECT_EQ(offers(16, 64), c.Maximize);
        EXPECT_EQ(offers(2, 4), c.Resize);
        EXPECT_EQ(offers(32, 0), c.Close);
        // ... and what this window manager makes of it.
        auto allows = [&](const char* Action) { return HasAtom(Dpy, X(form), "_NET_WM_ALLOWED_ACTIONS", Action); };
        EXPECT_EQ(allows("_NET_WM_ACTION_MAXIMIZE_HORZ"), c.Maximize);
        EXPECT_EQ(allows("_NET_WM_ACTION_RESIZE"), c.Resize);
        if (c.Style == bsDialog) {
            EXPECT_TRUE(HasAtom(Dpy, X(form), "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
            EXPECT_EQ(TransientFor(Dpy, X(form)), X(Caller));
        }
        form->Hide();
        Pump();
    }
}

namespace {

// An edit on a small form, neither shown yet.
template <class TApp>
TEdit* EditOnAForm(TApp& App) {
    auto* form = App.template CreateForm<TForm>();
    form->SetBounds(60, 60, 300, 120);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 200, 24);
    return edit;
}

} // namespace

// No window manager here: the test's own connection takes the keyboard as the window
// manager's Alt+F4 does, and Alt comes up while it holds it.
TEST_F(X11Test, AKeyReleasedWhileAnotherClientHeldTheKeyboardIsUpWhenTheFocusComesBack) {
    REQUIRE_TOOL("xdotool");
    TEdit* edit = EditOnAForm(*App);
    TForm* form = static_cast<TForm*>(edit->Owner());
    form->Show();
    edit->SetFocus();
    edit->SetText("abc");
    edit->SetSelStart(0);
    Pump();

    Xdotool({"keydown", "alt"});
    ASSERT_LT(GetAsyncKeyState(VK_MENU), 0);
    ASSERT_EQ(XGrabKeyboard(Dpy, DefaultRootWindow(Dpy), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(Dpy, False);
    Xdotool({"keyup", "alt"});
    XUngrabKeyboard(Dpy, CurrentTime);
    XSync(Dpy, False);
    Pump();
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);

    Xdotool({"key", "End", "BackSpace"});
    Xdotool({"type", "--delay", "0", "x"});
    EXPECT_EQ(edit->Text(), "abx");
}

// The key state follows the messages as they are taken from the queue, not the keyboard:
// F5 released before Shift comes up with Shift held however quickly the keys came.
TEST_F(X11Test, AQuickShiftF5ReachesTheKeyUpWithShiftHeld) {
    REQUIRE_TOOL("xdotool");
    TEdit* edit = EditOnAForm(*App);
    TForm* form = static_cast<TForm*>(edit->Owner());
    std::vector<std::pair<Word, bool>> ups;
    edit->OnKeyUp = [&](TObject*, Word& Key, TShiftState Shift) { ups.emplace_back(Key, Shift.contains(ssShift)); };
    form->Show();
    edit->SetFocus();
    Pump();
    // All four events reach the server before the program handles the first.
    Xdotool({"keydown", "shift", "keydown", "F5", "keyup", "F5", "keyup", "shift"});
    auto f5 = std::find_if(ups.begin(), ups.end(), [](const auto& u) { return u.first == VK_F5; });
    ASSERT_NE(f5, ups.end());
    EXPECT_TRUE(f5->second) << "Shift was down when F5 came up";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "and is up after its own key-up";
}

TEST_F(X11WindowManager, AWindowShownAndThenLeftWhileTheProgramWorksShowsWhatItPainted) {
    // A wait box, shown with one pass of the loop before a long piece of work.
    auto* box = App->CreateForm<TForm>();
    box->SetBorderStyle(bsToolWindow);
    box->SetFormStyle(fsStayOnTop);
    box->SetPosition(poScreenCenter);
    box->SetClientWidth(305);
    box->SetClientHeight(117);
    auto* text = new TLabel(box);
    text->SetParent(box);
    text->SetAutoSize(false);
    text->SetAlignment(taCenter);
    text->SetLayout(tlCenter);
    text->Font()->SetHeight(-16);
    text->SetBounds(0, 0, 305, 80);
    text->SetCaption("Пожалуйста ждите...");
    box->Show();
    App->App().ProcessMessages();

    // Busy from here on: the window manager maps the box while the program does not look.
    ASSERT_TRUE(Manager->Sync());
    const TPixelSurface* painted = WindowSurface(box->Handle());
    ASSERT_NE(painted, nullptr);
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < painted->Width; ++x) ink += (painted->Pixels[y * painted->Width + x] & 0xFFFFFF) == 0;
    EXPECT_GT(ink, 100) << "the box painted its text";
    TCapture shown;
    ASSERT_TRUE(ReadBack(Dpy, X(box), &shown));
    EXPECT_EQ(Differences(*painted, shown), 0) << "the server shows what the box painted";
}
