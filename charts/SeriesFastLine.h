#pragma once
// The light-weight line series: one poly-line through the points in the line pen, points
// on an already drawn pixel skipped, optional stairs, a new point drawn on its own
// without repainting the chart, and the device-context pen recoloured in place of a new
// pen.
#include "charts/Series.h"

class TFastLineSeries : public TCustomLineSeries {
public:
    explicit TFastLineSeries(TComponent* AOwner);
    const TPropList& PublishedProperties() const override;

    // ---- overridden operations of the series base
    void Assign(TPersistent* Source) override;
    String GetEditorClass() override { return "TFastLineSeriesEditor"; }
    void SetPen(TChartPen* Value) override;
    void CalcHorizMargins(Integer& Left, Integer& Right) override;
    void CalcVerticalMargins(Integer& Top, Integer& Bottom) override;
    void CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) override;
    void DrawAllValues() override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void DrawValue(Integer ValueIndex) override;
    void NotifyNewValue(TChartSeries* Sender, Integer ValueIndex) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) override;
    void SetSeriesColor(TColor Color) override;
    void SetSubGallery(Integer Index) override;
    Integer Clicked(Integer X, Integer Y) override;
    using TChartSeries::Clicked;
    // The chart's automatic colour reaches the line pen too.
    void Added() override;

    // ---- operations of its own
    // The pixel position of point Index on the series' axes.
    void CalcPosition(Integer Index, Integer& X, Integer& Y);
    // The line pen, a clear brush and a transparent background.
    void PrepareCanvas();
    // A move to (X, Y), at the series' middle depth in 3-D.
    void DoMove(Integer X, Integer Y);

    // ---- properties
    bool AutoRepaint() const { return FAutoRepaint; }
    void SetAutoRepaint(bool Value) { FAutoRepaint = Value; }
    bool DrawAllPoints() const { return FDrawAllPoints; }
    void SetDrawAll(bool Value) { Change(FDrawAllPoints, Value); }
    void SetDrawAllPoints(bool Value) { SetDrawAll(Value); }
    bool IgnoreNulls() const { return FIgnoreNulls; }
    void SetIgnoreNulls(bool Value) { Change(FIgnoreNulls, Value); }
    bool InvertedStairs() const { return FInvertedStairs; }
    void SetInvertedStairs(bool Value) { Change(FInvertedStairs, Value); }
    bool Stairs() const { return FStairs; }
    void SetStairs(bool Value) { Change(FStairs, Value); }
    bool FastPen() const { return FFastPen; }
    // Takes effect only where the platform lets the device-context pen be recoloured.
    void SetFastPen(bool Value);

    // Where the last point handled was drawn.
    Integer LastPixelX() const { return FLastX; }
    Integer LastPixelY() const { return FLastY; }

private:
    // Whether point Index is drawn to (rather than moved to), by the null rules.
    bool DrawsTo(Integer Index);
    void LineTo(Integer X, Integer Y);
    // The margin a pen W pixels wide needs beyond the points.
    static Integer PenMargin(Integer W) { return W - (W - 2) / 2; }

    bool FAutoRepaint = true;
    bool FDrawAllPoints = true;
    bool FIgnoreNulls = true;
    bool FInvertedStairs = false;
    bool FStairs = false;
    bool FFastPen = false;
    HPEN FDCPen = nullptr;
    Integer FLastX = 0, FLastY = 0;
};
