/*
 * Turns numbers into text and back by the program's own rules, with a few arithmetic helpers at
 * the end. Integer reading goes through ValInteger, which reports the position of the first bad
 * character; the Try, Def and raising forms build on it. Float reading first copies the text into
 * a normal form with "." and then parses that. Float writing starts from the decimal digits
 * FloatToDecimal gives and lays them out, either by a named format or by a picture that
 * TFloatPicture reads once. The separators and currency settings are globals, read at the time of
 * each call.
 */
#include "platform/rtl/Convert.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FormatSettings.h"

// ---------------------------------------------------------------- integers

String IntToStr(Int64 Value) {
    // The longest Int64 text, -9223372036854775808, has 20 characters, so the buffer suffices and
    // the error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, Value);
    return String(buf, r.ptr);
}

String UIntToStr(UInt64 Value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, Value);
    return String(buf, r.ptr);
}

String IntToHexBits(UInt64 Bits, Integer Digits) {
    static const char kHex[] = "0123456789ABCDEF";
    String s;
    // Runs at least once, so 0 gives "0".
    do {
        s.insert(s.begin(), kHex[Bits & 0xF]);
        Bits >>= 4;
    } while (Bits != 0);
    // Digits is a minimum: 0xAB with 4 gives "00AB", with 1 still "AB".
    if (Digits > static_cast<Integer>(s.size())) s.insert(0, static_cast<size_t>(Digits) - s.size(), '0');
    return s;
}

namespace {
// Reads an integer the platform's way into a 64-bit accumulator. Decimal values must lie
// in [MinValue, MaxValue]; hexadecimal ones may use every bit of the target (MaxBits), so
// "$FFFFFFFF" is -1 as an Integer.
void ValInteger(const String& S, Int64 MinValue, Int64 MaxValue, UInt64 MaxBits, Int64& Value, Integer& Code) {
    size_t i = 0, n = S.size();
    Value = 0;
    while (i < n && S[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (S[i] == '-' || S[i] == '+')) negative = S[i++] == '-';
    bool hex = false;
    if (i < n && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    size_t first = i;
    // Adding 1 before the negation keeps it from overflowing: for an Integer, -2147483648 becomes
    // 2147483647, and then 2147483648 as unsigned. A negative number may thus be one larger in
    // magnitude than a positive one.
    const UInt64 limit = negative ? static_cast<UInt64>(-(MinValue + 1)) + 1 : static_cast<UInt64>(MaxValue);
    UInt64 acc = 0;
    for (; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(S[i]);
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (hex) {
            // The top four bits are tested before the shift would push them out. Breaking leaves i
            // on the digit that did not fit, and Code then points at it.
            if ((acc >> 60) != 0 || ((acc << 4) | static_cast<UInt64>(d)) > MaxBits) break;
            acc = (acc << 4) | static_cast<UInt64>(d);
        } else {
            // Tests acc * 10 + d against the limit without computing it. With limit 2147483647 and
            // acc 214748364, a 7 passes, while for an 8 the right side is 214748363 and the loop
            // stops.
            if (acc > (limit - static_cast<UInt64>(d)) / 10) break;
            acc = acc * 10 + static_cast<UInt64>(d);
        }
    }
    if (hex) {
        // The bits of the target's width, read as its signed value.
        UInt64 bits = negative ? 0 - acc : acc;
        // The minus is applied to the bits, so "-$1" becomes $FFFFFFFF and reads as -1. For a
        // 32-bit target the value goes through Cardinal and Integer to extend the sign.
        Value = MaxBits == 0xFFFFFFFFu ? static_cast<Int64>(static_cast<Integer>(static_cast<Cardinal>(bits)))
                                       : static_cast<Int64>(bits);
    } else {
        Value = negative ? static_cast<Int64>(0 - acc) : static_cast<Int64>(acc);
    }
    // Code counts from 1: "12x" gives 3 with Value 12, and an empty text gives 1. A sign or prefix
    // without digits after it fails too.
    Code = (i == n && i > first) ? 0 : static_cast<Integer>(i + 1);
}

[[noreturn]] void InvalidInteger(const String& S) {
    throw EConvertError("'" + S + "' is not a valid integer value");
}
}  // namespace

void Val(const String& S, Integer& Value, Integer& Code) {
    Int64 v;
    ValInteger(S, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), 0xFFFFFFFFu, v, Code);
    Value = static_cast<Integer>(v);
}

void Val(const String& S, Int64& Value, Integer& Code) {
    ValInteger(S, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(),
               std::numeric_limits<UInt64>::max(), Value, Code);
}

bool TryStrToInt(const String& S, Integer& Value) {
    Integer v, code;
    Val(S, v, code);
    // Value is left untouched on failure.
    if (code != 0) return false;
    Value = v;
    return true;
}

Integer StrToInt(const String& S) {
    Integer v;
    if (!TryStrToInt(S, v)) InvalidInteger(S);
    return v;
}

Integer StrToIntDef(const String& S, Integer Default) {
    Integer v;
    return TryStrToInt(S, v) ? v : Default;
}

bool TryStrToInt64(const String& S, Int64& Value) {
    Int64 v;
    Integer code;
    Val(S, v, code);
    if (code != 0) return false;
    Value = v;
    return true;
}

Int64 StrToInt64(const String& S) {
    Int64 v;
    if (!TryStrToInt64(S, v)) InvalidInteger(S);
    return v;
}

Int64 StrToInt64Def(const String& S, Int64 Default) {
    Int64 v;
    return TryStrToInt64(S, v) ? v : Default;
}

// ---------------------------------------------------------------- text to float

namespace {
// Scans [sign] digits [sep digits] [e [sign] digits] from s[i] in the program's grammar,
// copying it with "." into `out`; returns the index after it, or npos when no digits.
size_t ScanFloat(const String& s, size_t i, char separator, std::string& out) {
    size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        // A plus sign is accepted but not copied, since from_chars would reject it.
        if (s[i] == '-') out += '-';
        ++i;
    }
    bool digits = false;
    while (i < n && s[i] >= '0' && s[i] <= '9') { out += s[i++]; digits = true; }
    if (i < n && s[i] == separator) {
        out += '.';
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') { out += s[i++]; digits = true; }
    }
    // Digits on one side of the separator are enough, so "5." and ".5" pass and a lone separator
    // does not.
    if (!digits) return String::npos;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        size_t start = j;
        while (j < n && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j == start) return i;  // "1e" reads as far as the mantissa
        out += exp;
        i = j;
    }
    return i;
}

