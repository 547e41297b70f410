// The series pointer: sizes, margins, the canvas it prepares and the pixels of its
// shapes; and a sheet of every shape in 2-D and 3-D for a person to look at.
#include <gtest/gtest.h>

#include "charts/DiaPointer.h"
#include "charts/canvas/DiaView3DOptions.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "tests/charts/FakeSeries.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// A pointer with a red brush and a black pen, as the pixel checks draw it.
struct TRedPointer {
    TRedPointer() {
        pointer.SetColor(clRed);
        pointer.Pen()->SetColor(clBlack);
    }
    // PrepareCanvas has to come first, as it puts the pointer's pen and brush on the canvas. The
    // shape is centred on (20, 20) and reaches 4 pixels each way, so its edges lie at 16 and 24.
    // Nothing is wiped beforehand: a second call paints over the first.
    void Draw(TSeriesPointerStyle Style, TColor Colour = clRed) {
        pointer.PrepareCanvas(&painted.canvas, Colour);
        pointer.DrawPointer(&painted.canvas, false, 20, 20, 4, 4, Colour, Style);
    }
    TSeriesPointer pointer{nullptr};
    TPaintedCanvas<> painted{40, 40};
};

} // namespace

TEST(SeriesPointer, SizesMustBePositive) {
    TSeriesPointer pointer(nullptr);
    for (Integer size : {0, -3}) {
        // Caught by hand, not with EXPECT_THROW, because the message is checked too.
        try {
            pointer.SetHorizSize(size);
            FAIL() << "no error for " << size;
        } catch (const ChartException& e) {
            EXPECT_EQ(e.Message(), "Pointer size must be greater than zero");
        }
        EXPECT_THROW(pointer.SetVertSize(size), ChartException);
    }
    // The refused sizes left the default of 4 in place, so the check comes before the value is
    // changed.
    EXPECT_EQ(pointer.HorizSize(), 4);
    EXPECT_EQ(pointer.VertSize(), 4);
    pointer.SetHorizSize(6);
    // GetSize follows the horizontal size: the vertical one is still 4 here.
    EXPECT_EQ(pointer.GetSize(), 6);
}

TEST(SeriesPointer, VisiblePointersWidenTheSeriesMargins) {
    const struct {
        bool Visible, Inflate;
        Integer Before, After;
    } cases[] = {
        {false, true, 0, 0}, {true, false, 0, 0}, {true, true, 0, 5}, {true, true, 2, 5}, {true, true, 9, 9},
    };
    for (const auto& c : cases) {
        TSeriesPointer pointer(nullptr);
        pointer.SetVisible(c.Visible);
        pointer.SetInflateMargins(c.Inflate);
        // The margins go in holding what was asked for so far, and the pointer may only raise
        // them. It needs 5, its size of 4 plus 1, so 0 and 2 become 5 while 9 stays: the larger
        // value is taken, not the sum.
        Integer l = c.Before, r = c.Before, t = c.Before, b = c.Before;
        pointer.CalcHorizMargins(l, r);
        pointer.CalcVerticalMargins(t, b);
        EXPECT_EQ(l, c.After);
        EXPECT_EQ(r, c.After);
        EXPECT_EQ(t, c.After);
        EXPECT_EQ(b, c.After);
    }
}

