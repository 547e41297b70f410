// The chart under the user's mouse: zoom by a dragged rectangle and its undo, panning
// with the right button, the wheel, and what a point hits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "charts/Chart.h"
#include "platform/gfx/CodecPng.h"
#include "platform/ui/Forms.h"
#include "tests/charts/LegendChartFixtures.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {
// A tool that counts the wheel events it hears.
class WheelCountingTool : public TDiaCustomTool {
public:
    using TDiaCustomTool::TDiaCustomTool;
    // Keeps the kind of each event in order of arrival; the numbers that come with it are not
    // used.
    void WheelMouseEvent(TWheelMouseEvent Event, Integer, Integer, Integer) override { Heard.push_back(Event); }
    std::vector<TWheelMouseEvent> Heard;
};

// A dot series whose every point answers a click within 3 pixels.
class ClickableSeries : public TDotSeries {
public:
    using TDotSeries::TDotSeries;
    // Tests a square and not a circle: a point at (240, 120) answers (243, 117) but not (244,
    // 120). Where several points are in reach the lowest index wins, and -1 means none.
    Integer Clicked(Integer X, Integer Y) override {
        for (Integer t = 0; t < Count(); ++t)
            if (std::abs(CalcXPos(t) - X) <= 3 && std::abs(CalcYPos(t) - Y) <= 3) return t;
        return -1;
    }
};

// A 2-D chart on a shown form: bottom and left axes over 0..100, its plotting area
// fixed at (40, 20)-(440, 220), so each axis unit is 4 pixels across and 2 pixels up.
struct ChartOnForm {
    // Declared first, so it exists before the constructor body asks it for a form. The form comes
    // from app and the chart is created with the form as its owner; the struct itself deletes
    // nothing.
    HeadlessApp app;
    TForm* form = nullptr;
    TChart* chart = nullptr;
    TDotSeries* series = nullptr;

    ChartOnForm() {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 520, 300);
        chart = new TChart(form);
        chart->SetParent(form);
        chart->SetBounds(0, 0, 480, 250);
        chart->SetView3D(false);
        chart->Legend()->SetVisible(false);
        series = AddDotSeries(*chart, 11, 0, 10);
        chart->BottomAxis()->SetMinMax(0, 100);
        chart->LeftAxis()->SetMinMax(0, 100);
        // With this flag the chart keeps the rectangle set next. Otherwise the layout would choose
        // its own, and the pixel positions in the tests would no longer match the axis values they
        // expect.
        chart->CustomChartRect = true;
        chart->ChartRect = {40, 20, 440, 220};
        form->Show();
        Layout();
    }
    // Draws into a bitmap that is thrown away; the drawing is wanted for the positions it works
    // out. Call it again after changing anything that moves the plot, as HitTestFirstMatchWins
    // does.
    void Layout() {
        TBitmap target;
        RenderChart(*chart, target);
    }
    HWND H() { return chart->Handle(); }
    // Goes to the target in a single move, so a test can expect exactly one scroll event.
    void RightDrag(TPoint From, TPoint To) {
        app.MouseDown(H(), From, TDriverButton::Right);
        app.MouseMove(H(), To);
        app.MouseUp(H(), To, TDriverButton::Right);
    }
    // Passes through the midpoint, as a real drag would: from (100, 100) to (200, 180) by way of
    // (150, 140).
    void LeftDrag(TPoint From, TPoint To) {
        app.MouseDown(H(), From);
        app.MouseMove(H(), {(From.X + To.X) / 2, (From.Y + To.Y) / 2});
        app.MouseMove(H(), To);
        app.MouseUp(H(), To);
    }
    std::pair<double, double> Bottom() { return {chart->BottomAxis()->Minimum(), chart->BottomAxis()->Maximum()}; }
    std::pair<double, double> Left() { return {chart->LeftAxis()->Minimum(), chart->LeftAxis()->Maximum()}; }
};
using Range = std::pair<double, double>;
}  // namespace

