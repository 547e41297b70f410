// Text drawn and measured with its 3-D effect.
#include <cmath>
#include <numbers>
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVProcs.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/WindowDC.h"

namespace {

// How a caption turns its text: 0 not at all (a plain 3-D caption), 1 a rotated caption
// at angle 0, 2 a rotated caption at another angle.
int RotationKind(TZEV3DCaption* Caption) {
    // A null caption also gives 0, because dynamic_cast of null is null; ZEVDrawTextCalcExt relies
    // on that when it measures without a caption.
    auto* fx = dynamic_cast<TZEVFxCaption*>(Caption);
    if (fx == nullptr) return 0;
    return fx->Angle() == 0 ? 1 : 2;
}

// What the effect adds to the text's width and height when measured for drawing.
int MeasuredExtent(TZEV3DCaption* Caption) {
    // Room for the furthest pass of each style: with LightDepth 1 and ShadowDepth 2, tdRaised adds
    // 1, tdShadow 2 and tdRaisedShadow 3, in both directions.
    const int L = Caption->LightDepth(), S = Caption->ShadowDepth();
    switch (Caption->Style()) {
    case tdSunken:
    case tdRaised: return L;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: return L + S;
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh: return S;
    default: return 0;
    }
}

// The same for ZEVGet3DTextWidth and ZEVGet3DTextHeight, which leave out the outline
// and the extrusions.
int TextExtentExtra(TZEV3DCaption* Caption) {
    switch (Caption->Style()) {
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh: return 0;
    default: return MeasuredExtent(Caption);
    }
}

// The screen's device context with a font selected, for measuring; released on leaving.
class TScreenMeasure {
public:
    TScreenMeasure(TFont* Font, int CharExtra) : FDC(GetDC(nullptr)) {
        // FOldFont stays null without a Font, so the destructor knows there is nothing to put back
        // and the measure uses the context's own font.
        if (Font != nullptr) FOldFont = SelectObject(FDC, Font->Handle());
        FOldExtra = SetTextCharacterExtra(FDC, CharExtra);
    }
    ~TScreenMeasure() {
        SetTextCharacterExtra(FDC, FOldExtra);
        if (FOldFont != nullptr) SelectObject(FDC, FOldFont);
        ReleaseDC(nullptr, FDC);
    }
    TScreenMeasure(const TScreenMeasure&) = delete;
    TScreenMeasure& operator=(const TScreenMeasure&) = delete;

    // The extent of the text, or (0, 0) when it cannot be measured.
    TSize Extent(const String& Text) const {
        TSize size{0, 0};
        if (!GetTextExtentPoint32(FDC, Text.data(), static_cast<int>(Text.size()), &size)) return {0, 0};
        return size;
    }
    HDC DC() const { return FDC; }

private:
    HDC FDC;
    HGDIOBJ FOldFont = nullptr;
    int FOldExtra = 0;
};

} // namespace

