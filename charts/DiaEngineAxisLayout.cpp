// The room an axis takes in the chart (line, ticks, labels and title), the widest label
// it may show, hit tests, and drawing an axis at a place of the caller's choosing.
#include <cmath>

#include "charts/DiaAxisPanel.h"
#include "platform/rtl/ScopeExit.h"

// ---- sizes

Integer TChartAxis::SizeTickAxis() {
    // The line takes its pen width plus one pixel, and nothing at all when the pen is hidden.
    Integer size = FAxisPen->Visible() ? FAxisPen->Width() + 1 : 0;
    if (FTicks->Visible()) size += FTickLength;
    // Minor ticks do not add to the room but set a lower limit for it. A pen of width 1 gives 2,
    // ticks of 4 bring that to 6, and minor ticks of 3 leave it at 6; with the ticks hidden the
    // result would be 3.
    if (FMinorTicks->Visible()) size = std::max(size, FMinorTickLength);
    return size;
}

// Gives the room a text takes at right angles to the axis. A nonzero FixedSize wins without
// measuring. Text running along the axis costs its height, text at another angle is charged its
// full width. An empty Text stands for the axis labels, which is how SizeLabels calls it, so
// CalcRect tests that the title has a caption before coming here.
Integer TChartAxis::InternalCalcSize(TDiaFont* AFont, Integer AAngle, Integer FixedSize, const String& Text) {
    if (FixedSize != 0) return FixedSize;
    TCanvas3D* canvas = FParentChart->Canvas();
    canvas->AssignFont(AFont);
    const bool across =
        FHorizontal ? (AAngle == 0 || AAngle == 180) : (AAngle == 90 || AAngle == 270);
    if (across) return canvas->FontHeight();
    return Text.empty() ? MaxLabelsWidth() : canvas->TextWidth(Text);
}

Integer TChartAxis::SizeLabels() {
    const Integer size = InternalCalcSize(LabelsFont(), FLabelsAngle, FLabelsSize, "");
    // Alternating labels stand in two rows, so a label size of 12 takes 24.
    return FLabelsAlternate ? 2 * size : size;
}

// Measures with the font already on the canvas, which InternalCalcSize assigns before it gets here
// through MaxLabelsWidth.
Integer TChartAxis::MaxValueLabelsWidth() {
    const double increment = CalcIncrement();
    double lo = WorkMinimum, hi = WorkMaximum;
    if (increment != 0 && ((IsDateTimeAxis && FExactDateTime) || FRoundFirstLabel)) {
        // Labels then stand on multiples of the increment, so the ends move to multiples too. With
        // an increment of 10, a range of 12 to 95 is measured from 90 down to 10.
        lo = std::trunc(WorkMinimum / increment) * increment;
        hi = std::trunc(WorkMaximum / increment) * increment;
    }
    // The chart's label event must not change what is measured.
    TAxisOnGetLabel saved = std::move(FParentChart->OnGetAxisLabel);
    // A moved-from handler may still hold something, so it is cleared explicitly.
    FParentChart->OnGetAxisLabel = nullptr;
    Integer widest = 0, lines = 0;
    auto measure = [&](double V) { widest = std::max(widest, FParentChart->MultiLineTextWidth(LabelValue(V), lines)); };
    {
        TScopeExit restoreOnGetAxisLabel([&] { FParentChart->OnGetAxisLabel = std::move(saved); });
        if (increment != 0) {
            double v = hi;
            // The cap of 5000 steps ends the loop when the increment is tiny against the range, or
            // so small that subtracting it no longer changes v.
            for (Integer n = 0; v >= lo && n < 5000; ++n, v -= increment) measure(v);
        } else {
            measure(hi);
            measure(lo);
        }
    }
    // One blank's width is added as spacing beside the widest label.
    return widest + FParentChart->Canvas()->TextWidth(" ");
}

Integer TChartAxis::MaxLabelsWidth() {
    TCustomAxisPanel* chart = FParentChart;
    // Items set by hand are measured one by one, each in its own font, and the label style plays
    // no part.
    if (!FItems->Auto()) {
        Integer widest = 0;
        for (Integer t = 0; t < FItems->Count(); ++t) {
            TAxisItem* item = FItems->Get(t);
            chart->Canvas()->AssignFont(item->Font());
            widest = std::max(widest, chart->Canvas()->TextWidth(item->Text()));
        }
        return widest;
    }
    switch (CalcLabelStyle()) {
    case talValue: return MaxValueLabelsWidth();
    case talMark: return chart->MaxMarkWidth();
    case talText: {
        if (!chart->OnGetAxisLabel) return chart->MaxTextWidth();
        Integer widest = 0, lines = 0;
        for (Integer s = 0; s < chart->SeriesCount(); ++s) {
            TChartSeries* series = chart->GetSeries(s);
            for (Integer t = 0; t < series->Count(); ++t) {
                String text = series->XLabel(t);
                // The handler gets a copy of the label and may replace it, so the text is measured
                // after the call. It receives no series and index -1.
                chart->OnGetAxisLabel(this, nullptr, -1, text);
                widest = std::max(widest, chart->MultiLineTextWidth(text, lines));
            }
        }
        return widest;
    }
    default: return 0;
    }
}

// Moves a position away from the chart by S. A bottom axis at 200 with S 14 gives 214, and a left
// axis at 40 gives 26.
Integer TChartAxis::InflateAxisPos(Integer P, Integer S) {
    const bool outwardsIsLess = FHorizontal ? FOtherSide : !FOtherSide;
    return outwardsIsLess ? P - S : P + S;
}

