// Polygons drawn one after another, each in its own colour (PolygonsInOrder): the bands
// of a 3-D chart's ribbons, filled and outlined straight into the surface.
#include <algorithm>
#include <cmath>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/Raster.h"

using namespace raster;

namespace {

// A clip of one span a row (a rectangle, or the convex figure a 3-D chart clips its
// series to), row by row from Top: an empty span where a row has none.
struct TRowClip {
    int Top = 0;
    std::vector<TSpan> Rows;
    TRect Box;

    bool Contains(int x, int y) const {
        const unsigned row = unsigned(y - Top);
        return row < Rows.size() && x >= Rows[row].X0 && x < Rows[row].X1;
    }
};

bool ClipRowByRow(const TRegion& Clip, TRowClip& Out) {
    const auto& bands = Clip.Bands();
    if (bands.empty()) return false;
    for (const TRegion::Band& b : bands)
        if (b.Spans.size() != 1) return false;
    Out.Top = bands.front().Top;
    Out.Box = Clip.Box();
    Out.Rows.assign(size_t(bands.back().Bottom - Out.Top), TSpan{});
    for (const TRegion::Band& b : bands)
        std::fill(Out.Rows.begin() + (b.Top - Out.Top), Out.Rows.begin() + (b.Bottom - Out.Top), b.Spans[0]);
    return true;
}

// A span of a row [X0, X1) inside a polygon, cut to the clip, painted.
inline void FillClippedSpan(TPixelSurface& S, int y, int x0, int x1, const TSpan& Row, bool Copy, const TInk& Ink) {
    x0 = std::max(x0, Row.X0);
    x1 = std::min(x1, Row.X1);
    if (x1 <= x0) return;
    if (Copy) std::fill(S.Row(y) + x0, S.Row(y) + x1, Ink.Color);
    else PaintSpan(S, y, x0, x1, Ink);
}

// Where an edge between whole pixel corners crosses the centres' rows, as the first pixel
// whose centre lies right of it: ceil(x - 0.5), stepped row by row in whole numbers. An
// edge from (X0, Y0) down to (X1, Y1) crosses row y at x - 0.5 = N / D with
// N = (2 X0 - 1) DY + (2 (y - Y0) + 1) DX and D = 2 DY, N growing by 2 DX a row; the
// pixel is Q = ceil(N / D), kept with R = Q D - N in [0, D).
struct TEdgeStep {
    int Top, Bottom, Dir;
    std::int64_t Q, R, StepQ, StepR, D;

