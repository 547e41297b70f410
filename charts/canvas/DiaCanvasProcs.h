#pragma once
// The plain procedures the chart canvas and the chart model share: points, rectangles
// and polygons and their tests, back-face culling, distances, darkening and brightening
// colours, and resampling a bitmap to another size.
#include <array>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"

// A point of chart space: X to the right, Y downwards, Z into the screen.
struct TPoint3D {
    Integer X = 0;
    Integer Y = 0;
    Integer Z = 0;
    bool operator==(const TPoint3D&) const = default;
};

// A pixel of a 24-bit bitmap row, in its byte order.
struct TRGB {
    Byte Blue = 0;
    Byte Green = 0;
    Byte Red = 0;
    bool operator==(const TRGB&) const = default;
};

using TPointArray = std::vector<TPoint>;
using TFourPoints = std::array<TPoint, 4>;

TPoint DiaPoint(Integer X, Integer Y);
TPoint3D Point3D(Integer X, Integer Y, Integer Z);
TRect DiaRect(Integer Left, Integer Top, Integer Right, Integer Bottom);

// Edges included.
bool PointInRect(const TRect& Rect, Integer X, Integer Y);
bool PointInRect(const TRect& Rect, TPoint P);
// Both the top-left and the bottom-right corner of R1 lie in R2.
bool RectangleInRectangle(const TRect& R1, const TRect& R2);
// The rectangle with its corners swapped where needed: Left <= Right, Top <= Bottom.
TRect OrientRectangle(const TRect& R);
void RectSize(const TRect& R, Integer& W, Integer& H);
// The centre, each coordinate halved toward zero.
void RectCenter(const TRect& R, Integer& X, Integer& Y);

// Point lists come as the first point and the index of the last one (-1: no points).
// The smallest rectangle holding the points, edges included; empty for no points.
TRect PolygonBounds(const TPoint* Points, Integer High);
// The bounds of NumPoints points (the first is always read), one beyond on the right
// and at the bottom, as a pixel rectangle of what the points cover.
TRect RectFromPolygon(const TPoint* Points, Integer NumPoints);
TRect RectFromTriangle(const TPoint* Points);
// Whether every point of A lies inside polygon B (even-odd rule; the right and top
// edges of a square count as inside, its left and bottom edges as outside).
bool PolygonInPolygon(const TPoint* A, Integer HighA, const TPoint* B, Integer HighB);
// Whether the triangle P, Q, R turns away from the viewer.
bool DiaCull(TPoint P, TPoint Q, TPoint R);
bool DiaCull(const TPoint* Points);
double DiaDistance(double X, double Y);
// The point reached from To by going Distance pixels back toward From.
TPoint PointAtDistance(TPoint From, TPoint To, Integer Distance);
void SwapInteger(Integer& A, Integer& B);
void SwapDouble(double& A, double& B);

// The colour's low three bytes as a pixel (system colours are not resolved).
TRGB RGBValue(TColor Color);
// Each component of the colour (resolved) lowered by Quantity, down to 0.
TColor ApplyDark(TColor Color, Byte Quantity);
// Each component of the colour (resolved) raised by Quantity, up to 255.
TColor ApplyBright(TColor Color, Byte Quantity);

void DiaSetBitmapSize(TBitmap* Bitmap, Integer W, Integer H);

enum TSmoothStretchOption : int { ssBestQuality, ssBestPerformance };
// Source resampled into Target's size: a Lanczos filter for the best quality, a triangle
// filter for speed. Nothing happens unless both bitmaps exist and are at least two
// pixels wide and high; both become 24-bit.
void SmoothStretch(TBitmap* Source, TBitmap* Target);
void SmoothStretch(TBitmap* Source, TBitmap* Target, TSmoothStretchOption Option);
