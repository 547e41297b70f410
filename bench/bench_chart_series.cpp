// How fast a series takes points: an archive replay adds some 20,000 points per series,
// each with an ascending date-time X, a value, a status label and a colour.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Floors.h"
#include "charts/DiaSeries.h"

namespace {
constexpr int SeriesPoints = 20000;
constexpr double SeriesStart = 46000.0;      // a date
constexpr double SeriesStep = 1.0 / 86400;  // one second

TColor SeriesColourOf(int i) { return i % 50 == 0 ? clRed : clDefault; }

void BM_SeriesAddXY(benchmark::State& state) {
    const String label = "OK";
    for (auto _ : state) {
        TChartSeries series(nullptr);
        series.XValues()->SetDateTime(true);
        for (int i = 0; i < SeriesPoints; ++i)
            series.AddXY(SeriesStart + i * SeriesStep, i % 97, label, SeriesColourOf(i));
        benchmark::DoNotOptimize(series.Count());
    }
}
BENCHMARK(BM_SeriesAddXY);

void BM_SeriesPlainVectors(benchmark::State& state) {
    const String label = "OK";
    for (auto _ : state) {
        std::vector<double> xs, ys;
        std::vector<String> labels;
        std::vector<TColor> colours;
        for (int i = 0; i < SeriesPoints; ++i) {
            xs.push_back(SeriesStart + i * SeriesStep);
            ys.push_back(i % 97);
            labels.push_back(label);
            colours.push_back(SeriesColourOf(i));
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_SeriesPlainVectors);
BENCHMARK_FLOOR("BM_SeriesAddXY", "BM_SeriesPlainVectors");
}  // namespace
