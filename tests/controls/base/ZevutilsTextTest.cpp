// Captions drawn with their 3-D effects, measured, and laid out with a glyph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/TextOut.h"
#include "platform/win/WindowDC.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

// Draws short captions on small bitmaps and checks them pixel by pixel, mostly against a plain
// drawing of the same text rather than stored images. The first fixture supplies hard-edged black
// text and a test for ink, so an effect can be predicted by looking up the plain ink at shifted
// positions. The second builds on it with a red glyph and a layout object that keeps its settings
// between calls, and compares the returned rectangles with arithmetic on the text and glyph sizes.
// Its target bitmap is not cleared between calls either, so checks for untouched pixels must come
// before the first real drawing.
class CaptionDrawing : public ControlLibraryTest {
protected:
    // A white bitmap whose canvas draws hard-edged black text, so pixels compare exactly.
    static std::unique_ptr<TBitmap> Sheet(int Width = 80, int Height = 40) {
        auto b = WhiteBitmap(Width, Height);
        TFont* f = b->Canvas()->Font();
        f->SetName("Arial");
        f->SetSize(14);
        f->SetColor(clBlack);
        // Smoothed edges would give greys that Ink does not count, and the exact colour
        // comparisons would fail along each letter.
        f->SetQuality(fqNonAntialiased);
        return b;
    }
    // The rectangle starts 4 pixels in from the left and top, so the text does not begin right at
    // the bitmap's edge.
    static void Draw(TBitmap& B, TZEV3DCaption* Caption, const String& Text = "Hk") {
        ZEVDrawTextExt(B.Canvas(), Text, Caption, {4, 4, B.Width(), B.Height()}, DT_SINGLELINE, {dtEnabled}, nullptr);
    }
    // A position outside the bitmap counts as no ink, so the tests can look up x - 3 or y + 2 near
    // an edge without checks of their own.
    static bool Ink(TBitmap& B, int X, int Y) {
        return X >= 0 && Y >= 0 && X < B.Width() && Y < B.Height() && PixelAt(B, X, Y) == clBlack;
    }
};

TEST_F(CaptionDrawing, SunkenTextKeepsItsPlaceWithTheLightCopyBelowRight) {
    auto plain = Sheet();
    TZEV3DCaption none;
    Draw(*plain, &none);
    TZEV3DCaption sunken;
    sunken.SetStyle(tdSunken);
    sunken.SetLightDepth(2);
    sunken.SetLightColor(clRed);
    auto effect = Sheet();
    Draw(*effect, &sunken);
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            // The order of the choices is the drawing order: text ink wins over the light copy.
            // With a depth of 2, a pixel at (10, 12) is red when the plain text has ink at (8, 10)
            // but none at (10, 12).
            const COLORREF expected = Ink(*plain, x, y) ? clBlack : Ink(*plain, x - 2, y - 2) ? clRed : clWhite;
            ASSERT_EQ(PixelAt(*effect, x, y), expected) << x << "," << y;
            ink += Ink(*plain, x, y);
        }
    // Two blank sheets would also match in the loop above; this proves that there was text to
    // compare.
    EXPECT_GT(ink, 20);
}

TEST_F(CaptionDrawing, ExtrusionStepsTowardsTheTextDrawnLast) {
    auto plain = Sheet();
    TZEV3DCaption none;
    Draw(*plain, &none);
    TZEV3DCaption extrude;
    extrude.SetStyle(tdExtrude);
    extrude.SetShadowDepth(3);
    extrude.SetShadowColor(clBlue);
    // The shifts expected below hold for this orientation, which the test takes from the default
    // instead of setting it.
    ASSERT_EQ(extrude.Orientation(), toTopLeft);
    auto effect = Sheet();
    Draw(*effect, &extrude);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            // A depth of 3 gives shadow copies at shifts 1 and 2 and the text itself at shift 3.
            // Nothing is expected at shift 0, so ink found there alone in the plain drawing must
            // be white here.
            const bool shadow = Ink(*plain, x - 1, y - 1) || Ink(*plain, x - 2, y - 2);
            const COLORREF expected = Ink(*plain, x - 3, y - 3) ? clBlack : shadow ? clBlue : clWhite;
            ASSERT_EQ(PixelAt(*effect, x, y), expected) << x << "," << y;
        }
}

