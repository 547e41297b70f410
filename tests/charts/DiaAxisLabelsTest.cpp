// Axis labels off the client's road: the room labels take, logarithmic labels, series
// labels kept apart, exponents, custom items, alternating rows, and clicks on an axis and
// its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/print/PageRecorder.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/print/Printer.h"
#include "tests/charts/ChartDrawFixtures.h"

namespace {

// Keeps the order of the items. For automatic labels the chart has to be rendered first, because
// drawing is what makes those items.
std::vector<double> ItemValues(TChartAxis* Axis) {
    std::vector<double> values;
    for (Integer t = 0; t < Axis->Items()->Count(); ++t) values.push_back(Axis->Items()->Get(t)->Value());
    return values;
}

// Printers are global to the process. The destructor puts them back even when an ASSERT leaves the
// test early, so later tests do not print to the recorder.
struct LabelsPrinterReset {
    ~LabelsPrinterReset() { ResetPrinters(); }
};

} // namespace

TEST(AxisLabels, RoomOfTheLabelsAcrossOrAlongTheText) {
    TLoggingChart chart;
    chart.SetView3D(false);
    AddDotSeries(chart, 11, 1000, 1000);
    TBitmap bitmap;
    RenderChart(chart, bitmap);   // ranges and increments of a drawing
    TChartAxis* bottom = chart.BottomAxis();
    TChartAxis* left = chart.LeftAxis();
    Integer fontHeight = 0, widest = 0, sizeAngle0 = 0, sizeAngle90 = 0, sizeAlternate = 0, sizeFixed = 0,
            leftSize = 0;
    // SizeLabels measures text with the canvas, so each size is taken inside DrawWith, right after
    // the setting it belongs to. The expected values are compared afterwards.
    chart.DrawWith([&] {
        chart.Canvas()->AssignFont(bottom->LabelsFont());
        fontHeight = chart.Canvas()->FontHeight();
        sizeAngle0 = bottom->SizeLabels();
        leftSize = left->SizeLabels();
        widest = left->MaxLabelsWidth();
        bottom->SetLabelsAngle(90);
        sizeAngle90 = bottom->SizeLabels();
        const Integer widestBottom = bottom->MaxLabelsWidth();
        // Text turned by 90 degrees runs away from the axis, so the room is the widest label's
        // width where it was the font's height before.
        EXPECT_EQ(sizeAngle90, widestBottom);
        // The angle goes back to 0 first; otherwise the two alternating rows would not measure two
        // font heights.
        bottom->SetLabelsAngle(0);
        bottom->SetLabelsAlternate(true);
        sizeAlternate = bottom->SizeLabels();
        bottom->SetLabelsAlternate(false);
        // A size set by hand replaces the measured one, here 30 pixels whatever the font.
        bottom->SetLabelsSize(30);
        sizeFixed = bottom->SizeLabels();
    });
    EXPECT_EQ(sizeAngle0, fontHeight) << "across the text: the font's height";
    EXPECT_EQ(sizeAlternate, 2 * fontHeight);
    EXPECT_EQ(sizeFixed, 30);
    EXPECT_EQ(leftSize, widest) << "along the text: the widest label";
    Integer spaced = 0;
    chart.DrawWith([&] {
        chart.Canvas()->AssignFont(left->LabelsFont());
        // Eleven points from 1000 in steps of 1000 end at 1000 + 10 * 1000 = 11000, the longest
        // number on the axis, shown with a thousands separator.
        spaced = chart.Canvas()->TextWidth("11 000") + chart.Canvas()->TextWidth(" ");
    });
    EXPECT_GE(widest, spaced) << "the widest label and a space";
}

TEST(AxisLabels, LogarithmicAxisFromZeroStartsAtOneTenth) {
    TLoggingChart chart;
    chart.SetView3D(false);
    auto* series = new TDotSeries(nullptr);
    // Zero has no logarithm, so the axis cannot start at the series' minimum. It starts one decade
    // below 1, and the labels then grow tenfold: 0.1, 1, 10, 100, 1000.
    for (double y : {0.0, 1.0, 10.0, 100.0, 1000.0}) series->AddY(y);
    chart.AddSeries(series);
    chart.LeftAxis()->SetLogarithmic(true);
    TBitmap bitmap;
    RenderChart(chart, bitmap);
    EXPECT_EQ(ItemValues(chart.LeftAxis()), (std::vector<double>{0.1, 1, 10, 100, 1000}));
}

