/*
 * Does the text work other units build on: Windows-1251 to UTF-8 and back, comparison without
 * regard to case, numbers and dates to text and back, and loading and saving whole files. FoldCase
 * underlies equality and ordering alike, so both agree on which letters match. Dates pass through
 * a count of days, with the time of day as its fraction. The parsers return false on bad input and
 * leave the caller's value as it was.
 */
#include "platform/rtl/PrivateText.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Files.h"

namespace rtl_private {
namespace {

// Unicode of the Windows-1251 characters 0x80..0xBF (0 where the code page has none);
// 0xC0..0xFF are U+0410..U+044F in order.
constexpr char16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t ToUnicode(unsigned char c) {
    // ASCII stands for itself, 0xC0 and up follow the Cyrillic block in order, and only the 64
    // bytes between need the table.
    if (c < 0x80) return c;
    if (c >= 0xC0) return 0x0410 + (c - 0xC0);
    return kHighHalf[c - 0x80];
}

int FromUnicode(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    if (u >= 0x0410 && u <= 0x044F) return static_cast<int>(0xC0 + (u - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHighHalf[i] != 0 && kHighHalf[i] == u) return 0x80 + i;
    // -1 marks a character the code page lacks; Utf8ToCp1251 writes it as '?'.
    return -1;
}

// Collation weight: the folded character, with ё placed between е and ж.
int Weight(unsigned char c) {
    unsigned char f = FoldCase(c);
    // Doubling the weights leaves odd numbers free between neighbours: е is 458, ё 459 and ж 460.
    if (f == 0xB8) return 0xE5 * 2 + 1;
    return f * 2;
}

String Trimmed(const String& s) {
    // Control characters such as tabs and line ends count as blanks too, being below the space.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// Days from 1970-01-01 of a civil date, proleptic Gregorian.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Turns the month into 0 for March to 11 for February; (153 * month + 2) / 5 gives the days
    // before it, so January, month 10, starts at day 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 itself the era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same eras and years from March.
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the right year even
    // on the last day of a leap year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year that DaysFromCivil took them from.
    y = yoe + era * 400 + (m <= 2);
}

constexpr long long kUnixEpochDay = 25569;  // 1970-01-01 as a day number

bool IsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(long long y, unsigned m) {
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1..12, as it indexes the table; ParseDate checks it before calling.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads up to three numbers separated by sep; returns how many were read, or 0 on junk.
int SplitNumbers(const String& s, char sep, long long out[3]) {
    int n = 0;
    size_t i = 0;
    while (i < s.size() && n < 3) {
        size_t start = i;
        // A number takes at most nine digits, so it can't overflow; a tenth digit is then met
        // where the separator should be and fails the text.
        long long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) v = v * 10 + (s[i++] - '0');
        if (i == start) return 0;
        out[n++] = v;
        if (i == s.size()) return n;
        if (s[i] != sep) return 0;
        ++i;
        // A separator must be followed by a number, so "1.2." is junk.
        if (i == s.size()) return 0;
    }
    return i == s.size() ? n : 0;
}

}  // namespace

unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // The letters А..Я lie 32 below а..я, as in ASCII; the remaining pairs have no common distance
    // and are listed one by one.
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0xA8: return 0xB8;  // Ё
    case 0x80: return 0x90;
    case 0x81: return 0x83;
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8D: return 0x9D;
    case 0x8E: return 0x9E;
    case 0x8F: return 0x9F;
    case 0xA1: return 0xA2;
    case 0xA3: return 0xBC;
    case 0xA5: return 0xB4;
    case 0xAA: return 0xBA;
    case 0xAF: return 0xBF;
    case 0xB2: return 0xB3;
    case 0xBD: return 0xBE;
    default: return c;
    }
}

String LowerText(const String& s) {
    String r(s);
    for (char& c : r) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return r;
}

