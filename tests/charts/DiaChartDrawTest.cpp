// The chart's drawing pipeline: the order of its steps and events, the canvas state the
// last event sees, no repaints from inside a drawing, clipping of series and marks,
// marks drawn every few points, printing pages, the back wall test and legend symbols;
// and snapshots of whole charts for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "charts/canvas/DiaFont.h"
#include "platform/gfx/CodecPng.h"
#include "platform/print/PageRecorder.h"
#include "platform/print/Printer.h"
#include "platform/rtl/DateTime.h"
#include "tests/charts/ChartDrawFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

// A recording printer of the given page size in pixels, at Dpi, and its memory.
std::shared_ptr<TPageRecorder> UseChartRecordingPrinter(int PageWidth, int PageHeight, int Dpi) {
    // The recorder is shared between the printer and the test, so the test can read the recorded
    // pages after printing.
    auto recorder = std::make_shared<TPageRecorder>();
    TPrinterSetup printer;
    printer.Name = "Recorder";
    printer.Recorder = recorder;
    printer.Dpi = Dpi;
    // Paper sizes are in tenths of a millimetre, 254 to the inch: 1600 pixels at 100 dpi are 16
    // inches, or 4064. Multiplying first keeps the integer division from losing the fraction of an
    // inch.
    printer.PaperWidth = PageWidth * 254 / Dpi;
    printer.PaperHeight = PageHeight * 254 / Dpi;
    SetPrinters({printer});
    return recorder;
}

// The printer list set above outlives the test that set it. The destructor restores it on every
// way out, including the early return of a failed ASSERT.
struct ChartPrinterReset {
    ~ChartPrinterReset() { ResetPrinters(); }
};

// The first index of Step in Log; -1.
Integer StepAt(const TDrawLog& Log, const std::string& Step) {
    auto it = std::find(Log.begin(), Log.end(), Step);
    return it == Log.end() ? -1 : Integer(it - Log.begin());
}

} // namespace

TEST(ChartPipeline, StepsRunInTheirOrderAndTheLastEventSeesAFreshCanvas) {
    for (bool behind : {true, false}) {
        // The log is declared before the chart that points to it, so it outlives the chart.
        TDrawLog log;
        TLoggingChart chart(&log);
        chart.SetView3D(false);
        TDotSeries* series = AddDotSeries(chart, 3, 10, 10);
        // The series writes to the same log as the chart, so the list shows how their steps
        // interleave.
        series->Log = &log;
        series->Marks()->SetVisible(true);
        chart.SetAxisBehind(behind);
        chart.OnBeforeDrawChart = [&](TObject*) { chart.Note("before chart"); };
        chart.OnBeforeDrawAxes = [&](TObject*) { chart.Note("axes"); };
        chart.OnBeforeDrawSeries = [&](TObject*) {
            chart.Note("before series");
            chart.Set3DPercent(chart.Chart3DPercent() + 5);   // writes here queue no repaint
            chart.LeftAxis()->Title()->SetCaption("°C");
        };
        bool freshCanvas = false;
        // By now the walls, axes, series and legend have used the canvas with their own pens,
        // brushes and fonts. The canvas has to be reset before this event, or a handler's drawing
        // would depend on what was drawn last.
        chart.OnAfterDraw = [&](TObject*) {
            chart.Note("after draw");
            TCanvas3D* c = chart.Canvas();
            freshCanvas = c->Pen()->Color() == clBlack && c->Pen()->Width() == 1 && c->Pen()->Style() == psSolid &&
                          c->Brush()->Color() == clWhite && c->Brush()->Style() == bsSolid &&
                          c->Font()->Name() == GetDefaultFontName && c->Font()->Size() == GetDefaultFontSize &&
                          c->CurrentFont() == nullptr;
            // The two writes cancel out, so the axis ends as it was while both writes still take
            // place inside the drawing.
            chart.BottomAxis()->SetInverted(true);
            chart.BottomAxis()->SetInverted(false);
        };
        // Counted after the setup, whose own property writes may ask for repaints. Only the
        // drawing itself is measured.
        const int before = chart.Repaints;
        TBitmap bitmap;
        RenderChart(chart, bitmap);

        // The two orders differ only in where the axes stand: before the series, or after the last
        // mark. The legend has a turn on both sides of the series in either case.
        const TDrawLog expected =
            behind ? TDrawLog{"before chart", "legend before", "walls", "axes", "before series", "value 0", "value 1",
                              "value 2", "mark 0", "mark 1", "mark 2", "legend after", "after draw"}
                   : TDrawLog{"before chart", "legend before", "walls", "before series", "value 0", "value 1",
                              "value 2", "mark 0", "mark 1", "mark 2", "axes", "legend after", "after draw"};
        EXPECT_EQ(log, expected) << "axes behind: " << behind;
        EXPECT_TRUE(freshCanvas) << "default pen, brush and font";
        EXPECT_EQ(chart.Repaints, before) << "property writes inside the drawing";
        EXPECT_TRUE(chart.AllowRepaint);
        EXPECT_EQ(chart.LeftAxis()->Title()->Caption(), "°C");
    }
}