TEST(SeriesPointer, PixelsOfTheShapesIn2D) {
    const struct {
        TSeriesPointerStyle Style;
        TPoint At;
        COLORREF Expected;
    } cases[] = {
        {psRectangle, {20, 20}, RGB(255, 0, 0)},   {psRectangle, {16, 20}, 0},
        {psRectangle, {24, 20}, 0},                {psRectangle, {25, 20}, RGB(255, 255, 255)},
        {psCircle, {16, 16}, RGB(255, 255, 255)},  {psCircle, {20, 20}, RGB(255, 0, 0)},
        {psCross, {16, 20}, 0},                    {psCross, {24, 20}, 0},
        {psCross, {20, 16}, 0},                    {psCross, {20, 24}, 0},
        {psCross, {18, 18}, RGB(255, 255, 255)},   {psDiamond, {20, 20}, RGB(255, 0, 0)},
        {psDiamond, {17, 17}, RGB(255, 255, 255)}, {psTriangle, {20, 22}, RGB(255, 0, 0)},
        {psTriangle, {17, 17}, RGB(255, 255, 255)}, {psDownTriangle, {17, 23}, RGB(255, 255, 255)},
        {psSmallDot, {20, 20}, RGB(255, 0, 0)},    {psSmallDot, {21, 20}, RGB(255, 255, 255)},
        {psSmallDot, {20, 19}, RGB(255, 255, 255)}, {psSmallDot, {19, 21}, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, or the pixels of an earlier shape could stand in for those
        // of the next.
        TRedPointer red;
        red.Draw(c.Style);
        // Expected 0 is the black pen. The rectangle's outline sits at 16 and 24, and 25 is
        // already white. The cross has lines but no filling, so (18, 18) stays white, and the
        // small dot covers (20, 20) but none of the neighbours tested.
        EXPECT_EQ(red.painted.At(c.At.X, c.At.Y), c.Expected) << "style " << c.Style << " at " << c.At.X << ","
                                                               << c.At.Y;
    }
}

TEST(SeriesPointer, NothingDrawsNoShadowOrGradient) {
    TRedPointer red;
    red.pointer.Shadow()->SetVisible(true);
    red.pointer.Shadow()->SetSmooth(false);
    red.pointer.Gradient()->SetVisible(true);
    // The empty style has to be drawn first: both draws share one canvas, and a rectangle painted
    // earlier would leave pixels behind.
    red.Draw(psNothing);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_TRUE(red.painted.White(x, y)) << x << "," << y;

    red.Draw(psRectangle);
    // The rectangle ends at 24, so colour at (26, 26) can only come from the shadow. This proves
    // that the shadow settings work and that the blank canvas above was due to the style.
    EXPECT_FALSE(red.painted.White(26, 26)) << "the shadow of a rectangle shows";
}

TEST(SeriesPointer, DefaultPenColourOutlinesInThePointColour) {
    TRedPointer red;
    red.pointer.Pen()->SetColor(clDefault);
    // The point colour differs from the brush's red, so the two pixels below tell which of them
    // the outline and the filling each took.
    red.Draw(psRectangle, clBlue);
    EXPECT_EQ(red.painted.At(16, 20), RGB(0, 0, 255));
    EXPECT_EQ(red.painted.At(20, 20), RGB(255, 0, 0)) << "the brush keeps its own colour";

    TRedPointer hidden;
    hidden.pointer.Pen()->SetVisible(false);
    hidden.pointer.Brush()->SetColor(clDefault);
    hidden.Draw(psRectangle, clGreen);
    // With the pen hidden the filling itself reaches the edge at 16, where the outline would
    // otherwise be.
    EXPECT_EQ(hidden.painted.At(16, 20), RGB(0, 128, 0)) << "no outline; a default brush takes the point colour";
}

TEST(SeriesPointer, CalloutAndMarksCalloutDefaults) {
    TCallout callout(nullptr);
    EXPECT_FALSE(callout.Draw3D());
    EXPECT_TRUE(callout.Visible());
    EXPECT_EQ(callout.GetColor(), clBlack);
    EXPECT_EQ(callout.ArrowHead(), ahNone);
    EXPECT_EQ(callout.ArrowHeadSize(), 8);
    // The marks' callout changes what a plain callout starts with: it is hidden, and its arrow is
    // white.
    TMarksCallout marks(nullptr);
    EXPECT_FALSE(marks.Visible());
    EXPECT_EQ(marks.Arrow()->Color(), clWhite);
    EXPECT_EQ(marks.Length(), 8);
    TSeriesMarksSymbol symbol(nullptr);
    EXPECT_FALSE(symbol.Visible());
    EXPECT_EQ(symbol.ShadowSize(), 1);
    symbol.SetVisible(true);
    EXPECT_TRUE(symbol.ShouldDraw());
}

TEST(SeriesPointer, SnapshotOfEveryStyle) {
    // Row 1 in 2-D; row 2 in 3-D with shadows; row 3 in 3-D with gradients.
    const int W = 13 * 36 + 20, H = 170;
    TPaintedCanvas<> painted(W, H);
    TView3DOptions options(nullptr);
    options.SetOrthogonal(true);
    options.SetPerspective(0);
    // The window comes before the projection, since Projection works on the canvas that InitWindow
    // has set up with the view options.
    painted.canvas.InitWindow(painted.Target.Canvas(), &options, clWhite, true, {0, 0, W, H});
    painted.canvas.Projection(100, {0, 0, W, H}, {0, 0, W, H});
    painted.Fill(clWhite);
    TFakeSeries series;
    series.Depth = 8;
    // Indexed by the style's number, so the list needs an entry for each style up to psHexagon. A
    // style added there needs a colour here and one more 36-pixel column in W.
    const TColor colours[] = {clRed, clGreen, clBlue, clTeal, clPurple, clOlive, clNavy,
                              clMaroon, clFuchsia, clBlack, clLime, clAqua, clYellow};
    for (int row = 0; row < 3; ++row)
        for (int s = 0; s <= psHexagon; ++s) {
            // A new pointer for each cell keeps the shadow of row 1 and the gradient of row 2 from
            // carrying over.
            TSeriesPointer pointer(&series);
            pointer.SetColor(colours[s]);
            pointer.ChangeHorizSize(10);
            pointer.ChangeVertSize(10);
            if (row == 1) {
                pointer.Shadow()->SetVisible(true);
                pointer.Shadow()->SetColor(clGray);
            }
            if (row == 2) {
                pointer.Gradient()->SetVisible(true);
                pointer.Gradient()->SetStartColor(clWhite);
            }
            pointer.PrepareCanvas(&painted.canvas, colours[s]);
            // Only the first row is drawn flat. The centres stand 36 pixels apart across and 55
            // down, at heights 30, 85 and 140, so with a size of 10 the last row ends at about 150
            // of the 170 available.
            pointer.DrawPointer(&painted.canvas, row > 0, 24 + s * 36, 30 + row * 55, 10, 10, colours[s],
                                TSeriesPointerStyle(s));
        }
    SaveSurfaceToPNG(painted.Painted().Surface(), SnapshotPath("chart-pointers.png"));
    EXPECT_EQ(painted.At(24, 30), RGB(255, 0, 0));
}

TEST(SeriesPointer, DefaultsStreamOnlyTheStyleAndWhetherItShows) {
    TSeriesPointer pointer(nullptr);
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(&pointer);
    // The size is passed because the stream is binary and may hold zero bytes, at which a plain C
    // string would end. Property names appear in it as readable text, so finding the name shows
    // that the property was written.
    const std::string raw(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    EXPECT_NE(raw.find("Style"), std::string::npos) << "the style is always stored";
    // A new pointer shows or not by its series' type: a line's shown pointer must be kept.
    EXPECT_NE(raw.find("Visible"), std::string::npos) << "the visibility is always stored";
    // These still have their default values and are therefore left out.
    for (const char* name : {"Shadow", "HorizSize", "Draw3D"})
        EXPECT_EQ(raw.find(name), std::string::npos) << name;
}

TEST(SeriesPointer, RectangleIn3DIsACubeOnlyWithDraw3D) {
    // Orthogonal at 45 degrees: depth 10 shows 10 pixels right of and above the front.
    for (bool draw3D : {true, false}) {
        // Each pass gets its own canvas, so the cube of the first cannot colour the pixel that
        // must stay white in the second.
        TPaintedCanvas<> painted(60, 60);
        TView3DOptions options(nullptr);
        options.SetOrthogonal(true);
        options.SetPerspective(0);
        painted.canvas.InitWindow(painted.Target.Canvas(), &options, clWhite, true, {0, 0, 60, 60});
        painted.canvas.Projection(100, {0, 0, 60, 60}, {0, 0, 60, 60});
        painted.Fill(clWhite);
        TFakeSeries series;
        TSeriesPointer pointer(&series);
        pointer.SetColor(clRed);
        pointer.Change3D(draw3D);
        pointer.PrepareCanvas(&painted.canvas, clRed);
        // The 3-D argument is true in both passes, so the pointer's own Draw3D setting alone
        // decides between cube and flat rectangle.
        pointer.DrawPointer(&painted.canvas, true, 30, 30, 4, 4, clRed, psRectangle);
        EXPECT_NE(painted.At(30, 30), RGB(255, 255, 255)) << draw3D;
        // The front face covers 26 to 34 both ways. (37, 23) lies 3 pixels beyond its right and
        // top edges, inside the 10 pixels by which the cube's back is shifted.
        EXPECT_EQ(painted.White(37, 23), !draw3D) << "the cube's top-right reaches back";
    }
}
