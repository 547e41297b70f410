#pragma once
// Translucent drawing on the chart canvas: TDiaBlend keeps what lies under a rectangle
// before a drawing and mixes it back in afterwards, and DiaBlendBitmaps is the pixel
// mixer behind it. Bitmaps are mixed as 24-bit rows of blue, green, red.
#include <memory>
#include <vector>

#include "charts/canvas/DiaCanvasProcs.h"

class TDiaCanvas;

// Percent of translucency: 0 is opaque, 100 invisible.
using TDiaTransparency = Byte;

// The rows of Bitmap, switched to 24 bits a pixel, top row first.
using TDiaScanLines = std::vector<TRGB*>;
void DiaCalcLines(TDiaScanLines& Lines, TBitmap* Bitmap);

// Mixes Source onto Target at Position (negative coordinates count as 0): Target keeps
// Percent % of its own colour and takes the rest from Source. Both become 24-bit.
// Without the system's alpha blending a pure white target pixel is first made red 254,
// so that white, which some drawings treat as transparent, never comes out of a blend.
void DiaBlendBitmaps(double Percent, TBitmap* Source, TBitmap* Target, TPoint Position);

class TDiaBlend : public TObject {
public:
    // Keeps what Canvas shows under R.
    TDiaBlend(TDiaCanvas* ACanvas, const TRect& R);
    ~TDiaBlend() override;

    // R oriented, kept on the canvas (at least one pixel wide and high, within its
    // bounds), and its background saved.
    void SetRectangle(const TRect& R);
    // What was drawn since keeps (100 - Transparency) % of its colour over the
    // background saved.
    void DoBlend(TDiaTransparency Transparency);

    const TRect& Rect() const { return FRect; }
    // What lay under the rectangle when the blend began; null when it covers nothing.
    TBitmap* Background() const { return FBackground.get(); }

private:
    TDiaCanvas* FCanvas;
    TRect FRect;
    bool FValid = false;
    std::unique_ptr<TBitmap> FBackground;
};
