// How fast the enumeration sets are tested and combined: the grid and the controls
// test option sets on every paint.
#include <benchmark/benchmark.h>

#include "platform/rtl/Types.h"

namespace {
enum TOption : int { oA, oB, oC, oD, oE, oF };

void BM_SetContains(benchmark::State& state) {
    TSet<TOption> s{oA, oC, oF};
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) hits += s.contains(static_cast<TOption>(i));
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SetContains);
}  // namespace
