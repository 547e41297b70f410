// The chart canvas on the platform's device context: its state, the off-screen buffer
// and the 2-D drawing operations.
#include <cmath>
#include "charts/canvas/DiaCanvasProcs.h"

#include "charts/canvas/DiaCanvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Convert.h"

namespace {
} // namespace

TDiaCanvas3D::TDiaCanvas3D() {
    StartDiaCanvasUnit();
    FFontZoom = 100;
}

TDiaCanvas3D::~TDiaCanvas3D() { FreeBitmap(); }

// ---- state

HDC TDiaCanvas3D::GetHandle() { return FCanvas->Handle(); }

TColor TDiaCanvas3D::GetBackColor() { return TColor(GetBkColor(GetHandle())); }

void TDiaCanvas3D::SetBackColor(TColor Color) { SetBkColor(GetHandle(), ColorToRGB(Color)); }

TCanvasBackMode TDiaCanvas3D::GetBackMode() { return TCanvasBackMode(GetBkMode(GetHandle())); }

void TDiaCanvas3D::SetBackMode(TCanvasBackMode Mode) { SetBkMode(GetHandle(), int(Mode)); }

void TDiaCanvas3D::SetMonochrome(bool Value) {
    if (Value == FMonochrome) return;
    FMonochrome = Value;
    // Marks the buffer as out of date, so ReDrawBitmap refuses it until ShowImage has copied a new
    // picture.
    FDirty = true;
    if (FView3DOptions != nullptr) FView3DOptions->Repaint();
}

TColor TDiaCanvas3D::GetPixel(Integer X, Integer Y) { return FCanvas->Pixels(X, Y); }

void TDiaCanvas3D::SetPixel(Integer X, Integer Y, TColor Value) { FCanvas->SetPixels(X, Y, TColor(ColorToRGB(Value))); }

Integer TDiaCanvas3D::GetTextAlign() { return Integer(::GetTextAlign(GetHandle())); }

void TDiaCanvas3D::SetTextAlign(Integer Align) {
    FTextAlign = Align;
    ::SetTextAlign(GetHandle(), unsigned(Align));
}

// ---- the off-screen buffer

void TDiaCanvas3D::SetUseBuffer(bool Value) {
    if (Value == FBufferedDisplay) return;
    FBufferedDisplay = Value;
    if (!Value) {
        if (FBitmap != nullptr && !KeepBitmap) DeleteBitmap();
        FDirty = true;
    } else if (FBitmap != nullptr) {
        SetCanvas(FBitmap->Canvas());
    }
}

void TDiaCanvas3D::FreeBitmap() {
    if (FBitmap == nullptr) return;
    // A canvas still bound to the buffer draws nowhere rather than into freed memory.
    if (FCanvas == FBitmap->Canvas()) SetCanvas(nullptr);
    // Only a bitmap made in InitWindow is deleted; one handed in through SetBitmap stays the
    // caller's.
    if (FOwnsBitmap) delete FBitmap;
    FBitmap = nullptr;
    FOwnsBitmap = false;
}

void TDiaCanvas3D::SetBitmap(TBitmap* ABitmap) {
    // Setting the same bitmap again must stop here, or FreeBitmap could delete the object about to
    // be stored.
    if (ABitmap == FBitmap) return;
    // Read before FreeBitmap, which unbinds the canvas and clears FBitmap.
    const bool bound = FBitmap != nullptr && FCanvas == FBitmap->Canvas();
    FreeBitmap();
    FBitmap = ABitmap;
    if (bound && ABitmap != nullptr) SetCanvas(ABitmap->Canvas());
}

void TDiaCanvas3D::DeleteBitmap() { FreeBitmap(); }

