#pragma once
// The chart component: the chart with axes that owns the legend and offers its hooks;
// and the library-wide registries of series types, functions and tools, the named
// colour palettes, the chart theme hook and the drag object of a clicked chart part.
#include <memory>
#include <vector>

#include "charts/ChartLegend.h"
#include "charts/ChartWalls.h"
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
using TChartAllowScrollEvent =
    std::function<void(TChartAxis* Sender, double& AMin, double& AMax, bool& AllowScroll)>;
using TChartClickAxis = std::function<void(TCustomChart* Sender, TChartAxis* Axis, TMouseButton Button,
                                           TShiftState Shift, Integer X, Integer Y)>;
using TChartClickSeries = std::function<void(TCustomChart* Sender, TChartSeries* Series, Integer ValueIndex,
                                             TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TChartClickTitle = std::function<void(TCustomChart* Sender, TChartTitle* ATitle, TMouseButton Button,
                                            TShiftState Shift, Integer X, Integer Y)>;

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

// One axis' scale as it was before the first zoom or pan.
struct TAxisSavedScales {
    bool Auto = false, AutoMin = false, AutoMax = false;
    double Min = 0, Max = 0;
};

// Extra keys that must be held for panning.
inline TShiftState DiaScrollKeyShift{};
// The wheel scrolls the vertical axes.
inline bool DiaUseMouseWheel = true;
constexpr double AnimatedZoomFactor = 3.0;

class TCustomChart;
// Called with each chart made at design time (not while its form loads), when set; a
// form designer sets it to prepare new charts.
using TDiaNewChartHook = void (*)(TCustomChart* Chart);
inline TDiaNewChartHook DiaNewChartHook = nullptr;

class TCustomChart : public TCustomAxisPanel {
public:
    explicit TCustomChart(TComponent* AOwner = nullptr);
    ~TCustomChart() override;
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // ---- walls and layout
    // Some active series uses axes, or there is no active series at all.
    bool ActiveSeriesUseAxis() const;
    // The depth of the series, and in an orthogonal 3-D view their room at right and top.
    void CalcWallsRect() override;
    // The thickness of the wall beside Axis, in 3-D with walls shown.
    Integer CalcWallSize(TChartAxis* Axis) override;
    void DrawTitlesAndLegend(bool BeforeSeries) override;
    void DrawLegendShape(const TRect& Rect) override;
    void DrawWalls() override;
    String FormattedValueLegend(TChartSeries* Series, Integer ValueIndex) override;
    bool IsFreeSeriesColor(TColor Color, bool CheckBackground, TChartSeries* Series) override;
    // The panel colour while the back wall is see-through, else the wall's.
    TColor GetBackColor() override;
    void SetBackColor(TColor Value);
    // The axis title, or the axis' standard name.
    String AxisTitleOrName(TChartAxis* Axis) const;

    TChartTitle* Title() const { return FTitle.get(); }
    TChartTitle* SubTitle() const { return FSubTitle.get(); }
    TChartTitle* Foot() const { return FFoot.get(); }
    TChartTitle* SubFoot() const { return FSubFoot.get(); }
    void SetTitle(TChartTitle* Value) { FTitle->Assign(Value); }
    void SetSubTitle(TChartTitle* Value) { FSubTitle->Assign(Value); }
    void SetFoot(TChartTitle* Value) { FFoot->Assign(Value); }
    void SetSubFoot(TChartTitle* Value) { FSubFoot->Assign(Value); }
    TChartWalls* Walls() const { return FWalls.get(); }
    TChartBackWall* BackWall() const { return FWalls->Back(); }
    TChartLeftWall* LeftWall() const { return FWalls->Left(); }
    TChartBottomWall* BottomWall() const { return FWalls->Bottom(); }
    TChartRightWall* RightWall() const { return FWalls->Right(); }
    void SetBackWall(TChartBackWall* Value) { FWalls->SetBack(Value); }
    void SetLeftWall(TChartLeftWall* Value) { FWalls->SetLeft(Value); }
    void SetBottomWall(TChartBottomWall* Value) { FWalls->SetBottom(Value); }
    void SetRightWall(TChartRightWall* Value) { FWalls->SetRight(Value); }
    TChartPen* Frame() const { return BackWall()->Pen(); }
    void SetFrame(TChartPen* Value) { BackWall()->SetPen(Value); }
    TMouseButton ScrollMouseButton() const { return FScrollMouseButton; }
    void SetScrollMouseButton(TMouseButton Value) { FScrollMouseButton = Value; }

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

    // ---- series order
    void SeriesUp(TChartSeries* Series);
    void SeriesDown(TChartSeries* Series);
    // Takes every series out of the chart without freeing it.
    void RemoveAllSeries();
    // Frees series and tools and returns every property to its default.
    void ClearChart();
    void NextPage() { Pages()->NextPage(); }
    void PreviousPage() { Pages()->PreviousPage(); }
    // The series, then the tools, are stored as children of the chart.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    // Source names an editor offers for a series; the chart offers none.
    virtual void FillSeriesSourceItems(TChartSeries* /*Series*/, const std::function<void(const String&)>& /*Proc*/) {}
    // The names of the value lists of the series that feeds ValueList's series, when a
    // series feeds it.
    virtual void FillValueSourceItems(TChartValueList* ValueList, const std::function<void(const String&)>& Proc);

    // ---- zoom and scrolling
    // Zooms the four standard axes to the given ends (top, bottom, left, right).
    void DoZoom(double TopI, double TopF, double BotI, double BotF, double LefI, double LefF, double RigI,
                double RigF);
    void ZoomRect(const TRect& Rect);
    // Narrows (above 100) or widens every axis by Percent - 100 percent at each end.
    void ZoomPercent(double Percent);
    virtual void CalcZoomPoints();
    // Restores the scales from before the first zoom or pan; fires OnUndoZoom.
    void UndoZoom() override;
    void SaveScales();
    void RestoreScales();
    // Moves every vertical axis by 3 percent of its range.
    void ScrollVerticalAxes(bool Up);
    bool CanWheelScroll() const;
    bool ScalesSaved() const { return FScalesSaved; }

    // ---- clicks
    void CalcClickedPart(TPoint Pos, TChartClickedPart& Part);
    TChartClickedPart CalcNeedClickedPart(TPoint Pos, bool OnlyWithEvents);
    void BroadcastMouseEvent(TChartMouseEvent Event, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void BroadcastWheelEvent(TWheelMouseEvent Event, Integer Delta, Integer X, Integer Y);

    // The legend's room: width, height and centre of what it leaves.
    using TCustomDiaPanel::ReCalcWidthHeight;
    using TCustomDiaPanel::CanvasChanged;

    TOnGetLegendPos OnGetLegendPos;
    TOnGetLegendRect OnGetLegendRect;
    TOnGetLegendText OnGetLegendText;
    TChartClick OnClickLegend;
    TChartClick OnClickBackground;
    TChartClickAxis OnClickAxis;
    TChartClickSeries OnClickSeries;
    TChartClickTitle OnClickTitle;
    TChartAllowScrollEvent OnAllowScroll;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DefineProperties(TFiler* Filer) override;
    // A chart made at design time: its title names its class, and a new chart (not one
    // its loading form makes) goes to DiaNewChartHook. The most derived chart class calls
    // it last in its constructor, when its class name is known.
    void NewAtDesignTime();

private:
    void DrawTitles(bool Custom);
    void PrepareWallCanvas(TCustomChartWall* Wall);
    bool DrawWallFirst(Integer X);
    bool DrawLeftWallFirst() { return DrawWallFirst(ChartRect.Left); }
    bool DrawRightWallAfter() { return !DrawWallFirst(ChartRect.Right); }
    // A left or right wall: a plane at X reaching Depth, or a box from BoxLeft to BoxRight
    // reaching BoxDepth; its blending, gradient and picture.
    void DrawSideWall(TCustomChartWall* Wall, Integer X, Integer Depth, Integer BoxLeft, Integer BoxRight,
                      Integer BoxDepth);
    void DrawLeftWall();
    void DrawRightWall();
    void DrawBackWall();
    void DrawBottomWall();
    // Shows on screen what was drawn on the window outside painting.
    void PresentWindowDrawing();
    void StartZoomOrPanning(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void FireBackgroundClick(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, bool& Handled);
    // Pans the axes of one direction from pixel Old to pixel New; true when allowed.
    bool PanAxes(bool Horizontal, Integer New, Integer Old);
    void ReadBackColor(TReader* Reader);
    void ReadColorPaletteIndex(TReader* Reader);
    void WriteColorPaletteIndex(TWriter* Writer);

    std::unique_ptr<TChartLegend> FLegend;
    std::unique_ptr<TChartTitle> FTitle, FSubTitle, FFoot, FSubFoot;
    std::unique_ptr<TChartWalls> FWalls;
    std::vector<TAxisSavedScales> FSavedScales;
    bool FScalesSaved = true;
    TMouseButton FScrollMouseButton = mbRight;
    Integer FColorPaletteIndex = -1;
};

// The chart placed on forms.
class TChart : public TCustomChart {
public:
    explicit TChart(TComponent* AOwner = nullptr) : TCustomChart(AOwner) { NewAtDesignTime(); }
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

// Carries a clicked chart part while it is dragged.
class TDiaDragObject : public TObject {
public:
    explicit TDiaDragObject(const TChartClickedPart& APart) : Part(APart) {}
    // The hand cursor over a target that accepts, else no-drop.
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) const;
    void Finished(TObject* /*Target*/, Integer /*X*/, Integer /*Y*/, bool /*Accepted*/) {}
    TChartClickedPart Part;
};
