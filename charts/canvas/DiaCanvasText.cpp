// Text on the device-context canvas: plain, with the chart font's shadow, outline pen,
// gradient or picture, at a projected point, and turned.
#include <algorithm>
#include "charts/canvas/DiaCanvasProcs.h"
#include <cmath>

#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaFilter.h"
#include "charts/canvas/DiaFont.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"

namespace {


// Draws by the context's current font, colour and alignment. The length goes along with the
// characters, so no terminator is needed. TextWithEffects also uses it to record glyphs into a
// path.
void PlainText(HDC DC, Integer X, Integer Y, const String& Text) {
    ::TextOut(DC, X, Y, Text.data(), int(Text.size()));
}

// A font made for one text, selected while it lives, then deselected and freed.
class TTextFont {
public:
    TTextFont(TDiaCanvas* ACanvas, const LOGFONT& Description)
        : FCanvas(ACanvas), FFont(CreateFontIndirect(&Description)),
          FPrevious(SelectObject(ACanvas->Handle(), FFont)) {}
    ~TTextFont() {
        // The old font goes back first: a font still selected into a device context must not be
        // deleted.
        SelectObject(FCanvas->Handle(), FPrevious);
        DeleteObject(FFont);
    }
    // A copy would deselect and free the same font a second time.
    TTextFont(const TTextFont&) = delete;
    TTextFont& operator=(const TTextFont&) = delete;

private:
    TDiaCanvas* FCanvas;
    // Has to stay declared before FPrevious, whose initialiser selects this font; members are
    // initialised in declaration order.
    HFONT FFont;
    HGDIOBJ FPrevious;
};

// The clip in force comes back when a clip to a path has served.
class TPathClip {
public:
    // GetClipRgn copies into a region that already exists, hence the empty one made here. It
    // returns 1 only when the context has a clip; with none, FHad is false and the destructor
    // removes the clip altogether by selecting null.
    explicit TPathClip(HDC DC) : FDC(DC), FSaved(CreateRectRgn(0, 0, 0, 0)) {
        FHad = GetClipRgn(DC, FSaved) == 1;
        // Takes the context's closed path and uses it up, so a caller that still needs the outline
        // must record it again.
        SelectClipPath(DC, RGN_AND);
    }
    ~TPathClip() {
        SelectClipRgn(FDC, FHad ? FSaved : nullptr);
        // SelectClipRgn works on a copy of the region, so the saved one is still ours to delete.
        DeleteObject(FSaved);
    }
    TPathClip(const TPathClip&) = delete;
    TPathClip& operator=(const TPathClip&) = delete;

private:
    HDC FDC;
    HRGN FSaved;
    bool FHad = false;
};

} // namespace

TRect TDiaCanvas3D::TextRectangle(Integer X, Integer Y, const String& Text) {
    const Integer w = TextWidth(Text), h = TextHeight(Text);
    Integer align = GetTextAlign();
    // Strips the bottom flag to leave the horizontal part: TA_CENTER with TA_BOTTOM is 6 + 8 = 14,
    // which becomes 6.
    if (align > 7) align -= TA_BOTTOM;
    if (align == TA_RIGHT) return {X - w, Y, X, Y + h};
    // Adding w back after the halving keeps the full width when w is odd: X = 10 and w = 7 give 7
    // to 14, not 7 to 13.
    if (align == TA_CENTER) return {X - w / 2, Y, X - w / 2 + w, Y + h};
    return {X, Y, X + w, Y + h};
}

