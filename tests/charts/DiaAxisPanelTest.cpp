// The chart with axes: series membership and colours, automatic ranges, paging, 3-D depth
// slots, data-source checks, lists and tools.
#include <gtest/gtest.h>

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/AxisChartFixtures.h"

namespace {

// A series of the chart with X values From..To (Y equal to X).
TChartSeries* AddSeriesOver(TTestAxisChart& Chart, double From, double To) {
    auto* series = new TChartSeries(nullptr);
    // Both ends are included in steps of 1: 0 to 3 gives four points, 0 to 24 gives 25.
    for (double x = From; x <= To; ++x) series->AddXY(x, x);
    Chart.AddSeries(series);
    return series;
}

// Gives the message of an exception of type E, or an empty text when Call throws nothing, which
// then fails against the expected message. An exception of another type is not caught here and
// fails the test by itself.
template <typename E, typename F>
std::string ErrorOf(F&& Call) {
    try {
        Call();
    } catch (const E& e) {
        return e.Message();
    }
    return "";
}

} // namespace

TEST(AxisChart, StartsWithSixAxesInTheirPlaces) {
    TTestAxisChart chart;
    ASSERT_EQ(chart.Axes()->Count(), 6);
    EXPECT_EQ(chart.Axes()->GetBottomAxis(), chart.BottomAxis());
    EXPECT_EQ(chart.Axes()->GetTopAxis(), chart.TopAxis());
    EXPECT_EQ(chart.Axes()->GetLeftAxis(), chart.LeftAxis());
    EXPECT_EQ(chart.Axes()->GetRightAxis(), chart.RightAxis());
    EXPECT_EQ(chart.Axes()->GetDepthAxis(), chart.DepthAxis());
    EXPECT_EQ(chart.Axes()->GetDepthTopAxis(), chart.DepthTopAxis());
    EXPECT_EQ(chart.CustomAxes()->Count(), 0) << "the standard axes are no custom items";
    EXPECT_TRUE(chart.BottomAxis()->Horizontal());
    EXPECT_TRUE(chart.TopAxis()->Horizontal() && chart.TopAxis()->OtherSide());
    EXPECT_EQ(chart.TopAxis()->ZPosition(), 100);
    EXPECT_FALSE(chart.LeftAxis()->Horizontal() || chart.LeftAxis()->OtherSide());
    EXPECT_TRUE(chart.RightAxis()->OtherSide());
    // The depth axis exists from the start but is hidden, so a new chart shows four axes of its
    // six.
    EXPECT_TRUE(chart.DepthAxis()->IsDepthAxis && !chart.DepthAxis()->Visible());
    EXPECT_EQ(chart.Chart3DPercent(), 15);
    EXPECT_TRUE(chart.AxisBehind() && chart.AxisVisible() && chart.ClipPoints() && chart.View3DWalls());
    EXPECT_EQ(chart.Pages()->Current(), 1);
    EXPECT_TRUE(chart.Pages()->ScaleLastPage());
    EXPECT_TRUE(chart.AllowRepaint);
}

TEST(AxisChart, AddingASeriesTwiceListsItOnce) {
    TTestAxisChart chart;
    int added = 0, removed = 0;
    chart.OnAddSeries = [&](TCustomChartSeries*) { ++added; };
    chart.OnRemoveSeries = [&](TCustomChartSeries*) { ++removed; };
    auto* series = new TChartSeries(nullptr);
    chart.AddSeries(series);
    // The second call finds the series in the list and changes nothing, so the event is heard
    // once.
    chart.AddSeries(series);
    EXPECT_EQ(chart.SeriesCount(), 1);
    EXPECT_EQ(added, 1);
    // For a series already in the list the call gives its place: index 0 + 1 = 1.
    EXPECT_EQ(chart.InternalAddSeries(series), 1) << "its index + 1";
    EXPECT_EQ(series->ParentChart(), &chart);
    EXPECT_EQ(series->GetHorizAxis(), chart.BottomAxis());
    EXPECT_EQ(series->GetVertAxis(), chart.LeftAxis());
    // Removing takes the series off the list and clears its chart and axes but does not free it,
    // so the test deletes it at the end.
    chart.RemoveSeries(series);
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(series->ParentChart(), nullptr);
    EXPECT_EQ(series->GetHorizAxis(), nullptr);
    delete series;
}

