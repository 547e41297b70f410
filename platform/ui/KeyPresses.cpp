#include "platform/ui/KeyPresses.h"

#include <bitset>
#include <unordered_map>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/win/Windows.h"

namespace {
using TKeySet = std::bitset<256>;

// The keys each window had the press of; a window without any has no entry. Windows
// live on the main thread only.
std::unordered_map<HWND, TKeySet>& Pressed() {
    static std::unordered_map<HWND, TKeySet> pressed;
    return pressed;
}

// The key of the release being handled when its window had no press of it: the release
// is left out wherever it goes on to (a group's button hands its keys to the group).
struct TUnpressedRelease {
    bool Active = false;
    size_t Key = 0;
};
TUnpressedRelease gUnpressed;

bool IsPress(UINT Msg) { return Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN; }
bool IsRelease(UINT Msg) { return Msg == WM_KEYUP || Msg == WM_SYSKEYUP; }

size_t KeyOf(const TMessage& Message) { return static_cast<size_t>(Message.WParam & 0xFF); }

// Inner lies inside Outer, a control's window (a form is the window of all its controls).
bool InsideControl(HWND Inner, HWND Outer) {
    TWinControl* outer = FindControl(Outer);
    return outer != nullptr && dynamic_cast<TCustomForm*>(outer) == nullptr && IsChild(Outer, Inner);
}

// The repeats of a held key (the key data says the key was down) are its first press,
// which stays the window's that had it: the repeats of an Enter held after its press
// closed a box come to the window beneath, which never had the press.
void NotePress(HWND Window, const TMessage& Message) {
    const bool repeat = (Message.LParam & (LPARAM{1} << 30)) != 0;
    if (!repeat) Pressed()[Window].set(KeyOf(Message));
}

// Forgets the press of the released key; true when the window had it.
bool TakePress(HWND Window, const TMessage& Message) {
    auto& pressed = Pressed();
    auto it = pressed.find(Window);
    if (it == pressed.end() || !it->second.test(KeyOf(Message))) return false;
    it->second.reset(KeyOf(Message));
    if (it->second.none()) pressed.erase(it);
    return true;
}

// The presses go with the focus to another window of the same control, else they are
// forgotten.
void FocusLeaves(HWND Window, HWND To) {
    auto& pressed = Pressed();
    auto it = pressed.find(Window);
    if (it == pressed.end()) return;
    const TKeySet keys = it->second;
    pressed.erase(it);
    if (To != nullptr && To != Window && (InsideControl(To, Window) || InsideControl(Window, To))) pressed[To] |= keys;
}
}  // namespace

TKeyPressScope::TKeyPressScope(HWND Window, const TMessage& Message)
    : FPreviousActive(gUnpressed.Active), FPreviousKey(gUnpressed.Key) {
    if (Window == nullptr) return;
    if (IsPress(Message.Msg)) {
        NotePress(Window, Message);
    } else if (IsRelease(Message.Msg)) {
        gUnpressed = {!TakePress(Window, Message), KeyOf(Message)};
    } else if (Message.Msg == WM_KILLFOCUS) {
        FocusLeaves(Window, reinterpret_cast<HWND>(Message.WParam));
    } else if (Message.Msg == WM_NCDESTROY) {
        Pressed().erase(Window);
    }
}

TKeyPressScope::~TKeyPressScope() { gUnpressed = {FPreviousActive, FPreviousKey}; }

bool IsReleaseWithoutPress(const TMessage& Message) {
    return gUnpressed.Active && IsRelease(Message.Msg) && KeyOf(Message) == gUnpressed.Key;
}
