// How long one of the polling client's charts takes to repaint at the client's full load:
// 246 line series (one per device, each named in the legend the client shows) of a day's
// records, 17,280 points each, no two values of a series alike (ClientDayArchive.h), drawn as the client draws them (a 2-D chart, pens 3 pixels
// wide, a label and a colour per point, marks hidden, and an after-draw handler that
// reads each series' visible count and widest mark to thin the marks). Beside it, the
// plain polyline of what is actually drawn, placed anew from the day's values at every
// repaint as the chart places them: for each series the first, lowest, highest and last
// point of every pixel column, each segment in its point's colour, drawn with the
// platform canvas into a bitmap of the chart's size with a pen of the same width, and a
// legend of as many names as fit.
// A second pair does the same at pen width 1. The client starts with small-dot pens (until a settings file says otherwise): the
// chart drawn with them is held beside the same chart drawn with solid pens, aimed at
// no more than one and a half times it.
//
// The memory figure: bytes per point that the series hold (values, labels, colours), all
// their allocations counted, those the allocator maps on their own as well, beside the
// two doubles every point needs at least.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Convert.h"

namespace {
constexpr int kClientWidth = 1200, kClientHeight = 330, kClientSeries = 246, kClientPoints = 17280;
constexpr double kRecordStep = 5.0 / 86400;  // a record every 5 seconds
constexpr double kFirstDay = 46000;

// The four labels a point of the client takes (heating on or off, sensor fault or not).
const char* const kClientLabels[] = {"Режим нагрева: Выкл.\rОшибка датчика: Нет", "Режим нагрева: Вкл.\rОшибка датчика: Нет",
                                     "Режим нагрева: Выкл.\rОшибка датчика: Да", "Режим нагрева: Вкл.\rОшибка датчика: Да"};

// The day users have: each series one device's humidity, no two readings of it alike.
double ClientValueAt(int Series, int I) {
    static const std::unique_ptr<TClientArchive> day = ClientScaleArchive(kClientPoints, kClientSeries);
    return day->Records[size_t(I)].Samples[size_t(Series)].Humidity;
}

TColor DeviceColour(int Series) { return TColor((Series * 0x3A5F17) & 0xFFFFFF); }

// A point past the device's upper set point is darkened.
TColor PointColour(int Series, double Value) {
    return Value > 60 ? TColor(DeviceColour(Series) & 0xC0C0C0) : DeviceColour(Series);
}

void FillClientChart(TChart& Chart, int PenWidth, std::vector<TLineSeries*>& Series, bool SmallDots = false) {
    Chart.SetWidth(kClientWidth);
    Chart.SetHeight(kClientHeight);
    Chart.SetView3D(false);
    Chart.Legend()->SetVisible(true);
    for (int s = 0; s < kClientSeries; ++s) {
        auto* series = new TLineSeries(&Chart);
        Chart.AddSeries(series);
        series->SetTitle("Прибор " + IntToStr(s + 1));
        series->LinePen()->SetSmallDots(SmallDots);
        series->GetHorizAxis()->SetLabelStyle(talValue);
        series->XValues()->SetDateTime(true);
        series->Marks()->SetStyle(smsValue);
        series->Marks()->SetVisible(false);
        series->LinePen()->SetWidth(PenWidth);
        series->SetSeriesColor(DeviceColour(s));
        series->GetVertAxis()->SetMinMax(-50, 150);
        series->GetVertAxis()->SetAutomatic(false);
        series->BeginUpdate();
        for (int i = 0; i < kClientPoints; ++i) {
            const double v = ClientValueAt(s, i);
            series->AddXY(kFirstDay + i * kRecordStep, v, kClientLabels[(i / 500 + s) % 4], PointColour(s, v));
        }
        series->EndUpdate();
        Series.push_back(series);
    }
    // The client's marks thinning, run after every draw.
    Chart.OnAfterDraw = [&Chart, &Series](TObject*) {
        for (TLineSeries* series : Series) {
            const Integer widest = series->MaxMarkWidth();
            if (widest == 0) continue;
            const Integer n = std::max(1, Integer(Chart.Width()) / widest), visible = series->VisibleCount();
            series->Marks()->SetDrawEvery(n < visible ? (visible / n) * 15 / 10 : 1);
        }
    };
}

// Arguments: the pen's width, and 1 for small dots.
void BM_ClientChartRepaint(benchmark::State& state) {
    TChart chart;
    std::vector<TLineSeries*> series;
    FillClientChart(chart, int(state.range(0)), series, state.range(1) != 0);
    TBitmap target;
    target.SetSize(kClientWidth, kClientHeight);
    for (auto _ : state) {
        chart.Draw(target.Canvas(), TRect{0, 0, kClientWidth, kClientHeight});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClientChartRepaint)->Args({1, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMillisecond);

// A day's points of one series as the series holds them: times, values and each point's
// colour.
struct PlainSeries {
    std::vector<double> Xs, Ys;
    std::vector<TColor> Colours;
};

PlainSeries PlainDay(int Series) {
    PlainSeries out;
    for (int i = 0; i < kClientPoints; ++i) {
        const double v = ClientValueAt(Series, i);
        out.Xs.push_back(kFirstDay + i * kRecordStep);
        out.Ys.push_back(v);
        out.Colours.push_back(PointColour(Series, v));
    }
    return out;
}

// The points a dense series actually needs, placed anew from its values: per pixel column
// its first, lowest, highest and last point, in the order they come, each with its colour.
void ColumnReduced(const PlainSeries& Day, int Left, int Width, int Top, int Height, std::vector<TPoint>& Points,
                   std::vector<TColor>& Colours) {
    Points.clear();
    Colours.clear();
    const double x0 = Day.Xs.front(), xScale = (Width - 1) / (Day.Xs.back() - x0);
    auto yOf = [&](double v) { return Top + int(std::lround((150 - v) * (Height - 1) / 200.0)); };
    int column = -1;
    size_t first = 0, low = 0, high = 0, last = 0;
    TPoint pFirst{}, pLow{}, pHigh{}, pLast{};
    auto put = [&](size_t I, TPoint P) {
        Points.push_back(P);
        Colours.push_back(Day.Colours[I]);
    };
    auto flush = [&] {
        if (column < 0) return;
        put(first, pFirst);
        if (pLow.Y != pFirst.Y) put(low, pLow);
        if (pHigh.Y != pLow.Y) put(high, pHigh);
        if (pLast.Y != pHigh.Y) put(last, pLast);
    };
    for (size_t i = 0; i < Day.Xs.size(); ++i) {
        const TPoint p{Left + int(std::lround((Day.Xs[i] - x0) * xScale)), yOf(Day.Ys[i])};
        if (p.X != column) {
            flush();
            column = p.X;
            first = low = high = last = i;
            pFirst = pLow = pHigh = pLast = p;
            continue;
        }
        if (p.Y < pHigh.Y) high = i, pHigh = p;
        if (p.Y > pLow.Y) low = i, pLow = p;
        last = i, pLast = p;
    }
    flush();
}

void BM_PlainPolylineOfDrawn(benchmark::State& state) {
    TBitmap target;
    target.SetSize(kClientWidth, kClientHeight);
    TCanvas* canvas = target.Canvas();
    canvas->Pen()->SetWidth(int(state.range(0)));
    canvas->Brush()->SetColor(clWhite);
    std::vector<PlainSeries> days;
    for (int s = 0; s < kClientSeries; ++s) days.push_back(PlainDay(s));
    std::vector<String> titles;
    for (int s = 0; s < kClientSeries; ++s) titles.push_back("Прибор " + IntToStr(s + 1));
    const int lineHeight = canvas->TextHeight("Wg");
    std::vector<TPoint> points;
    std::vector<TColor> colours;
    for (auto _ : state) {
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(TRect{0, 0, kClientWidth, kClientHeight});
        // About the plot area the chart leaves inside its axes and margins.
        for (int s = 0; s < kClientSeries; ++s) {
            ColumnReduced(days[size_t(s)], 60, kClientWidth - 90, 20, kClientHeight - 60, points, colours);
            canvas->MoveTo(points[0].X, points[0].Y);
            TColor pen = clNone;
            for (size_t i = 1; i < points.size(); ++i) {
                if (colours[i] != pen) canvas->Pen()->SetColor(pen = colours[i]);
                canvas->LineTo(points[i].X, points[i].Y);
            }
        }
        // The legend: as many entries as fit down the right side, each a stroke of the
        // series' colour and its name.
        for (int s = 0, y = 20; s < kClientSeries && y + lineHeight < kClientHeight - 20; ++s, y += lineHeight) {
            canvas->Brush()->SetColor(DeviceColour(s));
            canvas->FillRect(TRect{kClientWidth - 110, y + lineHeight / 2 - 1, kClientWidth - 90, y + lineHeight / 2 + 2});
            canvas->Brush()->SetStyle(bsClear);
            canvas->TextOut(kClientWidth - 85, y, titles[size_t(s)]);
            canvas->Brush()->SetStyle(bsSolid);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainPolylineOfDrawn)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Zooming into three hours of the day and scrolling through it as the user does: each
// step moves the time axis by half an hour and repaints. A step should cost no more than
// a repaint of the whole day.
void BM_ClientChartZoomScroll(benchmark::State& state) {
    TChart chart;
    std::vector<TLineSeries*> series;
    FillClientChart(chart, int(state.range(0)), series);
    TBitmap target;
    target.SetSize(kClientWidth, kClientHeight);
    TChartAxis* time = chart.BottomAxis();
    constexpr double Window = 3.0 / 24, Step = 0.5 / 24;
    double from = kFirstDay;
    for (auto _ : state) {
        if (from + Window > kFirstDay + kClientPoints * kRecordStep) from = kFirstDay;
        time->SetMinMax(from, from + Window);
        from += Step;
        chart.Draw(target.Canvas(), TRect{0, 0, kClientWidth, kClientHeight});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClientChartZoomScroll)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_FLOOR("BM_ClientChartRepaint/1/0", "BM_PlainPolylineOfDrawn/1", 1.2);
BENCHMARK_FLOOR("BM_ClientChartZoomScroll/1", "BM_ClientChartRepaint/1/0", 1.0);
BENCHMARK_FLOOR("BM_ClientChartRepaint/3/0", "BM_PlainPolylineOfDrawn/3", 1.2);
BENCHMARK_FLOOR("BM_ClientChartRepaint/3/1", "BM_ClientChartRepaint/3/0", 1.5);

// The bytes the process holds in allocations: those in the heap's arenas and those the
// allocator mapped on their own. Which of the two a large block lands in depends on
// what was freed before (the allocator raises its mapping threshold as mapped blocks
// are freed), so only their sum is the same whatever ran before.
size_t AllocatedBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Bytes per point of the series' data at the client's load, beside the 16 bytes of two
// doubles.
void BM_ClientSeriesBytesPerPoint(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = AllocatedBytes();
        auto chart = std::make_unique<TChart>();
        std::vector<TLineSeries*> series;
        FillClientChart(*chart, 3, series);
        const size_t after = AllocatedBytes();
        state.counters["B/point"] = double(after - before) / (double(kClientSeries) * kClientPoints);
    }
}
BENCHMARK(BM_ClientSeriesBytesPerPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainPointPairs(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = AllocatedBytes();
        std::vector<std::vector<double>> xs(kClientSeries), ys(kClientSeries);
        for (int s = 0; s < kClientSeries; ++s) {
            xs[size_t(s)].reserve(kClientPoints);
            ys[size_t(s)].reserve(kClientPoints);
            for (int i = 0; i < kClientPoints; ++i) {
                xs[size_t(s)].push_back(kFirstDay + i * kRecordStep);
                ys[size_t(s)].push_back(ClientValueAt(s, i));
            }
        }
        const size_t after = AllocatedBytes();
        state.counters["B/point"] = double(after - before) / (double(kClientSeries) * kClientPoints);
        benchmark::DoNotOptimize(xs.data());
    }
}
BENCHMARK(BM_PlainPointPairs)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_FLOOR("BM_ClientSeriesBytesPerPoint", "BM_PlainPointPairs", 2.0, "B/point");
}  // namespace
