/*
 * Converts text between Windows-1251, code page 866, UTF-8 and UTF-16. The two tables of upper
 * halves are the source for both directions, and the reverse tables are derived from them once, on
 * first use. Bytes below 0x80 are the same in both code pages. Bad or unmappable characters do not
 * raise an error: they become '?' in a code page and U+FFFD in Unicode text.
 */
#include "platform/rtl/CodePages.h"

#include <array>

namespace {
// Unicode of the bytes 0x80..0xFF of Windows-1251 (0x98 is unassigned and kept as is).
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Unicode of the bytes 0x80..0xFF of code page 866.
constexpr char16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Byte of one code page for a character, '?' when it has none. Built once from the table.
class TReverseTable {
public:
    // Keeps a reference, not a copy, so the array must outlive this object.
    explicit TReverseTable(const char16_t (&high)[128]) : FHigh(high) {}
    char Find(char16_t w) const {
        if (w < 0x80) return static_cast<char>(w);
        // A linear search is enough, since it runs only while TOemTables is being filled.
        for (int i = 0; i < 128; ++i)
            if (FHigh[i] == w) return static_cast<char>(0x80 + i);
        return '?';
    }

private:
    const char16_t (&FHigh)[128];
};

// Windows-1251 byte -> code page 866 byte, and back, precomputed.
struct TOemTables {
    std::array<char, 256> toOem{}, toAnsi{};
    TOemTables() {
        TReverseTable oem(kCp866High), ansi(kCp1251High);
        for (int b = 0; b < 256; ++b) {
            char c = static_cast<char>(b);
            // Goes through Unicode: Windows-1251 byte 0xC0 is U+0410, which code page 866 has at
            // 0x80. Byte 0x99 is U+2122, which 866 lacks, so it becomes '?' and cannot be turned
            // back.
            toOem[b] = b < 0x80 ? c : oem.Find(kCp1251High[b - 0x80]);
            toAnsi[b] = b < 0x80 ? c : ansi.Find(kCp866High[b - 0x80]);
        }
    }
};

const TOemTables& OemTables() {
    static const TOemTables tables;
    return tables;
}

// The reverse of the Windows-1251 table over the whole UTF-16 range that matters.
const std::array<char, 0x2200>& AnsiFromWide() {
    // The size must exceed the largest value in kCp1251High, now 0x2122, because those values are
    // used as indexes below.
    static const std::array<char, 0x2200> table = [] {
        std::array<char, 0x2200> t;
        // Filled first, so that characters the next two loops do not set read as '?'.
        t.fill('?');
        for (int i = 0; i < 0x80; ++i) t[i] = static_cast<char>(i);
        for (int i = 0; i < 128; ++i) t[kCp1251High[i]] = static_cast<char>(0x80 + i);
        return t;
    }();
    return table;
}

// Lies above 0x10FFFF, so it cannot be mistaken for a decoded character.
constexpr char32_t kBad = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at s[i], advancing i; kBad for a malformed one.
char32_t NextUtf8(const std::string& s, size_t& i) {
    // The first byte is consumed even when it is malformed, so callers' loops always move on. The
    // caller must make sure that i is within the string.
    unsigned char b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra;
    char32_t c;
    // The lead byte gives the number of continuation bytes and the top bits. For D0 90, c starts
    // as 0x10 and becomes 0x10 * 64 + 0x10 = 0x410.
    if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; }
    else return kBad;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: D0 followed by "A" gives one bad character and then
        // "A".
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kBad;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // The smallest value each length may carry, indexed by the count of continuation bytes. C0 80
    // decodes to 0, below 0x80, and is refused as overlong; surrogates and values past 0x10FFFF
    // are refused too.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
    return c;
}

BOOL ConvertBuffer(const char* Src, char* Dst, DWORD Length, const std::array<char, 256>& table) {
    if (Src == nullptr || Dst == nullptr) return 0;
    // The cast matters where char is signed, as bytes from 0x80 up would give negative indexes.
    // Each byte is read before its place is written, so Src and Dst may be the same buffer.
    for (DWORD i = 0; i < Length; ++i) Dst[i] = table[static_cast<unsigned char>(Src[i])];
    return 1;
}

