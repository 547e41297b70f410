// Bitmap placement, transparency and masks, textures, and the pixel operations.
#include <gtest/gtest.h>

#include "controls/base/ZEVBmp.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Regions.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using BitmapDrawing = ControlLibraryTest;

// A source with a red square of Inner pixels on Back.
std::unique_ptr<TBitmap> Square(int Size, int Inner, TColor Back, TColor Front = clRed) {
    auto b = WhiteBitmap(Size, Size, Back);
    // Centres the square: for Size 10 and Inner 4 it starts at 3 and covers pixels 3 to 6, as the
    // right and bottom edges of a rectangle are not filled. The tests below take their probe
    // points from this.
    const int at = (Size - Inner) / 2;
    b->Canvas()->Brush()->SetColor(Front);
    b->Canvas()->FillRect({at, at, at + Inner, at + Inner});
    return b;
}

TEST_F(BitmapDrawing, PlacementsReturnTheRectangleCovered) {
    auto source = WhiteBitmap(10, 10, clRed);
    auto target = WhiteBitmap(40, 40);
    const TRect centred = ZEVBmpDrawExt(target->Canvas(), {0, 0, 31, 21}, source->Canvas(), {0, 0, 10, 10},
                                        BDF_CENTER, 0, nullptr, nullptr);
    // The spare room is halved and rounded down: (31 - 10) / 2 = 10 and (21 - 10) / 2 = 5.
    EXPECT_EQ(centred, (TRect{10, 5, 20, 15}));
    EXPECT_EQ(PixelAt(*target, 10, 5), clRed);
    EXPECT_EQ(PixelAt(*target, 19, 14), clRed);
    EXPECT_EQ(PixelAt(*target, 9, 5), clWhite);
    EXPECT_EQ(PixelAt(*target, 20, 14), clWhite);

    auto wide = WhiteBitmap(10, 5, clRed);
    auto fitted = WhiteBitmap(40, 40);
    const TRect fit = ZEVBmpDrawExt(fitted->Canvas(), {0, 0, 40, 40}, wide->Canvas(), {0, 0, 10, 5},
                                    BDF_STRETCH | BDF_FIT_WIDTH, 0, nullptr, nullptr);
    // The width decides the scale, 40 / 10 = 4, so the height becomes 5 * 4 = 20. The picture
    // starts at the top of the rectangle and is not centred in the rest.
    EXPECT_EQ(fit, (TRect{0, 0, 40, 20}));
    EXPECT_EQ(PixelAt(*fitted, 39, 19), clRed);
    EXPECT_EQ(PixelAt(*fitted, 0, 20), clWhite);

    // A target with equal left and right edges has no width, and the rectangle returned is empty
    // too.
    EXPECT_TRUE(IsRectEmpty(ZEVBmpDrawExt(target->Canvas(), {5, 5, 5, 30}, source->Canvas(), {0, 0, 10, 10}, 0, 0,
                                          nullptr, nullptr)));
}

TEST_F(BitmapDrawing, ClippedTilesCoverTheTargetAndNothingElse) {
    auto source = WhiteBitmap(10, 10, clBlue);
    source->Canvas()->Brush()->SetColor(clRed);
    source->Canvas()->FillRect({0, 0, 5, 10});  // left half red
    auto target = WhiteBitmap(40, 40);
    // The area is 25 pixels wide and the tile 10, so the third tile, starting at 25, is cut at 30
    // in its red half. Unclipped it would reach to 35.
    const TRect r = ZEVBmpClipDraw(target->Canvas(), {5, 5, 30, 30}, source.get(), BDF_TILE | BDF_CLIP, 0, 0);
    EXPECT_EQ(r, (TRect{5, 5, 30, 30}));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 30 && y >= 5 && y < 30;
            // The tiles count from the area's own corner, not from the target's: x = 5 is red, x =
            // 10 blue and x = 15 red again.
            const COLORREF expected = !inside ? clWhite : (x - 5) % 10 < 5 ? clRed : clBlue;
            ASSERT_EQ(PixelAt(*target, x, y), static_cast<COLORREF>(expected)) << x << "," << y;
        }
}

