/*
 * Sums glyph advances to size a run of narrow or UTF-16 text, keeping no state between calls. The
 * extent functions all end in one template, which walks the run once and fills the optional
 * outputs on the way. The rotated box takes that same unrotated size and turns its corners.
 */
#include "platform/gfx/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/FontFaces.h"

namespace {

template <typename C>
TSize ExtentOf(HFONT Font, const C* Text, int Count, int MaxExtent, int* Fit, int* Dx, int CharExtra) {
    if (Font == nullptr) return {};
    const TFontInstance& fi = Font->Instance();
    int width = 0, fit = 0;
    for (int i = 0; i < Count; ++i) {
        width += TextGlyph(fi, Text[i]).Advance + CharExtra;
        if (Dx != nullptr) Dx[i] = width;
        // Testing fit == i stops the count at the first character that overflows, even if a
        // negative CharExtra later narrows the run. Advances 5 and 7 with CharExtra 1 give Dx 6
        // and 14, so MaxExtent 13 fits one.
        if (width <= MaxExtent && fit == i) fit = i + 1;
    }
    if (Fit != nullptr) *Fit = fit;
    return {width, fi.Height};
}

}  // namespace

TSize TextExtent(HFONT Font, const char* Text, int Count, int CharExtra) {
    return ExtentOf(Font, Text, Count, 0, nullptr, nullptr, CharExtra);
}

TSize TextExtent(HFONT Font, const char16_t* Text, int Count, int CharExtra) {
    return ExtentOf(Font, Text, Count, 0, nullptr, nullptr, CharExtra);
}

TSize TextExtent(HFONT Font, const String& Text, int CharExtra) {
    return TextExtent(Font, Text.data(), static_cast<int>(Text.size()), CharExtra);
}

TSize TextExtentEx(HFONT Font, const char* Text, int Count, int MaxExtent, int* Fit, int* Dx, int CharExtra) {
    return ExtentOf(Font, Text, Count, MaxExtent, Fit, Dx, CharExtra);
}

TSize TextExtentEx(HFONT Font, const char16_t* Text, int Count, int MaxExtent, int* Fit, int* Dx, int CharExtra) {
    return ExtentOf(Font, Text, Count, MaxExtent, Fit, Dx, CharExtra);
}

bool CharWidths(HFONT Font, unsigned First, unsigned Last, int* Widths) {
    if (Font == nullptr || Widths == nullptr || First > Last || Last > 0xFF) return false;
    const TFontInstance& fi = Font->Instance();
    // Widths needs room for Last - First + 1 values; CharExtra plays no part in them.
    for (unsigned c = First; c <= Last; ++c) Widths[c - First] = fi.CharAdvance(static_cast<Byte>(c));
    return true;
}

TRect RotatedTextBounds(HFONT Font, const char* Text, int Count, int CharExtra) {
    TSize size = TextExtent(Font, Text, Count, CharExtra);
    if (Font == nullptr) return {};
    double a = Font->LogFont.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    // Screen corners of the cell: along the baseline (c, -s), down the cell (s, c).
    double xs[4], ys[4];
    const double us[4] = {0, double(size.cx), 0, double(size.cx)}, vs[4] = {0, 0, double(size.cy), double(size.cy)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = us[i] * c + vs[i] * s;
        ys[i] = -us[i] * s + vs[i] * c;
    }
    // The 1e-9 slack absorbs rounding: at lfEscapement 900 a 50 by 10 cell gives {0, -50, 10, 0},
    // where the cosine's tiny remainder would otherwise push the bottom to 1.
    auto lo = [](const double* v) { return static_cast<int>(std::floor(*std::min_element(v, v + 4) + 1e-9)); };
    auto hi = [](const double* v) { return static_cast<int>(std::ceil(*std::max_element(v, v + 4) - 1e-9)); };
    return {lo(xs), lo(ys), hi(xs), hi(ys)};
}
