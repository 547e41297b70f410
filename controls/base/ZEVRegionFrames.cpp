// The border painters of the region shapes. Every shape gives its outline as pieces:
// the closed line of rbSingle, the light and shadow pieces of the bevel, and the pieces
// the psb styles draw a second time inside; the styles share one driver.
#include <functional>
#include <utility>

#include "controls/base/ZEVRegion.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"

namespace {

using TPiece = std::function<void(TCanvas*)>;
// The pieces set no colour themselves: the driver sets the pen before running each one. They own
// their points and boxes by value, so an outline stays usable after the function that built it has
// returned.
struct TFrameOutline {
    TPiece Single, Light, Shadow, Second;
};
using TOutlineOf = std::function<TFrameOutline(const TRect&)>;

// How far the inner outlines of the two-line styles are inset.
struct TFrameInsets {
    // The star passes {2, 0, 3} and the rounded rectangle {1, 2, 1}; the other shapes keep these
    // defaults.
    Integer Single = 1;        // rbSingleRaised, rbSingleLowered
    Integer SingleExtraRB = 0;  // and again at the right and bottom
    Integer Psb = 1;           // rbRaisedpsb, rbLoweredpsb
};

// With Size 1 and ExtraRB 2, {0, 0, 100, 50} becomes {1, 1, 97, 47}. Nothing stops at zero, so a
// rectangle narrower than the insets comes out with its sides crossed.
TRect InsetBy(const TRect& R, Integer Size, Integer ExtraRB = 0) {
    return {R.Left + Size, R.Top + Size, R.Right - Size - ExtraRB, R.Bottom - Size - ExtraRB};
}

// C1 is the light colour, C2 the shadow colour and C3 the single colour. An inner outline is not
// scaled from the outer one: Of is called again with the inset rectangle, so it must work for
// whatever rectangle it gets. The pen is left in the colour used last.
void FrameByStyle(TCanvas* Canvas, const TRect& R, TColor C1, TColor C2, TColor C3, TZEVRegionBorderStyle Style,
                  const TOutlineOf& Of, TFrameInsets Insets = {}) {
    // The shadow comes second and wins wherever the two pieces overlap. The rounded rectangle
    // depends on this, as its light piece is the whole outline.
    auto bevel = [&](const TFrameOutline& o, TColor Light, TColor Shadow) {
        Canvas->Pen()->SetColor(Light);
        o.Light(Canvas);
        Canvas->Pen()->SetColor(Shadow);
        o.Shadow(Canvas);
    };
    switch (Style) {
    case rbNone: return;
    // A lowered style is the raised one with light and shadow exchanged, so each lowered case
    // swaps and falls through. A new case must not be put between such a pair.
    case rbLowered: std::swap(C1, C2); [[fallthrough]];
    case rbRaised: bevel(Of(R), C1, C2); return;
    case rbSingle:
        Canvas->Pen()->SetColor(C3);
        Of(R).Single(Canvas);
        return;
    case rbSingleLowered: std::swap(C1, C2); [[fallthrough]];
    case rbSingleRaised:
        Canvas->Pen()->SetColor(C3);
        Of(R).Single(Canvas);
        // The bevel lies inside the closed line just drawn, moved in by the shape's own insets so
        // that the two lines stay apart.
        bevel(Of(InsetBy(R, Insets.Single, Insets.SingleExtraRB)), C1, C2);
        return;
    case rbLoweredpsb: std::swap(C1, C2); [[fallthrough]];
    case rbRaisedpsb: {
        // After this swap the outer shadow pieces take the single colour and the inner line takes
        // what was in C2. Raised gives light, single and an inner line in the shadow colour;
        // lowered gives shadow, single and an inner line in the light colour.
        std::swap(C2, C3);
        bevel(Of(R), C1, C2);
        Canvas->Pen()->SetColor(C3);
        Of(InsetBy(R, Insets.Psb)).Second(Canvas);
        return;
    }
    }
}

// The line stays open, so the light and shadow pieces of a shape have to share their end points to
// leave no gap between them.
TPiece FramePolyline(std::vector<TPoint> Points) {
    return [Points = std::move(Points)](TCanvas* C) { C->Polyline(Points); };
}

// For edges that do not follow one another, as in the star, where light and shadow edges
// alternate; each segment moves the pen to its own start.
TPiece FrameSegments(std::vector<std::pair<TPoint, TPoint>> Segments) {
    return [Segments = std::move(Segments)](TCanvas* C) {
        for (const auto& [a, b] : Segments) {
            C->MoveTo(a.X, a.Y);
            C->LineTo(b.X, b.Y);
        }
    };
}

// An arc of the ellipse in a box whose corners may come in either order.
void ArcOf(TCanvas* C, TRect Box, TPoint From, TPoint To) {
    // Only the box is put in order. From and To keep their roles, because the arc runs
    // counter-clockwise from one to the other and exchanging them would draw the rest of the
    // ellipse instead.
    if (Box.Left > Box.Right) std::swap(Box.Left, Box.Right);
    if (Box.Top > Box.Bottom) std::swap(Box.Top, Box.Bottom);
    C->Arc(Box.Left, Box.Top, Box.Right, Box.Bottom, From.X, From.Y, To.X, To.Y);
}

// From and To need not lie on the ellipse: they only give the directions from its centre in which
// the arc starts and ends. The outlines use this by passing corners of the box.
TPiece ArcPiece(TRect Box, TPoint From, TPoint To) {
    return [=](TCanvas* C) { ArcOf(C, Box, From, To); };
}

TPiece BothPieces(TPiece A, TPiece B) {
    return [A = std::move(A), B = std::move(B)](TCanvas* C) {
        A(C);
        B(C);
    };
}

// Polygon joins the last point to the first and also fills with the canvas's brush, unlike the
// polylines of the bevel pieces.
TPiece ClosedPolygon(std::vector<TPoint> Points) {
    return [Points = std::move(Points)](TCanvas* C) { C->Polygon(Points); };
}

TFrameOutline RectOutline(const TRect& R) {
    const Integer L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    TFrameOutline o;
    o.Single = [=](TCanvas* C) { C->Rectangle(L, T, Rt, B); };
    // Light takes the top and left edges, shadow the bottom and right ones; they meet at the top
    // right and bottom left corners.
    o.Light = FramePolyline({{Rt, T}, {L, T}, {L, B}});
    o.Shadow = FramePolyline({{L, B}, {Rt, B}, {Rt, T}});
    o.Second = o.Shadow;
    return o;
}

TFrameOutline EllipseOutline(const TRect& Box) {
    TFrameOutline o;
    o.Single = [=](TCanvas* C) { C->Ellipse(Box); };
    // The ellipse is cut along the diagonal from the top right to the bottom left corner:
    // counter-clockwise, the light arc covers the upper left part and the shadow arc the lower
    // right.
    o.Light = ArcPiece(Box, {Box.Right, Box.Top}, {Box.Left, Box.Bottom});
    o.Shadow = ArcPiece(Box, {Box.Left, Box.Bottom}, {Box.Right, Box.Top});
    o.Second = o.Shadow;
    return o;
}

TFrameOutline HalfRoundOutline(const TRect& R) {
    // The box is R with its height mirrored above its top, so the ellipse's centre lies on R's top
    // edge and its lower half fills R. For R {0, 0, 100, 50} the box is {0, -50, 100, 50}. The
    // pieces also draw on the half above R, and none draws the straight top edge.
    const TRect box{R.Left, 2 * R.Top - R.Bottom, R.Right, R.Bottom};
    TFrameOutline o;
    o.Single = [=](TCanvas* C) { C->Ellipse(box); };
    o.Light = ArcPiece(box, {R.Right, R.Top}, {R.Left, R.Bottom});
    o.Shadow = ArcPiece(box, {R.Left, R.Bottom}, {R.Right, R.Top});
    o.Second = o.Shadow;
    return o;
}

TFrameOutline DiamondOutline(const TRect& R) {
    const Integer midX = R.Left + (R.Right - R.Left) / 2, midY = R.Top + (R.Bottom - R.Top) / 2;
    TFrameOutline o;
    o.Single = ClosedPolygon(ZEVDiamondPoints(R));
    o.Light = FramePolyline({{R.Right, midY}, {midX, R.Top}, {R.Left, midY}});
    o.Shadow = FramePolyline({{R.Left, midY}, {midX, R.Bottom}, {R.Right, midY}});
    // Unlike most shapes, the second line is not the shadow piece: it runs along the two right
    // edges, from the bottom point over the right one to the top.
    o.Second = FramePolyline({{midX, R.Bottom}, {R.Right, midY}, {midX, R.Top}});
    return o;
}

TFrameOutline OctagonOutline(const TRect& R) {
    const std::vector<TPoint> p = ZEVOctagonPoints(R);
    TFrameOutline o;
    o.Single = ClosedPolygon(p);
    // Four edges each, meeting at p[3] and p[7]. The indexes rely on the point order of
    // ZEVOctagonPoints; if its start or direction changes, light and shadow move to other edges.
    o.Light = FramePolyline({p[7], p[0], p[1], p[2], p[3]});
    o.Shadow = FramePolyline({p[3], p[4], p[5], p[6], p[7]});
    o.Second = o.Shadow;
    return o;
}

TFrameOutline CombOutline(const TRect& R) {
    const std::vector<TPoint> p = ZEVCombPoints(R);
    TFrameOutline o;
    o.Single = ClosedPolygon(p);
    // The six edges are shared out three and three, meeting at p[2] and p[5], again tied to the
    // order of the points.
    o.Light = FramePolyline({p[5], p[0], p[1], p[2]});
    o.Shadow = FramePolyline({p[2], p[3], p[4], p[5]});
    o.Second = o.Shadow;
    return o;
}

TFrameOutline StarOutline(const TRect& R) {
    const std::vector<TPoint> p = ZEVStarPoints(R);
    TFrameOutline o;
    o.Single = ClosedPolygon(p);
    // The ten edges are split five and five, each in exactly one list. An edge moved to one list
    // must leave the other, or the shadow colour would cover the light one.
    o.Light = FrameSegments({{p[1], p[2]}, {p[3], p[4]}, {p[6], p[7]}, {p[8], p[9]}, {p[9], p[0]}});
    o.Shadow = FrameSegments({{p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}, {p[5], p[6]}, {p[7], p[8]}});
    o.Second = o.Shadow;
    return o;
}

// The two notches at the top of both shields.
TPiece LeftNotch(Integer L, Integer T, Integer W, Integer H) {
    // A quarter of an ellipse centred on the top left corner. With W and H 100 at the origin the
    // box is {-50, -20, 50, 20} and the arc runs from (0, 20) to (50, 0), where the right notch
    // begins, so the two form a point in the middle of the top.
    return ArcPiece({L - W / 2, T - H / 5, L + W / 2, T + H / 5}, {L, T + H / 5}, {L + W / 2, T});
}
TPiece RightNotch(Integer L, Integer T, Integer W, Integer H) {
    return ArcPiece({L + W / 2, T - H / 5, L + W + W / 2, T + H / 5}, {L + W / 2, T}, {L + W, T + H / 5});
}

TFrameOutline RoundShieldOutline(const TRect& R) {
    const Integer L = R.Left, T = R.Top, W = R.Right - R.Left, H = R.Bottom - R.Top;
    // The box is written upside down and put in order by ArcOf. For a shield 100 high at the
    // origin it spans -80 to 100, so the ellipse touches the bottom of R, and its sides are near
    // their widest where the notches end, at 20.
    const TRect bottom{L, T + H, L + W, T + H / 5 - H};
    const TPiece leftHalf = ArcPiece(bottom, {L, T + H / 5}, {L + W / 2, T + H});
    const TPiece rightHalf = ArcPiece(bottom, {L + W / 2, T + H}, {L + W, T + H / 5});
    const TPiece notches = BothPieces(LeftNotch(L, T, W, H), RightNotch(L, T, W, H));
    TFrameOutline o;
    // The same curve as the two halves, drawn in one sweep from the left side through the bottom
    // to the right.
    o.Single = BothPieces(notches, ArcPiece(bottom, {L, T + H / 5}, {L + W, T + H / 5}));
    o.Light = notches;
    o.Shadow = BothPieces(leftHalf, rightHalf);
    // The second line follows only the right side: the right notch and the right half of the
    // bottom curve.
    o.Second = BothPieces(RightNotch(L, T, W, H), rightHalf);
    return o;
}

TFrameOutline SharpShieldOutline(const TRect& R) {
    // The half height of the side ellipses, chosen larger than H so that a curve centred on a top
    // corner with half width W comes down to the tip at half the width. For H 70, E is 80, and the
    // ellipse there reaches 80 * sqrt(0.75), about 69.
    const Integer L = R.Left, T = R.Top, W = R.Right - R.Left, H = R.Bottom - R.Top, E = 8 * H / 7;
    const TPiece first = ArcPiece({L, T - E, L + 2 * W, T + E}, {L, T + H / 5}, {L + W / 2, T + H});
    const TPiece second = ArcPiece({L - W, T - E, L + W, T + E}, {L + W / 2, T + H}, {L, T + H / 5});
    const TPiece notches = BothPieces(LeftNotch(L, T, W, H), RightNotch(L, T, W, H));
    TFrameOutline o;
    o.Single = BothPieces(notches, BothPieces(first, second));
    o.Light = notches;
    o.Shadow = BothPieces(first, second);
    o.Second = BothPieces(second, RightNotch(L, T, W, H));
    return o;
}

TFrameOutline RoundRectOutline(const TRect& R, Integer RX, Integer RY) {
    const Integer L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    TFrameOutline o;
    o.Single = [=](TCanvas* C) { C->RoundRect(L, T, Rt, B, RX, RY); };
    // The light piece is the full outline; the shadow piece then covers its lower and right part.
    o.Light = o.Single;
    o.Shadow = [=](TCanvas* C) {
        // Set here rather than by the driver, so an outer single line and the light piece, drawn
        // earlier, still have the caller's width, while the second line of the psb styles gets
        // this one.
        C->Pen()->SetWidth(4);
        // The shadow starts halfway round the bottom left corner, follows the bottom and right
        // edges and ends halfway round the top right corner. RX and RY are the full corner
        // ellipse, so with RX 20 the straight bottom line starts 10 pixels from the left.
        ArcOf(C, {L, B - RY, L + RX, B}, {L, B}, {L + RX / 2, B});
        C->MoveTo(L + RX / 2, B);
        C->LineTo(Rt - RX / 2, B);
        ArcOf(C, {Rt - RX, B - RY, Rt, B}, {Rt - RX / 2, B}, {Rt, B - RY / 2});
        C->MoveTo(Rt, B - RY / 2);
        C->LineTo(Rt, T + RY / 2);
        ArcOf(C, {Rt - RX, T, Rt, T + RY}, {Rt, T + RY / 2}, {Rt, T});
    };
    o.Second = o.Shadow;
    return o;
}

void ExcludeFromClip(TCanvas* Canvas, const TRect& R) {
    // The whole box is cut out, corners included, not just the circle. The cut stays in the device
    // context after the painter returns, so a caller that draws more there has to save and restore
    // the clip.
    ExcludeClipRect(Canvas->Handle(), R.Left, R.Top, R.Right, R.Bottom);
}

enum TBubbleFrameBody { bfRect, bfRound, bfElliptic };

// The colours come as single, shadow, light, the reverse of the plain shape painters. All are
// TColor, so the compiler does not notice a mix-up.
void FrameBubbles(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style, TColor C3,
                  TColor C2, TColor C1, TZEVExtPos Pos, Integer Count, TBubbleFrameBody Body, Integer RoundW,
                  Integer RoundH) {
    // The smallest circle comes first and hides the parts of larger circles and of the body that
    // run into its box. The body must stay last for another reason too: a rounded one leaves the
    // pen 4 wide, which would thicken the circles.
    for (const TRect& circle : ZEVThinkBubbleCircles(R, BubbleSize, Count, Pos)) {
        ZEVFrameEllipticRgn(Canvas, circle, C1, C2, C3, Style);
        ExcludeFromClip(Canvas, circle);
    }
    // The body gives up BubbleSize even when Count is below 1 and no circle is drawn.
    const TRect body = ZEVShrinkForExt(R, BubbleSize, Pos);
    switch (Body) {
    case bfRect: ZEVFrameRectRgn(Canvas, body, C1, C2, C3, Style); break;
    case bfRound: ZEVFrameRoundRectRgn(Canvas, body, C1, C2, C3, Style, RoundW, RoundH); break;
    case bfElliptic: ZEVFrameEllipticRgn(Canvas, body, C1, C2, C3, Style); break;
    }
}

} // namespace

void ZEVFrameRectRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                     TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, RectOutline);
}

void ZEVFrameEllipticRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                         TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, EllipseOutline);
}

void ZEVFrameHalfRoundRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                          TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, HalfRoundOutline);
}

void ZEVFrameDiamondRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                        TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, DiamondOutline);
}

void ZEVFrameStarRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                     TZEVRegionBorderStyle Style) {
    // The star's inner outlines lie further in than the default: 2 pixels for the single styles
    // and 3 for the psb ones.
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, StarOutline, {2, 0, 3});
}

void ZEVFrameOctagonRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                        TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, OctagonOutline);
}

void ZEVFrameCombRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                     TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, CombOutline);
}

void ZEVFrameRoundShieldRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor,
                            TColor SingleColor, TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, RoundShieldOutline);
}

void ZEVFrameSharpShieldRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor,
                            TColor SingleColor, TZEVRegionBorderStyle Style) {
    FrameByStyle(Canvas, R, LightColor, ShadowColor, SingleColor, Style, SharpShieldOutline);
}

void ZEVFrameRoundRectRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                          TZEVRegionBorderStyle Style, Integer RoundW, Integer RoundH) {
    // The lambda carries the corner sizes, for which TOutlineOf has no parameters; an inner
    // outline keeps the same corner sizes as the outer one. The extra 2 at the right and bottom
    // make room for the wide shadow pen, which reaches about 2 pixels to either side of its path.
    FrameByStyle(
        Canvas, R, LightColor, ShadowColor, SingleColor, Style,
        [RoundW, RoundH](const TRect& Box) { return RoundRectOutline(Box, RoundW, RoundH); }, {1, 2, 1});
}

