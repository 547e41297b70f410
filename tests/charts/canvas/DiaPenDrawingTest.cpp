/*
 * Checks how a chart pen turns into the pen of a canvas, by drawing lines on a small white bitmap
 * and reading the pixels back. The fixture hands the chart pen to DiaSetDiaPen, which sets up the
 * canvas pen, and then finds the pixels that are no longer white. A pen has to be applied before
 * the line is drawn, and the bitmap wiped between cases, or marks of an earlier case would be
 * counted. The last test draws a sheet of pens and saves it as a picture to look at.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Snapshots.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/DiaChartPen.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecPng.h"

namespace {

// A white bitmap whose canvas pen is built from a chart pen.
class PenDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        StartDiaCanvasUnit();
        bitmap.SetSize(40, 20);
        canvas()->Brush()->SetColor(clWhite);
        canvas()->FillRect({0, 0, 40, 20});
    }
    TCanvas* canvas() { return bitmap.Canvas(); }
    // The colour passed here wins over the chart pen's own: a blue pen used with clRed draws red.
    // Later changes to the chart pen need another call, as the tests do after each change.
    void Use(TChartPen& Pen, TColor Color = clBlack) { DiaSetDiaPen(canvas()->Pen(), &Pen, Color, canvas()->Handle()); }
    bool Set(int X, int Y) { return canvas()->Pixels(X, Y) != clWhite; }
    // The columns of row Y that are not white.
    std::vector<int> Marked(int Y) {
        std::vector<int> xs;
        for (int x = 0; x < bitmap.Width(); ++x)
            if (Set(x, Y)) xs.push_back(x);
        return xs;
    }
    int MarkedCount() {
        int n = 0;
        for (int y = 0; y < bitmap.Height(); ++y) n += int(Marked(y).size());
        return n;
    }
    TBitmap bitmap;
};

// The columns a dotted line from 0 to 20 should mark. Column 20 is left out because LineTo does
// not draw its end point; a step of 3 gives 0, 3, 6 up to 18, seven in all.
std::vector<int> Every(int Step) {
    std::vector<int> xs;
    for (int x = 0; x < 20; x += Step) xs.push_back(x);
    return xs;
}

// A space of 2 puts dots 3 apart and 4 puts them 5 apart, but 0 still leaves every other pixel
// free. The count over the whole bitmap shows that no other row is touched, even at width 8.
TEST_F(PenDrawing, SmallDotsAreOnePixelWideWhateverTheWidth) {
    struct Case {
        int Width, Space, Step;
    } cases[] = {{1, 0, 2}, {3, 0, 2}, {8, 0, 2}, {1, 2, 3}, {4, 2, 3}, {1, 4, 5}};
    for (const Case& c : cases) {
        // The framework has already run this once; running it again wipes the line of the case
        // before.
        SetUp();
        TChartPen pen;
        pen.SetWidth(c.Width);
        pen.SetSmallDots(true);
        pen.SetSmallSpace(c.Space);
        Use(pen);
        canvas()->MoveTo(0, 5);
        canvas()->LineTo(20, 5);
        EXPECT_EQ(Marked(5), Every(c.Step)) << c.Width << " " << c.Space;
        EXPECT_EQ(MarkedCount(), int(Every(c.Step).size())) << c.Width << " " << c.Space;
    }
}

// A line of width 3 along row 10 covers rows 9 to 11. Its start at column 10 tells the ends apart:
// a flat end leaves column 9 white, while square and round ones reach past the start.
TEST_F(PenDrawing, WidePensEndAsTheirEndStyleSays) {
    struct Case {
        TPenEndStyle Ends;
        bool BeforeTheStart;
    } cases[] = {{esFlat, false}, {esSquare, true}, {esRound, true}};
    for (const Case& c : cases) {
        SetUp();
        TChartPen pen;
        pen.SetWidth(3);
        pen.SetEndStyle(c.Ends);
        Use(pen, clRed);
        canvas()->MoveTo(10, 10);
        canvas()->LineTo(30, 10);
        for (int y : {9, 10, 11}) EXPECT_EQ(canvas()->Pixels(20, y), clRed) << c.Ends << " row " << y;
        EXPECT_FALSE(Set(20, 8)) << c.Ends;
        EXPECT_FALSE(Set(20, 12)) << c.Ends;
        EXPECT_EQ(Set(9, 10), c.BeforeTheStart) << c.Ends;
    }
}

TEST_F(PenDrawing, ThinPensTakeTheColourAndWideOnesTheMixMode) {
    TChartPen pen;
    pen.SetStyle(psDot);
    pen.SetColor(clBlue);
    Use(pen, clRed);
    EXPECT_EQ(canvas()->Pen()->Color(), clRed);
    EXPECT_EQ(canvas()->Pen()->Style(), psDot);
    EXPECT_EQ(canvas()->Pen()->Width(), 1);

    // The switch is global, so it is put back below. The check in between is an EXPECT, which lets
    // the test run on to that line even when it fails.
    DiaCheckPenWidth = true;   // styled one-pixel pens then draw with width 0
    Use(pen, clRed);
    EXPECT_EQ(canvas()->Pen()->Width(), 0);
    DiaCheckPenWidth = false;

    pen.SetWidth(2);
    pen.SetMode(pmXor);
    Use(pen, clRed);
    EXPECT_EQ(GetROP2(canvas()->Handle()), R2_XORPEN);
    EXPECT_EQ(canvas()->Pen()->Width(), 2);
}

TEST_F(PenDrawing, SheetOfPensForAPerson) {
    bitmap.SetSize(360, 250);
    canvas()->Brush()->SetColor(clWhite);
    canvas()->FillRect({0, 0, 360, 250});
    int y = 15;
    // Widths 1 to 3 in the three end styles, each as a bent line to show the joins.
    for (TPenEndStyle ends : {esRound, esSquare, esFlat}) {
        for (int width = 1; width <= 3; ++width) {
            TChartPen pen;
            pen.SetWidth(width * (width == 3 ? 3 : 1));   // the widest is 9 to show the ends
            pen.SetEndStyle(ends);
            Use(pen, clNavy);
            // The columns start at 20, 130 and 240, and a bent line is 80 wide, which leaves 30
            // for the wide ends.
            const int x = 20 + (width - 1) * 110;
            const TPoint bent[] = {{x, y + 12}, {x + 40, y}, {x + 80, y + 12}};
            canvas()->Polyline(bent, 3);
        }
        y += 30;
    }
    // The dash styles, one and two pixels wide.
    for (TPenStyle style : {psSolid, psDash, psDot, psDashDot, psDashDotDot}) {
        for (int width = 1; width <= 2; ++width) {
            TChartPen pen;
            pen.SetStyle(style);
            pen.SetWidth(width);
            Use(pen, clMaroon);
            canvas()->MoveTo(20 + (width - 1) * 170, y);
            canvas()->LineTo(170 + (width - 1) * 170, y);
        }
        y += 12;
    }
    // Small dots, every other pixel and three apart.
    for (int space : {0, 2}) {
        TChartPen pen;
        pen.SetSmallDots(true);
        pen.SetSmallSpace(space);
        pen.SetWidth(4);
        Use(pen, clGreen);
        canvas()->MoveTo(20, y);
        canvas()->LineTo(340, y);
        y += 12;
    }
    SaveSurfaceToPNG(bitmap.Surface(), SnapshotPath("chart-pens.png"));
    // The end styles bring y from 15 to 105 and the dashes to 165. Two dotted rows later it is
    // 189, so y - 24 is the first dotted row, and column 20 holds its first dot.
    EXPECT_EQ(canvas()->Pixels(20, y - 24), clGreen);
}

}  // namespace
