#pragma once
// Series drawn inside a circle or ellipse fitted into the chart rectangle rather than
// against axes: the circle's geometry, angles to screen points and back, the shadow under
// the circle, and the chart's 3-D view kept aside while such a series is shown.
#include <functional>
#include <memory>

#include "charts/DiaSeries.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaShadow.h"
#include "charts/canvas/DiaView3DOptions.h"

// The shadow under a circle: grey by default.
class TCircledShadow : public TDiaShadow {
public:
    explicit TCircledShadow(TNotifyEvent ChangeEvent = nullptr) : TDiaShadow(ChangeEvent) {
        InitValues(TColor(0xA0A0A0), 3);
    }
};

class TCircledSeries : public TChartSeries {
public:
    explicit TCircledSeries(TComponent* AOwner);
    ~TCircledSeries() override;
    const TPropList& PublishedProperties() const override;

    // ---- overridden operations of the series base
    void Assign(TPersistent* Source) override;
    void SetActive(bool Value) override;
    void SetParentChart(TCustomDiaPanel* Value) override;
    // Leaving the chart gives it back its 3-D view.
    void Removed() override;
    void DoBeforeDrawValues() override;
    bool IsPointInChartRect(Integer) override { return true; }
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    bool AssociatedToAxis(TChartAxis*) override { return true; }
    bool UseAxis() override { return false; }

    // ---- operations of its own
    // Fills the circle with the gradient (2-D or orthogonal 3-D only).
    virtual void DrawCircleGradient();
    // Another series of this kind with visible marks lends its circle.
    virtual void CheckOtherSeriesMarks();
    // What the chart's 3-D view becomes while this series is shown.
    virtual void InitCustom3DOptions() {}
    // Keeps the chart's 3-D view aside (Restore false, or while active) or gives it back.
    virtual void SetParentProperties(bool Restore);
    // The radii from the custom ones or the circle's spans; the bounds re-centred.
    virtual void CalcRadius();

    // X = CentreX + cos(a) x RadiusX, Y = CentreY - sin(a) x RadiusY, a = Angle + rotation.
    void AngleToPos(double Angle, double ARadiusX, double ARadiusY, Integer& X, Integer& Y) const;
    // The inverse of AngleToPos: the angle in [0, 2 pi) of a screen point.
    double PointToAngle(Integer X, Integer Y) const;
    // The value-axis distance of a screen point from the centre.
    double PointToRadius(Integer X, Integer Y);
    TColor CalcCircleBackColor();
    bool HasBackColor() const { return FCircleBackColor != clDefault && FCircleBackColor != clNone; }
    void Rotate(Integer Degrees) { SetRotationAngle((Degrees + FRotationAngle) % 360); }
    // The circle's spans and centre from CircleBounds, made even and at least 4 pixels.
    void AdjustCircleRect();
    // Narrows the circle so it is round on the screen.
    void AdjustScreenRatio();

    // ---- properties
    TColor CircleBackColor() const { return FCircleBackColor; }
    void SetCircleBackColor(TColor Value) { Change(FCircleBackColor, Value); }
    bool Circled() const { return FCircled; }
    // Every series of this class or an ancestor's in the chart takes it, and loses custom radii.
    void SetCircled(bool Value);
    Integer CustomXRadius() const { return FCustomXRadius; }
    void SetCustomXRadius(Integer Value);
    Integer CustomYRadius() const { return FCustomYRadius; }
    void SetCustomYRadius(Integer Value);
    Integer RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(Integer Value);
    double RotationRadians() const { return FRotationRadians; }
    TCircledShadow* Shadow() const { return FShadow.get(); }
    void SetShadow(TDiaShadow* Value) { FShadow->Assign(Value); }
    TDiaGradient* Gradient() const { return FGradient.get(); }
    void SetCircleGradient(TDiaGradient* Value) { FGradient->Assign(Value); }
    bool FitForMarks() const { return FFitForMarks; }
    void SetFitForMarks(bool Value) { Change(FFitForMarks, Value); }
    TView3DOptions* ViewBackup() const { return FViewBackup.get(); }

    // ---- the circle of the current drawing
    Integer RadiusX = 0, RadiusY = 0;
    Integer CircleSpanX = 0, CircleSpanY = 0;
    Integer CentreX = 0, CentreY = 0;
    TRect CircleBounds{};

protected:
    // The chart's 3-D view comes back from the backup, which is freed.
    void SetBackupProperties();
    // Other is of this series' class or of one of its ancestors.
    bool IsOfClassOrAncestor(TChartSeries* Other) const;
    // Action on every circled series of the chart that IsOfClassOrAncestor takes, this one too.
    void ForEachOfMyKind(const std::function<void(TCircledSeries* Other)>& Action);

private:
    TColor FCircleBackColor = clDefault;
    bool FCircled = false;
    Integer FCustomXRadius = 0, FCustomYRadius = 0;
    Integer FRotationAngle = 0;
    double FRotationRadians = 0;
    std::unique_ptr<TCircledShadow> FShadow;
    std::unique_ptr<TView3DOptions> FViewBackup;
    std::unique_ptr<TDiaGradient> FGradient;
    bool FFitForMarks = true;
};
