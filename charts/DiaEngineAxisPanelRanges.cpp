// The chart with axes: which axes show, the value ranges automatic axes take, paging,
// the 3-D depth slots of series, and the two drawing helpers series and legend use.
#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"

// ---- axes

bool TCustomAxisPanel::CalcIsAxisVisible(TChartAxis* Axis) {
    // The chart-wide switch comes first. A depth axis then depends on the 3-D view alone, while
    // the others pass true as default so that a chart with no active series still shows its axes.
    if (!FAxisVisible || !Axis->Visible()) return false;
    if (Axis->IsDepthAxis) return View3D();
    return HasActiveSeries(Axis, true);
}

// Series are tried in order and the first decisive one settles the answer: an active series that
// uses no axes gives false even when a later one is associated with this axis.
bool TCustomAxisPanel::HasActiveSeries(TChartAxis* Axis, bool Default) {
    bool anyActive = false;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        if (!series->Active()) continue;
        anyActive = true;
        if (!series->UseAxis()) return false;
        if (series->AssociatedToAxis(Axis)) return true;
    }
    return anyActive ? false : Default;
}

namespace {

bool SeriesUsesAxisFor(TChartSeries* Series, TChartAxis* Axis, bool IsX) {
    if (IsX) return Series->HorizAxis() == aBothHorizAxis || Series->GetHorizAxis() == Axis;
    return Series->VertAxis() == aBothVertAxis || Series->GetVertAxis() == Axis;
}

} // namespace

// Done tells the caller whether to use the result; after false, InternalMinMax scans the series
// instead. The page ends are read by position, not compared, so they are its minimum and maximum
// when the values rise along the page.
double TCustomAxisPanel::PagedMinMax(TChartAxis* Axis, bool IsMin, bool IsX, bool& Done) {
    Done = false;
    TChartSeries* series = GetAxisSeriesMaxPoints(Axis);
    if (series == nullptr || series->Count() == 0) return 0;
    Integer first = 0, last = 0;
    series->CalcFirstLastPage(first, last);
    if (first < 0 || last < 0) return 0;
    Done = true;
    TChartValueList* list = IsX ? series->XValues() : series->YValues();
    if (IsMin) return list->Value(first);
    const double f = list->Value(first), l = list->Value(last);
    const Integer shown = last - first + 1;
    const Integer perPage = FPages->MaxPointsPerPage();
    // With 10 points per page and 4 shown from 0 to 3, the maximum becomes 0 + 3 * 10 / 4 = 7.5.
    // Equal ends leave no span to stretch, so the ratio of counts is added: one point at 5 gives 5
    // + 10 / 1 = 15.
    if (!FPages->ScaleLastPage() && shown < perPage) {
        // A short last page is drawn at the scale of a full one.
        if (l == f) return f + double(perPage) / shown;
        return f + (l - f) * perPage / shown;
    }
    return l;
}

