#pragma once
// What calculates a series from its sources: functions over periods of the source's
// points, their moving-window form, and the components that load a series.
#include "charts/DiaSeries.h"

enum TFunctionPeriodStyle : int { psNumPoints, psRange };
enum TFunctionPeriodAlign : int { paFirst, paCenter, paLast };

class TDiaFunction : public TComponent {
public:
    explicit TDiaFunction(TComponent* AOwner);
    ~TDiaFunction() override;
    void Assign(TPersistent* Source) override;

    virtual void CalculatePeriod(TChartSeries* Source, double Position, Integer FirstIndex, Integer LastIndex);
    virtual void CalculateAllPoints(TChartSeries* Source, TChartValueList* NotMandatorySource);
    virtual void CalculateByPeriod(TChartSeries* Source, TChartValueList* NotMandatorySource);
    virtual void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource);
    virtual String GetEditorClass() { return "TDiaFunctionEditor"; }
    virtual void PrepareForGallery(TComponent* /*Chart*/) {}
    // The result over the source's points FirstIndex..LastIndex (-1, -1: all of them).
    virtual double Calculate(TChartSeries* /*Source*/, Integer /*FirstIndex*/, Integer /*LastIndex*/) { return 0; }
    virtual double CalculateMany(const std::vector<TChartSeries*>& /*Sources*/, Integer /*ValueIndex*/) { return 0; }
    virtual void Clear() {}
    virtual bool IsValidSource(TChartSeries* /*Series*/) { return true; }
    virtual void AddPoints(TChartSeries* Source);

    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    void ReCalculate();
    double Period() const { return FPeriod; }
    void SetPeriod(double Value);
    void InternalSetPeriod(double Value) { FPeriod = Value; }
    TFunctionPeriodAlign PeriodAlign() const { return FPeriodAlign; }
    void SetPeriodAlign(TFunctionPeriodAlign Value);
    TFunctionPeriodStyle PeriodStyle() const { return FPeriodStyle; }
    void SetPeriodStyle(TFunctionPeriodStyle Value);
    TChartSeries* ParentSeries() const { return FParent; }
    void SetParentSeries(TChartSeries* Series);
    // Taken by the series in SetFunction.
    void InternalSetParent(TChartSeries* Series) { FParent = Series; }
    TChartValueList* ValueList(TChartSeries* Source);
    void AddFunctionXY(bool SourceYMandatory, double Value, double Position);

protected:
    TChartSeries* FParent = nullptr;
    double FPeriod = 0;
    TFunctionPeriodStyle FPeriodStyle = psNumPoints;
    TFunctionPeriodAlign FPeriodAlign = paCenter;
    bool FUpdating = false;
};

// One result per window of Period points, moving by one point.
class TDiaMovingFunction : public TDiaFunction {
public:
    explicit TDiaMovingFunction(TComponent* AOwner);
    void DoCalculation(TChartSeries* Source, TChartValueList* NotMandatorySource) override;
};

enum TSourceLoadMode : int { lmClear, lmAppend };

// A component that loads a series' points; descendants read them from somewhere.
class TDiaSeriesSource : public TComponent {
public:
    explicit TDiaSeriesSource(TComponent* AOwner) : TComponent(AOwner) {}
    ~TDiaSeriesSource() override;

    virtual void SetActive(bool Value);
    virtual bool Available(TComponent* /*Chart*/) { return true; }
    virtual String Description() { return ""; }
    virtual bool HasNew() { return false; }
    virtual bool HasSeries(TChartSeries* Series);
    virtual void Close();
    virtual void Load() {}
    virtual void Open() { SetActive(true); }

    bool Active() const { return FActive; }
    bool KeepPoints() const { return FKeepPoints; }
    void SetKeepPoints(bool Value) { FKeepPoints = Value; }
    TChartSeries* Series() const { return FSeries; }
    void SetSeries(TChartSeries* Value);
    // Moved by the series that takes this source.
    void InternalSetSeries(TChartSeries* Value) { FSeries = Value; }
    void Refresh();
    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FActive = false;
    bool FKeepPoints = false;
    TChartSeries* FSeries = nullptr;
};
