/*
 * Turns presses, drags, held-down paging and keys into a position between FMin and FMax, and
 * places the thumb to match. Nearly all changes go through SetInteger, which clamps the position
 * and calls SetButtons to lay out the parts; SetInteger itself fires no event. The input methods
 * fire OnScroll afterwards, and the handler may alter the position it is given. The thumb is a
 * child control that reports its mouse in the bar's coordinates, so paging and dragging share the
 * same code. SetButtons does nothing until the thumb exists or while an update is running.
 */
#include "controls/ZEVScrollBar.h"

#include <algorithm>
#include <cmath>

#include "controls/ZEVBaseEdit.h"
#include "controls/base/ZEVTimer.h"
#include "controls/base/ZEVUxTheme.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/rtl/Convert.h"
#include "platform/win/Caret.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace {

int BarRound(double Value) { return static_cast<int>(Round(Value)); }

}  // namespace

TZEVScrollBar::TZEVScrollBar(TComponent* AOwner)
    : TZEVCustomBevelPanel(AOwner), FThumbBevel(std::make_unique<TZEVBevel>()),
      FBack(std::make_unique<TZEVFillObject>()), FTrackBitmap(std::make_unique<TBitmap>()) {
    TControlStyleSet style = ControlStyle();
    style.exclude(csAcceptsControls);
    style.exclude(csSetCaption);
    SetControlStyle(style);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clBtnFace);
    Bevel()->SetMode(bmStandard);
    Bevel()->SetStandardStyle(lsSingleLowered);
    SetHeight(16);
    // The pattern uses Color, so the colour has to be set first, and the caret below needs the
    // finished bitmap.
    BuildTrackBitmap();

    for (TZEVSpinButton** b : {&FUpButton, &FDownButton}) {
        *b = new TZEVSpinButton(this);
        (*b)->SetParent(this);
        (*b)->SetCtlXP(CtlXP());
        (*b)->SetExtStyle(seSpinScrollBar);
        // The handlers capture this copy because the loop variable b is gone by the time they run.
        // They add the button's offset, so the bar's own events report positions relative to the
        // bar.
        TZEVSpinButton* button = *b;
        button->OnMouseDown = [this, button](TObject*, TMouseButton Btn, TShiftState Shift, int X, int Y) {
            CheckBounds();
            if (OnMouseDown) OnMouseDown(this, Btn, Shift, X + button->Left(), Y + button->Top());
        };
        button->OnMouseUp = [this, button](TObject*, TMouseButton Btn, TShiftState Shift, int X, int Y) {
            CheckBounds();
            if (OnMouseUp) OnMouseUp(this, Btn, Shift, X + button->Left(), Y + button->Top());
        };
    }
    // Each button gets handlers for both directions, since SetButtons switches it between up and
    // left, or down and right, when the kind changes.
    FUpButton->OnUpClick = FUpButton->OnLeftClick = [this](TObject*) { DoDec(); };
    FDownButton->OnDownClick = FDownButton->OnRightClick = [this](TObject*) { DoInc(); };

    FThumb = new TZEVScrollBarThumb(this);
    FThumb->SetParent(this);
    FCaret = std::make_unique<TZEVCaret>(FThumb);
    FCaret->SetStyle(csBitmap);
    FCaret->SetCaretBmpMode(cbTile);
    FCaret->SetBitmap(FTrackBitmap.get());

    FThumbBevel->SetStyleOuter(zev_bevel::bvRaised);
    // The flag makes SetButtons hand the bevel to the thumb again. Without it the change would not
    // reach the thumb.
    FThumbBevel->OnChange = [this](TObject*) {
        FThumbBevelChanged = true;
        SetButtons();
    };
    FBack->SetStyle(sfBrushBitmap);
    FBack->OnChange = [this](TObject*) { Invalidate(); };
    SetButtons();
}

// The change handlers are cleared first because the bevel and the fill are members that outlive
// this body, while the thumb that SetButtons works on is deleted here. The caret was made for the
// thumb and goes before it.
TZEVScrollBar::~TZEVScrollBar() {
    RemoveTimer();
    FThumbBevel->OnChange = nullptr;
    FBack->OnChange = nullptr;
    FCaret.reset();
    delete FThumb;
    delete FUpButton;
    delete FDownButton;
}

