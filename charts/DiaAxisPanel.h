#pragma once
// The chart panel that owns series and axes: the ordered series, the six standard axes
// and the custom ones, the tools, paging, the 3-D depth bookkeeping, series colours, the
// value ranges the automatic axes take, and the data-source checks.
#include <memory>

#include "charts/DiaChartLists.h"

class TCustomAxisPanel;

// The paging state of a chart: which page of MaxPointsPerPage points is shown.
class TChartPage : public TPersistent {
public:
    explicit TChartPage(TCustomAxisPanel* AChart) : FChart(AChart) {}
    // The four fields, without repainting.
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value);
    Integer Current() const { return FCurrent; }
    // Clamped to 1..Count; a change is told to listeners and OnPageChange.
    void SetCurrent(Integer Value);
    Integer MaxPointsPerPage() const { return FMaxPointsPerPage; }
    void SetPointsPerPage(Integer Value);
    bool ScaleLastPage() const { return FScaleLastPage; }
    void SetScaleLastPage(bool Value);
    void NextPage();
    void PreviousPage();
    Integer Count() const;
    Integer FirstValueIndex() const { return (FCurrent - 1) * FMaxPointsPerPage; }

private:
    TCustomAxisPanel* FChart;
    bool FAutoScale = false;
    Integer FCurrent = 1;
    Integer FMaxPointsPerPage = 0;
    bool FScaleLastPage = true;
};

// Sent to the panel's listeners about a series.
class TDiaSeriesEvent : public TDiaEvent {
public:
    TChartSeriesEvent Event = seAdd;
    TChartSeries* Series = nullptr;
};

// Sent when the current page changes and whenever the points per page are set.
class TChartChangePage : public TDiaEvent {};

using TSeriesNotifyEvent = std::function<void(TCustomChartSeries* Sender)>;
using TAxisOnGetLabel = std::function<void(TChartAxis* Sender, TChartSeries* Series, Integer ValueIndex,
                                           String& LabelText)>;
using TAxisOnGetNextLabel = std::function<void(TChartAxis* Sender, Integer LabelIndex, double& LabelValue,
                                               bool& Stop)>;

class TCustomAxisPanel : public TCustomDiaPanelExtended {
public:
    explicit TCustomAxisPanel(TComponent* AOwner);
    ~TCustomAxisPanel() override;
    const TPropList& PublishedProperties() const override;
    // Puts the series a form names into the groups read with the chart.
    void Loaded() override;

    // ---- overridable operations; five are the chart component's
    virtual void CalcWallsRect() = 0;
    virtual Integer CalcWallSize(TChartAxis* Axis) = 0;
    virtual void DoOnAfterDraw();
    virtual void DoOnBeforeDrawAxes();
    virtual void DoOnBeforeDrawChart();
    virtual void DoOnBeforeDrawSeries();
    virtual void DrawTitlesAndLegend(bool BeforeSeries) = 0;
    virtual bool DrawBackWallAfter(Integer Z);
    // The symbol of a legend line in Rect, framed when its colour is the legend's.
    virtual void DrawLegendShape(const TRect& Rect);
    virtual void DrawWalls() = 0;
    // Refills Series from its data source or function, or with sample points.
    virtual void CheckDatasource(TChartSeries* Series);
    virtual String FormattedValueLegend(TChartSeries* /*Series*/, Integer /*ValueIndex*/) { return ""; }
    virtual bool IsFreeSeriesColor(TColor Color, bool CheckBackground, TChartSeries* Series) = 0;
    virtual bool IsValidDataSource(TChartSeries* Series, TComponent* Component);
    virtual void RemovedDataSource(TChartSeries* Series, TComponent* Component);
    virtual Integer NumPages() { return FPages->Count(); }

    // The drawing: layout of axes and series, then walls, axes, series, marks, titles
    // and legend in their fixed order; property writes meanwhile queue no repaint.
    void InternalDraw(const TRect& UserRectangle) override;
    void Assign(TPersistent* Source) override;
    // The series are stored as children of the chart.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

