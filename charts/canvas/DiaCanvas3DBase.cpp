// What every 3-D chart canvas does on top of its own operations: lines and polygons at
// a depth, projected rectangles, rotated ellipses, pictures laid into planes.
#include <cmath>
#include "charts/canvas/DiaCanvasProcs.h"

#include "charts/canvas/DiaCanvas.h"
#include "platform/rtl/Convert.h"

namespace {
} // namespace

HRESULT TCanvas3D::QueryInterface(const TGUID& IID, void** Obj) {
    if (IID == IID_IInterface) {
        *Obj = static_cast<IInterface*>(this);
        return S_OK;
    }
    *Obj = nullptr;
    return E_NOINTERFACE;
}

void TCanvas3D::BeginEntity(const String&) {}

void TCanvas3D::EndEntity() {}

// The view options are shared with Source by pointer, not cloned. Monochrome goes first, so a
// repaint it triggers still reaches the options this canvas had before.
void TCanvas3D::Assign(TCanvas3D* Source) {
    SetMonochrome(Source->GetMonochrome());
    FView3DOptions = Source->FView3DOptions;
}

void TCanvas3D::DisableRotation() {}

void TCanvas3D::EnableRotation() {}

// Begin and End calls nest, and only the outermost pair reaches DisableRotation and
// EnableRotation. TDiaCanvas3D saves Is3D on disabling, so a second nested call would save false
// and the rotation would not come back.
void TCanvas3D::FrontPlaneBegin() {
    if (FRotationDisableDepth == 0) DisableRotation();
    ++FRotationDisableDepth;
}

void TCanvas3D::FrontPlaneEnd() {
    // An End without a Begin is ignored; a negative depth would keep the next Begin from seeing 0.
    if (FRotationDisableDepth == 0) return;
    if (--FRotationDisableDepth == 0) EnableRotation();
}

// ---- lines at a depth

void TCanvas3D::MoveTo3D(Integer X, Integer Y, Integer Z) { MoveTo(Calculate3DPosition(X, Y, Z)); }

void TCanvas3D::LineTo3D(Integer X, Integer Y, Integer Z) { LineTo(Calculate3DPosition(X, Y, Z)); }

void TCanvas3D::HorizLine3D(Integer Left, Integer Right, Integer Y, Integer Z) {
    MoveTo3D(Left, Y, Z);
    LineTo3D(Right, Y, Z);
}

void TCanvas3D::VertLine3D(Integer X, Integer Top, Integer Bottom, Integer Z) {
    MoveTo3D(X, Top, Z);
    LineTo3D(X, Bottom, Z);
}

void TCanvas3D::ZLine3D(Integer X, Integer Y, Integer Z0, Integer Z1) {
    MoveTo3D(X, Y, Z0);
    LineTo3D(X, Y, Z1);
}

void TCanvas3D::LineWithZ(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z) {
    MoveTo3D(X0, Y0, Z);
    LineTo3D(X1, Y1, Z);
}

// High is the last index, not the count, so a triangle passes 2. The projected points go into a
// local array and the caller's stay as they are.
void TCanvas3D::PolygonWithZ(const TPoint* Points, Integer High, Integer Z) {
    TPointArray projected;
    Calc3DPoints(Points, High, Z, projected);
    Polygon(projected.data(), High);
}

void TCanvas3D::Polyline(const TPoint* Points, Integer High, Integer Z) {
    TPointArray projected;
    Calc3DPoints(Points, High, Z, projected);
    Polyline(projected.data(), High);
}

// ---- projected points and rectangles

void TCanvas3D::Calculate3DPositions(const TPoint* Points, Integer Count, Integer Z, TPoint* Out) {
    for (Integer i = 0; i < Count; ++i) Out[i] = Calculate3DPosition(Points[i], Z);
}

void TCanvas3D::Calc3DPoints(const TPoint* Points, Integer High, Integer Z, TPointArray& Result) {
    Result.resize(std::size_t(std::max(0, High + 1)));
    Calculate3DPositions(Points, High + 1, Z, Result.data());
}

