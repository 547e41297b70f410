/*
 * Pins down the text that Format makes and the errors it raises for arguments that do not fit. The
 * fixture puts the Russian profile in force before each test, so decimals take a comma and
 * thousands a no-break space. FSaved is built with the fixture, before SetUp runs, so it holds the
 * earlier profile and brings it back when the test ends. The last test takes the same formatting
 * through CreateFmt, which makes an exception's message.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace {
class Formatting : public ::testing::Test {
protected:
    void SetUp() override { SetFormatSettings(RussianFormatSettings()); }
    TSavedFormatSettings FSaved;
};

TEST_F(Formatting, SpecifiersWidthsAndPrecisions) {
    const String name = "пять";
    int value = 42;
    struct Case { String got; const char* expected; };
    // Precision pads the digits and the sign comes on top, so -42 with %07.7d has eight
    // characters. Exact ties round away from zero (2.25 to 2,3 and 2.5 to 3), but 2.675 is stored
    // slightly below the tie and gives 2,67. An index moves the place for what follows: after %0:s
    // a plain %s takes argument 1. Literals are split after \xA0 because the digits behind it
    // would be read as part of the escape.
    const Case cases[] = {
        {Format("%d of %s", 3, name), "3 of пять"},
        {Format("%d", -5), "-5"},
        {Format("[%5d]", value), "[   42]"},
        {Format("[%-5d]", value), "[42   ]"},
        {Format("%.5d", value), "00042"},
        {Format("%07.7d", -42), "-0000042"},
        {Format("%*d|%-*d|", 4, 1, 3, 2), "   1|2  |"},
        {Format("%d", Int64(-9000000000)), "-9000000000"},
        {Format("%u", -1), "4294967295"},
        {Format("%u", 3000000000u), "3000000000"},
        {Format("%x", 255), "FF"},
        {Format("%08.8x", 255), "000000FF"},
        {Format("%x", -1), "FFFFFFFF"},
        {Format("%X", Word(0xBEEF)), "BEEF"},
        {Format("[%-8s]", "ab"), "[ab      ]"},
        {Format("[%4s]", "ab"), "[  ab]"},
        {Format("%.2s", String("abcdef")), "ab"},
        {Format("%s%s", 'x', u"ёж"), "xёж"},
        {Format("%.2f", 2.675), "2,67"},
        {Format("%.*f", 1, 2.25), "2,3"},
        {Format("%f", 1.0), "1,00"},
        {Format("%.10f", 0.1), "0,1000000000"},
        {Format("%.0f", 2.5), "3"},
        {Format("%e", 1234.5), "1,23450000000000E+003"},
        {Format("%.3e", -0.000123), "-1,23E-004"},
        {Format("%g", 0.5), "0,5"},
        {Format("%n", 1234567.891), "1\xA0" "234\xA0" "567,89"},
        {Format("%m", 1234.5), "1\xA0" "234,50р."},
        {Format("100%%"), "100%"},
        {Format("%1:s %0:s %s", "a", "b"), "b a b"},
        {Format("no arguments"), "no arguments"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(Formatting, FollowsTheDecimalSeparatorInForce) {
    // The globals are set directly, and Format must use them at the next call; FSaved undoes this
    // afterwards.
    DecimalSeparator = '.';
    ThousandSeparator = ',';
    EXPECT_EQ(Format("%.2f|%n", 2.675, 1234.5), "2.67|1,234.50");
}

TEST_F(Formatting, PointersAreHexadecimal) {
    int x = 0;
    String p = Format("%p", &x);
    // Eight digits are the least, padded with zeros as for null; a 64-bit address may need more.
    EXPECT_GE(p.size(), 8u);
    EXPECT_EQ(p.find_first_not_of("0123456789ABCDEF"), String::npos);
    EXPECT_EQ(Format("%p", static_cast<const void*>(nullptr)), "00000000");
}

TEST_F(Formatting, MismatchedOrMissingArgumentsRaise) {
    // Gives the message of the EConvertError that f raises, or a text no case expects, so a
    // missing error shows as a failed comparison. An exception of another type passes through and
    // fails the test.
    auto messageOf = [](auto f) -> String {
        try {
            f();
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return "no error";
    };
    // Numbers are not converted to fit: %d refuses a double and %f an integer. The message quotes
    // the whole format string, and running out of arguments has a message of its own.
    EXPECT_EQ(messageOf([] { Format("%d", 1.5); }), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(messageOf([] { Format("%d %d", 1); }), "No argument for format '%d %d'");
    EXPECT_EQ(messageOf([] { Format("%f", 1); }), "Format '%f' invalid or incompatible with argument");
    EXPECT_EQ(messageOf([] { Format("%s", 1); }), "Format '%s' invalid or incompatible with argument");
    EXPECT_EQ(messageOf([] { Format("%q", 1); }), "Format '%q' invalid or incompatible with argument");
    EXPECT_EQ(messageOf([] { Format("50%", 1); }), "Format '50%' invalid or incompatible with argument");
}

TEST_F(Formatting, ExceptionsBuildTheirMessageWithFormat) {
    // CreateFmt only returns the exception; raising it is left to the caller's throw.
    EListError e = CreateFmt<EListError>("List index out of bounds (%d)", 5);
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    EXPECT_THROW(throw CreateFmt<EConvertError>("%s", "x"), EConvertError);
}
}  // namespace
