// Pie series drawn on a real chart: slice angles and colours around the computed centre,
// zero and negative values, the other slice and its legend, several pies in one chart,
// exploded and round circles, the chart's 3-D view while a pie is shown, clicks, leader
// legs and the sub-gallery.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "charts/Chart.h"
#include "charts/SeriesPie.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/ChartDrawFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

// The lowest byte of a colour holds red and the third byte blue, so 0x0000C8 is a red of 200 and
// 0xC80000 a blue of 200. The tests compare pixels with these for equality, so a probe has to land
// inside a slice, clear of its border.
constexpr TColor PieRed = TColor(0x0000C8);
constexpr TColor PieGreen = TColor(0x00A000);
constexpr TColor PieBlue = TColor(0xC80000);

// A white chart without legend or marks; pies added to it are drawn flat unless told.
struct PieChart {
    TChart chart;
    // Holds the last drawing. At reads from here, so a change to the chart or a pie shows up only
    // after another Render.
    TBitmap image;

    explicit PieChart(bool In3D = false, Integer W = 400, Integer H = 300) {
        chart.SetWidth(W);
        chart.SetHeight(H);
        chart.SetColor(clWhite);
        chart.SetView3D(In3D);
        chart.Legend()->SetVisible(false);
    }
    // Colours may be shorter than Values: the iterator stops at its end and the remaining slices
    // get clDefault. Marks and shadow are switched off so that neither covers a probed pixel. The
    // pie comes back for the test to adjust before it calls Render.
    TPieSeries* Add(std::initializer_list<double> Values, std::initializer_list<TColor> Colours = {}) {
        auto* s = new TPieSeries(&chart);
        s->Marks()->SetVisible(false);
        s->Shadow()->SetVisible(false);
        auto c = Colours.begin();
        for (double v : Values) s->Add(v, "", c != Colours.end() ? *c++ : clDefault);
        chart.AddSeries(s);
        return s;
    }
    void Render() { RenderChart(chart, image); }
    // The pixel at Angle (degrees, counter-clockwise from the right) and Fraction of the radius.
    TColor At(TPieSeries* S, double Angle, double Fraction = 0.5) {
        // Screen y grows downwards, so the sine is subtracted. At 270 degrees and a fraction of
        // 0.5 the cosine is 0 and the sine -1, which gives the point half a radius below the
        // centre. The centre and radii are the ones the pie computed while drawing, so Render has
        // to come first. Scaling x and y by their own radii keeps Fraction meaningful on an
        // ellipse too.
        const double a = Angle * Pi / 180;
        return PixelColor(image, S->CentreX + Integer(std::lround(std::cos(a) * S->RadiusX * Fraction)),
                          S->CentreY - Integer(std::lround(std::sin(a) * S->RadiusY * Fraction)));
    }
};

// The pie keeps its angles in radians, while the expectations are written in degrees.
constexpr double Deg(double Radians) { return Radians * 180 / Pi; }

} // namespace

TEST(PieSeries, SlicesFollowTheValuesFromTheRightCounterClockwise) {
    PieChart f;
    // The values add up to 4, so the shares are 90, 90 and 180 degrees, and the probes at 45, 135
    // and 270 hit the middle of each slice.
    TPieSeries* pie = f.Add({1, 1, 2}, {PieRed, PieGreen, PieBlue});
    f.Render();
    ASSERT_GT(pie->RadiusX, 50);
    EXPECT_NEAR(Deg(pie->Angles(0).StartAngle), 0, 1e-9);
    EXPECT_NEAR(Deg(pie->Angles(0).EndAngle), 90, 1e-9);
    EXPECT_NEAR(Deg(pie->Angles(1).EndAngle), 180, 1e-9);
    EXPECT_NEAR(Deg(pie->Angles(2).EndAngle), 360, 1e-9);
    EXPECT_EQ(f.At(pie, 45), PieRed);
    EXPECT_EQ(f.At(pie, 135), PieGreen);
    EXPECT_EQ(f.At(pie, 270), PieBlue);
    EXPECT_EQ(f.At(pie, 45, 1.2), clWhite) << "nothing outside the circle";

    // The slices now run from 90 to 180, 180 to 270 and 270 to 450 degrees. The last one passes
    // the right-hand side, so its middle, 360, is probed as 0.
    pie->SetRotationAngle(90);
    f.Render();
    EXPECT_EQ(f.At(pie, 135), PieRed) << "rotated by 90 degrees the first slice covers the upper left";
    EXPECT_EQ(f.At(pie, 225), PieGreen);
    EXPECT_EQ(f.At(pie, 0), PieBlue);
    // AngleToPos answers whole pixels, so the way back is inexact: with a radius above 50,
    // rounding by half a pixel in x and y moves the angle by less than 0.015 radians, inside the
    // 0.02 allowed. The angles stay away from 0 and the full turn, where such a rounding could
    // change the answer by a whole turn. The rotation of 90 degrees is still set here.
    for (double angle : {0.3, 1.7, 3.1, 4.9}) {
        Integer x = 0, y = 0;
        pie->AngleToPos(angle, pie->RadiusX, pie->RadiusY, x, y);
        EXPECT_NEAR(pie->PointToAngle(x, y), angle, 0.02) << "screen points turn back into angles";
    }
}

