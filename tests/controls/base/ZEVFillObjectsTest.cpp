// Fill objects, gradients' colour steps, shadows and the switched-off bitmap effects.
#include <gtest/gtest.h>

#include "controls/base/ZEVEffects.h"
#include "controls/base/ZEVFillObjects.h"
#include "platform/rtl/Filer.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using FillObjects = ControlLibraryTest;

// Stops at the first pixel that differs. A bitmap without pixels counts as white.
bool FillsAllWhite(TBitmap& B) {
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x)
            if (PixelAt(B, x, y) != clWhite) return false;
    return true;
}

TEST_F(FillObjects, NewFillObjectPaintsNothingAndIsTransparent) {
    TZEVFillObject fill;
    auto b = WhiteBitmap(20, 20);
    EXPECT_EQ(fill.Style(), sfNone);
    // False means that nothing was painted. The background colour given is red and the bitmap
    // stays white, so not even the background is laid down.
    EXPECT_FALSE(fill.FillCanvas(b->Canvas(), {0, 0, 20, 20}, clRed));
    EXPECT_TRUE(fill.GetTransparent());
    EXPECT_TRUE(FillsAllWhite(*b));
    EXPECT_EQ(fill.GetSetStr(), "{Disabled}");
}

TEST_F(FillObjects, MultiColourGradientSharesTheSteps) {
    struct Case {
        TZEVColorList colors;
        Byte count;
        TZEVColorList::size_type steps;
    };
    // The step counts fit the colour count divided by the number of colours: 16 / 3 gives 5 steps,
    // then 4 without the repeated one, and 3 / 3 gives 1, then 0.
    const Case cases[] = {
        {{clRed, clLime, clBlue}, 16, 9},  // 5 + 4: the second segment does not repeat green
        {{clRed, clLime, clBlue}, 3, 1},   // one step per segment: only the start colour
        {{clRed}, 16, 0},                  // a single colour makes no gradient
    };
    for (const Case& c : cases) {
        TZEVGradient g;
        // A new gradient is in two-colour mode, as the summary further down shows, so the mode is
        // switched off for the list to count.
        g.SetTwoColors(false);
        g.SetColorCount(c.count);
        g.SetColors(c.colors);
        ASSERT_EQ(g.Steps().size(), c.steps) << c.colors.size() << " colours, " << int(c.count);
        // The single colour leaves no steps, and front() of an empty vector is undefined.
        if (c.steps > 0) {
            EXPECT_EQ(g.Steps().front(), clRed);
        }
    }
    TZEVGradient two;
    EXPECT_EQ(two.Steps().size(), 16u);
    EXPECT_EQ(two.GetSetStr(), "vertical, Col: 16, 2 col mode");
    two.SetColorCount(1);  // outside 2..236: ignored
    EXPECT_EQ(two.ColorCount(), 16);
}

TEST_F(FillObjects, GradientColourListIsStreamedOnlyWhenItHasEntries) {
    TZEVGradient plain;
    TMemoryStream empty;
    TWriter(&empty).WriteProperties(&plain);
    // An untouched gradient writes not a single byte, so whoever reads it back relies on the
    // defaults of a new object.
    EXPECT_EQ(empty.Size(), 0);

    TZEVGradient g;
    g.SetColors({clRed, clLime, clBlue});
    TMemoryStream s;
    TWriter(&s).WriteProperties(&g);
    s.SetPosition(0);
    TZEVGradient back;
    TReader(&s).ReadProperty(&back);
    EXPECT_EQ(back.Colors(), g.Colors());
}

TEST_F(FillObjects, GradientOfOneColourPaintsNothing) {
    TZEVFillObject fill;
    fill.SetStyle(sfGradient);
    // The list of one colour is what is tested here, so two-colour mode has to be off.
    fill.Gradient()->SetTwoColors(false);
    fill.Gradient()->SetColors({clRed});
    auto b = WhiteBitmap(20, 20);
    fill.FillCanvas(b->Canvas(), {0, 0, 20, 20}, clWhite);
    EXPECT_TRUE(FillsAllWhite(*b));
}

