/*
 * Turns a value in a range into a percent and paints that percent as a bar. Value setters update
 * the percent first and then call Draw, which invalidates and updates; the resulting Paint lets
 * CorrectBounds resize the control, or else runs PaintMeter. PaintMeter paints the frame, splits
 * the inside into a filled and an unfilled rectangle and hands both to the virtual DrawBar, where
 * the derived class picks the style. FLastDrawn and FDrawing link the two halves: the first
 * decides whether a change is worth a repaint, the second stops a paint from starting another. The
 * theme handle is opened on demand and kept until the theme changes or the control is destroyed.
 */
#include "controls/ZEVProgress.h"

#include <algorithm>
#include <cstdlib>

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"

// ---- TZEVSmallBar ----

void TZEVSmallBar::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVSmallBar*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // The fields are copied directly instead of through the setters, so the owner gets one Change
    // for the whole set and not one per property.
    FBarCount = other->FBarCount;
    FHSpace = other->FHSpace;
    FVSpace = other->FVSpace;
    FBarColor = other->FBarColor;
    FAutoSize = other->FAutoSize;
    Change();
}

// Each segment is paired with one gap. For example, a length of 100 with 10 segments and a gap of
// 3 gives (100 - 30) / 10 = 7. Gaps that use up the whole length would give a negative result,
// which is raised to 0; DrawSegments takes 0 as the sign to fill a solid bar.
Integer TZEVSmallBar::GetBarExtend(TZEVMeterDirection Direction, Integer Width, Integer Height) const {
    if (FBarCount == 0) return 0;  // no segments: nothing to divide the length among
    Integer size = 0, space = 0;
    switch (Direction) {
    case mdHorizontal:
    case mdHorizontalReverse: size = Width, space = FHSpace; break;
    case mdVertical:
    case mdVerticalReverse: size = Height, space = FVSpace; break;
    default: return 0;
    }
    return std::max<Integer>(0, (size - space * FBarCount) / FBarCount);
}

// ---- TZEVBaseMeter ----

TZEVBaseMeter::TZEVBaseMeter(TComponent* AOwner)
    : TZEVGraphicControl(AOwner), FFont3D(std::make_unique<TZEV3DCaption>()) {
    DisableTransMode();
    TControlStyleSet style = ControlStyle();
    style.exclude(csSetCaption);
    style.include(csReplicatable);
    SetControlStyle(style);
    Bevel()->BeginUpdate();
    Bevel()->SetStyleOuter(zev_bevel::bvLowered);
    Bevel()->EndUpdate(false);
    FFont3D->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetBounds(Left(), Top(), 80, 20);
}

TZEVBaseMeter::~TZEVBaseMeter() {
    // The handler captures this, so it is detached before the members are torn down.
    FFont3D->OnChange = nullptr;
    CloseTheme();
}

TZEVPercent TZEVBaseMeter::GetPercentValue(Integer V) const {
    const Extended range = static_cast<Extended>(FMaxValue) - FMinValue;
    const Int64 p = Round((static_cast<Extended>(V) - FMinValue) / range * 100);
    return static_cast<TZEVPercent>(std::clamp<Int64>(p, 0, 100));
}

void TZEVBaseMeter::SetUserValue(Integer Value) {
    if (Value == FUserValue) return;
    // The percent has to be recomputed before Draw, which compares the new percent with the one
    // last drawn.
    FUserValue = std::clamp(Value, FMinValue, FMaxValue);
    RecomputePosition();
    Draw();
}

void TZEVBaseMeter::SetPercentValue(TZEVPercent Value) {
    if (Value == FPosition) return;
    FPosition = std::min<TZEVPercent>(Value, 100);
    const Extended range = static_cast<Extended>(FMaxValue) - FMinValue;
    // The user value follows the percent, but the percent is not recomputed from it, so a coarse
    // range does not shift it. In 0..3, 50 percent stores a user value of 2, while Position stays
    // 50 and not the 67 that 2 would give.
    FUserValue = FMinValue + static_cast<Integer>(Round(FPosition * 0.01 * range));
    Draw();
}