TEST(PieSeries, AnglesOfNegativeAndZeroValuesAndTheRotation) {
    struct Case {
        const char* Name;
        std::initializer_list<double> Values;
        // The end angle of each slice in degrees, summed from the first slice on. Sizes 1, 1 and 2
        // give 90, 180 and 360; for 1, 0 and 1 the middle slice starts and ends at 180.
        double Ends[3];
    } cases[] = {
        {"negative values count by size", {1, -1, 2}, {90, 180, 360}},
        {"all zero: the first slice takes the whole pie", {0, 0, 0}, {360, 360, 360}},
        {"a zero among others is empty", {1, 0, 1}, {180, 180, 360}},
    };
    for (const Case& c : cases) {
        PieChart f;
        TPieSeries* pie = f.Add(c.Values, {PieRed, PieGreen, PieBlue});
        f.Render();
        for (Integer i = 0; i < 3; ++i) EXPECT_NEAR(Deg(pie->Angles(i).EndAngle), c.Ends[i], 1e-9) << c.Name << " " << i;
        // A slice starts where the one before it ends, also when that one is empty or fills the
        // circle.
        EXPECT_NEAR(Deg(pie->Angles(1).StartAngle), c.Ends[0], 1e-9) << c.Name;
        // True only for the all-zero case. Two points far apart both show the first colour, so the
        // later slices, which start and end at 360, paint nothing over it.
        if (c.Ends[0] == 360) {
            EXPECT_EQ(f.At(pie, 100), PieRed) << c.Name;
            EXPECT_EQ(f.At(pie, 300), PieRed) << c.Name;
        }
    }
    TPieSeries lone(nullptr);
    // The rotation is stored within one turn: 370 loses a turn and becomes 10, -10 gains one and
    // becomes 350, and 720 becomes 0. That last 0 is where Rotate(355) starts from below.
    for (auto [set, stored] : {std::pair{370, 10}, {-10, 350}, {720, 0}}) {
        lone.SetRotationAngle(set);
        EXPECT_EQ(lone.RotationAngle(), stored) << set;
        EXPECT_NEAR(lone.RotationRadians(), stored * Pi / 180, 1e-12);
    }
    lone.Rotate(355);
    EXPECT_EQ(lone.RotationAngle(), 355);
}

