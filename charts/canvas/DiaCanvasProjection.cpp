// Projection of chart space onto the screen: oblique (orthogonal) with the depth axis at
// an angle, or rotated by elevation, rotation and tilt with optional perspective.
#include <algorithm>
#include <cmath>

#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "platform/rtl/Convert.h"

// Turns chart coordinates into screen pixels and, for the mouse, back again. CalcTrigValues and
// Projection fill the shared view state (sines, cosines, centre, offsets, zoom), which the point
// methods then read, so both belong before drawing. In a rotated view CalcTrigValues goes first,
// because it clears the perspective that Projection sets through CalcPerspective. Orthogonal views
// skip the angles and shift each point by its depth times OrthoX and OrthoY.
void TDiaCanvas3D::CalcTrigValues() {
    if (IsOrthogonal) return;
    double e = 0, r = 0, t = 0;
    if (FView3DOptions != nullptr) {
        e = -FView3DOptions->ElevationFloat();
        r = -FView3DOptions->RotationFloat();
        t = FView3DOptions->Tilt();
    }
    HasPerspective = false;
    ZoomPerspective = 0;
    s1 = std::sin(e * DiaPiStep);
    c1 = std::cos(e * DiaPiStep);
    s2 = std::sin(r * DiaPiStep);
    c2 = std::cos(r * DiaPiStep);
    HasTilt = t != 0;
    s3 = std::sin(t * DiaPiStep);
    c3 = std::cos(t * DiaPiStep);
    c2s3 = c2 * s3;
    // Calculate2DPosition divides by c2c3 and tempXX. The floor keeps both above zero when the
    // view is turned edge-on, and lifts negative values as well.
    c2c3 = std::max(c2 * c3, 1e-5);
    tempXX = std::max(s1 * s2 * s3 + c1 * c3, 1e-5);
    tempYX = c3 * s1 * s2 - c1 * s3;
    tempXZ = c1 * s2 * s3 - c3 * s1;
    tempYZ = c1 * c3 * s2 + s1 * s3;
}

void TDiaCanvas3D::Projection(Integer MaxDepth, const TRect& /*ABounds*/, const TRect& ARect) {
    RectCenter(ARect, XCenter, YCenter);
    XCenter += RoundInt(RotationCenter.X);
    YCenter += RoundInt(RotationCenter.Y);
    ZCenter = RoundInt(MaxDepth * 0.5 + RotationCenter.Z);
    // Points are measured from XCenter and YCenter, turned and zoomed, then placed at these
    // offsets. The scroll is added only here, so an offset of 20 moves the picture 20 pixels at
    // any zoom.
    XCenterOffset = XCenter;
    YCenterOffset = YCenter;
    if (FView3DOptions == nullptr) return;
    XCenterOffset += FView3DOptions->HorizOffset();
    YCenterOffset += FView3DOptions->VertOffset();
    if (Is3D) {
        // Zoom is a percentage, so 150 gives 1.5. It has to be set before CalcPerspective, which
        // multiplies by it.
        ZoomFactor = FView3DOptions->Zoom() * 0.01;
        ZoomText = FView3DOptions->ZoomText();
    }
    CalcPerspective(ARect);
}

void TDiaCanvas3D::CalcPerspective(const TRect& R) {
    // Reads the options without a null check; Projection returns before this call when there are
    // none.
    const Integer perspective = FView3DOptions->Perspective();
    HasPerspective = perspective > 0;
    // A perspective of 15 at zoom 1 over a width of 500 gives 0.0002, so a point 1000 deep is
    // divided by 1.2. The floor of 1 covers a rectangle without width.
    ZoomPerspective = perspective * ZoomFactor * (1.0 / 150) / std::max(1, R.Right - R.Left);
}

