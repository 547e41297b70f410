#pragma once
// The series that draw one value per point as a connected line, a row of markers or a
// filled area: the shared drawing engine TCustomSeries (segments, ribbons, stairs, areas,
// markers, stacking, extremes, margins and clicks) and the line, horizontal line, point,
// area and horizontal area series built on it. Their sources: SeriesCustom.cpp
// (construction, settings, the shadow and outline passes of DrawAllValues, legend
// symbols, marks, the sub-gallery), SeriesDraw.cpp (one point: DrawValue and the segment
// from the previous point), SeriesDenseLine.cpp (DrawOwnValues, and the 2-D line of more
// points than pixel columns that it tries first), SeriesDenseRibbon.cpp (a 3-D line's
// ribbons, handed over a block at a time), SeriesStacking.cpp (stacked positions,
// extremes, the visible range, margins, clicks) and SeriesPublished.cpp (the settings a
// form stores).
#include <functional>
#include <memory>
#include <vector>

#include "charts/DiaPointer.h"
#include "charts/DiaSeries.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaShadow.h"

enum TTreatNullsStyle : int { tnDontPaint, tnSkip, tnIgnore };
enum TCustomSeriesStack : int { cssNone, cssOverlap, cssStack, cssStack100 };
enum TMultiArea : int { maNone, maStacked, maStacked100 };

class TCustomSeries;
class TDenseReducer;
struct TDenseStep;
using TOnClickPointer = std::function<void(TCustomSeries* Sender, Integer ValueIndex, Integer X, Integer Y)>;
using TOnGetPointerStyle = std::function<TSeriesPointerStyle(TChartSeries* Sender, Integer ValueIndex)>;

// A series drawn as lines between its points; knows how null points are drawn.
class TCustomLineSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    void Assign(TPersistent* Source) override;

    TTreatNullsStyle TreatNulls() const { return FTreatNulls; }
    void SetTreatNulls(TTreatNullsStyle Value);
    // The element's pen.
    TChartPen* LinePen() const { return Pen(); }
    void SetLinePen(TChartPen* Value) { SetPen(Value); }

protected:
    TTreatNullsStyle FTreatNulls = tnDontPaint;
};

class TCustomSeries : public TCustomLineSeries {
public:
    explicit TCustomSeries(TComponent* AOwner);
    ~TCustomSeries() override;
    const TPropList& PublishedProperties() const override;

    // ---- overridden operations of the series base
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TCustomSeriesEditor"; }
    void SetParentChart(TCustomDiaPanel* Value) override;
    // The pointer leaves the chart with the series.
    void Removed() override;
    void CalcHorizMargins(Integer& Left, Integer& Right) override;
    void CalcVerticalMargins(Integer& Top, Integer& Bottom) override;
    void CalcZOrder() override;
    void DrawAllValues() override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void DrawValue(Integer ValueIndex) override;
    bool IsPointInChartRect(Integer ValueIndex) override;
    bool RaiseClicked() override;
    double MaxXValue() override;
    double MaxYValue() override;
    double MinXValue() override;
    double MinYValue() override;
    Integer CalcXPos(Integer ValueIndex) override;
    Integer CalcYPos(Integer ValueIndex) override;
    void CalcFirstLastVisibleIndex() override;
    Integer Clicked(Integer X, Integer Y) override;
    using TChartSeries::Clicked;

    // ---- operations of its own
    // Whether the visible points are drawn per pixel column (first, lowest, highest and
    // last point of each), which covers the same pixels as the segment by segment way.
    bool DenseLineDrawable();
    // Whether the 3-D line's bands between its first and last visible point go to the
    // raster together, filled and outlined as they would be one by one.
    bool DenseRibbonDrawable();
    virtual Integer CalcMarkLength();
    // The smallest (or largest) mandatory value, nulls left out unless tnIgnore; 0 when none counts.
    virtual double CalcMinMaxValue(bool IsMin);
    virtual bool ClickedPointer(Integer ValueIndex, Integer PointX, Integer PointY, Integer X, Integer Y);
    virtual TDiaGradient* GetGradient() { return FGradient.get(); }
    virtual TDiaTransparency GetTransparency() { return FTransparency; }
    virtual void SetTransparency(TDiaTransparency Value);
    virtual void PreparePointer(Integer /*ValueIndex*/) {}
    // Whether Series stacks with this one.
    virtual bool SameClassOrigin(TChartSeries* Series);
    // The pixel the point's area is filled from: its stacked base or the value axis' edge.
    virtual Integer GetOriginPos(Integer ValueIndex);
    virtual void DrawPointer(Integer X, Integer Y, TColor Color, Integer ValueIndex);

    // ---- stacking
    // The sum of the stacked values of the same sign below this series (all of them with SumAll).
    double PointOrigin(Integer ValueIndex, bool SumAll);
    Integer CalcStackedPos(Integer ValueIndex, double Value);

