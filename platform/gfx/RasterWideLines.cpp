// Solid wide lines in copy mode, painted row by row straight into the surface.
//
// A wide line is the union of its segments, each a rectangle along the segment with the
// pen's end caps. Painting a pixel twice in one colour changes nothing, so each piece is
// painted as it is worked out: no region per segment and no memory taken per segment.
// Every piece is worked out with the very arithmetic the region-building stroke uses
// (PolygonShape for the rectangle, EllipseShape for a round cap), so both draw the same
// pixels.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/Raster.h"

namespace raster {

bool& WideLinesAsSpans() {
    static bool on = true;
    return on;
}

namespace {

// Paints row spans of the figure (limit-clipped, in the coordinates the figure is
// worked out in) onto the surface, inside the clip; on a mirrored layout the figure was
// worked out turned about the limit's middle and each span is turned back.
class TSpanPainter {
public:
    TSpanPainter(TPixelSurface& S, const TRegion& Clip, const TRect& Limit, bool Mirror, std::uint32_t Color)
        : FSurface(S), FClip(Clip), FSimple(Clip.Type() == SIMPLEREGION), FMirror(Mirror),
          FTurn(Limit.Left + Limit.Right), FColor(Color) {}

    [[gnu::always_inline]] void operator()(int y, int x0, int x1) const {
        if (x1 <= x0) return;
        if (FMirror) {
            const int t = FTurn - x1;
            x1 = FTurn - x0;
            x0 = t;
        }
        if (FSimple) {
            // The limit is the clip's box: the span is inside the clip already.
            std::uint32_t* to = FSurface.Row(y) + x0;
            const int n = x1 - x0;
            // The few pixels across a pen's width, written here rather than in a call.
            if (n <= kWideSpanPenMax) {
                for (int i = 0; i < n; ++i) to[i] = FColor;
                return;
            }
            FillPixels(to, static_cast<size_t>(n), FColor);
            return;
        }
        Clipped(y, x0, x1);
    }

private:
    [[gnu::noinline]] void Clipped(int y, int x0, int x1) const {
        std::uint32_t* row = FSurface.Row(y);
        FClip.ClipSpan(y, x0, x1, [&](int a, int e) { FillPixels(row + a, static_cast<size_t>(e - a), FColor); });
    }

    TPixelSurface& FSurface;
    const TRegion& FClip;
    bool FSimple;
    bool FMirror;
    int FTurn;
    std::uint32_t FColor;
};

// The spans of a w x w disc as EllipseShape makes it, relative to its box's corner.
struct TDisc {
    TSpan Rows[kWideSpanPenMax];
    bool Filled[kWideSpanPenMax] = {};
    // Of odd width, centred on its middle row, and every row inside the row next to it
    // towards the middle: a disc centred anywhere along an upright segment then adds
    // nothing to the segment's box and the discs at its two ends.
    bool Nested = false;
};

// Whether the disc is as TDisc::Nested says.
bool IsNested(const TDisc& Disc, int w) {
    if (w % 2 == 0) return false;
    const int middle = w / 2;
    if (!Disc.Filled[middle] || Disc.Rows[middle].X0 < 0 || Disc.Rows[middle].X1 > w) return false;
    for (int i = 1; i <= middle; ++i)
        for (const int y : {middle - i, middle + i}) {
            const int inner = y < middle ? y + 1 : y - 1;
            if (!Disc.Filled[y]) continue;
            if (!Disc.Filled[inner] || Disc.Rows[y].X0 < Disc.Rows[inner].X0 || Disc.Rows[y].X1 > Disc.Rows[inner].X1)
                return false;
        }
    return true;
}

// The discs of every width the span painting takes, worked out once.
const TDisc& DiscOf(int w) {
    static const auto discs = [] {
        std::array<TDisc, kWideSpanPenMax + 1> out{};
        for (int d = 1; d <= kWideSpanPenMax; ++d) {
            const TRegion shape = EllipseShape(0, 0, d, d);
            for (const TRegion::Band& b : shape.Bands())
                for (int y = std::max(0, b.Top); y < std::min(d, b.Bottom); ++y)
                    if (!b.Spans.empty()) {
                        out[d].Rows[y] = {b.Spans.front().X0, b.Spans.back().X1};
                        out[d].Filled[y] = true;
                    }
            out[d].Nested = IsNested(out[d], d);
        }
        return out;
    }();
    return discs[w];
}

// The length of a segment, as std::hypot gives it; the short ones the dense lines are
// made of from a table worked out with it once.
double SegmentLength(long long dx, long long dy, double fdx, double fdy) {
    constexpr int Known = 32;
    static const auto lengths = [] {
        std::array<double, Known * Known> out{};
        for (int i = 0; i < Known; ++i)
            for (int k = 0; k < Known; ++k) out[size_t(i * Known + k)] = std::hypot(double(i), double(k));
        return out;
    }();
    const unsigned long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (ax < Known && ay < Known) return lengths[ax * Known + ay];
    return std::hypot(fdx, fdy);
}

// The rectangle along the segment from a to b (a pen w = 2 h wide, grown by ext at both
// ends), as the region stroke works it out.
void QuadOf(TPointF a, TPointF b, double len, double h, double ext, TPointF (&quad)[4]) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double ux = dx / len, uy = dy / len, nx = -uy * h, ny = ux * h;
    const TPointF a2{a.X + 0.5 - ux * ext, a.Y + 0.5 - uy * ext}, b2{b.X + 0.5 + ux * ext, b.Y + 0.5 + uy * ext};
    quad[0] = {a2.X + nx, a2.Y + ny};
    quad[1] = {b2.X + nx, b2.Y + ny};
    quad[2] = {b2.X - nx, b2.Y - ny};
    quad[3] = {a2.X - nx, a2.Y - ny};
}

// A quad's sloping edges, each from its upper end to its lower one.
struct TQuadEdges {
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
        // Where the edge crosses the middle of row y: along an upright edge that is x0
        // itself, with no division.
        double At(double yc) const { return x0 == x1 ? x0 : x0 + (yc - y0) * (x1 - x0) / (y1 - y0); }
    };
    Edge edges[4];
    int count = 0;
    double ymin = 1e18, ymax = -1e18;

