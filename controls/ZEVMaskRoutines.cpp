/*
 * Reads and writes numbers in a chosen base and translates a standard edit mask. Digits get their
 * values from their place in ZEVBaseDigits, so reading and writing share one table.
 * ZEVGetDecimalFloatValue leaves the whole part to ZEVGetDecimalValue and adds the fraction
 * itself; ZEVFloatToStrF goes the other way through ZEVGetBaseString, then dresses the text by
 * format. The separators and the currency sign come from the global format settings, so a text
 * must be read under the settings it was written with.
 */
#include "controls/ZEVMaskRoutines.h"

#include <cmath>
#include <cstring>

#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

namespace {
// strchr also finds the closing zero of the table, so '\0' is kept out; otherwise it would count
// as 36. 'A' gives 10, and a lower-case letter gives 0 because the table holds capitals only.
Integer MaskDigitValue(char C) {
    const char* p = C != '\0' ? std::strchr(ZEVBaseDigits, C) : nullptr;
    return p != nullptr ? static_cast<Integer>(p - ZEVBaseDigits) : 0;
}
}  // namespace

bool ZEVIsBaseDigit(Integer Base, char C) {
    const char* p = C != '\0' ? std::strchr(ZEVBaseDigits, C) : nullptr;
    return p != nullptr && p - ZEVBaseDigits < Base;
}

Extended ZEVIntPower(Extended X, Integer N) {
    Extended r = 1;
    for (Integer i = 0; i < N; ++i) r *= X;
    return r;
}

Int64 ZEVGetDecimalValue(Integer Base, const String& S) {
    if (Base == 10) return StrToInt64(S);
    String s = S;
    Int64 value = 0, weight = 1;
    // Digits are taken from the right with a growing weight: "-1A" in base 16 gives 10 + 1 * 16 =
    // 26, and the "-" that remains negates it. An empty text gives 0.
    while (!s.empty() && s != "-") {
        value += MaskDigitValue(s.back()) * weight;
        weight *= Base;
        s.pop_back();
    }
    return s == "-" ? -value : value;
}

Extended ZEVGetDecimalFloatValue(Integer Base, const String& S) {
    String s = (S.empty() || S == "-") ? String("0") : S;
    if (s.size() >= 2 && s[0] == '-' && s[1] == DecimalSeparator) s.insert(1, "0");
    const size_t sep = s.find(DecimalSeparator);
    const Int64 whole = ZEVGetDecimalValue(Base, s.substr(0, sep));
    // A whole part of "-0" comes back as plain 0, so its sign is kept apart: "-0.8" in base 16
    // must give -0.5.
    const bool negativeZero = whole == 0 && s[0] == '-';
    Extended f = 0;
    if (sep != String::npos && sep + 1 < s.size()) {
        const String digits = s.substr(sep + 1);
        f = MaskDigitValue(digits.back());
        // The fraction is folded from its last digit to its first: "48" in base 16 goes 8, then 4
        // + 8/16 = 4.5, then 4.5/16 = 0.28125.
        for (size_t k = digits.size() - 1; k-- > 0;) f = MaskDigitValue(digits[k]) + f / Base;
        f /= Base;
    }
    Extended r = whole < 0 ? whole - f : whole + f;
    return negativeZero ? -r : r;
}

String ZEVGetBaseString(Integer Base, Int64 N) {
    if (N == 0) return "0";
    // Negated as unsigned, since the lowest Int64 has no positive counterpart.
    UInt64 u = N < 0 ? 0 - static_cast<UInt64>(N) : static_cast<UInt64>(N);
    String s;
    while (u > 0) {
        s.insert(s.begin(), ZEVBaseDigits[u % static_cast<UInt64>(Base)]);
        u /= static_cast<UInt64>(Base);
    }
    return N < 0 ? "-" + s : s;
}

void ZEVFloatToStrF(Integer Format, Integer Base, Integer Decimals, String& S, Extended Value) {
    if (Base == 10) {
        S = FloatToStrF(Value, ffFixed, 18, Decimals);
    } else {
        const Extended a = std::fabs(Value);
        Extended whole = std::floor(a), frac = a - whole;
        S = ZEVGetBaseString(Base, static_cast<Int64>(whole));
        S += DecimalSeparator;
        // Digits past Decimals are cut off, not rounded: 10.5 in base 16 with two decimals gives
        // "A.80".
        for (Integer i = 0; i < Decimals; ++i) {
            frac *= Base;
            const Integer d = static_cast<Integer>(std::floor(frac));
            S += ZEVBaseDigits[d];
            frac -= d;
        }
        if (Value < 0) S.insert(S.begin(), '-');
    }
    size_t sep = S.find(DecimalSeparator);
    switch (Format) {
    case 0:
        // Zeros are dropped only behind a separator; without this test "100" would shrink to "1".
        if (sep != String::npos) {
            while (!S.empty() && S.back() == '0') S.pop_back();
            if (!S.empty() && S.back() == DecimalSeparator) S.pop_back();
        }
        break;
    case 2:
        if (sep == String::npos) S += String(1, DecimalSeparator) + "0";
        else if (sep + 1 == S.size()) S += '0';
        break;
    case 3: {
        const size_t first = !S.empty() && S[0] == '-' ? 1 : 0;
        const size_t end = sep == String::npos ? S.size() : sep;
        // Working leftwards keeps the remaining positions valid: "1234567" becomes "1234,567",
        // then "1,234,567". Counting from first keeps a separator from following the minus sign.
        for (size_t i = end; i > first + 3; i -= 3) S.insert(i - 3, 1, ThousandSeparator);
        break;
    }
    case 4:
        if (sep == String::npos) {
            S += DecimalSeparator;
            sep = S.size() - 1;
        }
        while (S.size() - sep - 1 < 2) S += '0';
        S += " " + CurrencyString;
        break;
    default: break;
    }
}

String ZEVClearTS(const String& S) {
    String s;
    for (char c : S)
        if (c != ThousandSeparator) s += c;
    return s;
}

// Case marks affect only L: ">LL<L" becomes "AAa", and "<>" ends the case mode. Other characters
// are escaped as literals, and an unescaped ';' ends the mask.
String convertStdMask2ZEVMask(const String& Mask) {
    String out;
    int caseMode = 0;  // 1 upper, -1 lower
    for (size_t i = 0; i < Mask.size(); ++i) {
        const char c = Mask[i];
        switch (c) {
        case '#': out += 'v'; break;
        case '0': out += '0'; break;
        case '9': out += '8'; break;
        case 'A': case 'a': out += 'c'; break;
        case 'C': case 'c': out += 'b'; break;
        case 'L': case 'l': out += caseMode > 0 ? 'A' : caseMode < 0 ? 'a' : 'b'; break;
        case '>': caseMode = 1; break;
        case '<':
            if (i + 1 < Mask.size() && Mask[i + 1] == '>') { caseMode = 0; ++i; }
            else caseMode = -1;
            break;
        case '\\':
            if (i + 1 < Mask.size()) { out += '\\'; out += Mask[++i]; }
            break;
        case '_': out += "\\ "; break;
        case ';': return out;
        default: out += '\\'; out += c; break;
        }
    }
    return out;
}
