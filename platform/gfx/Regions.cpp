/*
 * Keeps pixel areas as bands of rows running downwards, each band holding sorted, separate column
 * spans, with right and bottom bounds left out. Set operations, clipping, rounded rectangles and
 * polygons all come down to working out spans row by row or stretch by stretch and putting the
 * results together from top to bottom. Append joins equal neighbours on the way, so that later
 * searches, the region type and the bounding box can rely on one tidy form. The GDI-style
 * functions at the end wrap such a region in a heap object, check their handles and report the
 * region's type.
 */
#include "platform/gfx/Regions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- TRegion ----

TRegion::TRegion(const TRect& R) {
    // An empty rectangle stores no band at all: having no bands is what marks a region as empty.
    if (!IsRectEmpty(R)) FBands.push_back({R.Top, R.Bottom, {{R.Left, R.Right}}});
}

// Worked out on first demand and kept until Offset or Append clears FBoxKnown. Code that changes
// FBands in any other way must clear the flag too, or the old box is returned.
TRect TRegion::Box() const {
    if (FBands.empty()) return {};
    if (FBoxKnown) return FBox;
    // Spans are sorted, so a band's first X0 and last X1 are its extremes. Calling front() and
    // back() needs each stored band to have at least one span.
    int l = FBands.front().Spans.front().X0, r = FBands.front().Spans.back().X1;
    for (const Band& b : FBands) {
        l = std::min(l, b.Spans.front().X0);
        r = std::max(r, b.Spans.back().X1);
    }
    FBox = {l, FBands.front().Top, r, FBands.back().Bottom};
    FBoxKnown = true;
    return FBox;
}

// A single rectangle is recognised only if it is stored as one band with one span. Two touching
// bands with equal spans would count as complex, which is why Append joins them.
int TRegion::Type() const {
    if (FBands.empty()) return NULLREGION;
    return FBands.size() == 1 && FBands[0].Spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> out;
    for (const Band& b : FBands)
        for (const TSpan& s : b.Spans) out.push_back({s.X0, b.Top, s.X1, b.Bottom});
    return out;
}

// Finds the first band whose Bottom lies beyond Y by binary search. That band may still start
// below Y, when Y falls in a gap between bands, hence the check of Top.
const TRegion::Band* TRegion::BandAt(int Y) const {
    auto it = std::upper_bound(FBands.begin(), FBands.end(), Y,
                               [](int y, const Band& b) { return y < b.Bottom; });
    if (it == FBands.end() || Y < it->Top) return nullptr;
    return &*it;
}

bool TRegion::Contains(int X, int Y) const {
    const Band* b = BandAt(Y);
    if (!b) return false;
    // The first span ending to the right of X settles the answer: later spans start further right
    // still, so X is either in this one or in the gap before it.
    for (const TSpan& s : b->Spans)
        if (X < s.X1) return X >= s.X0;
    return false;
}

bool TRegion::Intersects(const TRect& R) const {
    if (IsRectEmpty(R)) return false;
    for (const Band& b : FBands) {
        // Bounds are half-open, so a band ending at row 10 does not meet a rectangle starting at
        // row 10. Bands run downwards, so the first one at or past the rectangle's bottom ends the
        // search.
        if (b.Bottom <= R.Top) continue;
        if (b.Top >= R.Bottom) break;
        for (const TSpan& s : b.Spans)
            if (s.X0 < R.Right && s.X1 > R.Left) return true;
    }
    return false;
}

// Moving everything by the same amount keeps the order and the gaps, so bands need no sorting or
// joining again; only the kept box goes stale.
void TRegion::Offset(int dx, int dy) {
    FBoxKnown = false;
    for (Band& b : FBands) {
        b.Top += dy;
        b.Bottom += dy;
        for (TSpan& s : b.Spans) { s.X0 += dx; s.X1 += dx; }
    }
}

// Adds a band below the last one, joining it to the last when they touch and match.
void TRegion::Append(int Top, int Bottom, TSpanList Spans) {
    // Rows without spans are dropped rather than stored, so gaps between bands stand for empty
    // rows and Box may take the first span of any band. Callers must append from top to bottom, as
    // nothing here sorts.
    if (Spans.empty() || Bottom <= Top) return;
    FBoxKnown = false;
    if (!FBands.empty() && FBands.back().Bottom == Top && FBands.back().Spans == Spans) {
        FBands.back().Bottom = Bottom;
        return;
    }
    FBands.push_back({Top, Bottom, std::move(Spans)});
}

