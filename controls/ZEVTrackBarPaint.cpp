// The track bar's painting: the layout of the tick area and the track, the track's
// frame and fill, the ticks, the thumb over what lay under it, and the generated thumb.
#include <algorithm>

#include "controls/ZEVTrackBar.h"
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Convert.h"

namespace {

// The key colour of a generated pointed thumb: left out when the thumb is drawn.
constexpr TColor ThumbKeyColour = static_cast<TColor>(0x008080);

// A line with both end points drawn.
void ThumbLine(TCanvas* C, int X1, int Y1, int X2, int Y2, TColor Colour) {
    C->Pen()->SetColor(Colour);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
    C->SetPixels(X2, Y2, Colour);
}

// A pentagon thumb of W x H at (Left, 0) whose point faces down (or up): the flat end 2
// pixels in from the other edge, white outline, a black edge with a grey line inside it
// along the right side, the right-hand slope and (pointing up) the flat end.
void DrawPentagonThumb(TCanvas* C, int Left, int W, int H, bool Up, TColor Face, TBitmap* Pattern) {
    const int half = W / 2, flat = 2, slope = H - 1 - half;
    auto y = [&](int Y) { return Up ? H - 1 - Y : Y; };
    const std::vector<TPoint> shape{{Left, y(flat)},          {Left + W - 1, y(flat)}, {Left + W - 1, y(slope)},
                                    {Left + half, y(H - 1)}, {Left, y(slope)}};
    C->Pen()->SetColor(Face);
    C->Brush()->SetColor(Face);
    C->Brush()->SetStyle(bsSolid);
    if (Pattern != nullptr) C->Brush()->SetPattern(&Pattern->Surface());
    C->Polygon(shape);
    C->Brush()->SetPattern(nullptr);
    const int r = Left + W - 1;
    // Highlight: the left side, the left slope, and the flat end when it is on top.
    ThumbLine(C, Left, y(slope), Left, y(flat), clWhite);
    ThumbLine(C, Left, y(slope), Left + half, y(H - 1), clWhite);
    ThumbLine(C, Left, y(flat), r, y(flat), Up ? clBlack : clWhite);
    // Shadow: the right side and the right slope (and the flat end at the bottom).
    ThumbLine(C, r, y(flat), r, y(slope), clBlack);
    ThumbLine(C, r, y(slope), Left + half, y(H - 1), clBlack);
    ThumbLine(C, r - 1, y(flat + 1), r - 1, y(slope), clGray);
    ThumbLine(C, r - 1, y(slope), Left + half, y(H - 2), clGray);
    if (Up) ThumbLine(C, Left + 1, y(flat + 1), r - 1, y(flat + 1), clGray);
}

// The pixels of Source with rows and columns swapped.
void TransposeInto(TBitmap* Source, TBitmap* Target) {
    Target->SetSize(Source->Height(), Source->Width());
    TCanvas* s = Source->Canvas();
    TCanvas* t = Target->Canvas();
    for (int x = 0; x < Source->Width(); ++x)
        for (int y = 0; y < Source->Height(); ++y) t->SetPixels(y, x, s->Pixels(x, y));
}

}  // namespace

// ---- the generated thumb ----