// Converts the normalised text; false on overflow, zero on underflow.
bool ParseNormalised(const std::string& text, double& value) {
    const char* first = text.data();
    if (*first == '-') ++first;  // from_chars rejects "+" but takes "-"; keep the sign ourselves
    double v = 0;
    auto r = std::from_chars(first, text.data() + text.size(), v);
    // This result covers both too large and too small, and leaves v as it was. strtod_l tells them
    // apart: infinity for the first, zero or a tiny value for the second.
    if (r.ec == std::errc::result_out_of_range) {
        // The normal form uses ".", so the parse must not depend on the process's locale. The "C"
        // locale is created once and kept.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        v = strtod_l(first, nullptr, cLocale);
        if (std::isinf(v)) return false;
    } else if (r.ec != std::errc()) {
        return false;
    }
    // Negating at the end keeps the sign of zero: "-0" gives negative zero.
    value = text[0] == '-' ? -v : v;
    return true;
}
}  // namespace

bool TextToFloat(const char* Buffer, Extended& Value) {
    if (Buffer == nullptr) return false;
    String s(Buffer);
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string norm;
    size_t end = ScanFloat(s, i, DecimalSeparator, norm);
    if (end == String::npos) return false;
    while (end < s.size() && s[end] == ' ') ++end;
    // Spaces around the number are allowed; anything else left over makes the text invalid.
    if (end != s.size()) return false;
    return ParseNormalised(norm, Value);
}

bool TryStrToFloat(const String& S, Extended& Value) {
    // A zero byte inside the text is not the end of it.
    if (S.find('\0') != String::npos) return false;
    return TextToFloat(S.c_str(), Value);
}