void ZEVFrameThinkBubbleRgn(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style,
                            TColor SingleColor, TColor ShadowColor, TColor LightColor, TZEVExtPos Pos, Integer Count) {
    FrameBubbles(Canvas, R, BubbleSize, Style, SingleColor, ShadowColor, LightColor, Pos, Count, bfRect, 0, 0);
}

void ZEVFrameRoundThinkBubbleRgn(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style,
                                 TColor SingleColor, TColor ShadowColor, TColor LightColor, Integer RoundW,
                                 Integer RoundH, TZEVExtPos Pos, Integer Count) {
    FrameBubbles(Canvas, R, BubbleSize, Style, SingleColor, ShadowColor, LightColor, Pos, Count, bfRound, RoundW,
                 RoundH);
}

void ZEVFrameEllipticThinkBubbleRgn(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style,
                                    TColor SingleColor, TColor ShadowColor, TColor LightColor, TZEVExtPos Pos,
                                    Integer Count) {
    FrameBubbles(Canvas, R, BubbleSize, Style, SingleColor, ShadowColor, LightColor, Pos, Count, bfElliptic, 0, 0);
}

// There is no inner line here: rbSingleRaised and rbRaisedpsb look like rbRaised, and their
// lowered counterparts like rbLowered. SingleColor counts for rbSingle alone.
void ZEVFramePointList(TCanvas* Canvas, const std::vector<TPoint>& Points, TColor LightColor, TColor ShadowColor,
                       TColor SingleColor, TZEVRegionBorderStyle Style) {
    if (Points.empty() || Style == rbNone) return;
    TColor c1 = LightColor, c2 = ShadowColor;
    if (Style == rbLowered || Style == rbSingleLowered || Style == rbLoweredpsb) std::swap(c1, c2);
    auto pen = [&](TColor Color) { Canvas->Pen()->SetColor(Style == rbSingle ? SingleColor : Color); };
    pen(c1);
    Canvas->MoveTo(Points[0].X, Points[0].Y);
    auto segment = [&](const TPoint& From, const TPoint& To) {
        // The order of the tests decides slanted segments: the later, horizontal ones win. From
        // (0, 0) to (10, 10) the pen is first set to c2 for going down, then to c1 for going
        // right, and the line is drawn in c1. Since direction sets the colour, a clockwise list
        // has its light at the top and left, and a reversed list shows the opposite bevel.
        if (To.Y > From.Y) pen(c2);
        if (To.Y < From.Y) pen(c1);
        if (To.X < From.X) pen(c2);
        if (To.X > From.X) pen(c1);
        // A segment without length (a list of one point) has nothing to show.
        if (To.X == From.X && To.Y == From.Y) return;
        Canvas->LineTo(To.X, To.Y);
    };
    for (std::size_t k = 1; k < Points.size(); ++k) segment(Points[k - 1], Points[k]);
    // Closes the outline. A list whose last point repeats the first adds nothing here; with two
    // points the line is drawn back over itself in the other colour, unless the style is rbSingle.
    segment(Points.back(), Points.front());
}
