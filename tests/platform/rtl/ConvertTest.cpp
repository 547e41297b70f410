/*
 * Checks the conversions between numbers and text, the rounding and integer helpers, the random
 * generator and the number pictures. The fixture sets the Russian profile before each test, and
 * some tests then change the global separators, so the same text or value is expected to convert
 * differently. Most tests walk a table of inputs and stream the input into the failure message.
 * Failures are checked by the exact text of the error, by a default that comes back, or by an
 * output variable that must stay as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace {
// Runs each test with a known profile and gives the previous one back afterwards.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override { SetFormatSettings(RussianFormatSettings()); }
    // Changes only these two globals; the rest of the profile stays as SetUp left it.
    void UseSeparator(char decimal, char thousands) {
        DecimalSeparator = decimal;
        ThousandSeparator = thousands;
    }
    // A member, because googletest builds a new fixture before SetUp and destroys it after the
    // test: the object spans both the profile change and the test's own separator changes.
    TSavedFormatSettings FSaved;
};

// Takes a plain function pointer, so the lambdas passed in may capture nothing. If nothing is
// thrown, the returned text makes the comparison fail readably; an exception of another type
// passes through and fails the test.
String ConvertErrorOf(void (*f)()) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

// The general format is fixed while the value is at least 0.00001 and its integer part
// fits the precision; below that, or wider, it is scientific.
TEST_F(Conversions, FloatToStrUsesFifteenDigitsAndTheCurrentSeparator) {
    struct Case { double value; const char* comma; const char* dot; };
    // The sum 0.1 + 0.2 is stored as 0.30000000000000004, which fifteen digits round to 0.3.
    // 999999999999999 has exactly fifteen digits and stays fixed, while 1e15 needs sixteen and
    // turns scientific.
    const Case cases[] = {
        {0.1, "0,1", "0.1"},
        {-2.5, "-2,5", "-2.5"},
        {100, "100", "100"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {0.1 + 0.2, "0,3", "0.3"},
        {0.0001, "0,0001", "0.0001"},
        {0.00001, "0,00001", "0.00001"},
        {0.000012345, "0,000012345", "0.000012345"},
        {0.0000099, "9,9E-6", "9.9E-6"},
        {0.000001, "1E-6", "1E-6"},
        {1.5e-7, "1,5E-7", "1.5E-7"},
        {999999999999999, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E15"},
        {123456789012345678.0, "1,23456789012346E17", "1.23456789012346E17"},
        {0, "0", "0"},
    };
    // Each value is written under both profiles. The fifteen-digit integer comes out ungrouped in
    // both, so the thousands separator plays no part here.
    for (const Case& c : cases) {
        UseSeparator(',', '\xA0');
        EXPECT_EQ(FloatToStr(c.value), c.comma) << c.value;
        UseSeparator('.', ',');
        EXPECT_EQ(FloatToStr(c.value), c.dot) << c.value;
    }
}

TEST_F(Conversions, FloatToStrFLayouts) {
    struct Case { double value; TFloatFormat format; int precision, digits; const char* expected; };
    // Literals are split after \xA0 because a hex escape swallows the hex digits that follow it.
    // The last number counts decimals for ffFixed and ffNumber, but exponent digits for
    // ffExponent: 1000 with 3 ends in E+003. With precision 5, 345.6789 is first cut to 345.68 and
    // then padded to 345,680.
    const Case cases[] = {
        {1234.5, ffNumber, 15, 2, "1\xA0" "234,50"},    // the profile's no-break space groups thousands
        {1234567, ffNumber, 15, 0, "1\xA0" "234\xA0" "567"},
        {-1234.5, ffNumber, 15, 1, "-1\xA0" "234,5"},
        {2.675, ffFixed, 15, 2, "2,67"},                 // 2.675 is really 2.67499999...
        {0.125, ffFixed, 15, 2, "0,13"},                 // an exact half rounds away from zero
        {-0.125, ffFixed, 15, 2, "-0,13"},
        {0.5, ffFixed, 15, 0, "1"},
        {999.999, ffFixed, 15, 2, "1000,00"},
        {-0.001, ffFixed, 15, 2, "0,00"},               // no sign on a value shown as zero
        {345.6789, ffFixed, 5, 3, "345,680"},           // digits beyond the precision are zeros
        {0, ffFixed, 15, 2, "0,00"},
        {1e20, ffFixed, 15, 2, "1E20"},                 // too wide for fixed
        {1000, ffExponent, 15, 3, "1,00000000000000E+003"},
        {-0.00123, ffExponent, 4, 2, "-1,230E-03"},
        {1e20, ffGeneral, 15, 2, "1E20"},
        {1.5e-7, ffGeneral, 15, 2, "1,5E-07"},
        {12.5, ffGeneral, 3, 0, "12,5"},
        {12.55, ffGeneral, 3, 0, "12,6"},               // 12.55 is really 12.550000000000000711
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected) << c.value;
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::quiet_NaN(), ffFixed, 15, 2), "NAN");
    EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::infinity(), ffGeneral, 15, 0), "-INF");
}

TEST_F(Conversions, StrToFloatAcceptsOnlyTheCurrentSeparator) {
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat("  -2,5E3 "), -2500);
    EXPECT_DOUBLE_EQ(StrToFloat("+,5"), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("1e-400"), 0);          // underflow reads as zero
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("1.5"); }), "'1.5' is not a valid floating point value");

    // The two texts change roles. The comma is now the thousands separator and is still refused,
    // so grouped input is not read.
    UseSeparator('.', ',');
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("1,5"); }), "'1,5' is not a valid floating point value");

    for (const char* bad : {"", " ", "abc", "1e", "1.5x", "1 000", "--1", "1e999", "."}) {
        // The 7 shows that a failed call leaves the output alone. Overflow (1e999) is a failure,
        // unlike the underflow above.
        Extended v = 7;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 7);
    }
    Extended v = 0;
    // The length 5 counts 1, the point, 5, the zero byte and 2. The literal is in two pieces
    // because \02 would be read as a single octal escape.
    EXPECT_FALSE(TryStrToFloat(String("1.5\0" "2", 5), v));  // a zero byte does not end the text
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 4.5), 4.5);
}

TEST_F(Conversions, StrToIntReadsDecimalAndHexStrictly) {
    struct Case { const char* text; Integer value; };
    // Hex may fill all 32 bits and is taken as a bit pattern, so $FFFFFFFF is -1, while the
    // decimal 2147483648 is refused below. A leading space is accepted, a trailing one is not.
    const Case good[] = {{"123", 123},   {" -45", -45},       {"+7", 7},
                         {"$FF", 255},   {"0x1a", 26},        {"$FFFFFFFF", -1},
                         {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<Integer>::min()}};
    for (const Case& c : good) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;

    for (const char* bad : {"", "abc", "12 ", "2147483648", "-2147483649", "0x", "$1FFFFFFFF", "1.0"})
        EXPECT_EQ(StrToIntDef(bad, -99), -99) << bad;
    EXPECT_EQ(ConvertErrorOf([] { StrToInt("abc"); }), "'abc' is not a valid integer value");

    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<Int64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
}

TEST_F(Conversions, ValReadsAsFarAsItCanAndSaysWhereItStopped) {
    struct Case { const char* text; Integer value, code; };
    // The code is 0 on success, otherwise the position, counted from 1, of the first character not
    // used. Empty text gives 1, one past its end. Of the eleven nines, nine fit an Integer and the
    // tenth would overflow it, so the code is 10.
    const Case cases[] = {{"12abc", 12, 3}, {"  7", 7, 0}, {"", 0, 1}, {"-", 0, 2}, {"$1G", 1, 3}, {"99999999999", 999999999, 10}};
    for (const Case& c : cases) {
        // No case expects -1, so an output that was not written shows up.
        Integer v = -1, code = -1;
        Val(c.text, v, code);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    double d = 0;
    Integer code = -1;
    Val("3.25", d, code);  // always a point, whatever the locale
    EXPECT_DOUBLE_EQ(d, 3.25);
    EXPECT_EQ(code, 0);
    // The comma is the profile's decimal separator, yet reading stops at it.
    Val("1,5", d, code);
    EXPECT_DOUBLE_EQ(d, 1);
    EXPECT_EQ(code, 2);
}

TEST_F(Conversions, IntegerTexts) {
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    // The second argument is a least width: longer values are not cut. A negative number shows the
    // two's complement of its argument's type, eight digits for Integer and sixteen for Int64,
    // which is why the casts below matter.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(Int64(-1), 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(Byte(10), 2), "0A");
}

TEST_F(Conversions, RoundHalvesToEvenAndTruncCutsTowardZero) {
    struct Case { double value; Int64 round, trunc; };
    // Doubles near 1e15 are 0.125 apart, so 1e15 + 0.5 is held exactly and is a true tie, which
    // goes to the even number below.
    const Case cases[] = {{2.5, 2, 2},   {3.5, 4, 3},   {-2.5, -2, -2}, {-3.5, -4, -3},
                          {2.4999, 2, 2}, {-2.7, -3, -2}, {0.5, 0, 0},   {1e15 + 0.5, 1000000000000000, 1000000000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.value), c.round) << c.value;
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
    }
    EXPECT_THROW(Round(1e300), EInvalidOp);
    EXPECT_THROW(Trunc(std::nan("")), EInvalidOp);
}

TEST_F(Conversions, MulDivRoundsHalfAwayAndReportsFailureAsMinusOne) {
    struct Case { Integer a, b, c, expected; };
    // 10 * 3 / 4 is 7.5 and gives 8. 2147483647 * 2 / 2 must succeed, so the product needs more
    // than 32 bits; only a quotient that does not fit, or a zero divisor, gives -1.
    const Case cases[] = {{10, 3, 4, 8},   {-10, 3, 4, -8},  {10, 3, -4, -8}, {7, 1, 2, 4}, {6, 1, 4, 2},
                          {5, 1, 0, -1},   {2147483647, 2, 1, -1}, {2147483647, 2, 2, 2147483647}, {64, 127, 127, 64}};
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST_F(Conversions, RandomRepeatsForTheSameSeedAndStaysInRange) {
    RandSeed = 12345;
    Integer first[20];
    for (Integer& v : first) v = Random(10);
    RandSeed = 12345;
    bool seen[10] = {};
    for (Integer expected : first) {
        Integer v = Random(10);
        EXPECT_EQ(v, expected);
        // ASSERT rather than EXPECT: a value out of range would index past the end of seen.
        ASSERT_TRUE(v >= 0 && v < 10);
        seen[v] = true;
    }
    // A loose bound: twenty draws must hit at least five of the ten values, which a constant
    // generator would not.
    EXPECT_GE(std::count(std::begin(seen), std::end(seen), true), 5);
    double f = Random();
    EXPECT_TRUE(f >= 0 && f < 1);
    EXPECT_EQ(Random(0), 0);
}

TEST_F(Conversions, FormatFloatPictures) {
    struct Case { const char* format; double value; const char* expected; };
    // A 0 forces a digit and a # shows one only if needed, so 0.5 under #.## has no leading zero
    // and 0 under # is empty. Semicolons part the pictures for positive, negative and zero values;
    // the negative one replaces the minus sign, giving (5) for -5.
    const Case cases[] = {
        {"#,##0.###", 1234.5, "1\xA0" "234,5"},
        {"#,##0.###", 0.25, "0,25"},
        {"#,##0.###", -1234567.0009, "-1\xA0" "234\xA0" "567,001"},
        {"0.00", 1, "1,00"},
        {"##0.## %", 12.5, "12,5 %"},
        {"#.##", 0.5, ",5"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"0.00E+00", 1234, "1,23E+03"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"0;(0);'zero'", -5, "(5)"},
        {"0;(0);'zero'", 0, "zero"},
        {"0.0", -0.01, "0,0"},
        {"'Value: '0", 3, "Value: 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format;
}
}  // namespace
