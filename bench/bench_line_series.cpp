// How long a chart of one long line series takes to repaint: a 1280 x 800 2-D chart
// holding one 10,000-point line series drawn with a pen 1 and 3 pixels wide, beside a
// plain loop drawing the same 10,000-point polyline with the platform canvas into a
// bitmap of that size (after filling it, as the chart fills its background).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Floors.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "platform/gfx/Bitmap.h"

namespace {
constexpr int kLineWidth = 1280, kLineHeight = 800, kLinePoints = 10000;

double LineValueAt(int i) { return 50 + 40 * std::sin(i * 0.01) + (i % 7); }

void BM_LineSeriesRepaint(benchmark::State& state) {
    TChart chart;
    chart.SetWidth(kLineWidth);
    chart.SetHeight(kLineHeight);
    chart.SetView3D(false);
    chart.Legend()->SetVisible(false);
    auto* series = new TLineSeries(&chart);
    series->LinePen()->SetWidth(int(state.range(0)));
    series->BeginUpdate();
    for (int i = 0; i < kLinePoints; ++i) series->AddXY(i, LineValueAt(i));
    series->EndUpdate();
    chart.AddSeries(series);
    TBitmap target;
    target.SetSize(kLineWidth, kLineHeight);
    for (auto _ : state) {
        chart.Draw(target.Canvas(), TRect{0, 0, kLineWidth, kLineHeight});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LineSeriesRepaint)->Arg(1)->Arg(3);

void BM_PlainPolyline(benchmark::State& state) {
    TBitmap target;
    target.SetSize(kLineWidth, kLineHeight);
    TCanvas* canvas = target.Canvas();
    canvas->Pen()->SetWidth(int(state.range(0)));
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clWhite);
    std::vector<TPoint> points;
    for (int i = 0; i < kLinePoints; ++i)
        points.push_back({int(i * (kLineWidth - 1) / double(kLinePoints - 1)),
                          int(kLineHeight - 1 - LineValueAt(i) * (kLineHeight - 1) / 100)});
    for (auto _ : state) {
        canvas->FillRect(TRect{0, 0, kLineWidth, kLineHeight});
        canvas->MoveTo(points[0].X, points[0].Y);
        for (int i = 1; i < kLinePoints; ++i) canvas->LineTo(points[i].X, points[i].Y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainPolyline)->Arg(1)->Arg(3);

BENCHMARK_FLOOR("BM_LineSeriesRepaint/1", "BM_PlainPolyline/1", 2.0);
BENCHMARK_FLOOR("BM_LineSeriesRepaint/3", "BM_PlainPolyline/3", 2.0);
}  // namespace