TEST(ChartZoom, LeftDragZoomsToTheRectangleAndUndoRestores) {
    ChartOnForm f;
    f.chart->LeftAxis()->SetAutomatic(true);
    // Setting the limits after SetAutomatic(true) leaves the axis not automatic, and that is the
    // state the undo must bring back.
    f.chart->LeftAxis()->SetMinMax(0, 100);
    int zooms = 0, undos = 0;
    f.chart->OnZoom = [&](TObject*) { ++zooms; };
    f.chart->OnUndoZoom = [&](TObject*) { ++undos; };
    // Taken before the drag, because afterwards the same pixels stand for other values. Pixel 100
    // is (100 - 40) / 4 = 15 and pixel 200 is 40; on the left axis pixel 100 is (220 - 100) / 2 =
    // 60 and pixel 180 is 20.
    const double x0 = f.chart->BottomAxis()->CalcPosPoint(100), x1 = f.chart->BottomAxis()->CalcPosPoint(200);
    const double yTop = f.chart->LeftAxis()->CalcPosPoint(100), yBottom = f.chart->LeftAxis()->CalcPosPoint(180);

    f.LeftDrag({100, 100}, {200, 180});
    EXPECT_EQ(f.Bottom(), Range(x0, x1));
    // Pixels count downwards and the axis upwards, so the lower edge of the rectangle gives the
    // minimum.
    EXPECT_EQ(f.Left(), Range(yBottom, yTop));
    EXPECT_TRUE(f.chart->Zoomed);
    EXPECT_EQ(zooms, 1);
    EXPECT_FALSE(f.chart->ScalesSaved());

    f.chart->UndoZoom();
    EXPECT_EQ(f.Bottom(), Range(0, 100));
    EXPECT_EQ(f.Left(), Range(0, 100));
    EXPECT_FALSE(f.chart->LeftAxis()->Automatic()) << "the flags from before the zoom";
    EXPECT_FALSE(f.chart->Zoomed);
    EXPECT_EQ(undos, 1);
    // Fresh limits, different from both the zoomed and the restored ones, so any change made by
    // the second undo would show.
    f.chart->BottomAxis()->SetMinMax(5, 50);
    f.chart->UndoZoom();
    EXPECT_EQ(f.Bottom(), Range(5, 50)) << "a second undo restores nothing";
    EXPECT_EQ(undos, 2) << "but still tells";
}

TEST(ChartZoom, DragsThatDoNotZoom) {
    // A drag must be more than MinimumPixels both wide and high. With the limit at 16, a width of
    // 116 - 100 = 16 fails and 17 passes; in the last case the width of 100 is ample but the
    // height of 16 fails.
    struct Case {
        const char* Name;
        TPoint From, To;
        bool Zoomed;
    } cases[] = {{"exactly MinimumPixels wide", {100, 100}, {116, 180}, false},
                 {"one pixel wider", {100, 100}, {117, 180}, true},
                 {"exactly MinimumPixels high", {100, 100}, {200, 116}, false}};
    for (const Case& c : cases) {
        // Each case gets its own chart, so a zoom in one cannot change the scales of the next.
        ChartOnForm f;
        int zooms = 0;
        f.chart->OnZoom = [&](TObject*) { ++zooms; };
        f.LeftDrag(c.From, c.To);
        EXPECT_EQ(zooms, c.Zoomed ? 1 : 0) << c.Name;
        if (!c.Zoomed) {
            EXPECT_EQ(f.Bottom(), Range(0, 100)) << c.Name;
        }
    }
}

TEST(ChartZoom, RightToLeftDragUndoesTheZoom) {
    ChartOnForm f;
    int undos = 0;
    f.chart->OnUndoZoom = [&](TObject*) { ++undos; };
    f.LeftDrag({100, 100}, {200, 180});
    ASSERT_TRUE(f.chart->Zoomed);
    // This drag ends to the left of its start. By default that undoes the zoom and does not zoom
    // to the rectangle.
    f.LeftDrag({300, 180}, {100, 60});
    EXPECT_FALSE(f.chart->Zoomed);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(f.Bottom(), Range(0, 100));

    f.chart->Zoom()->SetUpLeftZooms(true);
    f.LeftDrag({300, 180}, {100, 60});
    EXPECT_TRUE(f.chart->Zoomed) << "UpLeftZooms: either way zooms";
}

