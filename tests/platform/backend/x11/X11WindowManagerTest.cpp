// The program's windows under a real window manager (openbox) and the keyboard around
// it: a box or a form shown from a window stays above that window when the user clicks
// the window's caption; Alt is up again after the window manager's Alt+F4 closed a
// window; keys released while another client held the keyboard are up when the focus
// comes back; a quick Shift+F5 reaches the key-up with Shift held.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool HasState(Display* Dpy, unsigned long Window, const char* State) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(Dpy, Window, XInternAtom(Dpy, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &items, &after, &data) == Success &&
        data != nullptr) {
        const Atom wanted = XInternAtom(Dpy, State, False);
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

unsigned long TransientFor(Display* Dpy, unsigned long Window) {
    ::Window owner = 0;
    return XGetTransientForHint(Dpy, Window, &owner) ? owner : 0;
}

class X11WindowManager : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!ToolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        Manager = std::make_unique<TWindowManager>(Dpy);
        if (!Manager->Why.empty()) GTEST_SKIP() << Manager->Why;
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
    void TearDown() override {
        Manager.reset();  // before the test's connection closes
        X11Test::TearDown();
    }

    unsigned long X(TWinControl* Form) { return Backend->NativeWindow(Form->Handle()); }
    // Input through the window manager: once xdotool has ended, the window manager has
    // handled it, and then the program what the window manager asked of it.
    void ThroughManager(const std::vector<std::string>& Args) {
        SCOPED_TRACE("xdotool " + Args.front() + " " + Args.back());
        Xdotool(Args);
        // Twice: what the program did in answer may make the window manager act again
        // (a window withdrawn hands the focus on).
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(Manager->Sync()) << "the window manager does not answer";
            Pump();
        }
    }
    // A click on the caption the window manager drew over the form.
    void ClickCaption(TWinControl* Form) {
        const TRect client = ServerGeometry(X(Form));
        ThroughManager({"mousemove", std::to_string(client.Left + 60), std::to_string(client.Top - 8), "click", "1"});
    }

    std::unique_ptr<TWindowManager> Manager;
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
    if (!ToolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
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
    if (!ToolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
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