    explicit TQuadEdges(const TPointF (&v)[4]) {
        for (int i = 0; i < 4; ++i) {
            const TPointF p = v[i], q = v[(i + 1) % 4];
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
            if (p.Y == q.Y) continue;
            if (p.Y < q.Y) edges[count++] = {p.X, p.Y, q.X, q.Y, 1};
            else edges[count++] = {q.X, q.Y, p.X, p.Y, -1};
        }
    }
};

// The rows of a short slanting segment's rectangle, worked out once for its step and
// the pen, relative to the pixel it starts from. A stamp is kept only where every
// rounding in it (which rows, where each row starts and ends) lies clear of its edge by
// far more than the arithmetic can drift between positions on a surface: placed
// anywhere there, it gives the pixels the rectangle worked out in place gives.
constexpr int kStampRun = 2, kStampRise = 24;
constexpr int kStampRows = kStampRise + kWideSpanPenMax + 2;
// The positions (start and end, either way) a stamp may be placed at.
constexpr int kStampReach = 1 << 16;
struct TStamp {
    // A row whose end falls on a rounding edge (where a cap's side crosses the row through
    // an end point's centre, say) is worked out in place: the edges it runs between and
    // which of its ends.
    struct TOpenRow {
        std::uint8_t Row, Left, Right;
        bool LeftOpen, RightOpen;
    };
    signed char State = 0;  // 0 not worked out yet, 1 kept, -1 not to be used
    signed char Rows = 0;
    signed char OpenRows = 0;
    int Top = 0;
    TSpan Spans[kStampRows];
    TOpenRow Open[2];
};
struct TStampTable {
    TStamp Stamps[2 * kStampRun + 1][2 * kStampRise + 1];
};

