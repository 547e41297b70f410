// Solids on the device-context canvas: cube, cylinder and cone, pyramid, truncated
// pyramid, sphere and 3-D pie slice. Each draws only the faces turned toward the viewer,
// its side faces darkened from the brush colour.
#include <cmath>
#include "charts/canvas/DiaCanvasProcs.h"
#include <vector>

#include "charts/canvas/DiaCanvas.h"
#include "platform/rtl/Convert.h"

namespace {


// (P3 - P2) x (P1 - P2): above 0 when the corners run clockwise on the screen, as those
// of a face turned toward the viewer are listed.
Int64 Turn(const TFourPoints& P) {
    // The corners (0, 0), (10, 0), (10, 10), (0, 10) give -10 * -10 - 0 = 100. A face seen edge-on
    // gives 0. P[0] plays no part.
    return Int64(P[3].X - P[2].X) * (P[1].Y - P[2].Y) - Int64(P[1].X - P[2].X) * (P[3].Y - P[2].Y);
}

// The normal of a polygon in chart space (Newell's sum: a face with repeated corners
// still has one).
struct TNormal {
    double X = 0, Y = 0, Z = 0;
};
TNormal NormalOf(const TPoint3D* P, int Count) {
    TNormal n;
    for (int i = 0; i < Count; ++i) {
        const TPoint3D& a = P[i];
        const TPoint3D& b = P[(i + 1) % Count];
        // For the square (0, 0), (1, 0), (1, 1), (0, 1) at one depth only Z is left, and it is 2:
        // a face listed clockwise has a normal pointing into the screen. The length is twice the
        // area, so only the sign and direction are of use.
        n.X += double(a.Y - b.Y) * (a.Z + b.Z);
        n.Y += double(a.Z - b.Z) * (a.X + b.X);
        n.Z += double(a.X - b.X) * (a.Y + b.Y);
    }
    return n;
}

// Twice the signed area of a screen polygon (Y down): above 0 when it runs clockwise.
Int64 ScreenArea(const TFourPoints& P) {
    Int64 area = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const TPoint& a = P[i];
        const TPoint& b = P[(i + 1) % 4];
        area += Int64(a.X) * b.Y - Int64(b.X) * a.Y;
    }
    return area;
}

} // namespace

// A brush that is not solid paints its gaps in the background colour, so that is the colour to
// shade from.
TColor TDiaCanvas3D::ColorToDarken() { return FBrush->Style() == bsSolid ? FBrush->Color() : GetBackColor(); }

// Visibility is read from the order in which the projected corners run, so Left <= Right, Top <=
// Bottom and Z0 <= Z1 are expected; a swapped pair turns the affected tests over.
void TDiaCanvas3D::Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0, Integer Z1,
                        bool DarkSides) {
    // With a clear brush nothing hides what lies behind, so the front and all four side faces are
    // drawn. Their edges include those of the back, which needs no face of its own.
    const bool outlines = FBrush->Style() == bsClear;
    // Read before any face is shaded, so each darkening starts from the same colour and not from
    // the shade before it.
    const TColor color = ColorToDarken();
    auto face = [&](const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& D) {
        TFourPoints f;
        Calc3DPoint(f[0], A.X, A.Y, A.Z);
        Calc3DPoint(f[1], B.X, B.Y, B.Z);
        Calc3DPoint(f[2], C.X, C.Y, C.Z);
        Calc3DPoint(f[3], D.X, D.Y, D.Z);
        return f;
    };
    auto draw = [&](const TFourPoints& F) {
        // Only a face that is really drawn goes into the shared FourPoints; the tests work on
        // local copies.
        FourPoints = F;
        PolygonFour();
    };
    auto darken = [&](Byte Quantity) {
        if (DarkSides) InternalDark(color, Quantity);
    };
    const TFourPoints front = face({Left, Top, Z0}, {Right, Top, Z0}, {Right, Bottom, Z0}, {Left, Bottom, Z0});
    // The front, or the back when the front is turned away, comes before the first darkening and
    // so keeps the plain brush colour.
    if (outlines || Turn(front) > 0) draw(front);
    else draw(face({Left, Top, Z1}, {Right, Top, Z1}, {Right, Bottom, Z1}, {Left, Bottom, Z1}));

    const TFourPoints right = face({Right, Top, Z0}, {Right, Top, Z1}, {Right, Bottom, Z1}, {Right, Bottom, Z0});
    if (outlines || Turn(right) > 0) {
        darken(DarkerColorQuantity);
        draw(right);
    }
    const TFourPoints left = face({Left, Top, Z0}, {Left, Top, Z1}, {Left, Bottom, Z1}, {Left, Bottom, Z0});
    // The left face lists its corners in the same order as the right one but looks the other way,
    // so it runs anticlockwise when visible. Measured at corner 0 in this order, that gives a
    // positive result.
    const Int64 leftTurn = Int64(left[3].X - left[0].X) * (left[1].Y - left[0].Y) -
                           Int64(left[1].X - left[0].X) * (left[3].Y - left[0].Y);
    if (outlines || leftTurn > 0) {
        darken(DarkerColorQuantity);
        draw(left);
    }
    const TFourPoints top = face({Left, Top, Z0}, {Right, Top, Z0}, {Right, Top, Z1}, {Left, Top, Z1});
    // The visible top runs anticlockwise as well. With corners (0, 20), (10, 20), (15, 15), (5,
    // 15) the result is -10 * -5 - 5 * 0 = 50, and the face is drawn.
    const Int64 topTurn = Int64(top[0].X - top[1].X) * (top[2].Y - top[1].Y) -
                          Int64(top[2].X - top[1].X) * (top[0].Y - top[1].Y);
    if (outlines || topTurn > 0) {
        darken(DarkColorQuantity);
        draw(top);
    }
    const TFourPoints bottom =
        face({Left, Bottom, Z0}, {Left, Bottom, Z1}, {Right, Bottom, Z1}, {Right, Bottom, Z0});
    // A bottom seen from below runs anticlockwise in this listing, hence the test for less than 0.
    if (outlines || Turn(bottom) < 0) {
        darken(DarkColorQuantity);
        draw(bottom);
    }
}