// Paints the text in overlapping passes, each shifted by the light or shadow depth, with the
// text's own colour K last so that it lies on top. tdOutline strokes a path instead.
void ZEVDrawTextExt(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R, unsigned Format,
                    TZEVDrawTextStyles Styles, const TRect* ClipRect) {
    // Nothing on the canvas has been touched yet when this returns.
    if (Canvas == nullptr || Text.empty() || IsRectEmpty(R)) return;
    const int count = static_cast<int>(Text.size());
    if (Caption == nullptr) {
        TRect r = R;
        DrawTextEx(Canvas->Handle(), Text.data(), count, &r, Format, nullptr);
        return;
    }
    const int kind = RotationKind(Caption);

    // The text's colour and the effect it gets.
    TZEVThreeDStyle style = Caption->Style();
    TColor K;
    if (Styles.contains(dtEnabled) || Caption->DisabledStyle() == dsNone) {
        // The two PColor styles take the text's colour from the brush, so it is read before the
        // brush is made clear below.
        K = (style == tdPColorSunken || style == tdPColorRaised) ? Canvas->Brush()->Color()
                                                                  : static_cast<TColor>(Canvas->Font()->Color());
    } else {
        // Disabled text is grey in its own style, unless the 3-D look is asked for: ds3d forces
        // tdSunken, dsAuto only together with dt3DDisabled. From here on the local style counts,
        // not Caption->Style().
        K = clGrayText;
        if (Caption->DisabledStyle() == ds3d || (Caption->DisabledStyle() == dsAuto && Styles.contains(dt3DDisabled)))
            style = tdSunken;
    }

    // The passes overlap, so an opaque background would let a later pass wipe out the earlier
    // ones.
    Canvas->Brush()->SetStyle(bsClear);
    HDC dc = Canvas->Handle();
    HRGN clip = nullptr;
    if (Styles.contains(dtClip)) {
        // ClipRect counts only with dtClip, and R stands in when it is null. SelectClipRgn works
        // with a copy, so the region stays ours to delete in finish.
        clip = CreateRectRgnIndirect(ClipRect != nullptr ? ClipRect : &R);
        SelectClipRgn(dc, clip);
    }
    HFONT rotated = nullptr;
    HGDIOBJ oldFont = nullptr;
    if (kind == 2) {
        LOGFONT lf;
        GetFontObject(Canvas->Font()->Handle(), sizeof lf, &lf);
        // GDI takes angles in tenths of a degree, so an Angle of 45 becomes 450. The static_cast
        // holds because kind 2 came from a successful dynamic_cast.
        lf.lfEscapement = lf.lfOrientation = static_cast<TZEVFxCaption*>(Caption)->Angle() * 10;
        rotated = CreateFontIndirect(&lf);
        oldFont = SelectObject(dc, rotated);
    }
    TRect r = R;
    if (kind != 0) {
        auto* fx = static_cast<TZEVFxCaption*>(Caption);
        // This is the offset ZEVDrawTextCalcExt stored with SetPosXY, so a turned caption has to
        // be measured before it is drawn.
        r.Left += fx->PosX();
        r.Top += fx->PosY();
    }
    const bool tracing = Caption->Tracing() != 0;
    if (tracing) SetTextCharacterExtra(dc, Caption->Tracing());

    // Each step moves the text rectangle (the moves add up) and draws the text there.
    auto draw = [&](int dx, int dy, TColor Color) {
        OffsetRect(&r, dx, dy);
        SetTextColor(dc, ColorToRGB(Color));
        if (kind == 2) {
            // Turned text starts from a single point, so the alignment, wrapping and prefix flags
            // in Format have no effect on it.
            ExtTextOut(dc, r.Left, r.Top, 0, nullptr, Text.data(), static_cast<unsigned>(count), nullptr);
        } else {
            // DrawTextEx may change the rectangle it is given; the copy keeps r intact for the
            // next pass.
            TRect t = r;
            DrawTextEx(dc, Text.data(), count, &t, Format, nullptr);
        }
    };
    TScopeExit finish([&] {
        if (tracing) SetTextCharacterExtra(dc, 0);
        if (rotated != nullptr) {
            // A font must be out of the device context before it can be deleted, so the old one is
            // selected first.
            SelectObject(dc, oldFont);
            DeleteObject(rotated);
        }
        if (clip != nullptr && DeleteObject(clip)) SelectClipRgn(dc, nullptr);
    });
    const int L = Caption->LightDepth(), S = Caption->ShadowDepth(), LS = L + S;
    const TColor light = Caption->LightColor(), shadow = Caption->ShadowColor();
    switch (style) {
    case tdNone: draw(0, 0, K); break;
    case tdSunken:
        // Narrowing by the depth keeps the shifted pass inside R: with R from 0 to 100 and L 1,
        // the light text gets 1 to 100 and the face 0 to 99.
        r.Right -= L;
        draw(L, L, light);
        draw(-L, -L, K);
        break;
    case tdRaised:
        r.Right -= L;
        draw(0, 0, light);
        draw(L, L, K);
        break;
    case tdSunkenShadow:
    case tdPColorSunken:
        // With L 1 and S 2 the shadow lands at 0, the light at 3 and the face at 3 - 1 = 2.
        r.Right -= LS;
        draw(0, 0, shadow);
        draw(LS, LS, light);
        draw(-L, -L, K);
        break;
    case tdRaisedShadow:
    case tdPColorRaised:
        // With L 1 and S 2 the shadow lands at 3, the light back at 0 and the face at 1.
        r.Right -= LS;
        draw(LS, LS, shadow);
        draw(-LS, -LS, light);
        draw(L, L, K);
        break;
    case tdShadow:
        r.Right -= S;
        draw(S, S, shadow);
        draw(-S, -S, K);
        break;
    case tdOutline: {
        // The glyphs' outlines only: the text becomes a path that a pen of S strokes.
        TPen saved;
        saved.Assign(Canvas->Pen());
        // Between BeginPath and EndPath the text is recorded rather than painted, so K reaches the
        // screen through the pen below.
        BeginPath(dc);
        // A pen is centred on the line it strokes, so half its width falls outside the glyph; a
        // shift of S / 2 leaves room for that at the left and top.
        draw(S / 2, S / 2, K);
        EndPath(dc);
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(K);
        Canvas->Pen()->SetWidth(S);
        StrokePath(Canvas->Handle());
        Canvas->Pen()->Assign(&saved);
        break;
    }
    case tdExtrude:
    case tdExtrudeEnh: {
        const int n = S;
        int sx = 1, sy = 1;
        // The orientation names the corner the extrusion trails towards. The start lies one step
        // beyond the far end, as draw moves before it paints: for toBottomRight and S 3 the passes
        // land at 3, 2 and 1, and the face stays at 1.
        switch (Caption->Orientation()) {
        case toBottomLeft:
            OffsetRect(&r, 0, S + 1);
            sx = 1, sy = -1;
            break;
        case toBottomRight:
            OffsetRect(&r, S + 1, S + 1);
            sx = -1, sy = -1;
            break;
        case toTopLeft: break;
        case toTopRight:
            OffsetRect(&r, S + 1, 0);
            sx = -1, sy = 1;
            break;
        }
        // tdExtrudeEnh asks for the gradient's steps from n - 1 down to 0, so 2, 1, 0 for a depth
        // of 3.
        for (int i = 0; i < n; ++i)
            draw(sx, sy, style == tdExtrude ? shadow : ZEVGradientGetColor(shadow, light, n - i - 1, n));
        draw(0, 0, K);
        break;
    }
    }
}

