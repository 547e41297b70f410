// The chart canvas's colour ramps and smooth shadows: GradientFill over 1280 x 800 in
// bands (top to bottom) and in rings (from the centre), and the smooth shadow of a
// 300 x 200 box, each beside a plain loop writing the same pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/Floors.h"
#include "charts/canvas/DiaShadow.h"

namespace {

constexpr int W = 1280, H = 800;

// A canvas drawing straight onto a bitmap of W x H.
struct Painting {
    Painting() {
        screen.SetSize(W, H);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(screen.Canvas(), nullptr, clWhite, false, {0, 0, W, H});
    }
    TBitmap screen;
    TDiaCanvas3D canvas;
};

void Fill(benchmark::State& state, TGradientDirection Direction) {
    Painting p;
    for (auto _ : state) {
        p.canvas.GradientFill({0, 0, W, H}, clNavy, clYellow, Direction, 50, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
void BM_GradientFillTopBottom(benchmark::State& state) { Fill(state, gdTopBottom); }
void BM_GradientFillFromCenter(benchmark::State& state) { Fill(state, gdFromCenter); }
BENCHMARK(BM_GradientFillTopBottom);
BENCHMARK(BM_GradientFillFromCenter);

// Step I of N from navy to yellow, and back (the rings start from the end colour).
std::uint32_t Mix(int I, int N) {
    const int r = 0 + I * 255 / N, g = 0 + I * 255 / N, b = 128 + I * (0 - 128) / N;
    return 0xFF000000u | std::uint32_t(r << 16) | std::uint32_t(g << 8) | std::uint32_t(b);
}
std::uint32_t MixBack(int I, int N) {
    const int r = 255 + I * (0 - 255) / N, g = 255 + I * (0 - 255) / N, b = 0 + I * 128 / N;
    return 0xFF000000u | std::uint32_t(r << 16) | std::uint32_t(g << 8) | std::uint32_t(b);
}

// The same bands written straight into the pixels.
void BM_BandsPlainLoop(benchmark::State& state) {
    TPixelSurface pixels(W, H);
    for (auto _ : state) {
        const int count = std::min(H, 256);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t c = Mix(i, count - 1);
            for (int y = H - H * (i + 1) / count; y < H - H * i / count; ++y) std::fill_n(pixels.Row(y), W, c);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_BandsPlainLoop);

// The same rings as the loops of the fill leave them over this rectangle (wider than
// high, both sides even), written row by row, the colour of each step worked out once.
// Ring k lies k rows and k columns in, in step 2k, until the rows reach the middle: a
// row d rows in holds the columns of the rings further out, then its own ring. The two
// middle rows hold besides the rings that go on toward the middle column after the rows
// reached it, ring H / 2 + j in step H / 2 + (H / 2 + j).
void PlainRings(TPixelSurface& Pixels) {
    const int n = W / 2 + H / 2;
    std::vector<std::uint32_t> colours(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) colours[std::size_t(i)] = MixBack(i, n);
    for (int y = 0; y < H; ++y) {
        std::uint32_t* row = Pixels.Row(y);
        const int d = std::min(y, H - 1 - y);
        for (int x = 0; x < d; ++x) row[x] = row[W - 1 - x] = colours[std::size_t(2 * x)];
        if (d < H / 2 - 1) {
            std::fill_n(row + d, W - 2 * d, colours[std::size_t(2 * d)]);
        } else {
            row[d] = row[W - 1 - d] = colours[std::size_t(2 * d)];
            for (int x = d + 1; x < W / 2; ++x) row[x] = row[W - 1 - x] = colours[std::size_t(H / 2 + x)];
        }
    }
}

void BM_RingsPlainLoop(benchmark::State& state) {
    TPixelSurface pixels(W, H);
    // The floor leaves the canvas's pixels.
    Painting p;
    p.canvas.GradientFill({0, 0, W, H}, clNavy, clYellow, gdFromCenter, 50, 0, 0);
    PlainRings(pixels);
    if (pixels.Pixels != p.screen.Surface().Pixels) state.SkipWithError("the plain rings differ from the canvas's");
    for (auto _ : state) {
        PlainRings(pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_RingsPlainLoop);

constexpr int BoxW = 300, BoxH = 200, ShadowSize = 6;

void BM_SmoothShadow(benchmark::State& state) {
    TBitmap screen;
    screen.SetSize(W, H);
    TDiaCanvas3D canvas;
    canvas.InitWindow(screen.Canvas(), nullptr, clWhite, false, {0, 0, 640, 480});
    TDiaShadow shadow;
    shadow.SetColor(clGray);
    shadow.SetSize(ShadowSize);
    for (auto _ : state) {
        shadow.Draw(&canvas, {100, 100, 100 + BoxW, 100 + BoxH});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (BoxW + 2 * ShadowSize) * (BoxH + 2 * ShadowSize));
}
BENCHMARK(BM_SmoothShadow);

// A separable blur of the same box's fringe and the multiply, in plain loops.
void BM_SmoothShadowPlainLoop(benchmark::State& state) {
    const int w = BoxW + 2 * ShadowSize + 1, h = BoxH + 2 * ShadowSize + 1, k = 2 * ShadowSize + 1;
    std::vector<int> shape(std::size_t(w) * h, 255), work(shape.size());
    for (int y = ShadowSize; y < ShadowSize + BoxH; ++y)
        for (int x = ShadowSize; x < ShadowSize + BoxW; ++x) shape[std::size_t(y) * w + x] = 128;
    std::vector<int> weights(k);
    for (int d = -ShadowSize; d <= ShadowSize; ++d)
        weights[d + ShadowSize] = int(std::lround(std::pow(1.818, -double(d * d) / ShadowSize) * 100000));
    TPixelSurface background(640, 480);
    for (auto _ : state) {
        for (int y = 0; y < h; ++y)
            for (int x = (y >= h - k - ShadowSize ? 0 : w - k); x < w; ++x) {
                long long sum = 0, total = 0;
                for (int d = -ShadowSize; d <= ShadowSize; ++d)
                    if (x + d >= 0 && x + d < w) {
                        sum += 1LL * weights[d + ShadowSize] * shape[std::size_t(y) * w + x + d];
                        total += weights[d + ShadowSize];
                    }
                work[std::size_t(y) * w + x] = int(sum / total);
            }
        for (int y = 0; y < h; ++y)
            for (int x = (y >= h - k ? 0 : w - k); x < w; ++x) {
                long long sum = 0, total = 0;
                for (int d = -ShadowSize; d <= ShadowSize; ++d)
                    if (y + d >= 0 && y + d < h) {
                        sum += 1LL * weights[d + ShadowSize] * work[std::size_t(y + d) * w + x];
                        total += weights[d + ShadowSize];
                    }
                const int s = int(sum / total);
                std::uint32_t& px = background.At(100 + x, 100 + y);
                const int c = int(px & 0xFF) * s / 255;
                px = 0xFF000000u | std::uint32_t(c * 0x010101);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (BoxW + 2 * ShadowSize) * (BoxH + 2 * ShadowSize));
}
BENCHMARK(BM_SmoothShadowPlainLoop);

// The canvas is held at or below the plain rings loop.
// The shadow, well above its plain loop, is held where it stands.
BENCHMARK_FLOOR("BM_GradientFillTopBottom", "BM_BandsPlainLoop", 1.5);
BENCHMARK_FLOOR("BM_GradientFillFromCenter", "BM_RingsPlainLoop", 1.0);
BENCHMARK_FLOOR("BM_SmoothShadow", "BM_SmoothShadowPlainLoop", 10);

}  // namespace