int CompareTextCi(const String& a, const String& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int d = Weight(static_cast<unsigned char>(a[i])) - Weight(static_cast<unsigned char>(b[i]));
        if (d != 0) return d < 0 ? -1 : 1;
    }
    // When one text begins the other, the shorter sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareTextCs(const String& a, const String& b) {
    int r = CompareTextCi(a, b);
    if (r != 0) return r;
    // Equal by CompareTextCi means equal length and letters differing only in case, so indexing b
    // by a's size is in range and the first differing byte decides.
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        bool xLower = FoldCase(x) == x;  // the lower-case letter sorts first
        return xLower ? -1 : 1;
    }
    return 0;
}

bool SameTextCi(const String& a, const String& b) {
    // Folding maps one byte to one byte, so texts of different length can't match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string Cp1251ToUtf8(const String& s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        char32_t u = ToUnicode(c);
        // Byte 0x98 has no character in the table and becomes '?'; a real zero byte is kept.
        if (u == 0 && c != 0) u = '?';
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes carry 5 and 6 bits: А, U+0410, becomes D0 90.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes are enough, as no character in the table is above U+FFFF: U+20AC becomes
            // E2 82 AC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

String Utf8ToCp1251(const std::string& s) {
    String out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t u;
        int extra;
        if (c < 0x80) { u = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { u = c & 0x07; extra = 3; }
        else { out += '?'; ++i; continue; }
        ++i;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++i) {
            // A broken sequence gives one '?', and the byte that broke it is not consumed, so it
            // is read next as a character of its own.
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) { ok = false; break; }
            u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        int b = ok ? FromUnicode(u) : -1;
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool ParseInteger(const String& s, int& value) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    // The sign comes before the base prefix, so "-$10" is -16.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses empty text and a sign or prefix without digits.
    if (i >= s.size()) return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Checked after each digit, so v never comes near the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull) return false;
    }
    if (base == 10) {
        // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
        if (v > (negative ? 2147483648ull : 2147483647ull)) return false;
        // Negated in 64 bits, since 2147483648 doesn't fit an int before its sign is applied.
        value = negative ? static_cast<int>(-static_cast<long long>(v)) : static_cast<int>(v);
    } else {
        // Hexadecimal fills the 32 bits: $FFFFFFFF is -1.
        auto bits = static_cast<std::uint32_t>(v);
        if (negative) bits = 0u - bits;
        value = static_cast<int>(bits);
    }
    return true;
}

// Accepts a comma or a point as the decimal separator, whatever the locale. The loop checks the
// characters and turns the separator into a point; from_chars then judges the number as a whole.
bool ParseFloat(const String& s, double& value) {
    String t = Trimmed(s);
    if (t.empty()) return false;
    bool seenSep = false, seenExp = false, seenDigit = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if ((c == ',' || c == '.') && !seenSep && !seenExp) {
            seenSep = true;
            t[i] = '.';
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExp) {
            seenExp = true;
        } else if ((c == '+' || c == '-') && (i == 0 || t[i - 1] == 'e' || t[i - 1] == 'E')) {
        } else {
            return false;
        }
    }
    if (!seenDigit) return false;
    const char* begin = t.data();
    // from_chars takes a leading minus but not a plus.
    if (*begin == '+') ++begin;
    double v = 0;
    auto res = std::from_chars(begin, t.data() + t.size(), v);
    // The whole text must be used up: in "1e" it stops before the e, so the text is refused, as is
    // a number out of range.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
    value = v;
    return true;
}

String FloatText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0,3. to_chars ignores the
    // locale, so the point is replaced by a comma below.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    String t(buf, res.ptr);
    String out;
    size_t e = t.find('e');
    String mantissa = e == String::npos ? t : t.substr(0, e);
    for (char& c : mantissa)
        if (c == '.') c = ',';
    out = mantissa;
    if (e != String::npos) {
        // "1e+20" is written "1E20", "1e-05" is written "1E-5"
        String exp = t.substr(e + 1);
        bool negative = !exp.empty() && exp[0] == '-';
        // Skips the sign and leading zeros of the exponent, leaving "5" of "-05".
        size_t k = exp.find_first_not_of("+-0");
        out += negative ? "E-" : "E";
        out += k == String::npos ? "0" : exp.substr(k);
    }
    return out;
}