void TDiaCanvas3D::Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                            Integer Z1, bool DarkCover) {
    // At 100 percent the far ring is as large as the base, which makes the cone a cylinder.
    Cone(Vertical, Left, Top, Right, Bottom, Z0, Z1, DarkCover, 100);
}

// The sides run between two rings of points: the base (at Bottom, or Left) and the far
// end (at Top, or Right), ConePercent of the base's size.
void TDiaCanvas3D::Cone(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                        Integer Z1, bool DarkCover, Integer ConePercent) {
    const Integer n = std::max(3, DiaNumCylinderSides);
    // A percent of 0 asks for the default size, not for a sharp point.
    if (ConePercent == 0) ConePercent = DiaDefaultConePercent;
    const TColor color = ColorToDarken();
    // These locals hide the members c1 and c2, the cosines of the view. Here they are the centre
    // of the rings across the axis and in depth; Calc3DPoint still uses the members.
    const Integer c1 = Vertical ? (Left + Right) / 2 : (Top + Bottom) / 2, c2 = (Z0 + Z1) / 2;
    const Integer r1 = Vertical ? (Right - Left) / 2 : (Bottom - Top) / 2, r2 = (Z1 - Z0) / 2;
    const Integer f1 = RoundInt(r1 * ConePercent * 0.01), f2 = RoundInt(r2 * ConePercent * 0.01);
    // The point with this number gets angle 0, where the sine is 0 and the cosine 1, so it lies at
    // the Z0 side of the ring. Changing it moves the place where the shading begins.
    const Integer first = Vertical ? 4 : 5;
    std::vector<TPoint> base(n), far(n);
    for (Integer k = 1; k <= n; ++k) {
        const double t = (k - first) * 2 * Pi / n, s = std::sin(t), c = std::cos(t);
        const Integer u = c1 + RoundInt(s * r1), w = c2 - RoundInt(c * r2);
        const Integer fu = c1 + RoundInt(s * f1), fw = c2 - RoundInt(c * f2);
        if (Vertical) {
            Calc3DPoint(base[k - 1], u, Bottom, w);
            Calc3DPoint(far[k - 1], fu, Top, fw);
        } else {
            Calc3DPoint(base[k - 1], Left, u, w);
            Calc3DPoint(far[k - 1], Right, fu, fw);
        }
    }
    auto side = [&](Integer From, Integer To) {
        // On an upright cone a near side runs top, bottom, then right, which is anticlockwise, and
        // DiaCull answers false. It looks at the first three corners only.
        FourPoints = {far[From], base[From], base[To], far[To]};
        if (!DiaCull(FourPoints.data())) PolygonFour();
    };
    for (Integer k = 2; k <= n; ++k) {
        // With 16 sides the integer step is 256 / 32 = 8, so the shades run from 0 to 112. They
        // stay below 128 for any n and fit a Byte; above 128 sides the step is 0 and all are
        // alike.
        if (DarkCover) InternalDark(color, Byte((256 / (2 * n)) * (k - 2)));
        side(k - 2, k - 1);
    }
    // Joins the last point to the first and keeps the shade of the side before it.
    side(n - 1, 0);
    // The far end faces the viewer on an upright cone; lying down, the end that does.
    bool farEnd = Vertical;
    if (!Vertical) {
        TPoint reference[3];
        Calc3DPoint(reference[0], 0, 0, 0);
        Calc3DPoint(reference[1], 0, 10, 0);
        Calc3DPoint(reference[2], 0, 10, 10);
        farEnd = DiaCull(reference);
    }
    if (DarkCover) InternalDark(color, DarkColorQuantity);
    const std::vector<TPoint>& cover = farEnd ? far : base;
    // The cover goes on after the sides, over whatever of them it overlaps.
    Polygon(cover.data(), n - 1);
}

