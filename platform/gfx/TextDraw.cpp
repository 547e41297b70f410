#include "platform/gfx/TextDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/gfx/FontFaces.h"
#include "platform/gfx/TextRunCache.h"

namespace {

constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;

// The rectangles drawing may touch: the target's clip (or the whole surface), cut to
// the surface and, when given, to one more rectangle.
void EffectiveClip(const TTextTarget& T, const TRect* Limit, std::vector<TRect>& Out) {
    const TRect surface{0, 0, T.Surface->Width, T.Surface->Height};
    auto add = [&](TRect r) {
        if (!IntersectRect(r, r, surface)) return;
        if (Limit != nullptr && !IntersectRect(r, r, *Limit)) return;
        Out.push_back(r);
    };
    if (T.Clip == nullptr)
        add(surface);
    else
        for (const TRect& r : *T.Clip) add(r);
}

// src over dst with coverage cov/255, each channel rounded to nearest. Red and blue are
// worked out side by side in one word: no field of the sums passes 16 bits, and for t
// up to 65534, t / 255 == (t + 1 + (t >> 8)) >> 8.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned cov) {
    if (cov >= 255) return src | kOpaqueAlpha;
    const unsigned inv = 255 - cov;
    std::uint32_t rb = (src & 0xFF00FFu) * cov + (dst & 0xFF00FFu) * inv + 0x7F007Fu;
    std::uint32_t g = ((src >> 8) & 0xFFu) * cov + ((dst >> 8) & 0xFFu) * inv + 0x7Fu;
    rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = (g + 1 + (g >> 8)) >> 8;
    return kOpaqueAlpha | rb | (g << 8);
}

// The blends of one text colour over one background colour by every coverage (the
// background itself for none), worked out when the table is made. Text mostly lands on
// a plain background, so most pixels are looked up here; a few tables per thread serve
// the colours in use.
struct TBlendTable {
    std::uint32_t Color = 0, Background = 0;
    bool Used = false;
    std::uint32_t Entries[256] = {};
    void Make(std::uint32_t AColor, std::uint32_t ABackground) {
        Color = AColor;
        Background = ABackground;
        Used = true;
        Entries[0] = ABackground;
        for (unsigned cov = 1; cov < 256; ++cov) Entries[cov] = Blend(ABackground, AColor, cov);
    }
};

TBlendTable& BlendTableFor(std::uint32_t Color, std::uint32_t Background) {
    constexpr unsigned kTables = 8;
    thread_local TBlendTable tables[kTables];
    thread_local unsigned next = 0;
    for (TBlendTable& t : tables)
        if (t.Used && t.Color == Color && t.Background == Background) return t;
    TBlendTable& t = tables[next++ % kTables];
    t.Make(Color, Background);
    return t;
}

// Blends one row of a glyph's coverage over Count pixels. A pixel of the table's
// background takes its blend from the table (none for no coverage being the background
// again), a fully covered one the colour itself, any other is blended on its own; eight
// uncovered pixels in a row are passed over without reading them.
inline void BlendGlyphRow(std::uint32_t* Pixels, const Byte* Cov, int Count, std::uint32_t Background,
                          const std::uint32_t* Entries, std::uint32_t Color) {
    const std::uint32_t opaque = Color | kOpaqueAlpha;
    auto one = [&](int i) {
        const unsigned a = Cov[i];
        const std::uint32_t d = Pixels[i];
        if (d == Background)
            Pixels[i] = Entries[a];
        else if (a == 255)
            Pixels[i] = opaque;
        else if (a != 0)
            Pixels[i] = Blend(d, Color, a);
    };
    int i = 0;
    for (; i + 8 <= Count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, Cov + i, sizeof eight);
        if (eight == 0) continue;
        for (int k = 0; k < 8; ++k) one(i + k);
    }
    for (; i < Count; ++i) one(i);
}