namespace {

// Room for Count values: on the stack up to N, on the heap past that. Regions of a few
// bands (clips, the parts of a paint) are combined without an allocation for scratch.
template <typename T, size_t N>
class TScratch {
public:
    // FData already points at FSmall when the body runs, through its member initialiser, and is
    // moved to the heap only for larger counts. Ints in the small array start without a value, so
    // write before reading.
    explicit TScratch(size_t Count) {
        if (Count > N) {
            FLarge.resize(Count);
            FData = FLarge.data();
        }
    }
    // FData may point into the object itself; a copied pointer would refer to the other object's
    // array.
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    T* data() { return FData; }
    T& operator[](size_t i) { return FData[i]; }

private:
    T FSmall[N];
    std::vector<T> FLarge;
    T* FData = FSmall;
};

// Decides for one stretch that lies wholly inside or wholly outside each operand, so the same rule
// serves any mode without looking at coordinates.
bool Apply(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Combines two sorted span lists of one row.
TSpanList CombineSpans(const TSpanList& a, const TSpanList& b, int mode) {
    // Every edge of either list, in order, once.
    TScratch<int, 32> xs(2 * (a.size() + b.size()));
    size_t count = 0, i = 0, j = 0;
    // Numbers a list's edges in order: even k is the start of span k / 2, odd k its end. Sorted,
    // disjoint spans make this sequence ascending, which the merge below depends on.
    auto edgeA = [&](size_t k) { return k % 2 == 0 ? a[k / 2].X0 : a[k / 2].X1; };
    auto edgeB = [&](size_t k) { return k % 2 == 0 ? b[k / 2].X0 : b[k / 2].X1; };
    while (i < 2 * a.size() || j < 2 * b.size()) {
        int x;
        if (j >= 2 * b.size() || (i < 2 * a.size() && edgeA(i) <= edgeB(j))) x = edgeA(i++);
        else x = edgeB(j++);
        // An edge shared by both lists is kept once, so no stretch between neighbouring edges is
        // empty.
        if (count == 0 || xs[count - 1] != x) xs[count++] = x;
    }
    TSpanList out;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < count; ++k) {
        int x0 = xs[k], x1 = xs[k + 1];
        while (ia < a.size() && a[ia].X1 <= x0) ++ia;
        while (ib < b.size() && b[ib].X1 <= x0) ++ib;
        // The index stands at the first span ending after x0. No edge lies between x0 and x1, so a
        // span that has started by x0 covers the whole stretch.
        bool inA = ia < a.size() && a[ia].X0 <= x0;
        bool inB = ib < b.size() && b[ib].X0 <= x0;
        if (!Apply(mode, inA, inB)) continue;
        // Joins stretches that touch. For {0,10} and {5,15} the edges are 0, 5, 10, 15: RGN_OR
        // grows one span to {0,15}, while RGN_XOR skips 5 to 10 and gives {0,5} and {10,15}.
        if (!out.empty() && out.back().X1 == x0) out.back().X1 = x1;
        else out.push_back({x0, x1});
    }
    return out;
}

}  // namespace

