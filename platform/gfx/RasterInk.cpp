// Pens and brushes as pixel colours, and clipped painting of spans and regions.
#include <algorithm>
#include <optional>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/Raster.h"

namespace raster {

bool TInk::At(int x, int y, std::uint32_t& c) const {
    switch (Type) {
    case Solid: c = Color; return true;
    case Hatched:
        if (HatchCovers(HatchStyle, x - Org.X, y - Org.Y)) { c = Color; return true; }
        c = Back;
        return BackOpaque;
    case Pattern: {
        int tx = (x - Org.X) % Tile->Width, ty = (y - Org.Y) % Tile->Height;
        if (tx < 0) tx += Tile->Width;
        if (ty < 0) ty += Tile->Height;
        std::uint32_t p = Tile->At(tx, ty);
        c = Mono ? ((p & 0xFFFFFF) == 0 ? Fore : Back) : (p | 0xFF000000u);
        return true;
    }
    case Nothing: return false;
    }
    return false;
}

TInk SolidInk(std::uint32_t Pixel, int Rop) {
    TInk ink;
    ink.Color = Pixel | 0xFF000000u;
    ink.Rop = Rop;
    return ink;
}

TInk PenInk(HDC DC) {
    const TDCState& s = DC->State();
    HPEN pen = s.Pen;
    TInk ink;
    ink.Rop = s.ROP2;
    if (!pen || pen->BasicStyle() == PS_NULL) {
        ink.Type = TInk::Nothing;
        return ink;
    }
    COLORREF c = pen == GetStockObject(DC_PEN) ? s.DCPenColor : pen->Color;
    ink.Color = ColorRefToPixel(c);
    return ink;
}

HBRUSH ResolveBrush(HBRUSH Brush) {
    auto n = reinterpret_cast<std::uintptr_t>(Brush);
    if (n >= 1 && n <= std::uintptr_t(SystemColorCount)) return GetSysColorBrush(int(n) - 1);
    return Brush;
}

TInk BrushInk(HDC DC, HBRUSH Brush, int Rop) {
    const TDCState& s = DC->State();
    Brush = ResolveBrush(Brush);
    TInk ink;
    ink.Rop = Rop;
    ink.Org = {DC->Origin().X + s.BrushOrg.X, DC->Origin().Y + s.BrushOrg.Y};
    if (!Brush || Brush->Style == BS_NULL) {
        ink.Type = TInk::Nothing;
        return ink;
    }
    COLORREF c = Brush == GetStockObject(DC_BRUSH) ? s.DCBrushColor : Brush->Color;
    ink.Color = ColorRefToPixel(c);
    ink.Back = ColorRefToPixel(s.BkColor);
    ink.Fore = ColorRefToPixel(s.TextColor);
    ink.BackOpaque = s.BkMode == OPAQUE;
    if (Brush->Style == BS_HATCHED) {
        ink.Type = TInk::Hatched;
        ink.HatchStyle = Brush->Hatch;
    } else if (Brush->Style == BS_PATTERN && Brush->Pattern) {
        ink.Type = TInk::Pattern;
        ink.Tile = Brush->Pattern.get();
        ink.Mono = Brush->Monochrome;
    }
    return ink;
}

void PaintSpan(TPixelSurface& S, int y, int x0, int x1, const TInk& Ink) {
    if (Ink.Type == TInk::Nothing || x1 <= x0) return;
    std::uint32_t* row = S.Row(y);
    if (Ink.Type == TInk::Solid) {
        if (Ink.Rop == R2_COPYPEN) {
            FillPixels(row + x0, static_cast<size_t>(x1 - x0), Ink.Color);
            return;
        }
        for (int x = x0; x < x1; ++x) row[x] = Rop2(Ink.Rop, Ink.Color, row[x]);
        return;
    }
    if (Ink.Type == TInk::Pattern) {
        // The tile's row is found once and stepped through, not looked up per pixel.
        const int w = Ink.Tile->Width, h = Ink.Tile->Height;
        int tx = (x0 - Ink.Org.X) % w, ty = (y - Ink.Org.Y) % h;
        if (tx < 0) tx += w;
        if (ty < 0) ty += h;
        const std::uint32_t* tile = Ink.Tile->Row(ty);
        constexpr int kRowColours = 64;
        if (Ink.Rop == R2_COPYPEN && w <= kRowColours) {
            // Copied as they are: the tile row's colours are worked out once for the span.
            std::uint32_t colours[kRowColours];
            for (int i = 0; i < w; ++i)
                colours[i] = (Ink.Mono ? ((tile[i] & 0xFFFFFF) == 0 ? Ink.Fore : Ink.Back) : tile[i]) | 0xFF000000u;
            for (int x = x0; x < x1; ++x) {
                row[x] = colours[tx];
                if (++tx == w) tx = 0;
            }
            return;
        }
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = tile[tx];
            const std::uint32_t c = Ink.Mono ? ((p & 0xFFFFFF) == 0 ? Ink.Fore : Ink.Back) : (p | 0xFF000000u);
            row[x] = Rop2(Ink.Rop, c, row[x]);
            if (++tx == w) tx = 0;
        }
        return;
    }
    std::uint32_t c;
    for (int x = x0; x < x1; ++x)
        if (Ink.At(x, y, c)) row[x] = Rop2(Ink.Rop, c, row[x]);
}