// Blends one glyph in the colour given. Table is the blend table the run's last glyph
// used, kept for the next while the background under it stays the same.
void BlendGlyph(TPixelSurface& S, const std::vector<TRect>& clip, const TGlyph& g, int penX, int penY,
                std::uint32_t color, TBlendTable*& Table) {
    if (g.Width == 0 || g.Height == 0) return;
    const TRect box{penX + g.Left, penY - g.Top, penX + g.Left + g.Width, penY - g.Top + g.Height};
    const std::size_t stride = static_cast<std::size_t>(S.Width);
    for (const TRect& c : clip) {
        TRect r;
        if (!IntersectRect(r, box, c)) continue;
        // The table is for the background under the glyph's first pixel; a pixel of
        // another colour is blended on its own.
        std::uint32_t* row = S.Row(r.Top) + r.Left;
        if (Table == nullptr || Table->Background != *row) Table = &BlendTableFor(color, *row);
        // Kept in registers: the pixel stores could otherwise be taken to change them.
        const std::uint32_t background = Table->Background;
        const std::uint32_t* const entries = Table->Entries;
        const Byte* cov = g.Coverage.data() + static_cast<size_t>(r.Top - box.Top) * g.Width + (r.Left - box.Left);
        const int count = r.Width();
        for (int y = r.Top; y < r.Bottom; ++y, row += stride, cov += g.Width)
            BlendGlyphRow(row, cov, count, background, entries, color);
    }
}

// Draws the glyphs of an unturned run with no spacing array from the run cache when
// each row of its box inside the clip is one pixel throughout (a plain cell, or the
// level bands of a gradient): from a picture of the run over those rows, copied row by
// row, made the second time the run is drawn so (by the glyph blending itself, onto
// those rows). The pen starts at PenX on the baseline;
// Advance is the run's advance. False, with nothing drawn, when the run is to be blended
// glyph by glyph.
template <typename C>
bool RunFromCache(TPixelSurface& S, const std::vector<TRect>& clip, const TFontInstance& fi, const C* Text, int Count,
                  int CharExtra, int PenX, int Baseline, std::uint32_t Color, int& Advance) {
    TTextRunCache& cache = TTextRunCache::OfThread();
    const TTextRunKeyView key{&fi, CharExtra, sizeof(C) > 1,
                              std::string_view(reinterpret_cast<const char*>(Text), sizeof(C) * static_cast<size_t>(Count))};
    TTextRunShape* shape = cache.Find(key);
    if (shape == nullptr) {
        TRect box{};
        int pen = 0;
        for (int i = 0; i < Count; ++i) {
            const TGlyph& g = TextGlyph(fi, Text[i]);
            if (g.Width > 0 && g.Height > 0) {
                const TRect r{pen + g.Left, -g.Top, pen + g.Left + g.Width, -g.Top + g.Height};
                if (IsRectEmpty(box))
                    box = r;
                else
                    UnionRect(&box, &box, &r);
            }
            pen += g.Advance + CharExtra;
        }
        shape = &cache.Add(key, box, pen);
    }
    if (shape->Drawn < 2) ++shape->Drawn;  // all that matters is whether it was drawn before
    Advance = shape->Advance;
    if (IsRectEmpty(shape->Box)) return true;  // no glyph has pixels
    TRect box = shape->Box;
    OffsetRect(&box, PenX, Baseline);

    // The box's part inside the clip.
    TRect shown[8];
    int parts = 0;
    for (const TRect& c : clip) {
        TRect r;
        if (!IntersectRect(r, box, c)) continue;
        if (parts == 8) return false;
        shown[parts++] = r;
    }
    if (parts == 0) return true;
    // The pixel under each row of the box: every row shown must be one pixel throughout
    // (each row is compared with itself one pixel on), the same in every part showing
    // it. A row not shown takes the pixel of the nearest one shown above it (or below,
    // above the first): it is never copied, and a plain background stays plain.
    const int height = box.Height();
    thread_local std::vector<std::uint32_t> under;
    thread_local std::vector<char> known;
    under.assign(static_cast<size_t>(height), 0);
    known.assign(static_cast<size_t>(height), 0);
    for (int k = 0; k < parts; ++k) {
        const TRect& r = shown[k];
        const size_t rest = static_cast<size_t>(r.Width() - 1) * sizeof(std::uint32_t);
        for (int y = r.Top; y < r.Bottom; ++y) {
            const std::uint32_t* row = S.Row(y) + r.Left;
            if (rest > 0 && std::memcmp(row, row + 1, rest) != 0) return false;
            const size_t i = static_cast<size_t>(y - box.Top);
            if (known[i] && under[i] != row[0]) return false;
            under[i] = row[0];
            known[i] = 1;
        }
    }
    const size_t top = static_cast<size_t>(std::find(known.begin(), known.end(), 1) - known.begin());
    for (size_t i = 0; i < under.size(); ++i)
        if (!known[i]) under[i] = i < top ? under[top] : under[i - 1];

    const TPixelSurface* picture = nullptr;
    for (const TTextRunPicture& p : shape->Pictures) {
        if (p.Color != Color) continue;
        bool same = true;
        for (size_t i = 0; i < under.size() && same; ++i) same = !known[i] || p.Under[i] == under[i];
        if (same) picture = &p.Pixels;
    }
    if (picture == nullptr) {
        if (shape->Drawn < 2) return false;
        TPixelSurface* made = cache.AddPicture(*shape, Color, under.data());
        if (made == nullptr) return false;
        const std::vector<TRect> whole{TRect{0, 0, made->Width, made->Height}};
        TBlendTable* table = nullptr;
        int pen = -shape->Box.Left;
        for (int i = 0; i < Count; ++i) {
            const TGlyph& g = TextGlyph(fi, Text[i]);
            BlendGlyph(*made, whole, g, pen, -shape->Box.Top, Color, table);
            pen += g.Advance + CharExtra;
        }
        picture = made;
    }
    for (int k = 0; k < parts; ++k) {
        const TRect& r = shown[k];
        const size_t bytes = static_cast<size_t>(r.Width()) * sizeof(std::uint32_t);
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(S.Row(y) + r.Left, picture->Row(y - box.Top) + (r.Left - box.Left), bytes);
    }
    return true;
}

