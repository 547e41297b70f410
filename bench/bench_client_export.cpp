// The text export of the polling client's table at its designed scale (246 transmitters,
// an hour of records), as the client's command writes it: the header row showing the
// column hints, every cell of the table as a fixed-width text table. Its floor is the
// plainest formatter writing the same bytes from a plain array of the same texts
// (checked equal before timing). Aimed at: at most twice the floor.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/client/ZUVClient.h"
#include "bench/ClientBench.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurTextFiles.h"

namespace {

std::string ExportPath(const char* Name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + Name)).string();
}

// The table replayed once, its header row showing the hints as the command shows them.
TRedIzevozUvuv& ExportedTable() {
    static TRedIzevozUvuv* grid = [] {
        TZUVClient_Form& client = StartedBenchClient();
        static auto archive = ClientScaleArchive(ClientHourRecords);
        client.ReplayClientArchive(*archive);
        TRedIzevozUvuv* g = client.ZUVPoll_RedIzevozUvuv;
        for (Integer c = 1; c < g->ColCount() && static_cast<std::size_t>(c - 1) < client.ColumnHints.size(); ++c)
            g->SetCells(c, 0, client.ColumnHints[static_cast<std::size_t>(c - 1)]);
        return g;
    }();
    return *grid;
}

// The same texts in plain rows of strings.
const std::vector<std::vector<std::string>>& PlainTable() {
    static const std::vector<std::vector<std::string>> rows = [] {
        TRedIzevozUvuv& g = ExportedTable();
        std::vector<std::vector<std::string>> r(static_cast<std::size_t>(g.RowCount()));
        for (int row = 0; row < g.RowCount(); ++row)
            for (int c = 0; c < g.ColCount(); ++c) r[static_cast<std::size_t>(row)].push_back(g.Cells(c, row));
        return r;
    }();
    return rows;
}

// Every cell left-aligned in a column as wide as its longest text, one space apart.
void PlainFormat(const std::vector<std::vector<std::string>>& Rows, const std::string& Path) {
    std::vector<std::size_t> widths(Rows.empty() ? 0 : Rows[0].size(), 0);
    for (const auto& row : Rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    std::FILE* out = std::fopen(Path.c_str(), "wb");
    std::string line;
    for (const auto& row : Rows) {
        line.clear();
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            line.append(widths[c] - row[c].size() + 1, ' ');
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fclose(out);
}

std::string FileBytes(const std::string& Path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(Path.c_str(), "rb")) {
        char buf[1 << 16];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

void BM_ClientTextExport(benchmark::State& state) {
    TRedIzevozUvuv& grid = ExportedTable();
    const std::string path = ExportPath("-table.txt"), plain = ExportPath("-plain.txt");
    PlainFormat(PlainTable(), plain);
    SaveToASCII(grid, path);
    if (FileBytes(path) != FileBytes(plain)) state.SkipWithError("the plain formatter writes other bytes");
    for (auto _ : state) SaveToASCII(grid, path);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(FileBytes(path).size()) * state.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
    std::remove(path.c_str());
    std::remove(plain.c_str());
}
BENCHMARK(BM_ClientTextExport)->Unit(benchmark::kMillisecond);

void BM_PlainTextFormat(benchmark::State& state) {
    const auto& rows = PlainTable();
    const std::string path = ExportPath("-plain.txt");
    for (auto _ : state) PlainFormat(rows, path);
    std::remove(path.c_str());
}
BENCHMARK(BM_PlainTextFormat)->Unit(benchmark::kMillisecond);
BENCHMARK_FLOOR("BM_ClientTextExport", "BM_PlainTextFormat", 2);

}  // namespace
