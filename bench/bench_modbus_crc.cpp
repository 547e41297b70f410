// How fast the frame CRC runs over a full 256-byte frame: every serial and UDP request
// and reply, and every archive block of a download, passes through it.
#include <benchmark/benchmark.h>

#include "app/ModbusCrc.h"

namespace {
void BM_ModbusCrcFullFrame(benchmark::State& state) {
    Byte frame[256];
    for (int i = 0; i < 256; ++i) frame[i] = static_cast<Byte>(i * 37 + 11);
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(ModbusCRC16(frame, sizeof frame));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof frame);
}
BENCHMARK(BM_ModbusCrcFullFrame);
}  // namespace
