#pragma once
// The gradients chart elements publish: a two- or three-colour ramp in one of the
// canvas's directions, with a balance, a radial centre offset, a rotation and an
// optional translucent gradient over it. Panels, walls and shapes publish TDiaGradient;
// fonts fill their glyphs with TDiaFontGradient.
#include <memory>

#include "charts/canvas/DiaBlend.h"
#include "charts/canvas/DiaCanvas.h"

class TSubGradient;

class TCustomDiaGradient : public TPersistent {
public:
    // ChangeEvent is the owner's change notification.
    explicit TCustomDiaGradient(TNotifyEvent ChangeEvent = nullptr);
    ~TCustomDiaGradient() override;

    // From another gradient every value comes over without notifications, its
    // sub-gradient too (or ours goes when it has none).
    void Assign(TPersistent* Source) override;

    // Degrees the whole gradient is turned; 0 for none.
    Integer Angle() const { return FAngle; }
    void SetAngle(Integer Value);
    // Where the colours meet, in percent; 50 is an even ramp.
    Integer Balance() const { return FBalance; }
    void SetBalance(Integer Value);
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection Value);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    // The middle colour, clNone when there is none; clNone takes it away.
    TColor MidColor() const { return FUseMiddle ? FMidColor : clNone; }
    void SetMidColor(TColor Value);
    // Puts the middle colour in use.
    void UseMiddleColor();
    // Offset of a radial gradient's centre, in pixels.
    Integer RadialX() const { return FRadialX; }
    void SetRadialX(Integer Value);
    Integer RadialY() const { return FRadialY; }
    void SetRadialY(Integer Value);
    // Whether the owner draws the gradient.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The translucent gradient drawn over this one, made on first access.
    TSubGradient* SubGradient();
    void SetSubGradient(TSubGradient* Value);
    bool HasSubGradient() const { return FSubGradient != nullptr; }

    // Fills R (clipped to a rectangle rounded by RoundSize when that is above 0), then
    // draws a visible sub-gradient over it.
    void Draw(TDiaCanvas* ACanvas, const TRect& R, Integer RoundSize = 0);
    // Fills the quadrilateral, without an outline.
    void Draw(TDiaCanvas* ACanvas, const TFourPoints& Points);
    void Draw(TCanvas3D* ACanvas, const TFourPoints& Points, Integer Z);
    // Fills the polygon, projected at Z first (in place) when Is3D.
    void Draw(TCanvas3D* ACanvas, TPointArray& Points, Integer Z, bool Is3D);
    // Ellipses from the end colour at R's rim to the start colour at its centre.
    void DrawRadial(TDiaCanvas* ACanvas, const TRect& R);
    // The gradient drawn unturned on a bitmap of the turned bounds, turned by the
    // rotation hook (when one is set) and laid centred into R.
    void DrawRotated(TDiaCanvas* ACanvas, const TRect& R);
    // The sub-gradient drawn over R, translucent.
    void DrawSubGradient(TDiaCanvas* ACanvas, const TRect& R, Integer RoundSize);

    TNotifyEvent OnChange;

protected:
    void Changed();
    template <typename T>
    void Change(T& Field, T Value);

private:
    Integer FAngle = 0;
    Integer FBalance = 50;
    TGradientDirection FDirection = gdTopBottom;
    TColor FEndColor = clYellow;
    TColor FMidColor = clNone;
    Integer FRadialX = 0;
    Integer FRadialY = 0;
    TColor FStartColor = clWhite;
    std::unique_ptr<TSubGradient> FSubGradient;
    bool FVisible = false;
    bool FUseMiddle = false;
};

// The gradient panels, walls and shapes publish.
class TDiaGradient : public TCustomDiaGradient {
public:
    using TCustomDiaGradient::TCustomDiaGradient;
    const TPropList& PublishedProperties() const override;
};

// The gradient drawn over another, Transparency percent see-through.
class TSubGradient : public TCustomDiaGradient {
public:
    using TCustomDiaGradient::TCustomDiaGradient;
    // As a gradient, with the transparency.
    void Assign(TPersistent* Source) override;
    TDiaTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TDiaTransparency Value);   // at most 100
    const TPropList& PublishedProperties() const override;

private:
    TDiaTransparency FTransparency = 50;
};

// The gradient inside a font's glyphs; with Outline only along their edges, as wide as
// the font's outline pen.
class TDiaFontGradient : public TDiaGradient {
public:
    using TDiaGradient::TDiaGradient;
    void Assign(TPersistent* Source) override;
    bool Outline() const { return FOutline; }
    void SetOutline(bool Value);
    const TPropList& PublishedProperties() const override;

private:
    bool FOutline = false;
};
