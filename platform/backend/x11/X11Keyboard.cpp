#include "platform/backend/x11/X11Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/rtl/CodePages.h"
#include "platform/win/Input.h"
#include "platform/win/InputRouting.h"

namespace x11 {

namespace {

// The Cyrillic letters in the order of their symbols (0x6C0..0x6DF; capitals 0x20 up),
// and the Latin keys they sit on in the standard Russian layout.
constexpr char16_t CyrillicLetters[] = u"юабцдефгхийклмнопярстужвьызшэщчъ";
constexpr Word CyrillicKeys[32] = {
    VK_OEM_PERIOD, 'F', VK_OEM_COMMA, 'W', 'L', 'T', 'A', 'U', VK_OEM_4, 'B', 'Q', 'R', 'K', 'V', 'Y', 'J',
    'G', 'Z', 'H', 'C', 'N', 'E', VK_OEM_1, 'D', 'M', 'S', 'P', 'I', VK_OEM_7, 'O', 'X', VK_OEM_6,
};

bool IsKeypadSym(KeySym s) { return s >= XK_KP_Space && s <= XK_KP_9; }

// The left and right variants of the modifier keys, kept in the device state too.
Word SidedModifier(KeySym s) {
    switch (s) {
    case XK_Shift_L: return VK_LSHIFT;
    case XK_Shift_R: return VK_RSHIFT;
    case XK_Control_L: return VK_LCONTROL;
    case XK_Control_R: return VK_RCONTROL;
    case XK_Alt_L: case XK_Meta_L: return VK_LMENU;
    case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return VK_RMENU;
    default: return 0;
    }
}

}  // namespace

Word VirtualKeyOfSym(KeySym s) {
    if (s >= XK_a && s <= XK_z) return static_cast<Word>('A' + (s - XK_a));
    if (s >= XK_A && s <= XK_Z) return static_cast<Word>(s);
    if (s >= XK_0 && s <= XK_9) return static_cast<Word>(s);
    if (s >= XK_F1 && s <= XK_F24) return static_cast<Word>(VK_F1 + (s - XK_F1));
    if (s >= XK_KP_0 && s <= XK_KP_9) return static_cast<Word>(VK_NUMPAD0 + (s - XK_KP_0));
    if (s >= 0x6C0 && s <= 0x6FF) return CyrillicKeys[(s - 0x6C0) & 0x1F];
    switch (s) {
    case XK_Cyrillic_io: case XK_Cyrillic_IO: return VK_OEM_3;
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: case XK_KP_Space: return VK_SPACE;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
    case XK_Next: case XK_KP_Next: return VK_NEXT;
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_KP_Begin: case XK_Clear: return VK_CLEAR;
    case XK_Pause: case XK_Break: return VK_PAUSE;
    case XK_Print: case XK_Sys_Req: return VK_SNAPSHOT;
    case XK_Menu: return VK_APPS;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: case XK_ISO_Level3_Shift: return VK_MENU;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_semicolon: case XK_colon: return VK_OEM_1;
    case XK_equal: case XK_plus: return VK_OEM_PLUS;
    case XK_comma: case XK_less: return VK_OEM_COMMA;
    case XK_minus: case XK_underscore: return VK_OEM_MINUS;
    case XK_period: case XK_greater: return VK_OEM_PERIOD;
    case XK_slash: case XK_question: return VK_OEM_2;
    case XK_grave: case XK_asciitilde: return VK_OEM_3;
    case XK_bracketleft: case XK_braceleft: return VK_OEM_4;
    case XK_backslash: case XK_bar: return VK_OEM_5;
    case XK_bracketright: case XK_braceright: return VK_OEM_6;
    case XK_apostrophe: case XK_quotedbl: return VK_OEM_7;
    default: return 0;
    }
}

TKeyInfo KeyInfoOf(KeySym BaseSym, KeySym TypedSym, unsigned KeyCode) {
    TKeyInfo k;
    // Keypad keys answer to Num Lock: what they typed decides (a digit or a movement).
    k.VirtKey = IsKeypadSym(TypedSym) ? VirtualKeyOfSym(TypedSym) : VirtualKeyOfSym(BaseSym);
    if (k.VirtKey == 0) k.VirtKey = VirtualKeyOfSym(TypedSym);
    k.ScanCode = ScanCodeOf(k.VirtKey);
    // Keys the table does not know keep the server's code: on the usual keyboards an X
    // key code is the scan code plus 8.
    if (k.ScanCode == 0 && KeyCode >= 9 && KeyCode < 0x80 + 8) k.ScanCode = static_cast<Byte>(KeyCode - 8);
    k.Extended = (IsExtendedKey(k.VirtKey) && !IsKeypadSym(TypedSym)) || TypedSym == XK_KP_Enter ||
                 BaseSym == XK_Control_R || BaseSym == XK_Alt_R || BaseSym == XK_ISO_Level3_Shift;
    return k;
}

char32_t UnicodeOfSym(KeySym s) {
    if ((s >= 0x20 && s <= 0x7E) || (s >= 0xA0 && s <= 0xFF)) return static_cast<char32_t>(s);
    if ((s & 0xFF000000) == 0x01000000) return static_cast<char32_t>(s & 0x00FFFFFF);
    if (s >= 0x6C0 && s <= 0x6DF) return CyrillicLetters[s - 0x6C0];
    if (s >= 0x6E0 && s <= 0x6FF) return static_cast<char32_t>(CyrillicLetters[s - 0x6E0] - 0x20);
    if (s >= 0x6A1 && s <= 0x6BF && s != 0x6B0) {
        // The letters of the other Cyrillic alphabets (Ukrainian, Belarusian, Serbian,
        // Macedonian), small ones first and the capitals 0x10 up.
        constexpr char16_t Small[] = u"ђѓёєѕіїјљњћќґўџ";
        const char16_t c = Small[(s - 0x6A1) & 0x0F];
        return s < 0x6B0 ? c : static_cast<char32_t>(c == u'ґ' ? u'Ґ' : c - 0x50);
    }
    if (s == 0x6B0) return U'№';
    if (s >= XK_KP_0 && s <= XK_KP_9) return U'0' + static_cast<char32_t>(s - XK_KP_0);
    switch (s) {
    case XK_Cyrillic_io: return U'ё';
    case XK_Cyrillic_IO: return U'Ё';
    case XK_BackSpace: return 8;
    case XK_Tab: case XK_ISO_Left_Tab: return 9;
    case XK_Return: case XK_KP_Enter: return 13;
    case XK_Escape: return 27;
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    default: return 0;
    }
}

// ---- the keyboard of a connection ----------------------------------------------------------

struct TKeyboard::TContexts {
    std::map<Window, XIC> ByWindow;
    // The program's windows that have no input context yet.
    std::set<Window> Waiting;
    // Keys down that came as VK 0: their release comes too, even when an input tool has
    // taken the symbol off the key by then.
    std::set<unsigned> CodelessDown;
};

TKeyboard::TKeyboard(TConnection& Connection) : C(Connection), FContexts(new TContexts) {
    // Held keys repeat as presses alone (the previous-state
    // bit of the key data tells a repeat).
    Bool supported = False;
    XkbSetDetectableAutoRepeat(C.Dpy, True, &supported);
}

TKeyboard::~TKeyboard() {
    for (auto& [w, ic] : FContexts->ByWindow) XDestroyIC(ic);
    delete FContexts;
    if (FIm != nullptr) XCloseIM(FIm);
}

void TKeyboard::OpenInputMethod() {
    FImOpened = true;
    // The input method the user's environment names (XMODIFIERS), else the built-in one
    // with the locale's compose sequences.
    if (!XSupportsLocale()) return;
    XSetLocaleModifiers("");
    FIm = XOpenIM(C.Dpy, nullptr, nullptr, nullptr);
    if (FIm == nullptr) {
        XSetLocaleModifiers("@im=none");
        FIm = XOpenIM(C.Dpy, nullptr, nullptr, nullptr);
    }
}

namespace {
Bool NoteDestroyed(Display*, XEvent* e, XPointer Arg) {
    auto* seen = reinterpret_cast<std::pair<Window, bool>*>(Arg);
    if (e->type == DestroyNotify && e->xdestroywindow.window == seen->first) seen->second = true;
    return False;
}
}  // namespace

// Another program may have destroyed the window after the focus or key event that asks
// for its context was sent: the context is made only while no destruction is queued, so
// nothing goes to the dead window (the loop learns of it from that event).
bool TKeyboard::DestructionQueued(Window W) {
    std::pair<Window, bool> seen{W, false};
    XEvent e;
    XCheckIfEvent(C.Dpy, &e, NoteDestroyed, reinterpret_cast<XPointer>(&seen));  // reads, takes none
    return seen.second;
}

XIC TKeyboard::ContextOf(Window W) {
    auto found = FContexts->ByWindow.find(W);
    if (found != FContexts->ByWindow.end()) return found->second;
    auto waiting = FContexts->Waiting.find(W);
    if (waiting == FContexts->Waiting.end()) return nullptr;
    FContexts->Waiting.erase(waiting);
    if (!FImOpened) OpenInputMethod();
    if (FIm == nullptr || DestructionQueued(W)) return nullptr;
    XIC ic = XCreateIC(FIm, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, W, XNFocusWindow, W,
                       nullptr);
    if (ic == nullptr)
        ic = XCreateIC(FIm, XNInputStyle, XIMPreeditNone | XIMStatusNone, XNClientWindow, W, XNFocusWindow, W,
                       nullptr);
    if (ic != nullptr) FContexts->ByWindow[W] = ic;
    return ic;
}

void TKeyboard::WindowCreated(Window W) { FContexts->Waiting.insert(W); }

void TKeyboard::BeforeFilter(const XEvent& e) {
    if (e.type == KeyPress || e.type == KeyRelease || e.type == FocusIn) ContextOf(e.xany.window);
}

void TKeyboard::WindowDestroyed(Window W) {
    FContexts->Waiting.erase(W);
    auto it = FContexts->ByWindow.find(W);
    if (it == FContexts->ByWindow.end()) return;
    XDestroyIC(it->second);
    FContexts->ByWindow.erase(it);
}

void TKeyboard::WindowFocused(Window W) {
    if (XIC ic = ContextOf(W)) XSetICFocus(ic);
}

void TKeyboard::WindowUnfocused(Window W) {
    auto it = FContexts->ByWindow.find(W);
    if (it != FContexts->ByWindow.end()) XUnsetICFocus(it->second);
}

WideString TKeyboard::Compose(XKeyEvent& e, KeySym* Typed) {
    char buf[64];
    KeySym sym = NoSymbol;
    int n = XLookupString(&e, buf, sizeof buf, &sym, nullptr);
    *Typed = sym;
    std::string utf8;
    auto it = FContexts->ByWindow.find(e.window);
    if (it != FContexts->ByWindow.end()) {
        Status st = 0;
        KeySym ignored = NoSymbol;
        n = Xutf8LookupString(it->second, &e, buf, sizeof buf, &ignored, &st);
        if (st == XBufferOverflow) {
            std::string big(static_cast<size_t>(n), '\0');
            n = Xutf8LookupString(it->second, &e, big.data(), n, &ignored, &st);
            big.resize(static_cast<size_t>(std::max(n, 0)));
            utf8 = big;
        } else if (st == XLookupChars || st == XLookupBoth) {
            utf8.assign(buf, static_cast<size_t>(n));
        }
    } else if (n > 0) {
        for (int i = 0; i < n; ++i) AppendUtf8(utf8, static_cast<unsigned char>(buf[i]));  // Latin-1
    } else if (char32_t u = UnicodeOfSym(sym)) {
        AppendUtf8(utf8, u);
    }
    WideString chars = Utf8ToWide(utf8);
    // Delete types no character.
    std::erase(chars, u'\x7F');
    return chars;
}

void TKeyboard::Handle(XKeyEvent& e) {
    C.LastEventTime = e.time;
    const bool down = e.type == KeyPress;
    KeySym typed = NoSymbol;
    WideString chars;
    if (down) {
        chars = Compose(e, &typed);
    } else {
        char buf[8];
        XLookupString(&e, buf, sizeof buf, &typed, nullptr);
    }
    const KeySym base = XLookupKeysym(&e, 0);
    const TKeyInfo k = KeyInfoOf(base, typed, e.keycode);
    // A key the program has no code for still comes, as VK 0, with what it typed (a
    // letter of another alphabet, a symbol an input tool put on a spare key); a key
    // with no symbol at all is nothing.
    if (k.VirtKey == 0) {
        auto& codeless = FContexts->CodelessDown;
        const bool known = codeless.count(e.keycode) != 0;
        if (base == NoSymbol && typed == NoSymbol && chars.empty() && !(known && !down)) return;
        if (down)
            codeless.insert(e.keycode);
        else
            codeless.erase(e.keycode);
    }
    if (Word sided = SidedModifier(base)) SetAsyncKeyDown(sided, down);
    if (k.VirtKey == VK_TAB && down && chars.empty()) chars = u"\t";  // Shift+Tab types a tab too
    MSG m = RouteKeyInput(k.VirtKey, down, k.ScanCode, k.Extended);
    if (down && m.hwnd != nullptr) SetTypedChars(m, chars);
}

void TKeyboard::SyncHeldKeys() {
    char keymap[32];
    XQueryKeymap(C.Dpy, keymap);
    bool down[256] = {};
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(C.Dpy, &minCode, &maxCode);
    for (int code = std::max(minCode, 8); code <= std::min(maxCode, 255); ++code) {
        if (!(keymap[code / 8] & (1 << (code % 8)))) continue;
        // The key's codes with and without Shift (the keypad's digits and movements).
        for (int level = 0; level < 2; ++level) {
            const KeySym sym = XkbKeycodeToKeysym(C.Dpy, static_cast<KeyCode>(code), 0, level);
            if (Word vk = VirtualKeyOfSym(sym)) down[vk & 0xFF] = true;
            if (Word sided = SidedModifier(sym)) down[sided & 0xFF] = true;
        }
    }
    for (int vk = 0; vk < 256; ++vk) {
        if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || vk == 0x05 || vk == 0x06)
            continue;  // the buttons follow the pointer's events
        if (!down[vk] && GetAsyncKeyState(vk) < 0) ForgetKeyDown(vk);
    }
}