// ---- values ----

void TZEVScrollBar::SetInteger(int Index, Integer Value) {
    // Max cannot go below Min nor Min above Max, so the order of calls matters. To move a range of
    // 0..100 to 200..300, set Max first: setting Min to 200 first would stop at 100.
    switch (Index) {
    case 0:
        Value = std::max(Value, FMin);
        if (Value == FMax) return;
        FMax = Value;
        break;
    case 1:
        Value = std::min(Value, FMax);
        if (Value == FMin) return;
        FMin = Value;
        break;
    case 2:
        Value = std::clamp(Value, FMin, FMax);
        if (Value == FPosition) return;
        FPosition = Value;
        break;
    case 3:
        if (Value == FButtonWidth) return;
        FButtonWidth = Value;
        break;
    case 4:
        // In automatic mode SetButtons works the length out itself, so a length given here is
        // ignored.
        if (FThumbMode == zev_thumb::tmAuto || Value == FThumbLength) return;
        FThumbLength = Value;
        break;
    case 5:
        if (Value == FBarWidth) return;
        FBarWidth = Value;
        ApplyBarWidth();
        break;
    default: return;
    }
    // A new Min or Max can leave the old position outside the range: position 80 with Max lowered
    // to 50 becomes 50.
    FPosition = std::clamp(FPosition, FMin, FMax);
    SetButtons();
}

// The width is the size across the bar's direction. Zero or less takes the system's scroll bar
// size.
void TZEVScrollBar::ApplyBarWidth() {
    if (Vertical()) SetWidth(FBarWidth > 0 ? FBarWidth : GetSystemMetrics(SM_CXVSCROLL));
    else SetHeight(FBarWidth > 0 ? FBarWidth : GetSystemMetrics(SM_CYHSCROLL));
}

void TZEVScrollBar::SetThumbMode(TZEVThumbMode Value) {
    if (FThumbMode == Value) return;
    FThumbMode = Value;
    SetButtons();
}

