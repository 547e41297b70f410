// Shapes far larger than the surface they are drawn on (a chart zoomed far in draws
// such): each costs about what its visible part costs, measured beside that part
// drawn on its own.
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

// An elliptic region of ±10^6 filled on the surface, beside one the size of the surface.
void FillEllipticRegion(benchmark::State& state, int Left, int Top, int Right, int Bottom) {
    Target t;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (auto _ : state) {
        HRGN rgn = CreateEllipticRgn(Left, Top, Right, Bottom);
        FillRgn(t.DC, rgn, black);
        DeleteObject(rgn);
        benchmark::ClobberMemory();
    }
}

void BM_HugeEllipticRgn(benchmark::State& state) { FillEllipticRegion(state, -1000000, -1000000, 1000000, 1000000); }
BENCHMARK(BM_HugeEllipticRgn);

void BM_SurfaceEllipticRgn(benchmark::State& state) { FillEllipticRegion(state, 0, 0, W, H); }
BENCHMARK(BM_SurfaceEllipticRgn);
BENCHMARK_FLOOR("BM_HugeEllipticRgn", "BM_SurfaceEllipticRgn");

}  // namespace
