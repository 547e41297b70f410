// The legend: what it lists, its two text columns, the room it takes from the chart,
// clicks on its rows and check boxes, frozen rows, and its title box.
#include <gtest/gtest.h>

#include "charts/DiaEngine.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/TextFlags.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/LegendChartFixtures.h"

// Checks which rows a legend lists, where its rows and box land, how clicks are matched to rows,
// and how settings are stored. Most tests add titled series to a TLegendTestChart, draw, and only
// then read Items, the row counts or GetRectLegend, since these describe the last drawing. Where
// the room left for the plot matters, a DrawWith callback sets ChartRect, calls ReCalcWidthHeight,
// draws the legend and copies ChartRect out again. Rules that need no picture, such as splitting
// texts or refusing a negative first value, are tested by direct calls.
TEST(Legend, AutoStyleListsValuesOfOneSeriesAndTitlesOfSeveral) {
    struct Case {
        int series;
        bool checkBoxes;
        TLegendStyle expected;
    };
    // One series lists its values and several list their titles. Check boxes turn even a single
    // series into a title row, because a box switches a whole series and not a value.
    for (const Case& c : {Case{1, false, lsValues}, Case{2, false, lsSeries}, Case{3, false, lsSeries},
                          Case{1, true, lsSeries}}) {
        TLegendTestChart chart;
        for (int s = 0; s < c.series; ++s) AddTitledSeries(chart, "S" + std::to_string(s), clRed);
        chart.Legend()->SetCheckBoxes(c.checkBoxes);
        chart.DrawLegendOnly();
        EXPECT_EQ(chart.Legend()->EffectiveStyle, c.expected) << c.series << " series, boxes " << c.checkBoxes;
    }
    // An inactive second series does not count.
    TLegendTestChart chart;
    AddTitledSeries(chart, "A", clRed);
    AddTitledSeries(chart, "B", clBlue)->SetActive(false);
    // Two series are in the chart but one is active, so the count that decides is 1. The style is
    // asked for directly here, without a drawing.
    EXPECT_EQ(chart.Legend()->CalcLegendStyle(), lsValues);
}

TEST(Legend, FirstValueMustNotBeNegative) {
    TLegendTestChart chart;
    chart.Legend()->SetFirstValue(2);
    // Zero is the lowest value accepted. Setting 2 first proves that the 0 read back comes from
    // this call and not from the initial state.
    chart.Legend()->SetFirstValue(0);
    EXPECT_EQ(chart.Legend()->FirstValue(), 0);
    chart.Legend()->SetFirstValue(2);
    try {
        chart.Legend()->SetFirstValue(-1);
        FAIL() << "no exception";
    } catch (const LegendException& e) {
        EXPECT_EQ(String(e.what()), "First Legend Value must be > 0");
    }
    EXPECT_EQ(chart.Legend()->FirstValue(), 2) << "the old value stays";
}

TEST(Legend, RowTextsSplitIntoTwoColumns) {
    const String sep(1, DiaColumnSeparator);
    struct Case {
        String text, first, second;
    };
    // Just the first two parts are kept: with A, B and C the third is dropped. A leading separator
    // gives an empty first column and moves nothing to the left.
    for (const Case& c : {Case{"A" + sep + "B", "A", "B"}, Case{"A", "A", ""}, Case{"A" + sep + "B" + sep + "C", "A", "B"},
                          Case{sep + "B", "", "B"}, Case{"", "", ""}}) {
        const auto cols = SplitLegendColumns(c.text);
        EXPECT_EQ(cols.first, c.first) << c.text;
        EXPECT_EQ(cols.second, c.second) << c.text;
    }
    // Through the chart: OnGetLegendText's texts land in the drawn rows.
    TLegendTestChart chart;
    AddTitledSeries(chart, "one", clRed);
    AddTitledSeries(chart, "two", clBlue);
    // Text arrives by reference holding the legend's own text. The handler replaces it for row 0
    // alone, so row 1 must keep its series title.
    chart.OnGetLegendText = [&](TCustomAxisPanel*, TLegendStyle, Integer Index, String& Text) {
        if (Index == 0) Text = "A" + sep + "B";
    };
    chart.DrawLegendOnly();
    EXPECT_EQ(chart.Legend()->Items()->Get(0)->Text(), "A");
    EXPECT_EQ(chart.Legend()->Items()->Get(0)->Text2(), "B");
    EXPECT_EQ(chart.Legend()->Items()->Get(1)->Text(), "two");
    EXPECT_EQ(chart.Legend()->Items()->Get(1)->Text2(), "");
    // A text supplied by the event does not count as an edit. Custom turns true when a row's
    // SetText is called, as EditedRowTextsStayOnLaterDraws shows.
    EXPECT_FALSE(chart.Legend()->Items()->Custom);
}

