// Lines, shapes and fills.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/Raster.h"

using namespace raster;

namespace raster {

std::vector<int> DashPattern(const TPenObject& pen, int width) {
    switch (pen.BasicStyle()) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        // geometric pens count in pen widths, cosmetic ones in pixels
        const bool geometric = (pen.Style & PS_TYPE_MASK) == PS_GEOMETRIC;
        int unit = geometric ? std::max(1, width) : 1;
        // The round or square ends of a one-pixel geometric pen reach half a pixel past
        // each end of a dash: every dash covers one pixel more and every gap one less,
        // so a dash of length zero is a dot.
        const bool capped = geometric && width <= 1 && (pen.Style & PS_ENDCAP_MASK) != PS_ENDCAP_FLAT;
        std::vector<int> out;
        for (size_t i = 0; i < pen.UserStyle.size(); ++i) {
            int v = int(pen.UserStyle[i]) * unit;
            if (capped) v += i % 2 == 0 ? 1 : -1;
            out.push_back(std::max(0, v));
        }
        return out;
    }
    default: return {};
    }
}

int PenWidth(HDC DC) {
    HPEN pen = DC->State().Pen;
    if (!pen) return 1;
    if (pen->Extended && (pen->Style & PS_TYPE_MASK) != PS_GEOMETRIC) return 1;
    return std::max(1, DC->ScaleX(pen->Width));
}

bool PenIsNull(HDC DC) {
    HPEN pen = DC->State().Pen;
    return !pen || pen->BasicStyle() == PS_NULL;
}

}  // namespace raster

