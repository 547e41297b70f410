/*
 * Writes currency amounts through a layout string and reads them back. LoadDefaults fills the
 * symbol, layouts, grouping, decimals and separators from the locale; in user mode the setters
 * supply them. For writing, toStr gives these fields to ZEVCurrToStr, which picks the layout by
 * sign and lets CurNumberText write the bare number in it. For reading, toCur ignores the layout:
 * it removes the symbol, gathers digits and the decimal separator, and counts minus signs.
 */
#include "controls/ZEVCurrencySettings.h"

#include <cmath>

#include "controls/base/ZEVSysIn.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// The item numbers of the library's locale query.
enum : Integer {
    CurLocaleDigits = 1, CurLocalePositive = 2, CurLocaleNegative = 8, CurLocaleSymbol = 13,
    CurLocaleDecimal = 15, CurLocaleGrouping = 20, CurLocaleThousand = 21,
};

// The index is the number the locale reports, so the order is fixed. The literals are split after
// \xA4 where a 1 follows, because a hex escape would otherwise take in that digit.
const char* const CurNegativeLayouts[16] = {
    "(\xA4" "1,1)", "-\xA4" "1,1", "\xA4-1,1", "\xA4" "1,1-", "(1,1\xA4)", "-1,1\xA4", "1,1-\xA4", "1,1\xA4-",
    "-1,1 \xA4", "-\xA4 1,1", "1,1 \xA4-", "\xA4 1,1-", "\xA4 -1,1", "1,1- \xA4", "(\xA4 1,1)", "(1,1 \xA4)",
};
const char* const CurPositiveLayouts[4] = {"\xA4" "1,1", "1,1\xA4", "\xA4 1,1", "1,1 \xA4"};

// Reads the digits at the start of S, so "3;0" gives 3. On failure Value is left unchanged; the
// limit of 6 digits keeps the conversion within range.
bool CurLeadingNumber(const String& S, Integer& Value) {
    size_t n = 0;
    while (n < S.size() && S[n] >= '0' && S[n] <= '9') ++n;
    if (n == 0 || n > 6) return false;
    Value = static_cast<Integer>(StrToInt(S.substr(0, n)));
    return true;
}

// The amount's digits without the sign: cut to Decimals, with the separators put in.
String CurNumberText(Extended Amount, Byte GroupSize, Byte Decimals, char ThousandSeparator, char DecimalSeparatorTo) {
    // FloatToStr writes the global DecimalSeparator, so that one is searched for here and replaced
    // by the caller's later. The sign is dropped because the layout supplies it.
    String s = FloatToStr(std::fabs(Amount));
    size_t sep = s.find(DecimalSeparator);
    if (Decimals > 0) {
        if (sep == String::npos) {
            s += DecimalSeparator;
            sep = s.size() - 1;
        }
        String frac = s.substr(sep + 1);
        // Surplus decimals are cut, not rounded: with two decimals 2.349 ends in 34, and 2.5 is
        // filled up to 50.
        if (frac.size() > Decimals) frac.resize(Decimals);
        else frac.append(Decimals - frac.size(), '0');
        s = s.substr(0, sep) + DecimalSeparatorTo + frac;
    } else if (sep != String::npos) {
        s.resize(sep);
        sep = String::npos;
    }
    // Grouping runs from the right end of the integer part, so an insertion does not shift the
    // places still to come: 1234567 becomes 1234,567 and then 1,234,567. No separator is put
    // before the first digit.
    size_t end = Decimals > 0 ? sep : s.size();
    if (GroupSize >= 1)
        for (size_t i = end; i > GroupSize; i -= GroupSize) s.insert(i - GroupSize, 1, ThousandSeparator);
    return s;
}

}  // namespace

String ZEVCurrToStr(const String& Symbol, const String& PositiveFormat, const String& NegativeFormat, Extended Amount,
                    Byte GroupSize, Byte Decimals, char ThousandSeparator, char DecimalSeparatorTo,
                    bool ForceNegative) {
    const String& layout = Amount > 0 ? PositiveFormat : Amount < 0 ? NegativeFormat
                                                         : (ForceNegative ? NegativeFormat : PositiveFormat);
    String out;
    for (size_t i = 0; i < layout.size(); ++i) {
        const char c = layout[i];
        if (c == ZEVCurrencySign) out += Symbol;
        else if (c == '1') {
            out += CurNumberText(Amount, GroupSize, Decimals, ThousandSeparator, DecimalSeparatorTo);
            // The number replaces three layout characters, the 1 and the two after it. With symbol
            // $, two decimals and groups of 3, -1234.5 in "(¤1,1)" gives ($1,234.50).
            i += 2;
        } else out += c;
    }
    return out;
}