    // ---- series
    TChartSeries* AddSeries(TChartSeries* Series);
    // A new series of class T, owned by the chart's owner.
    template <typename T>
    T* AddSeries() {
        return static_cast<T*>(AddSeries(new T(Owner())));
    }
    // Called back by the series as it joins; its index + 1 when it was already listed.
    Integer InternalAddSeries(TChartSeries* Series);
    void RemoveSeries(TChartSeries* Series);
    void RemoveSeries(Integer Index);
    // Frees every series of the class the test accepts (every series when it is empty).
    void FreeAllSeries(const std::function<bool(TChartSeries*)>& OfClass = nullptr);
    void ExchangeSeries(Integer Index1, Integer Index2);
    void ExchangeSeries(TChartSeries* Series1, TChartSeries* Series2);
    Integer SeriesCount() const { return FSeriesList->Count(); }
    TChartSeries* GetSeries(Integer Index) const { return FSeriesList->Series(Index); }
    Integer CountActiveSeries() const;
    Integer GetMaxValuesCount() const;
    TChartSeries* SeriesLegend(Integer Index, bool OnlyActive);
    TChartSeries* ActiveSeriesLegend(Integer Index) { return SeriesLegend(Index, true); }
    String SeriesTitleLegend(Integer Index, bool OnlyActive = false);
    TChartSeries* GetAxisSeries(TChartAxis* Axis);
    TChartSeries* GetAxisSeriesMaxPoints(TChartAxis* Axis);
    bool NoActiveSeries(TChartAxis* Axis);
    bool CheckMouseSeries(Integer X, Integer Y);
    void ColorPaletteChanged();
    TColor GetDefaultColor(Integer Index);
    TColor GetFreeSeriesColor(bool CheckBackground, TChartSeries* Series);
    Integer MaxTextWidth();
    Integer MaxMarkWidth();
    // The widest line of Text; NumLines counts its lines ("" has none).
    Integer MultiLineTextWidth(const String& Text, Integer& NumLines);
    void CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source);
    void BroadcastSeriesEvent(TChartSeries* Series, TChartSeriesEvent Event);
    void BroadcastToolEvent(TChartToolEvent Event);
    void BroadcastDiaEventClass(std::unique_ptr<TDiaEvent> Event);

    // ---- axes
    bool IsAxisVisible(TChartAxis* Axis) const { return Axis->IsVisible; }
    bool CalcIsAxisVisible(TChartAxis* Axis);
    bool HasActiveSeries(TChartAxis* Axis, bool Default = true);
    double MinXValue(TChartAxis* Axis) { return InternalMinMax(Axis, true, true); }
    double MaxXValue(TChartAxis* Axis) { return InternalMinMax(Axis, false, true); }
    double MinYValue(TChartAxis* Axis) { return InternalMinMax(Axis, true, false); }
    double MaxYValue(TChartAxis* Axis) { return InternalMinMax(Axis, false, false); }
    // The smallest or largest value the series of Axis reach (X or Y values).
    double InternalMinMax(TChartAxis* Axis, bool IsMin, bool IsX);

    // ---- paging
    void SetPage(Integer Value) { FPages->SetCurrent(Value); }
    void SetPointsPerPage(Integer Value) { FPages->SetPointsPerPage(Value); }
    void SetScaleLastPage(bool Value) { FPages->SetScaleLastPage(Value); }
    Integer GetPage() const { return FPages->Current(); }
    Integer GetPointsPerPage() const { return FPages->MaxPointsPerPage(); }
    bool GetScaleLastPage() const { return FPages->ScaleLastPage(); }
    TChartPage* Pages() const { return FPages.get(); }
    // One print document with the pages FromPage .. ToPage (0: the first, the last), each
    // on its own printer page; the current page is restored.
    void PrintPages(Integer FromPage = 0, Integer ToPage = 0);
    void SetPages(TChartPage* Value) { FPages->Assign(Value); }

    // ---- 3-D
    void CalcSize3DWalls();
    void CalcInvertedRotation();
    // Gives active series their depth slots: each one's place among MaxZOrder + 1 slots.
    void CalcSeriesZOrders();

    // ---- properties
    Integer Chart3DPercent() const { return FChart3DPercent; }
    void Set3DPercent(Integer Value);
    bool AxisBehind() const { return FAxisBehind; }
    void SetAxisBehind(bool Value) { SetBooleanProperty(FAxisBehind, Value); }
    bool AxisVisible() const { return FAxisVisible; }
    void SetAxisVisible(bool Value) { SetBooleanProperty(FAxisVisible, Value); }
    bool ClipPoints() const { return FClipPoints; }
    void SetClipPoints(bool Value) { SetBooleanProperty(FClipPoints, Value); }
    bool View3DWalls() const { return FView3DWalls; }
    void SetView3DWalls(bool Value) { SetBooleanProperty(FView3DWalls, Value); }
    TChartAxis* BottomAxis() const { return FBottomAxis; }
    TChartAxis* TopAxis() const { return FTopAxis; }
    TChartAxis* LeftAxis() const { return FLeftAxis; }
    TChartAxis* RightAxis() const { return FRightAxis; }
    TChartDepthAxis* DepthAxis() const { return FDepthAxis; }
    TChartDepthAxis* DepthTopAxis() const { return FDepthTopAxis; }
    void SetBottomAxis(TChartAxis* Value) { FBottomAxis->Assign(Value); }
    void SetTopAxis(TChartAxis* Value) { FTopAxis->Assign(Value); }
    void SetLeftAxis(TChartAxis* Value) { FLeftAxis->Assign(Value); }
    void SetRightAxis(TChartAxis* Value) { FRightAxis->Assign(Value); }
    void SetDepthAxis(TChartDepthAxis* Value) { FDepthAxis->Assign(Value); }
    void SetDepthTopAxis(TChartDepthAxis* Value) { FDepthTopAxis->Assign(Value); }
    TChartCustomAxes* CustomAxes() const { return FCustomAxes.get(); }
    void SetCustomAxes(TChartCustomAxes* Value) { FCustomAxes->Assign(Value); }
    TChartAxes* Axes() const { return FAxes.get(); }
    TChartSeriesList* SeriesList() const { return FSeriesList.get(); }
    TSeriesGroups* SeriesGroups() const { return FSeriesList->Groups(); }
    void SetSeriesGroups(TSeriesGroups* Value) { FSeriesList->SetGroups(Value); }
    TChartTools* Tools() const { return FTools.get(); }
    TDiaCustomDesigner* Designer() const { return FDesigner.get(); }
    void SetDesigner(std::unique_ptr<TDiaCustomDesigner> Value) { FDesigner = std::move(Value); }

    // ---- state of the drawing
    Integer MaxZOrder = 0;
    Integer SeriesWidth3D = 0, SeriesHeight3D = 0;
    bool InvertedRotation = false;
    std::vector<TColor> ChartPalette;
    TColor LegendColor = clDefault;
    TChartPen* LegendPen = nullptr;

    // ---- events
    TSeriesNotifyEvent OnAddSeries;
    TSeriesNotifyEvent OnRemoveSeries;
    TNotifyEvent OnBeforeDrawChart;
    TNotifyEvent OnBeforeDrawAxes;
    TNotifyEvent OnBeforeDrawSeries;
    TAxisOnGetLabel OnGetAxisLabel;
    TAxisOnGetNextLabel OnGetNextAxisLabel;
    TNotifyEvent OnPageChange;