void TZEVCustomTrackBar::CreateThumb() {
    if (ComponentState().contains(csLoading)) return;
    HookThumb(false);
    Integer fw = Horizontal() ? FTrackWidth : FTrackWidth + 8;
    Integer fh = Horizontal() ? FTrackWidth + 8 : FTrackWidth;
    const bool pointed = FTickMarks != zev_trackbar::tmBoth;
    HTHEME theme = UseXP() ? ThemeHandle() : nullptr;
    const auto drawTheme = ZEVUxTheme().DrawThemeBackground;
    TBitmap* dither = ZEVApplication->GetBrushBitmap(FThumbColor);
    if (!pointed) {
        FThumb->SetSize(2 * fw, fh);
        TCanvas* c = FThumb->Canvas();
        for (int frame = 0; frame < 2; ++frame) {
            TRect r{frame * fw, 0, frame * fw + fw, fh};
            if (theme != nullptr && drawTheme != nullptr) {
                drawTheme(theme, c->Handle(), 3, frame + 1, &r, nullptr);
                continue;
            }
            c->Brush()->SetColor(FThumbColor);
            c->Brush()->SetStyle(bsSolid);
            if (frame == 1) c->Brush()->SetPattern(&dither->Surface());
            c->FillRect(r);
            c->Brush()->SetPattern(nullptr);
            ZEVDrawStdFrame(c, r, lsRaisedExt, 0);
        }
    } else {
        // Odd sizes give the point a middle pixel; the frame is one pixel longer
        // towards the ticks.
        if (fw % 2 == 0) ++fw;
        if (fh % 2 == 0) ++fh;
        if (Horizontal())
            ++fh;
        else
            ++fw;
        // Drawn as a thumb of a horizontal bar (pointing down or up), then turned for a
        // vertical bar: down becomes right, up becomes left.
        const bool towardsEnd = FTickMarks == zev_trackbar::tmBottomRight;
        const int w = Horizontal() ? fw : fh, h = Horizontal() ? fh : fw;
        TBitmap work;
        work.SetSize(2 * w, h);
        TCanvas* c = work.Canvas();
        c->Brush()->SetColor(ThumbKeyColour);
        c->Brush()->SetStyle(bsSolid);
        c->FillRect({0, 0, 2 * w, h});
        for (int frame = 0; frame < 2; ++frame) {
            if (theme != nullptr && drawTheme != nullptr && Horizontal()) {
                const TRect r{frame * w, 0, frame * w + w, h};
                drawTheme(theme, c->Handle(), towardsEnd ? 4 : 5, frame + 1, &r, nullptr);
                continue;
            }
            DrawPentagonThumb(c, frame * w, w, h, !towardsEnd, FThumbColor, frame == 1 ? dither : nullptr);
        }
        if (Horizontal()) {
            FThumb->Assign(&work);
        } else {
            TBitmap turned;
            TransposeInto(&work, &turned);  // the frames now lie one above the other
            FThumb->SetSize(2 * fw, fh);
            TCanvas* t = FThumb->Canvas();
            for (int frame = 0; frame < 2; ++frame) {
                const TRect r{frame * fw, 0, frame * fw + fw, fh};
                if (theme != nullptr && drawTheme != nullptr) {
                    drawTheme(theme, t->Handle(), towardsEnd ? 8 : 7, frame + 1, &r, nullptr);
                    continue;
                }
                t->CopyRect(r, turned.Canvas(), {0, frame * fh, fw, frame * fh + fh});
            }
        }
    }
    FThumbBreadth = Horizontal() ? fh : fw;
    FThumbLength = Horizontal() ? fw : fh;
    FHalfThumb = FThumbLength / 2;
    HookThumb(true);
}

// ---- layout and painting ----

void TZEVCustomTrackBar::Layout() {
    FTickArea = ClientRect();
    InflateRect(&FTickArea, -FMargin, -FMargin);
    FTrackLength = FTickArea.Width();
    FTrackHeight = FTickArea.Height();
    const Integer w = FTrackWidth, h = FHalfThumb;
    const bool nearStart = FTickStyle == zev_trackbar::tsNone || FTickMarks == zev_trackbar::tmBottomRight;
    if (Horizontal()) {
        Integer top = FTickArea.Top + (FTrackHeight - w) / 2;
        if (nearStart)
            top = FTickArea.Top + w / 2 + 1;
        else if (FTickMarks == zev_trackbar::tmTopLeft)
            top = FTickArea.Bottom - w - w / 2;
        const Integer left = FTickArea.Left + h;
        FTrackRect = {left, top, left + FTrackLength - 2 * h, top + w};
    } else {
        Integer left = FTickArea.Left + (FTrackLength - w) / 2;
        if (nearStart)
            left = FTickArea.Left + w / 2;
        else if (FTickMarks == zev_trackbar::tmTopLeft)
            left = FTickArea.Right - w - w / 2;
        const Integer top = FTickArea.Top + h;
        FTrackRect = {left, top, left + w, top + FTrackHeight - 2 * h};
    }
}

void TZEVCustomTrackBar::PaintTrack() {
    TCanvas* c = Canvas();
    TRect fill = FTrackRect;
    HTHEME theme = UseXP() ? ThemeHandle() : nullptr;
    if (theme != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr) {
        const int part = Horizontal() ? 1 : 2;
        ZEVUxTheme().DrawThemeBackground(theme, c->Handle(), part, 1, &FTrackRect, nullptr);
        if (ZEVUxTheme().GetThemeBackgroundContentRect != nullptr)
            ZEVUxTheme().GetThemeBackgroundContentRect(theme, c->Handle(), part, 1, &FTrackRect, &fill);
    } else {
        ZEVDrawStdFrame(c, fill, FTrackBorderStyle, 0);  // fill shrinks to inside the frame
        InflateRect(&fill, -FTrackBorder, -FTrackBorder);
    }
    if (FTrackTransparent) {
        if (!Transparent() || UseXP()) BackDrawArea(c, fill, fill.TopLeft(), 0);
    } else if (FTrackFill->Style() != sfNone || UseXP()) {
        FTrackFill->FillCanvas(c, fill, Color());
    } else {
        c->Brush()->SetColor(FTrackColor);
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(fill);
    }
}

