/*
 * Keeps one brush selected for the object's lifetime and recolours it on demand, putting the
 * earlier brush back before deleting its own.
 */
#include "charts/canvas/DiaBandBrush.h"

#include "charts/canvas/DiaCanvas.h"

TBandBrush::TBandBrush(TDiaCanvas* ACanvas) : FDC(ACanvas->Handle()), FPrevious(GetCurrentObject(FDC, OBJ_BRUSH)) {
    if (DiaSetDCBrushColor != nullptr) SelectObject(FDC, GetStockObject(DC_BRUSH));
}

TBandBrush::~TBandBrush() {
    SelectObject(FDC, FPrevious);
    if (FMade != nullptr) DeleteObject(FMade);
}

void TBandBrush::SetColor(COLORREF Color) {
    if (Color == FColor) return;
    FColor = Color;
    if (DiaSetDCBrushColor != nullptr) {
        DiaSetDCBrushColor(FDC, Color);
        return;
    }
    HBRUSH made = CreateSolidBrush(Color);
    // The new brush is selected first because GDI does not delete one still in use.
    SelectObject(FDC, made);
    if (FMade != nullptr) DeleteObject(FMade);
    FMade = made;
}