// A rectangle of the text's own frame (U along the baseline, V down the cell, from the
// run's top-left corner), turned by the escapement; fills the pixels whose centres
// lie inside it.
struct TTextFrame {
    double OriginX, OriginY, Cos, Sin;
    TPoint At(double u, double v) const {
        return {static_cast<int>(std::lround(OriginX + u * Cos + v * Sin)),
                static_cast<int>(std::lround(OriginY - u * Sin + v * Cos))};
    }
    TPointF AtF(double u, double v) const { return {OriginX + u * Cos + v * Sin, OriginY - u * Sin + v * Cos}; }
};

// A rectangle of the text's frame as a closed figure, for text put in a path.
void AddFrameRect(std::vector<std::vector<TPointF>>& Out, const TTextFrame& f, double u0, double v0, double u1,
                  double v1) {
    if (u1 <= u0 || v1 <= v0) return;
    Out.push_back({f.AtF(u0, v0), f.AtF(u1, v0), f.AtF(u1, v1), f.AtF(u0, v1)});
}

void FillFrameRect(TPixelSurface& S, const std::vector<TRect>& clip, const TTextFrame& f, double u0, double v0,
                   double u1, double v1, std::uint32_t color) {
    if (u1 <= u0 || v1 <= v0) return;
    const std::uint32_t px = color | kOpaqueAlpha;
    if (f.Sin == 0 && f.Cos == 1) {
        TRect box{static_cast<int>(std::lround(f.OriginX + u0)), static_cast<int>(std::lround(f.OriginY + v0)),
                  static_cast<int>(std::lround(f.OriginX + u1)), static_cast<int>(std::lround(f.OriginY + v1))};
        for (const TRect& c : clip) {
            TRect r;
            if (!IntersectRect(r, box, c)) continue;
            for (int y = r.Top; y < r.Bottom; ++y) std::fill(S.Row(y) + r.Left, S.Row(y) + r.Right, px);
        }
        return;
    }
    double xs[4], ys[4];
    const double us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        xs[i] = f.OriginX + us[i] * f.Cos + vs[i] * f.Sin;
        ys[i] = f.OriginY - us[i] * f.Sin + vs[i] * f.Cos;
    }
    TRect box{static_cast<int>(std::floor(*std::min_element(xs, xs + 4))),
              static_cast<int>(std::floor(*std::min_element(ys, ys + 4))),
              static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1,
              static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1};
    for (const TRect& c : clip) {
        TRect r;
        if (!IntersectRect(r, box, c)) continue;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                double dx = x + 0.5 - f.OriginX, dy = y + 0.5 - f.OriginY;
                double u = dx * f.Cos - dy * f.Sin, v = dx * f.Sin + dy * f.Cos;
                if (u >= u0 && u < u1 && v >= v0 && v < v1) S.At(x, y) = px;
            }
    }
}

}  // namespace

