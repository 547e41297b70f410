// The chart canvas's two cheap paths: a repaint from an unchanged off-screen buffer of
// 1280 x 800, beside a plain copy of the same pixels; and projecting 10,000 chart points
// (orthogonal, and rotated with tilt and perspective), beside a plain loop doing the
// same arithmetic, so the cost of the canvas over the bare work can be followed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/Floors.h"
#include "charts/canvas/DiaCanvas.h"

namespace {

constexpr int W = 1280, H = 800;
constexpr int Points = 10000;

// The fill and the first ShowImage happen once, before the loop, so only ReDrawBitmap is timed.
// The bitmap is declared before the canvas and so outlives it.
void BM_ReDrawBitmap(benchmark::State& state) {
    TBitmap screen;
    screen.SetSize(W, H);
    TDiaCanvas3D canvas;
    canvas.InitWindow(screen.Canvas(), nullptr, clWhite, false, {0, 0, W, H});
    canvas.Brush()->SetColor(clSkyBlue);
    canvas.FillRect({0, 0, W, H});
    canvas.ShowImage(screen.Canvas(), screen.Canvas(), {0, 0, W, H});
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.ReDrawBitmap());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_ReDrawBitmap);

void BM_CopyPlainLoop(benchmark::State& state) {
    TPixelSurface from(W, H, 0xFFA6CAF0u), to(W, H);
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) std::copy(from.Row(y), from.Row(y) + W, to.Row(y));
        // Goes row by row through Row(y), so it does not rely on the rows lying next to each other
        // in memory.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}
BENCHMARK(BM_CopyPlainLoop);
// The pairing is by benchmark name, so renaming either function means changing its string here
// too.
BENCHMARK_FLOOR("BM_ReDrawBitmap", "BM_CopyPlainLoop", 1.2);

TPointArray ChartPoints() {
    TPointArray points(Points);
    // The remainders keep X within 40 to 1239 and Y within 30 to 769, inside the surface; point
    // 100 is (140, 150).
    for (int i = 0; i < Points; ++i) points[i] = {40 + (i * 37) % 1200, 30 + (i * 53) % 740};
    return points;
}

// A canvas set up for a 3-D drawing of the whole surface, orthogonal or rotated.
struct Projecting {
    explicit Projecting(bool Orthogonal) {
        screen.SetSize(W, H);
        options.SetOrthogonal(Orthogonal);
        options.SetZoom(120);
        options.SetTilt(Orthogonal ? 0 : 10);
        options.SetPerspective(Orthogonal ? 0 : 30);
        canvas.InitWindow(screen.Canvas(), &options, clWhite, true, {0, 0, W, H});
        canvas.Projection(200, {0, 0, W, H}, {0, 0, W, H});
    }
    // Members are destroyed in reverse order, so the canvas goes first, while the bitmap and the
    // options it was given by pointer still exist.
    TBitmap screen;
    TView3DOptions options{nullptr};
    TDiaCanvas3D canvas;
};

void Project(benchmark::State& state, bool Orthogonal) {
    Projecting p(Orthogonal);
    const TPointArray points = ChartPoints();
    TPointArray out;
    for (auto _ : state) {
        // Points - 1 is the last index, not the count; the items reported below are still all the
        // points.
        p.canvas.Calc3DPoints(points.data(), Points - 1, 50, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Points);
}
void BM_Calc3DPointsOrthogonal(benchmark::State& state) { Project(state, true); }
void BM_Calc3DPointsRotated(benchmark::State& state) { Project(state, false); }
BENCHMARK(BM_Calc3DPointsOrthogonal);
BENCHMARK(BM_Calc3DPointsRotated);

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Rounded(double v) { return int(std::nearbyint(v)); }

void BM_ProjectPlainLoopOrthogonal(benchmark::State& state) {
    const TPointArray points = ChartPoints();
    TPointArray out(Points);
    // Zoom 1.2 is the 120 percent set in Projecting, and z is the depth passed to Calc3DPoints.
    // Depth moves a point right and up before zooming: (40, 30) becomes X = (40 - 640 + 50) * 1.2
    // + 640 = -20 and Y = (30 - 400 - 50) * 1.2 + 400 = -104, so results may lie off the surface.
    const double zoom = 1.2, ox = 1, oy = 1;
    const int xc = 640, yc = 400, z = 50;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i)
            out[i] = {Rounded((points[i].X - xc + z * ox) * zoom) + xc, Rounded((points[i].Y - yc - z * oy) * zoom) + yc};
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(BM_ProjectPlainLoopOrthogonal);
BENCHMARK_FLOOR("BM_Calc3DPointsOrthogonal", "BM_ProjectPlainLoopOrthogonal", 2.5);

void BM_ProjectPlainLoopRotated(benchmark::State& state) {
    const TPointArray points = ChartPoints();
    TPointArray out(Points);
    const double r = 3.14159265358979323846 / 180;
    const double s1 = std::sin(-345 * r), c1 = std::cos(-345 * r), s2 = std::sin(-345 * r), c2 = std::cos(-345 * r);
    // Tilt 10, zoom 120 and perspective 30 repeat Projecting's options, and zc below is half its
    // depth of 200. Changing them there without changing them here would leave the two benchmarks
    // doing different work.
    const double s3 = std::sin(10 * r), c3 = std::cos(10 * r), zoom = 1.2, perspective = 30 * zoom / 150 / W;
    const int xc = 640, yc = 400, zc = 100, z = 50;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            const double x = points[i].X - xc, y = points[i].Y - yc, zz = z - zc;
            const double t = zz * c2 - x * s2, u = x * c2 + zz * s2, v = y * c1 - s1 * t;
            // The divisor is 1 at the centre depth and grows with distance, shrinking what lies
            // further back: perspective is 0.0001875, so a rotated depth of 100 gives 1.2 /
            // 1.01875, about 1.178. The tilt then turns u and v in the picture plane. The point
            // (640, 400) ends at (622, 412), because its depth of 50 is not the centre's 100.
            const double k = zoom / ((c1 * t + s1 * y) * perspective + 1);
            out[i] = {Rounded((c3 * u - s3 * v) * k) + xc, Rounded((c3 * v + s3 * u) * k) + yc};
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(BM_ProjectPlainLoopRotated);
BENCHMARK_FLOOR("BM_Calc3DPointsRotated", "BM_ProjectPlainLoopRotated", 2.5);

}  // namespace