double TCustomAxisPanel::InternalMinMax(TChartAxis* Axis, bool IsMin, bool IsX) {
    if (Axis->IsDepthAxis) {
        // Without value labels the axis counts depth slots: with MaxZOrder 2 it runs from -0.5 to
        // 2.5, so the slots centre on 0, 1 and 2. CalcSeriesZOrders has to set MaxZOrder first.
        if (Axis->CalcLabelStyle() != talValue) return IsMin ? -0.5 : MaxZOrder + 0.5;
        double result = 0;
        bool first = true;
        for (Integer t = 0; t < SeriesCount(); ++t) {
            TChartSeries* series = GetSeries(t);
            if (!series->Active()) continue;
            const double v = IsMin ? series->MinZValue() : series->MaxZValue();
            if (first || (IsMin ? v < result : v > result)) result = v;
            first = false;
        }
        return result;
    }
    TChartSeries* axisSeries = GetAxisSeries(Axis);
    // Paging cuts the axis the points run along: horizontal for a series with YMandatory, vertical
    // otherwise.
    const bool paged = axisSeries != nullptr ? IsX == axisSeries->YMandatory() : IsX;
    const Integer perPage = FPages->MaxPointsPerPage();
    if (paged && perPage > 0) {
        bool done = false;
        const double v = PagedMinMax(Axis, IsMin, IsX, done);
        if (done) return v;
    }
    // When the axis has no active series the inactive ones count too, so it still gets a range
    // from them.
    const bool anyActive = !NoActiveSeries(Axis);
    double result = 0;
    bool first = true;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        if ((!series->Active() && anyActive) || series->Count() == 0 || !SeriesUsesAxisFor(series, Axis, IsX))
            continue;
        double v;
        if (perPage > 0 && FPages->AutoScale()) {
            const Integer from = FPages->FirstValueIndex();
            // From index 20 with 10 per page and 25 values, to is min(30, 25) - 1 = 24. A series
            // of 15 values gives 14, below from, and is skipped.
            const Integer to = std::min(from + perPage, series->Count()) - 1;
            if (from > to) continue;
            TChartValueList* list = IsX ? series->XValues() : series->YValues();
            v = list->Value(from);
            for (Integer i = from + 1; i <= to; ++i)
                v = IsMin ? std::min(v, list->Value(i)) : std::max(v, list->Value(i));
        } else if (IsX) {
            v = IsMin ? series->MinXValue() : series->MaxXValue();
        } else {
            v = IsMin ? series->MinYValue() : series->MaxYValue();
        }
        // The flag, rather than a start at 0, keeps values of 5 to 9 from being stretched down to
        // 0.
        if (first || (IsMin ? v < result : v > result)) result = v;
        first = false;
    }
    return result;
}

// ---- paging

Integer TCustomAxisPanel::MaxPointsOfAxis(TChartAxis* Axis) const {
    Integer n = 0;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        if (series->Active() && series->AssociatedToAxis(Axis)) n = std::max(n, series->Count());
    }
    return n;
}

// The first series, active or not, decides which pair of axes is counted, and the fuller axis sets
// the number. With 10 per page, 25 points give 2 + 1 = 3 pages and 30 give 3.
Integer TChartPage::Count() const {
    if (FMaxPointsPerPage <= 0 || FChart->SeriesCount() == 0) return 1;
    const bool yMandatory = FChart->GetSeries(0)->YMandatory();
    TChartAxis* pair[2] = {yMandatory ? FChart->BottomAxis() : FChart->RightAxis(),
                           yMandatory ? FChart->TopAxis() : FChart->LeftAxis()};
    Integer pages = 1;
    for (TChartAxis* axis : pair) {
        const Integer n = FChart->MaxPointsOfAxis(axis);
        if (n <= 0) continue;
        pages = std::max(pages, n / FMaxPointsPerPage + (n % FMaxPointsPerPage != 0 ? 1 : 0));
    }
    return pages;
}

void TChartPage::SetCurrent(Integer Value) {
    // A chart being read has no series yet to count pages by: the page is kept as read.
    if (FChart->ComponentState().contains(csLoading)) {
        FCurrent = std::max(1, Value);
        return;
    }
    Value = std::max(1, std::min(Value, Count()));
    if (Value == FCurrent) return;
    // The page is stored before the event and the handler go out, so both find the new one.
    FChart->SetIntegerProperty(FCurrent, Value);
    TChartChangePage event;
    FChart->BroadcastDiaEvent(&event);
    if (FChart->OnPageChange) FChart->OnPageChange(this);
}

void TChartPage::SetPointsPerPage(Integer Value) {
    if (Value < 0) throw ChartException(DiaMsg_MaxPointsPerPage);
    FChart->SetIntegerProperty(FMaxPointsPerPage, Value);
    // Larger pages can leave the current one past the end: 100 points at 10 per page on page 8,
    // changed to 25 per page, fall back to page 4. A value of 0 turns paging off and leads back to
    // page 1.
    if (Count() < FCurrent) SetCurrent(Count());
    TChartChangePage event;
    FChart->BroadcastDiaEvent(&event);
}

void TChartPage::SetAutoScale(bool Value) { FChart->SetBooleanProperty(FAutoScale, Value); }

void TChartPage::SetScaleLastPage(bool Value) { FChart->SetBooleanProperty(FScaleLastPage, Value); }