// With dtEnabled fixed, the caption's DisabledStyle plays no part here.
void ZEVDrawText(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, const TRect& R, Word Format) {
    ZEVDrawTextExt(Canvas, Text, Caption, R, Format, {dtEnabled}, nullptr);
}

// Sets R's right and bottom to fit the text with its effect and margin; left and top stay. For a
// TZEVFxCaption it also stores the drawing offset that ZEVDrawTextExt adds later.
void ZEVDrawTextCalcExt(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption, TRect& R, TFont* Font,
                        bool WordWrap, bool ShowAccel, Integer Margin, unsigned Format) {
    if (Canvas == nullptr) return;
    // The canvas measures on the screen with the font meanwhile; what it had comes back.
    HDC previous = Canvas->HandleAllocated() ? Canvas->Handle() : nullptr;
    TFont savedFont;
    savedFont.Assign(Canvas->Font());
    HDC screen = GetDC(nullptr);
    TScopeExit release([&] {
        // The canvas lets go of the screen's context before that context is released.
        Canvas->SetHandle(previous);
        Canvas->Font()->Assign(&savedFont);
        ReleaseDC(nullptr, screen);
    });
    Canvas->SetHandle(screen);
    if (Font != nullptr) Canvas->Font()->Assign(Font);
    HDC dc = Canvas->Handle();
    const int tracing = Caption != nullptr ? Caption->Tracing() : 0;
    const int oldExtra = SetTextCharacterExtra(dc, tracing);
    const int extent = Caption != nullptr ? MeasuredExtent(Caption) : 0;
    if (RotationKind(Caption) == 2) {
        auto* fx = static_cast<TZEVFxCaption*>(Caption);
        TSize size{0, 0};
        // Turned text is measured as one line; WordWrap, ShowAccel and Format matter only in the
        // other branch.
        GetTextExtentPoint32(dc, Text.data(), static_cast<int>(Text.size()), &size);
        const int w = size.cx, h = size.cy;
        TRect turned{0, 0, w + extent, h + extent};
        ZEVCalcRotRect(turned, fx->Angle());
        int q = 0;
        const int L = Caption->LightDepth(), S = Caption->ShadowDepth();
        switch (Caption->Style()) {
        case tdSunken:
        case tdRaised: q = L / 2 - 1; break;
        case tdSunkenShadow:
        case tdRaisedShadow:
        case tdPColorSunken:
        case tdPColorRaised: q = (L + S) / 2 - 1; break;
        case tdShadow:
        case tdExtrude:
        case tdExtrudeEnh: q = S / 2 - 1; break;
        default: break;
        }
        // Half the depth less one, but not below 0: a total depth of 8 gives 3, a depth of 1 gives
        // 0.
        q = std::max(q, 0);
        const double a = fx->Angle() * std::numbers::pi / 180.0;
        const double cx = (turned.Left + turned.Right) / 2.0, cy = (turned.Top + turned.Bottom) / 2.0;
        // Steps back from the box's centre by half the text's width and height along the turned
        // axes, to the corner where the output starts. For a 100 by 20 text at 90 degrees that is
        // cx - 10 and cy + 50, less q.
        const Int64 posX = Round(cx - (w / 2) * std::cos(a) - (h / 2) * std::sin(a)) - q;
        const Int64 posY = Round((w / 2) * std::sin(a) + cy - (h / 2) * std::cos(a)) - q;
        fx->SetPosXY(static_cast<Word>(posX), static_cast<Word>(posY));
        R.Right = R.Left + turned.Width();
        R.Bottom = R.Top + turned.Height();
    } else {
        // Clears an offset left from measuring at another angle, since drawing adds it at angle 0
        // too.
        if (auto* fx = dynamic_cast<TZEVFxCaption*>(Caption)) fx->SetPosXY(0, 0);
        // DT_CALCRECT sizes R without drawing. With DT_WORDBREAK the incoming width of R is the
        // limit for the lines, so the caller has to set it.
        unsigned format = Format | DT_CALCRECT | DT_EXPANDTABS;
        if (WordWrap) format |= DT_WORDBREAK;
        if (!ShowAccel) format |= DT_NOPREFIX;
        // An empty text, or a lone accelerator mark, is measured as a space so that it still gets
        // a line's height.
        const String text = Text.empty() || (ShowAccel && Text == "&") ? String(" ") : Text;
        DrawTextEx(dc, text.data(), static_cast<int>(text.size()), &R, format, nullptr);
        R.Right += extent;
        R.Bottom += extent;
    }
    SetTextCharacterExtra(dc, oldExtra);
    // One pixel more than Margin on each side: Margin 0 adds 2, Margin 3 adds 8.
    R.Right += 2 * (Margin + 1);
    R.Bottom += 2 * (Margin + 1);
}

