#include "grid/VerUtilDraw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "grid/GridLineDraw.h"
#include "grid/VerXPVS.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/rtl/Convert.h"
#include "platform/sys/Modules.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Messages.h"

void DrawProgressLin(TCanvas* Canvas, TRect R, TColor Color, TColor TextColor, TColor BackColor,
                     TColor BackTextColor, int Value, int XMargin, int YMargin) {
    const TColor Saved = Canvas->Brush()->Color();
    Canvas->Brush()->SetColor(Color);
    Canvas->Pen()->SetColor(Color);
    Canvas->Font()->SetColor(TextColor);
    R.Left += XMargin;
    R.Right -= XMargin;
    R.Top += YMargin;
    R.Bottom -= YMargin;

    TRect Filled = R;
    Filled.Right = R.Left + int(Round(double(R.Right - R.Left) * Value / 100));
    const String Text = IntToStr(Value) + "%";
    const TSize Size = Canvas->TextExtent(Text);
    const int X = R.Left + (R.Right - R.Left - Size.cx) / 2;
    const int Y = R.Top + (R.Bottom - R.Top - Size.cy) / 2;
    // Each part is painted and the same text written clipped to it, so the text changes
    // colour where the bar ends.
    Canvas->FillRect(Filled);
    Canvas->TextRect(Filled, X, Y, Text);

    Canvas->Brush()->SetColor(BackColor);
    Canvas->Pen()->SetColor(BackColor);
    Canvas->Font()->SetColor(BackTextColor);
    const TRect Rest{Filled.Right, R.Top, R.Right, R.Bottom};
    Canvas->FillRect(Rest);
    Canvas->TextRect(Rest, X, Y, Text);

    Canvas->Brush()->SetColor(clBlack);
    Canvas->Pen()->SetColor(Saved);
    InflateRect(&R, 1, 1);
    Canvas->FrameRect(R);
    Canvas->Brush()->SetColor(Saved);
    InflateRect(&R, 1, 1);
    Canvas->FrameRect(R);
}

void DrawProgressPie(TCanvas* Canvas, const TRect& R, TColor Color, int Value) {
    Canvas->Pen()->SetColor(TColor(0x808080));
    Canvas->Pen()->SetWidth(1);
    Canvas->Ellipse(R);
    const int W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int CX = R.Left + W / 2, CY = R.Top + H / 2;
    Canvas->MoveTo(CX, R.Top);
    Canvas->LineTo(CX, CY);
    const double A = Value / 100.0 * 2 * M_PI;
    Canvas->LineTo(CX + int(Round(W * 0.5 * std::sin(A))), CY - int(Round((H + 1) * 0.5 * std::cos(A))));
    Canvas->Brush()->SetColor(Color);
    Canvas->FloodFill(CX + 1, R.Top + 1, TColor(0x808080), fsBorder);
}

