#pragma once
// The chart canvas: everything a chart draws (panel, walls, axes, grid, series, marks,
// legend, titles) goes through TDiaCanvas, 2-D drawing with the chart's own pens,
// brushes and fonts over a platform canvas, and TCanvas3D, which adds drawing at chart
// space points (X right, Y down, Z into the screen) projected through the 3-D view.
// TDiaCanvas3D draws through the platform's device context, into an off-screen bitmap
// of its own or straight onto the target canvas.
//
// Point lists are passed as the first point and the index of the last one.
#include <array>
#include <functional>

#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/DiaChartBrush.h"
#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaView3DOptions.h"
#include "platform/gfx/Graphic.h"
#include "platform/rtl/Interfaces.h"

class TDiaFont;
class TCustomDiaGradient;
class TDiaBlend;

using TTrianglePoints3D = std::array<TPoint3D, 3>;
using TTriangleColors3D = std::array<TColor, 3>;

enum TCanvasBackMode : int { cbmNone, cbmTransparent, cbmOpaque };
// The axis a plane drawing holds constant.
enum TCanvas3DPlane : int { cpX, cpY, cpZ };
enum TDiaCanvasSurfaceStyle : int { tcsSolid, tcsWire, tcsDot };
// One cell of a surface: its two corner points and colours; false when there is none.
using TDiaCanvasCalcPoints = std::function<bool(Integer XIndex, Integer ZIndex, TPoint3D& First, TPoint3D& Second,
                                                TColor& FirstColor, TColor& SecondColor)>;
enum TGradientDirection : int {
    gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft, gdRadial,
    gdDiagonalUp, gdDiagonalDown
};

