// Block transfers: raster operations of pattern, source and destination, stretching,
// transparent copies, alpha blending and gradient fills.
#include "platform/gfx/Blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/Raster.h"

using namespace raster;

namespace {

// One ternary operation on 24-bit colours.
std::uint32_t Rop3(Byte code, std::uint32_t P, std::uint32_t S, std::uint32_t D) {
    switch (code) {
    case 0xCC: return S;
    case 0xF0: return P;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x55: return ~D;
    case 0x88: return S & D;
    case 0xEE: return S | D;
    case 0x66: return S ^ D;
    case 0x5A: return P ^ D;
    case 0xA0: return P & D;
    case 0x33: return ~S;
    default: break;
    }
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    }
    return r;
}


// The destination rectangle in surface pixels, from a logical position and size.
TRect DestRect(HDC DC, int X, int Y, int W, int H) {
    TPoint a = DC->ToSurface({X, Y}), b = DC->ToSurface({X + W, Y + H});
    return {a.X, a.Y, b.X, b.Y};
}

// Calls Body(x, y) for every pixel of the destination rectangle inside the clip.
template <typename F>
void ForEachClipped(HDC DC, TRect R, F body) {
    const TRegion& clip = DC->ClipInSurface();
    for (const TRegion::Band& b : clip.Bands()) {
        if (b.Bottom <= R.Top) continue;
        if (b.Top >= R.Bottom) break;
        for (int y = std::max(b.Top, R.Top); y < std::min(b.Bottom, R.Bottom); ++y)
            for (const TSpan& s : b.Spans)
                for (int x = std::max(s.X0, R.Left); x < std::min(s.X1, R.Right); ++x) body(x, y);
    }
}

// Maps destination pixels of a (possibly mirrored) stretch onto source pixels.
struct Stretch {
    TRect Dst;          // ordered, surface pixels
    int SrcX, SrcY;     // source surface position of the source rectangle's corner
    int SrcW, SrcH;     // signed: negative mirrors
    bool MirrorX, MirrorY;
    int DstW, DstH;
    // The first source column for a destination column, and how many it covers.
    void Column(int x, int& sx, int& n) const { Span(x - Dst.Left, DstW, SrcW, MirrorX, SrcX, sx, n); }
    void Row(int y, int& sy, int& n) const { Span(y - Dst.Top, DstH, SrcH, MirrorY, SrcY, sy, n); }
    static void Span(int i, int dn, int sn, bool mirror, int origin, int& s, int& n) {
        int an = std::abs(sn);
        if (mirror) i = dn - 1 - i;
        int a = int((std::int64_t(i) * an) / dn), b = int((std::int64_t(i + 1) * an) / dn);
        if (an >= dn) {
            n = std::max(1, b - a);
        } else {
            a = int((std::int64_t(2 * i + 1) * an) / (2 * dn));
            n = 1;
        }
        s = sn < 0 ? origin - 1 - a - (n - 1) : origin + a;
    }
};

bool MakeStretch(HDC Dest, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, Stretch& st) {
    TRect d = DestRect(Dest, X, Y, W, H);
    TPoint s0 = Src->ToSurface({XSrc, YSrc}), s1 = Src->ToSurface({XSrc + WSrc, YSrc + HSrc});
    int sw = s1.X - s0.X, sh = s1.Y - s0.Y;
    int dw = d.Right - d.Left, dh = d.Bottom - d.Top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return false;
    // A negative size on either side mirrors; both mirror back. A picture keeps its
    // orientation on a mirrored layout: only its place is mirrored.
    st.MirrorX = ((dw < 0) != Dest->MirrorsX()) != (sw < 0);
    st.MirrorY = (dh < 0) != (sh < 0);
    st.Dst = {std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)};
    st.DstW = std::abs(dw);
    st.DstH = std::abs(dh);
    st.SrcX = sw < 0 ? s0.X + sw : s0.X;
    st.SrcY = sh < 0 ? s0.Y + sh : s0.Y;
    st.SrcW = std::abs(sw);
    st.SrcH = std::abs(sh);
    return true;
}

std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// A pixel of straight alpha with its colours multiplied by its alpha, as blending takes them.
std::uint32_t Premultiplied(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    return (a << 24) | ((Channel(p, 16) * a / 255) << 16) | ((Channel(p, 8) * a / 255) << 8) | (Channel(p, 0) * a / 255);
}