TEST(ChartPanning, RightDragScrollsTheAxes) {
    ChartOnForm f;
    int scrolls = 0;
    f.chart->OnScroll = [&](TObject*) { ++scrolls; };
    f.chart->SetAllowPanning(pmHorizontal);
    // Forty pixels to the left at 4 pixels a unit is 10 units. The drawing follows the mouse, so
    // both ends of the scale rise by 10.
    f.RightDrag({300, 120}, {260, 120});
    EXPECT_EQ(f.Bottom(), Range(10, 110));
    EXPECT_EQ(f.Left(), Range(0, 100));
    EXPECT_EQ(scrolls, 1);

    f.chart->UndoZoom();
    EXPECT_EQ(f.Bottom(), Range(0, 100)) << "undo returns to the scales before panning";
}

TEST(ChartPanning, RefusalDirectionAndLeavingThePlot) {
    {
        ChartOnForm f;
        int scrolls = 0;
        f.chart->OnScroll = [&](TObject*) { ++scrolls; };
        // The handler is asked about single axes and refuses the bottom one alone; OnScroll still
        // fires once.
        f.chart->OnAllowScroll = [&](TChartAxis* Axis, double&, double&, bool& Allow) {
            if (Axis == f.chart->BottomAxis()) Allow = false;
        };
        f.RightDrag({300, 120}, {260, 120});
        EXPECT_EQ(f.Bottom(), Range(0, 100)) << "refused";
        EXPECT_EQ(scrolls, 1) << "the direction was still panned";
    }
    {
        ChartOnForm f;
        f.chart->SetAllowPanning(pmVertical);
        f.RightDrag({300, 120}, {260, 120});
        EXPECT_EQ(f.Bottom(), Range(0, 100)) << "pmVertical: nothing moves horizontally";
    }
    {
        ChartOnForm f;
        f.app.MouseDown(f.H(), {300, 120}, TDriverButton::Right);
        // Pixel 460 lies beyond the plot's right edge at 440. The next move is inside again, and
        // the drag must not resume.
        f.app.MouseMove(f.H(), {460, 120});
        f.app.MouseMove(f.H(), {260, 120});
        f.app.MouseUp(f.H(), {260, 120}, TDriverButton::Right);
        EXPECT_EQ(f.Bottom(), Range(0, 100)) << "leaving the plot ended the drag";
    }
}

TEST(ChartWheel, OneNotchScrollsVerticalAxesByThreePercent) {
    ChartOnForm f;
    auto* tool = new WheelCountingTool(nullptr);
    tool->SetParentChart(f.chart);
    f.app.Focus(f.H());  // the wheel goes to the window with the focus
    // Windows counts 120 for one notch, negative when turned towards the user. Three percent of a
    // range of 100 is 3 units, and the same notch the other way brings the scale back exactly.
    f.app.Wheel(f.H(), {200, 100}, -120);
    EXPECT_EQ(f.Left(), Range(3, 103));
    EXPECT_EQ(f.Bottom(), Range(0, 100));
    f.app.Wheel(f.H(), {200, 100}, 120);
    EXPECT_EQ(f.Left(), Range(0, 100));

    f.chart->SetAllowPanning(pmHorizontal);
    // Emptied so that the wmeDown found below can only come from the turn that follows, not from
    // the first one.
    tool->Heard.clear();
    f.app.Wheel(f.H(), {200, 100}, -120);
    EXPECT_EQ(f.Left(), Range(0, 100)) << "pmHorizontal: no wheel scrolling";
    EXPECT_NE(std::find(tool->Heard.begin(), tool->Heard.end(), wmeDown), tool->Heard.end())
        << "tools still hear the wheel";
}

