// How fast a series takes points: an archive replay adds some 20,000 points per series,
// each with an ascending date-time X, a value, a status label and a colour. The memory
// each run gives back is kept by the allocator for the next, as a program that keeps
// its series finds its memory: what is measured is the adding, beside plain vectors
// taking the same points, not the system's page faults for fresh memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <vector>

#include "bench/Floors.h"
#include "charts/DiaSeries.h"

namespace {
constexpr int SeriesPoints = 20000;
constexpr double SeriesStart = 46000.0;      // a date
constexpr double SeriesStep = 1.0 / 86400;  // one second

TColor SeriesColourOf(int i) { return i % 50 == 0 ? clRed : clDefault; }

// Blocks of any size this program asks for come from the heap, and freed memory stays in it.
[[maybe_unused]] const bool MemoryKept = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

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

// The series keeps a point's label as an index into the texts it holds, each text once:
// the floor keeps the same lists in plain vectors, grown as vectors grow.
void BM_SeriesPlainVectors(benchmark::State& state) {
    const String label = "OK";
    for (auto _ : state) {
        std::vector<double> xs, ys;
        std::vector<String> texts(1);
        std::vector<std::uint32_t> labels;
        std::vector<TColor> colours;
        for (int i = 0; i < SeriesPoints; ++i) {
            xs.push_back(SeriesStart + i * SeriesStep);
            ys.push_back(i % 97);
            if (texts.back() != label) texts.push_back(label);
            labels.push_back(std::uint32_t(texts.size() - 1));
            colours.push_back(SeriesColourOf(i));
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(labels.data());
        benchmark::DoNotOptimize(colours.data());
    }
}
BENCHMARK(BM_SeriesPlainVectors);
// Beyond keeping the point, the series keeps its X and Y where OnBeforeAdd reads them,
// checks the X order, counts the uses of the label's text and tells its listeners of the
// point (some 1.6 times the plain vectors' instructions a point), and grows its lists by
// a quarter where vectors double, so that a long series keeps little room it does not
// use: held to two and a half times the plain vectors.
BENCHMARK_FLOOR("BM_SeriesAddXY", "BM_SeriesPlainVectors", 2.5);
}  // namespace
