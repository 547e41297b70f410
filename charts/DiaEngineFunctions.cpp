// Functions that calculate a series from its sources, and series source components.
#include <cmath>

#include "charts/DiaFunction.h"
#include "charts/canvas/DiaDateTimeSteps.h"
#include "charts/canvas/Diaconst.h"

TDiaFunction::TDiaFunction(TComponent* AOwner) : TComponent(AOwner) {}

TDiaFunction::~TDiaFunction() = default;

// Copies the three period settings straight into the fields without recalculating. FParent is left
// alone, so the function stays with its own series.
void TDiaFunction::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TDiaFunction*>(Source)) {
        FPeriod = f->FPeriod;
        FPeriodStyle = f->FPeriodStyle;
        FPeriodAlign = f->FPeriodAlign;
        return;
    }
    TComponent::Assign(Source);
}

// The flag has to be cleared before ReCalculate, which does nothing while it is set. A call
// without an update in progress returns at once and causes no recalculation.
void TDiaFunction::EndUpdate() {
    if (!FUpdating) return;
    FUpdating = false;
    ReCalculate();
}

// The setters end here. The work is handed to the parent series, which checks its data source;
// with no parent, or during an update, the new setting simply waits.
void TDiaFunction::ReCalculate() {
    if (!FUpdating && FParent != nullptr) FParent->CheckDataSource();
}

// Zero is allowed and means one result over all points, as DoCalculation shows; a negative period
// throws before anything is changed.
void TDiaFunction::SetPeriod(double Value) {
    if (Value < 0) throw ChartException(DiaMsg_FunctionPeriod);
    if (FPeriod == Value) return;
    FPeriod = Value;
    ReCalculate();
}

void TDiaFunction::SetPeriodAlign(TFunctionPeriodAlign Value) {
    if (FPeriodAlign == Value) return;
    FPeriodAlign = Value;
    ReCalculate();
}

void TDiaFunction::SetPeriodStyle(TFunctionPeriodStyle Value) {
    if (FPeriodStyle == Value) return;
    FPeriodStyle = Value;
    ReCalculate();
}

void TDiaFunction::SetParentSeries(TChartSeries* Series) {
    if (FParent == Series) return;
    TChartSeries* old = FParent;
    // FParent is cleared before the old series is told, so a ReCalculate or
    // SetParentSeries(nullptr) coming back from that call does nothing. The new link is left to
    // SetFunction of the new series.
    FParent = nullptr;
    if (old != nullptr) old->ForgetFunction(this);
    if (Series != nullptr) Series->SetFunction(this);
}

// The parent's mandatory list may name the source list to read. With no name, or no parent, the
// source's own mandatory list is used.
TChartValueList* TDiaFunction::ValueList(TChartSeries* Source) {
    const String name = FParent != nullptr ? FParent->MandatoryValueList()->ValueSource() : String();
    return name.empty() ? Source->MandatoryValueList() : Source->GetYValueList(name);
}

// Puts the result on the axis where the source keeps its values: as Y at X = Position when Y is
// mandatory, otherwise the other way round. FParent is not checked here, so callers need one;
// AddPoints makes sure of it.
void TDiaFunction::AddFunctionXY(bool SourceYMandatory, double Value, double Position) {
    if (SourceYMandatory) FParent->AddXY(Position, Value);
    else FParent->AddXY(Value, Position);
}

