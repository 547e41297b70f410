#pragma once
// One axis of a chart: its scale (automatic or fixed ends, logarithmic, date-time), the
// label increment worked out from the room the labels need, the label texts, and the
// conversion of values into pixels along the plotting rectangle and back.
#include <memory>
#include <vector>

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

enum TPenLineMode : int { lmLine, lmCylinder, lmRectangle };

// The pen of an axis line: two pixels wide, drawn as a line, a cylinder or a box.
class TChartAxisPen : public TChartPen {
public:
    explicit TChartAxisPen(TNotifyEvent ChangeEvent = nullptr);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    TPenLineMode LineMode() const { return FLineMode; }
    void SetLineMode(TPenLineMode Value);

private:
    TPenLineMode FLineMode = lmLine;
};

// The caption of an axis, turned by Angle; its box is filled in when it is drawn.
class TChartAxisTitle : public TDiaShape {
public:
    // DefaultAngle: 0, 90 for a left axis, 270 for a right one.
    TChartAxisTitle(TCustomDiaPanel* AChart, Integer ADefaultAngle = 0);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    Integer Angle() const { return FAngle; }
    // Stored modulo 360.
    void SetAngle(Integer Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    Integer DefaultAngle() const { return FDefaultAngle; }
    // The angle a new title of this axis has, and is stored against.
    void InitAngle(Integer Value) { FAngle = FDefaultAngle = Value; }
    bool IsAngleStored() const { return FAngle != FDefaultAngle; }
    // Whether (X, Y) lies inside the drawn box, turned as the caption is.
    bool Clicked(Integer X, Integer Y);

private:
    Integer FAngle = 0;
    Integer FDefaultAngle = 0;
    String FCaption;
};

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

    // ---- pens and title
    TChartAxisPen* Axis() const { return FAxisPen.get(); }
    void SetAxis(TChartAxisPen* Value) { FAxisPen->Assign(Value); }
    TDarkGrayPen* Ticks() const { return FTicks.get(); }
    void SetTicks(TDarkGrayPen* Value) { FTicks->Assign(Value); }
    TDarkGrayPen* TicksInner() const { return FTicksInner.get(); }
    void SetTicksInner(TDarkGrayPen* Value) { FTicksInner->Assign(Value); }
    TDarkGrayPen* MinorTicks() const { return FMinorTicks.get(); }
    void SetMinorTicks(TDarkGrayPen* Value) { FMinorTicks->Assign(Value); }
    TAxisGridPen* Grid() const { return FGrid.get(); }
    void SetGrid(TAxisGridPen* Value) { FGrid->Assign(Value); }
    TChartHiddenPen* MinorGrid() const { return FMinorGrid.get(); }
    void SetMinorGrid(TChartHiddenPen* Value) { FMinorGrid->Assign(Value); }
    bool GridCentered() const { return FGrid->Centered(); }
    void SetGridCentered(bool Value) { FGrid->SetCentered(Value); }
    TChartAxisTitle* Title() const { return FTitle.get(); }
    void SetTitle(TChartAxisTitle* Value) { FTitle->Assign(Value); }
    Integer TickLength() const { return FTickLength; }
    void SetTickLength(Integer Value);
    Integer TickInnerLength() const { return FTickInnerLength; }
    void SetTickInnerLength(Integer Value);
    Integer MinorTickLength() const { return FMinorTickLength; }
    void SetMinorTickLength(Integer Value);
    Integer MinorTickCount() const { return FMinorTickCount; }
    void SetMinorTickCount(Integer Value);
    // Label visibility and font live in the items' common format.
    bool Labels() const { return FItems->Format()->Visible(); }
    void SetLabels(bool Value) { FItems->Format()->SetVisible(Value); }
    TDiaFont* LabelsFont() const { return FItems->Format()->Font(); }
    void SetLabelsFont(TDiaFont* Value) { FItems->Format()->SetFont(Value); }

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
    // The size of Value's label text in the canvas' current font, across the text's
    // lines when the labels are turned upright.
    Integer LabelWidth(double Value);
    Integer LabelHeight(double Value);

