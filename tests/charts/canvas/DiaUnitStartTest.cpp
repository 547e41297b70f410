#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

namespace {

TEST(DiaCanvasUnit, StartsWithThePlatformFactsAndTheDefaultFont) {
    FinishDiaCanvasUnit();   // a fresh start, whatever ran before
    StartDiaCanvasUnit();
    EXPECT_TRUE(IsWindowsNT);
    EXPECT_FALSE(DiaAlphaBlendAvailable);   // blending is mixed per pixel
    EXPECT_EQ(DiaAlphaBlend, nullptr);
    ASSERT_NE(DiaSetDCBrushColor, nullptr);
    ASSERT_NE(DiaSetDCPenColor, nullptr);
    EXPECT_EQ(GetDefaultFontSize, 8);
    EXPECT_EQ(GetDefaultFontName, "Arial");
    EXPECT_EQ(DarkerColorQuantity, 128);
    EXPECT_EQ(DarkColorQuantity, 64);
    EXPECT_EQ(DiaNumCylinderSides, 16);
    EXPECT_EQ(DiaFontAntiAlias, 4);
    EXPECT_FALSE(DiaCheckPenWidth);
    EXPECT_EQ(DiaDefaultConePercent, 0);
    EXPECT_EQ(DiaMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum");   // the texts come first

    // The functions found are the device context's own colour setters.
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    HDC dc = bitmap.Canvas()->Handle();
    DiaSetDCBrushColor(dc, RGB(1, 2, 3));
    DiaSetDCPenColor(dc, RGB(4, 5, 6));
    EXPECT_EQ(GetDCBrushColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetDCPenColor(dc), RGB(4, 5, 6));

    ASSERT_NE(DiaSavedClipRegion, nullptr);
    TRect box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(DiaSavedClipRegion, &box), NULLREGION);
}

TEST(DiaCanvasUnit, FinishingGivesBackWhatTheStartTookAndAStartTakesItAgain) {
    StartDiaCanvasUnit();
    EXPECT_NE(GetModuleHandle("msimg32.dll"), nullptr);   // kept loaded while the unit runs
    FinishDiaCanvasUnit();
    EXPECT_EQ(GetModuleHandle("msimg32.dll"), nullptr);
    EXPECT_TRUE(GetDefaultFontName.empty());
    EXPECT_EQ(DiaSetDCBrushColor, nullptr);
    EXPECT_EQ(DiaSavedClipRegion, nullptr);
    EXPECT_EQ(DiaCustomEditColors, nullptr);
    FinishDiaCanvasUnit();   // a second end does nothing
    StartDiaCanvasUnit();
    EXPECT_EQ(GetDefaultFontName, "Arial");
    EXPECT_NE(DiaSetDCBrushColor, nullptr);
}

TEST(DiaCanvasUnit, LoadingLibrariesLeavesTheErrorModeAsItWas) {
    const Cardinal before = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(DiaLoadLibrary("nosuch.dll"), nullptr);
    HMODULE image = DiaLoadLibrary("msimg32");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GetProcAddress(image, "AlphaBlend"), nullptr);
    DiaFreeLibrary(image);
    EXPECT_EQ(GetErrorMode(), Cardinal(SEM_FAILCRITICALERRORS));
    SetErrorMode(before);
}

// A program whose first drawing work is a chart ends normally: the unit's end runs while
// the libraries, texts and drawing objects it gives back are still there. The program
// runs afresh (no earlier test started anything) and must end within the alarm.
TEST(DiaCanvasUnit, AProgramThatStartsWithTheChartUnitEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            StartDiaCanvasUnit();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
