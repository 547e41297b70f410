#pragma once
// The chart component: the chart with axes that owns the legend and offers its hooks;
// and the library-wide registries of series types, functions and tools, the named
// colour palettes, the chart theme hook and the drag object of a clicked chart part.
#include <memory>
#include <vector>

#include "charts/ChartLegend.h"
#include "charts/DiaAxisPanel.h"
#include "charts/DiaFunction.h"

class TCustomChart;

using TOnGetLegendPos = std::function<void(TCustomChart* Sender, Integer Index, Integer& X, Integer& Y,
                                           Integer& XColor)>;
using TOnGetLegendRect = std::function<void(TCustomChart* Sender, TRect& Rect)>;
using TOnGetLegendText = std::function<void(TCustomAxisPanel* Sender, TLegendStyle LegendStyle, Integer Index,
                                            String& LegendText)>;
using TChartClick =
    std::function<void(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;

class TCustomChart : public TCustomAxisPanel {
public:
    explicit TCustomChart(TComponent* AOwner = nullptr);
    ~TCustomChart() override;

    // The depth of the series, and in an orthogonal 3-D view their room at right and top.
    void CalcWallsRect() override;
    Integer CalcWallSize(TChartAxis*) override { return 0; }
    void DrawTitlesAndLegend(bool BeforeSeries) override;
    void DrawLegendShape(const TRect& Rect) override;
    void DrawWalls() override {}
    String FormattedValueLegend(TChartSeries* Series, Integer ValueIndex) override;
    bool IsFreeSeriesColor(TColor Color, bool CheckBackground, TChartSeries* Series) override;

    TChartLegend* Legend() const { return FLegend.get(); }
    void SetLegend(TChartLegend* Value) { FLegend->Assign(Value); }
    // The first active series, or null.
    TChartSeries* GetASeries() const;
    String FormattedLegend(Integer Index) { return InternalFormattedLegend(FLegend.get(), Index); }
    // The legend's row text, as OnGetLegendText may change it.
    String InternalFormattedLegend(TCustomChartLegend* ALegend, Integer Index);
    Integer ColorPaletteIndex() const { return FColorPaletteIndex; }
    void SetColorPaletteIndex(Integer Value);
    // What ApplyPalette remembers without applying again.
    void StoreColorPaletteIndex(Integer Value) { FColorPaletteIndex = Value; }

    // The legend's room: width, height and centre of what it leaves.
    using TCustomDiaPanel::ReCalcWidthHeight;

    TOnGetLegendPos OnGetLegendPos;
    TOnGetLegendRect OnGetLegendRect;
    TOnGetLegendText OnGetLegendText;
    TChartClick OnClickLegend;

protected:
    // A press on a legend row switches its check box, then OnClickLegend.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    std::unique_ptr<TChartLegend> FLegend;
    Integer FColorPaletteIndex = -1;
};

// ---- series types and tools

using TDiaSeriesClass = TPersistentClass;
using TDiaFunctionClass = TPersistentClass;

// A registered series type or function for galleries and editors.
class TDiaSeriesType {
public:
    TDiaSeriesClass SeriesClass = nullptr;
    TDiaFunctionClass FunctionClass = nullptr;
    const String* Description = nullptr;
    const String* GalleryPage = nullptr;
    Integer NumGallerySeries = 2;
    Integer SubIndex = 0;
};

class TDiaSeriesTypes {
public:
    Integer Count() const { return Integer(FItems.size()); }
    TDiaSeriesType* Get(Integer Index) const { return FItems[Index].get(); }
    // The entry of SeriesClass without function, or null.
    TDiaSeriesType* Find(TDiaSeriesClass SeriesClass) const;
    void Add(std::unique_ptr<TDiaSeriesType> Item) { FItems.push_back(std::move(Item)); }
    void Delete(Integer Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TDiaSeriesType>> FItems;
};

class TDiaToolTypes {
public:
    Integer Count() const { return Integer(FItems.size()); }
    TPersistentClass Get(Integer Index) const { return FItems[Index]; }
    Integer IndexOf(TPersistentClass AClass) const;
    void Add(TPersistentClass AClass) { FItems.push_back(AClass); }
    void Delete(Integer Index) { FItems.erase(FItems.begin() + Index); }

private:
    std::vector<TPersistentClass> FItems;
};

TDiaSeriesTypes& DiaSeriesTypes();
TDiaToolTypes& DiaToolTypes();

// Description and GalleryPage are kept by reference: pass library-lifetime texts.
void RegisterDiaSeriesFunction(TDiaSeriesClass SeriesClass, TDiaFunctionClass FunctionClass,
                               const String* Description, const String* GalleryPage, Integer NumGallerySeries,
                               Integer SubIndex);
void RegisterDiaSeries(TDiaSeriesClass SeriesClass, const String* Description, const String* GalleryPage,
                       Integer NumGallerySeries);
void RegisterDiaSeries(TDiaSeriesClass SeriesClass, const String* Description);
void RegisterDiaFunction(TDiaFunctionClass FunctionClass, const String* Description, const String* GalleryPage,
                         Integer NumGallerySeries);
void RegisterDiaBasicFunction(TDiaFunctionClass FunctionClass, const String* Description);
void UnRegisterDiaSeries(std::initializer_list<TDiaSeriesClass> Classes);
void UnRegisterDiaFunctions(std::initializer_list<TDiaFunctionClass> Classes);
// The registered description of the series' class, else the class name.
String GetGallerySeriesName(TChartSeries* Series);
void RegisterDiaTools(std::initializer_list<TPersistentClass> Classes);
void UnRegisterDiaTools(std::initializer_list<TPersistentClass> Classes);

// ---- colour palettes

// The palette names; a name's index is its palette number.
class TColorPalettes : public TStringList {
public:
    // "Default" first when AddDefault, then every name with its number as object.
    void AddTo(TStrings* Items, bool AddDefault);
    // Palettes 1 to 15 become the chart's own; any other index restores the default.
    static void ApplyPalette(TCustomAxisPanel* Chart, Integer Index);
    // The chart's palette becomes Colours (empty: the default one).
    static void ApplyPalette(TCustomAxisPanel* Chart, const std::vector<TColor>& Colours);
};

TColorPalettes& ColorPalettes();
// The colours of built-in palette Index (1..15); empty for any other.
const std::vector<TColor>& BuiltInPalette(Integer Index);

// ---- themes and dragging

// A hook that restyles a chart's axes.
class TChartTheme : public TPersistent {
public:
    explicit TChartTheme(TCustomAxisPanel* AChart) : Chart(AChart) {}
    virtual void ChangeAxis(TChartAxis* /*Axis*/) {}
    // ChangeAxis for every axis of the list, then every custom axis.
    virtual void Apply();
    virtual String Description();
    TCustomAxisPanel* Chart;
};

enum TChartClickedPartStyle : int {
    cpNone, cpLegend, cpAxis, cpSeries, cpTitle, cpFoot, cpChartRect, cpSeriesMarks, cpSubTitle, cpSubFoot,
    cpAxisTitle
};

struct TChartClickedPart {
    TChartClickedPartStyle Part = cpNone;
    Integer PointIndex = -1;
    TChartSeries* Series = nullptr;
    TChartAxis* Axis = nullptr;
};

// Carries a clicked chart part while it is dragged.
class TDiaDragObject : public TObject {
public:
    explicit TDiaDragObject(const TChartClickedPart& APart) : Part(APart) {}
    // The hand cursor over a target that accepts, else no-drop.
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) const;
    void Finished(TObject* /*Target*/, Integer /*X*/, Integer /*Y*/, bool /*Accepted*/) {}
    TChartClickedPart Part;
};
