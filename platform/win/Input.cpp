/*
 * Keeps two tables of key states, one that follows the messages as they are taken from the queue
 * and one that the devices set directly, along with the pointer position. TrackInputMessage moves
 * the first table on and picks out the characters a display composed for that key-down, which
 * TypedCharsOf then hands out. CharForKey works from the same message-time table, so it must be
 * asked after the key-down was tracked and before later input is.
 */
#include "platform/win/Input.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/win/Backend.h"
#include "platform/win/InputRouting.h"
#include "platform/win/QueueInternals.h"

#include "platform/win/Cursors.h"

namespace {
std::array<Byte, 256> gKeys{};       // as of the message being handled
std::array<Byte, 256> gAsyncKeys{};  // as the devices are now
// Per key, the first place in the posting order after the key was found up behind the
// program's back: key-downs posted before it are followed by no key-up.
std::array<std::uint64_t, 256> gForgottenBefore{};
TPoint gCursor{0, 0};

// Characters composed for key-downs still in the queue, in posting order, and those of
// the key-down being handled.
struct TTyped {
    HWND Window = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    WideString Chars;
    bool Matches(const MSG& m) const {
        return m.hwnd == Window && m.message == Msg && m.wParam == WParam && m.lParam == LParam;
    }
};
std::deque<TTyped> gTypedPending;
TTyped gTypedCurrent;
bool gHaveTypedCurrent = false;

bool IsKeyDown(UINT m) { return m == WM_KEYDOWN || m == WM_SYSKEYDOWN; }

// A key-down taken from the queue: its composed characters (when it has any) become the
// current ones. Entries before it belong to key-downs that left the queue unhandled.
void TakeTyped(const MSG& m) {
    // Cleared before the search, so a key-down without an entry does not inherit the characters of
    // the one before.
    gHaveTypedCurrent = false;
    for (auto it = gTypedPending.begin(); it != gTypedPending.end(); ++it) {
        if (!it->Matches(m)) continue;
        gTypedCurrent = *it;
        gHaveTypedCurrent = true;
        // Drops the match along with the older entries. When nothing matches, the queue stays
        // whole for key-downs still to come.
        gTypedPending.erase(gTypedPending.begin(), it + 1);
        return;
    }
}

bool Down(int vk) { return (gKeys[static_cast<size_t>(vk & 0xFF)] & 0x80) != 0; }
bool Toggled(int vk) { return (gKeys[static_cast<size_t>(vk & 0xFF)] & 0x01) != 0; }

// Bit 0x80 is down and 0x01 is the toggle. From 0, a press gives 0x81, an auto-repeat leaves 0x81,
// the release gives 0x01 and the next press 0x80. Without the test for an already held key, each
// repeat would flip Caps Lock.
void Press(std::array<Byte, 256>& keys, int vk, bool down) {
    Byte& k = keys[static_cast<size_t>(vk & 0xFF)];
    if (down) {
        if (!(k & 0x80)) k ^= 0x01;  // each new press flips the toggle
        k |= 0x80;
    } else {
        k &= static_cast<Byte>(~0x80);
    }
}
}  // namespace

