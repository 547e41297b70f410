#pragma once
// One axis of a chart: its scale (automatic or fixed ends, logarithmic, date-time), the
// label increment worked out from the room the labels need, the label texts, and the
// conversion of values into pixels along the plotting rectangle and back.
#include <memory>

#include "charts/DiaLabels.h"
#include "charts/canvas/DiaDateTimeSteps.h"
#include "platform/rtl/Collections.h"

RTL_EXCEPTION_CLASS(AxisException, Exception)

class TCustomAxisPanel;
class TChartSeries;
class TChartAxis;

enum TAxisLabelStyle : int { talAuto, talNone, talValue, talMark, talText };
enum TAxisLabelAlign : int { alDefault, alOpposite };

using TAxisDrawLabelEvent = std::function<void(TChartAxis* Sender, Integer& X, Integer& Y, Integer& Z,
                                               String& Text, bool& DrawLabel)>;

// The next larger step of the sequence 1, 2, 5, 10, 20, 50 ...
double NextStep(double Value);

class TChartAxis : public TCollectionItem {
public:
    // An item of a chart's custom axes (Collection's owner is the chart).
    explicit TChartAxis(TCollection* Collection);
    // An axis of Chart: one of its six standard axes while it has fewer than six, else
    // a new item of its custom axes.
    explicit TChartAxis(TCustomAxisPanel* Chart);
    ~TChartAxis() override;

    // ---- overridable operations
    virtual TAxisLabelStyle InternalCalcLabelStyle();
    virtual void SetInverted(bool Value);
    virtual String LabelValue(double Value);

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // ---- scale
    bool Automatic() const { return FAutomatic; }
    void SetAutomatic(bool Value);
    bool AutomaticMaximum() const { return FAutomaticMaximum; }
    void SetAutomaticMaximum(bool Value);
    bool AutomaticMinimum() const { return FAutomaticMinimum; }
    void SetAutomaticMinimum(bool Value);
    double Minimum() const { return FMinimum; }
    void SetMinimum(double Value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double Value);
    // Fixes both ends (swapped when given the wrong way round) and keeps a least range;
    // custom axes that follow this one take the same ends.
    void SetMinMax(double AMin, double AMax);
    // Moves both ends by Offset; with CheckLimits only while the series reach further.
    void Scroll(double Offset, bool CheckLimits);
    double Increment() const { return FIncrement; }
    void SetDesiredIncrement(double Value);
    bool Logarithmic() const { return FLogarithmic; }
    void SetLogarithmic(bool Value);
    double LogarithmicBase() const { return FLogarithmicBase; }
    void SetLogarithmicBase(double Value);
    bool Inverted() const { return FInverted; }
    Integer MinimumOffset() const { return FMinimumOffset; }
    void SetMinimumOffset(Integer Value);
    Integer MaximumOffset() const { return FMaximumOffset; }
    void SetMaximumOffset(Integer Value);
    bool MinimumRound() const { return FMinimumRound; }
    void SetMinimumRound(bool Value);
    bool MaximumRound() const { return FMaximumRound; }
    void SetMaximumRound(bool Value);

