// How fast the enumeration sets are tested: the grid and the controls test option sets
// on every paint. Beside it the plainest form of such a set, a mask of bits.
#include <benchmark/benchmark.h>

#include "bench/Floors.h"
#include "platform/rtl/Types.h"

namespace {
enum TOption : int { oA, oB, oC, oD, oE, oF };

void BM_SetContains(benchmark::State& state) {
    TSet<TOption> s{oA, oC, oF};
    int hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s);
        for (int i = 0; i < 6; ++i) hits += s.contains(static_cast<TOption>(i));
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SetContains);

void BM_PlainMaskContains(benchmark::State& state) {
    unsigned mask = 1u << oA | 1u << oC | 1u << oF;
    int hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mask);
        for (int i = 0; i < 6; ++i) hits += (mask >> i) & 1u;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainMaskContains);

BENCHMARK_FLOOR("BM_SetContains", "BM_PlainMaskContains", 2);
}  // namespace