TEST(PieSeries, SmallValuesGroupIntoAnOtherSliceWithALegendOfItsOwn) {
    PieChart f;
    f.chart.Legend()->SetVisible(true);
    // The values add up to 100, so each is its own percentage. With a limit of 10 percent, 3 and 2
    // are grouped and 50 and 45 stay.
    TPieSeries* pie = f.Add({50, 45, 3, 2}, {PieRed, PieGreen, PieBlue, clYellow});
    pie->SetXLabel(0, "Fifty");
    pie->SetXLabel(1, "FortyFive");
    pie->OtherSlice()->SetStyle(poBelowPercent);
    pie->OtherSlice()->SetValue(10);
    pie->OtherSlice()->SetColor(clFuchsia);
    TChartLegend* own = pie->OtherSlice()->Legend();
    EXPECT_FALSE(own->Visible()) << "made hidden";
    EXPECT_EQ(own->Series(), pie);
    own->SetVisible(true);
    f.Render();

    // Drawing appends the other slice to the series as a real point, at index 4, with the sum 3 +
    // 2 = 5. The grouped points keep their indices 2 and 3, so code that walks the values meets
    // both them and their sum.
    ASSERT_EQ(pie->Count(), 5);
    EXPECT_EQ(pie->YValue(4), 5);
    EXPECT_EQ(pie->XLabel(4), DiaMsg_PieOther);
    EXPECT_TRUE(pie->BelongsToOtherSlice(2));
    EXPECT_TRUE(pie->BelongsToOtherSlice(3));
    EXPECT_FALSE(pie->BelongsToOtherSlice(4));
    // 50 and 45 take 95 percent of the circle, 342 degrees. Points 2 and 3 have no width and end
    // there as well, and the other slice takes the remaining 18 degrees, with its middle at 351.
    EXPECT_NEAR(Deg(pie->Angles(1).EndAngle), 342, 1e-9);
    EXPECT_NEAR(Deg(pie->Angles(3).EndAngle), 342, 1e-9) << "grouped points are empty";
    EXPECT_NEAR(Deg(pie->Angles(4).EndAngle), 360, 1e-9) << "the other slice fills their share";
    EXPECT_EQ(f.At(pie, 351), clFuchsia);
    EXPECT_EQ(pie->MarkPercent(0), FormatFloat(pie->PercentFormat(), 50)) << "percent of the whole pie";
    // Adding up all five points would give 105; the total has to leave out either the grouped
    // points or their sum.
    EXPECT_DOUBLE_EQ(pie->PieValues()->TotalABS(), 100) << "the grouped values count once";

    EXPECT_EQ(f.chart.Legend()->ItemCount, 3) << "two values and the other slice";
    EXPECT_NE(f.chart.FormattedLegend(2).find(DiaMsg_PieOther), String::npos);
    EXPECT_EQ(own->ItemCount, 2) << "the other slice's legend lists the grouped points";
    EXPECT_EQ(pie->CountLegendItems(), 3) << "outside its own legend's drawing";
    // Legend rows and value indices part ways once points are grouped: rows 0 and 1 are the values
    // 50 and 45, and row 2 skips the grouped points 2 and 3 to reach the other slice at 4.
    EXPECT_EQ(pie->LegendToValueIndex(2), 4);

    // Written while the series holds five points, read back as four, the last being the real value
    // 2. The stream has to be rewound first, since writing leaves its position at the end.
    TMemoryStream m;
    pie->WriteData(&m);
    m.SetPosition(0);
    TPieSeries back(nullptr);
    back.ReadData(&m);
    ASSERT_EQ(back.Count(), 4) << "the other slice is never stored";
    EXPECT_EQ(back.YValue(3), 2);
    f.Render();
    EXPECT_EQ(pie->Count(), 5) << "rebuilt on the next drawing";
    EXPECT_EQ(pie->YValue(4), 5);

    pie->OtherSlice()->SetStyle(poBelowValue);
    // The limit is now compared with the value itself: 3 is above 2.5 and gets its slice back, so
    // the other slice holds 2 alone.
    pie->OtherSlice()->SetValue(2.5);
    f.Render();
    EXPECT_EQ(pie->YValue(pie->Count() - 1), 2) << "below a value: only the 2";
    // The appended point goes away with the next drawing, which leaves the four real values and a
    // legend row for each.
    pie->OtherSlice()->SetStyle(poNone);
    f.Render();
    EXPECT_EQ(pie->Count(), 4);
    EXPECT_EQ(f.chart.Legend()->ItemCount, 4);
}

