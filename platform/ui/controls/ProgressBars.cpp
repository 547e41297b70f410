/*
 * Paints and runs range controls by hand, each holding integer limits and a position. Input
 * becomes a requested position, which passes through one clamping routine per control
 * (SetPosition, or SetParams for the scroll bar) that stores the value before it repaints, writes
 * to a tied control or runs an event. Rectangles are worked out afresh from the current bounds and
 * settings, so painting and hit testing use the same geometry. A thumb drag lives from MouseDown,
 * which records where the thumb was gripped, through MouseMove, to MouseUp, which ends it.
 */
#include "platform/ui/controls/ProgressBars.h"

#include <algorithm>

#include "platform/gfx/Gdi.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {
// One block and its gap repeat every 10 pixels.
constexpr int ChunkWidth = 8, ChunkGap = 2;
// The length along the channel is odd, so the thumb has a middle pixel with 5 pixels on either
// side; PixelOf and ThumbRect both rely on ThumbAlong / 2 being that middle.
constexpr int ThumbAcross = 20, ThumbAlong = 11;  // the track bar's thumb
constexpr int TrackMargin = 8;                    // channel ends inside the control
}  // namespace

// ---- progress bar -------------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csOpaque});
    SetBounds(Left(), Top(), 150, 16);
}

// Pushes Max up when Min passes it, because std::clamp in SetPosition needs its low bound not to
// exceed its high one. The last Invalidate is needed as well: SetPosition returns early when the
// position is unchanged, yet the filled share has still moved with the range.
void TProgressBar::SetMin(int Value) {
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
    SetPosition(FPosition);
    Invalidate();
}

// The mirror of SetMin: here the newest limit wins and drags Min down with it.
void TProgressBar::SetMax(int Value) {
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    SetPosition(FPosition);
    Invalidate();
}

void TProgressBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition) return;
    FPosition = Value;
    Invalidate();
}

void TProgressBar::StepIt() { StepBy(FStep); }

// Overshoot past Max is carried over from Min: in 0..100, a step of 10 from 95 makes 105 and lands
// on 5. There is one wrap at most, so a delta of 250 from 0 gives 150, which SetPosition cuts to
// 100. A negative delta does not wrap; it stops at Min.
void TProgressBar::StepBy(int Delta) {
    int p = FPosition + Delta;
    if (p > FMax) p = FMin + (p - FMax);
    SetPosition(p);
}

void TProgressBar::SetSmooth(bool Value) {
    FSmooth = Value;
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
    FOrientation = Value;
    Invalidate();
}

// Works inside a 2 pixel inset that leaves room for the sunken edge. A bar 150 wide has 146 pixels
// to fill, so position 50 of 0..100 fills 73. The product is taken in Int64 because a width times
// a large position can exceed int. A vertical bar grows upwards from its bottom.
TRect TProgressBar::FilledRect() {
    TRect r = ClientRect();
    InflateRect(&r, -2, -2);
    const int range = FMax - FMin;
    // Min equal to Max would divide by zero below; such a bar shows as empty.
    if (range <= 0) return TRect(r.Left, r.Top, r.Left, r.Bottom);
    if (FOrientation == TProgressBarOrientation::pbHorizontal) {
        r.Right = r.Left + static_cast<int>(static_cast<Int64>(r.Width()) * (FPosition - FMin) / range);
    } else {
        r.Top = r.Bottom - static_cast<int>(static_cast<Int64>(r.Height()) * (FPosition - FMin) / range);
    }
    return r;
}

