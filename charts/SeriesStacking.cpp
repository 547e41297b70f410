// What the chart and its axes ask of line, point and area series: stacked positions and
// origins, depth slots, the extremes the automatic axes cover, the visible range, the
// margins, and which point lies under the mouse.
#include "charts/DiaAxisPanel.h"
#include "charts/Series.h"
#include "charts/canvas/DiaHitTests.h"

#include <typeinfo>

// ---- stacking

bool TCustomSeries::SameClassOrigin(TChartSeries* Series) {
    // Compares the exact run-time types, so a series of a derived class does not stack with one of
    // its base class. The null test has to come first, because typeid on a dereferenced null
    // pointer throws.
    return Series != nullptr && typeid(*Series) == typeid(*this);
}

// The base test must stay on the left: it proves that Series has the same type as this object,
// which is what makes the cast valid. Areas in groups 0 and 1 thus form two separate stacks.
bool TAreaSeries::SameClassOrigin(TChartSeries* Series) {
    return TCustomSeries::SameClassOrigin(Series) && static_cast<TAreaSeries*>(Series)->FStackGroup == FStackGroup;
}

// With SumAll false the result is what lies beneath this series at the point; with true it is the
// whole stack, which CalcStackedPos divides by.
double TCustomSeries::PointOrigin(Integer ValueIndex, bool SumAll) {
    return StackedOriginSum(ValueIndex, SumAll, [this](TChartSeries* Other) { return SameClassOrigin(Other); });
}

Integer TCustomSeries::CalcStackedPos(Integer ValueIndex, double Value) {
    const double sum = Value + PointOrigin(ValueIndex, false);
    TChartAxis* axis = MandatoryAxis();
    const Integer end = axis != nullptr ? axis->EndPos : 0;
    // As a percentage: a value of 30 on 20 beneath gives a sum of 50, and with a total of 200 the
    // point is placed at 50 * 100 / 200 = 25 on the axis.
    if (FStacked == cssStack100) {
        const double total = PointOrigin(ValueIndex, true);
        // Nothing to share out: the point sits at the axis' end instead of dividing by 0.
        return total == 0 ? end : CalcPosValue(sum * 100 / total);
    }
    // Positions are pixels, so the smaller one is kept: with EndPos at 300, a computed 320 becomes
    // 300.
    return std::min(CalcPosValue(sum), end);
}

Integer TCustomSeries::GetOriginPos(Integer ValueIndex) {
    // A value of 0 leaves just the sum beneath, so the origin of this series is the position where
    // the one below it ends.
    if (FStacked == cssStack || FStacked == cssStack100) return CalcStackedPos(ValueIndex, 0);
    if (!IsHorizontal()) {
        TChartAxis* axis = GetVertAxis();
        if (axis == nullptr) return 0;
        // Pixel rows grow downwards, so a vertical axis has its low end at EndPos and a horizontal
        // one at StartPos; an inverted axis swaps them.
        return axis->Inverted() ? axis->StartPos : axis->EndPos;
    }
    TChartAxis* axis = GetHorizAxis();
    if (axis == nullptr) return 0;
    return axis->Inverted() ? axis->EndPos : axis->StartPos;
}

Integer TAreaSeries::GetOriginPos(Integer ValueIndex) {
    // A fixed origin takes precedence over stacking as well.
    if (FUseYOrigin) return CalcPosValue(FYOrigin);
    return TCustomSeries::GetOriginPos(ValueIndex);
}

Integer TCustomSeries::CalcXPos(Integer ValueIndex) {
    // Stacking acts along the value direction, which is X for horizontal series; CalcYPos does the
    // same for the others. cssOverlap is placed like an unstacked series.
    if (IsHorizontal() && (FStacked == cssStack || FStacked == cssStack100))
        return CalcStackedPos(ValueIndex, XValues()->Value(ValueIndex));
    return TCustomLineSeries::CalcXPos(ValueIndex);
}

