// The series' drawing half: the axes it is drawn on, values to pixels, its visible range
// and page, its drawing order and depth band, and mouse tracking.
#include "charts/DiaAxisPanel.h"

// ---- axes

void TChartSeries::RecalcGetAxis() {
    // Both cached axes are cleared first, so a series without a chart ends up with null axes and
    // the position methods below answer 0.
    FGetHorizAxis = nullptr;
    FGetVertAxis = nullptr;
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    FGetHorizAxis = chart->BottomAxis();
    // A custom choice with no axis set keeps the bottom axis assigned just above, and so does
    // aBothHorizAxis.
    if (FHorizAxis == aTopAxis) FGetHorizAxis = chart->TopAxis();
    else if (FHorizAxis == aCustomHorizAxis && FCustomHorizAxis != nullptr) FGetHorizAxis = FCustomHorizAxis;
    FGetVertAxis = chart->LeftAxis();
    if (FVertAxis == aRightAxis) FGetVertAxis = chart->RightAxis();
    else if (FVertAxis == aCustomVertAxis && FCustomVertAxis != nullptr) FGetVertAxis = FCustomVertAxis;
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* Value) {
    FCustomHorizAxis = Value;
    // The axis kind has to change before RecalcGetAxis, which picks the cached axis from it. Null
    // puts the series back on the bottom axis.
    FHorizAxis = Value != nullptr ? aCustomHorizAxis : aBottomAxis;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* Value) {
    FCustomVertAxis = Value;
    FVertAxis = Value != nullptr ? aCustomVertAxis : aLeftAxis;
    RecalcGetAxis();
    Repaint();
}

bool TChartSeries::AssociatedToAxis(TChartAxis* Axis) {
    if (!UseAxis()) return false;
    // A series set to both sides matches whichever horizontal axis is passed in; otherwise only
    // the axis cached by RecalcGetAxis counts.
    if (Axis->Horizontal()) return FHorizAxis == aBothHorizAxis || Axis == FGetHorizAxis;
    return FVertAxis == aBothVertAxis || Axis == FGetVertAxis;
}

TChartValueList* TChartSeries::ValueListOfAxis(TChartAxis* Axis) {
    if (!AssociatedToAxis(Axis)) return nullptr;
    return Axis->Horizontal() ? FXValues : FYValues;
}

// ---- positions

Integer TChartSeries::CalcXPosValue(double Value) {
    return FGetHorizAxis != nullptr ? FGetHorizAxis->CalcXPosValue(Value) : 0;
}

Integer TChartSeries::CalcYPosValue(double Value) {
    return FGetVertAxis != nullptr ? FGetVertAxis->CalcYPosValue(Value) : 0;
}

Integer TChartSeries::CalcXPos(Integer ValueIndex) { return CalcXPosValue(GetxValue(ValueIndex)); }

Integer TChartSeries::CalcYPos(Integer ValueIndex) { return CalcYPosValue(GetyValue(ValueIndex)); }

Integer TChartSeries::CalcXSizeValue(double Value) {
    return FGetHorizAxis != nullptr ? FGetHorizAxis->CalcSizeValue(Value) : 0;
}

Integer TChartSeries::CalcYSizeValue(double Value) {
    return FGetVertAxis != nullptr ? FGetVertAxis->CalcSizeValue(Value) : 0;
}

double TChartSeries::XScreenToValue(Integer ScreenPos) {
    return FGetHorizAxis != nullptr ? FGetHorizAxis->CalcPosPoint(ScreenPos) : 0;
}

double TChartSeries::YScreenToValue(Integer ScreenPos) {
    return FGetVertAxis != nullptr ? FGetVertAxis->CalcPosPoint(ScreenPos) : 0;
}

String TChartSeries::XValueToText(double Value) {
    // The text follows the axis labels when there is an axis and falls back to the series' own
    // FValueFormat when there is none.
    return FGetHorizAxis != nullptr ? FGetHorizAxis->LabelValue(Value) : FormatFloat(FValueFormat, Value);
}

String TChartSeries::YValueToText(double Value) {
    return FGetVertAxis != nullptr ? FGetVertAxis->LabelValue(Value) : FormatFloat(FValueFormat, Value);
}