TEST(ChartPipeline, AxesLeaveTheirRoomAndOnlyAxesOfSeriesShow) {
    TLoggingChart chart;
    chart.SetView3D(false);
    AddDotSeries(chart, 11);
    chart.LeftAxis()->Title()->SetCaption("Влажность, %");
    TBitmap bitmap;
    RenderChart(chart, bitmap);
    // The series uses the bottom and left axes, so the other three have nothing to show.
    EXPECT_TRUE(chart.BottomAxis()->IsVisible && chart.LeftAxis()->IsVisible);
    EXPECT_FALSE(chart.TopAxis()->IsVisible || chart.RightAxis()->IsVisible || chart.DepthAxis()->IsVisible);
    // Inside the margins: the left axis' title, labels and ticks; the bottom axis'
    // labels and ticks.
    const TRect& r = chart.ChartRect;
    TChartAxis* left = chart.LeftAxis();
    TChartAxis* bottom = chart.BottomAxis();
    // From the bitmap's left edge inwards come the title, the labels, the ticks and then the axis
    // line. The bottom axis is laid out the same way from below, which is why its tick size is
    // subtracted.
    EXPECT_LT(left->PosTitle, left->PosLabels);
    EXPECT_EQ(r.Left, left->PosLabels + left->SizeTickAxis());
    EXPECT_EQ(r.Bottom, bottom->PosLabels - bottom->SizeTickAxis());
    EXPECT_EQ(left->PosAxis, r.Left);
    EXPECT_EQ(bottom->StartPos, r.Left);
    EXPECT_EQ(bottom->EndPos, r.Right);
    // The strip reaches from the bitmap's edge to just past the title's position. An ink box of
    // zero width would mean that nothing was drawn there.
    EXPECT_NE(PixelBox(bitmap, {0, r.Top, left->PosTitle + 2, r.Bottom}, IsInk).Width(), 0) << "the title shows";
}

TEST(ChartPipeline, ClippedSeriesStayInsideTheChartRectangle) {
    for (bool clip : {true, false}) {
        TLoggingChart chart;
        chart.SetView3D(false);
        TDotSeries* series = AddDotSeries(chart, 3);
        series->SetSeriesColor(clRed);
        // Each point fills the whole area examined below, so only clipping can make the red box
        // smaller.
        series->Paint = [](TCanvas3D* Canvas, Integer, Integer) { Canvas->FillRect(TRect{0, 0, 400, 250}); };
        chart.SetClipPoints(clip);
        TBitmap bitmap;
        RenderChart(chart, bitmap);
        const TRect& r = chart.ChartRect;
        const TRect red = PixelBox(bitmap, {0, 0, 400, 250}, [](TColor C) { return C == clRed; });
        if (clip) {
            // The canvas keeps clipped drawing off the rectangle's left, top and bottom lines.
            EXPECT_GE(red.Left, r.Left);
            EXPECT_GE(red.Top, r.Top - 1) << "widened by one at the top";
            EXPECT_LE(red.Right, r.Right + 1);
            EXPECT_LE(red.Bottom, r.Bottom + 2) << "and at the bottom";
            // The exact result of both effects: the top is widened by one line and then loses one,
            // ending at r.Top, while the left side is not widened and starts one pixel further in.
            EXPECT_EQ(red, (TRect{r.Left + 1, r.Top, r.Right, r.Bottom}));
        } else {
            EXPECT_EQ(red, (TRect{0, 0, 400, 250}));
        }
    }
}

