// The engine's shared conversions: Unix seconds and date-times, port texts and dotted
// IPv4 texts.
#include <gtest/gtest.h>

#include <array>

#include "app/Work.h"

// Checks the engine's conversion helpers by calling them directly with fixed inputs, so no window,
// clock or instrument takes part. The tests share no state and may run in any order; two of them
// also feed one helper's result to its inverse.
TEST(WorkHelpers, UnixSecondsAndDateTimesConvertBothWays) {
    EXPECT_EQ(DateTimeToUnixSeconds(25569.5), 43200);
    EXPECT_EQ(DateTimeToUnixSeconds(25570.0 - 1.0 / 86400000.0), 86399);  // 1 ms before midnight of the 2nd
    EXPECT_EQ(DateTimeToUnixSeconds(25569.0 - 1.0 / 86400000.0), -1);     // rounds down, not toward zero
    EXPECT_EQ(UnixSecondsToDateTime(0), 25569.0);
    EXPECT_LT(UnixSecondsToDateTime(-1), 25569.0);
    // A double near 45000 days resolves less than a microsecond, but a value a hair too low would
    // round down by a whole second; this pins the exact one.
    EXPECT_EQ(DateTimeToUnixSeconds(UnixSecondsToDateTime(1700000000)), 1700000000);
    // Beyond the instruments' 32-bit count the result stops at its ends.
    EXPECT_EQ(DateTimeToUnixSeconds(1e9), 2147483647);
    EXPECT_EQ(DateTimeToUnixSeconds(-1e9), -2147483647 - 1);
}

struct PortCase {
    const char* text;
    Word port;
};

TEST(WorkHelpers, PortTextOutsideTheTcpRangeGivesTheModbusPort) {
    const PortCase cases[] = {{"", 502}, {"70000", 502}, {"0", 502}, {"-1", 502}, {"abc", 502},
                              {"15020", 15020}, {"65535", 65535}, {"1", 1}};
    for (const PortCase& c : cases) EXPECT_EQ(PortTextToNumber(c.text), c.port) << c.text;
}

struct IPv4Case {
    const char* text;
    bool parsed;
    std::array<Byte, 4> octets;
};

TEST(WorkHelpers, IPv4TextsAreReadFromTheRightAndClamped) {
    // Parts fill the octets from the last one back: "1.2.3.4.5" loses its leftmost part, and 300
    // and -5 are clamped to 255 and 0.
    const IPv4Case cases[] = {
        {" 127.16.0.254 ", true, {127, 16, 0, 254}},
        {"127.16.x.1", false, {9, 9, 9, 9}},
        {"1.2.3.4.5", true, {2, 3, 4, 5}},
        {"1.2.3", true, {1, 1, 2, 3}},
        {"300.1.1.-5", true, {255, 1, 1, 0}},
        {"127.000.000.010", true, {127, 0, 0, 10}},
        {"1..2.3", false, {9, 9, 9, 9}},
        {"", false, {9, 9, 9, 9}},
    };
    for (const IPv4Case& c : cases) {
        // No accepted text here yields a 9, so surviving nines prove the buffer was left alone.
        std::array<Byte, 4> out{9, 9, 9, 9};
        EXPECT_EQ(ParseIPv4Text(c.text, out.data()), c.parsed) << c.text;
        EXPECT_EQ(out, c.octets) << c.text;  // nothing written when refused
    }
}

TEST(WorkHelpers, IPv4TextWritesEachOctetUnpaddedFirstFirst) {
    const std::array<Byte, 4> octets{127, 0, 10, 255};
    EXPECT_EQ(IPv4Text(octets.data()), "127.0.10.255");
    std::array<Byte, 4> back{};
    ASSERT_TRUE(ParseIPv4Text(IPv4Text(octets.data()), back.data()));
    EXPECT_EQ(back, octets);
}