TEST(ChartClicks, HitTestFirstMatchWins) {
    ChartOnForm f;
    auto* clickable = new ClickableSeries(nullptr);
    clickable->AddXY(50, 50);
    f.chart->AddSeries(clickable);
    f.chart->Title()->SetCaption("T");
    // The layout may now choose the plot itself and make room for the title. The drawing has to
    // come before ChartRect, ShapeBounds and the point's position are read, since all three depend
    // on it.
    f.chart->CustomChartRect = false;
    f.Layout();
    const TRect cr = f.chart->ChartRect;
    const TPoint point{clickable->CalcXPos(0), clickable->CalcYPos(0)};
    const TRect tb = f.chart->Title()->ShapeBounds;
    TChartClickedPart part;

    f.chart->CalcClickedPart(point, part);
    EXPECT_EQ(part.Part, cpSeries) << "no click events, but CalcClickedPart asks every series";
    EXPECT_EQ(part.PointIndex, 0);
    EXPECT_EQ(part.Series, clickable);
    // Unlike CalcClickedPart, this call passes over a series that has no click handler, so the
    // same point falls through to the plot behind it.
    EXPECT_EQ(f.chart->CalcNeedClickedPart(point, true).Part, cpChartRect) << "without click events";
    // An empty handler is enough: what counts is that one is set.
    clickable->OnClick = [](TChartSeries*, Integer, TMouseButton, TShiftState, Integer, Integer) {};
    EXPECT_EQ(f.chart->CalcNeedClickedPart(point, true).Part, cpSeries);

    // One pixel below the plot already belongs to the bottom axis.
    const TChartClickedPart axis = f.chart->CalcNeedClickedPart({(cr.Left + cr.Right) / 2, cr.Bottom + 1}, true);
    EXPECT_EQ(axis.Part, cpAxis);
    EXPECT_EQ(axis.Axis, f.chart->BottomAxis());
    EXPECT_EQ(f.chart->CalcNeedClickedPart({(tb.Left + tb.Right) / 2, (tb.Top + tb.Bottom) / 2}, true).Part,
              cpTitle);
    // A few pixels in from the corner, clear of the axes and of the clickable point, only the plot
    // is left to hit.
    EXPECT_EQ(f.chart->CalcNeedClickedPart({cr.Left + 7, cr.Top + 9}, true).Part, cpChartRect);
    EXPECT_EQ(f.chart->CalcNeedClickedPart({f.chart->Width() - 3, 2}, true).Part, cpNone);
    // The point tested next is the one that gave cpChartRect above, so the different answer is due
    // to the series being inactive.
    for (Integer t = 0; t < f.chart->SeriesCount(); ++t) f.chart->GetSeries(t)->SetActive(false);
    EXPECT_EQ(f.chart->CalcNeedClickedPart({cr.Left + 7, cr.Top + 9}, true).Part, cpNone)
        << "no active series";
}

TEST(ChartClicks, PlotClickWithoutHandlersStartsZoomOrPanning) {
    ChartOnForm f;
    // The press alone starts the zoom, and a release without any movement must end it again.
    f.app.MouseDown(f.H(), {100, 100});
    EXPECT_TRUE(f.chart->Zoom()->Active);
    f.app.MouseUp(f.H(), {100, 100});
    EXPECT_FALSE(f.chart->Zoom()->Active);
    f.app.MouseDown(f.H(), {100, 100}, TDriverButton::Right);
    EXPECT_TRUE(f.chart->Panning()->Active);
    EXPECT_FALSE(f.chart->Zoom()->Active);
    f.app.MouseUp(f.H(), {100, 100}, TDriverButton::Right);
    EXPECT_FALSE(f.chart->Panning()->Active);

    int background = 0;
    // With a handler for the background set, the same left press goes to it and no zoom begins.
    f.chart->OnClickBackground = [&](TCustomChart*, TMouseButton, TShiftState, Integer, Integer) { ++background; };
    f.app.MouseDown(f.H(), {100, 100});
    EXPECT_EQ(background, 1);
    EXPECT_FALSE(f.chart->Zoom()->Active) << "the handler took the click";
    f.app.MouseUp(f.H(), {100, 100});
}