// Draws the shadow first so that the text lies over it, then either plain text or, when the chart
// font has a visible outline or gradient or a non-empty picture, hands over to TextWithEffects.
// The text colour comes from FFont, the effects from FCurrentFont, which may be null.
void TDiaCanvas3D::TextOut(Integer X, Integer Y, const String& Text) {
    TDiaShadow* shadow = FCurrentFont != nullptr && FCurrentFont->HasShadow() ? FCurrentFont->Shadow() : nullptr;
    if (shadow != nullptr && shadow->Visible() && (shadow->HorizSize() != 0 || shadow->VertSize() != 0)) {
        // A shadow to the left or above stays at (X, Y) and moves the text away from it.
        Integer shadowX = X, shadowY = Y;
        // Each axis is settled on its own. With X = 10 and a size of -3 the shadow stays at 10 and
        // the text moves to 13; with +3 the text stays at 10 and the shadow goes to 13.
        if (shadow->HorizSize() < 0) X -= shadow->HorizSize();
        else shadowX += shadow->HorizSize();
        if (shadow->VertSize() < 0) Y -= shadow->VertSize();
        else shadowY += shadow->VertSize();
        TDiaBlend* blend = nullptr;
        if (shadow->Transparency() != 0)
            blend = BeginBlending(TextRectangle(shadowX, shadowY, Text), shadow->Transparency());
        HDC dc = GetHandle();
        SetTextColor(dc, ColorToRGB(shadow->Color()));
        PlainText(dc, shadowX, shadowY, Text);
        // Blurred before EndBlending, so the transparency applies to the softened shadow.
        if (shadow->Smooth() && shadow->SmoothBlur() > 0) BlurShadow(shadowX, shadowY, Text, shadow->SmoothBlur());
        if (blend != nullptr) EndBlending(blend);
    }
    HDC dc = GetHandle();
    SetTextColor(dc, ColorToRGB(TColor(FFont->Color())));
    if (FCurrentFont != nullptr) {
        const bool outline = FCurrentFont->HasOutLine() && FCurrentFont->OutLine()->Visible();
        const bool gradient = FCurrentFont->HasGradient() && FCurrentFont->Gradient()->Visible();
        const bool picture = FCurrentFont->HasPicture() && FCurrentFont->Picture()->Graphic() != nullptr &&
                             !FCurrentFont->Picture()->Graphic()->Empty();
        if (outline || gradient || picture) {
            TextWithEffects(X, Y, Text);
            return;
        }
    }
    PlainText(dc, X, Y, Text);
}

// A smooth shadow is blurred where it lies on the off-screen bitmap, over the text's
// own extent.
void TDiaCanvas3D::BlurShadow(Integer X, Integer Y, const String& Text, Integer Steps) {
    if (FBitmap == nullptr || FCanvas != FBitmap->Canvas()) return;
    const TSize extent = FCanvas->TextExtent(Text);
    Integer align = GetTextAlign();
    if (align > 7) align -= TA_BOTTOM;
    // The same alignment shift as in TextRectangle, turning the anchor X into the left edge of the
    // text.
    if (align == TA_RIGHT) X -= extent.cx;
    else if (align == TA_CENTER) X -= extent.cx / 2;
    // Clamped to the bitmap's pixels, with one extra column on the left. On a bitmap 100 wide,
    // text 40 wide at X = 70 gives 69 to 99 instead of 69 to 110.
    const TRect area{std::max(0, X - 1), std::max(0, Y), std::min(FBitmap->Width() - 1, X + extent.cx),
                     std::min(FBitmap->Height() - 1, Y + extent.cy - 1)};
    TBlurFilter blur(nullptr);
    blur.SetSteps(Steps);
    blur.Apply(FBitmap, area);
    SetBackMode(cbmTransparent);
}

