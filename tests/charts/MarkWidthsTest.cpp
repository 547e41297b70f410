// The widest of a series' value marks is what measuring every mark's text gives, for
// values that all differ as an instrument's floats do: in fonts whose digits share one
// advance, where a few texts are measured for all, and on a canvas whose digit 1 is
// narrower than the others, where every text counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tests/charts/AxisChartFixtures.h"
#include "tests/support/HeadlessApp.h"

namespace {

// The chart's own canvas, counting the texts it measures; its digit 1 narrower by
// OneNarrower pixels, as in a font whose figures have widths of their own.
class TFiguresCanvas : public TDiaCanvas3D {
public:
    using TDiaCanvas3D::TextWidth;
    Integer TextWidth(const String& Text) override {
        ++Measured;
        return TDiaCanvas3D::TextWidth(Text) - OneNarrower * Integer(std::count(Text.begin(), Text.end(), '1'));
    }
    Integer OneNarrower = 0;
    Integer Measured = 0;
};

struct WidthCase {
    const char* name;
    const char* face;
    Integer size;
    bool bold;
    const char* format;
    Integer oneNarrower;
};

class ValueMarkWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ValueMarkWidths, TheWidestIsTheWidestTextMeasured) {
    const WidthCase& c = GetParam();
    HeadlessApp app;
    TRussianProfile russian;
    TTestAxisChart chart;
    chart.SetBounds(0, 0, 600, 300);
    auto* canvas = new TFiguresCanvas;
    chart.SetInternalCanvas(canvas);
    canvas->OneNarrower = c.oneNarrower;
    auto* series = chart.AddSeries<TRecordingSeries>();
    series->SetValueFormat(c.format);
    series->Marks()->Font()->SetName(c.face);
    series->Marks()->Font()->SetSize(c.size);
    series->Marks()->Font()->SetStyle(c.bold ? TFontStyles{fsBold} : TFontStyles{});
    series->Marks()->SetStyle(smsValue);
    series->Marks()->SetVisible(true);
    // A day of readings around 40 with noise, a few thousands and a stretch below zero;
    // each from the float an instrument sends.
    std::uint64_t x = 0x2545F4914F6CDD1Dull;
    for (Integer t = 0; t < 20000; ++t) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double noise = double(x >> 11) / double(1ull << 53) - 0.5;
        double value = 40 + 30 * std::sin(t * 0.001) + noise;
        if (t % 5000 == 17) value = 1234.5678 + noise;
        if (t > 15000 && t < 15500) value = -9.99 + noise;
        series->AddXY(t, static_cast<float>(value));
    }

    Integer widest = -1, measured = 0, expected = 0;
    chart.DrawWith([&] {
        chart.Canvas()->AssignFont(series->Marks()->Font());
        canvas->Measured = 0;
        widest = series->MaxMarkWidth();
        measured = canvas->Measured;
        for (Integer t = 0; t < series->Count(); ++t)
            expected = std::max(expected, chart.Canvas()->TextWidth(series->GetMarkText(t)));
    });
    EXPECT_EQ(widest, expected);
    if (c.oneNarrower == 0) EXPECT_LT(measured, 200) << "a few texts measured for twenty thousand values";
    else EXPECT_GT(measured, 10000) << "each different text measured";
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, ValueMarkWidths,
    ::testing::Values(WidthCase{"Sans8", "Arial", 8, false, "#,##0.###", 0},
                      WidthCase{"SansBold11", "Arial", 11, true, "#,##0.###", 0},
                      WidthCase{"Serif13", "Times New Roman", 13, false, "#,##0.###", 0},
                      WidthCase{"MonoTwoDecimals", "Courier New", 9, false, "0.00", 0},
                      WidthCase{"SansSigned", "Arial", 10, false, "+0.0;-0.0;0", 0},
                      WidthCase{"FiguresOfTheirOwnWidth", "Arial", 8, false, "#,##0.###", 2}),
    [](const auto& Info) { return std::string(Info.param.name); });

}  // namespace