TEST_F(BitmapDrawing, TransparentAndMaskedDrawingKeepTheTargetWhereTheSourceIsTransparent) {
    // The red square covers 3 to 6 in the source. Drawn at (5, 5) it lands on 8 to 11, so (8, 8)
    // and (11, 11) are its corners and (12, 12) is the first pixel past it.
    auto source = Square(10, 4, clLime);
    // Three ways to the same picture: a transparent colour, a prepared mask with its image, and
    // the direct call. The checks after the switch hold for each of them.
    for (int mode = 0; mode < 3; ++mode) {
        auto target = WhiteBitmap(20, 20, clBlue);
        TBitmap mask, image;
        switch (mode) {
        case 0:
            ZEVBmpDrawExt(target->Canvas(), {5, 5, 15, 15}, source->Canvas(), {0, 0, 10, 10}, BDF_TRANSPARENT, clLime,
                          nullptr, nullptr);
            break;
        case 1:
            // Splits the source into a mask and an image. The masked draw below needs both and is
            // given 0 as its colour, since the mask decides what stays visible.
            ZEVBmpCreateMasks(source.get(), &mask, &image, clLime);
            ASSERT_TRUE(mask.Monochrome());
            EXPECT_EQ(PixelAt(mask, 0, 0), clWhite);  // white where the colour was
            EXPECT_EQ(PixelAt(image, 0, 0), clBlack);  // and black in the image
            ZEVBmpDrawExt(target->Canvas(), {5, 5, 15, 15}, image.Canvas(), {0, 0, 10, 10}, BDF_MASKED, 0, nullptr,
                          mask.Canvas());
            break;
        case 2: ZEVBmpDrawTransparent(target->Canvas(), 5, 5, source.get(), clLime); break;
        }
        EXPECT_EQ(PixelAt(*target, 5, 5), clBlue) << mode;
        EXPECT_EQ(PixelAt(*target, 12, 12), clBlue) << mode;
        EXPECT_EQ(PixelAt(*target, 8, 8), clRed) << mode;
        EXPECT_EQ(PixelAt(*target, 11, 11), clRed) << mode;
        // Outside the drawn rectangle altogether.
        EXPECT_EQ(PixelAt(*target, 2, 2), clBlue) << mode;
    }
}

TEST_F(BitmapDrawing, BrushCopyPatternsAndIcons) {
    auto source = Square(10, 4, clLime);
    // Set on the bitmap itself, because the colour handed to ZEVBmpDraw below is the one to paint
    // with, not the one to replace.
    source->SetTransparentColor(clLime);
    auto target = WhiteBitmap(10, 10);
    ZEVBmpDraw(target->Canvas(), {0, 0, 10, 10}, source.get(), BDF_BRUSHCOPY, clYellow);
    EXPECT_EQ(PixelAt(*target, 0, 0), clYellow);  // the bitmap's transparent colour takes the brush
    EXPECT_EQ(PixelAt(*target, 5, 5), clRed);

    auto pattern = WhiteBitmap(8, 8);
    pattern->Canvas()->SetPixels(1, 0, clBlack);
    auto patterned = WhiteBitmap(8, 8, clBlue);
    // The pattern's black pixels are painted and its white ones leave the target alone, so the
    // blue shows through at (0, 0).
    ZEVFillPattern(patterned->Canvas()->Handle(), {0, 0, 8, 8}, pattern.get());
    EXPECT_EQ(PixelAt(*patterned, 1, 0), clBlack);
    EXPECT_EQ(PixelAt(*patterned, 0, 0), clBlue);

    auto picture = Square(16, 8, clBlack, clRed);
    HICON handle = nullptr;
    // The new icon comes back through the reference. The handle starts as null, so the check below
    // proves that the call set it.
    ZEVBitmap2Icon(picture.get(), handle, 16, 16);
    ASSERT_NE(handle, nullptr);
    TIcon icon;
    icon.SetHandle(handle);
    TBitmap back;
    ZEVIcon2Bitmap(&back, &icon, clBlue);
    EXPECT_EQ(back.Width(), 16);
    EXPECT_EQ(PixelAt(back, 8, 8), clRed);
}