// Works out the stamp of the step (dx, dy) from the quad placed at the pixel (0, 0).
void MakeStamp(TStamp& S, const TPointF (&v)[4]) {
    constexpr double Clear = 1e-6;
    S.State = -1;
    S.OpenRows = 0;
    auto clearOfWhole = [](double x) { return std::abs(x - std::round(x)) > Clear; };
    const TQuadEdges q(v);
    if (q.count != 4 || !clearOfWhole(q.ymin - 0.5) || !clearOfWhole(q.ymax - 0.5)) return;
    const int top = int(std::ceil(q.ymin - 0.5)), bottom = int(std::ceil(q.ymax - 0.5));
    if (bottom - top > kStampRows || bottom <= top) return;
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        int crossed[4], crossings = 0;
        for (int i = 0; i < q.count; ++i) {
            const TQuadEdges::Edge& e = q.edges[i];
            if (std::abs(yc - e.y0) <= Clear || std::abs(yc - e.y1) <= Clear) return;
            if (yc >= e.y0 && yc < e.y1) crossed[crossings++] = i;
        }
        TSpan& span = S.Spans[y - top];
        span = {};
        if (crossings == 0) continue;
        if (crossings != 2) return;
        int left = crossed[0], right = crossed[1];
        double l = q.edges[left].At(yc), r = q.edges[right].At(yc);
        if (r < l) {
            std::swap(l, r);
            std::swap(left, right);
        }
        if (r - l <= Clear) return;
        const bool leftOpen = !clearOfWhole(l - 0.5), rightOpen = !clearOfWhole(r - 0.5);
        if (leftOpen || rightOpen) {
            if (S.OpenRows == 2) return;
            S.Open[S.OpenRows++] = {std::uint8_t(y - top), std::uint8_t(left), std::uint8_t(right), leftOpen, rightOpen};
        }
        span = {int(std::ceil(l - 0.5)), int(std::ceil(r - 0.5))};
    }
    S.Top = top;
    S.Rows = static_cast<signed char>(bottom - top);
    S.State = 1;
}

// This thread's stamps for a pen w wide with the cap, made as they are first needed.
TStampTable& StampsOf(int w, DWORD Cap) {
    thread_local std::array<std::unique_ptr<TStampTable>, 3 * (kWideSpanPenMax + 1)> tables;
    const int cap = Cap == PS_ENDCAP_ROUND ? 0 : Cap == PS_ENDCAP_SQUARE ? 1 : 2;
    std::unique_ptr<TStampTable>& table = tables[size_t(3 * w + cap)];
    if (!table) table = std::make_unique<TStampTable>();
    return *table;
}

class TWideStroke {
public:
    TWideStroke(const TSpanPainter& Paint, const TRect& Limit, int w, DWORD Cap)
        : FPaint(Paint), FLimit(Limit), FWidth(w), FHalf(w / 2.0), FCap(Cap), FDisc(DiscOf(w)), FStamps(StampsOf(w, Cap)) {}

    void Segment(TPoint pa, TPoint pb) {
        if (pa.X == pb.X && pa.Y != pb.Y) {
            Upright(pa, pb);
            return;
        }
        EndRun();
        const TPointF a{double(pa.X), double(pa.Y)}, b{double(pb.X), double(pb.Y)};
        // A segment that cannot reach the limit is left out, as the region stroke leaves it.
        if (!(std::max(a.X, b.X) + FWidth >= FLimit.Left && std::min(a.X, b.X) - FWidth < FLimit.Right &&
              std::max(a.Y, b.Y) + FWidth >= FLimit.Top && std::min(a.Y, b.Y) - FWidth < FLimit.Bottom))
            return;
        const double h = FHalf;
        const double ext = FCap == PS_ENDCAP_SQUARE ? h : 0;
        if (pa.Y == pb.Y && pa.X != pb.X) {
            // Level: the rectangle's corners fall on halves, and the box is exact.
            const double l = std::min(a.X, b.X) + 0.5 - ext, r = std::max(a.X, b.X) + 0.5 + ext;
            Box(l, a.Y + 0.5 - h, r, a.Y + 0.5 + h);
        } else if (pa.X != pb.X) {
            const long long dx = static_cast<long long>(pb.X) - pa.X, dy = static_cast<long long>(pb.Y) - pa.Y;
            if (std::abs(dx) <= kStampRun && std::abs(dy) <= kStampRise && std::abs(a.X) < kStampReach &&
                std::abs(a.Y) < kStampReach && std::abs(b.X) < kStampReach && std::abs(b.Y) < kStampReach) {
                TStamp& stamp = FStamps.Stamps[dx + kStampRun][dy + kStampRise];
                if (stamp.State == 0) {
                    TPointF quad[4];
                    QuadOf({0, 0}, {double(dx), double(dy)}, SegmentLength(dx, dy, double(dx), double(dy)), h, ext, quad);
                    MakeStamp(stamp, quad);
                }
                if (stamp.State > 0) Stamp(stamp, pa, a, b, SegmentLength(dx, dy, b.X - a.X, b.Y - a.Y), ext);
                else Quad(a, b, SegmentLength(dx, dy, b.X - a.X, b.Y - a.Y), ext);
            } else {
                Quad(a, b, SegmentLength(dx, dy, b.X - a.X, b.Y - a.Y), ext);
            }
        }
        if (FCap == PS_ENDCAP_ROUND) {
            Disc(pa);
            Disc(pb);
        } else if (pa.X == pb.X && pa.Y == pb.Y && FCap == PS_ENDCAP_SQUARE) {
            const int l = Corner(pa.X), t = Corner(pa.Y);
            Box(l, t, l + FWidth, t + FWidth);
        }
    }

