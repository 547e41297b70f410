/*
 * Searches, cuts, trims, converts, compares and quotes strings, with positions counted from 1.
 * Templates do the index work once for byte strings and UTF-16 strings, and the public overloads
 * forward to them. Case is handled in two ways: some routines change only the ASCII letters, while
 * the Ansi ones and the character tests go through tables for the whole code page, built from the
 * UTF-16 conversions. Delete and Insert change the string they are given, and AnsiExtractQuotedStr
 * moves the caller's pointer.
 */
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "platform/rtl/CodePages.h"

// Upper and lower case of UTF-16 letters that Windows-1251 and Latin-1 hold.
char16_t WideCharUpper(char16_t w) {
    if (w >= u'a' && w <= u'z') return w - 32;
    if (w >= 0x0430 && w <= 0x044F) return w - 0x20;  // а..я
    // These lie 0x50 from their capitals, not 0x20: 0x0451 becomes 0x0401.
    if (w >= 0x0450 && w <= 0x045F) return w - 0x50;  // ѐ..џ
    if (w == 0x0491) return 0x0490;                    // ґ
    // 0x00F7 is the division sign, in the middle of the letters. 0x00FF is left out because its
    // capital lies outside this block.
    if ((w >= 0x00E0 && w <= 0x00FE && w != 0x00F7)) return w - 0x20;
    return w;
}

char16_t WideCharLower(char16_t w) {
    if (w >= u'A' && w <= u'Z') return w + 32;
    if (w >= 0x0410 && w <= 0x042F) return w + 0x20;
    if (w >= 0x0400 && w <= 0x040F) return w + 0x50;
    if (w == 0x0490) return 0x0491;
    // 0x00D7 is the multiplication sign, not a letter.
    if ((w >= 0x00C0 && w <= 0x00DE && w != 0x00D7)) return w + 0x20;
    return w;
}