void TProgressBar::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clBtnFace);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    DrawEdge(c->Handle(), &r, BDR_SUNKENOUTER, BF_RECT);
    const TRect fill = FilledRect();
    c->Brush()->SetColor(clHighlight);
    if (FSmooth) {
        c->FillRect(fill);
        return;
    }
    // Blocks with gaps; the last one may be cut by the filled edge.
    if (FOrientation == TProgressBarOrientation::pbHorizontal) {
        // With a fill from 2 to 75 the blocks start at 2, 12 and so on up to 72, and the last is
        // cut to 3 pixels.
        for (int x = fill.Left; x < fill.Right; x += ChunkWidth + ChunkGap)
            c->FillRect(TRect(x, fill.Top, std::min(x + ChunkWidth, fill.Right), fill.Bottom));
    } else {
        // Blocks are counted from the bottom, so the cut one is at the top, where the bar grows.
        for (int y = fill.Bottom; y > fill.Top; y -= ChunkWidth + ChunkGap)
            c->FillRect(TRect(fill.Left, std::max(y - ChunkWidth, fill.Top), fill.Right, y));
    }
}

// ---- track bar -----------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csCaptureMouse, csClickEvents, csOpaque});
    SetBounds(Left(), Top(), 150, 45);
    SetTabStop(true);
}

// Both limits are in order before SetPosition runs, so an OnChange handler fired by the new
// clamping already sees the new range.
void TTrackBar::SetMin(int Value) {
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetMax(int Value) {
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    SetPosition(FPosition);
    Invalidate();
}

// OnChange comes last, so its handler reads the new position. Setting the value already held does
// nothing, which also ends the recursion when a handler sets the same position again.
void TTrackBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition) return;
    FPosition = Value;
    Invalidate();
    if (OnChange) OnChange(this);
}

void TTrackBar::SetFrequency(int Value) {
    // Paint steps its tick loop by this value, so zero or less would keep that loop from ending.
    FFrequency = std::max(1, Value);
    Invalidate();
}
void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
    FOrientation = Value;
    Invalidate();
}
void TTrackBar::SetTickMarks(TTickMark Value) {
    FTickMarks = Value;
    Invalidate();
}
void TTrackBar::SetTickStyle(TTickStyle Value) {
    FTickStyle = Value;
    Invalidate();
}

// The channel is 4 pixels thick and is placed to leave room for the ticks. In a horizontal bar 45
// high it starts at 8 with ticks below, at 25 with ticks above and at 20 with both. ThumbRect
// centres the thumb on it, so these offsets move the thumb and the ticks too.
TRect TTrackBar::ChannelRect() {
    if (FOrientation == trHorizontal) {
        const int top = FTickMarks == tmTopLeft ? Height() - 20 : FTickMarks == tmBoth ? Height() / 2 - 2 : 8;
        return TRect(TrackMargin, top, Width() - TrackMargin, top + 4);
    }
    const int left = FTickMarks == tmTopLeft ? Width() - 20 : FTickMarks == tmBoth ? Width() / 2 - 2 : 8;
    return TRect(left, TrackMargin, left + 4, Height() - TrackMargin);
}

// Gives the thumb's middle for a value. The travel is the channel less one thumb length, so the
// thumb stays within the channel at both ends. For a width of 150 the channel runs from 8 to 142,
// first is 13 and length 123; in 0..10 the value 5 lies at 13 + 61 = 74, and 10 at 136, where the
// thumb ends exactly at 142.
int TTrackBar::PixelOf(int Value) {
    const TRect ch = ChannelRect();
    const int first = (FOrientation == trHorizontal ? ch.Left : ch.Top) + ThumbAlong / 2;
    const int length = (FOrientation == trHorizontal ? ch.Width() : ch.Height()) - ThumbAlong;
    if (FMax == FMin) return first;
    return first + static_cast<int>(static_cast<Int64>(length) * (Value - FMin) / (FMax - FMin));
}