class TDiaCanvas : public TObject {
public:
    // ---- overridable operations ----
    virtual TColor GetBackColor() = 0;
    virtual TCanvasBackMode GetBackMode() = 0;
    virtual HDC GetHandle() = 0;
    virtual bool GetMonochrome() = 0;
    virtual TColor GetPixel(Integer X, Integer Y) = 0;
    virtual bool GetSupportsFullRotation() = 0;
    virtual bool GetIsNoBMPGrid() = 0;
    virtual Integer GetTextAlign() = 0;
    virtual bool GetUseBuffer() = 0;
    virtual void SetBackColor(TColor Color) = 0;
    virtual void SetBackMode(TCanvasBackMode Mode) = 0;
    virtual void SetMonochrome(bool Value) = 0;
    virtual void SetPixel(Integer X, Integer Y, TColor Value) = 0;
    virtual void SetTextAlign(Integer Align) = 0;
    virtual void SetUseBuffer(bool Value) = 0;
    // The canvas pen becomes APen in AColor; a hidden chart pen clears it.
    virtual void AssignVisiblePenColor(TPen* APen, TColor AColor);
    // Translucent drawing: what is drawn between the two keeps (100 - Transparency) %
    // of its colour over the background. EndBlending frees the blend.
    virtual TDiaBlend* BeginBlending(const TRect& R, Integer Transparency);
    virtual void EndBlending(TDiaBlend* Blend);
    // The elliptic arc from the ray through (X3, Y3) to the ray through (X4, Y4).
    virtual void Arc(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer X3, Integer Y3, Integer X4,
                     Integer Y4) = 0;
    // The same by angles in degrees.
    virtual void Arc(Integer Left, Integer Top, Integer Right, Integer Bottom, double StartAngle, double EndAngle);
    // A ring sector; angles in radians, the hole in percent of the radii.
    virtual void Donut(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, double StartAngle,
                       double EndAngle, double HolePercent) = 0;
    virtual void Draw(Integer X, Integer Y, TGraphic* Graphic) = 0;
    virtual void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) = 0;
    // Filled with the brush, without an outline.
    virtual void FillRect(const TRect& Rect) = 0;
    // A raised or sunken frame Width lines wide; Rect becomes the rectangle inside it.
    virtual void Frame3D(TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width);
    virtual void LineTo(Integer X, Integer Y) = 0;
    virtual void MoveTo(Integer X, Integer Y) = 0;
    virtual void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                     Integer Y4) = 0;
    virtual void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) = 0;
    virtual void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) = 0;
    virtual void StretchDraw(const TRect& Rect, TGraphic* Graphic) = 0;
    virtual void TextOut(Integer X, Integer Y, const String& Text) = 0;
    virtual Integer TextWidth(const String& Text);
    virtual Integer TextHeight(const String& Text);
    virtual Integer TextWidth(const WideString& Text);
    virtual Integer TextHeight(const WideString& Text);
    // Clipping narrows what later drawing reaches until UnClipRectangle; clips do not
    // nest, each one replaces what the last saved.
    virtual void ClipRectangle(const TRect& Rect) = 0;
    virtual void ClipRectangle(const TRect& Rect, Integer RoundSize);
    // To the ellipse, or (Inverted) to everything but it.
    virtual void ClipEllipse(const TRect& Rect, bool Inverted);
    // To the polygon of NumPoints points, or (Inverted) to everything but it.
    virtual void ClipPolygon(const TPoint* Points, Integer High, Integer NumPoints, bool Inverted);
    virtual void DoHorizLine(Integer X0, Integer X1, Integer Y);
    virtual void DoVertLine(Integer X, Integer Y0, Integer Y1);
    virtual void EraseBackground(const TRect& Rect) = 0;
    virtual void GradientFill(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                              Integer Balance, Integer RadialX, Integer RadialY) = 0;
    // The buffer no longer holds the picture: the next paint draws again.
    virtual void Invalidate() = 0;
    virtual void Line(Integer X0, Integer Y0, Integer X1, Integer Y1);
    virtual void Polyline(const TPoint* Points, Integer High) = 0;
    virtual void Polygon(const TPoint* Points, Integer High) = 0;
    // The polygon filled with the gradient, outlined with the pen unless that is clear.
    virtual void PolygonGradient(const TPoint* Points, Integer High, TCustomDiaGradient* Gradient);
    virtual void RotateLabel(Integer X, Integer Y, const String& Text, double Angle) = 0;
    virtual void UnClipRectangle() = 0;

    // ---- the properties of those operations ----
    TColor BackColor() { return GetBackColor(); }
    TCanvasBackMode BackMode() { return GetBackMode(); }
    HDC Handle() { return GetHandle(); }
    bool Monochrome() { return GetMonochrome(); }
    TColor Pixels(Integer X, Integer Y) { return GetPixel(X, Y); }
    bool SupportsFullRotation() { return GetSupportsFullRotation(); }
    bool IsNoBMPGrid() { return GetIsNoBMPGrid(); }
    Integer TextAlign() { return GetTextAlign(); }
    bool UseBuffer() { return GetUseBuffer(); }
    Integer GetFontHeight();
    Integer FontHeight() { return GetFontHeight(); }

    // ---- the platform canvas drawn on ----
    TCanvas* Canvas() const { return FCanvas; }
    TFont* Font() const { return FFont; }
    TPen* Pen() const { return FPen; }
    TBrush* Brush() const { return FBrush; }
    // Draws on ACanvas, with its font, pen and brush.
    void SetCanvas(TCanvas* ACanvas);
    // Black solid pen one pixel wide, white solid brush, the default chart font in black,
    // white transparent background, text aligned top-left, no blending, no chart font.
    void ResetState();

    // ---- the chart's attributes ----
    // The brush's colour fills and its BackColor shows between hatch lines.
    void AssignBrush(TChartBrush* ABrush);
    // AColor fills and the brush's own colour shows between hatch lines.
    void AssignBrush(TChartBrush* ABrush, TColor AColor);
    void AssignBrush(TChartBrush* ABrush, TColor AColor, TColor ABackColor);
    // AColor fills (white on a monochrome canvas) and ABackColor shows between hatch
    // lines (clNone: nothing); a brush with a picture fills with the picture.
    void AssignBrushColor(TChartBrush* ABrush, TColor AColor, TColor ABackColor);
    void AssignVisiblePen(TPen* APen);
    // The canvas font becomes AFont (scaled by FontZoom, black on a monochrome canvas)
    // with its character spacing, and AFont's shadow, outline, gradient and picture
    // steer the text drawn from now on.
    void AssignFont(TDiaFont* AFont);
    // The chart font last applied; null when none is.
    TDiaFont* CurrentFont() const { return FCurrentFont; }
    // AColor darkened, as the brush colour, or the hatch background of a hatched brush.
    void InternalDark(TColor AColor, Byte Quantity);
    // The device's extent of a wide text.
    TSize TextExtent(const WideString& Text);

    // ---- shorthands for the operations above ----
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void DoRectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(const TRect& R, Integer X, Integer Y) { RoundRect(R.Left, R.Top, R.Right, R.Bottom, X, Y); }
    void MoveTo(TPoint P) { MoveTo(P.X, P.Y); }
    void LineTo(TPoint P) { LineTo(P.X, P.Y); }
    void Line(TPoint P0, TPoint P1) { Line(P0.X, P0.Y, P1.X, P1.Y); }
    // A flat arrow from FromPoint to ToPoint: a head ArrowWidth wide and ArrowHeight long
    // (at most the arrow's length), filled with a shaft HeadSizePercent of the head's width.
    void Arrow(bool Filled, double HeadSizePercent, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth,
               Integer ArrowHeight);
    // The points reduced to their convex hull, the lowest point (rightmost among equals)
    // last; false for fewer than three points, three come back as they are.
    static bool ConvexHull(TPointArray& Points);
    // The outline of that arrow: the shaft's two tail corners, its two corners where the
    // head starts with the head's left point between them, the tip (ToPoint) and the
    // head's right point: left head point 3, tip 4, right head point 5. False for an
    // arrow of no length.
    static bool ArrowPoints(double HeadSizePercent, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth,
                            Integer ArrowHeight, std::array<TPoint, 7>& Shape);

    // Set while the owner draws into a metafile.
    bool Metafiling = false;
    // The rectangle last given to InitWindow.
    const TRect& Bounds() const { return FBounds; }
    // Font scale in percent.
    double FontZoom() const { return FFontZoom; }

