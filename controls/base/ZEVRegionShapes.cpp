// The shapes of the region objects: their outlines and the regions built from them.
#include <cmath>
#include <numbers>
#include <utility>

#include "controls/base/ZEVRegion.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/Convert.h"

namespace {

Integer RoundOf(double Value) { return static_cast<Integer>(Round(Value)); }

// An elliptic region of a box whose corners may come in either order.
HRGN NewEllipseRgn(Integer L, Integer T, Integer R, Integer B) {
    // The round shield relies on this: for a height of 100 it passes top 100 and bottom -80, which
    // become -80 and 100.
    if (L > R) std::swap(L, R);
    if (T > B) std::swap(T, B);
    return CreateEllipticRgn(L, T, R, B);
}

// The system closes the outline, so the point lists don't repeat their first point. The caller
// owns the region.
HRGN NewPolygonRgn(const std::vector<TPoint>& Points) {
    return CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), ALTERNATE);
}

// Dest combined with Other by Mode; Other is deleted.
void CombineInto(HRGN Dest, HRGN Other, int Mode) {
    // Dest is both source and destination, so it must already be a region. Other is used up here
    // and must not be touched afterwards.
    CombineRgn(Dest, Dest, Other, Mode);
    DeleteObject(Other);
}

// What both shields lose: the two notches at the top and the strip above it.
void CutShieldTop(HRGN Shield, Integer W, Integer H) {
    // For a 100 by 100 shield the two ellipses are centred on the top corners, span x -50 to 50
    // and 50 to 150, and reach down to y 20. They meet at x 50, which leaves a peak in the middle
    // of the top edge.
    CombineInto(Shield, NewEllipseRgn(-(W / 2), -(H / 5), W / 2, H / 5), RGN_DIFF);
    CombineInto(Shield, NewEllipseRgn(W / 2, -(H / 5), W + W / 2, H / 5), RGN_DIFF);
    CombineInto(Shield, CreateRectRgn(0, -40, W, 0), RGN_DIFF);
}

enum TBubbleBody { bbRect, bbRound, bbElliptic };

// Joins a body, shrunk to make room at one corner, with the trail of circles leading to it. RoundW
// and RoundH matter for bbRound alone. The caller must delete the result.
HRGN BubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos, TBubbleBody Body, Integer RoundW,
               Integer RoundH) {
    const TRect body = ZEVShrinkForExt(R, BubbleSize, Pos);
    // Combining needs an existing destination, so the trail starts as a one-pixel rectangle.
    HRGN trail = CreateRectRgn(0, 0, 1, 1);
    for (const TRect& c : ZEVThinkBubbleCircles(R, BubbleSize, Count, Pos))
        CombineInto(trail, NewEllipseRgn(c.Left, c.Top, c.Right, c.Bottom), RGN_OR);
    HRGN result = nullptr;
    switch (Body) {
    case bbRect: result = CreateRectRgn(body.Left, body.Top, body.Right, body.Bottom); break;
    case bbRound:
        result = CreateRoundRectRgn(body.Left, body.Top, body.Right, body.Bottom, RoundW, RoundH);
        break;
    case bbElliptic: result = NewEllipseRgn(body.Left, body.Top, body.Right, body.Bottom); break;
    }
    CombineInto(result, trail, RGN_OR);
    return result;
}

} // namespace

// Half the width is added to the left edge instead of halving the sum of both edges, so rounding
// doesn't depend on where the rectangle lies.
std::vector<TPoint> ZEVDiamondPoints(const TRect& R) {
    const Integer midX = R.Left + (R.Right - R.Left) / 2, midY = R.Top + (R.Bottom - R.Top) / 2;
    return {{midX, R.Top}, {R.Left, midY}, {midX, R.Bottom}, {R.Right, midY}};
}

// Outer tips and inner corners alternate clockwise from the top. A 100 by 100 box at the origin
// begins (50,0), (65,38), (100,38), (70,60), (85,100).
std::vector<TPoint> ZEVStarPoints(const TRect& R) {
    const Integer L = R.Left, T = R.Top, W = R.Right - R.Left, H = R.Bottom - R.Top;
    const Integer midX = L + W / 2;
    const Integer y38 = T + RoundOf(0.38 * H), y60 = T + RoundOf(0.6 * H);
    return {{midX, T},
            {L + RoundOf(0.65 * W), y38},
            {R.Right, y38},
            {L + RoundOf(0.7 * W), y60},
            {L + RoundOf(0.85 * W), R.Bottom},
            {midX, T + RoundOf(0.75 * H)},
            {L + RoundOf(0.15 * W), R.Bottom},
            {L + RoundOf(0.3 * W), y60},
            {L, y38},
            {L + RoundOf(0.35 * W), y38}};
}

// The thirds are whole numbers and the remainder goes to the right and bottom. A width of 100
// gives cuts at 33 and 66, so the right slant is 34 wide.
std::vector<TPoint> ZEVOctagonPoints(const TRect& R) {
    const Integer L = R.Left, T = R.Top, W3 = (R.Right - R.Left) / 3, H3 = (R.Bottom - R.Top) / 3;
    return {{L + W3 * 2, T},         {L + W3, T},         {L, T + H3},       {L, T + H3 * 2},
            {L + W3, R.Bottom},      {L + W3 * 2, R.Bottom}, {R.Right, T + H3 * 2}, {R.Right, T + H3}};
}

