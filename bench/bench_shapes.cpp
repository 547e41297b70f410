// Shapes far larger than the surface they are drawn on (a chart zoomed far in draws
// such): each costs about what its visible part costs, measured beside that part
// drawn on its own. A region is the exception: it keeps its whole shape.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bench/Floors.h"
#include "platform/gfx/Gdi.h"

namespace {

constexpr int W = 320, H = 240;

struct Target {
    TPixelSurface Pixels{W, H};
    HDC DC = CreateSurfaceDC(&Pixels);
    ~Target() { DeleteDC(DC); }
};

// A line from the corner to x = 2·10^8, and the part of it on the surface: the same
// slope, so the same pixels.
void BM_HugeLine(benchmark::State& state) {
    Target t;
    for (auto _ : state) {
        MoveToEx(t.DC, 0, 0, nullptr);
        LineTo(t.DC, 200000000, 100000000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HugeLine);

void BM_HugeLineVisiblePart(benchmark::State& state) {
    Target t;
    for (auto _ : state) {
        MoveToEx(t.DC, 0, 0, nullptr);
        LineTo(t.DC, 2 * W, W);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HugeLineVisiblePart);
BENCHMARK_FLOOR("BM_HugeLine", "BM_HugeLineVisiblePart", 2);

// An ellipse of ±10^5 around the surface: all that shows is its brush.
void BM_HugeEllipse(benchmark::State& state) {
    Target t;
    for (auto _ : state) {
        Ellipse(t.DC, W / 2 - 100000, H / 2 - 100000, W / 2 + 100000, H / 2 + 100000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HugeEllipse);

void BM_HugeEllipseVisiblePart(benchmark::State& state) {
    Target t;
    TRect all = Rect(0, 0, W, H);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (auto _ : state) {
        FillRect(t.DC, &all, white);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HugeEllipseVisiblePart);
BENCHMARK_FLOOR("BM_HugeEllipse", "BM_HugeEllipseVisiblePart", 2);

// An ellipse of ±10^5 whose edge crosses the surface, beside an ellipse the size of
// the surface.
void BM_HugeEllipseEdge(benchmark::State& state) {
    Target t;
    for (auto _ : state) {
        Ellipse(t.DC, W / 2 - 200000, H / 2 - 100000, W / 2, H / 2 + 100000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HugeEllipseEdge);

void BM_SurfaceEllipse(benchmark::State& state) {
    Target t;
    for (auto _ : state) {
        Ellipse(t.DC, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurfaceEllipse);
BENCHMARK_FLOOR("BM_HugeEllipseEdge", "BM_SurfaceEllipse", 2);

// An elliptic region of ±10^6 filled on the surface. A region keeps every row of its
// shape whatever it is drawn on, so the floor is the plainest code doing that work: the
// same ellipse's span worked out for each of its rows, rows alike joined into one band,
// the bands kept as a region keeps them (one array made once), and the bands on the
// surface filled.
void BM_HugeEllipticRgn(benchmark::State& state) {
    Target t;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (auto _ : state) {
        HRGN rgn = CreateEllipticRgn(-1000000, -1000000, 1000000, 1000000);
        FillRgn(t.DC, rgn, black);
        DeleteObject(rgn);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HugeEllipticRgn);

void BM_PlainEllipseBands(benchmark::State& state) {
    constexpr int Left = -1000000, Top = -1000000, Size = 2000000;
    const double c = (Size - 1) / 2.0, r = Size / 2.0;
    auto spanOf = [&](int i) {
        const double d = (i - c) / r;
        const int in = std::max(0, int(std::ceil(c - r * std::sqrt(std::max(0.0, 1.0 - d * d)) - 1e-9)));
        return std::pair{Left + in, Left + Size - in};
    };
    Target t;
    for (auto _ : state) {
        std::vector<TRegion::Band> bands;
        bands.reserve(Size);
        for (int i = 0; i < Size; ++i) {
            const auto [x0, x1] = spanOf(i);
            if (!bands.empty() && bands.back().Spans[0] == TSpan{x0, x1}) ++bands.back().Bottom;
            else bands.push_back({Top + i, Top + i + 1, {TSpan{x0, x1}}});
        }
        for (const TRegion::Band& b : bands) {
            const int y0 = std::max(b.Top, 0), y1 = std::min(b.Bottom, H);
            const int x0 = std::max(b.Spans[0].X0, 0), x1 = std::min(b.Spans[0].X1, W);
            for (int y = y0; y < y1 && x0 < x1; ++y)
                std::fill_n(t.Pixels.Row(y) + x0, x1 - x0, 0u);
        }
        benchmark::DoNotOptimize(bands.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainEllipseBands);
BENCHMARK_FLOOR("BM_HugeEllipticRgn", "BM_PlainEllipseBands", 1.5);

}  // namespace
