// The bevel: how wide each mode's border is, the coupled shadow styles, and painting.
#include <gtest/gtest.h>

#include <functional>

#include "controls/base/ZEVBevel.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using Bevel = ControlLibraryTest;

// Runs Action with a counting handler on B and returns how often OnChange fired. The handler
// replaces one that B already had and none is put back, so use it on bevels whose OnChange the
// test does not need.
int BevelChangesOf(TZEVBevel& B, const std::function<void()>& Action) {
    int changes = 0;
    B.OnChange = [&](TObject*) { ++changes; };
    Action();
    // The handler refers to the local counter, so it is taken off before the function returns. A
    // later change on B would otherwise write to a variable that is gone.
    B.OnChange = nullptr;
    return changes;
}

// Runs a table of setter functions, each on a bevel of its own, and checks the extent three ways.
// The cases are all symmetric, so a single number stands for the left, right, top and bottom
// inset. The shadow styles differ from side to side and have their own test below.
TEST_F(Bevel, ExtentOfEachMode) {
    struct Case {
        const char* what;
        std::function<void(TZEVBevel&)> set;
        int extent;
    };
    const Case cases[] = {
        {"defaults", [](TZEVBevel&) {}, 0},
        {"custom lowered 1",
         [](TZEVBevel& b) {
             b.SetStyleOuter(bvLowered);
             b.SetWidthOuter(1);
         },
         1},
        {"custom frame lowered 2",
         [](TZEVBevel& b) {
             b.SetStyleOuter(bvFrameLowered);
             // The frame style takes one pixel more than its width: width 2 gives 3, while the
             // plain lowered style above gives 1 for width 1.
             b.SetWidthOuter(2);
         },
         3},
        {"flat border and inner space",
         [](TZEVBevel& b) {
             b.SetBorderWidth(2);
             // The inner space adds to the flat border, 2 + 1 = 3, without a style being set.
             b.SetBorderInnerWidth(1);
         },
         3},
        {"standard single",
         [](TZEVBevel& b) {
             b.SetMode(bmStandard);
             b.SetStandardStyle(lsSingle);
         },
         1},
        {"standard raised",
         [](TZEVBevel& b) {
             b.SetMode(bmStandard);
             b.SetStandardStyle(lsRaised);
         },
         2},
        {"edge at the bottom",
         [](TZEVBevel& b) {
             b.SetMode(bmEdge);
             // One side is enough for the full extent of 2, and ClientRect then insets all four
             // sides: {2, 2, 48, 48}. PaintBevel is different and takes the space only from the
             // side it draws, as the bottom edge test shows.
             b.SetBorderSides(TZEVFrameSides{fsBottom});
         },
         2},
        {"edge without sides",
         [](TZEVBevel& b) {
             b.SetMode(bmEdge);
             b.SetBorderSides({});
         },
         0},
        {"windows drawn by the bevel",
         [](TZEVBevel& b) {
             b.SetMode(bmWindows);
             // The inner space of 1 is part of the 3, which leaves 2 for the Windows border
             // itself.
             b.SetBorderInnerWidth(1);
         },
         3},
        {"windows given to the window",
         [](TZEVBevel& b) {
             b.SetMode(bmWindows);
             b.SetBorderInnerWidth(1);
             // With Support set the bevel reserves nothing, and the inner space of 1 is dropped
             // from the extent as well.
             b.SetSupport(true);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZEVBevel b;
        c.set(b);
        EXPECT_EQ(b.GetBevelExtend(), c.extent);
        EXPECT_EQ(b.RightExtent(), c.extent);
        // An extent of 3, for example, turns the 50 by 50 rectangle into {3, 3, 47, 47}.
        EXPECT_EQ(b.ClientRect({0, 0, 50, 50}), (TRect{c.extent, c.extent, 50 - c.extent, 50 - c.extent}));
    }
}

TEST_F(Bevel, DefaultBevelPaintsNothing) {
    TZEVBevel b;
    auto bmp = WhiteBitmap(20, 20);
    EXPECT_EQ(b.PaintBevel(bmp->Canvas(), {0, 0, 20, 20}, false), (TRect{0, 0, 20, 20}));
    // ASSERT ends the test at the first wrong pixel, so a failure does not print up to 400
    // messages.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(PixelAt(*bmp, x, y), clWhite) << x << "," << y;
}

TEST_F(Bevel, ShadowStylesAreSetAndLeftTogether) {
    TZEVBevel b;
    b.SetWidthInner(1);
    b.SetWidthOuter(2);
    // Only the outer style is set here, and the inner one follows it. The extents become uneven: 1
    // on the left and top, 1 + 2 = 3 on the right and bottom, so the client rectangle ends at 50 -
    // 3 = 47.
    b.SetStyleOuter(bvShadow);
    EXPECT_EQ(b.StyleInner(), bvShadow);
    EXPECT_EQ(b.Extent(), 1);
    EXPECT_EQ(b.RightExtent(), 3);
    EXPECT_EQ(b.ClientRect({0, 0, 50, 50}), (TRect{1, 1, 47, 47}));

    // Leaving the shadow through the inner style resets the outer one to bvNone. The outer width
    // of 2 then no longer counts, and the extent is the inner width of 1.
    b.SetStyleInner(bvLowered);
    EXPECT_EQ(b.StyleOuter(), bvNone);
    EXPECT_EQ(b.StyleInner(), bvLowered);
    EXPECT_EQ(b.Extent(), 1);
}

TEST_F(Bevel, StandardStyleSignalsOnlyInStandardModeAndSummaryNamesTheMode) {
    TZEVBevel b;
    // The bevel is not yet in standard mode, so the new style changes nothing visible: it is
    // stored without a signal and takes effect with the mode change below.
    EXPECT_EQ(BevelChangesOf(b, [&] { b.SetStandardStyle(lsRaised); }), 0);
    EXPECT_EQ(b.StandardStyle(), lsRaised);
    EXPECT_EQ(BevelChangesOf(b, [&] { b.SetMode(bmStandard); }), 1);
    EXPECT_EQ(b.Extent(), 2);
    EXPECT_EQ(BevelChangesOf(b, [&] { b.SetStandardStyle(lsSingle); }), 1);
    // Setting the value it already has is not a change.
    EXPECT_EQ(BevelChangesOf(b, [&] { b.SetStandardStyle(lsSingle); }), 0);
    EXPECT_EQ(b.GetSetStr(), "{Standard style}");
    b.SetMode(bmWindows);
    EXPECT_EQ(b.GetSetStr(), "{Windows style}");

    // Assign copies the mode, the sides and the Support flag, with one change.
    TZEVBevel copy;
    b.SetSupport(true);
    // The source differs from the fresh copy in several settings, yet the listener hears one
    // change for the whole assignment. The copied Support flag is also why the extent below is 0
    // in Windows mode.
    EXPECT_EQ(BevelChangesOf(copy, [&] { copy.Assign(&b); }), 1);
    EXPECT_EQ(copy.Mode(), bmWindows);
    EXPECT_TRUE(copy.Support());
    EXPECT_EQ(copy.Extent(), 0);
}

TEST_F(Bevel, EdgeOnTheBottomDrawsOnlyThere) {
    TZEVBevel b;
    b.SetMode(bmEdge);
    b.SetEdgeStyle(etRaised);
    b.SetBorderSides(TZEVFrameSides{fsBottom});
    auto bmp = WhiteBitmap(40, 20);
    // The returned rectangle loses only the two bottom rows, 20 - 2 = 18.
    EXPECT_EQ(b.PaintBevel(bmp->Canvas(), {0, 0, 40, 20}, true), (TRect{0, 0, 40, 18}));
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(PixelAt(*bmp, x, 0), clWhite) << x;
        EXPECT_NE(PixelAt(*bmp, x, 19), clWhite) << x;
    }
    // The loop stops at row 18 because rows 18 and 19 belong to the edge, which runs the full
    // width and would colour both of these columns.
    for (int y = 0; y < 18; ++y) {
        EXPECT_EQ(PixelAt(*bmp, 0, y), clWhite) << y;
        EXPECT_EQ(PixelAt(*bmp, 39, y), clWhite) << y;
    }
}

TEST_F(Bevel, FlatBorderIsPaintedUnlessTransparent) {
    TZEVBevel b;
    b.SetBorderWidth(2);
    b.SetBorderColor(clRed);
    auto bmp = WhiteBitmap(20, 20);
    // The last argument says whether the control is transparent. The border keeps its space either
    // way, so the result is the same as in the opaque call below, but no pixel is coloured.
    EXPECT_EQ(b.PaintBevel(bmp->Canvas(), {0, 0, 20, 20}, true), (TRect{2, 2, 18, 18}));
    EXPECT_EQ(PixelAt(*bmp, 1, 1), clWhite);
    EXPECT_EQ(b.PaintBevel(bmp->Canvas(), {0, 0, 20, 20}, false), (TRect{2, 2, 18, 18}));
    EXPECT_EQ(PixelAt(*bmp, 0, 0), clRed);
    EXPECT_EQ(PixelAt(*bmp, 1, 10), clRed);
    // Column 2 is the first one inside the border of 2, and the bevel leaves the inside unpainted.
    EXPECT_EQ(PixelAt(*bmp, 2, 10), clWhite);
}

}  // namespace