TRegion TRegion::Combine(const TRegion& A, const TRegion& B, int Mode) {
    if (Mode == RGN_COPY) return A;
    // Most clips are one rectangle: the intersection with it is the part inside it.
    if (Mode == RGN_AND && B.Type() == SIMPLEREGION) return A.Within(B.Box());
    // Intersection is the same either way round, so a rectangle on either side takes the short
    // path.
    if (Mode == RGN_AND && A.Type() == SIMPLEREGION) return B.Within(A.Box());
    using TBands = std::vector<Band>::const_iterator;
    TBands a0 = A.FBands.begin(), a1 = A.FBands.end(), b0 = B.FBands.begin(), b1 = B.FBands.end();
    // The bands of rows Top .. Bottom-1 only.
    auto rowsOf = [](TBands& first, TBands& last, int top, int bottom) {
        // Narrows the range to bands that overlap the rows: the first that ends after top, up to
        // the first that starts at or after bottom. The bands themselves are not cut.
        first = std::upper_bound(first, last, top, [](int y, const Band& b) { return y < b.Bottom; });
        last = std::lower_bound(first, last, bottom, [](const Band& b, int y) { return b.Top < y; });
    };
    // Only the rows both have matter to an intersection, only A's rows to a difference.
    if (Mode == RGN_AND) {
        // Has to come before front() and back() below, which need at least one band.
        if (A.Empty() || B.Empty()) return {};
        const int top = std::max(A.FBands.front().Top, B.FBands.front().Top);
        const int bottom = std::min(A.FBands.back().Bottom, B.FBands.back().Bottom);
        if (top >= bottom) return {};
        rowsOf(a0, a1, top, bottom);
        rowsOf(b0, b1, top, bottom);
    } else if (Mode == RGN_DIFF) {
        if (A.Empty()) return {};
        // B's bands may still reach past A's first or last row. In those rows A has no spans, so
        // the difference is empty and Append drops it.
        rowsOf(b0, b1, A.FBands.front().Top, A.FBands.back().Bottom);
    }
    // Where either region's bands start or end, in order, once. The bands of each are
    // sorted and disjoint, so their edges come in order: the two are merged.
    const size_t na = 2 * static_cast<size_t>(a1 - a0), nb = 2 * static_cast<size_t>(b1 - b0);
    TScratch<int, 32> ys(na + nb);
    auto edge = [](TBands first, size_t k) { return k % 2 == 0 ? first[k / 2].Top : first[k / 2].Bottom; };
    size_t count = 0;
    for (size_t i = 0, j = 0; i < na || j < nb;) {
        int y;
        if (j >= nb || (i < na && edge(a0, i) <= edge(b0, j))) y = edge(a0, i++);
        else y = edge(b0, j++);
        if (count == 0 || ys[count - 1] != y) ys[count++] = y;
    }
    // An empty list for sa and sb to refer to where a region has no band, so that both can be
    // references and no span list is copied.
    static const TSpanList none;
    TRegion out;
    if (count > 1) out.FBands.reserve(count - 1);
    TBands ia = a0, ib = b0;
    for (size_t i = 0; i + 1 < count; ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        while (ia != a1 && ia->Bottom <= y0) ++ia;
        while (ib != b1 && ib->Bottom <= y0) ++ib;
        // Every band edge in the ranges is in ys, so a band that has begun by y0 and not ended
        // covers all rows up to y1. One combined span list therefore serves the whole stretch.
        const auto& sa = ia != a1 && ia->Top <= y0 ? ia->Spans : none;
        const auto& sb = ib != b1 && ib->Top <= y0 ? ib->Spans : none;
        if (sa.empty() && sb.empty()) continue;
        // Neighbouring stretches often come out alike, for instance where a band edge of B lies
        // under a wide span of A in a union; Append makes them one band again.
        out.Append(y0, y1, CombineSpans(sa, sb, Mode));
    }
    return out;
}

// Cuts each overlapping band to the box without merging edges, which is cheaper than the general
// Combine. Bands that differ only outside the box become equal: {0,5},{20,30} above {0,5}, cut to
// columns 0 to 10, ends as one band if their rows touch.
TRegion TRegion::Within(const TRect& Box) const {
    TRegion out;
    if (IsRectEmpty(Box)) return out;
    auto b = std::upper_bound(FBands.begin(), FBands.end(), Box.Top, [](int y, const Band& band) { return y < band.Bottom; });
    for (; b != FBands.end() && b->Top < Box.Bottom; ++b) {
        TSpanList spans;
        for (const TSpan& s : b->Spans) {
            int x0 = std::max(s.X0, Box.Left), x1 = std::min(s.X1, Box.Right);
            if (x0 < x1) spans.push_back({x0, x1});
        }
        out.Append(std::max(b->Top, Box.Top), std::min(b->Bottom, Box.Bottom), std::move(spans));
    }
    return out;
}

// Rows[i] describes row Top + i, and its spans may come in any order, overlap or be empty. A row
// left with no spans becomes a gap.
TRegion TRegion::FromRows(int Top, const std::vector<std::vector<TSpan>>& Rows) {
    TRegion out;
    for (size_t i = 0; i < Rows.size(); ++i) {
        // Normalise: sorted, joined where they touch or overlap.
        std::vector<TSpan> row;
        for (const TSpan& s : Rows[i])
            if (s.X1 > s.X0) row.push_back(s);
        std::sort(row.begin(), row.end(), [](const TSpan& a, const TSpan& b) { return a.X0 < b.X0; });
        TSpanList merged;
        // The larger end is kept because a span can lie inside the one before: {0,10} then {2,5}
        // stays {0,10}. Touching spans join as well, so {0,4} and {4,8} give {0,8}.
        for (const TSpan& s : row) {
            if (!merged.empty() && s.X0 <= merged.back().X1) merged.back().X1 = std::max(merged.back().X1, s.X1);
            else merged.push_back(s);
        }
        out.Append(Top + int(i), Top + int(i) + 1, std::move(merged));
    }
    return out;
}