// Null counts as length 0; ConvertBuffer then refuses the null pointer itself.
DWORD ZeroTerminatedLength(const char* s) {
    DWORD n = 0;
    if (s != nullptr)
        while (s[n] != 0) ++n;
    return n;
}
}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Six bits go into each continuation byte: 0x410 gives D0 90.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char16_t AnsiCharToWide(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80];
}

char WideCharToAnsi(char16_t w) {
    const auto& table = AnsiFromWide();
    // Characters past the table's end, surrogates included, have no Windows-1251 byte.
    return w < table.size() ? table[w] : '?';
}

WideString AnsiToWide(const String& s) {
    WideString w;
    w.reserve(s.size());
    for (char c : s) w += AnsiCharToWide(c);
    return w;
}

String WideToAnsi(const WideString& w) {
    String s;
    s.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        char16_t u = w[i];
        // A surrogate pair is one character, which Windows-1251 never has.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) ++i;
        // For a pair, u still holds the first half, which lies beyond the table, so the two units
        // give a single '?'.
        s += WideCharToAnsi(u);
    }
    return s;
}

std::string AnsiToUtf8(const String& s) {
    std::string out;
    // A guess at the size: Cyrillic letters take two bytes, while some signs, such as U+20AC, take
    // three.
    out.reserve(s.size() * 2);
    for (char c : s) AppendUtf8(out, AnsiCharToWide(c));
    return out;
}

String Utf8ToAnsi(const std::string& utf8) {
    String out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextUtf8(utf8, i);
        // The range is tested before the cast, which would otherwise cut U+10410 down to U+0410
        // and give a wrong letter.
        out += (c == kBad || c > 0xFFFF) ? '?' : WideCharToAnsi(static_cast<char16_t>(c));
    }
    return out;
}

std::string WideToUtf8(const WideString& w) {
    std::string out;
    out.reserve(w.size() * 2);
    for (size_t i = 0; i < w.size(); ++i) {
        char32_t c = w[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        AppendUtf8(out, c);
    }
    return out;
}

WideString Utf8ToWide(const std::string& utf8) {
    WideString out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextUtf8(utf8, i);
        if (c == kBad) {
            out += u'\uFFFD';
        } else if (c >= 0x10000) {
            // Splits what WideToUtf8 joins: 0x1F600 leaves 0xF600, whose upper ten bits 0x3D give
            // D83D and lower ten 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

String AnsiToOem(const String& s) {
    String out(s.size(), '\0');
    // The length comes from the string's size, so zero bytes inside it are carried over and do not
    // end the text.
    ConvertBuffer(s.data(), out.data(), static_cast<DWORD>(s.size()), OemTables().toOem);
    return out;
}

String OemToAnsi(const String& s) {
    String out(s.size(), '\0');
    ConvertBuffer(s.data(), out.data(), static_cast<DWORD>(s.size()), OemTables().toAnsi);
    return out;
}

BOOL CharToOem(const char* Src, char* Dst) {
    DWORD n = ZeroTerminatedLength(Src);
    // Has to succeed before the terminator is written, since it is what rejects a null Dst. Dst
    // needs room for n + 1 bytes.
    if (!ConvertBuffer(Src, Dst, n, OemTables().toOem)) return 0;
    Dst[n] = 0;
    return 1;
}

BOOL OemToChar(const char* Src, char* Dst) {
    DWORD n = ZeroTerminatedLength(Src);
    // Same order as in CharToOem: the null check comes first, then the terminator.
    if (!ConvertBuffer(Src, Dst, n, OemTables().toAnsi)) return 0;
    Dst[n] = 0;
    return 1;
}

BOOL CharToOemBuff(const char* Src, char* Dst, DWORD Length) {
    // Converts exactly Length bytes and adds no terminator; a zero byte does not stop it.
    return ConvertBuffer(Src, Dst, Length, OemTables().toOem);
}

BOOL OemToCharBuff(const char* Src, char* Dst, DWORD Length) {
    // As with CharToOemBuff, the caller gives the length and terminates the result if needed.
    return ConvertBuffer(Src, Dst, Length, OemTables().toAnsi);
}
