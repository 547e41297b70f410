#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

TFloatRec FloatToDecimal(double Value, int Precision, int Decimals) {
    TFloatRec rec;
    double a = std::fabs(Value);
    if (a == 0 || !std::isfinite(a)) return rec;
    Precision = std::clamp(Precision, 1, 18);

    // The printer converts exactly; cut toward zero, one digit more than may be kept, so
    // that the digit after the last kept one decides the rounding by itself.
    char buf[64];
    int mode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    std::snprintf(buf, sizeof buf, "%.*e", Precision, a);
    std::fesetround(mode);

    std::string digits;
    digits += buf[0];
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9') digits += *p++;
    int exponent = std::atoi(p + 1) + 1;  // p points at 'e'

    int keep = std::min(Precision, exponent + Decimals);
    if (keep < 0) return rec;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return rec;
    rec.Negative = std::signbit(Value);
    rec.Exponent = exponent;
    rec.Digits = std::move(digits);
    return rec;
}
