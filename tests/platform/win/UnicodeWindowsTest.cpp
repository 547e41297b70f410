// Unicode windows: wide classes and procedures, text and characters converted between
// narrow callers and wide windows, the system's edit and combo box, window properties by
// atom and the input method's result string.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Atoms.h"
#include "platform/win/InputMethod.h"
#include "platform/win/SystemControls.h"
#include "platform/win/UnicodeWindows.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Texts beyond Windows-1251 (kept out of the checking macros, which quote their arguments
// as narrow text).
const WideString ZheLambda = u"Жλ";
const WideString ZheQuery = u"Ж?";
const WideString LambdaZhe = u"λЖ";
const WideString LambdaOne = u"λ1";
const WideString LambdaMeter = u"λ-метр";
const WideString WithHan = u"Жλ字";

HWND MakeTop() { return testwin::Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300)); }

HWND MakeWideEdit(HWND parent) {
    return CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, parent, nullptr, nullptr, nullptr);
}

WideString WideText(HWND h) {
    char16_t buf[64] = {};
    const int n = static_cast<int>(SendMessageW(h, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buf)));
    return WideString(buf, static_cast<size_t>(n));
}

String NarrowText(HWND h) {
    char buf[64] = {};
    const int n = static_cast<int>(SendMessage(h, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buf)));
    return String(buf, static_cast<size_t>(n));
}

TEST(UnicodeWindows, AWideEditTypedCyrillicAndGreekAnswersBothKindsOfCaller) {
    HeadlessApp app;
    HWND top = MakeTop();
    HWND edit = MakeWideEdit(top);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(IsWindowUnicode(edit));
    EXPECT_FALSE(IsWindowUnicode(top));
    app.Focus(edit);
    app.TypeText(ZheLambda);

    EXPECT_EQ(WideText(edit), (WideString{0x0416, 0x03BB}));
    EXPECT_EQ(NarrowText(edit), "\xC6\x3F");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 2);
    EXPECT_EQ(GetWindowTextLengthW(edit), 2);
    char small[2] = {};
    EXPECT_EQ(GetWindowText(edit, small, 2), 1) << "a narrow buffer of two holds one character";
    EXPECT_EQ(small[0], '\xC6');

    // Narrow text from a narrow caller reaches the wide window converted, and narrow typing too.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Ярен-"));
    app.TypeText(String("М"));
    EXPECT_EQ(WideText(edit), u"Ярен-М");
    EXPECT_TRUE(SetWindowTextW(edit, LambdaOne.c_str()));
    EXPECT_EQ(GetWindowTextString(edit), "?1");
    DestroyWindow(top);
}

// A program's narrow procedure that records the characters it sees and leaves the rest
// to the procedure it replaced.
WNDPROC gReplaced = nullptr;
std::vector<WPARAM> gSeenChars;
LRESULT NarrowSubclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CHAR) gSeenChars.push_back(w);
    return CallWindowProc(gReplaced, h, m, w, l);
}

TEST(UnicodeWindows, ANarrowProcedureOnAWideWindowSeesWindows1251AndHandsBackTheWideOne) {
    HeadlessApp app;
    HWND top = MakeTop();
    HWND edit = MakeWideEdit(top);
    WNDCLASSW system;
    ASSERT_TRUE(GetClassInfoW(nullptr, u"EDIT", &system));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWL_WNDPROC)), system.lpfnWndProc);

    gSeenChars.clear();
    gReplaced = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(MakeWndProc(&NarrowSubclass))));
    EXPECT_NE(gReplaced, system.lpfnWndProc) << "the narrow getter hands out a stand-in";
    EXPECT_FALSE(IsWindowUnicode(edit));
    app.Focus(edit);
    app.TypeText(ZheLambda);
    EXPECT_EQ(gSeenChars, (std::vector<WPARAM>{0xC6, '?'}));
    EXPECT_EQ(WideText(edit), ZheQuery) << "the edit got what the narrow procedure passed on";

    // Setting the stand-in back gives the window its wide procedure again.
    SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gReplaced));
    EXPECT_TRUE(IsWindowUnicode(edit));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWL_WNDPROC)), system.lpfnWndProc);
    DestroyWindow(top);
}

