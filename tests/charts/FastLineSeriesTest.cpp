// The fast line series drawn on a real chart: plain lines, stairs, points on one pixel,
// null points, a point added without a repaint (also with the device-context pen),
// clicks, margins, copying, the gallery and the standard series registration.
#include <gtest/gtest.h>

#include "charts/Chart.h"
#include "charts/SeriesBar.h"
#include "charts/SeriesFastLine.h"
#include "charts/SeriesPie.h"
#include "charts/SeriesRegistration.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/CodecPng.h"
#include "platform/ui/Forms.h"
#include "tests/charts/ChartDrawFixtures.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// TColor keeps red in its lowest byte and blue in its third, so 0x0000C8 is a red of 200 and
// 0xC80000 a blue of 200.
constexpr TColor FlRed = TColor(0x0000C8);
constexpr TColor FlBlue = TColor(0xC80000);
constexpr TColor FlGreen = TColor(0x00A000);

// A white 2-D chart without legend or grid, both axes fixed at 0..10.
struct FastLineChart {
    TChart chart;
    TBitmap image;

    // Fixed axis ranges keep the scales independent of the points, and without grid lines or a
    // legend a pixel off the series should be plain white, which the tests compare against.
    explicit FastLineChart(Integer W = 500, Integer H = 300) {
        chart.SetWidth(W);
        chart.SetHeight(H);
        chart.SetColor(clWhite);
        chart.SetView3D(false);
        chart.Legend()->SetVisible(false);
        chart.BottomAxis()->SetMinMax(0, 10);
        chart.LeftAxis()->SetMinMax(0, 10);
        chart.BottomAxis()->Grid()->SetVisible(false);
        chart.LeftAxis()->Grid()->SetVisible(false);
    }
    // The points are added before the series joins the chart. An empty list is for tests that add
    // their own points afterwards, such as null points.
    TFastLineSeries* Add(std::initializer_list<std::pair<double, double>> Points, TColor Colour = FlRed) {
        auto* s = new TFastLineSeries(&chart);
        s->SetSeriesColor(Colour);
        for (auto [x, y] : Points) s->AddXY(x, y);
        chart.AddSeries(s);
        return s;
    }
    void Render() { RenderChart(chart, image); }
    // Turns axis values into image pixels through the chart's own axes. The tests render first, so
    // that the axes have a laid-out chart to map onto.
    TPoint At(double X, double Y) {
        return {chart.BottomAxis()->CalcXPosValue(X), chart.LeftAxis()->CalcYPosValue(Y)};
    }
    TColor Pixel(TPoint P) { return PixelColor(image, P.X, P.Y); }
    TColor Pixel(double X, double Y) { return Pixel(At(X, Y)); }
};

// Integer division drops a half pixel, so on a slanted line the result can lie just beside the
// exact middle.
TPoint FlMidPoint(TPoint A, TPoint B) { return {(A.X + B.X) / 2, (A.Y + B.Y) / 2}; }

}  // namespace

