// How long a chart of one long fast line series takes to repaint: a 1280 x 800 2-D chart
// holding one 10,000-point fast line series, beside a plain loop drawing the same
// 10,000-point polyline with the platform canvas into a bitmap of that size (after
// filling it, as the chart fills its background), and beside the same chart holding a
// line series of those points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Floors.h"
#include "charts/Chart.h"
#include "charts/SeriesFastLine.h"
#include "platform/gfx/Bitmap.h"

namespace {
constexpr int kFastWidth = 1280, kFastHeight = 800, kFastPoints = 10000;

double FastValueAt(int i) { return 50 + 40 * std::sin(i * 0.01) + (i % 7); }

template <class Series>
void RepaintChartOf(benchmark::State& state) {
    TChart chart;
    chart.SetWidth(kFastWidth);
    chart.SetHeight(kFastHeight);
    chart.SetView3D(false);
    chart.Legend()->SetVisible(false);
    auto* series = new Series(&chart);
    series->BeginUpdate();
    for (int i = 0; i < kFastPoints; ++i) series->AddXY(i, FastValueAt(i));
    series->EndUpdate();
    chart.AddSeries(series);
    TBitmap target;
    target.SetSize(kFastWidth, kFastHeight);
    for (auto _ : state) {
        chart.Draw(target.Canvas(), TRect{0, 0, kFastWidth, kFastHeight});
        benchmark::ClobberMemory();
    }
}

void BM_FastLineSeriesRepaint(benchmark::State& state) { RepaintChartOf<TFastLineSeries>(state); }
BENCHMARK(BM_FastLineSeriesRepaint);

void BM_LineSeriesRepaintSameSize(benchmark::State& state) { RepaintChartOf<TLineSeries>(state); }
BENCHMARK(BM_LineSeriesRepaintSameSize);

void BM_PlainPolylineOfTenThousand(benchmark::State& state) {
    TBitmap target;
    target.SetSize(kFastWidth, kFastHeight);
    TCanvas* canvas = target.Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clWhite);
    std::vector<TPoint> points;
    for (int i = 0; i < kFastPoints; ++i)
        points.push_back({int(i * (kFastWidth - 1) / double(kFastPoints - 1)),
                          int(kFastHeight - 1 - FastValueAt(i) * (kFastHeight - 1) / 100)});
    for (auto _ : state) {
        canvas->FillRect(TRect{0, 0, kFastWidth, kFastHeight});
        canvas->MoveTo(points[0].X, points[0].Y);
        for (int i = 1; i < kFastPoints; ++i) canvas->LineTo(points[i].X, points[i].Y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainPolylineOfTenThousand);

BENCHMARK_FLOOR("BM_FastLineSeriesRepaint", "BM_PlainPolylineOfTenThousand", 2.5);
BENCHMARK_FLOOR("BM_LineSeriesRepaintSameSize", "BM_PlainPolylineOfTenThousand", 2.5);
}  // namespace
