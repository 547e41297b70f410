// Colours of the chart canvas: pixels, darker and brighter shades.
#include "charts/canvas/DiaCanvasProcs.h"

// There is no ColorToRGB here, so Color must already be plain RGB; the result lists blue first.
TRGB RGBValue(TColor Color) {
    auto c = static_cast<COLORREF>(Color);
    return {GetBValue(c), GetGValue(c), GetRValue(c)};
}

TColor ApplyDark(TColor Color, Byte Quantity) {
    COLORREF c = ColorToRGB(Color);
    // Stops at 0: 20 less 50 gives 0, not 226.
    auto dark = [Quantity](Byte v) { return v <= Quantity ? Byte(0) : Byte(v - Quantity); };
    return TColor(RGB(dark(GetRValue(c)), dark(GetGValue(c)), dark(GetBValue(c))));
}

TColor ApplyBright(TColor Color, Byte Quantity) {
    COLORREF c = ColorToRGB(Color);
    // The sum is an int, so 230 and 50 make 280 and become 255 rather than wrapping to 24.
    auto bright = [Quantity](Byte v) { return v + Quantity >= 256 ? Byte(255) : Byte(v + Quantity); };
    return TColor(RGB(bright(GetRValue(c)), bright(GetGValue(c)), bright(GetBValue(c))));
}
