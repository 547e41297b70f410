#pragma once
// The bar series: TCustomBarSeries shares one bar size among the bar series of a chart,
// places their bars side by side, stacked, stacked to 100 %, stacked on themselves or
// side by side across all series, and draws each point as one of thirteen bar shapes in
// 2-D or 3-D; TBarSeries stands its bars upright, THorizBarSeries lays them along the
// horizontal axis.
#include <functional>
#include <memory>

#include "charts/DiaSeries.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaShadow.h"

enum TBarStyle : int {
    bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient, bsCone, bsBevel,
    bsSlantCube, bsDiamond, bsInvArrow, bsInvCone
};
enum TMultiBar : int { mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack };

// The gradient of gradient bars; Relative shades each bar by its value.
class TBarSeriesGradient : public TDiaGradient {
public:
    using TDiaGradient::TDiaGradient;
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    bool Relative() const { return FRelative; }
    void SetRelative(bool Value);

private:
    bool FRelative = false;
};

class TCustomBarSeries;
using TBarStyleEvent = std::function<void(TCustomBarSeries* Sender, Integer ValueIndex, TBarStyle& Style)>;

class TCustomBarSeries : public TChartSeries {
public:
    explicit TCustomBarSeries(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    ~TCustomBarSeries() override;

    // ---- overridden operations of the series base
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TBarSeriesEditor"; }
    void SetParentChart(TCustomDiaPanel* Value) override;
    void DoBeforeDrawChart() override;
    void CalcZOrder() override;
    void CalcDepthPositions() override;
    void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void DrawValue(Integer ValueIndex) override;
    bool IsPointInChartRect(Integer ValueIndex) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void SetSubGallery(Integer Index) override;
    void CalcFirstLastVisibleIndex() override;
    Integer Clicked(Integer X, Integer Y) override;
    using TChartSeries::Clicked;
    // One generation of Count points: with the caller's OnlyMandatory when a sister bar
    // series has category values of its own, else values only.
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    Integer NumSampleValues() override;

    // ---- operations of its own
    virtual Integer InternalCalcMarkLength(Integer /*ValueIndex*/) { return 0; }
    virtual bool InternalClicked(Integer /*ValueIndex*/, TPoint /*P*/) { return false; }
    virtual bool SubGalleryStack() { return true; }
    // Both raise the abstract-call error here.
    virtual TRect CalcBarBounds(Integer ValueIndex);
    virtual void DrawBar(Integer ValueIndex, Integer StartPos, Integer EndPos);
    // The sum of the values this point's bar stands on (all of the stack with SumAll).
    virtual double PointOrigin(Integer ValueIndex, bool SumAll);
    virtual void DrawTickLine(Integer /*Pos*/, TBarStyle /*Style*/) {}

    void AddBar(double Value, const String& Label, TColor Color) { Add(Value, Label, Color); }
    TBarStyle GetBarStyle(Integer ValueIndex);
    // The pixel the bar starts from.
    Integer GetOriginPos(Integer ValueIndex);
    Integer CalcMarkLength(Integer ValueIndex);
    void PrepareBarPen(Integer ValueIndex);
    void SetPenBrushBar(TColor Color, Integer ValueIndex);
    // A rectangle in the canvas brush; a bar thinner than its outline is drawn as a line.
    void BarRectangle(TColor Color, Integer Left, Integer Top, Integer Right, Integer Bottom);
    void BarRectangle(TColor Color, const TRect& R) { BarRectangle(Color, R.Left, R.Top, R.Right, R.Bottom); }
    // The end colour the gradient of point ValueIndex runs to.
    TColor CalcGradientColor(Integer ValueIndex);
    void BarGradient(Integer ValueIndex, const TRect& R);
    void DrawBevel();
    void DrawTickLines(Integer StartPos, Integer EndPos, TBarStyle Style);

    // ---- properties
    bool AutoBarSize() const { return FAutoBarSize; }
    void SetAutoBarSize(bool Value) { Change(FAutoBarSize, Value); }
    bool AutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { Change(FAutoMarkPosition, Value); }
    TChartBrush* BarBrush() const { return Brush(); }
    void SetBarBrush(TChartBrush* Value) { Brush()->Assign(Value); }
    TChartPen* BarPen() const { return Pen(); }
    void SetBarPen(TChartPen* Value) { SetPen(Value); }
    TBarStyle BarStyle() const { return FBarStyle; }
    void SetBarStyle(TBarStyle Value) { Change(FBarStyle, Value); }
    Integer BarWidthPercent() const { return FBarWidthPercent; }
    void SetBarWidthPercent(Integer Value) { Change(FBarWidthPercent, Value); }
    Integer BevelSize() const { return FBevelSize; }
    void SetBevelSize(Integer Value) { Change(FBevelSize, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { Change(FDark3D, Value); }
    Integer DarkPen() const { return FDarkPen; }
    void SetDarkPen(Integer Value) { Change(FDarkPen, Value); }
    Integer DepthPercent() const { return FDepthPercent; }
    void SetDepthPercent(Integer Value) { Change(FDepthPercent, Value); }
    TBarSeriesGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TBarSeriesGradient* Value) { FGradient->Assign(Value); }
    TMultiBar MultiBar() const { return FMultiBar; }
    // Also every bar series of this class (or a descendant) in the chart.
    void SetMultiBar(TMultiBar Value);
    Integer OffsetPercent() const { return FOffsetPercent; }
    void SetOffsetPercent(Integer Value) { Change(FOffsetPercent, Value); }
    TDiaShadow* Shadow() const { return FShadow.get(); }
    void SetShadow(TDiaShadow* Value) { FShadow->Assign(Value); }
    bool SideMargins() const { return FSideMargins; }
    // Also every bar series of this class (or a descendant) in the chart.
    void SetSideMargins(bool Value);
    Integer StackGroup() const { return FStackGroup; }
    void SetStackGroup(Integer Value) { Change(FStackGroup, Value); }
    TChartHiddenPen* TickLines() const { return FTickLines.get(); }
    void SetTickLines(TChartPen* Value) { FTickLines->Assign(Value); }
    TDiaTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TDiaTransparency Value) { Change(FTransparency, std::min<TDiaTransparency>(Value, 100)); }
    bool UseYOrigin() const { return FUseYOrigin; }
    void SetUseYOrigin(bool Value) { Change(FUseYOrigin, Value); }
    double YOrigin() const { return FYOrigin; }
    void SetYOrigin(double Value) { Change(FYOrigin, Value); }
    // The fixed bar size in pixels; 0 for the computed one.
    Integer CustomBarSize() const { return FCustomBarSize; }
    void SetCustomBarSize(Integer Value) { Change(FCustomBarSize, Value); }
    // The top size of cone bars, in percent of their base.
    Integer ConePercent = 0;

    TBarStyleEvent OnGetBarStyle;

    // ---- layout of one drawing
    TRect CurrentBarRect{};
    Integer BarCount = 0;
    Integer MaxBarSlots = -1;
    Integer BarOrder = 1;
    Integer PointsBefore = 0;
    Integer BarPixels = 0;
    TColor BarColor = clNone;
    // The bar width and the margin it needs, added to the category axis' margins A and B.
    void InternalApplyBarMargin(Integer& A, Integer& B);
    // The margin of the last InternalApplyBarMargin.
    Integer BarMargin() const { return FBarMargin; }

protected:
    // A new series of this one's class, owned by AOwner; none for the plain base.
    virtual TCustomBarSeries* CreateSibling(TComponent* /*AOwner*/) { return nullptr; }
    // Other is a bar series of this one's class or of a class derived from it.
    virtual bool IsOfMyKind(TChartSeries* Other) const { return dynamic_cast<TCustomBarSeries*>(Other) != nullptr; }
    // The category axis (horizontal for upright bars) and the value axis.
    TChartAxis* CategoryAxis() const { return YMandatory() ? GetHorizAxis() : GetVertAxis(); }
    TChartAxis* ValueAxis() const { return YMandatory() ? GetVertAxis() : GetHorizAxis(); }
    // The category position of a point, before the bar's own shift.
    Integer CategoryPos(Integer ValueIndex);
    // The value position of a point, stacked as MultiBar says.
    Integer StackedValuePos(Integer ValueIndex);
    // Origin position for the unstacked styles without UseYOrigin.
    Integer InternalGetOriginPos(Integer ValueIndex, Integer Default);
    // Value-direction extremes applied to the base result.
    double MaxMandatoryValue(double Value);
    double MinMandatoryValue(double Value);
    // Category-direction extremes applied to the base result.
    double MaxCategoryValue(double Value);
    double MinCategoryValue(double Value);
    // The series' place in the chart's list.
    Integer SeriesIndexInChart() const;
    // Whether some value lies below (or above) YOrigin.
    bool AnyValueBeyondOrigin(bool Below);
    // The pen width a drawn outline takes; 0 when hidden.
    Integer VisiblePenWidth() const;
    // The 3-D slant cube: a four-sided cylinder; cylinders keep their own number of sides.
    void DrawSlantCube(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom);

private:
    // Copies MultiBar and SideMargins into the chart's bar series of this class (Copy),
    // or takes them from the first one (not Copy).
    void SetOtherBars(bool Copy);
    void DrawShadowOf(Integer ValueIndex);
    void DrawBarBlended(Integer ValueIndex, TDiaTransparency Blend);

    bool FAutoBarSize = false;
    bool FAutoMarkPosition = true;
    TBarStyle FBarStyle = bsRectangle;
    Integer FBarWidthPercent = 70;
    Integer FBevelSize = 1;
    bool FDark3D = true;
    Integer FDarkPen = 0;
    Integer FDepthPercent = 100;
    std::unique_ptr<TBarSeriesGradient> FGradient;
    TMultiBar FMultiBar = mbSide;
    Integer FOffsetPercent = 0;
    std::unique_ptr<TDiaShadow> FShadow;
    bool FSideMargins = true;
    Integer FStackGroup = 0;
    std::unique_ptr<TChartHiddenPen> FTickLines;
    TDiaTransparency FTransparency = 0;
    bool FUseYOrigin = true;
    double FYOrigin = 0;
    Integer FCustomBarSize = 0;
    Integer FBarMargin = 0;
};

// Upright bars: categories along the horizontal axis, values up the vertical one.
class TBarSeries : public TCustomBarSeries {
public:
    explicit TBarSeries(TComponent* AOwner);

