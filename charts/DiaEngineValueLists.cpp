// Value lists: ordered insertion, growth, cached statistics, sorting through the series
// and the obsolete "Multiplier" of old streams.
#include <algorithm>

#include "charts/DiaValueList.h"
#include "charts/canvas/DiaTextProcs.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/MessageBoxes.h"

namespace {

const TTypeInfo* ListOrderTypeInfo() {
    return EnumTypeInfo("TChartListOrder", {"loNone", "loAscending", "loDescending"});
}

// Throws in every build, unlike the assert macro. The message is made before the test runs, which
// is why Count, called per point, does its own check.
void ValueListAssert(bool Condition, const String& Message) {
    if (!Condition) throw EAssertionFailed(Message);
}

} // namespace

TChartValueList::TChartValueList(TSeriesHooks* AOwner, const String& AName) : FName(AName) {
    FStatsOk = false;
    FOwner = AOwner;
    if (FOwner != nullptr) FOwner->ValuesList()->Add(this);
    ClearValues();
}

TChartValueList::~TChartValueList() { ClearValues(); }

// Takes over the order, the date flag and the source name only: the values and the list's name
// stay, nothing is sorted again and the owner is not told.
void TChartValueList::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TChartValueList*>(Source)) {
        FOrder = source->FOrder;
        FDateTime = source->FDateTime;
        FValueSource = source->FValueSource;
        return;
    }
    TPersistent::Assign(Source);
}

const TPropList& TChartValueList::PublishedProperties() const {
    using P = TChartValueList;
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Boolean("DateTime", &P::DateTime, &P::SetDateTime)
                                      .Stored(&P::IsDateStored)
                                      .Str("Name", &P::Name, &P::SetName)
                                      .Ordinal("Order", ListOrderTypeInfo(), &P::Order, &P::SetOrder)
                                      .Str("ValueSource", &P::ValueSource, &P::SetValueSource)
                                      .List();
    return list;
}

void TChartValueList::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // With no writer and false for having data, the property is accepted from a stream but not
    // written to one.
    Filer->DefineProperty("Multiplier", [this](TReader* Reader) { ReadMultiplier(Reader); }, nullptr, false);
}

