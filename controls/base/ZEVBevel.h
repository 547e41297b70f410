#pragma once
// The one description of a control's border: an outer bevel, a flat border and an inner
// bevel (bmCustom), a standard frame style (bmStandard), a Windows edge on chosen sides
// (bmEdge) or the native Windows border (bmWindows). It knows how wide the border is, so
// that its owner can shrink its client area and align children inside it, and paints it.
#include "controls/base/ZEVGraph.h"
#include "controls/base/Zevbase.h"
#include "platform/rtl/Geometry.h"

class TCanvas;

using TZEVBevelWidth = Byte;
using TZEVBorderWidth = Byte;

class TZEVBevel : public TZEVObject {
public:
    const TPropList& PublishedProperties() const override;
    TZEVBevel() { UpdateExtents(); }

    // From another bevel: every property and the Support flag, then one change.
    void Assign(TPersistent* Source) override;
    // Recomputes the extents, then tells the owner.
    void Change() override;
    String GetSetStr() override;

    TZEVBevelStyle StyleInner() const { return FStyleInner; }
    void SetStyleInner(TZEVBevelStyle Value);
    TZEVBevelStyle StyleOuter() const { return FStyleOuter; }
    void SetStyleOuter(TZEVBevelStyle Value);
    TZEVBevelWidth WidthInner() const { return FWidthInner; }
    void SetWidthInner(TZEVBevelWidth Value) { Store(FWidthInner, Value); }
    TZEVBevelWidth WidthOuter() const { return FWidthOuter; }
    void SetWidthOuter(TZEVBevelWidth Value) { Store(FWidthOuter, Value); }
    TColor BorderColor() const { return FBorderColor; }
    TColor LightColor() const { return FLightColor; }
    TColor ShadowColor() const { return FShadowColor; }
    // Index 0 BorderColor, 1 LightColor, 2 ShadowColor; another index only signals.
    void SetColor(Integer Index, TColor Value);
    void SetBorderColor(TColor Value) { SetColor(0, Value); }
    void SetLightColor(TColor Value) { SetColor(1, Value); }
    void SetShadowColor(TColor Value) { SetColor(2, Value); }
    TZEVFrameSides BorderSides() const { return FBorderSides; }
    void SetBorderSides(TZEVFrameSides Value) { Store(FBorderSides, Value); }
    TZEVBorderWidth BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(TZEVBorderWidth Value) { Store(FBorderWidth, Value); }
    // Space inside the whole border, in every mode.
    TZEVBorderWidth BorderInnerWidth() const { return FBorderInnerWidth; }
    void SetBorderInnerWidth(TZEVBorderWidth Value) { Store(FBorderInnerWidth, Value); }
    TZEVEdgeStyle EdgeStyle() const { return FEdgeStyle; }
    void SetEdgeStyle(TZEVEdgeStyle Value) { Store(FEdgeStyle, Value); }
    TZEVBevelMode Mode() const { return FMode; }
    void SetMode(TZEVBevelMode Value) { Store(FMode, Value); }
    // Only matters in bmStandard, so only there does a change reach the owner.
    TZEVBorderStyle StandardStyle() const { return FStandardStyle; }
    void SetStyle(TZEVBorderStyle Value);
    void SetStandardStyle(TZEVBorderStyle Value) { SetStyle(Value); }

    // Set by a windowed owner that gives bmWindows to its window as a native border.
    bool Support() const { return FSupport; }
    void SetSupport(bool Value);

    // The border width at the top and left, and at the right and bottom (they differ
    // only for the shadow, which lies at the right and bottom).
    Integer GetBevelExtend() const { return FExtent; }
    Integer Extent() const { return FExtent; }
    Integer RightExtent() const { return FRightExtent; }
    // The rectangle inside the border.
    TRect ClientRect(const TRect& R) const;
    // Paints the border into R and returns what lies inside it. Transparent leaves the
    // flat border and the inner space unpainted.
    TRect PaintBevel(TCanvas* Canvas, const TRect& R, bool Transparent);

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }
    void UpdateExtents();
    void PaintEdge(TCanvas* Canvas, TRect& R, bool Transparent);

    TZEVBevelStyle FStyleInner = TZEVBevelStyle::bvNone;
    TZEVBevelStyle FStyleOuter = TZEVBevelStyle::bvNone;
    TZEVBevelWidth FWidthInner = 1;
    TZEVBevelWidth FWidthOuter = 1;
    TColor FBorderColor = clBtnFace;
    TZEVFrameSides FBorderSides{fsBottom, fsLeft, fsRight, fsTop};
    TZEVBorderWidth FBorderWidth = 0;
    TZEVBorderWidth FBorderInnerWidth = 0;
    TZEVEdgeStyle FEdgeStyle = etEtched;
    TColor FLightColor = clBtnHighlight;
    TZEVBevelMode FMode = bmCustom;
    TColor FShadowColor = clBtnShadow;
    TZEVBorderStyle FStandardStyle = lsSingleLowered;
    bool FSupport = false;
    Integer FExtent = 0;
    Integer FRightExtent = 0;
};
