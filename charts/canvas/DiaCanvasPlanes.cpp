// Flat shapes placed in chart space on the device-context canvas: quadrilaterals,
// triangles and polygons at projected corners, pixels and arrows at a depth.
#include "charts/canvas/DiaCanvas.h"
#include "platform/gfx/Drawing.h"

// Draws flat shapes by projecting their chart-space corners and handing the screen points to the
// canvas's two-dimensional drawing calls. Rectangles and planes come down to DrawFour, which
// leaves its corners in the shared FourPoints member; PolygonFour takes no arguments, so they must
// be there before it is called. Triangles and polygons pass their own point list to Polygon
// instead.
void TDiaCanvas3D::DrawFour(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3) {
    Calc3DPoint(FourPoints[0], P0.X, P0.Y, P0.Z);
    Calc3DPoint(FourPoints[1], P1.X, P1.Y, P1.Z);
    Calc3DPoint(FourPoints[2], P2.X, P2.Y, P2.Z);
    Calc3DPoint(FourPoints[3], P3.X, P3.Y, P3.Z);
    PolygonFour();
}

void TDiaCanvas3D::RectangleWithZ(const TRect& Rect, Integer Z) {
    DrawFour({Rect.Left, Rect.Top, Z}, {Rect.Right, Rect.Top, Z}, {Rect.Right, Rect.Bottom, Z},
             {Rect.Left, Rect.Bottom, Z});
}

void TDiaCanvas3D::RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0, Integer Z1) {
    DrawFour({Left, Y, Z0}, {Right, Y, Z0}, {Right, Y, Z1}, {Left, Y, Z1});
}

void TDiaCanvas3D::RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0, Integer Z1) {
    DrawFour({X, Top, Z0}, {X, Top, Z1}, {X, Bottom, Z1}, {X, Bottom, Z0});
}

void TDiaCanvas3D::PlaneWithZ(TPoint P1, TPoint P2, TPoint P3, TPoint P4, Integer Z) {
    DrawFour({P1.X, P1.Y, Z}, {P2.X, P2.Y, Z}, {P3.X, P3.Y, Z}, {P4.X, P4.Y, Z});
}

// Stretches the line A-B through the depth from Z0 to Z1. The corners go A, B and then back B, A,
// so the outline does not cross itself.
void TDiaCanvas3D::Plane3D(TPoint A, TPoint B, Integer Z0, Integer Z1) {
    DrawFour({A.X, A.Y, Z0}, {B.X, B.Y, Z0}, {B.X, B.Y, Z1}, {A.X, A.Y, Z1});
}

// Overwrites the caller's Points with screen positions, so passing the same array again would
// project it twice. The first two corners lie at Z0, the last two at Z1.
void TDiaCanvas3D::PlaneFour3D(TFourPoints& Points, Integer Z0, Integer Z1) {
    Calc3DTPoint(Points[0], Z0);
    Calc3DTPoint(Points[1], Z0);
    Calc3DTPoint(Points[2], Z1);
    Calc3DTPoint(Points[3], Z1);
    FourPoints = Points;
    PolygonFour();
}

void TDiaCanvas3D::TriangleWithZ(TPoint P1, TPoint P2, TPoint P3, Integer Z) {
    const TPoint triangle[] = {P1, P2, P3};
    PolygonWithZ(triangle, 2, Z);
}

void TDiaCanvas3D::Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) {
    // One colour fills the whole triangle, the first; the brush keeps it afterwards.
    if (FBrush->Style() != bsClear) FBrush->SetColor(Colors[0]);
    Polygon3D(Points.data(), 2);
}

void TDiaCanvas3D::Polygon3D(const TPoint3D* Points, Integer High) {
    if (High < 0) return;
    TPointArray projected(std::size_t(High) + 1);
    for (Integer i = 0; i <= High; ++i) projected[i] = Calc3DTPoint3D(Points[i]);
    Polygon(projected.data(), High);
}

TColor TDiaCanvas3D::GetPixel3D(Integer X, Integer Y, Integer Z) {
    Calc3DPos(X, Y, Z);
    return GetPixel(X, Y);
}

void TDiaCanvas3D::SetPixel3D(Integer X, Integer Y, Integer Z, TColor Value) {
    Calc3DPos(X, Y, Z);
    // A wider pen makes the dot with a zero-length line, so its size comes from the pen.
    if (FPen->Width() == 1) {
        SetPixel(X, Y, Value);
        return;
    }
    MoveTo(X, Y);
    LineTo(X, Y);
}

void TDiaCanvas3D::Arrow(bool Filled, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth, Integer ArrowHeight,
                         Integer Z, double ArrowPercent) {
    std::array<TPoint, 7> shape;
    // The shape is worked out flat and projected afterwards; when ArrowPoints fails, nothing is
    // drawn.
    if (!ArrowPoints(ArrowPercent, FromPoint, ToPoint, ArrowWidth, ArrowHeight, shape)) return;
    for (TPoint& p : shape) Calc3DTPoint(p, Z);
    if (Filled) {
        Polygon(shape.data(), 6);
        return;
    }
    // The open arrow is three strokes meeting at shape[4]: the shaft and the two sides of the
    // head. FromPoint is not part of shape, so it is projected here.
    Calc3DTPoint(FromPoint, Z);
    MoveTo(FromPoint);
    LineTo(shape[4]);
    LineTo(shape[5]);
    MoveTo(shape[4]);
    LineTo(shape[3]);
}

void TDiaCanvas3D::Surface3D(TDiaCanvasSurfaceStyle, bool, Integer, Integer, TDiaCanvasCalcPoints) {}
