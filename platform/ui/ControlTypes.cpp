/*
 * Turns Windows input flags into shift-state sets, and finds or strips the '&' accelerator marks
 * in captions.
 */
#include "platform/ui/ControlTypes.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/Input.h"

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.include(ssShift);
    if (Keys & MK_CONTROL) s.include(ssCtrl);
    if (Keys & MK_LBUTTON) s.include(ssLeft);
    if (Keys & MK_RBUTTON) s.include(ssRight);
    if (Keys & MK_MBUTTON) s.include(ssMiddle);
    // The MK_ flags have no bit for Alt, so it is read from the keyboard; negative means down.
    if (GetKeyState(VK_MENU) < 0) s.include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.include(ssCtrl);
    if (KeyData & (LPARAM{1} << 29)) s.include(ssAlt);
    return s;
}

namespace {
unsigned char UpperChar(unsigned char c) {
    String s(1, static_cast<char>(c));
    return static_cast<unsigned char>(AnsiUpperCase(s)[0]);
}
}  // namespace

bool IsAccel(Word Key, const String& Text) {
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != '&') continue;
        // A doubled '&' is literal text: in "A&&B&C" the pair is skipped and C is compared.
        if (Text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The first single '&' decides; later marks are not looked at.
        return UpperChar(static_cast<unsigned char>(Text[i + 1])) == UpperChar(static_cast<unsigned char>(Key & 0xFF));
    }
    return false;
}

String StripHotkey(const String& Text) {
    String r;
    for (size_t i = 0; i < Text.size(); ++i) {
        // Skips the mark and appends what follows, so "R&&D&" gives "R&D": a trailing '&' is
        // dropped.
        if (Text[i] == '&' && i + 1 < Text.size()) ++i;
        else if (Text[i] == '&') continue;
        r += Text[i];
    }
    return r;
}
