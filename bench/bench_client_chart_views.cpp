// The polling client's chart at a full day (246 line series of 17,280 points, no two
// values of a series alike, pens 3 pixels wide, a label and a colour per point) in the 3-D view a user switches on, at the
// client's angles (rotation and elevation 345, no perspective, pens in small dots): a
// repaint beside the floor of the same chart drawn flat. (The value marks are measured
// through the client itself, in bench_client_marks.)
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ClientDayArchive.h"
#include "bench/Floors.h"
#include "charts/Chart.h"
#include "charts/Series.h"
#include "platform/gfx/Bitmap.h"

namespace {
constexpr int kWidth = 1200, kHeight = 330, kSeries = 246, kPoints = 17280;
constexpr double kRecordStep = 5.0 / 86400;  // a record every 5 seconds
constexpr double kFirstDay = 46000;

const char* const kLabels[] = {"Режим нагрева: Выкл.\rОшибка датчика: Нет", "Режим нагрева: Вкл.\rОшибка датчика: Нет",
                               "Режим нагрева: Выкл.\rОшибка датчика: Да", "Режим нагрева: Вкл.\rОшибка датчика: Да"};

// The day users have: each series one device's humidity, no two readings of it alike.
double ValueAt(int Series, int I) {
    static const std::unique_ptr<TClientArchive> day = ClientScaleArchive(kPoints, kSeries);
    return day->Records[size_t(I)].Samples[size_t(Series)].Humidity;
}

TColor DeviceColour(int Series) { return TColor((Series * 0x3A5F17) & 0xFFFFFF); }

struct TDayChart {
    TChart Chart;
    std::vector<TLineSeries*> Series;
    TBitmap Target;
    TDayChart() {
        Chart.SetWidth(kWidth);
        Chart.SetHeight(kHeight);
        Chart.SetColor(clWhite);
        Chart.SetView3D(false);
        Chart.View3DOptions()->SetRotation(345);
        Chart.View3DOptions()->SetElevation(345);
        Chart.View3DOptions()->SetPerspective(0);
        Chart.Legend()->SetVisible(false);
        for (int s = 0; s < kSeries; ++s) {
            auto* series = new TLineSeries(&Chart);
            Chart.AddSeries(series);
            series->GetHorizAxis()->SetLabelStyle(talValue);
            series->XValues()->SetDateTime(true);
            series->Marks()->SetStyle(smsValue);
            series->Marks()->SetVisible(false);
            series->LinePen()->SetWidth(3);
            series->SetSeriesColor(DeviceColour(s));
            series->GetVertAxis()->SetMinMax(0, 100);
            series->GetVertAxis()->SetAutomatic(false);
            const TColor colour = DeviceColour(s), dark = TColor(DeviceColour(s) & 0xC0C0C0);
            series->BeginUpdate();
            for (int i = 0; i < kPoints; ++i) {
                const double v = ValueAt(s, i);
                series->AddXY(kFirstDay + i * kRecordStep, v, kLabels[(i / 500 + s) % 4], v > 60 ? dark : colour);
            }
            series->EndUpdate();
            Series.push_back(series);
        }
        Target.SetSize(kWidth, kHeight);
    }
    void Draw() {
        Chart.Draw(Target.Canvas(), TRect{0, 0, kWidth, kHeight});
        benchmark::ClobberMemory();
    }
};

TDayChart& DayChart() {
    static TDayChart* chart = new TDayChart;  // kept to the end: its teardown is not measured
    return *chart;
}

void ShowIn3D(TDayChart& Day, bool On) {
    Day.Chart.SetView3D(On);
    Day.Chart.View3DOptions()->SetOrthogonal(false);
    for (TLineSeries* series : Day.Series) series->LinePen()->SetSmallDots(On);
}

void BM_DayChartFlat(benchmark::State& state) {
    TDayChart& day = DayChart();
    ShowIn3D(day, false);
    for (auto _ : state) day.Draw();
}
BENCHMARK(BM_DayChartFlat)->Unit(benchmark::kMillisecond);

void BM_DayChart3D(benchmark::State& state) {
    TDayChart& day = DayChart();
    for (auto _ : state) {
        ShowIn3D(day, true);
        day.Draw();
        state.PauseTiming();
        ShowIn3D(day, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DayChart3D)->Unit(benchmark::kMillisecond);

BENCHMARK_FLOOR("BM_DayChart3D", "BM_DayChartFlat", 2.0);

}  // namespace
