#include "grid/GridLineDraw.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"

void DrawCellLine(TCanvas* C, int X0, int Y0, int X1, int Y1) {
    HDC dc = C->CurrentHandle();
    TPen* pen = C->Pen();
    const bool plain = dc != nullptr && pen->Width() == 1 && pen->Style() == psSolid && pen->Mode() == pmCopy &&
                       pen->DrawsAs(*pen) && dc->HasSurface() && dc->Recorder == nullptr &&
                       !dc->State().Path.Recording && dc->State().MapMode == MM_TEXT;
    TRect r{};
    if (Y0 == Y1)
        r = X0 < X1 ? TRect{X0, Y0, X1, Y0 + 1} : TRect{X1 + 1, Y0, X0 + 1, Y0 + 1};
    else if (X0 == X1)
        r = Y0 < Y1 ? TRect{X0, Y0, X0 + 1, Y1} : TRect{X0, Y1 + 1, X0 + 1, Y0 + 1};
    if (!plain || IsRectEmpty(r)) {
        C->MoveTo(X0, Y0);
        C->LineTo(X1, Y1);
        return;
    }
    const COLORREF saved = SetDCBrushColor(dc, ColorToRGB(pen->Color()));
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, saved);
    MoveToEx(dc, X1, Y1, nullptr);
}
