#pragma once
// The drawing functions on a device context: lines, shapes, fills, pixels and paths,
// with the platform's pixel rules (a line leaves out its last point; filled shapes
// leave out their right and bottom edges).
#include "platform/gfx/DeviceContext.h"

BOOL LineTo(HDC DC, int X, int Y);
BOOL Polyline(HDC DC, const TPoint* Points, int Count);
BOOL PolylineTo(HDC DC, const TPoint* Points, int Count);
BOOL PolyPolyline(HDC DC, const TPoint* Points, const DWORD* Counts, DWORD Polylines);
BOOL Polygon(HDC DC, const TPoint* Points, int Count);
BOOL PolyPolygon(HDC DC, const TPoint* Points, const int* Counts, int Polygons);
// A quadrilateral and the solid colour it is filled in.
struct TColorQuad {
    TPoint Corners[4];
    COLORREF Color = 0;
};
// Polygon of each quadrilateral in a solid brush of its colour (the context's ROP2) and
// the selected pen, one after another in the order given: the bands of a 3-D line at the
// cost of one call. As a canvas selecting a solid brush does, the background colour is
// set to the brush's for each, so an opaque styled outline has its gaps in the fill's
// colour. The brush and background colour stay as they were.
int PolygonsInOrder(HDC DC, const TColorQuad* Quads, int Count);
BOOL PolyBezier(HDC DC, const TPoint* Points, DWORD Count);
BOOL PolyBezierTo(HDC DC, const TPoint* Points, DWORD Count);
BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom);
BOOL RoundRect(HDC DC, int Left, int Top, int Right, int Bottom, int CornerW, int CornerH);
BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom);
// The ellipse in the box from the ray through (X1, Y1) to the ray through (X2, Y2),
// counter-clockwise unless the arc direction says otherwise.
BOOL Arc(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2);
BOOL ArcTo(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2);
BOOL Pie(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2);
BOOL Chord(HDC DC, int Left, int Top, int Right, int Bottom, int X1, int Y1, int X2, int Y2);

// A brush argument may also be a system colour index + 1, as the platform allows.
HBRUSH GetSysColorBrush(int Index);
int FillRect(HDC DC, const TRect* R, HBRUSH Brush);
// FillRect with a solid brush, its pixels set only when anything next draws on the
// surface or reads it (MakePendingFill at the latest); a drawing that sets all of them
// first (an opaque text over the whole rectangle) makes the fill needless. Other
// brushes fill at once.
int FillRectDeferred(HDC DC, const TRect* R, HBRUSH Brush);
// Sets the pixels of a fill still pending on the context (or on any other of the thread).
void MakePendingFill(HDC DC);
// FillRect of each rectangle, painted as one area row after row: for many thin ones
// (the grid lines down a table) that walks the surface once instead of once a rectangle.
// Where rectangles overlap the pixels come out as FillRect in any order would leave them.
int FillRects(HDC DC, const TRect* Rects, int Count, HBRUSH Brush);
// A rectangle and the solid colour it is filled in.
struct TColorFill {
    TRect Rect;
    COLORREF Color = 0;
};
// FillRect of each rectangle in a solid brush of its colour, one after another in the
// order given (a later one over an earlier one): a cell's background and the lines
// over it at the cost of one call.
int FillRectsInOrder(HDC DC, const TColorFill* Fills, int Count);
int FrameRect(HDC DC, const TRect* R, HBRUSH Brush);
BOOL InvertRect(HDC DC, const TRect* R);
BOOL FillRgn(HDC DC, HRGN Rgn, HBRUSH Brush);
BOOL FrameRgn(HDC DC, HRGN Rgn, HBRUSH Brush, int Width, int Height);
BOOL InvertRgn(HDC DC, HRGN Rgn);
BOOL PaintRgn(HDC DC, HRGN Rgn);
// Inverts every other pixel of the rectangle's outline; drawing it twice removes it.
BOOL DrawFocusRect(HDC DC, const TRect* R);

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color);  // CLR_INVALID outside the clip
BOOL SetPixelV(HDC DC, int X, int Y, COLORREF Color);
COLORREF GetPixel(HDC DC, int X, int Y);                   // CLR_INVALID outside the clip

enum : unsigned { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
BOOL FloodFill(HDC DC, int X, int Y, COLORREF Border);
BOOL ExtFloodFill(HDC DC, int X, int Y, COLORREF Color, unsigned Type);

// Paths: between BeginPath and EndPath the line and shape functions record figures.
BOOL BeginPath(HDC DC);
BOOL EndPath(HDC DC);
BOOL AbortPath(HDC DC);
BOOL CloseFigure(HDC DC);
BOOL FlattenPath(HDC DC);
BOOL StrokePath(HDC DC);
BOOL FillPath(HDC DC);
BOOL StrokeAndFillPath(HDC DC);
BOOL SelectClipPath(HDC DC, int Mode);
// Turns the path into the area the selected pen would cover stroking it (its width,
// end caps and joins; dashes are not cut out): filling the widened path paints what
// stroking the path would.
BOOL WidenPath(HDC DC);
HRGN PathToRegion(HDC DC);
// Adds a figure (device coordinates relative to the DC's origin) to the path being
// recorded; for text outlines.
void AddPathFigure(HDC DC, const std::vector<TPointF>& Points, bool Closed);