// Takes S off the side of R where the axis stands, so R gets smaller and what remains is for the
// axes and series still to be placed.
void TChartAxis::InflateAxisRect(TRect& R, Integer S) {
    if (FHorizontal) {
        if (FOtherSide) R.Top += S;
        else R.Bottom -= S;
    } else if (FOtherSide) {
        R.Right -= S;
    } else {
        R.Left += S;
    }
}

// ---- layout

void TChartAxis::CalcRect(TRect& R, bool InflateChartRect) {
    // Must be set before any label is sized, because MaxValueLabelsWidth reads it.
    IsDateTimeAxis = IsDateTime();
    if (!InflateChartRect) {
        // Without inflating, R stays as it is and the parts are stacked outwards from the line.
        // For a bottom axis at 200 with ticks of 5 and labels of 12, the labels go to 205 and the
        // title to 217.
        PosAxis = ApplyPosition(GetRectangleEdge(R), R);
        PosLabels = InflateAxisPos(PosAxis, SizeTickAxis());
        PosTitle = InflateAxisPos(PosLabels, SizeLabels());
        return;
    }
    if (IsDepthAxis) {
        PosTitle = FOtherSide ? R.Right : R.Left;
    } else if (FTitle->Visible() && !FTitle->Caption().empty()) {
        // With inflating, the work goes from the outer edge inwards: title, labels, then ticks and
        // wall. A bottom edge at 300 with a title of 14, labels of 12 and 5 for the rest puts the
        // title at 286, the labels at 274 and leaves the edge at 269.
        InflateAxisRect(R, InternalCalcSize(FTitle->Font(), FTitle->Angle(), FTitleSize, FTitle->Caption()));
        PosTitle = GetRectangleEdge(R);
    }
    if (Labels()) {
        InflateAxisRect(R, SizeLabels());
        PosLabels = GetRectangleEdge(R);
    }
    const Integer size = FParentChart->CalcWallSize(this) + SizeTickAxis();
    if (size > 0) InflateAxisRect(R, size);
    // Both positions are adjusted last, once R has its final size.
    PosTitle = ApplyPosition(PosTitle, R);
    PosLabels = ApplyPosition(PosLabels, R);
}

// ---- hit tests

TRect TChartAxis::AxisRect() {
    // StartPos can be the larger of the two, so they are sorted before they become rectangle
    // edges.
    const Integer lo = std::min(StartPos, EndPos), hi = std::max(StartPos, EndPos);
    Integer from = PosAxis, to = PosAxis;
    if (Labels()) {
        // The area spans from line to labels, with the click gap added on the side away from the
        // labels so that a click just beside the line counts.
        if (PosLabels < PosAxis) {
            from = PosLabels;
            to = PosAxis + DiaAxisClickGap;
        } else {
            from = PosAxis - DiaAxisClickGap;
            to = PosLabels;
        }
    }
    return FHorizontal ? TRect{lo, from, hi, to} : TRect{from, lo, to, hi};
}

bool TChartAxis::Clicked(Integer X, Integer Y) {
    if (FParentChart == nullptr || !IsVisible) return false;
    TRect r = AxisRect();
    if (FParentChart->View3D()) r = FParentChart->Canvas()->CalcRect3D(r, FOtherSide ? FParentChart->Width3D : 0);
    return PointInRect(r, X, Y);
}

// ---- drawing at a given place

void TChartAxis::CustomDrawStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible,
                                    Integer AStartPos, Integer AEndPos) {
    PosLabels = APosLabels;
    PosTitle = APosTitle;
    PosAxis = APosAxis;
    StartPos = AStartPos;
    EndPos = AEndPos;
    RecalcSizeCenter();
    // The grid's visibility is switched for this drawing only, without a repaint.
    auto setGrid = [this](bool Visible) {
        TNotifyEvent handler = std::move(FGrid->OnChange);
        FGrid->OnChange = nullptr;
        FGrid->SetVisible(Visible);
        FGrid->OnChange = std::move(handler);
    };
    const bool oldGrid = FGrid->Visible();
    // Set before the guard below is created; oldGrid was read first, so the guard puts back the
    // earlier state even if Draw throws.
    setGrid(GridVisible);
    TScopeExit restoreGrid([&] { setGrid(oldGrid); });
    Draw(false);
}

void TChartAxis::CustomDraw(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible) {
    // Brings StartPos and EndPos up to date, since they are passed on as the extent to draw.
    InternalCalcPositions();
    CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, StartPos, EndPos);
}

void TChartAxis::CustomDrawMinMaxStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible,
                                          double AMinimum, double AMaximum, double AIncrement, Integer AStartPos,
                                          Integer AEndPos) {
    const double oldMin = FMinimum, oldMax = FMaximum, oldIncrement = FIncrement;
    const bool oldAuto = FAutomatic, oldAutoMin = FAutomaticMinimum, oldAutoMax = FAutomaticMaximum;
    auto restore = [&] {
        FMinimum = oldMin;
        FMaximum = oldMax;
        FIncrement = oldIncrement;
        FAutomatic = oldAuto;
        FAutomaticMinimum = oldAutoMin;
        FAutomaticMaximum = oldAutoMax;
    };
    // The three flags go off together so that the given range counts as fixed while drawing.
    FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
    FMinimum = AMinimum;
    FMaximum = AMaximum;
    FIncrement = AIncrement;
    WorkMinimum = AMinimum;
    WorkMaximum = AMaximum;
    // Created before the drawing call, so range, increment and flags return even when drawing
    // throws.
    TScopeExit restoreOnExit([&] { restore(); });
    CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AStartPos, AEndPos);
}

void TChartAxis::CustomDrawMinMax(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible,
                                  double AMinimum, double AMaximum, double AIncrement) {
    InternalCalcPositions();
    CustomDrawMinMaxStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AMinimum, AMaximum, AIncrement, StartPos,
                             EndPos);
}