// With more than one data source the function combines them point by point through CalculateMany.
// With a single one it works along that source through DoCalculation, and an empty source adds
// nothing, which lets the period code read value 0 unchecked.
void TDiaFunction::AddPoints(TChartSeries* Source) {
    if (FUpdating || Source == nullptr || FParent == nullptr) return;
    TDataSourcesList& sources = FParent->DataSources();
    if (sources.Count() > 1) {
        std::vector<TChartSeries*> list;
        TChartSeries* driver = Source;
        for (Integer t = 0; t < sources.Count(); ++t)
            if (auto* s = dynamic_cast<TChartSeries*>(sources.Get(t))) {
                list.push_back(s);
                // The longest series sets the number of results and supplies positions and labels.
                // Sources of 3 and 5 points give 5 results, so CalculateMany can be asked for an
                // index past the end of a shorter one. On equal counts Source stays the driver.
                if (s->Count() > driver->Count()) driver = s;
            }
        for (Integer t = 0; t < driver->Count(); ++t) {
            double position = driver->NotMandatoryValueList()->Value(t);
            double value = CalculateMany(list, t);
            if (!driver->YMandatory()) std::swap(position, value);
            FParent->AddXY(position, value, driver->XLabel(t));
        }
    } else if (Source->Count() > 0) {
        DoCalculation(Source, Source->NotMandatoryValueList());
    }
}

void TDiaFunction::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) {
    if (FPeriod != 0) CalculateByPeriod(Source, NotMandatorySource);
    else CalculateAllPoints(Source, NotMandatorySource);
}

void TDiaFunction::CalculatePeriod(TChartSeries* Source, double Position, Integer FirstIndex, Integer LastIndex) {
    AddFunctionXY(Source->YMandatory(), Calculate(Source, FirstIndex, LastIndex), Position);
}

void TDiaFunction::CalculateAllPoints(TChartSeries* Source, TChartValueList* List) {
    // The indexes -1, -1 stand for the whole series.
    const double value = Calculate(Source, -1, -1);
    if (FParent->AllowSinglePoint()) {
        // One point goes in the middle of the source's range: with a minimum of 2 and a range of 8
        // it lands at 6. A parent that does not allow single points gets two instead, at the
        // minimum and maximum, with the same value.
        const double middle = List->MinValue() + List->Range() / 2;
        if (FParent->YMandatory()) FParent->AddXY(middle, value);
        else FParent->AddXY(value, middle);
    } else {
        AddFunctionXY(Source->YMandatory(), value, List->MinValue());
        AddFunctionXY(Source->YMandatory(), value, List->MaxValue());
    }
}

void TDiaFunction::CalculateByPeriod(TChartSeries* Source, TChartValueList* List) {
    const Integer count = Source->Count();
    Integer p = 0;
    if (FPeriodStyle == psNumPoints) {
        // The period is rounded to whole points, halves upwards, so 2.5 groups by 3. Below 0.5 the
        // size is 0 and nothing is added.
        const Integer size = Integer(std::lround(FPeriod));
        if (size < 1) return;
        // Only full groups give a result. With 10 points and a size of 3 the groups are 0 to 2, 3
        // to 5 and 6 to 8, and point 9 is left out.
        for (Integer i = p + size - 1; i < count; p = i + 1, i = p + size - 1) {
            const double start = List->Value(p), end = List->Value(i);
            const double position = FPeriodAlign == paFirst ? start : FPeriodAlign == paLast ? end : (start + end) / 2;
            CalculatePeriod(Source, position, p, i);
        }
        return;
    }
    // Ranges of Period along the X values.
    double rangeStart = List->Value(0);
    // Each pass handles one range, its end excluded, and expects rising values. If values 0, 1, 2
    // and 7 meet ranges of 2, the first pass takes 0 and 1, the second takes 2, the third, from 4
    // to 6, is empty, and the fourth takes 7.
    while (p <= count - 1) {
        // On date-time values a period of months or years lands on the calendar.
        double rangeEnd = rangeStart;
        DiaDateTimeIncrement(List->DateTime(), true, rangeEnd, FPeriod, FindDateTimeStep(FPeriod));
        Integer i = p;
        while (i < count - 1 && List->Value(i + 1) < rangeEnd) ++i;
        // Aligned last, the position is set a thousandth of the period before the end, so it stays
        // inside its own range: for 0 to 10 it is 9.99, not the start of the next range.
        const double position = FPeriodAlign == paFirst  ? rangeStart
                                : FPeriodAlign == paLast ? rangeEnd - FPeriod * 0.001
                                                         : (rangeStart + rangeEnd) / 2;
        if (List->Value(p) < rangeEnd) {
            CalculatePeriod(Source, position, p, i);
            p = i + 1;
        } else {
            // An empty range still gets a point, with value zero. p stays where it is, so the same
            // source point is tried against the next range.
            AddFunctionXY(Source->YMandatory(), 0, position);
        }
        rangeStart = rangeEnd;
    }
}