void TZEVBaseMeter::SetMaxValue(Integer Value) {
    if (Value == FMaxValue || Value == FMinValue) return;
    // A maximum below the minimum makes the old minimum the new maximum.
    const Integer low = std::min(Value, FMinValue), high = std::max(Value, FMinValue);
    FMinValue = low;
    FMaxValue = high;
    // A user value left outside the new range moves to the bound being set here, the maximum;
    // SetMinValue uses the minimum in the same way.
    if (FUserValue < low || FUserValue > high) FUserValue = high;
    RecomputePosition();
    InvalidateControl();
}

void TZEVBaseMeter::SetMinValue(Integer Value) {
    if (Value == FMinValue || Value == FMaxValue) return;
    // A minimum above the maximum makes the old maximum the new minimum: with 0..100, setting 150
    // gives 100..150, and a user value of 30 becomes 100.
    const Integer low = std::min(Value, FMaxValue), high = std::max(Value, FMaxValue);
    FMinValue = low;
    FMaxValue = high;
    if (FUserValue < low || FUserValue > high) FUserValue = low;
    RecomputePosition();
    InvalidateControl();
}

// A negative step moves the other way; the percent never leaves 0..100.
void TZEVBaseMeter::Add(Integer N) {
    if (N == 0) return;
    // The sum is formed in Int64 so that a step near the limits of Integer cannot overflow before
    // it is clamped.
    FPosition = static_cast<TZEVPercent>(std::clamp<Int64>(static_cast<Int64>(FPosition) + N, 0, 100));
    Draw();
}

void TZEVBaseMeter::Sub(Integer N) {
    if (N == 0) return;
    FPosition = static_cast<TZEVPercent>(std::clamp<Int64>(static_cast<Int64>(FPosition) - N, 0, 100));
    Draw();
}

// ---- theme ----

HTHEME TZEVBaseMeter::ThemeHandle() {
    // The control is windowless, so the theme is opened on the parent's window and only once that
    // window exists. Until then the result is null, callers must check for it, and the next call
    // tries again.
    if (FTheme == nullptr && XPThemesAvailable && Parent() != nullptr && Parent()->HandleAllocated())
        FTheme = ZEVOpenThemeData(Parent()->Handle(), u"PROGRESS");
    return FTheme;
}

void TZEVBaseMeter::CloseTheme() {
    if (FTheme != nullptr && ZEVUxTheme().CloseThemeData != nullptr) ZEVUxTheme().CloseThemeData(FTheme);
    // Clearing the handle is what makes the next ThemeHandle call open a new one.
    FTheme = nullptr;
}

void TZEVBaseMeter::DoThemeChanged() {
    CloseTheme();
    ThemeHandle();
    InvalidateControl();
}

bool TZEVBaseMeter::ThemedBackground() {
    return UseXP() || (ZEVApplication->GetUseXPThemes() && Bevel()->Mode() == bmWindows);
}

// ---- drawing ----

void TZEVBaseMeter::Paint() {
    // When CorrectBounds has changed the size, this paint is dropped, because the resize brings
    // another one at the right size.
    if (!ComponentState().contains(csLoading) && !CorrectBounds()) PaintMeter();
    FBoundsCorrected = false;
}

// A new value goes to the screen through the parent's painting, at once: the paint's end
// shows the bar with whatever else waited there (the count beside it), before the caller
// goes on to hide it or to open a box over it.
void TZEVBaseMeter::Draw(bool Force) {
    // Handlers run during a paint, and one that changes the value must not start a nested paint.
    if (FDrawing) return;
    const TZEVPercent d = GetDrawValue(), last = FLastDrawn;
    // With a Delta of 5 and 40 last drawn, 44 is skipped and 45 is drawn. The ends are exempt, so
    // a bar going from 97 to 100 still shows as full.
    const bool due = std::abs(d - last) >= FDelta || (d != last && (d == 0 || d == 100));
    if (!Force && !due) return;
    FLastDrawn = d;
    Invalidate();
    Update();
}