namespace {

constexpr double Pi = 3.14159265358979323846;

// Where a figure can show, grown by Margin pixels on each side: its shape is made only
// there. (A pen's outline comes from eroding the shape by the pen's width, which looks
// that far beyond each pixel.)
TRect ShapeLimit(HDC DC, int Margin) {
    if (!DC->Surface()) return {};
    const TRegion& clip = DC->ClipInSurface();
    if (clip.Empty()) return {};
    TRect b = clip.Box();
    return {b.Left - Margin, b.Top - Margin, b.Right + Margin, b.Bottom + Margin};
}

// The pixels of a thick segment from a to b with the pen's end caps, in surface pixels,
// inside Limit.
TRegion ThickSegment(TPointF a, TPointF b, int w, DWORD cap, const TRect& Limit) {
    double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    double h = w / 2.0;
    TRegion out;
    auto disc = [&](TPointF p) {
        int l = int(std::lround(p.X - h + 0.5)), t = int(std::lround(p.Y - h + 0.5));
        return EllipseShape(l, t, l + w, t + w, &Limit);
    };
    if (len > 0) {
        double ux = dx / len, uy = dy / len, nx = -uy * h, ny = ux * h;
        double ext = cap == PS_ENDCAP_SQUARE ? h : 0;
        TPointF a2{a.X + 0.5 - ux * ext, a.Y + 0.5 - uy * ext}, b2{b.X + 0.5 + ux * ext, b.Y + 0.5 + uy * ext};
        out = PolygonShape({{{a2.X + nx, a2.Y + ny}, {b2.X + nx, b2.Y + ny}, {b2.X - nx, b2.Y - ny}, {a2.X - nx, a2.Y - ny}}},
                           WINDING, &Limit);
    }
    if (cap == PS_ENDCAP_ROUND) {
        out = TRegion::Combine(out, disc(a), RGN_OR);
        out = TRegion::Combine(out, disc(b), RGN_OR);
    } else if (len == 0 && cap == PS_ENDCAP_SQUARE) {
        int l = int(std::lround(a.X - h + 0.5)), t = int(std::lround(a.Y - h + 0.5));
        out = TRegion(Bounds(l, t, w, w)).Within(Limit);
    }
    return out;
}

static TRegion ThickShape(std::span<const TPoint> pts, bool closed, const TPenObject& pen, int w,
                          DashWalker& dash, const TRect& limit);

// Strokes a polyline given in surface pixels with the selected pen.
void StrokePoints(HDC DC, std::span<const TPoint> pts, bool closed) {
    if (PenIsNull(DC) || pts.size() < 2) return;
    const TPenObject& pen = *DC->State().Pen;
    int w = PenWidth(DC);
    TInk ink = PenInk(DC);
    DashWalker dash;
    dash.Pattern = DashPattern(pen, w);
    dash.Start();
    size_t n = pts.size(), segments = closed ? n : n - 1;
    if (w <= 1) {
        TInk gap = ink;
        if (DC->State().BkMode == OPAQUE) gap.Color = ColorRefToPixel(DC->State().BkColor);
        else gap.Type = TInk::Nothing;
        for (size_t i = 0; i < segments; ++i) ThinLine(DC, pts[i], pts[(i + 1) % n], ink, gap, dash);
        return;
    }
    const TRect limit = ShapeLimit(DC, 0);
    // A solid line painted over itself in one colour looks the same: row spans straight
    // into the surface, no region.
    if (dash.Pattern.empty() && StrokeWideSolid(DC, pts, closed, w, ink, limit)) return;
    // Other thick lines: one region for the whole figure, so no pixel is painted twice.
    if (DC->MirrorsX()) {
        // On a mirrored layout the region is worked out the plain way round and turned:
        // where the pixel centres fall on a pen's edge, the mirror image still comes out.
        // Turned about the middle of the limit, which turns into itself.
        const int k = limit.Left + limit.Right;
        std::vector<TPoint> turned(pts.begin(), pts.end());
        for (TPoint& p : turned) p.X = k - 1 - p.X;
        std::vector<TRect> rects = ThickShape(turned, closed, pen, w, dash, limit).Rects();
        for (TRect& r : rects) r = TRect{k - r.Right, r.Top, k - r.Left, r.Bottom};
        PaintRegion(DC, TRegion::FromRects(rects), ink);
        return;
    }
    PaintRegion(DC, ThickShape(pts, closed, pen, w, dash, limit), ink);
}

// The pixels of a polyline stroked with a pen wider than a pixel, inside limit.
static TRegion ThickShape(std::span<const TPoint> pts, bool closed, const TPenObject& pen, int w,
                          DashWalker& dash, const TRect& limit) {
    size_t n = pts.size(), segments = closed ? n : n - 1;
    DWORD cap = pen.Style & PS_ENDCAP_MASK;
    if (!pen.Extended) cap = PS_ENDCAP_ROUND;
    // A piece of the line from p to q can show only if its box, grown by the pen, meets the limit.
    auto mayShow = [&](TPointF p, TPointF q) {
        return std::max(p.X, q.X) + w >= limit.Left && std::min(p.X, q.X) - w < limit.Right &&
               std::max(p.Y, q.Y) + w >= limit.Top && std::min(p.Y, q.Y) - w < limit.Bottom;
    };
    TRegion shape;
    for (size_t i = 0; i < segments; ++i) {
        TPointF a{double(pts[i].X), double(pts[i].Y)}, b{double(pts[(i + 1) % n].X), double(pts[(i + 1) % n].Y)};
        if (dash.Pattern.empty()) {
            if (mayShow(a, b)) shape = TRegion::Combine(shape, ThickSegment(a, b, w, cap, limit), RGN_OR);
            continue;
        }
        // Dashes along the segment, the pattern continuing from the previous one.
        double len = std::hypot(b.X - a.X, b.Y - a.Y), pos = 0;
        while (pos < len || (len == 0 && pos == 0)) {
            double run = std::min<double>(dash.Left, len - pos);
            if (dash.Dash()) {
                double t0 = len > 0 ? pos / len : 0, t1 = len > 0 ? (pos + run) / len : 0;
                TPointF p{a.X + (b.X - a.X) * t0, a.Y + (b.Y - a.Y) * t0};
                TPointF q{a.X + (b.X - a.X) * t1, a.Y + (b.Y - a.Y) * t1};
                if (mayShow(p, q)) shape = TRegion::Combine(shape, ThickSegment(p, q, w, cap, limit), RGN_OR);
            }
            pos += run;
            dash.Left -= int(std::lround(run));
            if (dash.Left <= 0) dash.Step();
            if (len == 0) break;
        }
    }
    return shape;
}

// ---- paths ----

TDCPath& PathOf(HDC DC) { return DC->State().Path; }
bool Recording(HDC DC) { return PathOf(DC).Recording; }

// Device coordinates (relative to the origin) of a logical point, unrounded.
TPointF DevicePoint(HDC DC, TPoint P) { return DC->LPtoDPF({double(P.X), double(P.Y)}); }

void PathLineTo(HDC DC, TPointF from, TPointF to) {
    auto& figs = PathOf(DC).Figures;
    if (figs.empty() || figs.back().Closed || figs.back().Points.empty() ||
        figs.back().Points.back().X != from.X || figs.back().Points.back().Y != from.Y)
        figs.push_back({{from}, false});
    figs.back().Points.push_back(to);
}

void PathFigure(HDC DC, std::vector<TPointF> pts, bool closed) {
    if (!pts.empty()) PathOf(DC).Figures.push_back({std::move(pts), closed});
}

std::vector<TPoint> ToSurfacePoints(HDC DC, const TPoint* p, int n) {
    std::vector<TPoint> out(std::max(0, n));
    for (int i = 0; i < n; ++i) out[i] = DC->ToSurface(p[i]);
    return out;
}

// The pixels a line passes through, on the surface (see PixelToSurface).
std::vector<TPoint> PixelPoints(HDC DC, const TPoint* p, int n) {
    std::vector<TPoint> out(std::max(0, n));
    for (int i = 0; i < n; ++i) out[i] = DC->PixelToSurface(p[i]);
    return out;
}

// Points of an elliptic arc in continuous coordinates, for paths: the box is the pixel
// box (Left .. Right), angles in radians counter-clockwise with y upwards.
std::vector<TPointF> FlattenArc(TRect box, double a0, double sweep) {
    double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    int n = std::max(8, int(std::ceil(std::abs(sweep) * std::max(std::abs(rx), std::abs(ry)) / 2)));
    std::vector<TPointF> out;
    for (int i = 0; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return out;
}

std::vector<TPointF> FlattenBezier(TPointF p0, TPointF p1, TPointF p2, TPointF p3) {
    double len = std::hypot(p1.X - p0.X, p1.Y - p0.Y) + std::hypot(p2.X - p1.X, p2.Y - p1.Y) +
                 std::hypot(p3.X - p2.X, p3.Y - p2.Y);
    int n = std::clamp(int(len / 3), 4, 256);
    std::vector<TPointF> out;
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        out.push_back({u * u * u * p0.X + 3 * u * u * t * p1.X + 3 * u * t * t * p2.X + t * t * t * p3.X,
                       u * u * u * p0.Y + 3 * u * u * t * p1.Y + 3 * u * t * t * p2.Y + t * t * t * p3.Y});
    }
    return out;
}

// ---- shapes ----

TRect Ordered(TRect r) {
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
    return r;
}

// The box a figure's outline covers, in surface pixels: the given box for a one-pixel
// or inside-frame pen; a wider pen is centred on the box's outline. Without a pen the
// fill keeps off the right and bottom edges, as the platform does.
TRect OutlineBox(HDC DC, TRect box) {
    if (PenIsNull(DC)) return {box.Left, box.Top, box.Right - 1, box.Bottom - 1};
    int w = PenWidth(DC);
    if (w <= 1 || DC->State().Pen->BasicStyle() == PS_INSIDEFRAME) return box;
    return {box.Left - (w - 1) / 2, box.Top - (w - 1) / 2, box.Right + w / 2, box.Bottom + w / 2};
}

// How far beyond the clip a closed shape must be made for PaintShape: its pen's width
// (the outline is found by eroding the shape). A styled one-pixel outline is walked
// around the whole shape, its dashes counted from the shape's first pixel: such a shape
// is made whole (null).
std::optional<TRect> ClosedShapeLimit(HDC DC) {
    if (PenIsNull(DC)) return ShapeLimit(DC, 0);
    int w = PenWidth(DC);
    if (w <= 1 && !DashPattern(*DC->State().Pen, w).empty()) return std::nullopt;
    return ShapeLimit(DC, w + 1);
}

// Paints a closed shape: its outline with the pen, the rest with the brush.
void PaintShape(HDC DC, const TRegion& shape) {
    TInk brush = BrushInk(DC, DC->State().Brush, DC->State().ROP2);
    if (PenIsNull(DC)) {
        PaintRegion(DC, shape, brush);
        return;
    }
    int w = PenWidth(DC);
    TRegion inner = ErodeShape(shape, w);
    PaintRegion(DC, inner, brush);
    const TPenObject& pen = *DC->State().Pen;
    TRegion border = TRegion::Combine(shape, inner, RGN_DIFF);
    if (w <= 1 && !DashPattern(pen, w).empty()) {
        // A styled outline: every other run of pixels, walked around the shape's box.
        TInk ink = PenInk(DC), gap = ink;
        if (DC->State().BkMode == OPAQUE) gap.Color = ColorRefToPixel(DC->State().BkColor);
        else gap.Type = TInk::Nothing;
        DashWalker dash;
        dash.Pattern = DashPattern(pen, w);
        dash.Start();
        for (const TRect& r : border.Rects())
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x) {
                    PlotPixel(DC, x, y, dash.Dash() ? ink : gap);
                    dash.Step();
                }
        return;
    }
    PaintRegion(DC, border, PenInk(DC));
}

// Keeps the pixels of a region for which Keep(x, y) holds.
template <typename F>
TRegion Filter(const TRegion& r, F keep) {
    if (r.Empty()) return {};
    TRect box = r.Box();
    std::vector<std::vector<TSpan>> rows(box.Height());
    for (const TRegion::Band& b : r.Bands())
        for (int y = b.Top; y < b.Bottom; ++y)
            for (const TSpan& s : b.Spans)
                for (int x = s.X0; x < s.X1; ++x)
                    if (keep(x, y)) {
                        auto& row = rows[y - box.Top];
                        if (!row.empty() && row.back().X1 == x) ++row.back().X1;
                        else row.push_back({x, x + 1});
                    }
    return TRegion::FromRows(box.Top, rows);
}