TEST(FastLineSeries, StairsGoAcrossFirstAndInvertedStairsGoUpFirst) {
    struct Case {
        const char* Name;
        bool Stairs, Inverted;
        // The expected colours at five probes. For the line from (2, 2) to (8, 8) these lie at
        // about (5, 2), (8, 5), (2, 5), (5, 8) and (5, 5): the middles of the four sides of the
        // box around the line, then its centre. Each drawing mode colours a different set of them.
        TColor AlongFromLevel, UpAtTo, UpAtFrom, AlongToLevel, Diagonal;
    } cases[] = {
        {"slanted", false, false, clWhite, clWhite, clWhite, clWhite, FlRed},
        {"stairs", true, false, FlRed, FlRed, clWhite, clWhite, clWhite},
        {"inverted stairs", true, true, clWhite, clWhite, FlRed, FlRed, clWhite},
    };
    for (const Case& c : cases) {
        FastLineChart f;
        auto* s = f.Add({{2, 2}, {8, 8}});
        s->SetStairs(c.Stairs);
        s->SetInvertedStairs(c.Inverted);
        f.Render();
        const TPoint a = f.At(2, 2), b = f.At(8, 8), mid = FlMidPoint(a, b);
        EXPECT_EQ(f.Pixel({mid.X, a.Y}), c.AlongFromLevel) << c.Name << ": across at the first point's level";
        EXPECT_EQ(f.Pixel({b.X, mid.Y}), c.UpAtTo) << c.Name << ": up at the second point";
        EXPECT_EQ(f.Pixel({a.X, mid.Y}), c.UpAtFrom) << c.Name << ": up at the first point";
        EXPECT_EQ(f.Pixel({mid.X, b.Y}), c.AlongToLevel) << c.Name << ": across at the second point's level";
        EXPECT_EQ(f.Pixel(mid), c.Diagonal) << c.Name << ": the slanted line";
    }
}

TEST(FastLineSeries, InThreeDimensionsTheLineRunsAtTheSeriesMiddleDepth) {
    FastLineChart f;
    f.chart.SetView3D(true);
    f.chart.View3DOptions()->SetOrthogonal(true);
    auto* s = f.Add({{2, 5}, {8, 5}});
    // Three pixels of thickness leave one on either side of the centre line, which absorbs
    // rounding in the projected position.
    s->LinePen()->SetWidth(3);
    f.Render();
    auto* canvas = dynamic_cast<TDiaCanvas3D*>(f.chart.Canvas());
    ASSERT_NE(canvas, nullptr);
    // With a middle depth of 0 the projected point and the front-plane point could coincide, and
    // the last check would then contradict the one before it.
    ASSERT_GT(s->MiddleZ(), 0);
    const TPoint mid = f.At(5, 5);
    EXPECT_EQ(f.Pixel(canvas->Calculate3DPosition(mid.X, mid.Y, s->MiddleZ())), FlRed);
    EXPECT_NE(f.Pixel(mid), FlRed) << "not on the front plane";
}

// With all points drawn, the line climbs from 5 to 9 in one pixel column and then slants down to
// (8, 5). With the third point skipped, it runs level from (5.2, 5) to (8, 5). The three probes
// each lie on one of these paths and off the other.
TEST(FastLineSeries, APointOnThePreviousPixelColumnIsSkippedUnlessAllPointsAreDrawn) {
    for (bool all : {true, false}) {
        FastLineChart f;
        // The third point falls on the second one's pixel column, higher up.
        auto* s = f.Add({{2, 5}, {5.2, 5}, {5.200001, 9}, {8, 5}});
        s->SetDrawAllPoints(all);
        f.Render();
        // The case only means something if both X values round to one column. They differ by a
        // millionth on a ten-unit axis, and this confirms it for the actual chart size.
        ASSERT_EQ(f.At(5.2, 5).X, f.At(5.200001, 9).X);
        EXPECT_EQ(f.Pixel(5.2, 7), all ? FlRed : clWhite) << "up to the third point, all points " << all;
        EXPECT_EQ(f.Pixel(FlMidPoint(f.At(5.2, 9), f.At(8, 5))), all ? FlRed : clWhite) << "from the third point on";
        // With all points drawn, the slanted line is at about 7.1 when X is 6.5, well clear of the
        // probe at 5.
        EXPECT_EQ(f.Pixel(6.5, 5), all ? clWhite : FlRed) << "straight on from the second point";
    }
}