TEST(AxisLabels, TextLabelsThatWouldOverlapAreSkipped) {
    // A separation of 0 switches the skipping off, so all 40 labels are drawn even where they
    // overlap; with 10 some have to give way.
    struct Case {
        Integer separation;
        bool allDrawn;
    } cases[] = {{0, true}, {10, false}};
    for (const Case& c : cases) {
        TLoggingChart chart;
        chart.SetView3D(false);
        auto* series = new TDotSeries(nullptr);
        // The points' own texts are what make the axis choose talText when no label style is set.
        for (Integer x = 0; x < 40; ++x) series->AddXY(x, x, "Label " + IntToStr(x));
        chart.AddSeries(series);
        chart.BottomAxis()->SetLabelsSeparation(c.separation);
        TBitmap bitmap;
        RenderChart(chart, bitmap);
        TChartAxis* bottom = chart.BottomAxis();
        EXPECT_EQ(bottom->CalcLabelStyle(), talText);
        const Integer drawn = bottom->Items()->Count();
        if (c.allDrawn) {
            EXPECT_EQ(drawn, 40);
            continue;
        }
        // More than one label must remain, or the loop over neighbours would have nothing to
        // compare.
        EXPECT_GT(drawn, 1);
        EXPECT_LT(drawn, 40);
        // Neighbours keep at least a label's width apart.
        Integer width = 0;
        chart.DrawWith([&] {
            chart.Canvas()->AssignFont(bottom->LabelsFont());
            // Two digits stand for the longer labels, "Label 10" to "Label 39".
            width = chart.Canvas()->TextWidth("Label 00");
        });
        std::vector<Integer> xs;
        for (double v : ItemValues(bottom)) xs.push_back(bottom->CalcXPosValue(v));
        // The items run from left to right here, so each difference is positive. Starting at 1
        // keeps xs[t - 1] valid.
        for (size_t t = 1; t < xs.size(); ++t) EXPECT_GE(xs[t] - xs[t - 1], width);
    }
}

TEST(AxisLabels, ExponentIsDrawnSmallerAndRaisedAfterTheMantissa) {
    LabelsPrinterReset reset;
    // The recorder is shared: the printer setup holds it while printing, and the test reads the
    // recorded pages from it afterwards.
    auto recorder = std::make_shared<TPageRecorder>();
    TPrinterSetup printer;
    printer.Name = "Recorder";
    printer.Recorder = recorder;
    printer.Dpi = 100;
    // Pixels at 100 dpi are turned into tenths of a millimetre, 254 to the inch: 1000 * 254 / 100
    // = 2540 wide and 800 * 254 / 100 = 2032 high.
    printer.PaperWidth = 1000 * 254 / 100;
    printer.PaperHeight = 800 * 254 / 100;
    SetPrinters({printer});

    TLoggingChart chart;
    chart.SetView3D(false);
    AddDotSeries(chart, 3);
    chart.LeftAxis()->SetLabelsExponent(true);
    // Every label of the left axis gets the same text, so the mantissa and exponent pair repeats
    // down the axis; the other axes keep their labels.
    chart.OnGetAxisLabel = [&](TChartAxis* Axis, TChartSeries*, Integer, String& Text) {
        if (Axis == chart.LeftAxis()) Text = "1.5E3";
    };
    chart.PrintPages();
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const std::vector<TRecordedText> texts = recorder->Documents()[0].Pages.at(0).Texts();
    Integer pairs = 0;
    // Writing t + 1 < size keeps the bound right for an empty list, where size() - 1 would wrap
    // around.
    for (size_t t = 0; t + 1 < texts.size(); ++t) {
        EXPECT_EQ(texts[t].Text.find('E'), String::npos) << texts[t].Text;
        // The exponent is recorded just before its mantissa, so a pair is "3" followed by "1.5". A
        // "3" that is followed by something else is an ordinary label and is passed over.
        if (texts[t].Text != "3" || texts[t + 1].Text != "1.5") continue;
        ++pairs;
        // Y grows downwards on the page, so the raised exponent has the smaller Y.
        EXPECT_LT(texts[t].At.Y, texts[t + 1].At.Y) << "raised";
        EXPECT_GT(texts[t].At.X, texts[t + 1].At.X) << "after the mantissa";
    }
    // Without this count the test would pass even if no pair had been printed.
    EXPECT_GT(pairs, 1);
}

