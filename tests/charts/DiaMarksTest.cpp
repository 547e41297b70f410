// Marks: margins, defaults, positions the user moves, hit testing, widths, the "Items"
// stream, and a drawn mark box for a person to look at.
#include <gtest/gtest.h>

#include <functional>

#include "charts/DiaMarks.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/FakeSeries.h"
#include "tests/charts/canvas/DiaPanelFixtures.h"
#include "tests/support/Snapshots.h"

namespace {

// A white 2-D chart panel whose content is Paint, drawn into Target.
void DrawMarksPanel(TTestPanel& Panel, TBitmap& Target, int W, int H, const std::function<void()>& Paint) {
    Panel.SetBounds(0, 0, W, H);
    Panel.SetView3D(false);
    Panel.SetColor(clWhite);
    Panel.SetBevelOuter(bvNone);
    // The lambda holds Paint by reference and stays in Panel.Content after this function returns,
    // so the panel must not be drawn again once the caller's Paint is gone. Call this function
    // again to draw it anew.
    Panel.Content = [&](TTestPanel* p, const TRect& R) {
        // The background goes first, otherwise it would cover what Paint draws.
        p->PanelPaint(R);
        Paint();
    };
    // The bitmap needs its size before its canvas is drawn on.
    Target.SetSize(W, H);
    Panel.Draw(Target.Canvas(), {0, 0, W, H});
}

// Sets just the size; the tests fill in the corner and arrow points they depend on, and the rest
// keeps its defaults.
TSeriesMarkPosition Box(Integer Width, Integer Height) {
    TSeriesMarkPosition p;
    p.BoxWidth = Width;
    p.BoxHeight = Height;
    return p;
}

} // namespace

TEST(Margins, CalculateInEachUnit) {
    const struct {
        TMarginUnits Units;
        Integer Left, Top;
        Integer Width, Height, FontHeight;
        TRect Expected;
    } cases[] = {
        {maPercentFont, 20, 5, 0, 0, 13, {5, 1, 3, 1}},      // 20 x 0.02 x 13 = 5.2
        {maPercentFont, 25, 5, 0, 0, 10, {5, 1, 2, 1}},      // 5.0 exactly; right 10 -> 2
        {maPercentSize, 10, 50, 41, 20, 13, {4, 10, 4, 1}},  // 4.1, 10, 4.1 and 5% of 20
        {maPixels, 7, 3, 0, 0, 13, {7, 3, 10, 5}},
    };
    for (const auto& c : cases) {
        TMargins margins;
        margins.SetUnits(c.Units);
        margins.SetLeft(c.Left);
        margins.SetTop(c.Top);
        // Right and bottom are never set, so they show the defaults 10 and 5, plainly visible in
        // the pixel row. In the first row they give 10 x 0.02 x 13 = 2.6, rounded to 3, and 5 x
        // 0.02 x 13 = 1.3, rounded to 1.
        margins.Calculate(c.Width, c.Height, c.FontHeight);
        EXPECT_EQ(margins.Size(), c.Expected) << c.Units;
        // The horizontal size is left plus right, for example 5 + 3 = 8 in the first row.
        EXPECT_EQ(margins.HorizSize(), c.Expected.Left + c.Expected.Right);
    }
}

