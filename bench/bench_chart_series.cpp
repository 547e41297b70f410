// How fast a series takes points: an archive replay adds some 20,000 points per series,
// each with an ascending date-time X, a value, a status label and a colour. The memory
// each run gives back is kept by the allocator for the next, as a program that keeps
// its series finds its memory: what is measured is the adding, beside plain vectors
// taking the same points, not the system's page faults for fresh memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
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

// The series' points added one after another. Reserved, the series takes room for them
// all and a quarter more at once, as the client's replay has each series do before it
// adds an archive's points; else it grows its lists by a quarter whenever they are full.
void SeriesAddXY(benchmark::State& state, bool Reserved) {
    const String label = "OK";
    for (auto _ : state) {
        TChartSeries series(nullptr);
        series.XValues()->SetDateTime(true);
        if (Reserved) series.ReservePoints(SeriesPoints + SeriesPoints / 4);
        for (int i = 0; i < SeriesPoints; ++i)
            series.AddXY(SeriesStart + i * SeriesStep, i % 97, label, SeriesColourOf(i));
        benchmark::DoNotOptimize(series.Count());
    }
}
void BM_SeriesAddXY(benchmark::State& state) { SeriesAddXY(state, false); }
void BM_SeriesAddXYReserved(benchmark::State& state) { SeriesAddXY(state, true); }
BENCHMARK(BM_SeriesAddXY);
BENCHMARK(BM_SeriesAddXYReserved);

// A full vector takes room for a quarter more of what it holds, and at least Step, as
// the series' lists do.
template <class T>
void PushGrownByQuarter(std::vector<T>& List, const T& Value, std::size_t Step) {
    if (List.size() == List.capacity()) List.reserve(List.size() + std::max(Step, List.size() / 4));
    List.push_back(Value);
}

// The series keeps a point's label as an index into the texts it holds, each text once:
// the floor keeps the same lists in plain vectors, reserved as the series is, or grown
// by the same quarter (the values by at least the series' default step, the labels and
// colours by 16).
void PlainVectors(benchmark::State& state, bool Reserved) {
    const String label = "OK";
    const std::size_t valueStep = static_cast<std::size_t>(DiaDefaultCapacity), listStep = 16;
    for (auto _ : state) {
        std::vector<double> xs, ys;
        std::vector<String> texts(1);
        std::vector<std::uint32_t> labels;
        std::vector<TColor> colours;
        if (Reserved) {
            const std::size_t room = SeriesPoints + SeriesPoints / 4;
            xs.reserve(room);
            ys.reserve(room);
            labels.reserve(room);
            colours.reserve(room);
        }
        for (int i = 0; i < SeriesPoints; ++i) {
            PushGrownByQuarter(xs, SeriesStart + i * SeriesStep, valueStep);
            PushGrownByQuarter(ys, double(i % 97), valueStep);
            if (texts.back() != label) texts.push_back(label);
            PushGrownByQuarter(labels, std::uint32_t(texts.size() - 1), listStep);
            PushGrownByQuarter(colours, SeriesColourOf(i), listStep);
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::DoNotOptimize(labels.data());
        benchmark::DoNotOptimize(colours.data());
    }
}
void BM_SeriesPlainVectors(benchmark::State& state) { PlainVectors(state, false); }
void BM_SeriesPlainVectorsReserved(benchmark::State& state) { PlainVectors(state, true); }
BENCHMARK(BM_SeriesPlainVectors);
BENCHMARK(BM_SeriesPlainVectorsReserved);
// Beyond keeping the point, the series keeps its X and Y where OnBeforeAdd reads them,
// checks the X order, counts the uses of the label's text and tells its listeners of the
// point: held to twice the plain vectors, on the reserved path the client's replay takes
// and on the growing one alike.
BENCHMARK_FLOOR("BM_SeriesAddXYReserved", "BM_SeriesPlainVectorsReserved", 2);
BENCHMARK_FLOOR("BM_SeriesAddXY", "BM_SeriesPlainVectors", 2);
}  // namespace
