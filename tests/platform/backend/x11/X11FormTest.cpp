// Forms of the control framework in real windows: the same pixels as headless, aligned
// controls following a resize by the user, size limits for the window manager, the close
// request going through the close query and the system menu, typing and clicking.
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/UnicodeWindows.h"
#include "tests/platform/backend/x11/X11Fixture.h"
#include "tests/platform/ui/ControlProbes.h"

// Xlib comes last: its macros (None, Bool, KeyPress...) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace probes;

namespace {

// A form with a bar along the top, a column on the left and a body filling the rest, as
// the program's windows are laid out.
struct TLaidOutForm {
    TForm* Form;
    TBox *Top, *Left, *Body;
};

TLaidOutForm MakeLaidOutForm(HeadlessApp& app) {
    TLaidOutForm f;
    f.Form = app.CreateForm<TForm>();
    f.Form->SetName("Main");
    f.Form->SetCaption("Прибор");
    f.Form->SetBounds(100, 100, 320, 240);
    f.Top = new TBox(f.Form, f.Form, "Top", Bounds(0, 0, 10, 30), clRed);
    f.Top->Fill = clRed;
    f.Top->SetAlign(alTop);
    f.Left = new TBox(f.Form, f.Form, "Left", Bounds(0, 0, 60, 10), clGreen);
    f.Left->Fill = clGreen;
    f.Left->SetAlign(alLeft);
    f.Body = new TBox(f.Form, f.Form, "Body", Bounds(0, 0, 10, 10), clWhite);
    f.Body->Fill = clNavy;
    f.Body->SetAlign(alClient);
    f.Form->Show();
    return f;
}

// A small dialog: an edit for a name and a button that takes it.
struct TNameForm {
    TForm* Form;
    TEdit* Edit;
    TButton* Button;
};

TNameForm MakeNameForm(HeadlessApp& app) {
    TNameForm f;
    f.Form = app.CreateForm<TForm>();
    f.Form->SetCaption("Имя прибора");
    f.Form->SetBounds(200, 150, 300, 110);
    f.Edit = new TEdit(f.Form);
    f.Edit->SetBounds(10, 10, 180, 24);
    f.Edit->SetParent(f.Form);
    f.Button = new TButton(f.Form);
    f.Button->SetCaption("Записать");
    f.Button->SetBounds(200, 10, 80, 25);
    f.Button->SetParent(f.Form);
    f.Form->Show();
    f.Edit->SetFocus();
    return f;
}

}  // namespace

TEST_F(X11Test, AnEditAndAButtonLookAsHeadlessTakeCyrillicAndClickAndTheFormClosesThroughItsQuery) {
    REQUIRE_TOOL("xwd");
    REQUIRE_TOOL("xdotool");
    SetDisplayBackend(nullptr);
    TPixelSurface headless;
    {
        TNameForm f = MakeNameForm(*App);
        App->RunUntilIdle();
        headless = *WindowSurface(f.Form->Handle());
        delete f.Form;
    }
    SetDisplayBackend(Backend.get());
    TNameForm f = MakeNameForm(*App);
    Pump();
    TCapture shown;
    ASSERT_TRUE(CaptureWindow(Backend->NativeWindow(f.Form->Handle()), &shown));
    EXPECT_EQ(Differences(headless, shown), 0);

    {
        TRussianKeys russian(Dpy);
        Xdotool({"type", "--delay", "0", reinterpret_cast<const char*>(u8"Прибор")});
    }
    EXPECT_EQ(f.Edit->Text(), "Прибор");
    String taken;
    f.Button->OnClick = [&](TObject*) { taken = f.Edit->Text(); };
    const std::string id = std::to_string(Backend->NativeWindow(f.Form->Handle()));
    Xdotool({"mousemove", "--window", id, "240", "22", "click", "1"});
    EXPECT_EQ(taken, "Прибор");

    // The window manager's close button asks the form, which may refuse.
    int queries = 0;
    bool canClose = false;
    f.Form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++queries;
        CanClose = canClose;
    };
    auto requestClose = [&] {
        SendCloseRequest(Backend->NativeWindow(f.Form->Handle()));
        Pump();
    };
    requestClose();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(f.Form->Visible());
    canClose = true;
    requestClose();
    EXPECT_EQ(queries, 2);
    ASSERT_EQ(App->App().MainForm(), static_cast<IFormWindow*>(f.Form));
    EXPECT_TRUE(App->App().Terminated()) << "closing the main form ends the program";
}