TEST(AxisLabels, CustomItemsWithinTheAxisRangeCarryTheirOwnTexts) {
    TLoggingChart chart;
    chart.SetView3D(false);
    AddDotSeries(chart, 11, 0, 10);
    TChartAxis* left = chart.LeftAxis();
    left->SetMinMax(0, 100);
    left->Items()->Add(25, "Low");
    // An item added without a text is labelled with its value, "75".
    left->Items()->Add(75);
    left->Items()->Add(150, "Off the scale");
    std::vector<String> texts;
    left->OnDrawLabel = [&](TChartAxis*, Integer&, Integer&, Integer&, String& Text, bool&) { texts.push_back(Text); };
    TBitmap bitmap;
    RenderChart(chart, bitmap);
    // The item at 150 lies outside 0..100, so it gets neither a label event nor a tick.
    EXPECT_EQ(texts, (std::vector<String>{"Low", "75"}));
    EXPECT_EQ(left->TickPositions, (std::vector<Integer>{left->CalcYPosValue(25), left->CalcYPosValue(75)}));
    // Adding an item turns Auto off, and drawing then leaves the list alone; an automatic list
    // would be filled anew from the axis.
    EXPECT_FALSE(left->Items()->Auto());
    EXPECT_EQ(left->Items()->Count(), 3) << "custom items are kept";
}

TEST(AxisLabels, AlternatingLabelsTakeTwoRows) {
    TLoggingChart chart;
    chart.SetView3D(false);
    AddDotSeries(chart, 11);
    TChartAxis* bottom = chart.BottomAxis();
    bottom->SetLabelsAlternate(true);
    std::vector<Integer> rows;
    bottom->OnDrawLabel = [&](TChartAxis*, Integer&, Integer& Y, Integer&, String&, bool&) { rows.push_back(Y); };
    Integer fontHeight = 0;
    chart.DrawWith([&] {
        chart.Canvas()->AssignFont(bottom->LabelsFont());
        fontHeight = chart.Canvas()->FontHeight();
    });
    TBitmap bitmap;
    RenderChart(chart, bitmap);
    // With at least four labels both rows occur twice, so the pattern is really tested. With a
    // font height of 13 and PosLabels at 200 the event sees Y as 187, 200, 187, 200.
    ASSERT_GT(rows.size(), 3u);
    // The label event sees the row one line up: each line moves down before it is drawn.
    for (size_t t = 0; t < rows.size(); ++t)
        EXPECT_EQ(rows[t], bottom->PosLabels - fontHeight + (t % 2 == 1 ? fontHeight : 0)) << t;
    // Both rows lie beyond PosLabels; between the plot and the labels there is only the room for
    // line and ticks.
    EXPECT_EQ(chart.ChartRect.Bottom, bottom->PosLabels - bottom->SizeTickAxis());
}

