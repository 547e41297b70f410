// Throughput of the software rasteriser on a 1280 x 800 surface: filling, lines,
// copies and fills through a clip region, each beside its floor - memset, memcpy, a
// plain Bresenham loop, a plain loop over the clip's cells - writing the same bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bench/Floors.h"
#include "platform/gfx/Gdi.h"

namespace {

// Times fills, lines and copies made through GDI calls, each paired with plain code that covers
// the same number of pixels, and sets a ratio for each pair. Surfaces, brushes and the clip are
// made before the timed loops, and ClobberMemory after each pass keeps the compiler from dropping
// the writes. Items are pixels, so the two halves of a pair report comparable rates.
constexpr int W = 1280, H = 800;

struct Target {
    // Declared before DC, which draws into it: the surface must exist when the DC is created, and
    // the destructor deletes the DC before the surface goes.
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

void BM_FillMemset(benchmark::State& state) {
    TPixelSurface s(W, H);
    for (auto _ : state) {
        // One repeated byte is not the brush's colour, but the pass writes as many bytes: 1280 x
        // 800 x 4 = 4,096,000.
        std::memset(s.Pixels.data(), 0x1E, s.Pixels.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_FillMemset);
BENCHMARK_FLOOR("BM_FillRect", "BM_FillMemset", 1.2);

// A fan of one-pixel lines across the surface.
void BM_Lines(benchmark::State& state) {
    Target t;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int x = 0; x < W; x += 8) {
            MoveToEx(t.DC, x, 0, nullptr);
            LineTo(t.DC, W - 1 - x, H - 1);
            // The length along the longer axis, without the end point, which LineTo leaves
            // undrawn: 1,279 for x = 0 and 799 for x = 640.
            pixels += std::max(std::abs(W - 1 - 2 * x), H - 1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_Lines);

// The same fan as a plain Bresenham loop writing the pixels LineTo writes.
void BM_LinesBresenham(benchmark::State& state) {
    TPixelSurface s(W, H);
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int x = 0; x < W; x += 8) {
            int x0 = x, y0 = 0, x1 = W - 1 - x, y1 = H - 1;
            // Lines here run downwards, so dy is positive and y needs no step sign. For x = 0, dx
            // = 1279, dy = 799 and err = 480: the first step goes to (1, 1) and makes err 960, the
            // second moves x alone, to (2, 1).
            int dx = std::abs(x1 - x0), dy = y1 - y0, sx = x0 < x1 ? 1 : -1, err = dx - dy;
            int n = std::max(dx, dy);
            for (int i = 0; i < n; ++i) {
                s.Pixels[static_cast<size_t>(y0) * W + x0] = 0xFF000000u;
                int e2 = 2 * err;
                if (e2 > -dy) { err -= dy; x0 += sx; }
                if (e2 < dx) { err += dx; ++y0; }
            }
            pixels += n;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_LinesBresenham);
BENCHMARK_FLOOR("BM_Lines", "BM_LinesBresenham", 1.5);

void BM_BitBlt(benchmark::State& state) {
    Target src, dst;
    for (auto _ : state) {
        BitBlt(dst.DC, 0, 0, W, H, src.DC, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BitBlt);

void BM_BlitMemcpy(benchmark::State& state) {
    TPixelSurface src(W, H), dst(W, H);
    for (auto _ : state) {
        std::memcpy(dst.Pixels.data(), src.Pixels.data(), src.Pixels.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BlitMemcpy);
BENCHMARK_FLOOR("BM_BitBlt", "BM_BlitMemcpy", 1.2);

// A clip of 16 x 10 cells in a checkerboard: half the surface is drawable.
TRegion Checkerboard() {
    // Of the 160 cells 80 have an even i + j, and 80 x 80 x 80 = 512,000 pixels is the W * H / 2
    // that the clipped benchmarks count.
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
    // The object is deleted as soon as it is selected, so the fills below rely on the DC holding
    // its own copy of the region.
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
            // Odd bands of 80 rows start one cell in, to match an even i + j: row 100 is in band 1
            // and fills x = 80 to 159, then 240 to 319, and so on.
            int start = ((y / 80) % 2) * 80;
            // The colour is the brush's RGB(10, 20, 30) in hexadecimal under a full alpha byte.
            for (int x = start; x < W; x += 160) std::fill(s.Row(y) + x, s.Row(y) + x + 80, 0xFF0A141Eu);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H / 2);
}
BENCHMARK(BM_ClippedFillPlainLoop);
BENCHMARK_FLOOR("BM_ClippedFill", "BM_ClippedFillPlainLoop", 1.2);

}  // namespace