// The source colour for a destination pixel under the stretch mode.
bool SourceAt(const TPixelSurface& src, const Stretch& st, int x, int y, int mode, std::uint32_t& out) {
    int sx, nx, sy, ny;
    st.Column(x, sx, nx);
    st.Row(y, sy, ny);
    if (mode == COLORONCOLOR || (nx == 1 && ny == 1)) {
        if (!src.Contains(sx, sy)) return false;
        out = src.At(sx, sy);
        return true;
    }
    std::uint32_t acc = mode == BLACKONWHITE ? 0xFFFFFFFFu : 0;
    std::uint64_t sum[4] = {};
    int count = 0;
    for (int j = sy; j < sy + ny; ++j)
        for (int i = sx; i < sx + nx; ++i) {
            if (!src.Contains(i, j)) continue;
            std::uint32_t p = src.At(i, j);
            if (mode == BLACKONWHITE) acc &= p;
            else if (mode == WHITEONBLACK) acc |= p;
            else
                for (int c = 0; c < 4; ++c) sum[c] += Channel(p, 8 * c);
            ++count;
        }
    if (count == 0) return false;
    if (mode == HALFTONE) {
        acc = 0;
        for (int c = 0; c < 4; ++c) acc |= std::uint32_t((sum[c] + count / 2) / count) << (8 * c);
    }
    out = acc;
    return true;
}

bool HoldsMonochrome(HDC DC) {
    if (!DC->IsMemoryDC() || DC->State().Bitmap == nullptr) return false;
    return DC->State().Bitmap->BitsPerPixel == 1;
}

// The colour conversion between a monochrome and a colour side of a transfer, as the
// platform does it: a monochrome source's black pixels become the destination's text
// colour and its white ones the background colour; onto a monochrome destination, the
// source's background colour becomes white and every other colour black.
struct DepthConversion {
    bool Active = false;
    bool ToColor = false;
    std::uint32_t Text = 0, Back = 0, Key = 0;

    DepthConversion(HDC Dest, HDC Src) {
        const bool srcMono = HoldsMonochrome(Src), dstMono = HoldsMonochrome(Dest);
        if (srcMono == dstMono) return;
        Active = true;
        ToColor = srcMono;
        Text = ColorRefToPixel(Dest->State().TextColor);
        Back = ColorRefToPixel(Dest->State().BkColor);
        Key = ColorRefToPixel(Src->State().BkColor) & 0xFFFFFF;
    }
    std::uint32_t operator()(std::uint32_t s) const {
        if (ToColor) return (s & 0xFFFFFF) == 0xFFFFFF ? Back : Text;
        return (s & 0xFFFFFF) == Key ? 0xFFFFFFFFu : 0xFF000000u;
    }
};

