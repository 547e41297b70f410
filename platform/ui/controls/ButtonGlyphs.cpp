/*
 * Keeps a button's strip of pictures, works out where picture and caption go, and paints both.
 * TButtonGlyph owns its bitmap and reports changes through OnChange, whether they come from a
 * setter or from the bitmap itself. A button first calls Layout with the measured caption, then
 * Draw with the position it got back and the button's state. The caption functions are independent
 * of the glyph and work on a plain device context or on a canvas.
 */
#include "platform/ui/controls/ButtonGlyphs.h"

#include <algorithm>

#include "platform/gfx/Blit.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"

TButtonGlyph::TButtonGlyph() : FGlyph(new TBitmap) {
    FGlyph->OnChange = [this](TObject*) {
        if (OnChange) OnChange(nullptr);
    };
}

TButtonGlyph::~TButtonGlyph() {
    // Unhooked first, so that freeing the bitmap cannot call back into an object that is going
    // away.
    FGlyph->OnChange = nullptr;
    delete FGlyph;
}

// Copies Value into the bitmap owned here, so the caller keeps its own. Null empties the bitmap
// but leaves FNumGlyphs as it was.
void TButtonGlyph::SetGlyph(TBitmap* Value) {
    if (Value == nullptr) {
        FGlyph->SetSize(0, 0);
    } else {
        FGlyph->Assign(Value);
        const int w = Value->Width(), h = Value->Height();
        // A 36 by 18 bitmap gives 2 pictures. One of 90 by 18 would give 5 and one of 20 by 18
        // does not divide evenly, so both keep the previous count.
        if (h > 0 && w % h == 0 && w / h >= 1 && w / h <= 4) FNumGlyphs = w / h;
    }
    if (OnChange) OnChange(nullptr);
}

void TButtonGlyph::SetNumGlyphs(int Value) {
    FNumGlyphs = std::clamp(Value, 1, 4);
    if (OnChange) OnChange(nullptr);
}

TSize TButtonGlyph::Size() const {
    if (FGlyph->Empty()) return {0, 0};
    return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

void TButtonGlyph::Layout(const TRect& Client, TSize TextSize, TButtonLayout Layout, int Margin, int Spacing,
                          TPoint& GlyphPos, TRect& TextRect) const {
    const TSize glyph = Size();
    const TPoint clientSize{Client.Width(), Client.Height()};
    const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    // With either part missing there is no gap to keep, and a Spacing of -1 is settled here too.
    if (glyph.cx == 0 || TextSize.cx == 0) Spacing = 0;
    // Centre across the layout direction.
    GlyphPos = horizontal ? TPoint{0, (clientSize.Y - glyph.cy + 1) / 2} : TPoint{(clientSize.X - glyph.cx + 1) / 2, 0};
    TPoint textPos = horizontal ? TPoint{0, (clientSize.Y - TextSize.cy + 1) / 2} : TPoint{(clientSize.X - TextSize.cx + 1) / 2, 0};
    const int total = horizontal ? clientSize.X : clientSize.Y;
    const int glyphLen = horizontal ? glyph.cx : glyph.cy;
    const int textLen = horizontal ? TextSize.cx : TextSize.cy;
    if (Margin == -1) {
        if (Spacing == -1) {
            // Three equal gaps: in 100 pixels, a glyph of 18 and a text of 40 leave 42, so the
            // glyph is at 14 and the text at 46.
            const int gap = (total - glyphLen - textLen) / 3;
            Margin = gap;
            Spacing = gap;
        } else {
            // With Spacing 4 the same sizes give (100 - 18 - 40 - 4 + 1) / 2 = 19, so the text
            // starts at 41.
            Margin = (total - glyphLen - textLen - Spacing + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = (total - Margin - glyphLen - textLen) / 2;
    }
    int glyphAt, textAt;
    if (Layout == blGlyphLeft || Layout == blGlyphTop) {
        glyphAt = Margin;
        textAt = Margin + glyphLen + Spacing;
    } else {
        // Mirrored: Margin is measured from the right or bottom edge, and the caption ends Spacing
        // before the glyph.
        glyphAt = total - Margin - glyphLen;
        textAt = glyphAt - Spacing - textLen;
    }
    if (horizontal) {
        GlyphPos.X = glyphAt;
        textPos.X = textAt;
    } else {
        GlyphPos.Y = glyphAt;
        textPos.Y = textAt;
    }
    GlyphPos.X += Client.Left;
    GlyphPos.Y += Client.Top;
    TextRect = TRect(textPos.X + Client.Left, textPos.Y + Client.Top, textPos.X + Client.Left + TextSize.cx,
                     textPos.Y + Client.Top + TextSize.cy);
}

void TButtonGlyph::Draw(TCanvas* Canvas, TPoint At, TButtonState State) const {
    if (FGlyph->Empty()) return;
    const TSize s = Size();
    int index = static_cast<int>(State);
    // A state without its own picture uses the first one, but bsExclusive in a strip of three uses
    // the down picture at index 2.
    if (index >= FNumGlyphs) index = State == bsExclusive && FNumGlyphs > 2 ? 2 : 0;
    // The high byte is masked off here and in the pixel test below, so that plain colour values
    // are compared.
    const TColor key = FGlyph->TransparentColor() & 0xFFFFFF;
    if (State != bsDisabled || FNumGlyphs >= 2) {
        // The picture's pixels straight from the strip, but for those of its
        // transparent colour.
        TransparentBlt(Canvas->Handle(), At.X, At.Y, s.cx, s.cy, FGlyph->Canvas()->Handle(), index * s.cx, 0, s.cx,
                       s.cy, static_cast<unsigned>(key));
        return;
    }
    // Reached for a disabled button with a single picture, so index is 0 here.
    TBitmap cell;
    cell.SetSize(s.cx, s.cy);
    cell.Canvas()->CopyRect(TRect(0, 0, s.cx, s.cy), FGlyph->Canvas(),
                            TRect(index * s.cx, 0, index * s.cx + s.cx, s.cy));
    // The embossed look: every picture pixel becomes highlight one pixel down and right,
    // then shadow in place.
    for (int pass = 0; pass < 2; ++pass) {
        const TColor ink = pass == 0 ? clBtnHighlight : clBtnShadow;
        const int off = pass == 0 ? 1 : 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x)
                if ((cell.Canvas()->Pixels(x, y) & 0xFFFFFF) != key)
                    Canvas->SetPixels(At.X + x + off, At.Y + y + off, ColorToRGB(ink));
    }
}

void DrawCaptionText(HDC DC, const String& Caption, TRect R, unsigned Flags, bool Enabled, TColor TextColor) {
    SetBkMode(DC, TRANSPARENT);
    if (!Enabled) {
        TRect lit = R;
        OffsetRect(&lit, 1, 1);
        SetTextColor(DC, ColorToRGB(clBtnHighlight));
        DrawText(DC, Caption.c_str(), static_cast<int>(Caption.size()), &lit, Flags);
        SetTextColor(DC, ColorToRGB(clBtnShadow));
    } else {
        SetTextColor(DC, ColorToRGB(TextColor));
    }
    DrawText(DC, Caption.c_str(), static_cast<int>(Caption.size()), &R, Flags);
}

void DrawButtonCaption(TCanvas* Canvas, const String& Caption, TRect R, unsigned Flags, bool Enabled) {
    // The canvas font's colour counts for enabled text only; the disabled look uses system
    // colours.
    DrawCaptionText(Canvas->Handle(), Caption, R, Flags, Enabled, static_cast<TColor>(Canvas->Font()->Color()));
}