void TDiaCanvas3D::Pyramid(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                           Integer Z1, bool DarkSides) {
    const TColor color = ColorToDarken();
    auto at = [&](Integer X, Integer Y, Integer Z) {
        TPoint p;
        Calc3DPoint(p, X, Y, Z);
        return p;
    };
    auto triangle = [&](TPoint A, TPoint B, TPoint C) {
        const TPoint t[] = {A, B, C};
        Polygon(t, 2);
    };
    auto darken = [&](Byte Quantity) {
        if (DarkSides) InternalDark(color, Quantity);
    };
    const Integer cz = (Z0 + Z1) / 2;
    if (Vertical) {
        // Without height the apex lies in the base plane and there is no direction to compare the
        // culling results with.
        if (Top == Bottom) return;
        const TPoint apex = at((Left + Right) / 2, Top, cz);
        const TPoint f1 = at(Left, Bottom, Z0), f2 = at(Right, Bottom, Z0);
        const TPoint b1 = at(Left, Bottom, Z1), b2 = at(Right, Bottom, Z1);
        // An apex below the base turns each triangle over on the screen, so the tests compare
        // DiaCull with this flag instead of expecting a fixed answer.
        const bool up = Top < Bottom;
        triangle(f1, apex, f2);
        // With f1 (0, 10), apex (5, 0) and b1 (-5, 5) the depth runs to the left and this side is
        // in view: the cross product is 75, DiaCull is false, and for an upright pyramid the side
        // is drawn. It keeps the undarkened colour, like the front.
        if (DiaCull(f1, apex, b1) != up) triangle(f1, apex, b1);
        darken(DarkerColorQuantity);
        if (DiaCull(f2, apex, b2) == up) triangle(f2, apex, b2);
        // The back shows when it is turned to the viewer or seen from above over the apex. It
        // comes after the front and so covers it where they overlap.
        if (up && DiaCull(apex, b1, b2)) triangle(apex, b1, b2);
        if (DiaCull(f1, f2, b1) == up) {
            darken(DarkColorQuantity);
            RectangleY(Left, Bottom, Right, Z0, Z1);
        }
        return;
    }
    if (Left == Right) return;
    const TPoint apex = at(Right, (Top + Bottom) / 2, cz);
    const TPoint t0 = at(Left, Top, Z0), d0 = at(Left, Bottom, Z0);
    const TPoint t1 = at(Left, Top, Z1), d1 = at(Left, Bottom, Z1);
    // Does for a lying pyramid what up does for a standing one: an apex to the left of the base
    // turns the triangles over.
    const bool right = Left < Right;
    triangle(t0, apex, d0);
    if (DiaCull(t1, apex, d1) != right) triangle(t1, apex, d1);
    darken(DarkColorQuantity);
    if (DiaCull(t0, apex, t1) != right) triangle(t0, apex, t1);
    if (DiaCull(d1, apex, d0) != right) triangle(d1, apex, d0);
    if (DiaCull(t0, d0, t1) == right) {
        darken(DarkerColorQuantity);
        RectangleZ(Left, Top, Bottom, Z0, Z1);
    }
}