Extended StrToFloat(const String& S) {
    Extended v;
    if (!TryStrToFloat(S, v)) throw EConvertError("'" + S + "' is not a valid floating point value");
    return v;
}

Extended StrToFloatDef(const String& S, Extended Default) {
    Extended v;
    return TryStrToFloat(S, v) ? v : Default;
}

void Val(const String& S, double& Value, Integer& Code) {
    size_t i = 0;
    while (i < S.size() && S[i] == ' ') ++i;
    std::string norm;
    // Unlike TextToFloat, this takes "." whatever DecimalSeparator is, and a space after the
    // number counts as an error: "1.5 " gives Code 4.
    size_t end = ScanFloat(S, i, '.', norm);
    Value = 0;
    if (end == String::npos) {
        Code = static_cast<Integer>(S.size() > i ? i + 1 : S.size() + 1);
        return;
    }
    if (!ParseNormalised(norm, Value)) {
        // On overflow Code is the last character read, 5 for "1e999", and Value stays 0.
        Code = static_cast<Integer>(end);
        return;
    }
    Code = end == S.size() ? 0 : static_cast<Integer>(end + 1);
}

// ---------------------------------------------------------------- float to text

namespace {
// Exponent 5 with two digits and a sign gives "E+05"; -5 keeps its minus whatever alwaysSign says.
void AppendExponent(String& s, int exponent, int minDigits, bool alwaysSign) {
    s += 'E';
    if (exponent < 0) s += '-';
    else if (alwaysSign) s += '+';
    String e = IntToStr(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(e.size()) < minDigits) s.append(static_cast<size_t>(minDigits) - e.size(), '0');
    s += e;
}

// d.ddd with the given number of mantissa digits (trailing zeros padded when `pad`).
String Scientific(const TFloatRec& rec, int mantissaDigits, bool pad, int expDigits, bool alwaysSign) {
    String s = rec.Negative ? "-" : "";
    std::string d = rec.Digits.empty() ? "0" : rec.Digits;
    if (pad && static_cast<int>(d.size()) < mantissaDigits) d.append(static_cast<size_t>(mantissaDigits) - d.size(), '0');
    s += d[0];
    if (d.size() > 1) {
        s += DecimalSeparator;
        s.append(d, 1, std::string::npos);
    }
    // The digits stand for 0.ddd times ten to Exponent. So 12.34 comes as "1234" with Exponent 2
    // and is shown with exponent 1. No digits at all means zero.
    AppendExponent(s, rec.Digits.empty() ? 0 : rec.Exponent - 1, expDigits, alwaysSign);
    return s;
}

// The integer digits of the value, grouped by threes when a separator is given.
String IntegerPart(const TFloatRec& rec, char groupSeparator) {
    std::string digits;
    if (rec.Exponent <= 0) {
        digits = "0";
    } else {
        // Zeros fill up places beyond the known digits: "12" with Exponent 4 gives "1200".
        digits = rec.Digits.substr(0, static_cast<size_t>(std::min<int>(rec.Exponent, static_cast<int>(rec.Digits.size()))));
        digits.append(static_cast<size_t>(rec.Exponent) - digits.size(), '0');
    }
    if (groupSeparator == 0) return digits;
    String out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes wherever a multiple of three digits is left: in 1234567 before the 2
        // and before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
        out += digits[i];
    }
    return out;
}

// Exactly `decimals` digits after the point.
String FractionPart(const TFloatRec& rec, int decimals) {
    String f;
    // Places outside the known digits are zeros. For 0.05, Digits is "5" and Exponent -1, so k = 0
    // looks at index -1 and gives '0', and k = 1 gives '5'.
    for (int k = 0; k < decimals; ++k) {
        int index = rec.Exponent + k;  // digit k after the point is Digits[Exponent + k]
        f += (index >= 0 && index < static_cast<int>(rec.Digits.size())) ? rec.Digits[static_cast<size_t>(index)] : '0';
    }
    return f;
}

String Fixed(const TFloatRec& rec, int decimals, char groupSeparator) {
    String s = rec.Negative ? "-" : "";
    s += IntegerPart(rec, groupSeparator);
    if (decimals > 0) {
        s += DecimalSeparator;
        s += FractionPart(rec, decimals);
    }
    return s;
}