TEST_F(BitmapDrawing, TextureTilesFromItsOffset) {
    auto texture = WhiteBitmap(4, 4, clBlue);
    texture->Canvas()->SetPixels(1, 2, clRed);
    auto target = WhiteBitmap(12, 12);
    // The offset names the texture pixel that goes to the rectangle's corner. Target (x, y) takes
    // texture pixel ((x - 1 + 1) % 4, (y - 1 + 2) % 4): (9, 9) gives (1, 2), the red one, and (2,
    // 1) gives (2, 2), which is blue.
    ZEVFillTexture(target->Canvas()->Handle(), {1, 1, 11, 11}, texture.get(), {1, 2});
    // Texture pixel (1, 2) lands at the rectangle's corner and every 4 pixels from it.
    for (TPoint p : {TPoint{1, 1}, TPoint{5, 1}, TPoint{1, 5}, TPoint{9, 9}})
        EXPECT_EQ(PixelAt(*target, p.X, p.Y), clRed);
    EXPECT_EQ(PixelAt(*target, 2, 1), clBlue);
    EXPECT_EQ(PixelAt(*target, 0, 0), clWhite);
    // The right and bottom edges, 11, are not part of the filled area.
    EXPECT_EQ(PixelAt(*target, 11, 11), clWhite);
}

TEST_F(BitmapDrawing, GreyUsesTheLumaWeights) {
    auto b = WhiteBitmap(4, 4, clRed);
    b->SetPixelFormat(pf24bit);
    TBitmap grey;
    grey.SetSize(4, 4);
    ZEVBMPGrayScale(b.get(), {0, 0, 4, 4}, &grey, {0, 0});
    EXPECT_EQ(grey.PixelFormat(), pf24bit);  // the target takes the source's format
    // Pure red counts with the weight 0.299: 255 * 0.299 = 76.2, cut to 76 in all three channels.
    EXPECT_EQ(PixelAt(grey, 3, 3), RGB(76, 76, 76));
}

TEST_F(BitmapDrawing, PixelOperationsMirrorInvertAndBrighten) {
    // One coloured pixel in a corner of a black 3 by 2 bitmap. Its position shows where an
    // operation moved it, and its three different values would show swapped channels.
    auto b = WhiteBitmap(3, 2, clBlack);
    b->SetPixelFormat(pf24bit);
    b->Canvas()->SetPixels(0, 0, RGB(10, 20, 30));
    TBitmap t;
    t.SetPixelFormat(pf24bit);
    t.SetSize(3, 2);
    ZEVBMPFlipHorizonzal(b.get(), {0, 0, 3, 2}, &t, {0, 0});
    // Column 0 goes to column 3 - 1 - 0 = 2 in the same row. The vertical flip below takes row 0
    // to row 1 instead.
    EXPECT_EQ(PixelAt(t, 2, 0), RGB(10, 20, 30));
    ZEVBMPFlipVertical(b.get(), {0, 0, 3, 2}, &t, {0, 0});
    EXPECT_EQ(PixelAt(t, 0, 1), RGB(10, 20, 30));
    ZEVBMPInvert(b.get(), {0, 0, 3, 2}, &t, {0, 0});
    // Each channel becomes 255 minus its value.
    EXPECT_EQ(PixelAt(t, 0, 0), RGB(245, 235, 225));
    ZEVBMPBrightness(b.get(), {0, 0, 3, 2}, &t, {0, 0}, 240);
    // Sums are held at 255: 10 + 240 = 250 fits, while 20 + 240 and 30 + 240 would overflow a
    // byte.
    EXPECT_EQ(PixelAt(t, 0, 0), RGB(250, 255, 255));
    ZEVBmpBrightnessEC(b.get(), {0, 0, 3, 2}, &t, {0, 0}, 40, clBlack);
    EXPECT_EQ(PixelAt(t, 0, 0), RGB(50, 60, 70));
    EXPECT_EQ(PixelAt(t, 1, 1), clBlack);  // the exception colour stays
    // Source and target are the same bitmap, so both ends of a row have to be exchanged. A plain
    // copy would overwrite one end before it is read, and the colour would be lost or stand on
    // both sides.
    ZEVBMPFlipHorizonzal(b.get(), {0, 0, 3, 2}, b.get(), {0, 0});  // in place
    EXPECT_EQ(PixelAt(*b, 2, 0), RGB(10, 20, 30));
    EXPECT_EQ(PixelAt(*b, 0, 0), clBlack);
}

