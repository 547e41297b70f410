// Chart axes: construction, the scale and place setters, copying, and leaving the chart.
#include "charts/DiaAxisPanel.h"
#include "charts/canvas/Diaconst.h"

namespace {

// The six standard axes are not items of the chart's custom axes: an axis joins the
// collection only once the chart holds six.
TCollection* AxisCollectionToJoin(TCollection* Collection) {
    // A collection that is not owned by a chart, or a null one, falls through both casts and is
    // returned unchanged, so only axes of a chart are held back.
    auto* owned = dynamic_cast<TOwnedCollection*>(Collection);
    auto* chart = owned != nullptr ? dynamic_cast<TCustomAxisPanel*>(owned->Owner()) : nullptr;
    // The test runs before the new axis is added to the chart's list, so the first six axes see
    // counts 0 to 5 and get no collection, while the seventh sees 6 and becomes an item of it.
    if (chart != nullptr && chart->Axes() != nullptr && chart->Axes()->Count() < 6) return nullptr;
    return Collection;
}

// Gives null when the collection is null or its owner is not a chart; the axis is then built
// without a chart.
TCustomAxisPanel* AxisChartOf(TCollection* Collection) {
    auto* owned = dynamic_cast<TOwnedCollection*>(Collection);
    return owned != nullptr ? dynamic_cast<TCustomAxisPanel*>(owned->Owner()) : nullptr;
}

} // namespace

// The base class may be handed null in place of the collection, so the chart is looked up from the
// original argument. A standard axis thus knows its chart without being a collection item.
TChartAxis::TChartAxis(TCollection* Collection) : TCollectionItem(AxisCollectionToJoin(Collection)) {
    InitAxis(AxisChartOf(Collection));
}

TChartAxis::TChartAxis(TCustomAxisPanel* Chart)
    : TCollectionItem(AxisCollectionToJoin(Chart != nullptr ? Chart->CustomAxes() : nullptr)) {
    InitAxis(Chart);
}

// Shared by both constructors. Chart may be null, in which case the axis gets its parts but joins
// no list.
void TChartAxis::InitAxis(TCustomAxisPanel* Chart) {
    FParentChart = Chart;
    SetCalcPosValue();
    FItems = std::make_unique<TAxisItems>(this, Chart);
    // The handler captures this axis by address, so the pens that hold it must not outlive the
    // axis.
    const TNotifyEvent changed = [this](TObject* Sender) { PenChanged(Sender); };
    FTitle = std::make_unique<TChartAxisTitle>(Chart);
    FTicks = std::make_unique<TDarkGrayPen>(changed);
    FMinorTicks = std::make_unique<TDarkGrayPen>(changed);
    FTicksInner = std::make_unique<TDarkGrayPen>(changed);
    FGrid = std::make_unique<TAxisGridPen>(changed);
    FMinorGrid = std::make_unique<TChartHiddenPen>(changed);
    FAxisPen = std::make_unique<TChartAxisPen>(changed);
    FAxisValuesFormat = DiaMsg_DefValueFormat;
    // Joining comes last, so an axis found in the chart's list already has its items, title and
    // pens. The place taken here is what IsCustom later tests.
    if (Chart != nullptr) Chart->Axes()->Add(this);
}

// Clears the chart's references to this axis before it goes. Both the series list and the axes
// list of the chart are read here, so they must still exist when an axis is freed.
TChartAxis::~TChartAxis() {
    if (FParentChart == nullptr) return;
    for (Integer t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* series = FParentChart->GetSeries(t);
        if (series->CustomHorizAxis() == this) series->SetCustomHorizAxis(nullptr);
        if (series->CustomVertAxis() == this) series->SetCustomVertAxis(nullptr);
    }
    // Axes that followed this one follow nothing now.
    for (Integer t = 0; t < FParentChart->Axes()->Count(); ++t)
        if (FParentChart->Axes()->Get(t)->Master == this) FParentChart->Axes()->Get(t)->Master = nullptr;
    FParentChart->Axes()->Remove(this);
}

