// How fast numbers become text and back: the grid formats every float cell it paints
// and the poll log writes a line per reading, both through these calls.
#include <cstdio>

#include "bench/Floors.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace {
const double kValues[] = {0.1, 2.675, 1234.5, -0.000123, 98765.4321, 1e20, 3.0, 22.5};

void UseRussianProfile() { SetFormatSettings(RussianFormatSettings()); }

void BM_FloatToStr(benchmark::State& state) {
    UseRussianProfile();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FloatToStr(kValues[i++ % 8]));
}
BENCHMARK(BM_FloatToStr);

void BM_FormatFixed(benchmark::State& state) {
    UseRussianProfile();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Format("%.2f", kValues[i++ % 8]));
}
BENCHMARK(BM_FormatFixed);

// The C library's own formatting of the same values, into a buffer on the stack.
void BM_SnprintfFixed(benchmark::State& state) {
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.2f", kValues[i++ % 8]);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_SnprintfFixed);
BENCHMARK_FLOOR("BM_FormatFixed", "BM_SnprintfFixed", 1.5);

void BM_FormatLogLine(benchmark::State& state) {
    UseRussianProfile();
    const String name = "Температура";
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format("%-12s %5d %.3f", name, i, kValues[i % 8]));
        ++i;
    }
}
BENCHMARK(BM_FormatLogLine);

void BM_StrToFloat(benchmark::State& state) {
    UseRussianProfile();
    const String texts[] = {"0,1", "2,675", "-1234,5", "1,5E-7"};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(StrToFloat(texts[i++ % 4]));
}
BENCHMARK(BM_StrToFloat);
}  // namespace