// With the same numbers pixel 74 gives 61 * 10 / 123 = 4.96, hence 5. The cast cuts towards zero,
// so half is added or subtracted by sign to round negative ranges properly. Pixels beyond the ends
// are clamped, which lets a drag run past the channel.
int TTrackBar::ValueAt(int Pixel) {
    const TRect ch = ChannelRect();
    const int first = (FOrientation == trHorizontal ? ch.Left : ch.Top) + ThumbAlong / 2;
    const int length = (FOrientation == trHorizontal ? ch.Width() : ch.Height()) - ThumbAlong;
    // A control too small for the thumb has no travel to divide by.
    if (length <= 0) return FMin;
    const double v = FMin + static_cast<double>(Pixel - first) * (FMax - FMin) / length;
    return std::clamp(static_cast<int>(v < 0 ? v - 0.5 : v + 0.5), FMin, FMax);
}

TRect TTrackBar::ThumbRect() {
    const TRect ch = ChannelRect();
    const int p = PixelOf(FPosition);
    if (FOrientation == trHorizontal) {
        const int cy = (ch.Top + ch.Bottom) / 2;
        return TRect(p - ThumbAlong / 2, cy - ThumbAcross / 2, p - ThumbAlong / 2 + ThumbAlong, cy + ThumbAcross / 2);
    }
    const int cx = (ch.Left + ch.Right) / 2;
    return TRect(cx - ThumbAcross / 2, p - ThumbAlong / 2, cx + ThumbAcross / 2, p - ThumbAlong / 2 + ThumbAlong);
}

void TTrackBar::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    TRect ch = ChannelRect();
    DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT);
    if (FTickStyle == tsAuto && FMax > FMin) {
        c->Pen()->SetColor(clBtnText);
        // Ticks are placed off the thumb's sides across the channel. Those sides do not depend on
        // the position, so the ticks stay still while the thumb slides.
        const TRect thumb = ThumbRect();
        for (int v = FMin; v <= FMax; v += FFrequency) {
            const int p = PixelOf(v);
            const bool last = v + FFrequency > FMax;
            const int len = (v == FMin || last) ? 4 : 3;
            if (FOrientation == trHorizontal) {
                if (FTickMarks != tmTopLeft) {
                    c->MoveTo(p, thumb.Bottom + 2);
                    c->LineTo(p, thumb.Bottom + 2 + len);
                }
                if (FTickMarks != tmBottomRight) {
                    c->MoveTo(p, thumb.Top - 2);
                    c->LineTo(p, thumb.Top - 2 - len);
                }
            } else {
                if (FTickMarks != tmTopLeft) {
                    c->MoveTo(thumb.Right + 2, p);
                    c->LineTo(thumb.Right + 2 + len, p);
                }
                if (FTickMarks != tmBottomRight) {
                    c->MoveTo(thumb.Left - 2, p);
                    c->LineTo(thumb.Left - 2 - len, p);
                }
            }
            // Steps back so that the loop's own increment lands on FMax. In 0..10 with a frequency
            // of 3 the ticks fall at 0, 3, 6 and 9; at 9, v becomes 7 and the next round draws 10.
            // The test for FMax keeps that round from repeating itself.
            if (last && v != FMax) {
                v = FMax - FFrequency;  // always mark the end of the range
            }
        }
    }
    // Drawn after the channel so that its filled middle covers it.
    TRect thumb = ThumbRect();
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    if (Focused()) {
        TRect f = ClientRect();
        c->DrawFocusRect(f);
    }
}

