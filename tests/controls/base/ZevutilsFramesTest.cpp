// Bevels, standard frames and arrow triangles.
#include <gtest/gtest.h>

#include "controls/base/Zevutils.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using Frames = ControlLibraryTest;

TEST_F(Frames, RaisedBevelOfOnePixelPaintsLightTopLeftAndShadowBottomRight) {
    auto b = WhiteBitmap(30, 30);
    TRect r{0, 0, 30, 30};
    // The rectangle is passed by reference and comes back as the area left inside the frame, so
    // nested frames can be drawn by calling again with the same variable.
    ASSERT_TRUE(ZEVDrawFrame3D(b->Canvas(), r, bvRaised, clRed, clBlue, 1));
    EXPECT_EQ(r, (TRect{1, 1, 29, 29}));
    // The light side owns the bottom-left corner (0, 29) and the shadow side the top-right one
    // (29, 0). The corner points pin down which line is drawn to its full length.
    for (TPoint p : {TPoint{0, 0}, TPoint{0, 29}, TPoint{15, 0}}) EXPECT_EQ(PixelAt(*b, p.X, p.Y), clRed);
    for (TPoint p : {TPoint{29, 0}, TPoint{29, 29}, TPoint{15, 29}}) EXPECT_EQ(PixelAt(*b, p.X, p.Y), clBlue);
    EXPECT_EQ(PixelAt(*b, 1, 1), clWhite);

    // A fresh rectangle, since r was already shrunk. The frame is painted over the first one on
    // the same bitmap.
    TRect lowered{0, 0, 30, 30};
    ZEVDrawFrame3D(b->Canvas(), lowered, bvLowered, clRed, clBlue, 1);
    EXPECT_EQ(PixelAt(*b, 0, 0), clBlue);  // the colours change sides
    EXPECT_EQ(PixelAt(*b, 29, 29), clRed);
}

TEST_F(Frames, BevelsThatDrawNothingLeaveTheRectangle) {
    auto b = WhiteBitmap(30, 30);
    // A width of 0 and two styles without a bevel: each returns false and must neither shrink nor
    // paint. All three use the same bitmap, so the one pixel check after the loop covers them
    // together.
    for (auto [style, width] : {std::pair{bvRaised, 0}, std::pair{bvShadow, 2}, std::pair{bvNone, 2}}) {
        TRect r{0, 0, 30, 30};
        EXPECT_FALSE(ZEVDrawFrame3D(b->Canvas(), r, style, clRed, clBlue, width));
        EXPECT_EQ(r, (TRect{0, 0, 30, 30}));
    }
    EXPECT_EQ(PixelAt(*b, 0, 0), clWhite);
}

TEST_F(Frames, EtchedAndWideBevelsShrinkByTheirWidth) {
    auto b = WhiteBitmap(30, 30);
    TRect etched{0, 0, 30, 30};
    ZEVDrawFrame3D(b->Canvas(), etched, bvFrameLowered, clRed, clBlue, 2);
    // The etched frame with a width of 2 takes 3 pixels off each side, one more than its width.
    // The bvNormal bevel below takes off exactly its 3.
    EXPECT_EQ(etched, (TRect{3, 3, 27, 27}));

    auto wide = WhiteBitmap(30, 30);
    TRect r{0, 0, 30, 30};
    ZEVDrawFrame3D(wide->Canvas(), r, bvNormal, clRed, clBlue, 3);
    EXPECT_EQ(r, (TRect{3, 3, 27, 27}));
    // These points lie in the second ring of pixels, so they show that the bevel is filled and not
    // just outlined. The red and blue passed in are not used.
    for (TPoint p : {TPoint{1, 15}, TPoint{15, 1}, TPoint{28, 15}, TPoint{15, 28}})
        EXPECT_EQ(PixelAt(*wide, p.X, p.Y), clBlack) << p.X << "," << p.Y;  // bvNormal is black on both sides
    EXPECT_EQ(PixelAt(*wide, 15, 15), clWhite);
}

TEST_F(Frames, StandardFrameWidthsAndHowTheyShrinkTheRectangle) {
    // Walks the enumeration by number, so a style added between these two ends is tested as well
    // and is expected to be 2 wide unless it is listed as single.
    for (int s = lsNone; s <= lsDoubleLowered; ++s) {
        const auto style = static_cast<TZEVBorderStyle>(s);
        const bool single = style == lsSingle || style == lsSingleRaised || style == lsSingleLowered;
        const int expected = style == lsNone ? 0 : single ? 1 : 2;
        EXPECT_EQ(ZEVDrawStdFrameExt(style), expected) << s;
    }
    auto b = WhiteBitmap(40, 40);
    TRect single{0, 0, 40, 40};
    ZEVDrawStdFrame(b->Canvas(), single, lsSingle, 0);
    EXPECT_EQ(single, (TRect{1, 1, 40, 40}));
    EXPECT_NE(PixelAt(*b, 39, 20), clWhite);  // the bottom-right edge is drawn though not taken off
    TRect loweredExt{0, 0, 40, 40};
    ZEVDrawStdFrame(b->Canvas(), loweredExt, lsLoweredExt, 0);
    // Here the frame takes its 2 pixels off all four sides, unlike lsSingle above, which moves
    // only the left and top edges.
    EXPECT_EQ(loweredExt, (TRect{2, 2, 38, 38}));
}