TEST(ChartPipeline, MarksFollowTheirValuesClippedWhenAsked) {
    // A series high on the chart: its marks reach above the plotting area.
    auto render = [](bool Visible, bool Clip, TBitmap& Bitmap, TRect& Rect) {
        TLoggingChart chart;
        chart.SetView3D(false);
        TDotSeries* series = AddDotSeries(chart, 5, 100, 0);
        // Fixed limits keep the axis from growing to make room above the points.
        chart.LeftAxis()->SetMinMax(0, 100);
        series->Marks()->SetVisible(Visible);
        series->Marks()->SetClip(Clip);
        // A smooth shadow is mixed into the bitmap's pixels, past any clip.
        series->Marks()->Shadow()->SetSmooth(false);
        RenderChart(chart, Bitmap);
        Rect = chart.ChartRect;
    };
    TBitmap none, clipped, loose;
    TRect r;
    render(false, false, none, r);
    render(true, true, clipped, r);
    render(true, false, loose, r);
    // Compares the two bitmaps pixel by pixel and stops at the first difference. The right and
    // bottom edges of Area are not included.
    auto differs = [&](TBitmap& A, TBitmap& B, const TRect& Area) {
        for (Integer y = Area.Top; y < Area.Bottom; ++y)
            for (Integer x = Area.Left; x < Area.Right; ++x)
                if (PixelColor(A, x, y) != PixelColor(B, x, y)) return true;
        return false;
    };
    // Ends one line short of the rectangle, because clipping is widened by one line at the top and
    // a mark may touch that line.
    const TRect above{r.Left, 0, r.Right, r.Top - 1};
    EXPECT_FALSE(differs(none, clipped, above)) << "clipped marks leave nothing above the chart";
    EXPECT_TRUE(differs(none, loose, above)) << "unclipped marks reach above it";
    // Without this check, marks that were not drawn at all would also pass the first one.
    EXPECT_TRUE(differs(none, clipped, {r.Left, r.Top, r.Right, r.Bottom})) << "inside they show";
}

TEST(ChartPipeline, MarksEveryThirdPointAndTheDrawnStateAfterTheDrawing) {
    TDrawLog log;
    TLoggingChart chart;
    chart.SetView3D(false);
    TDotSeries* series = AddDotSeries(chart, 9, 50, 0);
    series->Log = &log;
    chart.LeftAxis()->SetMinMax(0, 100);
    // The nine points have X from 0 to 8, so these limits leave a unit free on either side of
    // them.
    chart.BottomAxis()->SetMinMax(-1, 9);
    series->Marks()->SetVisible(true);
    series->Marks()->SetDrawEvery(3);
    series->Marks()->Arrow()->SetVisible(false);
    Integer visible = -1, widest = -1;
    // The count and the width are read during the last event, when all values and marks have been
    // drawn. The starting -1 shows up in the checks if the event never runs.
    chart.OnAfterDraw = [&](TObject*) {
        visible = series->VisibleCount();
        widest = chart.MaxMarkWidth();
    };
    TBitmap bitmap;
    RenderChart(chart, bitmap);

    std::vector<std::string> marks;
    for (const std::string& step : log)
        if (step.rfind("mark", 0) == 0) marks.push_back(step);
    EXPECT_EQ(marks, (std::vector<std::string>{"mark 0", "mark 3", "mark 6"}));
    // Marks are drawn in a pass of their own after the last value, so that no later point can
    // cover them.
    EXPECT_GT(StepAt(log, "mark 0"), StepAt(log, "value 8")) << "after all its values";

    // Probe each point's mark box as the series computes it.
    std::vector<TRect> boxes;
    chart.DrawWith([&] {
        for (Integer t = 0; t < 9; ++t) {
            TSeriesMarkPosition position;
            // Boxes are computed for all nine points, including the six whose marks are skipped,
            // so that the places of the missing marks can be probed too.
            series->CalculateMarkPosition(series->Marks(), series->GetMarkText(t), series->CalcXPos(t),
                                          series->CalcYPos(t), position);
            boxes.push_back(position.Bounds());
        }
    });
    for (Integer t = 0; t < 9; ++t) {
        const TRect& b = boxes[size_t(t)];
        // Two pixels in from the corner is past the mark's border.
        const TColor probe = PixelColor(bitmap, b.Left + 2, b.Top + 2);
        if (t % 3 == 0) {
            // clInfoBk names a system colour, not an RGB value, so it has to be resolved before it
            // can equal a pixel.
            EXPECT_EQ(probe, TColor(ColorToRGB(clInfoBk))) << "mark " << t;
        } else {
            EXPECT_EQ(probe, clWhite) << "no mark " << t;
        }
    }
    // All nine points count as visible; DrawEvery thins out the marks only.
    EXPECT_EQ(visible, 9);
    Integer measured = 0;
    chart.DrawWith([&] { measured = series->MaxMarkWidth(); });
    EXPECT_GT(widest, 0);
    // With a single series, the chart's widest mark must be the series' own.
    EXPECT_EQ(widest, measured);
}