TEST_F(CaptionDrawing, OutlineStrokesTheGlyphsWithoutFillingThem) {
    auto filled = Sheet(120, 60);
    filled->Canvas()->Font()->SetSize(36);
    TZEV3DCaption none;
    Draw(*filled, &none, "H");
    auto outlined = Sheet(120, 60);
    outlined->Canvas()->Font()->SetSize(36);
    TZEV3DCaption outline;
    outline.SetStyle(tdOutline);
    Draw(*outlined, &outline, "H");
    int filledInk = 0, outlineInk = 0, inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            filledInk += Ink(*filled, x, y);
            outlineInk += Ink(*outlined, x, y);
            // A pixel deep inside a stem (ink all around it) stays white when outlined.
            if (Ink(*filled, x, y) && Ink(*filled, x - 2, y) && Ink(*filled, x + 2, y) && Ink(*filled, x, y - 2) &&
                Ink(*filled, x, y + 2))
                inside += !Ink(*outlined, x, y);
        }
    // A blank sheet would pass the two checks that follow, so a least amount of outline ink is
    // required first.
    EXPECT_GT(outlineInk, 40);
    EXPECT_LT(outlineInk, filledInk);
    EXPECT_GT(inside, 0);
}

TEST_F(CaptionDrawing, RotatedCaptionRunsUpwards) {
    TZEVFxCaption turned;
    turned.SetAngle(90);
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    TRect measured{0, 0, 0, 0};
    // The measured rectangle is handed on to the drawing call below, so the same caption object
    // has to be measured first.
    ZEVDrawTextCalc("WWWW", &turned, measured, &font, false, false, 0, 0);
    EXPECT_GT(measured.Height(), measured.Width());  // a turned box
    auto b = Sheet(40, 100);
    b->Canvas()->Font()->Assign(&font);
    // Set after Assign, so that Ink finds pure black whatever quality the assigned font brings
    // with it.
    b->Canvas()->Font()->SetQuality(fqNonAntialiased);
    ZEVDrawTextExt(b->Canvas(), "WWWW", &turned, measured, 0, {dtEnabled}, nullptr);
    // Starts inside out, beyond the sheet on both sides, so the first ink pixel sets all four
    // edges and later ones widen them.
    TRect ink{1000, 1000, -1, -1};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 40; ++x)
            if (Ink(*b, x, y))
                ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x), std::max(ink.Bottom, y)};
    EXPECT_GT(ink.Bottom - ink.Top, 2 * (ink.Right - ink.Left));
    EXPECT_GE(ink.Top, measured.Top);  // inside the measured box
    EXPECT_LE(ink.Bottom, measured.Bottom);
}