void FillTargetRect(const TTextTarget& Target, const TRect& Rect, std::uint32_t Color) {
    if (Target.Outline != nullptr) {
        AddFrameRect(*Target.Outline, TTextFrame{0, 0, 1, 0}, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
        return;
    }
    if (Target.Surface == nullptr) return;
    TRectScratch clip;
    EffectiveClip(Target, &Rect, clip.List());
    for (const TRect& r : clip.List())
        for (int y = r.Top; y < r.Bottom; ++y)
            FillPixels(Target.Surface->Row(y) + r.Left, static_cast<size_t>(r.Width()), Color | kOpaqueAlpha);
}

namespace {

template <typename C>
TPoint RunOut(const TTextTarget& Target, HFONT Font, int X, int Y, unsigned Align, unsigned Options, const TRect* Rect,
              const C* Text, int Count, const int* Dx) {
    if (Font == nullptr || Count < 0) return {X, Y};
    const TFontInstance& fi = Font->Instance();
    const LOGFONT& lf = Font->LogFont;

    // Advances along the baseline, and the run's width. Unturned text kept to the left
    // of its reference point, with no background or lines of its own, is drawn before
    // its width is known: the width is where its glyphs end.
    auto advance = [&](int i) { return Dx != nullptr ? Dx[i] : TextGlyph(fi, Text[i]).Advance + Target.CharExtra; };
    int escapement = lf.lfEscapement % 3600;
    const bool widthLater = escapement == 0 && (Align & TA_CENTER) == TA_LEFT && Target.Outline == nullptr &&
                            Target.Surface != nullptr && !Target.Opaque && !lf.lfUnderline && !lf.lfStrikeOut;
    int width = 0;
    if (!widthLater)
        for (int i = 0; i < Count; ++i) width += advance(i);

    // The run's top-left corner in its own frame, from the reference point and the
    // alignment, then turned onto the surface.
    double a = escapement / 10.0 * std::numbers::pi / 180.0;
    double c = escapement == 0 ? 1.0 : std::cos(a), s = escapement == 0 ? 0.0 : std::sin(a);
    int u = 0, v = 0;
    switch (Align & TA_CENTER) {
    case TA_RIGHT: u = -width; break;
    case TA_CENTER: u = -width / 2; break;
    default: break;
    }
    switch (Align & TA_BASELINE) {
    case TA_BOTTOM: v = -fi.Height; break;
    case TA_BASELINE: v = -fi.Ascent; break;
    default: break;
    }
    TTextFrame frame{X + u * c + v * s, Y - u * s + v * c, c, s};

    // The reference point after the run (unturned text stays on its line).
    TPoint next{X, Y};
    switch (Align & TA_CENTER) {
    case TA_LEFT:
        next = escapement == 0 ? TPoint{X + width, Y}
                               : TPoint{static_cast<int>(std::lround(X + width * c)), static_cast<int>(std::lround(Y - width * s))};
        break;
    case TA_RIGHT:
        next = escapement == 0 ? TPoint{X - width, Y}
                               : TPoint{static_cast<int>(std::lround(X - width * c)), static_cast<int>(std::lround(Y + width * s))};
        break;
    default: break;
    }

    if (Target.Outline != nullptr) {
        // Text in a path: the glyphs' outlines, placed as the glyphs would be drawn.
        int pen = 0;
        for (int i = 0; i < Count; ++i) {
            for (const auto& contour : fi.Outline(TextCharCode(fi, Text[i]))) {
                std::vector<TPointF> figure;
                figure.reserve(contour.size());
                for (TPointF p : contour) figure.push_back(frame.AtF(pen + p.X, fi.Ascent + p.Y));
                Target.Outline->push_back(std::move(figure));
            }
            pen += advance(i);
        }
        if (lf.lfUnderline) {
            double top = fi.Ascent + fi.UnderlineOffset;
            AddFrameRect(*Target.Outline, frame, 0, top, width, top + fi.UnderlineThickness);
        }
        if (lf.lfStrikeOut) {
            double top = fi.Ascent - fi.StrikeOutOffset;
            AddFrameRect(*Target.Outline, frame, 0, top, width, top + fi.StrikeOutThickness);
        }
        return next;
    }
    if (Target.Surface == nullptr) return next;

    const bool filled = (Options & ETO_OPAQUE) && Rect != nullptr;
    if (filled) FillTargetRect(Target, *Rect, Target.BkColor);
    TRectScratch scratch;
    std::vector<TRect>& clip = scratch.List();
    EffectiveClip(Target, (Options & ETO_CLIPPED) ? Rect : nullptr, clip);
    if (clip.empty()) {
        if (widthLater) {
            for (int i = 0; i < Count; ++i) width += advance(i);
            next = {X + width, Y};
        }
        return next;
    }
    TPixelSurface& S = *Target.Surface;

    // Inside a rectangle just filled with the background colour, and kept to it, the
    // text's own background would paint the same pixels again.
    if (Target.Opaque && !(filled && (Options & ETO_CLIPPED)))
        FillFrameRect(S, clip, frame, 0, 0, width, fi.Height, Target.BkColor);

    const std::uint32_t color = Target.TextColor & 0xFFFFFF;
    // A run drawn from the cache leaves only its lines to draw.
    int cachedAdvance = 0;
    const bool cached = escapement == 0 && Dx == nullptr && Count > 0 && Count <= TTextRunCache::kMaxRunLength &&
                        TextRunsFromCache() &&
                        RunFromCache(S, clip, fi, Text, Count, Target.CharExtra, X + u, Y + v + fi.Ascent, color,
                                     cachedAdvance);
    int pen = cached ? cachedAdvance : 0;
    TBlendTable* table = nullptr;
    for (int i = 0; i < Count && !cached; ++i) {
        // Unturned text sits on whole pixels.
        if (escapement == 0) {
            const TGlyph& g = TextGlyph(fi, Text[i]);
            BlendGlyph(S, clip, g, X + u + pen, Y + v + fi.Ascent, color, table);
            pen += Dx != nullptr ? Dx[i] : g.Advance + Target.CharExtra;
            continue;
        }
        const TPoint p = frame.At(pen, fi.Ascent);
        BlendGlyph(S, clip, fi.RotatedUnicodeGlyph(TextCharCode(fi, Text[i]), escapement), p.X, p.Y, color, table);
        pen += advance(i);
    }
    if (widthLater) {
        width = pen;
        next = {X + width, Y};
    }
    if (lf.lfUnderline) {
        double top = fi.Ascent + fi.UnderlineOffset;
        FillFrameRect(S, clip, frame, 0, top, width, top + fi.UnderlineThickness, color);
    }
    if (lf.lfStrikeOut) {
        double top = fi.Ascent - fi.StrikeOutOffset;
        FillFrameRect(S, clip, frame, 0, top, width, top + fi.StrikeOutThickness, color);
    }
    return next;
}

}  // namespace

TPoint TextRunOut(const TTextTarget& Target, HFONT Font, int X, int Y, unsigned Align, unsigned Options,
                  const TRect* Rect, const char* Text, int Count, const int* Dx) {
    return RunOut(Target, Font, X, Y, Align, Options, Rect, Text, Count, Dx);
}

TPoint TextRunOut(const TTextTarget& Target, HFONT Font, int X, int Y, unsigned Align, unsigned Options,
                  const TRect* Rect, const char16_t* Text, int Count, const int* Dx) {
    return RunOut(Target, Font, X, Y, Align, Options, Rect, Text, Count, Dx);
}