protected:
    void DefineProperties(TFiler* Filer) override;
    // The tools hear of the mouse leaving the chart.
    void WndProc(TMessage& Message) override;

private:
    void DrawChart(const TRect& Rect);
    // Visibility, ranges and room of every axis; ChartRect becomes what they leave.
    void LayOutAxes();
    // The series' and the axes' own margins at the ends of each axis.
    void ApplyAxisMargins();
    void DrawAxes();
    void DrawAllSeries();
    void DrawSeries(TChartSeries* Series);
    // Series sharing Series' depth slot, drawn point by point together.
    void DrawSameZOrder(TChartSeries* Series);
    void DrawSeriesMarks(TChartSeries* Series);
    void ClipSeries();
    void UnClipSeries();
    bool FSeriesClipped = false;
    // The point count of the active series of Axis with the most points.
    Integer MaxPointsOfAxis(TChartAxis* Axis) const;
    double PagedMinMax(TChartAxis* Axis, bool IsMin, bool IsX, bool& Done);

    Integer FChart3DPercent = 15;
    bool FAxisBehind = true, FAxisVisible = true, FClipPoints = true, FView3DWalls = true;
    std::unique_ptr<TChartTools> FTools;
    std::unique_ptr<TChartSeriesList> FSeriesList;
    std::unique_ptr<TChartAxes> FAxes;
    std::unique_ptr<TChartCustomAxes> FCustomAxes;
    TChartAxis* FBottomAxis = nullptr;
    TChartAxis* FTopAxis = nullptr;
    TChartAxis* FLeftAxis = nullptr;
    TChartAxis* FRightAxis = nullptr;
    TChartDepthAxis* FDepthAxis = nullptr;
    TChartDepthAxis* FDepthTopAxis = nullptr;
    std::unique_ptr<TChartPage> FPages;
    std::unique_ptr<TDiaCustomDesigner> FDesigner;

    friend class TChartPage;
};