BOOL Transfer(HDC Dest, int X, int Y, int W, int H, HDC Src, int XSrc, int YSrc, int WSrc, int HSrc, DWORD Rop) {
    if (!Dest || !Dest->Surface()) return 0;
    Byte code = Byte(Rop >> 16);
    bool needSrc = RopUsesSource(code);
    if (needSrc && (!Src || !Src->Surface())) return 0;
    if (auto* rec = RecorderOf(Dest)) rec->Transfer(X, Y, W, H, Src, XSrc, YSrc, WSrc, HSrc, Rop);
    // The brush is worked out only for an operation that paints with it.
    const bool pat = RopUsesPattern(code);
    const TInk pattern = !needSrc || pat ? BrushInk(Dest, Dest->State().Brush, R2_COPYPEN) : TInk{};
    auto patternAt = [&](int x, int y) {
        std::uint32_t c = 0;
        if (pattern.Type == TInk::Nothing) return std::uint32_t(0);
        if (!pattern.At(x, y, c)) c = pattern.Back;
        return c;
    };
    TPixelSurface& dst = *Dest->Surface();
    if (!needSrc) {
        TRect d = DestRect(Dest, X, Y, W, H);
        d = {std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)};
        if (code == 0xF0 && pattern.Type != TInk::Nothing) {  // PATCOPY: a plain fill
            TInk fill = pattern;
            if (fill.Type == TInk::Hatched) fill.BackOpaque = true;
            PaintRect(Dest, d, fill);
            return 1;
        }
        ForEachClipped(Dest, d, [&](int x, int y) {
            std::uint32_t& p = dst.At(x, y);
            p = (Rop3(code, pat ? patternAt(x, y) : 0, 0, p) & 0xFFFFFF) | 0xFF000000u;
        });
        return 1;
    }
    Stretch st;
    if (!MakeStretch(Dest, X, Y, W, H, Src, XSrc, YSrc, WSrc, HSrc, st)) return 1;
    int mode = Dest->State().StretchMode;
    // Copying within one surface reads from a snapshot, so overlapping moves work.
    TPixelSurface snapshot;
    const TPixelSurface* src = Src->Surface();
    if (src == &dst) {
        snapshot = dst;
        src = &snapshot;
    }
    const DepthConversion convert(Dest, Src);
    if (st.SrcW == st.DstW && st.SrcH == st.DstH && !st.MirrorX && !st.MirrorY) {
        // One to one: whole runs of a row at a time.
        int dx = st.SrcX - st.Dst.Left, dy = st.SrcY - st.Dst.Top;
        TRect r = st.Dst;
        // only where the source exists
        IntersectRect(r, r, Rect(-dx, -dy, src->Width - dx, src->Height - dy));
        const TRegion& clip = Dest->ClipInSurface();
        if (code == 0xCC && !convert.Active && clip.Bands().size() == 1 && clip.Bands()[0].Spans.size() == 1) {
            // A copy inside a clip of one rectangle (a button or a gradient into its
            // cell): the rows' part is worked out once, then each row is one copy.
            const TRegion::Band& b = clip.Bands()[0];
            const TRect shown{std::max(b.Spans[0].X0, r.Left), std::max(b.Top, r.Top), std::min(b.Spans[0].X1, r.Right),
                              std::min(b.Bottom, r.Bottom)};
            if (shown.Left >= shown.Right || shown.Top >= shown.Bottom) return 1;
            if (dx == 0 && shown.Left == 0 && shown.Right == dst.Width && src->Width == dst.Width) {
                // Whole rows of surfaces of one width lie one after another: one copy for all.
                std::copy(src->Row(shown.Top + dy), src->Row(shown.Bottom + dy), dst.Row(shown.Top));
                return 1;
            }
            const size_t n = static_cast<size_t>(shown.Right - shown.Left);
            for (int y = shown.Top; y < shown.Bottom; ++y)
                std::memcpy(dst.Row(y) + shown.Left, src->Row(y + dy) + dx + shown.Left, n * sizeof(std::uint32_t));
            return 1;
        }
        for (const TRegion::Band& b : clip.Bands()) {
            if (b.Bottom <= r.Top) continue;
            if (b.Top >= r.Bottom) break;
            const int y0 = std::max(b.Top, r.Top), y1 = std::min(b.Bottom, r.Bottom);
            if (code == 0xCC && !convert.Active && dx == 0 && src->Width == dst.Width && b.Spans.size() == 1 &&
                b.Spans[0].X0 <= 0 &&
                b.Spans[0].X1 >= dst.Width && r.Left <= 0 && r.Right >= dst.Width) {
                // Whole rows of surfaces of one width lie one after another: one copy for all.
                std::copy(src->Row(y0 + dy), src->Row(y1 + dy), dst.Row(y0));
                continue;
            }
            for (int y = y0; y < y1; ++y) {
                std::uint32_t* d = dst.Row(y);
                const std::uint32_t* s = src->Row(y + dy) + dx;
                for (const TSpan& sp : b.Spans) {
                    int x0 = std::max(sp.X0, r.Left), x1 = std::min(sp.X1, r.Right);
                    if (x0 >= x1) continue;
                    if (code == 0xCC && !convert.Active) {
                        std::copy(s + x0, s + x1, d + x0);
                        continue;
                    }
                    for (int x = x0; x < x1; ++x) {
                        const std::uint32_t sv = convert.Active ? convert(s[x]) : s[x];
                        if (code == 0xCC) d[x] = sv;
                        else d[x] = (Rop3(code, pat ? patternAt(x, y) : 0, sv, d[x]) & 0xFFFFFF) | 0xFF000000u;
                    }
                }
            }
        }
        return 1;
    }
    ForEachClipped(Dest, st.Dst, [&](int x, int y) {
        std::uint32_t s;
        if (!SourceAt(*src, st, x, y, mode, s)) return;
        if (convert.Active) s = convert(s);
        std::uint32_t& p = dst.At(x, y);
        if (code == 0xCC) p = s;  // a copy keeps the source's alpha
        else p = (Rop3(code, pat ? patternAt(x, y) : 0, s, p) & 0xFFFFFF) | 0xFF000000u;
    });
    return 1;
}

}  // namespace

BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
    if (RopUsesSource(Byte(Rop >> 16))) return 0;
    return Transfer(DC, X, Y, Width, Height, nullptr, 0, 0, 0, 0, Rop);
}

BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, DWORD Rop) {
    if (!RopUsesSource(Byte(Rop >> 16))) return PatBlt(Dest, X, Y, Width, Height, Rop);
    if (!Dest || !Src) return 0;
    // The source has the destination's size in device pixels.
    TPoint d0 = Dest->LPtoDP({X, Y}), d1 = Dest->LPtoDP({X + Width, Y + Height});
    TPoint s0 = Src->LPtoDP({XSrc, YSrc});
    // On a mirrored layout the picture is copied the right way round into the mirrored place.
    const int across = Dest->MirrorsX() ? d0.X - d1.X : d1.X - d0.X;
    TPoint s1 = Src->DPtoLP({s0.X + across, s0.Y + (d1.Y - d0.Y)});
    return Transfer(Dest, X, Y, Width, Height, Src, XSrc, YSrc, s1.X - XSrc, s1.Y - YSrc, Rop);
}

BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, DWORD Rop) {
    if (!RopUsesSource(Byte(Rop >> 16))) return PatBlt(Dest, X, Y, Width, Height, Rop);
    return Transfer(Dest, X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, Rop);
}

BOOL TransparentBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                    int HeightSrc, unsigned Transparent) {
    if (!Dest || !Src || !Dest->Surface() || !Src->Surface() || Width < 0 || Height < 0 || WidthSrc < 0 ||
        HeightSrc < 0)
        return 0;
    if (auto* rec = RecorderOf(Dest)) rec->TransparentBlt(X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, Transparent);
    Stretch st;
    if (!MakeStretch(Dest, X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, st)) return 1;
    std::uint32_t key = ColorRefToPixel(Transparent) & 0xFFFFFF;
    TPixelSurface& dst = *Dest->Surface();
    const TPixelSurface& src = *Src->Surface();
    if (st.SrcW == st.DstW && st.SrcH == st.DstH && !st.MirrorX && !st.MirrorY) {
        // One to one (a glyph or an icon): along the rows, in the order pixel by pixel
        // would take them, where the source exists.
        const int dx = st.SrcX - st.Dst.Left, dy = st.SrcY - st.Dst.Top;
        TRect r;
        if (!IntersectRect(r, st.Dst, Rect(-dx, -dy, src.Width - dx, src.Height - dy))) return 1;
        for (const TRegion::Band& b : Dest->ClipInSurface().Bands()) {
            if (b.Bottom <= r.Top) continue;
            if (b.Top >= r.Bottom) break;
            for (int y = std::max(b.Top, r.Top); y < std::min(b.Bottom, r.Bottom); ++y) {
                const std::uint32_t* from = src.Row(y + dy) + dx;
                std::uint32_t* to = dst.Row(y);
                for (const TSpan& sp : b.Spans)
                    for (int x = std::max(sp.X0, r.Left); x < std::min(sp.X1, r.Right); ++x)
                        if ((from[x] & 0xFFFFFF) != key) to[x] = from[x] | 0xFF000000u;
            }
        }
        return 1;
    }
    ForEachClipped(Dest, st.Dst, [&](int x, int y) {
        std::uint32_t s;
        if (!SourceAt(src, st, x, y, COLORONCOLOR, s) || (s & 0xFFFFFF) == key) return;
        dst.At(x, y) = s | 0xFF000000u;
    });
    return 1;
}

