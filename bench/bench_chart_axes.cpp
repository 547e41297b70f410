// How fast an axis turns values into pixels and back: a series asks once per point per
// drawing, and zooming and panning ask for the value under the mouse.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/Floors.h"
#include "charts/DiaAxisPanel.h"

namespace {
constexpr int AxisCalls = 10000;

// A chart with axes that draws nothing of its own.
class TBenchAxisChart : public TCustomAxisPanel {
public:
    TBenchAxisChart() : TCustomAxisPanel(nullptr) {
        ChartRect = TRect{100, 50, 500, 250};
        ReCalcWidthHeight();
        BottomAxis()->SetMinMax(0, AxisCalls);
        BottomAxis()->InternalCalcPositions();
        BottomAxis()->AdjustMaxMin();
    }
    void CalcWallsRect() override {}
    Integer CalcWallSize(TChartAxis*) override { return 0; }
    void DrawTitlesAndLegend(bool) override {}
    void DrawWalls() override {}
    bool IsFreeSeriesColor(TColor, bool, TChartSeries*) override { return true; }
};

void AxisPositions(benchmark::State& state, bool Fast) {
    TBenchAxisChart chart;
    chart.Axes()->SetFastCalc(Fast);
    TChartAxis* axis = chart.BottomAxis();
    for (auto _ : state) {
        Integer sum = 0;
        for (int i = 0; i < AxisCalls; ++i) sum += axis->CalcXPosValue(i + 0.25);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_AxisCalcXPosValueChecked(benchmark::State& state) { AxisPositions(state, false); }
BENCHMARK(BM_AxisCalcXPosValueChecked);

void BM_AxisCalcXPosValueFast(benchmark::State& state) { AxisPositions(state, true); }
BENCHMARK(BM_AxisCalcXPosValueFast);

void BM_AxisPositionsPlainLoop(benchmark::State& state) {
    const double minimum = 0, pixelsPerUnit = 400.0 / AxisCalls;
    const Integer start = 100;
    for (auto _ : state) {
        Integer sum = 0;
        for (int i = 0; i < AxisCalls; ++i)
            sum += start + Integer(std::nearbyint((i + 0.25 - minimum) * pixelsPerUnit));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AxisPositionsPlainLoop);

void BM_AxisCalcPosPoint(benchmark::State& state) {
    TBenchAxisChart chart;
    TChartAxis* axis = chart.BottomAxis();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < AxisCalls; ++i) sum += axis->CalcPosPoint(100 + i % 400);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AxisCalcPosPoint);

void BM_AxisPosPointPlainLoop(benchmark::State& state) {
    const double minimum = 0, range = AxisCalls;
    const Integer start = 100, size = 400;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < AxisCalls; ++i) sum += minimum + (100 + i % 400 - start) * range / size;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AxisPosPointPlainLoop);

// The axis answers one call per value; the plain loops are inlined and vectorised.
BENCHMARK_FLOOR("BM_AxisCalcXPosValueChecked", "BM_AxisPositionsPlainLoop", 3.0);
BENCHMARK_FLOOR("BM_AxisCalcXPosValueFast", "BM_AxisPositionsPlainLoop", 3.0);
BENCHMARK_FLOOR("BM_AxisCalcPosPoint", "BM_AxisPosPointPlainLoop", 3.5);
}  // namespace