// Base and top are drawn whole, the nearer one last; of the four sides, those whose
// outside faces the viewer.
void TDiaCanvas3D::PyramidTrunc(const TRect& R, Integer StartZ, Integer EndZ, Integer TruncX, Integer TruncZ) {
    const Integer cx = (R.Left + R.Right) / 2, cz = (StartZ + EndZ) / 2;
    // A point in the middle of the solid. It tells the side test which way is inward, so the
    // corners of a side may be listed in either direction.
    const TPoint3D inside{cx, (R.Top + R.Bottom) / 2, cz};
    auto base = [&] { RectangleY(R.Left, R.Bottom, R.Right, StartZ, EndZ); };
    auto top = [&] {
        // With TruncX 0 the sides meet in an edge or a point and no top face remains.
        if (TruncX != 0) RectangleY(cx - TruncX, R.Top, cx + TruncX, cz - TruncZ, cz + TruncZ);
    };
    auto side = [&](const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& D) {
        const TPoint3D corners[] = {A, B, C, D};
        const TNormal n = NormalOf(corners, 4);
        // Above 0 when the normal points into the solid. Only the sign counts, so the normal need
        // not have unit length.
        const double towardInside = n.X * (inside.X - A.X) + n.Y * (inside.Y - A.Y) + n.Z * (inside.Z - A.Z);
        TFourPoints screen;
        for (int i = 0; i < 4; ++i) Calc3DPoint(screen[i], corners[i].X, corners[i].Y, corners[i].Z);
        const Int64 area = ScreenArea(screen);
        // A 10 by 10 front face listed clockwise has normal Z 200; with the middle 5 deeper this
        // gives 1000, and its screen area of 200 is above 0 as well, so it is drawn. Listing it
        // the other way flips both signs and changes nothing. An area of 0, a side seen edge-on,
        // is skipped.
        if (towardInside > 0 ? area > 0 : area < 0) {
            FourPoints = screen;
            PolygonFour();
        }
    };
    if (R.Bottom > R.Top) base();
    else top();
    side({R.Left, R.Bottom, EndZ}, {R.Right, R.Bottom, EndZ}, {cx + TruncX, R.Top, cz + TruncZ},
         {cx - TruncX, R.Top, cz + TruncZ});
    // With no depth and TruncX 0 the side just drawn stands for the whole solid.
    if (TruncX != 0 || StartZ != EndZ) {
        side({R.Left, R.Bottom, StartZ}, {R.Left, R.Bottom, EndZ}, {cx - TruncX, R.Top, cz + TruncZ},
             {cx - TruncX, R.Top, cz - TruncZ});
        side({R.Left, R.Bottom, StartZ}, {R.Right, R.Bottom, StartZ}, {cx + TruncX, R.Top, cz - TruncZ},
             {cx - TruncX, R.Top, cz - TruncZ});
        side({R.Right, R.Bottom, StartZ}, {R.Right, R.Bottom, EndZ}, {cx + TruncX, R.Top, cz + TruncZ},
             {cx + TruncX, R.Top, cz - TruncZ});
    }
    if (R.Bottom > R.Top) top();
    else base();
}

void TDiaCanvas3D::Sphere(Integer X, Integer Y, Integer Z, double Radius) {
    const Integer r = RoundInt(Radius);
    // The sphere is a flat ellipse at depth Z: radius 10.4 around (50, 50) rounds to 10 and fills
    // the box from 40 to 60.
    EllipseWithZ(X - r, Y - r, X + r, Y + r, Z);
}