TEST(AxisChart, NewSeriesTakeFreeColours) {
    TTestAxisChart chart;
    chart.RefuseUsedColors = true;
    TChartSeries* first = AddSeriesOver(chart, 0, 1);
    TChartSeries* second = AddSeriesOver(chart, 0, 1);
    // TColor holds blue, green and red from the high byte to the low one, so 0x0000FF is red and
    // 0x008000 a dark green.
    EXPECT_EQ(first->SeriesColor(), TColor(0x0000FF));
    EXPECT_EQ(second->SeriesColor(), TColor(0x008000));
    EXPECT_FALSE(first->IsColorStored()) << "a colour the chart gave is not stored";

    // A series with a colour of its own keeps it; with an own palette the chart gives from that.
    auto* own = new TChartSeries(nullptr);
    // The colour is set before the series joins, so the chart finds one already there and gives
    // none.
    own->SetSeriesColor(TColor(0x123456));
    chart.AddSeries(own);
    EXPECT_EQ(own->SeriesColor(), TColor(0x123456));
    chart.ChartPalette = {TColor(0x0000FF), TColor(0x111111), TColor(0x222222)};
    // The call deals the new palette out by series index: the first takes entry 0, the second
    // entry 1. The third has its own colour and is passed over.
    chart.ColorPaletteChanged();
    EXPECT_EQ(first->SeriesColor(), TColor(0x0000FF));
    EXPECT_EQ(second->SeriesColor(), TColor(0x111111));
    EXPECT_EQ(own->SeriesColor(), TColor(0x123456));
    // The index wraps round the palette of three: 4 mod 3 = 1, the second entry.
    EXPECT_EQ(chart.GetDefaultColor(4), TColor(0x111111));
}

TEST(AxisChart, AutomaticRangesComeFromTheActiveSeries) {
    TTestAxisChart chart;
    chart.SetPlotRect();
    // An empty chart shows its standard axes over 0 to 0.
    chart.LayOut();
    for (TChartAxis* axis : {chart.BottomAxis(), chart.TopAxis(), chart.LeftAxis(), chart.RightAxis()}) {
        // On a chart without series the standard axes count as used, or an empty chart would be
        // drawn without axes.
        EXPECT_TRUE(chart.HasActiveSeries(axis));
        EXPECT_TRUE(axis->IsVisible);
        EXPECT_EQ(axis->Minimum(), 0);
        EXPECT_EQ(axis->Maximum(), 0);
    }
    EXPECT_TRUE(chart.DepthAxis()->Visible() == false && !chart.DepthAxis()->IsVisible);

    TChartSeries* a = AddSeriesOver(chart, 1, 10);
    TChartSeries* b = AddSeriesOver(chart, 5, 20);
    chart.LayOut();
    // The ranges 1..10 and 5..20 overlap, and the axis takes the union: the smaller minimum of one
    // and the larger maximum of the other.
    EXPECT_EQ(chart.BottomAxis()->Minimum(), 1);
    EXPECT_EQ(chart.BottomAxis()->Maximum(), 20);
    EXPECT_FALSE(chart.TopAxis()->IsVisible) << "no series is drawn on the top axis";

    b->SetActive(false);
    // Ranges are worked out in LayOut, so it follows each change before the axis is asked.
    chart.LayOut();
    EXPECT_EQ(chart.BottomAxis()->Maximum(), 10) << "an inactive series does not count";
    a->SetActive(false);
    chart.LayOut();
    EXPECT_EQ(chart.BottomAxis()->Minimum(), 1) << "with none active, every series counts";
    EXPECT_EQ(chart.BottomAxis()->Maximum(), 20);

    // A fixed end stays; the other one follows the series.
    a->SetActive(true);
    // The automatic flag is switched off for this end first; a layout with it still on would take
    // the maximum from the series again.
    chart.BottomAxis()->SetAutomaticMaximum(false);
    chart.BottomAxis()->SetMaximum(50);
    chart.LayOut();
    EXPECT_EQ(chart.BottomAxis()->Minimum(), 1);
    EXPECT_EQ(chart.BottomAxis()->Maximum(), 50);
    // Fixing the bottom axis leaves the left one automatic. Its maximum is 10, because b is still
    // inactive and only a counts.
    EXPECT_EQ(chart.LeftAxis()->Maximum(), 10);
}