TZEVCurrencySettings::TZEVCurrencySettings() { LoadDefaults(); }

void TZEVCurrencySettings::SetSystemDefaults(TZEVCurrencyMode Value) {
    if (Value == FMode) return;
    FMode = Value;
    // Switching to user mode keeps the present values as a starting point.
    if (Value == cmSystem) LoadDefaults();
}

const String& TZEVCurrencySettings::GetString(int Index) const {
    return Index == 0 ? FPositive : Index == 1 ? FNegative : FSymbol;
}

void TZEVCurrencySettings::SetString(int Index, const String& Value) {
    String* field = Index == 0 ? &FPositive : Index == 1 ? &FNegative : Index == 2 ? &FSymbol : nullptr;
    if (field == nullptr || *field == Value) return;
    *field = Value;
    Change();
}

void TZEVCurrencySettings::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TZEVCurrencySettings*>(Source)) {
        // A source in system mode passes on only its mode; the values then come from the locale.
        SetSystemDefaults(c->FMode);
        if (c->FMode == cmUser) {
            FSymbol = c->FSymbol;
            FDecimals = c->FDecimals;
            FDecimalSeparator = c->FDecimalSeparator;
            FThousandSeparator = c->FThousandSeparator;
            FPositive = c->FPositive;
            FNegative = c->FNegative;
        }
        return;
    }
    TZEVObject::Assign(Source);
}

String TZEVCurrencySettings::toStr(Extended Amount, bool ForceNegative) const {
    return ZEVCurrToStr(FSymbol, FPositive, FNegative, Amount, FGroupSize, FDecimals, FThousandSeparator,
                        FDecimalSeparator, ForceNegative);
}

Extended TZEVCurrencySettings::toCur(const String& S) const {
    if (S.empty()) return 0;
    String s = S;
    // The symbol goes first, since it may itself contain a character that would be read as a
    // decimal separator or a minus sign.
    if (!FSymbol.empty())
        if (const size_t at = s.find(FSymbol); at != String::npos) s.erase(at, FSymbol.size());
    int minus = 0;
    String digits;
    for (char c : s) {
        // A parenthesis layout writes negative amounts in brackets: the bracket is a sign.
        if (c == '-' || c == '(') ++minus;
        if (c >= '0' && c <= '9') digits += c;
        else if (c == FDecimalSeparator) digits += ::DecimalSeparator;
    }
    Extended v = 0;
    if (!TryStrToFloat(digits, v)) return 0;
    // Rounds to four decimals, so 1.23456 becomes 1.2346.
    v = std::nearbyint(v * 10000.0) / 10000.0;
    // An even number of minus signs cancels out.
    return minus % 2 == 1 ? -v : v;
}

// The 1-based place of the number in the layout, not in the finished text: 3 for "(¤1,1)", and 0
// when the layout has no '1'.
Integer TZEVCurrencySettings::firstDigitPos(Extended Amount) const {
    const String& layout = Amount >= 0 ? FPositive : FNegative;
    const size_t at = layout.find('1');
    return at == String::npos ? 0 : static_cast<Integer>(at) + 1;
}

void TZEVCurrencySettings::LoadDefaults() {
    FSymbol = ZEVGetLocalInfo(CurLocaleSymbol);
    Integer n = 0;
    // The range test keeps the index inside the table; when the query gives nothing usable, the
    // layout stays as it was, while grouping and decimals fall back to 3 and 2.
    if (CurLeadingNumber(ZEVGetLocalInfo(CurLocaleNegative), n) && n >= 0 && n < 16) FNegative = CurNegativeLayouts[n];
    if (CurLeadingNumber(ZEVGetLocalInfo(CurLocalePositive), n) && n >= 0 && n < 4) FPositive = CurPositiveLayouts[n];
    FGroupSize = CurLeadingNumber(ZEVGetLocalInfo(CurLocaleGrouping), n) && n < 256 ? static_cast<Byte>(n) : 3;
    FDecimals = CurLeadingNumber(ZEVGetLocalInfo(CurLocaleDigits), n) && n < 256 ? static_cast<Byte>(n) : 2;
    if (const String d = ZEVGetLocalInfo(CurLocaleDecimal); !d.empty()) FDecimalSeparator = d[0];
    if (const String t = ZEVGetLocalInfo(CurLocaleThousand); !t.empty()) FThousandSeparator = t[0];
}
