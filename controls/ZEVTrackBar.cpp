/*
 * Runs a slider: it turns keys, the wheel, track presses and thumb drags into a position within a
 * range, and keeps the thumb bitmap in step with style, orientation and image list. Handlers work
 * out a target, in several cases offer it to OnTrack, which may change it, and hand it to
 * SetPosition, which clamps it, has the thumb redrawn and calls OnChange. A press beside the thumb
 * pages once and starts FTimer, which pages on until the thumb has passed the pointer. Bitmap
 * changes come back through GetChange, so code that replaces FThumb itself unhooks it first.
 */
#include "controls/ZEVTrackBar.h"

#include <algorithm>

#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVTimer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/win/VirtualKeys.h"

TZEVCustomTrackBar::TZEVCustomTrackBar(TComponent* AOwner)
    : TZEVCustomPanel(AOwner), FThumb(std::make_unique<TBitmap>()), FTrackFill(std::make_unique<TZEVFillObject>()) {
    TControlStyleSet style = ControlStyle();
    style.exclude(csAcceptsControls);
    SetControlStyle(style);
    HookThumb(true);
    FTrackFill->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetTabStop(true);
    SetBounds(Left(), Top(), 220, 35);
    FTimer = std::make_unique<TZEVTimer>(300, [this](TObject* Sender) { TimerExpired(Sender); }, false, false);
    // A bar made at run time is never loaded, so its thumb is made here.
    CreateThumb();
}

TZEVCustomTrackBar::~TZEVCustomTrackBar() {
    // The callbacks point at this object, so they are cut before the members they would reach are
    // destroyed.
    FTrackFill->OnChange = nullptr;
    HookThumb(false);
    FTimer.reset();
}

// ---- values ----

Integer TZEVCustomTrackBar::GetInteger(int Index) const {
    switch (Index) {
    case 0: return FMaxValue;
    case 1: return FMinValue;
    case 2: return FLineSize;
    case 3: return FPageSize;
    case 4: return FTrackBorder;
    case 5: return FTrackWidth;
    case 6: return FTickLength;
    case 7: return FMargin;
    case 8: return FTickGap;
    default: return 0;
    }
}

void TZEVCustomTrackBar::SetInteger(int Index, Integer Value) {
    switch (Index) {
    case 0:
        // The maximum must stay above the minimum, and a value that breaks this is ignored. Order
        // therefore matters: to go from 0..100 to 200..300, set the maximum first, since a minimum
        // of 200 is refused while the maximum is 100.
        if (Value == FMaxValue || Value <= FMinValue) return;
        FMaxValue = Value;
        if (FPosition > FMaxValue) SetPosition(FMaxValue);
        break;
    case 1:
        if (Value == FMinValue || Value >= FMaxValue) return;
        FMinValue = Value;
        if (FPosition < FMinValue) SetPosition(FMinValue);
        break;
    // Neither step size shows in the picture, so no repaint is needed.
    case 2: FLineSize = Value; return;
    case 3: FPageSize = Value; return;
    case 4:
        if (Value == FTrackBorder) return;
        FTrackBorder = Value;
        break;
    case 5:
        if (Value == FTrackWidth || Value < 3) return;
        FTrackWidth = Value;
        if (FThumbStyle != tsCustom) CreateThumb();
        break;
    case 6:
        if (Value == FTickLength) return;
        FTickLength = Value;
        break;
    case 7:
        if (Value == FMargin || Value <= 0) return;
        FMargin = Value;
        break;
    case 8:
        if (Value == FTickGap || Value < -1) return;
        FTickGap = Value;
        break;
    default: return;
    }
    Invalidate();
}

void TZEVCustomTrackBar::Track(TScrollCode Code, Integer& Pos) {
    if (OnTrack) OnTrack(this, Code, Pos);
}

