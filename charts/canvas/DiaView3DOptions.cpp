/*
 * Holds the view settings of a chart panel and turns each real change of one into a repaint. The
 * setters pass through Change, which compares, stores and calls Repaint, and its result decides
 * whether the scroll event fires. The zoom setter differs in announcing the new value before it is
 * stored. Assign goes round that path and writes the fields directly, so copying is silent.
 * CalcOrthoRatio derives the oblique slope from the stored angle on each call, and
 * PublishedProperties exposes the same getters and setters by name.
 */
#include "charts/canvas/DiaView3DOptions.h"

#include <cmath>

#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Controls.h"

TView3DOptions::TView3DOptions(TWinControl* Parent) : FParent(Parent) {}

// The template can live here instead of in the header because it is private and its calls are all
// in this file. T is deduced from both arguments, so the value passed must have exactly the type
// of the field.
template <typename T>
bool TView3DOptions::Change(T& Field, T Value) {
    // Comparing first keeps a repeated assignment from repainting the panel or, through the false
    // result, from raising OnScrolled.
    if (Field == Value) return false;
    Field = Value;
    Repaint();
    return true;
}

Integer TView3DOptions::Elevation() const { return Integer(Round(FElevation)); }
Integer TView3DOptions::Rotation() const { return Integer(Round(FRotation)); }
Integer TView3DOptions::Zoom() const { return Integer(Round(FZoom)); }

void TView3DOptions::SetElevation(double Value) { Change(FElevation, Value); }

void TView3DOptions::SetRotation(double Value) { Change(FRotation, Value); }

void TView3DOptions::SetZoom(double Value) {
    // Tested here as well as in Change, because the event below must not fire when the zoom stays
    // the same.
    if (Value == FZoom) return;
    // Runs before the store, so a handler that reads Zoom still sees the old value and gets the
    // new one only as its argument. Setting 150.3 over 100 passes 150 while Zoom still gives 100.
    if (OnChangedZoom) OnChangedZoom(Integer(Round(Value)));
    Change(FZoom, Value);
}

void TView3DOptions::SetFontZoom(Integer Value) { Change(FFontZoom, Value); }

void TView3DOptions::SetHorizOffset(Integer Value) {
    // The order in the condition matters: Change must store the value first, so that a handler
    // reading HorizOffset finds the new offset, and an unchanged offset stops before the event.
    // The argument true stands for the horizontal direction.
    if (Change(FHorizOffset, Value) && OnScrolled) OnScrolled(true);
}

void TView3DOptions::SetVertOffset(Integer Value) {
    if (Change(FVertOffset, Value) && OnScrolled) OnScrolled(false);
}

void TView3DOptions::SetOrthoAngle(Integer Value) { Change(FOrthoAngle, Value); }

void TView3DOptions::SetOrthogonal(bool Value) { Change(FOrthogonal, Value); }

// The cap is applied before the comparison, so 150 is stored as 100, and setting 150 again changes
// nothing and does not repaint. There is no lower limit: zero and negative values are stored as
// given.
void TView3DOptions::SetPerspective(Integer Value) { Change(FPerspective, Value > 100 ? 100 : Value); }

void TView3DOptions::SetTilt(Integer Value) { Change(FTilt, Value); }

void TView3DOptions::SetZoomText(bool Value) { Change(FZoomText, Value); }

void TView3DOptions::Assign(TPersistent* Source) {
    auto* options = dynamic_cast<TView3DOptions*>(Source);
    // A null source or an object of another class leaves every setting as it was, without an
    // error.
    if (options == nullptr) return;
    // The fields are written directly rather than through the setters, so the caller must call
    // Repaint to show the copied view. The parent panel and the two event handlers are not copied;
    // they stay those of this object. A new setting has to be added to this list by hand.
    FElevation = options->FElevation;
    FFontZoom = options->FFontZoom;
    FHorizOffset = options->FHorizOffset;
    FOrthogonal = options->FOrthogonal;
    FOrthoAngle = options->FOrthoAngle;
    FPerspective = options->FPerspective;
    FRotation = options->FRotation;
    FTilt = options->FTilt;
    FVertOffset = options->FVertOffset;
    FZoom = options->FZoom;
    FZoomText = options->FZoomText;
}

void TView3DOptions::Repaint() {
    // Without a parent the options still take and keep new values; there is just no panel to
    // invalidate.
    if (FParent != nullptr) FParent->Invalidate();
}

double TView3DOptions::CalcOrthoRatio() const {
    if (!FOrthogonal) return 1;
    // Angles beyond 90 are mirrored, so that the slope stays positive up to 180: 135 becomes 45
    // and 120 becomes 60, while 45 is used as it is.
    const Integer angle = FOrthoAngle > 90 ? 180 - FOrthoAngle : FOrthoAngle;
    return std::tan(angle * DiaPiStep);
}

const TPropList& TView3DOptions::PublishedProperties() const {
    using T = TView3DOptions;
    // Built once, on the first call, and shared by every instance; it extends the list of the base
    // class. The last argument of each entry equals the initial value of its field in the header,
    // so change the two together. Elevation, Rotation and Zoom go through their Integer forms
    // here, so a fraction held in the double is not visible through this list.
    static const TPropList list = TPublisher<T>(TPersistent::PublishedProperties())
                                      .Integer("Elevation", &T::Elevation, &T::SetElevationInteger, 345)
                                      .Integer("FontZoom", &T::FontZoom, &T::SetFontZoom, 100)
                                      .Integer("HorizOffset", &T::HorizOffset, &T::SetHorizOffset, 0)
                                      .Integer("OrthoAngle", &T::OrthoAngle, &T::SetOrthoAngle, 45)
                                      .Boolean("Orthogonal", &T::Orthogonal, &T::SetOrthogonal, true)
                                      .Integer("Perspective", &T::Perspective, &T::SetPerspective, 15)
                                      .Integer("Rotation", &T::Rotation, &T::SetRotationInteger, 345)
                                      .Integer("Tilt", &T::Tilt, &T::SetTilt, 0)
                                      .Integer("VertOffset", &T::VertOffset, &T::SetVertOffset, 0)
                                      .Integer("Zoom", &T::Zoom, &T::SetZoomInteger, 100)
                                      .Boolean("ZoomText", &T::ZoomText, &T::SetZoomText, true)
                                      .List();
    return list;
}