// One sweep down the rows where any rectangle starts or ends: between two such rows every
// rectangle either spans all rows or none, so each stretch is one band of the rectangles'
// joined spans (a union made of pairwise combinations costs a region per rectangle).
TRegion TRegion::FromRects(const std::vector<TRect>& Rects) {
    TScratch<TRect, 16> scratch(Rects.size());
    TRect* const rects = scratch.data();
    size_t n = 0;
    for (const TRect& r : Rects)
        if (!IsRectEmpty(r)) rects[n++] = r;
    TRegion out;
    if (n == 0) return out;
    if (n == 1) return TRegion(rects[0]);
    // Sorted by left edge once, ahead of the sweep, so that every stretch meets its rectangles
    // already in span order.
    std::sort(rects, rects + n, [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
    TScratch<int, 32> edges(2 * n);
    int* const ys = edges.data();
    for (size_t i = 0; i < n; ++i) {
        ys[2 * i] = rects[i].Top;
        ys[2 * i + 1] = rects[i].Bottom;
    }
    std::sort(ys, ys + 2 * n);
    const size_t count = static_cast<size_t>(std::unique(ys, ys + 2 * n) - ys);
    out.FBands.reserve(count - 1);
    for (size_t i = 0; i + 1 < count; ++i) {
        const int y0 = ys[i], y1 = ys[i + 1];
        TSpanList spans;
        for (size_t k = 0; k < n; ++k) {  // left edges in order: joining needs one look back
            const TRect& r = rects[k];
            // Only rectangles holding row y0 count. As no top or bottom lies between y0 and y1,
            // each of them also reaches down to y1.
            if (r.Top > y0 || r.Bottom <= y0) continue;
            if (!spans.empty() && r.Left <= spans.back().X1) spans.back().X1 = std::max(spans.back().X1, r.Right);
            else spans.push_back({r.Left, r.Right});
        }
        out.Append(y0, y1, std::move(spans));
    }
    return out;
}

// ---- shapes ----

TRegion RoundRectShape(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH, const TRect* Limit) {
    if (Right < Left) std::swap(Left, Right);
    if (Bottom < Top) std::swap(Top, Bottom);
    int w = Right - Left, h = Bottom - Top;
    if (w <= 0 || h <= 0) return {};
    // The corner sizes are the full width and height of the corner ellipse, not radii. Held to the
    // rectangle's own size, they turn the shape into a full ellipse at the largest.
    int cw = std::clamp(std::abs(CornerW), 0, w), ch = std::clamp(std::abs(CornerH), 0, h);
    TRect area = Rect(Left, Top, Right, Bottom);
    if (Limit != nullptr && !IntersectRect(area, area, *Limit)) return {};
    if (cw < 2 || ch < 2) return TRegion(area);
    // The corner ellipse spans pixels 0 .. cw-1 and 0 .. ch-1; its edge passes through
    // the outer pixel borders, so the shape is symmetric about its centre.
    double cx = (cw - 1) / 2.0, cy = (ch - 1) / 2.0, rx = cw / 2.0, ry = ch / 2.0;
    // Pixels lost at each side in row ey of the ellipse. With cw = ch = 4, row 0 has dy = -0.75
    // and half about 1.32, so 1.5 - 1.32 rounds up to 1; row 1 gives a negative value, held at 0.
    // The small 1e-9 keeps a rounding error just above a whole number from costing another pixel.
    auto inset = [&](int ey) {
        double dy = (ey - cy) / ry;
        double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        return std::max(0, int(std::ceil(cx - half - 1e-9)));
    };
    // Rows near the bottom are counted from the lower edge and matched to the ellipse's lower
    // half; the straight rows between the corners lose nothing.
    auto insetOfRow = [&](int i) {
        const int fromBottom = h - 1 - i;
        if (i < ch / 2) return inset(i);
        if (fromBottom < ch / 2) return inset(ch - 1 - fromBottom);
        return 0;
    };
    // Where the corners cut into no part of the area, its whole width is the span. The
    // top corners cut less and less down to the middle, the bottom ones more and more
    // below it: the rows between the two that first and last do not cut in are found
    // once, and their insets are never worked out.
    auto cutsIn = [&](int i) {
        // Measured against the limited area, not the whole shape: a corner lying outside the limit
        // does not count as cutting in.
        const int in = insetOfRow(i);
        return Left + in > area.Left || Right - in < area.Right;
    };
    const int topZone = ch / 2, bottomZone = h - ch / 2;
    int wideFrom = topZone, wideTo = bottomZone;
    {
        // Halving works because insets only shrink on the way down through the top zone. If the
        // area starts below that zone, the loop does not run and lo stays at the area's first row.
        int lo = std::max(0, area.Top - Top), hi = topZone;  // first top row that does not cut in
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (cutsIn(mid)) lo = mid + 1;
            else hi = mid;
        }
        wideFrom = lo;
        // The mirrored search: insets only grow through the bottom zone. If the area ends above
        // it, the loop is skipped and the wide rows run to bottomZone.
        lo = bottomZone, hi = std::min(h, area.Bottom - Top);  // first bottom row that cuts in
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (!cutsIn(mid)) lo = mid + 1;
            else hi = mid;
        }
        wideTo = std::max(lo, bottomZone);
    }
    return TRegion::FromRowSpans(area.Top, area.Bottom, [&](int y) {
        const int i = y - Top;
        if (i >= wideFrom && i < wideTo) return TSpan{area.Left, area.Right};
        const int in = insetOfRow(i);
        return TSpan{std::max(Left + in, area.Left), std::min(Right - in, area.Right)};
    });
}

