/*
 * Replaces drawing calls of TDiaCanvas3D with bodies that return at once. Their arguments are not
 * read and nothing is remembered, while calls that are not overridden here still run the base
 * class's code. Two of the overrides have to answer something and give fixed values, so a caller
 * gets the same result whatever it drew before.
 */
#pragma once
// The chart canvas with the operations it does not offer yet (text, gradients,
// blending, planes and solids) drawing nothing, so that the rest can be driven.
#include "charts/canvas/DiaCanvas.h"

class TTestCanvas3D : public TDiaCanvas3D {
public:
    // Hands out no blend object, so a caller must not dereference the answer. It may pass the null
    // back to EndBlending, which ignores its argument.
    TDiaBlend* BeginBlending(const TRect&, Integer) override { return nullptr; }
    void EndBlending(TDiaBlend*) override {}
    void TextOut(Integer, Integer, const String&) override {}
    void GradientFill(const TRect&, TColor, TColor, TGradientDirection, Integer, Integer, Integer) override {}
    void PolygonGradient(const TPoint*, Integer, TCustomDiaGradient*) override {}
    void RotateLabel(Integer, Integer, const String&, double) override {}
    // Answers clNone for any point, even one just given to SetPixel3D, which stores nothing.
    TColor GetPixel3D(Integer, Integer, Integer) override { return clNone; }
    void SetPixel3D(Integer, Integer, Integer, TColor) override {}
    using TDiaCanvas3D::Arrow;
    // An override hides the base class's other functions of the same name. The using line above
    // keeps the other Arrow overloads callable; Cube and PlaneWithZ are treated alike.
    void Arrow(bool, TPoint, TPoint, Integer, Integer, Integer, double) override {}
    void Cone(bool, Integer, Integer, Integer, Integer, Integer, Integer, bool, Integer) override {}
    using TDiaCanvas3D::Cube;
    void Cube(Integer, Integer, Integer, Integer, Integer, Integer, bool) override {}
    void Cylinder(bool, Integer, Integer, Integer, Integer, Integer, Integer, bool) override {}
    void Pie3D(Integer, Integer, Integer, Integer, Integer, Integer, double, double, bool, bool, Integer,
               TCustomDiaGradient*) override {}
    void Plane3D(TPoint, TPoint, Integer, Integer) override {}
    using TDiaCanvas3D::PlaneWithZ;
    void PlaneWithZ(TPoint, TPoint, TPoint, TPoint, Integer) override {}
    void PlaneFour3D(TFourPoints&, Integer, Integer) override {}
    void Polygon3D(const TPoint3D*, Integer) override {}
    void Pyramid(bool, Integer, Integer, Integer, Integer, Integer, Integer, bool) override {}
    void PyramidTrunc(const TRect&, Integer, Integer, Integer, Integer) override {}
    void RectangleWithZ(const TRect&, Integer) override {}
    void RectangleY(Integer, Integer, Integer, Integer, Integer) override {}
    void RectangleZ(Integer, Integer, Integer, Integer, Integer) override {}
    void RotateLabel3D(Integer, Integer, Integer, const String&, double) override {}
    void Sphere(Integer, Integer, Integer, double) override {}
    void Surface3D(TDiaCanvasSurfaceStyle, bool, Integer, Integer, TDiaCanvasCalcPoints) override {}
    void TextOut3D(Integer, Integer, Integer, const String&) override {}
    void Triangle3D(const TTrianglePoints3D&, const TTriangleColors3D&) override {}
    void TriangleWithZ(TPoint, TPoint, TPoint, Integer) override {}
};
