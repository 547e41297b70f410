#pragma once
// The base of every chart series: its points (value lists, own colours, labels, mark
// positions), adding, changing and removing them, telling linked series and the chart,
// its data sources and function, and the "Data" stream that carries its points in a form.
// This header holds the classes; the sources of TChartSeries are split by topic:
//   DiaEngineSeries.cpp: the chart elements' base, construction, adding points (AddXY and
//     its siblings), colours, removing points, and telling linked series and the chart
//     (NotifyNewValue, RefreshSeries)
//   DiaEngineSeriesAxes.cpp: its drawing half: the axes it is drawn on, values to pixels
//     (CalcXPos, CalcYPosValue), the visible range and page (CalcFirstLastVisibleIndex),
//     every visible point drawn in order (DrawAllValues), the drawing order and depth
//     band, and mouse tracking
//   DiaEngineSeriesMarkTexts.cpp: mark and legend texts, drawing the marks and the legend
//     symbol, the gallery
//   DiaEngineSeriesData.cpp: the "Data" stream, data sources and function, sample points
//   DiaEngineSeriesPublished.cpp: the settings a form stores
//   DiaEngineSeriesNames.cpp: names of series for editors and lists
// The series types derive from it and draw their points in DrawValue (or DrawAllValues):
// the line, point and area series in Series.h, which lists their sources, the fast line
// (SeriesFastLine.cpp), bar (SeriesBar.cpp, SeriesBarDraw.cpp), circled and pie series
// (SeriesCircled.cpp, SeriesPie.cpp, SeriesPieDraw.cpp); SeriesPublished.cpp holds the
// settings they store and SeriesRegistration.cpp their gallery names. The chart draws
// each series from TCustomAxisPanel::DrawSeries (DiaEngineAxisPanelDraw.cpp);
// ARCHITECTURE.md at the top of the tree follows a chart repaint from the invalidation
// to the pixels.
#include <functional>
#include <memory>
#include <vector>

#include "charts/DiaLabels.h"
#include "charts/DiaMarks.h"
#include "charts/DiaValueList.h"
#include "charts/canvas/DiaChartBrush.h"
#include "charts/canvas/DiaChartPen.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

class TChartSeries;
class TDiaFunction;
class TCustomAxisPanel;
class TChartAxis;

// What the chart tells its listeners about a series.
enum TChartSeriesEvent : int { seAdd, seRemove, seChangeTitle, seChangeColor, seSwap, seChangeActive, seDataChanged };

// Anything that lives in a chart: series and tools.
class TCustomChartElement : public TComponent {
public:
    explicit TCustomChartElement(TComponent* AOwner);
    ~TCustomChartElement() override;
    const TPropList& PublishedProperties() const override;

    virtual void CanvasChanged(TObject* Sender);
    virtual String GetEditorClass() { return ""; }
    virtual void SetActive(bool Value);
    virtual void SetParentChart(TCustomDiaPanel* Value);
    virtual void SetPen(TChartPen* Value) { Pen()->Assign(Value); }

    bool Active() const { return FActive; }
    TChartBrush* Brush() const { return FBrush.get(); }
    // Made by CreateChartPen on first use, so that a descendant's kind of pen is made.
    TChartPen* Pen() const;
    TCustomDiaPanel* ParentChart() const { return FParentChart; }
    // The parent as a chart with axes; none without one.
    TCustomAxisPanel* Chart() const;
    bool ShowInEditor() const { return FShowInEditor; }
    void SetShowInEditor(bool Value) { FShowInEditor = Value; }
    // Invalidates the chart, when there is one.
    void Repaint();
    // Only a chart panel is taken as parent.
    void SetParentComponent(TComponent* Value);
    TComponent* GetParentComponent() const;
    bool HasParent() const { return true; }
    // Read as a chart's child in a form: joins that chart before its own settings are read.
    void ReadState(TReader* Reader) override;

protected:
    virtual std::unique_ptr<TChartPen> CreateChartPen();