TEST(PieSeries, SeveralPiesShareTheChartRectangleInAGrid) {
    struct Case {
        Integer Pies, Columns, Rows;
    } cases[] = {{2, 1, 2}, {3, 2, 2}, {4, 2, 2}};
    for (const Case& c : cases) {
        PieChart f(false, 400, 400);
        std::vector<TPieSeries*> pies;
        for (Integer i = 0; i < c.Pies; ++i) pies.push_back(f.Add({1, 2, 3}));
        // An inactive pie takes no cell. If it counted, the case of two pies would be laid out as
        // three, in two columns instead of one.
        TPieSeries* inactive = f.Add({1, 1});
        inactive->SetActive(false);
        f.Render();
        // While it is drawn, a pie has only its own cell as the chart rectangle; SavedChartRect is
        // the whole rectangle from before the cells were cut.
        const TRect whole = pies[0]->SavedChartRect;
        EXPECT_EQ(whole, f.chart.ChartRect) << "the chart rectangle comes back after each pie";
        const Integer w = whole.Width() / c.Columns, h = whole.Height() / c.Rows;
        for (Integer k = 0; k < c.Pies; ++k) {
            // Cells fill row by row. With three pies in two columns, pie 2 has column 2 % 2 = 0
            // and row 2 / 2 = 1, so it sits at the lower left and the last cell stays empty. The
            // tolerance of one pixel absorbs the integer divisions.
            const Integer cx = whole.Left + (k % c.Columns) * w + w / 2, cy = whole.Top + (k / c.Columns) * h + h / 2;
            EXPECT_NEAR(pies[k]->CentreX, cx, 1) << c.Pies << " pies, pie " << k;
            EXPECT_NEAR(pies[k]->CentreY, cy, 1) << c.Pies << " pies, pie " << k;
            EXPECT_LE(pies[k]->RadiusX, w / 2);
            EXPECT_LE(pies[k]->RadiusY, h / 2);
        }
    }
    PieChart single;
    TPieSeries* a = single.Add({1});
    TPieSeries* b = single.Add({1});
    // Two pies that share are stacked in one column, so the vertical centre is the coordinate that
    // tells sharing from not sharing.
    b->SetMultiPie(mpDisabled);
    a->SetMultiPie(mpDisabled);
    single.Render();
    EXPECT_EQ(a->CentreY, b->CentreY) << "without sharing both fill the whole rectangle";
}

TEST(PieSeries, ExplodedSliceAndRoundCircle) {
    PieChart plain;
    TPieSeries* p = plain.Add({1, 1, 2}, {PieRed, PieGreen, PieBlue});
    plain.Render();
    // The radius of the same pie with nothing pulled out, in a chart of the same size; the
    // exploded and the round pie below are measured against it.
    const Integer r0 = p->RadiusY;
    EXPECT_GT(p->RadiusX, p->RadiusY) << "an ellipse in a wide chart";

    PieChart f;
    TPieSeries* pie = f.Add({1, 1, 2}, {PieRed, PieGreen, PieBlue});
    pie->SetExplodeBiggest(30);
    f.Render();
    EXPECT_EQ(pie->SliceExplodes().Get(2), 30);
    EXPECT_EQ(pie->SliceExplodes().Get(0), 0);
    // With a radius of 100, a pull of 30 percent is 30 pixels and the circle gives up half of
    // that, leaving 85. The smaller circle makes room for the slice that is moved out.
    const Integer shrink = Integer(std::lround(0.3 * r0)) / 2;
    EXPECT_NEAR(pie->RadiusY, r0 - shrink, 1) << "the circle shrinks by half the pull";
    Integer dx = 0, dy = 0;
    // Slice 2 runs from 180 to 360 degrees, so its middle points straight down and dx is 0. The
    // offset counts upwards as positive, unlike screen y, which is why the pixel checks below
    // subtract dy. The slice's tip moves to CentreY - dy, and halfway to it the background shows.
    pie->CalcExplodedOffset(2, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -Integer(std::lround(0.3 * pie->RadiusY))) << "pulled down along its middle";
    EXPECT_EQ(PixelColor(f.image, pie->CentreX, pie->CentreY + (-dy) / 2), clWhite) << "a gap below the centre";
    EXPECT_EQ(PixelColor(f.image, pie->CentreX, pie->CentreY - dy + pie->RadiusY / 2), PieBlue);
    EXPECT_EQ(f.At(pie, 45), PieRed) << "the others stay";

    PieChart round;
    TPieSeries* c = round.Add({1, 1, 2});
    // The chart is 400 wide and 300 high, so height is the limit and the vertical radius stays as
    // it was.
    c->SetCircled(true);
    round.Render();
    EXPECT_NEAR(c->RadiusX, c->RadiusY, 1);
    EXPECT_NEAR(c->RadiusY, r0, 1) << "only the width is narrowed";
    TPieSeries* other = round.Add({1});
    // Nothing is drawn from here on: the setters themselves pass the value to the other pies of
    // the chart.
    c->SetCustomXRadius(40);
    c->SetCustomYRadius(30);
    EXPECT_EQ(std::make_pair(other->CustomXRadius(), other->CustomYRadius()), std::make_pair(40, 30))
        << "every pie of the chart takes the fixed radii";
    other->SetCircled(false);
    EXPECT_FALSE(c->Circled()) << "every pie of the chart takes the setting";
    EXPECT_EQ(std::make_pair(c->CustomXRadius(), c->CustomYRadius()), std::make_pair(0, 0))
        << "and drops its fixed radii";
}