String General(const TFloatRec& rec, int precision, int expDigits) {
    if (rec.Digits.empty()) return "0";
    // With precision 15, 1E14 has Exponent 15 and is written out, while 1E15 goes to scientific
    // form. At the small end 0.00001 has Exponent -4 and stays fixed, and 0.000001 becomes 1E-6.
    if (rec.Exponent > precision || rec.Exponent < -4)
        return Scientific(rec, 0, false, expDigits, false);
    // Just enough decimals to show the remaining digits: "1234" with Exponent 2 needs two.
    int decimals = std::max(0, static_cast<int>(rec.Digits.size()) - rec.Exponent);
    return Fixed(rec, decimals, 0);
}

String Currency(const TFloatRec& rec, int decimals) {
    static const char* const kPositive[4] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const kNegative[16] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",   "1-$",   "1$-",
                                              "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $",  "($ 1)", "(1 $)"};
    // The layout text places the minus or the brackets, so the number itself is formatted without
    // a sign.
    TFloatRec magnitude = rec;
    magnitude.Negative = false;
    String number = Fixed(magnitude, decimals, ThousandSeparator);
    const char* layout = rec.Negative ? kNegative[NegCurrFormat % 16] : kPositive[CurrencyFormat % 4];
    String s;
    // In a layout '$' stands for the currency text and '1' for the number; other characters are
    // copied. "($1)" thus wraps both in brackets.
    for (const char* p = layout; *p != 0; ++p) {
        if (*p == '$') s += CurrencyString;
        else if (*p == '1') s += number;
        else s += *p;
    }
    return s;
}
}  // namespace

String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    Precision = std::clamp(Precision, 1, 18);
    switch (Format) {
    case ffExponent: {
        // A limit of 9999 decimals is beyond what Precision allows to matter, so Precision alone
        // sets the rounding.
        TFloatRec rec = FloatToDecimal(Value, Precision, 9999);
        return Scientific(rec, Precision, true, std::clamp(Digits, 0, 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        Digits = std::clamp(Digits, 0, 18);
        TFloatRec rec = FloatToDecimal(Value, Precision, Digits);
        // The whole part needs more digits than Precision gives, so the general form is used
        // instead, without grouping or currency text. The digits are taken again without the limit
        // on decimals.
        if (rec.Exponent > Precision) return General(FloatToDecimal(Value, Precision, 9999), Precision, 0);
        if (Format == ffCurrency) return Currency(rec, Digits);
        return Fixed(rec, Digits, Format == ffNumber ? ThousandSeparator : 0);
    }
    case ffGeneral:
    default:
        return General(FloatToDecimal(Value, Precision, 9999), Precision, std::clamp(Digits, 0, 4));
    }
}

String FloatToStr(Extended Value) { return FloatToStrF(Value, ffGeneral, 15, 0); }

// ---------------------------------------------------------------- picture formats

struct TFloatPicture::TSection {
    String prefix, suffix;             // literals before the first and after the last placeholder
    // minInt counts placeholders from the first '0' on: "#,##0" has four placeholders and a minInt
    // of 1.
    int intPlaceholders = 0, minInt = 0;
    int minDecimals = 0, maxDecimals = 0;
    bool point = false, thousands = false;
    bool exponent = false, exponentSign = false;
    int exponentDigits = 0;
    // Read from the above: the text is the same for every value; the text's layout is
    // told from the value's digits; and for k = 1, 2, ... 10^(k-1) less a unit of the
    // last place: a magnitude below it shows fewer than k whole digits, one at or above
    // it k - 1 at least (up to 13 digits in all).
    bool constant = false, digits = false;
    std::vector<double> wholeFrom;
};

namespace {
using TPicture = TFloatPicture::TSection;

// Reads one section in three stages: literals before the first placeholder go to the prefix, then
// come the placeholders, and after the first thing that is not one the rest is suffix. A '0' or
// '#' in the suffix is therefore plain text.
TPicture ReadPicture(const String& section) {
    TPicture p;
    bool started = false, ended = false;
    bool seenZero = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '"' || c == '\'') {
            size_t close = section.find(c, i + 1);
            // A quote that is not closed takes the rest of the section as its literal.
            String literal = section.substr(i + 1, close == String::npos ? String::npos : close - i - 1);
            (started ? p.suffix : p.prefix) += literal;
            if (started) ended = true;
            i = close == String::npos ? section.size() : close;
            continue;
        }
        bool placeholder = c == '0' || c == '#' || c == '.' || c == ',';
        // An E counts as an exponent just after a placeholder and before a sign; otherwise it is a
        // literal.
        if ((c == 'E' || c == 'e') && started && !ended && i + 1 < section.size() &&
            (section[i + 1] == '+' || section[i + 1] == '-')) {
            p.exponent = true;
            p.exponentSign = section[i + 1] == '+';
            i += 2;
            while (i < section.size() && section[i] == '0') { ++p.exponentDigits; ++i; }
            // Steps back onto the last character used, since the loop is about to advance.
            --i;
            ended = true;
            continue;
        }
        if (placeholder && !ended) {
            started = true;
            if (c == '.') p.point = true;
            else if (c == ',') p.thousands = true;
            else if (!p.point) {
                ++p.intPlaceholders;
                if (c == '0') seenZero = true;
                if (seenZero) ++p.minInt;
            } else {
                ++p.maxDecimals;
                // A '0' makes the places before it required as well: ".#0" needs two decimals.
                if (c == '0') p.minDecimals = p.maxDecimals;
            }
            continue;
        }
        if (started) {
            ended = true;
            p.suffix += c;
        } else {
            p.prefix += c;
        }
    }
    return p;
}

