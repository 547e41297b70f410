/*
 * Turns one device event at a time into window messages, mostly in a fixed order: pointer position
 * and key state are recorded first, then a target window is chosen, then the message is posted to
 * its queue. Hit testing, activation and cursor setting are sent instead, so the target answers
 * them before the post and can change or stop it. The last button press is kept between calls, and
 * only a press that gets as far as being posted updates it. Wheel and key events skip the search
 * under the pointer and go by keyboard focus.
 */
#include "platform/win/InputRouting.h"

#include <cstdlib>

#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SizeMove.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WindowTable.h"

namespace {

// The last button press, for telling a double click.
struct TLastDown {
    bool Valid = false;
    HWND Window = nullptr;
    // The button's down message as it came in, not the double-click message it may have been
    // turned into.
    UINT Msg = 0;
    DWORD Time = 0;
    TPoint At;
};
TLastDown gLastDown;

bool IsButtonDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }
bool IsButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

int ButtonKey(UINT m) {
    switch (m) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return VK_RBUTTON;
    default: return VK_MBUTTON;
    }
}

// A top-level window that answers HTTRANSPARENT (a hint shown over what it explains)
// leaves the mouse to the windows beneath it.
bool LetsMouseThrough(HWND h, TPoint screen) {
    return SendMessage(h, WM_NCHITTEST, 0, PointToLParam(screen)) == HTTRANSPARENT;
}

// The deepest visible window at a screen point, disabled ones included, starting from a
// top-level window (or the topmost one under the point).
HWND DeepestAt(TPoint screen, HWND top) {
    HWND hit = nullptr;
    TRect r;
    // The window the display named is taken without asking it for HTTRANSPARENT; the caller's own
    // hit test deals with that answer.
    if (top != nullptr && IsWindowVisible(top) && GetWindowRect(top, &r) && PtInRect(r, screen)) hit = top;
    for (HWND t = GetTopWindow(nullptr); hit == nullptr && t != nullptr; t = GetWindow(t, GW_HWNDNEXT)) {
        GetWindowRect(t, &r);
        if (IsWindowVisible(t) && PtInRect(r, screen) && !LetsMouseThrough(t, screen)) hit = t;
    }
    // Goes down one level per turn. ChildWindowFromPointEx answers the window itself when no
    // visible child lies at the point, which ends the descent. Disabled children are not skipped,
    // so that input over them is dropped rather than given to their parent.
    while (hit != nullptr) {
        TPoint p = screen;
        ScreenToClient(hit, &p);
        HWND child = ChildWindowFromPointEx(hit, p, CWP_SKIPINVISIBLE);
        if (child == nullptr || child == hit) break;
        hit = child;
    }
    return hit;
}

// A window counts as disabled when any window above it is, even if its own flag says enabled.
bool EnabledWithAncestors(HWND h) {
    for (; h != nullptr; h = GetAncestor(h, GA_PARENT)) {
        if (h == GetDesktopWindow()) break;
        if (!IsWindowEnabled(h)) return false;
    }
    return true;
}

