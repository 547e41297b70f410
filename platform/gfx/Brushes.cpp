/*
 * Makes GDI brush objects and keeps one behind each TBrush, built only when it is asked for. The
 * create functions allocate a TBrushObject that its holder must release, and give null for input
 * that describes no brush they can make. A TBrush setter drops the cached handle, stores the new
 * value and then raises OnChange, so the next Handle call builds a brush from the current tile,
 * style and colour. SetHandle goes the other way and reads those values back from a given brush.
 */
#include "platform/gfx/Brushes.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/TypInfo.h"

HBRUSH CreateSolidBrush(COLORREF Color) {
    auto* b = new TBrushObject;
    b->Color = Color;
    return b;
}

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
    // Keeps Hatch within 0 to 5, the values HatchCovers has a pattern for.
    if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS) return nullptr;
    auto* b = new TBrushObject;
    b->Style = BS_HATCHED;
    b->Hatch = Hatch;
    b->Color = Color;
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        auto* b = new TBrushObject;
        b->Style = BS_NULL;
        return b;
    }
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    default: return nullptr;  // pattern brushes come from their tile
    }
}

HBRUSH CreatePatternBrushFromSurface(const TPixelSurface& Tile, bool Monochrome) {
    if (Tile.Width <= 0 || Tile.Height <= 0) return nullptr;
    auto* b = new TBrushObject;
    b->Style = BS_PATTERN;
    b->Pattern = std::make_shared<const TPixelSurface>(Tile);
    b->Monochrome = Monochrome;
    return b;
}

// The pattern repeats in cells of 8 by 8 pixels, and masking with 7 keeps negative coordinates in
// step: x = -1 falls in column 7. For HS_BDIAGONAL, pixel (2, 5) is covered because 2 == 7 - 5.
bool HatchCovers(int Hatch, int x, int y) {
    int cx = x & 7, cy = y & 7;
    switch (Hatch) {
    case HS_HORIZONTAL: return cy == 7;
    case HS_VERTICAL: return cx == 7;
    case HS_FDIAGONAL: return cx == cy;             // "\" lines
    case HS_BDIAGONAL: return cx == 7 - cy;         // "/" lines
    case HS_CROSS: return cx == 7 || cy == 7;
    case HS_DIAGCROSS: return cx == cy || cx == 7 - cy;
    default: return false;
    }
}

TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

void TBrush::Changed() {
    if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor Value) {
    // A clear brush goes on even when it already holds this colour, as the call must still make it
    // solid.
    if (Value == FColor && FStyle != bsClear) return;
    FreeHandle();
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle) return;
    FreeHandle();
    FStyle = Value;
    Changed();
}

// The tile is not compared with the present one, so each call drops the handle and raises
// OnChange. A null or empty tile removes the pattern.
void TBrush::SetPattern(const TPixelSurface* Tile) {
    FreeHandle();
    FPattern = Tile && Tile->Width > 0 && Tile->Height > 0 ? std::make_shared<const TPixelSurface>(*Tile) : nullptr;
    if (FPattern && FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

HBRUSH TBrush::Handle() {
    if (!FHandle) {
        COLORREF c = ColorToRGB(FColor);
        // The tile wins over the style, so a bsSolid brush with a tile gives a pattern brush.
        if (FPattern) {
            auto* b = new TBrushObject;
            b->Style = BS_PATTERN;
            b->Pattern = FPattern;
            b->Color = c;
            FHandle = b;
        } else if (FStyle == bsSolid) {
            FHandle = CreateSolidBrush(c);
        } else if (FStyle == bsClear) {
            LOGBRUSH lb{BS_NULL, 0, 0};
            FHandle = CreateBrushIndirect(&lb);
        } else {
            // The styles from bsHorizontal on run in the order of the HS_ values: bsCross is 6,
            // and 6 - 2 gives HS_CROSS, 4.
            FHandle = CreateHatchBrush(int(FStyle) - int(bsHorizontal), c);
        }
    }
    return FHandle;
}

// The brush takes ownership of Value, and FreeHandle deletes it later. Null leaves colour, style
// and tile as they are, and the next Handle call builds a brush from them.
void TBrush::SetHandle(HBRUSH Value) {
    if (Value == FHandle) return;
    FreeHandle();
    FHandle = Value;
    if (Value) {
        FColor = TColor(Value->Color & 0xFFFFFF);
        FStyle = Value->Style == BS_NULL ? bsClear
               : Value->Style == BS_HATCHED ? TBrushStyle(bsHorizontal + Value->Hatch) : bsSolid;
        FPattern = Value->Style == BS_PATTERN ? Value->Pattern : nullptr;
    }
    Changed();
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this) return;
        FreeHandle();
        FColor = b->FColor;
        FStyle = b->FStyle;
        // The tile is shared, which is cheap as it is const, but the handle is not: each brush
        // deletes its own.
        FPattern = b->FPattern;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// Stored with its owner: the colour first, as setting it makes a clear brush solid, then
// the style. The pattern tile is a picture of its owner's and is not stored here.
const TPropList& TBrush::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TBrush>(TPersistent::PublishedProperties())
            .Ordinal("Color", NamedTypeInfo("TColor", TypeInfoOf<Integer>()), &TBrush::Color, &TBrush::SetColor, clWhite)
            .Ordinal("Style",
                     EnumTypeInfo("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                                  "bsBDiagonal", "bsCross", "bsDiagCross"}),
                     &TBrush::Style, &TBrush::SetStyle, bsSolid)
            .List();
    return list;
}