TEST_F(BitmapDrawing, AlphaBlendMixesTwoSourcesAndNamesTheWrongFormat) {
    auto one = WhiteBitmap(2, 2, RGB(200, 100, 0));
    auto two = WhiteBitmap(2, 2, RGB(0, 100, 200));
    auto target = WhiteBitmap(2, 2);
    // All three bitmaps get the same format before the blend, as it checks them and throws on a
    // wrong one.
    for (TBitmap* b : {one.get(), two.get(), target.get()}) b->SetPixelFormat(pf32bit);
    // The factor is the share of the first source: 200 * 0.25 + 0 * 0.75 = 50 for red, 100 for
    // green and 0 * 0.25 + 200 * 0.75 = 150 for blue.
    ZEVBMPAlphaBlend(one.get(), {0, 0, 2, 2}, two.get(), {0, 0}, 0.25f, target.get(), {0, 0});
    EXPECT_EQ(PixelAt(*target, 1, 1), RGB(50, 100, 150));

    // Only the first source is made wrong, so the message has to name that one.
    one->SetPixelFormat(pf8bit);
    try {
        ZEVBMPAlphaBlend(one.get(), {0, 0, 2, 2}, two.get(), {0, 0}, 0.5f, target.get(), {0, 0});
        FAIL() << "no error";
    } catch (const EZEVWrongPixelFormat& e) {
        EXPECT_EQ(e.Message(), "Wrong PixelFormat in Source 1 bitmap!");
    }
}

TEST_F(BitmapDrawing, RegionCoversTheVisiblePixelsWhateverTheFormat) {
    for (TPixelFormat format : {pf24bit, pf8bit}) {
        auto b = Square(8, 4, clWhite);
        b->SetPixelFormat(format);
        // White is the colour to leave out. The region belongs to the caller, who deletes it at
        // the end of each round.
        HRGN region = ZEVBmpCreateRgn(b.get(), clWhite);
        ASSERT_NE(region, nullptr) << format;
        TRect box;
        GetRgnBox(region, &box);
        // The square of 4 in a bitmap of 8 starts at (8 - 4) / 2 = 2, and the box ends one past
        // its last pixel, at 6.
        EXPECT_EQ(box, (TRect{2, 2, 6, 6})) << format;
        EXPECT_TRUE(PtInRegion(region, 3, 3));
        EXPECT_FALSE(PtInRegion(region, 0, 0));
        DeleteObject(region);
    }
    auto blank = WhiteBitmap(4, 4);
    blank->SetPixelFormat(pf24bit);
    // With nothing visible the result is null and not an empty region, so callers must expect
    // that, and there is nothing to delete.
    EXPECT_EQ(ZEVBmpCreateRgn(blank.get(), clWhite), nullptr);
}

TEST_F(BitmapDrawing, DisabledLooksForAPersonToLookAt) {
    auto glyph = Square(16, 10, clWhite, clNavy);
    // Yellow fills 6 to 9 inside the navy square of 3 to 12, so the glyph has two colours that
    // should stay distinguishable when greyed.
    glyph->Canvas()->Brush()->SetColor(clYellow);
    glyph->Canvas()->FillRect({6, 6, 10, 10});
    TSnapshotSheet sheet(4, 1, 24, 24);
    TBitmap grey, embossed;
    ZEVBmpCreateGrayscale(&grey, glyph.get());
    embossed.SetSize(18, 18);
    ZEVBmpDrawDisabledState(&embossed, glyph.get(), 0, 0);
    int cell = 0;
    for (TBitmap* b : {glyph.get(), &grey, &embossed}) {
        const TRect r = sheet.Cell(cell++);
        // Drawn 4 pixels into its cell, so that the pictures stay apart on the sheet. The embossed
        // one is judged only by eye; the checks below look at the grey one.
        sheet.Canvas()->Draw(r.Left + 4, r.Top + 4, b);
    }
    sheet.Save("zev-disabled-glyphs.png");
    EXPECT_EQ(PixelAt(grey, 0, 0), clWhite);  // the transparent colour stays
    // (4, 4) lies in the navy part of the glyph, which greying must change.
    EXPECT_NE(PixelAt(grey, 4, 4), ColorToRGB(clNavy));
}

} // namespace
