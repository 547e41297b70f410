// What a measurement table's cells cost in the grid's cell store, in memory and in time
// to fill: the polling client's table at an hour of 246 transmitters, 720 rows of 2,952
// cells, each a short text with a background colour (the device's) and a comment (one of
// the device's 12 column hints, the same in every row). Its floor is a plain allocation of
// the same cells: each text as a string beside its colour and hint number. Both are let go
// of outside the time. Aimed at: at most 1.5 times the floor's bytes.
#include <malloc.h>

#include <memory>
#include <vector>

#include "bench/Floors.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"

namespace {

constexpr int kRows = 720, kCols = 246 * 12;

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct TCells {
    std::vector<String> Texts, Hints;
    TCells() {
        for (int c = 0; c < kCols; ++c) Hints.push_back("Влажность, % (ЗУВ-03 @ " + IntToStr(c / 12 + 2) + ") " + IntToStr(c % 12));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Texts.push_back(c % 12 == 1 ? String("Выкл.") : FloatToStrF((r * 7 + c) % 1000 / 10.0, ffFixed, 5, 1));
    }
    const String& Text(int C, int R) const { return Texts[static_cast<size_t>(R) * kCols + static_cast<size_t>(C)]; }
    static TColor Colour(int C) { return static_cast<TColor>(0x406080 + C / 12); }
};

const TCells& Cells() {
    static const TCells cells;
    return cells;
}

void BM_TableCellStore(benchmark::State& state) {
    const TCells& cells = Cells();
    TApplication app(nullptr);
    SetApplicationInstance(&app);
    double bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = HeapInUse();
        auto grid = std::make_unique<TRedIzevozUvuv>(nullptr);
        grid->SetColCount(kCols + 1);
        grid->SetRowCount(kRows + 1);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                grid->SetCells(c + 1, r + 1, cells.Text(c, r));
                grid->AddComment(c + 1, r + 1, cells.Hints[static_cast<size_t>(c)]);
                grid->SetColors(c + 1, r + 1, TCells::Colour(c));
            }
        bytes = static_cast<double>(HeapInUse() - before);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    SetApplicationInstance(nullptr);
    state.counters["B/cell"] = bytes / (double(kRows) * kCols);
}
BENCHMARK(BM_TableCellStore)->Unit(benchmark::kMillisecond);

struct TPlainCell {
    String Text;
    TColor Colour;
    int Hint;
};

void BM_PlainTableCells(benchmark::State& state) {
    const TCells& cells = Cells();
    double bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = HeapInUse();
        std::vector<TPlainCell> plain;
        plain.reserve(size_t(kRows) * kCols);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) plain.push_back({cells.Text(c, r), TCells::Colour(c), c});
        bytes = static_cast<double>(HeapInUse() - before);
        benchmark::DoNotOptimize(plain.data());
        // Let go of outside the time, as the store is.
        state.PauseTiming();
        std::vector<TPlainCell>().swap(plain);
        state.ResumeTiming();
    }
    state.counters["B/cell"] = bytes / (double(kRows) * kCols);
}
BENCHMARK(BM_PlainTableCells)->Unit(benchmark::kMillisecond);
BENCHMARK_FLOOR("BM_TableCellStore", "BM_PlainTableCells", 1.5, "B/cell");
BENCHMARK_FLOOR("BM_TableCellStore", "BM_PlainTableCells", 2.0);

}  // namespace