Integer TCustomSeries::CalcYPos(Integer ValueIndex) {
    if (!IsHorizontal() && (FStacked == cssStack || FStacked == cssStack100))
        return CalcStackedPos(ValueIndex, YValues()->Value(ValueIndex));
    return TCustomLineSeries::CalcYPos(ValueIndex);
}

void TCustomSeries::CalcZOrder() {
    TCustomAxisPanel* chart = Chart();
    // The first series of a chart has no slot before it to share.
    if (FStacked == cssNone || chart == nullptr || ZOrder() != -1 || chart->MaxZOrder < 0) {
        TCustomLineSeries::CalcZOrder();
        return;
    }
    // Joins the slot most recently handed out without claiming a new one. This holds for
    // cssOverlap too. Without 3D there is just slot 0.
    SetActualZOrder(chart->View3D() ? chart->MaxZOrder : 0);
}

void TAreaSeries::CalcZOrder() {
    if (MultiArea() == maNone) {
        TCustomSeries::CalcZOrder();
        return;
    }
    if (TCustomAxisPanel* chart = Chart(); chart != nullptr && ZOrder() == -1)
        for (Integer t = 0; t < chart->SeriesCount(); ++t) {
            TChartSeries* s = chart->GetSeries(t);
            // Stopping here means a slot is taken only from a series earlier in the chart's list.
            if (s == this) break;
            if (s->Active() && SameClassOrigin(s)) {
                SetActualZOrder(s->GetZOrder());
                return;
            }
        }
    // Skips the TCustomSeries version on purpose of the grouping: that one would join the chart's
    // latest slot, even if it belongs to another stack group.
    TChartSeries::CalcZOrder();
}

bool TAreaSeries::DrawSeriesForward(Integer ValueIndex) {
    // Stacked areas take their direction from the value axis: forward, unless it is inverted.
    if (MultiArea() == maNone) return TCustomSeries::DrawSeriesForward(ValueIndex);
    TChartAxis* axis = MandatoryAxis();
    return axis == nullptr || !axis->Inverted();
}

// ---- extremes

double TCustomSeries::CalcMinMaxValue(bool IsMin) {
    TChartValueList* list = MandatoryValueList();
    // Marks whether a value has been taken yet, so that the initial 0 does not compete: the
    // minimum of 5 and 8 is 5. A series that is empty, or has all its points skipped as null,
    // yields 0.
    bool any = false;
    double result = 0;
    for (Integer t = 0; t < Count(); ++t) {
        if (FTreatNulls != tnIgnore && IsNull(t)) continue;
        const double v = list->Value(t);
        if (!any || (IsMin ? v < result : v > result)) result = v;
        any = true;
    }
    return result;
}

namespace {
// The extreme in the value direction, with stacking.
double StackedExtreme(TCustomSeries* Series, bool IsMin) {
    if (Series->Stacked() == cssStack100) return IsMin ? 0 : 100;
    // The plain extreme stays in the comparison. A value of 5 on 20 beneath gives a maximum of 25,
    // but the minimum remains 5.
    double result = Series->CalcMinMaxValue(IsMin);
    if (Series->Stacked() != cssStack) return result;
    TChartValueList* list = Series->MandatoryValueList();
    for (Integer t = 0; t < Series->Count(); ++t) {
        const double v = Series->PointOrigin(t, false) + list->Value(t);
        result = IsMin ? std::min(result, v) : std::max(result, v);
    }
    return result;
}
} // namespace

double TCustomSeries::MaxXValue() {
    return IsHorizontal() ? StackedExtreme(this, false) : TCustomLineSeries::MaxXValue();
}

double TCustomSeries::MaxYValue() {
    return IsHorizontal() ? TCustomLineSeries::MaxYValue() : StackedExtreme(this, false);
}

double TCustomSeries::MinXValue() {
    return IsHorizontal() ? StackedExtreme(this, true) : TCustomLineSeries::MinXValue();
}

double TCustomSeries::MinYValue() {
    return IsHorizontal() ? TCustomLineSeries::MinYValue() : StackedExtreme(this, true);
}

