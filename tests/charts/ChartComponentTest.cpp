// The chart component's own services: back colour, axis names, series order, the
// palette index in forms, and clearing the chart.
#include <gtest/gtest.h>

#include "charts/Chart.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "tests/charts/LegendChartFixtures.h"

// Exercises a chart object directly, without drawing it: each test builds a local TChart, changes
// it through its setters and checks what the getters then report. Series come from AddDotSeries,
// which fills them with evenly stepped points and adds them to the chart. The form storage tests
// write a chart's properties to a memory stream, end the list, rewind, and read into a second
// chart that starts with its defaults. The last test also depends on process-wide state, the new
// chart hook, which it sets and puts back to null.
TEST(ChartComponent, BackColourFollowsTheBackWall) {
    TChart chart;
    chart.SetColor(clCream);
    EXPECT_EQ(chart.GetBackColor(), clCream) << "transparent back wall";
    // Only the transparency changes here, so the grey expected next is the wall's own default
    // colour, which was hidden while the chart's cream showed through.
    chart.BackWall()->SetTransparent(false);
    EXPECT_EQ(chart.GetBackColor(), TColor(0xC0C0C0));
    chart.BackWall()->SetColor(clAqua);
    EXPECT_EQ(chart.GetBackColor(), clAqua);
    EXPECT_FALSE(chart.IsFreeSeriesColor(clAqua, true, nullptr)) << "the wall's colour is not free";
    // The second argument decides whether the background counts: the same aqua is refused with
    // true and accepted with false.
    EXPECT_TRUE(chart.IsFreeSeriesColor(clAqua, false, nullptr));
}

TEST(ChartComponent, AxisNames) {
    TChart chart;
    struct Case {
        TChartAxis* Axis;
        const char* Name;
    } cases[] = {{chart.BottomAxis(), "Bottom Axis"}, {chart.LeftAxis(), "Left Axis"},
                 {chart.TopAxis(), "Top Axis"},       {chart.RightAxis(), "Right Axis"},
                 {chart.DepthAxis(), "Depth Right"},  {chart.DepthTopAxis(), "Depth Top"}};
    // The names are fallbacks for axes without a title. The two depth axes break the "... Axis"
    // pattern, so a name can't be built from the position alone.
    for (const Case& c : cases) EXPECT_EQ(chart.AxisTitleOrName(c.Axis), c.Name);
    chart.LeftAxis()->Title()->SetCaption("Давление");
    EXPECT_EQ(chart.AxisTitleOrName(chart.LeftAxis()), "Давление");
}

TEST(ChartComponent, SeriesOrder) {
    TChart chart;
    TDotSeries* a = AddDotSeries(chart, 2);
    TDotSeries* b = AddDotSeries(chart, 2);
    // Starting from a, b, moving b down or a up changes nothing because each is already at its
    // end. Moving a down then swaps the two, giving b, a.
    chart.SeriesDown(b);
    EXPECT_EQ(chart.GetSeries(1), b) << "the last series stays";
    chart.SeriesUp(a);
    EXPECT_EQ(chart.GetSeries(0), a) << "the first series stays";
    chart.SeriesDown(a);
    EXPECT_EQ(chart.GetSeries(0), b);
    EXPECT_EQ(chart.GetSeries(1), a);
    // A series that was never added to this chart must be ignored, leaving b in first place.
    TDotSeries outsider(nullptr);
    chart.SeriesUp(&outsider);
    EXPECT_EQ(chart.GetSeries(0), b);
    chart.RemoveAllSeries();
    EXPECT_EQ(chart.SeriesCount(), 0);
    // RemoveAllSeries detaches the series without destroying them, so the test still holds both
    // pointers and has to delete them itself.
    delete a;
    delete b;
}

TEST(ChartComponent, PaletteIndexIsStoredAndReapplied) {
    TChart chart;
    chart.SetColorPaletteIndex(8);
    EXPECT_EQ(chart.ChartPalette, BuiltInPalette(8));
    auto m = std::make_unique<TMemoryStream>();
    {
        TWriter w(m.get());
        w.WriteProperties(&chart);
        // The end marker is what EndOfList finds in the reading loop below; without it the loop
        // would have no place to stop.
        w.WriteListEnd();
    }
    // The writer's scope has closed by now, so nothing more is written once the position returns
    // to the start.
    m->SetPosition(0);
    TChart other;
    TReader r(m.get());
    while (!r.EndOfList()) r.ReadProperty(&other);
    EXPECT_EQ(other.ColorPaletteIndex(), 8);
    // The index alone is not enough: reading it must also apply the palette's colours, just as the
    // setter did on the first chart.
    EXPECT_EQ(other.ChartPalette, BuiltInPalette(8));
}

