// The chart's walls and titles: defaults, the room titles take, the walls' extent and
// the walls rectangle, and how walls and titles look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charts/Chart.h"
#include "charts/canvas/DiaCanvas.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/LegendChartFixtures.h"
#include "tests/support/Snapshots.h"

namespace {
// A 400 x 250 chart on a white panel, without legend, drawn whole.
struct WallsChart : TLegendTestChart {
    // Unlike a bare walls fixture, this one keeps its axes; tests that need clean edges switch
    // them off themselves.
    WallsChart() { Legend()->SetVisible(false); }
    // The plotting area is settled by drawing, so this renders into a bitmap that is then thrown
    // away and returns the rectangle by value. Some callers use it just for that effect and ignore
    // the result.
    TRect DrawnRect() {
        TBitmap target;
        RenderChart(*this, target);
        return ChartRect;
    }
    // Fonts are measured by the canvas, which is used here inside DrawWith. The callback writes to
    // h by reference, and h stays 0 if it never runs, which the caller checks for.
    Integer FontHeightOf(TDiaFont* Font) {
        Integer h = 0;
        DrawWith([&] {
            Canvas()->AssignFont(Font);
            h = Canvas()->FontHeight();
        });
        return h;
    }
};
}  // namespace

TEST(ChartTitles, DefaultsAndText) {
    WallsChart chart;
    // Red is the low byte of a TColor, so 0xFF0000 is blue and the foot's 0x0000FF is red.
    EXPECT_EQ(chart.Title()->Font()->Color(), TColor(0xFF0000));
    EXPECT_EQ(chart.SubTitle()->Font()->Color(), TColor(0xFF0000));
    EXPECT_EQ(chart.Foot()->Font()->Color(), TColor(0x0000FF));
    EXPECT_TRUE(chart.Foot()->Font()->Style().contains(fsItalic));
    EXPECT_TRUE(chart.Title()->OnTop());
    EXPECT_FALSE(chart.SubFoot()->OnTop());
    EXPECT_TRUE(chart.Title()->Transparent());
    EXPECT_EQ(chart.Title()->VertMargin(), 5);
    EXPECT_EQ(chart.Title()->Alignment(), taCenter);

    chart.Title()->SetCaption("Давление");
    // A caption without line breaks replaces the text with one line; Clear must then empty both
    // the list and the caption read from it.
    EXPECT_EQ(chart.Title()->Text()->Count(), 1);
    EXPECT_EQ(chart.Title()->Caption(), "Давление");
    chart.Title()->Clear();
    EXPECT_EQ(chart.Title()->Text()->Count(), 0);
    EXPECT_EQ(chart.Title()->Caption(), "");
}

TEST(ChartTitles, TakeTheirRoomFromThePlottingArea) {
    WallsChart chart;
    // Taken before any title has text; all the room measured below is a difference from this
    // rectangle.
    const TRect bare = chart.DrawnRect();
    // Measured and not written as a number, because the height depends on the fonts available
    // where the test runs.
    const Integer H = chart.FontHeightOf(chart.Title()->Font());
    ASSERT_GT(H, 0);

    // Adds a line and clears it again, so the title is one that has held text and not one never
    // touched.
    chart.Title()->Text()->Add("");
    chart.Title()->Clear();
    EXPECT_EQ(chart.DrawnRect(), bare) << "an empty title takes no room";

    chart.Title()->Text()->Add("Первая");
    chart.Title()->Text()->Add("Вторая");
    TRect r = chart.DrawnRect();
    // The 8 is the margin of 5 plus 3 for the frame. With a font height of 16 the top would move
    // down by 2 * 16 + 8 = 40.
    EXPECT_EQ(r.Top - bare.Top, 2 * H + 8) << "two lines, frame above and below, margin 5 and frame";
    EXPECT_EQ(r.Bottom, bare.Bottom);

    // Clearing the title first gives its room back, so the top must return to the baseline and any
    // change left is the foot's.
    chart.Title()->Clear();
    chart.Foot()->SetCaption("Время");
    const Integer HF = chart.FontHeightOf(chart.Foot()->Font());
    r = chart.DrawnRect();
    EXPECT_EQ(r.Top, bare.Top);
    EXPECT_EQ(bare.Bottom - r.Bottom, HF + 5) << "a foot title takes its room from the bottom";
}