void TZEVBaseMeter::PaintMeter() {
    if (FDrawing) return;
    const TZEVPercent d = GetDrawValue();
    FDrawing = true;
    // Runs on every way out, including the return for an empty size, so FDrawing cannot stay set
    // and block later paints. It records the percent read at the start, so a value changed by a
    // handler meanwhile still counts as a difference for the next Draw.
    TScopeExit finish([&] {
        FLastDrawn = d;
        FDrawing = false;
    });
    if (Width() <= 0 || Height() <= 0) return;
    TBitmap surface;
    surface.SetSize(Width(), Height());
    TCanvas* c = surface.Canvas();
    const TRect client{0, 0, Width(), Height()};
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
    TRect inner = client;
    // The frame can be themed while the bar is not: with the Windows bevel and application themes,
    // the control's own style is drawn inside the themed frame.
    HTHEME theme = ThemedBackground() ? ThemeHandle() : nullptr;
    const bool vertical = FDirection == mdVertical || FDirection == mdVerticalReverse;
    if (theme != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr) {
        const int part = vertical ? 2 : 1;
        ZEVUxTheme().DrawThemeBackground(theme, c->Handle(), part, 0, &client, nullptr);
        if (ZEVUxTheme().GetThemeBackgroundContentRect != nullptr)
            ZEVUxTheme().GetThemeBackgroundContentRect(theme, c->Handle(), part, 0, &client, &inner);
    } else {
        inner = Bevel()->PaintBevel(c, client, false);
    }
    const Integer w = inner.Width(), h = inner.Height();
    auto extent = [d](Integer size) {
        return std::min<Integer>(static_cast<Integer>(Trunc(d * 0.01 * size)), size);
    };
    // Both rectangles start as the whole inside, and the switch moves the edge they share, so
    // together they cover it without overlap. With the inside at 2..78 and 50 percent, the extent
    // is 38: mdHorizontal fills 2..40, and mdHorizontalReverse fills 40..78.
    TRect bar = inner, rest = inner;
    switch (FDirection) {
    case mdHorizontal:
        bar.Right = inner.Left + extent(w);
        rest.Left = bar.Right;
        break;
    case mdVertical:
        bar.Bottom = inner.Top + extent(h);
        rest.Top = bar.Bottom;
        break;
    case mdHorizontalReverse:
        bar.Left = inner.Right - extent(w);
        rest.Right = bar.Left;
        break;
    case mdVerticalReverse:
        bar.Top = inner.Bottom - extent(h);
        rest.Bottom = bar.Top;
        break;
    }
    DrawBar(c, bar, inner, rest);
    // The finished bitmap is copied in one step, so the cleared background does not flicker
    // through.
    Canvas()->Draw(0, 0, &surface);
}

void TZEVBaseMeter::DrawCaption(TCanvas* C, const TRect& Bar, TColor BarColor, const TRect& Inner, const TRect& Rest) {
    if (FOptionsText == toNoText) return;
    C->Font()->Assign(Font());
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsClear);
    const String text = FOptionsText == toCaption ? Caption() : Format("%d%%", static_cast<int>(GetDrawValue()));
    const unsigned align = FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    const unsigned format = align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    TZEVDrawTextStyles styles;
    if (Enabled()) styles.include(dtEnabled);
    if (FUseFontColor) {
        ZEVDrawTextExt(C, text, FFont3D.get(), Inner, format, styles, nullptr);
        return;
    }
    // Over the bar the text shows in the background colour, over the rest in the bar's.
    styles.include(dtClip);
    // Both passes lay the text out in Inner and differ only in colour and clip rectangle, so a
    // character cut by the bar's edge lines up in both halves.
    C->Font()->SetColor(Color());
    ZEVDrawTextExt(C, text, FFont3D.get(), Inner, format, styles, &Bar);
    C->Font()->SetColor(BarColor);
    ZEVDrawTextExt(C, text, FFont3D.get(), Inner, format, styles, &Rest);
}

