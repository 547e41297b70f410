/*
 * Hit tests by plain geometry, with no shared state. The line tests all end in one
 * distance-to-segment check, the triangle tests build three points and go through the polygon's
 * crossing count, and the ellipse test puts the point into the ellipse equation. Coordinates are
 * widened to Int64 or double before they are multiplied, so large ones do not overflow.
 */
#include "charts/canvas/DiaHitTests.h"

#include <cmath>

namespace {

double DistanceToSegment(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1) {
    const double dx = double(X1) - X0, dy = double(Y1) - Y0;
    auto to = [&](double X, double Y) { return std::hypot(P.X - X, P.Y - Y); };
    const double length2 = dx * dx + dy * dy;
    // Both ends coincide: the distance to that point, without a division by zero below.
    if (length2 == 0) return to(X0, Y0);
    // Where P projects onto the line, 0 at the first end and 1 at the second; beyond them the
    // nearer end counts. For (0, 0)-(10, 0), P = (13, 4) gives u = 1.3 and a distance of 5.
    const double u = ((P.X - double(X0)) * dx + (P.Y - double(Y0)) * dy) / length2;
    if (u < 0) return to(X0, Y0);
    if (u > 1) return to(X1, Y1);
    return to(X0 + u * dx, Y0 + u * dy);
}

} // namespace

bool PointInLine(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Tolerance) {
    // An exact end hits even when Tolerance is negative.
    if ((P.X == X0 && P.Y == Y0) || (P.X == X1 && P.Y == Y1)) return true;
    return double(Tolerance) + 1 >= std::fabs(DistanceToSegment(P, X0, Y0, X1, Y1));
}

bool PointInLine(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1) {
    return PointInLine(P, X0, Y0, X1, Y1, 0);
}

bool PointInLine(TPoint P, TPoint A, TPoint B) { return PointInLine(P, A.X, A.Y, B.X, B.Y, 0); }

bool PointInLine(TPoint P, TPoint A, TPoint B, Integer Tolerance) {
    return PointInLine(P, A.X, A.Y, B.X, B.Y, Tolerance);
}

bool PointInLineTolerance(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Tolerance) {
    return PointInLine(P, X0, Y0, X1, Y1, Tolerance);
}

bool PointInPolygon(TPoint P, const TPoint* Poly, Integer High) {
    bool result = false;
    if (High < 0) return result;
    // Starting from the last point closes the polygon.
    Integer j = High;
    for (Integer i = 0; i <= High; ++i) {
        const TPoint& a = Poly[i];
        const TPoint& b = Poly[j];
        // Half-open in Y: two edges passing through a vertex at P's height count once, and a
        // horizontal edge is skipped, so the divisor below is never zero.
        if ((a.Y <= P.Y && P.Y < b.Y) || (b.Y <= P.Y && P.Y < a.Y)) {
            // The product in full width: far coordinates must not wrap.
            const double product = double(Int64(b.X) - a.X) * double(Int64(P.Y) - a.Y);
            // Only edges crossing to the right of P toggle: in the square 0..10, (0, 5) is inside
            // and (10, 5) is not.
            if (P.X < product / (double(b.Y) - a.Y) + a.X) result = !result;
        }
        j = i;
    }
    return result;
}

bool PointInTriangle(TPoint P, TPoint A, TPoint B, TPoint C) {
    const TPoint points[3] = {A, B, C};
    return PointInPolygon(P, points, 2);
}

bool PointInTriangle(TPoint P, Integer X0, Integer X1, Integer Y0, Integer Y1) {
    return PointInTriangle(P, {X0, Y1}, {(X0 + X1) / 2, Y0}, {X1, Y1});
}

bool PointInHorizTriangle(TPoint P, Integer Y0, Integer Y1, Integer X0, Integer X1) {
    return PointInTriangle(P, {X1, Y0}, {X0, (Y0 + Y1) / 2}, {X1, Y1});
}

bool PointInEllipse(TPoint P, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    // The halves drop their fraction: Left 0 and Right 5 give centre 2 and radius 2, while Left 0
    // and Right 1 give radius 0, which never hits.
    const Int64 cx = (Int64(Left) + Right) / 2, cy = (Int64(Top) + Bottom) / 2;
    const Int64 a = (cx - Left) * (cx - Left), b = (cy - Top) * (cy - Top);
    if (a == 0 || b == 0) return false;
    const double x = double(P.X - cx), y = double(P.Y - cy);
    return x * x / double(a) + y * y / double(b) <= 1;
}

bool PointInEllipse(TPoint P, const TRect& Rect) {
    return PointInEllipse(P, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

bool CrossingLines(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                   double& X, double& Y) {
    const bool vertical1 = X1 == X2, vertical2 = X3 == X4;
    if (vertical1 && vertical2) {
        X = X2;
        Y = Y2;
    } else if (vertical1) {
        const double m2 = (Y4 - Y3) / (X4 - X3);
        X = X1;
        Y = m2 * X + (Y3 - m2 * X3);
    } else {
        const double m1 = (Y2 - Y1) / (X2 - X1);
        const double b1 = Y1 - m1 * X1;
        if (vertical2) {
            X = X3;
        } else {
            const double m2 = (Y4 - Y3) / (X4 - X3);
            const double b2 = Y3 - m2 * X3;
            // Near-equal slopes skip the division; with X2, Y below comes out as Y2.
            X = std::fabs(m2 - m1) <= 1e-15 ? X2 : (b1 - b2) / (m2 - m1);
        }
        Y = m1 * X + b1;
    }
    // Which side of the line through (Ax, Ay)-(Bx, By) the point (Px, Py) lies on.
    auto side = [](double Ax, double Ay, double Bx, double By, double Px, double Py) {
        return (Bx - Ax) * (Py - Ay) - (By - Ay) * (Px - Ax);
    };
    const double d1 = side(X3, Y3, X4, Y4, X1, Y1), d2 = side(X3, Y3, X4, Y4, X2, Y2);
    const double d3 = side(X1, Y1, X2, Y2, X3, Y3), d4 = side(X1, Y1, X2, Y2, X4, Y4);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return true;
    // Segments sharing an end can fail the sign test: (0, 0)-(10, 0) and (0, 0)-(0, 10) give d1 =
    // 0, d2 = -100, d3 = 0, d4 = 100, and count here.
    return ((d1 != 0) != (d2 != 0)) && ((d3 != 0) != (d4 != 0));
}