protected:
    TCanvas* FCanvas = nullptr;
    TFont* FFont = nullptr;
    TPen* FPen = nullptr;
    TBrush* FBrush = nullptr;
    Byte FBlendTransparency = 0;
    TRect FBounds;
    TDiaFont* FCurrentFont = nullptr;   // the chart font last applied; not owned
    double FFontZoom = 0;
};

// The clip operations of every chart canvas, on a platform canvas. Each records the
// clip region it narrows (one record for all canvases) and UnClipCanvas brings it back.
void ClipCanvas(TCanvas* Canvas, const TRect& Rect);
void UnClipCanvas(TCanvas* Canvas);
void ClipEllipse(TCanvas* Canvas, const TRect& Rect);
void ClipRoundRectangle(TCanvas* Canvas, const TRect& Rect, Integer RoundSize);
void ClipPolygon(TCanvas* Canvas, const TPoint* Points, Integer High, Integer NumPoints);
// A polygon's clip region kept for the same polygon again (its device corners alike).
struct TKeptClipRegion {
    TPointArray Corners;
    HRGN Region = nullptr;
    TKeptClipRegion() = default;
    TKeptClipRegion(const TKeptClipRegion&) = delete;
    TKeptClipRegion& operator=(const TKeptClipRegion&) = delete;
    ~TKeptClipRegion();
};
// ClipPolygon through Kept: the region is made anew only for another polygon. A 3-D
// chart clips each series to the same projected box, far larger than the chart.
void ClipPolygonKept(TCanvas* Canvas, const TPoint* Points, Integer NumPoints, TKeptClipRegion& Kept);