SHORT GetKeyState(int VirtKey) {
    Byte k = gKeys[static_cast<size_t>(VirtKey & 0xFF)];
    // The down state fills the high byte too, so the result is negative while the key is down:
    // down and toggled is 0xFF81, or -127.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int VirtKey) {
    Byte k = gAsyncKeys[static_cast<size_t>(VirtKey & 0xFF)];
    // The toggle bit is kept in this table as well but is not reported here.
    return static_cast<SHORT>((k & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(Byte* KeyState) {
    if (KeyState == nullptr) return FALSE;
    std::memcpy(KeyState, gKeys.data(), gKeys.size());
    return TRUE;
}

BOOL SetKeyboardState(const Byte* KeyState) {
    if (KeyState == nullptr) return FALSE;
    std::memcpy(gKeys.data(), KeyState, gKeys.size());
    return TRUE;
}

BOOL GetCursorPos(TPoint* Point) {
    if (Point == nullptr) return FALSE;
    *Point = gCursor;
    return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
    // Clamped before it is stored, so the position kept here and the one the display gets are the
    // same.
    const TPoint p = ClampToCursorClip({X, Y});
    gCursor = p;
    if (TDisplayBackend* b = DisplayBackend()) b->MovePointer(p);
    return TRUE;
}

// Touches only the device table; GetKeyState sees the key once its message is taken and tracked.
void SetAsyncKeyDown(int VirtKey, bool Down) { Press(gAsyncKeys, VirtKey, Down); }

void ForgetKeyDown(int VirtKey) {
    const auto i = static_cast<size_t>(VirtKey & 0xFF);
    // Only the down bits go; the toggles stay as they were.
    gAsyncKeys[i] &= static_cast<Byte>(~0x80);
    gKeys[i] &= static_cast<Byte>(~0x80);
    TMessageQueue& q = CurrentQueue();
    // NextSeq belongs to the queue and is read under its lock, so that a message being posted
    // falls clearly before or after the mark.
    std::lock_guard<std::mutex> g(q.Lock);
    gForgottenBefore[i] = q.NextSeq;
}

// Unlike SetCursorPos, this neither clamps the point nor moves the display's pointer.
void SetCursorPosition(TPoint ScreenPoint) { gCursor = ScreenPoint; }

void TrackInputMessage(const MSG& Msg, std::uint64_t Seq) {
    // Runs even for a key-down that the check below ignores, so its characters are still matched
    // and taken off the pending list.
    if (IsKeyDown(Msg.message)) TakeTyped(Msg);
    switch (Msg.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        // If the mark is 42, a key-down with Seq 41 leaves the key up and one with 42 presses it.
        // Releases need no such check, since they can only clear the down bit.
        if (Seq == 0 || Seq >= gForgottenBefore[Msg.wParam & 0xFF]) Press(gKeys, static_cast<int>(Msg.wParam), true);
        break;
    case WM_KEYUP: case WM_SYSKEYUP: Press(gKeys, static_cast<int>(Msg.wParam), false); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: Press(gKeys, VK_LBUTTON, true); break;
    case WM_LBUTTONUP: Press(gKeys, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: Press(gKeys, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: Press(gKeys, VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: Press(gKeys, VK_MBUTTON, true); break;
    case WM_MBUTTONUP: Press(gKeys, VK_MBUTTON, false); break;
    default: break;
    }
}

unsigned char CharForKey(Word vk) {
    const bool shift = Down(VK_SHIFT);
    const bool ctrl = Down(VK_CONTROL);
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+A gives 1 and Ctrl+Z 26, whatever Shift and Caps Lock say.
        if (ctrl) return static_cast<unsigned char>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other out: either alone gives a capital, both together a
        // small letter.
        bool upper = shift != Toggled(VK_CAPITAL);
        return static_cast<unsigned char>(upper ? vk : vk + ('a' - 'A'));
    }
    // Every key left returns from here while Ctrl is held, so the tables below are for keys
    // without Ctrl.
    if (ctrl) {
        // Control characters that other keys type with Ctrl held.
        switch (vk) {
        case VK_OEM_4: return 0x1B;
        case VK_OEM_5: return 0x1C;
        case VK_OEM_6: return 0x1D;
        case VK_RETURN: return 0x0A;
        case VK_BACK: return 0x7F;
        default: return 0;
        }
    }
    if (vk >= '0' && vk <= '9') {
        // Indexed by the digit, so it starts with the character over 0: Shift+2 picks '@'.
        static const char shifted[] = ")!@#$%^&*(";
        return static_cast<unsigned char>(shift ? shifted[vk - '0'] : vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<unsigned char>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
    }
}

Byte ScanCodeOf(Word vk) {
    static const Byte letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (vk >= 'A' && vk <= 'Z') return letters[vk - 'A'];
    // The codes run on from 0x02 for '1' to 0x0A for '9'; '0' follows as 0x0B, which is why it has
    // a line of its own.
    if (vk >= '1' && vk <= '9') return static_cast<Byte>(0x02 + (vk - '1'));
    if (vk == '0') return 0x0B;
    // F1 to F10 run from 0x3B to 0x44; F11 and F12 do not continue the run and are listed below.
    if (vk >= VK_F1 && vk <= VK_F10) return static_cast<Byte>(0x3B + (vk - VK_F1));
    switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    case VK_DECIMAL: return 0x53;  // the keypad's Delete key, without the extended bit
    default: return 0;
    }
}

// The pointer position and the feeder are kept. Clearing the marks lets key-downs of any Seq count
// again.
void ResetInputState() {
    gKeys.fill(0);
    gAsyncKeys.fill(0);
    gForgottenBefore.fill(0);
    gTypedPending.clear();
    gHaveTypedCurrent = false;
    ForgetLastMouseDown();
}

void SetTypedChars(const MSG& KeyDown, const WideString& Chars) {
    // A key-down nobody handled for a long time does not keep its characters for ever.
    constexpr size_t MaxPending = 256;
    // At 256 entries the oldest gives way; TypedCharsOf then answers false for its key-down, as if
    // no characters had been given.
    if (gTypedPending.size() >= MaxPending) gTypedPending.pop_front();
    gTypedPending.push_back({KeyDown.hwnd, KeyDown.message, KeyDown.wParam, KeyDown.lParam, Chars});
}

// True with empty Chars means that the display composed the key and it typed nothing, which
// differs from false, where no composed characters are known.
bool TypedCharsOf(const MSG& KeyDown, WideString* Chars) {
    if (!gHaveTypedCurrent || !gTypedCurrent.Matches(KeyDown)) return false;
    if (Chars != nullptr) *Chars = gTypedCurrent.Chars;
    return true;
}

TInputFeeder& InputFeeder() {
    static TInputFeeder feeder;
    return feeder;
}

void SetInputFeeder(TInputFeeder Feeder) { InputFeeder() = std::move(Feeder); }
