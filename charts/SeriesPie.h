#pragma once
// The pie series: one slice per point, angles in proportion to the absolute values, with
// exploded slices, slice heights, a donut hole, partial pies, small values grouped into
// one other slice with a legend of its own, several pies sharing a chart, and marks on
// leader lines, in 2-D or 3-D.
#include <functional>
#include <memory>
#include <vector>

#include "charts/ChartLegend.h"
#include "charts/SeriesCircled.h"

enum TMultiPie : int { mpAutomatic, mpDisabled };
enum TPieOtherStyle : int { poNone, poBelowPercent, poBelowValue };

class TPieSeries;

// One integer per slice (explode distances, heights); missing entries count as 0.
class TSliceValueList {
public:
    explicit TSliceValueList(TPieSeries* AOwner) : FOwner(AOwner) {}
    Integer Count() const { return Integer(FItems.size()); }
    // 0 beyond the end.
    Integer Get(Integer Index) const;
    // Grows the list as needed; repaints the pie when the value changes.
    void Put(Integer Index, Integer Value);
    void Delete(Integer Index);
    void Clear() { FItems.clear(); }
    void Exchange(Integer A, Integer B);
    void Assign(const TSliceValueList& Source) { FItems = Source.FItems; }
    // Pads the list with zeros up to Count entries.
    void Pad(Integer ACount);

private:
    TPieSeries* FOwner;
    std::vector<Integer> FItems;
};

// The slice that stands for every point too small to show on its own.
class TPieOtherSlice : public TPersistent {
public:
    explicit TPieOtherSlice(TPieSeries* AOwner) : FOwner(AOwner) {}
    ~TPieOtherSlice() override;
    const TPropList& PublishedProperties() const override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Made on first use, hidden and listing the pie's grouped points.
    TChartLegend* Legend();
    bool HasLegend() const { return FLegend != nullptr; }
    // Null frees it; else copies.
    void SetLegend(TChartLegend* Value);
    TPieOtherStyle Style() const { return FStyle; }
    void SetStyle(TPieOtherStyle Value);
    // Empty means the library's "Other".
    const String& Text() const { return FText; }
    void SetText(const String& Value);
    bool IsTextStored() const { return !FText.empty(); }
    double Value() const { return FValue; }
    void SetValue(double Value);

private:
    void Repaint();

    TPieSeries* FOwner;
    TColor FColor = clDefault;
    std::unique_ptr<TChartLegend> FLegend;
    TPieOtherStyle FStyle = poNone;
    String FText;
    double FValue = 0;
};

// How marks' leader lines end.
class TPieMarks : public TPersistent {
public:
    explicit TPieMarks(TPieSeries* AOwner) : FOwner(AOwner) {}
    const TPropList& PublishedProperties() const override;
    void Assign(TPersistent* Source) override;
    // The length of a horizontal leg at the end of each leader line; 0: none.
    Integer LegSize() const { return FLegSize; }
    void SetLegSize(Integer Value);
    // Marks centred vertically on the leader's end.
    bool VertCenter() const { return FVertCenter; }
    void SetVertCenter(bool Value);

private:
    TPieSeries* FOwner;
    Integer FLegSize = 0;
    bool FVertCenter = false;
};

// One slice's angles in radians, before rotation.
struct TPieAngle {
    double StartAngle = 0, MidAngle = 0, EndAngle = 0;
};

class TPieSeries : public TCircledSeries {
public:
    // The X value of a point grouped into the other slice, and of the other slice itself.
    static constexpr double GroupedX = -1;
    static constexpr double OtherSliceX = 2147483647.0;

