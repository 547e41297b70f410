// Points, rectangles and polygons of the chart canvas.
#include <algorithm>
#include <cmath>
#include <utility>

#include "charts/canvas/DiaCanvasProcs.h"
#include "platform/rtl/Convert.h"

// Builds, tests and measures integer points, rectangles and polygons with free functions that keep
// no state between calls. Rectangle tests count all four edges as inside, and RectangleInRectangle
// simply asks PointInRect about two corners. Polygon functions take the index of the last point;
// RectFromPolygon takes a count instead and converts it before calling PolygonBounds.
TPoint DiaPoint(Integer X, Integer Y) { return {X, Y}; }

TPoint3D Point3D(Integer X, Integer Y, Integer Z) { return {X, Y, Z}; }

TRect DiaRect(Integer Left, Integer Top, Integer Right, Integer Bottom) { return {Left, Top, Right, Bottom}; }

// Needs Left <= Right and Top <= Bottom: with swapped corners no point can pass, so use
// OrientRectangle first when the order is unknown.
bool PointInRect(const TRect& Rect, Integer X, Integer Y) {
    return X >= Rect.Left && X <= Rect.Right && Y >= Rect.Top && Y <= Rect.Bottom;
}

bool PointInRect(const TRect& Rect, TPoint P) { return PointInRect(Rect, P.X, P.Y); }

bool RectangleInRectangle(const TRect& R1, const TRect& R2) {
    return PointInRect(R2, R1.Left, R1.Top) && PointInRect(R2, R1.Right, R1.Bottom);
}

TRect OrientRectangle(const TRect& R) {
    TRect result = R;
    if (result.Left > result.Right) std::swap(result.Left, result.Right);
    if (result.Top > result.Bottom) std::swap(result.Top, result.Bottom);
    return result;
}

void RectSize(const TRect& R, Integer& W, Integer& H) {
    W = R.Right - R.Left;
    H = R.Bottom - R.Top;
}

void RectCenter(const TRect& R, Integer& X, Integer& Y) {
    X = (R.Left + R.Right) / 2;
    Y = (R.Top + R.Bottom) / 2;
}

TRect PolygonBounds(const TPoint* Points, Integer High) {
    if (High < 0) return {};
    TRect r{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
    for (Integer i = 1; i <= High; ++i) {
        r.Left = std::min(r.Left, Points[i].X);
        r.Right = std::max(r.Right, Points[i].X);
        r.Top = std::min(r.Top, Points[i].Y);
        r.Bottom = std::max(r.Bottom, Points[i].Y);
    }
    return r;
}

TRect RectFromPolygon(const TPoint* Points, Integer NumPoints) {
    TRect r = PolygonBounds(Points, std::max(NumPoints, 1) - 1);
    // The points (0, 0), (4, 0), (0, 3) give Right 5 and Bottom 4.
    ++r.Right;
    ++r.Bottom;
    return r;
}

TRect RectFromTriangle(const TPoint* Points) { return RectFromPolygon(Points, 3); }

namespace {

// Even-odd test: each edge the ray to the left of P crosses toggles the answer; a point on
// an edge's left side counts as inside. The differences are taken in full width: far
// coordinates must not wrap.
bool PointInOrOnPolygon(TPoint P, const TPoint* Poly, Integer High) {
    bool inside = false;
    for (Integer j = 0; j <= High; ++j) {
        const TPoint& a = Poly[j];
        const TPoint& b = Poly[j == 0 ? High : j - 1];
        // One end of each edge is left out, so a ray through a shared vertex does not count it
        // twice. A horizontal edge never spans, which keeps the divisor below from being zero.
        bool spans = (P.Y >= a.Y && P.Y < b.Y) || (P.Y >= b.Y && P.Y < a.Y);
        // In a square from 0 to 10, P (10, 5) toggles on the right edge only and is inside; P (0,
        // 5) toggles on both sides and ends outside.
        if (spans && P.X <= double(Int64(b.X) - a.X) * double(Int64(P.Y) - a.Y) / (double(b.Y) - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

} // namespace

bool PolygonInPolygon(const TPoint* A, Integer HighA, const TPoint* B, Integer HighB) {
    if (HighB < 0) return false;
    // An A without points passes, as long as B has some.
    for (Integer i = 0; i <= HighA; ++i)
        if (!PointInOrOnPolygon(A[i], B, HighB)) return false;
    return true;
}

bool DiaCull(TPoint P, TPoint Q, TPoint R) {
    // 32-bit arithmetic that wraps as the original's does, without signed overflow.
    auto u = [](Integer v) { return static_cast<std::uint32_t>(v); };
    // (0, 0), (10, 0), (10, 10), clockwise on the screen, give -100 and so true; three points in a
    // line give 0 and false.
    std::uint32_t cross = (u(P.X) - u(Q.X)) * (u(R.Y) - u(Q.Y)) - (u(R.X) - u(Q.X)) * (u(P.Y) - u(Q.Y));
    return static_cast<Integer>(cross) < 0;
}

bool DiaCull(const TPoint* Points) { return DiaCull(Points[0], Points[1], Points[2]); }

double DiaDistance(double X, double Y) { return std::sqrt(X * X + Y * Y); }

TPoint PointAtDistance(TPoint From, TPoint To, Integer Distance) {
    TPoint result = To;
    if (From.X == To.X) {
        if (To.Y < From.Y) result.Y += Distance;
        else result.Y -= Distance;
        return result;
    }
    double a = std::atan2(double(To.Y - From.Y), double(To.X - From.X));
    // From (0, 0) to (30, 40) the cosine is 0.6 and the sine 0.8, so a Distance of 10 gives (24,
    // 32).
    result.X -= Integer(Round(Distance * std::cos(a)));
    result.Y -= Integer(Round(Distance * std::sin(a)));
    return result;
}

void SwapInteger(Integer& A, Integer& B) { std::swap(A, B); }

void SwapDouble(double& A, double& B) { std::swap(A, B); }

void DiaSetBitmapSize(TBitmap* Bitmap, Integer W, Integer H) {
    Bitmap->SetWidth(W);
    Bitmap->SetHeight(H);
}