TEST(SeriesMarks, DefaultsAndDrawEvery) {
    TFakeSeries series;
    TSeriesMarks marks(&series);
    EXPECT_EQ(marks.Style(), smsLabel);
    EXPECT_EQ(marks.DrawEvery(), 1);
    EXPECT_EQ(marks.Color(), TColor(0x80000018));
    EXPECT_FALSE(marks.Visible());
    // The marks give their margins 20 on both sides, whereas the right margin of a plain TMargins
    // is 10, as the margins test shows.
    EXPECT_EQ(marks.Margins()->Left(), 20);
    EXPECT_EQ(marks.Margins()->Right(), 20);
    EXPECT_EQ(marks.Margins()->Top(), 5);
    EXPECT_EQ(marks.ShadowColor(), TColor(0x808080));
    EXPECT_EQ(marks.ShadowSize(), 3);
    EXPECT_EQ(marks.TextAlign(), taCenter);
    EXPECT_FALSE(marks.Callout()->Visible());
    EXPECT_EQ(marks.Arrow()->Color(), clWhite);
    EXPECT_EQ(marks.ArrowLength(), 8);
    EXPECT_EQ(marks.Gradient()->Direction(), gdRightLeft);
    EXPECT_EQ(marks.Gradient()->StartColor(), clSilver);
    EXPECT_EQ(marks.Gradient()->EndColor(), clWhite);

    marks.SetDrawEvery(1);
    marks.SetStyle(smsLabel);
    EXPECT_EQ(series.Repaints, 0) << "the current value repaints nothing";
    marks.SetDrawEvery(0);
    EXPECT_EQ(marks.DrawEvery(), 1) << "never a divisor of 0";
    marks.SetDrawEvery(-4);
    EXPECT_EQ(marks.DrawEvery(), 1);
    marks.SetDrawEvery(3);
    marks.SetStyle(smsValue);
    // The two repaints come from the step to 3 and the new style. The calls with 0 and -4 were
    // held at 1, the value already in place, and so added none.
    EXPECT_EQ(series.Repaints, 2);
}

TEST(SeriesMarks, MovingAndLiftingBoxes) {
    TSeriesMarks marks(nullptr);
    TSeriesMarkPosition p = Box(41, 20);
    // MoveTo centres the box over the point and sets it down on it. X is 100 - 41 / 2 = 80 in
    // whole numbers and Y is 50 - 20 + 1 = 31, so the box's last row is 50. Both arrow ends start
    // out at the point itself.
    marks.Positions().MoveTo(&p, 100, 50);
    EXPECT_EQ(p.BoxTopLeft, (TPoint{80, 31}));
    EXPECT_EQ(p.ArrowStart, (TPoint{100, 50}));
    EXPECT_EQ(p.ArrowEnd, (TPoint{100, 50}));

    marks.Callout()->SetDistance(2);
    // Lifts the box by arrow length plus distance, 8 + 2 = 10: its top goes from 31 to 21 and the
    // arrow's end from 50 to 40. The arrow's start rises by the distance alone, from 50 to 48,
    // which leaves the gap at the point.
    marks.ApplyArrowLength(&p);
    EXPECT_EQ(p.BoxTopLeft, (TPoint{80, 21}));
    EXPECT_EQ(p.ArrowEnd, (TPoint{100, 40}));
    EXPECT_EQ(p.ArrowStart, (TPoint{100, 48}));

    // With a symbol its square moves along, keeping its size.
    marks.Symbol()->ShapeBounds = {0, 0, 8, 6};
    // The box's corner lands at (10 - 20, 30 - 20 + 1) = (-10, 11). The symbol sits 2 pixels
    // inside it, at (-8, 13), and stays 8 wide and 6 high.
    marks.Positions().MoveTo(&p, 10, 30);
    EXPECT_EQ(marks.Symbol()->ShapeBounds, (TRect{-8, 13, 0, 19}));
}

