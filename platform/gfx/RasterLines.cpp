// One-pixel lines: the pixels of a Bresenham walk from a to b (b left out). The walk is
// started where the line enters the clip and stopped where it leaves, so a line far
// longer than the surface costs what its visible part costs; a solid line along a row
// or a column is a span.
#include <algorithm>

#include "platform/gfx/Raster.h"

namespace raster {

void DashWalker::Skip(std::int64_t Count) {
    if (Pattern.empty() || Count <= 0) return;
    std::int64_t period = 0;
    for (int length : Pattern)
        if (length > 0) period += length;
    if (period == 0) return;  // nothing but empty entries: every step leaves the state as it is
    for (std::int64_t i = Count % period; i > 0; --i) Step();
}

namespace {

using Wide = __int128;

// The walk in closed form. Each step moves the major axis one pixel; after K steps the
// minor axis has moved ceil((2K dMinor - dMajor) / (2 dMajor)) pixels, which is where the
// walk's error term, kept within half a step of the ideal line, puts it.
struct TWalk {
    std::int64_t Dx, Dy;
    bool XMajor;
    std::int64_t Steps;

    std::int64_t Major() const { return XMajor ? Dx : Dy; }
    std::int64_t Minor() const { return XMajor ? Dy : Dx; }
    std::int64_t MinorMoves(std::int64_t K) const {
        if (K == 0) return 0;
        const Wide n = Wide(2) * K * Minor() - Major(), d = Wide(2) * Major();
        return static_cast<std::int64_t>(n >= 0 ? (n + d - 1) / d : -(-n / d));
    }
    // The first step after which the minor axis has moved at least M pixels (Steps
    // when it never does within the line).
    std::int64_t FirstWithMinorMoves(std::int64_t M) const {
        if (M <= 0) return 0;
        if (Minor() == 0) return Steps;
        const Wide k = (Wide(2) * M - 1) * Major() / (Wide(2) * Minor()) + 1;
        return k > Steps ? Steps : static_cast<std::int64_t>(k);
    }
    // The loop's error term before step K: dx - dy, less dy for each x move, plus dx
    // for each y move.
    std::int64_t Error(std::int64_t K) const {
        const std::int64_t minor = MinorMoves(K);
        const std::int64_t xMoves = XMajor ? K : minor, yMoves = XMajor ? minor : K;
        return static_cast<std::int64_t>(Wide(Dx) - Dy + Wide(yMoves) * Dx - Wide(xMoves) * Dy);
    }
};

// The steps [From, To) whose pixel lies within Lo .. Hi-1 along one axis: the major
// axis moves one pixel per step, the minor one as the walk gives.
void LimitToAxis(const TWalk& W, bool Major, std::int64_t Start, int Dir, std::int64_t Lo, std::int64_t Hi,
                 std::int64_t& From, std::int64_t& To) {
    // The moves m with Start + Dir * m in [Lo, Hi).
    const std::int64_t m0 = Dir > 0 ? Lo - Start : Start - Hi + 1, m1 = Dir > 0 ? Hi - Start : Start - Lo + 1;
    if (Major) {
        From = std::max(From, m0);
        To = std::min(To, m1);
    } else {
        From = std::max(From, W.FirstWithMinorMoves(m0));
        To = std::min(To, W.FirstWithMinorMoves(m1));
    }
}

// Whether a pixel lies in a clip region, for pixels visited in a line's order: the
// band is followed from one pixel to the next instead of searched for.
class TClipCursor {
public:
    explicit TClipCursor(const TRegion& Clip) : FBands(Clip.Bands()) {}
    bool Contains(int x, int y) {
        while (FIndex + 1 < FBands.size() && FBands[FIndex].Bottom <= y) ++FIndex;
        while (FIndex > 0 && FBands[FIndex].Top > y) --FIndex;
        const TRegion::Band& b = FBands[FIndex];
        if (y < b.Top || y >= b.Bottom) return false;
        for (const TSpan& s : b.Spans)
            if (x < s.X1) return x >= s.X0;
        return false;
    }

private:
    const std::vector<TRegion::Band>& FBands;
    size_t FIndex = 0;
};

// Count steps of a styled line's walk from (x, y) with error term err, straight into the
// surface: dashes in Pixel, gaps in *Gap or left as they are.
void StyledSteps(TPixelSurface& S, int x, int y, int sx, int sy, std::int64_t dx, std::int64_t dy, std::int64_t err,
                 std::int64_t Count, std::uint32_t Pixel, const std::uint32_t* Gap, DashWalker& Dash) {
    std::uint32_t* p = S.Row(y) + x;
    const std::ptrdiff_t stepY = sy * static_cast<std::ptrdiff_t>(S.Width);
    if (Dash.Alternates()) {
        // One pixel on, one off: the pattern turns over every step, with no state to keep
        // but where it started; it is left as as many Steps would leave it.
        const bool startsOn = Dash.Dash();
        const std::uint32_t off = Gap != nullptr ? *Gap : 0;
        for (std::int64_t k = 0; k < Count; ++k) {
            if (((k & 1) == 0) == startsOn) *p = Pixel;
            else if (Gap != nullptr) *p = off;
            const std::int64_t e2 = 2 * err;
            if (e2 > -dy) { err -= dy; p += sx; }
            if (e2 < dx) { err += dx; p += stepY; }
        }
        Dash.Flip(Count);
        return;
    }
    for (std::int64_t k = 0; k < Count; ++k) {
        if (Dash.Dash()) *p = Pixel;
        else if (Gap != nullptr) *p = *Gap;
        Dash.Step();
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) { err -= dy; p += sx; }
        if (e2 < dx) { err += dx; p += stepY; }
    }
}

void Put(TPixelSurface& S, int x, int y, const TInk& Ink) {
    std::uint32_t c;
    std::uint32_t& d = S.At(x, y);
    if (Ink.At(x, y, c)) d = Rop2(Ink.Rop, c, d);
}

}  // namespace

