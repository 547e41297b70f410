// The chart's drawing: laying out axes and series, then walls, axes, series with their
// marks, titles and legend in a fixed order with the tools and events between them; and
// printing its pages.
#include <algorithm>

#include "charts/DiaAxisPanel.h"
#include "platform/rtl/ScopeExit.h"

// Draws the chart into a rectangle and prints its pages. DrawChart settles the layout before
// painting the plot: LayOutAxes takes the axes' room out of ChartRect, ApplyAxisMargins hands the
// series' margins to the axes, and the projection is set from the result. Painting then runs
// through DrawAxes and DrawAllSeries, which gives each active series to DrawSeries, and from there
// to DrawSameZOrder when several share a depth slot. FSeriesClipped links ClipSeries and
// UnClipSeries, so a clip is undone once. Drawing runs with AllowRepaint off.
void TCustomAxisPanel::InternalDraw(const TRect& UserRectangle) {
    // The old value is restored rather than true, so a nested call does not switch repainting on
    // too early, even after an exception.
    const bool oldRepaint = AllowRepaint;
    AllowRepaint = false;
    TScopeExit restoreAllowRepaint([&] { AllowRepaint = oldRepaint; });
    DrawChart(UserRectangle);
}

void TCustomAxisPanel::DrawChart(const TRect& Rect) {
    TCanvas3D* canvas = Canvas();
    const bool fullRotation = canvas->SupportsFullRotation();
    CalcInvertedRotation();
    // Without full rotation the background and first titles are painted before the layout.
    // Otherwise they wait until the projection is set.
    if (!fullRotation) PanelPaint(Rect);
    BroadcastToolEvent(cteBeforeDraw);
    DoOnBeforeDrawChart();
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) GetSeries(t)->DoBeforeDrawChart();
    if (!fullRotation) DrawTitlesAndLegend(true);
    CalcSeriesZOrders();
    CalcWallsRect();
    // Kept because LayOutAxes shrinks ChartRect, and the background of a fully rotating canvas is
    // painted with the size from before.
    const TRect wallsRect = ChartRect;
    LayOutAxes();
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) GetSeries(t)->CalcDepthPositions();
    ApplyAxisMargins();
    canvas->Projection(Width3D, ChartBounds, ChartRect);
    if (fullRotation) {
        const TRect saved = ChartRect;
        ChartRect = wallsRect;
        PanelPaint(Rect);
        DrawTitlesAndLegend(true);
        ChartRect = saved;
    }
    DrawWalls();
    // Axes go under or over the series depending on FAxisBehind; in both cases the tools get their
    // event just before.
    if (FAxisBehind) {
        BroadcastToolEvent(cteBeforeDrawAxes);
        DrawAxes();
    }
    BroadcastToolEvent(cteBeforeDrawSeries);
    DoOnBeforeDrawSeries();
    DrawAllSeries();
    BroadcastToolEvent(cteAfterDrawSeries);
    if (!FAxisBehind) {
        BroadcastToolEvent(cteBeforeDrawAxes);
        DrawAxes();
    }
    DrawTitlesAndLegend(false);
    if (Zoom()->Active) DrawZoomRectangle();
    BroadcastToolEvent(cteAfterDraw);
    // The canvas is reset after the tools have drawn, so OnAfterDraw starts from a clean state.
    canvas->ResetState();
    DoOnAfterDraw();
}

// ---- layout

void TCustomAxisPanel::LayOutAxes() {
    // Visibility and range are settled for all axes first, because the label sizes measured below
    // depend on the range.
    for (Integer t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* axis = FAxes->Get(t);
        axis->IsVisible = CalcIsAxisVisible(axis);
        axis->AdjustMaxMin();
    }
    for (Integer t = 0; t < FAxes->Count(); ++t) FAxes->Get(t)->InternalCalcPositions();
    TRect room = ChartRect;
    for (Integer t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* axis = FAxes->Get(t);
        if (!axis->IsVisible) continue;
        TRect copy = room;
        // Each axis works on what the earlier ones left. In a room from 0 to 400, a left axis
        // needing 40 leaves 40 to 400, and a right axis needing 30 then leaves 40 to 370. Axes
        // from the sixth on get positions but take no room.
        axis->CalcRect(copy, t < 5);
        TRect common;
        // If the axis left no usable rectangle, the room stays as it was.
        if (IntersectRect(common, copy, room)) room = common;
    }
    // A rectangle set by the user is kept, although the axes were still measured.
    if (!CustomChartRect) ChartRect = room;
    ReCalcWidthHeight();
    // Repeated because ChartRect may have changed since the first pass.
    for (Integer t = 0; t < FAxes->Count(); ++t) FAxes->Get(t)->InternalCalcPositions();
}

