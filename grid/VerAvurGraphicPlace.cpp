// Placing a cell's object and a cell's check box in the cell rectangle.
#include "grid/VerAvurGraphicPlace.h"

#include <algorithm>

namespace {

// An object's extent along one axis of the cell, from Lo up to Hi (excluded).
struct TPlacedSpan {
    int Lo = 0, Hi = 0;
};

// Size pixels one pixel in from the cell's near edge (left or top) ...
TPlacedSpan FromNear(int Near, int Size) { return {Near + 1, Near + 1 + Size}; }

// ... or from its far edge (right or bottom).
TPlacedSpan FromFar(int Far, int Size) { return {Far - 1 - Size, Far - 1}; }

// In the middle of Near..Far; one that does not fit starts one pixel in from the near edge.
TPlacedSpan Centred(int Near, int Far, int Size) {
    const int Lo = Size < Far - Near ? Near + (Far - Near - Size) / 2 : Near + 1;
    return {Lo, Lo + Size};
}

TPlacedSpan PlaceAcross(const TRect& R, int Width, int TextRoom, TCellHAlign HAlign, TAlignment TextAlign) {
    switch (HAlign) {
    case haLeft: return FromNear(R.Left, Width);
    case haRight: return FromFar(R.Right, Width);
    case haCenter: return Centred(R.Left, R.Right, Width);
    case haBeforeText: {
        if (TextAlign == taLeftJustify) return FromNear(R.Left, Width);
        const int Lo = R.Right - TextRoom - Width;
        return Lo < R.Left ? FromNear(R.Left, Width) : TPlacedSpan{Lo, Lo + Width};
    }
    case haAfterText:
        if (TextAlign == taRightJustify) return FromFar(R.Right, Width);
        return {R.Left + TextRoom, R.Left + TextRoom + Width};
    case haFull: return {R.Left, R.Right};
    }
    return {};
}

TPlacedSpan PlaceDown(const TRect& R, int Height, TCellVAlign VAlign) {
    switch (VAlign) {
    case vaTop:
    case vaAboveText: return FromNear(R.Top, Height);
    case vaBottom: return FromFar(R.Bottom, Height);
    case vaCenter: return Centred(R.Top, R.Bottom, Height);
    case vaUnderText: return {R.Bottom - Height, R.Bottom};
    case vaFull: return {R.Top, R.Bottom};
    }
    return {};
}

}  // namespace

TRect PlaceCellGraphic(const TRect& Cell, int Width, int Height, int TextRoom, TCellHAlign HAlign,
                       TAlignment TextAlign, TCellVAlign VAlign) {
    const TPlacedSpan X = PlaceAcross(Cell, Width, TextRoom, HAlign, TextAlign);
    const TPlacedSpan Y = PlaceDown(Cell, Height, VAlign);
    return TRect{X.Lo, Y.Lo, X.Hi, Y.Hi};
}

TRect PlaceCheckGlyph(const TRect& Cell, const TRect& Placed, int Width, int TextRoom, TAlignment TextAlign,
                      bool BeforeText) {
    const TRect& R = Cell;
    TRect GR = Placed;
    switch (TextAlign) {
    case taLeftJustify:
        GR.Left = R.Left + 1;
        break;
    case taRightJustify:
        GR.Left = BeforeText ? R.Right - TextRoom - Width - 1 : R.Right - Width - 1;
        break;
    case taCenter:
        if (BeforeText && TextRoom != 0)
            GR.Left = R.Left - Width + std::max(0, R.Right - TextRoom - R.Left) / 2;
        else
            GR.Left = R.Left + std::max(0, R.Right - Width - R.Left) / 2;
        break;
    }
    if (GR.Left < R.Left) GR.Left = R.Left + 1;
    GR.Right = GR.Left + Width;
    return GR;
}