void TChartPage::NextPage() {
    if (FMaxPointsPerPage > 0 && FCurrent < Count()) SetCurrent(FCurrent + 1);
}

void TChartPage::PreviousPage() {
    if (FMaxPointsPerPage > 0 && FCurrent > 1) SetCurrent(FCurrent - 1);
}

void TChartPage::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TChartPage*>(Source);
    if (other == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are copied past the setters, so the page is not held to Count() here and no page
    // event is sent.
    FAutoScale = other->FAutoScale;
    FCurrent = other->FCurrent;
    FMaxPointsPerPage = other->FMaxPointsPerPage;
    FScaleLastPage = other->FScaleLastPage;
}

// ---- 3-D

void TCustomAxisPanel::CalcSize3DWalls() {
    if (!View3D()) {
        SeriesWidth3D = SeriesHeight3D = Width3D = Height3D = 0;
        return;
    }
    // At 15 percent and a chart 400 wide, one slot is 400 * 0.015 = 6 pixels deep, or 12 when the
    // view is not orthogonal.
    double part = FChart3DPercent * 0.001;
    if (!View3DOptions()->Orthogonal()) part *= 2;
    SeriesWidth3D = Integer(Round(ChartWidth * part));
    const double ratio = View3DOptions()->CalcOrthoRatio();
    // A steep angle shortens the width so that the height does not outgrow the intended depth: 12
    // at ratio 2 becomes 6 wide and 12 high.
    if (ratio > 1) SeriesWidth3D = Integer(Round(SeriesWidth3D / ratio));
    SeriesHeight3D = Integer(Round(SeriesWidth3D * ratio));
    // MaxZOrder is the last slot's index, and can be -1 when no series is active, hence the floor
    // of one slot.
    const Integer slots = DepthPerSeries ? std::max(1, MaxZOrder + 1) : 1;
    Width3D = slots * SeriesWidth3D;
    Height3D = slots * SeriesHeight3D;
}

void TCustomAxisPanel::CalcInvertedRotation() {
    InvertedRotation = false;
    if (!View3D()) return;
    if (!View3DOptions()->Orthogonal()) InvertedRotation = View3DOptions()->Rotation() <= 179;
    else InvertedRotation = View3DOptions()->OrthoAngle() > 90;
}

void TCustomAxisPanel::CalcSeriesZOrders() {
    const bool slots = DepthPerSeries && View3D();
    MaxZOrder = 0;
    if (slots) {
        MaxZOrder = -1;
        for (Integer t = 0; t < SeriesCount(); ++t)
            if (GetSeries(t)->Active()) GetSeries(t)->CalcZOrder();
    }
    if (FDepthAxis->Inverted()) return;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        // The order is reversed in a second pass because MaxZOrder is final only after the first:
        // with 2 as the last slot, 0, 1, 2 become 2, 1, 0. An inverted depth axis returns before
        // this.
        if (series->Active()) series->SetActualZOrder(slots ? MaxZOrder - series->GetZOrder() : 0);
    }
}

// ---- drawing helpers

bool TCustomAxisPanel::DrawBackWallAfter(Integer Z) {
    if (Canvas()->SupportsFullRotation()) return false;
    TFourPoints corners{};
    Canvas()->FourPointsFromRect(ChartRect, Z, corners);
    return !DiaCull(corners.data());
}

void TCustomAxisPanel::DrawLegendShape(const TRect& Rect) {
    TCanvas3D* canvas = Canvas();
    canvas->DoRectangle(Rect);
    // A symbol in the legend's own colour would vanish into it, so its outline is drawn again
    // without fill, in white for a black one. Pen and brush are shared with later drawing and are
    // put back.
    if (canvas->Brush()->Color() != LegendColor) return;
    const TColor oldPen = canvas->Pen()->Color();
    const TBrushStyle oldStyle = canvas->Brush()->Style();
    if (canvas->Brush()->Color() == clBlack) canvas->Pen()->SetColor(TColor(0xFFFFFF));
    canvas->Brush()->SetStyle(bsClear);
    canvas->DoRectangle(Rect);
    canvas->Brush()->SetStyle(oldStyle);
    canvas->Pen()->SetColor(oldPen);
}
