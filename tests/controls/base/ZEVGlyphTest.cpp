// Button glyphs: the cell count a strip gives, which picture each state shows (taken
// from the strip or derived from the up picture), and the glyph lists the glyphs of one
// cell size share.
#include <gtest/gtest.h>

#include <memory>

#include "controls/base/ZEVGlyph.h"
#include "tests/controls/base/DrawingFixture.h"

namespace {

using ButtonGlyph = ControlLibraryTest;

// No cell uses this colour for its square, so a square never merges with the transparent part.
constexpr TColor GlyphBack = clFuchsia;

// A strip of 16 x 16 cells on the transparent colour, each with a square of its colour.
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> Cells) {
    auto b = WhiteBitmap(16 * static_cast<int>(Cells.size()), 16, GlyphBack);
    int x = 0;
    for (TColor c : Cells) {
        b->Canvas()->Brush()->SetColor(c);
        // The square covers pixels 4 to 11 of its cell, with a transparent rim of 4 around it, so
        // 8, 8 of a cut cell is always inside it.
        b->Canvas()->FillRect({x + 4, 4, x + 12, 12});
        x += 16;
    }
    return b;
}

// Reads the middle of the picture a state gives. The value for an empty picture has its top byte
// set, which a plain colour does not, so it can't be taken for one.
COLORREF StatePixel(TZEVGlyph& Glyph, TZEVButtonState State) {
    TBitmap b;
    Glyph.GetStateBitmap(State, &b);
    return b.Empty() ? 0xFFFFFFFFu : PixelAt(b, 8, 8);
}

// Equal parts of red, green and blue; black and white pass as well.
bool IsGrey(COLORREF C) { return GetRValue(C) == GetGValue(C) && GetGValue(C) == GetBValue(C); }

TEST_F(ButtonGlyph, TheStripWidthGivesTheCellCount) {
    TZEVGlyph g;
    struct Case {
        int width;
        int cells;
    };
    g.SetNumGlyphs(3);
    // The order of the rows matters. 64 / 16 gives 4 cells, 96 / 16 would be 6 and falls back to
    // 1, and 40 is no multiple of 16 and leaves the count as it was, here the 1 from the row
    // before. 32 / 16 then gives 2.
    for (const Case& c : {Case{64, 4}, Case{96, 1}, Case{40, 1}, Case{32, 2}}) {
        auto b = WhiteBitmap(c.width, 16);
        g.SetGlyph(b.get());
        EXPECT_EQ(g.NumGlyphs(), c.cells) << c.width;
    }
    // The same odd width again, now with a count of 3: it stays 3, so such a strip does not reset
    // the count.
    g.SetNumGlyphs(3);
    auto odd = WhiteBitmap(40, 16);
    g.SetGlyph(odd.get());
    EXPECT_EQ(g.NumGlyphs(), 3);
    // A count of 0 is ignored and the old one stays.
    g.SetNumGlyphs(0);
    EXPECT_EQ(g.NumGlyphs(), 3);
}

TEST_F(ButtonGlyph, OneStandardCellIsEmbossedWhenDisabledAndTheSameOtherwise) {
    TZEVGlyph g;
    auto strip = Strip({clRed});
    g.SetGlyph(strip.get());
    for (TZEVButtonState s : {zev_button::bsUp, bsMouseOver, bsOptionSet, zev_button::bsDown, bsDragOver,
                              bsDropDownOpen, bsDefaultEd})
        EXPECT_EQ(StatePixel(g, s), 0x0000FFu) << int(s);
    // The embossed picture: the square in the shadow colour.
    auto up = Strip({clRed});
    auto expected = WhiteBitmap(16, 16);
    // The expected colour comes from the library's own drawing routine and not from a fixed
    // number. The NE check below makes sure that the picture really differs from the plain red
    // one.
    ZEVBmpDrawDisabledState(expected.get(), up.get(), 0, 0);
    for (TZEVButtonState s : {bsDisabledUp, bsDisabledDown}) {
        EXPECT_EQ(StatePixel(g, s), PixelAt(*expected, 8, 8)) << int(s);
        EXPECT_NE(StatePixel(g, s), 0x0000FFu);
    }
}