void TZEVCustomTrackBar::PaintTicks() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    c->Pen()->SetColor(FTickColor);
    c->Pen()->SetStyle(psSolid);
    if (FMaxValue <= FMinValue) return;
    const double scale = Scale();
    const Int64 step = FTickGap > 1 ? FTickGap : 1;
    const bool first = FTickMarks == zev_trackbar::tmBoth || FTickMarks == zev_trackbar::tmTopLeft;
    const bool second = FTickMarks == zev_trackbar::tmBoth || FTickMarks == zev_trackbar::tmBottomRight;
    auto tick = [&](Integer Value, TPoint From, TPoint To) {
        if (FTickStyle == tsOwnerDraw) {
            DoDrawTick(c, Value, From);
            return;
        }
        c->MoveTo(From.X, From.Y);
        c->LineTo(To.X, To.Y);
    };
    for (Int64 v = FMinValue; v <= FMaxValue; v += step) {
        const auto value = static_cast<Integer>(v);
        if (Horizontal()) {
            const Integer x = FTickArea.Left + FHalfThumb + static_cast<Integer>(Trunc((v - FMinValue) * scale));
            if (first) tick(value, {x, FTickArea.Top}, {x, FTickArea.Top + FTickLength});
            if (second) tick(value, {x, FTickArea.Bottom - FTickLength}, {x, FTickArea.Bottom});
        } else {
            // Level with the thumb's centre at the value: the minimum at the bottom.
            const Integer y = FTickArea.Top + FHalfThumb + static_cast<Integer>(Trunc((FMaxValue - v) * scale));
            if (first) tick(value, {FTickArea.Left, y}, {FTickArea.Left + FTickLength, y});
            if (second) tick(value, {FTickArea.Right - FTickLength, y}, {FTickArea.Right, y});
        }
    }
}

void TZEVCustomTrackBar::PaintPos(Integer Pos) {
    FillControl();
    Layout();
    PaintTrack();
    Canvas()->Brush()->SetColor(Color());
    if (FTickStyle != zev_trackbar::tsNone) PaintTicks();
    FThumbSaved = false;
    DrawThumb(Pos);
}

void TZEVCustomTrackBar::Paint() {
    PaintPos(FPosition);
    if (!Focused() || FFocusStyle != tbFocus) return;
    TCanvas* c = Canvas();
    if (FUseFocusColor) {
        c->Pen()->SetColor(FFocusColor);
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psDot);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(ClientRect());
        c->Pen()->SetStyle(psSolid);
    } else {
        c->DrawFocusRect(ClientRect());
    }
}

// ---- the thumb on the bar ----

void TZEVCustomTrackBar::DrawThumb(Integer Pos) {
    if (!Visible() || !HandleAllocated()) return;
    const Int64 range = static_cast<Int64>(FMaxValue) - FMinValue;
    const Int64 offset = static_cast<Int64>(Pos) - FMinValue;
    const Integer w = FTrackWidth;
    if (Horizontal()) {
        const Integer left =
            static_cast<Integer>(range > 0 ? (FTrackLength - FThumbLength) * offset / range : 0) + FTickArea.Left;
        const Integer top = FTrackRect.Top - (FThumbBreadth - w) / 2;
        FThumbRect = {left, top, left + FThumbLength, top + FThumbBreadth};
    } else {
        const auto b = static_cast<Integer>(range > 0 ? (FTrackHeight - FThumbLength) * offset / range : 0);
        const Integer top = FTickArea.Top + FTrackHeight - b - FThumbLength;  // the maximum at the top
        const Integer left = FTrackRect.Left - (FThumbBreadth - w) / 2;
        FThumbRect = {left, top, left + FThumbBreadth, top + FThumbLength};
    }
    const Integer tw = FThumbRect.Width(), th = FThumbRect.Height();
    if (tw <= 0 || th <= 0) return;
    TCanvas* c = Canvas();
    if (!FUnderThumb) FUnderThumb = std::make_unique<TBitmap>();
    FUnderThumb->SetSize(tw, th);
    FUnderThumb->Canvas()->CopyRect({0, 0, tw, th}, c, FThumbRect);
    FThumbSaved = true;
    if (FThumb->Empty()) return;
    const Integer fw = FThumb->Width() / 2, fh = FThumb->Height();
    const int frame = (FDragging || !Enabled()) ? 1 : 0;  // the pressed look
    const TRect source{frame * fw, 0, frame * fw + fw, fh};
    const bool rectangular = FThumbStyle == tsStandard && FTickMarks == zev_trackbar::tmBoth;
    if (rectangular) {
        c->CopyRect(FThumbRect, FThumb->Canvas(), source);
        return;
    }
    const TColor key = FThumbStyle == tsCustom ? FThumb->TransparentColor() : ThumbKeyColour;
    TBitmap work;
    work.Assign(FUnderThumb.get());
    ZEVBmpDrawExt(work.Canvas(), {0, 0, tw, th}, FThumb->Canvas(), source, BDF_TRANSPARENT, key, nullptr, nullptr);
    c->CopyRect(FThumbRect, work.Canvas(), {0, 0, tw, th});
}

void TZEVCustomTrackBar::RestoreThumbBack() {
    if (!FThumbSaved || !FUnderThumb || !HandleAllocated()) return;
    Canvas()->CopyRect(FThumbRect, FUnderThumb->Canvas(), {0, 0, FUnderThumb->Width(), FUnderThumb->Height()});
}