void TZEVBaseMeter::WndProc(TMessage& Message) {
    if (Message.Msg == CM_TEXTCHANGED) {
        InvalidateControl();
        return;
    }
    TZEVGraphicControl::WndProc(Message);
}

// ---- TZEVCustomProgress ----

TZEVCustomProgress::TZEVCustomProgress(TComponent* AOwner)
    : TZEVBaseMeter(AOwner), FSmallBar(std::make_unique<TZEVSmallBar>()) {
    FSmallBar->OnChange = [this](TObject*) { InvalidateControl(); };
    // A new bar redraws on each percent until SetStyle chooses a segmented style.
    SetDelta(1);
}

TZEVCustomProgress::~TZEVCustomProgress() { FSmallBar->OnChange = nullptr; }

void TZEVCustomProgress::Loaded() {
    TZEVBaseMeter::Loaded();
    ThemeHandle();
}

void TZEVCustomProgress::SetStyle(TZEVProgressStyle Value) {
    const bool changed = FStyle != Value;
    FStyle = Value;
    // Also for the style the bar already has (a new bar is segmented with Delta 1).
    if (!ComponentState().contains(csLoading) && (Value == pgSmallBar || Value == pgSmallBarColor)) {
        // Half a segment: the bar is redrawn only when a segment may change.
        const int count = std::max<int>(FSmallBar->BarCount(), 1);
        // Ten segments give 100 / 10 / 2 = 5; above 50 segments the division gives 0, which
        // SetDelta stores as 1. A later change of BarCount does not update Delta, so set the count
        // before the style.
        SetDelta(static_cast<Byte>((100 / count) / 2));
    }
    if (changed) InvalidateControl();
}

void TZEVCustomProgress::SetBarColor(TColor Value) {
    if (FBarColor == Value) return;
    FBarColor = Value;
    // Only pgBar paints with FBarColor; the segmented styles take their colour from FSmallBar.
    if (FStyle == pgBar) InvalidateControl();
}

void TZEVCustomProgress::SetBar3D(TZEVBorderStyle Value) {
    if (FBar3D == Value) return;
    FBar3D = Value;
    if (FStyle == pgBar) InvalidateControl();
}

TZEVProgressStyle TZEVCustomProgress::EffectiveStyle() {
    // Theming wins over the style that was set, owner drawing included.
    if (UseXP()) return pgXPBar;
    if (FStyle == pgXPBar && !ZEVApplication->GetUseXPThemes()) return pgSmallBar;
    return FStyle;
}

bool TZEVCustomProgress::CorrectBounds() {
    const TZEVProgressStyle style = EffectiveStyle();
    // An aligned control gets its size from its parent, so only an unaligned one is fitted.
    if ((style != pgSmallBar && style != pgSmallBarColor) || !FSmallBar->AutoSize() || Align() != alNone) return false;
    const Integer bevel = BevelExt(), count = FSmallBar->BarCount();
    if (count == 0) return false;  // no segments to size the bar to
    // Only the side along the direction changes. With 100 pixels inside the bevel, 10 segments and
    // a gap of 3, a segment is 7 and the new inside is 10 * 10 + 3 = 103, the extra gap closing
    // the far end. At 103 the segment is again 7, so the size then holds and painting goes ahead.
    const Integer s = FSmallBar->GetBarExtend(Direction(), Width() - DblBevelExt(), Height() - DblBevelExt());
    int width = Width(), height = Height();
    if (Direction() == mdHorizontal || Direction() == mdHorizontalReverse)
        width = (s + FSmallBar->HSpace()) * count + FSmallBar->HSpace() + 2 * bevel;
    else
        height = (s + FSmallBar->VSpace()) * count + FSmallBar->VSpace() + 2 * bevel;
    if (width == Width() && height == Height()) return false;
    SetBounds(Left(), Top(), width, height);
    return true;
}