// Without a chart X and Y keep whatever they held, so a caller that reads them afterwards must set
// them first.
void TChartSeries::GetCursorValues(double& X, double& Y) {
    if (FParentChart == nullptr) return;
    const TPoint p = FParentChart->GetCursorPos();
    X = XScreenToValue(p.X);
    Y = YScreenToValue(p.Y);
}

Integer TChartSeries::GetCursorValueIndex() {
    if (FParentChart == nullptr) return -1;
    return Clicked(FParentChart->GetCursorPos());
}

bool TChartSeries::IsPointInChartRect(Integer ValueIndex) {
    if (FParentChart == nullptr) return false;
    return PtInRect(FParentChart->ChartRect, TPoint{CalcXPos(ValueIndex), CalcYPos(ValueIndex)});
}

// ---- visible range and paging

double TChartSeries::VisibleEdgeValue(bool Start) {
    // The scanned axis is the one the non-mandatory values lie on: horizontal when Y is mandatory,
    // vertical otherwise. Neither it nor the chart is tested here, so the caller must have both.
    TChartAxis* axis = FYMandatory ? FGetHorizAxis : FGetVertAxis;
    const TRect& r = FParentChart->ChartRect;
    const bool offsets = axis->MinimumOffset() != 0 || axis->MaximumOffset() != 0;
    Integer pixel;
    if (FYMandatory) {
        if (Start) pixel = (axis->Inverted() ? r.Right : r.Left) + (offsets ? axis->MinimumOffset() : 0);
        else pixel = (axis->Inverted() ? r.Left : r.Right) - (offsets ? axis->MaximumOffset() : 0);
    } else {
        if (Start) pixel = (axis->Inverted() ? r.Top : r.Bottom) - (offsets ? axis->MaximumOffset() : 0);
        else pixel = (axis->Inverted() ? r.Bottom : r.Top) + (offsets ? axis->MinimumOffset() : 0);
    }
    return axis->CalcPosPoint(pixel);
}

// Finds the index range whose non-mandatory values fall between the two edges of the chart
// rectangle. Both indexes stay -1 when there are no points or when every point lies before the
// start edge.
void TChartSeries::CalcFirstLastVisibleIndex() {
    FFirstVisibleIndex = -1;
    FLastVisibleIndex = -1;
    if (Count() < 1) return;
    const Integer last = Count() - 1;
    TChartAxis* axis = FYMandatory ? FGetHorizAxis : FGetVertAxis;
    // The scan below relies on sorted values, so an unordered list, a series that does not limit
    // its points or a missing axis makes all points count as visible.
    if (!FCalcVisiblePoints || FNotMandatory->Order() == loNone || axis == nullptr) {
        FFirstVisibleIndex = 0;
        FLastVisibleIndex = last;
        return;
    }
    const TChartValueList* list = FNotMandatory;
    const double startValue = VisibleEdgeValue(true);
    Integer first = 0;
    if (!(list->Value(0) > startValue)) {
        while (first <= last && list->Value(first) < startValue) ++first;
        if (first > last) first = -1;
    }
    FFirstVisibleIndex = first;
    if (first < 0) return;
    const double endValue = VisibleEdgeValue(false);
    if (!(list->Value(last) > endValue)) {
        FLastVisibleIndex = last;
        return;
    }
    // The scan stops on the first point at or past the end edge. With values 0 to 9 and edges 2.5
    // and 6.5, first is 3 and index stops at 7, which keeps the line that leaves the chart on its
    // right.
    Integer index = first;
    while (index < last && list->Value(index) < endValue) ++index;
    // A series that draws no lines between points has no use for the point past the edge, so 7
    // goes back to 6 in the same example.
    if (!FDrawBetweenPoints)
        while (index > 0 && list->Value(index) > endValue) --index;
    FLastVisibleIndex = index;
}

