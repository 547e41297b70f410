#pragma once
// Whether a point of the client area hits a line, a polygon, a triangle or an ellipse,
// and where two lines cross: what the chart asks to find the element under the mouse.
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Types.h"

// P lies within Tolerance + 1 pixels of the segment (X0, Y0)-(X1, Y1), or on an end.
bool PointInLine(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Tolerance);
bool PointInLine(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1);
bool PointInLine(TPoint P, TPoint A, TPoint B);
bool PointInLine(TPoint P, TPoint A, TPoint B, Integer Tolerance);
bool PointInLineTolerance(TPoint P, Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Tolerance);

// Crossing count over the points 0..High: an edge's upper end (smaller Y) counts, its
// lower end does not, and points on the left edges are inside.
bool PointInPolygon(TPoint P, const TPoint* Poly, Integer High);
bool PointInTriangle(TPoint P, TPoint A, TPoint B, TPoint C);
// The triangle with its base from (X0, Y1) to (X1, Y1) and its apex at the middle, on Y0.
bool PointInTriangle(TPoint P, Integer X0, Integer X1, Integer Y0, Integer Y1);
// The triangle with its base from (X1, Y0) to (X1, Y1) and its apex on X0, halfway.
bool PointInHorizTriangle(TPoint P, Integer Y0, Integer Y1, Integer X0, Integer X1);
// The ellipse inside the rectangle; never for a rectangle without width or height.
bool PointInEllipse(TPoint P, Integer Left, Integer Top, Integer Right, Integer Bottom);
bool PointInEllipse(TPoint P, const TRect& Rect);

// The crossing (X, Y) of the lines through the two segments, vertical ones included
// (parallel lines give the first segment's end (X2, Y2)); true when the segments
// themselves cross, or each touches the other's line with one end.
bool CrossingLines(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                   double& X, double& Y);