void TZEVScrollBar::SetKind(TZEVScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    const TComponentState cs = ComponentState();
    // In the designer a change of kind turns the bar about its top left corner, so 100 by 16
    // becomes 16 by 100. While loading, the stored bounds are already meant for the new kind and
    // must not be swapped.
    if (cs.contains(csDesigning) && !cs.contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    if (!IsUpdating()) RefreshBackground();
    SetButtons();
    if (cs.contains(csDesigning)) Invalidate();
}

void TZEVScrollBar::SetBoolean(bool Value) {
    if (FThumbFlat == Value) return;
    FThumbFlat = Value;
    SetButtons();
}

void TZEVScrollBar::SetThumbColor(TColor Value) {
    if (FThumbColor == Value) return;
    FThumbColor = Value;
    SetButtons();
}

void TZEVScrollBar::SetThumbBevel(TZEVBevel* Value) { FThumbBevel->Assign(Value); }

void TZEVScrollBar::SetThumbCursor(TCursor Value) {
    if (FThumbCursor == Value) return;
    FThumbCursor = Value;
    SetButtons();
}

void TZEVScrollBar::SetBack(TZEVFillObject* Value) { FBack->Assign(Value); }

void TZEVScrollBar::SetBackStyle(TZEVBackStyle Value) {
    if (FBackStyle == Value) return;
    FBackStyle = Value;
    Invalidate();
}

void TZEVScrollBar::SetHideFocus(bool Value) {
    if (FHideFocus == Value) return;
    FHideFocus = Value;
    // SetButtons builds the caret but does not take a hidden one away, so that is done here. When
    // the focus is shown again, SetButtons rebuilds it if the bar is focused.
    if (Value) FCaret->DestroyCaret();
    SetButtons();
}

void TZEVScrollBar::SetCanBeFocused(bool Value) {
    FCanBeFocused = Value;
    SetTabStop(Value);
    FThumb->SetTabStop(Value);
}

// The base class's fill is used when a face controller is attached and supplies one; otherwise the
// bar's own fill applies.
TZEVFillObject* TZEVScrollBar::GetFillObject() {
    TZEVFillObject* fill = TZEVCustomBevelPanel::GetFillObject();
    return FaceController() != nullptr && fill != nullptr ? fill : FBack.get();
}

// ---- layout ----

double TZEVScrollBar::PixelsPerStep() const {
    // An empty range has no scale. Returning 1 keeps the callers' division valid.
    if (FMin >= FMax) return 1;
    // A track no longer than the thumb leaves no room to move: one position per pixel.
    const int room = FTrackLength - FThumbLength;
    // The result is positions per pixel: SetButtons divides by it and MouseMove multiplies. With a
    // range of 100 and 150 pixels of room it is about 0.667, so position 50 lies 75 pixels along.
    const double k = static_cast<double>(FMax - FMin) / (room > 0 ? room : 1);
    return k == 0 ? 1 : k;
}

void TZEVScrollBar::SetButtons() {
    if (IsUpdating() || FThumb == nullptr) return;
    // Setting bounds and properties below can lead back here. The update count makes such a nested
    // call return at the test above.
    BeginUpdate();
    FThumb->BeginUpdate();
    const bool focused = HandleAllocated() && Focused();
    if (focused) FCaret->Disable();

    FThumb->SetFlat(FThumbFlat);
    if (FThumbBevelChanged) {
        // A bevel handed over makes the thumb's window again: only when it changed.
        FThumbBevelChanged = false;
        FThumb->SetBevel(FThumbBevel.get());
    }
    FThumb->SetColor(FThumbColor);
    FThumb->SetCursor(FThumbCursor);

    // Worked example for a horizontal bar whose track runs from 1 to 199 with 16-pixel buttons:
    // the buttons start at 1 and 183, and the length between them is 198 - 32 = 166. A 16-pixel
    // thumb has 150 pixels of room. For 0..100, position 50 puts it at 1 + 16 + 75 = 92, and
    // position 100 at 167, where its right edge of 183 meets the second button.
    const TRect c = ClientRect();
    const int e = BevelExt();
    FTrackRect = {c.Left + e, c.Top + e, c.Right - e, c.Bottom - e};
    const int l = FTrackRect.Left, t = FTrackRect.Top, r = FTrackRect.Right, b = FTrackRect.Bottom;
    const int B = FButtonWidth;
    if (Vertical()) {
        FUpButton->SetBtns({sbUp});
        FDownButton->SetBtns({sbDown});
        FUpButton->SetBounds(l, t + 1, r - l, B - 1);
        FDownButton->SetBounds(l, b - B + 1, r - l, B - 1);
        FTrackLength = (b - t) - 2 * B;
    } else {
        FUpButton->SetBtns({sbLeft});
        FDownButton->SetBtns({sbRight});
        FUpButton->SetBounds(l, t, B, b - t + 1);
        FDownButton->SetBounds(r - B, t, B, b - t + 1);
        FTrackLength = (r - l) - 2 * B;
    }
    // One pixel is left free per position while that fits. A track of 166 and a range of 100 give
    // a thumb of 66 and a scale of 1; a range of 200 would give -34, so the minimum of 8 applies.
    if (FThumbMode == zev_thumb::tmAuto) FThumbLength = std::max(FTrackLength - (FMax - FMin), 8);
    const int o = BarRound((FPosition - FMin) / PixelsPerStep());
    if (Vertical()) FThumb->SetBounds(l, t + B + o, r - l, FThumbLength);
    else FThumb->SetBounds(l + B + o, t, FThumbLength, b - t);

    // The size is held at zero or above before the cast, since a negative number would wrap to a
    // huge Word.
    FCaret->SetWord(0, static_cast<Word>(std::max(FThumb->Width() - 3, 0)));
    FCaret->SetWord(1, static_cast<Word>(std::max(FThumb->Height() - 3, 0)));
    // The caret is built anew so that it takes the size just set. It is not shown when the visual
    // style draws the bar or when the focus is hidden.
    if (focused && !UseXP() && !FHideFocus && FThumb->HandleAllocated()) {
        FCaret->DestroyCaret();
        FCaret->BuildCaret();
        FCaret->Enable();
        ::SetCaretPos(1, 1);  // the caret is the thumb's, which never has the focus itself
    }
    FThumb->EndUpdate(false);
    EndUpdate(false);
}

void TZEVScrollBar::BuildTrackBitmap() {
    FTrackBitmap->SetSize(8, 8);
    TCanvas* c = FTrackBitmap->Canvas();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) c->SetPixels(x, y, (x + y) % 2 == 0 ? clWhite : Color());
}