TEST_F(FillObjects, PlacedBitmapIsAlignedAndShifted) {
    TZEVFillObject fill;
    auto picture = WhiteBitmap(10, 10, clBlue);
    fill.SetBitmap(picture.get());
    fill.SetStyle(sfBitmap);
    fill.SetTileMode(tmNone);
    // Centred, the 10 pixel picture starts at (50 - 10) / 2 = 20 both ways, and the shift of 5
    // moves it right only. It covers x 25 to 34 and y 20 to 29, and the checks read two opposite
    // corners and the pixels just past the edges.
    fill.SetAlignment(agCenter);
    fill.SetOffsetX(5);
    auto b = WhiteBitmap(50, 50, clRed);
    EXPECT_TRUE(fill.FillCanvas(b->Canvas(), {0, 0, 50, 50}, clWhite));
    EXPECT_EQ(PixelAt(*b, 25, 20), clBlue);
    EXPECT_EQ(PixelAt(*b, 34, 29), clBlue);
    EXPECT_EQ(PixelAt(*b, 24, 20), clWhite);  // foFillInner: the rest is the background colour
    EXPECT_EQ(PixelAt(*b, 35, 29), clWhite);
    EXPECT_EQ(PixelAt(*b, 25, 30), clWhite);

    // Placement matters only under tmNone.
    int changes = 0;
    // The handler is set after the setup above, so those setters are not counted.
    fill.OnChange = [&](TObject*) { ++changes; };
    fill.SetOffsetY(1);
    EXPECT_EQ(changes, 1);
    fill.SetTileMode(tmTile);
    // Changing the tile mode is a change of its own, so the count starts again before the
    // alignment is set. The new alignment is stored all the same, only without an event.
    changes = 0;
    fill.SetAlignment(agTopLeft);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(fill.Alignment(), agTopLeft);

    // A copy takes every setting, the bitmap too, with one change.
    TZEVFillObject copy;
    int copyChanges = 0;
    // The handler has to be in place before Assign. Several settings change in the copy, yet they
    // are reported together as one change.
    copy.OnChange = [&](TObject*) { ++copyChanges; };
    copy.Assign(&fill);
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.Style(), sfBitmap);
    EXPECT_EQ(copy.TileMode(), tmTile);
    EXPECT_EQ(copy.OffsetX(), 5);
    EXPECT_EQ(copy.Bitmap()->Width(), 10);
}

TEST_F(FillObjects, ClippedTileStaysInsideTheRectangle) {
    TZEVFillObject fill;
    // The rectangle is 20 pixels wide and 20 is no multiple of 7, so some tiles must be cut at its
    // edge; without the clip they would paint beyond it.
    auto picture = WhiteBitmap(7, 7, clBlue);
    fill.SetBitmap(picture.get());
    fill.SetStyle(sfBitmap);
    auto b = WhiteBitmap(40, 40);
    EXPECT_TRUE(fill.ClipFill(b->Canvas(), {10, 10, 30, 30}, 0, clWhite));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Right and bottom are exclusive: column 29 is still filled and column 30 is not.
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            ASSERT_EQ(PixelAt(*b, x, y), inside ? clBlue : clWhite) << x << "," << y;
        }
    // The clip is given back: the canvas paints everywhere again.
    b->Canvas()->Brush()->SetColor(clRed);
    // The canvas must not keep the clip after ClipFill, or this fill would leave the corner at 0,
    // 0 white.
    b->Canvas()->FillRect({0, 0, 40, 40});
    EXPECT_EQ(PixelAt(*b, 0, 0), clRed);
}

TEST_F(FillObjects, TransparencyOfEachFill) {
    TZEVFillObject fill;
    fill.SetStyle(sfBrush);
    EXPECT_FALSE(fill.GetTransparent());
    // A cross hatch has gaps between its lines. With the options emptied nothing fills them, so
    // what lies underneath shows through.
    fill.Brush()->SetStyle(bsCross);
    fill.SetOptions({});
    EXPECT_TRUE(fill.GetTransparent());
    fill.SetStyle(sfBitmap);
    // A centred picture may leave a rim around it, while a stretched one covers the whole
    // rectangle. No bitmap is set here, so the answer comes from the settings alone.
    fill.SetTileMode(tmCenter);
    EXPECT_TRUE(fill.GetTransparent());
    fill.SetTileMode(tmStretch);
    EXPECT_FALSE(fill.GetTransparent());
    fill.SetStyle(sfGradient);
    EXPECT_FALSE(fill.GetTransparent());
}

TEST_F(FillObjects, SummariesAndSwitchedOffEffects) {
    TZEVShadow shadow;
    EXPECT_EQ(shadow.GetSetStr(), "{solid, 6}");
    shadow.SetStyle(hssNone);
    EXPECT_EQ(shadow.GetSetStr(), "{Disabled}");

    TZEVBitmapEffectObject fx;
    int changes = 0;
    fx.OnChange = [&](TObject*) { ++changes; };
    // The setters of the switched-off effects take any value but keep the neutral one: grey scale
    // stays false, brightness 0, and a strength of 0.9 ends as 0.
    fx.SetGrayScale(true);
    fx.SetBrightness(100);
    fx.AlphaBlend()->SetStrength(0.9f);
    EXPECT_FALSE(fx.GrayScale());
    EXPECT_EQ(fx.Brightness(), 0);
    EXPECT_FALSE(fx.Enabled());
    EXPECT_FALSE(fx.AlphaBlend()->Enabled());
    EXPECT_EQ(fx.AlphaBlend()->Strength(), 0.0f);
    EXPECT_EQ(changes, 1);  // only the strength was not neutral yet
    EXPECT_EQ(fx.GetSetStr(), "{Disabled}");

    // A fill style is enough to make the alpha blend count as enabled, even with its strength at
    // 0.
    fx.AlphaBlend()->FillObject()->SetStyle(sfGradient);
    EXPECT_EQ(fx.GetSetStr(), "{alpha}");
    EXPECT_EQ(fx.AlphaBlend()->GetSetStr(), "{Enabled (grad), strength: 0.000}");
}

}  // namespace