// The first row shows that IgnoreNulls wins over TreatNulls: tnDontPaint is set, yet both segments
// are drawn. Only with IgnoreNulls off does the style decide between drawing the null as a value,
// leaving a gap, and joining its neighbours.
TEST(FastLineSeries, NullPointsFollowIgnoreNullsAndTreatNulls) {
    struct Case {
        const char* Name;
        bool IgnoreNulls;
        TTreatNullsStyle Nulls;
        TColor IntoNull, OutOfNull, Bridge;
    } cases[] = {
        {"nulls ignored", true, tnDontPaint, FlRed, FlRed, clWhite},
        {"drawn as values", false, tnIgnore, FlRed, FlRed, clWhite},
        {"not painted", false, tnDontPaint, clWhite, clWhite, clWhite},
        {"skipped", false, tnSkip, clWhite, clWhite, FlRed},
    };
    for (const Case& c : cases) {
        FastLineChart f;
        auto* s = f.Add({});
        s->AddXY(2, 2);
        // The null point keeps its coordinates, so the modes that draw it as a value still run up
        // to (5, 8).
        s->AddNullXY(5, 8);
        s->AddXY(8, 2);
        s->SetIgnoreNulls(c.IgnoreNulls);
        s->SetTreatNulls(c.Nulls);
        f.Render();
        EXPECT_EQ(f.Pixel(FlMidPoint(f.At(2, 2), f.At(5, 8))), c.IntoNull) << c.Name;
        EXPECT_EQ(f.Pixel(FlMidPoint(f.At(5, 8), f.At(8, 2))), c.OutOfNull) << c.Name;
        // Joining (2, 2) straight to (8, 2) passes through (5, 2). The two segments by way of (5,
        // 8) stay far above it, which keeps this probe white in the other modes.
        EXPECT_EQ(f.Pixel(5, 2), c.Bridge) << c.Name << ": straight over the null point";
    }
}

namespace {
// Counts the repaints asked for.
class TFlCountingChart : public TChart {
public:
    using TChart::TChart;
    // Counts first and then passes the request on, so the chart still paints normally while a test
    // watches how often it is asked to.
    void Invalidate() override {
        ++Repaints;
        TChart::Invalidate();
    }
    int Repaints = 0;
};
}  // namespace