    TSeriesPointerStyle DoGetPointerStyle(Integer ValueIndex);
    // Pen and brush of the line in Colour, for a 2-D or 3-D chart.
    void LinePrepareCanvas(TCanvas3D* Canvas, TColor Colour);
    // The colour an area or ribbon of a point of colour C is filled with.
    TColor GetAreaBrushColor(TColor C) const;

    // ---- properties
    TChartBrush* AreaChartBrush() const { return FAreaChartBrush.get(); }
    void SetAreaChartBrush(TChartBrush* Value) { FAreaChartBrush->Assign(Value); }
    TBrushStyle AreaBrush() const { return FAreaChartBrush->Style(); }
    void SetAreaBrush(TBrushStyle Value) { FAreaChartBrush->SetStyle(Value); }
    TColor AreaColor() const { return FAreaColor; }
    void SetAreaColor(TColor Value) { Change(FAreaColor, Value); }
    TChartPen* AreaLinesPen() const { return FAreaLinesPen.get(); }
    void SetAreaLinesPen(TChartPen* Value) { FAreaLinesPen->Assign(Value); }
    bool ClickableLine() const { return FClickableLine; }
    void SetClickableLine(bool Value) { Change(FClickableLine, Value); }
    bool ColorEachLine() const { return FColorEachLine; }
    void SetColorEachLine(bool Value) { Change(FColorEachLine, Value); }
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { Change(FDark3D, Value); }
    bool DrawArea() const { return FDrawArea; }
    void SetDrawArea(bool Value) { Change(FDrawArea, Value); }
    bool ConnectPoints() const { return FConnectPoints; }
    bool InvertedStairs() const { return FInvertedStairs; }
    void SetInvertedStairs(bool Value) { Change(FInvertedStairs, Value); }
    Integer LineHeight() const { return FLineHeight; }
    void SetLineHeight(Integer Value) { Change(FLineHeight, Value); }
    TChartHiddenPen* OutLine() const { return FOutLine.get(); }
    void SetOutLine(TChartPen* Value) { FOutLine->Assign(Value); }
    TSeriesPointer* Pointer() const { return FPointer.get(); }
    void SetPointer(TSeriesPointer* Value) { FPointer->Assign(Value); }
    TDiaShadow* Shadow() const { return FShadow.get(); }
    void SetShadow(TDiaShadow* Value) { FShadow->Assign(Value); }
    TCustomSeriesStack Stacked() const { return FStacked; }
    // Also every series of this class (or an ancestor's) in the chart.
    void SetStacked(TCustomSeriesStack Value);
    bool Stairs() const { return FStairs; }
    void SetStairs(bool Value) { Change(FStairs, Value); }
    TDiaTransparency Transparency() { return GetTransparency(); }
    TDiaGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TDiaGradient* Value) { FGradient->Assign(Value); }
    TBrushStyle LineBrush() const { return Brush()->Style(); }
    void SetLineBrush(TBrushStyle Value) { Brush()->SetStyle(Value); }

    TOnClickPointer OnClickPointer;
    TOnGetPointerStyle OnGetPointerStyle;

    // ---- drawing state of one pass
    Integer OriginPos = 0, PrevOrigin = 0, PrevX = 0, PrevY = 0;
    TColor PrevColor = clNone;
    double DarkSlope = 0;

protected:
    bool IsHorizontal() const { return !YMandatory(); }
    // Loads the previous point's position, origin and colour.
    void InitDrawValue(Integer ValueIndex);
    // Adds what pointer, stairs, outline and marks need to the margins A and B.
    void InternalCalcMargin(bool WithMarks, bool Horizontal, Integer& A, Integer& B);

    bool FConnectPoints = false;
    bool FDrawArea = false;

