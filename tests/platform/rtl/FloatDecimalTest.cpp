// The decimal digits behind every number format: |Value| rounded half away from zero on
// its exact binary value. Checked against a plain reference - the C library printing
// the exact value cut toward zero one digit further - on chosen cases (ties, values
// just off a tie, carries into a new digit, the ends of the range) and on many random
// values, for the precisions and decimal counts the formatters use.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/rtl/FloatDecimal.h"

namespace {

TFloatRec Reference(double Value, int Precision, int Decimals) {
    TFloatRec rec;
    double a = std::fabs(Value);
    if (a == 0 || !std::isfinite(a)) return rec;
    char buf[64];
    int mode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    std::snprintf(buf, sizeof buf, "%.*e", Precision, a);
    std::fesetround(mode);
    std::string digits(1, buf[0]);
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9') digits += *p++;
    int exponent = std::atoi(p + 1) + 1;
    int keep = std::min(Precision, exponent + Decimals);
    if (keep < 0) return rec;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) ++digits[i];
        else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return rec;
    rec.Negative = std::signbit(Value);
    rec.Exponent = exponent;
    rec.Digits = digits;
    return rec;
}

// Precision and decimals as the formatters pass them: general (15, all), fixed with
// 18 significant digits and a few decimals, the exponent format, picture formats.
const std::pair<int, int> kModes[] = {{15, 9999}, {18, 2}, {18, 0}, {18, 3}, {18, 18}, {7, 9999},
                                      {1, 9999},  {15, 4}, {12, 1}, {16, 9999}, {17, 9999}, {18, 9999}};

void ExpectSame(double v) {
    for (auto [precision, decimals] : kModes) {
        TFloatRec got = FloatToDecimal(v, precision, decimals), want = Reference(v, precision, decimals);
        ASSERT_EQ(got.Digits, want.Digits) << v << " precision " << precision << " decimals " << decimals;
        ASSERT_EQ(got.Exponent, want.Exponent) << v << " precision " << precision << " decimals " << decimals;
        ASSERT_EQ(got.Negative, want.Negative) << v;
    }
}

}  // namespace

TEST(FloatDecimal, ChosenCasesRoundAsTheExactValueDoes) {
    const double cases[] = {0.1, 0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 1.005, 1.015, 1.045, 9.995, 99.995, 0.045,
                            1234.5, -0.000123, 98765.4321, 1e20, 1e22, 1e23, 9.999999999999999e22, 3.0, 22.5,
                            0.05, 0.005, 0.0005, 5e-5, 4.35, 8.675, 1.0000000000000002, 0.9999999999999999,
                            123456789012345678.0, 9007199254740993.0, 4503599627370496.5, 0.30000000000000004,
                            5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -2.5, -0.0, 0.0,
                            999999999999999.9, 99999999999999.99, 0.95, 0.995, 0.9995, 1e-5, 1e-4};
    for (double v : cases) ExpectSame(v);
}

TEST(FloatDecimal, RandomValuesRoundAsTheExactValueDoes) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> digits(1, 9), scale(-12, 20), cents(0, 9999);
    for (int i = 0; i < 20000; ++i) {
        // Values a user types or a device reports (few digits, often ties in binary or
        // decimal), and values made of arbitrary bits.
        double typed = (cents(random) + digits(random) * 0.0005) * std::pow(10.0, scale(random) - 4);
        ExpectSame(typed);
        std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) ExpectSame(any);
    }
}
