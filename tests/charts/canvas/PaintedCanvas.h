#pragma once
// A chart canvas drawing on a white bitmap, straight onto it or (buffered) into the
// canvas's own off-screen bitmap, and the pixels it painted.
#include "charts/canvas/DiaCanvas.h"
#include "platform/gfx/Drawing.h"

template <typename Canvas = TDiaCanvas3D>
struct TPaintedCanvas {
    TPaintedCanvas(int W, int H, bool Buffered = false) {
        Target.SetSize(W, H);
        canvas.SetUseBuffer(Buffered);
        canvas.InitWindow(Target.Canvas(), nullptr, clWhite, false, {0, 0, W, H});
        Fill(clWhite);
        canvas.SetBackMode(cbmTransparent);
    }
    // The bitmap the drawing lands in.
    TBitmap& Painted() { return canvas.UseBuffer() ? *canvas.Bitmap() : Target; }
    // Every pixel in Color, past any clip.
    void Fill(TColor Color) {
        HDC dc = Painted().Canvas()->Handle();
        const int saved = SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
        const TRect all{0, 0, Painted().Width(), Painted().Height()};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        RestoreDC(dc, saved);
    }
    COLORREF At(int X, int Y) { return PixelToColorRef(Painted().Surface().At(X, Y)); }
    bool White(int X, int Y) { return At(X, Y) == 0xFFFFFF; }

    TBitmap Target;
    Canvas canvas;
};

inline int Red(COLORREF C) { return GetRValue(C); }
inline int Green(COLORREF C) { return GetGValue(C); }
inline int Blue(COLORREF C) { return GetBValue(C); }