void TZEVScrollBar::RefreshBackground() {
    if (!UseXP() || Parent() == nullptr || !Parent()->HandleAllocated()) return;
    const auto& ux = ZEVUxTheme();
    if (ux.DrawThemeBackground == nullptr || ThemeHandle() == nullptr) return;
    // The picture grows from the small pattern to the size of the whole bar, and is at least 1 by
    // 1 so that there is something to draw on. Without a usable theme the checkered pattern stays.
    FTrackBitmap->SetSize(std::max(Width(), 1), std::max(Height(), 1));
    const TRect r{0, 0, Width(), Height()};
    ux.DrawThemeBackground(ThemeHandle(), FTrackBitmap->Canvas()->Handle(), Vertical() ? 6 : 4, 0, &r, nullptr);
}

void TZEVScrollBar::Loaded() {
    TZEVCustomBevelPanel::Loaded();
    RefreshBackground();
    SetButtons();
}

void TZEVScrollBar::GetXPBevelParams(WideString& ClassName, int& Part, int& State) {
    ClassName = u"SCROLLBAR";
    Part = 10;
    State = 1;
}

void TZEVScrollBar::DoThemeChanged() {
    for (TZEVSpinButton* b : {FUpButton, FDownButton}) {
        // The buttons get the bar's setting before the theme message, so they respond to it in the
        // right mode.
        b->SetCtlXP(CtlXP());
        b->Perform(WM_THEMECHANGED);
        b->Repaint();
    }
    TZEVCustomBevelPanel::DoThemeChanged();
}

// ---- painting ----

void TZEVScrollBar::Paint() {
    if (IsUpdating()) return;
    FillControl();
    if (UseXP() && Bevel()->Mode() == bmWindows) BevelXP(Canvas(), ClientRect());
    else Bevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    const TRect c = ClientRect();
    const int e = BevelExt();
    FTrackRect = {c.Left + e, c.Top + e, c.Right - e, c.Bottom - e};
    TZEVFillObject* fill = GetFillObject();
    if (fill->Style() != sfNone && !Transparent()) {
        if (FBackStyle == bsUser) {
            fill->FillCanvas(Canvas(), FTrackRect, Color());
        } else {
            // The checkered track, without telling anyone the fill changed for a moment.
            const TNotifyEvent saved = FBack->OnChange;
            // The fill's handler invalidates the bar, so swapping the bitmap with it attached
            // would request a new paint from inside each paint. It is put back after the old
            // bitmap and style are restored, which keeps the restoring silent too.
            FBack->OnChange = nullptr;
            const TZEVFillStyle style = FBack->Style();
            TBitmap old;
            old.Assign(FBack->Bitmap());
            FBack->SetStyle(sfBrushBitmap);
            FBack->SetBitmap(FTrackBitmap.get());
            FBack->FillCanvas(Canvas(), FTrackRect, Color());
            FBack->SetBitmap(&old);
            FBack->SetStyle(style);
            FBack->OnChange = saved;
        }
    }
    // Laying out here lets the buttons and the thumb follow a client size that has changed since
    // the last layout.
    SetButtons();
}

// ---- events ----

void TZEVScrollBar::ExecuteEvent(TScrollCode Code) {
    if (!OnScroll) return;
    // The handler gets a copy of the position. A changed value goes through SetInteger, so 150 on
    // a bar ending at 100 becomes 100, and the second call starts from that result. SetInteger
    // fires no event, so this does not recurse.
    for (TScrollCode code : {scEndScroll, Code}) {
        int pos = FPosition;
        OnScroll(this, code, pos);
        if (pos != FPosition) SetInteger(2, pos);
    }
}