TEST(Legend, ValueTextsLoseCarriageReturnsAndAlignByTextStyle) {
    TLegendTestChart chart;
    TDotSeries* s = AddTitledSeries(chart, "A", clRed, 0);
    // The series was made with no points, so this labelled value is index 0.
    s->Add(5, String("x") + DiaLineSeparator + "y");
    chart.Legend()->SetTextStyle(ltsPlain);
    // The line separator inside the label becomes a space, which keeps the row on one line.
    EXPECT_EQ(chart.Legend()->FormattedValue(s, 0), "x y");
    // An index of -1 gives an empty text instead of an error.
    EXPECT_EQ(chart.Legend()->FormattedValue(s, -1), "");

    struct Case {
        TLegendTextStyle style;
        bool first, second;
    };
    // The column that holds the value is aligned right: column 0 for ltsLeftValue, column 1 for
    // ltsRightValue, both for ltsXAndValue and neither for ltsPlain.
    for (const Case& c : {Case{ltsLeftValue, true, false}, Case{ltsRightValue, false, true},
                          Case{ltsPlain, false, false}, Case{ltsXAndValue, true, true}}) {
        EXPECT_EQ(LegendColumnRightAligned(lsValues, c.style, 0), c.first) << c.style;
        EXPECT_EQ(LegendColumnRightAligned(lsValues, c.style, 1), c.second) << c.style;
        EXPECT_FALSE(LegendColumnRightAligned(lsSeries, c.style, 0)) << "series titles are left-aligned";
    }
    // Drawn: the value column of ltsLeftValue ends at the column's right edge.
    chart.Legend()->SetTextStyle(ltsLeftValue);
    chart.DrawLegendOnly();
    TLegendItem* item = chart.Legend()->Items()->Get(0);
    // Align agrees with the table's entry for column 0: right for ltsLeftValue and, after the
    // redraw below, left for ltsRightValue.
    EXPECT_EQ(item->Align, TA_RIGHT);
    chart.Legend()->SetTextStyle(ltsRightValue);
    chart.DrawLegendOnly();
    EXPECT_EQ(chart.Legend()->Items()->Get(0)->Align, TA_LEFT);
}