TEST(ChartPipeline, PrintPagesPrintsEachPageAndRestoresTheCurrentOne) {
    // Declared first and so destroyed last, after the chart has gone.
    ChartPrinterReset reset;
    auto recorder = UseChartRecordingPrinter(1600, 1000, 100);
    TLoggingChart chart;
    chart.SetName("Humidity");
    chart.SetView3D(false);
    AddDotSeries(chart, 25);
    // 25 points at 10 to a page make three pages, the last one holding 5. The current page is set
    // to the middle one, so that failing to restore it would show.
    chart.SetPointsPerPage(10);
    chart.SetPage(2);
    std::vector<Integer> drawn;
    chart.OnBeforeDrawChart = [&](TObject*) { drawn.push_back(chart.GetPage()); };
    // Zero for both ends prints every page.
    chart.PrintPages(0, 0);

    EXPECT_EQ(drawn, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(chart.GetPage(), 2);
    // The three pages belong to one print job. ASSERT stops the test here, as the next line
    // indexes the list.
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const TRecordedDocument& doc = recorder->Documents()[0];
    EXPECT_EQ(doc.Title, "Humidity");
    ASSERT_EQ(doc.Pages.size(), 3u);
    EXPECT_TRUE(doc.Pages[0].Shows("9") && !doc.Pages[0].Shows("19")) << "X 0..9 on the first page";
    EXPECT_TRUE(doc.Pages[2].Shows("24"));

    drawn.clear();
    // Page numbers start at 1 and both ends are included. This call adds a second document, so the
    // last one is examined.
    chart.PrintPages(2, 3);
    EXPECT_EQ(drawn, (std::vector<Integer>{2, 3}));
    EXPECT_EQ(recorder->Documents().back().Pages.size(), 2u);
}

TEST(ChartPipeline, BackWallAfterOnlyWhenTheViewLooksFromBehind) {
    TLoggingChart chart;
    chart.View3DOptions()->SetOrthogonal(true);
    TBitmap bitmap;
    AddDotSeries(chart, 5);
    // The chart is drawn before each question, so that the answer is about the view just set.
    RenderChart(chart, bitmap);
    EXPECT_FALSE(chart.DrawBackWallAfter(0)) << "front orthogonal view";
    chart.View3DOptions()->SetOrthogonal(false);
    chart.View3DOptions()->SetRotation(180);
    // 360 is a full turn and so no tilt at all; the rotation of 180 alone shows the chart from
    // behind.
    chart.View3DOptions()->SetElevation(360);
    RenderChart(chart, bitmap);
    EXPECT_TRUE(chart.DrawBackWallAfter(0)) << "turned round";
}

TEST(ChartPipeline, LegendSymbolIsFramedWhenItsColourIsTheLegends) {
    struct Case {
        TColor brush, legend, frame;
    } cases[] = {
        {clBlack, clBlack, clWhite},   // black on the legend's black gets a white frame
        {clBlue, clBlue, clRed},
        {clBlack, clYellow, clRed},
    };
    // Only black on black replaces the pen colour. In the other two cases the red pen set below
    // frames the symbol, whether or not the brush matches the legend.
    for (const Case& c : cases) {
        TLoggingChart chart;
        TBitmap bitmap;
        chart.LegendColor = c.legend;
        TColor penAfter = clNone;
        chart.DrawWith(
            [&] {
            TCanvas3D* canvas = chart.Canvas();
            canvas->Pen()->SetColor(clRed);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(c.brush);
            chart.DrawLegendShape(TRect{10, 10, 30, 20});
            // Read while still inside the drawing, straight after the call, to catch a pen colour
            // that was not put back.
            penAfter = canvas->Pen()->Color();
            },
            &bitmap);
        // X = 10 is the left edge of the shape, where the frame runs; X = 20 is its middle.
        EXPECT_EQ(PixelColor(bitmap, 10, 15), c.frame);
        EXPECT_EQ(PixelColor(bitmap, 20, 15), c.brush) << "filled";
        EXPECT_EQ(penAfter, clRed) << "the pen colour comes back";
    }
}

TEST(ChartSnapshot, DateTimeChartsIn2DAndOrthogonal3D) {
    TRussianProfile profile;
    for (bool view3D : {false, true}) {
        TLoggingChart chart;
        chart.SetView3D(view3D);
        chart.View3DOptions()->SetOrthogonal(true);
        chart.SetWidth(640);
        chart.SetHeight(400);
        auto* series = new TDotSeries(nullptr);
        series->XValues()->SetDateTime(true);
        const TDateTime start = EncodeDate(2026, 3, 10);
        // A point every 3 hours for two days gives 17 points. Dates count days, so the hours are
        // divided by 24.0; an integer division would put them all on whole days.
        for (Integer h = 0; h <= 48; h += 3) series->AddXY(start + h / 24.0, 40 + 15 * std::sin(h / 7.0));
        chart.AddSeries(series);
        series->SetSeriesColor(clBlue);
        series->Marks()->SetVisible(true);
        series->Marks()->SetDrawEvery(4);
        chart.BottomAxis()->SetLabelStyle(talValue);
        chart.LeftAxis()->Title()->SetCaption("Влажность, %");
        chart.BottomAxis()->Title()->SetCaption("Время");
        TBitmap bitmap;
        RenderChart(chart, bitmap);
        // The picture is saved for a person to look at. The checks below read the bitmap itself
        // and not the file.
        SaveSurfaceToPNG(bitmap.Surface(), SnapshotPath(view3D ? "chart-datetime-3d.png" : "chart-datetime-2d.png"));
        EXPECT_GT(chart.BottomAxis()->TickPositions.size(), 1u);
        // Each point's dot in the series colour (but for every fourth, under its mark; its
        // upper half, as the lowest point sits on the axis line), and both axis titles' ink
        // where they stand.
        for (Integer i = 0; i < series->Count(); ++i)
            if (i % 4 != 0) {
                // The positions are asked for after the drawing, so they follow the layout the
                // bitmap was drawn with. The same formula must hold in both views.
                EXPECT_EQ(PixelColor(bitmap, series->CalcXPos(i), series->CalcYPos(i) - 1), clBlue)
                    << (view3D ? "3-D" : "2-D") << " point " << i;
            }
        const TRect r = chart.ChartRect;
        const TRect upright = PixelBox(bitmap, {0, r.Top, chart.LeftAxis()->PosTitle + 2, r.Bottom}, IsInk);
        // The searched strip is tall anyway, but the box encloses only the ink in it, so its shape
        // tells that the text runs upwards.
        EXPECT_GT(upright.Height(), upright.Width()) << (view3D ? "3-D" : "2-D") << ": the left axis title, upright";
        const TRect across = PixelBox(bitmap, chart.BottomAxis()->Title()->ShapeBounds, IsInk);
        EXPECT_GT(across.Width(), across.Height()) << (view3D ? "3-D" : "2-D") << ": the bottom axis title";
    }
}
