// The chart component with axes: the legend it owns and draws, the legend's hooks and
// row texts, series colours, palettes by index, and legend clicks.
#include "charts/Chart.h"
#include "charts/DiaEngine.h"

TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
    FLegend = std::make_unique<TChartLegend>(this);
}

TCustomChart::~TCustomChart() = default;

void TCustomChart::CalcWallsRect() {
    CalcSize3DWalls();
    if (View3D() && View3DOptions()->Orthogonal() && !CustomChartRect) {
        ChartRect.Right -= std::abs(Width3D);
        ChartRect.Top += std::abs(Height3D);
        ReCalcWidthHeight();
    }
}

void TCustomChart::DrawTitlesAndLegend(bool BeforeSeries) {
    TCanvas3D* canvas = Canvas();
    canvas->FrontPlaneBegin();
    const bool draw = FLegend->ShouldDraw();
    if (BeforeSeries) {
        if (draw && !FLegend->CustomPosition()) FLegend->DrawLegend();
    } else if (draw && FLegend->CustomPosition()) {
        FLegend->DrawLegend();
    }
    canvas->FrontPlaneEnd();
}

void TCustomChart::DrawLegendShape(const TRect& Rect) {
    if (FLegend->Symbol()->Gradient()->Visible()) FLegend->Symbol()->Draw(Canvas()->Brush()->Color(), Rect);
    else TCustomAxisPanel::DrawLegendShape(Rect);
}

String TCustomChart::FormattedValueLegend(TChartSeries* Series, Integer ValueIndex) {
    if (Series == nullptr) return "";
    return FLegend->FormattedValue(Series, ValueIndex);
}

String TCustomChart::InternalFormattedLegend(TCustomChartLegend* ALegend, Integer Index) {
    String text = ALegend->FormattedLegend(Index);
    if (OnGetLegendText) OnGetLegendText(this, ALegend->EffectiveStyle, Index, text);
    return text;
}

bool TCustomChart::IsFreeSeriesColor(TColor Color, bool CheckBackground, TChartSeries* Series) {
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t) != Series && GetSeries(t)->SeriesColor() == Color) return false;
    return !(CheckBackground && Color == this->Color());
}

TChartSeries* TCustomChart::GetASeries() const {
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) return GetSeries(t);
    return nullptr;
}

void TCustomChart::SetColorPaletteIndex(Integer Value) {
    if (FColorPaletteIndex == Value) return;
    FColorPaletteIndex = Value;
    TColorPalettes::ApplyPalette(this, Value);
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomAxisPanel::MouseDown(Button, Shift, X, Y);
    if (CancelMouse || !FLegend->Visible()) return;
    const Integer index = FLegend->Clicked(X, Y);
    if (index == -1) return;
    bool handled = FLegend->DoMouseDown(X, Y, index);
    if (OnClickLegend) {
        CancelMouse = true;
        OnClickLegend(this, Button, Shift, X, Y);
        handled = CancelMouse;
    }
    (void)handled;
    CancelMouse = false;
}