    // Paints what is held back: the stroke's last upright run.
    void Finish() { EndRun(); }

private:
    // The segment's rectangle from a to b, worked out in place.
    void Quad(TPointF a, TPointF b, double len, double ext) {
        TPointF quad[4];
        QuadOf(a, b, len, FHalf, ext, quad);
        Quad(quad);
    }

    // A stamp placed at the pixel p, for the segment from a (that pixel) to b; its open
    // row ends are worked out on the rectangle in place.
    void Stamp(const TStamp& S, TPoint p, TPointF a, TPointF b, double len, double ext) {
        const int top = p.Y + S.Top;
        const int first = std::max(0, FLimit.Top - top), last = std::min(int(S.Rows), FLimit.Bottom - top);
        TSpan spans[kStampRows];
        const int rows = std::max(0, last - first);
        for (int i = 0; i < rows; ++i) spans[i] = {p.X + S.Spans[first + i].X0, p.X + S.Spans[first + i].X1};
        if (S.OpenRows > 0) {
            TPointF quad[4];
            QuadOf(a, b, len, FHalf, ext, quad);
            const TQuadEdges q(quad);
            for (int k = 0; k < S.OpenRows; ++k) {
                const TStamp::TOpenRow& o = S.Open[k];
                const int i = o.Row - first;
                if (i < 0 || i >= rows) continue;
                const double yc = top + o.Row + 0.5;
                if (o.LeftOpen) spans[i].X0 = int(std::ceil(q.edges[o.Left].At(yc) - 0.5));
                if (o.RightOpen) spans[i].X1 = int(std::ceil(q.edges[o.Right].At(yc) - 0.5));
            }
        }
        for (int i = 0; i < rows; ++i)
            FPaint(top + first + i, std::max(spans[i].X0, FLimit.Left), std::min(spans[i].X1, FLimit.Right));
    }

    // The pixels whose centres lie inside a convex four-cornered polygon, by the winding
    // rule, row by row as PolygonShape finds them.
    void Quad(const TPointF (&v)[4]) {
        const TQuadEdges q(v);
        const TQuadEdges::Edge* edges = q.edges;
        const int count = q.count;
        const double ymin = q.ymin, ymax = q.ymax;
        if (count == 0) return;
        const int top = std::max(int(std::ceil(ymin - 0.5)), FLimit.Top);
        const int bottom = std::min(int(std::ceil(ymax - 0.5)), FLimit.Bottom);
        bool upright = true;
        for (int i = 0; i < count; ++i) upright = upright && edges[i].x0 == edges[i].x1;
        // Along upright edges a row's spans follow from which edges cross it alone: rows
        // crossed by the same edges as the row above are painted with its spans.
        unsigned lastCrossed = ~0u;
        TSpan spans[2];
        int spanCount = 0;
        std::pair<double, int> xs[4];
        for (int y = top; y < bottom; ++y) {
            const double yc = y + 0.5;
            unsigned crossed = 0;
            int crossings = 0;
            for (int i = 0; i < count; ++i)
                if (yc >= edges[i].y0 && yc < edges[i].y1) {
                    crossed |= 1u << i;
                    ++crossings;
                }
            if (!upright || crossed != lastCrossed) {
                lastCrossed = crossed;
                spanCount = 0;
                if (crossings == 2) {
                    // Two crossings (a row through the rectangle's sides): the row's one
                    // span runs between them, whichever way round the edges go.
                    const int i = std::countr_zero(crossed), k = std::countr_zero(crossed & (crossed - 1));
                    double l = edges[i].At(yc), r = edges[k].At(yc);
                    if (r < l) std::swap(l, r);
                    const int x0 = std::max(int(std::ceil(l - 0.5)), FLimit.Left);
                    const int x1 = std::min(int(std::ceil(r - 0.5)), FLimit.Right);
                    if (x1 > x0) spans[spanCount++] = {x0, x1};
                    for (int j = 0; j < spanCount; ++j) FPaint(y, spans[j].X0, spans[j].X1);
                    continue;
                }
                int n = 0;
                for (int i = 0; i < count; ++i) {
                    if (!(crossed & (1u << i))) continue;
                    const std::pair<double, int> c{edges[i].At(yc), edges[i].dir};
                    int j = n++;
                    for (; j > 0 && c < xs[j - 1]; --j) xs[j] = xs[j - 1];
                    xs[j] = c;
                }
                spanCount = 0;
                int wind = 0;
                for (int i = 0; i + 1 < n; ++i) {
                    wind += xs[i].second;
                    if (wind == 0) continue;
                    const int x0 = std::max(int(std::ceil(xs[i].first - 0.5)), FLimit.Left);
                    const int x1 = std::min(int(std::ceil(xs[i + 1].first - 0.5)), FLimit.Right);
                    if (x1 > x0 && spanCount < 2) spans[spanCount++] = {x0, x1};
                    else if (x1 > x0) FPaint(y, x0, x1);  // more than two: not kept for the rows below
                }
                if (n > 3) lastCrossed = ~0u;
            }
            for (int i = 0; i < spanCount; ++i) FPaint(y, spans[i].X0, spans[i].X1);
        }
    }

