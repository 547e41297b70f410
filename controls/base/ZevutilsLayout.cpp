// The layout engine of captions and glyphs: text and glyph placed side by side or
// stacked, aligned in the rectangle as one block, with a drop-down arrow, drawn, and the
// focus rectangle reported.
#include "controls/base/ZEVGlyphTextLayout.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextLayout.h"

namespace {

// Returns a shifted copy and leaves its argument alone, so the layout steps below can be written
// as plain reassignments of T and G.
TRect Moved(const TRect& R, int dx, int dy) {
    TRect r = R;
    OffsetRect(&r, dx, dy);
    return r;
}

// A negative d shrinks the rectangle, as used for the default focus rectangle.
TRect Inflated(const TRect& R, int d) {
    TRect r = R;
    InflateRect(&r, d, d);
    return r;
}

// The DT_ alignment flags of a block alignment, for wrapped text.
unsigned AlignmentFormat(TZEVAlignment Alignment) {
    // Indexed by the numeric value of the alignment with no range check, so the entries must stay
    // in the order of the enum and a new alignment needs its own entry.
    static constexpr unsigned flags[] = {0x0, 0x1, 0x2, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA};
    return flags[Alignment];
}

} // namespace

// GlyphSource goes in as the glyph's area and comes out as the focus rectangle, so callers must
// pass a variable they can afford to lose. The parts are measured, widened for the arrow, arranged
// from (0, 0), aligned in R and then drawn, and each step builds on the rectangles left by the one
// before.
TZEVTextGlyphRects ZEVDrawTextAndGlyphExt(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R,
                                          TCanvas* GlyphCanvas, TRect& GlyphSource, TCanvas* MaskCanvas,
                                          TColor TransparentColor, TZEVGlyphTextLayout* Layout, bool WordWrap,
                                          bool ShowAccel, bool TransparentGlyph, TZEVDrawTextStyles Styles,
                                          unsigned Format) {
    TZEVTextGlyphRects result{};
    if (Canvas == nullptr || Layout == nullptr) return result;
    const TRect D = R;
    TRect F = D;
    bool focusChosen = false;

    // Which parts there are, and the gap between them.
    const bool hasGlyph =
        !((GlyphCanvas == nullptr && !Styles.contains(dtGhostGlyph)) || IsRectEmpty(GlyphSource));
    const bool hasText = !Text.empty();
    // With only one part present the gap is zero, so the block is exactly that part and is aligned
    // without a stray margin.
    const int spacing = (!hasText && !hasGlyph) || (hasText && hasGlyph) ? Layout->Spacing() : 0;
    TRect G = hasGlyph ? TRect{0, 0, GlyphSource.Width(), GlyphSource.Height()} : TRect{};
    TRect T{};
    if (hasText) {
        // The text is measured in the width the glyph and gap leave over: 100 wide with spacing 4
        // and a 16 pixel glyph leaves 80. The glyph size must therefore be known first.
        T = {0, 0, std::abs(std::abs(D.Width()) - spacing - G.Width()), 0};
        ZEVDrawTextCalc(Text, Caption, T, Canvas->Font(), WordWrap, ShowAccel, 0, Format);
    }

    // A button layout's drop-down arrow widens the part it belongs to.
    auto* button = dynamic_cast<TZEVButtonLayout*>(Layout);
    const bool arrow = button != nullptr && button->Arrow();
    const int arrowSize = arrow ? button->ArrowSize() : 0;
    // The width of the widest row ZEVDrawTriangle paints for a downward arrow, 7 for size 4. It
    // means something only when arrow is true.
    const int A = 2 * arrowSize - 1;
    const TZEVArrowPosition arrowAt = arrow ? button->ArrowPosition() : apRightText;
    // The room is added before the block is measured, so alignment takes the arrow into account.
    // Size 4 with indent 3 widens the part by 10.
    if (arrow) {
        if (arrowAt == apRightText || arrowAt == apLeftText)
            T.Right += A + button->ArrowIndent();
        else
            G.Right += A + button->ArrowIndent();
    }

    const bool drawing = !Styles.contains(dtCalculate);
    // Styles is a copy, so this stays local. A calculation thus reports a focus rectangle around
    // both parts whatever the caller asked for.
    if (!drawing) Styles.include(dtRectGlyphText);

    // The block of the two, and the offset that centres the smaller across it.
    const TZEVTextArrange arrange = Layout->AlignText2Glyph();
    const bool sideBySide = arrange == taLeft || arrange == taLeftTop || arrange == taRight || arrange == taRightTop;
    int tT = 0, tG = 0;
    TRect block;
    // For example, text of 40 by 13 and a glyph of 16 by 16 with spacing 4 make a block of 60 by
    // 16, and tT = 1 centres the text. With taRight the text then starts at (20, 1) and the glyph
    // at (0, 0).
    if (sideBySide) {
        const int H = std::max(T.Height(), G.Height());
        if (T.Height() < G.Height()) tT = (H - T.Height()) / 2;
        if (G.Height() < T.Height()) tG = (H - G.Height()) / 2;
        block = {0, 0, T.Width() + spacing + G.Width(), H};
    } else {
        const int W = std::max(T.Width(), G.Width());
        if (T.Width() < W) tT = (W - T.Width()) / 2;
        if (G.Width() < W) tG = (W - G.Width()) / 2;
        block = {0, 0, W, T.Height() + spacing + G.Height()};
    }
    switch (arrange) {
    case taLeft:
        T = Moved(T, 0, tT);
        G = Moved(G, T.Width() + spacing, tG);
        break;
    case taLeftTop:
        T = Moved(T, 0, tT);
        G = Moved(G, T.Width() + spacing, 0);
        break;
    case taRight:
        T = Moved(T, G.Width() + spacing, tT);
        G = Moved(G, 0, tG);
        break;
    case taRightTop:
        T = Moved(T, G.Width() + spacing, tT);
        G = Moved(G, 0, 1);
        break;
    case taTop:
        T = Moved(T, tT, 0);
        G = Moved(G, tG, T.Height() + spacing);
        break;
    case taTopLeft:
        T = Moved(T, tT, 0);
        G = Moved(G, 0, T.Height() + spacing);
        break;
    case taBottom:
        T = Moved(T, tT, G.Height() + spacing);
        G = Moved(G, tG, 0);
        break;
    // The glyph needs no move, as it already sits at (0, 0).
    case taBottomLeft: T = Moved(T, tT, G.Height() + spacing); break;
    }

    // The block in the rectangle.
    if (!Styles.contains(dtAutoSize)) {
        const TRect P = ZEVAlignRect(Layout->Alignment(), block, D);
        T = Moved(T, P.Left + 1, P.Top + 1);
        G = Moved(G, P.Left, P.Top);
    }
    // Frees the space at the left of the text; the arrow is later drawn at T.Left - indent - A,
    // where the text rectangle began.
    if (arrow && arrowAt == apLeftText) T = Moved(T, button->ArrowIndent() + A, 0);

    Canvas->Brush()->SetStyle(bsClear);
    Format |= DT_EXPANDTABS;
    if (WordWrap) Format |= DT_WORDBREAK | AlignmentFormat(Layout->Alignment());
    T = Moved(T, Layout->OffsetX(), Layout->OffsetY());
    G = Moved(G, Layout->OffsetX(), Layout->OffsetY());
    // Only the right and bottom are limited, and min can only shrink the rectangle. This has to
    // happen before the text is drawn and TextRect is recorded.
    if (Styles.contains(dtRectClip)) {
        T.Right = std::min(T.Right, D.Right);
        T.Bottom = std::min(T.Bottom, D.Bottom);
    }

    if (drawing) ZEVDrawTextExt(Canvas, Text, Caption, T, Format, Styles, nullptr);
    result.TextRect = T;
    // The three dtRect styles are tested in turn and a later one overwrites F, so dtRectGlyphText
    // wins over dtRectGlyph, which wins over dtRectText.
    if (Styles.contains(dtRectText)) {
        F = Inflated(T, 1);
        focusChosen = true;
    }
    // The arrow points down; its top is centred on the part it belongs to.
    auto drawArrow = [&](int X, const TRect& Part) {
        // Half the arrow's height is taken off the middle of the part: 16 high with size 4 starts
        // 6 pixels down. ZEVDrawTriangle skips sizes outside 2 to 15, though the room for the
        // arrow is still reserved.
        ZEVDrawTriangle(Canvas, X, Part.Top + Part.Height() / 2 - arrowSize / 2, arrowSize, button->ArrowColor(), true,
                        Styles.contains(dtEnabled));
    };
    if (drawing && arrow) {
        if (arrowAt == apRightText) drawArrow(WordWrap ? T.Right - arrowSize - 1 : T.Right - A - 1, T);
        if (arrowAt == apLeftText) drawArrow(T.Left - button->ArrowIndent() - A, T);
    }
    // Must come before the glyph is drawn and GlyphRect is stored, so that both use the position
    // to the right of the arrow.
    if (arrow && arrowAt == apLeftGlyph) G = Moved(G, button->ArrowIndent() + A, 0);

    if (hasGlyph) {
        if (drawing && GlyphCanvas != nullptr) {
            Word flags = 0;
            if (TransparentGlyph) flags = MaskCanvas != nullptr ? BDF_MASKED : BDF_TRANSPARENT;
            // Uses the source size and not G, because G may have been widened for the arrow and
            // the glyph would be stretched.
            const TRect at{G.Left, G.Top, G.Left + GlyphSource.Width(), G.Top + GlyphSource.Height()};
            ZEVBmpDrawExt(Canvas, at, GlyphCanvas, GlyphSource, flags, TransparentColor, nullptr, MaskCanvas);
        }
        if (Styles.contains(dtRectGlyph)) {
            F = G;
            focusChosen = true;
        }
    }
    result.GlyphRect = G;
    UnionRect(result.UnionRect, G, T);
    if (Styles.contains(dtRectGlyphText)) {
        F = Inflated(result.UnionRect, 1);
        focusChosen = true;
    }
    if (drawing && arrow) {
        if (arrowAt == apRightGlyph) drawArrow(G.Right - A, G);
        if (arrowAt == apLeftGlyph) drawArrow(G.Left - button->ArrowIndent() - A, G);
    }

    // If no style chose a rectangle, the focus lies one pixel inside R.
    if (!focusChosen) F = Inflated(D, -1);
    // A calculation adds a second pixel to the one from dtRectGlyphText, so a union of (10, 10,
    // 70, 26) is reported as (8, 8, 72, 28).
    if (!drawing) F = Inflated(F, 1);
    GlyphSource = F;
    return result;
}