void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
    // The base goes first and gets Key by reference, so the switch acts on whatever key it leaves.
    TCustomControl::KeyDown(Key, Shift);
    const bool horizontal = FOrientation == trHorizontal;
    switch (Key) {
    case VK_LEFT: case VK_UP: SetPosition(FPosition - FLineSize); break;
    case VK_RIGHT: case VK_DOWN: SetPosition(FPosition + FLineSize); break;
    case VK_PRIOR: SetPosition(FPosition - FPageSize); break;
    case VK_NEXT: SetPosition(FPosition + FPageSize); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_END: SetPosition(FMax); break;
    default: return;
    }
    (void)horizontal;
    // Zero marks the key as used; keys that match no case return earlier and keep their value.
    Key = 0;
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus()) SetFocus();
    const TRect thumb = ThumbRect();
    const int along = FOrientation == trHorizontal ? X : Y;
    if (PtInRect(thumb, TPoint{X, Y})) {
        FDragging = true;
        // Keeps the distance from the thumb's middle to the press, so the thumb doesn't jump when
        // gripped off centre. Gripped at 77 with the middle at 74 the offset is 3, and a move to
        // 90 asks ValueAt for 87, which is 6 in 0..10.
        FDragOffset = along - PixelOf(FPosition);
        return;
    }
    // A press on the channel moves a page towards the press.
    SetPosition(FPosition + (along < PixelOf(FPosition) ? -FPageSize : FPageSize));
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragging) SetPosition(ValueAt((FOrientation == trHorizontal ? X : Y) - FDragOffset));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Cleared before the base runs, so code called from there finds the drag already over.
    FDragging = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTrackBar::WndProc(TMessage& Message) {
    // Asks the dialog keyboard handling to leave the arrow keys to this control; otherwise they
    // would move the focus and not reach KeyDown.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::WndProc(Message);
    // Paint draws the focus rectangle and lays everything out from the size, so either change
    // needs a repaint once the base has dealt with it.
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS || Message.Msg == WM_SIZE) Invalidate();
}

// ---- up-down ----------------------------------------------------------------------------------------

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csCaptureMouse, csOpaque});
    SetBounds(Left(), Top(), 17, 25);
}

void TUpDown::SetPosition(int Value) {
    // SetMin and SetMax store what they are given, so Min may exceed Max; the bounds are put in
    // order here because std::clamp requires it. There is no repaint, as the buttons don't show
    // the position.
    Value = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    if (Value == FPosition) return;
    FPosition = Value;
    UpdateAssociate();
}

void TUpDown::SetOrientation(TUDOrientation Value) {
    FOrientation = Value;
    Invalidate();
}

// Places the control once, from the bounds and AlignButton held at this moment. SetAlignButton
// just stores its value, so it must be called first to have an effect here. The new associate's
// text is replaced with the position at once.
void TUpDown::SetAssociate(TWinControl* Value) {
    if (FAssociate != nullptr) FAssociate->RemoveFreeNotification(this);
    FAssociate = Value;
    if (Value == nullptr) return;
    // Asks to be told when the associate is destroyed, so Notification can clear the pointer
    // before UpdateAssociate uses it again.
    Value->FreeNotification(this);
    // Stand at the edit's side, as tall as it.
    const int x = FAlignButton == udRight ? Value->Left() + Value->Width() : Value->Left() - Width();
    SetBounds(x, Value->Top(), Width(), Value->Height());
    UpdateAssociate();
}

void TUpDown::UpdateAssociate() {
    if (FAssociate != nullptr) FAssociate->SetText(IntToStr(FPosition));
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

TRect TUpDown::ButtonRect(TUDBtnType Button) {
    if (FOrientation == udVertical) {
        const int half = Height() / 2;
        return Button == btNext ? TRect(0, 0, Width(), half) : TRect(0, half, Width(), Height());
    }
    const int half = Width() / 2;
    return Button == btNext ? TRect(half, 0, Width(), Height()) : TRect(0, 0, half, Height());
}

void TUpDown::Paint() {
    HDC dc = Canvas()->Handle();
    for (TUDBtnType b : {btNext, btPrev}) {
        TRect r = ButtonRect(b);
        unsigned kind = FOrientation == udVertical ? (b == btNext ? DFCS_SCROLLUP : DFCS_SCROLLDOWN)
                                                   : (b == btNext ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT);
        if (FPressed == static_cast<int>(b)) kind |= DFCS_PUSHED;
        if (!Enabled()) kind |= DFCS_INACTIVE;
        DrawFrameControl(dc, &r, DFC_SCROLL, kind);
    }
}

// OnChanging runs while the old position still stands and can stop the step. Wrapping jumps to the
// far limit and drops the overshoot: in 0..100 with an increment of 5, 98 goes to 0, not 3.
// OnClick follows even when the position was already at its limit and did not move.
void TUpDown::Press(TUDBtnType Button) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    int p = FPosition + (Button == btNext ? FIncrement : -FIncrement);
    const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
    if (p > hi) p = FWrap ? lo : hi;
    if (p < lo) p = FWrap ? hi : lo;
    SetPosition(p);
    if (OnClick) OnClick(this, Button);
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // A point outside the next button counts as previous, so a left press always picks one of the
    // two.
    const TUDBtnType b = PtInRect(ButtonRect(btNext), TPoint{X, Y}) ? btNext : btPrev;
    FPressed = static_cast<int>(b);
    Invalidate();
    Press(b);
}

void TUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FPressed = -1;
    Invalidate();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TUpDown::WndProc(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_ENABLEDCHANGED) Invalidate();
}

// ---- scroll bar --------------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csCaptureMouse, csOpaque, csDoubleClicks});
    SetBounds(Left(), Top(), 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    // Without this test, setting the same kind again would swap width and height a second time.
    if (FKind == Value) return;
    FKind = Value;
    SetBounds(Left(), Top(), Height(), Width());
}

// The one place that writes the limits and the position. With a page, the position is the first
// value shown, so its top is Max less the page plus one: 0..100 with a page of 10 stops at 91. A
// page larger than the range leaves Min as the sole position. All the fields are stored before
// OnChange runs.
void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    if (AMax < AMin) AMax = AMin;
    const int top = FPageSize > 0 ? std::max(AMin, AMax - FPageSize + 1) : AMax;
    APosition = std::clamp(APosition, AMin, top);
    const bool moved = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    Invalidate();
    if (moved && OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int Value) {
    FPageSize = std::clamp(Value, 0, FMax - FMin + 1);
    // The same limits are passed again just to clamp the position: at 100 in 0..100, a new page of
    // 10 moves it to 91 and runs OnChange.
    SetParams(FPosition, FMin, FMax);
}

TRect TScrollBar::ArrowRect(bool Second) {
    if (FKind == sbHorizontal) {
        // On a short bar each arrow shrinks to half the length, so the two don't overlap.
        const int w = std::min(GetSystemMetrics(SM_CXHSCROLL), Width() / 2);
        return Second ? TRect(Width() - w, 0, Width(), Height()) : TRect(0, 0, w, Height());
    }
    const int h = std::min(GetSystemMetrics(SM_CYVSCROLL), Height() / 2);
    return Second ? TRect(0, Height() - h, Width(), Height()) : TRect(0, 0, Width(), h);
}

int TScrollBar::TrackLength() {
    const TRect a = ArrowRect(false);
    return FKind == sbHorizontal ? Width() - 2 * a.Width() : Height() - 2 * a.Height();
}

// The thumb takes the page's share of the track: a track of 200 with a page of 25 in 0..99 gives
// 50. Without a page it has the system's arrow size. It is held to at least 8 pixels, and the
// inner max keeps the clamp's bounds in order when the track is shorter than that.
int TScrollBar::ThumbLength() {
    const int track = TrackLength();
    const int range = FMax - FMin + 1;
    int len = FPageSize > 0 ? static_cast<int>(static_cast<Int64>(track) * FPageSize / range)
                            : (FKind == sbHorizontal ? GetSystemMetrics(SM_CXHSCROLL) : GetSystemMetrics(SM_CYVSCROLL));
    return std::clamp(len, 8, std::max(8, track));
}