// An arc's geometry in surface pixels: centre, radii and the two angles (radians,
// counter-clockwise with y upwards) of the rays through the given points.
struct ArcGeometry {
    double cx, cy, rx, ry, a1, a2;
    bool full;
    TPoint Start, End;  // where the rays meet the outline
    bool Holds(int x, int y) const {
        if (full) return true;
        double a = std::atan2(-(y - cy), x - cx);
        auto norm = [](double v) {
            v = std::fmod(v, 2 * Pi);
            return v < 0 ? v + 2 * Pi : v;
        };
        return norm(a - a1) <= norm(a2 - a1) + 1e-9;
    }
};

ArcGeometry ArcOf(HDC DC, TRect box, TPoint p1, TPoint p2) {
    ArcGeometry g;
    g.cx = (box.Left + box.Right - 1) / 2.0;
    g.cy = (box.Top + box.Bottom - 1) / 2.0;
    g.rx = std::max(0.5, (box.Right - box.Left - 1) / 2.0);
    g.ry = std::max(0.5, (box.Bottom - box.Top - 1) / 2.0);
    TPoint s1 = DC->ToSurface(p1), s2 = DC->ToSurface(p2);
    g.a1 = std::atan2(-(s1.Y - g.cy), s1.X - g.cx);
    g.a2 = std::atan2(-(s2.Y - g.cy), s2.X - g.cx);
    // The direction is chosen in logical space; a mapping with y upwards mirrors it.
    bool clockwise = DC->State().ArcDirection == AD_CLOCKWISE;
    const TDCState& s = DC->State();
    if (s.MapMode != MM_TEXT && (double(s.ViewportExt.cy) / s.WindowExt.cy) < 0) clockwise = !clockwise;
    if (clockwise) std::swap(g.a1, g.a2);
    g.full = std::abs(g.a1 - g.a2) < 1e-12;
    auto onOutline = [&](TPoint p) {
        double dx = p.X - g.cx, dy = p.Y - g.cy;
        double k = std::sqrt((dx / g.rx) * (dx / g.rx) + (dy / g.ry) * (dy / g.ry));
        if (k == 0) return TPoint{int(std::lround(g.cx + g.rx)), int(std::lround(g.cy))};
        return TPoint{int(std::lround(g.cx + dx / k)), int(std::lround(g.cy + dy / k))};
    };
    g.Start = onOutline(s1);
    g.End = onOutline(s2);
    if (clockwise) std::swap(g.Start, g.End);
    return g;
}

enum ArcKind { akArc, akPie, akChord };

BOOL ArcFigure(HDC DC, ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    if (!DC) return 0;
    TRect lbox = Ordered(RectToSurface(DC, {l, t, r, b}));
    if (Recording(DC)) {
        ArcGeometry g = ArcOf(DC, lbox, {x1, y1}, {x2, y2});
        double sweep = g.full ? 2 * Pi : std::fmod(g.a2 - g.a1 + 4 * Pi, 2 * Pi);
        TRect dbox = lbox;
        OffsetRect(&dbox, -DC->Origin().X, -DC->Origin().Y);
        bool cw = DC->State().ArcDirection == AD_CLOCKWISE;
        std::vector<TPointF> pts = FlattenArc(dbox, cw ? g.a2 : g.a1, cw ? -sweep : sweep);
        if (kind == akPie) pts.insert(pts.begin(), TPointF{(dbox.Left + dbox.Right) / 2.0, (dbox.Top + dbox.Bottom) / 2.0});
        PathFigure(DC, pts, kind != akArc);
        return 1;
    }
    if (kind == akArc) {
        // An arc is a line: it never fills and keeps to the box of a one-pixel outline.
        if (PenIsNull(DC)) return 1;
        TRect box = OutlineBox(DC, lbox);
        const TRect limit = ShapeLimit(DC, PenWidth(DC) + 1);
        TRegion shape = EllipseShape(box.Left, box.Top, box.Right, box.Bottom, &limit);
        ArcGeometry g = ArcOf(DC, box, {x1, y1}, {x2, y2});
        TRegion border = TRegion::Combine(shape, ErodeShape(shape, PenWidth(DC)), RGN_DIFF);
        PaintRegion(DC, Filter(border, [&](int x, int y) { return g.Holds(x, y); }), PenInk(DC));
        return 1;
    }
    TRect box = OutlineBox(DC, lbox);
    const TRect limit = ShapeLimit(DC, PenIsNull(DC) ? 0 : PenWidth(DC) + 1);
    TRegion shape = EllipseShape(box.Left, box.Top, box.Right, box.Bottom, &limit);
    ArcGeometry g = ArcOf(DC, box, {x1, y1}, {x2, y2});
    TRegion part;
    if (kind == akPie) {
        part = Filter(shape, [&](int x, int y) { return g.Holds(x, y); });
    } else {
        // The chord keeps the side of the line Start-End on which the arc lies.
        double mid = g.full ? 0 : g.a1 + std::fmod(g.a2 - g.a1 + 4 * Pi, 2 * Pi) / 2;
        double mx = g.cx + g.rx * std::cos(mid), my = g.cy - g.ry * std::sin(mid);
        auto side = [&](double x, double y) {
            return (g.End.X - g.Start.X) * (y - g.Start.Y) - (g.End.Y - g.Start.Y) * (x - g.Start.X);
        };
        double arcSide = side(mx, my);
        part = g.full ? shape : Filter(shape, [&](int x, int y) { return side(x, y) * arcSide >= 0; });
    }
    TInk brush = BrushInk(DC, DC->State().Brush, DC->State().ROP2);
    if (PenIsNull(DC)) {
        PaintRegion(DC, part, brush);
        return 1;
    }
    int w = PenWidth(DC);
    TRegion inner = ErodeShape(shape, w);
    TRegion outline = Filter(TRegion::Combine(shape, inner, RGN_DIFF), [&](int x, int y) { return g.Holds(x, y); });
    PaintRegion(DC, TRegion::Combine(TRegion::Combine(part, inner, RGN_AND), outline, RGN_DIFF), brush);
    PaintRegion(DC, outline, PenInk(DC));
    if (!g.full) {
        std::vector<TPoint> edge;
        TPoint c{int(std::lround(g.cx)), int(std::lround(g.cy))};
        if (kind == akPie) edge = {g.Start, c, g.End};
        else edge = {g.Start, g.End};
        StrokePoints(DC, edge, false);
    }
    return 1;
}

TRegion PathRegion(HDC DC) {
    std::vector<std::vector<TPointF>> polys;
    TPoint o = DC->Origin();
    for (const auto& f : PathOf(DC).Figures) {
        std::vector<TPointF> p;
        for (TPointF q : f.Points) p.push_back({q.X + o.X, q.Y + o.Y});
        if (p.size() >= 3) polys.push_back(std::move(p));
    }
    return PolygonShape(polys, PathOf(DC).Winding ? WINDING : DC->State().PolyFillMode);
}

void StrokeFigures(HDC DC) {
    TPoint o = DC->Origin();
    for (const auto& f : PathOf(DC).Figures) {
        std::vector<TPoint> pts;
        for (TPointF q : f.Points) pts.push_back({int(std::lround(q.X)) + o.X, int(std::lround(q.Y)) + o.Y});
        if (pts.size() == 1) pts.push_back(pts[0]);
        StrokePoints(DC, pts, f.Closed);
    }
}

