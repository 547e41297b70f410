// What the spreadsheet export of the client's table costs: the table for 246 devices (a
// time column and twelve columns a device, 2,953 columns) with a block of its rows,
// written as a workbook, beside the library's own floor: the same cells, numbers and
// moments already converted, written straight through libxlsxwriter by the plainest code.
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Floors.h"
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurOffice.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

// Times the export of one large grid to a workbook against the same cells written straight through
// libxlsxwriter. Both benchmarks draw on a single table, built on first use and kept until the
// process ends, and write into its temporary folder. The library's side turns the grid's texts
// into typed cells before its timed loop, so that the conversion is not counted. Twelve columns
// for each of 246 devices and one for the time make 2,953; a header and 200 data rows make 201.
constexpr int kDevices = 246, kCols = 1 + kDevices * 12, kRows = 1 + 200;

struct TBenchApp {
    TApplication App{nullptr};
    TBenchApp() { SetApplicationInstance(&App); }
    ~TBenchApp() { SetApplicationInstance(nullptr); }
};

// The table as the client fills it: times, measurements with one or two decimals, and
// the hint texts of devices that did not answer.
struct TClientTable {
    // Declared first, so the application exists before the constructor body asks it for a form and
    // is destroyed after the folder has been removed.
    TBenchApp App;
    TRedIzevozUvuv* Grid;
    std::string Folder;
    TClientTable() {
        // Set before the cells are filled, because the measurements must come out with a decimal
        // comma: PlainCells tells numbers from texts by it.
        SetFormatSettings(RussianFormatSettings());
        auto* form = App.App.CreateForm<TForm>();
        Grid = new TRedIzevozUvuv(form);
        Grid->SetColCount(kCols);
        Grid->SetRowCount(kRows);
        // Column 1 is device 2, к0; column 13 is device 3, к0; the last column, 2952, is device
        // 247, к11.
        for (int c = 1; c < kCols; ++c) Grid->SetCells(c, 0, Format("Прибор %d к%d", (c - 1) / 12 + 2, (c - 1) % 12));
        for (int r = 1; r < kRows; ++r) {
            Grid->SetCells(0, r, Format("13.12.2026 %d:%.2d:%.2d", r / 3600, r / 60 % 60, r % 60));
            // Every 97th column is text in all its data rows. In row 1, column 1 gives 0.48 shown
            // as "0,5", and column 6 gives "1,03".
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

// The table's cells as the workbook holds them: a number with its decimals, a date and
// time, or a text in UTF-8.
struct TPlainCell {
    enum { Number, Moment, Text } Kind;
    double Value = 0;
    int Decimals = 0;
    std::string Utf8;
};

// Built once from the grid's texts. The header row stays text; below it, column 0 becomes a moment
// if it parses as one, and a cell with a comma becomes a number.
const std::vector<std::vector<TPlainCell>>& PlainCells() {
    static const std::vector<std::vector<TPlainCell>> rows = [] {
        TClientTable& t = Table();
        std::vector<std::vector<TPlainCell>> out(kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const String text = t.Grid->Cells(c, r);
                TPlainCell cell{TPlainCell::Text, 0, 0, {}};
                TDateTime moment = 0;
                const std::size_t comma = text.find(',');
                if (r > 0 && c == 0 && TryStrToDateTime(text, moment)) {
                    cell = {TPlainCell::Moment, moment, 0, {}};
                } else if (r > 0 && comma != String::npos) {
                    // std::stod gets a point in place of the comma. The decimals are the
                    // characters after it: "12,50" has 5 characters and its comma at 2, so 5 - 2 -
                    // 1 = 2.
                    cell = {TPlainCell::Number, std::stod(String(text).replace(comma, 1, ".")), int(text.size() - comma - 1), {}};
                } else {
                    cell.Utf8 = AnsiToUtf8(text);
                }
                out[std::size_t(r)].push_back(std::move(cell));
            }
        return out;
    }();
    return rows;
}

void BM_LibraryWorkbook(benchmark::State& state) {
    TClientTable& t = Table();
    const auto& rows = PlainCells();
    const std::string path = t.Folder + "/plain.xlsx";
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode the library writes finished rows out as it goes, so cells must arrive row
        // by row, as the loops below give them.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = t.Folder.data();
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* moment = workbook_add_format(book);
        format_set_num_format(moment, "dd\\.mm\\.yyyy h:mm:ss");
        // Indexed by the number of decimals: none means the default format, and more than two are
        // capped at the last entry.
        lxw_format* fixed[3] = {nullptr, workbook_add_format(book), workbook_add_format(book)};
        format_set_num_format(fixed[1], "0.0");
        format_set_num_format(fixed[2], "0.00");
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const TPlainCell& cell = rows[r][c];
                if (cell.Kind == TPlainCell::Text)
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.Utf8.c_str(), nullptr);
                else
                    worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.Value,
                                           cell.Kind == TPlainCell::Moment ? moment : fixed[std::min(cell.Decimals, 2)]);
            }
        // Closing writes the file and frees the book with its formats, so each iteration has to
        // build them anew.
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter could not write the workbook");
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(kCols) * kRows * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibraryWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK_FLOOR("BM_WorkbookExport", "BM_LibraryWorkbook", 1.2);

}  // namespace
