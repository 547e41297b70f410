#pragma once
// Measuring Windows-1251 text in a font, as a device context of 96 pixels per inch
// measures it. CharExtra is the inter-character spacing a device context adds after
// every character (SetTextCharacterExtra).
#include "platform/gfx/FontObject.h"
#include "platform/rtl/Geometry.h"

// Width of the run (advances plus CharExtra per character) and the font's cell height.
// Wide text (UTF-16) is measured by its Unicode characters.
TSize TextExtent(HFONT Font, const char* Text, int Count, int CharExtra = 0);
TSize TextExtent(HFONT Font, const char16_t* Text, int Count, int CharExtra = 0);
TSize TextExtent(HFONT Font, const String& Text, int CharExtra = 0);

// As GetTextExtentExPoint: the extent of the whole run; Fit (when not null) receives
// how many leading characters fit within MaxExtent, and Dx (when not null, room for
// Count values) the extent from the run's start to the end of each character.
TSize TextExtentEx(HFONT Font, const char* Text, int Count, int MaxExtent, int* Fit, int* Dx, int CharExtra = 0);
TSize TextExtentEx(HFONT Font, const char16_t* Text, int Count, int MaxExtent, int* Fit, int* Dx, int CharExtra = 0);

// The advance widths of the characters First..Last (Windows-1251 codes), as GetCharWidth.
bool CharWidths(HFONT Font, unsigned First, unsigned Last, int* Widths);

// The box the run covers when drawn with the font's escapement, relative to the
// point where the unrotated run's top-left corner is anchored (TA_LEFT | TA_TOP): the
// unrotated cell (0, 0, width, height) turned about that point.
TRect RotatedTextBounds(HFONT Font, const char* Text, int Count, int CharExtra = 0);