TRegion PolygonShape(const std::vector<std::vector<TPointF>>& Polygons, int FillMode, const TRect* Limit) {
    struct Edge {
        double x0, y0, x1, y1;
        // Edges are stored from upper to lower end, so dir remembers which way the outline ran: 1
        // downwards, -1 upwards. The winding count needs it.
        int dir;
    };
    std::vector<Edge> edges;
    double ymin = 1e18, ymax = -1e18;
    for (const auto& poly : Polygons) {
        for (size_t i = 0; i < poly.size(); ++i) {
            TPointF p = poly[i], q = poly[(i + 1) % poly.size()];
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
            // A level edge has no part in any row's crossings, and its zero height would be a
            // division by zero below.
            if (p.Y == q.Y) continue;
            if (p.Y < q.Y) edges.push_back({p.X, p.Y, q.X, q.Y, 1});
            else edges.push_back({q.X, q.Y, p.X, p.Y, -1});
        }
    }
    if (edges.empty()) return {};
    // A pixel belongs to the shape when its centre does, so rows and columns are rounded by ceil(v
    // - 0.5). A span from 1.5 to 4.5 takes pixels 1 to 3: the centre at 1.5 is in, the one at 4.5
    // is out.
    int top = int(std::ceil(ymin - 0.5)), bottom = int(std::ceil(ymax - 0.5));
    if (Limit != nullptr) {
        top = std::max(top, Limit->Top);
        bottom = std::min(bottom, Limit->Bottom);
    }
    // A limit wholly above or below the shape makes bottom - top negative; taken as a size it
    // would be enormous.
    std::vector<std::vector<TSpan>> rows(std::max(0, bottom - top));
    std::vector<std::pair<double, int>> xs;
    for (int y = top; y < bottom; ++y) {
        double yc = y + 0.5;
        xs.clear();
        // The upper end counts and the lower does not, so a corner exactly on a row's middle,
        // where the outline passes on down, is crossed once and not twice.
        for (const Edge& e : edges)
            if (yc >= e.y0 && yc < e.y1) xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        std::sort(xs.begin(), xs.end());
        auto& row = rows[y - top];
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].second;
            // After i + 1 crossings, WINDING fills while the directions do not cancel out;
            // otherwise every second gap is filled. Two nested squares drawn the same way round
            // are solid under the first rule and have a hole under the second.
            bool inside = FillMode == WINDING ? wind != 0 : (i % 2) == 0;
            if (!inside) continue;
            int x0 = int(std::ceil(xs[i].first - 0.5)), x1 = int(std::ceil(xs[i + 1].first - 0.5));
            if (Limit != nullptr) {
                x0 = std::max(x0, Limit->Left);
                x1 = std::min(x1, Limit->Right);
            }
            if (x1 > x0) row.push_back({x0, x1});
        }
    }
    return TRegion::FromRows(top, rows);
}

