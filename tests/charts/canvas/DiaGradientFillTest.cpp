/*
 * Paints gradients through GradientFill on a canvas that starts out white, then reads the pixels
 * back to see where the start and end colours land, which pixels stay white and how many steps the
 * ramp takes. Red to blue is the usual pair: it has no green, whereas white has 255, so green
 * alone tells a painted pixel from bare paper. Expected values come from small tables, from a
 * plain loop that draws the rings again, or from a second painting of the same picture. One test
 * changes the global brush and pen setters and has to put them back, since later tests share them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "charts/canvas/DiaGradient.h"
#include "platform/gfx/CodecPng.h"
#include "tests/charts/canvas/PaintedCanvas.h"
#include "tests/support/Snapshots.h"

namespace {

// clRed and clBlue in the form in which pixels are read back, for comparing with At().
constexpr COLORREF RedRGB = RGB(255, 0, 0), BlueRGB = RGB(0, 0, 255);

// Rectangles are half open, so the bottom row of a 300-row box is 299. The second fill goes over
// the first on the same canvas and has to replace it entirely for both ends to swap.
TEST(GradientFill, TopBottomPaints256BandsFromTheStartColourAtTheBottom) {
    TPaintedCanvas<> p(20, 300);
    p.canvas.GradientFill({0, 0, 20, 300}, clRed, clBlue, gdTopBottom, 50, 0, 0);
    EXPECT_EQ(p.At(10, 299), RedRGB);
    EXPECT_EQ(p.At(10, 0), BlueRGB);
    // With 300 rows and 256 bands, 44 rows repeat a neighbour's colour. A set counts the distinct
    // colours, however the spare rows are shared out.
    std::set<COLORREF> bands;
    for (int y = 0; y < 300; ++y) {
        bands.insert(p.At(3, y));
        ASSERT_EQ(p.At(3, y), p.At(19, y)) << "a band is as wide as the rectangle";
    }
    EXPECT_EQ(bands.size(), 256u);

    p.canvas.GradientFill({0, 0, 20, 300}, clRed, clBlue, gdBottomTop, 50, 0, 0);
    EXPECT_EQ(p.At(10, 299), BlueRGB);
    EXPECT_EQ(p.At(10, 0), RedRGB);
}

TEST(GradientFill, LeftRightPutsBandZeroAtTheRightEdge) {
    TPaintedCanvas<> p(300, 10);
    p.canvas.GradientFill({0, 0, 300, 10}, clRed, clBlue, gdLeftRight, 50, 0, 0);
    EXPECT_EQ(p.At(299, 5), RedRGB);
    EXPECT_EQ(p.At(0, 5), BlueRGB);
    p.canvas.GradientFill({0, 0, 300, 10}, clRed, clBlue, gdRightLeft, 50, 0, 0);
    EXPECT_EQ(p.At(299, 5), BlueRGB);
    EXPECT_EQ(p.At(0, 5), RedRGB);
}

// The first box is one row high and the second is empty, top equal to bottom. One row is too
// little for the bands, yet the rings do paint a box of 1 x 1, as the coverage cases below expect.
TEST(GradientFill, ARectangleOnePixelHighPaintsNothing) {
    TPaintedCanvas<> p(40, 10);
    p.canvas.GradientFill({0, 4, 40, 5}, clRed, clBlue, gdTopBottom, 50, 0, 0);
    p.canvas.GradientFill({0, 4, 40, 4}, clRed, clBlue, gdFromCenter, 50, 0, 0);
    for (int x = 0; x < 40; ++x) ASSERT_TRUE(p.White(x, 4)) << x;
}

// The blue of the middle band: early toward the end colour at balance 0, late at 100.
TEST(GradientFill, TheBalanceBendsTheRamp) {
    // At 256 rows a band is one row. Band 0 is at row 255, so row 128 is band 255 - 128 = 127, and
    // an even ramp gives it a blue of exactly 127. A change of height would break that equality.
    auto middleBlue = [](Integer Balance) {
        TPaintedCanvas<> p(4, 256);
        p.canvas.GradientFill({0, 0, 4, 256}, clRed, clBlue, gdTopBottom, Balance, 0, 0);
        return Blue(p.At(1, 128));
    };
    EXPECT_EQ(middleBlue(50), 127);
    EXPECT_GT(middleBlue(0), 170);
    EXPECT_LT(middleBlue(100), 80);
}

// Every direction covers its rectangle, odd sizes and corner pixels included, but for the
// pixels its pattern leaves (Gap): the centre of a square of odd side from the centre, the
// top row, where the downward diagonals end. Nothing beside the rectangle is painted.
struct CoverCase {
    // Gap must lie inside Box. Left as {} it is an empty rectangle that holds no pixel, so the
    // whole box has to be painted.
    TGradientDirection Direction;
    TRect Box, Gap;
};
class GradientCoverage : public ::testing::TestWithParam<CoverCase> {};

TEST_P(GradientCoverage, PaintsTheRectangleButItsGapsAndNoneOutside) {
    const CoverCase& c = GetParam();
    TPaintedCanvas<> p(80, 60);
    p.canvas.GradientFill(c.Box, clRed, clBlue, c.Direction, 50, 0, 0);
    // Right and bottom are excluded, as in the fill itself: {10, 10, 41, 27} covers columns 10 to
    // 40 and rows 10 to 26, 31 x 17 pixels.
    const auto in = [](const TRect& R, int X, int Y) {
        return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
    };
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            // The gap is asked first because its pixels are also in the box and would otherwise be
            // expected to be painted.
            if (in(c.Gap, x, y)) {
                ASSERT_TRUE(p.White(x, y)) << x << "," << y << " painted in the gap";
            } else if (in(c.Box, x, y)) {
                ASSERT_EQ(Green(p.At(x, y)), 0) << x << "," << y << " left white";
            } else {
                ASSERT_TRUE(p.White(x, y)) << x << "," << y << " painted outside";
            }
        }
}

// The boxes start at 10, 10 and end short of the 80 x 60 canvas, which leaves paper on four sides
// to catch stray pixels. For the square of side 21 the centre is 10 + 21 / 2 = 20, hence the gap
// of the single pixel 20, 20. The 1 x 1 square is odd too but has no gap, since its only ring is
// its centre.
INSTANTIATE_TEST_SUITE_P(
    Directions, GradientCoverage,
    ::testing::Values(CoverCase{gdTopBottom, {10, 10, 41, 27}, {}}, CoverCase{gdRightLeft, {10, 10, 41, 27}, {}},
                      CoverCase{gdFromCenter, {10, 10, 41, 27}, {}}, CoverCase{gdFromCenter, {10, 10, 50, 40}, {}},
                      CoverCase{gdFromCenter, {10, 10, 31, 31}, {20, 20, 21, 21}},
                      CoverCase{gdFromCenter, {10, 10, 40, 40}, {}}, CoverCase{gdFromCenter, {10, 10, 11, 11}, {}},
                      CoverCase{gdFromTopLeft, {10, 10, 41, 27}, {}}, CoverCase{gdFromTopLeft, {10, 10, 13, 50}, {}},
                      CoverCase{gdFromBottomLeft, {10, 10, 41, 27}, {}},
                      CoverCase{gdFromBottomLeft, {10, 10, 70, 13}, {}},
                      CoverCase{gdDiagonalUp, {10, 10, 41, 27}, {}},
                      CoverCase{gdDiagonalDown, {10, 10, 41, 27}, {10, 10, 41, 11}},
                      CoverCase{gdDiagonalDown, {10, 10, 20, 50}, {10, 10, 20, 11}}));

namespace {
// What the loop of one-pixel rings leaves in a W x H box: ring after ring from the edge,
// its two columns and its two rows in the colour of its step (from blue to red: the
// colours are exchanged for this direction), until both steps reach the middle. White
// where no ring comes.
std::vector<COLORREF> RingsOfTheirLoop(int W, int H) {
    std::vector<COLORREF> px(std::size_t(W) * std::size_t(H), 0xFFFFFF);
    // The number of steps from edge to middle, at least 1 so that a 1 x 1 box does not divide by
    // zero. The last ring has a step below n, so full red is not reached: a box of 40 x 30 has n =
    // 35 and ends at step 34, with a red of 34 * 255 / 35 = 247.
    const int n = std::max(1, W / 2 + H / 2);
    auto paint = [&](int X, int Y, int Width, int Height, COLORREF C) {
        for (int y = Y; y < Y + Height; ++y)
            for (int x = X; x < X + Width; ++x) px[std::size_t(y) * std::size_t(W) + std::size_t(x)] = C;
    };
    // c counts the rows taken off at top and bottom, d the columns at left and right. The body
    // runs before the test, so a 1 x 1 box still gets its one blue pixel. In a 3 x 3 box both
    // counters are at their limit of 1 after the first ring, and the centre stays white.
    int c = 0, d = 0;
    do {
        const int i = c + d;
        const COLORREF colour = RGB(i * 255 / n, 0, 255 - i * 255 / n);
        // Later strips overwrite earlier ones, so the order matters. Once c has reached H / 2 in
        // an even height, the columns have height 0 and the two rows have crossed: for H = 4 and c
        // = 2 they are rows 2 and 1, painted again for each further d.
        paint(d, c, 1, H - 2 * c, colour);
        paint(W - d - 1, c, 1, H - 2 * c, colour);
        paint(d, c, W - 2 * d, 1, colour);
        paint(d, H - c - 1, W - 2 * d, 1, colour);
        // The counters stop separately. In a 31 x 17 box c rests at 8 while d goes on towards 15,
        // so the rings shrink to a line along the middle row.
        if (c < H / 2) ++c;
        if (d < W / 2) ++d;
    } while (c < H / 2 || d < W / 2);
    return px;
}
}  // namespace

// From the centre, the rings leave the pixels of their loop: on the whole bitmap, inside
// a clip of one rectangle that cuts the box, and inside a clip of two, for boxes odd and
// even, wide and tall, thin and square.
TEST(GradientFill, RingsLeaveThePixelsOfTheirLoopInsideAnyClip) {
    const std::vector<TSize> sizes = {{1, 1},  {1, 7},   {7, 1},   {2, 2},   {3, 3},   {2, 9},   {9, 2},
                                      {4, 9},  {9, 4},   {10, 10}, {11, 11}, {21, 21}, {31, 17}, {17, 31},
                                      {40, 30}, {30, 40}, {16, 5},  {5, 16},  {13, 6},  {6, 13},  {64, 40}};
    enum TClip { Whole, OneRectangle, TwoRectangles };
    for (const TClip clip : {Whole, OneRectangle, TwoRectangles})
        for (const TSize size : sizes) {
            SCOPED_TRACE(testing::Message() << "clip " << clip << ", " << size.cx << " x " << size.cy);
            const int w = size.cx, h = size.cy, at = 5;
            TPaintedCanvas<> p(w + 2 * at, h + 2 * at);
            // half cuts off the left third and the bottom third of the box and reaches one pixel
            // past its top and right, to show that a clip wider than the box lets nothing out. At
            // 40 x 30 it is {18, 4, 46, 25}, and corner is {5, 33, 8, 35} at the lower left.
            const TRect half{at + w / 3, at - 1, at + w + 1, at + h - h / 3};
            const TRect corner{at, at + h - 2, at + 3, at + h};
            HDC dc = p.canvas.Handle();
            if (clip != Whole) {
                HRGN rgn = CreateRectRgnIndirect(&half);
                if (clip == TwoRectangles) {
                    HRGN other = CreateRectRgnIndirect(&corner);
                    CombineRgn(rgn, rgn, other, RGN_OR);
                    // CombineRgn has merged the second region into the first, and SelectClipRgn
                    // works on a copy, so both handles can be deleted before the fill.
                    DeleteObject(other);
                }
                SelectClipRgn(dc, rgn);
                DeleteObject(rgn);
            }
            p.canvas.GradientFill({at, at, at + w, at + h}, clRed, clBlue, gdFromCenter, 50, 0, 0);
            const std::vector<COLORREF> loop = RingsOfTheirLoop(w, h);
            auto inside = [](const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; };
            for (int y = 0; y < h + 2 * at; ++y)
                for (int x = 0; x < w + 2 * at; ++x) {
                    // A pixel needs both the clip and the box. corner is 3 x 2, so it sticks out
                    // of a box of 1 x 7, and the part outside must stay white.
                    const bool shown = clip == Whole || inside(half, x, y) || (clip == TwoRectangles && inside(corner, x, y));
                    const bool box = inside({at, at, at + w, at + h}, x, y);
                    const COLORREF expected =
                        shown && box ? loop[std::size_t(y - at) * std::size_t(w) + std::size_t(x - at)] : 0xFFFFFF;
                    ASSERT_EQ(p.At(x, y), expected) << "at " << x << "," << y;
                }
        }
}

// The device context's own brush and pen, or objects made per colour: the same pixels.
TEST(GradientFill, PaintsTheSameWithOrWithoutTheDeviceContextsBrushAndPen) {
    auto paint = [](TPaintedCanvas<>& P) {
        const TGradientDirection directions[] = {gdTopBottom, gdFromCenter, gdFromTopLeft, gdDiagonalUp,
                                                 gdDiagonalDown, gdRadial};
        int x = 0;
        for (TGradientDirection d : directions) {
            P.canvas.GradientFill({x, 0, x + 30, 40}, clRed, clBlue, d, 50, 0, 0);
            // The boxes are 30 wide and set 32 apart, so the sixth ends at 190 on the canvas of
            // 200 and none overlaps another.
            x += 32;
        }
    };
    TPaintedCanvas<> withDC(200, 40), without(200, 40);
    paint(withDC);
    // With the two setters null, the fill has to make a brush or pen per colour. They are globals,
    // so they are put back before anything is compared.
    const TDiaSetDCColor brush = DiaSetDCBrushColor, pen = DiaSetDCPenColor;
    DiaSetDCBrushColor = DiaSetDCPenColor = nullptr;
    paint(without);
    DiaSetDCBrushColor = brush;
    DiaSetDCPenColor = pen;
    EXPECT_EQ(withDC.Painted().Surface().Pixels, without.Painted().Surface().Pixels);
    EXPECT_EQ(withDC.canvas.Brush()->Color(), clWhite) << "the canvas's brush is untouched";
}

// Counts the ellipses of a radial gradient.
class TEllipseCountingCanvas : public TDiaCanvas3D {
public:
    using TDiaCanvas3D::Ellipse;
    // Counts the call and passes it on, so the picture is still painted. The using declaration
    // keeps the base's other overloads of Ellipse visible, which this one would hide.
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) override {
        ++Ellipses;
        TDiaCanvas3D::Ellipse(X1, Y1, X2, Y2);
    }
    int Ellipses = 0;
};

struct RadialCase {
    // Steps is the highest step number, and step 0 is drawn as well: 100 means 101 ellipses.
    // Widths of 101 and 100 both give 100, and 300 gives 255.
    int Width, Height, Steps;
};
class RadialGradient : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialGradient, TakesItsStepsFromTheLongerSideAndKeepsTheEndColourInTheCorners) {
    const RadialCase& c = GetParam();
    TPaintedCanvas<TEllipseCountingCanvas> p(c.Width + 20, c.Height + 20);
    const TRect r{10, 10, 10 + c.Width, 10 + c.Height};
    p.canvas.GradientFill(r, clRed, clBlue, gdRadial, 50, 0, 0);
    EXPECT_EQ(p.canvas.Ellipses, c.Steps + 1) << "steps n down to 0";
    for (TPoint corner : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Top}, TPoint{r.Left, r.Bottom - 1},
                          TPoint{r.Right - 1, r.Bottom - 1}})
        EXPECT_EQ(p.At(corner.X, corner.Y), BlueRGB) << corner.X << "," << corner.Y;
    EXPECT_TRUE(p.White(r.Left - 1, r.Top));
    EXPECT_TRUE(p.White(r.Right, r.Bottom - 1));
    // The 300 x 10 case is skipped here, its height being too small for the centre to be judged.
    if (c.Width > 20 && c.Height > 20) {
        EXPECT_GT(Red(p.At(r.Left + c.Width / 2, r.Top + c.Height / 2)), 240) << "the start colour at the centre";
    }
    // The fill must hand back the pen and brush as it found them.
    EXPECT_EQ(p.canvas.Pen()->Style(), psSolid);
    EXPECT_EQ(p.canvas.Brush()->Color(), clWhite);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RadialGradient,
                         ::testing::Values(RadialCase{101, 100, 100}, RadialCase{100, 100, 100},
                                           RadialCase{300, 10, 255}));

namespace {
// Whether every channel of C lies between those of A and B, give or take Slack.
bool Between(COLORREF C, COLORREF A, COLORREF B, int Slack = 2) {
    // The element type of the list is deduced from the first entry, so that one has to spell out
    // std::tuple. A channel may fall from A to B, hence min and max: from 160 to 90 with a slack
    // of 2, values from 88 to 162 pass.
    for (auto [c, a, b] : {std::tuple{Red(C), Red(A), Red(B)}, {Green(C), Green(A), Green(B)},
                           {Blue(C), Blue(A), Blue(B)}})
        if (c < std::min(a, b) - Slack || c > std::max(a, b) + Slack) return false;
    return true;
}
// Tolerance applies to each channel by itself, not to their sum.
bool Close(COLORREF C, COLORREF A, int Tolerance) {
    return std::abs(Red(C) - Red(A)) <= Tolerance && std::abs(Green(C) - Green(A)) <= Tolerance &&
           std::abs(Blue(C) - Blue(A)) <= Tolerance;
}
}  // namespace

TEST(GradientSnapshot, TenDirectionsAndAnOffCentreRadial) {
    TPaintedCanvas<> p(5 * 110 + 10, 3 * 90 + 10);
    struct Fill {
        TRect R;
        COLORREF From, To;
        int FirstRow;  // the downward diagonals leave the top row
    };
    std::vector<Fill> fills;
    const COLORREF from = RGB(20, 60, 160), to = RGB(250, 220, 90);
    for (int d = gdTopBottom; d <= gdDiagonalDown; ++d) {
        // Cells are 110 x 90 and fills 100 x 80, which leaves 10 pixels of paper between them. A
        // direction of value 7 lands in column 2 of row 1, at x = 230, y = 100.
        const int x = 10 + (d % 5) * 110, y = 10 + (d / 5) * 90;
        p.canvas.GradientFill({x, y, x + 100, y + 80}, TColor(from), TColor(to), TGradientDirection(d), 50, 0, 0);
        fills.push_back({{x, y, x + 100, y + 80}, from, to, d == gdDiagonalDown ? y + 1 : y});
    }
    p.canvas.GradientFill({10, 190, 210, 270}, clNavy, clWhite, gdRadial, 50, -40, 10);
    // The canvas takes the named colours, but pixels are compared as RGB, so they are converted
    // for the list.
    fills.push_back({{10, 190, 210, 270}, ColorToRGB(clNavy), ColorToRGB(clWhite), 190});
    p.canvas.GradientFill({230, 190, 430, 270}, clMaroon, clYellow, gdTopBottom, 20, 0, 0);
    fills.push_back({{230, 190, 430, 270}, ColorToRGB(clMaroon), ColorToRGB(clYellow), 190});
    // Saved ahead of the checks, so the picture can be looked at when one of them fails.
    SaveSurfaceToPNG(p.Painted().Surface(), SnapshotPath("chart-gradient-fill.png"));

    // Each fill covers its rectangle with colours running from its start to its end colour,
    // both ends reached, and leaves the paper around it white.
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const Fill& f = fills[i];
        int outside = 0;
        bool start = false, end = false;
        for (int y = f.FirstRow; y < f.R.Bottom; ++y)
            for (int x = f.R.Left; x < f.R.Right; ++x) {
                const COLORREF c = p.At(x, y);
                // Strays are added up and reported once per fill, not once per pixel.
                outside += !Between(c, f.From, f.To);
                // The ten direction fills have reds of 20 and 250 at their ends, so within 24 no
                // pixel can count as both start and end.
                start = start || Close(c, f.From, 24);
                end = end || Close(c, f.To, 24);
            }
        EXPECT_EQ(outside, 0) << "fill " << i << ": colours off the way from start to end";
        EXPECT_TRUE(start) << "fill " << i << ": the start colour";
        EXPECT_TRUE(end) << "fill " << i << ": the end colour";
        // One point just outside each side: left, right, below and above.
        for (TPoint q : {TPoint{f.R.Left - 1, f.R.Top}, TPoint{f.R.Right, f.R.Bottom - 1},
                         TPoint{f.R.Left, f.R.Bottom}, TPoint{f.R.Right - 1, f.R.Top - 1}})
            EXPECT_TRUE(p.White(q.X, q.Y)) << "fill " << i << " at " << q.X << "," << q.Y;
    }
}

} // namespace