TEST(AxisLabels, ClicksOnTheAxisAndOnItsTurnedTitle) {
    TLoggingChart chart;
    chart.SetView3D(false);
    AddDotSeries(chart, 11);
    chart.LeftAxis()->Title()->SetCaption("Температура");
    TBitmap bitmap;
    RenderChart(chart, bitmap);
    TChartAxis* bottom = chart.BottomAxis();
    const Integer middle = (bottom->StartPos + bottom->EndPos) / 2;
    // The clickable strip begins 3 pixels inside the plot, so the thin line is easier to hit, and
    // ends where the labels begin.
    EXPECT_EQ(bottom->AxisRect(), (TRect{bottom->StartPos, bottom->PosAxis - 3, bottom->EndPos, bottom->PosLabels}));
    EXPECT_TRUE(bottom->Clicked(middle, bottom->PosLabels - 1));
    EXPECT_FALSE(bottom->Clicked(middle, chart.ChartRect.Top + 20));
    // An axis that is not shown takes no click, even at the place of its own line.
    chart.TopAxis()->IsVisible = false;
    EXPECT_FALSE(chart.TopAxis()->Clicked(middle, chart.ChartRect.Top));

    TChartAxisTitle* title = chart.LeftAxis()->Title();
    const TRect& box = title->ShapeBounds;
    // The centre is copied out now, since box refers to the title's live bounds and the same point
    // is tried again after the caption is emptied.
    const TPoint centre{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    EXPECT_TRUE(title->Clicked(centre.X, centre.Y));
    EXPECT_FALSE(title->Clicked(chart.ChartRect.Right - 5, centre.Y));
    // The title's ink lies inside its box turned upright.
    const TRect ink = PixelBox(bitmap, {0, chart.ChartRect.Top, chart.LeftAxis()->PosTitle + 2, chart.ChartRect.Bottom},
                               IsInk);
    ASSERT_NE(ink.Width(), 0);
    EXPECT_LT(ink.Width(), ink.Height()) << "turned by 90 degrees";
    EXPECT_TRUE(title->Clicked((ink.Left + ink.Right) / 2, (ink.Top + ink.Bottom) / 2));
    // A title without text has nothing to click, even where its box was when it was drawn.
    title->SetCaption("");
    EXPECT_FALSE(title->Clicked(centre.X, centre.Y));
}

TEST(AxisLabels, PensAndTitleAreStoredAndCopied) {
    TTestAxisChart chart;
    TChartAxis* axis = chart.LeftAxis();
    EXPECT_EQ(axis->Title()->Angle(), 90);
    EXPECT_EQ(chart.RightAxis()->Title()->Angle(), 270);
    EXPECT_EQ(axis->Axis()->Width(), 2);
    EXPECT_TRUE(axis->Labels());
    // The list end is written last because the reading loop runs until EndOfList finds it. The
    // writer keeps a plain pointer to the stream, which stays valid when the unique_ptr is
    // returned.
    auto written = [](TPersistent* Object) {
        auto m = std::make_unique<TMemoryStream>();
        TWriter w(m.get());
        w.WriteProperties(Object);
        w.WriteListEnd();
        return m;
    };
    // The size of an axis with default settings is the yardstick: the changed properties below
    // must make the stream longer.
    const auto plain = written(axis)->Size();
    axis->Title()->SetCaption("Влажность, %");
    // Angles are kept within one turn: 450 - 360 = 90.
    axis->Title()->SetAngle(450);
    axis->Axis()->SetLineMode(lmCylinder);
    axis->SetTickLength(6);
    axis->SetGridCentered(true);
    axis->Grid()->SetDrawEvery(2);
    axis->SetLabels(false);
    axis->MinorGrid()->SetVisible(true);
    EXPECT_GT(written(axis)->Size(), plain);

    auto m = written(axis);
    // Writing leaves the position at the end, so the stream is rewound before the reader starts.
    m->SetPosition(0);
    TTestAxisChart other;
    TReader r(m.get());
    while (!r.EndOfList()) r.ReadProperty(other.LeftAxis());
    TTestAxisChart copied;
    // A left axis is assigned to a bottom one, so the settings have to carry over between axes of
    // different direction.
    copied.BottomAxis()->Assign(axis);
    for (TChartAxis* read : {other.LeftAxis(), copied.BottomAxis()}) {
        EXPECT_EQ(read->Title()->Caption(), "Влажность, %");
        EXPECT_EQ(read->Title()->Angle(), 90) << "450 is kept as 90";
        EXPECT_EQ(read->Axis()->LineMode(), lmCylinder);
        EXPECT_EQ(read->Axis()->Width(), 2);
        EXPECT_EQ(read->TickLength(), 6);
        EXPECT_TRUE(read->GridCentered());
        EXPECT_EQ(read->Grid()->DrawEvery(), 2);
        EXPECT_FALSE(read->Labels());
        EXPECT_TRUE(read->MinorGrid()->Visible());
    }
}
