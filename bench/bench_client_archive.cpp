// How fast the client reads an archive file at its designed scale: a day of records
// (17,280, one every 5 s) of 246 transmitters, about 51 MB, written by the client's own
// writer. The floor reads the same bytes into a fresh buffer and runs a plain table
// CRC-32 over them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/client/ClientArchiveFiles.h"
#include "bench/Floors.h"

namespace {

constexpr Integer DayRecords = 17280;

// The day's file, made once per program run in a folder of its own, removed at exit.
struct TDayArchive {
    std::filesystem::path Folder;
    std::string Path;
    TDayArchive() {
        Folder = std::filesystem::temp_directory_path() / ("bench-archive-" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
        Path = (Folder / "day.zuv").string();
        TZUVClientSettings block;
        block.PollPeriod = 5;
        block.DaysPerFile = 1;
        for (Integer a = FirstClientAddress; a < FirstClientAddress + ClientDeviceCount; ++a) {
            block.Device(a).Polled = 1;
            block.Device(a).Shown = 1;
        }
        auto archive = NewClientArchive(DayRecords, ClientDeviceCount);
        for (Integer r = 0; r < DayRecords; ++r) {
            archive->Records[r].Time = 46000.0 + r * 5.0 / 86400.0;
            for (Integer d = 0; d < ClientDeviceCount; ++d)
                archive->Records[r].Samples[d] = {40.0f + (r + d) % 50, 20.0f - d % 30, Cardinal(r % 3 ? 0 : 0x29)};
        }
        if (!WriteClientArchive(*archive, block, Path)) std::fprintf(stderr, "cannot write %s\n", Path.c_str());
    }
    ~TDayArchive() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
};

const std::string& DayArchivePath() {
    static const TDayArchive day;
    return day.Path;
}

std::int64_t DayArchiveBytes() { return std::int64_t(std::filesystem::file_size(DayArchivePath())); }

void BM_ReadClientArchive(benchmark::State& state) {
    const std::string& path = DayArchivePath();
    for (auto _ : state) {
        std::unique_ptr<TZUVClientSettings> block;
        auto archive = ReadClientArchive(path, block);
        if (archive == nullptr || archive->RecordCount != DayRecords) state.SkipWithError("the archive was not read");
        benchmark::DoNotOptimize(archive.get());
    }
    state.SetBytesProcessed(state.iterations() * DayArchiveBytes());
}
BENCHMARK(BM_ReadClientArchive)->Unit(benchmark::kMillisecond);

// The plainest read: a fresh buffer, one fread, a byte-at-a-time table CRC-32 over the
// header and the records as the reader checks them.
constexpr std::array<std::uint32_t, 256> PlainCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

void BM_ReadClientArchiveFloor(benchmark::State& state) {
    static constexpr auto table = PlainCrcTable();
    const std::string& path = DayArchivePath();
    const std::int64_t size = DayArchiveBytes();
    for (auto _ : state) {
        std::unique_ptr<Byte[]> buffer(new Byte[static_cast<std::size_t>(size)]);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        const std::size_t got = f != nullptr ? std::fread(buffer.get(), 1, static_cast<std::size_t>(size), f) : 0;
        if (f != nullptr) std::fclose(f);
        std::uint32_t header = 0, data = 0;
        for (std::size_t i = 0; i < std::size_t(ClientArchiveHeaderCrcOffset); ++i)
            header = table[(header ^ buffer[i]) & 0xFF] ^ (header >> 8);
        for (std::size_t i = ClientArchiveHeaderSize; i < got; ++i) data = table[(data ^ buffer[i]) & 0xFF] ^ (data >> 8);
        benchmark::DoNotOptimize(header);
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadClientArchiveFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_FLOOR("BM_ReadClientArchive", "BM_ReadClientArchiveFloor", 1.3);