class TCanvas3D : public TDiaCanvas, public virtual IInterface {
public:
    // The canvas lives as long as its owner keeps it: references count nothing.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // ---- overridable operations ----
    // A named object starts and ends (for canvases that export).
    virtual void BeginEntity(const String& Entity);
    // Whether the canvas keeps the names of its entities; the drawing names each point
    // only for one that does.
    virtual bool NamesEntities() { return false; }
    virtual void EndEntity();
    virtual TColor GetPixel3D(Integer X, Integer Y, Integer Z) = 0;
    virtual bool GetSupports3DText() = 0;
    virtual void SetPixel3D(Integer X, Integer Y, Integer Z, TColor Value) = 0;
    // A screen point back to chart space at depth Z.
    virtual void Calculate2DPosition(Integer& X, Integer& Y, Integer Z) = 0;
    virtual TPoint Calculate3DPosition(Integer X, Integer Y, Integer Z) = 0;
    // Calculate3DPosition of Count points at depth Z into Out.
    virtual void Calculate3DPositions(const TPoint* Points, Integer Count, Integer Z, TPoint* Out);
    // Starts a drawing of UserRect on DestCanvas; answers the rectangle to draw in.
    virtual TRect InitWindow(TCanvas* DestCanvas, TView3DOptions* A3DOptions, TColor ABackColor, bool AIs3D,
                             const TRect& UserRect) = 0;
    // Monochrome and the view of another canvas.
    virtual void Assign(TCanvas3D* Source);
    // The projection centre and zoom for a chart rectangle and depth.
    virtual void Projection(Integer MaxDepth, const TRect& ABounds, const TRect& ARect) = 0;
    // Ends a drawing: the buffer reaches DestCanvas, then DefaultCanvas is drawn on.
    virtual void ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& UserRect) = 0;
    // Copies an unchanged buffer again; false when the owner must draw.
    virtual bool ReDrawBitmap() = 0;
    virtual void Arrow(bool Filled, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth, Integer ArrowHeight,
                       Integer Z, double ArrowPercent) = 0;
    // Narrows drawing to what the box covers on the screen.
    virtual void ClipCube(const TRect& Rect, Integer MinZ, Integer MaxZ) = 0;
    virtual void Cone(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0, Integer Z1,
                      bool DarkCover, Integer ConePercent) = 0;
    virtual void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0, Integer Z1,
                      bool DarkSides) = 0;
    virtual void Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                          Integer Z1, bool DarkCover) = 0;
    // What follows is drawn flat, at the front plane, until EnableRotation.
    virtual void DisableRotation();
    virtual void EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) = 0;
    virtual void EnableRotation();
    virtual void HorizLine3D(Integer Left, Integer Right, Integer Y, Integer Z);
    virtual void VertLine3D(Integer X, Integer Top, Integer Bottom, Integer Z);
    virtual void ZLine3D(Integer X, Integer Y, Integer Z0, Integer Z1);
    // Nested DisableRotation and EnableRotation.
    virtual void FrontPlaneBegin();
    virtual void FrontPlaneEnd();
    virtual void LineWithZ(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z);
    virtual void MoveTo3D(Integer X, Integer Y, Integer Z);
    virtual void LineTo3D(Integer X, Integer Y, Integer Z);
    virtual void Pie3D(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, Integer Z0, Integer Z1,
                       double StartAngle, double EndAngle, bool DarkSides, bool DrawSides, Integer DonutPercent,
                       TCustomDiaGradient* Gradient) = 0;
    // The quadrilateral from segment A-B at Z0 to the same segment at Z1.
    virtual void Plane3D(TPoint A, TPoint B, Integer Z0, Integer Z1) = 0;
    virtual void PlaneWithZ(TPoint P1, TPoint P2, TPoint P3, TPoint P4, Integer Z) = 0;
    virtual void PlaneFour3D(TFourPoints& Points, Integer Z0, Integer Z1) = 0;
    virtual void Polygon3D(const TPoint3D* Points, Integer High) = 0;
    virtual void PolygonWithZ(const TPoint* Points, Integer High, Integer Z);
    virtual void Polyline(const TPoint* Points, Integer High, Integer Z);
    virtual void Pyramid(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                         Integer Z1, bool DarkSides) = 0;
    virtual void PyramidTrunc(const TRect& R, Integer StartZ, Integer EndZ, Integer TruncX, Integer TruncZ) = 0;
    virtual void RectangleWithZ(const TRect& Rect, Integer Z) = 0;
    // The plane Y = const from Left to Right and from Z0 to Z1.
    virtual void RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0, Integer Z1) = 0;
    // The plane X = const from Top to Bottom and from Z0 to Z1.
    virtual void RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0, Integer Z1) = 0;
    virtual void RotateLabel3D(Integer X, Integer Y, Integer Z, const String& Text, double Angle) = 0;
    virtual void Sphere(Integer X, Integer Y, Integer Z, double Radius) = 0;
    virtual void Surface3D(TDiaCanvasSurfaceStyle Style, bool SameBrush, Integer NumXValues, Integer NumZValues,
                           TDiaCanvasCalcPoints CalcPoints) = 0;
    // Text at a projected point, its font scaled with the zoom.
    virtual void TextOut3D(Integer X, Integer Y, Integer Z, const String& Text) = 0;
    virtual void Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) = 0;
    virtual void TriangleWithZ(TPoint P1, TPoint P2, TPoint P3, Integer Z) = 0;

    bool Supports3DText() { return GetSupports3DText(); }

    // ---- shorthands and helpers over the operations above ----
    using TDiaCanvas::Arrow;
    using TDiaCanvas::Polyline;
    using TDiaCanvas::Rectangle;
    using TDiaCanvas::StretchDraw;
    TPoint Calculate3DPosition(TPoint P, Integer Z) { return Calculate3DPosition(P.X, P.Y, Z); }
    TPoint Calculate3DPosition(const TPoint3D& P) { return Calculate3DPosition(P.X, P.Y, P.Z); }
    // Every point projected at depth Z into Result (High + 1 points).
    void Calc3DPoints(const TPoint* Points, Integer High, Integer Z, TPointArray& Result);
    // The projected top-left and bottom-right corners (not a bounding box).
    TRect CalcRect3D(const TRect& R, Integer Z);
    // The four corners of R projected at Z, clockwise from the top-left.
    void FourPointsFromRect(const TRect& R, Integer Z, TFourPoints& Result);
    // The pixels those four corners cover.
    TRect RectFromRectZ(const TRect& R, Integer Z);
    void Cube(const TRect& R, Integer Z0, Integer Z1, bool DarkSides) {
        Cube(R.Left, R.Right, R.Top, R.Bottom, Z0, Z1, DarkSides);
    }
    void EllipseWithZ(const TRect& R, Integer Z) { EllipseWithZ(R.Left, R.Top, R.Right, R.Bottom, Z); }
    void LineWithZ(TPoint P0, TPoint P1, Integer Z) { LineWithZ(P0.X, P0.Y, P1.X, P1.Y, Z); }
    void MoveTo3D(const TPoint3D& P) { MoveTo3D(P.X, P.Y, P.Z); }
    void LineTo3D(const TPoint3D& P) { LineTo3D(P.X, P.Y, P.Z); }
    void PlaneWithZ(const TFourPoints& P, Integer Z) { PlaneWithZ(P[0], P[1], P[2], P[3], Z); }
    void Rectangle(const TRect& R, Integer Z) { RectangleWithZ(R, Z); }
    void Rectangle(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z) {
        RectangleWithZ({Left, Top, Right, Bottom}, Z);
    }
    void Arrow(bool Filled, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth, Integer ArrowHeight, Integer Z) {
        Arrow(Filled, FromPoint, ToPoint, ArrowWidth, ArrowHeight, Z, 50);
    }
    // An ellipse in the box turned by Angle degrees about its centre, at depth Z.
    void RotatedEllipse(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z, double Angle);
    // A picture laid into a plane at Z (cpX: the plane X = Z, cpY: Y = Z, cpZ: Z = Z),
    // each of its pixels a projected quadrilateral.
    void StretchDraw(const TRect& R, TGraphic* Graphic, Integer Z, TCanvas3DPlane Plane);
    // The angles in degrees (0 to below 360, an end of 0 being 360) of the rays from the
    // box's centre to (X3, Y3) and (X4, Y4), counter-clockwise on the screen.
    static void CalcPieAngles(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                              Integer Y4, double& StartAngle, double& EndAngle);

    TView3DOptions* View3DOptions() const { return FView3DOptions; }
    // How deep FrontPlaneBegin calls are nested: 0 while 3-D drawing is in force.
    Integer RotationDisableDepth() const { return FRotationDisableDepth; }

    // The projection in force: orthogonal or rotated, its centre in chart space, and the
    // shift of the centre of rotation from the chart rectangle's centre and half depth.
    bool IsOrthogonal = false;
    Integer XCenter = 0;
    Integer YCenter = 0;
    Integer ZCenter = 0;
    struct {
        double X = 0, Y = 0, Z = 0;
    } RotationCenter;