void TDiaCanvas3D::TransferBitmap(Integer X, Integer Y, TCanvas* ACanvas) {
    if (FBitmap == nullptr) return;
    BitBlt(ACanvas->Handle(), X, Y, FBitmap->Width(), FBitmap->Height(), FBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Prepares one drawing pass and returns the rectangle to draw in. ShowImage ends the pass: it
// copies the buffer, if one is used, and binds the default canvas.
TRect TDiaCanvas3D::InitWindow(TCanvas* DestCanvas, TView3DOptions* A3DOptions, TColor /*ABackColor*/, bool AIs3D,
                               const TRect& UserRect) {
    FBounds = UserRect;
    FView3DOptions = A3DOptions;
    if (A3DOptions != nullptr) FFontZoom = A3DOptions->FontZoom();
    Is3D = AIs3D;
    IsOrthogonal = false;
    ZoomFactor = 1;
    if (AIs3D && A3DOptions != nullptr) {
        IsOrthogonal = A3DOptions->Orthogonal();
        if (IsOrthogonal) {
            Integer angle = A3DOptions->OrthoAngle();
            // Angles past 90 lean to the other side: 120 becomes OrthoX -1 with an angle of 60.
            if (angle > 90) {
                OrthoX = -1;
                angle = 180 - angle;
            } else {
                OrthoX = 1;
            }
            const double c = std::cos(angle * DiaPiStep), s = std::sin(angle * DiaPiStep);
            // OrthoY is the tangent, 1 at 45 degrees. Near 90 the cosine goes to 0, so 1 takes the
            // place of a division that would blow up.
            OrthoY = c < 0.01 ? 1 : s / c;
        }
    }
    // Without a view the angles are 0: the rotated projection then turns nothing.
    CalcTrigValues();
    if (!FBufferedDisplay) {
        SetCanvas(DestCanvas);
        return UserRect;
    }
    if (FBitmap == nullptr) {
        FBitmap = new TBitmap;
        FOwnsBitmap = true;
        FBitmap->SetIgnorePalette(true);
    }
    const Integer width = UserRect.Right - UserRect.Left, height = UserRect.Bottom - UserRect.Top;
    DiaSetBitmapSize(FBitmap, width, height);
    FBitmap->Canvas()->OnChange = nullptr;
    FBitmap->Canvas()->OnChanging = nullptr;
    SetCanvas(FBitmap->Canvas());
    // The buffer has its own origin: a UserRect of 10, 20, 110, 70 gives 0, 0, 100, 50, and
    // ShowImage adds the offset when it copies.
    return {0, 0, width, height};
}

void TDiaCanvas3D::ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& UserRect) {
    // Without a buffer the picture was drawn straight on the target, and only the canvas is
    // rebound.
    if (FBufferedDisplay && FBitmap != nullptr && DestCanvas != nullptr) {
        BitBlt(DestCanvas->Handle(), UserRect.Left, UserRect.Top, FBitmap->Width(), FBitmap->Height(),
               FBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
        FDirty = false;
    }
    SetCanvas(DefaultCanvas);
}

// Copies the last picture to the bound canvas at 0, 0 instead of drawing it again. False means
// that nothing was copied and the caller has to draw.
bool TDiaCanvas3D::ReDrawBitmap() {
    if (FDirty || FBitmap == nullptr || FCanvas == nullptr) return false;
    BitBlt(GetHandle(), 0, 0, FBitmap->Width(), FBitmap->Height(), FBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    return true;
}

// ---- drawing

void TDiaCanvas3D::Arc(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer X3, Integer Y3, Integer X4,
                       Integer Y4) {
    ::Arc(GetHandle(), Left, Top, Right, Bottom, X3, Y3, X4, Y4);
}

void TDiaCanvas3D::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                       Integer Y4) {
    ::Pie(GetHandle(), X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TDiaCanvas3D::Draw(Integer X, Integer Y, TGraphic* Graphic) {
    if (Graphic != nullptr && !Graphic->Empty()) FCanvas->Draw(X, Y, Graphic);
}

void TDiaCanvas3D::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (Graphic != nullptr) FCanvas->StretchDraw(Rect, Graphic);
}

void TDiaCanvas3D::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) { ::Ellipse(GetHandle(), X1, Y1, X2, Y2); }

void TDiaCanvas3D::FillRect(const TRect& Rect) {
    HDC dc = GetHandle();
    ::FillRect(dc, &Rect, FBrush->Handle());
}

void TDiaCanvas3D::LineTo(Integer X, Integer Y) { ::LineTo(GetHandle(), X, Y); }

void TDiaCanvas3D::MoveTo(Integer X, Integer Y) { MoveToEx(GetHandle(), X, Y, nullptr); }

void TDiaCanvas3D::Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) {
    ::Rectangle(GetHandle(), X0, Y0, X1, Y1);
}

void TDiaCanvas3D::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
    ::RoundRect(GetHandle(), X1, Y1, X2, Y2, X3, Y3);
}

// High is the last index while the platform wants a count, hence the 1 added here and in Polygon.
void TDiaCanvas3D::Polyline(const TPoint* Points, Integer High) { ::Polyline(GetHandle(), Points, High + 1); }

void TDiaCanvas3D::Polygon(const TPoint* Points, Integer High) { ::Polygon(GetHandle(), Points, High + 1); }

void TDiaCanvas3D::PolygonFour() { Polygon(FourPoints.data(), 3); }

// The clip functions keep one saved clip, so clips do not nest: UnClipRectangle brings back what
// was in force before the latest clip, ClipCube's included.
void TDiaCanvas3D::ClipRectangle(const TRect& Rect) { ClipCanvas(FCanvas, Rect); }

void TDiaCanvas3D::UnClipRectangle() { UnClipCanvas(FCanvas); }

void TDiaCanvas3D::DisableRotation() {
    FWas3D = Is3D;
    Is3D = false;
}

void TDiaCanvas3D::EnableRotation() { Is3D = FWas3D; }