    void CalcHorizMargins(Integer& Left, Integer& Right) override;
    void CalcVerticalMargins(Integer& Top, Integer& Bottom) override;
    bool CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    double MaxXValue() override { return MaxCategoryValue(TCustomBarSeries::MaxXValue()); }
    double MaxYValue() override { return MaxMandatoryValue(TCustomBarSeries::MaxYValue()); }
    double MinXValue() override { return MinCategoryValue(TCustomBarSeries::MinXValue()); }
    double MinYValue() override { return MinMandatoryValue(TCustomBarSeries::MinYValue()); }
    Integer CalcXPos(Integer ValueIndex) override;
    Integer CalcYPos(Integer ValueIndex) override { return StackedValuePos(ValueIndex); }
    bool DrawSeriesForward(Integer ValueIndex) override;
    bool MoreSameZOrder() override;
    Integer InternalCalcMarkLength(Integer ValueIndex) override;
    bool InternalClicked(Integer ValueIndex, TPoint P) override;
    TRect CalcBarBounds(Integer ValueIndex) override;
    void DrawBar(Integer ValueIndex, Integer StartPos, Integer EndPos) override;
    void DrawTickLine(Integer Pos, TBarStyle Style) override;

    Integer CustomBarWidth() const { return CustomBarSize(); }
    void SetCustomBarWidth(Integer Value) { SetCustomBarSize(Value); }

protected:
    TCustomBarSeries* CreateSibling(TComponent* AOwner) override;
    bool IsOfMyKind(TChartSeries* Other) const override { return dynamic_cast<TBarSeries*>(Other) != nullptr; }
};

// Bars laid along the horizontal axis, categories up the vertical one.
class THorizBarSeries : public TCustomBarSeries {
public:
    explicit THorizBarSeries(TComponent* AOwner);