private:
    void DrawSegment(Integer ValueIndex, TColor PC, Integer X, Integer Y, bool WithMarkers);
    void DrawRibbon(Integer ValueIndex, TColor PC, Integer X, Integer Y);
    void DrawRibbonStairs(TCanvas3D* Canvas, TColor S, Integer X, Integer Y);
    void DrawHeightBand(Integer ValueIndex, Integer X, Integer Y);
    void DrawLine2D(TColor PC, Integer X, Integer Y);
    void DrawAreaStep(Integer ValueIndex, TColor B, Integer X, Integer Y);
    void DrawAreaStairs(Integer ValueIndex, Integer X, Integer Y);
    void DrawMarkers(Integer ValueIndex, TColor PC, Integer X, Integer Y);
    void DrawLeadIn(Integer ValueIndex, TColor PC, Integer X, Integer Y, bool UseAxis);
    // The visible points, the dense way when it draws the same pixels, else point by point.
    void DrawOwnValues();
    // A 2-D line with more points than pixel columns: each column's run of points is drawn
    // as its first, lowest, highest and last point. False, having drawn nothing, when the
    // series' pen, kind or points ask for the point-by-point drawing.
    bool DrawDenseLine();
    // A 3-D line's bands handed over in order a block at a time, the pen set once. False,
    // having drawn nothing, when the series' kind, brush or points ask for the
    // point-by-point drawing.
    bool DrawDenseRibbons();
    // Both dense ways end with the last visible point drawn as ever: it continues from
    // the point at Index, before it.
    void ContinueFromPoint(Integer Index);
    // Feeds the points from From up to (not with) To to the dense line; false at a gap.
    bool ReduceDenseLine(Integer From, Integer To, TDenseReducer& Reducer);
    // Draws the dense line's steps from the pen's place (PrevX, PrevY), which follows them.
    void DrawDenseSteps(TCanvas3D* Canvas, const std::vector<TDenseStep>& Steps);
    // The same for a small-dot pen: every step a segment of its own.
    void DrawDottedSteps(TCanvas3D* Canvas, const std::vector<TDenseStep>& Steps);
    // The value-direction pixel at label-direction pixel Edge on the line from point I to point J.
    Integer InterpolatedEdge(Integer I, Integer J, Integer Edge, bool UseAxis);
    void SetCanvasBrushColor(TCanvas3D* Canvas, TColor Colour, TBrushStyle Style);
    // The series colour, changed for one pass without storing it.
    void SwapSeriesColor(TColor Colour);
    // Other is of this series' class or of one of its ancestors.
    bool IsOfClassOrAncestor(TCustomSeries* Other) const;
    bool SegmentClicked(Integer I, TPoint Prev, TPoint P, Integer X, Integer Y);

    std::unique_ptr<TChartBrush> FAreaChartBrush;
    TColor FAreaColor = clDefault;
    std::unique_ptr<TChartPen> FAreaLinesPen;
    bool FClickableLine = true;
    bool FColorEachLine = true;
    bool FDark3D = true;
    bool FInvertedStairs = false;
    Integer FLineHeight = 0;
    std::unique_ptr<TChartHiddenPen> FOutLine;
    std::unique_ptr<TSeriesPointer> FPointer;
    std::unique_ptr<TDiaShadow> FShadow;
    TCustomSeriesStack FStacked = cssNone;
    bool FStairs = false;
    TDiaTransparency FTransparency = 0;
    std::unique_ptr<TDiaGradient> FGradient;
};

class TLineSeries : public TCustomSeries {
public:
    explicit TLineSeries(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    void Assign(TPersistent* Source) override;
    void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void SetSubGallery(Integer Index) override;
};

class THorizLineSeries : public TLineSeries {
public:
    explicit THorizLineSeries(TComponent* AOwner);
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    Integer CalcMarkLength() override { return MaxMarkWidth(); }
};

class TPointSeries : public TCustomSeries {
public:
    explicit TPointSeries(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TSeriesPointerEditor"; }
    void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) override;
    void SetColorEachPoint(bool Value) override;
    void SetSubGallery(Integer Index) override;
    TDiaTransparency GetTransparency() override { return Pointer()->Transparency(); }
    void SetTransparency(TDiaTransparency Value) override { Pointer()->SetTransparency(Value); }
    void PrepareForGallery(bool IsEnabled) override;
    static bool CanDoExtra() { return true; }

private:
    void SetFixed();
};

class TAreaSeries : public TCustomSeries {
public:
    explicit TAreaSeries(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TAreaSeriesEditor"; }
    void CalcZOrder() override;
    void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void SetSubGallery(Integer Index) override;
    double MaxXValue() override;
    double MaxYValue() override;
    double MinXValue() override;
    double MinYValue() override;
    bool DrawSeriesForward(Integer ValueIndex) override;
    bool SameClassOrigin(TChartSeries* Series) override;
    Integer GetOriginPos(Integer ValueIndex) override;
    void PrepareForGallery(bool IsEnabled) override;
    void GalleryChanged3D(bool Value);
    // Gradient from the series colour to the chart's first default colour.
    void SetGalleryFormat();

    TMultiArea MultiArea() const;
    void SetMultiArea(TMultiArea Value);
    double YOrigin() const { return FYOrigin; }
    void SetYOrigin(double Value) { Change(FYOrigin, Value); }
    Integer StackGroup() const { return FStackGroup; }
    void SetStackGroup(Integer Value) { Change(FStackGroup, Value); }
    bool UseYOrigin() const { return FUseYOrigin; }
    void SetUseYOrigin(bool Value) { Change(FUseYOrigin, Value); }

private:
    double FYOrigin = 0;
    Integer FStackGroup = 0;
    bool FUseYOrigin = false;
};

class THorizAreaSeries : public TAreaSeries {
public:
    explicit THorizAreaSeries(TComponent* AOwner);
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    Integer NumSampleValues() override { return 10; }
};

// The pointer drawn flat in the middle of a legend symbol's rectangle.
void DiaPointerDrawLegend(TSeriesPointer* Pointer, TColor Color, const TRect& Rect, bool DrawPen,
                          TSeriesPointerStyle Style);