void TZEVCustomTrackBar::SetPosition(Integer Value) {
    // Callers need not clamp, and neither need OnTrack handlers that change a target. A value
    // equal to the present one ends below without events.
    Value = std::max(std::min(Value, FMaxValue), FMinValue);
    if (Value == FPosition) return;
    // The handler hears the limit; what it does with its copy does not move the limit.
    if (Value == FMaxValue) {
        Integer limit = FMaxValue;
        Track(scBottom, limit);
    } else if (Value == FMinValue) {
        Integer limit = FMinValue;
        Track(scTop, limit);
    }
    FPosition = Value;
    // With the background under the thumb saved, it is enough to put that back and draw the thumb
    // at its new place; otherwise the whole control repaints. RestoreThumbBack must come first, or
    // the old thumb would stay visible.
    if (ComponentState().contains(csDesigning) || !HandleAllocated() || !FThumbSaved)
        Invalidate();
    else {
        RestoreThumbBack();
        DrawThumb(FPosition);
    }
    Change();
}

// Takes the limits as given and moves to Min, without comparing them, repainting or calling
// OnChange.
void TZEVCustomTrackBar::SetRange(Integer Min, Integer Max) {
    FMinValue = Min;
    FMaxValue = Max;
    FPosition = Min;
}

void TZEVCustomTrackBar::Change() {
    if (OnChange) OnChange(this);
}

void TZEVCustomTrackBar::DoDrawTick(TCanvas* Canvas, Integer Value, TPoint& Pos) {
    if (OnDrawTick) OnDrawTick(this, Canvas, Value, Pos);
}

// ---- colours and look ----

TColor TZEVCustomTrackBar::GetColor(int Index) const {
    switch (Index) {
    case 0: return FThumbColor;
    case 1: return FTrackColor;
    case 2: return FTickColor;
    case 3: return FFocusColor;
    default: return clNone;
    }
}

void TZEVCustomTrackBar::SetColor(int Index, TColor Value) {
    TColor* field = Index == 0 ? &FThumbColor : Index == 1 ? &FTrackColor : Index == 2 ? &FTickColor
                  : Index == 3 ? &FFocusColor : nullptr;
    if (field == nullptr || *field == Value) return;
    *field = Value;
    if (Index == 0 && FThumbStyle != tsCustom) CreateThumb();
    Invalidate();
}

void TZEVCustomTrackBar::SetOrientation(TZEVOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    if (FThumbStyle != tsCustom) CreateThumb();
    Invalidate();
}

void TZEVCustomTrackBar::SetTickMarks(TZEVTickMarks Value) {
    if (FTickMarks == Value) return;
    FTickMarks = Value;
    if (FThumbStyle == tsStandard) CreateThumb();
    Invalidate();
}

void TZEVCustomTrackBar::SetTickStyle(TZEVTickStyle Value) {
    if (FTickStyle == Value) return;
    FTickStyle = Value;
    Invalidate();
}

void TZEVCustomTrackBar::SetTrackBorderStyle(TZEVBorderStyle Value) {
    if (FTrackBorderStyle == Value) return;
    FTrackBorderStyle = Value;
    Invalidate();
}

void TZEVCustomTrackBar::SetUseFocusColor(bool Value) {
    if (FUseFocusColor == Value) return;
    FUseFocusColor = Value;
    Invalidate();
}

void TZEVCustomTrackBar::SetTrackTransparent(bool Value) {
    if (FTrackTransparent == Value) return;
    FTrackTransparent = Value;
    GetChange(this);
}

void TZEVCustomTrackBar::SetUseGlobalTimer(bool Value) {
    if (FUseGlobalTimer == Value) return;
    FUseGlobalTimer = Value;
    FTimer->SetGlobal(Value);
}

bool TZEVCustomTrackBar::Repeating() const { return FTimer->Enabled(); }

void TZEVCustomTrackBar::StopTimer() { FTimer->SetEnabled(false); }

// ---- the thumb bitmap ----

void TZEVCustomTrackBar::HookThumb(bool On) {
    if (On)
        FThumb->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    else
        FThumb->OnChange = nullptr;
}

void TZEVCustomTrackBar::SetThumbStyle(TZEVThumbStyle Value) {
    if (FThumbStyle == Value) return;
    FThumbStyle = Value;
    if (Value == tsStandard)
        CreateThumb();
    else if (!ComponentState().contains(csLoading)) {
        // An empty bitmap waits for the program's thumb; assigning one sizes the thumb.
        HookThumb(false);
        FThumb = std::make_unique<TBitmap>();
        HookThumb(true);
    }
    Invalidate();
}