TEST_F(X11Test, AFormShowsTheSamePixelsAsHeadlessAndItsAlignedControlsFollowAResize) {
    REQUIRE_TOOL("xwd");
    // The same form first without any display: its pixels are what a test sees.
    SetDisplayBackend(nullptr);
    TPixelSurface headless;
    {
        TLaidOutForm f = MakeLaidOutForm(*App);
        App->RunUntilIdle();
        headless = *WindowSurface(f.Form->Handle());
        delete f.Form;
    }
    SetDisplayBackend(Backend.get());
    TLaidOutForm f = MakeLaidOutForm(*App);
    Pump();
    TCapture shown;
    ASSERT_TRUE(CaptureWindow(Backend->NativeWindow(f.Form->Handle()), &shown));
    ASSERT_EQ(shown.Width, headless.Width);
    ASSERT_EQ(shown.Height, headless.Height);
    int differ = 0;
    for (size_t i = 0; i < shown.Pixels.size(); ++i)
        if ((headless.Pixels[i] & 0xFFFFFF) != shown.Pixels[i]) ++differ;
    EXPECT_EQ(differ, 0);

    // The user makes the window larger: the aligned controls take the new room.
    XResizeWindow(Dpy, Backend->NativeWindow(f.Form->Handle()), 400, 300);
    Pump();
    EXPECT_EQ(f.Form->ClientWidth(), 400);
    EXPECT_EQ(f.Form->ClientHeight(), 300);
    EXPECT_EQ(f.Top->BoundsRect(), Rect(0, 0, 400, 30));
    EXPECT_EQ(f.Left->BoundsRect(), Rect(0, 30, 60, 300));
    EXPECT_EQ(f.Body->BoundsRect(), Rect(60, 30, 400, 300));
    EXPECT_EQ(DifferingPixels(f.Form->Handle()), 0);
}

TEST_F(X11Test, AFormsSizeLimitsReachTheWindowManager) {
    TLaidOutForm f = MakeLaidOutForm(*App);
    f.Form->Constraints()->SetMinWidth(250);
    f.Form->Constraints()->SetMinHeight(200);
    f.Form->SetBounds(100, 100, 330, 240);
    Pump();
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(Dpy, Backend->NativeWindow(f.Form->Handle()), &hints, &supplied));
    EXPECT_EQ(hints.min_width, 250 - (f.Form->Width() - f.Form->ClientWidth()));
    EXPECT_EQ(hints.min_height, 200 - (f.Form->Height() - f.Form->ClientHeight()));

    // A resize below the limits (a window manager that ignores them) is undone.
    XResizeWindow(Dpy, Backend->NativeWindow(f.Form->Handle()), 100, 80);
    Pump();
    EXPECT_EQ(f.Form->Width(), 250);
    EXPECT_EQ(ServerGeometry(Backend->NativeWindow(f.Form->Handle())).Width(), f.Form->ClientWidth());
}

TEST_F(X11Test, TheWindowManagersCloseButtonRunsTheCloseQuery) {
    TLaidOutForm f = MakeLaidOutForm(*App);
    TForm* second = App->CreateForm<TForm>();
    second->SetBounds(500, 100, 200, 150);
    second->Show();
    Pump();
    int queries = 0;
    bool canClose = false;
    second->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++queries;
        CanClose = canClose;
    };
    const Window x = Backend->NativeWindow(second->Handle());
    auto requestClose = [&] {
        SendCloseRequest(x);
        Pump();
    };
    requestClose();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(second->Visible());

    // The functions the frame is asked to offer (the Motif hints); -1 without the hints.
    auto frameFunctions = [&]() -> long {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom hints = XInternAtom(Dpy, "_MOTIF_WM_HINTS", False);
        long functions = -1;
        if (XGetWindowProperty(Dpy, x, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr && format == 32 && count >= 2) {
            const long* v = reinterpret_cast<const long*>(data);
            if (v[0] & 1) functions = v[1];
        }
        if (data != nullptr) XFree(data);
        return functions;
    };
    EXPECT_EQ(frameFunctions(), -1);

    // Without Close in its system menu the form is not even asked, and its frame is asked
    // for no close button (every function but close: resize, move, minimise, maximise).
    HMENU menu = GetSystemMenu(second->Handle(), FALSE);
    DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
    Pump();
    EXPECT_EQ(frameFunctions(), 2 | 4 | 8 | 16);
    canClose = true;
    requestClose();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(second->Visible());

    GetSystemMenu(second->Handle(), TRUE);
    Pump();
    EXPECT_EQ(frameFunctions(), -1);
    requestClose();
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(second->Visible());
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(Dpy, x, &a));
    EXPECT_EQ(a.map_state, IsUnmapped);
    (void)f;
}

TEST_F(X11Test, ClicksAndTypingReachTheFormsControls) {
    REQUIRE_TOOL("xdotool");
    TLaidOutForm f = MakeLaidOutForm(*App);
    TLog log;
    Watch(f.Body, &log);
    String typed;
    f.Body->SetTabStop(true);
    f.Body->OnKeyPress = [&](TObject*, char& Key) { typed += Key; };
    Pump();
    const std::string id = std::to_string(Backend->NativeWindow(f.Form->Handle()));
    Xdotool({"mousemove", "--window", id, "200", "150", "click", "1"});
    EXPECT_EQ(Without(log, "(mouse)"),
              (TLog{"Body.WM_LBUTTONDOWN", "Body.MouseDown", "Body.WM_LBUTTONUP", "Body.Click", "Body.MouseUp"}));
    f.Body->SetFocus();
    Pump();
    Xdotool({"type", "--delay", "0", "ok 12"});
    EXPECT_EQ(typed, "ok 12");
    delete f.Form;  // before the log it writes to goes
}