String DateText(TDateTime value) {
    long long y;
    unsigned m, d;
    // Truncation drops the time toward zero, so -1.25 belongs to day -1, which is 29.12.1899.
    CivilFromDays(static_cast<long long>(std::trunc(value)) - kUnixEpochDay, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld", d, m, y);
    return buf;
}

String TimeText(TDateTime value) {
    // The fraction is a time of day even in negative values: -1.25 is 6:00:00.
    double frac = std::fabs(value - std::trunc(value));
    // Rounding to milliseconds first keeps a fraction stored slightly low from showing the second
    // before.
    long long ms = std::llround(frac * 86400000.0);
    // A fraction just short of a day could round up to 24:00:00; it is held at 23:59:59.
    if (ms >= 86400000) ms = 86399999;
    long long secs = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
}

String DateTimeText(TDateTime value) {
    String text = DateText(value);
    // A value without a fraction is written as the date alone, so midnight shows no time.
    if (value != std::trunc(value)) text += " " + TimeText(value);
    return text;
}

bool ParseDate(const String& s, TDateTime& value) {
    long long n[3] = {};
    if (SplitNumbers(Trimmed(s), '.', n) != 3) return false;
    long long y = n[2];
    // Two-digit years run from 1950 to 2049: 49 is 2049 and 50 is 1950.
    if (y < 100) y += y < 50 ? 2000 : 1900;
    if (n[1] < 1 || n[1] > 12 || y > 9999) return false;
    unsigned m = static_cast<unsigned>(n[1]);
    if (n[0] < 1 || n[0] > DaysInMonth(y, m)) return false;
    value = static_cast<double>(DaysFromCivil(y, m, static_cast<unsigned>(n[0])) + kUnixEpochDay);
    return true;
}

bool ParseTime(const String& s, TDateTime& value) {
    long long n[3] = {};
    int count = SplitNumbers(Trimmed(s), ':', n);
    // Seconds may be left out; n starts as zeros, so they count as 0.
    if (count < 2) return false;
    if (n[0] > 23 || n[1] > 59 || n[2] > 59) return false;
    // 13:30 is 48600 seconds, or 0.5625 of a day.
    value = static_cast<double>(n[0] * 3600 + n[1] * 60 + n[2]) / 86400.0;
    return true;
}

bool ParseDateTime(const String& s, TDateTime& value) {
    String t = Trimmed(s);
    size_t space = t.find(' ');
    if (space == String::npos) {
        // A lone time gives just the fraction, with no date part.
        if (t.find(':') != String::npos) return ParseTime(t, value);
        return ParseDate(t, value);
    }
    TDateTime date, time;
    if (!ParseDate(t.substr(0, space), date) || !ParseTime(t.substr(space + 1), time)) return false;
    // Before day 0 the time is subtracted, because the fraction is read by its size: day -1 at
    // 6:00 is -1.25, matching DateText and TimeText.
    value = date < 0 ? date - time : date + time;
    return true;
}

FileStamp FileStamp::Of(const String& FileName) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(NativeFileName(FileName).c_str(), &st) != 0) return stamp;
    stamp.Exists = true;
    stamp.MTimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.Size = static_cast<long long>(st.st_size);
    // The inode tells a replaced file from the old one even when size and time agree; SaveFileText
    // puts a new file in place at each save.
    stamp.Inode = static_cast<long long>(st.st_ino);
    return stamp;
}

String LoadFileText(const String& FileName) {
    String text;
    int fd = FileOpen(FileName, fmOpenRead | fmShareDenyNone);
    // A file that can't be opened gives the same empty text as an empty file.
    if (fd < 0) return text;
    char buf[8192];
    int n;
    while ((n = FileRead(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    FileClose(fd);
    return text;
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the old text or the complete new one. Being in the same directory keeps the rename within
// one file system, which rename needs.
bool SaveFileText(const String& FileName, const String& Text) {
    std::string target = NativeFileName(FileName);
    std::string temp = target + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = FileWrite(fd, Text.data(), static_cast<int>(Text.size())) == static_cast<int>(Text.size());
    // mkstemp makes the file readable by its owner alone, so the usual rights are set here. The
    // call stands before "&& ok" so that it, like close below, runs even after a failed write.
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    // On failure the temporary file is removed and the target keeps its old contents.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace rtl_private