TEST(PieSeries, TheChartThreeDViewIsKeptAsideWhileAPieIsShown) {
    PieChart f(true);
    TView3DOptions* view = f.chart.View3DOptions();
    // All four settings differ from those a pie imposes, so neither helper below can pass on the
    // other's values.
    view->SetOrthogonal(true);
    view->SetRotation(345);
    view->SetElevation(340);
    view->SetPerspective(15);
    auto expectOwn = [&](const char* When) {
        EXPECT_TRUE(view->Orthogonal()) << When;
        EXPECT_EQ(view->Rotation(), 345) << When;
        EXPECT_EQ(view->Elevation(), 340) << When;
        EXPECT_EQ(view->Perspective(), 15) << When;
    };
    auto expectPie = [&](const char* When) {
        EXPECT_FALSE(view->Orthogonal()) << When;
        EXPECT_EQ(view->Rotation(), 360) << When;
        EXPECT_EQ(view->Elevation(), 315) << When;
        EXPECT_EQ(view->Perspective(), 0) << When;
    };
    // No drawing is involved: adding, activating, deactivating, removing and freeing the pie each
    // switch the view at once. A new way for a pie to enter or leave a chart has to do the same,
    // or the chart is left with the wrong view.
    TPieSeries* pie = f.Add({1, 2});
    expectPie("added");
    pie->SetActive(false);
    expectOwn("deactivated");
    pie->SetActive(true);
    expectPie("activated");
    // Removing the series does not free it; the same object is added again and then deleted while
    // still in the chart.
    f.chart.RemoveSeries(pie);
    expectOwn("removed");
    f.chart.AddSeries(pie);
    expectPie("added again");
    delete pie;
    expectOwn("freed");
}

namespace {

// Notes, slice by slice in drawing order, whether its side faces were asked for.
class TSideRecordingPie : public TPieSeries {
public:
    using TPieSeries::TPieSeries;
    void DrawPie(Integer ValueIndex) override {
        // Noted before the base class draws, so the flag is the one the caller set for this slice.
        Drawn.push_back({ValueIndex, ExplodedNow});
        TPieSeries::DrawPie(ValueIndex);
    }
    std::vector<std::pair<Integer, bool>> Drawn;
};

} // namespace