    static std::int64_t CeilDiv(std::int64_t N, std::int64_t D) { return N >= 0 ? (N + D - 1) / D : -((-N) / D); }
    void Start(TPoint A, TPoint B, int Direction) {
        Top = A.Y;
        Bottom = B.Y;
        Dir = Direction;
        const std::int64_t dx = std::int64_t(B.X) - A.X, dy = std::int64_t(B.Y) - A.Y;
        D = 2 * dy;
        if (dx == 0) {
            // Upright: every row's crossing is the first pixel right of the edge, X.
            Q = A.X;
            R = dy;
            StepQ = StepR = 0;
            return;
        }
        const std::int64_t n = (2 * std::int64_t(A.X) - 1) * dy + dx;
        Q = CeilDiv(n, D);
        R = Q * D - n;
        StepQ = CeilDiv(2 * dx, D);
        StepR = StepQ * D - 2 * dx;
    }
    void Next() {
        Q += StepQ;
        R += StepR;
        if (R >= D) {
            R -= D;
            --Q;
        }
    }
};

// A polygon whose two sides from its top corner down to its bottom one both run down
// (every convex one, and so every band of a 3-D chart's ribbon) crosses each row once on
// either side: the span between the two crossings, which either fill mode fills, with no
// crossings to sort. False, with nothing painted, for one that turns back up.
bool FillMonotonePolygonStepped(TPixelSurface& S, const TPoint* P, int N, const TRowClip& Clip, const TInk& Ink) {
    int top = 0, bottom = 0;
    for (int i = 1; i < N; ++i) {
        if (P[i].Y < P[top].Y) top = i;
        if (P[i].Y > P[bottom].Y) bottom = i;
    }
    TEdgeStep sides[2][4];
    int edges[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const int step = side == 0 ? 1 : N - 1;
        for (int i = top; i != bottom; i = (i + step) % N) {
            const TPoint p = P[i], q = P[(i + step) % N];
            if (q.Y < p.Y) return false;
            if (q.Y > p.Y) sides[side][edges[side]++].Start(p, q, 1);
        }
    }
    const int first = std::max(P[top].Y, Clip.Top), last = std::min(P[bottom].Y, Clip.Top + int(Clip.Rows.size()));
    for (int side = 0; side < 2; ++side)
        for (int e = 0; e < edges[side]; ++e)
            for (int y = sides[side][e].Top; y < std::min(first, sides[side][e].Bottom); ++y) sides[side][e].Next();
    const bool copy = Ink.Type == TInk::Solid && Ink.Rop == R2_COPYPEN;
    int at[2] = {0, 0};
    for (int y = first; y < last;) {
        // The sides' edges follow one another down: each row lies in one edge of each,
        // walked together to where either ends.
        while (sides[0][at[0]].Bottom <= y) ++at[0];
        while (sides[1][at[1]].Bottom <= y) ++at[1];
        TEdgeStep left = sides[0][at[0]], right = sides[1][at[1]];
        const int until = std::min({left.Bottom, right.Bottom, last});
        for (; y < until; ++y) {
            const std::int64_t x0 = std::min(left.Q, right.Q), x1 = std::max(left.Q, right.Q);
            left.Next();
            right.Next();
            const TSpan& span = Clip.Rows[size_t(y - Clip.Top)];
            if (span.X1 > span.X0) FillClippedSpan(S, y, int(x0), int(x1), span, copy, Ink);
        }
        sides[0][at[0]] = left;
        sides[1][at[1]] = right;
    }
    return true;
}

// FillSmallPolygon for corners well within the 32-bit range: the crossings found in whole
// numbers, the same pixels. A crossing's x - 0.5 is a fraction of denominator 2 DY, so
// one that is not a whole number lies at least 1 / (2 DY) from one, far beyond the
// rounding of the crossings in doubles; the spans between crossings that share their
// first pixel are empty in either order.
void FillSmallPolygonStepped(TPixelSurface& S, const TPoint* P, int N, int FillMode, const TRowClip& Clip,
                             const TInk& Ink) {
    TEdgeStep edges[4];
    int count = 0, top = P[0].Y, bottom = P[0].Y;
    for (int i = 0; i < N; ++i) {
        const TPoint p = P[i], q = P[(i + 1) % N];
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
        if (p.Y == q.Y) continue;
        if (p.Y < q.Y) edges[count++].Start(p, q, 1);
        else edges[count++].Start(q, p, -1);
    }
    if (count == 0) return;
    // The rows whose centres lie inside: from the top corner's row to the one above the bottom's.
    const int first = std::max(top, Clip.Top), last = std::min(bottom, Clip.Top + int(Clip.Rows.size()));
    for (int e = 0; e < count; ++e)
        for (int y = edges[e].Top; y < std::min(first, edges[e].Bottom); ++y) edges[e].Next();
    const bool copy = Ink.Type == TInk::Solid && Ink.Rop == R2_COPYPEN;
    std::pair<std::int64_t, int> xs[4];
    for (int y = first; y < last; ++y) {
        const TSpan& row = Clip.Rows[size_t(y - Clip.Top)];
        int n = 0;
        for (int e = 0; e < count; ++e) {
            TEdgeStep& g = edges[e];
            if (y < g.Top || y >= g.Bottom) continue;
            const std::pair<std::int64_t, int> c{g.Q, g.Dir};
            g.Next();
            int k = n++;
            for (; k > 0 && c < xs[k - 1]; --k) xs[k] = xs[k - 1];
            xs[k] = c;
        }
        if (row.X1 <= row.X0) continue;
        int wind = 0;
        for (int i = 0; i + 1 < n; ++i) {
            wind += xs[i].second;
            const bool inside = FillMode == WINDING ? wind != 0 : (i % 2) == 0;
            if (inside) FillClippedSpan(S, y, int(xs[i].first), int(xs[i + 1].first), row, copy, Ink);
        }
    }
}

// The row spans of a polygon of up to four corners (surface pixels), as PolygonShape
// makes them, cut to the clip and painted straight into the surface: the same crossings
// of the pixel centres' rows, no region.
void FillSmallPolygon(TPixelSurface& S, const TPoint* P, int N, int FillMode, const TRowClip& Clip, const TInk& Ink) {
    constexpr int Near = 1 << 24;
    bool near = true;
    for (int i = 0; i < N; ++i) near = near && std::abs(P[i].X) < Near && std::abs(P[i].Y) < Near;
    if (near) {
        if (!FillMonotonePolygonStepped(S, P, N, Clip, Ink)) FillSmallPolygonStepped(S, P, N, FillMode, Clip, Ink);
        return;
    }
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    Edge edges[4];
    int count = 0;
    double ymin = 1e18, ymax = -1e18;
    for (int i = 0; i < N; ++i) {
        const TPointF p{double(P[i].X), double(P[i].Y)}, q{double(P[(i + 1) % N].X), double(P[(i + 1) % N].Y)};
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
        if (p.Y == q.Y) continue;
        if (p.Y < q.Y) edges[count++] = {p.X, p.Y, q.X, q.Y, 1};
        else edges[count++] = {q.X, q.Y, p.X, p.Y, -1};
    }
    if (count == 0) return;
    const int top = std::max(int(std::ceil(ymin - 0.5)), Clip.Top);
    const int bottom = std::min(int(std::ceil(ymax - 0.5)), Clip.Top + int(Clip.Rows.size()));
    const bool copy = Ink.Type == TInk::Solid && Ink.Rop == R2_COPYPEN;
    std::pair<double, int> xs[4];
    for (int y = top; y < bottom; ++y) {
        const TSpan& row = Clip.Rows[size_t(y - Clip.Top)];
        if (row.X1 <= row.X0) continue;
        const double yc = y + 0.5;
        int n = 0;
        for (int e = 0; e < count; ++e) {
            const Edge& g = edges[e];
            if (yc < g.y0 || yc >= g.y1) continue;
            // Put in order as they come: the crossings PolygonShape sorts.
            const std::pair<double, int> c{g.x0 + (yc - g.y0) * (g.x1 - g.x0) / (g.y1 - g.y0), g.dir};
            int k = n++;
            for (; k > 0 && c < xs[k - 1]; --k) xs[k] = xs[k - 1];
            xs[k] = c;
        }
        int wind = 0;
        for (int i = 0; i + 1 < n; ++i) {
            wind += xs[i].second;
            const bool inside = FillMode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!inside) continue;
            const int x0 = std::max(int(std::ceil(xs[i].first - 0.5)), row.X0);
            const int x1 = std::min(int(std::ceil(xs[i + 1].first - 0.5)), row.X1);
            if (x1 <= x0) continue;
            if (copy) std::fill(S.Row(y) + x0, S.Row(y) + x1, Ink.Color);
            else PaintSpan(S, y, x0, x1, Ink);
        }
    }
}