TEST(Legend, RightLegendTakesItsRoomFromTheChart) {
    TLegendTestChart chart;
    AddTitledSeries(chart, "A", clRed);
    AddTitledSeries(chart, "B", clBlue);
    const TRect plot{10, 10, 390, 240};
    TRect after;
    // A handler that leaves the rectangle alone must not disturb the legend's own placing.
    chart.OnGetLegendRect = [&](TCustomChart*, TRect&) {};
    chart.DrawWith([&] {
        chart.ChartRect = plot;
        chart.ReCalcWidthHeight();
        chart.Legend()->DrawLegend();
        // Copied inside the callback, straight after DrawLegend, so nothing that runs later can
        // change what is compared.
        after = chart.ChartRect;
    });
    const TRect box = chart.Legend()->GetRectLegend();
    // Without a margin set, the gap is 3 percent of the plot's width in whole pixels: 3 * 380 /
    // 100 = 11.
    EXPECT_EQ(after.Right, box.Left - 3 * (plot.Right - plot.Left) / 100);
    EXPECT_EQ(after.Left, plot.Left);
    // The box ends its shadow plus frame and one pixel left of the plot's right.
    EXPECT_EQ(box.Right, plot.Right - chart.Legend()->Shadow()->HorizSize() - chart.Legend()->Frame()->Width() - 1);

    // A margin set by hand counts in pixels and replaces the percentage, so the gap shrinks from
    // 11 to 7.
    chart.Legend()->SetHorizMargin(7);
    chart.DrawWith([&] {
        chart.ChartRect = plot;
        chart.ReCalcWidthHeight();
        chart.Legend()->DrawLegend();
        after = chart.ChartRect;
    });
    EXPECT_EQ(after.Right, chart.Legend()->GetRectLegend().Left - 7);

    // A legend placed by hand leaves the chart rectangle alone.
    chart.Legend()->SetLeft(20);
    chart.Legend()->SetTop(20);
    EXPECT_TRUE(chart.Legend()->CustomPosition());
    chart.DrawWith([&] {
        chart.ChartRect = plot;
        chart.ReCalcWidthHeight();
        chart.Legend()->DrawLegend();
        after = chart.ChartRect;
    });
    EXPECT_EQ(after, plot);
    EXPECT_EQ(chart.Legend()->GetRectLegend().Left, 20);
}

TEST(Legend, HorizontalLegendShowsAtMostMaxNumRowsRows) {
    TLegendTestChart chart;
    AddTitledSeries(chart, "A", clRed, 60);
    TCustomChartLegend* legend = chart.Legend();
    for (TLegendAlignment a : {laTop, laBottom}) {
        legend->SetAlignment(a);
        // For a top or bottom legend the limit applies to the rows, while the columns depend on
        // the width there is. Sixty values do not fit in two rows, so some stay unlisted.
        legend->SetMaxNumRows(2);
        chart.DrawLegendOnly();
        // With no columns the last two checks could pass without proving anything, hence the
        // assertion.
        ASSERT_GT(legend->ColumnCount, 0);
        EXPECT_EQ(legend->RowCount, 2);
        EXPECT_LT(legend->ColumnCount * 2, 60);
        // The grid is full: with 5 columns and a first value of 0, LastValueShown is 9, which
        // makes 10 = 5 * 2 entries.
        EXPECT_EQ(legend->LastValueShown - legend->FirstValue() + 1, legend->ColumnCount * 2);
    }
}

TEST(Legend, NothingToShowDrawsNothingAndKeepsTheChartRectangle) {
    TLegendTestChart chart;
    AddTitledSeries(chart, "A", clRed, 0);  // one active series without values
    const TRect plot{10, 10, 390, 240};
    TRect after;
    TBitmap bitmap;
    // This drawing supplies the pixels; the one below runs again to catch the chart rectangle.
    chart.DrawLegendOnly(plot, &bitmap);
    chart.DrawWith([&] {
        chart.ChartRect = plot;
        chart.ReCalcWidthHeight();
        chart.Legend()->DrawLegend();
        after = chart.ChartRect;
    });
    EXPECT_EQ(after, plot);
    // An empty legend has its last value below its first, so a loop from one to the other runs
    // zero times.
    EXPECT_LT(chart.Legend()->LastValueShown, chart.Legend()->FirstValue());
    EXPECT_EQ(PixelBox(bitmap, {0, 0, 400, 250}, [](TColor C) { return C != clWhite; }).Width(), 0);
}

namespace {

// The middle of drawn row Index.
Integer RowMiddle(TCustomChartLegend* Legend, Integer Index) {
    // Index is the row's own number, not its place on screen. The symbol's position comes from a
    // drawing, so the chart must have been drawn before.
    TLegendItem* item = Legend->Items()->Get(Index);
    return (item->SymbolRect.Top + item->SymbolRect.Bottom) / 2;
}

} // namespace

