#include <gtest/gtest.h>

#include "platform/gfx/ImageList.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

// A strip of Count 4 x 4 cells: cell n is a colour on an olive ground, its centre
// 2 x 2 in the colour and the rest olive.
void MakeStrip(TBitmap& Strip, const std::vector<TColor>& Colors) {
    Strip.SetSize(4 * static_cast<int>(Colors.size()), 4);
    Strip.Canvas()->Brush()->SetColor(clOlive);
    Strip.Canvas()->FillRect(Rect(0, 0, Strip.Width(), 4));
    for (std::size_t i = 0; i < Colors.size(); ++i) {
        Strip.Canvas()->Brush()->SetColor(Colors[i]);
        Strip.Canvas()->FillRect(Rect(4 * int(i) + 1, 1, 4 * int(i) + 3, 3));
    }
}

struct Target {
    TBitmap b;
    Target() {
        b.SetSize(8, 8);
        b.Canvas()->Brush()->SetColor(clRed);
        b.Canvas()->FillRect(Rect(0, 0, 8, 8));
    }
    std::uint32_t At(int x, int y) { return b.Surface().At(x, y) & 0xFFFFFF; }
};

} // namespace

TEST(ImageList, MaskedStripsSplitIntoPicturesThatDrawTransparently) {
    TImageList list(nullptr, 4, 4);
    TBitmap strip;
    MakeStrip(strip, {clBlue, clLime, clWhite});
    EXPECT_EQ(list.AddMasked(&strip, clOlive), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AddMasked(&strip, clDefault), 3);   // the bottom-left pixel: olive too

    Target t;
    list.Draw(t.b.Canvas(), 2, 2, 1);
    EXPECT_EQ(t.At(2, 2), 0xFF0000u);   // olive corner: transparent
    EXPECT_EQ(t.At(3, 3), 0x00FF00u);   // the lime centre

    list.Delete(0);
    EXPECT_EQ(list.Count(), 5);
    list.Draw(t.b.Canvas(), 2, 2, 0, dsNormal, itMask);
    EXPECT_EQ(t.At(2, 2), 0xFFFFFFu);   // mask: white where transparent
    EXPECT_EQ(t.At(3, 3), 0x000000u);
    EXPECT_THROW(list.Delete(9), EInvalidOperation);
}

TEST(ImageList, StylesBackgroundOverlayAndDisabledLook) {
    TImageList list(nullptr, 4, 4);
    TBitmap strip;
    MakeStrip(strip, {clBlue, clBlack});
    TBitmap mask;   // an explicit mask: only the left half shows
    mask.SetSize(8, 4);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, 8, 4));
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, 2, 4));
    mask.Canvas()->FillRect(Rect(4, 0, 6, 4));
    ASSERT_EQ(list.Add(&strip, &mask), 0);

    Target t;
    list.Draw(t.b.Canvas(), 0, 0, 0);
    EXPECT_EQ(t.At(1, 1), 0x0000FFu);
    EXPECT_EQ(t.At(2, 1), 0xFF0000u);   // masked out

    list.SetBkColor(clYellow);          // a background colour fills the transparent part
    list.Draw(t.b.Canvas(), 0, 0, 0);
    EXPECT_EQ(t.At(2, 1), 0xFFFF00u);
    list.Draw(t.b.Canvas(), 0, 0, 0, dsTransparent, itImage);
    list.SetBkColor(clNone);

    list.Draw(t.b.Canvas(), 0, 4, 0, dsSelected, itImage);   // half way to the highlight colour
    const std::uint32_t selected = t.At(1, 5);
    EXPECT_NE(selected, 0x0000FFu);
    EXPECT_GT(selected & 0xFF, 0x80u);

    ASSERT_TRUE(list.Overlay(1, 0));
    Target o;
    list.DrawOverlay(o.b.Canvas(), 0, 0, 0, 0);
    EXPECT_EQ(o.At(1, 1), 0x000000u);   // the overlay's black over the blue
    EXPECT_EQ(o.At(0, 0), 0x808000u);   // the overlay's own olive edge shows
    EXPECT_EQ(o.At(3, 0), 0xFF0000u);   // masked in both

    TImageList masked(nullptr, 4, 4);
    masked.AddMasked(&strip, clOlive);
    Target d;
    masked.Draw(d.b.Canvas(), 0, 0, 1, false);   // disabled: the dark centre in the shadow colour
    EXPECT_EQ(d.At(1, 1), 0x808080u);
    EXPECT_EQ(d.At(3, 3), 0xFFFFFFu);          // its highlight, one pixel down and right
    EXPECT_EQ(d.At(0, 0), 0xFF0000u);

    TBitmap out;
    list.GetBitmap(0, &out);
    EXPECT_EQ(out.Width(), 4);
    EXPECT_EQ(out.Surface().At(1, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(ImageList_GetImageCount(&list), 2);
}