// Read after the event's own key state was recorded, so a press includes its own button and a
// release no longer does.
WPARAM MouseKeys() {
    WPARAM k = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
    if (GetAsyncKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
    return k;
}

bool WantsDoubleClicks(HWND h) {
    wintable::TWindow* w = wintable::Find(h);
    return w != nullptr && w->Class != nullptr && (w->Class->Info.style & CS_DBLCLKS);
}

// A second press of the same button on the same window, soon enough and near enough.
bool IsDoubleClick(HWND target, UINT msg, DWORD time, TPoint screen) {
    const TLastDown& l = gLastDown;
    // The unsigned subtraction survives the wrap of the millisecond counter: a press at 0xFFFFFFF0
    // and one at 0x10 are 32 ms apart.
    return l.Valid && WantsDoubleClicks(target) && l.Window == target && l.Msg == msg &&
           time - l.Time <= GetDoubleClickTime() &&
           std::abs(screen.X - l.At.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(screen.Y - l.At.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

}  // namespace

void RouteMouseInput(TPoint Screen, UINT ClientMsg, DWORD Time, HWND TopLevel) {
    // While the program keeps the pointer in a rectangle, it never leaves it.
    Screen = ClampToCursorClip(Screen);
    SetCursorPosition(Screen);
    // Recorded before any early return below, so the key state stays right even when no window
    // gets the event.
    if (IsButtonDown(ClientMsg)) SetAsyncKeyDown(ButtonKey(ClientMsg), true);
    if (IsButtonUp(ClientMsg)) SetAsyncKeyDown(ButtonKey(ClientMsg), false);
    if (TrackSizeMove(Screen, ClientMsg)) return;  // a window is following the pointer

    // With a capture the hit code stays HTCLIENT: the holder gets client messages wherever the
    // pointer is, with no hit test, activation or cursor message.
    HWND target = GetCapture();
    int hit = HTCLIENT;
    if (target == nullptr) {
        target = DeepestAt(Screen, TopLevel);
        // Input aimed at a disabled window goes nowhere.
        if (target == nullptr || !EnabledWithAncestors(target)) return;
        // A transparent child hands the event to its parent. If even the top-level window is
        // transparent, the event is dropped.
        for (;;) {
            hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, PointToLParam(Screen)));
            if (hit != HTTRANSPARENT) break;
            HWND parent = GetAncestor(target, GA_PARENT);
            if (parent == nullptr || parent == GetDesktopWindow()) return;
            target = parent;
        }
        if (hit == HTNOWHERE || hit == HTERROR) return;
        if (IsButtonDown(ClientMsg)) {
            HWND top = GetAncestor(target, GA_ROOT);
            if (top != GetActiveWindow()) {
                LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                        MAKELPARAM(static_cast<Word>(hit), static_cast<Word>(ClientMsg)));
                // The answer decides two things apart: whether the window is activated, and
                // whether the press is eaten. An eaten press returns before it is recorded, so it
                // cannot be the first half of a double click.
                if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT) SetActiveWindow(top);
                if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
            }
        }
        // The handlers just called may have destroyed the target, so it is looked up again after
        // each round of sent messages.
        if (!IsWindow(target)) return;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<Word>(hit), static_cast<Word>(ClientMsg)));
        if (!IsWindow(target)) return;
    }

    UINT msg = ClientMsg;
    if (IsButtonDown(ClientMsg)) {
        if (IsDoubleClick(target, ClientMsg, Time, Screen)) {
            msg = ClientMsg + 2;  // the DBLCLK message of the button
            // Without this a third quick press would count as another double click; now it starts
            // a new pair.
            gLastDown.Valid = false;
        } else {
            gLastDown = {true, target, ClientMsg, Time, Screen};
        }
    }
    if (hit == HTCLIENT) {
        TPoint p = Screen;
        ScreenToClient(target, &p);
        PostMessage(target, msg, MouseKeys(), PointToLParam(p));
    } else {
        // The non-client messages lie in the same order as the client ones: WM_LBUTTONDOWN 0x201 -
        // 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN. They carry the hit code and screen
        // coordinates.
        PostMessage(target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PointToLParam(Screen));
    }
}

void RouteMouseWheel(TPoint Screen, int Delta, HWND Fallback) {
    Screen = ClampToCursorClip(Screen);
    SetCursorPosition(Screen);
    // The wheel goes to the window with the keyboard focus.
    HWND target = GetFocus() != nullptr ? GetFocus() : Fallback;
    if (target == nullptr) return;
    // The cast keeps the sign in the high word: -120 becomes 0xFF88. The point stays in screen
    // coordinates.
    PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<Word>(MouseKeys()), static_cast<Word>(Delta)),
                PointToLParam(Screen));
}

MSG RouteKeyInput(Word VirtKey, bool Down, Byte ScanCode, bool Extended) {
    // Must be read before the new state is stored, or every press would look like a repeat.
    const bool wasDown = GetAsyncKeyState(VirtKey) < 0;
    SetAsyncKeyDown(VirtKey, Down);
    MSG m;
    HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    if (target == nullptr) return m;
    const bool alt = GetAsyncKeyState(VK_MENU) < 0;
    // Alt together with Control gives ordinary key messages, not system ones.
    const bool sys = alt && GetAsyncKeyState(VK_CONTROL) >= 0;
    // The key-data word: repeat count, scan code, extended key, Alt held, previous state, release.
    LPARAM data = 1 | (static_cast<LPARAM>(ScanCode) << 16);
    if (Extended) data |= LPARAM{1} << 24;
    if (alt) data |= LPARAM{1} << 29;
    if (wasDown) data |= LPARAM{1} << 30;
    // A release sets both top bits whatever the recorded state was: scan code 0x1E without Alt
    // gives 0xC01E0001.
    if (!Down) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    m.hwnd = target;
    // Alt is tested by its own code too, because on its release the state read above is already
    // up.
    m.message = Down ? (sys || VirtKey == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN)
                     : (sys || VirtKey == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = VirtKey;
    m.lParam = data;
    PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    return m;
}

void keybd_event(Byte VirtKey, Byte ScanCode, DWORD Flags, std::uintptr_t) {
    // A caller that passes no scan code gets the one belonging to the key.
    const Byte scan = ScanCode != 0 ? ScanCode : ScanCodeOf(VirtKey);
    RouteKeyInput(VirtKey, (Flags & KEYEVENTF_KEYUP) == 0, scan,
                  (Flags & KEYEVENTF_EXTENDEDKEY) != 0 || IsExtendedKey(VirtKey));
}

bool IsExtendedKey(Word vk) {
    switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
        return true;
    default:
        return false;
    }
}

void ForgetLastMouseDown() { gLastDown = {}; }