bool TakeCompletePath(HDC DC) {
    TDCPath& p = PathOf(DC);
    return p.Complete && !p.Recording;
}

void DiscardPath(HDC DC) { PathOf(DC) = {}; }

// Scanline flood fill over the pixels that pass Inside, within the clip.
template <typename F>
TRegion FloodRegion(HDC DC, int sx, int sy, F inside) {
    const TRegion& clip = DC->ClipInSurface();
    TPixelSurface& s = *DC->Surface();
    TRect box = clip.Box();
    std::vector<std::vector<TSpan>> rows(box.Height());
    auto ok = [&](int x, int y) { return clip.Contains(x, y) && inside(s.At(x, y)); };
    auto filled = [&](int x, int y) {
        for (const TSpan& sp : rows[y - box.Top])
            if (x >= sp.X0 && x < sp.X1) return true;
        return false;
    };
    std::vector<TPoint> stack{{sx, sy}};
    while (!stack.empty()) {
        TPoint p = stack.back();
        stack.pop_back();
        if (!ok(p.X, p.Y) || filled(p.X, p.Y)) continue;
        int x0 = p.X, x1 = p.X + 1;
        while (ok(x0 - 1, p.Y)) --x0;
        while (ok(x1, p.Y)) ++x1;
        rows[p.Y - box.Top].push_back({x0, x1});
        for (int ny : {p.Y - 1, p.Y + 1}) {
            if (ny < box.Top || ny >= box.Bottom) continue;
            for (int x = x0; x < x1; ++x)
                if (ok(x, ny) && !filled(x, ny) && (x == x0 || !ok(x - 1, ny))) stack.push_back({x, ny});
        }
    }
    return TRegion::FromRows(box.Top, rows);
}

}  // namespace

// ---- lines ----

BOOL LineTo(HDC DC, int X, int Y) {
    if (!DC) return 0;
    if (auto* rec = RecorderOf(DC)) rec->LineTo(X, Y);
    TPoint from = DC->State().CurrentPos;
    DC->State().CurrentPos = {X, Y};
    if (Recording(DC)) {
        PathLineTo(DC, DevicePoint(DC, from), DevicePoint(DC, {X, Y}));
        return 1;
    }
    const TPoint segment[2] = {DC->PixelToSurface(from), DC->PixelToSurface({X, Y})};
    StrokePoints(DC, segment, false);
    return 1;
}

BOOL Polyline(HDC DC, const TPoint* Points, int Count) {
    if (!DC || !Points || Count < 2) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Polyline(Points, Count);
    if (Recording(DC)) {
        std::vector<TPointF> pts;
        for (int i = 0; i < Count; ++i) pts.push_back(DevicePoint(DC, Points[i]));
        PathFigure(DC, pts, false);
        return 1;
    }
    // A short line's points go on the stack, with no allocation per call.
    constexpr int Local = 64;
    if (Count <= Local) {
        TPoint pts[Local];
        for (int i = 0; i < Count; ++i) pts[i] = DC->PixelToSurface(Points[i]);
        StrokePoints(DC, std::span<const TPoint>(pts, size_t(Count)), false);
        return 1;
    }
    StrokePoints(DC, PixelPoints(DC, Points, Count), false);
    return 1;
}

BOOL PolylineTo(HDC DC, const TPoint* Points, int Count) {
    if (!DC || !Points || Count < 1) return 0;
    if (auto* rec = RecorderOf(DC)) rec->PolylineTo(Points, Count);
    std::vector<TPoint> all{DC->State().CurrentPos};
    all.insert(all.end(), Points, Points + Count);
    DC->State().CurrentPos = Points[Count - 1];
    if (Recording(DC)) {
        for (size_t i = 1; i < all.size(); ++i) PathLineTo(DC, DevicePoint(DC, all[i - 1]), DevicePoint(DC, all[i]));
        return 1;
    }
    StrokePoints(DC, PixelPoints(DC, all.data(), int(all.size())), false);
    return 1;
}

BOOL PolyPolyline(HDC DC, const TPoint* Points, const DWORD* Counts, DWORD Polylines) {
    if (!DC || !Points || !Counts) return 0;
    if (RecorderOf(DC) != nullptr || Recording(DC) || PenIsNull(DC) || PenWidth(DC) > 1) {
        for (DWORD i = 0; i < Polylines; ++i) {
            Polyline(DC, Points, int(Counts[i]));
            Points += Counts[i];
        }
        return 1;
    }
    // A thin pen: its ink and pattern are made once for all the lines; each line starts
    // the pattern anew, as a Polyline call of its own does.
    const TPenObject& pen = *DC->State().Pen;
    const TInk ink = PenInk(DC);
    TInk gap = ink;
    if (DC->State().BkMode == OPAQUE) gap.Color = ColorRefToPixel(DC->State().BkColor);
    else gap.Type = TInk::Nothing;
    DashWalker dash;
    dash.Pattern = DashPattern(pen, 1);
    // Lines wholly inside a rectangular clip, in one copied colour with their gaps left or
    // in one colour, are walked straight into the surface.
    TPixelSurface* surface = DC->Surface();
    const TRegion& clip = DC->ClipInSurface();
    const bool plain = surface != nullptr && clip.Bands().size() == 1 && clip.Bands()[0].Spans.size() == 1 &&
                       ink.Type == TInk::Solid && ink.Rop == R2_COPYPEN &&
                       (gap.Type == TInk::Nothing || (gap.Type == TInk::Solid && gap.Rop == R2_COPYPEN));
    const TRect box = plain ? clip.Box() : TRect{};
    const std::uint32_t pixel = ink.Color | 0xFF000000u, gapPixel = gap.Color | 0xFF000000u;
    const std::uint32_t* gapInk = gap.Type == TInk::Nothing ? nullptr : &gapPixel;
    auto inside = [&box](TPoint p) { return p.X >= box.Left && p.X < box.Right && p.Y >= box.Top && p.Y < box.Bottom; };
    for (DWORD i = 0; i < Polylines; ++i) {
        const DWORD n = Counts[i];
        if (n >= 2) {
            dash.Start();
            TPoint from = DC->PixelToSurface(Points[0]);
            for (DWORD k = 1; k < n; ++k) {
                const TPoint to = DC->PixelToSurface(Points[k]);
                if (plain && inside(from) && inside(to)) ThinLineInside(*surface, from, to, pixel, gapInk, dash);
                else ThinLine(DC, from, to, ink, gap, dash);
                from = to;
            }
        }
        Points += n;
    }
    return 1;
}