void TDiaCanvas3D::Calc3DPos(Integer& X, Integer& Y, Integer Z) {
    if (IsOrthogonal) {
        // With both centres and offsets at 100, zoom 1 and OrthoX and OrthoY 0.5, the point (150,
        // 150) at Z 20 lands on (160, 140): depth runs right and up.
        X = RoundInt((X - XCenter + Z * OrthoX) * ZoomFactor) + XCenterOffset;
        Y = RoundInt((Y - YCenter - Z * OrthoY) * ZoomFactor) + YCenterOffset;
        return;
    }
    // A flat canvas leaves the coordinates as they are, without zoom or scroll.
    if (!Is3D) return;
    const double x = X - XCenter, y = Y - YCenter, z = Z - ZCenter;
    // The rotation mixes X and Z into u (across) and t (depth); the elevation then mixes Y and t
    // into v. The tilt comes last, turning u and v within the screen plane.
    const double t = z * c2 - x * s2, u = x * c2 + z * s2, v = y * c1 - s1 * t;
    // The bracket is the depth after both turns: the deeper the point, the larger the divisor and
    // the smaller the scale.
    const double k = HasPerspective ? ZoomFactor / ((c1 * t + s1 * y) * ZoomPerspective + 1) : ZoomFactor;
    if (HasTilt) {
        X = RoundInt((c3 * u - s3 * v) * k) + XCenterOffset;
        Y = RoundInt((c3 * v + s3 * u) * k) + YCenterOffset;
    } else {
        X = RoundInt(u * k) + XCenterOffset;
        Y = RoundInt(v * k) + YCenterOffset;
    }
}

void TDiaCanvas3D::Calc3DPoint(TPoint& P, Integer X, Integer Y, Integer Z) {
    Calc3DPos(X, Y, Z);
    P = {X, Y};
}

// The same projection for points between pixels, always in its tilted form.
void TDiaCanvas3D::Calc3DPoint(TPoint& P, double X, double Y, Integer Z) {
    if (IsOrthogonal) {
        P = {RoundInt((X - XCenter + Z * OrthoX) * ZoomFactor) + XCenterOffset,
             RoundInt((Y - YCenter - Z * OrthoY) * ZoomFactor) + YCenterOffset};
        return;
    }
    if (!Is3D) {
        P = {RoundInt(X), RoundInt(Y)};
        return;
    }
    const double x = X - XCenter, y = Y - YCenter, z = Z - ZCenter;
    const double t = z * c2 - x * s2, u = x * c2 + z * s2, v = y * c1 - s1 * t;
    const double k = HasPerspective ? ZoomFactor / ((c1 * t + s1 * y) * ZoomPerspective + 1) : ZoomFactor;
    P = {RoundInt((c3 * u - s3 * v) * k) + XCenterOffset, RoundInt((c3 * v + s3 * u) * k) + YCenterOffset};
}

void TDiaCanvas3D::Calc3DTPoint(TPoint& P, Integer Z) { Calc3DPos(P.X, P.Y, Z); }

TPoint TDiaCanvas3D::Calc3DTPoint3D(const TPoint3D& P) {
    TPoint result;
    Calc3DPoint(result, P.X, P.Y, P.Z);
    return result;
}