TDiaMovingFunction::TDiaMovingFunction(TComponent* AOwner) : TDiaFunction(AOwner) {
    FPeriod = 1;
    FPeriodAlign = paLast;
}

// The windows overlap and move on by one point, unlike the separate groups of CalculateByPeriod. A
// size of 3 over 5 points gives 0 to 2, 1 to 3 and 2 to 4, so 3 results; a source shorter than the
// window gives none. FPeriodStyle plays no part here.
void TDiaMovingFunction::DoCalculation(TChartSeries* Source, TChartValueList* List) {
    const Integer size = Integer(std::lround(FPeriod));
    if (size < 1) return;
    for (Integer i = size - 1; i < Source->Count(); ++i) {
        const Integer first = i - size + 1;
        const double position = FPeriodAlign == paFirst  ? List->Value(first)
                                : FPeriodAlign == paLast ? List->Value(i)
                                                         : (List->Value(first) + List->Value(i)) / 2;
        AddFunctionXY(Source->YMandatory(), Calculate(Source, first, i), position);
    }
}

// ---- TDiaSeriesSource

TDiaSeriesSource::~TDiaSeriesSource() {
    Destroying();
    Close();
    if (FSeries != nullptr) FSeries->RemoveDataSource(this);
}

// Turning on loads the points and turning off clears them, unless FKeepPoints is set or either
// side is being destroyed. While the component is being read from a stream only the flag is
// stored, and Loaded does the loading later.
void TDiaSeriesSource::SetActive(bool Value) {
    if (FActive == Value) return;
    if (FSeries != nullptr) {
        if (Value) {
            if (!ComponentState().contains(csLoading)) Load();
        } else if (!ComponentState().contains(csDestroying) && !FSeries->ComponentState().contains(csDestroying) &&
                   !FKeepPoints) {
            FSeries->Clear();
        }
    }
    // Set last, so an exception from Load leaves the source inactive.
    FActive = Value;
}

void TDiaSeriesSource::Close() {
    if (!ComponentState().contains(csLoading) && !ComponentState().contains(csDestroying)) SetActive(false);
}

// Compares class names, not objects: a series fed by another source of the same class counts too.
bool TDiaSeriesSource::HasSeries(TChartSeries* Series) {
    TComponent* source = Series->DataSource();
    return source != nullptr && source->ClassName() == ClassName();
}

void TDiaSeriesSource::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    // Closing comes while FSeries is still the old series, so it is that series whose points are
    // cleared.
    Close();
    TChartSeries* old = FSeries;
    if (old != nullptr) old->RemoveFreeNotification(this);
    if (Value != nullptr) {
        Value->FreeNotification(this);
        Value->SetDataSource(this);
    } else if (old != nullptr) {
        // Cleared before the old series drops this source, so a call back into SetSeries(nullptr)
        // ends at the first test.
        FSeries = nullptr;
        old->RemoveDataSource(this);
    }
}

void TDiaSeriesSource::Refresh() {
    if (FActive && !ComponentState().contains(csLoading)) Load();
}

void TDiaSeriesSource::Loaded() {
    TComponent::Loaded();
    Refresh();
}

void TDiaSeriesSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The series is about to be freed, so the pointer is dropped without touching its points or
    // data source.
    if (Operation == opRemove && AComponent == FSeries) FSeries = nullptr;
}
