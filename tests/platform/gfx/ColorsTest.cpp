/*
 * Checks how colour constants resolve to RGB values, how they convert to text and back, and how
 * the theme calls behave with and without a theme. The colour tests need no setup. The recording
 * theme is state that outlives a single call, so its test installs it, draws through it and
 * removes it again.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Colors.h"
#include "platform/gfx/Themes.h"

TEST(Colors, SystemColoursResolveThroughTheClassicScheme) {
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0x0A, 0x24, 0x6A));
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(ColorToRGB(cl3DDkShadow), RGB(0x40, 0x40, 0x40));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(clNone), COLORREF(clNone));
    EXPECT_EQ(GetSysColor(99), 0u);
    // The high bit marks a system colour and the low bits hold its index, here 15.
    EXPECT_EQ(clBtnFace, TColor(0x8000000F));
}

struct NameCase {
    TColor Color;
    const char* Text;
};
class ColorNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ColorNames, ConvertBothWays) {
    EXPECT_EQ(ColorToString(GetParam().Color), GetParam().Text);
    EXPECT_EQ(StringToColor(GetParam().Text), GetParam().Color);
}

// A value without a name is written as $ and eight hex digits, even when it has the system colour
// bit, as 0x80000019 does.
INSTANTIATE_TEST_SUITE_P(Cases, ColorNames,
                         ::testing::Values(NameCase{clWindowText, "clWindowText"}, NameCase{clBlack, "clBlack"},
                                           NameCase{clMoneyGreen, "clMoneyGreen"}, NameCase{clNone, "clNone"},
                                           NameCase{clDefault, "clDefault"}, NameCase{0x00123456, "$00123456"},
                                           NameCase{TColor(0x80000019), "$80000019"}));

TEST(Colors, StringToColorReadsNumbersAndRejectsTheRest) {
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    // Red sits in the lowest byte, so 255 is red and 0xFF00 is green.
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(StringToColor("0xFF00"), clLime);
    EXPECT_EQ(StringToColor("-16777201"), TColor(-16777201));
    for (const char* bad : {"", "clNoSuch", "12a", "$", "$1FFFFFFFF"}) EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
    int names = 0;
    GetColorValues([&](const String&) { ++names; });
    // Adding or dropping a listed colour name means changing this count.
    EXPECT_EQ(names, 52);
}

TEST(Themes, NoThemeIsActiveUnlessATestInstallsOne) {
    EXPECT_FALSE(IsThemeActive());
    EXPECT_EQ(OpenThemeData(nullptr, u"BUTTON"), nullptr);
    TRect r = Rect(0, 0, 10, 10);
    EXPECT_EQ(DrawThemeBackground(nullptr, nullptr, 1, 1, &r, nullptr), E_FAIL);

    // The theme writes through this pointer on each draw, so the log must live until
    // RemoveRecordingTheme.
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    EXPECT_TRUE(IsThemeActive());
    HTHEME t = OpenThemeData(nullptr, u"BUTTON");
    ASSERT_NE(t, nullptr);
    TPixelSurface s(10, 10);
    HDC dc = CreateSurfaceDC(&s);
    EXPECT_EQ(DrawThemeBackground(t, dc, 3, 5, &r, nullptr), S_OK);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].ClassList, "BUTTON");
    EXPECT_EQ(log[0].Part, 3);
    EXPECT_EQ(log[0].State, 5);
    EXPECT_EQ(log[0].Rect, r);
    CloseThemeData(t);
    DeleteDC(dc);
    RemoveRecordingTheme();
    EXPECT_FALSE(IsAppThemed());
}