BOOL PolyBezier(HDC DC, const TPoint* Points, DWORD Count) {
    if (!DC || !Points || Count < 4 || (Count - 1) % 3 != 0) return 0;
    if (auto* rec = RecorderOf(DC)) rec->PolyBezier(Points, Count);
    std::vector<TPointF> pts{DevicePoint(DC, Points[0])};
    for (DWORD i = 1; i + 2 < Count; i += 3) {
        auto part = FlattenBezier(pts.back(), DevicePoint(DC, Points[i]), DevicePoint(DC, Points[i + 1]),
                                  DevicePoint(DC, Points[i + 2]));
        pts.insert(pts.end(), part.begin(), part.end());
    }
    if (Recording(DC)) {
        PathFigure(DC, pts, false);
        return 1;
    }
    std::vector<TPoint> px;
    for (TPointF p : pts) px.push_back({int(std::lround(p.X)) + DC->Origin().X, int(std::lround(p.Y)) + DC->Origin().Y});
    // the curve ends on its last control point, which a line leaves out
    px.erase(std::unique(px.begin(), px.end()), px.end());
    if (px.size() == 1) return 1;
    StrokePoints(DC, px, false);
    return 1;
}

BOOL PolyBezierTo(HDC DC, const TPoint* Points, DWORD Count) {
    if (!DC || !Points || Count < 3 || Count % 3 != 0) return 0;
    std::vector<TPoint> all{DC->State().CurrentPos};
    all.insert(all.end(), Points, Points + Count);
    DC->State().CurrentPos = Points[Count - 1];
    return PolyBezier(DC, all.data(), DWORD(all.size()));
}

// ---- closed figures ----

BOOL Polygon(HDC DC, const TPoint* Points, int Count) {
    if (!DC || !Points || Count < 2) return 0;
    int counts[1] = {Count};
    return PolyPolygon(DC, Points, counts, 1);
}

BOOL PolyPolygon(HDC DC, const TPoint* Points, const int* Counts, int Polygons) {
    if (!DC || !Points || !Counts || Polygons <= 0) return 0;
    if (auto* rec = RecorderOf(DC)) rec->PolyPolygon(Points, Counts, Polygons);
    if (Recording(DC)) {
        for (int i = 0; i < Polygons; Points += Counts[i], ++i) {
            std::vector<TPointF> pts;
            for (int k = 0; k < Counts[i]; ++k) pts.push_back(DevicePoint(DC, Points[k]));
            PathFigure(DC, pts, true);
        }
        return 1;
    }
    std::vector<std::vector<TPointF>> polys;
    std::vector<std::vector<TPoint>> outlines;
    for (int i = 0; i < Polygons; Points += Counts[i], ++i) {
        outlines.push_back(ToSurfacePoints(DC, Points, Counts[i]));
        std::vector<TPointF> p;
        for (TPoint q : outlines.back()) p.push_back({double(q.X), double(q.Y)});
        polys.push_back(std::move(p));
    }
    const TRect limit = ShapeLimit(DC, 0);
    PaintRegion(DC, PolygonShape(polys, DC->State().PolyFillMode, &limit),
                BrushInk(DC, DC->State().Brush, DC->State().ROP2));
    for (const auto& o : outlines) StrokePoints(DC, o, true);
    return 1;
}

BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Box(EMR_RECTANGLE, Left, Top, Right, Bottom);
    if (Recording(DC)) {
        TPointF a = DevicePoint(DC, {Left, Top}), b = DevicePoint(DC, {Right, Bottom});
        PathFigure(DC, {{a.X, a.Y}, {b.X, a.Y}, {b.X, b.Y}, {a.X, b.Y}}, true);
        return 1;
    }
    TRect box = OutlineBox(DC, Ordered(RectToSurface(DC, {Left, Top, Right, Bottom})));
    if (IsRectEmpty(box)) return 1;
    int w = PenIsNull(DC) ? 0 : PenWidth(DC);
    TInk brush = BrushInk(DC, DC->State().Brush, DC->State().ROP2);
    TRect inner = {box.Left + w, box.Top + w, box.Right - w, box.Bottom - w};
    const bool styled = w == 1 && !DashPattern(*DC->State().Pen, 1).empty();
    const TInk pen = w > 0 ? PenInk(DC) : TInk{};
    if (w > 0 && !styled && pen.Type == TInk::Solid && brush.Type == TInk::Solid && pen.Color == brush.Color &&
        pen.Rop == brush.Rop) {
        // Outline and inside alike (a cell's background, a band of a gradient): one fill.
        PaintRect(DC, box, brush);
        return 1;
    }
    PaintRect(DC, inner, brush);
    if (w == 0) return 1;
    if (styled) {
        // styled outline: four lines around the box, the pattern running on
        std::vector<TPoint> corners{{box.Left, box.Top}, {box.Right - 1, box.Top}, {box.Right - 1, box.Bottom - 1},
                                    {box.Left, box.Bottom - 1}};
        StrokePoints(DC, corners, true);
        return 1;
    }
    // The outline is the box less the inside: a band along the top and the bottom and
    // one down each side between them, none overlapping.
    const int innerTop = std::min(box.Top + w, box.Bottom), innerBottom = std::max(box.Bottom - w, innerTop);
    PaintRect(DC, {box.Left, box.Top, box.Right, innerTop}, pen);
    PaintRect(DC, {box.Left, innerBottom, box.Right, box.Bottom}, pen);
    const int innerLeft = std::min(box.Left + w, box.Right), innerRight = std::max(box.Right - w, innerLeft);
    PaintRect(DC, {box.Left, innerTop, innerLeft, innerBottom}, pen);
    PaintRect(DC, {innerRight, innerTop, box.Right, innerBottom}, pen);
    return 1;
}

BOOL RoundRect(HDC DC, int Left, int Top, int Right, int Bottom, int CornerW, int CornerH) {
    if (!DC) return 0;
    if (auto* rec = RecorderOf(DC)) rec->RoundRect(Left, Top, Right, Bottom, CornerW, CornerH);
    if (Recording(DC)) {
        TRect d = Ordered(RectToSurface(DC, {Left, Top, Right, Bottom}));
        OffsetRect(&d, -DC->Origin().X, -DC->Origin().Y);
        int cw = std::min(DC->ScaleX(CornerW), d.Width()), ch = std::min(DC->ScaleY(CornerH), d.Height());
        std::vector<TPointF> pts;
        auto corner = [&](double cx, double cy, double a0) {
            auto arc = FlattenArc({int(cx - cw / 2.0), int(cy - ch / 2.0), int(cx - cw / 2.0) + cw, int(cy - ch / 2.0) + ch},
                                  a0, Pi / 2);
            pts.insert(pts.end(), arc.begin(), arc.end());
        };
        corner(d.Right - cw / 2.0, d.Top + ch / 2.0, 0);
        corner(d.Left + cw / 2.0, d.Top + ch / 2.0, Pi / 2);
        corner(d.Left + cw / 2.0, d.Bottom - ch / 2.0, Pi);
        corner(d.Right - cw / 2.0, d.Bottom - ch / 2.0, 3 * Pi / 2);
        PathFigure(DC, pts, true);
        return 1;
    }
    TRect box = OutlineBox(DC, Ordered(RectToSurface(DC, {Left, Top, Right, Bottom})));
    std::optional<TRect> limit = ClosedShapeLimit(DC);
    PaintShape(DC, RoundRectShape(box.Left, box.Top, box.Right, box.Bottom, DC->ScaleX(CornerW), DC->ScaleY(CornerH),
                                  limit ? &*limit : nullptr));
    return 1;
}

BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Box(EMR_ELLIPSE, Left, Top, Right, Bottom);
    if (Recording(DC)) {
        TRect d = Ordered(RectToSurface(DC, {Left, Top, Right, Bottom}));
        OffsetRect(&d, -DC->Origin().X, -DC->Origin().Y);
        auto pts = FlattenArc(d, 0, 2 * Pi);
        pts.pop_back();
        PathFigure(DC, pts, true);
        return 1;
    }
    TRect box = OutlineBox(DC, Ordered(RectToSurface(DC, {Left, Top, Right, Bottom})));
    std::optional<TRect> limit = ClosedShapeLimit(DC);
    PaintShape(DC, EllipseShape(box.Left, box.Top, box.Right, box.Bottom, limit ? &*limit : nullptr));
    return 1;
}

BOOL Arc(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2) {
    if (auto* rec = RecorderOf(DC)) rec->ArcFigure(EMR_ARC, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
    return ArcFigure(DC, akArc, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
}

BOOL ArcTo(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2) {
    if (!DC) return 0;
    TRect box = Ordered(RectToSurface(DC, {Left, Top, Right, Bottom}));
    ArcGeometry g = ArcOf(DC, box, {X1, Y1}, {X2, Y2});
    bool cw = DC->State().ArcDirection == AD_CLOCKWISE;
    TPoint start = cw ? g.End : g.Start, end = cw ? g.Start : g.End;
    TPoint o = DC->Origin();
    TPoint ls = DC->DPtoLP({start.X - o.X, start.Y - o.Y}), le = DC->DPtoLP({end.X - o.X, end.Y - o.Y});
    LineTo(DC, ls.X, ls.Y);
    if (Recording(DC)) {
        double sweep = g.full ? 2 * Pi : std::fmod(g.a2 - g.a1 + 4 * Pi, 2 * Pi);
        TRect d = box;
        OffsetRect(&d, -o.X, -o.Y);
        auto pts = FlattenArc(d, cw ? g.a2 : g.a1, cw ? -sweep : sweep);
        auto& figs = PathOf(DC).Figures;
        if (figs.empty() || figs.back().Closed) figs.push_back({});
        figs.back().Points.insert(figs.back().Points.end(), pts.begin(), pts.end());
        // The figure ends where the current position now is, so that the next line or
        // arc of the path goes on with the same figure.
        figs.back().Points.push_back(DevicePoint(DC, le));
    } else {
        Arc(DC, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
    }
    DC->State().CurrentPos = le;
    return 1;
}

BOOL Pie(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2) {
    if (auto* rec = RecorderOf(DC)) rec->ArcFigure(EMR_PIE, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
    return ArcFigure(DC, akPie, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
}

BOOL Chord(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2) {
    if (auto* rec = RecorderOf(DC)) rec->ArcFigure(EMR_CHORD, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
    return ArcFigure(DC, akChord, Left, Top, Right, Bottom, X1, Y1, X2, Y2);
}

// ---- fills ----

HBRUSH GetSysColorBrush(int Index) {
    static HBRUSH brushes[SystemColorCount] = {};
    if (Index < 0 || Index >= SystemColorCount) return nullptr;
    if (!brushes[Index]) {
        brushes[Index] = CreateSolidBrush(GetSysColor(Index));
        GdiAddRef(brushes[Index]);  // never freed: DeleteObject only marks it
    }
    return brushes[Index];
}

int FillRect(HDC DC, const TRect* R, HBRUSH Brush) {
    if (!DC || !R || !ResolveBrush(Brush)) return 0;
    TRect r = RectToSurface(DC, *R);
    if (DC->State().MapMode != MM_TEXT) r = Ordered(r);
    if (auto* rec = RecorderOf(DC)) rec->SurfaceFill(TRegion(r), Brush);
    PaintRect(DC, r, BrushInk(DC, Brush, R2_COPYPEN));
    return 1;
}

int FillRectDeferred(HDC DC, const TRect* R, HBRUSH Brush) {
    if (!DC || !R || !ResolveBrush(Brush)) return 0;
    const TInk ink = BrushInk(DC, Brush, R2_COPYPEN);
    if (ink.Type != TInk::Solid || RecorderOf(DC) != nullptr || !DC->HasSurface()) return FillRect(DC, R, Brush);
    TRect r = RectToSurface(DC, *R);
    if (DC->State().MapMode != MM_TEXT) r = Ordered(r);
    // What FillRect would paint: R inside the clip, which covers a fill pending there.
    DC->CoverPendingFill(r, DC->ClipInSurface());
    DC->SetPendingFill(r, ink.Color);
    return 1;
}

int FillRects(HDC DC, const TRect* Rects, int Count, HBRUSH Brush) {
    if (!DC || !ResolveBrush(Brush) || Count < 0 || (Rects == nullptr && Count > 0)) return 0;
    std::vector<TRect> onSurface;
    onSurface.reserve(static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        TRect r = RectToSurface(DC, Rects[i]);
        if (DC->State().MapMode != MM_TEXT) r = Ordered(r);
        if (!IsRectEmpty(r)) onSurface.push_back(r);
    }
    const TRegion area = TRegion::FromRects(onSurface);
    if (auto* rec = RecorderOf(DC)) rec->SurfaceFill(area, Brush);
    PaintRegion(DC, area, BrushInk(DC, Brush, R2_COPYPEN));
    return 1;
}

int FillRectsInOrder(HDC DC, const TColorFill* Fills, int Count) {
    if (!DC || Count < 0 || (Fills == nullptr && Count > 0)) return 0;
    if (RecorderOf(DC) != nullptr || !DC->HasSurface()) {
        // Recorded as the fills they are, each in the context's own brush colour.
        const COLORREF saved = GetDCBrushColor(DC);
        for (int i = 0; i < Count; ++i) {
            SetDCBrushColor(DC, Fills[i].Color);
            FillRect(DC, &Fills[i].Rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
        SetDCBrushColor(DC, saved);
        return 1;
    }
    // The plain mapping moves every rectangle by the same offset.
    const bool plain = DC->State().MapMode == MM_TEXT;
    const TPoint offset = DC->ToSurface({0, 0});
    if (Count == 0) return 1;
    // Fills in a row mostly share a colour (a cell's lines): its ink is made once.
    COLORREF inked = Fills[0].Color;
    TInk ink = SolidInk(ColorRefToPixel(inked));
    // Inside a clip of one rectangle each fill is cut to it here.
    const TRegion& clip = DC->ClipInSurface();
    const bool oneRect = clip.Bands().size() == 1 && clip.Bands()[0].Spans.size() == 1;
    const TRect box = clip.Box();
    for (int i = 0; i < Count; ++i) {
        TRect r = Fills[i].Rect;
        if (plain)
            OffsetRect(&r, offset.X, offset.Y);
        else
            r = RectToSurface(DC, r);
        if (Fills[i].Color != inked) {
            inked = Fills[i].Color;
            ink = SolidInk(ColorRefToPixel(inked));
        }
        if (!oneRect) {
            PaintRect(DC, r, ink);
            continue;
        }
        if (!IntersectRect(r, r, box)) continue;
        DC->CoverPendingFill(r, clip);  // every pixel of r gets the colour
        PaintBlock(*DC->Surface(), r.Top, r.Bottom, r.Left, r.Right, ink);
    }
    return 1;
}

void MakePendingFill(HDC DC) {
    if (DC != nullptr) DC->Surface();
}

int FrameRect(HDC DC, const TRect* R, HBRUSH Brush) {
    if (!DC || !R || !ResolveBrush(Brush)) return 0;
    TRect r = RectToSurface(DC, *R);
    if (DC->State().MapMode != MM_TEXT) r = Ordered(r);
    if (IsRectEmpty(r)) return 1;
    TRegion frame = TRegion::Combine(TRegion(r), TRegion(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1)), RGN_DIFF);
    if (auto* rec = RecorderOf(DC)) rec->SurfaceFill(frame, Brush);
    PaintRegion(DC, frame, BrushInk(DC, Brush, R2_COPYPEN));
    return 1;
}

BOOL InvertRect(HDC DC, const TRect* R) {
    if (!DC || !R) return 0;
    const TRect r = Ordered(RectToSurface(DC, *R));
    if (auto* rec = RecorderOf(DC)) rec->SurfaceInvert(TRegion(r));
    PaintRect(DC, r, SolidInk(0, R2_NOT));
    return 1;
}

BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush) {
    if (!DC || !Rgn || !ResolveBrush(Brush)) return 0;
    const TRegion area = RegionToSurface(DC, Rgn->Region);
    if (auto* rec = RecorderOf(DC)) rec->SurfaceFill(area, Brush);
    PaintRegion(DC, area, BrushInk(DC, Brush, R2_COPYPEN));
    return 1;
}

BOOL PaintRgn(HDC DC, HRGN Rgn) {
    if (!DC || !Rgn) return 0;
    const TRegion area = RegionToSurface(DC, Rgn->Region);
    if (auto* rec = RecorderOf(DC)) rec->SurfacePaint(area);
    PaintRegion(DC, area, BrushInk(DC, DC->State().Brush, DC->State().ROP2));
    return 1;
}

BOOL InvertRgn(HDC DC, HRGN Rgn) {
    if (!DC || !Rgn) return 0;
    const TRegion area = RegionToSurface(DC, Rgn->Region);
    if (auto* rec = RecorderOf(DC)) rec->SurfaceInvert(area);
    PaintRegion(DC, area, SolidInk(0, R2_NOT));
    return 1;
}

BOOL FrameRgn(HDC DC, HRGN Rgn, HBRUSH Brush, int Width, int Height) {
    if (!DC || !Rgn || !ResolveBrush(Brush) || Width <= 0 || Height <= 0) return 0;
    // The frame is what the region loses when moved Width across and Height down or up.
    const TRegion& r = Rgn->Region;
    TRegion inner = r;
    for (auto [dx, dy] : {std::pair{Width, 0}, {-Width, 0}, {0, Height}, {0, -Height}}) {
        TRegion s = r;
        s.Offset(dx, dy);
        inner = TRegion::Combine(inner, s, RGN_AND);
    }
    const TRegion frame = RegionToSurface(DC, TRegion::Combine(r, inner, RGN_DIFF));
    if (auto* rec = RecorderOf(DC)) rec->SurfaceFill(frame, Brush);
    PaintRegion(DC, frame, BrushInk(DC, Brush, R2_COPYPEN));
    return 1;
}

BOOL DrawFocusRect(HDC DC, const TRect* R) {
    if (!DC || !R) return 0;
    TRect r = Ordered(RectToSurface(DC, *R));
    if (IsRectEmpty(r)) return 1;
    TInk invert = SolidInk(0xFFFFFF, R2_XORPEN);
    TMetafileRecorder* rec = RecorderOf(DC);
    std::vector<TRect> dots;   // what a recording inverts
    // Inside a clip of one rectangle the dots are inverted on the pixels straight away.
    TPixelSurface* surface = rec == nullptr ? DC->Surface() : nullptr;
    TRect box{};
    const bool direct = surface != nullptr && DC->ClipInSurface().Type() == SIMPLEREGION;
    if (direct) box = DC->ClipInSurface().Box();
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) != 0) return;
        if (direct) {
            if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) {
                std::uint32_t& d = surface->At(x, y);
                d = (d ^ 0x00FFFFFFu) | 0xFF000000u;
            }
            return;
        }
        PlotPixel(DC, x, y, invert);
        if (rec) dots.push_back(Rect(x, y, x + 1, y + 1));
    };
    for (int x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
    }
    if (rec) rec->SurfaceInvert(TRegion::FromRects(dots));
    return 1;
}

// ---- pixels ----

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
    if (!DC || !DC->Surface()) return CLR_INVALID;
    if (auto* rec = RecorderOf(DC)) rec->SetPixel(X, Y, Color);
    TPoint p = DC->PixelToSurface({X, Y});
    if (!DC->ClipInSurface().Contains(p.X, p.Y)) return CLR_INVALID;
    DC->Surface()->At(p.X, p.Y) = ColorRefToPixel(Color);
    return PixelToColorRef(ColorRefToPixel(Color));
}

BOOL SetPixelV(HDC DC, int X, int Y, COLORREF Color) { return SetPixel(DC, X, Y, Color) != CLR_INVALID; }

COLORREF GetPixel(HDC DC, int X, int Y) {
    if (!DC || !DC->Surface()) return CLR_INVALID;
    TPoint p = DC->PixelToSurface({X, Y});
    if (!DC->ClipInSurface().Contains(p.X, p.Y)) return CLR_INVALID;
    return PixelToColorRef(DC->Surface()->At(p.X, p.Y));
}

BOOL FloodFill(HDC DC, int X, int Y, COLORREF Border) { return ExtFloodFill(DC, X, Y, Border, FLOODFILLBORDER); }

BOOL ExtFloodFill(HDC DC, int X, int Y, COLORREF Color, unsigned Type) {
    if (!DC || !DC->Surface()) return 0;
    if (auto* rec = RecorderOf(DC)) rec->FloodFill(X, Y, Color, Type);
    TPoint p = DC->PixelToSurface({X, Y});
    if (!DC->ClipInSurface().Contains(p.X, p.Y)) return 0;
    std::uint32_t key = ColorRefToPixel(Color) & 0xFFFFFF;
    auto inside = [&](std::uint32_t px) {
        bool same = (px & 0xFFFFFF) == key;
        return Type == FLOODFILLSURFACE ? same : !same;
    };
    if (!inside(DC->Surface()->At(p.X, p.Y))) return 0;
    TRegion area = FloodRegion(DC, p.X, p.Y, inside);
    PaintRegion(DC, area, BrushInk(DC, DC->State().Brush, DC->State().ROP2));
    return 1;
}

// ---- paths ----

BOOL BeginPath(HDC DC) {
    if (!DC) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_BEGINPATH);
    PathOf(DC) = {};
    PathOf(DC).Recording = true;
    return 1;
}

