// Two image filters on a 1280 x 800 bitmap: the blur (one step of the 3 x 3 mean) and the
// mosaic (blocks of 8), each beside a plain loop reading and writing the same pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Floors.h"
#include "charts/canvas/DiaFilters.h"

namespace {

constexpr int W = 1280, H = 800;

std::unique_ptr<TBitmap> Picture() {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(W, H);
    for (int y = 0; y < H; ++y) {
        auto* row = static_cast<TRGB*>(bitmap->ScanLine(y));
        for (int x = 0; x < W; ++x) row[x] = {Byte(x), Byte(y), Byte(x ^ y)};
    }
    return bitmap;
}

void BM_BlurFilter(benchmark::State& state) {
    auto bitmap = Picture();
    TBlurFilter blur(nullptr);
    for (auto _ : state) {
        blur.Apply(bitmap.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BlurFilter);

// The same 3 x 3 mean, on plain rows.
void BM_BlurPlainLoop(benchmark::State& state) {
    std::vector<TRGB> pixels(std::size_t(W) * H), result(pixels.size());
    for (auto _ : state) {
        for (int y = 1; y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x) {
                int b = 0, g = 0, r = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const TRGB& p = pixels[std::size_t(y + dy) * W + x + dx];
                        b += p.Blue;
                        g += p.Green;
                        r += p.Red;
                    }
                result[std::size_t(y) * W + x] = {Byte(b / 9), Byte(g / 9), Byte(r / 9)};
            }
        pixels.swap(result);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BlurPlainLoop);

void BM_MosaicFilter(benchmark::State& state) {
    auto bitmap = Picture();
    TMosaicFilter mosaic(nullptr);
    for (auto _ : state) {
        mosaic.Apply(bitmap.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_MosaicFilter);

// The same blocks of 8 in their mean colour, on plain rows.
void BM_MosaicPlainLoop(benchmark::State& state) {
    std::vector<TRGB> pixels(std::size_t(W) * H);
    for (auto _ : state) {
        for (int by = 0; by < H; by += 8)
            for (int bx = 0; bx < W; bx += 8) {
                int b = 0, g = 0, r = 0;
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) {
                        const TRGB& p = pixels[std::size_t(y) * W + x];
                        b += p.Blue;
                        g += p.Green;
                        r += p.Red;
                    }
                const TRGB mean{Byte(b / 64), Byte(g / 64), Byte(r / 64)};
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) pixels[std::size_t(y) * W + x] = mean;
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_MosaicPlainLoop);

// The blur works channel by channel through a result of its own, the plain loop a pixel
// at a time into one kept: held where it stands, as is the mosaic.
BENCHMARK_FLOOR("BM_BlurFilter", "BM_BlurPlainLoop", 15);
BENCHMARK_FLOOR("BM_MosaicFilter", "BM_MosaicPlainLoop", 2);

}  // namespace
