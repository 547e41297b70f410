// What a hostile small file or an oversized one costs to load. A picture file of some
// 8 KB claiming the largest picture its bytes may stand for, read and shown as a
// picture, or read as an image list whose record it does not fit, beside the plainest
// code making that many pixels; and a settings file of 100 MB on one line, refused by its
// size, beside asking the file's size. The pictures aim at under half a second for the
// whole load (before these bounds: 0.2 s and 1-5.7 s); the settings file, refused
// before a byte of it is read, at no more than twenty times asking its size (reading
// it whole took 6.1 s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/Floors.h"
#include "controls/base/ZEVImageList.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "tests/platform/gfx/CraftedPictures.h"

namespace {

using namespace crafted_pictures;

// The files live in a folder of the run's own, gone when it ends.
class TBenchFiles {
public:
    TBenchFiles() : FFolder(std::filesystem::temp_directory_path() / ("file-bounds-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(FFolder);
    }
    ~TBenchFiles() { std::filesystem::remove_all(FFolder); }
    String Path(const char* Name) const { return FromNativeFileName((FFolder / Name).string()); }

private:
    std::filesystem::path FFolder;
};

TBenchFiles& Files() {
    static TBenchFiles files;
    return files;
}

const String& PictureFile() {
    static const String name = [] {
        const String n = Files().Path("claim.bmp");
        WriteFileBytes(n, RleBmpEndingAtOnce(LargestClaimedSide));
        return n;
    }();
    return name;
}

// An image list whose one record of 16 x 16 holds that picture as its strip.
const String& ImageListFile() {
    static const String name = [] {
        const String n = Files().Path("strip.iml");
        WriteFileBytes(n, ImageListFileOf({{16, 16, false, RleBmpEndingAtOnce(LargestClaimedSide)}}));
        return n;
    }();
    return name;
}

const String& SettingsFile() {
    static const String name = [] {
        const String n = Files().Path("settings.ini");
        std::ofstream out(NativeFileName(n), std::ios::binary);
        out << "[Settings]\r\nNetAddr=12\r\nDevIP=";
        const std::string piece(1 << 20, '7');
        for (int i = 0; i < 100; ++i) out << piece;
        return n;
    }();
    return name;
}

void BM_PictureFileShown(benchmark::State& state) {
    for (auto _ : state) {
        TPicture picture;
        picture.LoadFromFile(PictureFile());
        TBitmap shown;
        shown.SetSize(64, 64);
        shown.Canvas()->StretchDraw(Rect(0, 0, 64, 64), picture.Graphic());
        benchmark::DoNotOptimize(shown.Canvas()->Pixels(32, 32));
    }
}
BENCHMARK(BM_PictureFileShown)->Unit(benchmark::kMillisecond);

void BM_ImageListStripRefused(benchmark::State& state) {
    for (auto _ : state) {
        TZEVImageList list(nullptr);
        try {
            list.LoadFromFile(ImageListFile());
        } catch (const Exception&) {
        }
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_ImageListStripRefused)->Unit(benchmark::kMillisecond);

// The plainest making of the picture's pixels: one block of them, filled.
void BM_PlainPicturePixels(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint32_t> pixels(std::size_t(LargestClaimedSide) * LargestClaimedSide, 0xFF000000u);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PlainPicturePixels)->Unit(benchmark::kMillisecond);

void BM_SettingsOf100MB(benchmark::State& state) {
    for (auto _ : state) {
        TMemIniFile ini(SettingsFile());
        benchmark::DoNotOptimize(ini.ReadInteger("Settings", "NetAddr", 247));
    }
}
BENCHMARK(BM_SettingsOf100MB);

void BM_PlainFileSize(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FileSizeOf(SettingsFile()));
}
BENCHMARK(BM_PlainFileSize);

BENCHMARK_FLOOR_WITHIN("BM_PictureFileShown", "BM_PlainPicturePixels", 0.5);
BENCHMARK_FLOOR_WITHIN("BM_ImageListStripRefused", "BM_PlainPicturePixels", 0.5);
BENCHMARK_FLOOR("BM_SettingsOf100MB", "BM_PlainFileSize", 20.0);

}  // namespace