    // ---- room the axis takes in the chart
    // Reserves the axis' room inside R (InflateChartRect) or only places it.
    void CalcRect(TRect& R, bool InflateChartRect);
    // The axis line's width and the outer ticks.
    Integer SizeTickAxis();
    Integer SizeLabels();
    // FixedSize, or across the text the font's height, or along it its width.
    Integer InternalCalcSize(TDiaFont* AFont, Integer AAngle, Integer FixedSize, const String& Text);
    // The widest label the axis may show, plus a space.
    Integer MaxLabelsWidth();
    // P moved by S outwards from the plotting area.
    Integer InflateAxisPos(Integer P, Integer S);
    // R shrunk by S on the axis' side.
    void InflateAxisRect(TRect& R, Integer S);

    // ---- drawing
    // Title, labels, line, ticks and grids; CalcPosAxis places the line on ChartRect.
    void Draw(bool CalcPosAxis);
    void DrawTitle(Integer X, Integer Y);
    // One label at (X, Y, Z); Shape null draws in the items' format without a frame.
    void DrawAxisLabel(Integer X, Integer Y, Integer Z, const String& Text, TDiaCustomShape* Shape, Integer Angle);
    void DrawGridLine(Integer P);
    void DrawGrids(Integer NumTicks);
    void DrawLineSegment(Integer Start, Integer End);
    // An axis drawn at positions of the caller's choosing.
    void CustomDraw(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible);
    void CustomDrawStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible,
                            Integer AStartPos, Integer AEndPos);
    void CustomDrawMinMax(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible,
                          double AMinimum, double AMaximum, double AIncrement);
    void CustomDrawMinMaxStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible,
                                  double AMinimum, double AMaximum, double AIncrement, Integer AStartPos,
                                  Integer AEndPos);

    // ---- hit tests
    TRect AxisRect();
    bool Clicked(Integer X, Integer Y);

    // ---- positions
    Integer CalcXPosValue(double Value);
    Integer CalcYPosValue(double Value);
    Integer CalcPosValue(double Value) { return FHorizontal ? CalcXPosValue(Value) : CalcYPosValue(Value); }
    // The positions of Count values at once, each as CalcXPosValue (CalcYPosValue) gives it.
    void CalcXPosValues(const double* Values, Integer Count, Integer* Positions);
    void CalcYPosValues(const double* Values, Integer Count, Integer* Positions);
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
    // The pixel positions of the labels of the last drawing, in drawing order.
    std::vector<Integer> TickPositions;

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
    // Drawing steps.
    void DrawValueLabels(double Increment, TDateTimeStep Step);
    void DrawLogValueLabels();
    void DrawNextLabels(double Increment, TDateTimeStep Step);
    void DrawSeriesLabels(TAxisLabelStyle Style);
    void DrawDepthTextLabels();
    void DrawCustomItems();
    void DrawValueLabel(double Value);
    // The label Text of Value at pixel P along the axis; Item is the custom item, or null.
    void DrawLabelAt(Integer P, double Value, const String& Text, TAxisItem* Item);
    // Puts one minor position through a grid line or a tick.
    void DrawMinorAt(Integer P, bool Grid);
    void DrawLineTicksGrids();
    void DrawTick(Integer P, Integer Offset, Integer Length);
    // Minor ticks (Grid false) or minor grid lines between and around the ticks.
    void DrawMinor(bool Grid);
    void DrawExponentLabel(Integer X, Integer Y, Integer Z, const String& Text);
    Integer MaxValueLabelsWidth();
    void PenChanged(TObject*) { Invalidate(); }

    bool Reading() const;
    double LinearPos(double Value, bool IsX) const;
    Integer ClampPos(double P) const;
    void CalcPosValues(const double* Values, Integer Count, Integer* Positions, bool IsX);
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
    std::unique_ptr<TChartAxisPen> FAxisPen;
    std::unique_ptr<TDarkGrayPen> FTicks, FTicksInner, FMinorTicks;
    std::unique_ptr<TAxisGridPen> FGrid;
    std::unique_ptr<TChartHiddenPen> FMinorGrid;
    std::unique_ptr<TChartAxisTitle> FTitle;
    Integer FTickLength = 4, FTickInnerLength = 0, FMinorTickLength = 2, FMinorTickCount = 3;
    // The label row alternates while drawing.
    Integer FLabelCount = 0;
    Integer FAlternateWidth = 0;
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