String ApplyPicture(const TPicture& p, double magnitude) {
    String number;
    if (p.exponent) {
        // The mantissa fills the whole-digit placeholders and the exponent makes up for it:
        // "00.0E+0" shows 12345 as 12.3E+3, from digits "123", Exponent 5 and two whole digits.
        int intDigits = std::max(1, p.intPlaceholders);
        TFloatRec rec = FloatToDecimal(magnitude, std::min(15, intDigits + p.maxDecimals), 9999);
        int exp = rec.Digits.empty() ? 0 : rec.Exponent - intDigits;
        std::string d = rec.Digits;
        // Fills up with zeros when the value has fewer digits than the picture has places, so the
        // two cuts below stay within the text.
        d.resize(static_cast<size_t>(intDigits + p.maxDecimals), '0');
        number = d.substr(0, static_cast<size_t>(intDigits));
        String frac = d.substr(static_cast<size_t>(intDigits));
        while (static_cast<int>(frac.size()) > p.minDecimals && frac.back() == '0') frac.pop_back();
        if (!frac.empty()) number += DecimalSeparator + frac;
        String e;
        AppendExponent(e, exp, p.exponentDigits, p.exponentSign);
        return number + e;
    }
    TFloatRec rec = FloatToDecimal(magnitude, 15, p.maxDecimals);
    // A whole part of zero starts out empty and minInt alone brings zeros back: 0.5 is ".5" under
    // "#.##" and "0.5" under "0.##".
    String integer = rec.Exponent > 0 ? IntegerPart(rec, 0) : "";
    if (static_cast<int>(integer.size()) < p.minInt) integer.insert(0, static_cast<size_t>(p.minInt) - integer.size(), '0');
    // Grouping follows the zero padding, so padded zeros are grouped like other digits.
    if (p.thousands && ThousandSeparator != 0) {
        String grouped;
        for (size_t i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % 3 == 0) grouped += ThousandSeparator;
            grouped += integer[i];
        }
        integer = grouped;
    }
    String frac = FractionPart(rec, p.maxDecimals);
    while (static_cast<int>(frac.size()) > p.minDecimals && frac.back() == '0') frac.pop_back();
    number = integer;
    // The separator goes when no decimals are left: 2 under "0.##" is "2".
    if (!frac.empty()) number += DecimalSeparator + frac;
    return number;
}

// Splits at semicolons outside quotes. The quotes stay in the text because ReadPicture has to see
// them; a format without semicolons, even an empty one, gives one section.
std::vector<String> Sections(const String& format) {
    std::vector<String> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

constexpr UInt64 Pow10Units[] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull};

