/*
 * Keeps a fixed colour table and a replaceable global copy of it, from which lookups by index are
 * served.
 */
#include "charts/canvas/DiaPalette.h"

// Values read 0xBBGGRR, so 0x0000FF is red.
const TColor DefaultPalette[DefaultPaletteSize] = {
    TColor(0x0000FF), TColor(0x008000), TColor(0x00FFFF), TColor(0xFF0000), TColor(0xFFFFFF),
    TColor(0x808080), TColor(0xFF00FF), TColor(0x808000), TColor(0x800000), TColor(0x000080),
    TColor(0x00FF00), TColor(0x008080), TColor(0x800080), TColor(0xC0C0C0), TColor(0xFFFF00),
    TColor(0x000000), TColor(0xC0DCC0), TColor(0xF0CAA6), TColor(0xF0FBFF), TColor(0xA4A0A0),
};

std::vector<TColor> ColorPalette(DefaultPalette, DefaultPalette + DefaultPaletteSize);

void SetDefaultColorPalette() { ColorPalette.assign(DefaultPalette, DefaultPalette + DefaultPaletteSize); }

// High is the last index: 4 copies five colours. Palette must not point into ColorPalette itself.
void SetDefaultColorPalette(const TColor* Palette, Integer High) {
    if (High <= 0 || Palette == nullptr) SetDefaultColorPalette();
    else ColorPalette.assign(Palette, Palette + High + 1);
}

TColor GetDefaultColor(Integer Index) {
    const Integer n = ColorPalette.empty() ? DefaultPaletteSize : Integer(ColorPalette.size());
    // The second remainder handles negative indexes: with 20 colours, -1 gives 19 and 25 gives 5.
    const Integer i = ((Index % n) + n) % n;
    return ColorPalette.empty() ? DefaultPalette[i] : ColorPalette[std::size_t(i)];
}