void TChartAxis::Invalidate() {
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

// True while the chart is being streamed in. Setters then skip checks between properties, because
// stored values arrive one at a time and may disagree until the last has been read.
bool TChartAxis::Reading() const {
    return FParentChart != nullptr && (FParentChart->ComponentState().contains(csLoading) ||
                                       FParentChart->ComponentState().contains(csReading));
}

// Indexes 0 to 5 are the standard axes, so this relies on the chart creating those before any
// other. An axis that is not in the list must give an index below 6 to count as not custom.
bool TChartAxis::IsCustom() {
    return FParentChart != nullptr && FParentChart->Axes()->IndexOf(this) >= 6;
}

// ---- scale

void TChartAxis::SetAutomatic(bool Value) {
    Change(FAutomatic, Value);
    // While loading, the flags of the two ends keep their own stored values instead of being
    // overwritten by this one.
    if (!Reading()) {
        FAutomaticMinimum = Value;
        FAutomaticMaximum = Value;
    }
}

// Keeps FAutomatic true only while both ends are automatic. With both on, passing false clears
// FAutomatic but leaves the minimum automatic; passing true again restores it.
void TChartAxis::SetAutomaticMaximum(bool Value) {
    Change(FAutomaticMaximum, Value);
    if (!Value) FAutomatic = false;
    else if (FAutomaticMinimum) FAutomatic = true;
}

void TChartAxis::SetAutomaticMinimum(bool Value) {
    Change(FAutomaticMinimum, Value);
    if (!Value) FAutomatic = false;
    else if (FAutomaticMaximum) FAutomatic = true;
}

void TChartAxis::SetMinimum(double Value) {
    // Equal ends are accepted. While loading there is no check: a stored minimum of 50 may arrive
    // when the maximum still holds a smaller, older value.
    if (!Reading() && Value > FMaximum) throw AxisException(DiaMsg_AxisMinMax);
    Change(FMinimum, Value);
}

void TChartAxis::SetMaximum(double Value) {
    if (!Reading() && Value < FMinimum) throw AxisException(DiaMsg_AxisMaxMin);
    Change(FMaximum, Value);
}

// Sets both ends at once and makes them fixed; reversed arguments are swapped. Going from 0..10 to
// 20..30 through SetMinimum first would throw, since 20 exceeds the old maximum of 10, so the
// fields are written directly.
void TChartAxis::SetMinMax(double AMin, double AMax) {
    FAutomatic = false;
    FAutomaticMinimum = false;
    FAutomaticMaximum = false;
    if (AMin > AMax) std::swap(AMin, AMax);
    Change(FMinimum, AMin);
    Change(FMaximum, AMax);
    // Keeps the range from collapsing: for 5 and 5 the maximum becomes 5 + 1e-10.
    if (FMaximum - FMinimum < MinAxisRange) FMaximum = FMinimum + MinAxisRange;
    // Runs after the widening, so custom axes that follow this one take the final ends.
    if (FParentChart != nullptr) FParentChart->CustomAxes()->ResetScales(this);
}

void TChartAxis::Scroll(double Offset, bool CheckLimits) {
    // With CheckLimits the axis moves only if the series reach beyond the end it moves towards.
    // The test is made before the move and the offset is not shortened: with a maximum of 10, data
    // up to 12 and an offset of 5, the maximum becomes 15. A zero offset, or no chart, then moves
    // nothing.
    bool scroll = !CheckLimits;
    if (CheckLimits && FParentChart != nullptr) {
        if (Offset > 0) scroll = FParentChart->InternalMinMax(this, false, FHorizontal) > FMaximum;
        else if (Offset < 0) scroll = FParentChart->InternalMinMax(this, true, FHorizontal) < FMinimum;
    }
    if (!scroll) return;
    // A scrolled range has to be fixed, or the automatic ends would replace it with the range of
    // the data.
    FAutomatic = false;
    FAutomaticMinimum = false;
    FAutomaticMaximum = false;
    FMaximum += Offset;
    FMinimum += Offset;
    Invalidate();
}

void TChartAxis::SetDesiredIncrement(double Value) {
    if (Value < 0) throw AxisException(DiaMsg_AxisIncrementNeg);
    Change(FIncrement, Value);
}

void TChartAxis::SetLogarithmic(bool Value) {
    if (Value && IsDateTime()) throw AxisException(DiaMsg_AxisLogDateTime);
    if (Value) {
        // Brings the working ends up to date before they are tested. Either exception leaves the
        // flag as it was, since the change comes after the checks.
        AdjustMaxMin();
        if (WorkMinimum < 0 || WorkMaximum < 0) throw AxisException(DiaMsg_AxisLogNotPositive);
    }
    Change(FLogarithmic, Value);
    // The position functions depend on the axis settings, so they are chosen again once the flag
    // is written.
    SetCalcPosValue();
}

void TChartAxis::SetLogarithmicBase(double Value) {
    // The logarithm of 1 is 0, which cannot serve as a divisor when changing base, and zero or
    // negative bases have no real logarithm. Bases between 0 and 1 are accepted.
    if (Value == 1 || Value <= 0) throw AxisException(DiaMsg_AxisLogBase);
    Change(FLogarithmicBase, Value);
}

void TChartAxis::SetInverted(bool Value) { Change(FInverted, Value); }

void TChartAxis::SetMinimumOffset(Integer Value) { Change(FMinimumOffset, Value); }
void TChartAxis::SetMaximumOffset(Integer Value) { Change(FMaximumOffset, Value); }
void TChartAxis::SetMinimumRound(bool Value) { Change(FMinimumRound, Value); }
void TChartAxis::SetMaximumRound(bool Value) { Change(FMaximumRound, Value); }

// ---- place

void TChartAxis::SetHorizontal(bool Value) {
    Change(FHorizontal, Value);
    SetCalcPosValue();
}

void TChartAxis::SetOtherSide(bool Value) { Change(FOtherSide, Value); }
void TChartAxis::SetVisible(bool Value) { Change(FVisible, Value); }
void TChartAxis::SetStartPosition(double Value) { Change(FStartPosition, Value); }
void TChartAxis::SetEndPosition(double Value) { Change(FEndPosition, Value); }
void TChartAxis::SetPositionPercent(double Value) { Change(FPositionPercent, Value); }

void TChartAxis::SetPosUnits(TDiaUnits Value) {
    // Setting the value already held returns early and causes no repaint.
    if (FPosUnits == Value) return;
    FPosUnits = Value;
    Invalidate();
}

void TChartAxis::SetZPosition(double Value) {
    Change(FZPosition, Value);
    // Zero is never kept; it becomes 0.01, a value that IsZPositionStored takes into account.
    if (FZPosition == 0) FZPosition = 0.01;
}

// Tells the streaming whether the position differs from its default, which is 100 on the other
// side and about 0.01 otherwise. An ordinary axis set to 0 holds 0.01, which is not above 0.011,
// so nothing is stored; a depth axis holding 0.01 is stored.
bool TChartAxis::IsZPositionStored() const {
    if (IsDepthAxis) return FZPosition != 0;
    return FOtherSide ? FZPosition != 100 : FZPosition > 0.011;
}

// ---- labels

void TChartAxis::SetLabelStyle(TAxisLabelStyle Value) {
    if (FLabelStyle == Value) return;
    FLabelStyle = Value;
    Invalidate();
}

void TChartAxis::SetLabelsAlign(TAxisLabelAlign Value) {
    if (FLabelsAlign == Value) return;
    FLabelsAlign = Value;
    Invalidate();
}

void TChartAxis::SetAxisValuesFormat(const String& Value) { Change(FAxisValuesFormat, Value); }
void TChartAxis::SetDateTimeFormat(const String& Value) { Change(FDateTimeFormat, Value); }
void TChartAxis::SetExactDateTime(bool Value) { Change(FExactDateTime, Value); }
void TChartAxis::SetRoundFirstLabel(bool Value) { Change(FRoundFirstLabel, Value); }

void TChartAxis::SetLabelsSeparation(Integer Value) {
    if (Value < 0) throw AxisException(DiaMsg_AxisLabelSep);
    Change(FLabelsSeparation, Value);
}

// The remainder keeps the sign of the value: 450 becomes 90, and -90 stays -90.
void TChartAxis::SetLabelsAngle(Integer Value) { Change(FLabelsAngle, Value % 360); }
void TChartAxis::SetLabelsAlternate(bool Value) { Change(FLabelsAlternate, Value); }
void TChartAxis::SetLabelsExponent(bool Value) { Change(FLabelsExponent, Value); }
void TChartAxis::SetLabelsMultiLine(bool Value) { Change(FLabelsMultiLine, Value); }
void TChartAxis::SetLabelsOnAxis(bool Value) { Change(FLabelsOnAxis, Value); }
void TChartAxis::SetLabelsSize(Integer Value) { Change(FLabelsSize, Value); }
void TChartAxis::SetTitleSize(Integer Value) { Change(FTitleSize, Value); }
void TChartAxis::SetTickOnLabelsOnly(bool Value) { Change(FTickOnLabelsOnly, Value); }
void TChartAxis::SetTickLength(Integer Value) { Change(FTickLength, Value); }
void TChartAxis::SetTickInnerLength(Integer Value) { Change(FTickInnerLength, Value); }
void TChartAxis::SetMinorTickLength(Integer Value) { Change(FMinorTickLength, Value); }
void TChartAxis::SetMinorTickCount(Integer Value) { Change(FMinorTickCount, Value); }

// ---- copying

void TChartAxis::Assign(TPersistent* Source) {
    // Sources that are not axes are left to the base class.
    auto* a = dynamic_cast<TChartAxis*>(Source);
    if (a == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    FAxisPen->Assign(a->FAxisPen.get());
    FItems->CopyFrom(a->FItems.get());
    FTicks->Assign(a->FTicks.get());
    FTicksInner->Assign(a->FTicksInner.get());
    FGrid->Assign(a->FGrid.get());
    FMinorTicks->Assign(a->FMinorTicks.get());
    FMinorGrid->Assign(a->FMinorGrid.get());
    FTickLength = a->FTickLength;
    FMinorTickLength = a->FMinorTickLength;
    FMinorTickCount = a->FMinorTickCount;
    FTickInnerLength = a->FTickInnerLength;
    FTitle->Assign(a->FTitle.get());
    FLabelsAlign = a->FLabelsAlign;
    FLabelsAlternate = a->FLabelsAlternate;
    FLabelsAngle = a->FLabelsAngle;
    FLabelsExponent = a->FLabelsExponent;
    FLabelsMultiLine = a->FLabelsMultiLine;
    FLabelsSeparation = a->FLabelsSeparation;
    FLabelsSize = a->FLabelsSize;
    FLabelStyle = a->FLabelStyle;
    FLabelsOnAxis = a->FLabelsOnAxis;
    FTitleSize = a->FTitleSize;
    FAxisValuesFormat = a->FAxisValuesFormat;
    FIncrement = a->FIncrement;
    // The ends are copied as fields, not through the setters, whose checks could throw while one
    // end is new and the other still old.
    FMaximum = a->FMaximum;
    FMaximumOffset = a->FMaximumOffset;
    FMaximumRound = a->FMaximumRound;
    FMinimum = a->FMinimum;
    FMinimumOffset = a->FMinimumOffset;
    FMinimumRound = a->FMinimumRound;
    FAutomatic = a->FAutomatic;
    FAutomaticMaximum = a->FAutomaticMaximum;
    FAutomaticMinimum = a->FAutomaticMinimum;
    FDateTimeFormat = a->FDateTimeFormat;
    FLogarithmic = a->FLogarithmic;
    FLogarithmicBase = a->FLogarithmicBase;
    FInverted = a->FInverted;
    FExactDateTime = a->FExactDateTime;
    FRoundFirstLabel = a->FRoundFirstLabel;
    FTickOnLabelsOnly = a->FTickOnLabelsOnly;
    IsDepthAxis = a->IsDepthAxis;
    FStartPosition = a->FStartPosition;
    FEndPosition = a->FEndPosition;
    FPositionPercent = a->FPositionPercent;
    FPosUnits = a->FPosUnits;
    FVisible = a->FVisible;
    FHorizontal = a->FHorizontal;
    FOtherSide = a->FOtherSide;
    // Needs the copied direction and logarithmic flag, so it follows all the field copies. The
    // parent chart and the place in its list are not touched.
    SetCalcPosValue();
    Invalidate();
}

// ---- depth axes

void TChartDepthAxis::SetInverted(bool Value) {
    TChartAxis::SetInverted(Value);
    TCustomAxisPanel* chart = ParentChart();
    if (chart == nullptr) return;
    // The two depth axes are kept inverted alike. The partner may still be null while the chart is
    // creating them.
    TChartDepthAxis* other = this == chart->DepthAxis() ? chart->DepthTopAxis() : chart->DepthAxis();
    // The partner is changed through InternalSetInverted because its SetInverted would call back
    // to this axis, and neither call has a check that would end the exchange.
    if (other != nullptr && other != this) other->InternalSetInverted(Value);
}