// Answers the bitmap only when the program supplies it, and null for a generated thumb or one from
// an image list. While loading it is handed out in any case, as the style may not have been read
// yet.
TBitmap* TZEVCustomTrackBar::GetThumb() {
    if (ComponentState().contains(csLoading) || (FThumbStyle == tsCustom && ImageList() == nullptr))
        return FThumb.get();
    return nullptr;
}

void TZEVCustomTrackBar::SetThumb(TBitmap* Value) {
    HookThumb(false);
    FThumb->Assign(Value);
    HookThumb(true);
    // Sent once, after the assignment: GetChange recognises FThumb as the sender and has
    // ThumbChanged measure it, or go back to tsStandard if it is empty.
    GetChange(FThumb.get());
}

void TZEVCustomTrackBar::TakeThumbFrom(TBitmap* Source) {
    HookThumb(false);
    if (Source != nullptr) FThumb->Assign(Source);
    FThumbStyle = tsCustom;
    // The frames lie side by side; their length runs along the track.
    const Integer frameWidth = FThumb->Width() / 2, frameHeight = FThumb->Height();
    // A bitmap of 20 by 21 holds two frames of 10 by 21. On a horizontal bar that gives a length
    // of 10, a breadth of 21 and a half length of 5; on a vertical bar the length is 21, the
    // breadth 10 and the half length 10.
    FThumbBreadth = Horizontal() ? frameHeight : frameWidth;
    FThumbLength = Horizontal() ? frameWidth : frameHeight;
    FHalfThumb = FThumbLength / 2;
    HookThumb(true);
}

void TZEVCustomTrackBar::ThumbChanged() {
    if (FThumb->Empty()) {
        FThumbStyle = tsStandard;
        CreateThumb();
        return;
    }
    // A filled image list wins over a bitmap assigned by the program.
    if (ImageList() != nullptr && !IMLEmpty()) {
        TBitmap item;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &item);
        TakeThumbFrom(&item);
    } else {
        TakeThumbFrom(nullptr);
    }
}

void TZEVCustomTrackBar::GetChange(TObject* Sender) {
    if (Sender != nullptr && Sender == static_cast<TObject*>(FThumb.get())) ThumbChanged();
    TZEVCustomPanel::GetChange(Sender);
}

void TZEVCustomTrackBar::GetIMLChange(TObject*) {
    if (IMLEmpty()) {
        SetThumbStyle(tsStandard);
    } else {
        TBitmap item;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &item);
        TakeThumbFrom(&item);
    }
    Invalidate();
}

// ---- life cycle ----

void TZEVCustomTrackBar::Loaded() {
    TZEVCustomPanel::Loaded();
    // The constructor made its thumb from the default settings, and the loaded ones may differ.
    if (FThumbStyle != tsCustom) CreateThumb();
    if (FFocusStyle == tbNoFocus) SetTabStop(false);
}

void TZEVCustomTrackBar::Init() { CreateThumb(); }

void TZEVCustomTrackBar::CreateWnd() {
    TZEVCustomPanel::CreateWnd();
    if (FThumbStyle != tsCustom && UseXP()) CreateThumb();
}

void TZEVCustomTrackBar::DoThemeChanged() {
    TZEVCustomPanel::DoThemeChanged();
    // The old thumb is taken off the picture before its bitmap is replaced.
    RestoreThumbBack();
    if (FThumbStyle != tsCustom) CreateThumb();
}

void TZEVCustomTrackBar::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVCustomTrackBar*>(Source);
    if (other == nullptr) {
        TZEVCustomPanel::Assign(Source);
        return;
    }
    FTrackFill->Assign(other->FTrackFill.get());
    FTrackTransparent = other->FTrackTransparent;
    FFocusColor = other->FFocusColor;
    FFocusStyle = other->FFocusStyle;
    FPageSize = other->FPageSize;
    FTickLength = other->FTickLength;
    FThumbColor = other->FThumbColor;
    // The limits and the position are copied directly, since SetInteger could refuse a new limit
    // against an old one, and SetPosition would call OnTrack and OnChange.
    FMinValue = other->FMinValue;
    FMaxValue = other->FMaxValue;
    FTrackWidth = other->FTrackWidth;
    FLineSize = other->FLineSize;
    FOrientation = other->FOrientation;
    FPosition = other->FPosition;
    FTickColor = other->FTickColor;
    FTickMarks = other->FTickMarks;
    FTickStyle = other->FTickStyle;
    SetTrackBorder(other->FTrackBorder);
    FUseFocusColor = other->FUseFocusColor;
    FThumbStyle = other->FThumbStyle;
    // This has to follow the copy of FOrientation, because TakeThumbFrom measures the frames by
    // it.
    if (FThumbStyle == tsCustom)
        TakeThumbFrom(other->FThumb.get());
    else
        CreateThumb();
    SetTransparent(other->Transparent());
    SetBackFX(other->BackFX());
    SetCursor(other->Cursor());
    SetEnabled(other->Enabled());
    Font()->Assign(other->Font());
    SetColor(other->Color());
    Invalidate();
}