namespace {

// AlphaBlend's work. Straight: the source's colours are not yet multiplied by their alpha
// (a picture file's are not), and each is multiplied as it is taken, so no premultiplied
// copy of a whole picture is made to draw it.
BOOL BlendOnto(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
               int HeightSrc, BLENDFUNCTION Blend, bool Straight) {
    if (!Dest || !Src || !Dest->Surface() || !Src->Surface() || Blend.BlendOp != AC_SRC_OVER) return 0;
    if (Width < 0 || Height < 0 || WidthSrc < 0 || HeightSrc < 0) return 0;
    // The source rectangle must lie within the source surface.
    TPoint s0 = Src->ToSurface({XSrc, YSrc}), s1 = Src->ToSurface({XSrc + WidthSrc, YSrc + HeightSrc});
    const TPixelSurface& src = *Src->Surface();
    if (std::min(s0.X, s1.X) < 0 || std::min(s0.Y, s1.Y) < 0 || std::max(s0.X, s1.X) > src.Width ||
        std::max(s0.Y, s1.Y) > src.Height)
        return 0;
    if (auto* rec = RecorderOf(Dest)) rec->AlphaBlend(X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, Blend);
    Stretch st;
    if (!MakeStretch(Dest, X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, st)) return 1;
    TPixelSurface& dst = *Dest->Surface();
    TPixelSurface snapshot;
    const TPixelSurface* from = &src;
    if (from == &dst) {
        snapshot = dst;
        from = &snapshot;
    }
    unsigned k = Blend.SourceConstantAlpha;
    bool perPixel = Blend.AlphaFormat & AC_SRC_ALPHA;
    ForEachClipped(Dest, st.Dst, [&](int x, int y) {
        std::uint32_t s;
        if (!SourceAt(*from, st, x, y, COLORONCOLOR, s)) return;
        if (Straight) s = Premultiplied(s);
        std::uint32_t d = dst.At(x, y);
        // Source colours are scaled by the constant alpha; with per-pixel alpha they
        // are already premultiplied and the destination keeps (1 - alpha) of itself.
        unsigned sa = perPixel ? (Channel(s, 24) * k + 127) / 255 : k;
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            unsigned sv = c == 3 && !perPixel ? 255 : Channel(s, 8 * c), dv = Channel(d, 8 * c);
            unsigned v = (sv * k + 127) / 255 + (dv * (255 - sa) + 127) / 255;
            out |= std::min(v, 255u) << (8 * c);
        }
        dst.At(x, y) = out;
    });
    return 1;
}

}  // namespace

BOOL AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, BLENDFUNCTION Blend) {
    return BlendOnto(Dest, X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, Blend, false);
}

void MultiplyPicture(HDC DC, int Left, int Top, const TPixelSurface& Picture) {
    if (!DC || !DC->Surface() || Picture.Width <= 0 || Picture.Height <= 0) return;
    // Read only: the source context is the picture's for the stretch mapping alone.
    HDC src = CreateSurfaceDC(const_cast<TPixelSurface*>(&Picture));
    Stretch st;
    if (!MakeStretch(DC, Left, Top, Picture.Width, Picture.Height, src, 0, 0, Picture.Width, Picture.Height, st)) {
        DeleteDC(src);
        return;
    }
    TPixelSurface& dst = *DC->Surface();
    auto multiply = [](std::uint32_t D, std::uint32_t P) {
        std::uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) out |= ((Channel(D, shift) * Channel(P, shift) + 127) / 255) << shift;
        return out;
    };
    if (st.SrcW == st.DstW && st.SrcH == st.DstH && !st.MirrorX && !st.MirrorY) {
        // One to one: along the rows, white picture pixels skipped.
        const int dx = st.SrcX - st.Dst.Left, dy = st.SrcY - st.Dst.Top;
        for (const TRegion::Band& b : DC->ClipInSurface().Bands()) {
            if (b.Bottom <= st.Dst.Top) continue;
            if (b.Top >= st.Dst.Bottom) break;
            for (int y = std::max(b.Top, st.Dst.Top); y < std::min(b.Bottom, st.Dst.Bottom); ++y) {
                std::uint32_t* d = dst.Row(y);
                const std::uint32_t* p = Picture.Row(y + dy) + dx;
                for (const TSpan& s : b.Spans)
                    for (int x = std::max(s.X0, st.Dst.Left); x < std::min(s.X1, st.Dst.Right); ++x)
                        if ((p[x] & 0xFFFFFF) != 0xFFFFFF) d[x] = multiply(d[x], p[x]);
            }
        }
    } else {
        ForEachClipped(DC, st.Dst, [&](int x, int y) {
            std::uint32_t p;
            if (SourceAt(Picture, st, x, y, COLORONCOLOR, p)) dst.At(x, y) = multiply(dst.At(x, y), p);
        });
    }
    DeleteDC(src);
}