// |Value| rounded half away from zero on its exact binary value to Decimals places, as
// a whole number of units of the last place; none when that has more than 15 digits,
// where FloatToDecimal's 15 significant digits would round it instead.
std::optional<UInt64> UnitsOfLastPlace(double Magnitude, int Decimals) {
    constexpr UInt64 Limit = Pow10Units[15];
    if (Decimals < 0 || Decimals > 18) return std::nullopt;
    // The product is off the exact one by half a unit of its last bit at most: unless
    // its fraction lies that near one half, it rounds as the exact one does.
    const double x = Magnitude * double(Pow10Units[Decimals]);
    // Written as a negation so that a NaN would end here too.
    if (!(x < double(Limit))) return std::nullopt;
    const double whole = std::floor(x), fraction = x - whole;
    UInt64 units;
    // The margin, x times 2^-51, is wider than the product's rounding error, which is at most x
    // times 2^-53.
    if (std::fabs(fraction - 0.5) > x * 0x1p-51) {
        units = UInt64(whole) + (fraction > 0.5 ? 1 : 0);
    } else {
        // Magnitude = mantissa x 2^exponent, times 10^Decimals exactly in 128 bits.
        int exponent = 0;
        const double mantissa = std::frexp(Magnitude, &exponent);
        // The mantissa becomes a whole number below 2^53 and the largest power of ten is below
        // 2^60, so the product fits into 128 bits.
        const auto scaled = static_cast<unsigned __int128>(std::ldexp(mantissa, 53)) * Pow10Units[Decimals];
        // The result is scaled / 2^shift, rounded by adding the highest bit cut off. For 0.5 at 0
        // decimals scaled is 2^52 and shift 53: the quotient is 0, the bit is 1, and the result is
        // 1. Past a shift of 120 the value is far below one half.
        const int shift = 53 - exponent;
        if (shift <= 0) units = UInt64(scaled << -shift);
        else if (shift > 120) units = 0;
        else units = UInt64((scaled >> shift) + ((scaled >> (shift - 1)) & 1));
    }
    // Rounding up can reach the limit even though x was below it: 999999999999999.5 becomes 10^15.
    if (units >= Limit) return std::nullopt;
    return units;
}
}  // namespace

TFloatPicture::TFloatPicture(const String& Format) {
    const std::vector<String> sections = Sections(Format);
    for (const String& section : sections) {
        TPicture p = ReadPicture(section);
        // A point alone keeps a section from being constant, as it makes the section go through
        // the number formatting.
        p.constant = p.intPlaceholders == 0 && p.maxDecimals == 0 && !p.exponent && !p.point;
        p.digits = !p.constant && !p.exponent && p.maxDecimals <= 15;
        if (p.digits) {
            // For "0.00" the unit is 0.01, and the thresholds are 0.99, 9.99, 99.99 and so on.
            // Subtracting the unit puts values that might round up to one more digit, such as
            // 9.995, into the higher bracket.
            const double unit = 1 / double(Pow10Units[p.maxDecimals]);
            for (int whole = 1; p.maxDecimals + whole < 15; ++whole)
                p.wholeFrom.push_back(double(Pow10Units[whole - 1]) - unit);
        }
        FSections.push_back(std::move(p));
    }
    // An empty section sets no index: under "0.0;;zero" negative values do not use the empty
    // second section.
    if (sections.size() > 1 && !sections[1].empty()) FNegative = 1;
    if (sections.size() > 2 && !sections[2].empty()) FZero = 2;
}

// Defined here, where TSection is complete, because destroying FSections needs the whole type.
TFloatPicture::~TFloatPicture() = default;

// Goes by the value itself and not by its rounded text: -0.001 under "0.0;(0.0)" gives "(0.0)".
// Negative zero compares equal to 0 and counts as zero.
std::size_t TFloatPicture::SectionOf(Extended Value) const {
    if (Value < 0) return FNegative;
    return Value == 0 ? FZero : 0;
}

