#pragma once
// The 3-D effect of a caption (sunken, raised, shadows, outline, extrusion) with its
// colours, depths and disabled look, and the rotated caption that adds an angle and the
// origin the measuring routine computes for it. Owned by the control that shows the
// caption; every change reaches the owner through OnChange.
#include "controls/base/ZEVGraph.h"
#include "controls/base/Zevbase.h"

class TZEV3DCaption : public TZEVObject {
public:
    TZEV3DCaption() = default;
    // Style, LightColor, ShadowColor, LightDepth, ShadowDepth, Orientation, DisabledStyle, Tracing.
    const TPropList& PublishedProperties() const override;

    // Copies every setting but the orientation, with one change.
    void Assign(TPersistent* Source) override;
    String GetSetStr() override;

    TZEVThreeDStyle Style() const { return FStyle; }
    void SetStyle(TZEVThreeDStyle Value);
    TColor LightColor() const { return FLightColor; }
    void SetLightColor(TColor Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    Byte LightDepth() const { return FLightDepth; }
    void SetLightDepth(Byte Value);
    Byte ShadowDepth() const { return FShadowDepth; }
    void SetShadowDepth(Byte Value);
    TZEVThreeDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TZEVThreeDOrientation Value);
    TZEVDisabledStyle DisabledStyle() const { return FDisabledStyle; }
    void SetDisabledStyle(TZEVDisabledStyle Value);
    // Extra pixels between characters; 0 for none.
    Integer Tracing() const { return FTracing; }
    void SetTracing(Integer Value);

protected:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

private:
    TZEVThreeDStyle FStyle = tdNone;
    TColor FLightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    Byte FLightDepth = 1;
    Byte FShadowDepth = 1;
    TZEVThreeDOrientation FOrientation = toTopLeft;
    TZEVDisabledStyle FDisabledStyle = dsAuto;
    Integer FTracing = 0;
};

class TZEVFxCaption : public TZEV3DCaption {
public:
    TZEVFxCaption() = default;
    // Those of the 3-D caption, Angle, PosX and PosY.
    const TPropList& PublishedProperties() const override;

    void Assign(TPersistent* Source) override;
    String GetSetStr() override;

    // Degrees counter-clockwise; 360 is stored as 0.
    TZEVAngle Angle() const { return FAngle; }
    void SetAngle(TZEVAngle Value);
    // Where rotated text starts within its rectangle (set by the measuring routine).
    Word PosX() const { return FPosX; }
    void SetPosX(Word Value) { Store(FPosX, Value); }
    Word PosY() const { return FPosY; }
    void SetPosY(Word Value) { Store(FPosY, Value); }
    // Both positions in one change.
    void SetPosXY(Word X, Word Y);

private:
    TZEVAngle FAngle = 0;
    Word FPosX = 0;
    Word FPosY = 0;
};