// Two opposite corners are enough only while the projection keeps the sides level and upright;
// FourPointsFromRect gives all four for a turned rectangle.
TRect TCanvas3D::CalcRect3D(const TRect& R, Integer Z) {
    const TPoint topLeft = Calculate3DPosition(R.Left, R.Top, Z);
    const TPoint bottomRight = Calculate3DPosition(R.Right, R.Bottom, Z);
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void TCanvas3D::FourPointsFromRect(const TRect& R, Integer Z, TFourPoints& Result) {
    Result[0] = Calculate3DPosition(R.Left, R.Top, Z);
    Result[1] = Calculate3DPosition(R.Right, R.Top, Z);
    Result[2] = Calculate3DPosition(R.Right, R.Bottom, Z);
    Result[3] = Calculate3DPosition(R.Left, R.Bottom, Z);
}

TRect TCanvas3D::RectFromRectZ(const TRect& R, Integer Z) {
    TFourPoints corners;
    FourPointsFromRect(R, Z, corners);
    return RectFromPolygon(corners.data(), 4);
}

// ---- shapes

void TCanvas3D::RotatedEllipse(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z, double Angle) {
    const double cx = (Left + Right) * 0.5, cy = (Top + Bottom) * 0.5;
    const double rx = cx - Left, ry = cy - Top;
    // Angle is in degrees and turns the ellipse in its own plane, before the projection. With rx
    // 10, ry 5 and 90 degrees, the first point starts 5 below the centre and lands 5 to its right.
    const double a = Angle * DiaPiStep, sinA = std::sin(a), cosA = std::cos(a);
    std::array<TPoint, 64> points;
    for (int i = 0; i < 64; ++i) {
        // Dividing by 63 makes point 63 repeat point 0, which closes the outline.
        const double t = i * 2 * Pi / 63;
        const double sx = std::sin(t) * rx, sy = std::cos(t) * ry;
        points[i] = {RoundInt(cosA * sx + sinA * sy + cx), RoundInt(-sinA * sx + cosA * sy + cy)};
    }
    if (FBrush->Style() != bsClear) {
        const TPenStyle style = FPen->Style();
        // The fill is a fan of 63 triangles round the centre; with a pen their shared sides would
        // show as spokes.
        FPen->SetStyle(psClear);
        const TPoint centre{RoundInt(cx), RoundInt(cy)};
        for (int i = 0; i < 63; ++i) {
            const TPoint triangle[] = {centre, points[i], points[i + 1]};
            PolygonWithZ(triangle, 2, Z);
        }
        FPen->SetStyle(style);
    }
    if (FPen->Style() != psClear) Polyline(points.data(), 63, Z);
}

void TCanvas3D::StretchDraw(const TRect& R, TGraphic* Graphic, Integer Z, TCanvas3DPlane Plane) {
    FPen->SetStyle(psClear);
    if (Graphic == nullptr) return;
    TBitmap copy;
    auto* bitmap = dynamic_cast<TBitmap*>(Graphic);
    if (bitmap == nullptr) {
        copy.SetPixelFormat(pf24bit);
        if (Graphic->Palette() == nullptr) copy.SetIgnorePalette(true);
        copy.SetSize(Graphic->Width(), Graphic->Height());
        copy.Canvas()->Draw(0, 0, Graphic);
        bitmap = &copy;
    }
    // Rows are read below as three bytes a pixel, so a bitmap passed in is itself converted; other
    // graphics were drawn into the local copy.
    bitmap->SetPixelFormat(pf24bit);
    const Integer width = bitmap->Width(), height = bitmap->Height();
    if (width == 0 || height == 0) return;
    const double sy = double(R.Bottom - R.Top) / height, sx = double(R.Right - R.Left) / width;

    // X and Y run over R, and Z is the fixed coordinate. For cpX it is the X position and R's
    // horizontal axis becomes depth; for cpY it is the Y position and R's vertical axis becomes
    // depth.
    auto corner = [&](Integer X, Integer Y) {
        switch (Plane) {
        case cpX: return Calculate3DPosition(Z, Y, X);
        case cpY: return Calculate3DPosition(X, Z, Y);
        default: return Calculate3DPosition(X, Y, Z);
        }
    };
    // Every cell recolours the device's own brush when there is one, instead of a new
    // brush per pixel.
    HDC dc = GetHandle();
    const bool dcBrush = DiaSetDCBrushColor != nullptr;
    if (dcBrush) SelectObject(dc, GetStockObject(DC_BRUSH));
    for (Integer r = 0; r < height; ++r) {
        const Byte* row = static_cast<const Byte*>(bitmap->ScanLine(r));
        // Both edges are rounded from the start of R, so neighbouring cells share an edge: 3 rows
        // over 10 units give edges 0, 3, 7 and 10, with no gap.
        const Integer y0 = R.Top + RoundInt(r * sy), y1 = R.Top + RoundInt((r + 1) * sy);
        for (Integer k = 0; k < width; ++k) {
            const Integer x0 = R.Left + RoundInt(k * sx), x1 = R.Left + RoundInt((k + 1) * sx);
            const TColor color = TColor(RGB(row[3 * k + 2], row[3 * k + 1], row[3 * k]));
            if (dcBrush) DiaSetDCBrushColor(dc, COLORREF(color));
            else FBrush->SetColor(color);
            const TPoint cell[] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
            Polygon(cell, 3);
        }
    }
    // The stock brush is still selected in the device; without this, later fills would use the
    // last pixel's colour.
    if (dcBrush) SelectObject(GetHandle(), FBrush->Handle());
}

void TCanvas3D::CalcPieAngles(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                              Integer Y4, double& StartAngle, double& EndAngle) {
    const Integer cx = X1 + (X2 - X1) / 2, cy = Y1 + (Y2 - Y1) / 2;
    auto angle = [&](Integer X, Integer Y) {
        // Y grows downwards, hence cy - Y for angles that run counterclockwise from the right. In
        // a box from 0, 0 to 100, 100 the point 50, 0 gives 90 degrees and 50, 100 gives 270.
        double a = std::atan2(double(cy - Y), double(X - cx));
        if (a < 0) a += 2 * Pi;
        return a / DiaPiStep;
    };
    StartAngle = angle(X3, Y3);
    EndAngle = angle(X4, Y4);
    // An end on the right-hand axis counts as a full 360, so a pie from 270 spans 90 degrees
    // instead of running back to 0.
    if (EndAngle == 0) EndAngle = 360;
}