template <class TPointAt>
void TDiaCanvas3D::ProjectEach(TPointAt At, Integer Count, Integer Z, TPoint* Out) {
    // Calc3DPos's arithmetic, its rounding inlined: adding and taking away 1.5 * 2^52
    // rounds halves to the even integer as Round does, for every value well within the
    // 32-bit range; the rest go the careful way.
    constexpr double Shift = 6755399441055744.0, Quick = 1073741824.0;
    // A and B are the scaled offsets before rounding; P is still the chart point, which the
    // careful way projects afresh. A NaN fails both comparisons and goes that way too.
    const auto place = [&](Integer I, TPoint P, double A, double B) {
        if (std::fabs(A) < Quick && std::fabs(B) < Quick) {
            // Doubles of this size are 1 apart, so the addition itself rounds: 2.5 becomes 2 and
            // 3.5 becomes 4. It must not be built with relaxed floating-point rules, which may
            // cancel the pair.
            Out[I] = {Integer((A + Shift) - Shift) + XCenterOffset, Integer((B + Shift) - Shift) + YCenterOffset};
        } else {
            Calc3DPos(P.X, P.Y, Z);
            Out[I] = P;
        }
    };
    if (IsOrthogonal) {
        const double dx = Z * OrthoX, dy = Z * OrthoY, k = ZoomFactor;
        for (Integer i = 0; i < Count; ++i) {
            const TPoint p = At(i);
            place(i, p, (p.X - XCenter + dx) * k, (p.Y - YCenter - dy) * k);
        }
        return;
    }
    // Perspective is left out because its scale differs from point to point; those points, and a
    // flat canvas, take the plain loop at the end.
    if (Is3D && !HasPerspective) {
        const double z = Z - ZCenter, k = ZoomFactor;
        for (Integer i = 0; i < Count; ++i) {
            const TPoint p = At(i);
            const double x = p.X - XCenter, y = p.Y - YCenter;
            const double t = z * c2 - x * s2, u = x * c2 + z * s2, v = y * c1 - s1 * t;
            place(i, p, HasTilt ? (c3 * u - s3 * v) * k : u * k, HasTilt ? (c3 * v + s3 * u) * k : v * k);
        }
        return;
    }
    for (Integer i = 0; i < Count; ++i) {
        TPoint p = At(i);
        Calc3DPos(p.X, p.Y, Z);
        Out[i] = p;
    }
}

void TDiaCanvas3D::Calculate3DPositions(const Integer* Xs, const Integer* Ys, Integer Count, Integer Z, TPoint* Out) {
    ProjectEach([&](Integer I) { return TPoint{Xs[I], Ys[I]}; }, Count, Z, Out);
}

// Out may be the same array as Points, since each point is copied before its slot is written.
void TDiaCanvas3D::Calculate3DPositions(const TPoint* Points, Integer Count, Integer Z, TPoint* Out) {
    ProjectEach([&](Integer I) { return Points[I]; }, Count, Z, Out);
}

TPoint TDiaCanvas3D::Calculate3DPosition(Integer X, Integer Y, Integer Z) {
    Calc3DPos(X, Y, Z);
    return {X, Y};
}

// Exact for the orthogonal view; the rotated view is solved without tilt and perspective,
// close enough to find what the mouse points at.
void TDiaCanvas3D::Calculate2DPosition(Integer& X, Integer& Y, Integer Z) {
    if (ZoomFactor == 0) return;
    const double f = 1 / ZoomFactor;
    if (IsOrthogonal) {
        // Undoes Calc3DPos step by step: a screen X of 160 with centre and offset 100, zoom 1, Z
        // 20 and OrthoX 0.5 gives 60 - 10 + 100 = 150.
        X = RoundInt((X - XCenterOffset) * f - Z * OrthoX) + XCenter;
        Y = RoundInt((Y - YCenterOffset) * f + Z * OrthoY) + YCenter;
        return;
    }
    if (!Is3D || tempXX == 0 || c2c3 == 0) return;
    // The line for Y still needs the screen X after X has been overwritten.
    const Integer x0 = X;
    const double z = Z - ZCenter;
    X = RoundInt(((x0 - XCenterOffset) * f - z * tempXZ - (Y - YCenter) * c2s3) / tempXX) + XCenter;
    Y = RoundInt(((Y - YCenterOffset) * f - z * tempYZ - (x0 - XCenter) * tempYX) / c2c3) + YCenter;
}

void TDiaCanvas3D::GetCirclePoints(std::array<TPoint, 64>& Points, Integer X1, Integer Y1, Integer X2, Integer Y2,
                                   Integer Z) {
    const Integer cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
    const Integer rx = (X2 - X1) / 2, ry = (Y2 - Y1) / 2;
    Calc3DPoint(Points[0], double(cx), double(Y2), Z);
    for (int i = 1; i < 64; ++i) {
        // Dividing by 63 for 64 points takes the last one a full turn, back to the bottom where
        // the ring starts.
        const double t = i * 2 * Pi / 63;
        Calc3DPoint(Points[i], cx + rx * std::sin(t), cy + ry * std::cos(t), Z);
    }
}