TEST(PieSeries, ASemiPieInThreeDShowsTheSidesOfItsEndSlices) {
    using Drawing = std::vector<std::pair<Integer, bool>>;
    struct Case {
        const char* Name;
        Integer AngleSize, Rotation;
        Drawing Expected;
    } cases[] = {
        {"whole pie: in order, no sides", 360, 90, {{0, false}, {1, false}, {2, false}}},
        // Middles at 120, 180 and 240 (taken as 60) degrees: nearest a quarter of the pie first.
        {"semi pie: back to front, the end slices with sides", 180, 90, {{2, true}, {0, true}, {1, false}}},
    };
    for (const Case& c : cases) {
        PieChart f(true);
        auto* pie = new TSideRecordingPie(&f.chart);
        pie->Marks()->SetVisible(false);
        for (TColor colour : {PieRed, PieGreen, PieBlue}) pie->Add(1, "", colour);
        // Three equal values share 180 degrees as 60 each. From a rotation of 90 the slices run
        // from 90 to 150, 150 to 210 and 210 to 270, so slices 0 and 2 have the open ends of the
        // half circle and slice 1 lies between them.
        pie->SetAngleSize(c.AngleSize);
        pie->SetRotationAngle(c.Rotation);
        f.chart.AddSeries(pie);
        f.Render();
        EXPECT_EQ(pie->Drawn, c.Expected) << c.Name;
        // The flag must not stay set after the last slice, or the next drawing would start with
        // it.
        EXPECT_FALSE(pie->ExplodedNow) << c.Name;
        if (c.AngleSize == 180) SaveSurfaceToPNG(f.image.Surface(), SnapshotPath("pie-semi-3d.png"));
    }
}

namespace {

// Keeps where each mark was put.
class TMarkRecordingPie : public TPieSeries {
public:
    using TPieSeries::TPieSeries;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override {
        // The base class goes first, so that the copy holds the position as it stands after
        // drawing. The list grows to the index at hand, which lets marks arrive in any order; a
        // slot whose mark was not drawn keeps a default position.
        TPieSeries::DrawMark(ValueIndex, Text, Position);
        if (ValueIndex >= Integer(Placed.size())) Placed.resize(size_t(ValueIndex) + 1);
        Placed[size_t(ValueIndex)] = *Position;
    }
    std::vector<TSeriesMarkPosition> Placed;
};

} // namespace

TEST(PieSeries, ClicksFindSlicesAndMarksGetLegs) {
    PieChart f;
    TPieSeries* pie = f.Add({1, 1, 2});
    f.Render();
    // The same geometry as PieChart::At, but answering the point itself, for Clicked. This pie's
    // marks are hidden, so only slices can be hit.
    auto at = [&](double Angle, double Fraction) {
        const double a = Angle * Pi / 180;
        return TPoint{pie->CentreX + Integer(std::lround(std::cos(a) * pie->RadiusX * Fraction)),
                      pie->CentreY - Integer(std::lround(std::sin(a) * pie->RadiusY * Fraction))};
    };
    struct Case {
        double Angle, Fraction;
        Integer Expected;
    } cases[] = {{45, 0.5, 0}, {135, 0.9, 1}, {270, 0.3, 2}, {10, 1.2, -1}, {200, 1.1, -1}};
    for (const Case& c : cases) EXPECT_EQ(pie->Clicked(at(c.Angle, c.Fraction)), c.Expected) << c.Angle;
    EXPECT_EQ(pie->Clicked(2, 2), -1);

    PieChart m;
    auto* marked = new TMarkRecordingPie(&m.chart);
    marked->Shadow()->SetVisible(false);
    // Values 1 and 8 give the first slice a ninth of the circle, 40 degrees. Its middle is at 20
    // degrees, so its mark lies to the right and the leg runs from the bend rightwards to the
    // arrow's end.
    marked->Add(1, "A");
    marked->Add(8, "B");
    marked->Marks()->Callout()->SetLength(30);
    marked->PieMarks()->SetLegSize(10);
    m.chart.AddSeries(marked);
    m.Render();
    ASSERT_GE(marked->Placed.size(), 1u);
    // A reference into the recorded list, which the next Render overwrites; the check after that
    // drawing reads the list again.
    const TSeriesMarkPosition& p = marked->Placed[0];
    ASSERT_GT(p.ArrowEnd.X, marked->CentreX) << "the first slice's mark is right of the centre";
    EXPECT_TRUE(p.UsesBendPoint);
    EXPECT_EQ(p.BendPoint.Y, p.ArrowEnd.Y) << "a horizontal leg";
    EXPECT_EQ(p.ArrowEnd.X - p.BendPoint.X, 10);
    EXPECT_EQ(p.BoxTopLeft.X, p.ArrowEnd.X) << "the box starts at the leg's end";
    const TPoint inBox{p.BoxTopLeft.X + p.BoxWidth / 2, p.BoxTopLeft.Y + p.BoxHeight / 2};
    EXPECT_EQ(marked->Clicked(inBox), 0) << "marks are tested first";
    marked->PieMarks()->SetLegSize(0);
    m.Render();
    EXPECT_FALSE(marked->Placed[0].UsesBendPoint);
}