TEST(ChartComponent, ClearChartReturnsEveryPropertyToItsDefault) {
    TChart chart;
    // Each setting from here to SetView3D differs from the value checked after the clear, so a
    // property that ClearChart skipped would show up.
    AddDotSeries(chart, 3);
    chart.Title()->SetCaption("Т");
    chart.Foot()->SetCaption("Ф");
    chart.BackWall()->SetColor(clRed);
    chart.BackWall()->SetTransparent(false);
    chart.LeftWall()->SetSize(5);
    chart.Legend()->SetVisible(false);
    chart.SetScrollMouseButton(mbMiddle);
    chart.SetView3D(false);
    chart.ClearChart();
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_EQ(chart.Title()->Text()->Count(), 0);
    EXPECT_EQ(chart.Foot()->Text()->Count(), 0);
    EXPECT_EQ(chart.BackWall()->Color(), TColor(0xC0C0C0));
    EXPECT_TRUE(chart.BackWall()->Transparent());
    EXPECT_EQ(chart.LeftWall()->Size(), 0);
    EXPECT_TRUE(chart.Legend()->Visible());
    EXPECT_EQ(chart.ScrollMouseButton(), mbRight);
    EXPECT_TRUE(chart.View3D());
}

TEST(ChartComponent, AssignCopiesTitlesWallsAndLegend) {
    TChart source;
    source.Title()->SetCaption("Заголовок");
    source.Title()->SetAlignment(taRightJustify);
    source.SubFoot()->SetCaption("Подвал");
    source.BottomWall()->SetStartPosition(25);
    source.BackWall()->Brush()->SetColor(clLime);
    source.Legend()->SetVisible(false);
    TChart copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Title()->Caption(), "Заголовок");
    EXPECT_EQ(copy.Title()->Alignment(), taRightJustify);
    EXPECT_EQ(copy.SubFoot()->Caption(), "Подвал");
    // Copying the caption must not move the title: the copy's sub foot still belongs below the
    // chart.
    EXPECT_FALSE(copy.SubFoot()->OnTop());
    EXPECT_EQ(copy.BottomWall()->StartPosition(), 25);
    EXPECT_EQ(copy.BackWall()->Brush()->Color(), clLime);
    EXPECT_FALSE(copy.Legend()->Visible());
}

TEST(ChartComponent, TitlesWallsAndLegendAreStoredInForms) {
    TChart chart;
    chart.Title()->Text()->Add("Давление");
    chart.Title()->Text()->Add("кПа");
    chart.Foot()->SetAlignment(taLeftJustify);
    chart.BackWall()->Brush()->SetColor(clLime);
    chart.BackWall()->SetTransparent(false);
    chart.RightWall()->SetVisible(true);
    chart.LeftWall()->SetColor(clRed);
    chart.Legend()->SetVisible(false);
    chart.SetScrollMouseButton(mbMiddle);
    chart.SubTitle()->SetBevel(bvRaised);
    chart.SubTitle()->SetShapeStyle(fosRoundRectangle);
    chart.SubTitle()->SetTransparency(40);
    chart.SubTitle()->Gradient()->SetVisible(true);
    chart.SubTitle()->Shadow()->SetSize(9);
    chart.Frame()->SetColor(clMaroon);
    auto m = std::make_unique<TMemoryStream>();
    {
        TWriter w(m.get());
        w.WriteProperties(&chart);
        w.WriteListEnd();
    }
    m->SetPosition(0);
    TChart other;
    TReader r(m.get());
    while (!r.EndOfList()) r.ReadProperty(&other);
    EXPECT_EQ(other.Title()->Text()->Count(), 2);
    // Two lines were stored, but Caption returns just the first, so the count above is what proves
    // that the second line survived.
    EXPECT_EQ(other.Title()->Caption(), "Давление");
    EXPECT_EQ(other.Foot()->Alignment(), taLeftJustify);
    EXPECT_EQ(other.BackWall()->Brush()->Color(), clLime);
    EXPECT_FALSE(other.BackWall()->Transparent());
    EXPECT_TRUE(other.RightWall()->Visible());
    EXPECT_EQ(other.LeftWall()->Color(), clRed);
    EXPECT_FALSE(other.Legend()->Visible());
    EXPECT_EQ(other.ScrollMouseButton(), mbMiddle);
    EXPECT_EQ(other.SubTitle()->Bevel(), bvRaised);
    EXPECT_EQ(other.SubTitle()->ShapeStyle(), fosRoundRectangle);
    EXPECT_EQ(other.SubTitle()->Transparency(), 40);
    EXPECT_TRUE(other.SubTitle()->Gradient()->Visible());
    EXPECT_EQ(other.SubTitle()->Shadow()->Size(), 9);
    EXPECT_EQ(other.BackWall()->Pen()->Color(), clMaroon) << "the chart's frame is the back wall's pen";
    const TPropInfo* frame = GetPropInfo(&other, "Frame");
    ASSERT_NE(frame, nullptr) << "the chart publishes its frame";
    // Compares pointers, not colours: the published property must hand out the back wall's own
    // pen, so a change through either one is seen by both.
    EXPECT_EQ(frame->GetObj(&other), other.BackWall()->Pen());
    EXPECT_FALSE(other.Title()->HasGradient()) << "an untouched title stores no gradient";
}