TZEVTextGlyphRects ZEVDrawTextAndGlyph(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R,
                                       TBitmap* Glyph, TBitmap* Mask, TZEVGlyphTextLayout* Layout, bool WordWrap,
                                       bool ShowAccel, bool TransparentGlyph, TZEVDrawTextStyles Styles,
                                       unsigned Format, TRect* Focus) {
    // A missing and an empty glyph are treated alike: the source rectangle stays empty, so not
    // even dtGhostGlyph reserves space for it.
    const bool glyph = Glyph != nullptr && !Glyph->Empty();
    TRect source = glyph ? TRect{0, 0, Glyph->Width(), Glyph->Height()} : TRect{};
    const TColor transparent = glyph ? Glyph->TransparentColor() : clNone;
    const TZEVTextGlyphRects rects = ZEVDrawTextAndGlyphExt(
        Canvas, Text, Caption, R, glyph ? Glyph->Canvas() : nullptr, source,
        Mask != nullptr && !Mask->Empty() ? Mask->Canvas() : nullptr, transparent, Layout, WordWrap, ShowAccel,
        TransparentGlyph, Styles, Format);
    // By now source holds the focus rectangle written by the call above, no longer the glyph's
    // area.
    if (Focus != nullptr) *Focus = source;
    return rects;
}