namespace {
TRegion Shifted(const TRegion& r, int dx, int dy) {
    TRegion s = r;
    s.Offset(dx, dy);
    return s;
}
// The pixels of the shape whose four (or eight) neighbours are all in the shape.
TRegion Erode(const TRegion& s, bool diagonals) {
    // The shape moved right by one holds exactly the pixels whose left neighbour is in the shape;
    // each further shift tests another neighbour. All shifts are taken from s, not from the
    // shrinking r, so one call removes one layer.
    TRegion r = TRegion::Combine(s, Shifted(s, 1, 0), RGN_AND);
    r = TRegion::Combine(r, Shifted(s, -1, 0), RGN_AND);
    r = TRegion::Combine(r, Shifted(s, 0, 1), RGN_AND);
    r = TRegion::Combine(r, Shifted(s, 0, -1), RGN_AND);
    if (diagonals)
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) r = TRegion::Combine(r, Shifted(s, dx, dy), RGN_AND);
    return r;
}
}  // namespace

TRegion ErodeShape(const TRegion& Shape, int Width) {
    if (Shape.Type() == SIMPLEREGION) {
        // A rectangle loses Width lines on each side, whichever neighbours count.
        TRect b = Shape.Box();
        // A 10 x 10 rectangle with Width 2 leaves 6 x 6. One too small for the loss gives an empty
        // rectangle, and so an empty region.
        return TRegion(Rect(b.Left + Width, b.Top + Width, b.Right - Width, b.Bottom - Width));
    }
    TRegion r = Shape;
    // Alternating four- and eight-neighbour steps keep a thick outline about as wide on
    // the diagonals as on the straight parts.
    for (int i = 0; i < Width && !r.Empty(); ++i) r = Erode(r, i % 2 == 1);
    return r;
}

// What one erosion step takes away: the pixels with at least one of their four direct neighbours
// outside. A 3 x 3 square keeps its 8 outer pixels and loses the middle one.
TRegion ShapeBorder(const TRegion& Shape) {
    return TRegion::Combine(Shape, ErodeShape(Shape, 1), RGN_DIFF);
}

// ---- GDI region functions ----

namespace {
// Each call makes a new object on the heap and hands the bare pointer over as the handle, so
// whoever receives it has to see to its release.
HRGN NewRegion(TRegion r) {
    auto* o = new TRegionObject;
    o->Region = std::move(r);
    return o;
}
std::vector<TPointF> ToPointsF(const TPoint* p, int n) {
    std::vector<TPointF> out(std::max(0, n));
    for (int i = 0; i < n; ++i) out[i] = {double(p[i].X), double(p[i].Y)};
    return out;
}
// These helpers copy bytes rather than casting the pointer, so the buffer needs no particular
// alignment and the layout does not hang on how TRect is declared.
void PutDword(char* at, DWORD v) { std::memcpy(at, &v, 4); }
void PutRect(char* at, const TRect& r) {
    std::int32_t v[4] = {r.Left, r.Top, r.Right, r.Bottom};
    std::memcpy(at, v, 16);
}
DWORD GetDword(const char* at) {
    DWORD v;
    std::memcpy(&v, at, 4);
    return v;
}
}  // namespace

// Corners may come in any order. Equal edges still give a real handle, holding an empty region,
// not null.
HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom) {
    if (Right < Left) std::swap(Left, Right);
    if (Bottom < Top) std::swap(Top, Bottom);
    return NewRegion(TRegion(Rect(Left, Top, Right, Bottom)));
}
HRGN CreateRectRgnIndirect(const TRect* R) { return CreateRectRgn(R->Left, R->Top, R->Right, R->Bottom); }
HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH) {
    return NewRegion(RoundRectShape(Left, Top, Right, Bottom, CornerW, CornerH));
}
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom) {
    return NewRegion(EllipseShape(Left, Top, Right, Bottom));
}
HRGN CreateEllipticRgnIndirect(const TRect* R) { return CreateEllipticRgn(R->Left, R->Top, R->Right, R->Bottom); }
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
    // Two points pass, but their edges there and back coincide, so the result is a valid handle to
    // an empty region.
    if (!Points || Count < 2) return nullptr;
    return NewRegion(PolygonShape({ToPointsF(Points, Count)}, FillMode));
}
HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int Polygons, int FillMode) {
    if (!Points || !Counts || Polygons <= 0) return nullptr;
    std::vector<std::vector<TPointF>> polys;
    for (int i = 0; i < Polygons; ++i) {
        polys.push_back(ToPointsF(Points, Counts[i]));
        // The polygons' points lie one after another: with counts 3 and 4, the second polygon
        // starts at point 3. All go into one shape, so the fill mode acts across them.
        Points += Counts[i];
    }
    return NewRegion(PolygonShape(polys, FillMode));
}

