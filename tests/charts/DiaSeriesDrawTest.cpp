// The series' drawing half on a chart with axes: pixels of points, the visible range,
// the drawing order, mark and legend texts, drawing marks and their widths.
#include <gtest/gtest.h>

#include "charts/canvas/Diaconst.h"
#include "tests/charts/AxisChartFixtures.h"

namespace {

// A recording series with X 0..Count-1 and Y 10 x X, its chart laid out with the
// bottom axis over MinX..MaxX and the left one over 0..100.
TRecordingSeries* LaidOutSeries(TTestAxisChart& Chart, Integer Count, double MinX, double MaxX) {
    auto* series = new TRecordingSeries(nullptr);
    for (Integer x = 0; x < Count; ++x) series->AddXY(x, 10 * x);
    Chart.AddSeries(series);
    Chart.SetPlotRect();
    // Fixed limits on both axes keep the scale independent of the data, so the pixel numbers in
    // the tests stay true whatever Count is. LayOut comes last because the positions are read from
    // the finished layout.
    Chart.BottomAxis()->SetMinMax(MinX, MaxX);
    Chart.LeftAxis()->SetMinMax(0, 100);
    Chart.LayOut();
    return series;
}

// From to To by Step, both included.
std::vector<Integer> Steps(Integer From, Integer To, Integer Step = 1) {
    std::vector<Integer> r;
    // The sign of Step picks the end test, so Steps(6, 3, -1) gives 6, 5, 4, 3. A Step of 0 must
    // not be passed: with From at or above To the loop would not end.
    for (Integer t = From; Step > 0 ? t <= To : t >= To; t += Step) r.push_back(t);
    return r;
}

} // namespace

TEST(SeriesDrawing, PointsLandWhereTheirAxesPutThem) {
    TTestAxisChart chart;
    TRecordingSeries* series = LaidOutSeries(chart, 10, 0, 100);
    for (Integer t : {0, 4, 9}) {
        EXPECT_EQ(series->CalcXPos(t), chart.BottomAxis()->CalcXPosValue(series->XValue(t)));
        EXPECT_EQ(series->CalcYPos(t), chart.LeftAxis()->CalcYPosValue(series->YValue(t)));
    }
    // The 0 to 100 axis runs at 4 pixels per unit from pixel 100, so X 5 lands on 100 + 5 * 4 =
    // 120. The size of 25 units (100 pixels) and the way back from pixel 300 to value 50 use the
    // same scale.
    EXPECT_EQ(series->CalcXPos(5), 120);
    // Point 5 has Y 50, half of the left axis. The axis covers 200 pixels with its zero at pixel
    // 250, and pixels count downwards, so the point is at 250 - 100 = 150.
    EXPECT_EQ(series->CalcYPos(5), 150);
    EXPECT_EQ(series->CalcPosValue(50), 150) << "the value axis is the vertical one";
    EXPECT_EQ(series->CalcXSizeValue(25), 100);
    EXPECT_EQ(series->XScreenToValue(300), 50);
    EXPECT_TRUE(series->IsPointInChartRect(5));

    // On the right axis the series follows that axis' scale.
    chart.RightAxis()->SetMinMax(0, 200);
    series->SetVertAxis(aRightAxis);
    chart.LayOut();
    EXPECT_EQ(series->GetVertAxis(), chart.RightAxis());
    // Y 50 is now a quarter of 0 to 200, which is 50 of the 200 pixels, so the point drops from
    // 150 to 250 - 50 = 200. The chart is laid out again before this is read.
    EXPECT_EQ(series->CalcYPos(5), 200);
    EXPECT_TRUE(series->AssociatedToAxis(chart.RightAxis()));
    EXPECT_FALSE(series->AssociatedToAxis(chart.LeftAxis()));
    // With both vertical axes chosen the series has to count as a user of either one, not just of
    // the axis it was on before.
    series->SetVertAxis(aBothVertAxis);
    EXPECT_TRUE(series->AssociatedToAxis(chart.LeftAxis()) && series->AssociatedToAxis(chart.RightAxis()));
}