    // A round cap, the pen's disc centred on the pixel p. The same disc is painted once
    // where one segment ends and the next begins.
    void Disc(TPoint p) {
        // Inside the last run painted, it adds nothing.
        if (FCovered && p.X == FCoveredX && p.Y >= FCoveredTop && p.Y <= FCoveredBottom) return;
        const int l = Corner(p.X), t = Corner(p.Y);
        if (FHaveDisc && l == FDiscAt.X && t == FDiscAt.Y) return;
        FHaveDisc = true;
        FDiscAt = {l, t};
        Disc(p, FLimit.Top, FLimit.Bottom);
    }

    // The rows of the disc centred on p from Top to Bottom.
    void Disc(TPoint p, int Top, int Bottom) {
        const int l = Corner(p.X), t = Corner(p.Y);
        const int y0 = std::max({t, FLimit.Top, Top}), y1 = std::min({t + FWidth, FLimit.Bottom, Bottom});
        if (l + FWidth <= FLimit.Left || l >= FLimit.Right) return;
        for (int y = y0; y < y1; ++y) {
            if (!FDisc.Filled[y - t]) continue;
            const TSpan& s = FDisc.Rows[y - t];
            FPaint(y, std::max(l + s.X0, FLimit.Left), std::min(l + s.X1, FLimit.Right));
        }
    }

    // Where the w x w box of a cap centred on pixel c starts: lround(c - w / 2 + 0.5) in
    // whole numbers (a half rounds away from zero).
    int Corner(int c) const {
        if (FWidth % 2 != 0) return c - (FWidth - 1) / 2;
        const int n = c - FWidth / 2;
        return n >= 0 ? n + 1 : n;
    }

    void Box(int l, int t, int r, int b) {
        const int x0 = std::max(l, FLimit.Left), x1 = std::min(r, FLimit.Right);
        for (int y = std::max(t, FLimit.Top); y < std::min(b, FLimit.Bottom); ++y) FPaint(y, x0, x1);
    }

    // The pixels whose centres lie in the rectangle from (l, t) to (r, b), as the polygon
    // rule takes them (left and top edges in, right and bottom out).
    void Box(double l, double t, double r, double b) {
        // Held to just outside the limit first, so that no edge far off overflows.
        auto edge = [](double v, int Low, int High) {
            return int(std::ceil(std::clamp(v, double(Low) - 1, double(High) + 1) - 0.5));
        };
        Box(edge(l, FLimit.Left, FLimit.Right), edge(t, FLimit.Top, FLimit.Bottom), edge(r, FLimit.Left, FLimit.Right),
            edge(b, FLimit.Top, FLimit.Bottom));
    }