namespace {
template <typename S>
S CopyOf(const S& s, Integer index, Integer count) {
    // Raising the index does not shorten the count: index -1 with count 2 on "abc" gives "ab". A
    // count past the end is cut off by substr.
    if (index < 1) index = 1;
    if (count <= 0 || index > static_cast<Integer>(s.size())) return S();
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

template <typename S>
Integer PosOf(const S& sub, const S& s, Integer offset) {
    // An empty sub counts as not found, where find would report a match at once.
    if (sub.empty() || offset < 1 || offset > static_cast<Integer>(s.size())) return 0;
    size_t p = s.find(sub, static_cast<size_t>(offset - 1));
    // The position counts from the start of s, not from offset: "b" in "abcb" from offset 3 is
    // found at 4. That leaves 0 free to mean not found.
    return p == S::npos ? 0 : static_cast<Integer>(p + 1);
}

template <typename S>
void DeleteOf(S& s, Integer index, Integer count) {
    // Unlike CopyOf, an index below 1 is not raised: nothing is deleted.
    if (index < 1 || index > static_cast<Integer>(s.size()) || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

template <typename S>
void InsertOf(const S& source, S& s, Integer index) {
    if (index < 1) index = 1;
    // An index past the end appends: 9 on "ab" becomes 3, which inserts at offset 2.
    if (index > static_cast<Integer>(s.size())) index = static_cast<Integer>(s.size()) + 1;
    s.insert(static_cast<size_t>(index - 1), source);
}

template <typename S>
bool IsTrimmed(typename S::value_type c) {
    // Control characters go as well as blanks. Without the unsigned cast, bytes from 0x80 up would
    // be negative where char is signed, and letters there would be trimmed away.
    return static_cast<std::make_unsigned_t<typename S::value_type>>(c) <= 32;
}

template <typename S>
S TrimOf(const S& s, bool left, bool right) {
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && IsTrimmed<S>(s[b])) ++b;
    // Stopping at b keeps e - b from going below zero when the left pass has consumed an all-blank
    // string.
    if (right)
        while (e > b && IsTrimmed<S>(s[e - 1])) --e;
    return s.substr(b, e - b);
}

struct TCaseTables {
    std::array<char, 256> upper{}, lower{};
    TCaseTables() {
        for (int b = 0; b < 256; ++b) {
            char16_t w = AnsiCharToWide(static_cast<char>(b));
            char16_t u = WideCharUpper(w), l = WideCharLower(w);
            // A letter whose other case the code page lacks stays as it is.
            char cu = WideCharToAnsi(u), cl = WideCharToAnsi(l);
            // A '?' coming back is taken to mean that the code page has no such character. Where
            // the case does not change, the byte is kept without relying on the trip through
            // WideCharToAnsi.
            upper[b] = (u == w || cu == '?') ? static_cast<char>(b) : cu;
            lower[b] = (l == w || cl == '?') ? static_cast<char>(b) : cl;
        }
    }
};

const TCaseTables& CaseTables() {
    // Built on the first call and constant from then on; the language makes that first call safe
    // between threads.
    static const TCaseTables tables;
    return tables;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Brings compare's result, which may be of any size, down to -1, 0 or 1.
Integer Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

String Copy(const String& S, Integer Index, Integer Count) { return CopyOf(S, Index, Count); }
WideString Copy(const WideString& S, Integer Index, Integer Count) { return CopyOf(S, Index, Count); }
Integer Pos(const String& Substr, const String& S) { return PosOf(Substr, S, 1); }
Integer Pos(const WideString& Substr, const WideString& S) { return PosOf(Substr, S, 1); }
Integer PosEx(const String& Substr, const String& S, Integer Offset) { return PosOf(Substr, S, Offset); }
void Delete(String& S, Integer Index, Integer Count) { DeleteOf(S, Index, Count); }
void Delete(WideString& S, Integer Index, Integer Count) { DeleteOf(S, Index, Count); }
void Insert(const String& Source, String& S, Integer Index) { InsertOf(Source, S, Index); }
void Insert(const WideString& Source, WideString& S, Integer Index) { InsertOf(Source, S, Index); }

String Trim(const String& S) { return TrimOf(S, true, true); }
String TrimLeft(const String& S) { return TrimOf(S, true, false); }
String TrimRight(const String& S) { return TrimOf(S, false, true); }
WideString Trim(const WideString& S) { return TrimOf(S, true, true); }
WideString TrimLeft(const WideString& S) { return TrimOf(S, true, false); }
WideString TrimRight(const WideString& S) { return TrimOf(S, false, true); }

// Changes a to z only; other bytes pass through, so the result does not depend on the code page.
String UpperCase(const String& S) {
    String r = S;
    for (char& c : r) c = AsciiUpper(c);
    return r;
}

String LowerCase(const String& S) {
    String r = S;
    for (char& c : r) c = AsciiLower(c);
    return r;
}

// The cast keeps the index within 0 to 255 where char is signed.
char AnsiUpperChar(char C) { return CaseTables().upper[static_cast<unsigned char>(C)]; }
char AnsiLowerChar(char C) { return CaseTables().lower[static_cast<unsigned char>(C)]; }

String AnsiUpperCase(const String& S) {
    const auto& t = CaseTables().upper;
    String r = S;
    for (char& c : r) c = t[static_cast<unsigned char>(c)];
    return r;
}

String AnsiLowerCase(const String& S) {
    const auto& t = CaseTables().lower;
    String r = S;
    for (char& c : r) c = t[static_cast<unsigned char>(c)];
    return r;
}

WideString WideUpperCase(const WideString& S) {
    WideString r = S;
    for (char16_t& c : r) c = WideCharUpper(c);
    return r;
}

WideString WideLowerCase(const WideString& S) {
    WideString r = S;
    for (char16_t& c : r) c = WideCharLower(c);
    return r;
}

Integer CompareStr(const String& S1, const String& S2) { return Sign(S1.compare(S2)); }

// Folds ASCII letters to upper case, so "_" sorts after every letter. When one text begins the
// other, the shorter comes first: "ab" against "ABC" gives -1.
Integer CompareText(const String& S1, const String& S2) {
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(AsciiUpper(S1[i]));
        unsigned char b = static_cast<unsigned char>(AsciiUpper(S2[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}

bool SameText(const String& S1, const String& S2) { return CompareText(S1, S2) == 0; }

Integer StrLComp(const char* Str1, const char* Str2, Cardinal MaxLen) {
    for (Cardinal i = 0; i < MaxLen; ++i) {
        unsigned char a = static_cast<unsigned char>(Str1[i]), b = static_cast<unsigned char>(Str2[i]);
        if (a != b) return a < b ? -1 : 1;
        // Both strings end here, since a zero in only one of them has already returned as a
        // difference.
        if (a == 0) break;
    }
    return 0;
}

Integer StrLIComp(const char* Str1, const char* Str2, Cardinal MaxLen) {
    for (Cardinal i = 0; i < MaxLen; ++i) {
        unsigned char a = static_cast<unsigned char>(AsciiUpper(Str1[i]));
        unsigned char b = static_cast<unsigned char>(AsciiUpper(Str2[i]));
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) break;
    }
    return 0;
}

// A negative count must not reach the cast, which would turn it into a huge size.
String StringOfChar(char Ch, Integer Count) { return Count > 0 ? String(static_cast<size_t>(Count), Ch) : String(); }

String QuotedStr(const String& S) { return AnsiQuotedStr(S, '\''); }

// Doubles each quote inside the text, so that AnsiExtractQuotedStr can tell it from the closing
// one: it's becomes 'it''s'.
String AnsiQuotedStr(const String& S, char Quote) {
    String r(1, Quote);
    for (char c : S) {
        r += c;
        if (c == Quote) r += Quote;
    }
    r += Quote;
    return r;
}

// Without an opening quote the result is empty and Src stays put. Otherwise Src ends just past the
// closing quote, or at the terminating zero if none comes: from 'a''b',c the result is a'b and Src
// points at the comma.
String AnsiExtractQuotedStr(const char*& Src, char Quote) {
    if (Src == nullptr || *Src != Quote) return String();
    String r;
    const char* p = Src + 1;
    while (*p != 0) {
        if (*p == Quote) {
            if (p[1] != Quote) {
                ++p;  // the closing quote
                break;
            }
            ++p;  // a doubled quote stands for one
        }
        r += *p++;
    }
    Src = p;
    return r;
}

String AnsiDequotedStr(const String& S, char Quote) {
    const char* p = S.c_str();
    String r = AnsiExtractQuotedStr(p, Quote);
    // Text that does not start with the quote comes back whole; in quoted text, whatever follows
    // the closing quote is dropped.
    if (S.empty() || S[0] != Quote) return S;
    return r;
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags) {
    // An empty pattern would match without moving on, and replacing all would never end.
    if (OldPattern.empty()) return S;
    bool ignoreCase = Flags.contains(rfIgnoreCase);
    // Matches are found in the upper-cased copy but the text is taken from S, which works because
    // AnsiUpperCase keeps every byte's position.
    const String haystack = ignoreCase ? AnsiUpperCase(S) : S;
    const String needle = ignoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
    String r;
    size_t from = 0;
    for (;;) {
        size_t p = haystack.find(needle, from);
        if (p == String::npos) break;
        r.append(S, from, p - from);
        r += NewPattern;
        // The search resumes after the match in the original text, so inserted text is not
        // searched again: replacing all "a" by "aa" in "aa" gives "aaaa" and ends.
        from = p + needle.size();
        if (!Flags.contains(rfReplaceAll)) break;
    }
    r.append(S, from, String::npos);
    return r;
}

namespace {
bool IsLetter(char c) {
    char16_t w = AnsiCharToWide(c);
    return (w >= u'A' && w <= u'Z') || (w >= u'a' && w <= u'z') || (w >= 0x0400 && w <= 0x045F) || w == 0x0490 ||
           w == 0x0491;
}
}  // namespace

BOOL IsCharAlpha(char Ch) { return IsLetter(Ch); }
BOOL IsCharAlphaNumeric(char Ch) { return IsLetter(Ch) || (Ch >= '0' && Ch <= '9'); }
// A letter whose other case the code page lacks maps to itself, so it counts as neither upper nor
// lower.
BOOL IsCharUpper(char Ch) { return IsLetter(Ch) && AnsiLowerChar(Ch) != Ch; }
BOOL IsCharLower(char Ch) { return IsLetter(Ch) && AnsiUpperChar(Ch) != Ch; }
