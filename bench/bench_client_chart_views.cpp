// The polling client's chart at a full day (246 line series of 17,280 points, pens 3
// pixels wide, a label and a colour per point) in the two views a user switches on:
// value marks, thinned to what fits before the series are drawn as the client does, and
// the 3-D view at the client's angles (rotation and elevation 345, no perspective, pens
// in small dots). Each is measured as a repaint beside the floor of the same chart drawn
// flat without marks; the value marks also at their first draw, when every point's mark
// is measured to find the widest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Humidity with one decimal, as the instruments send it.
double ValueAt(int Series, int I) {
    return std::round((45 + 20 * std::sin(I * 0.0007 + Series * 0.3) + ((I * 7 + Series * 13) % 11) * 0.3) * 10) / 10;
}

TColor DeviceColour(int Series) { return TColor((Series * 0x3A5F17) & 0xFFFFFF); }

struct TDayChart {
    TChart Chart;
    std::vector<TLineSeries*> Series;
    TBitmap Target;
    struct TMeasured {
        Integer Count, Style, Widest;
    };
    std::vector<TMeasured> Widest;

    TDayChart() {
        Chart.SetWidth(kWidth);
        Chart.SetHeight(kHeight);
        Chart.SetColor(clWhite);
        Chart.SetView3D(false);
        Chart.View3DOptions()->SetRotation(345);
        Chart.View3DOptions()->SetElevation(345);
        Chart.View3DOptions()->SetPerspective(0);
        Chart.Legend()->SetVisible(false);
        Chart.SetMarksApart(true);  // as the client's charts keep them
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
        // The client's thinning, once the axes are laid out and before any series draws,
        // with each series' widest mark measured once for its points and marks style.
        Widest.assign(Series.size(), {-1, -1, 0});
        Chart.OnBeforeDrawSeries = [this](TObject*) {
            for (size_t s = 0; s < Series.size(); ++s) {
                TLineSeries* series = Series[s];
                if (!series->Marks()->Visible()) continue;
                series->CalcFirstLastVisibleIndex();
                TMeasured& m = Widest[s];
                if (m.Count != series->Count() || m.Style != series->Marks()->Style())
                    m = {series->Count(), series->Marks()->Style(), series->MaxMarkWidth()};
                const Integer widest = m.Widest;
                if (widest == 0) continue;
                const Integer n = std::max(1, Integer(Chart.Width()) / widest), visible = series->VisibleCount();
                series->Marks()->SetDrawEvery(n < visible ? Integer((Int64(visible) * 15 + Int64(n) * 10 - 1) / (Int64(n) * 10)) : 1);
            }
        };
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

void ShowMarks(TDayChart& Day, bool Visible) {
    for (TLineSeries* series : Day.Series) {
        series->Marks()->SetVisible(Visible);
        series->Marks()->SetDrawEvery(1);
    }
}

// The first draw with value marks measures every point's mark once; later ones reuse it.
void BM_DayChartValueMarksFirst(benchmark::State& state) {
    TDayChart& day = DayChart();
    ShowIn3D(day, false);
    for (auto _ : state) {
        day.Widest.assign(day.Series.size(), {-1, -1, 0});
        ShowMarks(day, true);
        day.Draw();
    }
    ShowMarks(day, false);
}


void BM_DayChartFlat(benchmark::State& state) {
    TDayChart& day = DayChart();
    ShowMarks(day, false);
    ShowIn3D(day, false);
    for (auto _ : state) day.Draw();
}
BENCHMARK(BM_DayChartFlat)->Unit(benchmark::kMillisecond);

void BM_DayChartValueMarks(benchmark::State& state) {
    TDayChart& day = DayChart();
    ShowIn3D(day, false);
    for (auto _ : state) {
        ShowMarks(day, true);  // as switched on: every point's mark until thinned
        day.Draw();
    }
    ShowMarks(day, false);
}
BENCHMARK(BM_DayChartValueMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayChartValueMarksFirst)->Unit(benchmark::kMillisecond);

void BM_DayChart3D(benchmark::State& state) {
    TDayChart& day = DayChart();
    ShowMarks(day, false);
    for (auto _ : state) {
        ShowIn3D(day, true);
        day.Draw();
        state.PauseTiming();
        ShowIn3D(day, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DayChart3D)->Unit(benchmark::kMillisecond);

BENCHMARK_FLOOR("BM_DayChartValueMarks", "BM_DayChartFlat", 2.0);
// The first draw after the choice also measures every mark once.
BENCHMARK_FLOOR("BM_DayChartValueMarksFirst", "BM_DayChartFlat", 2.5);
BENCHMARK_FLOOR("BM_DayChart3D", "BM_DayChartFlat", 2.0);

}  // namespace
