#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The digits and exponent of to_chars's scientific text "d.ddde±xx", as
// 0.D1D2... * 10^Exponent.
void ReadScientific(const char* First, const char* Last, std::string& Digits, int& Exponent) {
    Digits.assign(1, *First);
    const char* p = First + 1;
    if (p < Last && *p == '.') ++p;
    const char* e = std::find(p, Last, 'e');
    Digits.append(p, e);
    int value = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), Last, value);
    Exponent = value + 1;
}

// The significant digits Keep.. of Digits are those of the midpoint between two
// Keep-digit numbers: 5 and nothing but zeros after it.
bool AtMidpoint(const std::string& Digits, int Keep) {
    if (Keep < 0 || Keep >= static_cast<int>(Digits.size()) || Digits[static_cast<size_t>(Keep)] != '5') return false;
    return std::all_of(Digits.begin() + Keep + 1, Digits.end(), [](char c) { return c == '0'; });
}

}  // namespace

// The result is |Value|'s exact binary value rounded half away from zero. Three sources
// of digits give it, from the cheapest: the shortest digits that read back as Value
// round the same way as the exact value wherever at most 15 digits are kept, they do
// not end on the midpoint itself and the value has its full 53 bits (is not subnormal); 40 digits rounded to nearest round the same way
// unless they land on the midpoint; past that, all the digits of the exact value.
TFloatRec FloatToDecimal(double Value, int Precision, int Decimals) {
    TFloatRec rec;
    const double a = std::fabs(Value);
    if (a == 0 || !std::isfinite(a)) return rec;
    Precision = std::clamp(Precision, 1, 18);

    char buf[800];  // no double has more than 767 significant digits
    std::string digits;
    int exponent = 0;
    auto keepOf = [&] { return std::min(Precision, exponent + std::min(Decimals, 9999)); };

    ReadScientific(buf, std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific).ptr, digits, exponent);
    int keep = keepOf();
    if (keep > 15 || AtMidpoint(digits, keep) || a < std::numeric_limits<double>::min()) {
        ReadScientific(buf, std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 39).ptr, digits,
                       exponent);
        keep = keepOf();
        if (AtMidpoint(digits, keep))
            ReadScientific(buf, std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 766).ptr,
                           digits, exponent);
        keep = keepOf();
    }
    if (keep < 0) return rec;

    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return rec;
    rec.Negative = std::signbit(Value);
    rec.Exponent = exponent;
    rec.Digits = std::move(digits);
    return rec;
}
