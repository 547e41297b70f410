/*
 * Orders texts by a weight worked out for each UTF-16 character, so Windows-1251 strings and
 * UTF-16 buffers sort by the same rules. The ordering functions end in one template, Compare,
 * which is handed the way to widen a character. It looks at weights, then length, then case, then
 * the raw code, and stops at the first difference.
 */
#include "platform/rtl/Collation.h"

#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"

namespace {
// Lower-case Cyrillic letters in the order the locale sorts them.
constexpr char16_t kCyrillicOrder[] = u"абвгґдђѓеёєжзѕиіїйјклљмнњопрстћќуўфхцчџшщъыьэюя";

// The primary weight of a character, case left out.
int PrimaryWeight(char16_t w) {
    // The bands do not overlap: digits start at 0x8000, Latin at 0x10000, Cyrillic at 0x20000 and
    // other scripts at 0x30000.
    char16_t lower = WideCharLower(w);
    if (lower >= u'a' && lower <= u'z') return 0x10000 + (lower - u'a');
    for (int i = 0; kCyrillicOrder[i] != 0; ++i)
        if (kCyrillicOrder[i] == lower) return 0x20000 + i;
    if (w >= u'0' && w <= u'9') return 0x8000 + (w - u'0');
    // Other scripts after Cyrillic; punctuation and symbols before the digits.
    if ((w >= 0x0370 && w < 0x2000) || w >= 0x2E80) return 0x30000 + w;
    return w < 0x8000 ? w : 0x7FFF;
}

bool IsUpper(char16_t w) { return WideCharLower(w) != w; }

template <typename Char, typename ToWide>
int Compare(const Char* a, size_t na, const Char* b, size_t nb, bool ignoreCase, ToWide toWide) {
    size_t n = na < nb ? na : nb;
    for (size_t i = 0; i < n; ++i) {
        int wa = PrimaryWeight(toWide(a[i])), wb = PrimaryWeight(toWide(b[i]));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // Length counts before case, so "ab" comes before "ABC".
    if (na != nb) return na < nb ? -1 : 1;
    if (ignoreCase) return 0;
    // "aB" comes before "Ab": the first pair that differs in case decides, and lower case wins.
    for (size_t i = 0; i < n; ++i) {
        bool ua = IsUpper(toWide(a[i])), ub = IsUpper(toWide(b[i]));
        if (ua != ub) return ua ? 1 : -1;
    }
    for (size_t i = 0; i < n; ++i)  // characters the ordering does not tell apart
        if (a[i] != b[i]) return toWide(a[i]) < toWide(b[i]) ? -1 : 1;
    return 0;
}

int CompareAnsi(const String& a, const String& b, bool ignoreCase) {
    return Compare(a.data(), a.size(), b.data(), b.size(), ignoreCase, AnsiCharToWide);
}
}  // namespace

Integer AnsiCompareStr(const String& S1, const String& S2) { return CompareAnsi(S1, S2, false); }
Integer AnsiCompareText(const String& S1, const String& S2) { return CompareAnsi(S1, S2, true); }
// Agrees with AnsiCompareStr giving 0, as the last pass of Compare lets no differing bytes through
// as equal.
bool AnsiSameStr(const String& S1, const String& S2) { return S1 == S2; }
bool AnsiSameText(const String& S1, const String& S2) { return CompareAnsi(S1, S2, true) == 0; }

int CompareStringW(LCID, DWORD CmpFlags, const char16_t* String1, int Count1, const char16_t* String2, int Count2) {
    if (String1 == nullptr || String2 == nullptr) return 0;
    // A negative count measures up to the zero; any other is taken as given, zeros included.
    auto length = [](const char16_t* s, int count) {
        if (count >= 0) return static_cast<size_t>(count);
        size_t n = 0;
        while (s[n] != 0) ++n;
        return n;
    };
    int r = Compare(String1, length(String1, Count1), String2, length(String2, Count2),
                    (CmpFlags & NORM_IGNORECASE) != 0, [](char16_t w) { return w; });
    return r < 0 ? CSTR_LESS_THAN : (r == 0 ? CSTR_EQUAL : CSTR_GREATER_THAN);
}