// In the value direction a fixed origin in use must be covered by the automatic axis: with values
// from 40 to 80 and an origin of 0, the minimum becomes 0 and the maximum stays 80.
double TAreaSeries::MaxXValue() {
    const double v = TCustomSeries::MaxXValue();
    return FUseYOrigin && IsHorizontal() ? std::max(v, FYOrigin) : v;
}

double TAreaSeries::MaxYValue() {
    const double v = TCustomSeries::MaxYValue();
    return FUseYOrigin && !IsHorizontal() ? std::max(v, FYOrigin) : v;
}

double TAreaSeries::MinXValue() {
    const double v = TCustomSeries::MinXValue();
    return FUseYOrigin && IsHorizontal() ? std::min(v, FYOrigin) : v;
}

double TAreaSeries::MinYValue() {
    const double v = TCustomSeries::MinYValue();
    return FUseYOrigin && !IsHorizontal() ? std::min(v, FYOrigin) : v;
}

// ---- visible range

bool TCustomSeries::IsPointInChartRect(Integer ValueIndex) {
    if (FParentChart == nullptr) return false;
    const Integer x = CalcXPos(ValueIndex), y = CalcYPos(ValueIndex);
    const Integer h = FPointer->HorizSize(), v = FPointer->VertSize();
    const TRect& r = FParentChart->ChartRect;
    // Tests the pointer's extent, not its centre: at 3 pixels left of the rectangle with a
    // half-width of 4, x + h is Left + 1 and the point still counts.
    return x - h < r.Right && x + h > r.Left && y - v < r.Bottom && y + v > r.Top;
}

void TCustomSeries::CalcFirstLastVisibleIndex() {
    TCustomLineSeries::CalcFirstLastVisibleIndex();
    WidenVisibleRange();
}

// ---- margins

Integer TCustomSeries::CalcMarkLength() {
    TMarksCallout* callout = Marks()->Callout();
    return callout->Length() + callout->Distance();
}

void TCustomSeries::InternalCalcMargin(bool WithMarks, bool Horizontal, Integer& A, Integer& B) {
    if (Horizontal) FPointer->CalcHorizMargins(A, B);
    else FPointer->CalcVerticalMargins(A, B);
    // Stairs can run along the edge of the chart, so both sides need room for the pen. The widths
    // are not added: a pen of 3 and an outline of 5 ask for 5.
    if (FConnectPoints && FStairs) {
        A = std::max(A, LinePen()->Width());
        B = std::max(B, LinePen()->Width());
        if (FOutLine->Visible()) {
            A = std::max(A, FOutLine->Width());
            B = std::max(B, FOutLine->Width());
        }
    }
    if (WithMarks && Marks()->Visible()) {
        const Integer M = CalcMarkLength();
        if (!IsHorizontal()) A = std::max(B, M);
        else B = std::max(A, M);
    }
}

void TCustomSeries::CalcHorizMargins(Integer& Left, Integer& Right) {
    TCustomLineSeries::CalcHorizMargins(Left, Right);
    // The second argument lets marks count only in the value direction; CalcVerticalMargins passes
    // the opposite condition.
    InternalCalcMargin(IsHorizontal(), true, Left, Right);
}

void TCustomSeries::CalcVerticalMargins(Integer& Top, Integer& Bottom) {
    TCustomLineSeries::CalcVerticalMargins(Top, Bottom);
    InternalCalcMargin(!IsHorizontal(), false, Top, Bottom);
    if (FLineHeight > 0 && !FDrawArea && FParentChart != nullptr && FParentChart->View3D())
        Bottom = std::max(Bottom, FLineHeight);
}

// ---- clicks

bool TCustomSeries::ClickedPointer(Integer ValueIndex, Integer PointX, Integer PointY, Integer X, Integer Y) {
    // Comes before the style and sizes are read. The comparisons are strict: with a size of 4, an
    // offset of 3 hits and 4 misses.
    PreparePointer(ValueIndex);
    return DoGetPointerStyle(ValueIndex) != psNothing && std::abs(PointX - X) < FPointer->HorizSize() &&
           std::abs(PointY - Y) < FPointer->VertSize();
}

