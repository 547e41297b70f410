// What the grid's cell store costs in memory: 10,000 rows of 20 short texts, the size of
// the largest tables the program fills. Its floor is the texts themselves.
#include <malloc.h>

#include <vector>

#include "bench/Floors.h"
#include "platform/rtl/Format.h"
#include "platform/ui/grids/GridCells.h"

namespace {

constexpr int kRows = 10000, kCols = 20;

String CellText(int Col, int Row) { return Format("%.2f", Row * 1.25 + Col * 0.5); }

// Bytes the heap has handed out and not taken back, small and large blocks.
size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_CellStoreBytes(benchmark::State& state) {
    std::vector<String> texts;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) texts.push_back(CellText(c, r));
    double bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto* store = new TGridCellStore;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) store->SetText(c, r, texts[static_cast<size_t>(r) * kCols + c]);
        bytes = static_cast<double>(HeapInUse() - before);
        benchmark::DoNotOptimize(store);
        delete store;
    }
    state.counters["B/cell"] = bytes / (kRows * kCols);
}
BENCHMARK(BM_CellStoreBytes);

void BM_CellTextBytes(benchmark::State& state) {
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) bytes += static_cast<double>(CellText(c, r).size());
    }
    state.counters["B/cell"] = bytes / (kRows * kCols);
}
BENCHMARK(BM_CellTextBytes);
BENCHMARK_FLOOR("BM_CellStoreBytes", "BM_CellTextBytes", 6, "B/cell");

}  // namespace