// Spreads the positions over the track left free by the thumb. With a track of 200, a thumb of 50
// and a span of 75, position 30 starts 60 pixels after the arrow, and 75 starts at 150, flush with
// the far end. A track under 8 pixels gets an empty rectangle, which Paint skips and no press can
// hit.
TRect TScrollBar::ThumbRect() {
    const int track = TrackLength(), thumb = ThumbLength();
    const int span = (FPageSize > 0 ? FMax - FPageSize + 1 : FMax) - FMin;
    const int start = (FKind == sbHorizontal ? ArrowRect(false).Width() : ArrowRect(false).Height()) +
                      (span > 0 ? static_cast<int>(static_cast<Int64>(track - thumb) * (FPosition - FMin) / span) : 0);
    if (track < 8) return TRect();
    return FKind == sbHorizontal ? TRect(start, 0, start + thumb, Height()) : TRect(0, start, Width(), start + thumb);
}

void TScrollBar::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    // The track: the classic checker of face and highlight, as the window system paints it.
    TRect track = ClientRect();
    FillRect(dc, &track, GetScrollBarTrackBrush());
    TRect a = ArrowRect(false), b = ArrowRect(true);
    const unsigned inactive = Enabled() ? 0u : unsigned(DFCS_INACTIVE);
    DrawFrameControl(dc, &a, DFC_SCROLL, (FKind == sbHorizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | inactive);
    DrawFrameControl(dc, &b, DFC_SCROLL, (FKind == sbHorizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | inactive);
    TRect t = ThumbRect();
    if (Enabled() && t.Width() > 0) DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Pos is a local copy that OnScroll receives by reference, so the handler can change what
// SetPosition then gets. Keys and clicks offer it unclamped, so a handler may see a value just
// beyond the range; SetPosition clamps afterwards.
void TScrollBar::Scroll(TScrollCode Code, int Pos) {
    if (OnScroll) OnScroll(this, Code, Pos);
    SetPosition(Pos);
}

void TScrollBar::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT: case VK_UP: Scroll(scLineUp, FPosition - FSmallChange); break;
    case VK_RIGHT: case VK_DOWN: Scroll(scLineDown, FPosition + FSmallChange); break;
    case VK_PRIOR: Scroll(scPageUp, FPosition - FLargeChange); break;
    case VK_NEXT: Scroll(scPageDown, FPosition + FLargeChange); break;
    case VK_HOME: Scroll(scTop, FMin); break;
    case VK_END: Scroll(scBottom, FMax); break;
    default: return;
    }
    Key = 0;
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const TPoint p{X, Y};
    if (PtInRect(ArrowRect(false), p)) Scroll(scLineUp, FPosition - FSmallChange);
    else if (PtInRect(ArrowRect(true), p)) Scroll(scLineDown, FPosition + FSmallChange);
    else if (PtInRect(ThumbRect(), p)) {
        FDragging = true;
        // Measured from the thumb's leading edge, not its middle as in the track bar, since
        // MouseMove works back from that edge.
        FDragOffset = Along(X, Y) - Along(ThumbRect().Left, ThumbRect().Top);
    } else if (Along(X, Y) < Along(ThumbRect().Left, ThumbRect().Top)) {
        Scroll(scPageUp, FPosition - FLargeChange);
    } else {
        Scroll(scPageDown, FPosition + FLargeChange);
    }
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // The free travel, not the whole track: this is the divisor that undoes ThumbRect. A thumb
    // edge 60 pixels after the arrow with 150 free and a span of 75 gives position 30.
    const int track = TrackLength() - ThumbLength();
    const int arrow = FKind == sbHorizontal ? ArrowRect(false).Width() : ArrowRect(false).Height();
    const int span = (FPageSize > 0 ? FMax - FPageSize + 1 : FMax) - FMin;
    if (track <= 0) return;
    const int pos = FMin + static_cast<int>(static_cast<Int64>(Along(X, Y) - FDragOffset - arrow) * span / track);
    Scroll(scTrack, std::clamp(pos, FMin, FMin + span));
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FDragging) {
        FDragging = false;
        // A drag reports its final position first, and scEndScroll then follows for a release of
        // any button, dragged or not.
        Scroll(scPosition, FPosition);
    }
    Scroll(scEndScroll, FPosition);
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_ENABLEDCHANGED || Message.Msg == WM_SIZE) Invalidate();
}
