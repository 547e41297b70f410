#pragma once
// Meters: a windowless control showing a value between a minimum and a maximum as a
// filled bar (solid, a row of segments optionally coloured one by one, owner-drawn, or
// the visual style's progress bar), with an optional caption or percentage that changes
// colour where the bar lies under it. Each value change has the parent paint the bar at
// once, skipped while the shown percent moves less than Delta; a paint draws the whole
// bar into an off-screen bitmap and that onto the control.
//   TZEVBaseMeter       the value model (user units and percent) and the redraw;
//   TZEVCustomProgress  the bar styles and the segment settings (TZEVSmallBar);
//   TZEVProgress        the published progress bar.
#include <functional>
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVGraph.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/ControlTypes.h"

class TCanvas;

using TZEVPercent = Byte;  // 0..100

// The segments of the segmented bar styles.
class TZEVSmallBar : public TZEVObject {
public:
    TZEVSmallBar() = default;
    const TPropList& PublishedProperties() const override;

    void Assign(TPersistent* Source) override;

    Byte BarCount() const { return FBarCount; }
    void SetBarCount(Byte Value) { Store(FBarCount, Value); }
    Byte HSpace() const { return FHSpace; }
    void SetHSpace(Byte Value) { Store(FHSpace, Value); }
    Byte VSpace() const { return FVSpace; }
    void SetVSpace(Byte Value) { Store(FVSpace, Value); }
    TColor BarColor() const { return FBarColor; }
    void SetBarColor(TColor Value) { Store(FBarColor, Value); }
    // The segmented bar sizes its control to a whole number of segments.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { Store(FAutoSize, Value); }

    // The length of one segment when the bar of Width x Height grows in Direction;
    // 0 when no whole segment fits (or there are no segments).
    Integer GetBarExtend(TZEVMeterDirection Direction, Integer Width, Integer Height) const;

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

    Byte FBarCount = 10;
    Byte FHSpace = 3;
    Byte FVSpace = 3;
    TColor FBarColor = static_cast<TColor>(0x800000);
    bool FAutoSize = true;
};

class TZEVBaseMeter : public TZEVGraphicControl {
public:
    explicit TZEVBaseMeter(TComponent* AOwner);
    ~TZEVBaseMeter() override;

    // ---- the value: user units within [MinValue, MaxValue], and its percent ----
    Integer MinValue() const { return FMinValue; }
    void SetMinValue(Integer Value);
    Integer MaxValue() const { return FMaxValue; }
    void SetMaxValue(Integer Value);
    Integer UserValue() const { return FUserValue; }
    void SetUserValue(Integer Value);
    TZEVPercent Position() const { return FPosition; }
    void SetPercentValue(TZEVPercent Value);
    void SetPosition(TZEVPercent Value) { SetPercentValue(Value); }
    TZEVPercent Step() const { return FStep; }
    void SetStep(TZEVPercent Value) { FStep = Value; }
    // The percent alone moves; UserValue stays.
    void Add(Integer N);
    void Sub(Integer N);
    void StepAdd() { Add(FStep); }
    void StepSub() { Sub(FStep); }
    // V of the range as a rounded percent, 0..100.
    TZEVPercent GetPercentValue(Integer V) const;
    // The smallest percent change that redraws (0 is stored as 1).
    Byte Delta() const { return FDelta; }
    void SetDelta(Byte Value) { FDelta = Value == 0 ? 1 : Value; }

