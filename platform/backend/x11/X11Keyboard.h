#pragma once
// Keys of the X server as the program knows them: virtual-key codes (from the key's
// place on the keyboard, so that a Cyrillic layout gives the codes of the Latin letters
// on the same keys, as programs expect), scan codes and the extended-key
// flag, and the characters the input method composed, as Windows-1251.
#include "platform/backend/x11/X11Internals.h"

namespace x11 {

struct TKeyInfo {
    Word VirtKey = 0;  // 0: a key the program has no code for
    Byte ScanCode = 0;
    bool Extended = false;
};

// BaseSym: the key's first symbol in the first group (what the key is labelled with);
// TypedSym: the symbol it gave with the modifiers and group in effect.
TKeyInfo KeyInfoOf(KeySym BaseSym, KeySym TypedSym, unsigned KeyCode);
// The virtual-key code of one symbol; 0 when it has none.
Word VirtualKeyOfSym(KeySym Sym);
// The Unicode character of a symbol, 0 when it has none (for servers without an input method).
char32_t UnicodeOfSym(KeySym Sym);

class TKeyboard {
public:
    TKeyboard(TConnection& Connection);
    ~TKeyboard();
    TKeyboard(const TKeyboard&) = delete;
    TKeyboard& operator=(const TKeyboard&) = delete;

    // A window of the program: its input context is made when it first takes the focus
    // or gets a key, the input method opened then (opening it reads the locale's compose
    // table, which the first window need not wait for).
    void WindowCreated(Window W);
    // Called for every event before the input method filters it: a window's first key
    // or focus event finds its input context made.
    void BeforeFilter(const XEvent& Event);
    void WindowDestroyed(Window W);
    void WindowFocused(Window W);
    void WindowUnfocused(Window W);
    // A key event: posts the key message to the focused window and, for a key-down, the
    // characters it typed for TranslateMessage.
    void Handle(XKeyEvent& Event);
    // Brings the lock keys' toggles of the keyboard state in line with the server's
    // indicators (one request; the indicators' places are learnt on the first call and
    // again after the keyboard's mapping changes).
    void SyncLockKeys();
    void MappingChanged() { FLockIndicatorsKnown = false; }
    // Keys the program holds down that the server has up (their release went to another
    // client's grab, as the window manager's Alt+F4 takes it) come up.
    void SyncHeldKeys();

private:
    WideString Compose(XKeyEvent& Event, KeySym* Typed);
    // The window's input context, made (and the input method opened) on first need;
    // null when there is no input method or the window is not the program's.
    XIC ContextOf(Window W);
    bool DestructionQueued(Window W);
    void OpenInputMethod();
    void LearnLockIndicators();

    TConnection& C;
    XIM FIm = nullptr;
    bool FImOpened = false;  // tried to open it (FIm stays null when there is none)
    // The indicator numbers of Caps Lock, Num Lock and Scroll Lock; -1: the keyboard
    // has no such indicator.
    int FLockIndicators[3] = {-1, -1, -1};
    bool FLockIndicatorsKnown = false;
    struct TContexts;
    TContexts* FContexts;
};

}  // namespace x11