TEST(PieSeries, SubGalleryAndSampleValues) {
    TPieSeries pie(nullptr);
    std::vector<String> captions;
    // Captions may come before the pie's own, so only the end of the list is compared. The size
    // check has to precede it, as stepping back further than the list is long would be undefined.
    pie.CreateSubGallery([&](const String& Caption) { captions.push_back(Caption); });
    const std::vector<String> expected{"Patterns", "Exploded", "Shadow", "Marks", "Semi Pie", "No Border", "Dark Border"};
    ASSERT_GE(captions.size(), expected.size());
    EXPECT_EQ(std::vector<String>(captions.end() - Integer(expected.size()), captions.end()), expected);

    pie.FillSampleValues();
    ASSERT_EQ(pie.Count(), 8);
    const char* labels[] = {"Cars", "Phones", "Tables", "Monitors", "Lamps", "Keyboards", "Bikes", "Chairs"};
    for (Integer i = 0; i < 8; ++i) {
        EXPECT_EQ(pie.XLabel(i), labels[i]);
        EXPECT_GE(pie.YValue(i), 1);
        EXPECT_LE(pie.YValue(i), 1000);
    }
    // The numbers count the pie's captions from 1: 1 is Patterns, 4 Marks, 5 Semi Pie and 7 Dark
    // Border. Reordering the captions means renumbering these calls. Number 4 also replaces the
    // eight sample points by two of its own.
    pie.SetSubGallery(4);
    ASSERT_EQ(pie.Count(), 2);
    EXPECT_EQ(pie.XLabel(0), "A");
    EXPECT_EQ(pie.YValue(0), 30);
    EXPECT_EQ(pie.XLabel(1), "B");
    EXPECT_EQ(pie.YValue(1), 70);
    EXPECT_TRUE(pie.Marks()->Visible());
    pie.SetSubGallery(5);
    EXPECT_EQ(pie.AngleSize(), 180);
    pie.SetSubGallery(7);
    EXPECT_EQ(pie.DarkPen(), 32);
    pie.SetSubGallery(1);
    EXPECT_TRUE(pie.UsePatterns());
    EXPECT_EQ(pie.SliceBrushStyle(7), bsVertical);

    RegisterDiaPieSeries();
    TDiaSeriesType* type = DiaSeriesTypes().Find(ClassOf<TPieSeries>());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(*type->Description, "Pie");
}

TEST(PieSeries, CopyingAndSliceLists) {
    TPieSeries a(nullptr), b(nullptr);
    a.SetAngleSize(180);
    a.SetDarkPen(20);
    // The lists are filled by index before the series has any points; an index beyond the end
    // reads as 0.
    a.SliceExplodes().Put(2, 15);
    a.SliceDepths().Put(0, 50);
    a.OtherSlice()->SetStyle(poBelowValue);
    a.OtherSlice()->SetText("Rest");
    a.PieMarks()->SetLegSize(7);
    a.SetRotationAngle(30);
    a.SetColorEachPoint(false);
    b.Assign(&a);
    EXPECT_EQ(b.AngleSize(), 180);
    EXPECT_EQ(b.DarkPen(), 20);
    EXPECT_EQ(b.SliceExplodes().Get(2), 15);
    EXPECT_EQ(b.SliceExplodes().Get(9), 0) << "beyond the end";
    EXPECT_EQ(b.SliceDepths().Get(0), 50);
    EXPECT_EQ(b.OtherSlice()->Style(), poBelowValue);
    EXPECT_EQ(b.OtherSlice()->Text(), "Rest");
    EXPECT_EQ(b.PieMarks()->LegSize(), 7);
    EXPECT_EQ(b.RotationAngle(), 30);
    // The exception among the copied settings: it was switched off in the source and is still on
    // in the copy.
    EXPECT_TRUE(b.ColorEachPoint());

    for (double v : {1.0, 2.0, 3.0}) b.Add(v);
    // The per-slice lists have to move with the points. The pulls 0, 0, 15 become 15, 0, 0 and the
    // depth 50 goes from index 0 to 2. Deleting point 0 then drops the pull of 15 and shifts the
    // depth down to index 1.
    b.SwapValueIndex(0, 2);
    EXPECT_EQ(b.SliceExplodes().Get(0), 15);
    EXPECT_EQ(b.SliceExplodes().Get(2), 0);
    EXPECT_EQ(b.SliceDepths().Get(2), 50);
    b.Delete(0);
    EXPECT_EQ(b.SliceExplodes().Get(0), 0);
    EXPECT_EQ(b.SliceDepths().Get(1), 50);
    b.ClearLists();
    EXPECT_EQ(b.SliceExplodes().Count(), 0);
}