    void CalcHorizMargins(Integer& Left, Integer& Right) override;
    void CalcVerticalMargins(Integer& Top, Integer& Bottom) override;
    bool CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    double MaxXValue() override { return MaxMandatoryValue(TCustomBarSeries::MaxXValue()); }
    double MaxYValue() override { return MaxCategoryValue(TCustomBarSeries::MaxYValue()); }
    double MinXValue() override { return MinMandatoryValue(TCustomBarSeries::MinXValue()); }
    double MinYValue() override { return MinCategoryValue(TCustomBarSeries::MinYValue()); }
    Integer CalcXPos(Integer ValueIndex) override { return StackedValuePos(ValueIndex); }
    Integer CalcYPos(Integer ValueIndex) override;
    bool DrawSeriesForward(Integer ValueIndex) override;
    Integer InternalCalcMarkLength(Integer ValueIndex) override;
    bool InternalClicked(Integer ValueIndex, TPoint P) override;
    TRect CalcBarBounds(Integer ValueIndex) override;
    void DrawBar(Integer ValueIndex, Integer StartPos, Integer EndPos) override;
    void DrawTickLine(Integer Pos, TBarStyle Style) override;

    Integer CustomBarHeight() const { return CustomBarSize(); }
    void SetCustomBarHeight(Integer Value) { SetCustomBarSize(Value); }

protected:
    TCustomBarSeries* CreateSibling(TComponent* AOwner) override;
    bool IsOfMyKind(TChartSeries* Other) const override {
        return dynamic_cast<THorizBarSeries*>(Other) != nullptr;
    }
};

// Registers the bar series ("Bar") and the horizontal bar series ("Horizontal") for the
// gallery; registering again adds nothing. The standard series registration calls it.
void RegisterDiaBarSeries();