// The glyphs are recorded as a path: filled with the gradient or the picture through a
// clip to it, then stroked with the outline pen (and filled in the font colour when
// there is neither).
void TDiaCanvas3D::TextWithEffects(Integer X, Integer Y, const String& Text) {
    // Used without a null check: TextOut calls this only with a current font that has at least one
    // effect to draw.
    TDiaFont* font = FCurrentFont;
    const bool outline = font->HasOutLine() && font->OutLine()->Visible();
    // When both a gradient and a picture are present, the gradient wins and the picture is not
    // drawn.
    TDiaFontGradient* gradient = font->HasGradient() && font->Gradient()->Visible() ? font->Gradient() : nullptr;
    if (outline) AssignVisiblePen(font->OutLine());
    else FPen->SetStyle(psClear);
    FBrush->SetStyle(bsSolid);
    FBrush->SetColor(TColor(FFont->Color()));
    // With an opaque background the character boxes would enter the path along with the glyphs.
    SetBackMode(cbmTransparent);
    auto recordPath = [&] {
        HDC dc = GetHandle();
        BeginPath(dc);
        PlainText(dc, X, Y, Text);
        EndPath(dc);
    };
    recordPath();
    const TRect r = TextRectangle(X, Y, Text);
    if (gradient != nullptr) {
        HDC dc = GetHandle();
        // Turns the path into the area the pen would cover, so the gradient colours the outline
        // strokes rather than the insides of the glyphs. Nothing remains to be stroked afterwards,
        // hence the return below.
        if (gradient->Outline()) WidenPath(dc);
        {
            // The inner block ends the clip before any stroking. The pen straddles the glyph
            // edges, and its outer half would otherwise be cut off.
            TPathClip clip(dc);
            gradient->Draw(this, r, 0);
        }
        if (gradient->Outline()) return;
        if (outline) {
            // The clip used up the first path. The clear brush then keeps StrokeAndFillPath from
            // painting over the gradient.
            recordPath();
            FBrush->SetStyle(bsClear);
        }
    } else if (font->HasPicture() && font->Picture()->Graphic() != nullptr && !font->Picture()->Graphic()->Empty()) {
        {
            TPathClip clip(GetHandle());
            StretchDraw(r, font->Picture()->Filtered());
        }
        if (outline) {
            recordPath();
            FBrush->SetStyle(bsClear);
        }
    }
    // Without an outline, a gradient or picture has already been drawn and has consumed the path.
    if (!outline) return;
    HDC dc = GetHandle();
    if (TColor(font->Color()) == clNone) StrokePath(dc);
    else StrokeAndFillPath(dc);
}

void TDiaCanvas3D::TextOut3D(Integer X, Integer Y, Integer Z, const String& Text) {
    Calc3DPos(X, Y, Z);
    if (!ZoomText || ZoomFactor == 1) {
        TextOut(X, Y, Text);
        return;
    }
    const Integer size = FFont->Size();
    // Kept at 1 or more, because a height of 0 would ask the system for its default font size.
    const Integer zoomed = std::max(1, RoundInt(size * ZoomFactor));
    // A small zoom can round back to the same size, as 8 at 1.05 does, and then no temporary font
    // is needed.
    if (zoomed == size) {
        TextOut(X, Y, Text);
        return;
    }
    LOGFONT description = FFont->LogFont();
    // Points to pixels: size 10 zoomed by 1.5 is 15, which at 96 pixels per inch gives -20. The
    // minus sign asks for character height instead of cell height.
    description.lfHeight = -MulDiv(zoomed, FFont->PixelsPerInch(), 72);
    TTextFont zoomedFont(this, description);
    TextOut(X, Y, Text);
}

// Makes a turned copy of the current font and draws through TextOut, so shadow and effects apply
// here too. Angles above 360 are brought down by full turns, 725 to 5; 360 itself and negative
// angles pass unchanged.
void TDiaCanvas3D::RotateLabel(Integer X, Integer Y, const String& Text, double Angle) {
    while (Angle > 360) Angle -= 360;
    FBrush->SetStyle(bsClear);
    LOGFONT description = FFont->LogFont();
    // Fonts take angles in tenths of a degree, so 45 becomes 450.
    description.lfEscapement = RoundInt(Angle * 10);
    if (CharacterAngle != 0) description.lfOrientation = RoundInt(CharacterAngle * 10);
    description.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    if (ZoomText && ZoomFactor != 1)
        description.lfHeight = -MulDiv(std::max(1, RoundInt(FFont->Size() * ZoomFactor)), FFont->PixelsPerInch(), 72);
    description.lfQuality = DiaFontAntiAlias;
    // Only the advanced graphics mode lets characters have an orientation different from the slope
    // of their line.
    if (CharacterAngle != 0) SetGraphicsMode(GetHandle(), GM_ADVANCED);
    TTextFont turned(this, description);
    TextOut(X, Y, Text);
}

// Only the anchor point is projected; the angle is used as given.
void TDiaCanvas3D::RotateLabel3D(Integer X, Integer Y, Integer Z, const String& Text, double Angle) {
    Calc3DPos(X, Y, Z);
    RotateLabel(X, Y, Text, Angle);
}