TEST(PieSeries, SnapshotOfPieKinds) {
    TBitmap sheet;
    sheet.SetSize(1200, 600);
    sheet.Canvas()->Brush()->SetColor(clWhite);
    sheet.Canvas()->FillRect(TRect{0, 0, 1200, 600});
    // Four columns and two rows of 300 pixel squares: index 5 has column 1 and row 1, from (300,
    // 300) to (600, 600).
    auto cell = [&](Integer I) { return TRect{(I % 4) * 300, (I / 4) * 300, (I % 4) * 300 + 300, (I / 4) * 300 + 300}; };
    // The chart lives only for this call, so a series made in Build must not be kept. Build runs
    // after the common settings and can override them, as the last cell does with the legend.
    auto draw = [&](Integer I, bool In3D, const std::function<void(TChart&)>& Build) {
        TChart chart;
        chart.SetWidth(300);
        chart.SetHeight(300);
        chart.SetColor(clWhite);
        chart.SetView3D(In3D);
        chart.Legend()->SetVisible(false);
        Build(chart);
        chart.Draw(sheet.Canvas(), cell(I));
    };
    auto pie = [](TChart& C, std::initializer_list<double> Values) {
        auto* s = new TPieSeries(&C);
        for (double v : Values) s->Add(v);
        C.AddSeries(s);
        return s;
    };
    draw(0, false, [&](TChart& c) { pie(c, {30, 20, 15, 10, 25}); });
    draw(1, true, [&](TChart& c) { pie(c, {30, 20, 15, 10, 25}); });
    draw(2, false, [&](TChart& c) { pie(c, {30, 20, 15, 10, 25})->SetDonutPercent(50); });
    draw(3, true, [&](TChart& c) {
        c.Set3DPercent(40);
        pie(c, {30, 20, 15, 10, 25})->SetExplodeBiggest(25);
    });
    draw(4, true, [&](TChart& c) {
        c.Set3DPercent(40);
        pie(c, {30, 20, 15, 10})->SetAngleSize(180);
    });
    draw(5, false, [&](TChart& c) {
        pie(c, {3, 2, 1})->Marks()->SetVisible(false);
        pie(c, {1, 1, 1, 1})->Marks()->SetVisible(false);
    });
    draw(6, false, [&](TChart& c) {
        // The middle value grows from 2 to 4, so the three pies sharing this cell can be told
        // apart.
        for (Integer i = 0; i < 3; ++i) pie(c, {1, 2.0 + i, 3})->Marks()->SetVisible(false);
    });
    draw(7, false, [&](TChart& c) {
        c.Legend()->SetVisible(true);
        TPieSeries* s = pie(c, {50, 45, 3, 2});
        s->Marks()->SetVisible(false);
        s->OtherSlice()->SetStyle(poBelowPercent);
        s->OtherSlice()->SetValue(10);
        s->OtherSlice()->Legend()->SetVisible(true);
        s->OtherSlice()->Legend()->SetAlignment(laLeft);
    });
    // The sheet is saved for looking at, not compared with a stored picture; the one check after
    // it reads the middle of the first cell.
    SaveSurfaceToPNG(sheet.Surface(), SnapshotPath("pie-kinds.png"));
    EXPECT_NE(PixelColor(sheet, 150, 150), clWhite) << "the first pie is drawn";
}
