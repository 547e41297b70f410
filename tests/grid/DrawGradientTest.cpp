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

// Gradients from top to bottom on a screen or bitmap canvas come from a picture drawn
// once; under a mapping (here one that changes nothing) the strips are drawn one by one.
// Both leave the same pixels, inside a clip and past the rectangle's bottom where the
// last strip reaches, and leave the pen and brush in the last strip's colour.
TEST(DrawGradient, TopToBottomFromAPictureLeavesThePixelsTheStripsLeave) {
    struct TCase {
        TRect R;
        int Steps;
        TRect Clip;
    };
    const TCase Cases[] = {
        {TRect{5, 3, 35, 27}, 10, TRect{0, 0, 40, 40}},   // 2.4 pixels a strip: the last reaches past
        {TRect{2, 30, 30, 37}, 10, TRect{0, 0, 40, 40}},  // strips under a pixel high
        {TRect{5, 3, 35, 27}, 10, TRect{8, 6, 20, 40}},   // cut by the clip
        {TRect{0, 0, 40, 13}, 3, TRect{0, 0, 40, 40}},
    };
    for (const TCase& Case : Cases) {
        TBitmap Pictured, Stripped;
        for (TBitmap* B : {&Pictured, &Stripped}) {
            B->SetSize(40, 40);
            B->Canvas()->Brush()->SetColor(clLime);
            B->Canvas()->FillRect(TRect{0, 0, 40, 40});
            IntersectClipRect(B->Canvas()->Handle(), Case.Clip.Left, Case.Clip.Top, Case.Clip.Right, Case.Clip.Bottom);
        }
        HDC Mapped = Stripped.Canvas()->Handle();
        SetMapMode(Mapped, MM_ANISOTROPIC);
        SetWindowExtEx(Mapped, 1, 1, nullptr);
        SetViewportExtEx(Mapped, 1, 1, nullptr);
        for (TBitmap* B : {&Pictured, &Stripped})
            DrawGradient(B->Canvas(), TColor(RGB(200, 40, 10)), TColor(RGB(10, 90, 250)), Case.Steps, Case.R, false);

        int Differ = 0;
        for (int Y = 0; Y < 40; ++Y)
            for (int X = 0; X < 40; ++X) Differ += Pictured.Canvas()->Pixels(X, Y) != Stripped.Canvas()->Pixels(X, Y);
        EXPECT_EQ(Differ, 0) << "steps " << Case.Steps << " height " << Case.R.Height();
        EXPECT_NE(Pictured.Canvas()->Pixels(Case.R.Left + 6, Case.R.Top + 6), clLime);
        EXPECT_EQ(Pictured.Canvas()->Pen()->Color(), Stripped.Canvas()->Pen()->Color());
        EXPECT_EQ(Pictured.Canvas()->Brush()->Color(), Stripped.Canvas()->Brush()->Color());
    }
    // The same gradient once more, now from the picture kept, still the same.
    TBitmap Again;
    Again.SetSize(40, 40);
    DrawGradient(Again.Canvas(), TColor(RGB(200, 40, 10)), TColor(RGB(10, 90, 250)), 10, TRect{5, 3, 35, 27}, false);
    EXPECT_EQ(Again.Canvas()->Pixels(6, 26), Again.Canvas()->Pixels(6, 27));  // the last strip's row past the bottom
}
