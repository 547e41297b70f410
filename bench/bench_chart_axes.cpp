// How fast an axis turns a series' values into pixels: a series draws through the axes'
// CalcXPosValues and CalcYPosValues, all of its values in one call each, on a checked
// axis (pixels held within the axis' limit) or a fast one. Each beside the plainest loop
// placing the same values the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Floors.h"
#include "charts/DiaAxisPanel.h"

namespace {
constexpr int AxisValues = 10000;
constexpr int ChartLeft = 100, ChartTop = 50, ChartRight = 500, ChartBottom = 250;

// A chart with axes that draws nothing of its own.
class TBenchAxisChart : public TCustomAxisPanel {
public:
    TBenchAxisChart() : TCustomAxisPanel(nullptr) {
        ChartRect = TRect{ChartLeft, ChartTop, ChartRight, ChartBottom};
        ReCalcWidthHeight();
        for (TChartAxis* axis : {BottomAxis(), LeftAxis()}) {
            axis->SetMinMax(0, AxisValues);
            axis->InternalCalcPositions();
            axis->AdjustMaxMin();
        }
    }
    void CalcWallsRect() override {}
    Integer CalcWallSize(TChartAxis*) override { return 0; }
    void DrawTitlesAndLegend(bool) override {}
    void DrawWalls() override {}
    bool IsFreeSeriesColor(TColor, bool, TChartSeries*) override { return true; }
};

std::vector<double> SeriesValues() {
    std::vector<double> values(AxisValues);
    for (int i = 0; i < AxisValues; ++i) values[i] = i + 0.25;
    return values;
}

void AxisPositions(benchmark::State& state, bool Fast, bool X) {
    TBenchAxisChart chart;
    chart.Axes()->SetFastCalc(Fast);
    const std::vector<double> values = SeriesValues();
    std::vector<Integer> positions(AxisValues);
    for (auto _ : state) {
        if (X) chart.BottomAxis()->CalcXPosValues(values.data(), AxisValues, positions.data());
        else chart.LeftAxis()->CalcYPosValues(values.data(), AxisValues, positions.data());
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}

void BM_AxisCalcXPosValues(benchmark::State& state) { AxisPositions(state, false, true); }
BENCHMARK(BM_AxisCalcXPosValues);

void BM_AxisCalcXPosValuesFast(benchmark::State& state) { AxisPositions(state, true, true); }
BENCHMARK(BM_AxisCalcXPosValuesFast);

void BM_AxisCalcYPosValues(benchmark::State& state) { AxisPositions(state, false, false); }
BENCHMARK(BM_AxisCalcYPosValues);

// The same pixels placed by a plain loop: the distance from the axis' minimum scaled to
// pixels and rounded to the nearest, from the left edge for X, up from the bottom for Y.
void PlainPositions(benchmark::State& state, bool X) {
    const std::vector<double> values = SeriesValues();
    std::vector<Integer> positions(AxisValues);
    const double minimum = 0;
    const double pixelsPerUnit = double(X ? ChartRight - ChartLeft : ChartBottom - ChartTop) / AxisValues;
    for (auto _ : state) {
        for (int i = 0; i < AxisValues; ++i) {
            const Integer amount = Integer(std::nearbyint((values[i] - minimum) * pixelsPerUnit));
            positions[i] = X ? ChartLeft + amount : ChartBottom - amount;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}

void BM_AxisXPositionsPlainLoop(benchmark::State& state) { PlainPositions(state, true); }
BENCHMARK(BM_AxisXPositionsPlainLoop);

void BM_AxisYPositionsPlainLoop(benchmark::State& state) { PlainPositions(state, false); }
BENCHMARK(BM_AxisYPositionsPlainLoop);

// An axis asked a value at a time would take about three times the plain loop.
BENCHMARK_FLOOR("BM_AxisCalcXPosValues", "BM_AxisXPositionsPlainLoop", 1.5);
BENCHMARK_FLOOR("BM_AxisCalcXPosValuesFast", "BM_AxisXPositionsPlainLoop", 1.5);
BENCHMARK_FLOOR("BM_AxisCalcYPosValues", "BM_AxisYPositionsPlainLoop", 1.5);
}  // namespace
