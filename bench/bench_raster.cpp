// Throughput of the software rasteriser on a 1280 x 800 surface: filling, lines,
// copies and fills through a clip region, each beside a plain loop writing the same
// pixels, so the cost of the drawing layer over raw memory can be followed.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/gfx/Gdi.h"

namespace {

constexpr int W = 1280, H = 800;

struct Target {
    TPixelSurface Pixels{W, H};
    HDC DC = CreateSurfaceDC(&Pixels);
    ~Target() { DeleteDC(DC); }
};

void BM_FillRect(benchmark::State& state) {
    Target t;
    TRect r = Rect(0, 0, W, H);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    for (auto _ : state) {
        FillRect(t.DC, &r, brush);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
    DeleteObject(brush);
}
BENCHMARK(BM_FillRect);

void BM_FillPlainLoop(benchmark::State& state) {
    TPixelSurface s(W, H);
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) std::fill(s.Row(y), s.Row(y) + W, 0xFF0A141Eu);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_FillPlainLoop);

// A fan of one-pixel lines across the surface.
void BM_Lines(benchmark::State& state) {
    Target t;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int x = 0; x < W; x += 8) {
            MoveToEx(t.DC, x, 0, nullptr);
            LineTo(t.DC, W - 1 - x, H - 1);
            pixels += std::max(std::abs(W - 1 - 2 * x), H - 1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_Lines);

void BM_LinesPlainLoop(benchmark::State& state) {
    TPixelSurface s(W, H);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int x = 0; x < W; x += 8) {
            int x0 = x, x1 = W - 1 - x, dy = H - 1, dx = std::abs(x1 - x0), n = std::max(dx, dy);
            for (int i = 0; i < n; ++i) s.At(x0 + (x1 - x0) * i / n, dy * i / n) = 0xFF000000u;
            pixels += n;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_LinesPlainLoop);

void BM_BitBlt(benchmark::State& state) {
    Target src, dst;
    for (auto _ : state) {
        BitBlt(dst.DC, 0, 0, W, H, src.DC, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BitBlt);

void BM_BlitPlainLoop(benchmark::State& state) {
    TPixelSurface src(W, H), dst(W, H);
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) std::copy(src.Row(y), src.Row(y) + W, dst.Row(y));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BlitPlainLoop);

// A clip of 16 x 10 cells in a checkerboard: half the surface is drawable.
TRegion Checkerboard() {
    std::vector<TRect> cells;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 16; ++i)
            if ((i + j) % 2 == 0) cells.push_back(Bounds(i * 80, j * 80, 80, 80));
    return TRegion::FromRects(cells);
}

void BM_ClippedFill(benchmark::State& state) {
    Target t;
    auto* clip = new TRegionObject;
    clip->Region = Checkerboard();
    SelectClipRgn(t.DC, clip);
    DeleteObject(clip);
    TRect r = Rect(0, 0, W, H);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    for (auto _ : state) {
        FillRect(t.DC, &r, brush);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H / 2);
    DeleteObject(brush);
}
BENCHMARK(BM_ClippedFill);

void BM_ClippedFillPlainLoop(benchmark::State& state) {
    TPixelSurface s(W, H);
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) {
            int start = ((y / 80) % 2) * 80;
            for (int x = start; x < W; x += 160) std::fill(s.Row(y) + x, s.Row(y) + x + 80, 0xFF0A141Eu);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H / 2);
}
BENCHMARK(BM_ClippedFillPlainLoop);

}  // namespace