// Takes a picture of the shown window, appends one point with automatic repainting off, and
// compares pixel by pixel. It runs once with the ordinary pen, two pixels wide, and once with the
// fast pen, one pixel wide.
TEST(FastLineSeries, WithoutAutoRepaintANewPointDrawsOnlyItsSegment) {
    ASSERT_NE(DiaSetDCPenColor, nullptr) << "the platform recolours the device-context pen";
    for (bool fastPen : {false, true}) {
        HeadlessApp app;
        TForm* form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 360, 260);
        auto* chart = new TFlCountingChart(form);
        chart->SetParent(form);
        chart->SetBounds(0, 0, 320, 220);
        chart->SetColor(clWhite);
        chart->SetView3D(false);
        chart->Legend()->SetVisible(false);
        chart->BottomAxis()->SetMinMax(0, 10);
        chart->LeftAxis()->SetMinMax(0, 10);
        auto* s = new TFastLineSeries(form);
        s->SetSeriesColor(FlBlue);
        s->LinePen()->SetWidth(fastPen ? 1 : 2);
        s->SetFastPen(fastPen);
        EXPECT_EQ(s->FastPen(), fastPen);
        for (auto [x, y] : {std::pair{0.0, 2.0}, {2, 6}, {4, 4}}) s->AddXY(x, y);
        chart->AddSeries(s);
        form->Show();
        // Lets the first full painting finish, so that the picture taken next already holds the
        // three starting points.
        app.RunUntilIdle();
        HWND h = chart->Handle();
        const TRect area = chart->ChartRect;
        std::vector<std::uint32_t> before;
        for (Integer y = area.Top; y < area.Bottom; ++y)
            for (Integer x = area.Left; x < area.Right; ++x) before.push_back(app.Pixel(h, x, y));

        // Switched off only now, after the starting points are on screen, so the one later AddXY
        // is the only append drawn directly. The counter is cleared for the same reason: setting
        // up and showing the chart may have asked for repaints.
        s->SetAutoRepaint(false);
        chart->Repaints = 0;
        s->AddXY(6, 8);
        EXPECT_EQ(chart->Repaints, 0) << "fast pen " << fastPen;
        const TPoint from{chart->BottomAxis()->CalcXPosValue(4), chart->LeftAxis()->CalcYPosValue(4)};
        const TPoint to{chart->BottomAxis()->CalcXPosValue(6), chart->LeftAxis()->CalcYPosValue(8)};
        // Pixel rows grow downward, so the end at value 8 has the smaller Y and the corners must
        // be sorted. The right and bottom edges of a rectangle are exclusive, so +3 there allows
        // the same two pixels of pen thickness as -2 does at the left and top.
        const TRect segment{std::min(from.X, to.X) - 2, std::min(from.Y, to.Y) - 2, std::max(from.X, to.X) + 3,
                            std::max(from.Y, to.Y) + 3};
        // The mask drops the top byte, leaving only the three colour channels to compare.
        const std::uint32_t blue = ColorRefToPixel(ColorToRGB(FlBlue)) & 0xFFFFFF;
        int changed = 0, outside = 0;
        size_t k = 0;
        // Walks the area in the same row order as the first picture. The index k advances in the
        // loop header, so the continue for an unchanged pixel still moves it on.
        for (Integer y = area.Top; y < area.Bottom; ++y)
            for (Integer x = area.Left; x < area.Right; ++x, ++k) {
                const std::uint32_t now = app.Pixel(h, x, y);
                if (now == before[k]) continue;
                ++changed;
                // A changed pixel counts as wrong if it lies outside the segment's box or has
                // another colour than the line.
                if (!PtInRect(segment, TPoint{x, y}) || (now & 0xFFFFFF) != blue) ++outside;
            }
        // Without a lower limit the next check would also pass when nothing had been drawn.
        EXPECT_GT(changed, 20) << "fast pen " << fastPen;
        EXPECT_EQ(outside, 0) << "only the new segment, in the line colour; fast pen " << fastPen;
        const TPoint mid = FlMidPoint(from, to);
        EXPECT_EQ(app.Pixel(h, mid.X, mid.Y) & 0xFFFFFF, blue);
        // The remembered pixel has moved on from the point at (4, 4) to the one just appended.
        EXPECT_EQ(s->LastPixelX(), to.X);
        EXPECT_EQ(s->LastPixelY(), to.Y);
    }
}

// A click on a point gives its index, and a click between two points gives the index of the first,
// here 3 for the segment from point 3 to point 4. A miss gives -1.
TEST(FastLineSeries, ClicksFindPointsAndSegmentsAndThePenWidensTheMargins) {
    FastLineChart f;
    auto* s = f.Add({{0, 2}, {2, 6}, {4, 4}, {6, 8}, {8, 3}});
    f.Render();
    const TPoint p2 = f.At(4, 4), p3 = f.At(6, 8), p4 = f.At(8, 3);
    EXPECT_EQ(s->Clicked(p2.X, p2.Y), 2);
    EXPECT_EQ(s->Clicked(p4.X, p4.Y), 4);
    EXPECT_EQ(s->Clicked(FlMidPoint(p3, p4).X, FlMidPoint(p3, p4).Y), 3);
    EXPECT_EQ(s->Clicked(p3.X, p3.Y + 40), -1);
    s->SetStairs(true);
    // As stairs the segment runs level from (6, 8) to X = 8 and then drops to 3. The middle of
    // that drop now hits, while the middle of the former slanted line no longer does.
    EXPECT_EQ(s->Clicked(p4.X, FlMidPoint(p3, p4).Y), 3) << "on the step's rise";
    EXPECT_EQ(s->Clicked(FlMidPoint(p3, p4).X, FlMidPoint(p3, p4).Y), -1) << "off the steps";

    // Up to a width of 3 the margin equals the pen width; widths 5 and 6 both give 4.
    struct { Integer Width, Margin; } pens[] = {{1, 1}, {2, 2}, {3, 3}, {5, 4}, {6, 4}};
    for (auto pen : pens) {
        s->LinePen()->SetWidth(pen.Width);
        // The margins are passed by reference, so they start from zero for each pen and no earlier
        // result carries over.
        Integer left = 0, right = 0, top = 0, bottom = 0;
        s->CalcHorizMargins(left, right);
        s->CalcVerticalMargins(top, bottom);
        EXPECT_EQ(left, pen.Margin) << "pen " << pen.Width;
        EXPECT_EQ(right, pen.Margin);
        EXPECT_EQ(top, pen.Margin);
        EXPECT_EQ(bottom, pen.Margin);
    }
}

