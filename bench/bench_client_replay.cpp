// The polling client's replay of an archive into its table and charts, at its designed
// scale of 246 transmitters: an hour of records (720) and, with BENCH_CLIENT_DAY=1, a
// day (17,280). Aimed at: an hour within 2 s and 150 MB resident for the whole program,
// a day within 30 s and 2.5 GB.
//
// The floor of the time is the table's plainest form: the same cell texts formatted
// into one plain array of strings, with a colour and a hint number beside each. The
// memory of the table's cell store (the heap the replay keeps per table cell, charts
// and archive left out by replaying them alike in both) is measured beside the heap of
// that plain array.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/win/Painting.h"

namespace {

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

const TClientArchive& ArchiveOf(Integer Records) {
    static std::unique_ptr<TClientArchive> hour, day;
    auto& a = Records == ClientHourRecords ? hour : day;
    if (a == nullptr) a = ClientScaleArchive(Records);
    return *a;
}

double CellsOf(Integer Records) { return static_cast<double>(Records) * (ClientColumnsPerDevice * ClientDeviceCount + 1); }

void Replay(benchmark::State& state, Integer Records) {
    TZUVClient_Form& client = StartedBenchClient();
    const TClientArchive& archive = ArchiveOf(Records);
    double heap = 0, resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        client.ResetClientTable();
        malloc_trim(0);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        client.ReplayClientArchive(archive);
        state.PauseTiming();
        heap = static_cast<double>(HeapInUse() - before);
        resident = ResidentBytes();
        state.ResumeTiming();
    }
    state.counters["B/cell"] = heap / CellsOf(Records);
    state.counters["MB"] = resident / 1e6;
}

// The cells of one record as plain strings, each with its colour and hint number.
struct TPlainCell {
    String Text;
    TColor Colour;
    Integer Hint;
};

void PlainCells(benchmark::State& state, Integer Records) {
    StartedBenchClient();  // the same format settings as the replay's
    const TClientArchive& archive = ArchiveOf(Records);
    double heap = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        std::vector<TPlainCell> cells;
        cells.reserve(static_cast<size_t>(CellsOf(Records)));
        for (const TClientArchiveRecord& record : archive.Records) {
            cells.push_back({FormatDateTime(ShortDateFormat + " " + LongTimeFormat, record.Time), clWindow, -1});
            Integer hint = 0;
            for (const TClientSample& s : record.Samples) {
                const bool on = (s.Status & 8) != 0, regulated = (s.Status & 40) != 0;
                const TColor colour = static_cast<TColor>(0x808080);
                cells.push_back({FloatToStrF(s.Humidity, ffFixed, 5, 1), colour, hint++});
                cells.push_back({on ? "Вкл." : "Выкл.", colour, hint++});
                cells.push_back({regulated ? String(s.Status & 16 ? "Вкл." : "Выкл.") : "----", colour, hint++});
                cells.push_back({regulated ? FloatToStrF(60.0, ffFixed, 5, 1) : "----", colour, hint++});
                cells.push_back({regulated ? FloatToStrF(30.0, ffFixed, 5, 1) : "----", colour, hint++});
                cells.push_back({FloatToStrF(s.Temperature, ffFixed, 5, 1), colour, hint++});
                cells.push_back({s.Status & 32 ? "Вкл." : "Выкл.", colour, hint++});
                cells.push_back({regulated ? String(s.Status & 64 ? "Вкл." : "Выкл.") : "----", colour, hint++});
                cells.push_back({regulated ? FloatToStrF(25.0, ffFixed, 5, 1) : "----", colour, hint++});
                cells.push_back({regulated ? FloatToStrF(15.0, ffFixed, 5, 1) : "----", colour, hint++});
                cells.push_back({s.Status & 1 ? "Вкл." : "Выкл.", colour, hint++});
                cells.push_back({s.Status & 4 ? "Да" : "Нет", colour, hint++});
            }
        }
        heap = static_cast<double>(HeapInUse() - before);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["B/cell"] = heap / CellsOf(Records);
    state.counters["MB"] = ResidentBytes() / 1e6;
}

void BM_ClientReplayHour(benchmark::State& state) { Replay(state, ClientHourRecords); }
void BM_PlainCellsHour(benchmark::State& state) { PlainCells(state, ClientHourRecords); }
BENCHMARK(BM_ClientReplayHour)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_PlainCellsHour)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK_FLOOR("BM_ClientReplayHour", "BM_PlainCellsHour");
BENCHMARK_FLOOR("BM_ClientReplayHour", "BM_PlainCellsHour", 0, "B/cell");

// Scrolling the hour's table a page at a time, each step painted in full. Its floor is
// a memset of the grid's surface, the least any repaint of it could cost; aimed at: at
// most 10 times that, as the parameter grid's repaint.
void BM_ClientTableScroll(benchmark::State& state) {
    TZUVClient_Form& client = StartedBenchClient();
    if (client.NextClientRow < ClientHourRecords) client.ReplayClientArchive(ArchiveOf(ClientHourRecords));
    auto* pages = dynamic_cast<TPageControl*>(client.FindComponent("ZUVClient_PageControl"));
    if (pages != nullptr) pages->SetActivePageIndex(1);
    TRedIzevozUvuv* grid = client.ZUVPoll_RedIzevozUvuv;
    Application->ProcessMessages();
    int top = 1;
    for (auto _ : state) {
        top = top + grid->VisibleRowCount() < ClientHourRecords - 20 ? top + grid->VisibleRowCount() : 1;
        grid->SetTopRow(top);
        RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    state.counters["px"] = static_cast<double>(grid->Width()) * grid->Height();
}
BENCHMARK(BM_ClientTableScroll)->Unit(benchmark::kMillisecond);

void BM_ClientTableSurfaceMemset(benchmark::State& state) {
    TRedIzevozUvuv* grid = StartedBenchClient().ZUVPoll_RedIzevozUvuv;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(std::max(grid->Width(), 1)) * std::max(grid->Height(), 1));
    for (auto _ : state) {
        std::memset(pixels.data(), 0xFF, pixels.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClientTableSurfaceMemset)->Unit(benchmark::kMillisecond);
BENCHMARK_FLOOR("BM_ClientTableScroll", "BM_ClientTableSurfaceMemset", 10);

void BM_ClientReplayDay(benchmark::State& state) { Replay(state, ClientDayRecords); }
void BM_PlainCellsDay(benchmark::State& state) { PlainCells(state, ClientDayRecords); }
[[maybe_unused]] const bool dayRegistered = [] {
    const char* day = std::getenv("BENCH_CLIENT_DAY");
    if (day == nullptr || *day != '1') return false;
    benchmark::RegisterBenchmark("BM_ClientReplayDay", BM_ClientReplayDay)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    benchmark::RegisterBenchmark("BM_PlainCellsDay", BM_PlainCellsDay)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    return true;
}();
BENCHMARK_FLOOR("BM_ClientReplayDay", "BM_PlainCellsDay");

}  // namespace
