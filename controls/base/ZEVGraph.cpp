/*
 * Maps focus styles to draw-text bits and light colours to shade pairs, without any state.
 */
#include "controls/base/ZEVGraph.h"

#include <iterator>

Word ZEVConvertFocusStyle(TZEVGlyphTextFocusStyle Value) {
    switch (Value) {
    case fcText: return 0x0040;
    case fcGlyph: return 0x0080;
    case fcGlyphText: return 0x0100;
    default: return 0;
    }
}

void ZEVGetLightColors(TZEVLightColor Value, TColor& LightColor, TColor& DarkColor) {
    struct Shades {
        TColor Light, Dark;
    };
    // Rows follow the order of TZEVLightColor; blue is the high byte, so 0xFF0000 is blue.
    static constexpr Shades shades[] = {
        {clBtnFace, clBtnFace}, {0xFF0000, 0x800000}, {0x0000FF, 0x000080}, {0x00FF00, 0x008000},
        {0x00FFFF, 0x008080},   {0xFFFF00, 0x808000}, {0xFF00FF, 0x800080},
    };
    // A value of 129 gives 1, the lcBlue row.
    const unsigned index = static_cast<unsigned>(Value) % 128;
    if (index >= std::size(shades)) return;
    LightColor = shades[index].Light;
    DarkColor = shades[index].Dark;
}