namespace {

// The strips of a gradient, drawn with the canvas's pen and brush.
void PaintGradientStrips(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R,
                         bool Horizontal) {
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

// Gradients from top to bottom drawn once into a bitmap and copied from there after:
// the fixed cells of a grid all have the same one, and each strip drawn anew sets up a
// pen and a brush of its own. The bitmap reaches as far as the strips do (the last one
// may stand a pixel below the rectangle).
struct TGradientPicture {
    COLORREF From = 0, To = 0;
    int Steps = 0, Width = 0, Height = 0;
    TColor Last = clNone;
    std::unique_ptr<TBitmap> Picture;
};

const TGradientPicture& GradientPicture(TColor FromColor, TColor ToColor, int Steps, int Width, int Height) {
    constexpr size_t Kept = 8;
    static auto& Pictures = *new std::vector<TGradientPicture>;
    static size_t Next = 0;
    const COLORREF From = ColorToRGB(FromColor), To = ColorToRGB(ToColor);
    for (const TGradientPicture& G : Pictures)
        if (G.From == From && G.To == To && G.Steps == Steps && G.Width == Width && G.Height == Height) return G;
    TGradientPicture G{From, To, Steps, Width, Height, clNone, nullptr};
    const double StepSize = double(Height) / Steps;
    int Reach = Height;
    for (int i = 0; i < Steps; ++i)
        Reach = std::max(Reach, int(Round(i * StepSize)) % 65536 + int(Round(StepSize)) + 1);
    G.Picture = std::make_unique<TBitmap>();
    G.Picture->SetSize(Width, Reach);
    TCanvas* C = G.Picture->Canvas();
    PaintGradientStrips(C, TColor(From), TColor(To), Steps, TRect{0, 0, Width, Height}, false);
    G.Last = C->Brush()->Color();
    if (Pictures.size() < Kept) {
        Pictures.push_back(std::move(G));
        return Pictures.back();
    }
    TGradientPicture& Slot = Pictures[Next++ % Kept];
    Slot = std::move(G);
    return Slot;
}

// Whether the strips may come from a picture: a screen or bitmap canvas under the plain
// mapping, neither recorded nor printed, drawing with a plain one-pixel pen that copies
// and a brush that fills solid once it has a colour.
bool GradientFromPicture(TCanvas* Canvas, const TRect& R, bool Horizontal) {
    if (Horizontal || R.Right <= R.Left || R.Bottom <= R.Top) return false;
    HDC DC = Canvas->Handle();
    if (DC == nullptr || DC->Recorder != nullptr || DC->State().Path.Recording) return false;
    if (GetMapMode(DC) != MM_TEXT || GetDeviceCaps(DC, TECHNOLOGY) != DT_RASDISPLAY) return false;
    TPen* Pen = Canvas->Pen();
    const TBrushStyle Brush = Canvas->Brush()->Style();
    return Pen->Width() <= 1 && Pen->Style() == psSolid && Pen->Mode() == pmCopy &&
           (Brush == bsSolid || Brush == bsClear);
}

}  // namespace

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal) {
    if (ToColor == clNone) {
        Canvas->Brush()->SetColor(FromColor);
        Canvas->Pen()->SetColor(FromColor);
        Canvas->Rectangle(R);
        return;
    }
    if (Steps == 0) Steps = 1;
    if (Steps < 0 || !GradientFromPicture(Canvas, R, Horizontal)) {
        PaintGradientStrips(Canvas, FromColor, ToColor, Steps, R, Horizontal);
        return;
    }
    const TGradientPicture& G = GradientPicture(FromColor, ToColor, Steps, R.Right - R.Left, R.Bottom - R.Top);
    TBitmap* Picture = G.Picture.get();
    BitBlt(Canvas->Handle(), R.Left, R.Top, Picture->Width(), Picture->Height(), Picture->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    // The canvas is left as the strips leave it: pen and brush in the last strip's colour.
    Canvas->Pen()->SetColor(G.Last);
    Canvas->Brush()->SetColor(G.Last);
}

void DrawComboButton(TCanvas* Canvas, HWND Window, const TRect& R, bool Themed, bool) {
    TRect Button{R.Right - 18, R.Top + 1, R.Right - 2, R.Bottom - 1};
    const TThemeAPI& Themes = VerXPVS::ThemeAPI();
    if (Themed && Themes.Loaded && Themes.OpenThemeData && Themes.DrawThemeBackground && Themes.CloseThemeData) {
        // Without a theme to open the classic button is drawn.
        if (HTHEME Theme = Themes.OpenThemeData(Window, u"combobox")) {
            Themes.DrawThemeBackground(Theme, Canvas->Handle(), 1, 1, &Button, nullptr);
            Themes.CloseThemeData(Theme);
            return;
        }
    }
    DrawFrameControl(Canvas->Handle(), &Button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
}

void DrawBitmapTransp(TCanvas* Canvas, TBitmap* Bitmap, TColor BackColor, const TRect& R) {
    const int W = Bitmap->Width(), H = Bitmap->Height();
    const TRect Whole{0, 0, W, H};
    auto Work = std::make_unique<TBitmap>();
    Work->SetSize(W, H);
    Work->Canvas()->Brush()->SetColor(BackColor);
    Work->Canvas()->BrushCopy(Whole, Bitmap->Canvas(), Whole, Bitmap->Canvas()->Pixels(0, 0));
    Canvas->CopyRect(TRect{R.Left, R.Top, R.Left + W, R.Top + H}, Work->Canvas(), Whole);
}

void DrawBitmapResourceTransp(TCanvas* Canvas, TColor BackColor, const TRect& R, const String& ResName) {
    TBitmap Bitmap;
    Bitmap.LoadFromResourceName(GetModuleHandle(nullptr), ResName);
    DrawBitmapTransp(Canvas, &Bitmap, BackColor, R);
}

void DrawErrorLines(TWinControl* Control, TCanvas* Canvas, const String& Text, const TRect& R, int Offset,
                    int First, int Count) {
    const int Length = int(Text.size());
    TPoint P1, P2;
    {
        // An invisible edit of the control, over R, tells where the characters stand.
        TEdit Edit(nullptr);
        Edit.SetVisible(false);
        Edit.SetParent(Control);
        Edit.SetBounds(R.Left, R.Top, R.Width(), R.Height());
        Edit.SetText(Text);
        auto PosOf = [&](int Index) {
            const auto Answer = static_cast<DWORD>(SendMessage(Edit.Handle(), EM_POSFROMCHAR, WPARAM(Index), 0));
            return TPoint{SmallInt(Answer & 0xFFFF), SmallInt(Answer >> 16)};
        };
        if (First - 1 >= Length) {
            P1 = PosOf(Length);
            P1.X += 4;
        } else {
            P1 = PosOf(First - 1);
        }
        if (First + Count - 1 >= Length) {
            P2 = PosOf(Length > 0 ? Length - 1 : 0);
            P2.X += 4;
            P2.Y = P1.Y;
        } else {
            P2 = PosOf(First + Count - 2);
        }
    }
    Canvas->Pen()->SetColor(TColor(0x0000FF));
    Canvas->Pen()->SetWidth(2);
    int X = P1.X, D = 3;
    Canvas->MoveTo(R.Left + X, R.Top + P1.Y + Offset + 3);
    while (P2.X >= X) {
        D = D == 3 ? 0 : 3;
        Canvas->LineTo(R.Left + X + 3, R.Top + P2.Y + Offset + D);
        X += 3;
    }
    D = D == 3 ? 0 : 3;
    Canvas->LineTo(R.Left + X + 3, R.Top + P2.Y + Offset + D);
}

TColor DarkenColor(TColor Color) {
    const COLORREF C = ColorToRGB(Color);
    return TColor(RGB(Byte(GetRValue(C) / 2), Byte(GetGValue(C) / 2), Byte(GetBValue(C) / 2)));
}

void DrawCommentMark(TCanvas* Canvas, const TRect& R, TColor Mark) {
    Canvas->Pen()->SetColor(Mark);
    Canvas->Brush()->SetColor(Mark);
    const TPoint Corner[3] = {{R.Right - 7, R.Top + 1}, {R.Right - 2, R.Top + 1}, {R.Right - 2, R.Top + 6}};
    // Filled and outlined in one colour with a plain one-pixel pen on an unscaled
    // canvas, the triangle is six rows of pixels, each one shorter than the one above:
    // they are filled together as such, without laying a polygon out or selecting the
    // pen and brush for it. Each value cell of a parameter table carries the mark.
    const TPen* Pen = Canvas->Pen();
    const TBrush* Brush = Canvas->Brush();
    HDC DC = Canvas->CurrentHandle();
    if (DC == nullptr) DC = Canvas->Handle();
    const bool Rows = Pen->Style() == psSolid && Pen->Width() <= 1 && Pen->Mode() == pmCopy &&
                      Brush->Style() == bsSolid && Brush->Pattern() == nullptr && GetMapMode(DC) == MM_TEXT &&
                      GetGraphicsMode(DC) == GM_COMPATIBLE;
    if (!Rows) {
        Canvas->Polygon({Corner[0], Corner[1], Corner[2]});
        return;
    }
    TCellFills Triangle(Canvas);
    for (int K = 0; K < 6; ++K)
        Triangle.Fill(TRect{Corner[0].X + K, Corner[0].Y + K, Corner[1].X + 1, Corner[0].Y + K + 1}, Mark);
    Triangle.Paint();
}