    bool FActive = true;
    TCustomDiaPanel* FParentChart = nullptr;
    // Called after every change of FParentChart: keeps what Chart() answers.
    void ParentChartSet() {
        FChartOf = FParentChart;
        FAxisChart = nullptr;
        FAxisChartKnown = false;
    }

private:
    // Chart() is asked for on every point drawn: the cast is made once per parent.
    mutable TCustomDiaPanel* FChartOf = nullptr;
    mutable TCustomAxisPanel* FAxisChart = nullptr;
    mutable bool FAxisChartKnown = true;
    std::unique_ptr<TChartBrush> FBrush;
    mutable std::unique_ptr<TChartPen> FPen;
    bool FShowInEditor = true;
};

enum TChartSeriesStyleItem : int {
    tssIsTemplate, tssDenyChangeType, tssDenyDelete, tssDenyClone, tssIsPersistent, tssHideDataSource
};
using TChartSeriesStyle = TSet<TChartSeriesStyleItem>;

// Title, legend visibility, identifier and style flags.
class TCustomChartSeries : public TCustomChartElement {
public:
    explicit TCustomChartSeries(TComponent* AOwner) : TCustomChartElement(AOwner) {}

    virtual void CalcHorizMargins(Integer& Left, Integer& Right) { Left = Right = 0; }
    virtual void CalcVerticalMargins(Integer& Top, Integer& Bottom) { Top = Bottom = 0; }
    virtual void DoBeforeDrawChart() {}
    virtual void Added() {}
    virtual void Removed() {
        FParentChart = nullptr;
        ParentChartSet();
    }
    void GalleryChanged3D(bool Value);

    void SetActive(bool Value) override;
    void Assign(TPersistent* Source) override;
    bool ShowInLegend() const { return FShowInLegend; }
    void SetShowInLegend(bool Value);
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value);
    const String& Identifier() const { return FIdentifier; }
    void SetIdentifier(const String& Value) { FIdentifier = Value; }
    TChartSeriesStyle Style() const { return FStyle; }
    void SetStyle(TChartSeriesStyle Value) { FStyle = Value; }

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    bool FShowInLegend = true;
    String FTitle;
    String FIdentifier;
    TChartSeriesStyle FStyle;
};

enum TSeriesRecalcOption : int { rOnDelete, rOnModify, rOnInsert, rOnClear };
using TSeriesRecalcOptions = TSet<TSeriesRecalcOption>;
enum THorizAxis : int { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
enum TVertAxis : int { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };
enum TLegendTextStyle : int {
    ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue, ltsValue, ltsPercent,
    ltsXAndValue, ltsXAndPercent
};

// The "Data" stream's contents flags.
enum TDiaFormatFlag : int { tfNoMandatory, tfColor, tfLabel, tfMarkPosition };
using TDiaFormatFlags = TSet<TDiaFormatFlag>;

// The components that feed a series; keeps the series' links in step.
class TDataSourcesList {
public:
    explicit TDataSourcesList(TChartSeries* ASeries) : FSeries(ASeries) {}
    Integer Count() const { return Integer(FItems.size()); }
    TComponent* Get(Integer Index) const { return FItems[size_t(Index)]; }
    Integer IndexOf(TComponent* Component) const;
    // Validates and appends, without clearing.
    void Add(TComponent* Component);
    void InheritedAdd(TComponent* Component) { FItems.push_back(Component); }
    // Unlinks from source series, empties, and clears the series' points unless they are its own.
    void Clear();
    void Remove(TComponent* Component);
    void Delete(Integer Index);

private:
    TChartSeries* FSeries;
    std::vector<TComponent*> FItems;
};

using TSeriesOnBeforeAdd = std::function<bool(TChartSeries* Sender)>;
using TSeriesOnAfterAdd = std::function<void(TChartSeries* Sender, Integer ValueIndex)>;
using TSeriesOnGetMarkText = std::function<void(TChartSeries* Sender, Integer ValueIndex, String& MarkText)>;
using TSeriesClick = std::function<void(TChartSeries* Sender, Integer ValueIndex, TMouseButton Button,
                                        TShiftState Shift, Integer X, Integer Y)>;
// Where sample points start and how far they spread.
struct TSeriesRandomBounds {
    double StartX = 0, StepX = 1, StartY = 0, DifY = 1000, MinY = 0;
};

class TChartSeries : public TCustomChartSeries, public TSeriesHooks {
public:
    explicit TChartSeries(TComponent* AOwner);
    ~TChartSeries() override;