// Extends a range found by CalcFirstLastVisibleIndex to neighbours that still lie inside the chart
// rectangle, then to neighbours sharing the value at either end, so a run of equal values is not
// cut in half.
void TChartSeries::WidenVisibleRange() {
    if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0) return;
    const Integer last = Count() - 1;
    const TChartValueList* list = FNotMandatory;
    while (FLastVisibleIndex < last && IsPointInChartRect(FLastVisibleIndex + 1)) ++FLastVisibleIndex;
    while (FLastVisibleIndex < last && list->Value(FLastVisibleIndex + 1) == list->Value(FLastVisibleIndex))
        ++FLastVisibleIndex;
    while (FFirstVisibleIndex > 0 && IsPointInChartRect(FFirstVisibleIndex - 1)) --FFirstVisibleIndex;
    while (FFirstVisibleIndex > 0 && list->Value(FFirstVisibleIndex - 1) == list->Value(FFirstVisibleIndex))
        --FFirstVisibleIndex;
}

// Adds up the origins of the stacked series that have the same sign as this point. With an own
// value of 5 and earlier origins 3, -2 and 4 the sum is 7; with an own value of -1 it is -2. An
// own value of 0 goes with the positives.
double TChartSeries::StackedOriginSum(Integer ValueIndex, bool SumAll,
                                      const std::function<bool(TChartSeries*)>& StacksWith) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return 0;
    const double own = MandatoryValueList()->Value(ValueIndex);
    double sum = 0;
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* s = chart->GetSeries(t);
        // Unless SumAll is set, only series placed before this one in the chart contribute, so the
        // series order decides what a point stands on.
        if (!SumAll && s == this) break;
        // Series with fewer points have nothing at this index and are passed over before their
        // origin is read.
        if (!s->Active() || !StacksWith(s) || s->Count() <= ValueIndex) continue;
        const double O = s->GetOriginValue(ValueIndex);
        if ((own >= 0 && O > 0) || (own < 0 && O < 0)) sum += O;
    }
    return sum;
}

Integer TChartSeries::VisibleCount() const {
    if (FFirstVisibleIndex == -1 || FLastVisibleIndex == -1) return 0;
    return FLastVisibleIndex - FFirstVisibleIndex + 1;
}

// When values are drawn backwards the point drawn first is the last visible one, so the two ends
// trade places.
Integer TChartSeries::FirstDisplayedIndex() { return DrawValuesForward() ? FFirstVisibleIndex : FLastVisibleIndex; }

Integer TChartSeries::LastDisplayedIndex() { return DrawValuesForward() ? FLastVisibleIndex : FFirstVisibleIndex; }

void TChartSeries::CalcFirstLastPage(Integer& First, Integer& Last) {
    const Integer count = Count();
    if (count == 0) {
        First = Last = -1;
        return;
    }
    TCustomAxisPanel* chart = Chart();
    const Integer perPage = chart != nullptr ? chart->Pages()->MaxPointsPerPage() : 0;
    if (perPage <= 0) {
        First = 0;
        Last = count - 1;
        return;
    }
    const Integer page = chart->Pages()->Current();
    // Pages count from 1: with 4 points per page, page 2 covers points 4 to 7.
    First = perPage == 1 ? page - 1 : perPage * (page - 1);
    if (First >= count) First = perPage * std::max(0, count / perPage - 1);
    Last = First + perPage - 1;
    // A short final page ends at the last point. With 10 points, 4 per page and page 3, First is 8
    // and Last becomes 10 % 4 + 8 - 1 = 9.
    if (Last >= count) Last = count % perPage + First - 1;
}

// ---- drawing order

void TChartSeries::DrawAllValues() {
    TCanvas3D* canvas = FParentChart != nullptr ? FParentChart->Canvas() : nullptr;
    // From here on a non-null canvas means that it names entities; only then is each point wrapped
    // in an entity called after its index.
    if (canvas != nullptr && !canvas->NamesEntities()) canvas = nullptr;
    auto draw = [this, canvas](Integer t) {
        if (canvas != nullptr) canvas->BeginEntity(IntToStr(t));
        DrawValue(t);
        if (canvas != nullptr) canvas->EndEntity();
    };
    if (DrawValuesForward()) {
        for (Integer t = FFirstVisibleIndex; t <= FLastVisibleIndex; ++t) draw(t);
    } else {
        for (Integer t = FLastVisibleIndex; t >= FFirstVisibleIndex; --t) draw(t);
    }
}