TEST_F(CaptionDrawing, MeasuringAddsTheEffectAndTheMargin) {
    TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    HDC screen = GetDC(nullptr);
    // DT_CALCRECT measures with the font selected in the device context, so the caption's font
    // goes in first; the old one is put back before the context is released.
    HGDIOBJ old = SelectObject(screen, font.Handle());
    TRect space{0, 0, 0, 0}, text{0, 0, 0, 0};
    DrawText(screen, " ", 1, &space, DT_CALCRECT);
    DrawText(screen, "Text", 4, &text, DT_CALCRECT);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);

    TZEVFxCaption caption;
    caption.SetPosXY(5, 6);
    TRect r{0, 0, 0, 0};
    ZEVDrawTextCalc("", &caption, r, &font, false, true, 0, 0);
    // An empty text is measured as one space, with 2 pixels more each way, so the box never
    // collapses to nothing.
    EXPECT_EQ(r, (TRect{0, 0, space.Width() + 2, space.Height() + 2}));
    EXPECT_EQ(caption.PosX(), 0);  // an unturned caption starts at its corner
    caption.SetStyle(tdRaisedShadow);
    caption.SetLightDepth(2);
    caption.SetShadowDepth(3);
    // The previous call left its result in r, so the rectangle is emptied before the next
    // measurement.
    r = {0, 0, 0, 0};
    ZEVDrawTextCalc("Text", &caption, r, &font, false, false, 1, 0);
    // The 5 is the light depth of 2 plus the shadow depth of 3. The 4 is the extra room with 1 as
    // the second-last argument, where the empty text above had 0 and got 2.
    EXPECT_EQ(r, (TRect{0, 0, text.Width() + 5 + 4, text.Height() + 5 + 4}));
    // The width helper adds the two depths but none of the extra room; without a caption it gives
    // 0, not the plain text width.
    EXPECT_EQ(ZEVGet3DTextWidth("Text", &caption, &font), text.Width() + 5);
    EXPECT_EQ(ZEVGet3DTextWidth("Text", nullptr, &font), 0);
    EXPECT_GT(ZEVGetFontHeight(&font), 0);
}

TEST_F(CaptionDrawing, TrueTypeFacesAreTold) {
    TFont sans;
    sans.SetName("MS Sans Serif");
    TFont arial;
    arial.SetName("Arial");
    EXPECT_FALSE(ZEVIsTrueTypeFont(&sans));
    EXPECT_TRUE(ZEVIsTrueTypeFont(&arial));
    auto b = Sheet();
    // This variant judges the font selected on the canvas, here the Arial that Sheet sets.
    EXPECT_TRUE(ZEVIsTrueTypeFontCheck(b->Canvas()));
}

TEST_F(CaptionDrawing, EveryEffectForAPersonToLookAt) {
    TSnapshotSheet sheet(4, 3, 120, 44);
    sheet.Canvas()->Font()->SetName("Arial");
    sheet.Canvas()->Font()->SetSize(16);
    sheet.Canvas()->Font()->SetStyle({fsBold});
    sheet.Canvas()->Font()->SetColor(clNavy);
    for (int s = tdNone; s <= tdExtrudeEnh; ++s) {
        TZEV3DCaption caption;
        caption.SetStyle(static_cast<TZEVThreeDStyle>(s));
        caption.SetLightDepth(1);
        caption.SetShadowDepth(s == tdOutline ? 1 : 3);
        caption.SetShadowColor(clGray);
        caption.SetLightColor(clWhite);
        // The style's number is also the cell's index. The disabled caption takes cell 11, the
        // last of the 4 by 3, so a new style must not reach that number.
        TRect r = sheet.Cell(s);
        InflateRect(&r, -6, -6);
        ZEVDrawTextExt(sheet.Canvas(), "Caption", &caption, r, DT_SINGLELINE, {dtEnabled}, nullptr);
    }
    TZEV3DCaption disabled;
    TRect r = sheet.Cell(11);
    InflateRect(&r, -6, -6);
    ZEVDrawTextExt(sheet.Canvas(), "Disabled", &disabled, r, DT_SINGLELINE, {dt3DDisabled}, nullptr);
    sheet.Save("zev-3d-captions.png");
    // The navy text in every effect but the two drawn in the face's own shades; grey or
    // white light and shadow beside it in the effects that have them; the outline (hollow)
    // and the extrusions (thicker) not as much ink as the plain text; the disabled text
    // embossed without navy.
    const COLORREF face = ColorToRGB(clBtnFace);
    // Limits instead of an exact match, so that smoothed edge pixels still close to navy count
    // too.
    const auto navy = [](COLORREF c) { return GetBValue(c) >= 0x60 && GetRValue(c) < 0x40 && GetGValue(c) < 0x40; };
    const auto light = [](COLORREF c) { return c == RGB(0x80, 0x80, 0x80) || c == RGB(0xFF, 0xFF, 0xFF); };
    const auto drawn = [face](COLORREF c) { return c != face; };
    // The unadorned caption's ink is the yardstick for the outline and the extrusions below.
    const int plain = sheet.Count(sheet.Cell(tdNone), drawn);
    for (int s = tdNone; s <= tdExtrudeEnh; ++s) {
        SCOPED_TRACE(s);
        const TRect cell = sheet.Cell(s);
        const bool faceShades = s == tdPColorSunken || s == tdPColorRaised;
        // Comparing two truth values checks both directions: the two face-shade styles must have
        // at most 30 navy pixels, the others more than 30.
        EXPECT_EQ(sheet.Count(cell, navy) > 30, !faceShades);
        if (s == tdNone) EXPECT_EQ(sheet.Count(cell, light), 0);
        else if (s == tdOutline || s == tdExtrude || s == tdExtrudeEnh)
            EXPECT_GT(std::abs(sheet.Count(cell, drawn) - plain), plain / 5);
        else EXPECT_GT(sheet.Count(cell, light), 8);
    }
    EXPECT_EQ(sheet.Count(sheet.Cell(11), navy), 0);
    EXPECT_GT(sheet.Count(sheet.Cell(11), light), 30);
}