TEST(SeriesDrawing, VisibleRangeFollowsTheAxis) {
    TTestAxisChart chart;
    auto* empty = new TRecordingSeries(nullptr);
    chart.AddSeries(empty);
    empty->CalcFirstLastVisibleIndex();
    EXPECT_EQ(empty->FirstValueIndex(), -1);
    EXPECT_EQ(empty->LastValueIndex(), -1);
    // An empty series needs a case of its own: last - first + 1 with both at -1 would give 1, not
    // 0.
    EXPECT_EQ(empty->VisibleCount(), 0);

    // X is whole numbers, so the limits 2.5 and 6.5 fall between points and leave 3 to 6 inside
    // with no doubt about points on the edge.
    TRecordingSeries* series = LaidOutSeries(chart, 10, 2.5, 6.5);
    struct Case {
        const char* name;
        bool between, unordered, inverted;
        Integer first, last;
    } cases[] = {
        {"points", false, false, false, 3, 6},
        {"lines keep the point after the area", true, false, false, 3, 7},
        {"inverted axis", false, false, true, 3, 6},
        {"unordered X", false, true, false, 0, 9},
    };
    // Each case sets all three switches again, so nothing carries over from the one before.
    // Drawing between points adds 7 at the far end but does not add 2 at the near end. Without an
    // X order no range can be cut out, so all ten points count. Inverting the axis leaves the
    // index range as it was.
    for (const Case& c : cases) {
        series->SetDrawBetweenPoints(c.between);
        series->XValues()->SetOrder(c.unordered ? loNone : loAscending);
        chart.BottomAxis()->SetInverted(c.inverted);
        series->CalcFirstLastVisibleIndex();
        EXPECT_EQ(series->FirstValueIndex(), c.first) << c.name;
        EXPECT_EQ(series->LastValueIndex(), c.last) << c.name;
        EXPECT_EQ(series->VisibleCount(), c.last - c.first + 1) << c.name;
    }
    // Past the last point nothing shows.
    series->XValues()->SetOrder(loAscending);
    chart.BottomAxis()->SetInverted(false);
    // The limits 20 to 30 lie past the last X, which is 9. The ascending order set just before
    // matters here, because an unordered series would still report 0 to 9.
    chart.BottomAxis()->SetMinMax(20, 30);
    chart.LayOut();
    series->CalcFirstLastVisibleIndex();
    // A full series with nothing in view gives the same answer as an empty one, so callers can
    // test for -1 in both cases.
    EXPECT_EQ(series->FirstValueIndex(), -1);
    EXPECT_EQ(series->VisibleCount(), 0);
}