// The way a narrow control library gives one of its controls a Unicode window: a wide
// class made from the control's narrow description, the control's own (narrow-born)
// procedure re-set through the wide setter, a trap procedure in front of it, and the
// system edit's wide procedure as the control's default.
struct TUnicodeControl {
    WNDPROC Default = nullptr;   // the system edit's procedure
    WNDPROC Control = nullptr;   // the control's own procedure
    WNDPROC Trapped = nullptr;   // the window's procedure the trap replaced (a stand-in)
    WNDPROC Trap = nullptr;
    std::vector<WPARAM> ControlChars;
    HWND Window = nullptr;
};
TUnicodeControl* gControl = nullptr;

LRESULT ControlClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The first message attaches the control, narrowly, as the library does.
    gControl->Window = h;
    SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gControl->Control));
    return CallWindowProc(gControl->Control, h, m, w, l);
}

TEST(UnicodeWindows, AControlWithAUnicodeWindowTakesCharactersAboveTheCodePage) {
    HeadlessApp app;
    HWND top = MakeTop();
    TUnicodeControl c;
    gControl = &c;
    WNDCLASSW system;
    ASSERT_TRUE(GetClassInfoW(nullptr, u"COMBOBOX", &system));
    ASSERT_TRUE(GetClassInfoW(nullptr, u"EDIT", &system));
    c.Default = system.lpfnWndProc;
    c.Control = MakeObjectInstance([&](TMessage& m) {
        if (m.Msg == WM_CHAR) c.ControlChars.push_back(m.WParam);
        m.Result = CallWindowProcW(c.Default, c.Window, m.Msg, m.WParam, m.LParam);
    });
    c.Trap = MakeObjectInstance([&](TMessage& m) { m.Result = CallWindowProcW(c.Trapped, c.Window, m.Msg, m.WParam, m.LParam); });

    WNDCLASSW wide;
    wide.lpfnWndProc = MakeWndProc(&ControlClassProc);
    wide.lpszClassName = u"TUniEdit.UnicodeClass";
    ASSERT_NE(RegisterClassW(&wide), 0);
    WNDCLASSW again;
    EXPECT_TRUE(GetClassInfoW(nullptr, u"tuniedit.unicodeclass", &again)) << "class names ignore case";
    c.Window = CreateWindowExW(0, u"TUniEdit.UnicodeClass", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(c.Window, nullptr);
    EXPECT_FALSE(IsWindowUnicode(c.Window)) << "attached through the narrow setter";
    SetWindowLongPtrW(c.Window, GWL_WNDPROC, GetWindowLongPtr(c.Window, GWL_WNDPROC));
    EXPECT_TRUE(IsWindowUnicode(c.Window));
    c.Trapped = reinterpret_cast<WNDPROC>(GetWindowLongPtr(c.Window, GWL_WNDPROC));
    SetWindowLongPtrW(c.Window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(c.Trap));

    app.Focus(c.Window);
    app.TypeText(LambdaZhe);
    EXPECT_EQ(c.ControlChars, (std::vector<WPARAM>{0x03BB, 0x0416}));
    EXPECT_EQ(WideText(c.Window), LambdaZhe);
    EXPECT_TRUE(SetWindowText(c.Window, "Жук"));
    EXPECT_EQ(WideText(c.Window), u"Жук");

    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClass("TUniEdit.UnicodeClass", nullptr));
    FreeObjectInstance(c.Control);
    FreeObjectInstance(c.Trap);
    gControl = nullptr;
}