// ---- glyph and text layout ----

class GlyphLayout : public CaptionDrawing {
protected:
    GlyphLayout() {
        // In one solid colour, a single pixel at the glyph's corner tells whether it was drawn
        // where the layout reports it.
        FGlyph = WhiteBitmap(16, 16, clRed);
        FTarget = Sheet(100, 40);
    }
    TZEVTextGlyphRects Lay(const String& Text, TBitmap* Glyph, TZEVDrawTextStyles Styles = {dtEnabled},
                           TRect* Focus = nullptr) {
        return ZEVDrawTextAndGlyph(FTarget->Canvas(), Text, nullptr, {0, 0, 100, 40}, Glyph, nullptr, &FLayout, false,
                                   false, false, Styles, 0, Focus);
    }
    std::unique_ptr<TBitmap> FGlyph, FTarget;
    TZEVGlyphTextLayout FLayout;
};

TEST_F(GlyphLayout, TextBesideTheGlyphCentredAsOneBlock) {
    FLayout.SetAlignment(agCenter);
    FLayout.SetAlignText2Glyph(taRight);
    FLayout.SetSpacing(2);
    const TZEVTextGlyphRects r = Lay("OK", FGlyph.get());
    EXPECT_EQ(r.TextRect.Left - r.GlyphRect.Left, 19);  // glyph, spacing, and the text's own pixel
    EXPECT_EQ(r.GlyphRect.Width(), 16);
    const int blockWidth = 16 + 2 + r.TextRect.Width();
    // The glyph, the spacing and the text are centred together. A text 22 wide makes a block of
    // 40, which starts at 30 in the width of 100.
    EXPECT_EQ(r.GlyphRect.Left, (100 - blockWidth) / 2);
    const int th = r.TextRect.Height();
    // The smaller of the two is centred against the taller, and the text's own pixel shifts the
    // result by one. A text 12 high starts 3 below the glyph's top; with one 20 high, the glyph
    // starts 1 below the text's top.
    if (th < 16)
        EXPECT_EQ(r.TextRect.Top, r.GlyphRect.Top + 1 + (16 - th) / 2);
    else
        EXPECT_EQ(r.GlyphRect.Top, r.TextRect.Top - 1 + (th - 16) / 2);
    EXPECT_EQ(PixelAt(*FTarget, r.GlyphRect.Left, r.GlyphRect.Top), clRed);
    EXPECT_EQ(PixelAt(*FTarget, r.GlyphRect.Left - 1, r.GlyphRect.Top), clWhite);
    TRect u;
    UnionRect(u, r.TextRect, r.GlyphRect);
    EXPECT_EQ(r.UnionRect, u);
}