TEST(Legend, ClicksOnTheTitleHitNoRow) {
    // Starting at 1 as well shows that a hit returns the real index and not the position counted
    // from the top row.
    for (Integer first : {0, 1}) {
        TLegendTestChart chart;
        for (const char* t : {"A", "B", "C", "D"}) AddTitledSeries(chart, t, clRed);
        TCustomChartLegend* legend = chart.Legend();
        legend->Title()->SetCaption("Series");
        legend->SetFirstValue(first);
        chart.DrawLegendOnly();
        // Without a title, the point just below the box's top could belong to a row, and the next
        // check would mean something else.
        ASSERT_TRUE(legend->TitleShown);
        const TRect box = legend->GetRectLegend();
        const Integer x = (box.Left + box.Right) / 2;
        EXPECT_EQ(legend->Clicked(x, box.Top + 3), -1) << "first value " << first;
        EXPECT_EQ(legend->Clicked(x, RowMiddle(legend, first)), first);
        EXPECT_EQ(legend->Clicked(x, RowMiddle(legend, first + 1)), first + 1);
        // The height matches a row, so it is the horizontal position alone that rules the hit out.
        EXPECT_EQ(legend->Clicked(box.Left - 5, RowMiddle(legend, first)), -1) << "outside the box";
    }
}

TEST(Legend, InvertedListsTheLastRowFirstAndHitsTheRealIndex) {
    // A right legend stacks its rows and a top legend sets them side by side, so inversion shows
    // in Top for one and in Left for the other.
    for (TLegendAlignment a : {laRight, laTop}) {
        TLegendTestChart chart;
        for (const char* t : {"A", "B", "C"}) AddTitledSeries(chart, t, clRed);
        TCustomChartLegend* legend = chart.Legend();
        legend->SetAlignment(a);
        legend->SetInverted(true);
        chart.DrawLegendOnly();
        TLegendItems* items = legend->Items();
        if (a == laRight) {
            // Items stay numbered by series even when inverted: item 2 is still C, it is merely
            // drawn on top.
            EXPECT_LT(items->Get(2)->Top, items->Get(1)->Top);
            EXPECT_LT(items->Get(1)->Top, items->Get(0)->Top);
        } else {
            EXPECT_LT(items->Get(2)->Left, items->Get(0)->Left);
        }
        for (Integer i = 0; i < 3; ++i) {
            const TRect& s = items->Get(i)->SymbolRect;
            // The point lies on the item's own symbol, because in a top legend the middle of the
            // box could belong to another column.
            EXPECT_EQ(legend->Clicked(s.Left + 1, (s.Top + s.Bottom) / 2), i) << "alignment " << a;
            EXPECT_EQ(items->Get(i)->Text(), String(1, char('A' + i)));
        }
    }
}

TEST(Legend, CheckBoxesSwitchSeries) {
    TLegendTestChart chart;
    TDotSeries* s[3] = {AddTitledSeries(chart, "A", clRed), AddTitledSeries(chart, "B", clLime),
                        AddTitledSeries(chart, "C", clBlue)};
    TCustomChartLegend* legend = chart.Legend();
    legend->SetCheckBoxes(true);
    // Going over to radio style leaves the first series active and switches off the others, which
    // were all active before.
    legend->SetCheckBoxesStyle(cbsRadio);
    EXPECT_TRUE(s[0]->Active());
    EXPECT_FALSE(s[1]->Active());
    EXPECT_FALSE(s[2]->Active());
    chart.DrawLegendOnly();
    // Rows of inactive series have to stay, or there would be no box left to switch them on again.
    // The assertion also protects the access to row 2.
    ASSERT_EQ(legend->ItemCount, 3) << "inactive series are listed with check boxes";
    const TRect box = legend->GetRectLegend();
    // Eight pixels in from the box's left edge falls on the check box column. In radio style the
    // press activates its own series and switches off the one that was active.
    chart.Press(box.Left + 8, RowMiddle(legend, 2));
    EXPECT_FALSE(s[0]->Active());
    EXPECT_FALSE(s[1]->Active());
    EXPECT_TRUE(s[2]->Active());

    legend->SetCheckBoxesStyle(cbsCheck);
    chart.DrawLegendOnly();
    // In check style a press changes its own series and leaves the rest: series 0 comes on while 2
    // stays on, then the next press turns 2 off.
    chart.Press(box.Left + 8, RowMiddle(legend, 0));
    EXPECT_TRUE(s[0]->Active());
    EXPECT_TRUE(s[2]->Active());
    chart.Press(box.Left + 8, RowMiddle(legend, 2));
    EXPECT_FALSE(s[2]->Active());

    // OnClickLegend hears the click too.
    int clicks = 0;
    // Attached after the earlier presses, so exactly one click is expected.
    chart.OnClickLegend = [&](TCustomChart*, TMouseButton, TShiftState, Integer, Integer) { ++clicks; };
    chart.Press(box.Left + 8, RowMiddle(legend, 1));
    EXPECT_EQ(clicks, 1);
}