protected:
    TView3DOptions* FView3DOptions = nullptr;   // not owned
    Integer FRotationDisableDepth = 0;
};

class TDiaCanvas3D : public TCanvas3D {
public:
    TDiaCanvas3D();
    ~TDiaCanvas3D() override;

    TColor GetBackColor() override;
    TCanvasBackMode GetBackMode() override;
    HDC GetHandle() override;
    bool GetMonochrome() override { return FMonochrome; }
    TColor GetPixel(Integer X, Integer Y) override;
    bool GetSupportsFullRotation() override { return false; }
    bool GetIsNoBMPGrid() override { return false; }
    Integer GetTextAlign() override;
    bool GetUseBuffer() override { return FBufferedDisplay; }
    void SetBackColor(TColor Color) override;
    void SetBackMode(TCanvasBackMode Mode) override;
    void SetMonochrome(bool Value) override;
    void SetPixel(Integer X, Integer Y, TColor Value) override;
    void SetTextAlign(Integer Align) override;
    void SetUseBuffer(bool Value) override;
    using TCanvas3D::Arc;
    void Arc(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer X3, Integer Y3, Integer X4,
             Integer Y4) override;
    void Donut(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, double StartAngle, double EndAngle,
               double HolePercent) override;
    void Draw(Integer X, Integer Y, TGraphic* Graphic) override;
    using TCanvas3D::Ellipse;
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) override;
    void FillRect(const TRect& Rect) override;
    using TCanvas3D::LineTo;
    void LineTo(Integer X, Integer Y) override;
    using TCanvas3D::MoveTo;
    void MoveTo(Integer X, Integer Y) override;
    void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4) override;
    using TCanvas3D::Rectangle;
    void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) override;
    using TCanvas3D::RoundRect;
    void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) override;
    using TCanvas3D::StretchDraw;
    void StretchDraw(const TRect& Rect, TGraphic* Graphic) override;
    // Text at (X, Y) by the device's alignment, with the chart font's shadow, outline,
    // gradient or picture.
    void TextOut(Integer X, Integer Y, const String& Text) override;
    // Text turned Angle degrees counter-clockwise, its font scaled with the zoom.
    void RotateLabel(Integer X, Integer Y, const String& Text, double Angle) override;
    // A colour ramp over Rect: band 0 (the start colour) at the bottom, or the right edge.
    void GradientFill(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                      Integer Balance, Integer RadialX, Integer RadialY) override;
    using TCanvas3D::ClipRectangle;
    void ClipRectangle(const TRect& Rect) override;
    void EraseBackground(const TRect& Rect) override { FillRect(Rect); }
    void Invalidate() override { FDirty = true; }
    using TCanvas3D::Polyline;
    void Polyline(const TPoint* Points, Integer High) override;
    void Polygon(const TPoint* Points, Integer High) override;
    void UnClipRectangle() override;

    bool GetSupports3DText() override { return false; }
    using TCanvas3D::Calculate3DPosition;
    void Calculate2DPosition(Integer& X, Integer& Y, Integer Z) override;
    TPoint Calculate3DPosition(Integer X, Integer Y, Integer Z) override;
    // Calculate3DPosition of Count points at depth Z, with no call per point.
    void Calculate3DPositions(const Integer* Xs, const Integer* Ys, Integer Count, Integer Z, TPoint* Out);
    void Calculate3DPositions(const TPoint* Points, Integer Count, Integer Z, TPoint* Out) override;
    // Whether Calculate3DPosition is linear in X, Y and Z before its rounding (no perspective).
    bool ProjectsLinearly() const { return IsOrthogonal || !Is3D || !HasPerspective; }
    TRect InitWindow(TCanvas* DestCanvas, TView3DOptions* A3DOptions, TColor ABackColor, bool AIs3D,
                     const TRect& UserRect) override;
    void Projection(Integer MaxDepth, const TRect& ABounds, const TRect& ARect) override;
    void ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& UserRect) override;
    bool ReDrawBitmap() override;
    void ClipCube(const TRect& Rect, Integer MinZ, Integer MaxZ) override;
    void DisableRotation() override;
    void EnableRotation() override;
    using TCanvas3D::EllipseWithZ;
    void EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) override;
    void TextOut3D(Integer X, Integer Y, Integer Z, const String& Text) override;
    void RotateLabel3D(Integer X, Integer Y, Integer Z, const String& Text, double Angle) override;

    // ---- planes: quadrilaterals, triangles and polygons at projected corners
    using TCanvas3D::PlaneWithZ;
    void RectangleWithZ(const TRect& Rect, Integer Z) override;
    void RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0, Integer Z1) override;
    void RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0, Integer Z1) override;
    void PlaneWithZ(TPoint P1, TPoint P2, TPoint P3, TPoint P4, Integer Z) override;
    void Plane3D(TPoint A, TPoint B, Integer Z0, Integer Z1) override;
    // Points 0 and 1 at Z0, 2 and 3 at Z1; the points are left projected.
    void PlaneFour3D(TFourPoints& Points, Integer Z0, Integer Z1) override;
    void TriangleWithZ(TPoint P1, TPoint P2, TPoint P3, Integer Z) override;
    // Filled in the first colour, unless the brush is clear.
    void Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) override;
    void Polygon3D(const TPoint3D* Points, Integer High) override;
    TColor GetPixel3D(Integer X, Integer Y, Integer Z) override;
    // A pixel in Value; with a pen wider than one pixel, a dot of the pen instead.
    void SetPixel3D(Integer X, Integer Y, Integer Z, TColor Value) override;
    using TCanvas3D::Arrow;
    void Arrow(bool Filled, TPoint FromPoint, TPoint ToPoint, Integer ArrowWidth, Integer ArrowHeight, Integer Z,
               double ArrowPercent) override;
    // Draws nothing on this canvas.
    void Surface3D(TDiaCanvasSurfaceStyle Style, bool SameBrush, Integer NumXValues, Integer NumZValues,
                   TDiaCanvasCalcPoints CalcPoints) override;

    // ---- solids: only the faces turned toward the viewer, side faces darker
    using TCanvas3D::Cube;
    void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0, Integer Z1,
              bool DarkSides) override;
    void Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0, Integer Z1,
                  bool DarkCover) override;
    // Its far end (Top, or Right) ConePercent of the base's size; 0 takes the default.
    void Cone(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0, Integer Z1,
              bool DarkCover, Integer ConePercent) override;
    void Pyramid(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0, Integer Z1,
                 bool DarkSides) override;
    // A base of R at Bottom from StartZ to EndZ, a top TruncX and TruncZ either side of
    // its centre at Top.
    void PyramidTrunc(const TRect& R, Integer StartZ, Integer EndZ, Integer TruncX, Integer TruncZ) override;
    void Sphere(Integer X, Integer Y, Integer Z, double Radius) override;
    // A slice of a pie or a ring between Z0 and Z1; angles in radians counter-clockwise
    // from the X axis. The front face takes the gradient when one is given.
    void Pie3D(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, Integer Z0, Integer Z1,
               double StartAngle, double EndAngle, bool DarkSides, bool DrawSides, Integer DonutPercent,
               TCustomDiaGradient* Gradient) override;

    // The quadrilateral of FourPoints.
    virtual void PolygonFour();
    // Draws into ABitmap from now on; the canvas does not own it.
    virtual void SetBitmap(TBitmap* ABitmap);
    // Lets go of the buffer.
    virtual void DeleteBitmap();
    // Copies the whole buffer onto ACanvas at (X, Y).
    virtual void TransferBitmap(Integer X, Integer Y, TCanvas* ACanvas);

    // ---- the projection ----
    void Calc3DPos(Integer& X, Integer& Y, Integer Z);
    void Calc3DPoint(TPoint& P, Integer X, Integer Y, Integer Z);
    void Calc3DPoint(TPoint& P, double X, double Y, Integer Z);
    void Calc3DTPoint(TPoint& P, Integer Z);
    TPoint Calc3DTPoint3D(const TPoint3D& P);
    // The sines and cosines of the view's angles, once per drawing.
    void CalcTrigValues();
    void CalcPerspective(const TRect& R);
    // 64 projected points round the ellipse in the box at depth Z, the first at its bottom.
    void GetCirclePoints(std::array<TPoint, 64>& Points, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z);

    // The off-screen buffer; null until a buffered drawing needs it.
    TBitmap* Bitmap() const { return FBitmap; }

    // Set by the panel around an unbuffered drawing: switching the buffer off then keeps it.
    bool KeepBitmap = false;
    // The quadrilateral PolygonFour draws.
    TFourPoints FourPoints{};
    // Rotation of each character of rotated text, in degrees.
    double CharacterAngle = 0;
    // The projection: the screen position of its centre, the oblique offsets per unit of
    // depth, zoom (1 is 100 %) and perspective factor, and whether 3-D drawing, tilt and
    // perspective are in force.
    Integer XCenterOffset = 0;
    Integer YCenterOffset = 0;
    double OrthoX = 0;
    double OrthoY = 0;
    double ZoomFactor = 0;
    double ZoomPerspective = 0;
    bool HasPerspective = false;
    bool HasTilt = false;
    bool ZoomText = true;
    bool Is3D = false;