TEST(SeriesDrawing, ValuesAreDrawnInTheAxisDirection) {
    TTestAxisChart chart;
    TRecordingSeries* series = LaidOutSeries(chart, 10, 2.5, 6.5);
    // The visible range is worked out before the values are drawn. It is not worked out again
    // after the axis is inverted below, since inverting changes the direction and not the range.
    series->CalcFirstLastVisibleIndex();
    series->DrawAllValues();
    EXPECT_EQ(series->Drawn, Steps(3, 6));
    EXPECT_EQ(series->FirstDisplayedIndex(), 3);

    series->Drawn.clear();
    chart.BottomAxis()->SetInverted(true);
    series->DrawAllValues();
    EXPECT_EQ(series->Drawn, Steps(6, 3, -1));
    // The first displayed index is the first one drawn, not the lowest: it moves from 3 to 6 with
    // the inverted axis although the visible range is still 3 to 6.
    EXPECT_EQ(series->FirstDisplayedIndex(), 6);

    // Seen from behind, an inverted axis is drawn forwards again.
    chart.InvertedRotation = true;
    // The inverted axis and the inverted rotation cancel out for the points of a series. The order
    // among the series is a separate answer, and here it is backwards.
    EXPECT_TRUE(series->DrawValuesForward());
    EXPECT_FALSE(series->DrawSeriesForward(0));

    int before = 0, after = 0;
    series->BeforeDrawValues = [&](TObject*) { ++before; };
    series->AfterDrawValues = [&](TObject*) { ++after; };
    series->DoBeforeDrawValues();
    series->DoAfterDrawValues();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(SeriesDrawing, MarkTexts) {
    // The expected texts depend on this profile: a decimal comma, and a no-break space (0xA0)
    // between thousands. The object stays in scope for the whole test because the texts are
    // formatted on each call.
    TRussianProfile russian;
    TTestAxisChart chart;
    auto* series = new TChartSeries(nullptr);
    series->SetName("Temperature");
    series->AddXY(1, 1234.5, "first");
    series->AddXY(2, 400);
    // The negative value shows that percentages use absolute values: 1234.5 + 400 + 617.25 =
    // 2251.75, and 400 of that is 17.76 per cent.
    series->AddXY(3, -617.25);
    chart.AddSeries(series);
    chart.SetPlotRect();
    chart.LayOut();
    struct Case {
        TSeriesMarksStyle style;
        Integer index;
        // The literals are split after the no-break space because a hex escape takes in all hex
        // digits that follow it, so the digits 234 would otherwise become part of the character.
        const char* text;
    } cases[] = {
        {smsValue, 0, "1\xA0" "234,5"},
        {smsLabel, 0, "first"},
        {smsLabel, 1, "400"},
        {smsLabelValue, 0, "first 1\xA0" "234,5"},
        {smsPercent, 1, "17,76 %"},
        {smsPercentTotal, 1, "17,76 % of 2\xA0" "251,75"},
        {smsXValue, 2, "3"},
        {smsXY, 2, "3 -617,25"},
        {smsSeriesTitle, 1, "Temperature"},
        {smsPointIndex, 2, "2"},
        {smsPercentRelative, 1, "32,4 %"},
        {smsPercentRelative, 0, "100 %"},
    };
    // Point 1 has no label, so the label style falls back to its value, 400. The relative
    // percentage is taken against the largest value and not the total: 400 / 1234.5 is 32.4 per
    // cent, and point 0 itself is 100. The point index counts from 0.
    for (const Case& c : cases) {
        series->Marks()->SetStyle(c.style);
        EXPECT_EQ(series->GetMarkText(c.index), c.text) << int(c.style) << " " << c.index;
    }
    // Multi-line marks put a carriage return between the two parts in place of the space. Spaces
    // inside a part, as after "of", stay.
    series->Marks()->SetMultiLine(true);
    series->Marks()->SetStyle(smsLabelValue);
    EXPECT_EQ(series->GetMarkText(0), "first\r1\xA0" "234,5");
    series->Marks()->SetStyle(smsPercentTotal);
    EXPECT_EQ(series->GetMarkText(1), "17,76 %\rof 2\xA0" "251,75");

    // A point's own mark text wins, and the event has the last word.
    series->Marks()->GetItem(2)->Text()->Add("own");
    series->Marks()->GetItem(2)->Text()->Add("text");
    EXPECT_EQ(series->GetMarkText(2), "own\r\ntext");
    // The handler gets the finished text by reference and changes it for point 0 only. It stays
    // set to the end of the test, so the last check reads point 1.
    series->OnGetMarkText = [](TChartSeries*, Integer Index, String& Text) {
        if (Index == 0) Text = "changed";
    };
    EXPECT_EQ(series->GetMarkText(0), "changed");

    // Points whose values are all 0 are each 100 per cent.
    series->Clear();
    // The total of three zeros is 0, so a percentage cannot be had by dividing and needs a fixed
    // answer.
    for (int t = 0; t < 3; ++t) series->Add(0);
    series->Marks()->SetStyle(smsPercent);
    EXPECT_EQ(series->GetMarkText(1), "100 %");
}

TEST(SeriesDrawing, LegendTexts) {
    TRussianProfile russian;
    TTestAxisChart chart;
    auto* series = new TChartSeries(nullptr);
    series->AddXY(1, 30, "a");
    series->AddXY(2, 10);
    chart.AddSeries(series);
    // The legend splits its text into columns at this character, so it stands between value and
    // label where a mark text has a space.
    const String k(1, DiaColumnSeparator);
    struct Case {
        TLegendTextStyle style;
        Integer index;
        String text;
    } cases[] = {
        {ltsPlain, 0, "a"},
        {ltsLeftValue, 0, "30" + k + "a"},
        {ltsLeftValue, 1, "10"},
        {ltsRightValue, 0, "a" + k + "30"},
        {ltsLeftPercent, 0, "75 %" + k + "a"},
        {ltsRightPercent, 1, "25 %"},
        {ltsXValue, 1, "2"},
        {ltsValue, 1, "10"},
        {ltsPercent, 0, "75 %"},
        {ltsXAndValue, 0, "1" + k + "30"},
        {ltsXAndPercent, 1, "2" + k + "25 %"},
    };
    // The values 30 and 10 make 75 and 25 per cent. Point 1 has no label, and its texts then come
    // without the separator, so no empty column is left.
    for (const Case& c : cases) EXPECT_EQ(series->LegendString(c.index, c.style), c.text) << int(c.style);
}

TEST(SeriesDrawing, MarksAreDrawnEveryNthVisiblePoint) {
    TTestAxisChart chart;
    TRecordingSeries* series = LaidOutSeries(chart, 10, 0.5, 9.5);
    series->Marks()->SetStyle(smsValue);
    series->Marks()->SetVisible(true);
    series->Marks()->SetDrawEvery(3);
    series->CalcFirstLastVisibleIndex();
    // The axis starts at 0.5, so point 0 is out of view and the first visible index is 1. Counting
    // from there would mark 1, 4 and 7, which tells the two ways of counting apart.
    ASSERT_EQ(series->FirstValueIndex(), 1);
    chart.DrawWith([&] { series->DrawMarks(); });
    EXPECT_EQ(series->Marked, (std::vector<Integer>{3, 6, 9})) << "counted from point 0, not the first visible";
    ASSERT_FALSE(series->MarkTexts.empty());
    EXPECT_EQ(series->MarkTexts.front(), "30");

    series->Marked.clear();
    // Of 3, 6 and 9 this takes out two for different reasons: 6 loses its value, while 9 keeps it
    // and only its mark item is hidden.
    series->SetNull(6);
    series->Marks()->GetItem(9)->SetVisible(false);
    chart.DrawWith([&] { series->DrawMarks(); });
    EXPECT_EQ(series->Marked, (std::vector<Integer>{3})) << "no mark for null points or hidden items";

    series->Marked.clear();
    // A step of 0 is raised to 1, as stepping by 0 would never get on. Nine points are visible,
    // and without 6 and 9 that leaves seven marks.
    series->Marks()->SetDrawEvery(0);
    EXPECT_EQ(series->Marks()->DrawEvery(), 1);
    chart.DrawWith([&] { series->DrawMarks(); });
    EXPECT_EQ(series->Marked.size(), 7u);
}

TEST(SeriesDrawing, MarkPositionIsTheTextBoxAboveThePoint) {
    TTestAxisChart chart;
    TRecordingSeries* series = LaidOutSeries(chart, 3, 0, 2);
    // The box is measured with the canvas font, so both the calculation and the expected numbers
    // are taken inside the same drawing pass.
    chart.DrawWith([&] {
        TSeriesMarkPosition position;
        series->CalculateMarkPosition(series->Marks(), "Mark", 200, 150, position);
        TCanvas3D* canvas = chart.Canvas();
        const Integer fontHeight = canvas->FontHeight();
        // The margins are worked out from the text width and the font height first, because
        // HorizSize and VertSize are read from them just below.
        series->Marks()->Margins()->Calculate(canvas->TextWidth(String("Mark")), fontHeight, fontHeight);
        // A visible frame adds its width less 1, so a frame 1 wide adds nothing, while a hidden
        // frame adds 1.
        const Integer frame = series->Marks()->Frame()->Visible() ? series->Marks()->Frame()->Width() - 1 : 1;
        EXPECT_EQ(position.BoxWidth, canvas->TextWidth(String("Mark")) + series->Marks()->Margins()->HorizSize() + frame);
        EXPECT_EQ(position.BoxHeight, fontHeight + series->Marks()->Margins()->VertSize() + frame);
        EXPECT_EQ(position.ArrowEnd, (TPoint{200, 150}));
        // The bottom row of the box is the point's own row. A box 20 high would start at 131, as
        // 131 + 20 - 1 = 150.
        EXPECT_EQ(position.BoxTopLeft.Y + position.BoxHeight - 1, 150);
    });
}

TEST(SeriesDrawing, MaxMarkWidthLooksAtEveryPoint) {
    TTestAxisChart chart;
    TRecordingSeries* series = LaidOutSeries(chart, 10, 2.5, 6.5);
    // Point 0 lies outside the visible range 3 to 6 and has the longer label, so a width taken
    // from visible points alone would come out as that of "short".
    series->SetXLabel(0, "a long label outside");
    series->SetXLabel(5, "short");
    series->CalcFirstLastVisibleIndex();
    chart.DrawWith([&] {
        const Integer longest = chart.Canvas()->TextWidth(String("a long label outside"));
        series->Marks()->SetVisible(true);
        EXPECT_EQ(series->MaxMarkWidth(), longest) << "points outside the visible range count";
        EXPECT_EQ(chart.MaxMarkWidth(), longest);
        series->Marks()->SetVisible(false);
        EXPECT_EQ(series->MaxMarkWidth(), 0);
        // An item switched on by itself counts even while the marks as a whole are off, so the
        // width is that of its label and not 0.
        series->Marks()->GetItem(5)->SetVisible(true);
        EXPECT_EQ(series->MaxMarkWidth(), chart.Canvas()->TextWidth(String("short")));
        series->SetActive(false);
        EXPECT_EQ(chart.MaxMarkWidth(), 0) << "the chart asks its active series only";
    });
    series->Clear();
    series->Marks()->SetVisible(true);
    chart.DrawWith([&] { EXPECT_EQ(series->MaxMarkWidth(), 0); });
}

TEST(SeriesDrawing, MouseEntersAndLeavesPoints) {
    TTestAxisChart chart;
    auto* series = chart.AddSeries<TRecordingSeries>();
    // The answers below follow HitIndex and not the coordinates passed in: 2 and 0 count as a hit,
    // -1 as a miss.
    series->HitIndex = 2;
    EXPECT_FALSE(series->CheckMouse(5, 5)) << "nothing to tell without a cursor or events";
    std::vector<std::string> log;
    series->OnMouseEnter = [&](TObject*) { log.push_back("enter"); };
    series->OnMouseLeave = [&](TObject*) { log.push_back("leave"); };
    series->SetCursor(crHandPoint);
    EXPECT_TRUE(series->CheckMouse(5, 5));
    // A second move over the same point is still a hit but raises no second enter event, as the
    // log at the end shows.
    EXPECT_TRUE(series->CheckMouse(6, 5));
    EXPECT_EQ(chart.Cursor(), crHandPoint);
    series->HitIndex = -1;
    EXPECT_FALSE(series->CheckMouse(50, 5));
    // The mouse has already left in the line before, so this further miss must not log another
    // "leave".
    EXPECT_FALSE(chart.CheckMouseSeries(50, 5));
    series->HitIndex = 0;
    EXPECT_TRUE(chart.CheckMouseSeries(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter"}));
    // The result tells whether there was a handler to call, so it is false until OnClick is set,
    // even if the handler does nothing.
    EXPECT_FALSE(series->RaiseClicked());
    series->OnClick = [](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {};
    EXPECT_TRUE(series->RaiseClicked());
}

TEST(SeriesDrawing, GalleryLook) {
    TTestAxisChart chart;
    auto* first = chart.AddSeries<TRecordingSeries>();
    auto* second = chart.AddSeries<TRecordingSeries>();
    first->PrepareForGallery(true);
    second->PrepareForGallery(true);
    // No points were added here: preparing for the gallery fills in four samples itself.
    EXPECT_EQ(first->Count(), 4);
    EXPECT_FALSE(first->Marks()->Visible());
    EXPECT_EQ(first->Marks()->DrawEvery(), 2);
    EXPECT_TRUE(first->ColorEachPoint());
    EXPECT_EQ(first->SeriesColor(), chart.GetDefaultColor(0));
    // The second series takes palette entry 3 and not 1, so the gallery colours do not simply
    // follow the series index.
    EXPECT_EQ(second->SeriesColor(), chart.GetDefaultColor(3));
    // Preparing a series as disabled overrides the colour it was given before with grey.
    second->PrepareForGallery(false);
    EXPECT_EQ(second->SeriesColor(), TColor(0xC0C0C0));
    std::vector<String> captions;
    first->CreateSubGallery([&](const String& Caption) { captions.push_back(Caption); });
    EXPECT_EQ(captions, (std::vector<String>{"Normal"}));
}
