// What the spreadsheet export of the client's table costs: the table for 246 devices (a
// time column and twelve columns a device, 2,953 columns) with a block of its rows,
// written as a workbook, beside the text export of the same table, the floor the
// workbook is held to.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/Floors.h"
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurOffice.h"
#include "grid/editors/VerAvurTextFiles.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

constexpr int kDevices = 246, kCols = 1 + kDevices * 12, kRows = 1 + 200;

struct TBenchApp {
    TApplication App{nullptr};
    TBenchApp() { SetApplicationInstance(&App); }
    ~TBenchApp() { SetApplicationInstance(nullptr); }
};

// The table as the client fills it: times, measurements with one or two decimals, and
// the hint texts of devices that did not answer.
struct TClientTable {
    TBenchApp App;
    TRedIzevozUvuv* Grid;
    std::string Folder;
    TClientTable() {
        SetFormatSettings(RussianFormatSettings());
        auto* form = App.App.CreateForm<TForm>();
        Grid = new TRedIzevozUvuv(form);
        Grid->SetColCount(kCols);
        Grid->SetRowCount(kRows);
        for (int c = 1; c < kCols; ++c) Grid->SetCells(c, 0, Format("Прибор %d к%d", (c - 1) / 12 + 2, (c - 1) % 12));
        for (int r = 1; r < kRows; ++r) {
            Grid->SetCells(0, r, Format("13.12.2026 %d:%.2d:%.2d", r / 3600, r / 60 % 60, r % 60));
            for (int c = 1; c < kCols; ++c)
                Grid->SetCells(c, r, c % 97 == 0 ? String("нет связи") : Format(c % 12 < 6 ? "%.1f" : "%.2f", r * 0.37 + c * 0.11));
        }
        const char* tmp = std::getenv("TMPDIR");
        Folder = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/bench_office_export";
        std::system(("mkdir -p '" + Folder + "'").c_str());
    }
    ~TClientTable() { std::system(("rm -rf '" + Folder + "'").c_str()); }
};

TClientTable& Table() {
    static TClientTable table;
    return table;
}

void BM_WorkbookExport(benchmark::State& state) {
    TClientTable& t = Table();
    for (auto _ : state) SaveToXLS(*t.Grid, t.Folder + "/table.xlsx", true);
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(kCols) * kRows * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorkbookExport)->Unit(benchmark::kMillisecond);

void BM_TextExport(benchmark::State& state) {
    TClientTable& t = Table();
    for (auto _ : state) SaveToASCII(*t.Grid, t.Folder + "/table.txt");
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(kCols) * kRows * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond);
BENCHMARK_FLOOR("BM_WorkbookExport", "BM_TextExport", 3);

}  // namespace