    // ---- overridable operations, in this order
    virtual Integer AddChartValue(TChartSeries* Source, Integer ValueIndex);
    virtual void AddedValue(TChartSeries* Source, Integer ValueIndex);
    virtual void AddValues(TChartSeries* Source);
    virtual void CalcZOrder();
    virtual void CalcDepthPositions();
    virtual bool CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y);
    virtual void ClearLists();
    virtual void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart);
    virtual void DeletedValue(TChartSeries* /*Source*/, Integer ValueIndex) { Delete(ValueIndex); }
    virtual void DoAfterDrawValues();
    virtual void DoBeforeDrawValues();
    virtual void DrawAllValues();
    virtual void DrawLegendShape(Integer ValueIndex, const TRect& Rect);
    virtual void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position);
    virtual void DrawMarks();
    virtual void DrawValue(Integer /*ValueIndex*/) {}
    virtual TColor GetValueColor(Integer ValueIndex);
    virtual double GetxValue(Integer ValueIndex) { return FXValues->Value(ValueIndex); }
    virtual double GetyValue(Integer ValueIndex) { return FYValues->Value(ValueIndex); }
    virtual bool IsPointInChartRect(Integer ValueIndex);
    virtual void NotifyNewValue(TChartSeries* Sender, Integer ValueIndex);
    void NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) override;
    virtual bool MoreSameZOrder();
    virtual void PrepareLegendCanvas(Integer /*ValueIndex*/, TColor& /*BackColor*/, TBrushStyle& /*BrushStyle*/) {}
    virtual void SetColorEachPoint(bool Value);
    virtual void SetSeriesColor(TColor Color);
    virtual void SetSubGallery(Integer /*Index*/) {}
    virtual void SetValueFormat(const String& Value);
    virtual TChartValueList* ValueListOfAxis(TChartAxis* Axis);
    virtual bool RaiseClicked() { return OnClick != nullptr || OnDblClick != nullptr; }
    virtual Integer Add(double Value, const String& Label = "", TColor Color = clDefault);
    virtual Integer AddNull(const String& Label = "");
    virtual Integer AddNullXY(double X, double Y, const String& Label = "");
    virtual Integer AddXY(double X, double Y, const String& Label = "", TColor Color = clDefault);
    // Room for Count more points, so that adding them grows no list of the series.
    void ReservePoints(Integer Count);
    virtual bool AssociatedToAxis(TChartAxis* Axis);
    virtual void Clear();
    virtual Integer CountLegendItems() { return Count(); }
    virtual void Delete(Integer ValueIndex);
    virtual void Delete(Integer Start, Integer Quantity, bool RemoveGap = false);
    virtual Integer LegendToValueIndex(Integer LegendIndex) { return LegendIndex; }
    virtual TColor LegendItemColor(Integer LegendIndex) { return GetValueColor(LegendIndex); }
    virtual String LegendString(Integer LegendIndex, TLegendTextStyle Style);
    virtual double MaxXValue() { return FXValues->MaxValue(); }
    virtual double MaxYValue() { return FYValues->MaxValue(); }
    virtual double MaxZValue() { return GetZOrder(); }
    virtual double MinXValue() { return FXValues->MinValue(); }
    virtual double MinYValue() { return FYValues->MinValue(); }
    virtual double MinZValue() { return GetZOrder(); }
    virtual Integer CalcXPos(Integer ValueIndex);
    virtual Integer CalcYPos(Integer ValueIndex);
    virtual void CalcFirstLastVisibleIndex();
    virtual TChartValueList* GetYValueList(const String& Name);
    virtual Integer Clicked(Integer /*X*/, Integer /*Y*/) { return -1; }
    virtual double GetOriginValue(Integer ValueIndex) { return MandatoryValueList()->Value(ValueIndex); }
    virtual double GetMarkValue(Integer ValueIndex) { return MandatoryValueList()->Value(ValueIndex); }
    virtual bool DrawValuesForward();
    virtual bool DrawSeriesForward(Integer ValueIndex);
    virtual void DrawLegend(Integer ValueIndex, const TRect& Rect);
    virtual bool UseAxis() { return true; }
    virtual void SetFunction(TDiaFunction* Value);
    // ---- overridden by series types
    virtual void AddSampleValues(Integer NumValues, bool OnlyMandatory = false);
    virtual void WriteData(TStream* Stream);
    virtual void CheckOrder();
    virtual void FillSampleValues(Integer NumValues = 0);
    virtual bool IsValidSourceOf(TChartSeries* Series) { return Series != this; }
    virtual bool IsValidSeriesSource(TChartSeries* Series) { return Series != this; }
    virtual Integer NumSampleValues() { return 25; }
    virtual void PrepareForGallery(bool IsEnabled);
    void SwapValueIndex(Integer A, Integer B) override;

    void Added() override;
    void Removed() override;
    void SetParentChart(TCustomDiaPanel* Value) override;
    void Assign(TPersistent* Source) override;
    void Loaded() override;
    const TPropList& PublishedProperties() const override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

    // ---- what the series' value lists, labels and marks ask
    TChartValueLists* ValuesList() override { return &FValuesList; }
    void Repaint() override { TCustomChartElement::Repaint(); }
    void CheckDatasource() override { CheckDataSource(); }
    TCustomDiaPanel* ParentChart() const override { return FParentChart; }
    Integer StartZ() const override { return FStartZ; }
    Integer MiddleZ() const override { return FMiddleZ; }
    Integer EndZ() const override { return FEndZ; }
    bool Active() const override { return FActive; }
    void SetActive(bool Value) override { TCustomChartSeries::SetActive(Value); }
    String GetMarkText(Integer ValueIndex) override;

    // ---- points
    Integer Count() const { return FXValues->Count(); }
    Integer AddX(double X, const String& Label = "", TColor Color = clDefault);
    Integer AddY(double Y, const String& Label = "", TColor Color = clDefault);
    Integer AddArray(const std::vector<double>& Values);
    Integer AddArray(const std::vector<double>& XValues, const std::vector<double>& YValues);
    void SetDefaultNullValue(double Value) { FDefaultNullValue = Value; }
    double XValue(Integer Index) { return GetxValue(Index); }
    double YValue(Integer Index) { return GetyValue(Index); }
    void SetXValue(Integer Index, double Value);
    void SetYValue(Integer Index, double Value);
    TColor ValueColor(Integer Index) { return GetValueColor(Index); }
    void SetValueColor(Integer Index, TColor Color);
    TColor InternalColor(Integer Index) const;
    // The colours of Count points from First, each as this class' own GetValueColor gives it.
    void OwnValueColors(Integer First, Integer Count, TColor* Colours);
    bool HasColorList() const { return FColors != nullptr; }
    bool IsNull(Integer Index) { return GetValueColor(Index) == clNone; }
    void SetNull(Integer Index, bool Value = true) { SetValueColor(Index, Value ? clNone : clDefault); }
    String XLabel(Integer Index) const { return FLabels.GetLabel(Index); }
    void SetXLabel(Integer Index, const String& Text) { FLabels.SetLabel(Index, Text); }
    void SetMarkText(Integer Index, const String& Text) { SetXLabel(Index, Text); }
    TLabelsList& Labels() { return FLabels; }
    void ColorRange(TChartValueList* ValueList, double FromValue, double ToValue, TColor Color);
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    bool Updating() const { return FUpdating > 0; }
    void RefreshSeries();
    void SetHorizontal();
    // Orders the points by their labels, byte by byte.
    void SortByLabels(TChartListOrder Order = loAscending);
    // Either series is of the other's class.
    bool SameClass(TChartSeries* Series) const;
    bool CanAddRandomPoints() const;
    bool YMandatory() const { return FYMandatory; }
    // Copies Source's look and settings, not its points; X and Y settings cross over
    // when one series is horizontal and the other not.
    void AssignFormat(TChartSeries* Source);
    // NewList takes OldList's name, place and every use by this series; OldList is freed.
    void ReplaceList(TChartValueList* OldList, TChartValueList* NewList);
    // Whether the not-mandatory values are kept in the "Data" stream.
    bool UseNotMandatory() const { return FUseNotMandatory; }

    // ---- colours and formats
    TColor SeriesColor() const { return FColor == clDefault ? FAutomaticColor : FColor; }
    void ChangeInternalColor(TColor Color);
    bool IsColorStored() const { return FColor != clDefault; }
    bool ColorEachPoint() const { return FColorEachPoint; }
    const String& ValueFormat() const { return FValueFormat; }
    const String& PercentFormat() const { return FPercentFormat; }
    void SetPercentFormat(const String& Value);

    // ---- value lists
    TChartValueList* XValues() const { return FXValues; }
    TChartValueList* YValues() const { return FYValues; }
    TChartValueList* MandatoryValueList() const { return FMandatory; }
    TChartValueList* NotMandatoryValueList() const { return FNotMandatory; }
    TSeriesMarks* Marks() const { return FMarks.get(); }
    Integer FirstValueIndex() const { return FFirstVisibleIndex; }
    Integer LastValueIndex() const { return FLastVisibleIndex; }
    TSeriesRecalcOptions RecalcOptions() const { return FRecalcOptions; }
    void SetRecalcOptions(TSeriesRecalcOptions Value) { FRecalcOptions = Value; }

    // ---- data sources and function
    TDataSourcesList& DataSources() { return FDataSources; }
    TComponent* DataSource() const { return FDataSources.Count() > 0 ? FDataSources.Get(0) : nullptr; }
    void SetDataSource(TComponent* Value);
    void InternalSetDataSource(TComponent* Component, bool ClearList);
    void InternalAddDataSource(TComponent* Component);
    void InternalRemoveDataSource(TComponent* Component);
    void RemoveDataSource(TComponent* Component) { FDataSources.Remove(Component); }
    bool IsValidDataSource(TComponent* Component);
    void CheckDataSource();
    TCustomSeriesList& LinkedSeries() { return FLinkedSeries; }
    void AddLinkedSeries(TChartSeries* Series);
    void RemoveLinkedSeries(TChartSeries* Series);
    void RemoveAllLinkedSeries();
    TDiaFunction* FunctionType() const { return FFunction; }
    // Lets go of the function without freeing it (it moves to another series).
    void ForgetFunction(TDiaFunction* Value);
    const String& ColorSource() const { return FColorSource; }
    void SetColorSource(const String& Value);
    const String& XLabelsSource() const { return FLabelsSource; }
    void SetLabelsSource(const String& Value);
    bool AllowSinglePoint() const { return FAllowSinglePoint; }
    void SetAllowSinglePoint(bool Value) { FAllowSinglePoint = Value; }

    // ---- storing
    bool HasOwnData() const { return FHasOwnData; }
    void SetNeverStore(bool Value) { FNeverStore = Value; }
    void SetAlwaysStore(bool Value) { FAlwaysStore = Value; }
    TDiaFormatFlags SeriesGuessContents();
    void ReadData(TStream* Stream);
    Integer SampleCount() const { return FSampleCount; }
    void SetSampleCount(Integer Value) { FSampleCount = Value; }

    // ---- where and how it is drawn
    Integer Cursor() const { return FCursor; }
    void SetCursor(Integer Value) { FCursor = Value; }
    Integer Depth() const { return FDepth; }
    void SetDepth(Integer Value);
    Integer ZOrder() const { return FZOrder; }
    void SetZOrder(Integer Value);
    THorizAxis HorizAxis() const { return FHorizAxis; }
    void SetHorizAxis(THorizAxis Value);
    TVertAxis VertAxis() const { return FVertAxis; }
    void SetVertAxis(TVertAxis Value);

    // ---- axes the series is drawn on
    TChartAxis* GetHorizAxis() const { return FGetHorizAxis; }
    TChartAxis* GetVertAxis() const { return FGetVertAxis; }
    TChartAxis* CustomHorizAxis() const { return FCustomHorizAxis; }
    TChartAxis* CustomVertAxis() const { return FCustomVertAxis; }
    void SetCustomHorizAxis(TChartAxis* Value);
    void SetCustomVertAxis(TChartAxis* Value);
    // The axes in use follow HorizAxis, VertAxis and the custom axes.
    void RecalcGetAxis();
    TChartAxis* MandatoryAxis() const { return FYMandatory ? FGetVertAxis : FGetHorizAxis; }

    // ---- positions
    Integer CalcXPosValue(double Value);
    Integer CalcYPosValue(double Value);
    Integer CalcPosValue(double Value) { return FYMandatory ? CalcYPosValue(Value) : CalcXPosValue(Value); }
    Integer CalcXSizeValue(double Value);
    Integer CalcYSizeValue(double Value);
    double XScreenToValue(Integer ScreenPos);
    double YScreenToValue(Integer ScreenPos);
    String XValueToText(double Value);
    String YValueToText(double Value);
    void GetCursorValues(double& X, double& Y);
    Integer GetCursorValueIndex();

    // ---- visible range and paging
    Integer VisibleCount() const;
    Integer FirstDisplayedIndex();
    Integer LastDisplayedIndex();
    void CalcFirstLastPage(Integer& First, Integer& Last);
    bool CalcVisiblePoints() const { return FCalcVisiblePoints; }
    void SetCalcVisiblePoints(bool Value) { FCalcVisiblePoints = Value; }
    bool DrawBetweenPoints() const { return FDrawBetweenPoints; }
    void SetDrawBetweenPoints(bool Value) { FDrawBetweenPoints = Value; }

    // ---- depth
    Integer GetZOrder() const { return FZOrder == -1 ? FActualZOrder : FZOrder; }
    Integer ActualZOrder() const { return FActualZOrder; }
    void SetActualZOrder(Integer Value) { FActualZOrder = Value; }
    bool FirstInZOrder();
    bool HasZValues() const { return FHasZValues; }

    // ---- marks and legend
    String MarkPercent(Integer ValueIndex, bool AddTotal = false);
    void CalculateMarkPosition(TDiaCustomShape* Shape, const String& Text, Integer X, Integer Y,
                               TSeriesMarkPosition& Position);
    Integer MaxMarkWidth();
    // Tells the chart's active tools of this series.
    void BroadcastEvent(Integer Event);

    // ---- mouse
    Integer Clicked(const TPoint& P) { return Clicked(P.X, P.Y); }
    bool CheckMouse(Integer X, Integer Y);

    // ---- sample points
    TSeriesRandomBounds RandomBounds(Integer NumValues);

    // ---- events
    TNotifyEvent BeforeDrawValues;
    TNotifyEvent AfterDrawValues;
    TSeriesClick OnClick;
    TSeriesClick OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TSeriesOnBeforeAdd OnBeforeAdd;
    TSeriesOnAfterAdd OnAfterAdd;
    TNotifyEvent OnClearValues;
    TSeriesOnGetMarkText OnGetMarkText;

