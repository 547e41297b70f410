#include "grid/VerUtilDraw.h"

#include "platform/gfx/Canvas.h"
#include "platform/rtl/Convert.h"

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal) {
    if (ToColor == clNone) {
        Canvas->Brush()->SetColor(FromColor);
        Canvas->Pen()->SetColor(FromColor);
        Canvas->Rectangle(R);
        return;
    }
    if (Steps == 0) Steps = 1;
    COLORREF C1 = ColorToRGB(FromColor), C2 = ColorToRGB(ToColor);
    int R1 = GetRValue(C1), G1 = GetGValue(C1), B1 = GetBValue(C1);
    int DR = GetRValue(C2) - R1, DG = GetGValue(C2) - G1, DB = GetBValue(C2) - B1;
    double StepSize = double(Horizontal ? R.Right - R.Left : R.Bottom - R.Top) / Steps;

    for (int i = 0; i < Steps; ++i) {
        auto Part = [&](int Delta) { return int(Round(double(i) * Delta / Steps)); };
        TColor C = TColor(RGB(Byte(R1 + Part(DR)), Byte(G1 + Part(DG)), Byte(B1 + Part(DB))));
        Canvas->Pen()->SetColor(C);
        Canvas->Brush()->SetColor(C);
        int Start = int(Round(i * StepSize)) % 65536;
        int Size = int(Round(StepSize)) + 1;
        if (Horizontal)
            Canvas->Rectangle(R.Left + Start, R.Top, R.Left + Start + Size, R.Bottom);
        else
            Canvas->Rectangle(R.Left, R.Top + Start, R.Right, R.Top + Start + Size);
    }
}