TEST(SeriesMarks, UserPlacedPositionsStayUntilReset) {
    TFakeSeries series;
    TSeriesMarks marks(&series);
    TSeriesMarkPosition computed = Box(30, 10);
    computed.ArrowStart = {5, 5};
    // Storing at index 2 of an empty list leaves the entries before it null. Get also gives null
    // past the end, so callers have to check its result.
    marks.UsePosition(2, computed);
    ASSERT_NE(marks.Positions().Get(2), nullptr);
    EXPECT_EQ(marks.Positions().Get(0), nullptr);
    EXPECT_EQ(marks.Positions().Get(9), nullptr);
    // A position that was merely computed and stored does not count as placed by the user.
    EXPECT_FALSE(marks.Positions().ExistCustom());

    TSeriesMarkPosition dragged = Box(30, 10);
    dragged.BoxTopLeft = {70, 80};
    dragged.ArrowStart = {1, 1};
    // Pins the arrow's start apart from the box: the box keeps the user's place while the start
    // goes on following the computed point.
    dragged.ArrowFixed = true;
    marks.Positions().Put(2, &dragged);
    EXPECT_TRUE(marks.Positions().ExistCustom());

    TSeriesMarkPosition again = Box(30, 10);
    again.BoxTopLeft = {0, 0};
    again.ArrowStart = {6, 6};
    // UsePosition works both ways: it takes the computed position and, where the user has placed
    // the mark, rewrites its argument. That is why the checks below read "again" and not the list.
    marks.UsePosition(2, again);
    EXPECT_EQ(again.BoxTopLeft, (TPoint{70, 80})) << "the user's place wins";
    EXPECT_EQ(again.ArrowStart, (TPoint{6, 6})) << "a fixed arrow keeps its computed start";

    marks.ResetPositions();
    EXPECT_FALSE(marks.Positions().ExistCustom());
    EXPECT_EQ(series.Repaints, 1);
    TSeriesMarkPosition computedAgain = Box(30, 10);
    computedAgain.BoxTopLeft = {1, 2};
    // After the reset the data flows the other way: the computed corner is left as it is and
    // replaces the one stored at index 2.
    marks.UsePosition(2, computedAgain);
    EXPECT_EQ(computedAgain.BoxTopLeft, (TPoint{1, 2}));
    EXPECT_EQ(marks.Positions().Get(2)->BoxTopLeft, (TPoint{1, 2})) << "the stored one follows again";
}

TEST(SeriesMarks, ClickedFindsOnlyDrawnMarks) {
    TSeriesMarks marks(nullptr);
    for (Integer t = 0; t < 4; ++t) {
        TSeriesMarkPosition p = Box(20, 10);
        // Box t covers X from t * 10 to t * 10 + 20, so X = 35 lies in boxes 2 and 3, and X = 15
        // in boxes 0 and 1.
        p.BoxTopLeft = {t * 10, 0};   // overlapping boxes, later ones on top
        marks.UsePosition(t, p);
    }
    const struct {
        Integer DrawEvery, X, Y, Angle, Expected;
    } cases[] = {
        {1, 35, 5, 0, 3}, {2, 35, 5, 0, 2}, {3, 35, 5, 0, 3}, {3, 15, 5, 0, 0}, {2, 5, 5, 0, 0}, {1, 60, 5, 0, -1},
        {1, 35, 5, 360, 3}, {1, 22, 12, 0, -1}, {1, 22, 12, 90, 1},   // turned upright about its centre
    };
    for (const auto& c : cases) {
        // Marks whose index is no multiple of DrawEvery are not drawn and must not catch the
        // click. At X = 35 with every second mark, box 3 is passed over and 2 is found; with every
        // third, 3 is drawn and wins again.
        marks.SetDrawEvery(c.DrawEvery);
        // At 90 degrees box 1, centred on (20, 5), covers X 15 to 25 and Y -5 to 15. It therefore
        // holds (22, 12), a point below all the boxes while they lie flat. An angle of 360 behaves
        // like 0.
        marks.SetAngle(c.Angle);
        EXPECT_EQ(marks.Clicked(c.X, c.Y), c.Expected) << "every " << c.DrawEvery << " at " << c.X;
    }
}

TEST(SeriesMarks, TextWidthIsTheWidestLine) {
    TTestPanel panel(nullptr);
    TFakeSeries series(&panel);
    TSeriesMarks marks(&series);
    const String sep(1, DiaLineSeparator);
    // The widest line stands in the middle, so measuring the first or last line, or the whole text
    // as one, would give a different width.
    series.MarkTexts[0] = "ab" + sep + "a much longer line" + sep + "mid line";
    series.MarkTexts[1] = "";
    TBitmap target;
    // The widths are compared while the panel paints, so marks and expectation measure on the same
    // canvas in use.
    DrawMarksPanel(panel, target, 50, 50, [&] {
        TCanvas3D* canvas = panel.Canvas();
        EXPECT_EQ(marks.TextWidth(0), canvas->TextWidth(String("a much longer line")));
        EXPECT_GT(marks.TextWidth(0), canvas->TextWidth(String("mid line")));
        EXPECT_EQ(marks.TextWidth(1), 0);
    });
}

