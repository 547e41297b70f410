#pragma once
// The colours series take by index when they have none of their own.
#include <vector>

#include "platform/gfx/Colors.h"

constexpr int DefaultPaletteSize = 20;
// Red, green, yellow, blue, white, grey, fuchsia, teal, navy, maroon, lime, olive,
// purple, silver, aqua, black, money green, sky blue, cream and medium grey.
extern const TColor DefaultPalette[DefaultPaletteSize];

// The palette in force; never empty while the chart library runs.
extern std::vector<TColor> ColorPalette;

void SetDefaultColorPalette();
// A copy of the colours 0..High; a single colour or none installs the default palette.
void SetDefaultColorPalette(const TColor* Palette, Integer High);
// The palette's colour at Index, counting round the palette.
TColor GetDefaultColor(Integer Index);