void TCustomAxisPanel::ApplyAxisMargins() {
    for (Integer a = 0; a < FAxes->Count(); ++a) {
        TChartAxis* axis = FAxes->Get(a);
        TRect m{0, 0, 0, 0};
        for (Integer t = 0; t < SeriesCount(); ++t) {
            TChartSeries* series = GetSeries(t);
            if (!series->Active() || !series->AssociatedToAxis(axis)) continue;
            Integer first = 0, second = 0;
            if (axis->Horizontal()) {
                series->CalcHorizMargins(first, second);
                // Margins apply only to an automatic end, so a fixed minimum or maximum is not
                // moved. The largest margin wins: series asking for 6 and 10 give 10, not 16.
                if (axis->AutomaticMinimum()) m.Left = std::max(m.Left, first);
                if (axis->AutomaticMaximum()) m.Right = std::max(m.Right, second);
            } else {
                series->CalcVerticalMargins(first, second);
                if (axis->AutomaticMaximum()) m.Top = std::max(m.Top, first);
                if (axis->AutomaticMinimum()) m.Bottom = std::max(m.Bottom, second);
            }
        }
        const bool offsets = axis->MinimumOffset() != 0 || axis->MaximumOffset() != 0;
        if (offsets) {
            if (axis->Horizontal()) {
                m.Left += axis->MinimumOffset();
                m.Right += axis->MaximumOffset();
                if (axis->Inverted()) std::swap(m.Left, m.Right);
            } else {
                m.Bottom += axis->MinimumOffset();
                m.Top += axis->MaximumOffset();
                if (axis->Inverted()) std::swap(m.Top, m.Bottom);
            }
        }
        axis->AdjustMaxMinRect(m);
        axis->CalcRoundScales();
        // The title is placed again once the scales are final, since new values can change the
        // label width.
        if (offsets && axis->Labels()) axis->PosTitle = axis->InflateAxisPos(axis->PosLabels, axis->SizeLabels());
    }
}

// ---- axes

void TCustomAxisPanel::DrawAxes() {
    if (!FAxisVisible) return;
    Canvas()->BeginEntity("axes");
    DoOnBeforeDrawAxes();
    for (Integer t = 0; t < FAxes->Count(); ++t) {
        TChartAxis* axis = FAxes->Get(t);
        if (!axis->IsVisible) continue;
        // The bottom axis is left out of this pass when the back wall is drawn later.
        if (axis == FBottomAxis && DrawBackWallAfter(0)) continue;
        axis->Draw(true);
    }
    Canvas()->EndEntity();
}

// ---- series

void TCustomAxisPanel::ClipSeries() {
    FSeriesClipped = false;
    if (!CanClip()) return;
    // One pixel more above and below keeps lines lying on the edge from being cut: 20 to 200
    // becomes 19 to 201.
    const TRect r{ChartRect.Left, ChartRect.Top - 1, ChartRect.Right, ChartRect.Bottom + 1};
    Canvas()->ClipCube(r, 0, Width3D);
    FSeriesClipped = true;
}

void TCustomAxisPanel::UnClipSeries() {
    // Makes a call without an active clip do nothing, which DrawSeries relies on when it did not
    // clip.
    if (!FSeriesClipped) return;
    Canvas()->UnClipRectangle();
    FSeriesClipped = false;
}

void TCustomAxisPanel::DrawSeriesMarks(TChartSeries* Series) {
    if (Series->Count() == 0 || !Series->Marks()->Visible()) return;
    const bool clip = Series->Marks()->Clip();
    if (clip) ClipSeries();
    TScopeExit unClipSeries([&] { if (clip) UnClipSeries(); });
    Series->DrawMarks();
}

void TCustomAxisPanel::DrawAllSeries() {
    // Two reversals cancel out, so the order turns only when exactly one condition holds. Three
    // series are then drawn as 2, 1, 0.
    const bool backwards = FDepthAxis->Inverted() != DrawBackWallAfter(Width3D);
    const Integer count = SeriesCount();
    for (Integer n = 0; n < count; ++n) {
        TChartSeries* series = GetSeries(backwards ? count - 1 - n : n);
        if (series->Active()) DrawSeries(series);
    }
}

