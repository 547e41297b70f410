/*
 * Checks two CRC-32 variants against known values, and the piecewise update against a single call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rtl/Crc32.h"

TEST(Crc32, BothVariantsGiveTheirCheckValues) {
    struct Case {
        const char* text;
        DWORD standard, plain;
    };
    for (Case c : {Case{"", 0, 0}, Case{"abc", 0x352441C2, 0xCA6598D0}, Case{"123456789", 0xCBF43926, 0x2DFD2D88}}) {
        EXPECT_EQ(Crc32(c.text, std::strlen(c.text)), c.standard) << c.text;
        EXPECT_EQ(Crc32Plain(c.text, std::strlen(c.text)), c.plain) << c.text;
    }
}

// The plain variant starts from 0 and needs no closing step, so the running value is already the
// result.
TEST(Crc32, UpdateInPiecesEqualsOneBlock) {
    const char text[] = "The quick brown fox jumps over the lazy dog";
    // Leaves out the closing zero byte, which sizeof counts.
    const size_t n = sizeof text - 1;
    DWORD crc = 0;
    crc = Crc32Update(crc, text, 10);
    crc = Crc32Update(crc, text + 10, n - 10);
    EXPECT_EQ(crc, Crc32Plain(text, n));
}