TEST(FastLineSeries, ColoursCopiesAndGalleryEntries) {
    FastLineChart f;
    // clDefault leaves the choice of colour to the chart, so the test compares with whatever
    // SeriesColor reports instead of a fixed value.
    auto* automatic = f.Add({{1, 1}, {9, 9}}, clDefault);
    EXPECT_EQ(automatic->LinePen()->Color(), automatic->SeriesColor()) << "the automatic colour draws the line";
    f.Render();
    EXPECT_EQ(f.Pixel(5, 5), automatic->SeriesColor());

    TFastLineSeries source(nullptr), copy(nullptr);
    source.SetAutoRepaint(false);
    source.SetDrawAllPoints(false);
    source.SetIgnoreNulls(false);
    source.SetStairs(true);
    source.SetInvertedStairs(true);
    source.SetTreatNulls(tnSkip);
    source.SetSeriesColor(FlGreen);
    copy.Assign(&source);
    EXPECT_FALSE(copy.AutoRepaint());
    EXPECT_FALSE(copy.DrawAllPoints());
    EXPECT_FALSE(copy.IgnoreNulls());
    EXPECT_TRUE(copy.Stairs());
    EXPECT_TRUE(copy.InvertedStairs());
    EXPECT_EQ(copy.TreatNulls(), tnSkip);
    EXPECT_EQ(copy.LinePen()->Color(), FlGreen);

    std::vector<String> captions;
    copy.CreateSubGallery([&](const String& Caption) { captions.push_back(Caption); });
    EXPECT_EQ(captions, (std::vector<String>{DiaMsg_Normal, DiaMsg_Marks, DiaMsg_Dotted, DiaMsg_Stairs}));
    // The numbers follow the caption order above: 1 is marks, 2 dotted and 3 stairs. They are
    // applied to one series in turn, and each check looks only at the option just chosen.
    TFastLineSeries fresh(nullptr);
    fresh.SetSubGallery(1);
    EXPECT_TRUE(fresh.Marks()->Visible());
    fresh.SetSubGallery(2);
    EXPECT_TRUE(fresh.LinePen()->SmallDots());
    fresh.SetSubGallery(3);
    EXPECT_TRUE(fresh.Stairs());
    EXPECT_EQ(fresh.GetEditorClass(), "TFastLineSeriesEditor");
    EXPECT_EQ(fresh.TreatNulls(), tnIgnore);
}

