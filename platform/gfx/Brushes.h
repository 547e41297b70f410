#pragma once
// Brushes: the GDI brush object with its create functions, and the class library's TBrush.
#include <memory>

#include "platform/gfx/Colors.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Surface.h"
#include "platform/rtl/Object.h"

enum : unsigned {
    BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5,
    BS_PATTERN8X8 = 7,
};
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };

struct LOGBRUSH {
    unsigned lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::uintptr_t lbHatch = 0;
};

struct TBrushObject : TGdiObject {
    TBrushObject() : TGdiObject(gokBrush) {}
    unsigned Style = BS_SOLID;
    COLORREF Color = 0;
    int Hatch = HS_HORIZONTAL;
    // For pattern brushes: the tile, repeated from the brush origin. A one-bit pattern
    // (Monochrome) draws its black pixels in the text colour and its white pixels in
    // the background colour, as a monochrome bitmap does.
    std::shared_ptr<const TPixelSurface> Pattern;
    bool Monochrome = false;
};

HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
// A pattern brush from a copy of a pixel tile (a bitmap's pixels).
HBRUSH CreatePatternBrushFromSurface(const TPixelSurface& Tile, bool Monochrome = false);
// Whether the hatch pattern covers pixel (x, y) of the device.
bool HatchCovers(int Hatch, int x, int y);

enum TBrushStyle : int { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// A brush of the class library: colour, style and an optional pattern tile, with a GDI
// brush made on demand and an OnChange event for the canvas that holds it.
class TBrush : public TPersistent {
public:
    TBrush() = default;
    ~TBrush() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);          // a clear brush becomes solid, as on the platform
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // The pattern tile (a bitmap's pixels); null for none. The brush keeps a copy.
    const TPixelSurface* Pattern() const { return FPattern.get(); }
    void SetPattern(const TPixelSurface* Tile);

    HBRUSH Handle();
    void SetHandle(HBRUSH Value);

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;
    TNotifyEvent OnChange;

private:
    void Changed();
    void FreeHandle();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    std::shared_ptr<const TPixelSurface> FPattern;
    HBRUSH FHandle = nullptr;
};