TEST(ChartComponent, NextAndPreviousPageStayWithinThePages) {
    TChart chart;
    AddDotSeries(chart, 10);
    chart.SetPointsPerPage(3);
    // Ten points at three per page fill pages of 3, 3, 3 and 1, so the short last page counts too.
    ASSERT_EQ(chart.Pages()->Count(), 4);
    chart.PreviousPage();
    EXPECT_EQ(chart.GetPage(), 1) << "before the first page";
    chart.NextPage();
    EXPECT_EQ(chart.GetPage(), 2);
    // Five steps from page 2 would lead to page 7; the chart has to stop at 4, and one step back
    // must then give 3.
    for (int t = 0; t < 5; ++t) chart.NextPage();
    EXPECT_EQ(chart.GetPage(), 4) << "past the last page";
    chart.PreviousPage();
    EXPECT_EQ(chart.GetPage(), 3);
}

TEST(ChartComponent, SeriesThenToolsAreStoredAsChildren) {
    TChart chart;
    TDotSeries* a = AddDotSeries(chart, 2);
    // The tool joins between the two series, so plain insertion order would give a, tool, b. The
    // expected list puts both series first.
    auto* tool = new TDiaCustomTool(nullptr);
    tool->SetParentChart(&chart);
    TDotSeries* b = AddDotSeries(chart, 2);
    std::vector<TComponent*> children;
    chart.GetChildren([&](TComponent* Child) { children.push_back(Child); }, nullptr);
    EXPECT_EQ(children, (std::vector<TComponent*>{a, b, tool}));
}

TEST(ChartComponent, ValueSourceItemsNameTheFeedingSeriesLists) {
    TChart chart;
    TDotSeries* source = AddDotSeries(chart, 2);
    TDotSeries* fed = AddDotSeries(chart, 0);
    std::vector<String> names;
    auto collect = [&](const String& Name) { names.push_back(Name); };
    chart.FillValueSourceItems(fed->YValues(), collect);
    EXPECT_TRUE(names.empty()) << "no data source";
    fed->SetDataSource(source);
    chart.FillValueSourceItems(fed->YValues(), collect);
    EXPECT_EQ(names, (std::vector<String>{"X", "Y"}));
    // The callback only appends, so the names left from the previous call must go before an empty
    // result means anything.
    names.clear();
    chart.FillSeriesSourceItems(fed, collect);
    EXPECT_TRUE(names.empty());
}

namespace {
// An owner in a form designer: what it owns is designed too.
class TDesignedForm : public TComponent {
public:
    // The state is set in the constructor so that it already holds when a chart is created with
    // this form as its owner.
    explicit TDesignedForm(TComponent* AOwner = nullptr) : TComponent(AOwner) { SetComponentState(csDesigning, true); }
};

// Kept at namespace scope so the hook's lambda can reach it without a capture. It doesn't own the
// charts, and its pointers outlive them until the next clear.
std::vector<TCustomChart*> HookedCharts;
}  // namespace

TEST(ChartComponent, ANewChartAtDesignTimeIsTitledAndHandedToTheHook) {
    EXPECT_EQ(DiaNewChartHook, nullptr) << "nothing sets the hook in the program";
    HookedCharts.clear();
    DiaNewChartHook = [](TCustomChart* Chart) { HookedCharts.push_back(Chart); };
    struct Case {
        const char* Name;
        bool Designing, Loading;
        bool Titled, Hooked;
    } cases[] = {{"at run time", false, false, false, false},
                 {"designed", true, false, true, true},
                 {"designed, made by its loading form", true, true, true, false}};
    for (const Case& c : cases) {
        HookedCharts.clear();
        std::unique_ptr<TComponent> form(c.Designing ? new TDesignedForm : new TComponent(nullptr));
        // Loading has to begin before the chart is constructed, since the title and the hook call
        // are checked straight after construction.
        if (c.Loading) form->BeginLoading();
        // The form owns the chart and destroys it at the end of each pass, so there is no delete
        // here.
        auto* chart = new TChart(form.get());
        EXPECT_EQ(chart->Title()->Text()->Count(), c.Titled ? 1 : 0) << c.Name;
        if (c.Titled) {
            EXPECT_EQ(chart->Title()->Text()->Strings(0), "TChart") << c.Name;
        }
        // Comparing whole lists also catches a second call for the same chart, not just a missing
        // one.
        EXPECT_EQ(HookedCharts, c.Hooked ? std::vector<TCustomChart*>{chart} : std::vector<TCustomChart*>{}) << c.Name;
        if (c.Loading) form->EndLoading();
    }
    // The hook is global and would otherwise stay set for later tests, and a repeated run of this
    // one would fail its opening check.
    DiaNewChartHook = nullptr;
}