TEST(FastLineSeries, StandardSeriesAreRegisteredOnceOnTheStandardPage) {
    RegisterDiaStandardSeries();
    // The count is taken after a first registration instead of being written as a number, so the
    // test holds whether or not other tests in the same run have registered series before.
    const Integer count = DiaSeriesTypes().Count();
    RegisterDiaStandardSeries();
    EXPECT_EQ(DiaSeriesTypes().Count(), count) << "registering again adds nothing";
    struct {
        TDiaSeriesClass Class;
        const char* Name;
        Integer Series;
    } expected[] = {
        {ClassOf<TLineSeries>(), "Line", 2},           {ClassOf<TBarSeries>(), "Bar", 2},
        {ClassOf<THorizBarSeries>(), "Horizontal", 2},  {ClassOf<TAreaSeries>(), "Area", 2},
        {ClassOf<TPointSeries>(), "Point", 2},         {ClassOf<TPieSeries>(), "Pie", 1},
        {ClassOf<TFastLineSeries>(), "Fast Line", 2},   {ClassOf<THorizLineSeries>(), "Horizontal", 1},
        {ClassOf<THorizAreaSeries>(), "Horizontal", 1},
    };
    for (const auto& e : expected) {
        // The lookup goes by class, because the name is not unique: three of the classes are
        // described as "Horizontal".
        TDiaSeriesType* type = DiaSeriesTypes().Find(e.Class);
        ASSERT_NE(type, nullptr) << e.Name;
        EXPECT_EQ(*type->Description, e.Name);
        EXPECT_EQ(*type->GalleryPage, "Standard") << e.Name;
        EXPECT_EQ(type->NumGallerySeries, e.Series) << e.Name;
        EXPECT_EQ(GetClass(e.Class->ClassName()), e.Class) << "streamable by its name";
    }
}

TEST(FastLineSeries, SnapshotOfPlainStairsAndInvertedStairs) {
    FastLineChart f(600, 300);
    f.chart.Legend()->SetVisible(true);
    const std::pair<double, double> zigzag[] = {{0.5, 1}, {2, 2.5}, {3.5, 1.5}, {5, 3}, {6.5, 1}, {8, 2.5}, {9.5, 2}};
    const TColor colours[] = {FlRed, FlBlue, FlGreen};
    const char* titles[] = {"plain", "stairs", "inverted stairs"};
    for (int k = 0; k < 3; ++k) {
        auto* s = f.Add({}, colours[k]);
        s->SetTitle(titles[k]);
        s->LinePen()->SetWidth(2);
        // Shifts the lines by 6.4, 3.2 and 0. The zigzag spans 1 to 3, so they occupy 7.4 to 9.4,
        // 4.2 to 6.2 and 1 to 3 and never cross each other's probes.
        for (auto [x, y] : zigzag) s->AddXY(x, y + 3.2 * (2 - k));
        // Inverted stairs need both switches, so the third line has Stairs on as well.
        s->SetStairs(k > 0);
        s->SetInvertedStairs(k == 2);
    }
    f.Render();
    SaveSurfaceToPNG(f.image.Surface(), SnapshotPath("fast_lines.png"));
    // Between each two points: the plain line through their middle, stairs across at the
    // first point's level, inverted stairs across at the second point's.
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i + 1 < std::size(zigzag); ++i) {
            const double dy = 3.2 * (2 - k);
            const TPoint a = f.At(zigzag[i].first, zigzag[i].second + dy);
            const TPoint b = f.At(zigzag[i + 1].first, zigzag[i + 1].second + dy);
            const TPoint mid = FlMidPoint(a, b);
            const TPoint on = k == 0 ? mid : TPoint{mid.X, k == 1 ? a.Y : b.Y};
            EXPECT_EQ(f.Pixel(on), colours[k]) << titles[k] << " between points " << i << " and " << i + 1;
            if (k > 0) {
                // Neighbouring zigzag points differ by at least 0.5 in height, so the other level
                // is a separate row, clear of the two-pixel line.
                EXPECT_NE(f.Pixel({mid.X, k == 1 ? b.Y : a.Y}), colours[k]) << titles[k] << " " << i;
            }
        }
    // The legend names the three lines in their colours.
    const TRect legend = f.chart.Legend()->GetRectLegend();
    for (int k = 0; k < 3; ++k) {
        // Only the legend's rectangle is searched. A colour that doesn't occur there gives a box
        // without width.
        const TRect ink = PixelBox(f.image, legend, [&](TColor c) { return c == colours[k]; });
        EXPECT_GT(ink.Right, ink.Left) << titles[k] << " in the legend";
    }
}