    explicit TPieSeries(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    ~TPieSeries() override;

    // ---- overridden operations
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TPieSeriesEditor"; }
    void SetParentChart(TCustomDiaPanel* Value) override;
    void DoBeforeDrawChart() override;
    void CalcZOrder() override;
    bool CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) override;
    void ClearLists() override;
    void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) override;
    void DoAfterDrawValues() override;
    void DoBeforeDrawValues() override;
    void DrawAllValues() override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void DrawValue(Integer ValueIndex) override;
    bool MoreSameZOrder() override { return false; }
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void SetSubGallery(Integer Index) override;
    void Clear() override;
    Integer CountLegendItems() override;
    void Delete(Integer ValueIndex) override;
    using TChartSeries::Delete;
    Integer LegendToValueIndex(Integer LegendIndex) override;
    // The axes' own limits, so pies never widen an axis.
    double MaxXValue() override;
    double MinXValue() override;
    double MaxYValue() override;
    double MinYValue() override;
    Integer CalcXPos(Integer ValueIndex) override;
    void CalcFirstLastVisibleIndex() override;
    Integer Clicked(Integer X, Integer Y) override;
    using TChartSeries::Clicked;
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    void CheckOtherSeriesMarks() override {}
    void InitCustom3DOptions() override;
    void PrepareForGallery(bool IsEnabled) override;
    void WriteData(TStream* Stream) override;
    void CheckOrder() override;
    Integer NumSampleValues() override { return 8; }
    void SwapValueIndex(Integer A, Integer B) override;
    void GalleryChanged3D(bool Value);

    // ---- operations of its own
    virtual void DrawPie(Integer ValueIndex);
    Integer AddPie(double Value, const String& Label = "", TColor Color = clDefault) { return Add(Value, Label, Color); }
    // The chart's 3-D view as a flat-looking pie in the gallery.
    void DisableRotation();
    // The largest slice takes ExplodeBiggest as its explode distance.
    void CalcExplodeBiggest();
    // The slice under (X, Y) at the back of the pie, or -1; with Exploded the explode offsets count.
    Integer CalcClickedPie(Integer X, Integer Y, bool Exploded);
    bool BelongsToOtherSlice(Integer ValueIndex);
    // The slices' angles, computed when none are held.
    void CheckAngles();
    const TPieAngle& Angles(Integer ValueIndex);
    bool HasAngles() const { return !FAngles.empty(); }
    // How far slice ValueIndex is pulled out, in pixels along x and (upwards) y.
    void CalcExplodedOffset(Integer ValueIndex, Integer& OffsetX, Integer& OffsetY);
    void CalcExplodedRadius(Integer ValueIndex, Integer& ARadiusX, Integer& ARadiusY);
    Integer SliceEndZ(Integer ValueIndex);
    TBrushStyle SliceBrushStyle(Integer ValueIndex);
    void PreparePiePen(Integer ValueIndex);
    // The active pies in the chart that share it with this one.
    Integer PieCount();

    // ---- properties
    TChartPen* PiePen() const { return Pen(); }
    TChartValueList* PieValues() const { return YValues(); }
    Integer AngleSize() const { return FAngleSize; }
    void SetAngleSize(Integer Value);
    bool AutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { Change(FAutoMarkPosition, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { Change(FDark3D, Value); }
    Integer DarkPen() const { return FDarkPen; }
    void SetDarkPen(Integer Value) { Change(FDarkPen, Value); }
    Integer DonutPercent() const { return FDonutPercent; }
    void SetDonutPercent(Integer Value) { Change(FDonutPercent, Value); }
    TSliceValueList& SliceExplodes() { return FExplodedSlice; }
    TSliceValueList& SliceDepths() { return FSliceHeights; }
    Integer ExplodeBiggest() const { return FExplodeBiggest; }
    void SetExplodeBiggest(Integer Value);
    Integer GradientBright() const { return FGradientBright; }
    void SetGradientBright(Integer Value);
    TMultiPie MultiPie() const { return FMultiPie; }
    void SetMultiPie(TMultiPie Value) { Change(FMultiPie, Value); }
    TPieOtherSlice* OtherSlice() const { return FOtherSlice.get(); }
    void SetOtherSlice(TPieOtherSlice* Value) { FOtherSlice->Assign(Value); }
    TPieMarks* PieMarks() const { return FPieMarks.get(); }
    void SetPieMarks(TPieMarks* Value) { FPieMarks->Assign(Value); }
    bool UsePatterns() const { return FUsePatterns; }
    void SetUsePatterns(bool Value) { Change(FUsePatterns, Value); }

    // ---- drawing state
    std::vector<Integer> DrawOrder;
    TRect SavedChartRect{};
    bool ExplodedNow = false;

private:
    friend class TPieOtherSlice;
    void RemoveOtherSlice();
    void CalcAngles();
    void SetGradientColor(TColor Colour);
    // The most exploded visible slice, or -1.
    Integer MostExplodedSlice();
    void DrawSlicesInDepthOrder();
    void DrawOtherSliceLegend();
    Integer GroupedCount();
    // The Index-th point grouped (or not grouped) into the other slice; -1 when none.
    Integer NthPoint(Integer Index, bool Grouped);

    Integer FAngleSize = 360;
    bool FAutoMarkPosition = true;
    bool FDark3D = true;
    Integer FDarkPen = 0;
    Integer FDonutPercent = 0;
    TSliceValueList FExplodedSlice{this};
    Integer FExplodeBiggest = 0;
    Integer FGradientBright = 0;
    TMultiPie FMultiPie = mpAutomatic;
    std::unique_ptr<TPieOtherSlice> FOtherSlice;
    std::unique_ptr<TPieMarks> FPieMarks;
    TSliceValueList FSliceHeights{this};
    bool FUsePatterns = false;
    std::vector<TPieAngle> FAngles;
    // The legend that is listing this pie's values while it draws.
    TCustomChartLegend* FCurrentLegend = nullptr;
};

// Registers the pie series in the gallery's standard page.
void RegisterDiaPieSeries();