// The one-pixel line from a to b without b, styled in one colour copied (Pixel), its gaps
// left as they are (Gap null) or in one colour: the walk ThinLine makes, each pixel
// painted where the clip holds it.
void ClippedThinLine(TPixelSurface& S, TPoint a, TPoint b, std::uint32_t Pixel, const std::uint32_t* Gap,
                     DashWalker& Dash, const TRowClip& Clip) {
    const int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    const int steps = std::max(dx, dy);
    int x = a.X, y = a.Y, err = dx - dy;
    for (int k = 0; k < steps; ++k) {
        if (Clip.Contains(x, y)) {
            if (Dash.Dash()) S.At(x, y) = Pixel;
            else if (Gap != nullptr) S.At(x, y) = *Gap;
        }
        Dash.Step();
        const int e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
    }
}

}  // namespace

int PolygonsInOrder(HDC DC, const TColorQuad* Quads, int Count) {
    if (!DC || Count < 0 || (Quads == nullptr && Count > 0)) return 0;
    if (Count == 0) return 1;
    const bool thin = PenIsNull(DC) || PenWidth(DC) <= 1;
    TRowClip clip;
    if (RecorderOf(DC) != nullptr || DC->State().Path.Recording || !DC->HasSurface() || !thin ||
        !ClipRowByRow(DC->ClipInSurface(), clip)) {
        // Recorded or drawn as the polygons they are, each in the context's own brush.
        const COLORREF saved = GetDCBrushColor(DC), back = GetBkColor(DC);
        HGDIOBJ brush = SelectObject(DC, GetStockObject(DC_BRUSH));
        for (int i = 0; i < Count; ++i) {
            SetDCBrushColor(DC, Quads[i].Color);
            SetBkColor(DC, Quads[i].Color);
            Polygon(DC, Quads[i].Corners, 4);
        }
        SelectObject(DC, brush);
        SetDCBrushColor(DC, saved);
        SetBkColor(DC, back);
        return 1;
    }
    TPixelSurface& surface = *DC->Surface();
    const int rop = DC->State().ROP2, fillMode = DC->State().PolyFillMode;
    // The pen's ink and pattern are made once; each outline starts the pattern anew, as
    // a Polygon call of its own does.
    const bool outlined = !PenIsNull(DC);
    TInk ink, gap;
    DashWalker dash;
    if (outlined) {
        ink = PenInk(DC);
        gap = ink;
        // An opaque background takes each polygon's colour below.
        if (DC->State().BkMode != OPAQUE) gap.Type = TInk::Nothing;
        dash.Pattern = DashPattern(*DC->State().Pen, 1);
    }
    const bool plainPen = ink.Type == TInk::Solid && ink.Rop == R2_COPYPEN &&
                          (gap.Type == TInk::Nothing || (gap.Type == TInk::Solid && gap.Rop == R2_COPYPEN));
    const std::uint32_t pixel = ink.Color | 0xFF000000u;
    std::uint32_t gapPixel = 0;
    const std::uint32_t* gapInk = gap.Type == TInk::Nothing ? nullptr : &gapPixel;
    const TRect& box = clip.Box;
    auto inside = [&box](TPoint p) { return p.X >= box.Left && p.X < box.Right && p.Y >= box.Top && p.Y < box.Bottom; };
    COLORREF inked = Quads[0].Color;
    TInk fill = SolidInk(ColorRefToPixel(inked), rop);
    // The plain mapping moves every corner by the same offset.
    const bool plainMapping = DC->State().MapMode == MM_TEXT;
    const TPoint offset = DC->ToSurface({0, 0});
    for (int i = 0; i < Count; ++i) {
        TPoint p[4];
        for (int k = 0; k < 4; ++k) {
            const TPoint c = Quads[i].Corners[k];
            p[k] = plainMapping ? TPoint{c.X + offset.X, c.Y + offset.Y} : DC->ToSurface(c);
        }
        if (Quads[i].Color != inked) {
            inked = Quads[i].Color;
            fill = SolidInk(ColorRefToPixel(inked), rop);
        }
        gap.Color = ColorRefToPixel(inked);
        gapPixel = gap.Color | 0xFF000000u;
        // A band wholly outside the clip's box leaves every pixel as it is.
        const int left = std::min({p[0].X, p[1].X, p[2].X, p[3].X}), right = std::max({p[0].X, p[1].X, p[2].X, p[3].X});
        const int top = std::min({p[0].Y, p[1].Y, p[2].Y, p[3].Y}), bottom = std::max({p[0].Y, p[1].Y, p[2].Y, p[3].Y});
        if (right < box.Left || left >= box.Right || bottom < box.Top || top >= box.Bottom) continue;
        FillSmallPolygon(surface, p, 4, fillMode, clip, fill);
        if (!outlined) continue;
        // A band whose every row lies inside the clip's span of that row is outlined
        // without a test a pixel.
        bool inClip = plainPen && top >= clip.Top && bottom < clip.Top + int(clip.Rows.size());
        for (int y = top; inClip && y <= bottom; ++y) {
            const TSpan& row = clip.Rows[size_t(y - clip.Top)];
            inClip = row.X0 <= left && right < row.X1;
        }
        dash.Start();
        for (int k = 0; k < 4; ++k) {
            // A line reaching out of the clip's box is walked only where it is inside.
            const TPoint from = p[k], to = p[(k + 1) % 4];
            if (inClip) ThinLineInside(surface, from, to, pixel, gapInk, dash);
            else if (plainPen && inside(from) && inside(to)) ClippedThinLine(surface, from, to, pixel, gapInk, dash, clip);
            else ThinLine(DC, from, to, ink, gap, dash);
        }
    }
    return 1;
}
