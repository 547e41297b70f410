// The polling client's replay of an archive into its table and charts, at its designed
// scale of 246 transmitters: an hour of records (720) and a day (17,280). Aimed at: an
// hour within 2 s and 150 MB resident for the whole program, a day within 30 s and
// 2.5 GB, each at most one and a half times its floor; and a record at the end of a day
// costing at most 1.2 times a record in the first hour ("ms/hour": an hour of records
// through the client's row routine into its table and charts, on an empty client after
// the hour's replay and appended to the day's table and series after the day's). Each
// figure is the median of the runs, as the others are. Last, the client closed after
// the hour's replay, beside the same blocks let go of plainly.
//
// The floor of the time is the table's plainest form: the same cell texts formatted
// into one plain array of strings, with a colour and a hint number beside each. The
// memory of the table's cell store (the heap the replay keeps per table cell: the
// chart series it fills too are measured apart, by emptying them after the replay, and
// left out) is measured beside the heap of that plain array, aimed at one and a half
// times it. The program's resident memory at the end of the replay ("MB") is printed
// beside the program's with the plain array in it.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "charts/DiaSeries.h"
#include "grid/VerAvur.h"
#include "platform/gfx/Bitmap.h"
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

std::unique_ptr<TClientArchive>& StoredArchive(Integer Records) {
    static std::unique_ptr<TClientArchive> hour, day;
    return Records == ClientHourRecords ? hour : day;
}

const TClientArchive& ArchiveOf(Integer Records) {
    auto& a = StoredArchive(Records);
    if (a == nullptr) a = ClientScaleArchive(Records);
    return *a;
}

// The benchmarks run in random order: before an hour's figures the day's archive (about
// 50 MB) is let go, so that the hour's resident memory does not hold it when the day's
// benchmarks happened to run first.
void LetGoOfDayArchive() {
    StoredArchive(ClientDayRecords).reset();
    malloc_trim(0);
}

double CellsOf(Integer Records) { return static_cast<double>(Records) * (ClientColumnsPerDevice * ClientDeviceCount + 1); }