namespace {
// How many rows ahead a narrow column asks for its pixels' cache lines: down a column
// each row is a line of its own, which the processor does not fetch ahead by itself.
constexpr int kColumnAhead = 16;
// Copies a brush pattern over the span x0 .. x1-1 of the rows y0 .. y1-1 (a scroll
// bar's track, a dotted frame): each tile row in use is laid out along the span once,
// and every row of the block is a copy of one of them. False, with nothing painted, for
// a block too wide to lay out here.
bool PaintPatternBlock(TPixelSurface& S, int y0, int y1, int x0, int x1, const TInk& Ink) {
    constexpr int kLaidOut = 4096;
    const int w = Ink.Tile->Width, h = Ink.Tile->Height;
    const int rows = std::min(h, y1 - y0), n = x1 - x0;
    if (w <= 0 || h <= 0 || n * rows > kLaidOut) return false;
    std::uint32_t laid[kLaidOut];
    int ty0 = (y0 - Ink.Org.Y) % h, tx0 = (x0 - Ink.Org.X) % w;
    if (ty0 < 0) ty0 += h;
    if (tx0 < 0) tx0 += w;
    for (int k = 0; k < rows; ++k) {
        const std::uint32_t* tile = Ink.Tile->Row((ty0 + k) % h);
        std::uint32_t* to = laid + k * n;
        int tx = tx0;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = tile[tx];
            to[i] = (Ink.Mono ? ((p & 0xFFFFFF) == 0 ? Ink.Fore : Ink.Back) : p) | 0xFF000000u;
            if (++tx == w) tx = 0;
        }
    }
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* from = laid + ((y - y0) % rows) * n;
        std::copy(from, from + n, S.Row(y) + x0);
    }
    return true;
}

}  // namespace

void PaintBlock(TPixelSurface& S, int y0, int y1, int x0, int x1, const TInk& Ink) {
    if (Ink.Type == TInk::Solid && Ink.Rop == R2_COPYPEN) {
        if (x0 == 0 && x1 == S.Width) {
            // Whole rows lie one after another: one fill for all of them.
            FillPixels(S.Row(y0), static_cast<size_t>(y1 - y0) * S.Width, Ink.Color);
            return;
        }
        if (x1 - x0 <= 4) {
            // A narrow column (a grid or frame line): down the rows, no call per row. The
            // rows far enough from the end ask for the cache line kColumnAhead rows on.
            const int w = x1 - x0;
            const std::uint32_t c = Ink.Color;
            const std::ptrdiff_t stride = S.Width, ahead = kColumnAhead * stride;
            std::uint32_t* p = S.Row(y0) + x0;
            const int fetched = std::max(y0, y1 - kColumnAhead);
            int y = y0;
            if (w == 1) {
                for (; y < fetched; ++y, p += stride) {
                    __builtin_prefetch(p + ahead, 1);
                    *p = c;
                }
                for (; y < y1; ++y, p += stride) *p = c;
                return;
            }
            for (; y < y1; ++y, p += stride) {
                if (y < fetched) __builtin_prefetch(p + ahead, 1);
                for (int x = 0; x < w; ++x) p[x] = c;
            }
            return;
        }
        for (int y = y0; y < y1; ++y) FillPixels(S.Row(y) + x0, static_cast<size_t>(x1 - x0), Ink.Color);
        return;
    }
    if (Ink.Type == TInk::Pattern && Ink.Rop == R2_COPYPEN && PaintPatternBlock(S, y0, y1, x0, x1, Ink)) return;
    for (int y = y0; y < y1; ++y) PaintSpan(S, y, x0, x1, Ink);
}

