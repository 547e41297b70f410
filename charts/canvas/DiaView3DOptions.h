#pragma once
// The 3-D view of a chart panel: elevation, rotation and tilt angles, perspective,
// zoom, offsets of the projection centre and the orthogonal (oblique) mode. A change
// repaints the panel.
#include <functional>

#include "platform/rtl/Object.h"

class TWinControl;

using TDiaView3DScrolled = std::function<void(bool IsHorizontal)>;
using TDiaView3DChangedZoom = std::function<void(Integer NewZoom)>;

class TView3DOptions : public TPersistent {
public:
    // Parent is the panel to repaint; it is not owned.
    explicit TView3DOptions(TWinControl* Parent);

    // Angles in degrees; Elevation, Rotation and Zoom are held as doubles and read back
    // rounded (the Float forms give the values as held).
    Integer Elevation() const;
    double ElevationFloat() const { return FElevation; }
    void SetElevation(double Value);
    void SetElevationInteger(Integer Value) { SetElevation(Value); }
    Integer Rotation() const;
    double RotationFloat() const { return FRotation; }
    void SetRotation(double Value);
    void SetRotationInteger(Integer Value) { SetRotation(Value); }
    // Percent; OnChangedZoom hears the new value, rounded, before it is stored.
    Integer Zoom() const;
    double ZoomFloat() const { return FZoom; }
    void SetZoom(double Value);
    void SetZoomInteger(Integer Value) { SetZoom(Value); }

    Integer FontZoom() const { return FFontZoom; }
    void SetFontZoom(Integer Value);
    // Pixels the projection centre moves; OnScrolled follows the repaint.
    Integer HorizOffset() const { return FHorizOffset; }
    void SetHorizOffset(Integer Value);
    Integer VertOffset() const { return FVertOffset; }
    void SetVertOffset(Integer Value);
    // The direction of the depth axis in the orthogonal view.
    Integer OrthoAngle() const { return FOrthoAngle; }
    void SetOrthoAngle(Integer Value);
    bool Orthogonal() const { return FOrthogonal; }
    void SetOrthogonal(bool Value);
    // Percent, at most 100; 0 or less means none.
    Integer Perspective() const { return FPerspective; }
    void SetPerspective(Integer Value);
    Integer Tilt() const { return FTilt; }
    void SetTilt(Integer Value);
    // Fonts scale with the zoom.
    bool ZoomText() const { return FZoomText; }
    void SetZoomText(bool Value);

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* Value) { FParent = Value; }

    // From other view options every value comes over, with no repaint and no events.
    void Assign(TPersistent* Source) override;
    // Repaints the parent panel.
    void Repaint();
    // The depth axis's slope in the orthogonal view (the same for an angle and its
    // mirror beyond 90 degrees); 1 when the view is not orthogonal.
    double CalcOrthoRatio() const;

    const TPropList& PublishedProperties() const override;

    TDiaView3DScrolled OnScrolled;
    TDiaView3DChangedZoom OnChangedZoom;

private:
    // Stores Value in Field and repaints when it differs; true when it did.
    template <typename T>
    bool Change(T& Field, T Value);

    double FElevation = 345;
    Integer FFontZoom = 100;
    Integer FHorizOffset = 0;
    bool FOrthogonal = true;
    Integer FOrthoAngle = 45;
    Integer FPerspective = 15;
    double FRotation = 345;
    Integer FTilt = 0;
    Integer FVertOffset = 0;
    double FZoom = 100;
    bool FZoomText = true;
    TWinControl* FParent = nullptr;
};