// This reports where the bar stands, not that it moved: a further press at an end sends the notice
// again. If Min equals Max, scTop is the one sent.
void TZEVScrollBar::CheckBounds() {
    if (FPosition == FMin) ExecuteEvent(scTop);
    else if (FPosition == FMax) ExecuteEvent(scBottom);
}

void TZEVScrollBar::FocusBar() {
    if (!HandleAllocated() || Focused() || !FCanBeFocused || !CanFocus()) return;
    SetFocus();
}

// The bar takes the focus even when it is already at the end, but then no line event follows. A
// step past the end is clamped: position 98 with a step of 5 gives 100. Sending the end notice is
// left to the callers.
void TZEVScrollBar::DoInc() {
    FocusBar();
    if (FPosition == FMax) return;
    SetInteger(2, FPosition + FSmallChange);
    ExecuteEvent(scLineDown);
}

void TZEVScrollBar::DoDec() {
    FocusBar();
    if (FPosition == FMin) return;
    SetInteger(2, FPosition - FSmallChange);
    ExecuteEvent(scLineUp);
}

// ---- mouse ----

// A held press repeats as every scroll bar of the program does: first after the delay,
// then at the interval.
void TZEVScrollBar::EnableTimer() {
    if (FTimer == nullptr) {
        FTimer = new TZEVTimer(ScrollRepeatDelay, [this](TObject* S) { TimerTick(S); }, true, FUseGlobalTimer);
        return;
    }
    // A timer that is already running keeps its interval. RemoveTimer deletes it, so the next
    // press begins with the longer delay again.
    FTimer->SetEnabled(true);
}

void TZEVScrollBar::RemoveTimer() {
    if (FTimer == nullptr) return;
    TZEVTimer* gone = FTimer;
    // The field is cleared before the timer is taken down, so a nested call finds nothing to
    // remove.
    FTimer = nullptr;
    gone->OnTimer = nullptr;
    gone->SetEnabled(false);
    delete gone;
}

void TZEVScrollBar::TimerTick(TObject*) {
    // The interval is changed before the replayed press, because MouseDown may remove the timer
    // and leave FTimer null.
    FTimer->SetInterval(ScrollRepeatInterval);
    FRepeating = true;
    // A repeat is a press at the last known mouse position, which MouseMove keeps current, so
    // paging heads for where the mouse is now.
    MouseDown(mbLeft, TShiftState{}, FLastMouse.X, FLastMouse.Y);
    FRepeating = false;
}

void TZEVScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool repeat = FRepeating;
    FocusBar();
    TZEVCustomBevelPanel::MouseDown(Button, Shift, X, Y);
    FLastMouse = {X, Y};
    if (Button == mbLeft) {
        const TRect th = FThumb->BoundsRect();
        const int at = Along({X, Y});
        // The far edge belongs to the track: with the thumb at 92..108, a press at 107 is on the
        // thumb and one at 108 pages forward.
        const int way = at < (Vertical() ? th.Top : th.Left) ? -1 : at >= (Vertical() ? th.Bottom : th.Right) ? 1 : 0;
        if (way == 0 || (repeat && way != FPaging)) {
            // The thumb has reached the mouse (or passed it: a repeat never turns back).
            RemoveTimer();
            FPaging = 0;
        } else {
            // The direction is fixed by the real press, and later ticks are compared with it. In
            // the layout example, a press at 108 pages from 50 to 60 and moves the thumb to
            // 107..123; the next tick finds the mouse on the thumb and stops.
            if (!repeat) FPaging = way;
            EnableTimer();
            SetInteger(2, FPosition + way * FLargeChange);
            ExecuteEvent(way < 0 ? scPageUp : scPageDown);
        }
    }
    CheckBounds();
}

void TZEVScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    TZEVCustomBevelPanel::MouseMove(Shift, X, Y);
    FLastMouse = {X, Y};
    if (!FDragging || !Shift.contains(ssLeft)) return;
    const int d = Along({X, Y}) - Along(FDragPoint);
    if (d == 0) return;
    // The distance is counted from the last handled move. At about 0.667 positions per pixel, 6
    // pixels make 4 positions. When the thumb fills the track there is no scale to use, so each
    // move counts as one position.
    const int step = FTrackLength == FThumbLength ? (d > 0 ? 1 : -1) : BarRound(d * PixelsPerStep());
    SetInteger(2, FPosition + step);
    if (OnScroll) {
        int pos = FPosition;
        // Tracking sends a single event without the scEndScroll that ExecuteEvent would put first.
        OnScroll(this, scTrack, pos);
        if (pos != FPosition) SetInteger(2, pos);
    }
    FDragPoint = {X, Y};
    if (FPosition == FMin) ExecuteEvent(scTop);
    else if (FPosition == FMax) ExecuteEvent(scBottom);
}

void TZEVScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomBevelPanel::MouseUp(Button, Shift, X, Y);
    RemoveTimer();
    FPaging = 0;
}

void TZEVScrollBar::MouseExit() {
    TZEVCustomBevelPanel::MouseExit();
    FUpButton->MouseLeave();
    FDownButton->MouseLeave();
}

void TZEVScrollBar::ThumbMouseDown(TMouseButton Button, TShiftState Shift, TPoint At) {
    // AllowMousePos governs dragging alone; paging on the track does not look at it. The drag
    // point is in the bar's coordinates, as MouseMove expects.
    if (Button == mbLeft && FAllowMousePos) {
        FDragging = true;
        FDragPoint = At;
    }
    // The press lies on the thumb, so the bar's handler takes the focus and fires its events but
    // starts no paging.
    MouseDown(Button, Shift, At.X, At.Y);
}

void TZEVScrollBar::ThumbMouseUp(TMouseButton Button) {
    if (Button == mbLeft) FDragging = false;
    RemoveTimer();
    FPaging = 0;
}

// ---- keys, focus, messages ----

void TZEVScrollBar::KeyPressed(Word Key) {
    // A page key sends one event with its own code, unlike the arrow keys, which go through DoInc
    // or DoDec and so through ExecuteEvent.
    const auto page = [&](int Way, TScrollCode Code) {
        SetInteger(2, FPosition + Way * FLargeChange);
        if (!OnScroll) return;
        int pos = FPosition;
        OnScroll(this, Code, pos);
        if (pos != FPosition) SetInteger(2, pos);
    };
    switch (Key) {
    case VK_PRIOR: page(-1, scPageUp); break;
    case VK_NEXT: page(1, scPageDown); break;
    case VK_LEFT:
    case VK_UP: DoDec(); break;
    case VK_RIGHT:
    case VK_DOWN: DoInc(); break;
    // Returning here keeps other keys from sending an end notice.
    default: return;
    }
    CheckBounds();
}

void TZEVScrollBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TZEVCustomBevelPanel::WndProc(Message);
        // Without these flags a dialog would use the arrow keys to move between controls.
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_SETFOCUS:
        // The message is dropped before the base class sees it, so neither the focused look nor
        // the caret is set up.
        if (ComponentState().contains(csLoading) || !FCanBeFocused) return;
        TZEVCustomBevelPanel::WndProc(Message);
        FThumb->SetFocusedLook(true);
        // The caret is built in SetButtons, which needs the focus to be on the bar already.
        SetButtons();
        return;
    case WM_KILLFOCUS:
        TZEVCustomBevelPanel::WndProc(Message);
        FCaret->DestroyCaret();
        FThumb->SetFocusedLook(false);
        return;
    case WM_KEYDOWN: {
        // The key is read first, so KeyPressed acts on it even if the base class changes the
        // message.
        const Word key = static_cast<Word>(Message.WParam);
        TZEVCustomBevelPanel::WndProc(Message);
        KeyPressed(key);
        return;
    }
    case CM_ENABLEDCHANGED:
        TZEVCustomBevelPanel::WndProc(Message);
        // A disabled bar shows no thumb at all, while its buttons stay visible but disabled.
        FThumb->SetVisible(Enabled());
        FUpButton->SetEnabled(Enabled());
        FDownButton->SetEnabled(Enabled());
        return;
    default: break;
    }
    TZEVCustomBevelPanel::WndProc(Message);
}