TEST(ChartZoom, ZoomPercentNarrowsOrWidensEachEnd) {
    struct Case {
        const char* Name;
        // Each end moves by the range times (Percent - 100) / 100, inwards when positive. For 120
        // that is 100 * 0.2 = 20, giving 20 to 80; for 90 it is -10, giving -10 to 110.
        double Percent;
        TDiaZoomDirection Direction;
        Range Bottom, Left;
    } cases[] = {{"110 narrows by a tenth at each end", 110, tzdBoth, {10, 90}, {10, 90}},
                 {"90 widens", 90, tzdBoth, {-10, 110}, {-10, 110}},
                 {"100 keeps", 100, tzdBoth, {0, 100}, {0, 100}},
                 {"horizontal only", 120, tzdHorizontal, {20, 80}, {0, 100}},
                 {"vertical only", 120, tzdVertical, {0, 100}, {20, 80}}};
    for (const Case& c : cases) {
        ChartOnForm f;
        int zooms = 0;
        f.chart->OnZoom = [&](TObject*) { ++zooms; };
        f.chart->Zoom()->SetDirection(c.Direction);
        f.chart->ZoomPercent(c.Percent);
        EXPECT_NEAR(f.Bottom().first, c.Bottom.first, 1e-9) << c.Name;
        EXPECT_NEAR(f.Bottom().second, c.Bottom.second, 1e-9) << c.Name;
        EXPECT_NEAR(f.Left().first, c.Left.first, 1e-9) << c.Name;
        EXPECT_NEAR(f.Left().second, c.Left.second, 1e-9) << c.Name;
        // The event comes even at 100 percent, where the scales stay as they were.
        EXPECT_EQ(zooms, 1) << c.Name;
        EXPECT_TRUE(f.chart->Zoomed) << c.Name;
        f.chart->UndoZoom();
        // Compared exactly, unlike the calculated limits above: the undo has to give back the very
        // values from before.
        EXPECT_EQ(f.Bottom(), Range(0, 100)) << c.Name << ": undone";
    }
}

TEST(ChartZoom, AnimatedZoomShowsStepsAThirdOfTheWayEach) {
    ChartOnForm f;
    f.chart->SetAnimatedZoom(true);
    f.chart->SetAnimatedZoomSteps(3);
    std::vector<Range> shown;
    // Notes the bottom scale at each finished drawing, which makes the steps in between visible to
    // the test.
    f.chart->OnAfterDraw = [&](TObject*) { shown.push_back(f.Bottom()); };
    int zooms = 0;
    f.chart->OnZoom = [&](TObject*) { ++zooms; };
    // The numbers are four pairs of minimum and maximum. As the checks below show, the second pair
    // goes to the bottom axis and the third to the left one.
    f.chart->DoZoom(0, 100, 30, 60, 20, 80, 0, 100);
    ASSERT_EQ(shown.size(), 2u) << "steps - 1 pictures before the last";
    // The first step covers a third of the way: 0 + 30 / 3 = 10 and 100 - 40 / 3 = 86.67.
    EXPECT_NEAR(shown[0].first, 10, 1e-9);
    EXPECT_NEAR(shown[0].second, 100 - 40.0 / 3, 1e-9);
    // The second covers a third of what remains, so the steps grow smaller: 10 + 20 / 3 = 16.67
    // and 86.67 - 26.67 / 3 = 77.78.
    EXPECT_NEAR(shown[1].first, 10 + 20.0 / 3, 1e-9);
    EXPECT_NEAR(shown[1].second, 100 - 40.0 / 3 - (40 - 40.0 / 3) / 3, 1e-9);
    // The steps alone would never arrive, so the end has to set the target itself; that is why
    // equality is exact here.
    EXPECT_EQ(f.Bottom(), Range(30, 60));
    EXPECT_EQ(f.Left(), Range(20, 80));
    EXPECT_EQ(zooms, 1);

    f.chart->UndoZoom();
    // Cleared after the undo, so a drawing caused by the undo cannot be taken for a step.
    shown.clear();
    f.chart->SetAnimatedZoom(false);
    f.chart->DoZoom(0, 100, 30, 60, 20, 80, 0, 100);
    EXPECT_TRUE(shown.empty()) << "no steps without animation";
    EXPECT_EQ(f.Bottom(), Range(30, 60));
}