TEST_F(Frames, EveryFrameStyleForAPersonToLookAt) {
    TSnapshotSheet sheet(8, 4, 48, 36);
    int cell = 0;
    // The line styles come first, one to a cell, so the cell number equals the style number as
    // long as lsNone is 0. The check for lsNone further down depends on that.
    for (int s = lsNone; s <= lsDoubleLowered; ++s) {
        TRect r = sheet.Cell(cell++);
        InflateRect(&r, -6, -6);
        ZEVDrawStdFrame(sheet.Canvas(), r, static_cast<TZEVBorderStyle>(s), 0);
    }
    for (int s = bvLowered; s <= bvNormal; ++s)
        for (int width : {1, 3}) {
            TRect r = sheet.Cell(cell++);
            InflateRect(&r, -6, -6);
            ZEVDrawFrame3D(sheet.Canvas(), r, static_cast<TZEVBevelStyle>(s), clBtnHighlight, clBtnShadow, width);
        }
    // The order of these last cells matters: the checks find the arrows at cell - 1 and the
    // two-coloured border at cell - 2.
    TRect shadow = sheet.Cell(cell++);
    InflateRect(&shadow, -6, -6);
    ZEVDrawFrameShadow(sheet.Canvas(), shadow, clBlack, clGray, clBtnFace, 4, 1, false);
    TRect border = sheet.Cell(cell++);
    InflateRect(&border, -6, -6);
    ZEVDrawBorder(sheet.Canvas(), border, clRed, clNavy);
    const TRect arrows = sheet.Cell(cell++);
    ZEVDrawTriangle(sheet.Canvas(), arrows.Left + 6, arrows.Top + 8, 5, clBlack, true, true);
    ZEVDrawTriangle(sheet.Canvas(), arrows.Left + 24, arrows.Top + 8, 5, clBlack, true, false);
    ZEVDrawTriangle(sheet.Canvas(), arrows.Left + 10, arrows.Top + 22, 5, clBlack, false, true);
    sheet.Save("zev-frames.png");
    // Each frame lies on its rectangle's edge and leaves the inside as it was; no frame,
    // nothing at all.
    const COLORREF face = ColorToRGB(clBtnFace);
    // Counts as drawn whatever differs from the face colour, which is the sheet's background.
    const auto other = [face](COLORREF c) { return c != face; };
    for (int i = 0; i < cell; ++i) {
        SCOPED_TRACE(i);
        TRect r = sheet.Cell(i);
        if (i == cell - 1) {
            EXPECT_GT(sheet.Count(r, [](COLORREF c) { return c == 0; }), 20) << "the black arrows";
            continue;
        }
        // The drawing calls may have changed their rectangles, so the frame's area is worked out
        // again with the same margin of 6. Both places have to be changed together.
        InflateRect(&r, -6, -6);
        TRect inside = r;
        // Another 5 pixels in, which is past the widest frame on the sheet, nothing may be
        // painted.
        InflateRect(&inside, -5, -5);
        EXPECT_EQ(sheet.Count(inside, other), 0);
        if (i == lsNone) EXPECT_EQ(sheet.Count(sheet.Cell(i), other), 0);
        else EXPECT_GT(sheet.Count(r, other), r.Width()) << "drawn on the edge";
    }
    const TRect twoColours = sheet.Cell(cell - 2);
    EXPECT_GT(sheet.Count(twoColours, [](COLORREF c) { return c == RGB(0xFF, 0, 0); }), 10);
    EXPECT_GT(sheet.Count(twoColours, [](COLORREF c) { return c == RGB(0, 0, 0x80); }), 10);
}

TEST_F(Frames, TriangleRowsAndTheDisabledEmboss) {
    auto b = WhiteBitmap(20, 20);
    ZEVDrawTriangle(b->Canvas(), 0, 0, 3, clBlack, true, true);
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) black += PixelAt(*b, x, y) == clBlack;
    // A size of 3 gives rows of 5, 3 and 1 pixels, 9 together. Each row starts one pixel further
    // right: 0 to 4, 1 to 3, then only 2.
    EXPECT_EQ(black, 9);
    for (int x = 0; x <= 4; ++x) EXPECT_EQ(PixelAt(*b, x, 0), clBlack);
    EXPECT_EQ(PixelAt(*b, 5, 0), clWhite);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(PixelAt(*b, x, 1), clBlack);
    EXPECT_EQ(PixelAt(*b, 0, 1), clWhite);
    EXPECT_EQ(PixelAt(*b, 2, 2), clBlack);

    auto disabled = WhiteBitmap(20, 20, clBtnFace);
    ZEVDrawTriangle(disabled->Canvas(), 0, 0, 3, clBlack, true, false);
    // The disabled arrow is two triangles, a highlight one shifted by (1, 1) and a grey one on
    // top. (5, 1) and (3, 3) are the highlight's copies of (4, 0) and (2, 2). The point (2, 2)
    // belongs to both and is grey, so the grey one must be painted last.
    EXPECT_EQ(PixelAt(*disabled, 5, 1), ColorToRGB(clHighlightText));
    EXPECT_EQ(PixelAt(*disabled, 3, 3), ColorToRGB(clHighlightText));
    EXPECT_EQ(PixelAt(*disabled, 0, 0), ColorToRGB(clGrayText));
    EXPECT_EQ(PixelAt(*disabled, 2, 2), ColorToRGB(clGrayText));

    // Both sizes draw nothing, in either direction, while the 3 and 5 used above do.
    for (int size : {1, 16}) {
        auto none = WhiteBitmap(40, 40);
        ZEVDrawTriangle(none->Canvas(), 2, 2, size, clBlack, true, true);
        ZEVDrawTriangle(none->Canvas(), 2, 2, size, clBlack, false, true);
        EXPECT_EQ(PixelAt(*none, 2, 2), clWhite) << size;
        EXPECT_EQ(PixelAt(*none, 10, 2), clWhite) << size;
    }
}

} // namespace