BOOL GradientFill(HDC DC, const TRIVERTEX* Vertices, DWORD VertexCount, const void* Mesh, DWORD MeshCount, DWORD Mode) {
    if (!DC || !DC->Surface() || !Vertices || !Mesh) return 0;
    if (auto* rec = RecorderOf(DC)) rec->GradientFill(Vertices, VertexCount, Mesh, MeshCount, Mode);
    TPixelSurface& dst = *DC->Surface();
    auto pixel = [](double r, double g, double b) {
        auto c = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 65535.0)) >> 8; };
        return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
    };
    if (Mode == GRADIENT_FILL_RECT_H || Mode == GRADIENT_FILL_RECT_V) {
        const auto* rects = static_cast<const GRADIENT_RECT*>(Mesh);
        for (DWORD i = 0; i < MeshCount; ++i) {
            if (rects[i].UpperLeft >= VertexCount || rects[i].LowerRight >= VertexCount) return 0;
            TRIVERTEX a = Vertices[rects[i].UpperLeft], b = Vertices[rects[i].LowerRight];
            TRect r = DestRect(DC, a.x, a.y, b.x - a.x, b.y - a.y);
            bool flipX = r.Right < r.Left, flipY = r.Bottom < r.Top;
            if (flipX) std::swap(r.Left, r.Right);
            if (flipY) std::swap(r.Top, r.Bottom);
            bool horizontal = Mode == GRADIENT_FILL_RECT_H;
            int n = horizontal ? r.Width() : r.Height();
            if (n <= 0) continue;
            bool flip = horizontal ? flipX : flipY;
            ForEachClipped(DC, r, [&](int x, int y) {
                int k = horizontal ? x - r.Left : y - r.Top;
                if (flip) k = n - 1 - k;
                double t = double(k) / n;
                dst.At(x, y) = pixel(a.Red + (b.Red - a.Red) * t, a.Green + (b.Green - a.Green) * t,
                                     a.Blue + (b.Blue - a.Blue) * t);
            });
        }
        return 1;
    }
    if (Mode == GRADIENT_FILL_TRIANGLE) {
        const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(Mesh);
        for (DWORD i = 0; i < MeshCount; ++i) {
            DWORD idx[3] = {tris[i].Vertex1, tris[i].Vertex2, tris[i].Vertex3};
            TRIVERTEX v[3];
            TPointF p[3];
            for (int k = 0; k < 3; ++k) {
                if (idx[k] >= VertexCount) return 0;
                v[k] = Vertices[idx[k]];
                TPoint s = DC->ToSurface({v[k].x, v[k].y});
                p[k] = {double(s.X), double(s.Y)};
            }
            double area = (p[1].X - p[0].X) * (p[2].Y - p[0].Y) - (p[2].X - p[0].X) * (p[1].Y - p[0].Y);
            if (area == 0) continue;
            TRegion shape = PolygonShape({{p[0], p[1], p[2]}}, ALTERNATE);
            TRegion clipped = TRegion::Combine(shape, DC->ClipInSurface(), RGN_AND);
            for (const TRect& r : clipped.Rects())
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) {
                        double px = x + 0.5, py = y + 0.5;
                        double w0 = ((p[1].X - px) * (p[2].Y - py) - (p[2].X - px) * (p[1].Y - py)) / area;
                        double w1 = ((p[2].X - px) * (p[0].Y - py) - (p[0].X - px) * (p[2].Y - py)) / area;
                        double w2 = 1 - w0 - w1;
                        dst.At(x, y) = pixel(w0 * v[0].Red + w1 * v[1].Red + w2 * v[2].Red,
                                             w0 * v[0].Green + w1 * v[1].Green + w2 * v[2].Green,
                                             w0 * v[0].Blue + w1 * v[1].Blue + w2 * v[2].Blue);
                    }
        }
        return 1;
    }
    return 0;
}

BOOL BlendStraightAlpha(HDC DC, const TRect& Dest, const TPixelSurface& Picture) {
    return BlendStraightAlpha(DC, Dest, Picture, TRect{0, 0, Picture.Width, Picture.Height});
}

BOOL BlendStraightAlpha(HDC DC, const TRect& Dest, const TPixelSurface& Picture, const TRect& Source) {
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    // A recording keeps what it is given, premultiplied as every blend's source is.
    if (RecorderOf(DC)) {
        TPixelSurface source(Source.Width(), Source.Height(), 0);
        for (int y = 0; y < source.Height; ++y)
            for (int x = 0; x < source.Width; ++x) source.At(x, y) = Premultiplied(Picture.At(Source.Left + x, Source.Top + y));
        HDC src = CreateSurfaceDC(&source);
        const BOOL ok = AlphaBlend(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, 0, 0, source.Width,
                                   source.Height, blend);
        DeleteDC(src);
        return ok;
    }
    // The picture is only read.
    HDC src = CreateSurfaceDC(const_cast<TPixelSurface*>(&Picture));
    const BOOL ok = BlendOnto(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
                              Source.Width(), Source.Height(), blend, true);
    DeleteDC(src);
    return ok;
}