TEST(UnicodeWindows, TheSystemComboBoxKeepsWideItemsForBothKindsOfCaller) {
    HeadlessApp app;
    HWND top = MakeTop();
    HWND combo = CreateWindowExW(0, u"COMBOBOX", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150, 24, top,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Ярен-М")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LambdaMeter.c_str())), 1);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("КВР-01")), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ярен-м")), 1);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Ярен")), CB_ERR);

    char narrow[32] = {};
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 6);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(narrow)), 6);
    EXPECT_STREQ(narrow, "?-метр");
    char16_t wide[32] = {};
    SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(wide));
    EXPECT_EQ(WideString(wide), LambdaMeter);

    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(WideText(combo), LambdaMeter) << "the edit child shows the current item";
    EXPECT_NE(GetWindow(combo, GW_CHILD), nullptr) << "the edit child";
    EXPECT_EQ(SendMessage(combo, CB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(WideText(combo), u"");

    // Owner-drawn without strings: the item is the caller's number, never text.
    HWND drawn = CreateWindowExW(0, u"COMBOBOX", nullptr, WS_CHILD | DWORD{CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED}, 0, 40, 150,
                                 24, top, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessage(drawn, CB_ADDSTRING, 0, 0x1234), 0);
    EXPECT_EQ(SendMessage(drawn, CB_GETITEMDATA, 0, 0), 0x1234);
    DestroyWindow(top);
}

TEST(UnicodeWindows, APropertySetByAtomReadsBackByAtomOrNameAndGoesWithRemoveProp) {
    HeadlessApp app;
    HWND top = MakeTop();
    const ATOM atom = GlobalAddAtom("WinControlTrap.UnicodeClass.4242");
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalAddAtom("wincontroltrap.unicodeclass.4242"), atom) << "names ignore case";
    EXPECT_EQ(GlobalFindAtom("WinControlTrap.UnicodeClass.4242"), atom);

    int trap = 0;
    ASSERT_TRUE(SetProp(top, MAKEINTATOM(atom), HANDLE(reinterpret_cast<std::intptr_t>(&trap))));
    EXPECT_EQ(GetProp(top, MAKEINTATOM(atom)), HANDLE(reinterpret_cast<std::intptr_t>(&trap)));
    EXPECT_EQ(GetProp(top, "WinControlTrap.UnicodeClass.4242"), HANDLE(reinterpret_cast<std::intptr_t>(&trap)));
    EXPECT_EQ(RemoveProp(top, MAKEINTATOM(atom)), HANDLE(reinterpret_cast<std::intptr_t>(&trap)));
    EXPECT_EQ(GetProp(top, MAKEINTATOM(atom)), HANDLE{0});

    // Integer atoms stand for themselves.
    EXPECT_EQ(GlobalAddAtom("#17"), 17);
    EXPECT_TRUE(SetProp(top, MAKEINTATOM(17), HANDLE{5}));
    EXPECT_EQ(GetProp(top, "#17"), HANDLE{5});

    // Added twice, the atom goes with the second deletion.
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("WinControlTrap.UnicodeClass.4242"), atom);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("WinControlTrap.UnicodeClass.4242"), 0);
    EXPECT_EQ(GlobalDeleteAtom(atom), atom);
    EXPECT_FALSE(SetProp(top, MAKEINTATOM(atom), HANDLE{1})) << "an atom that names nothing";
    DestroyWindow(top);
}

TEST(UnicodeWindows, AnInputMethodResultReachesTheWindowAsWideCharacters) {
    HeadlessApp app;
    HWND top = MakeTop();
    // A window that reads the result string itself, as a Unicode control does.
    WideString read;
    HWND reader = testwin::Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 20), top, [&](HWND h, TMessage& m) {
        if (m.Msg != WM_IME_COMPOSITION || !(m.LParam & GCS_RESULTSTR)) return false;
        HIMC context = ImmGetContext(h);
        const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
        WideString text(static_cast<size_t>(bytes) / 2, u'\0');
        ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
        EXPECT_TRUE(ImmReleaseContext(h, context));
        read = text;
        return true;
    });
    app.Focus(reader);
    app.CommitComposition(WithHan);
    EXPECT_EQ(read, WithHan);

    // A wide window that leaves the message to the default procedure gets characters;
    // a narrow one gets them as Windows-1251.
    HWND edit = MakeWideEdit(top);
    app.Focus(edit);
    app.CommitComposition(WithHan);
    EXPECT_EQ(WideText(edit), WithHan);
    std::vector<WPARAM> chars;
    HWND narrow = testwin::Make(WS_CHILD | WS_VISIBLE, Bounds(0, 40, 50, 20), top, [&](HWND, TMessage& m) {
        if (m.Msg == WM_CHAR) chars.push_back(m.WParam);
        return false;
    });
    app.Focus(narrow);
    app.CommitComposition(ZheLambda);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xC6, '?'}));
    EXPECT_EQ(ImmGetCompositionStringW(nullptr, GCS_RESULTSTR, nullptr, 0), IMM_ERROR_GENERAL);
    DestroyWindow(top);
}

}  // namespace