void ZEVDrawTextCalc(const String& Text, TZEV3DCaption* Caption, TRect& R, TFont* Font, bool WordWrap, bool ShowAccel,
                     Integer Margin, unsigned Format) {
    TCanvas canvas;
    ZEVDrawTextCalcExt(&canvas, Text, Caption, R, Font, WordWrap, ShowAccel, Margin, Format);
}

// Only the size of Inner counts, not its position. An Inner of 40 in an Outer of 100 moves by 30
// when centred and 60 at the right; one of 120 is centred at -10 and overhangs both sides.
TRect ZEVAlignRect(TZEVAlignment Alignment, const TRect& Inner, const TRect& Outer) {
    const int w = Inner.Width(), h = Inner.Height();
    int dx = 0, dy = 0;
    switch (Alignment) {
    case agTopCenter:
    case agCenter:
    case agBottomCenter: dx = (Outer.Width() - w) / 2; break;
    case agTopRight:
    case agCenterRight:
    case agBottomRight: dx = Outer.Width() - w; break;
    default: break;
    }
    switch (Alignment) {
    case agCenterLeft:
    case agCenter:
    case agCenterRight: dy = (Outer.Height() - h) / 2; break;
    case agBottomLeft:
    case agBottomCenter:
    case agBottomRight: dy = Outer.Height() - h; break;
    default: break;
    }
    return {Outer.Left + dx, Outer.Top + dy, Outer.Left + dx + w, Outer.Top + dy + h};
}

TRect ZEVAlignTextRect(TZEVAlignment Alignment, const String& Text, TZEV3DCaption* Caption, const TRect& R,
                       TFont* Font, bool WordWrap, bool ShowAccel, unsigned Format) {
    // Lines wrap at one pixel less than R's width; the measure then replaces the right and bottom.
    TRect text{R.Left, R.Top, R.Right - 1, R.Bottom};
    ZEVDrawTextCalc(Text, Caption, text, Font, WordWrap, ShowAccel, 0, Format);
    return ZEVAlignRect(Alignment, text, R);
}

Integer ZEVGet3DTextWidth(const String& Text, TZEV3DCaption* Caption, TFont* Font) {
    // Without a caption the width is 0, whereas ZEVGet3DTextHeight still gives the plain text
    // height.
    if (Caption == nullptr) return 0;
    const TScreenMeasure screen(Font, Caption->Tracing());
    return screen.Extent(Text).cx + TextExtentExtra(Caption);
}

Integer ZEVGet3DTextHeight(TZEV3DCaption* Caption, TFont* Font) {
    const TScreenMeasure screen(Font, Caption != nullptr ? Caption->Tracing() : 0);
    // The extent's height comes from the font, not from the letters, so one character is enough.
    return screen.Extent("W").cy + (Caption != nullptr ? TextExtentExtra(Caption) : 0);
}

Integer ZEVGetFontHeight(TFont* Font) {
    const TScreenMeasure screen(Font, 0);
    return screen.Extent("Wq").cy;
}

bool ZEVIsTrueTypeFont(TFont* Font) {
    const TScreenMeasure screen(Font, 0);
    TEXTMETRIC metrics;
    // The metrics describe the font selected in the context, so screen must still be alive here; a
    // failed query counts as not TrueType.
    return GetTextMetrics(screen.DC(), &metrics) && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

bool ZEVIsTrueTypeFontCheck(TCanvas* Canvas) {
    if (Canvas == nullptr) return false;
    TEXTMETRIC metrics;
    return GetTextMetrics(Canvas->Handle(), &metrics) && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
