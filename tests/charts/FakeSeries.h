/*
 * Serves as the owner a value list reports to, so list behaviour can be tested without a real
 * series. Hook calls leave a trace in counters or in Notified, which a test clears, provokes and
 * then compares. The lists get at their siblings through ValuesList, and SwapValueIndex exchanges
 * the same two positions in each of them to keep points whole.
 */
#pragma once
// A stand-in for the series that owns value lists, labels, marks and pointers: it keeps
// the value lists, counts repaints, logs value notifications and answers mark texts.
#include <map>
#include <vector>

#include "charts/DiaEngine.h"
#include "charts/DiaValueList.h"

class TFakeSeries : public TSeriesHooks {
public:
    explicit TFakeSeries(TCustomDiaPanel* AChart = nullptr) : Chart(AChart) {}

    TChartValueLists* ValuesList() override { return &Lists; }
    void NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) override {
        Notified.push_back({ValueEvent, ValueIndex});
    }
    void Repaint() override { ++Repaints; }
    void CheckDatasource() override { ++SourceChecks; }
    void SwapValueIndex(Integer A, Integer B) override {
        for (int t = 0; t < Lists.Count(); ++t) Lists.Get(t)->Exchange(A, B);
    }
    TCustomDiaPanel* ParentChart() const override { return Chart; }
    Integer StartZ() const override { return 0; }
    // Depth sets the Z planes: 10 gives 0, 5 and 10.
    Integer MiddleZ() const override { return Depth / 2; }
    Integer EndZ() const override { return Depth; }
    bool Active() const override { return IsActive; }
    void SetActive(bool Value) override {
        IsActive = Value;
        ++ActiveChanges;
    }
    // Indexing the map adds an empty text for an index that has none.
    String GetMarkText(Integer ValueIndex) override { return MarkTexts[ValueIndex]; }

    TCustomDiaPanel* Chart;
    TChartValueLists Lists;
    std::vector<std::pair<TValueEvent, Integer>> Notified;
    std::map<Integer, String> MarkTexts;
    int Repaints = 0, SourceChecks = 0, ActiveChanges = 0;
    Integer Depth = 10;
    bool IsActive = true;
};