TEST(SeriesMarks, AntiOverlapMovesTheBoxOffEarlierOnes) {
    TSeriesMarks marks(nullptr);
    // Frame and shadow are taken away so that the expected moves follow from the box edges alone.
    marks.Frame()->SetVisible(false);
    marks.Shadow()->SetSize(0);
    TSeriesMarkPosition first = Box(20, 10);
    first.BoxTopLeft = {0, 20};
    marks.UsePosition(0, first);

    TSeriesMarkPosition above = Box(20, 10);
    above.BoxTopLeft = {5, 15};
    above.UsesBendPoint = true;
    above.BendPoint = {0, 18};
    // The box ends at 15 + 10 = 25 while the stored one starts at 20, so it goes up by 5, from 15
    // to 10. The bend point goes with it, from 18 to 13, or the callout line would lose its shape.
    marks.AntiOverlap(0, 1, &above);
    EXPECT_EQ(above.BoxTopLeft.Y, 10) << "up by its bottom less the other's top";
    EXPECT_EQ(above.BendPoint.Y, 13);

    TSeriesMarkPosition below = Box(20, 10);
    below.BoxTopLeft = {5, 25};
    // This box starts at 25, lower than the other's top, so it gives way downwards: the other ends
    // at 20 + 10 = 30, a move of 5.
    marks.AntiOverlap(0, 1, &below);
    EXPECT_EQ(below.BoxTopLeft.Y, 30) << "down by the other's bottom less its top";
}

TEST(SeriesMarks, ItemsStreamRoundTripAndSurviveTheLoadingClear) {
    TSeriesMarks marks(nullptr);
    marks.GetItem(0)->SetColor(clRed);
    marks.GetItem(0)->Text()->Add("first");
    // GetItem makes the entry it is asked for. Going straight to 2 leaves index 1 empty, the gap
    // the stream has to carry; Find, used below, gives null there and creates nothing.
    marks.GetItem(2)->SetTransparent(true);
    marks.GetItem(2)->SetShapeStyle(fosEllipse);
    ASSERT_EQ(marks.Items().Count(), 3);

    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(&marks);
    // Closes the property list. The reading loop stops at this mark, so without it EndOfList would
    // not end the loop after the last property.
    writer.WriteListEnd();
    stream.SetPosition(0);
    TSeriesMarks loaded(nullptr);
    TReader reader(&stream);
    while (!reader.EndOfList()) reader.ReadProperty(&loaded);

    ASSERT_EQ(loaded.Items().Count(), 3);
    EXPECT_EQ(loaded.Items().Find(0)->Color(), clRed);
    EXPECT_EQ(loaded.Items().Find(0)->Text()->Text(), marks.Items().Find(0)->Text()->Text());
    EXPECT_EQ(loaded.Items().Find(1), nullptr) << "an empty entry stays empty";
    EXPECT_TRUE(loaded.Items().Find(2)->Transparent());
    EXPECT_EQ(loaded.Items().Find(2)->ShapeStyle(), fosEllipse);
    // No colour was set on this item, so the default must come through the stream as well.
    EXPECT_EQ(loaded.Items().Find(2)->Color(), clInfoBk);

    loaded.Clear();
    EXPECT_EQ(loaded.Items().Count(), 3) << "just loaded: the series' clear keeps them";
    // These marks were never loaded, so their clear does empty the items, unlike the one on the
    // loaded marks above.
    marks.Clear();
    EXPECT_EQ(marks.Items().Count(), 0);
    EXPECT_EQ(marks.MarkItem(0), &marks) << "no item: the marks themselves";

    // The count is four little-endian bytes ahead of the lists.
    TMemoryStream bytes;
    TSeriesMarks two(nullptr);
    // Asking for index 1 gives a count of 2, with entry 0 left empty.
    two.GetItem(1);
    TWriter w2(&bytes);
    w2.WriteProperties(&two);
    const std::string raw(static_cast<const char*>(bytes.Memory()), size_t(bytes.Size()));
    const auto at = raw.find("Items");
    ASSERT_NE(at, std::string::npos);
    // The length 8 has to be passed: built from the bare literal, the string would end at its
    // first zero byte. Searching from "Items" keeps equal bytes earlier in the stream from
    // matching.
    EXPECT_NE(raw.find(std::string("\x02\x00\x00\x00\x01\x00\x01\x00", 8), at), std::string::npos);
}

