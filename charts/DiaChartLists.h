#pragma once
// What a chart with axes keeps in lists: its series with their groups, every axis, the
// custom axes, the tools with their base classes, and the editor hook.
#include "charts/DiaAxis.h"
#include "charts/DiaSeries.h"

class TCustomAxisPanel;

enum TChartToolEvent : int {
    cteAfterDraw, cteBeforeDrawSeries, cteBeforeDraw, cteBeforeDrawAxes, cteAfterDrawSeries, cteMouseLeave
};
enum TChartMouseEvent : int { cmeDown, cmeMove, cmeUp };
enum TWheelMouseEvent : int { wmeDown, wmeMove, wmeUp };

// The chart's series in drawing order; owns its groups, not the series.
class TChartSeriesList : public TCustomSeriesList {
public:
    explicit TChartSeriesList(TPersistent* AOwner) : TCustomSeriesList(AOwner), FGroups(AOwner) {}

    TChartSeries* Series(Integer Index) const { return static_cast<TChartSeries*>(Get(Index)); }
    Integer IndexOf(TChartSeries* Series) const { return TCustomSeriesList::IndexOf(Series); }
    void ClearValues();
    void FillSampleValues(Integer NumValues);
    TSeriesGroup* AddGroup(const String& Name);
    // The groups only.
    void Assign(TChartSeriesList* Other) { FGroups.Assign(&Other->FGroups); }
    // True when every series is active, and for an empty list.
    bool GetAllActive() const;
    void SetAllActive(bool Value);
    TSeriesGroups* Groups() { return &FGroups; }
    void SetGroups(TSeriesGroups* Value) { FGroups.Assign(Value); }

private:
    TSeriesGroups FGroups;
};

// Every axis of one chart in creation order: bottom, top, left, right, depth, depth
// top, then the custom axes. Frees the axes it holds when cleared.
class TChartAxes {
public:
    explicit TChartAxes(TCustomAxisPanel* AChart) : FChart(AChart) {}
    ~TChartAxes() { Clear(); }

    Integer Count() const { return Integer(FItems.size()); }
    TChartAxis* Get(Integer Index) const { return FItems[size_t(Index)]; }
    Integer IndexOf(TChartAxis* Axis) const;
    void Add(TChartAxis* Axis) { FItems.push_back(Axis); }
    void Remove(TChartAxis* Axis);
    TChartAxis* GetBottomAxis() const { return Get(0); }
    TChartAxis* GetTopAxis() const { return Get(1); }
    TChartAxis* GetLeftAxis() const { return Get(2); }
    TChartAxis* GetRightAxis() const { return Get(3); }
    TChartAxis* GetDepthAxis() const { return Get(4); }
    TChartAxis* GetDepthTopAxis() const { return Get(5); }
    bool GetBehind() const;
    void SetBehind(bool Value);
    bool GetVisible() const;
    void SetVisible(bool Value);
    bool FastCalc() const { return FFastCalc; }
    // Every axis chooses its position functions again.
    void SetFastCalc(bool Value);
    // Every axis becomes automatic.
    void Reset();
    void Hide() { SetVisible(false); }
    // Frees every axis.
    void Clear();
    TCustomAxisPanel* Chart() const { return FChart; }

private:
    TCustomAxisPanel* FChart;
    bool FFastCalc = false;
    std::vector<TChartAxis*> FItems;
};

// The custom axes of a chart, streamed as its CustomAxes.
class TChartCustomAxes : public TOwnedCollection {
public:
    explicit TChartCustomAxes(TCustomAxisPanel* AChart);
    TChartAxis* Get(Integer Index) const { return static_cast<TChartAxis*>(Items(Index)); }
    // Copies Axis into the item at Index.
    void Put(Integer Index, TChartAxis* Axis) { Get(Index)->Assign(Axis); }
    // Custom axes whose Master is Axis take its ends.
    void ResetScales(TChartAxis* Axis);
};

class TDiaCustomTool;

// The chart's tools; owns them.
class TChartTools {
public:
    explicit TChartTools(TCustomAxisPanel* AChart = nullptr) : FChart(AChart) {}
    ~TChartTools() { Clear(); }

    TDiaCustomTool* Add(TDiaCustomTool* Tool);
    Integer Count() const { return Integer(FItems.size()); }
    TDiaCustomTool* Get(Integer Index) const { return FItems[size_t(Index)]; }
    Integer IndexOf(TDiaCustomTool* Tool) const;
    // Takes the tool out without freeing it.
    void Remove(TDiaCustomTool* Tool);
    void InheritedAdd(TDiaCustomTool* Tool) { FItems.push_back(Tool); }
    // Frees every tool.
    void Clear();
    void SetActive(bool Value);
    TCustomAxisPanel* Chart() const { return FChart; }

private:
    TCustomAxisPanel* FChart;
    std::vector<TDiaCustomTool*> FItems;
};

// The base of chart tools: told of the chart's drawing, mouse and wheel.
class TDiaCustomTool : public TCustomChartElement {
public:
    explicit TDiaCustomTool(TComponent* AOwner) : TCustomChartElement(AOwner) {}
    ~TDiaCustomTool() override;

    virtual void ChartEvent(TChartToolEvent /*Event*/) {}
    virtual void ChartMouseEvent(TChartMouseEvent /*Event*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                                 Integer /*X*/, Integer /*Y*/) {}
    virtual void SeriesEvent(TChartToolEvent /*Event*/) {}
    virtual void WheelMouseEvent(TWheelMouseEvent /*Event*/, Integer /*Delta*/, Integer /*X*/, Integer /*Y*/) {}
    virtual String Description() { return ""; }
    virtual String LongDescription() { return ""; }

    // Leaves the old chart's tools and joins the new chart's.
    void SetParentChart(TCustomDiaPanel* Value) override;
    // From another tool: whether it is active, its pen and its brush.
    void Assign(TPersistent* Source) override;
};

// A tool that works on one series; forgets it when the series is freed.
class TDiaCustomToolSeries : public TDiaCustomTool {
public:
    using TDiaCustomTool::TDiaCustomTool;
    virtual void SetSeries(TChartSeries* Value);
    TChartSeries* Series() const { return FSeries; }
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TSeriesToolEditor"; }
    // The series' axis, else the chart's top (right) axis when only it has active series.
    TChartAxis* GetHorizAxis() const;
    TChartAxis* GetVertAxis() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TChartSeries* FSeries = nullptr;
};

// A tool that works on one axis; streams the axis by its index in the chart ("AxisID").
class TDiaCustomToolAxis : public TDiaCustomTool {
public:
    using TDiaCustomTool::TDiaCustomTool;
    virtual void SetAxis(TChartAxis* Value);
    TChartAxis* Axis() const { return FAxis; }
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TAxisToolEditor"; }
    // The chart lets go of its axes.
    void ForgetAxis() { FAxis = nullptr; }

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    TChartAxis* FAxis = nullptr;
};

// An editor's hook into a chart.
class TDiaCustomDesigner : public TObject {
public:
    virtual void Refresh() {}
    virtual void Repaint() {}
};

// The "Data" stream flags Series needs.
TDiaFormatFlags SeriesGuessContents(TChartSeries* Series);