HRGN ExtCreateRegion(const void*, DWORD Count, const RGNDATA* Data) {
    if (!Data || Count < 32) return nullptr;
    const char* bytes = reinterpret_cast<const char*>(Data);
    DWORD header = GetDword(bytes), type = GetDword(bytes + 4), n = GetDword(bytes + 8);
    if (header < 32 || type != RDH_RECTANGLES || n > (Count - header) / 16) return nullptr;
    std::vector<TRect> rects;
    for (DWORD i = 0; i < n; ++i) {
        std::int32_t v[4];
        std::memcpy(v, bytes + header + 16 * i, 16);
        rects.push_back({v[0], v[1], v[2], v[3]});
    }
    // The rectangles may overlap and come in any order; FromRects sorts and joins them.
    return NewRegion(TRegion::FromRects(rects));
}

DWORD GetRegionData(HRGN Rgn, DWORD Count, RGNDATA* Data) {
    if (!Rgn) return 0;
    std::vector<TRect> rects = Rgn->Region.Rects();
    // A 32-byte header and 16 bytes per rectangle: three rectangles take 80 bytes. Without a
    // buffer this size is the answer, so a caller can ask first and allocate after.
    DWORD size = 32 + 16 * DWORD(rects.size());
    if (!Data) return size;
    if (Count < size) return 0;
    char* bytes = reinterpret_cast<char*>(Data);
    PutDword(bytes, 32);
    PutDword(bytes + 4, RDH_RECTANGLES);
    PutDword(bytes + 8, DWORD(rects.size()));
    PutDword(bytes + 12, 16 * DWORD(rects.size()));
    PutRect(bytes + 16, Rgn->Region.Box());
    for (size_t i = 0; i < rects.size(); ++i) PutRect(bytes + 32 + 16 * i, rects[i]);
    return Count;
}

BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom) {
    if (!Rgn) return 0;
    if (Right < Left) std::swap(Left, Right);
    if (Bottom < Top) std::swap(Top, Bottom);
    // Replaces the contents and keeps the object, so existing copies of the handle see the new
    // rectangle.
    Rgn->Region = TRegion(Rect(Left, Top, Right, Bottom));
    return 1;
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode) {
    if (!Dest || !Src1 || Mode < RGN_AND || Mode > RGN_COPY) return RGN_ERROR;
    if (Mode != RGN_COPY && !Src2) return RGN_ERROR;
    // Combine builds its result apart and only then assigns it, so Dest may be one of the sources.
    // RGN_COPY is handled here because Src2 may be null for it.
    Dest->Region = Mode == RGN_COPY ? Src1->Region : TRegion::Combine(Src1->Region, Src2->Region, Mode);
    return Dest->Region.Type();
}

int OffsetRgn(HRGN Rgn, int dx, int dy) {
    if (!Rgn) return RGN_ERROR;
    Rgn->Region.Offset(dx, dy);
    return Rgn->Region.Type();
}

// Two null handles do not count as equal: a missing handle gives 0 in all three of these tests.
BOOL EqualRgn(HRGN A, HRGN B) { return A && B && A->Region == B->Region; }
BOOL PtInRegion(HRGN Rgn, int X, int Y) { return Rgn && Rgn->Region.Contains(X, Y); }
BOOL RectInRegion(HRGN Rgn, const TRect* R) { return Rgn && R && Rgn->Region.Intersects(*R); }

int GetRgnBox(HRGN Rgn, TRect* R) {
    if (!Rgn || !R) return RGN_ERROR;
    *R = Rgn->Region.Box();
    return Rgn->Region.Type();
}