protected:
    void DefineProperties(TFiler* Filer) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetSeriesColorField(TColor Value);
    // Stores Value in Field and repaints, when it differs.
    template <typename T>
    void Change(T& Field, T Value) {
        if (Field != Value) {
            Field = Value;
            Repaint();
        }
    }
    // Widens the visible range over the neighbours still inside the chart rectangle and
    // over the points sharing the first (or last) one's position on the not-mandatory axis.
    void WidenVisibleRange();
    // The sum of the origin values at ValueIndex of the chart's active series that come
    // before this one (all of them with SumAll) and that StacksWith takes, counting only
    // those of the same sign as this one's value.
    double StackedOriginSum(Integer ValueIndex, bool SumAll, const std::function<bool(TChartSeries*)>& StacksWith);

    Integer FStartZ = 0, FMiddleZ = 0, FEndZ = 0;
    Integer FFirstVisibleIndex = -1, FLastVisibleIndex = -1;
    // Series whose X values are not their own (pies) clear this.
    bool FUseNotMandatory = true;
    // Series types with Z values of their own set this.
    bool FHasZValues = false;

private:
    bool HasNoMandatoryValues();
    bool HasColors();
    void ReadDataSources(TReader* Reader);
    void WriteDataSources(TWriter* Writer);
    bool HasLabels();
    void ReadCustomAxis(TReader* Reader, bool Horizontal);
    void ResolvePendingAxes();
    // The value where the chart rectangle starts (or ends) on the not-mandatory axis.
    double VisibleEdgeValue(bool Start);
    String MarkXText(Integer ValueIndex);
    // MaxMarkWidth of value marks where texts of one layout are as wide as each other:
    // one text of each layout measured; -1 where widths cannot be told so.
    Integer MaxValueMarkWidthByLayout(Integer Count);
    void AdoptFunction(TChartSeries* Source);

    TColor FColor = clDefault;
    bool FColorEachPoint = false;
    std::unique_ptr<std::vector<TColor>> FColors;
    TDataSourcesList FDataSources{this};
    TCustomSeriesList FLinkedSeries;
    std::unique_ptr<TSeriesMarks> FMarks;
    String FPercentFormat;
    String FValueFormat;
    TChartValueLists FValuesList;
    TChartValueList* FXValues = nullptr;
    TLabelsList FLabels{this};
    TChartValueList* FYValues = nullptr;
    double FDefaultNullValue = 0;
    TSeriesRecalcOptions FRecalcOptions;
    TDiaFunction* FFunction = nullptr;
    TColor FAutomaticColor = clDefault;
    bool FNeverStore = false, FAlwaysStore = false, FHasOwnData = false;
    Integer FSampleCount = 0;
    String FColorSource;
    String FLabelsSource;
    Integer FCursor = 0;
    Integer FDepth = -1;
    Integer FZOrder = -1;
    THorizAxis FHorizAxis = aBottomAxis;
    TVertAxis FVertAxis = aLeftAxis;
    TChartAxis* FCustomHorizAxis = nullptr;
    TChartAxis* FCustomVertAxis = nullptr;
    TChartAxis* FGetHorizAxis = nullptr;
    TChartAxis* FGetVertAxis = nullptr;
    // Custom axis indexes read from a stream, found once the series is in its chart.
    Integer FPendingHorizAxis = -1, FPendingVertAxis = -1;
    Integer FActualZOrder = 0;
    bool FCalcVisiblePoints = true;
    bool FDrawBetweenPoints = false;
    bool FMouseInside = false;
    // Source names read from a stream, found when loading ends.
    std::unique_ptr<TStringList> FTempDataSources;
    Integer FUpdating = 0;
    bool FAllowSinglePoint = true;
    TChartValueList* FMandatory = nullptr;
    TChartValueList* FNotMandatory = nullptr;
    bool FYMandatory = true;
};

// The title with column separators as spaces, or SeriesNameOrIndex when it is empty.
String SeriesTitleOrName(TChartSeries* Series);
// The component name.
String SeriesNameOrIndex(TChartSeries* Series);
// Lists the series editors show (ShowInEditor, or when designing those not internal),
// by title-or-name or by component name, each with its series as object.
void FillSeriesItems(TStrings* Strings, const TCustomSeriesList& SeriesList, bool UseTitles = true);
// A task-modal error box with an empty caption.
void ShowMessageUser(const String& Text);
// The source classes known to the library.
std::vector<TPersistentClass>& DiaSources();