TEST_F(GlyphLayout, ALoneTextOrGlyphHasNoSpacing) {
    FLayout.SetSpacing(5);
    FLayout.SetAlignText2Glyph(taRight);
    EXPECT_EQ(Lay("OK", nullptr).TextRect.Left, 1);
    FLayout.SetAlignText2Glyph(taLeft);
    EXPECT_EQ(Lay("", FGlyph.get()).GlyphRect.Left, 0);
    // The lone text starts at 1, but the glyph's place is counted from 0. A text 20 wide ends at
    // 21 and the glyph starts at 20 + 5 = 25, which leaves 4.
    EXPECT_EQ(Lay("OK", FGlyph.get()).GlyphRect.Left - Lay("OK", nullptr).TextRect.Right, 5 - 1);
}

TEST_F(GlyphLayout, RightTopPutsTheGlyphOnePixelLowerThanLeftTop) {
    FLayout.SetAlignText2Glyph(taLeftTop);
    const int leftTop = Lay("OK", FGlyph.get()).GlyphRect.Top;
    FLayout.SetAlignText2Glyph(taRightTop);
    EXPECT_EQ(Lay("OK", FGlyph.get()).GlyphRect.Top, leftTop + 1);
}

TEST_F(GlyphLayout, CalculatingDrawsNothingAndReportsTheUnionAsFocus) {
    FLayout.SetAlignment(agCenter);
    TRect focus;
    const TZEVTextGlyphRects r = Lay("OK", FGlyph.get(), {dtEnabled, dtCalculate}, &focus);
    // Calculating alone already yields the focus rectangle, 2 pixels outside the union on each
    // side.
    EXPECT_EQ(focus, (TRect{r.UnionRect.Left - 2, r.UnionRect.Top - 2, r.UnionRect.Right + 2, r.UnionRect.Bottom + 2}));
    // Has to run before the next Lay, which really draws on the same bitmap.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(PixelAt(*FTarget, x, y), clWhite);
    Lay("OK", FGlyph.get(), {dtEnabled}, &focus);
    EXPECT_EQ(focus, (TRect{1, 1, 99, 39}));  // no focus style: the rectangle less a pixel
}

TEST_F(GlyphLayout, ADropDownArrowWidensTheTextAndIsDrawnInItsColour) {
    TZEVButtonLayout button;
    button.SetArrow(true);
    button.SetArrowColor(clBlue);
    button.SetAlignment(agTopLeft);
    TRect focus;
    // Only calculated, so the reference width leaves no pixels on the target that the arrow is
    // drawn on next.
    const TZEVTextGlyphRects plain = ZEVDrawTextAndGlyph(FTarget->Canvas(), "OK", nullptr, {0, 0, 100, 40}, nullptr,
                                                         nullptr, &FLayout, false, false, false, {dtCalculate}, 0);
    const TZEVTextGlyphRects r = ZEVDrawTextAndGlyph(FTarget->Canvas(), "OK", nullptr, {0, 0, 100, 40}, nullptr,
                                                     nullptr, &button, false, false, false, {dtEnabled}, 0, &focus);
    EXPECT_EQ(r.TextRect.Width(), plain.TextRect.Width() + 5 + 3);
    int blue = 0;
    // The scan covers just the 8 columns by which the arrow widened the text rectangle.
    for (int y = r.TextRect.Top; y < r.TextRect.Bottom; ++y)
        for (int x = r.TextRect.Right - 8; x < r.TextRect.Right; ++x) blue += PixelAt(*FTarget, x, y) == clBlue;
    EXPECT_EQ(blue, 9);  // a triangle of size 3
}

} // namespace
