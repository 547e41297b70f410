#pragma once
// A chart component for legend tests: its legend drawn on its own inside a drawing
// cycle over a chosen chart rectangle, or the whole chart drawn; mouse presses by hand.
#include <functional>

#include "charts/Chart.h"
#include "tests/charts/ChartDrawFixtures.h"

class TLegendTestChart : public TCustomChart {
public:
    explicit TLegendTestChart(Integer W = 400, Integer H = 250) {
        SetWidth(W);
        SetHeight(H);
        SetView3D(false);
        SetColor(clWhite);
    }
    // Draws only the legend, with ChartRect = R first (the plotting rectangle before the
    // legend takes its room); what it draws lands on Target when one is given.
    void DrawLegendOnly(const TRect& R = TRect{10, 10, 390, 240}, TBitmap* Target = nullptr) {
        FContent = [this, R] {
            ChartRect = R;
            ReCalcWidthHeight();
            if (Legend()->ShouldDraw()) Legend()->DrawLegend();
        };
        TBitmap scratch;
        TBitmap* target = Target != nullptr ? Target : &scratch;
        target->SetSize(Width(), Height());
        Draw(target->Canvas(), TRect{0, 0, Width(), Height()});
        FContent = nullptr;
    }
    // Runs Content inside a drawing cycle, where the canvas measures text.
    void DrawWith(std::function<void()> Content) {
        FContent = std::move(Content);
        TBitmap scratch;
        scratch.SetSize(Width(), Height());
        Draw(scratch.Canvas(), TRect{0, 0, Width(), Height()});
        FContent = nullptr;
    }
    void InternalDraw(const TRect& R) override {
        if (FContent) FContent();
        else TCustomChart::InternalDraw(R);
    }
    void Press(Integer X, Integer Y) { MouseDown(mbLeft, TShiftState{}, X, Y); }
    using TCustomDiaPanel::Draw;

private:
    std::function<void()> FContent;
};

// A dot series titled Title in Colour with Count points, on Chart.
inline TDotSeries* AddTitledSeries(TCustomChart& Chart, const String& Title, TColor Colour, Integer Count = 3) {
    TDotSeries* s = AddDotSeries(Chart, Count);
    s->SetTitle(Title);
    s->SetSeriesColor(Colour);
    return s;
}