TEST(ChartZoom, RubberBandReachesTheScreenAsItIsDragged) {
    // What the window shows is what was drawn on it once its device context is given
    // back; the chart gives it back after each change of the band.
    ChartOnForm f;
    // The qualified call picks the canvas of the control's window, whatever Canvas() means in
    // TChart itself.
    TCanvas* windowCanvas = f.chart->TCustomControl::Canvas();
    f.app.MouseDown(f.H(), {100, 60});
    EXPECT_FALSE(windowCanvas->HandleAllocated()) << "band begun";
    f.app.MouseMove(f.H(), {300, 180});
    EXPECT_FALSE(windowCanvas->HandleAllocated()) << "band moved";
    f.app.MouseUp(f.H(), {300, 180});
    EXPECT_FALSE(windowCanvas->HandleAllocated()) << "band erased";
}

// The rubber band while a zoom is dragged, for a person to look at.
TEST(ChartZoom, RubberBandSnapshot) {
    ChartOnForm f;
    // The window's pixels along the edges of the band to come, and one inside it.
    auto edges = [&] {
        // The order matters to the comparison below: first three samples for each x (top row, then
        // two candidates for the bottom row), then three for each y (left column, then two for the
        // right).
        std::vector<std::uint32_t> seen;
        // Stays well inside the band's 100 to 300, so pixels of the vertical edges cannot pass for
        // the horizontal ones. Both 179 and 180 are sampled because the far edge may fall on
        // either; the loop over y does the same with 299 and 300.
        for (int x = 140; x < 260; ++x)
            for (int y : {60, 179, 180}) seen.push_back(f.app.Pixel(f.H(), x, y));
        for (int y = 90; y < 150; ++y)
            for (int x : {100, 299, 300}) seen.push_back(f.app.Pixel(f.H(), x, y));
        return seen;
    };
    ASSERT_TRUE(f.app.SaveToPNG(f.H(), SnapshotPath("chart-zoom-before-band.png")));
    // Must be read before the press, since the band is on the window from then on.
    const std::vector<std::uint32_t> before = edges();
    const std::uint32_t inside = f.app.Pixel(f.H(), 200, 120);
    f.app.MouseDown(f.H(), {100, 60});
    f.app.MouseMove(f.H(), {300, 180});
    EXPECT_TRUE(f.app.SaveToPNG(f.H(), SnapshotPath("chart-zoom-band.png")));
    const std::vector<std::uint32_t> during = edges();
    // Each edge (top, bottom, left, right) shows the band somewhere along it.
    const std::size_t across = 120 * 3, down = 60 * 3;
    auto changed = [&](std::size_t From, std::size_t To, std::size_t Step, int Line) {
        for (std::size_t k = From + Line; k < To; k += Step)
            if (during[k] != before[k]) return true;
        return false;
    };
    EXPECT_TRUE(changed(0, across, 3, 0)) << "top edge";
    EXPECT_TRUE(changed(0, across, 3, 1) || changed(0, across, 3, 2)) << "bottom edge";
    EXPECT_TRUE(changed(across, across + down, 3, 0)) << "left edge";
    EXPECT_TRUE(changed(across, across + down, 3, 1) || changed(across, across + down, 3, 2)) << "right edge";
    // The point is the middle of the band, far from every edge.
    EXPECT_EQ(f.app.Pixel(f.H(), 200, 120), inside) << "a frame, not a fill";
    f.app.MouseUp(f.H(), {300, 180});
}