    // ---- look ----
    TZEVMeterDirection Direction() const { return FDirection; }
    void SetDirection(TZEVMeterDirection Value) { Store(FDirection, Value); }
    TZEVMeterTextOptions OptionsText() const { return FOptionsText; }
    void SetOptionsText(TZEVMeterTextOptions Value) { Store(FOptionsText, Value); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { Store(FAlignment, Value); }
    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    void SetFont3D(TZEV3DCaption* Value) { FFont3D->Assign(Value); }
    bool UseFontColor() const { return FUseFontColor; }
    void SetUseFontColor(bool Value) { Store(FUseFontColor, Value); }

    void DoThemeChanged() override;

protected:
    // Sizes the control to its content; true when the size changed (the resize repaints).
    virtual bool CorrectBounds() { return false; }
    virtual void DrawBar(TCanvas*, const TRect& /*Bar*/, const TRect& /*Inner*/, const TRect& /*Rest*/) {}
    // The percent drawn.
    virtual TZEVPercent GetDrawValue() { return FPosition; }
    void Paint() override;
    void WndProc(TMessage& Message) override;
    // The caption over Inner: in Color over Bar and in BarColor over Rest.
    void DrawCaption(TCanvas* Canvas, const TRect& Bar, TColor BarColor, const TRect& Inner, const TRect& Rest);
    // Has the parent paint the bar now when the drawn percent moved by Delta (or reached
    // 0 or 100), or with Force.
    void Draw(bool Force = false);
    HTHEME ThemeHandle();
    void CloseTheme();
    // The visual style's progress bar is drawn: the control's own style, or the
    // application's with the Windows bevel.
    bool ThemedBackground();

    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        InvalidateControl();
    }

private:
    void RecomputePosition() { FPosition = GetPercentValue(FUserValue); }
    // The whole bar at the drawn percent, onto the control's canvas while it paints.
    void PaintMeter();

    Integer FMinValue = 0;
    Integer FMaxValue = 100;
    Integer FUserValue = 0;
    TZEVPercent FPosition = 0;
    TZEVPercent FStep = 10;
    Byte FDelta = 1;
    TZEVMeterDirection FDirection = mdHorizontal;
    TZEVMeterTextOptions FOptionsText = toNoText;
    TAlignment FAlignment = taCenter;
    std::unique_ptr<TZEV3DCaption> FFont3D;
    bool FUseFontColor = false;
    TZEVPercent FLastDrawn = 0;
    bool FDrawing = false;
    bool FBoundsCorrected = false;
    HTHEME FTheme = nullptr;
};

enum TZEVProgressStyle : Byte { pgBar, pgSmallBar, pgSmallBarColor, pgOwnerDraw, pgXPBar };
using TZEVProgressColorEvent = std::function<void(TObject* Sender, Byte nr, TColor& aColor)>;
using TZEVProgressPaintEvent =
    std::function<void(TObject* Sender, TCanvas* aCanvas, const TRect& dest, const TRect& notDest, const TRect& aRect)>;

class TZEVCustomProgress : public TZEVBaseMeter {
public:
    explicit TZEVCustomProgress(TComponent* AOwner);
    ~TZEVCustomProgress() override;

    TZEVProgressStyle Style() const { return FStyle; }
    // Outside loading the segmented styles raise Delta to half a segment.
    void SetStyle(TZEVProgressStyle Value);
    TColor BarColor() const { return FBarColor; }
    void SetBarColor(TColor Value);
    TZEVBorderStyle Bar3D() const { return FBar3D; }
    void SetBar3D(TZEVBorderStyle Value);
    TZEVSmallBar* SmallBar() const { return FSmallBar.get(); }
    void SetSmallBar(TZEVSmallBar* Value) { FSmallBar->Assign(Value); }

    bool ControlSupportsXP() override { return true; }
    void Loaded() override;

    TZEVProgressColorEvent OnGetColor;
    TZEVProgressPaintEvent OnPaint;

protected:
    bool CorrectBounds() override;
    void DrawBar(TCanvas* Canvas, const TRect& Bar, const TRect& Inner, const TRect& Rest) override;
    // The style drawn: the visual style's bar when themed, segments for it without themes.
    TZEVProgressStyle EffectiveStyle();

private:
    void DrawSegments(TCanvas* Canvas, const TRect& Bar, const TRect& Inner, bool PerSegmentColor);

    TZEVProgressStyle FStyle = pgSmallBar;
    TColor FBarColor = static_cast<TColor>(0x800000);
    TZEVBorderStyle FBar3D = lsNone;
    std::unique_ptr<TZEVSmallBar> FSmallBar;
};

class TZEVProgress : public TZEVCustomProgress {
public:
    explicit TZEVProgress(TComponent* AOwner) : TZEVCustomProgress(AOwner) {}
    const TPropList& PublishedProperties() const override;
};