void ThinLine(HDC DC, TPoint a, TPoint b, const TInk& Pen, const TInk& Gap, DashWalker& Dash) {
    const std::int64_t dx = std::abs(std::int64_t(b.X) - a.X), dy = std::abs(std::int64_t(b.Y) - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    const TWalk walk{dx, dy, dx >= dy, std::max(dx, dy)};
    const std::int64_t steps = walk.Steps;
    TPixelSurface* surface = DC->Surface();
    const TRegion& clip = DC->ClipInSurface();
    if (steps == 0) return;
    if (surface == nullptr || clip.Empty()) {
        Dash.Skip(steps);
        return;
    }
    const TRect box = clip.Box();

    // The steps whose pixels fall inside the clip's box.
    std::int64_t from = 0, to = steps;
    const bool within = std::min(a.X, b.X) >= box.Left && std::max(a.X, b.X) < box.Right &&
                        std::min(a.Y, b.Y) >= box.Top && std::max(a.Y, b.Y) < box.Bottom;
    if (!within) {
        LimitToAxis(walk, walk.XMajor, a.X, sx, box.Left, box.Right, from, to);
        LimitToAxis(walk, !walk.XMajor, a.Y, sy, box.Top, box.Bottom, from, to);
    }
    if (from >= to) {
        Dash.Skip(steps);
        return;
    }

    // A solid line along a row or a column is one span.
    if (Dash.Pattern.empty() && (dx == 0 || dy == 0)) {
        const std::int64_t x0 = a.X + sx * (dy == 0 ? from : 0), x1 = a.X + sx * (dy == 0 ? to - 1 : 0);
        const std::int64_t y0 = a.Y + sy * (dx == 0 ? from : 0), y1 = a.Y + sy * (dx == 0 ? to - 1 : 0);
        PaintRect(DC,
                  {int(std::min(x0, x1)), int(std::min(y0, y1)), int(std::max(x0, x1)) + 1, int(std::max(y0, y1)) + 1},
                  Pen);
        return;
    }

    Dash.Skip(from);
    std::int64_t err = from == 0 ? dx - dy : walk.Error(from);
    const std::int64_t minor = walk.MinorMoves(from);
    int x = int(a.X + sx * (walk.XMajor ? from : minor)), y = int(a.Y + sy * (walk.XMajor ? minor : from));
    const bool rectClip = clip.Bands().size() == 1 && clip.Bands()[0].Spans.size() == 1;

    if (rectClip && Dash.Pattern.empty() && Pen.Type == TInk::Solid && Pen.Rop == R2_COPYPEN) {
        // The common line: one colour, every pixel inside.
        const std::uint32_t px = Pen.Color | 0xFF000000u;
        std::uint32_t* p = surface->Row(y) + x;
        const std::ptrdiff_t stepY = sy * static_cast<std::ptrdiff_t>(surface->Width);
        for (std::int64_t k = from; k < to; ++k) {
            *p = px;
            const std::int64_t e2 = 2 * err;
            if (e2 > -dy) { err -= dy; p += sx; }
            if (e2 < dx) { err += dx; p += stepY; }
        }
        return;
    }
    if (rectClip && Pen.Type == TInk::Solid && Pen.Rop == R2_COPYPEN &&
        (Gap.Type == TInk::Nothing || (Gap.Type == TInk::Solid && Gap.Rop == R2_COPYPEN))) {
        // A styled line in one colour, its gaps left as they are or in one colour, every
        // pixel inside.
        const std::uint32_t gapPx = Gap.Color | 0xFF000000u;
        StyledSteps(*surface, x, y, sx, sy, dx, dy, err, to - from, Pen.Color | 0xFF000000u,
                    Gap.Type != TInk::Nothing ? &gapPx : nullptr, Dash);
        Dash.Skip(steps - to);
        return;
    }
    TClipCursor cursor(clip);
    for (std::int64_t k = from; k < to; ++k) {
        if (rectClip || cursor.Contains(x, y)) Put(*surface, x, y, Dash.Dash() ? Pen : Gap);
        Dash.Step();
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
    }
    Dash.Skip(steps - to);
}

void ThinLineInside(TPixelSurface& S, TPoint a, TPoint b, std::uint32_t Pixel, const std::uint32_t* Gap,
                    DashWalker& Dash) {
    const std::int64_t dx = std::abs(std::int64_t(b.X) - a.X), dy = std::abs(std::int64_t(b.Y) - a.Y);
    StyledSteps(S, a.X, a.Y, a.X < b.X ? 1 : -1, a.Y < b.Y ? 1 : -1, dx, dy, dx - dy, std::max(dx, dy), Pixel, Gap,
                Dash);
}

}  // namespace raster