private:
    // Calculate3DPosition of the Count points At(0), At(1), ... at depth Z: the views
    // without perspective in one loop with their rounding inlined.
    template <class TPointAt>
    void ProjectEach(TPointAt At, Integer Count, Integer Z, TPoint* Out);
    void FreeBitmap();
    // Where text at (X, Y) lies by the device's alignment, shadow included.
    TRect TextRectangle(Integer X, Integer Y, const String& Text);
    // The four points, projected, into FourPoints; then PolygonFour.
    void DrawFour(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3);
    // The colour side faces darken: the brush's, or the background of a hatched brush.
    TColor ColorToDarken();
    // The text with the outline pen, gradient or picture of the current chart font.
    void TextWithEffects(Integer X, Integer Y, const String& Text);
    // Blurs a text's shadow at (X, Y) on the off-screen bitmap, Steps times.
    void BlurShadow(Integer X, Integer Y, const String& Text, Integer Steps);

    // Sines and cosines of -Elevation, -Rotation and Tilt, and the products the inverse
    // projection uses.
    // Before the first drawing they are those of no rotation.
    double s1 = 0, s2 = 0, s3 = 0, c1 = 1, c2 = 1, c3 = 1;
    double c2s3 = 0, c2c3 = 1, tempXX = 1, tempYX = 0, tempXZ = 0, tempYZ = 0;
    bool FWas3D = false;
    TBitmap* FBitmap = nullptr;
    bool FOwnsBitmap = false;
    bool FDirty = true;
    bool FMonochrome = false;
    Integer FTextAlign = 0;
    bool FBufferedDisplay = true;
    TKeptClipRegion FCubeClip;  // the last projected box ClipCube clipped to
};