void PaintRect(HDC DC, TRect R, const TInk& Ink) {
    if (Ink.Type == TInk::Nothing || IsRectEmpty(R) || !DC->HasSurface()) return;
    const TRegion& clip = DC->ClipInSurface();
    // Every pixel of R inside the clip gets the colour: a fill still pending there is needless.
    if (Ink.Type == TInk::Solid && Ink.Rop == R2_COPYPEN) DC->CoverPendingFill(R, clip);
    TPixelSurface& s = *DC->Surface();
    const auto& bands = clip.Bands();
    if (bands.size() == 1 && bands[0].Spans.size() == 1) {
        // A clip of one rectangle (a window's or a cell's): R cut to it, no band search.
        const TRegion::Band& b = bands[0];
        const int y0 = std::max(b.Top, R.Top), y1 = std::min(b.Bottom, R.Bottom);
        const int x0 = std::max(b.Spans[0].X0, R.Left), x1 = std::min(b.Spans[0].X1, R.Right);
        if (y0 < y1 && x0 < x1) PaintBlock(s, y0, y1, x0, x1, Ink);
        return;
    }
    auto b = std::upper_bound(bands.begin(), bands.end(), R.Top, [](int y, const TRegion::Band& band) { return y < band.Bottom; });
    for (; b != bands.end() && b->Top < R.Bottom; ++b) {
        int y0 = std::max(b->Top, R.Top), y1 = std::min(b->Bottom, R.Bottom);
        for (const TSpan& sp : b->Spans) {
            int x0 = std::max(sp.X0, R.Left), x1 = std::min(sp.X1, R.Right);
            if (x0 < x1) PaintBlock(s, y0, y1, x0, x1, Ink);
        }
    }
}

void PaintRegion(HDC DC, const TRegion& R, const TInk& Ink) {
    if (Ink.Type == TInk::Nothing || R.Empty() || !DC->Surface()) return;
    // A clip of one rectangle (the usual case) cuts the region down to it; a region
    // inside it needs no cutting at all.
    const TRegion& clip = DC->ClipInSurface();
    std::optional<TRegion> cut;
    if (clip.Type() != SIMPLEREGION) {
        cut = TRegion::Combine(R, clip, RGN_AND);
    } else {
        TRect box = clip.Box(), both;
        const TRect area = R.Box();
        if (!IntersectRect(both, area, box) || both != area) cut = R.Within(box);
    }
    const TRegion& clipped = cut ? *cut : R;
    TPixelSurface& s = *DC->Surface();
    for (const TRegion::Band& b : clipped.Bands()) {
        if (b.Spans.size() == 1) {
            PaintBlock(s, b.Top, b.Bottom, b.Spans[0].X0, b.Spans[0].X1, Ink);
            continue;
        }
        if (Ink.Type == TInk::Solid && Ink.Rop == R2_COPYPEN) {
            // Row after row across all the spans (lines down a table), with the next
            // rows' cache lines asked for ahead.
            const std::ptrdiff_t ahead = kColumnAhead * static_cast<std::ptrdiff_t>(s.Width);
            for (int y = b.Top; y < b.Bottom; ++y) {
                std::uint32_t* row = s.Row(y);
                const bool fetch = y + kColumnAhead < b.Bottom;
                for (const TSpan& sp : b.Spans) {
                    if (fetch) __builtin_prefetch(row + sp.X0 + ahead, 1);
                    FillPixels(row + sp.X0, static_cast<size_t>(sp.X1 - sp.X0), Ink.Color);
                }
            }
            continue;
        }
        for (int y = b.Top; y < b.Bottom; ++y)
            for (const TSpan& sp : b.Spans) PaintSpan(s, y, sp.X0, sp.X1, Ink);
    }
}

void PlotPixel(HDC DC, int x, int y, const TInk& Ink) {
    if (!DC->Surface() || !DC->ClipInSurface().Contains(x, y)) return;
    std::uint32_t c;
    std::uint32_t& d = DC->Surface()->At(x, y);
    if (Ink.At(x, y, c)) d = Rop2(Ink.Rop, c, d);
}

TRect RectToSurface(HDC DC, const TRect& R) {
    TPoint a = DC->ToSurface(R.TopLeft()), b = DC->ToSurface(R.BottomRight());
    // Under the plain mapping a rectangle turned inside out stays so (it holds nothing);
    // a mapping that turns an axis round puts the corners back in order.
    if (DC->State().MapMode != MM_TEXT)
        return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    return {a.X, a.Y, b.X, b.Y};
}

TRegion RegionToSurface(HDC DC, const TRegion& R) {
    if (DC->State().MapMode == MM_TEXT) {
        // Only the part inside the clip's box is moved onto the surface.
        TPoint o = DC->ToSurface({0, 0});
        TRect box = DC->Surface() ? DC->ClipInSurface().Box() : TRect{};
        OffsetRect(&box, -o.X, -o.Y);
        TRegion out = R.Within(box);
        out.Offset(o.X, o.Y);
        return out;
    }
    std::vector<TRect> rects;
    for (TRect r : R.Rects()) {
        r = RectToSurface(DC, r);
        if (r.Right < r.Left) std::swap(r.Left, r.Right);
        if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
        rects.push_back(r);
    }
    return TRegion::FromRects(rects);
}

}  // namespace raster