// A hexagon with points at top and bottom. For a height of 80 its upright sides run from y 20 to y
// 60.
std::vector<TPoint> ZEVCombPoints(const TRect& R) {
    const Integer L = R.Left, T = R.Top, midX = L + (R.Right - L) / 2, H4 = (R.Bottom - T) / 4;
    return {{midX, T}, {L, T + H4}, {L, T + H4 * 3}, {midX, R.Bottom}, {R.Right, T + H4 * 3}, {R.Right, T + H4}};
}

// Takes Size off the two sides that meet at the chosen corner, so both positions of a corner give
// the same body. With {0,0,100,60}, size 20 and epTopLeft the body is {20,20,100,60}.
TRect ZEVShrinkForExt(const TRect& R, Integer Size, TZEVExtPos Pos) {
    TRect body = R;
    if (Pos == epLeftTop || Pos == epTopLeft || Pos == epTopRight || Pos == epRightTop)
        body.Top += Size;
    else
        body.Bottom -= Size;
    if (Pos == epLeftTop || Pos == epTopLeft || Pos == epBottomLeft || Pos == epLeftBottom)
        body.Left += Size;
    else
        body.Right -= Size;
    return body;
}

// The tip lands on the corner of R, since the body was shrunk by the same NoseSize. For
// {0,0,100,60}, size 10, epTopLeft and offset 5, the body starts at (10,10), the tip is (0,0) and
// the base runs from (15,10) to (29,10).
TZEVNose ZEVNoseGeometry(const TRect& R, Integer NoseSize, TZEVExtPos Pos, Integer Offset) {
    const Integer a = NoseSize, o = Offset;
    // The base is as long as the diagonal of a square of NoseSize: 10 gives 14.
    const Integer s = RoundOf(std::sqrt(2.0 * a * a));
    TZEVNose n;
    n.Body = ZEVShrinkForExt(R, a, Pos);
    const Integer L = n.Body.Left, T = n.Body.Top, Rt = n.Body.Right, B = n.Body.Bottom;
    switch (Pos) {
    // epLeftTop puts the base on the left edge and epTopLeft on the top edge, though both tips are
    // the same point. At right and bottom corners the offset is subtracted, so the base runs away
    // from the corner along the edge.
    case epLeftTop: n.Tip = {L - a, T - a}, n.BaseStart = {L, T + o}, n.BaseEnd = {L, T + o + s}; break;
    case epTopLeft: n.Tip = {L - a, T - a}, n.BaseStart = {L + o, T}, n.BaseEnd = {L + o + s, T}; break;
    case epTopRight: n.Tip = {Rt + a, T - a}, n.BaseStart = {Rt - o, T}, n.BaseEnd = {Rt - o - s, T}; break;
    case epRightTop: n.Tip = {Rt + a, T - a}, n.BaseStart = {Rt, T + o}, n.BaseEnd = {Rt, T + o + s}; break;
    case epRightBottom: n.Tip = {Rt + a, B + a}, n.BaseStart = {Rt, B - o}, n.BaseEnd = {Rt, B - o - s}; break;
    case epBottomRight: n.Tip = {Rt + a, B + a}, n.BaseStart = {Rt - o, B}, n.BaseEnd = {Rt - o - s, B}; break;
    case epBottomLeft: n.Tip = {L - a, B + a}, n.BaseStart = {L + o, B}, n.BaseEnd = {L + o + s, B}; break;
    case epLeftBottom: n.Tip = {L - a, B + a}, n.BaseStart = {L, B - o}, n.BaseEnd = {L, B - o - s}; break;
    }
    return n;
}

