#pragma once
// Drawing whole charts with axes for tests: a series that draws a dot per point and logs
// what it draws, a chart that logs the steps of its drawing and its repaint requests,
// rendering into a bitmap, and reading its pixels.
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Colors.h"
#include "tests/charts/AxisChartFixtures.h"

using TDrawLog = std::vector<std::string>;

// A 5 x 5 dot in the series colour at each point; marks are drawn as the base draws them.
class TDotSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
    void DrawValue(Integer ValueIndex) override {
        if (Log != nullptr) Log->push_back("value " + std::to_string(ValueIndex));
        TCanvas3D* canvas = Chart()->Canvas();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(SeriesColor());
        const Integer x = CalcXPos(ValueIndex), y = CalcYPos(ValueIndex);
        if (Paint) Paint(canvas, x, y);
        else canvas->FillRect(TRect{x - 2, y - 2, x + 3, y + 3});
    }
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override {
        if (Log != nullptr) Log->push_back("mark " + std::to_string(ValueIndex));
        TChartSeries::DrawMark(ValueIndex, Text, Position);
    }
    TDrawLog* Log = nullptr;
    // Replaces the dot when set.
    std::function<void(TCanvas3D* Canvas, Integer X, Integer Y)> Paint;
};

// Logs the chart's own steps (legend and titles, walls) and repaints asked for while
// repainting is allowed.
class TLoggingChart : public TTestAxisChart {
public:
    explicit TLoggingChart(TDrawLog* ALog = nullptr) : Log(ALog) { SetColor(clWhite); }
    void DrawWalls() override { Note("walls"); }
    void DrawTitlesAndLegend(bool BeforeSeries) override { Note(BeforeSeries ? "legend before" : "legend after"); }
    void Invalidate() override {
        if (AllowRepaint) ++Repaints;
        TTestAxisChart::Invalidate();
    }
    void Note(const std::string& Step) {
        if (Log != nullptr) Log->push_back(Step);
    }
    TDrawLog* Log;
    int Repaints = 0;
};

// The chart drawn through its own pipeline onto a bitmap of its size.
inline void RenderChart(TCustomAxisPanel& Chart, TBitmap& Target) {
    Target.SetSize(Chart.Width(), Chart.Height());
    Chart.Draw(Target.Canvas(), TRect{0, 0, Chart.Width(), Chart.Height()});
}

inline TColor PixelColor(TBitmap& Bitmap, Integer X, Integer Y) {
    return TColor(PixelToColorRef(Bitmap.Surface().At(X, Y)));
}

// Dark enough to be text ink: every channel below 0x60 (the grey of ticks is 0x80).
inline bool IsInk(TColor C) {
    return (C & 0xFF) < 0x60 && ((C >> 8) & 0xFF) < 0x60 && ((C >> 16) & 0xFF) < 0x60;
}

// The smallest rectangle holding the pixels of Area that Test accepts; empty when none.
inline TRect PixelBox(TBitmap& Bitmap, const TRect& Area, const std::function<bool(TColor)>& Test) {
    TRect box{0, 0, 0, 0};
    bool any = false;
    for (Integer y = std::max(0, Area.Top); y < std::min(Area.Bottom, Bitmap.Height()); ++y)
        for (Integer x = std::max(0, Area.Left); x < std::min(Area.Right, Bitmap.Width()); ++x) {
            if (!Test(PixelColor(Bitmap, x, y))) continue;
            if (!any) box = {x, y, x + 1, y + 1};
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1)};
            any = true;
        }
    return box;
}

// A dot series over X 0..Count-1 with Y = Y0 + Step x X, on Chart.
inline TDotSeries* AddDotSeries(TCustomAxisPanel& Chart, Integer Count, double Y0 = 0, double Step = 10) {
    auto* series = new TDotSeries(nullptr);
    for (Integer x = 0; x < Count; ++x) series->AddXY(x, Y0 + Step * x);
    Chart.AddSeries(series);
    return series;
}
