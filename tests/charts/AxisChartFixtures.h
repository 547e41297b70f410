#pragma once
// A chart with axes for tests: it supplies what the chart component would (no walls,
// titles or legend; optionally refusing colours other series use), lays its axes out over
// a fixed rectangle without drawing, and a series that records what it is asked to draw.
#include <string>
#include <vector>

#include "charts/DiaAxisPanel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/FormatSettings.h"

class TTestAxisChart : public TCustomAxisPanel {
public:
    explicit TTestAxisChart(TComponent* AOwner = nullptr) : TCustomAxisPanel(AOwner) {}

    // The depth of the series, and in an orthogonal 3-D view its room at right and top.
    void CalcWallsRect() override {
        CalcSize3DWalls();
        if (View3D() && View3DOptions()->Orthogonal()) {
            ChartRect.Right -= std::abs(Width3D);
            ChartRect.Top += std::abs(Height3D);
            ReCalcWidthHeight();
        }
    }
    Integer CalcWallSize(TChartAxis*) override { return 0; }
    void DrawTitlesAndLegend(bool) override {}
    void DrawWalls() override {}
    bool IsFreeSeriesColor(TColor Color, bool, TChartSeries* Series) override {
        if (!RefuseUsedColors) return true;
        for (Integer t = 0; t < SeriesCount(); ++t)
            if (GetSeries(t) != Series && GetSeries(t)->SeriesColor() == Color) return false;
        return true;
    }

    // The plotting rectangle (100, 50, 500, 250) unless told otherwise.
    void SetPlotRect(const TRect& R = TRect{100, 50, 500, 250}) {
        ChartRect = R;
        ReCalcWidthHeight();
    }
    // What a drawing does before the series draw: depth slots, axis ranges and positions.
    void LayOut() {
        CalcSeriesZOrders();
        CalcSize3DWalls();
        for (Integer t = 0; t < Axes()->Count(); ++t) {
            TChartAxis* axis = Axes()->Get(t);
            axis->IsVisible = CalcIsAxisVisible(axis);
            axis->InternalCalcPositions();
            axis->AdjustMaxMin();
        }
        for (Integer t = 0; t < SeriesCount(); ++t)
            if (GetSeries(t)->Active()) GetSeries(t)->CalcDepthPositions();
    }

    // Runs Content inside a drawing cycle, where the canvas measures text; what it draws
    // lands on Target when one is given.
    void DrawWith(std::function<void()> Content, TBitmap* Target = nullptr) {
        FContent = std::move(Content);
        TBitmap scratch;
        TBitmap* target = Target != nullptr ? Target : &scratch;
        target->SetSize(Width(), Height());
        Draw(target->Canvas(), TRect{0, 0, Width(), Height()});
        FContent = nullptr;
    }
    // The content of DrawWith, or the chart's own drawing.
    void InternalDraw(const TRect& R) override {
        if (FContent) FContent();
        else TCustomAxisPanel::InternalDraw(R);
    }
    using TCustomDiaPanel::Draw;

    bool RefuseUsedColors = false;

private:
    std::function<void()> FContent;
};

// Records the points it is asked to draw and the marks it is asked to draw.
class TRecordingSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    void DrawValue(Integer ValueIndex) override { Drawn.push_back(ValueIndex); }
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition*) override {
        Marked.push_back(ValueIndex);
        MarkTexts.push_back(Text);
    }
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override {
        Legends.push_back(ValueIndex);
        TChartSeries::DrawLegendShape(ValueIndex, Rect);
    }
    // The point "under the mouse" for every pixel.
    Integer Clicked(Integer, Integer) override { return HitIndex; }
    using TChartSeries::Clicked;
    Integer HitIndex = -1;
    std::vector<Integer> Drawn;
    std::vector<Integer> Legends;
    std::vector<Integer> Marked;
    std::vector<String> MarkTexts;
};

// Sets the Russian number and date profile for the test's duration.
struct TRussianProfile {
    TRussianProfile() { SetFormatSettings(RussianFormatSettings()); }
    TSavedFormatSettings Saved;
};
