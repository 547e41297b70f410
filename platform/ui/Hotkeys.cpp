/*
 * Reduces a caption to the one byte its "&" marks and matches a typed byte against it, first
 * ignoring case, then through a table of Latin spellings.
 */
#include "platform/ui/Hotkeys.h"

#include "platform/rtl/StrUtils.h"
#include "platform/ui/ControlTypes.h"

namespace {

// The Latin letter a Cyrillic letter (Windows-1251, upper case) is spelt with.
char LatinSpelling(unsigned char c) {
    // Letters may share a spelling (Ц and Ч both give 'C'); a 0 entry means the letter matches
    // only itself.
    static const char table[32] = {
        'A', 'B', 'V', 'G', 'D', 'E', 'Z', 'Z', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',  // А..П
        'R', 'S', 'T', 'U', 'F', 'H', 'C', 'C', 'S', 'S', 0,   'Y', 0,   'E', 'U', 'Y',  // Р..Я
    };
    if (c == 0xA8 || c == 0xB8) return 'E';  // Ё ё
    // Folds lower case onto upper: 0xE4 becomes 0xC4, and index 4 gives 'D'.
    if (c >= 0xE0) c = static_cast<unsigned char>(c - 0x20);
    if (c >= 0xC0) return table[c - 0xC0];
    return 0;
}

}  // namespace

char GetHotkey(const String& Text) {
    // Stopping one short keeps i + 1 in range, so a trailing "&" marks nothing.
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != '&') continue;
        if (Text[i + 1] != '&') return Text[i + 1];
        ++i;  // "&&" is a plain ampersand
    }
    return 0;
}

bool HotkeyMatches(char Hotkey, char Typed) {
    if (Hotkey == 0 || Typed == 0) return false;
    String h = AnsiUpperCase(String(1, Hotkey));
    String t = AnsiUpperCase(String(1, Typed));
    if (h == t) return true;
    char latin = LatinSpelling(static_cast<unsigned char>(h[0]));
    return latin != 0 && latin == t[0];
}

bool IsHotkey(Word Key, const String& Caption) {
    return IsAccel(Key, Caption) || HotkeyMatches(GetHotkey(Caption), static_cast<char>(Key));
}