void TCustomAxisPanel::DrawSeries(TChartSeries* Series) {
    if (View3D() && Series->MoreSameZOrder()) {
        // The first series of a shared slot draws the whole slot; the others return without
        // drawing, or they would appear twice.
        if (Series->FirstInZOrder()) DrawSameZOrder(Series);
        return;
    }
    Series->CalcFirstLastVisibleIndex();
    // No point is in view, so the before and after events are skipped as well.
    if (Series->FirstValueIndex() == -1) return;
    TCanvas3D* canvas = Canvas();
    canvas->BeginEntity(SeriesNameOrIndex(Series));
    Series->DoBeforeDrawValues();
    const bool clip = Series->UseAxis() && FClipPoints;
    if (clip) ClipSeries();
    {
        // The clip ends with this block, before the marks, which decide on their own clipping.
        TScopeExit unClipSeries([&] { UnClipSeries(); });
        Series->DrawAllValues();
    }
    DrawSeriesMarks(Series);
    Series->DoAfterDrawValues();
    canvas->EndEntity();
}

void TCustomAxisPanel::DrawSameZOrder(TChartSeries* Series) {
    const Integer from = FSeriesList->IndexOf(Series);
    const Integer z = Series->GetZOrder();
    auto sameSlot = [z](TChartSeries* Other) { return Other->Active() && Other->GetZOrder() == z; };
    std::vector<TChartSeries*> taking;
    Integer first = -1, last = -1;
    for (Integer t = from; t < SeriesCount(); ++t) {
        TChartSeries* other = GetSeries(t);
        if (!sameSlot(other)) continue;
        other->CalcFirstLastVisibleIndex();
        if (other->FirstValueIndex() == -1) continue;
        other->DoBeforeDrawValues();
        taking.push_back(other);
        first = std::max(first, other->FirstValueIndex());
        last = std::max(last, other->LastValueIndex());
    }
    if (FClipPoints) ClipSeries();
    auto drawValue = [&](Integer V) {
        auto visit = [&](TChartSeries* Other) {
            if (sameSlot(Other) && Other->Count() > V) Other->DrawValue(V);
        };
        // Draws value V of each series in the slot before the next value, so A and B come out as
        // A0, B0, A1, B1. The leading series picks the direction; past its last value the order is
        // forward.
        if (V >= Series->Count() || Series->DrawSeriesForward(V)) {
            for (Integer t = from; t < SeriesCount(); ++t) visit(GetSeries(t));
        } else {
            for (Integer t = SeriesCount() - 1; t >= from; --t) visit(GetSeries(t));
        }
    };
    {
        TScopeExit unClipSeries([&] { UnClipSeries(); });
        // Without this test first and last would both be -1 and the loop would ask for value -1.
        if (!taking.empty()) {
            if (Series->DrawValuesForward()) {
                for (Integer v = first; v <= last; ++v) drawValue(v);
            } else {
                for (Integer v = last; v >= first; --v) drawValue(v);
            }
        }
    }
    // Marks wait until all values of the slot are drawn, so no later bar covers them.
    for (TChartSeries* other : taking) {
        DrawSeriesMarks(other);
        other->DoAfterDrawValues();
    }
}

// ---- printing

void TCustomAxisPanel::PrintPages(Integer FromPage, Integer ToPage) {
    TPrinter* printer = Printer();
    if (!Name().empty()) printer->SetTitle(Name());
    const Integer oldPage = FPages->Current();
    try {
        printer->BeginDoc();
        // Zero stands for the default: the last page here, the first page below.
        if (ToPage == 0) ToPage = FPages->Count();
        if (FromPage == 0) FromPage = 1;
        const TRect r = ChartPrintRect();
        {
            // The page shown before printing returns ahead of EndDoc, and also ahead of Abort when
            // a page fails.
            TScopeExit restorePage([&] { FPages->SetCurrent(oldPage); });
            for (Integer page = FromPage; page <= ToPage; ++page) {
                FPages->SetCurrent(page);
                PrintPartial(r);
                // Not called after the last page, which would add a blank sheet: pages 1 to 3 need
                // two breaks.
                if (page < ToPage) printer->NewPage();
            }
        }
        printer->EndDoc();
    } catch (...) {
        printer->Abort();
        // Closes the job if it is still open after the abort; the error then goes on to the
        // caller.
        if (printer->Printing()) printer->EndDoc();
        throw;
    }
}