String TFloatPicture::Format(Extended Value) const {
    if (std::isnan(Value) || std::isinf(Value)) return FloatToStr(Value);
    const std::size_t chosen = SectionOf(Value);
    const TPicture& p = FSections[chosen];
    if (p.constant) return p.prefix + p.suffix;
    // The section gets the magnitude, so a section for negatives has to show the sign in its own
    // literals.
    String number = ApplyPicture(p, std::fabs(Value));
    // The first section shows the sign, unless what is shown is zero.
    bool shownZero = number.find_first_of("123456789") == String::npos ||
                     (p.exponent && number.substr(0, number.find('E')).find_first_of("123456789") == String::npos);
    // -0.001 under "0.00" shows "0.00", without a minus.
    String sign = (Value < 0 && chosen == 0 && !shownZero) ? "-" : "";
    return sign + p.prefix + number + p.suffix;
}

// Packs what fixes the shape of the text: section in bits 0 and 1, minus in bit 2, whole digits
// from bit 3, decimals from bit 32. Under "0.00", -12.5 is 1250 units, giving a minus, 2 whole
// digits and 2 decimals. The answer is -1 when the shape cannot be told this way.
Int64 TFloatPicture::Layout(Extended Value) const {
    if (!std::isfinite(Value)) return -1;
    const std::size_t chosen = SectionOf(Value);
    const TPicture& p = FSections[chosen];
    if (p.constant) return Int64(chosen);
    if (p.exponent) return -1;
    auto isDigit = [](char C) { return C >= '0' && C <= '9'; };
    if (isDigit(DecimalSeparator) || isDigit(ThousandSeparator)) return -1;
    const std::optional<UInt64> units = UnitsOfLastPlace(std::fabs(Value), p.maxDecimals);
    if (!units) return -1;
    // The whole part's digits, none for a whole part of 0; then the decimals, but for
    // the trailing zeros the format drops.
    int whole = 0;
    while (p.maxDecimals + whole < 15 && *units >= Pow10Units[p.maxDecimals + whole]) ++whole;
    int fraction = p.maxDecimals;
    // Drops the same trailing zeros as ApplyPicture: under "0.##" 1250 units keep one decimal.
    for (UInt64 tail = *units; fraction > p.minDecimals && tail % 10 == 0; tail /= 10) --fraction;
    const bool minus = Value < 0 && chosen == 0 && *units != 0;
    return Int64(chosen) | Int64(minus) << 2 | Int64(std::max(whole, p.minInt)) << 3 | Int64(fraction) << 32;
}

// A cheaper, coarser key than Layout, found by comparisons without rounding: section in bits 0 and
// 1, the value's sign in bit 2, the whole digits' bracket from bit 3. Under "0.00", 5 falls in
// bracket 1 and 9.995 in bracket 2.
Int64 TFloatPicture::Bracket(Extended Value) const {
    if (!std::isfinite(Value)) return -1;
    const std::size_t chosen = SectionOf(Value);
    const TPicture& p = FSections[chosen];
    const bool negative = Value < 0;
    if (p.constant) return Int64(chosen) | Int64(negative) << 2;
    if (!p.digits) return -1;
    auto isDigit = [](char C) { return C >= '0' && C <= '9'; };
    if (isDigit(DecimalSeparator) || isDigit(ThousandSeparator)) return -1;
    // Magnitudes below the last threshold show at most 14 digits in all, well below
    // the 15 past which Layout gives up.
    const double magnitude = std::fabs(Value);
    const std::vector<double>& from = p.wholeFrom;
    // Being below the last threshold also guarantees that the loop after this stops inside the
    // list.
    if (from.empty() || !(magnitude < from.back())) return -1;
    std::size_t whole = 0;
    while (magnitude >= from[whole]) ++whole;
    return Int64(chosen) | Int64(negative) << 2 | Int64(whole) << 3;
}

