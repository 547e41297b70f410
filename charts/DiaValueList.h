#pragma once
// The numbers of a series: one growable list of doubles per dimension (X, Y, ...), kept
// in an order when asked, with cached minimum, maximum and totals.
#include <memory>

#include "charts/DiaEngine.h"
#include "platform/rtl/Lists.h"

enum TChartListOrder : int { loNone, loAscending, loDescending };

class TChartValueList : public TPersistent {
public:
    // Joins Owner's value lists when an owner is given.
    TChartValueList(TSeriesHooks* AOwner, const String& AName);
    ~TChartValueList() override;

    // From another value list its Order, DateTime and ValueSource only.
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    // Inserts Value where Order puts it; the index it went to.
    virtual Integer AddChartValue(double Value);
    // Inserts the pending value.
    Integer AddChartValue();
    // Whether Value belongs after the last value in the list's order (where AddChartValue
    // would put it), and putting it there: the index it went to.
    bool GoesLast(double Value) const {
        return FOrder == loNone || FCount == 0 || (FOrder == loAscending && Value >= FValue[size_t(FCount - 1)]) ||
               (FOrder == loDescending && Value <= FValue[size_t(FCount - 1)]);
    }
    Integer AppendChartValue(double Value) {
        if (Capacity() < FCount + 1) Grow();
        FValue[size_t(FCount)] = Value;
        FStatsOk = false;
        return FCount++;
    }
    virtual void ClearValues();
    virtual void InsertChartValue(Integer Index, double Value);
    virtual void Delete(Integer ValueIndex);
    void Delete(Integer Start, Integer Quantity);

    Integer Count() const;
    void SetCount(Integer Value);
    // Room for Count values in all, so that adding up to them grows nothing.
    void Reserve(Integer Count);
    // The slots held, used or not.
    Integer Capacity() const { return FCapacity; }
    double Value(Integer Index) const { return FValue[size_t(Index)]; }
    // The values in order, Count() of them.
    const double* Values() const { return FValue.get(); }
    void SetValue(Integer Index, double Value);
    double First() const { return Value(0); }
    double Last() const { return Value(Count() - 1); }
    double PendingValue() const { return FTempValue; }
    void SetPendingValue(double Value) { FTempValue = Value; }

    Integer Locate(double Value) const { return Locate(Value, 0, FCount - 1); }
    Integer Locate(double Value, Integer FirstIndex, Integer LastIndex) const;

    double MaxValue();
    double MinValue();
    double Total();
    double TotalABS();
    // Lowers the held absolute total until the values next change (a pie's other slice
    // repeats values already counted).
    void ReduceTotalABS(double Amount) {
        TotalABS();
        FTotalABS -= Amount;
    }
    double Range() { return MaxValue() - MinValue(); }
    void RecalcStats();
    void RecalcStats(Integer StartIndex);

    bool DateTime() const { return FDateTime; }
    void SetDateTime(bool Value);
    // Sets the flag and what it is stored against.
    void InitDateTime(bool Value);
    bool IsDateStored() const { return FDateTime != FDefaultDateTime; }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    TChartListOrder Order() const { return FOrder; }
    void SetOrder(TChartListOrder Value) { FOrder = Value; }
    const String& ValueSource() const { return FValueSource; }
    void SetValueSource(const String& Value);
    TSeriesHooks* Owner() const { return FOwner; }

    void Exchange(Integer Index1, Integer Index2);
    // Value i becomes i.
    void FillSequence();
    // Turns the values left by one: the first goes last.
    void Scroll();
    Integer CompareValueIndex(Integer A, Integer B) const;
    // Puts the series' points in Order, moving every list of the series along.
    void Sort();
    String ValueToString(Integer Index) const;
    String ToString(Integer Index) const { return ValueToString(Index); }

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void Grow();
    // Slots for Count values in all, the values moved into them; the slots beyond the
    // values are left unwritten until values come, so room taken ahead costs no memory
    // until it is used.
    void Reallocate(Integer Count);
    void ReadMultiplier(TReader* Reader);

    Integer FCount = 0;
    bool FDateTime = false;
    double FMaxValue = 0;
    double FMinValue = 0;
    String FName;
    TChartListOrder FOrder = loNone;
    TSeriesHooks* FOwner = nullptr;
    double FTempValue = 0;
    double FTotal = 0;
    double FTotalABS = 0;
    String FValueSource;
    bool FDefaultDateTime = false;
    bool FStatsOk = false;
    Integer FCapacity = 0;
    std::unique_ptr<double[]> FValue;  // FCapacity slots, the first FCount of them values
};

// A series' value lists: 0 is X, 1 is Y, further ones belong to the series type. The
// collection owns them.
class TChartValueLists : public TList {
public:
    ~TChartValueLists() override { Clear(); }
    TChartValueList* Get(Integer Index) const { return static_cast<TChartValueList*>(Items(Index)); }
    // Frees every list, then empties.
    void Clear();
};
