// How fast the frame CRC runs over a full 256-byte frame: every serial and UDP request
// and reply, and every archive block of a download, passes through it. Beside it the
// plainest table-driven loop over the same bytes.
#include <benchmark/benchmark.h>

#include <array>

#include "app/ModbusCrc.h"
#include "bench/Floors.h"

namespace {

Byte (&Frame())[256] {
    static Byte frame[256];
    for (int i = 0; i < 256; ++i) frame[i] = static_cast<Byte>(i * 37 + 11);
    return frame;
}

void BM_ModbusCrcFullFrame(benchmark::State& state) {
    Byte(&frame)[256] = Frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(ModbusCRC16(frame, sizeof frame));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof frame);
}
BENCHMARK(BM_ModbusCrcFullFrame);

// The reflected polynomial 0xA001 a byte at a time through a table of 256 entries.
void BM_PlainCrcTableLoop(benchmark::State& state) {
    std::array<Word, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = static_cast<Word>(crc);
    }
    Byte(&frame)[256] = Frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        Word crc = 0xFFFF;
        for (Byte b : frame) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof frame);
}
BENCHMARK(BM_PlainCrcTableLoop);

BENCHMARK_FLOOR("BM_ModbusCrcFullFrame", "BM_PlainCrcTableLoop", 1.2);
}  // namespace