// The outer arc from the start angle to the end angle, back along the inner arc, and the
// figure closed: a ring sector, or without a hole the segment under the outer arc's chord.
void TDiaCanvas3D::Donut(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, double StartAngle,
                         double EndAngle, double HolePercent) {
    const double innerX = XRadius * HolePercent * 0.01, innerY = YRadius * HolePercent * 0.01;
    // Angle is in radians and grows counterclockwise, hence the minus for Y on a device whose Y
    // grows downwards.
    auto at = [&](double Angle, double RX, double RY) {
        return TPoint{RoundInt(std::cos(Angle) * RX) + XCenter, YCenter - RoundInt(std::sin(Angle) * RY)};
    };
    const TPoint outerStart = at(StartAngle, XRadius, YRadius), outerEnd = at(EndAngle, XRadius, YRadius);
    const TPoint innerStart = at(StartAngle, innerX, innerY), innerEnd = at(EndAngle, innerX, innerY);
    HDC dc = GetHandle();
    // ArcTo first draws a line from the current position to the start of its arc; standing there
    // already adds no stray line to the path.
    MoveToEx(dc, outerStart.X, outerStart.Y, nullptr);
    BeginPath(dc);
    ArcTo(dc, XCenter - XRadius, YCenter - YRadius, XCenter + XRadius, YCenter + YRadius, outerStart.X, outerStart.Y,
          outerEnd.X, outerEnd.Y);
    // A whole turn ends where it starts; its hole is a whole inner turn too.
    const bool wholeTurn = std::fabs(EndAngle - StartAngle) >= 2 * Pi - 1e-9;
    // Without a hole both inner points fall on the centre and the inner arc is left out. On a
    // whole turn they coincide even with a hole, so the inner radius decides: under half a pixel
    // it rounds to 0.
    if (innerStart != innerEnd || (wholeTurn && (innerX >= 0.5 || innerY >= 0.5))) {
        SetArcDirection(dc, AD_CLOCKWISE);
        const Integer rx = RoundInt(innerX), ry = RoundInt(innerY);
        // Runs from the inner end back to the inner start, so that ArcTo's joining line links the
        // two arcs along the end angle.
        ArcTo(dc, XCenter - rx, YCenter - ry, XCenter + rx, YCenter + ry, innerEnd.X, innerEnd.Y, innerStart.X,
              innerStart.Y);
        // The direction stays set in the device, so later arcs and pies would run the wrong way
        // without this.
        SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    }
    EndPath(dc);
    StrokeAndFillPath(dc);
}

void TDiaCanvas3D::EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) {
    // An upright ellipse stays upright under this projection, so the two corners of its box are
    // enough.
    if (IsOrthogonal) {
        Calc3DPos(X1, Y1, Z);
        Calc3DPos(X2, Y2, Z);
        Ellipse(X1, Y1, X2, Y2);
        return;
    }
    if (!Is3D) {
        // The platform's ellipse stops short of its right and bottom bounds; the extra unit takes
        // X2 and Y2 in.
        Ellipse(X1, Y1, X2 + 1, Y2 + 1);
        return;
    }
    std::array<TPoint, 64> points;
    GetCirclePoints(points, X1, Y1, X2, Y2, Z);
    if (FBrush->Style() != bsClear) {
        const TPenStyle style = FPen->Style();
        // The same fan as in RotatedEllipse, but its points are already projected and go straight
        // to Polygon.
        FPen->SetStyle(psClear);
        TPoint centre;
        Calc3DPoint(centre, (X1 + X2) / 2, (Y1 + Y2) / 2, Z);
        for (int i = 0; i < 63; ++i) {
            const TPoint triangle[] = {centre, points[i], points[i + 1]};
            Polygon(triangle, 2);
        }
        FPen->SetStyle(style);
    }
    if (FPen->Style() != psClear) Polyline(points.data(), 63);
}

// In 2-D the clip leaves out the box's left column and its top and bottom rows; in 3-D
// it is the outline of the box's eight projected corners.
void TDiaCanvas3D::ClipCube(const TRect& Rect, Integer MinZ, Integer MaxZ) {
    if (!Is3D) {
        ClipCanvas(FCanvas, {Rect.Left + 1, Rect.Top + 1, Rect.Right, Rect.Bottom - 1});
        return;
    }
    TPointArray corners;
    for (Integer z : {MinZ, MaxZ})
        for (Integer y : {Rect.Top, Rect.Bottom})
            for (Integer x : {Rect.Left, Rect.Right}) corners.push_back(Calculate3DPosition(x, y, z));
    // In the order they were added the corners would make a polygon that crosses itself.
    // ConvexHull puts them in outline order and drops those inside, so the count is read after it.
    ConvexHull(corners);
    // FCubeClip holds the region between calls, and a new one is built only when the corners
    // change.
    ClipPolygonKept(FCanvas, corners.data(), Integer(corners.size()), FCubeClip);
}
