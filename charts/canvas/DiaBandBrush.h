#pragma once
// The brush of a colour ramp, recoloured band after band: the device context's own brush
// when the platform has one (no brush objects are made), otherwise a solid brush made
// for each new colour. The brush selected before comes back at the end.
#include "platform/gfx/Brushes.h"
#include "platform/gfx/DeviceContext.h"

class TDiaCanvas;

class TBandBrush {
public:
    explicit TBandBrush(TDiaCanvas* ACanvas);
    ~TBandBrush();
    TBandBrush(const TBandBrush&) = delete;
    TBandBrush& operator=(const TBandBrush&) = delete;

    // The brush fills in Color from now on; the same colour again changes nothing.
    void SetColor(COLORREF Color);
    HDC DC() const { return FDC; }

private:
    HDC FDC;
    HGDIOBJ FPrevious;
    HBRUSH FMade = nullptr;
    COLORREF FColor = CLR_INVALID;
};
