// Colour lists and gradients.
#include <gtest/gtest.h>

#include <set>

#include "controls/base/Zevutils.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using Gradients = ControlLibraryTest;

TEST_F(Gradients, TwoColoursSplitAHorizontalGradientInHalves) {
    auto b = WhiteBitmap(10, 4);
    // Two colours over 10 pixels give bands of 5, so x 0 to 4 is red and x 5 to 9 blue.
    ZEVGradientPaint(b->Canvas(), {0, 0, 10, 4}, clRed, clBlue, 2, gstHorizontal, 0, 0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(*b, x, y), x < 5 ? clRed : clBlue) << x << "," << y;

    auto flat = WhiteBitmap(10, 4);
    // Top equals Bottom, so the rectangle is empty and the row it names must stay white.
    ZEVGradientPaint(flat->Canvas(), {0, 2, 10, 2}, clRed, clBlue, 2, gstHorizontal, 0, 0);
    EXPECT_EQ(PixelAt(*flat, 0, 2), clWhite);
}

TEST_F(Gradients, ColourListsInterpolateAndAppendWithoutRepeating) {
    TZEVColorList list;
    // The last entry is the end colour itself, so three colours step in halves: 200 / 2 = 100 and
    // 100 / 2 = 50. Passing true replaces whatever the list held, false appends to it.
    ZEVGradientCreateColorList(RGB(0, 0, 0), RGB(200, 100, 0), 3, true, &list);
    EXPECT_EQ(list, (TZEVColorList{RGB(0, 0, 0), RGB(100, 50, 0), RGB(200, 100, 0)}));
    ZEVGradientCreateColorList(RGB(200, 100, 0), RGB(0, 0, 0), 2, false, &list);
    EXPECT_EQ(list.size(), 4u);  // the segment's first colour is the last one's end
    EXPECT_EQ(list.back(), RGB(0, 0, 0));

    ZEVGradientCreateColorList(clRed, clBlue, 1, true, &list);
    EXPECT_EQ(list, (TZEVColorList{clRed}));  // one colour: the start colour
    ZEVGradientCreateColorList(clRed, clBlue, 1, false, &list);
    EXPECT_EQ(list.size(), 1u);  // appending one colour adds nothing
    // Here the step is 1/3 of the way, not a half as in the three-entry list: 255 / 3 = 85, 90 / 3
    // = 30, and 10 / 3 is cut down to 3.
    EXPECT_EQ(ZEVGradientGetColor(RGB(0, 0, 0), RGB(255, 90, 10), 1, 3), RGB(85, 30, 3));
}

TEST_F(Gradients, SeveralStopsShareTheColourCount) {
    // 20 colours over three stops: two segments of 10, each without its first colour.
    auto b = WhiteBitmap(180, 2);
    const TColor stops[] = {clRed, clLime, clBlue};
    ZEVSuperGradientPaint(b->Canvas(), {0, 0, 180, 2}, stops, 20, gstHorizontal, 0, 0);
    std::set<COLORREF> colours;
    for (int x = 0; x < 180; ++x) colours.insert(PixelAt(*b, x, 0));
    // Each segment gives 10 - 1 = 9 colours, 18 in all, so a band is 180 / 18 = 10 pixels wide.
    // The set counts distinct values: lime repeated at the join would not show, but keeping red as
    // well would make 19.
    EXPECT_EQ(colours.size(), 18u);
    EXPECT_EQ(PixelAt(*b, 179, 1), clBlue);

    auto one = WhiteBitmap(10, 10);
    const TColor single[] = {clRed};
    ZEVSuperGradientPaint(one->Canvas(), {0, 0, 10, 10}, single, 20, gstVertical, 0, 0);
    EXPECT_EQ(PixelAt(*one, 9, 9), clRed);  // one colour: painted solid
}

TEST_F(Gradients, ShapesPutTheFirstColourAtTheirOrigin) {
    // First and Last are pixels that must hold exactly the start and the end colour. The rectangle
    // ends before 40, so 39 is the last painted column or row.
    struct Case {
        TZEVGradientStyle Style;
        TPoint First, Last;
    };
    for (const Case& c : {Case{gstVertical, {20, 0}, {20, 39}}, Case{gstSquare, {20, 20}, {0, 0}},
                          Case{gstElliptic, {20, 20}, {0, 0}}, Case{gstTopLeft, {0, 0}, {39, 39}},
                          Case{gstTopRight, {39, 0}, {0, 39}}, Case{gstBottomLeft, {0, 39}, {39, 0}},
                          Case{gstBottomRight, {39, 39}, {0, 0}}}) {
        auto b = WhiteBitmap(40, 40);
        ZEVGradientPaint(b->Canvas(), {0, 0, 40, 40}, clRed, clBlue, 8, c.Style, BDF_BUFFERED, 0);
        EXPECT_EQ(PixelAt(*b, c.First.X, c.First.Y), clRed) << c.Style;
        EXPECT_EQ(PixelAt(*b, c.Last.X, c.Last.Y), clBlue) << c.Style;
    }
}

TEST_F(Gradients, ClippedGradientStaysInItsRectangle) {
    auto b = WhiteBitmap(40, 40);
    ZEVGradientPaint(b->Canvas(), {10, 10, 30, 30}, clRed, clBlue, 16, gstElliptic, BDF_CLIP, 0);
    EXPECT_EQ(PixelAt(*b, 9, 20), clWhite);
    // Right is exclusive: column 30 is the first one outside, as column 9 is on the left.
    EXPECT_EQ(PixelAt(*b, 30, 20), clWhite);
    EXPECT_GT(GetRValue(PixelAt(*b, 20, 20)), 200);  // the centre is near the start colour
    EXPECT_GT(GetBValue(PixelAt(*b, 10, 10)), 200);  // the corners near the end colour
}

TEST_F(Gradients, EveryStyleForAPersonToLookAt) {
    TSnapshotSheet sheet(5, 2, 64, 48);
    // The style's value doubles as its cell index, so the styles in this range must have
    // consecutive values that fit the sheet's cells.
    for (int s = gstHorizontal; s <= gstTopRightDiagonal; ++s) {
        TRect r = sheet.Cell(s);
        // The 4-pixel margin keeps background around each gradient, which the last check below
        // samples one pixel in from the cell's corner.
        InflateRect(&r, -4, -4);
        ZEVGradientPaint(sheet.Canvas(), r, clNavy, clAqua, 32, static_cast<TZEVGradientStyle>(s), BDF_CLIP, 0);
    }
    sheet.Save("zev-gradients.png");
    // Every style fills its rectangle with many steps between navy and aqua (no red, blue
    // at least navy's), and leaves the rest of its cell alone.
    for (int s = gstHorizontal; s <= gstTopRightDiagonal; ++s) {
        SCOPED_TRACE(s);
        const TRect cell = sheet.Cell(s);
        TRect r = cell;
        InflateRect(&r, -4, -4);
        EXPECT_GE(sheet.Colours(r), 16);
        // Blue runs from navy's 0x80 up to 0xFF, and 0x7F leaves one level for rounding. The count
        // must equal the whole area, so a single unpainted pixel fails it.
        EXPECT_EQ(sheet.Count(r, [](COLORREF c) { return GetRValue(c) == 0 && GetBValue(c) >= 0x7F; }), r.Width() * r.Height());
        EXPECT_EQ(sheet.Pixel(cell.Left + 1, cell.Top + 1), COLORREF(ColorToRGB(clBtnFace)));
    }
}

} // namespace