TEST_F(X11Test, CyrillicTypedIntoAnEditAndCopiedReachesOtherProgramsAsUtf8) {
    REQUIRE_TOOL("xdotool");
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 120);
    auto* edit = new TEdit(form);
    edit->SetBounds(10, 10, 200, 24);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    Pump();
    {
        TRussianKeys russian(Dpy);
        Xdotool({"type", "--delay", "0", reinterpret_cast<const char*>(u8"Привет")});
    }
    EXPECT_EQ(edit->Text(), "Привет");

    // Select all and copy: another program asking for the clipboard gets UTF-8.
    edit->SelectAll();
    Xdotool({"key", "ctrl+c"});
    Display* other = XOpenDisplay(TPrivateServer::Get().Name.c_str());
    ASSERT_NE(other, nullptr);
    Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(other, "RECEIVED", False);
    XConvertSelection(other, XInternAtom(other, "CLIPBOARD", False), XInternAtom(other, "UTF8_STRING", False), property,
                      w, CurrentTime);
    XSync(other, False);
    Pump();
    XSync(other, False);
    XEvent e;
    ASSERT_TRUE(XCheckTypedWindowEvent(other, w, SelectionNotify, &e));
    ASSERT_NE(e.xselection.property, 0u);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(other, w, property, 0, 1024, True, AnyPropertyType, &type, &format, &items, &after, &data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), items), reinterpret_cast<const char*>(u8"Привет"));
    XFree(data);
    XCloseDisplay(other);
}

TEST_F(X11Test, LettersAUSKeymapHasNoKeysForArriveAsWindows1251Bytes) {
    REQUIRE_TOOL("xdotool");
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 120);
    auto* edit = new TEdit(form);
    edit->SetBounds(10, 10, 200, 24);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    Pump();
    // xdotool puts each letter on a spare key of the plain US map for the moment it
    // types it: Russian, Ukrainian and Belarusian letters alike, and a letter with no
    // Windows-1251 byte.
    XdotoolWhilePumping({"type", "--delay", "120", reinterpret_cast<const char*>(u8"Привет їі")});
    EXPECT_EQ(edit->Text(), "\xCF\xF0\xE8\xE2\xE5\xF2\x20\xBF\xB3");
    edit->SetText("");
    // A plain letter last: xdotool gives its spare key back as it exits, and a letter
    // on that key could be read after the key already means something else.
    XdotoolWhilePumping({"type", "--delay", "120", reinterpret_cast<const char*>(u8"ўāz")});
    EXPECT_EQ(edit->Text(), "\xA2?z");  // a Latin a with macron has no byte
}

TEST_F(X11Test, LettersTypedIntoAUnicodeWindowArriveAsTheirUtf16Characters) {
    REQUIRE_TOOL("xdotool");
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 120);
    form->Show();
    HWND edit = CreateWindowExW(0, u"EDIT", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, form->Handle(), nullptr,
                                nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    Pump();
    XdotoolWhilePumping({"type", "--delay", "120", reinterpret_cast<const char*>(u8"Жλāz")});  // z: see above
    char16_t text[16] = {};
    GetWindowTextW(edit, text, 16);
    const WideString expected = u"Жλāz";
    EXPECT_EQ(WideString(text), expected);
    EXPECT_EQ(GetWindowTextString(edit), "\xC6??z") << "a narrow caller reads Windows-1251";
}

TEST_F(X11Test, AComboBoxDropsItsListAsAPopupOverTheFormAndAClickInItSelects) {
    REQUIRE_TOOL("xdotool");
    TForm* form = App->CreateForm<TForm>();
    form->SetBounds(100, 100, 300, 200);
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 150, 24);
    for (const char* item : {"Один", "Два", "Три"}) combo->Items()->Add(item);
    form->Show();
    Pump();
    const std::string formId = std::to_string(Backend->NativeWindow(form->Handle()));
    // A click on the combo box's button drops the list.
    Xdotool({"mousemove", "--window", formId, std::to_string(10 + 150 - 8), "22", "click", "1"});
    ASSERT_TRUE(combo->DroppedDown());
    HWND list = nullptr;
    for (HWND t = GetTopWindow(nullptr); t != nullptr; t = GetWindow(t, GW_HWNDNEXT))
        if (t != form->Handle() && IsWindowVisible(t) && GetWindow(t, GW_OWNER) == form->Handle()) list = t;
    ASSERT_NE(list, nullptr);
    const Window x = Backend->NativeWindow(list);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(Dpy, x, &a));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsViewable);
    // Right under the combo box.
    TPoint below = combo->ClientToScreen({0, combo->Height()});
    EXPECT_NEAR(ServerGeometry(x).Top, below.Y, 2);

    // The second item is chosen with a click in the list.
    Xdotool({"mousemove", "--window", std::to_string(x), "20", std::to_string(1 + combo->ItemHeight() * 3 / 2), "click",
             "1"});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "Два");
    ASSERT_TRUE(XGetWindowAttributes(Dpy, x, &a));
    EXPECT_EQ(a.map_state, IsUnmapped);
}