bool TChartSeries::DrawValuesForward() {
    if (!FYMandatory) return FGetVertAxis == nullptr || !FGetVertAxis->Inverted();
    const bool inverted = FGetHorizAxis != nullptr && FGetHorizAxis->Inverted();
    TCustomAxisPanel* chart = Chart();
    // Inverted rotation reverses the rule, so a normal axis is then drawn backwards and an
    // inverted one forwards.
    if (chart != nullptr && chart->InvertedRotation) return inverted;
    return !inverted;
}

bool TChartSeries::DrawSeriesForward(Integer) {
    TCustomAxisPanel* chart = Chart();
    return chart == nullptr || !chart->InvertedRotation;
}

void TChartSeries::BroadcastEvent(Integer Event) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    for (Integer t = 0; t < chart->Tools()->Count(); ++t) {
        auto* tool = dynamic_cast<TDiaCustomToolSeries*>(chart->Tools()->Get(t));
        if (tool != nullptr && tool->Active() && tool->Series() == this) tool->SeriesEvent(TChartToolEvent(Event));
    }
}

void TChartSeries::DoBeforeDrawValues() {
    // Tools attached to this series hear of the event before the user's handler, here and after
    // drawing alike.
    BroadcastEvent(cteBeforeDrawSeries);
    if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::DoAfterDrawValues() {
    BroadcastEvent(cteAfterDrawSeries);
    if (AfterDrawValues) AfterDrawValues(this);
}

// ---- depth

void TChartSeries::CalcZOrder() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    if (FZOrder == -1) {
        // Automatic series each take the next free depth place in 3D, while in 2D they all share
        // place 0.
        if (chart->View3D()) FActualZOrder = ++chart->MaxZOrder;
        else FActualZOrder = 0;
    } else {
        // A fixed order only raises the chart's maximum. If it is 4, the next automatic series
        // gets 5 in 3D.
        chart->MaxZOrder = std::max(chart->MaxZOrder, GetZOrder());
    }
}

void TChartSeries::CalcDepthPositions() {
    TCustomAxisPanel* chart = Chart();
    const Integer slot = chart != nullptr ? chart->SeriesWidth3D : 0;
    // This needs the order set by CalcZOrder. With a slot of 20, order 2 and automatic depth, the
    // band runs from 40 to 60 and the marks sit at 50.
    FStartZ = slot * FActualZOrder;
    FEndZ = FStartZ + (FDepth == -1 ? slot : FDepth);
    FMiddleZ = (FStartZ + FEndZ) / 2;
    FMarks->SetZPosition(FMiddleZ);
}

bool TChartSeries::MoreSameZOrder() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr || !chart->DepthPerSeries) return false;
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* other = chart->GetSeries(t);
        if (other != this && other->Active() && !other->FHasZValues && other->GetZOrder() == GetZOrder()) return true;
    }
    return false;
}

bool TChartSeries::FirstInZOrder() {
    if (!FActive) return false;
    TCustomAxisPanel* chart = Chart();
    for (Integer t = 0; chart != nullptr && t < chart->SeriesCount(); ++t) {
        TChartSeries* other = chart->GetSeries(t);
        // Only series ahead of this one are compared, so of several active series with the same
        // order just the first gets true.
        if (other == this) break;
        if (other->Active() && other->GetZOrder() == GetZOrder()) return false;
    }
    return true;
}

// ---- mouse

bool TChartSeries::CheckMouse(Integer X, Integer Y) {
    if (FCursor == 0 && !OnMouseEnter && !OnMouseLeave) return false;
    if (Clicked(X, Y) == -1) {
        if (FMouseInside) {
            // The flag changes before the handler runs, here and on entering, so a handler that
            // leads back to this method does not fire the event again.
            FMouseInside = false;
            if (OnMouseLeave) OnMouseLeave(this);
        }
        return false;
    }
    // The cursor is set on every call while the mouse is over the series, but OnMouseEnter runs
    // only on the way in.
    if (FCursor != 0 && FParentChart != nullptr) FParentChart->SetCursor(TCursor(FCursor));
    if (FMouseInside) return true;
    FMouseInside = true;
    if (OnMouseEnter) OnMouseEnter(this);
    return true;
}