// The parameters XCenter and YCenter hide the members of the same name, the centre of the
// projection. Calc3DPoint goes on using the members, and XCenterOffset below is a member too.
void TDiaCanvas3D::Pie3D(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, Integer Z0, Integer Z1,
                         double StartAngle, double EndAngle, bool DarkSides, bool DrawSides, Integer DonutPercent,
                         TCustomDiaGradient* Gradient) {
    // About one step for two degrees: a quarter turn gives 45 + 2 = 47 points, a full one is held
    // at 96. There are at least two points, so the division by n - 1 holds even for an empty
    // sweep.
    const Integer n = std::min(94, RoundInt(std::fabs(EndAngle - StartAngle) * 180 / Pi / 2)) + 2;
    const double step = (EndAngle - StartAngle) / (n - 1);
    const bool donut = DonutPercent > 0;
    const double innerX = XRadius * DonutPercent * 0.01, innerY = YRadius * DonutPercent * 0.01;
    std::vector<TPoint> front(n), back(n), innerFront(n), innerBack(n);
    for (Integer i = 0; i < n; ++i) {
        const double a = StartAngle + i * step, c = std::cos(a), s = std::sin(a);
        // Y runs downwards, so taking the sine away makes angles grow anticlockwise from the
        // right.
        Calc3DPoint(front[i], XCenter + XRadius * c, YCenter - YRadius * s, Z0);
        Calc3DPoint(back[i], XCenter + XRadius * c, YCenter - YRadius * s, Z1);
        if (donut) {
            const double y = YCenter - RoundInt(innerY * s);
            Calc3DPoint(innerFront[i], XCenter + innerX * c, y, Z0);
            Calc3DPoint(innerBack[i], XCenter + innerX * c, y, Z1);
        } else {
            // Without a hole each inner point is the centre, so the cut faces below need no case
            // of their own.
            Calc3DPoint(innerFront[i], XCenter, YCenter, Z0);
            Calc3DPoint(innerBack[i], XCenter, YCenter, Z1);
        }
    }
    // A patterned brush keeps its pattern on all parts and is never darkened or recoloured.
    const bool pattern = FBrush->Pattern() != nullptr;
    const TColor color = pattern ? clNone : ColorToDarken();
    auto darken = [&] {
        if (DarkSides && !pattern) InternalDark(color, 32);
    };
    auto fill = [&](const TPointArray& Points, bool WithGradient) {
        if (WithGradient && Gradient != nullptr) PolygonGradient(Points.data(), Integer(Points.size()) - 1, Gradient);
        else Polygon(Points.data(), Integer(Points.size()) - 1);
    };
    if (donut) {
        TPointArray inner(innerFront.begin(), innerFront.end());
        // The back arc is added in reverse so that the outline runs round the wall of the hole
        // without crossing itself. The wall comes first because the face and the rim may cover
        // part of it.
        inner.insert(inner.end(), innerBack.rbegin(), innerBack.rend());
        darken();
        fill(inner, false);
    }
    if (DrawSides) {
        auto radial = [&](Integer I) {
            darken();
            FourPoints = {innerFront[I], front[I], back[I], innerBack[I]};
            PolygonFour();
        };
        // On a slice running anticlockwise, the cut at the end angle looks toward the viewer on
        // the left half and the one at the start angle on the right half. A rim point exactly at
        // XCenterOffset draws no cut.
        if (front[n - 1].X < XCenterOffset) radial(n - 1);
        if (front[0].X > XCenterOffset) radial(0);
    }
    // The darkened shade must be undone before the face is filled. The colour goes back to where
    // ColorToDarken took it from: the brush if solid, else the background.
    if (!pattern) {
        if (FBrush->Style() == bsSolid) FBrush->SetColor(color);
        else SetBackColor(color);
    }
    TPointArray face(front.begin(), front.end());
    // A ring closes along the hole in reverse; a plain slice closes at the centre.
    if (donut) face.insert(face.end(), innerFront.rbegin(), innerFront.rend());
    else face.push_back(innerFront[0]);
    fill(face, true);
    // The rim shows where the front arc runs to the right on the screen. Points that
    // round to the same column do not turn it: a run ends only where the arc turns left.
    for (Integer i = 0; i + 1 < n;) {
        // On a full pie seen from above, angles 0 to 180 run left along the far side and are
        // passed over; 180 to 360 run right and carry the rim. A start angle inside that half
        // gives two separate runs.
        if (front[i + 1].X < front[i].X) {
            ++i;
            continue;
        }
        Integer j = i + 1;
        // A run whose points all share one column has no width, and no rim is drawn for it.
        bool rightwards = front[j].X > front[i].X;
        while (j + 1 < n && front[j + 1].X >= front[j].X) {
            rightwards = rightwards || front[j + 1].X > front[j].X;
            ++j;
        }
        if (rightwards) {
            TPointArray rim(front.begin() + i, front.begin() + j + 1);
            // Adds back[j] down to back[i], under the front points i to j. With n 5, i 1 and j 3
            // the range starts at rbegin + 1, which is back[3], and stops before rbegin + 4, so
            // back[1] is the last.
            rim.insert(rim.end(), back.rbegin() + (n - 1 - j), back.rbegin() + (n - i));
            darken();
            fill(rim, true);
        }
        // The next run starts at the point where this one ended. As j is at least i + 1, the loop
        // always moves on.
        i = j;
    }
}