// ---- messages ----

void TZEVCustomTrackBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TZEVCustomPanel::WndProc(Message);
        // Tells the dialog manager that the control wants the arrow keys, which would otherwise
        // move the focus. It is set after the base class call so that the base's answer does not
        // replace it.
        Message.Result = DLGC_WANTARROWS;
        return;
    case CM_ENABLEDCHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TZEVCustomPanel::WndProc(Message);
        Invalidate();  // the thumb's frame and the focus mark follow
        return;
    default:
        TZEVCustomPanel::WndProc(Message);
    }
}

// ---- keyboard and wheel ----

void TZEVCustomTrackBar::KeyDown(Word& Key, TShiftState Shift) {
    TZEVCustomPanel::KeyDown(Key, Shift);
    Integer target = FPosition;
    bool scrolled = true;
    switch (Key) {
    case VK_PRIOR:
        // Page Up raises the value: from 95 with a page of 10 and a maximum of 100, the target is
        // 100. Track may still change it before SetPosition.
        target = std::min(FPosition + FPageSize, FMaxValue);
        Track(scPageUp, target);
        break;
    case VK_NEXT:
        target = std::max(FPosition - FPageSize, FMinValue);
        Track(scPageDown, target);
        break;
    case VK_END:
        target = FMaxValue;
        // Home and End send no line or page code and no scEndScroll; SetPosition itself reports
        // scTop or scBottom.
        scrolled = false;
        break;
    case VK_HOME:
        target = FMinValue;
        scrolled = false;
        break;
    case VK_LEFT:
    case VK_DOWN:
        target = std::max(FPosition - FLineSize, FMinValue);
        Track(scLineDown, target);
        break;
    case VK_UP:
    case VK_RIGHT:
        target = std::min(FPosition + FLineSize, FMaxValue);
        Track(scLineUp, target);
        break;
    default: return;
    }
    SetPosition(target);
    if (scrolled) {
        Integer pos = FPosition;
        Track(scEndScroll, pos);
    }
}

bool TZEVCustomTrackBar::DoMouseWheelDown(TShiftState Shift, TPoint) {
    // The wheel is played as an arrow key, so it moves by FLineSize and raises the same events.
    Word key = VK_DOWN;
    KeyDown(key, Shift);
    return true;
}

bool TZEVCustomTrackBar::DoMouseWheelUp(TShiftState Shift, TPoint) {
    Word key = VK_UP;
    KeyDown(key, Shift);
    return true;
}

// ---- mouse ----

double TZEVCustomTrackBar::Scale() const {
    // The result is pixels per unit of value: a range of 0 to 100 on a track of 210 with a thumb
    // of 10 gives 2. The subtraction is done in double because limits far apart would overflow
    // Integer; an empty range gives 0 instead of a division by zero.
    const double range = static_cast<double>(FMaxValue) - FMinValue;
    if (range <= 0) return 0;
    const Integer along = Horizontal() ? FTrackLength : FTrackHeight;
    return (along - FThumbLength) / range;
}

bool TZEVCustomTrackBar::BeforeThumb(const TPoint& P) {
    if (Horizontal()) return P.X < Trunc((static_cast<double>(FPosition) - FMinValue) * Scale());
    return P.Y < Trunc((static_cast<double>(FMaxValue) - FPosition) * Scale());
}