TEST(SeriesMarks, ItemsCountTheStreamCannotBackFailsWithoutMakingThem) {
    TSeriesMarks one(nullptr);
    one.GetItem(0);
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(&one);
    writer.WriteListEnd();
    std::string raw(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    const auto count = raw.find(std::string("\x01\x00\x00\x00\x01\x00", 6), raw.find("Items"));
    ASSERT_NE(count, std::string::npos);
    // Four bytes replace four, so whatever follows the count stays in place. The new count,
    // 2147483647, is the largest signed 32-bit number: still positive, so a check for negative
    // counts would let it through.
    raw.replace(count, 4, std::string("\xFF\xFF\xFF\x7F", 4));   // two thousand million items
    TMemoryStream damaged;
    damaged.WriteBuffer(raw.data(), Int64(raw.size()));
    damaged.SetPosition(0);

    TSeriesMarks loaded(nullptr);
    TReader reader(&damaged);
    // The count must be held against what the stream can still supply before items are made;
    // otherwise the read would try to create them all before it failed.
    EXPECT_THROW(
        while (!reader.EndOfList()) reader.ReadProperty(&loaded), EReadError);
    EXPECT_EQ(loaded.Items().Count(), 0);
}

TEST(SeriesMarks, SnapshotOfAMarkWithCalloutSymbolAndThreeLines) {
    TTestPanel panel(nullptr);
    TFakeSeries series(&panel);
    TSeriesMarks marks(&series);
    marks.SetParent(&panel);
    marks.SetVisible(true);
    marks.Callout()->SetVisible(true);
    marks.Callout()->Arrow()->SetColor(clBlack);
    marks.Callout()->SetStyle(psCircle);
    marks.Callout()->SetColor(clBlue);
    marks.Symbol()->SetVisible(true);
    marks.Frame()->SetColor(clBlack);
    const String sep(1, DiaLineSeparator);
    const String text = "23.5 %" + sep + "Датчик 7" + sep + "12:30";
    TSeriesMarkPosition position;
    TBitmap target;
    DrawMarksPanel(panel, target, 220, 160, [&] {
        TCanvas3D* canvas = panel.Canvas();
        canvas->AssignFont(marks.Font());
        const Integer fh = canvas->FontHeight();
        // The order counts here: the font must be on the canvas before its height is read, and the
        // margins need that height before HorizSize and VertSize can be added to the box.
        marks.Margins()->Calculate(0, 0, fh);
        position.BoxWidth = canvas->TextWidth(String("Датчик 7")) + marks.Margins()->HorizSize() + fh + 6;
        position.BoxHeight = 3 * fh + marks.Margins()->VertSize();
        marks.Positions().MoveTo(&position, 110, 120);
        marks.ApplyArrowLength(&position);
        // Set after ApplyArrowLength, which would otherwise move it. The pointer now sits at (110,
        // 135), 15 below the anchor at 120, and the pixel check at the end reads that very spot.
        position.ArrowStart = {110, 135};
        marks.InternalDraw(0, clRed, text, position);
    });
    SaveSurfaceToPNG(target.Surface(), SnapshotPath("chart-mark.png"));
    EXPECT_EQ(PixelToColorRef(target.Surface().At(110, 135)), RGB(0, 0, 255)) << "the callout's pointer at the point";
}