std::vector<Extended> TFloatPicture::BracketExamples(Int64 Bracket) const {
    if (Bracket < 0) return {};
    // Unpacks the fields in the places Bracket put them.
    const std::size_t chosen = std::size_t(Bracket & 3);
    const double sign = (Bracket & 4) != 0 ? -1 : 1;
    const int whole = int(Bracket >> 3);
    // Two bits can hold 3, and a format may have fewer sections than that.
    if (chosen >= FSections.size()) return {};
    const TPicture& p = FSections[chosen];
    // Zero has a section of its own, or the section's text is the same for every value.
    if (chosen == FZero && FZero != 0) return {0.0};
    if (p.constant) return {sign};
    // A magnitude at the bracket's least shows one whole digit less than the bracket says
    // at most: each count of whole digits with each count of decimals the format may
    // show, the leading and the last digit a 1 (10.01); and a value shown as zero.
    std::vector<Extended> examples{sign / double(Pow10Units[p.maxDecimals]) / 100};
    // For bracket 2 of "0.##" this gives 1, 1.1, 1.01, 10, 10.1 and 10.01.
    for (int digits = std::max(0, whole - 1); digits <= whole; ++digits)
        for (int decimals = p.minDecimals; decimals <= p.maxDecimals; ++decimals) {
            if (digits == 0 && decimals == 0) continue;
            const double leading = digits > 0 ? double(Pow10Units[digits - 1]) : 0;
            const double last = decimals > 0 ? 1 / double(Pow10Units[decimals]) : 0;
            examples.push_back(sign * (leading + last));
        }
    return examples;
}

// Reads the format anew at each call; a caller with many values can keep a TFloatPicture instead.
String FormatFloat(const String& Format, Extended Value) {
    if (std::isnan(Value) || std::isinf(Value)) return FloatToStr(Value);  // the format not even read
    return TFloatPicture(Format).Format(Value);
}

// ---------------------------------------------------------------- arithmetic

namespace {
[[noreturn]] void InvalidFloatOperation() { throw EInvalidOp("Invalid floating point operation"); }

// The range is tested first because casting a double that does not fit is undefined. The lower
// bound itself, -2^63, does fit.
Int64 ToInt64(double v) {
    // 2^63 is the first double beyond Int64.
    if (std::isnan(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) InvalidFloatOperation();
    return static_cast<Int64>(v);
}
}  // namespace

Int64 Round(Extended Value) { return ToInt64(std::nearbyint(Value)); }

Int64 Trunc(Extended Value) { return ToInt64(std::trunc(Value)); }

Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
    // -1 reports a zero divisor or a quotient out of range, and can also be an ordinary result.
    if (Denominator == 0) return -1;
    Int64 product = static_cast<Int64>(Number) * Numerator;
    Int64 q = product / Denominator, r = product % Denominator;
    // Half away from zero: compare twice the remainder with the divisor.
    Int64 twice = 2 * (r < 0 ? -r : r), d = Denominator < 0 ? -static_cast<Int64>(Denominator) : Denominator;
    // The direction comes from the operands, since q may be 0 and carry no sign. For 7 * 1 / 2, q
    // is 3 and twice is 2, so the result is 4; for -7 it is -4.
    if (twice >= d) q += ((product < 0) != (Denominator < 0)) ? -1 : 1;
    if (q > std::numeric_limits<Integer>::max() || q < std::numeric_limits<Integer>::min()) return -1;
    return static_cast<Integer>(q);
}

// The one state behind both forms of Random: setting it to the same value repeats the same
// sequence.
LongWord RandSeed = 0;

namespace {
LongWord NextRandom() {
    // The unsigned arithmetic wraps around, which is part of the generator and not an overflow to
    // guard against.
    RandSeed = RandSeed * 0x08088405u + 1u;
    return RandSeed;
}
}  // namespace

Integer Random(Integer Range) {
    if (Range <= 0) return 0;
    // Scales the 32-bit number to 0 .. Range - 1 by its high bits: 0x80000000 with Range 10 gives
    // 5. A Range of 0 or less returns above without advancing the seed.
    return static_cast<Integer>((static_cast<UInt64>(NextRandom()) * static_cast<UInt64>(Range)) >> 32);
}

// Dividing by 2^32 keeps the result at least 0 and below 1.
Extended Random() { return static_cast<double>(NextRandom()) / 4294967296.0; }

// Mixes the tick count with the clock time scaled by the milliseconds in a day, and keeps the low
// bits that fit the seed.
void Randomize() { RandSeed = static_cast<LongWord>(GetTickCount64() ^ static_cast<UInt64>(Now() * 86400000.0)); }