// One page towards the press: before the thumb is lower values on a horizontal bar and
// higher ones on a vertical bar, whose maximum is at the top.
Integer TZEVCustomTrackBar::PageTarget(bool Before) {
    const bool up = Horizontal() ? !Before : Before;
    // At 40 with a page of 10, a press before the thumb gives 30 on a horizontal bar and 50 on a
    // vertical one.
    return up ? std::min(FPosition + FPageSize, FMaxValue) : std::max(FPosition - FPageSize, FMinValue);
}

void TZEVCustomTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomPanel::MouseDown(Button, Shift, X, Y);
    if (FFocusStyle != tbNoFocus && CanFocus()) SetFocus();
    FLastPoint = {X, Y};
    if (Button != mbLeft) return;
    // The thumb is tested before the track; otherwise a press on it could page instead of starting
    // a drag.
    if (PtInRect(FThumbRect, {X, Y})) {
        FDragging = true;
        RestoreThumbBack();
        DrawThumb(FPosition);
        return;
    }
    if (!PtInRect(FTrackRect, {X, Y})) return;
    FTimer->SetEnabled(true);
    const bool before = BeforeThumb({X, Y});
    // Here 2 stands for before the thumb and 1 for the other side. TimerExpired compares this with
    // the side the pointer is on by then.
    FRepeatDirection = before ? 2 : 1;
    Integer target = PageTarget(before);
    const bool up = Horizontal() ? !before : before;
    Track(up ? scPageUp : scPageDown, target);
    if (target != FPosition) {
        Application->CancelHint();
        SetPosition(target);
    }
}

void TZEVCustomTrackBar::TimerExpired(TObject*) {
    // Off the track the paging pauses; the timer keeps running, so it goes on when the pointer
    // returns.
    if (!PtInRect(FTrackRect, FLastPoint)) return;
    try {
        // Each page moves the thumb, so the side is worked out anew. Without the comparison the
        // thumb would jump back and forth around the pointer.
        const bool before = BeforeThumb(FLastPoint);
        if ((before ? 2 : 1) == FRepeatDirection)
            SetPosition(PageTarget(before));
        else
            StopTimer();  // the thumb has passed the pointer
    } catch (...) {
        StopTimer();
        throw;
    }
}

void TZEVCustomTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    TZEVCustomPanel::MouseMove(Shift, X, Y);
    // Stored even without a drag, because TimerExpired pages towards this point.
    FLastPoint = {X, Y};
    if (!FDragging) return;
    // The value whose thumb would be centred under the pointer: the placement inverted.
    const double range = static_cast<double>(FMaxValue) - FMinValue;
    double share = 0;
    if (Horizontal()) {
        const Integer free = FTrackLength - FThumbLength;
        // With the tick area starting at 10, a track of 210 and a thumb of 10, X = 115 gives (115
        // - 10 - 5) / 200 = 0.5, the middle of the range. When the thumb fills the track, share
        // stays 0.
        if (free > 0) share = static_cast<double>(X - FTickArea.Left - FHalfThumb) / free;
    } else {
        const Integer free = FTrackHeight - FThumbLength;
        // Measured from the bottom, where the minimum is: with a top of 10 and the same sizes, Y =
        // 215 gives 0 / 200 = 0 and Y = 15 gives 200 / 200 = 1.
        if (free > 0)
            share = static_cast<double>(FTickArea.Top + FTrackHeight - FThumbLength + FHalfThumb - Y) / free;
    }
    // A pointer far outside can give a value too big for Integer, and converting that is
    // undefined, so it is cut to the type's limits first. The bar's own limits are applied in
    // SetPosition, so OnTrack can hear a value beyond them.
    const double value = std::clamp(share * range + FMinValue, -2147483648.0, 2147483647.0);
    Integer v = static_cast<Integer>(Round(value));
    Track(scTrack, v);
    if (v != FPosition) {
        Application->CancelHint();
        SetPosition(v);
    }
}

void TZEVCustomTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomPanel::MouseUp(Button, Shift, X, Y);
    StopTimer();
    if (Button == mbLeft && FDragging) {
        Integer pos = FPosition;
        // This code marks the end of a drag; scEndScroll below follows the release of any button,
        // dragged or not.
        Track(scPosition, pos);
        FDragging = false;
        RestoreThumbBack();
        DrawThumb(FPosition);
    }
    Integer pos = FPosition;
    Track(scEndScroll, pos);
}