BOOL EndPath(HDC DC) {
    if (!DC || !Recording(DC)) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_ENDPATH);
    PathOf(DC).Recording = false;
    PathOf(DC).Complete = true;
    return 1;
}

BOOL AbortPath(HDC DC) {
    if (!DC) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_ABORTPATH);
    DiscardPath(DC);
    return 1;
}

BOOL CloseFigure(HDC DC) {
    if (!DC || !Recording(DC) || PathOf(DC).Figures.empty()) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_CLOSEFIGURE);
    PathOf(DC).Figures.back().Closed = true;
    return 1;
}

BOOL FlattenPath(HDC DC) { return DC && TakeCompletePath(DC); }  // figures are kept flat already

BOOL StrokePath(HDC DC) {
    if (!DC || !TakeCompletePath(DC)) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_STROKEPATH);
    StrokeFigures(DC);
    DiscardPath(DC);
    return 1;
}

BOOL FillPath(HDC DC) {
    if (!DC || !TakeCompletePath(DC)) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_FILLPATH);
    PaintRegion(DC, PathRegion(DC), BrushInk(DC, DC->State().Brush, DC->State().ROP2));
    DiscardPath(DC);
    return 1;
}

BOOL StrokeAndFillPath(HDC DC) {
    if (!DC || !TakeCompletePath(DC)) return 0;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_STROKEANDFILLPATH);
    PaintRegion(DC, PathRegion(DC), BrushInk(DC, DC->State().Brush, DC->State().ROP2));
    // The outline of a filled path closes every figure, as the fill does.
    for (auto& figure : PathOf(DC).Figures) figure.Closed = true;
    StrokeFigures(DC);
    DiscardPath(DC);
    return 1;
}

