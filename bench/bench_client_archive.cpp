// How fast the client reads an archive file at its designed scale: the day users have
// (ClientDayArchive.h: 17,280 records, one every 5 s, of 246 transmitters, about 51 MB),
// written by the client's own writer. The floor reads the same bytes into the same kind of block and runs zlib's
// CRC-32 over them, as the reader does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "app/client/ClientArchiveFiles.h"
#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "platform/sys/BulkMemory.h"

namespace {

// The day's file, made once per program run in a folder of its own, removed at exit.
struct TDayArchive {
    std::filesystem::path Folder;
    std::string Path;
    TDayArchive() {
        Folder = std::filesystem::temp_directory_path() / ("bench-archive-" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
        Path = (Folder / "day.zuv").string();
        const auto archive = ClientScaleArchive(ClientDayRecords);
        if (!WriteClientArchive(*archive, ClientScaleBlock(), Path)) std::fprintf(stderr, "cannot write %s\n", Path.c_str());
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
        if (archive == nullptr || archive->RecordCount != ClientDayRecords) state.SkipWithError("the archive was not read");
        benchmark::DoNotOptimize(archive.get());
    }
    state.SetBytesProcessed(state.iterations() * DayArchiveBytes());
}
BENCHMARK(BM_ReadClientArchive)->Unit(benchmark::kMillisecond);

// The plainest code doing the same read the same way: the header into a small buffer,
// the records with one fread into a block taken as the reader takes its block (whole
// from the system, in huge pages where offered), zlib's CRC-32 over the header and the
// records as the reader checks them.
void BM_ReadClientArchiveFloor(benchmark::State& state) {
    const std::string& path = DayArchivePath();
    const std::int64_t size = DayArchiveBytes();
    const std::size_t records = static_cast<std::size_t>(size) - std::size_t(ClientArchiveHeaderSize);
    for (auto _ : state) {
        std::vector<Byte> header(ClientArchiveHeaderSize);
        TBulkBlock block(records);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::size_t got = 0;
        if (f != nullptr && std::fread(header.data(), 1, header.size(), f) == header.size())
            got = std::fread(block.Data(), 1, records, f);
        if (f != nullptr) std::fclose(f);
        const uLong headerCrc = crc32_z(0, header.data(), std::size_t(ClientArchiveHeaderCrcOffset));
        const uLong dataCrc = crc32_z(0, block.Data(), got);
        if (got != records) state.SkipWithError("the archive was not read");
        benchmark::DoNotOptimize(headerCrc);
        benchmark::DoNotOptimize(dataCrc);
        benchmark::DoNotOptimize(block.Data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadClientArchiveFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_FLOOR("BM_ReadClientArchive", "BM_ReadClientArchiveFloor", 1.3);