bool TCustomSeries::RaiseClicked() {
    return TCustomLineSeries::RaiseClicked() || (FPointer->Visible() && OnClickPointer != nullptr);
}

bool TCustomSeries::SegmentClicked(Integer I, TPoint Prev, TPoint P, Integer X, Integer Y) {
    const TPoint click{X, Y};
    bool onLine;
    if (FParentChart->View3D()) {
        const Integer dx = FParentChart->Width3D, dy = FParentChart->Height3D;
        // In 3D the line is a ribbon: the segment and its copy shifted by the chart's depth.
        const TPoint poly[4] = {P, {P.X + dx, P.Y - dy}, {Prev.X + dx, Prev.Y - dy}, Prev};
        onLine = PointInPolygon(click, poly, 3);
    } else if (FStairs) {
        // From (10,50) to (20,30), normal stairs turn at (20,50) and inverted ones at (10,30).
        if (!FInvertedStairs)
            onLine = PointInLine(click, Prev.X, Prev.Y, P.X, Prev.Y, 0) || PointInLine(click, P.X, Prev.Y, P.X, P.Y, 0);
        else
            onLine = PointInLine(click, Prev.X, Prev.Y, Prev.X, P.Y, 0) || PointInLine(click, Prev.X, P.Y, P.X, P.Y, 0);
    } else {
        onLine = PointInLine(click, Prev, P, 0);
    }
    if (onLine) return true;
    if (!FDrawArea) return false;
    const Integer o = GetOriginPos(I), prevO = GetOriginPos(I - 1);
    TPoint area[4];
    if (!IsHorizontal()) {
        // Under a step the top is flat: for rows 50 and then 30, both corners use 50, or 30 when
        // inverted.
        const Integer prevTop = FStairs && FInvertedStairs ? P.Y : Prev.Y;
        const Integer top = FStairs ? (FInvertedStairs ? P.Y : Prev.Y) : P.Y;
        area[0] = {Prev.X, prevO};
        area[1] = {Prev.X, prevTop};
        area[2] = {P.X, top};
        area[3] = {P.X, o};
    } else {
        const Integer prevSide = FStairs && FInvertedStairs ? P.X : Prev.X;
        const Integer side = FStairs ? (FInvertedStairs ? P.X : Prev.X) : P.X;
        area[0] = {prevO, Prev.Y};
        area[1] = {prevSide, Prev.Y};
        area[2] = {side, P.Y};
        area[3] = {o, P.Y};
    }
    return PointInPolygon(click, area, 3);
}

Integer TCustomSeries::Clicked(Integer X, Integer Y) {
    if (FParentChart != nullptr) FParentChart->Canvas()->Calculate2DPosition(X, Y, StartZ());
    const Integer base = TCustomLineSeries::Clicked(X, Y);
    if (base != -1) return base;
    if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0 || FParentChart == nullptr) return -1;
    // Begins one point early for a clickable line, so the segment leading into the visible range
    // can be hit. With 5 as the first visible index, point 4 fills prev and segment 4-5 is tested
    // at i = 5.
    const Integer S = FClickableLine ? std::max<Integer>(0, FFirstVisibleIndex - 1) : FFirstVisibleIndex;
    const Integer last = std::min(FLastVisibleIndex, Count() - 1);
    TPoint prev{};
    for (Integer i = S; i <= last; ++i) {
        const TPoint P{CalcXPos(i), CalcYPos(i)};
        if (FPointer->Visible() && ClickedPointer(i, P.X, P.Y, X, Y)) {
            if (OnClickPointer) OnClickPointer(this, i, X, Y);
            return i;
        }
        if (P.X == X && P.Y == Y) return i;
        // Tested after the pointer, so a pointer at the segment's end wins. The i > S condition
        // ensures prev is filled, and a hit is reported as the point where the segment starts.
        if (i > S && FClickableLine && SegmentClicked(i, prev, P, X, Y)) return i - 1;
        prev = P;
    }
    return -1;
}
