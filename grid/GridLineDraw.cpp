#include "grid/GridLineDraw.h"

#include "platform/gfx/DeviceContext.h"

namespace {

// The pixels a line in the canvas's pen sets, when they are one rectangle filled in the
// pen's colour: a level or upright line of a solid one-pixel pen on plain pixels. R may
// come out empty (a line of no length sets nothing).
bool PlainLineRect(TCanvas* C, int X0, int Y0, int X1, int Y1, TRect& R) {
    HDC dc = C->CurrentHandle();
    TPen* pen = C->Pen();
    const bool plain = dc != nullptr && pen->Width() == 1 && pen->Style() == psSolid && pen->Mode() == pmCopy &&
                       pen->DrawsAs(*pen) && dc->HasSurface() && dc->Recorder == nullptr &&
                       !dc->State().Path.Recording && dc->State().MapMode == MM_TEXT;
    if (!plain) return false;
    if (Y0 == Y1)
        R = X0 < X1 ? TRect{X0, Y0, X1, Y0 + 1} : TRect{X1 + 1, Y0, X0 + 1, Y0 + 1};
    else if (X0 == X1)
        R = Y0 < Y1 ? TRect{X0, Y0, X0 + 1, Y1} : TRect{X0, Y1 + 1, X0 + 1, Y0 + 1};
    else
        return false;
    return true;
}

}  // namespace

void DrawCellLine(TCanvas* C, int X0, int Y0, int X1, int Y1) {
    TCellFills line(C);
    line.Line(X0, Y0, X1, Y1);
    line.Paint();
}

void TCellFills::Add(const TRect& R, COLORREF Color) {
    if (IsRectEmpty(R)) return;
    if (FCount == kRoom) Paint();
    FFills[FCount++] = {R, Color};
}

void TCellFills::Fill(const TRect& R, TColor Color) { Add(R, ColorToRGB(Color)); }

void TCellFills::Line(int X0, int Y0, int X1, int Y1) {
    TRect r{};
    if (!PlainLineRect(FCanvas, X0, Y0, X1, Y1, r)) {
        Paint();
        FCanvas->MoveTo(X0, Y0);
        FCanvas->LineTo(X1, Y1);
        return;
    }
    Add(r, ColorToRGB(FCanvas->Pen()->Color()));
    MoveToEx(FCanvas->CurrentHandle(), X1, Y1, nullptr);
}

void TCellFills::Paint() {
    FCanvas->FillRectsInOrder(FFills, FCount);
    FCount = 0;
}