    // ---- place
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value);
    bool OtherSide() const { return FOtherSide; }
    void SetOtherSide(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    double StartPosition() const { return FStartPosition; }
    void SetStartPosition(double Value);
    double EndPosition() const { return FEndPosition; }
    void SetEndPosition(double Value);
    double PositionPercent() const { return FPositionPercent; }
    void SetPositionPercent(double Value);
    TDiaUnits PositionUnits() const { return FPosUnits; }
    void SetPosUnits(TDiaUnits Value);
    double ZPosition() const { return FZPosition; }
    void SetZPosition(double Value);
    bool IsZPositionStored() const;
    bool IsMinimumStored() const { return !FAutomatic && !FAutomaticMinimum; }
    bool IsMaximumStored() const { return !FAutomatic && !FAutomaticMaximum; }
    bool IsCustomAxisStored() const { return Collection() != nullptr; }

    // ---- labels
    TAxisLabelStyle LabelStyle() const { return FLabelStyle; }
    void SetLabelStyle(TAxisLabelStyle Value);
    const String& AxisValuesFormat() const { return FAxisValuesFormat; }
    void SetAxisValuesFormat(const String& Value);
    const String& DateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const String& Value);
    bool ExactDateTime() const { return FExactDateTime; }
    void SetExactDateTime(bool Value);
    bool RoundFirstLabel() const { return FRoundFirstLabel; }
    void SetRoundFirstLabel(bool Value);
    Integer LabelsSeparation() const { return FLabelsSeparation; }
    void SetLabelsSeparation(Integer Value);
    Integer LabelsAngle() const { return FLabelsAngle; }
    void SetLabelsAngle(Integer Value);
    TAxisLabelAlign LabelsAlign() const { return FLabelsAlign; }
    void SetLabelsAlign(TAxisLabelAlign Value);
    bool LabelsAlternate() const { return FLabelsAlternate; }
    void SetLabelsAlternate(bool Value);
    bool LabelsExponent() const { return FLabelsExponent; }
    void SetLabelsExponent(bool Value);
    bool LabelsMultiLine() const { return FLabelsMultiLine; }
    void SetLabelsMultiLine(bool Value);
    bool LabelsOnAxis() const { return FLabelsOnAxis; }
    void SetLabelsOnAxis(bool Value);
    Integer LabelsSize() const { return FLabelsSize; }
    void SetLabelsSize(Integer Value);
    Integer TitleSize() const { return FTitleSize; }
    void SetTitleSize(Integer Value);
    bool TickOnLabelsOnly() const { return FTickOnLabelsOnly; }
    void SetTickOnLabelsOnly(bool Value);
    TAxisItems* Items() const { return FItems.get(); }

    // ---- range of one drawing
    void CalcMinMax(double& AMin, double& AMax);
    void AdjustMaxMin();
    // Widens the value range so that Margins become empty pixels at the ends.
    void AdjustMaxMinRect(const TRect& Margins);
    void CalcRoundScales();
    void InternalCalcRange();
    void InternalCalcPositions();
    void RecalcSizeCenter();

    // ---- increments
    double CalcIncrement();
    double CalcXYIncrement(Integer MaxLabelSize);
    double CalcLabelsIncrement(Integer MaxNumLabels);
    double CalcDateTimeIncrement(Integer MaxNumLabels);
    double RoundLogPower(double Value);
    void IncDecDateTime(bool Increment, double& Value, double AnIncrement, TDateTimeStep Step);

    // ---- labels of one drawing
    TAxisLabelStyle CalcLabelStyle();
    bool IsDateTime();
    // The size of Value's label text in the canvas' current font.
    Integer LabelWidth(double Value);
    Integer LabelHeight(double Value);

    // ---- positions
    Integer CalcXPosValue(double Value);
    Integer CalcYPosValue(double Value);
    Integer CalcPosValue(double Value) { return FHorizontal ? CalcXPosValue(Value) : CalcYPosValue(Value); }
    Integer CalcSizeValue(double Value);
    double CalcPosPoint(Integer Value);
    Integer ApplyPosition(Integer Pos, const TRect& R);
    Integer GetRectangleEdge(const TRect& R);
    Integer CalcZPos();
    Integer DepthAxisAlign();
    Integer DepthAxisPos();
    // Chooses the value-to-pixel functions for the axis' kind and the chart's setting.
    void SetCalcPosValue();
    bool IsCustom();

    // ---- state
    TCustomAxisPanel* ParentChart() const { return FParentChart; }
    bool IsDepthAxis = false;
    bool IsVisible = false;
    bool IsDateTimeAxis = false;
    double WorkMinimum = 0, WorkMaximum = 0, WorkRange = 0;
    bool RangeZero = true;
    double PixelsPerUnit = 0;
    double LogMinimum = 0, LogMaximum = 0, LogRange = 0, LogPixelsPerUnit = 0;
    Integer StartPos = 0, EndPos = 0, AxisSize = 0, CenterPos = 0, ZPos = 0;
    Integer PosAxis = 0, PosLabels = 0, PosTitle = 0;
    Integer WallSize = 0;
    bool HideBackGrid = false, HideSideGrid = false;
    // Custom axes whose Master is this axis follow its SetMinMax.
    TChartAxis* Master = nullptr;

    TAxisDrawLabelEvent OnDrawLabel;

protected:
    // Shared by the two constructors: defaults, then joining the chart's axes list.
    void InitAxis(TCustomAxisPanel* Chart);
    void Invalidate();
    void InternalSetInverted(bool Value) { FInverted = Value; }
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Invalidate();
        }
    }

private:
    enum TPosKind : Byte { pkChecked, pkFast, pkLogarithmic, pkDepth };
    bool Reading() const;
    double LinearPos(double Value, bool IsX) const;
    Integer ClampPos(double P) const;
    Integer LogXPos(double Value) const;
    Integer LogYPos(double Value) const;
    Integer DepthPos(double Value) const;
    // The active series associated with the axis whose labels it shows.
    bool IsLabelAxisOf(TChartSeries* Series) const;
    double SeriesMinMax(bool IsMin);

    TCustomAxisPanel* FParentChart = nullptr;
    TPosKind FPosKind = pkChecked;
    bool FAutomatic = true, FAutomaticMaximum = true, FAutomaticMinimum = true;
    double FMinimum = 0, FMaximum = 0, FIncrement = 0;
    Integer FMinimumOffset = 0, FMaximumOffset = 0;
    bool FMinimumRound = false, FMaximumRound = false;
    bool FLogarithmic = false;
    double FLogarithmicBase = 10;
    bool FInverted = false;
    bool FHorizontal = false, FOtherSide = false;
    TAxisLabelStyle FLabelStyle = talAuto;
    String FAxisValuesFormat;
    String FDateTimeFormat;
    bool FExactDateTime = true, FRoundFirstLabel = true;
    Integer FLabelsSeparation = 10, FLabelsAngle = 0;
    TAxisLabelAlign FLabelsAlign = alDefault;
    bool FLabelsAlternate = false, FLabelsExponent = false, FLabelsMultiLine = false, FLabelsOnAxis = true;
    Integer FLabelsSize = 0, FTitleSize = 0;
    bool FTickOnLabelsOnly = true;
    bool FVisible = true;
    double FStartPosition = 0, FEndPosition = 100, FPositionPercent = 0;
    TDiaUnits FPosUnits = muPercent;
    double FZPosition = 0;
    std::unique_ptr<TAxisItems> FItems;
};

// The depth axes: labels are values only when some series has values in depth, and the
// two depth axes invert together.
class TChartDepthAxis : public TChartAxis {
public:
    using TChartAxis::TChartAxis;
    TAxisLabelStyle InternalCalcLabelStyle() override;
    void SetInverted(bool Value) override;
    const TPropList& PublishedProperties() const override;
};