namespace {
constexpr const char* kLockIndicators[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
constexpr int kLockKeys[3] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
}  // namespace

void TKeyboard::LearnLockIndicators() {
    FLockIndicatorsKnown = true;
    for (int& n : FLockIndicators) n = -1;
    XkbDescPtr xkb = XkbAllocKeyboard();
    if (xkb == nullptr) return;
    if (XkbGetNames(C.Dpy, XkbIndicatorNamesMask, xkb) == Success && xkb->names != nullptr) {
        for (int k = 0; k < 3; ++k) {
            const Atom name = C.Intern(kLockIndicators[k]);
            for (int i = 0; i < XkbNumIndicators; ++i)
                if (xkb->names->indicators[i] == name) {
                    FLockIndicators[k] = i;
                    break;
                }
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
}

void TKeyboard::SyncLockKeys() {
    if (!FLockIndicatorsKnown) LearnLockIndicators();
    unsigned lit = 0;
    if (XkbGetIndicatorState(C.Dpy, XkbUseCoreKbd, &lit) != Success) return;
    Byte keys[256];
    GetKeyboardState(keys);
    for (int k = 0; k < 3; ++k) {
        if (FLockIndicators[k] < 0) continue;
        const bool on = (lit >> FLockIndicators[k]) & 1U;
        keys[kLockKeys[k]] = static_cast<Byte>((keys[kLockKeys[k]] & ~0x01) | (on ? 0x01 : 0));
    }
    SetKeyboardState(keys);
}

}  // namespace x11