TEST_F(ButtonGlyph, ExplorerGlyphsAreGreyUntilTheMouseComes) {
    struct Case {
        TZEVButtonState state;
        COLORREF colour;  // 1 for "a grey picture"
    };
    TZEVGlyph three;
    three.SetStyle(gsExplorer);
    auto strip = Strip({clRed, clLime, clBlue});
    three.SetGlyph(strip.get());
    ASSERT_EQ(three.NumGlyphs(), 3);
    // The values are COLORREFs with red in the low byte, so 0x0000FF is the first cell (red),
    // 0x00FF00 the second (lime) and 0xFF0000 the third (blue). The second serves the disabled
    // states, the first the open drop-down, and the third the states under the mouse or pressed.
    const Case cases[] = {
        {zev_button::bsUp, 1},          {bsMouseOver, 0xFF0000},      {bsOptionSet, 0xFF0000},
        {zev_button::bsDown, 0xFF0000}, {bsDragOver, 0xFF0000},       {bsDefaultEd, 0xFF0000},
        {bsDropDownOpen, 0x0000FF},     {bsDisabledUp, 0x00FF00},     {bsDisabledDown, 0x00FF00},
    };
    for (const Case& c : cases) {
        const COLORREF p = StatePixel(three, c.state);
        if (c.colour == 1) EXPECT_TRUE(IsGrey(p)) << std::hex << p;
        else EXPECT_EQ(p, c.colour) << int(c.state);
    }
    TZEVGlyph one;
    one.SetStyle(gsExplorer);
    auto single = Strip({clRed});
    one.SetGlyph(single.get());
    // With one cell there is no picture for the mouse, so the red cell itself is shown then and a
    // grey one is derived for the up state.
    EXPECT_TRUE(IsGrey(StatePixel(one, zev_button::bsUp)));
    EXPECT_EQ(StatePixel(one, bsMouseOver), 0x0000FFu);
    EXPECT_EQ(StatePixel(one, zev_button::bsDown), 0x0000FFu);
}

TEST_F(ButtonGlyph, GlyphsOfOneSizeShareAListAndTheLastTakesTheCacheAway) {
    auto strip = Strip({clRed});
    auto wide = WhiteBitmap(20, 20);
    {
        auto a = std::make_unique<TZEVGlyph>();
        auto b = std::make_unique<TZEVGlyph>();
        auto c = std::make_unique<TZEVGlyph>();
        a->SetGlyph(strip.get());
        b->SetGlyph(strip.get());
        c->SetGlyph(wide.get());
        // A slot is taken when a state is first asked for. Both glyphs hold the same strip, yet
        // each gets slots of its own: a takes 0, b takes 1 and 2.
        EXPECT_EQ(a->GetButtonGlyph(zev_button::bsUp), 0);
        EXPECT_EQ(b->GetButtonGlyph(zev_button::bsUp), 1);
        EXPECT_EQ(b->GetButtonGlyph(bsDisabledUp), 2);
        c->GetButtonGlyph(zev_button::bsUp);
        EXPECT_EQ(a->List(), b->List());
        ASSERT_NE(ZEVGlyphCache(), nullptr);
        // One list for the 16 x 16 cells that a and b share, and one for the 20 x 20 cell of c.
        EXPECT_EQ(ZEVGlyphCache()->Count(), 2);
        // A changed strip gives its slots back; the next picture reuses the first free one.
        a->SetGlyph(strip.get());
        // Only the two slots of b are left in use; slot 0 is free and goes to the next picture of
        // a.
        EXPECT_EQ(b->List()->UsedCount(), 2);
        EXPECT_EQ(a->GetButtonGlyph(bsMouseOver), 0);
        c.reset();
        EXPECT_EQ(ZEVGlyphCache()->Count(), 1);
        // The list must outlive a, because b still uses it. Only when b goes at the end of the
        // block does the cache go too, and its pointer becomes null again.
        a.reset();
        EXPECT_NE(ZEVGlyphCache(), nullptr);
    }
    EXPECT_EQ(ZEVGlyphCache(), nullptr);
}

TEST_F(ButtonGlyph, AnEmptyGlyphHasNoPicture) {
    TZEVGlyph g;
    EXPECT_EQ(g.GetButtonGlyph(zev_button::bsUp), -1);
    TBitmap b;
    g.GetStateBitmap(zev_button::bsUp, &b);
    EXPECT_TRUE(b.Empty());
    // A strip narrower than its cell count has no cell to cut.
    g.SetNumGlyphs(3);
    auto narrow = WhiteBitmap(2, 16);
    // The width of 2 is no multiple of 16, so the count stays 3, and 2 / 3 leaves a cell 0 pixels
    // wide.
    g.SetGlyph(narrow.get());
    EXPECT_EQ(g.GetButtonGlyph(zev_button::bsUp), -1);
}

}  // namespace