// Empties the client's table and charts and gives the freed memory back, so that the
// program holds what it holds before a replay.
void EmptyClient(TZUVClient_Form& Client) {
    Client.ResetClientTable();
    for (const TClientPollSlot& slot : Client.PollSlots) {
        if (slot.RHSeries != nullptr) slot.RHSeries->Clear();
        if (slot.TSeries != nullptr) slot.TSeries->Clear();
    }
    malloc_trim(0);
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The CPU seconds an hour of records takes through the client's row routine, added to
// the table and charts as they stand, as the replay adds them (the table not drawn
// meanwhile). After is the time the hour comes after: its records keep their spacing
// from there on (0: their own times).
double HourThroughRowRoutine(TZUVClient_Form& Client, TDateTime After = 0) {
    const TClientArchive& hour = ArchiveOf(ClientHourRecords);
    const TDateTime first = hour.Records.front().Time, step = hour.Records[1].Time - first;
    const TDateTime shift = After > 0 ? After + step - first : 0;
    TRedIzevozUvuv& grid = *Client.ZUVPoll_RedIzevozUvuv;
    grid.BeginUpdate();
    // Both hours start from memory given back, as the first hour's emptied client does.
    malloc_trim(0);
    const double start = CpuSeconds();
    for (const TClientArchiveRecord& record : hour.Records) {
        const Integer samples = std::min(Client.PollListCount, static_cast<Integer>(record.Samples.size()));
        for (Integer j = 0; j < samples; ++j) {
            const TClientSample& sample = record.Samples[static_cast<std::size_t>(j)];
            Client.ClientAddMeasurement(j, sample, record.Time + shift, sample.Status & 0x80 ? "Ошибка связи" : "");
        }
    }
    const double spent = CpuSeconds() - start;
    grid.EndUpdate();
    return spent;
}

void Replay(benchmark::State& state, Integer Records) {
    TZUVClient_Form& client = StartedBenchClient();
    if (Records == ClientHourRecords) LetGoOfDayArchive();
    const TClientArchive& archive = ArchiveOf(Records);
    const bool day = Records == ClientDayRecords;
    double heap = 0, series = 0, resident = 0, hour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The table of an earlier replay (another benchmark's) goes: every cell is made anew.
        EmptyClient(client);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        client.ReplayClientArchive(archive);
        state.PauseTiming();
        resident = ResidentBytes();
        // An hour of records more: after the day, at its end, with the day's table and
        // series in place; after the hour, on the emptied client, as the first hour.
        if (day) hour = HourThroughRowRoutine(client, archive.Records.back().Time);
        const size_t after = HeapInUse();
        for (const TClientPollSlot& slot : client.PollSlots) {
            if (slot.RHSeries != nullptr) slot.RHSeries->Clear();
            if (slot.TSeries != nullptr) slot.TSeries->Clear();
        }
        series = static_cast<double>(after - std::min(after, HeapInUse()));
        heap = static_cast<double>(after - before) - series;
        if (!day) {
            EmptyClient(client);
            hour = HourThroughRowRoutine(client);
        }
        state.ResumeTiming();
    }
    // The cells in the table when its heap was taken: after the day, the hour's more too.
    state.counters["B/cell"] = heap / CellsOf(day ? Records + ClientHourRecords : Records);
    state.counters["series MB"] = series / 1e6;
    state.counters["MB"] = resident / 1e6;
    state.counters["ms/hour"] = hour * 1e3;
}

// The cells of one record as plain strings, each with its colour and hint number.
struct TPlainCell {
    String Text;
    TColor Colour;
    Integer Hint;
};

// The cells of the archive's records as the plain array, in the program's format settings.
std::vector<TPlainCell> PlainCellsOf(const TClientArchive& archive, Integer Records) {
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
    return cells;
}

void PlainCells(benchmark::State& state, Integer Records) {
    TZUVClient_Form& client = StartedBenchClient();  // the same format settings as the replay's
    if (Records == ClientHourRecords) LetGoOfDayArchive();
    const TClientArchive& archive = ArchiveOf(Records);
    double heap = 0, resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyClient(client);  // the program as the replay starts from, without a table
        state.ResumeTiming();
        const size_t before = HeapInUse();
        std::vector<TPlainCell> cells = PlainCellsOf(archive, Records);
        heap = static_cast<double>(HeapInUse() - before);
        resident = ResidentBytes();
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["B/cell"] = heap / CellsOf(Records);
    state.counters["MB"] = resident / 1e6;
}

void BM_ClientReplayHour(benchmark::State& state) { Replay(state, ClientHourRecords); }
void BM_PlainCellsHour(benchmark::State& state) { PlainCells(state, ClientHourRecords); }
BENCHMARK(BM_ClientReplayHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainCellsHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_FLOOR("BM_ClientReplayHour", "BM_PlainCellsHour", 1.5);
BENCHMARK_FLOOR_WITHIN("BM_ClientReplayHour", "BM_PlainCellsHour", 2.0);
BENCHMARK_FLOOR("BM_ClientReplayHour", "BM_PlainCellsHour", 1.5, "B/cell");
BENCHMARK_FLOOR_WITHIN("BM_ClientReplayHour", "BM_PlainCellsHour", 150, "MB");

// Scrolling the hour's table a page at a time, each step painted in full. Its floor is
// the plainest drawing of the same cells (below); aimed at: at most twice that.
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

// The plainest repaint of the same pages: every cell in view filled with its colour (the
// fixed ones with a ten-step shade, as the grid's look has them), its text in the grid's
// font and the inverse colour the client gives it (the header's hints turned upward,
// broken into the lines the client breaks them into), the comment corner of every cell
// with a hint, and the grid lines, drawn with the platform canvas into a bitmap of the
// grid's size from plain arrays of the same texts, colours and rectangles.
struct TPlainPage {
    struct TCell {
        TRect Rect;
        Integer Col;
    };
    std::vector<TCell> HeaderCells, RowCells;  // the cells of the header and of one row
    std::vector<Integer> RowTops;              // the top of each row in view under the header
    std::vector<std::vector<String>> HeaderLines;
    std::vector<std::vector<String>> Texts;    // [row][col], every row of the hour
    std::vector<std::vector<TColor>> Colours;
    Integer Width = 0, Height = 0, RowHeight = 0, Visible = 0;
};

const TPlainPage& PlainPage() {
    static const TPlainPage page = [] {
        TZUVClient_Form& client = StartedBenchClient();
        if (client.NextClientRow < ClientHourRecords) client.ReplayClientArchive(ArchiveOf(ClientHourRecords));
        TRedIzevozUvuv* grid = client.ZUVPoll_RedIzevozUvuv;
        grid->SetTopRow(1);
        grid->SetLeftCol(1);
        TPlainPage p;
        p.Width = grid->Width();
        p.Height = grid->Height();
        p.Visible = grid->VisibleRowCount();
        for (int c = 0; c < grid->ColCount(); ++c) {
            const TRect header = grid->CellRect(c, 0), first = grid->CellRect(c, 1);
            if (first.Right <= first.Left) continue;
            p.HeaderCells.push_back({header, c});
            p.RowCells.push_back({first, c});
        }
        for (Integer r = 0; r < p.Visible; ++r) p.RowTops.push_back(grid->CellRect(0, 1 + r).Top);
        p.RowHeight = grid->RowHeights(1);
        TBitmap measure;
        measure.SetSize(8, 8);
        TCanvas* canvas = measure.Canvas();
        canvas->Font()->SetName("Courier New");
        canvas->Font()->SetHeight(14);
        for (const TPlainPage::TCell& cell : p.HeaderCells) {
            std::vector<String> lines;
            if (cell.Col >= 1 && static_cast<std::size_t>(cell.Col - 1) < client.ColumnHints.size()) {
                const String& text = client.ColumnHints[static_cast<std::size_t>(cell.Col - 1)];
                const Integer room = cell.Rect.Bottom - cell.Rect.Top - 10;
                for (std::size_t at = 0; at < text.size();) {
                    std::size_t n = 1;
                    while (at + n < text.size() && canvas->TextWidth(text.substr(at, n)) <= room) ++n;
                    lines.push_back(text.substr(at, n));
                    at += n;
                }
            }
            p.HeaderLines.push_back(std::move(lines));
        }
        for (int r = 0; r < grid->RowCount(); ++r) {
            std::vector<String> texts;
            std::vector<TColor> colours;
            for (const TPlainPage::TCell& cell : p.RowCells) {
                texts.push_back(grid->Cells(cell.Col, r));
                colours.push_back(cell.Col == 0 ? grid->FixedColor() : grid->Colors(cell.Col, r));
            }
            p.Texts.push_back(std::move(texts));
            p.Colours.push_back(std::move(colours));
        }
        return p;
    }();
    return page;
}

void BM_PlainTablePages(benchmark::State& state) {
    const TPlainPage& page = PlainPage();
    TRedIzevozUvuv* grid = StartedBenchClient().ZUVPoll_RedIzevozUvuv;
    TBitmap target;
    target.SetSize(page.Width, page.Height);
    TCanvas* canvas = target.Canvas();
    canvas->Font()->Assign(grid->Font());
    const Integer lineHeight = [&] {
        canvas->Font()->SetName("Courier New");
        canvas->Font()->SetHeight(14);
        const Integer h = canvas->TextHeight("Wg");
        canvas->Font()->Assign(grid->Font());
        return h;
    }();
    int top = 1;
    for (auto _ : state) {
        top = top + page.Visible < ClientHourRecords - 20 ? top + page.Visible : 1;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(grid->Color());
        canvas->FillRect(TRect{0, 0, page.Width, page.Height});
        // The header: the hints turned upward.
        canvas->Font()->SetName("Courier New");
        canvas->Font()->SetHeight(14);
        canvas->Font()->SetColor(clWindowText);
        canvas->Font()->SetOrientation(900);
        auto shade = [&](const TRect& r) {
            canvas->Brush()->SetStyle(bsSolid);
            for (int k = 0; k < 10; ++k) {
                canvas->Brush()->SetColor(static_cast<TColor>(0xF0F0F0 - 0x030303 * k));
                canvas->FillRect(TRect{r.Left, r.Top + (r.Bottom - r.Top) * k / 10, r.Right, r.Top + (r.Bottom - r.Top) * (k + 1) / 10});
            }
        };
        for (std::size_t i = 0; i < page.HeaderCells.size(); ++i) {
            const TRect& r = page.HeaderCells[i].Rect;
            shade(r);
            canvas->Brush()->SetStyle(bsClear);
            for (std::size_t k = 0; k < page.HeaderLines[i].size(); ++k) {
                const Integer x = r.Left + 2 + static_cast<Integer>(k) * lineHeight;
                if (x >= r.Right) break;
                canvas->TextRect(r, x, r.Bottom - 4, page.HeaderLines[i][k]);
            }
        }
        canvas->Font()->Assign(grid->Font());
        // The rows: background, text in the inverse colour.
        for (Integer v = 0; v < page.Visible && top + v < static_cast<int>(page.Texts.size()); ++v) {
            const std::vector<String>& texts = page.Texts[static_cast<std::size_t>(top + v)];
            const std::vector<TColor>& colours = page.Colours[static_cast<std::size_t>(top + v)];
            for (std::size_t i = 0; i < page.RowCells.size(); ++i) {
                TRect r = page.RowCells[i].Rect;
                r.Top = page.RowTops[static_cast<std::size_t>(v)];
                r.Bottom = r.Top + page.RowHeight;
                if (page.RowCells[i].Col == 0) {
                    shade(r);
                } else {
                    canvas->Brush()->SetStyle(bsSolid);
                    canvas->Brush()->SetColor(colours[i]);
                    canvas->FillRect(r);
                    canvas->Brush()->SetColor(clRed);
                    canvas->Pen()->SetColor(clRed);
                    canvas->Polygon({TPoint{r.Right - 7, r.Top + 1}, TPoint{r.Right - 2, r.Top + 1}, TPoint{r.Right - 2, r.Top + 6}});
                }
                canvas->Font()->SetColor(static_cast<TColor>(0xFFFFFF - (static_cast<Cardinal>(colours[i]) & 0xFFFFFF)));
                canvas->Brush()->SetStyle(bsClear);
                canvas->TextRect(r, r.Left + 2, r.Top + 2, texts[i]);
            }
        }
        // The grid lines.
        canvas->Pen()->SetColor(clSilver);
        for (const TPlainPage::TCell& cell : page.RowCells) {
            canvas->MoveTo(cell.Rect.Right, 0);
            canvas->LineTo(cell.Rect.Right, page.Height);
        }
        for (Integer v = 0; v < page.Visible; ++v) {
            const Integer y = page.RowTops[static_cast<std::size_t>(v)] + page.RowHeight;
            canvas->MoveTo(0, y);
            canvas->LineTo(page.Width, y);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainTablePages)->Unit(benchmark::kMillisecond);
BENCHMARK_FLOOR("BM_ClientTableScroll", "BM_PlainTablePages", 2);


void BM_ClientReplayDay(benchmark::State& state) { Replay(state, ClientDayRecords); }
void BM_PlainCellsDay(benchmark::State& state) { PlainCells(state, ClientDayRecords); }
BENCHMARK(BM_ClientReplayDay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainCellsDay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_FLOOR("BM_ClientReplayDay", "BM_PlainCellsDay", 1.5);
BENCHMARK_FLOOR_WITHIN("BM_ClientReplayDay", "BM_PlainCellsDay", 30.0);
BENCHMARK_FLOOR("BM_ClientReplayDay", "BM_PlainCellsDay", 1.5, "B/cell");
BENCHMARK_FLOOR_WITHIN("BM_ClientReplayDay", "BM_PlainCellsDay", 2500, "MB");
BENCHMARK_FLOOR("BM_ClientReplayDay", "BM_ClientReplayHour", 1.2, "ms/hour");

// Closing the client after it replayed the hour: the form freed with its table and charts,
// as the program frees it on exit. The floor lets go of the same blocks the same way, so
// that the kernel's unmapping of the pages given back, which moves with the machine, is
// in both: a client freed once outside the timing has each block it lets go of through
// delete (its size, as the allocator holds it) noted in order, and the floor frees
// blocks of those sizes in that order, each written over first as the program's were,
// with no walk of the table, its records or the charts between them. Aimed at: at most
// six times that (the grid still walks each cell's object and its text, though a place's
// shared record met in the row before is passed over unread). The client is gone after
// the teardown: the benches that run after it (they run interleaved) get a new one.

// The sizes of the blocks let go of while Noted is set, in order; the room is taken
// beforehand, so that noting one frees none.
std::vector<std::size_t> NotedBlocks;
bool Noted = false;

void NoteFreed(void* Block) {
    if (Noted && Block != nullptr && NotedBlocks.size() < NotedBlocks.capacity())
        NotedBlocks.push_back(malloc_usable_size(Block));
}

// The client's teardown after the hour's replay, as BM_ClientTeardownHour takes it.
TZUVClient_Form& ClientAfterHour() {
    TZUVClient_Form& client = StartedBenchClient();
    EmptyClient(client);
    client.ReplayClientArchive(ArchiveOf(ClientHourRecords));
    return client;
}

const std::vector<std::size_t>& TeardownBlocks() {
    static const std::vector<std::size_t> blocks = [] {
        TZUVClient_Form& client = ClientAfterHour();
        NotedBlocks.clear();
        NotedBlocks.reserve(std::size_t{1} << 22);
        Noted = true;
        delete &client;
        Noted = false;
        std::vector<std::size_t> noted = NotedBlocks;
        std::vector<std::size_t>().swap(NotedBlocks);
        return noted;
    }();
    return blocks;
}

void BM_PlainBlocksFreeHour(benchmark::State& state) {
    const std::vector<std::size_t>& sizes = TeardownBlocks();
    std::vector<void*> blocks(sizes.size());
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartedBenchClient();  // the program as the teardown finds it, a client in it
        bytes = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            blocks[i] = std::malloc(sizes[i]);
            std::memset(blocks[i], 0x5A, sizes[i]);
            bytes += static_cast<double>(sizes[i]);
        }
        state.ResumeTiming();
        for (void* block : blocks) std::free(block);
    }
    state.counters["blocks"] = static_cast<double>(sizes.size());
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_PlainBlocksFreeHour)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_ClientTeardownHour(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TZUVClient_Form& client = ClientAfterHour();
        state.ResumeTiming();
        delete &client;
    }
}
BENCHMARK(BM_ClientTeardownHour)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_FLOOR("BM_ClientTeardownHour", "BM_PlainBlocksFreeHour", 6);

}  // namespace

// Every block the program takes through new comes from malloc, and every one it lets go
// of through delete passes here on its way back, so that a teardown's blocks can be
// noted (above). (The compiler, seeing delete call free where new was called, takes them
// for a mismatch: they are the replaced pair, and match.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t Size) {
    if (void* block = std::malloc(Size != 0 ? Size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return ::operator new(Size); }
void operator delete(void* Block) noexcept {
    NoteFreed(Block);
    std::free(Block);
}
void operator delete[](void* Block) noexcept {
    NoteFreed(Block);
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    NoteFreed(Block);
    std::free(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
    NoteFreed(Block);
    std::free(Block);
}
#pragma GCC diagnostic pop
