#include <gtest/gtest.h>

#include "grid/VerUtilDraw.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

TEST(DrawGradient, StripsStepFromTheFirstColourAndStopOneStepShort) {
    TBitmap Bitmap;
    Bitmap.SetSize(20, 4);
    TCanvas* C = Bitmap.Canvas();

    DrawGradient(C, clBlack, clWhite, 2, TRect{0, 0, 10, 4}, true);
    EXPECT_EQ(C->Pixels(2, 1), clBlack);
    EXPECT_EQ(C->Pixels(7, 1), TColor(RGB(128, 128, 128)));  // 255 / 2 rounds to even
    EXPECT_EQ(C->Pixels(10, 1), TColor(RGB(128, 128, 128)));  // strips reach one pixel further

    DrawGradient(C, clRed, clNone, 64, TRect{12, 0, 20, 4}, true);
    EXPECT_EQ(C->Pixels(15, 2), clRed);

    DrawGradient(C, clBlue, clWhite, 4, TRect{0, 0, 20, 4}, false);  // top to bottom
    EXPECT_EQ(C->Pixels(5, 0), clBlue);
    EXPECT_EQ(C->Pixels(5, 3), TColor(RGB(191, 191, 255)));
}