    // An upright segment. Segments one after the other along one column make a run: the
    // union of their rectangles is the one rectangle from the run's top to its bottom,
    // painted when the run ends.
    void Upright(TPoint pa, TPoint pb) {
        if (!(FRun && pa.X == FRunX && pa.Y == FRunEnd)) {
            EndRun();
            FRun = true;
            FRunX = pa.X;
            FRunTop = FRunBottom = pa.Y;
            if (FCap == PS_ENDCAP_ROUND && !FDisc.Nested) Disc(pa);
        }
        FRunTop = std::min(FRunTop, pb.Y);
        FRunBottom = std::max(FRunBottom, pb.Y);
        FRunEnd = pb.Y;
        if (FCap == PS_ENDCAP_ROUND && !FDisc.Nested) Disc(pb);
    }

    void EndRun() {
        if (!FRun) return;
        FRun = false;
        const double x = FRunX + 0.5, h = FHalf, ext = FCap == PS_ENDCAP_SQUARE ? h : 0;
        // Left out where it cannot reach the limit, as each of its segments would be.
        if (!(double(FRunX) + FWidth >= FLimit.Left && double(FRunX) - FWidth < FLimit.Right &&
              double(FRunBottom) + FWidth >= FLimit.Top && double(FRunTop) - FWidth < FLimit.Bottom))
            return;
        Box(x - h, FRunTop + 0.5 - ext, x + h, FRunBottom + 0.5 + ext);
        if (FCap == PS_ENDCAP_ROUND && FDisc.Nested) {
            // The discs at the points between cover nothing the box and these two do not;
            // of these two, only the rows above the box and below it are left to paint.
            // (A row below the box's top is in the box or nearer the bottom disc's middle,
            // and so inside that disc's row.)
            Disc({FRunX, FRunTop}, FLimit.Top, FRunTop);
            Disc({FRunX, FRunBottom}, FRunBottom, FLimit.Bottom);
            FCovered = true;
            FCoveredX = FRunX;
            FCoveredTop = FRunTop;
            FCoveredBottom = FRunBottom;
        }
    }

    const TSpanPainter& FPaint;
    const TRect FLimit;
    const int FWidth;
    const double FHalf;
    const DWORD FCap;
    const TDisc& FDisc;
    TStampTable& FStamps;
    bool FHaveDisc = false;
    TPoint FDiscAt;
    // The upright run being gathered: its column, the rows of its top and bottom points
    // and of its last one.
    bool FRun = false;
    int FRunX = 0, FRunTop = 0, FRunBottom = 0, FRunEnd = 0;
    // The last run painted with a nested disc's caps.
    bool FCovered = false;
    int FCoveredX = 0, FCoveredTop = 0, FCoveredBottom = 0;
};

}  // namespace

bool StrokeWideSolid(HDC DC, std::span<const TPoint> pts, bool closed, int w, const TInk& Ink, const TRect& Limit) {
    const TPenObject* pen = DC->State().Pen;
    if (!WideLinesAsSpans() || pen == nullptr || w < 2 || w > kWideSpanPenMax || Ink.Type != TInk::Solid ||
        Ink.Rop != R2_COPYPEN)
        return false;
    DWORD cap = pen->Style & PS_ENDCAP_MASK;
    if (!pen->Extended) cap = PS_ENDCAP_ROUND;
    if (cap != PS_ENDCAP_ROUND && cap != PS_ENDCAP_SQUARE && cap != PS_ENDCAP_FLAT) return false;
    TPixelSurface* surface = DC->Surface();
    if (surface == nullptr || IsRectEmpty(Limit)) return true;
    const bool mirror = DC->MirrorsX();
    const TSpanPainter paint(*surface, DC->ClipInSurface(), Limit, mirror, Ink.Color);
    TWideStroke stroke(paint, Limit, w, cap);
    // On a mirrored layout the figure is worked out the plain way round, turned about the
    // middle of the limit, and its spans are turned back as they are painted.
    const int turn = Limit.Left + Limit.Right;
    auto at = [&](size_t i) {
        TPoint p = pts[i % pts.size()];
        if (mirror) p.X = turn - 1 - p.X;
        return p;
    };
    const size_t segments = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segments; ++i) stroke.Segment(at(i), at(i + 1));
    stroke.Finish();
    return true;
}

}  // namespace raster