TEST(AxisChart, PagesSplitThePointsOfTheAxisSeries) {
    TTestAxisChart chart;
    int changes = 0;
    chart.OnPageChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, chart.Pages());
        ++changes;
    };
    TChartSeries* series = AddSeriesOver(chart, 0, 24);
    chart.SetPointsPerPage(10);
    // 25 points at 10 to a page make two full pages and one of 5.
    EXPECT_EQ(chart.Pages()->Count(), 3);
    chart.SetPage(3);
    EXPECT_EQ(changes, 1);
    Integer first = 0, last = 0;
    series->CalcFirstLastPage(first, last);
    // Page 3 starts at index (3 - 1) * 10 = 20 and would run to 29, but the series ends at 24.
    EXPECT_EQ(first, 20);
    EXPECT_EQ(last, 24);
    EXPECT_EQ(chart.MinXValue(chart.BottomAxis()), 20);
    EXPECT_EQ(chart.MaxXValue(chart.BottomAxis()), 24);
    chart.SetScaleLastPage(false);
    // Five points span 20 to 24, a width of 4. Scaled from 5 points to a full page of 10 that is 4
    // * 10 / 5 = 8, so the axis ends at 28.
    EXPECT_EQ(chart.MaxXValue(chart.BottomAxis()), 20 + 4 * 10 / 5.0) << "stretched as if the page were full";
    EXPECT_EQ(chart.MaxYValue(chart.LeftAxis()), 24) << "the value axis is not paged";

    // A last page of a single point.
    series->Delete(21, 4);
    EXPECT_EQ(chart.MaxXValue(chart.BottomAxis()), 20 + 10);

    // Page numbers out of range are brought to the nearest end: 0 becomes 1 and 99 becomes 3.
    chart.SetPage(0);
    EXPECT_EQ(chart.GetPage(), 1);
    chart.SetPage(99);
    EXPECT_EQ(chart.GetPage(), 3);
    const int before = changes;
    chart.SetPage(3);
    EXPECT_EQ(changes, before) << "the same page again changes nothing";
    chart.Pages()->NextPage();
    EXPECT_EQ(chart.GetPage(), 3);
    chart.Pages()->PreviousPage();
    EXPECT_EQ(chart.GetPage(), 2);

    EXPECT_EQ(ErrorOf<ChartException>([&] { chart.SetPointsPerPage(-1); }), "MaxPointsPerPage must be >= 0");
    // The refused value leaves the former setting in place.
    EXPECT_EQ(chart.GetPointsPerPage(), 10);
    // Zero turns paging off: there is one page, which holds the whole series, and the current page
    // returns to 1.
    chart.SetPointsPerPage(0);
    EXPECT_EQ(chart.Pages()->Count(), 1);
    EXPECT_EQ(chart.GetPage(), 1);
    EXPECT_EQ(chart.Pages()->FirstValueIndex(), 0);
    series->CalcFirstLastPage(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, series->Count() - 1);
}

TEST(AxisChart, ShortPagesShowTheLastFullPage) {
    TTestAxisChart chart;
    TChartSeries* series = AddSeriesOver(chart, 0, 14);
    chart.SetPointsPerPage(3);
    // 15 points at 3 to a page make exactly 5 pages, so page 5 can be chosen before points are
    // deleted.
    chart.SetPage(5);
    ASSERT_EQ(chart.GetPage(), 5);
    series->Delete(10, 5);   // 10 points left: the page stays where it was
    struct Case {
        Integer page, first, last;
    } cases[] = {{5, 6, 8}, {4, 9, 9}, {1, 0, 2}};
    for (const Case& c : cases) {
        // Page 5 is already current and is not set again, since the 10 points left make only 4
        // pages and SetPage would have to bring 5 down.
        if (c.page != chart.GetPage()) chart.SetPage(c.page);
        ASSERT_EQ(chart.GetPage(), c.page);
        Integer first = 0, last = 0;
        series->CalcFirstLastPage(first, last);
        EXPECT_EQ(first, c.first) << c.page;
        EXPECT_EQ(last, c.last) << c.page;
    }
}