void TChartValueList::ReadMultiplier(TReader* Reader) {
    // Scaling on load is gone; a stream that relied on it is reported, not scaled.
    if (Reader->ReadFloat() != 1)
        MessageBox(nullptr,
                   "Error: Multiplier property is obsolete.\r"
                   "Modify DiaDefs.inc (enable Multiplier) and recompile.",
                   "", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

Integer TChartValueList::Count() const {
    // Called per point while drawing: the message text is only made when the check fails.
    if (FCount > Capacity()) [[unlikely]]
        throw EAssertionFailed("ValueList Count (" + IntToStr(FCount) + ") greater than array length (" +
                               IntToStr(Capacity()) + ").");
    return FCount;
}

// Shrinking keeps the slots for later growth; only ClearValues gives the memory back.
void TChartValueList::SetCount(Integer Value) {
    ValueListAssert(Value >= 0, "ValueList Count must be greater than zero.");
    // FCount must still be the old count here: Reallocate copies that many values, and the zero
    // fill below starts from it.
    if (Value > Capacity()) Reallocate(Value);
    // Values a longer count takes in are zeros.
    if (Value > FCount) std::fill(FValue.get() + FCount, FValue.get() + Value, 0.0);
    FCount = Value;
    FStatsOk = false;
}

void TChartValueList::Reserve(Integer Count) {
    if (Count > Capacity()) Reallocate(Count);
}

// With a default step of 1000 the capacity goes 1000, 2000, 3000, 4000, 5000, then 6250, as a
// quarter of 5000 exceeds the step.
void TChartValueList::Grow() {
    // By a quarter of what is held (at least the default step), and exactly that: a long
    // series does not keep twice the slots it uses.
    Reallocate(FCapacity + std::max(std::max<Integer>(DiaDefaultCapacity, 1), FCapacity / 4));
}

// Count must not be below FCount, since all held values are copied over. The slots past FCount are
// left uninitialised, and pointers taken from FValue earlier no longer hold.
void TChartValueList::Reallocate(Integer Count) {
    std::unique_ptr<double[]> slots(new double[size_t(Count)]);
    std::copy(FValue.get(), FValue.get() + FCount, slots.get());
    FValue = std::move(slots);
    FCapacity = Count;
}

// Index must lie within the count, as it is not checked. The statistics are marked stale before
// the owner is notified, so a handler that asks for them gets fresh ones.
void TChartValueList::SetValue(Integer Index, double Value) {
    FValue[size_t(Index)] = Value;
    FStatsOk = false;
    if (FOwner != nullptr) FOwner->NotifyValue(veModify, Index);
}

Integer TChartValueList::AddChartValue(double Value) {
    // The overload without arguments takes its input from this field.
    FTempValue = Value;
    return AddChartValue();
}

Integer TChartValueList::AddChartValue() {
    const double v = FTempValue;
    if (GoesLast(v)) return AppendChartValue(v);
    // Searching from the end puts a new value after its equals: adding 3 to an ascending 1, 3, 5
    // passes the 5, stops at the 3 and gives index 2.
    Integer t = FCount - 1;
    if (FOrder == loAscending)
        while (t >= 0 && FValue[size_t(t)] > v) --t;
    else
        while (t >= 0 && v > FValue[size_t(t)]) --t;
    if (Capacity() < FCount + 1) Grow();
    const Integer result = t + 1;
    // The ranges overlap and move right, so the copy has to run from the last value down.
    std::copy_backward(FValue.get() + result, FValue.get() + FCount, FValue.get() + FCount + 1);
    FValue[size_t(result)] = v;
    ++FCount;
    FStatsOk = false;
    return result;
}

// Places the value at Index whatever FOrder says, so keeping the list sorted is up to the caller.
// An Index equal to the count appends.
void TChartValueList::InsertChartValue(Integer Index, double Value) {
    if (FCount >= Capacity()) Grow();
    if (Index < FCount) std::copy_backward(FValue.get() + Index, FValue.get() + FCount, FValue.get() + FCount + 1);
    FValue[size_t(Index)] = Value;
    ++FCount;
    FStatsOk = false;
}

void TChartValueList::Delete(Integer ValueIndex) {
    --FCount;
    // FCount is already lowered: deleting index 1 of five values leaves it at 4, and slots 2 to 4
    // move onto 1 to 3. Deleting the last value moves nothing.
    if (ValueIndex < FCount) std::copy(FValue.get() + ValueIndex + 1, FValue.get() + FCount + 1, FValue.get() + ValueIndex);
    FStatsOk = false;
}

void TChartValueList::Delete(Integer Start, Integer Quantity) {
    ValueListAssert(Start + Quantity - 1 < FCount, "Quantity of data to delete must be less than Count.");
    const Integer old = FCount;
    FCount -= Quantity;
    if (Start < FCount) std::copy(FValue.get() + Start + Quantity, FValue.get() + old, FValue.get() + Start);
    FStatsOk = false;
}

void TChartValueList::ClearValues() {
    FCount = 0;
    FValue.reset();
    FCapacity = 0;
    FStatsOk = false;
}

// Both ends of the range are included and the match is exact, without tolerance. The first of
// several equal values wins; an empty range gives -1.
Integer TChartValueList::Locate(double Value, Integer FirstIndex, Integer LastIndex) const {
    for (Integer t = FirstIndex; t <= LastIndex; ++t)
        if (FValue[size_t(t)] == Value) return t;
    return -1;
}

// Statistics are worked out on demand: changes to the values only clear FStatsOk, and the next of
// these four getters recalculates them all in one pass.
double TChartValueList::MaxValue() {
    if (!FStatsOk) RecalcStats();
    return FMaxValue;
}

double TChartValueList::MinValue() {
    if (!FStatsOk) RecalcStats();
    return FMinValue;
}

double TChartValueList::Total() {
    if (!FStatsOk) RecalcStats();
    return FTotal;
}

double TChartValueList::TotalABS() {
    if (!FStatsOk) RecalcStats();
    return FTotalABS;
}

void TChartValueList::RecalcStats() {
    if (FCount <= 0) {
        FMaxValue = FMinValue = FTotal = FTotalABS = 0;
        FStatsOk = true;
    } else {
        RecalcStats(0);
    }
}

// A StartIndex above zero extends the present figures, which must already cover every value before
// it; zero starts afresh from the first value. For 4, -6, 1 the result is minimum -6, maximum 4,
// total -1 and absolute total 11.
void TChartValueList::RecalcStats(Integer StartIndex) {
    if (FCount > 0) {
        Integer from = StartIndex;
        if (StartIndex == 0) {
            FMinValue = FMaxValue = FTotal = FValue[0];
            FTotalABS = std::abs(FValue[0]);
            from = 1;
        }
        for (Integer t = from; t < FCount; ++t) {
            const double v = FValue[size_t(t)];
            if (v < FMinValue) FMinValue = v;
            else if (v > FMaxValue) FMaxValue = v;
            FTotal += v;
            FTotalABS += std::abs(v);
        }
    }
    FStatsOk = true;
}

void TChartValueList::SetDateTime(bool Value) {
    if (FDateTime == Value) return;
    FDateTime = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

// Sets the flag and its default together and, unlike SetDateTime, asks for no repaint.
void TChartValueList::InitDateTime(bool Value) {
    FDateTime = Value;
    FDefaultDateTime = Value;
}

void TChartValueList::SetValueSource(const String& Value) {
    if (FValueSource == Value) return;
    FValueSource = Value;
    if (FOwner != nullptr) FOwner->CheckDatasource();
}

void TChartValueList::Exchange(Integer Index1, Integer Index2) {
    std::swap(FValue[size_t(Index1)], FValue[size_t(Index2)]);
    FStatsOk = false;
    // The owner hears of one change, at Index1, though two values moved.
    if (FOwner != nullptr) FOwner->NotifyValue(veModify, Index1);
}

void TChartValueList::FillSequence() {
    for (Integer t = 0; t < FCount; ++t) FValue[size_t(t)] = t;
    FStatsOk = false;
    if (FOwner != nullptr) FOwner->NotifyValue(veModify, 0);
}

// Moves the first value to the end, so 1, 2, 3 becomes 2, 3, 1. The values themselves are the
// same, so the statistics are not marked stale.
void TChartValueList::Scroll() {
    if (FCount > 0) std::rotate(FValue.get(), FValue.get() + 1, FValue.get() + FCount);
}

Integer TChartValueList::CompareValueIndex(Integer A, Integer B) const {
    const double a = FValue[size_t(A)], b = FValue[size_t(B)];
    Integer result = a < b ? -1 : (a > b ? 1 : 0);
    // Negating the result makes larger values come first, so Sort needs no case for the direction.
    return FOrder == loDescending ? -result : result;
}

// Only this list is compared, but each swap goes through the owner, so that the whole point can
// move and not just this value. Without an owner or an order nothing happens.
void TChartValueList::Sort() {
    if (FOrder == loNone || FOwner == nullptr) return;
    DiaSort(
        0, FCount - 1, [this](Integer A, Integer B) { return CompareValueIndex(A, B); },
        [this](Integer A, Integer B) { FOwner->SwapValueIndex(A, B); });
}

String TChartValueList::ValueToString(Integer Index) const { return FloatToStr(Value(Index)); }

void TChartValueLists::Clear() {
    // The lists are owned here and deleted first, while the pointers can still be reached. A value
    // list's destructor does not remove it from the collection, so the count holds steady during
    // the loop.
    for (int t = 0; t < Count(); ++t) delete Get(t);
    TList::Clear();
}
