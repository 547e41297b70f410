#pragma once
// The glyph of a button: a bitmap holding one to four pictures side by side (up,
// disabled, down, down and held), drawn with its transparent colour left out; a
// disabled look made from the up picture when the bitmap has none; and the placing of
// glyph and caption by layout, margin and spacing.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

enum TButtonLayout : int { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState : int { bsUp, bsDisabled, bsDown, bsExclusive };

class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* Glyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value);
    // 1..4; a glyph whose width is a multiple of its height guesses it when set.
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    bool Empty() const { return FGlyph->Empty(); }
    // The size of one picture.
    TSize Size() const;

    // Where the glyph and the caption go inside Client for a caption of TextSize.
    // Margin -1 centres the pair; Spacing -1 centres the caption in what is left.
    void Layout(const TRect& Client, TSize TextSize, TButtonLayout Layout, int Margin, int Spacing, TPoint& GlyphPos,
                TRect& TextRect) const;
    void Draw(TCanvas* Canvas, TPoint At, TButtonState State) const;

    TNotifyEvent OnChange;

private:
    TBitmap* FGlyph;
    int FNumGlyphs = 1;
};

// Draws a caption with its hot key; disabled text is embossed (highlight one pixel down
// and right, shadow on top), enabled text is in TextColor. The background is left alone.
void DrawCaptionText(HDC DC, const String& Caption, TRect R, unsigned Flags, bool Enabled, TColor TextColor);
// The same on a canvas, in the canvas font's colour.
void DrawButtonCaption(TCanvas* Canvas, const String& Caption, TRect R, unsigned Flags, bool Enabled);
