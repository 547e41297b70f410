// The legend as drawn in a whole chart: its box right of the plot, the series symbols,
// its smooth shadow, switching it off; and a snapshot of legends of every kind.
#include <gtest/gtest.h>

#include "charts/DiaEngine.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/LegendChartFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

// Renders whole charts into bitmaps and checks the legend by reading pixels at places taken from
// the legend's own rectangles. Those rectangles and ChartRect are results of the drawing, so both
// tests call RenderChart before reading them. The first test draws one chart twice, with the
// legend on and then off; the second pastes four differently set up charts into one sheet for a
// picture. Brightness adds the three colour bytes, giving 0 to 765, so a shadow can be tested as
// darker than the panel without fixing its exact shade.
Integer Brightness(TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); }

} // namespace

TEST(LegendDraw, TwoSeriesBoxRightOfThePlotWithSymbolsAndShadow) {
    const TColor panel = TColor(0xE0E0E0);
    TLegendTestChart chart(400, 250);
    chart.SetColor(panel);
    AddTitledSeries(chart, "A", clRed);
    AddTitledSeries(chart, "B", clBlue);
    TBitmap bitmap;
    RenderChart(chart, bitmap);
    SaveSurfaceToPNG(bitmap.Surface(), SnapshotPath("legend-two-series.png"));

    TCustomChartLegend* legend = chart.Legend();
    // Kept as a copy, because the same place is looked at again after the legend is switched off.
    const TRect box = legend->GetRectLegend();
    EXPECT_GE(box.Left, chart.ChartRect.Right) << "the box lies right of the plot";
    EXPECT_LT(box.Right, 400);
    const Integer midY = (box.Top + box.Bottom) / 2;
    EXPECT_EQ(PixelColor(bitmap, box.Left, midY), clBlack) << "frame";
    // Three pixels in from the corner clears the frame and stays away from the symbols and texts.
    EXPECT_EQ(PixelColor(bitmap, box.Right - 3, box.Bottom - 3), clWhite) << "inside";
    for (Integer i = 0; i < 2; ++i) {
        const TRect& s = legend->Items()->Get(i)->SymbolRect;
        EXPECT_EQ(PixelColor(bitmap, (s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2), i == 0 ? clRed : clBlue);
    }
    for (Integer dx : {1, 2})
        EXPECT_LT(Brightness(PixelColor(bitmap, box.Right + dx, midY)), Brightness(panel))
            << dx << " pixels right of the box: shadow";
    EXPECT_EQ(legend->Items()->Get(0)->Text(), "A");
    EXPECT_EQ(legend->Items()->Get(1)->Text(), "B");

    // Switched off, the plot keeps the whole width.
    const Integer withLegend = chart.ChartRect.Right;
    legend->SetVisible(false);
    TBitmap off;
    RenderChart(chart, off);
    // ChartRect now holds the result of the second RenderChart, so it can be compared with the
    // value saved from the first.
    EXPECT_GT(chart.ChartRect.Right, withLegend);
    EXPECT_EQ(PixelColor(off, (box.Left + box.Right) / 2, midY), panel);
}

TEST(LegendSnapshot, FourAlignmentsWithCheckBoxesTitleValueColumnsAndInvertedRows) {
    TBitmap sheet;
    // Two by two charts of 420 x 270 pixels each.
    sheet.SetSize(840, 540);
    struct Setup {
        TLegendAlignment alignment;
        Integer x, y;
    };
    for (const Setup& s : {Setup{laLeft, 0, 0}, Setup{laRight, 420, 0}, Setup{laTop, 0, 270}, Setup{laBottom, 420, 270}}) {
        TLegendTestChart chart(420, 270);
        chart.SetColor(TColor(0xF0F0F0));
        TCustomChartLegend* legend = chart.Legend();
        legend->SetAlignment(s.alignment);
        if (s.alignment == laRight) {
            // Values of one series in two columns, value right-aligned, label left.
            TDotSeries* series = AddTitledSeries(chart, "Temperature", clRed, 0);
            const char* labels[] = {"Mon", "Tue", "Wed", "Thu", "Fri"};
            for (Integer i = 0; i < 5; ++i) series->AddXY(i, 10 + i * 7.5, labels[i], chart.GetDefaultColor(i));
            series->SetColorEachPoint(true);
            legend->Title()->SetCaption("Values");
        } else {
            for (const char* t : {"Pressure", "Flow", "Level", "Power"}) {
                TDotSeries* series = AddTitledSeries(chart, t, clRed);
                // SeriesCount() - 1 is the index of the series just added, so row i gets default
                // colour i, which the loop over the rows relies on.
                series->SetSeriesColor(chart.GetDefaultColor(chart.SeriesCount() - 1));
            }
            legend->SetCheckBoxes(s.alignment != laTop);
            legend->SetInverted(s.alignment == laTop);
            // The radio style leaves one series active, but the rows of the inactive ones are
            // still listed and still need their symbols.
            if (s.alignment == laBottom) legend->SetCheckBoxesStyle(cbsRadio);
            legend->Title()->SetCaption(s.alignment == laTop ? "Inverted" : "Check boxes");
            legend->DividingLines()->SetVisible(s.alignment == laLeft);
        }
        TBitmap one;
        RenderChart(chart, one);
        sheet.Canvas()->Draw(s.x, s.y, &one);
        // Strictly greater means at least two rows, so the loop below cannot pass by never
        // running.
        EXPECT_GT(legend->LastValueShown, legend->FirstValue()) << "alignment " << s.alignment;
        // Every row shown has its colour's symbol inside the legend.
        for (Integer i = legend->FirstValue(); i <= legend->LastValueShown; ++i) {
            const TColor colour = chart.GetDefaultColor(i);
            // A width of 0 would mean that no pixel in the legend has this row's colour.
            const TRect symbol = PixelBox(one, legend->GetRectLegend(), [colour](TColor c) { return c == colour; });
            EXPECT_GT(symbol.Width(), 0) << "alignment " << s.alignment << ", row " << i;
        }
    }
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("legend-alignments.png"));
}