TEST(ChartTitles, ClickedInsideItsBoundsOnly) {
    WallsChart chart;
    chart.Title()->SetCaption("T");
    // Drawn for its effect alone: the title's bounds have to be laid out before a click can be
    // compared with them.
    chart.DrawnRect();
    const TRect b = chart.Title()->ShapeBounds;
    EXPECT_TRUE(chart.Title()->Clicked((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    EXPECT_FALSE(chart.Title()->Clicked(b.Right + 2, b.Top));
    chart.Title()->SetVisible(false);
    // The same point hit the title two steps earlier, so hiding it is the sole reason for the
    // miss.
    EXPECT_FALSE(chart.Title()->Clicked((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
}

TEST(ChartTitles, HtmlTextDrawsItsMarkupNotTheTags) {
    // The blue (title) or red (foot) ink of a title, plain or as HTML.
    auto inkOf = [](bool Foot, TTextFormat Format) {
        // Each call builds its own chart, so the plain and HTML runs share no state and differ in
        // the format alone.
        WallsChart chart;
        chart.SetAxisVisible(false);
        TChartTitle* title = Foot ? chart.Foot() : chart.Title();
        title->SetCaption("<b>W</b>");
        title->SetTextFormat(Format);
        TBitmap bmp;
        RenderChart(chart, bmp);
        // The titles take their room from the plotting area, so the strip above it holds the title
        // and the strip below it the foot.
        const TRect r = chart.ChartRect;
        const TRect area =
            Foot ? TRect{0, r.Bottom + 1, chart.Width(), chart.Height()} : TRect{0, 0, chart.Width(), r.Top};
        return PixelBox(bmp, area, [Foot](TColor c) {
            const int red = c & 0xFF, blue = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF;
            // Low green rejects the white background for both titles; the remaining test then asks
            // for strong red or strong blue with little of the other.
            return green < 0x60 && (Foot ? red > 0xA0 && blue < 0x60 : blue > 0xA0 && red < 0x60);
        });
    };
    for (bool foot : {false, true}) {
        const TRect plain = inkOf(foot, ttfNormal), html = inkOf(foot, ttfHtml);
        // Fatal, because an empty box has width 0 and would pass the width comparison below
        // without any ink having been drawn.
        ASSERT_GT(plain.Width(), 0) << foot;
        ASSERT_GT(html.Width(), 0) << foot << ": the HTML title is drawn, in its font colour";
        // Plain text draws all eight characters of the caption and HTML just the W, so twice the
        // HTML width must still be the smaller.
        EXPECT_LT(html.Width() * 2, plain.Width()) << foot << ": one bold letter, not the tags";
        // A few pixels of difference are allowed since the angle bracket and the W need not reach
        // the same height.
        EXPECT_LT(std::abs(html.Top - plain.Top), 4) << foot << ": on the same line";
    }
}

TEST(ChartWalls, Defaults) {
    WallsChart chart;
    struct Case {
        TCustomChartWall* Wall;
        TColor Colour;
        bool Transparent, Visible;
    } cases[] = {{chart.BackWall(), TColor(0xC0C0C0), true, true},
                 {chart.LeftWall(), TColor(0x80FFFF), false, true},
                 {chart.BottomWall(), TColor(0xFFFFFF), false, true},
                 {chart.RightWall(), TColor(0xC0C0C0), false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.Wall->Color(), c.Colour);
        EXPECT_EQ(c.Wall->Transparent(), c.Transparent);
        EXPECT_EQ(c.Wall->Visible(), c.Visible);
        // A colour equal to the default is not marked for storing in forms; after the left wall
        // turns red below, it is.
        EXPECT_FALSE(c.Wall->IsColorStored());
        EXPECT_TRUE(c.Wall->Dark3D());
        EXPECT_EQ(c.Wall->StartPosition(), 0);
        EXPECT_EQ(c.Wall->EndPosition(), 100);
    }
    chart.LeftWall()->SetColor(clRed);
    EXPECT_TRUE(chart.LeftWall()->IsColorStored());
    EXPECT_FALSE(chart.BackWall()->Shadow()->Visible());
}

TEST(ChartWalls, ExtentAndSizes) {
    WallsChart chart;
    // Set by hand without drawing, which gives round numbers: the height is 200, so 25 percent is
    // 20 + 50 = 70 and 75 percent is 20 + 150 = 170.
    chart.ChartRect = {20, 20, 380, 220};
    chart.LeftWall()->SetStartPosition(25);
    chart.LeftWall()->SetEndPosition(75);
    Integer top = 0, bottom = 0;
    chart.LeftWall()->CalcPositions(top, bottom);
    EXPECT_EQ(top, 70);
    EXPECT_EQ(bottom, 170) << "the middle half of 20..220";

    // Set once for all walls, then read back through the axis whose wall it is. Each step below
    // changes one condition: the view, the wall's visibility, the walls as a whole.
    chart.Walls()->SetSize(6);
    EXPECT_EQ(chart.CalcWallSize(chart.LeftAxis()), 0) << "2-D";
    chart.SetView3D(true);
    EXPECT_EQ(chart.CalcWallSize(chart.LeftAxis()), 6);
    chart.LeftWall()->SetVisible(false);
    EXPECT_EQ(chart.CalcWallSize(chart.LeftAxis()), 0) << "hidden wall";
    chart.SetView3DWalls(false);
    // Asks about the bottom axis, because the left wall is already hidden and would give 0 for
    // that reason.
    EXPECT_EQ(chart.CalcWallSize(chart.BottomAxis()), 0) << "walls off";
}

TEST(ChartWalls, OrthogonalViewMovesThePlottingAreaAside) {
    WallsChart chart;
    chart.SetView3D(true);
    chart.DrawWith([&] {
        // The rectangle is set inside DrawWith and the steps run in this order: the depth is
        // recalculated for it, then the walls' room is taken away. Calling CalcWallsRect alone
        // would work with an earlier depth.
        chart.ChartRect = {20, 20, 380, 220};
        chart.ReCalcWidthHeight();
        chart.CalcWallsRect();
    });
    // With no depth the equalities below would hold for a rectangle that never moved.
    ASSERT_NE(chart.Width3D, 0);
    // The depth goes to the right and upwards, so the front gives up room at its right and top
    // edges and keeps its left one. A depth of 30 would leave the right edge at 350.
    EXPECT_EQ(chart.ChartRect.Right, 380 - std::abs(chart.Width3D));
    EXPECT_EQ(chart.ChartRect.Top, 20 + std::abs(chart.Height3D));
    EXPECT_EQ(chart.ChartRect.Left, 20);
}

TEST(ChartWalls, TwoDimensionalBackWallIsAFrameAndTitleIsBlue) {
    WallsChart chart;
    chart.SetAxisVisible(false);
    chart.Title()->SetCaption("T");
    TBitmap bmp;
    RenderChart(chart, bmp);
    const TRect r = chart.ChartRect;
    const Integer midY = (r.Top + r.Bottom) / 2, midX = (r.Left + r.Right) / 2;
    // The frame lies on the rectangle's own edges, Right and Bottom included, so all four are
    // probed exactly at their coordinates.
    EXPECT_EQ(PixelColor(bmp, r.Left, midY), clBlack);
    EXPECT_EQ(PixelColor(bmp, r.Right, midY), clBlack);
    EXPECT_EQ(PixelColor(bmp, midX, r.Top), clBlack);
    EXPECT_EQ(PixelColor(bmp, midX, r.Bottom), clBlack);
    EXPECT_EQ(PixelColor(bmp, midX, midY), clWhite) << "no fill";
    // A second point close to the corner, to catch a fill that the middle alone might miss.
    EXPECT_EQ(PixelColor(bmp, r.Left + 3, r.Top + 3), clWhite);
    const TRect blue = PixelBox(bmp, {0, 0, chart.Width(), r.Top}, [](TColor c) {
        return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) > 0xA0;
    });
    // An all-zero box stands for no matching pixel; without this check, a missing title would pass
    // the comparison below.
    EXPECT_FALSE(blue.Right == 0 && blue.Bottom == 0) << "the title's ink";
    EXPECT_LT(blue.Bottom, r.Top);
    // The ink's middle may lie a few pixels off the plotting area's, as a letter does not fill its
    // cell evenly.
    EXPECT_NEAR((blue.Left + blue.Right) / 2, midX, 6) << "centred";
}

TEST(ChartWalls, LeftWallInOrthogonalThreeD) {
    WallsChart chart;
    chart.SetAxisVisible(false);
    chart.SetView3D(true);
    chart.Set3DPercent(50);
    TBitmap bmp;
    RenderChart(chart, bmp);
    const TRect r = chart.ChartRect;
    // The left wall runs from r.Left towards the upper right, so a point three pixels right of the
    // edge and a quarter of the way down falls inside it, clear of the frame.
    EXPECT_EQ(PixelColor(bmp, r.Left + 3, r.Top + (r.Bottom - r.Top) / 4 - 3), TColor(0x80FFFF))
        << "(255, 255, 128) inside the left wall";
}

namespace {
// A chart canvas that notes the named entities, the 3-D grid lines and the back-plane
// rectangles and boxes it is asked for, in order.
class TRecordingCanvas : public TDiaCanvas3D {
public:
    // Filled before each call is passed on, so the entries follow the order in which the chart
    // makes its requests, and anything the base class triggers comes after its cause.
    std::vector<std::string> Calls;
    // Like the other overrides it forwards to the base class, so the chart is still really drawn
    // and behaves as with its normal canvas.
    void BeginEntity(const String& Entity) override {
        Calls.push_back("begin " + Entity);
        TDiaCanvas3D::BeginEntity(Entity);
    }
    void EndEntity() override {
        Calls.push_back("end");
        TDiaCanvas3D::EndEntity();
    }
    // Its note is the divider that the grid test looks for to find what is drawn after the series.
    void FrontPlaneEnd() override {
        Calls.push_back("front plane end");
        TDiaCanvas3D::FrontPlaneEnd();
    }
    // Records the position and depth without the vertical extent, which is all the grid comparison
    // needs.
    void VertLine3D(Integer X, Integer Top, Integer Bottom, Integer Z) override {
        Calls.push_back("vline " + std::to_string(X) + " z " + std::to_string(Z));
        TDiaCanvas3D::VertLine3D(X, Top, Bottom, Z);
    }
    void ZLine3D(Integer X, Integer Y, Integer Z0, Integer Z1) override {
        Calls.push_back("zline " + std::to_string(X));
        TDiaCanvas3D::ZLine3D(X, Y, Z0, Z1);
    }
    void RectangleWithZ(const TRect& Rect, Integer Z) override {
        Calls.push_back("plane z " + std::to_string(Z));
        TDiaCanvas3D::RectangleWithZ(Rect, Z);
    }
    using TCanvas3D::Cube;
    // This override would hide the other Cube overloads from users of the class, which is why the
    // using declaration stands above it. The nearer depth is recorded, so a wall with thickness
    // can be recognised by where it starts.
    void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0, Integer Z1,
              bool DarkSides) override {
        Calls.push_back("box z " + std::to_string(Z0));
        TDiaCanvas3D::Cube(Left, Right, Top, Bottom, Z0, Z1, DarkSides);
    }
};

// The canvas is handed over to the chart; the returned pointer is for reading Calls and must not
// be used once the chart is gone. Call this before rendering, or the drawing goes unrecorded.
TRecordingCanvas* RecordOn(TCustomChart& Chart) {
    auto* canvas = new TRecordingCanvas;
    Chart.SetInternalCanvas(canvas);
    return canvas;
}
}  // namespace

// Every title is drawn inside a canvas entity of its name, custom-placed ones too (after the series).
TEST(ChartTitles, EachIsDrawnInsideItsNamedEntity) {
    WallsChart chart;
    // Axes open entities of their own, which would mix with those of the titles in the list
    // compared below.
    chart.SetAxisVisible(false);
    TRecordingCanvas* canvas = RecordOn(chart);
    chart.Title()->SetCaption("A");
    chart.SubTitle()->SetCaption("B");
    chart.Foot()->SetCaption("C");
    chart.SubFoot()->SetCaption("D");
    // Custom placement moves the subtitle behind the other titles in drawing order, so it is
    // expected last although it was given its text second.
    chart.SubTitle()->SetCustomPosition(true);
    chart.SubTitle()->SetLeft(30);
    chart.SubTitle()->SetTop(30);
    TBitmap bmp;
    RenderChart(chart, bmp);
    std::vector<std::string> entities;
    for (const std::string& c : canvas->Calls)
        if (c.rfind("begin", 0) == 0 || c == "end") entities.push_back(c);
    // Each begin is followed directly by its end, which also shows that no title is drawn inside
    // another's entity.
    EXPECT_EQ(entities, (std::vector<std::string>{"begin title", "end", "begin foot", "end", "begin subfoot", "end",
                                                  "begin subtitle", "end"}));
}

// In a view that puts the back wall in front of the series, the bottom axis' grid is
// drawn again on the back plane, without its depth lines, before the wall.
TEST(ChartWalls, BackWallAfterTheSeriesRedrawsTheBottomGridWithoutItsSideLines) {
    WallsChart chart;
    AddTitledSeries(chart, "Канал 1", clRed, 8);
    chart.SetView3D(true);
    chart.View3DOptions()->SetOrthogonal(false);
    chart.View3DOptions()->SetElevation(345);
    chart.BottomAxis()->Grid()->SetZ(50);
    TRecordingCanvas* canvas = RecordOn(chart);
    // A turn that shows the back wall's face from behind: it comes after the series.
    bool after = false;
    TBitmap bmp;
    // Tries turns from 100 to 260 degrees in steps of 20 and stops at the first that puts the wall
    // after the series, so the test does not depend on one exact angle.
    for (Integer rotation = 100; rotation <= 260 && !after; rotation += 20) {
        chart.View3DOptions()->SetRotation(rotation);
        // Cleared before each drawing, so when the loop stops the list holds the calls of the
        // matching turn alone.
        canvas->Calls.clear();
        RenderChart(chart, bmp);
        chart.DrawWith([&] { after = chart.DrawBackWallAfter(chart.Width3D); });
    }
    ASSERT_TRUE(after) << "no turn puts the back wall after the series";
    ASSERT_TRUE(chart.BottomAxis()->Grid()->Visible());

    const auto& calls = canvas->Calls;
    // Searches backwards for the last divider, as the front plane may end more than once in a
    // drawing.
    const auto last = std::find(calls.rbegin(), calls.rend(), "front plane end");
    ASSERT_NE(last, calls.rend());
    // The base of a reverse iterator points one past the element it refers to, so the tail starts
    // right after the divider.
    const std::vector<std::string> tail(last.base(), calls.end());
    std::vector<std::string> expected;
    for (Integer p : chart.BottomAxis()->TickPositions)
        if (p > chart.BottomAxis()->StartPos && p < chart.BottomAxis()->EndPos)
            expected.push_back("vline " + std::to_string(p) + " z " + std::to_string(chart.Width3D));
    // Two empty lists would compare equal, so at least one tick must lie strictly between the axis
    // ends.
    ASSERT_FALSE(expected.empty());
    // The side axes drawn again in front are entities of their own; the grids are not.
    std::vector<std::string> grid;
    // Counts open entities. A line met at depth 0 belongs to a grid; one met inside a begin and
    // end pair belongs to an axis and is skipped.
    int depth = 0;
    for (const std::string& c : tail) {
        if (c.rfind("begin", 0) == 0) ++depth;
        if (c == "end") --depth;
        if (depth == 0 && (c.rfind("vline", 0) == 0 || c.rfind("zline", 0) == 0)) grid.push_back(c);
    }
    EXPECT_EQ(grid, expected) << "the back grid lines, and no depth lines";
    // The wall is drawn as a flat rectangle or as a box, so either note at the back depth is
    // accepted.
    const auto wall = std::find_if(tail.begin(), tail.end(), [&](const std::string& c) {
        return c == "plane z " + std::to_string(chart.Width3D) || c == "box z " + std::to_string(chart.Width3D);
    });
    ASSERT_NE(wall, tail.end()) << "the back wall";
    // Searches from the wall to the end, so a vertical line drawn over the wall would be found
    // here.
    EXPECT_EQ(std::find_if(wall, tail.end(), [](const std::string& c) { return c.rfind("vline", 0) == 0; }),
              tail.end())
        << "the grid comes before the wall";
}

namespace {
// What the snapshot's charts show: the title's two blue lines inside its bounds, the red
// foot title inside its bounds, the back wall's colour over the wall where the view puts
// it, and both series' colours in the legend.
void ExpectWallsTitlesAndLegend(WallsChart& Chart, TBitmap& Drawn, const std::string& View) {
    // One test for both titles: low green, then strong red for the foot or strong blue for the
    // title. Leaves both series colours and the wall's pale tint out of the title's blue.
    const auto ink = [&](const TRect& Area, bool Red) {
        return PixelBox(Drawn, Area, [Red](TColor c) {
            const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
            return green < 0x60 && (Red ? red > 0xA0 && blue < 0x60 : blue > 0xA0 && red < 0x60);
        });
    };
    const TRect title = ink(Chart.Title()->ShapeBounds, false);
    // Ink taller than one line's height can only come from two lines.
    EXPECT_GT(title.Height(), Chart.FontHeightOf(Chart.Title()->Font())) << View << ": two lines of title";
    EXPECT_GT(ink(Chart.Foot()->ShapeBounds, true).Width(), 0) << View << ": the foot title";
    // Searching the whole chart must give the very same box, so blue ink outside the title's
    // bounds would widen it and fail.
    EXPECT_EQ(ink({0, 0, Chart.Width(), Chart.Height()}, false), title) << View << ": no title ink elsewhere";

    // A lattice over the back wall (between the axes' ends), each point where the view
    // shows it at the wall's depth.
    const TRect r{Chart.BottomAxis()->StartPos, Chart.LeftAxis()->StartPos, Chart.BottomAxis()->EndPos,
                  Chart.LeftAxis()->EndPos};
    int samples = 0, wall = 0;
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            const TPoint p = Chart.Canvas()->Calculate3DPosition(r.Left + (r.Right - r.Left) * i / 10,
                                                                 r.Top + (r.Bottom - r.Top) * j / 10, Chart.Width3D);
            ++samples;
            wall += PixelColor(Drawn, p.X, p.Y) == TColor(0xF0E0D0);
        }
    // The lattice has 81 points and 80 percent must match. Comparing products avoids rounding: 65
    // * 10 reaches 81 * 8 = 648 and 64 * 10 does not.
    EXPECT_GE(wall * 10, samples * 8) << View << ": the back wall's colour over the wall (grid lines and dots aside)";

    const TRect legend = Chart.Legend()->GetRectLegend();
    for (TColor colour : {clRed, clGreen}) {
        // Looks for the pure series colour, which the swatch contains even if the text beside it
        // is blended.
        const TRect swatch = PixelBox(Drawn, legend, [colour](TColor c) { return c == colour; });
        EXPECT_GT(swatch.Width(), 0) << View << ": colour " << colour << " in the legend";
    }
}
}  // namespace

// Charts for a person to look at: 2-D, orthogonal and rotated 3-D with titles, foot
// titles, walls and legend.
TEST(ChartWalls, Snapshot) {
    const Integer w = 400, h = 250;
    TBitmap sheet;
    sheet.SetSize(w, 3 * h);
    for (int k = 0; k < 3; ++k) {
        WallsChart chart;
        chart.Legend()->SetVisible(true);
        AddTitledSeries(chart, "Канал 1", clRed, 8);
        AddTitledSeries(chart, "Канал 2", clGreen, 8)->SetActive(true);
        chart.Title()->Text()->Add("Давление");
        chart.Title()->Text()->Add("второй ряд");
        chart.Foot()->SetCaption("Время, с");
        // A see-through back wall has no fill, so the colour set next would not appear for the
        // lattice to find.
        chart.BackWall()->SetTransparent(false);
        chart.BackWall()->SetColor(TColor(0xF0E0D0));
        // Chart 0 is flat, chart 1 is 3-D with the default projection, and chart 2 also gets a
        // rotation and an elevation below.
        chart.SetView3D(k > 0);
        if (k == 2) {
            chart.View3DOptions()->SetOrthogonal(false);
            chart.View3DOptions()->SetRotation(330);
            chart.View3DOptions()->SetElevation(345);
        }
        TBitmap one;
        RenderChart(chart, one);
        sheet.Canvas()->Draw(0, k * h, &one);
        // Runs before the chart goes out of scope, since it needs both the bitmap and the chart's
        // layout and projection from this drawing.
        ExpectWallsTitlesAndLegend(chart, one, "view " + std::to_string(k));
    }
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("chart-walls-titles.png"));
}