std::vector<TRect> ZEVThinkBubbleCircles(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos) {
    std::vector<TRect> circles;
    // Without a bubble there is no step between their sizes to share out.
    if (Count < 1) return circles;
    const TRect body = ZEVShrinkForExt(R, BubbleSize, Pos);
    const Integer L = body.Left, T = body.Top, Rt = body.Right, B = body.Bottom;
    const double a = BubbleSize, n = Count;
    // A quarter circle of radius BubbleSize, divided by Count twice, is the growth in diameter per
    // circle. Size 40 and Count 4 give 62.8, then 15.7, then about 3.9.
    const double e = (a * 2 * std::numbers::pi / 4 / n) / n;
    // Makes Count + 3 circles, the first of zero size at the corner of R. Number Count + 1 reaches
    // 90 degrees, at the body's corner, and the last goes one step past it so that the trail runs
    // into the body.
    for (Integer f = 0; f <= Count + 2; ++f) {
        const double g = (90.0 / (n + 1)) * f * std::numbers::pi / 180.0;
        // 1.57 stands close to a quarter turn, so cosine and sine of h swap those of g. Trails
        // from the top and bottom edges thus bend the opposite way to those from the sides.
        const double h = 1.57 - g;
        const Integer radius = RoundOf(e * f) / 2;
        TPoint c;
        switch (Pos) {
        case epLeftTop: c = {L - RoundOf(a * std::cos(g)), T - BubbleSize + RoundOf(a * std::sin(g))}; break;
        case epTopLeft: c = {L - BubbleSize + RoundOf(a * std::cos(h)), T - RoundOf(a * std::sin(h))}; break;
        // The sine of g + 1.57 is nearly the cosine of g, as is the sine of h, so this mirrors
        // epTopLeft.
        case epTopRight:
            c = {Rt + BubbleSize - RoundOf(a * std::cos(h)), T - RoundOf(a * std::sin(g + 1.57))};
            break;
        case epRightTop: c = {Rt + RoundOf(a * std::cos(g)), T - BubbleSize + RoundOf(a * std::sin(g))}; break;
        case epRightBottom: c = {Rt + RoundOf(a * std::cos(g)), B + BubbleSize - RoundOf(a * std::sin(g))}; break;
        case epBottomRight: c = {Rt + BubbleSize - RoundOf(a * std::cos(h)), B + RoundOf(a * std::sin(h))}; break;
        case epBottomLeft: c = {L - BubbleSize + RoundOf(a * std::cos(h)), B + RoundOf(a * std::sin(h))}; break;
        case epLeftBottom: c = {L - RoundOf(a * std::cos(g)), B + BubbleSize - RoundOf(a * std::sin(g))}; break;
        }
        circles.push_back({c.X - radius, c.Y - radius, c.X + radius, c.Y + radius});
    }
    return circles;
}

HRGN ZEVCreateDiamondRgn(const TRect& R) { return NewPolygonRgn(ZEVDiamondPoints(R)); }
HRGN ZEVCreateStarRgn(const TRect& R) { return NewPolygonRgn(ZEVStarPoints(R)); }
HRGN ZEVCreateOctagonRgn(const TRect& R) { return NewPolygonRgn(ZEVOctagonPoints(R)); }
HRGN ZEVCreateCombRgn(const TRect& R) { return NewPolygonRgn(ZEVCombPoints(R)); }

// Only the width and height of R are used: the shield is built at the origin, and placing it is
// left to the caller.
HRGN ZEVCreateRoundShieldRgn(const TRect& R) {
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top;
    HRGN shield = NewEllipseRgn(0, H, W, H / 5 - H);
    CutShieldTop(shield, W, H);
    return shield;
}

HRGN ZEVCreateSharpShieldRgn(const TRect& R) {
    // Multiplying before dividing keeps the fraction: a height of 70 gives 80, where 8 / 7 alone
    // would be 1.
    const Integer W = R.Right - R.Left, H = R.Bottom - R.Top, E = 8 * H / 7;
    HRGN shield = NewEllipseRgn(-W, -E, W, E);
    // The ellipses are centred W apart and overlap in a lens. Its lower point is at W / 2, about
    // 0.866 * E down, so E 80 puts it near 69, close to the height of 70.
    CombineInto(shield, NewEllipseRgn(0, -E, 2 * W, E), RGN_AND);
    CutShieldTop(shield, W, H);
    return shield;
}

HRGN ZEVCreateNoseRectRgn(const TRect& R, Integer NoseSize, TZEVExtPos Pos) {
    const TZEVNose n = ZEVNoseGeometry(R, NoseSize, Pos, 5);
    HRGN body = CreateRectRgn(n.Body.Left, n.Body.Top, n.Body.Right, n.Body.Bottom);
    CombineInto(body, NewPolygonRgn({n.Tip, n.BaseStart, n.BaseEnd}), RGN_OR);
    return body;
}

HRGN ZEVCreateRoundNoseRectRgn(const TRect& R, Integer NoseSize, Integer RoundW, Integer RoundH, TZEVExtPos Pos) {
    const bool onSide = Pos == epLeftTop || Pos == epRightTop || Pos == epRightBottom || Pos == epLeftBottom;
    // The offset follows the edge the nose sits on. A corner curve takes up half of RoundW or
    // RoundH, so starting a full one away keeps the base on the straight part.
    const TZEVNose n = ZEVNoseGeometry(R, NoseSize, Pos, onSide ? RoundH : RoundW);
    HRGN body = CreateRoundRectRgn(n.Body.Left, n.Body.Top, n.Body.Right, n.Body.Bottom, RoundW, RoundH);
    CombineInto(body, NewPolygonRgn({n.Tip, n.BaseStart, n.BaseEnd}), RGN_OR);
    return body;
}

HRGN ZEVCreateThinkBubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos) {
    return BubbleRgn(R, BubbleSize, Count, Pos, bbRect, 0, 0);
}

HRGN ZEVCreateRoundThinkBubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos, Integer RoundW,
                                  Integer RoundH) {
    return BubbleRgn(R, BubbleSize, Count, Pos, bbRound, RoundW, RoundH);
}

// The ellipse fills the shrunk body box, while the trail is placed just as for a rectangular body.
HRGN ZEVCreateEllipticThinkBubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos) {
    return BubbleRgn(R, BubbleSize, Count, Pos, bbElliptic, 0, 0);
}