TEST(AxisChart, DepthSlotsOfSeries) {
    TTestAxisChart chart;
    chart.SetPlotRect(TRect{0, 0, 400, 200});
    // 0 and 101 are the nearest values outside the range, and both must leave the percentage as it
    // was.
    EXPECT_EQ(ErrorOf<Exception>([&] { chart.Set3DPercent(0); }), "3D effect percent must be between 1 and 100");
    EXPECT_EQ(ErrorOf<Exception>([&] { chart.Set3DPercent(101); }), "3D effect percent must be between 1 and 100");
    EXPECT_EQ(chart.Chart3DPercent(), 15);

    TChartSeries* first = AddSeriesOver(chart, 0, 3);
    TChartSeries* second = AddSeriesOver(chart, 0, 3);
    struct Case {
        bool view3D, orthogonal;
        // Two series take two slots, so the whole depth is twice one slot. The first lies at the
        // back, 6 to 12 with its middle at (6 + 12) / 2 = 9, the second in front, 0 to 6. Leaving
        // the orthogonal view doubles every figure, and a flat chart has no depth.
        Integer seriesWidth, width, start1, end1, middle1, start2, end2, middle2;
    } cases[] = {
        {true, true, 6, 12, 6, 12, 9, 0, 6, 3},
        {true, false, 12, 24, 12, 24, 18, 0, 12, 6},
        {false, true, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        chart.SetView3D(c.view3D);
        chart.View3DOptions()->SetOrthogonal(c.orthogonal);
        chart.LayOut();
        EXPECT_EQ(chart.SeriesWidth3D, c.seriesWidth);
        EXPECT_EQ(chart.Width3D, c.width);
        // Z orders count from 0, so two slots end at 1; a flat chart puts both series at 0.
        EXPECT_EQ(chart.MaxZOrder, c.view3D ? 1 : 0);
        EXPECT_EQ(first->StartZ(), c.start1);
        EXPECT_EQ(first->EndZ(), c.end1);
        EXPECT_EQ(first->MiddleZ(), c.middle1);
        EXPECT_EQ(second->StartZ(), c.start2);
        EXPECT_EQ(second->EndZ(), c.end2);
        EXPECT_EQ(second->MiddleZ(), c.middle2);
        EXPECT_EQ(first->Marks()->ZPosition(), c.middle1);
    }

    // Series of one Z order share it; one of its own depth keeps that depth.
    chart.SetView3D(true);
    chart.LayOut();
    EXPECT_FALSE(first->MoreSameZOrder());
    EXPECT_TRUE(first->FirstInZOrder() && second->FirstInZOrder());
    // In separate slots the first series has Z order 1 and the second 0, so setting 0 joins the
    // first to the second's slot.
    first->SetZOrder(0);
    EXPECT_EQ(first->GetZOrder(), second->GetZOrder());
    EXPECT_TRUE(first->MoreSameZOrder());
    EXPECT_FALSE(second->FirstInZOrder()) << "the first of them in the list draws the group";
    // -1 gives the Z order back to the chart, so the two series have slots of their own again
    // before the depth is tested.
    first->SetZOrder(-1);
    second->SetDepth(4);
    chart.LayOut();
    EXPECT_EQ(second->EndZ() - second->StartZ(), 4);
}

TEST(AxisChart, InvertedRotation) {
    TTestAxisChart chart;
    struct Case {
        bool view3D, orthogonal;
        Integer rotation, orthoAngle;
        bool inverted;
    } cases[] = {
        {true, false, 179, 45, true}, {true, false, 345, 45, false}, {true, true, 345, 135, true},
        {true, true, 345, 45, false}, {false, false, 179, 135, false},
    };
    for (const Case& c : cases) {
        chart.SetView3D(c.view3D);
        chart.View3DOptions()->SetOrthogonal(c.orthogonal);
        chart.View3DOptions()->SetRotation(c.rotation);
        chart.View3DOptions()->SetOrthoAngle(c.orthoAngle);
        chart.CalcInvertedRotation();
        EXPECT_EQ(chart.InvertedRotation, c.inverted) << c.rotation << " " << c.orthoAngle;
    }
}

TEST(AxisChart, SeriesMayNotSourceEachOther) {
    TTestAxisChart chart;
    TChartSeries* a = AddSeriesOver(chart, 0, 3);
    TChartSeries* b = AddSeriesOver(chart, 0, 1);
    // The four points of a take the place of the two that b had.
    b->SetDataSource(a);
    EXPECT_EQ(b->Count(), 4) << "the source's points are copied in";
    EXPECT_EQ(ErrorOf<ChartException>([&] { a->SetDataSource(b); }), "Circular Series dependences are not allowed");
    // The check comes before the assignment, so a refused source leaves the series without one.
    EXPECT_EQ(a->DataSource(), nullptr);
    TChartSeries* c = AddSeriesOver(chart, 0, 1);
    c->SetDataSource(b);
    // The loop closes through a third series: c draws on b and b on a, so the check has to follow
    // the whole chain and not just the first link.
    EXPECT_EQ(ErrorOf<ChartException>([&] { a->SetDataSource(c); }), "Circular Series dependences are not allowed");
}

TEST(AxisChart, ListsAndTools) {
    TTestAxisChart chart;
    // An empty list counts as all active, as no series speaks against it.
    EXPECT_TRUE(chart.SeriesList()->GetAllActive());
    TChartSeries* a = AddSeriesOver(chart, 0, 3);
    AddSeriesOver(chart, 0, 1);
    a->SetActive(false);
    EXPECT_FALSE(chart.SeriesList()->GetAllActive());
    chart.SeriesList()->SetAllActive(true);
    EXPECT_TRUE(chart.SeriesList()->GetAllActive());
    EXPECT_EQ(chart.SeriesList()->AddGroup("G")->Name(), "G");
    EXPECT_EQ(chart.SeriesGroups()->Count(), 1);
    chart.ExchangeSeries(0, 1);
    // Exchanging places moves a from index 0 to index 1.
    EXPECT_EQ(chart.GetSeries(1), a);

    // A tool on a list without a chart has none; on the chart's list it has the chart.
    TChartTools loose;
    auto* orphan = new TDiaCustomToolSeries(nullptr);
    loose.Add(orphan);
    EXPECT_EQ(orphan->ParentChart(), nullptr);
    EXPECT_EQ(loose.Count(), 1);

    auto* tool = new TDiaCustomToolSeries(nullptr);
    chart.Tools()->Add(tool);
    EXPECT_EQ(tool->ParentChart(), &chart);
    EXPECT_EQ(chart.Tools()->Count(), 1);
    // With no series set, the tool takes its axes from the chart.
    EXPECT_EQ(tool->GetHorizAxis(), chart.BottomAxis());
    tool->SetSeries(a);
    EXPECT_EQ(tool->Series(), a);
    // The series is freed while the tool still points to it. The tool has to drop the pointer and
    // the chart its list entry, or both would go on using freed memory.
    delete a;
    EXPECT_EQ(tool->Series(), nullptr) << "the freed series is forgotten";
    EXPECT_EQ(chart.SeriesCount(), 1);

    auto* axisTool = new TDiaCustomToolAxis(nullptr);
    // Setting the axis is enough to put the tool on the chart's list; there is no call of
    // Tools()->Add here.
    axisTool->SetAxis(chart.LeftAxis());
    EXPECT_EQ(axisTool->ParentChart(), &chart) << "an axis tool joins its axis' chart";
    EXPECT_EQ(chart.Tools()->Count(), 2);
    // A freed tool takes itself off the list, leaving the one added before.
    delete axisTool;
    EXPECT_EQ(chart.Tools()->Count(), 1);
}

TEST(AxisChart, MultiLineTextWidthCountsLines) {
    TTestAxisChart chart;
    chart.DrawWith([&] {
        // Starting from -1 shows that the count is really written, also when the text is empty.
        Integer lines = -1;
        EXPECT_EQ(chart.MultiLineTextWidth("", lines), 0);
        EXPECT_EQ(lines, 0);
        const Integer wide = chart.Canvas()->TextWidth(String("wide line"));
        EXPECT_GT(wide, chart.Canvas()->TextWidth(String("a")));
        // The lines are split at carriage returns and the widest one counts, here the middle of
        // three.
        EXPECT_EQ(chart.MultiLineTextWidth(String("a\rwide line\rb"), lines), wide);
        EXPECT_EQ(lines, 3);
        // A closing carriage return ends its line and opens no new one, so "a" and the separator
        // make one line.
        EXPECT_EQ(chart.MultiLineTextWidth(String("a\r"), lines), chart.Canvas()->TextWidth(String("a")));
        EXPECT_EQ(lines, 1);
    });
}

namespace {

// Logs the chart's events it hears.
class TLoggingTool : public TDiaCustomToolSeries {
public:
    using TDiaCustomToolSeries::TDiaCustomToolSeries;
    // Chart events and series events go into separate lists, so a test can tell by which of the
    // two ways an event arrived.
    void ChartEvent(TChartToolEvent Event) override { Events.push_back(Event); }
    void SeriesEvent(TChartToolEvent Event) override { SeriesEvents.push_back(Event); }
    std::vector<TChartToolEvent> Events, SeriesEvents;
};

} // namespace

TEST(AxisChart, ToolsHearTheChartAndTheirSeries) {
    TTestAxisChart chart;
    auto* series = chart.AddSeries<TRecordingSeries>();
    EXPECT_EQ(chart.GetSeries(0), series);
    auto* tool = new TLoggingTool(nullptr);
    chart.Tools()->Add(tool);
    // The tool hears SeriesEvent only for the series set here; chart events reach it through the
    // chart's list.
    tool->SetSeries(series);
    chart.Perform(CM_MOUSELEAVE, 0, 0);
    chart.BroadcastToolEvent(cteBeforeDraw);
    series->DoBeforeDrawValues();
    // An inactive tool is passed over on both ways, so neither of the two events sent after this
    // shows up in its lists.
    tool->SetActive(false);
    chart.BroadcastToolEvent(cteAfterDraw);
    series->DoAfterDrawValues();
    EXPECT_EQ(tool->Events, (std::vector<TChartToolEvent>{cteMouseLeave, cteBeforeDraw}));
    EXPECT_EQ(tool->SeriesEvents, (std::vector<TChartToolEvent>{cteBeforeDrawSeries}));

    std::vector<TComponent*> children;
    // Only the series comes out as a child; the tool on the same chart does not.
    chart.GetChildren([&](TComponent* Child) { children.push_back(Child); }, nullptr);
    EXPECT_EQ(children, (std::vector<TComponent*>{series})) << "series are stored as the chart's children";
}

TEST(AxisChart, LegendSymbolsOfSeries) {
    TTestAxisChart chart;
    auto* series = chart.AddSeries<TRecordingSeries>();
    series->AddXY(0, 1);
    // The null point at index 1 is there to show that its legend symbol is left out.
    series->AddNullXY(1, 2);
    series->SetSeriesColor(clRed);
    chart.DrawWith([&] {
        // Index -1 asks for the symbol of the whole series; 0 and above ask for that of one point.
        series->DrawLegend(-1, TRect{0, 0, 10, 10});
        EXPECT_EQ(chart.Canvas()->Brush()->Color(), clRed);
        series->DrawLegend(1, TRect{0, 0, 10, 10});
        series->SetColorEachPoint(true);
        series->DrawLegend(-1, TRect{0, 0, 10, 10});
        // Drawing a symbol may switch repainting off and on again. Starting from false shows that
        // it restores the earlier value and does not simply set true.
        chart.AllowRepaint = false;
        series->DrawLegend(0, TRect{0, 0, 10, 10});
        EXPECT_FALSE(chart.AllowRepaint) << "restored as it was";
        chart.AllowRepaint = true;
    });
    // Of the calls for -1, 1, -1 and 0 the second falls out for the null point and the third for
    // colour by point.
    EXPECT_EQ(series->Legends, (std::vector<Integer>{-1, 0})) << "nothing for a null point or, colour by point, the series";
    EXPECT_TRUE(chart.AllowRepaint);
}

TEST(AxisChart, AxisToolsStoreTheirAxisByIndex) {
    TTestAxisChart chart;
    auto* tool = new TDiaCustomToolAxis(nullptr);
    chart.Tools()->Add(tool);
    auto stream = [](TDiaCustomToolAxis* Tool, TMemoryStream& M) {
        TWriter w(&M);
        w.WriteProperties(Tool);
        w.WriteListEnd();
    };
    TMemoryStream none;
    // The tool without an axis is written first, and its size is the yardstick for the stream that
    // holds the axis.
    stream(tool, none);
    tool->SetAxis(chart.RightAxis());
    TMemoryStream right;
    stream(tool, right);
    EXPECT_GT(right.Size(), none.Size()) << "no AxisID without an axis";

    auto* read = new TDiaCustomToolAxis(nullptr);
    // The tool joins the chart before it is read, because the stored index means something only
    // among that chart's axes.
    chart.Tools()->Add(read);
    right.SetPosition(0);
    TReader r(&right);
    while (!r.EndOfList()) r.ReadProperty(read);
    EXPECT_EQ(read->Axis(), chart.RightAxis());
}
