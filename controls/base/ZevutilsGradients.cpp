// Colour lists and multi-colour gradients: one filled shape per colour.
#include <algorithm>
#include <memory>

#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/ScopeExit.h"

namespace {

struct TChannels {
    int R, G, B;
};
// ColorToRGB turns system colours into real RGB values first; without it the channels of such a
// colour would be meaningless.
TChannels ChannelsOf(TColor Color) {
    const COLORREF c = ColorToRGB(Color);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The start rectangle of each style, from (0, 0) and the gradient's size.
TRect StartRect(TZEVGradientStyle Style, int w, int h) {
    switch (Style) {
    case gstSquare:
    case gstElliptic: return {w / 2, h / 2, w / 2, h / 2};
    case gstTopLeft:
    case gstTopLeftDiagonal: return {0, 0, 1, 1};
    case gstTopRight: return {w, 1, w + 1, 0};
    case gstBottomLeft: return {1, h, 0, h + 1};
    case gstBottomRight: return {w, h, w + 1, h + 1};
    case gstTopRightDiagonal: return {w, 0, w + 1, 0};
    default: return {0, 0, w, h};
    }
}

// The shape of colour i of n (largest for the last colour).
void PaintShape(TCanvas* C, TZEVGradientStyle Style, const TRect& S, int i, int n, int w, int h) {
    const int L = S.Left, T = S.Top, R = S.Right, B = S.Bottom;
    // The growth for colour i, rounded by MulDiv. The last colour gets exactly w and h; for w =
    // 100 and n = 3 the steps are 33, 67 and 100.
    const int a = MulDiv(i + 1, w, n), b = MulDiv(i + 1, h, n);
    switch (Style) {
    // The right edge of band i and the left edge of band i + 1 come from the same expression, so
    // rounding leaves no gap and no overlap between bands.
    case gstHorizontal: C->FillRect({L + MulDiv(i, w, n), T, L + a, B}); break;
    case gstVertical: C->FillRect({L, T + MulDiv(i, h, n), R, T + b}); break;
    // The extra 2 makes up for halving an odd size and for the pixel GDI drops when the pen is
    // clear: with w = 101, L and a / 2 are both 50 and the right side is 102, enough to cover
    // column 100.
    case gstSquare: C->Rectangle(L - a / 2, T - b / 2, L + a / 2 + 2, T + b / 2 + 2); break;
    case gstElliptic: {
        // Dividing by 1.4 makes the largest radii about 0.71 of the width and height, just over
        // the 0.707 needed for the ellipse to reach the corners of the rectangle.
        const int ea = static_cast<int>(Round(a / 1.4)), eb = static_cast<int>(Round(b / 1.4));
        C->Ellipse(L - ea, T - eb, L + ea, T + eb);
        break;
    }
    case gstTopLeft: C->Rectangle(L, T, R + a, B + b); break;
    case gstTopRight: C->Rectangle(L - a, T + b, R, B); break;
    case gstBottomLeft: C->Rectangle(L + a, T - b, R, B); break;
    case gstBottomRight: C->Rectangle(L - a, T - b, R, B); break;
    // The slanted far edge runs from (2a, 0) to about (0, 2b). The doubling is needed for the last
    // colour to reach the opposite corner (w, h), which lies halfway along that edge.
    case gstTopLeftDiagonal: C->Polygon({{L, T}, {L + 2 * a, T}, {L, B + 2 * b}, {L - 2 * a, B + 2 * b}}); break;
    case gstTopRightDiagonal: C->Polygon({{R, T}, {R - 2 * a, T}, {R, B + 2 * b}, {R + 2 * a, B + 2 * b}}); break;
    }
}

} // namespace

TColor ZEVGradientGetColor(TColor StartColor, TColor EndColor, Integer Position, Integer Total) {
    // StartColor comes back as given here, not resolved to RGB as on the other path.
    if (Total == 0) return StartColor;
    const TChannels s = ChannelsOf(StartColor), e = ChannelsOf(EndColor);
    auto at = [&](int From, int To) {
        // The product is taken in 64 bits so that a large Position cannot overflow, and the
        // division truncates: from 200 to 100 at position 1 of 3 gives 167. Position is expected
        // to lie within 0 to Total, since nothing clamps it.
        return static_cast<Byte>(static_cast<Int64>(Position) * (To - From) / Total + From);
    };
    return static_cast<TColor>(RGB(at(s.R, e.R), at(s.G, e.G), at(s.B, e.B)));
}

void ZEVGradientCreateColorList(TColor StartColor, TColor EndColor, Byte Count, bool Clear, TZEVColorList* List) {
    if (List == nullptr || Count == 0) return;
    if (Clear) List->clear();
    // Clear also decides whether the start colour is included. When appending, step 0 is skipped
    // so that joined segments do not repeat their common colour: Count 5 yields 5 colours with
    // Clear and 4 without.
    const int first = Clear ? 0 : 1, n = Count;
    if (n - 1 < first) return;
    const TChannels s = ChannelsOf(StartColor), e = ChannelsOf(EndColor);
    if (n == 1) {  // one colour: the start colour, not a division by zero
        List->push_back(static_cast<TColor>(RGB(Byte(s.R), Byte(s.G), Byte(s.B))));
        return;
    }
    // Dividing by n - 1 makes the last step land exactly on EndColor. From 0 to 255 with n = 5 a
    // channel runs 0, 64, 128, 191, 255.
    for (int i = first; i <= n - 1; ++i)
        List->push_back(static_cast<TColor>(RGB(Byte(s.R + MulDiv(i, e.R - s.R, n - 1)),
                                                Byte(s.G + MulDiv(i, e.G - s.G, n - 1)),
                                                Byte(s.B + MulDiv(i, e.B - s.B, n - 1)))));
}

// The caller owns the returned handle and must delete it, as ZEVGradientPaint does. An empty or
// null list gives a null handle, which ZEVGradientPaintExt takes as painting without a palette.
HPALETTE ZEVGradientCreatePalette(const TZEVColorList* List) {
    if (List == nullptr || List->empty()) return nullptr;
    const std::size_t n = List->size();
    // LOGPALETTE already contains one entry, so this leaves room for one more than is used.
    std::vector<Byte> record(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<Word>(n);
    PALETTEENTRY* entries = palette->palPalEntry;  // n of them follow the header
    for (std::size_t i = 0; i < n; ++i) {
        const COLORREF c = ColorToRGB((*List)[i]);
        entries[i] = {GetRValue(c), GetGValue(c), GetBValue(c), PC_NOCOLLAPSE};
    }
    return CreatePalette(palette);
}

void ZEVGradientPaintExt(TCanvas* Canvas, const TRect& R, TZEVGradientStyle Style, const TZEVColorList* List,
                         HPALETTE Palette, Word Flags, Integer ClipOffset) {
    // Past this check n, w and h are at least 1, which the divisions by n in PaintShape rely on.
    if (Canvas == nullptr || List == nullptr || List->empty() || IsRectEmpty(R)) return;
    const int n = static_cast<int>(List->size()), w = R.Width(), h = R.Height();
    const bool buffered = (Flags & BDF_BUFFERED) != 0;
    std::unique_ptr<TBitmap> buffer;
    TCanvas* paint = Canvas;
    HRGN clip = nullptr;
    if (buffered) {
        buffer = std::make_unique<TBitmap>();
        buffer->SetSize(w, h);
        paint = buffer->Canvas();
    }
    const bool palette = Palette != nullptr && ZEVUsePalette(Flags);
    if (palette) {
        SelectPalette(paint->Handle(), Palette, FALSE);
        RealizePalette(paint->Handle());
    }
    // Ellipses and diagonals reach beyond R, so painting straight to the canvas needs a clip
    // region to stay inside it. A buffer needs none, as its bitmap is exactly w by h.
    if (!buffered && (Flags & BDF_CLIP)) {
        TRect area = R;
        if (ClipOffset != 0)
            OffsetRect(&area, static_cast<int>(static_cast<std::uint32_t>(ClipOffset) & 0xFFFF),
                       static_cast<int>(static_cast<std::uint32_t>(ClipOffset) >> 16));
        clip = CreateRectRgnIndirect(&area);
        SelectClipRgn(paint->Handle(), clip);
    }
    TScopeExit finish([&] {
        // SelectClipRgn works on a copy of the region, so the handle can be deleted on its own;
        // the canvas is then left with no clip region.
        if (clip != nullptr && DeleteObject(clip)) SelectClipRgn(paint->Handle(), nullptr);
    });
    paint->Brush()->SetStyle(bsSolid);
    paint->Pen()->SetStyle(psClear);
    const TRect start = StartRect(Style, w, h);
    // The buffer has its own origin at (0, 0), so the offset of R is applied only when painting
    // directly.
    const int dx = buffered ? 0 : R.Left, dy = buffered ? 0 : R.Top;
    auto colour = [&](int i) {
        const TColor c = (*List)[i];
        return palette ? static_cast<TColor>(ColorToRGB(c) | 0x02000000u) : c;
    };
    auto shape = [&](int i) {
        TRect s = start;  // copied afresh for every colour
        OffsetRect(&s, dx, dy);
        paint->Brush()->SetColor(colour(i));
        PaintShape(paint, Style, s, i, n, w, h);
    };
    // Horizontal bands do not overlap and can go in any order. The nested shapes must run from
    // large to small, or the last colour would cover all the others.
    if (Style == gstHorizontal)
        for (int i = 0; i < n; ++i) shape(i);
    else
        for (int i = n - 1; i >= 0; --i) shape(i);  // the largest first: colour 0 ends up on top
    if (buffered) Canvas->Draw(R.Left, R.Top, buffer.get());
    if (palette) SelectPalette(Canvas->Handle(), Palette, FALSE);
}

void ZEVGradientPaint(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, Byte ColorCount,
                      TZEVGradientStyle Style, Word Flags, Integer ClipOffset) {
    TZEVColorList colors;
    ZEVGradientCreateColorList(StartColor, EndColor, ColorCount, true, &colors);
    HPALETTE palette = (Flags & BDF_PALETTE) ? ZEVGradientCreatePalette(&colors) : nullptr;
    // Runs after the painting call returns, so the palette lives for as long as it is needed.
    TScopeExit deletePalette([&] { if (palette != nullptr) DeleteObject(palette); });
    ZEVGradientPaintExt(Canvas, R, Style, &colors, palette, Flags, ClipOffset);
}

void ZEVSuperGradientPaint(TCanvas* Canvas, const TRect& R, std::span<const TColor> Colors, Byte ColorCount,
                           TZEVGradientStyle Style, Word Flags, Integer ClipOffset) {
    TZEVColorList colors;
    if (Colors.empty()) return;
    if (Colors.size() == 1) {
        colors.push_back(Colors[0]);  // one colour paints solid, with no segment to divide by
    } else {
        // The colours are shared out evenly by whole division, and each segment appends one fewer
        // than its share: 3 colours with ColorCount 64 give 32 per segment and 31 + 31 = 62
        // entries. A share below 2 appends nothing, and an empty list paints nothing.
        const int perSegment = ColorCount / static_cast<int>(Colors.size() - 1);
        for (std::size_t i = 0; i + 1 < Colors.size(); ++i)
            ZEVGradientCreateColorList(Colors[i], Colors[i + 1], static_cast<Byte>(perSegment), false, &colors);
    }
    ZEVGradientPaintExt(Canvas, R, Style, &colors, nullptr, Flags, ClipOffset);
}