TEST(Legend, EditedRowTextsStayOnLaterDraws) {
    TLegendTestChart chart;
    AddTitledSeries(chart, "A", clRed);
    AddTitledSeries(chart, "B", clBlue);
    TCustomChartLegend* legend = chart.Legend();
    chart.DrawLegendOnly();
    // Remembered because an edited row must keep its place as well as its text.
    const Integer top = legend->Items()->Get(0)->Top;
    legend->Items()->Get(0)->SetText("Edited");
    EXPECT_TRUE(legend->Items()->Custom);
    // The title changes after the edit, so a legend that fetched its texts afresh would show
    // "Renamed" in row 0.
    chart.GetSeries(0)->SetTitle("Renamed");
    // Two passes, since an edit could survive one drawing and be lost in the next.
    for (int pass = 0; pass < 2; ++pass) {
        chart.DrawLegendOnly();
        EXPECT_EQ(legend->Items()->Get(0)->Text(), "Edited");
        EXPECT_EQ(legend->Items()->Get(0)->Top, top);
        EXPECT_EQ(legend->Items()->Get(1)->Text(), "B");
    }
    // Unedited, the rows follow the series.
    TLegendTestChart plain;
    AddTitledSeries(plain, "A", clRed);
    AddTitledSeries(plain, "B", clBlue);
    plain.DrawLegendOnly();
    plain.GetSeries(0)->SetTitle("Renamed");
    plain.DrawLegendOnly();
    EXPECT_EQ(plain.Legend()->Items()->Get(0)->Text(), "Renamed");
}

TEST(LegendTitle, HeightCaptionAndFrame) {
    TLegendTestChart chart;
    TLegendTitle* title = chart.Legend()->Title();
    EXPECT_EQ(title->Caption(), "");
    EXPECT_TRUE(title->Transparent());
    // The -1 cannot be mistaken for a result, so the 0 expected for an empty title must come from
    // GetHeight.
    Integer empty = -1, framed = 0, plain = 0;
    chart.DrawWith([&] {
        title->CalcHeight();
        empty = title->GetHeight();
        title->SetCaption("Series");
        // The height is calculated again after each change and before each reading.
        title->CalcHeight();
        plain = title->GetHeight();
        title->SetTransparent(false);
        title->Frame()->SetVisible(true);
        title->Frame()->SetWidth(1);
        title->CalcHeight();
        framed = title->GetHeight();
    });
    EXPECT_EQ(empty, 0);
    EXPECT_GT(plain, 0);
    // Turning off transparency and showing a frame one pixel wide adds 4 pixels to the height in
    // all.
    EXPECT_EQ(framed, plain + 4);
    EXPECT_EQ(title->Caption(), "Series");
    title->SetCaption("");
    // An empty caption removes the lines altogether and does not leave one empty line behind.
    EXPECT_EQ(title->Text()->Count(), 0);
    EXPECT_EQ(title->Caption(), "");
}