void TZEVCustomProgress::DrawSegments(TCanvas* C, const TRect& Bar, const TRect& Inner, bool PerSegmentColor) {
    const Integer s = FSmallBar->GetBarExtend(Direction(), Inner.Width(), Inner.Height());
    const Integer H = FSmallBar->HSpace(), V = FSmallBar->VSpace(), count = FSmallBar->BarCount();
    const Integer l = Inner.Left, t = Inner.Top, r = Inner.Right, b = Inner.Bottom;
    C->Brush()->SetStyle(bsSolid);
    // Segments too short to draw, or a count of 0, fall back to one solid fill inset by the gaps.
    if (s == 0) {
        C->Brush()->SetColor(FSmallBar->BarColor());
        C->FillRect({Bar.Left + H, Bar.Top + V, Bar.Right - H, Bar.Bottom - V});
        return;
    }
    // Whole segments are shown, rounded to the nearest: of 10 segments, 34 percent lights 3 and 36
    // percent lights 4.
    const Integer n = static_cast<Integer>(Round(GetDrawValue() * 0.01 * count));
    for (Integer i = 0; i < n; ++i) {
        TColor colour = FSmallBar->BarColor();
        // The handler gets the default colour by reference and may replace it. The index counts
        // from the end where the bar starts, in the reverse directions too.
        if (PerSegmentColor && OnGetColor) OnGetColor(this, static_cast<Byte>(i), colour);
        // Reverse directions use the same slots, counted from the far end. With 10 segments of 7
        // and gaps of 3, segment 0 spans l + 3 to l + 10 going forward, and l + 93 to l + 100 in
        // reverse, where j is 10.
        const Integer j = count - i;
        TRect seg;
        switch (Direction()) {
        case mdHorizontal: seg = {l + H + i * (H + s), t + V, l + (i + 1) * (H + s), b - V}; break;
        case mdVertical: seg = {l + H, t + V + i * (V + s), r - H, t + (i + 1) * (V + s)}; break;
        case mdHorizontalReverse: seg = {l + H + (j - 1) * (H + s), t + V, l + j * (H + s), b - V}; break;
        case mdVerticalReverse: seg = {l + H, t + V + (j - 1) * (V + s), r - H, t + j * (V + s)}; break;
        }
        C->Brush()->SetColor(colour);
        C->FillRect(seg);
    }
}

void TZEVCustomProgress::DrawBar(TCanvas* C, const TRect& Bar, const TRect& Inner, const TRect& Rest) {
    const bool vertical = Direction() == mdVertical || Direction() == mdVerticalReverse;
    switch (EffectiveStyle()) {
    case pgBar: {
        C->Brush()->SetColor(FBarColor);
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(Bar);
        // At 0 percent the bar is empty, and a frame around it would leave a visible mark.
        if (GetDrawValue() != 0) {
            TRect frame = Bar;
            ZEVDrawStdFrame(C, frame, FBar3D, 0);
        }
        DrawCaption(C, Bar, FBarColor, Inner, Rest);
        break;
    }
    case pgSmallBar:
    case pgSmallBarColor:
        DrawSegments(C, Bar, Inner, EffectiveStyle() == pgSmallBarColor);
        DrawCaption(C, Bar, FSmallBar->BarColor(), Inner, Rest);
        break;
    case pgOwnerDraw:
        if (OnPaint) OnPaint(this, C, Inner, Rest, Bar);
        break;
    case pgXPBar:
        // Without a theme handle no bar is drawn, and this style shows no caption.
        if (HTHEME theme = ThemeHandle(); theme != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr)
            ZEVUxTheme().DrawThemeBackground(theme, C->Handle(), vertical ? 4 : 3, 0, &Bar, nullptr);
        break;
    }
}
