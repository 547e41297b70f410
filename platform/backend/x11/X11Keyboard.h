#pragma once
// Keys of the X server as the program knows them: virtual-key codes (from the key's
// place on the keyboard, so that a Cyrillic layout gives the codes of the Latin letters
// on the same keys, as it does on the original system), scan codes and the extended-key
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

    // The input context of a window, made when the window is made.
    void WindowCreated(Window W);
    void WindowDestroyed(Window W);
    void WindowFocused(Window W);
    void WindowUnfocused(Window W);
    // A key event: posts the key message to the focused window and, for a key-down, the
    // characters it typed for TranslateMessage.
    void Handle(XKeyEvent& Event);
    // Brings the lock keys' toggles of the keyboard state in line with the server's.
    void SyncLockKeys();
    // Keys the program holds down that the server has up (their release went to another
    // client's grab, as the window manager's Alt+F4 takes it) come up.
    void SyncHeldKeys();

private:
    WideString Compose(XKeyEvent& Event, KeySym* Typed);

    TConnection& C;
    XIM FIm = nullptr;
    struct TContexts;
    TContexts* FContexts;
};

}  // namespace x11
