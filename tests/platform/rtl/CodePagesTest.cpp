/*
 * Checks the conversions between Windows-1251, the DOS page, UTF-16 and UTF-8. Text that fits both
 * sides must come back unchanged, while characters without a counterpart and broken sequences must
 * turn into a visible mark. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePages.h"

namespace {
TEST(CodePages, CharToOemGivesTheDosBytesAndOemToCharTakesThemBack) {
    const String text = "Привет, Ёж!";
    char oem[32];
    ASSERT_TRUE(CharToOem(text.c_str(), oem));
    EXPECT_EQ(String(oem), "\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6!");

    char back[32];
    ASSERT_TRUE(OemToChar(oem, back));
    EXPECT_EQ(String(back), text);

    String inPlace = "Ящик";
    // Source and target may be one buffer because each character is one byte in both pages; the
    // length is passed instead of relying on a closing zero.
    CharToOemBuff(inPlace.data(), inPlace.data(), static_cast<DWORD>(inPlace.size()));
    EXPECT_EQ(inPlace, "\x9F\xE9\xA8\xAA");
    OemToCharBuff(inPlace.data(), inPlace.data(), static_cast<DWORD>(inPlace.size()));
    EXPECT_EQ(inPlace, "Ящик");

    EXPECT_EQ(AnsiToOem("—«»"), "???");          // the DOS page has no dashes or guillemets
    EXPECT_EQ(OemToAnsi("\xB3\xC4"), "??");        // nor Windows-1251 the box-drawing lines
    EXPECT_EQ(AnsiToOem("\xA0°№"), "\xFF\xF8\xFC");
}

TEST(CodePages, EveryWindows1251ByteSurvivesUtf16AndUtf8) {
    String all;
    // Zero is left out.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(AnsiToUtf8("Ёж €"), "\xD0\x81\xD0\xB6 \xE2\x82\xAC");  // narrow literals are Windows-1251
    EXPECT_EQ(AnsiToWide("Ёж"), u"Ёж");
}

TEST(CodePages, UnmappableAndMalformedTextIsMarked) {
    const WideString foreign = u"a\u65E5\U0001F600b";  // a CJK sign and a surrogate pair
    // One mark per character: the surrogate pair gives a single "?", not two.
    EXPECT_EQ(WideToAnsi(foreign), "a??b");
    // The literal is split so that b isn't read as a further hex digit.
    EXPECT_EQ(Utf8ToAnsi("a\xC3" "b"), "a?b");           // a cut sequence
    EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC"), "\x88");       // the euro sign
    EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "?");              // an overlong form
    EXPECT_EQ(Utf8ToWide("x\xF0\x9F\x98\x80"), u"x\U0001F600");
    EXPECT_EQ(WideToUtf8(u"x\U0001F600"), "x\xF0\x9F\x98\x80");
    // A lone surrogate becomes U+FFFD.
    EXPECT_EQ(WideToUtf8(WideString(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
}  // namespace