TEST(Legend, TwoValueColumnsDoNotOverlap) {
    const String sep(1, DiaColumnSeparator);
    for (TLegendTextStyle style : {ltsLeftValue, ltsRightValue}) {
        TLegendTestChart chart;
        AddTitledSeries(chart, "A", clRed, 1);
        chart.Legend()->SetTextStyle(style);
        chart.OnGetLegendText = [&](TCustomAxisPanel*, TLegendStyle, Integer, String& Text) {
            Text = "8888" + sep + "Mon";
        };
        Integer widths = 0;
        chart.DrawWith([&] {
            // The legend's font has to be on the canvas first, or the widths would be measured in
            // another font than the one the rows are drawn in.
            chart.Canvas()->AssignFont(chart.Legend()->Font());
            widths = chart.Canvas()->TextWidth("8888") + chart.Canvas()->TextWidth("Mon");
        });
        TBitmap bitmap;
        chart.DrawLegendOnly(TRect{10, 10, 390, 240}, &bitmap);
        const TRect box = chart.Legend()->GetRectLegend();
        const TRect& s = chart.Legend()->Items()->Get(0)->SymbolRect;
        // The area starts right of the symbol and stops short of the frame, so what is found there
        // is the row's text.
        const TRect ink = PixelBox(bitmap, {s.Right + 1, s.Top - 2, box.Right - 3, s.Bottom + 2}, IsInk);
        // The ink's width runs from the start of one column to the end of the other. With texts 28
        // and 22 pixels wide it must reach at least 50; overlapping columns would come out
        // narrower.
        EXPECT_GE(ink.Width(), widths) << "style " << style;
    }
}

TEST(Legend, StoredAndCopied) {
    // Writes the object's properties and then the end mark, which is what stops the reading loop
    // further down.
    auto written = [](TPersistent* Object) {
        auto m = std::make_unique<TMemoryStream>();
        TWriter w(m.get());
        w.WriteProperties(Object);
        w.WriteListEnd();
        return m;
    };
    TLegendTestChart chart;
    TCustomChartLegend* legend = chart.Legend();
    // The size with untouched settings, to be compared once the settings have changed.
    const auto plain = written(legend)->Size();
    legend->SetAlignment(laBottom);
    legend->SetCheckBoxes(true);
    legend->SetInverted(true);
    legend->SetMaxNumRows(3);
    legend->SetTextStyle(ltsRightValue);
    legend->Symbol()->SetWidthUnits(lcsPixels);
    legend->Symbol()->SetWidth(12);
    // Letters outside ASCII show whether the caption survives both the stream and Assign.
    legend->Title()->SetCaption("Серии");
    legend->Title()->SetTextAlignment(taCenter);
    // One coordinate is enough to make the position a custom one; Top is never set here.
    legend->SetLeft(30);
    EXPECT_GT(written(legend)->Size(), plain);

    auto m = written(legend);
    // After writing, the stream stands at its end, so it must go back to the start before it can
    // be read.
    m->SetPosition(0);
    TLegendTestChart other;
    TReader r(m.get());
    while (!r.EndOfList()) r.ReadProperty(other.Legend());
    TLegendTestChart copied;
    copied.Legend()->Assign(legend);
    // Streaming and Assign are separate ways to carry the settings over, and both have to give the
    // same legend.
    for (TCustomChartLegend* read : {other.Legend(), copied.Legend()}) {
        EXPECT_EQ(read->Alignment(), laBottom);
        EXPECT_TRUE(read->CheckBoxes());
        EXPECT_TRUE(read->Inverted());
        EXPECT_EQ(read->MaxNumRows(), 3);
        EXPECT_EQ(read->TextStyle(), ltsRightValue);
        EXPECT_EQ(read->Symbol()->WidthUnits(), lcsPixels);
        // In lcsPixels the width is used as it stands, so ColorWidth gives back 12.
        EXPECT_EQ(read->ColorWidth(), 12);
        EXPECT_EQ(read->Title()->Caption(), "Серии");
        EXPECT_EQ(read->Title()->TextAlignment(), taCenter);
        // This was never changed, so it checks that neither way upsets a default.
        EXPECT_TRUE(read->Title()->Transparent());
        EXPECT_TRUE(read->CustomPosition());
        EXPECT_EQ(read->Left(), 30);
    }
}