BOOL SelectClipPath(HDC DC, int Mode) {
    if (!DC || !TakeCompletePath(DC)) return 0;
    // A recording keeps the clip this makes as a clip of its own; the path is dropped.
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_ABORTPATH);
    auto* rgn = new TRegionObject;
    rgn->Region = PathRegion(DC);
    rgn->Region.Offset(-DC->Origin().X, -DC->Origin().Y);
    DiscardPath(DC);
    int r = ExtSelectClipRgn(DC, rgn, Mode);
    delete rgn;
    return r != RGN_ERROR;
}

namespace {

// Figures of a widened path all run the same way round (negative signed area, in
// y-down coordinates), so that under the winding rule their union is filled.
void AddOriented(std::vector<TDCPath::Figure>& Out, std::vector<TPointF> Points) {
    double area = 0;
    for (size_t i = 0; i < Points.size(); ++i) {
        const TPointF& a = Points[i];
        const TPointF& b = Points[(i + 1) % Points.size()];
        area += a.X * b.Y - b.X * a.Y;
    }
    if (area > 0) std::reverse(Points.begin(), Points.end());
    if (area != 0) Out.push_back({std::move(Points), true});
}

void AddDisc(std::vector<TDCPath::Figure>& Out, TPointF C, double R) {
    const int n = std::max(12, static_cast<int>(std::ceil(2 * Pi * R / 1.5)));
    std::vector<TPointF> pts;
    for (int k = 0; k < n; ++k) pts.push_back({C.X + R * std::cos(2 * Pi * k / n), C.Y + R * std::sin(2 * Pi * k / n)});
    AddOriented(Out, std::move(pts));
}

// The side offset of a segment: half the pen width along its left normal.
TPointF SideOf(TPointF a, TPointF b, double h) {
    double len = std::hypot(b.X - a.X, b.Y - a.Y);
    return {-(b.Y - a.Y) / len * h, (b.X - a.X) / len * h};
}

}  // namespace

BOOL WidenPath(HDC DC) {
    if (!DC || !TakeCompletePath(DC)) return 0;
    HPEN pen = DC->State().Pen;
    const double h = PenWidth(DC) / 2.0;
    DWORD cap = PS_ENDCAP_ROUND, join = PS_JOIN_ROUND;
    if (pen != nullptr && pen->Extended) {
        cap = pen->Style & PS_ENDCAP_MASK;
        join = pen->Style & PS_JOIN_MASK;
    }
    std::vector<TDCPath::Figure> out;
    for (const auto& f : PathOf(DC).Figures) {
        // The pen runs along the centres of the pixels the figure's points name.
        std::vector<TPointF> pts;
        for (TPointF p : f.Points)
            if (pts.empty() || p.X + 0.5 != pts.back().X || p.Y + 0.5 != pts.back().Y) pts.push_back({p.X + 0.5, p.Y + 0.5});
        const bool closed = f.Closed && pts.size() > 2;
        if (closed && pts.front().X == pts.back().X && pts.front().Y == pts.back().Y) pts.pop_back();
        if (pts.size() == 1) {
            if (cap == PS_ENDCAP_ROUND) AddDisc(out, pts[0], h);
            else if (cap == PS_ENDCAP_SQUARE)
                AddOriented(out, {{pts[0].X - h, pts[0].Y - h}, {pts[0].X + h, pts[0].Y - h},
                                  {pts[0].X + h, pts[0].Y + h}, {pts[0].X - h, pts[0].Y + h}});
            continue;
        }
        const size_t n = pts.size(), segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            TPointF a = pts[i], b = pts[(i + 1) % n];
            TPointF side = SideOf(a, b, h);
            if (!closed && cap == PS_ENDCAP_SQUARE) {
                // The ends reach half the pen's width beyond the first and last points.
                TPointF along{side.Y, -side.X};
                if (i == 0) a = {a.X - along.X, a.Y - along.Y};
                if (i == segments - 1) b = {b.X + along.X, b.Y + along.Y};
            }
            AddOriented(out, {{a.X + side.X, a.Y + side.Y}, {b.X + side.X, b.Y + side.Y},
                              {b.X - side.X, b.Y - side.Y}, {a.X - side.X, a.Y - side.Y}});
        }
        // Joins at the inner points (every point of a closed figure), round caps at the ends.
        for (size_t i = 0; i < n; ++i) {
            const bool end = !closed && (i == 0 || i == n - 1);
            if (end) {
                if (cap == PS_ENDCAP_ROUND) AddDisc(out, pts[i], h);
                continue;
            }
            if (join == PS_JOIN_ROUND) {
                AddDisc(out, pts[i], h);
                continue;
            }
            // Bevel (and mitre, drawn as a bevel): the triangles between the two segments' sides.
            TPointF v = pts[i], prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
            TPointF s1 = SideOf(prev, v, h), s2 = SideOf(v, next, h);
            AddOriented(out, {v, {v.X + s1.X, v.Y + s1.Y}, {v.X + s2.X, v.Y + s2.Y}});
            AddOriented(out, {v, {v.X - s1.X, v.Y - s1.Y}, {v.X - s2.X, v.Y - s2.Y}});
        }
    }
    TDCPath& path = PathOf(DC);
    path.Figures = std::move(out);
    path.Winding = true;
    return 1;
}

HRGN PathToRegion(HDC DC) {
    if (!DC || !TakeCompletePath(DC)) return nullptr;
    if (auto* rec = RecorderOf(DC)) rec->Path(EMR_ABORTPATH);
    auto* rgn = new TRegionObject;
    rgn->Region = PathRegion(DC);
    rgn->Region.Offset(-DC->Origin().X, -DC->Origin().Y);
    DiscardPath(DC);
    return rgn;
}

void AddPathFigure(HDC DC, const std::vector<TPointF>& Points, bool Closed) {
    if (DC && Recording(DC)) PathFigure(DC, Points, Closed);
}
