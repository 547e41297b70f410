// The arrow pair of the spin editors and its auto-repeating arrow buttons.
#include "grid/VerXPVS.h"
#include "grid/editors/RuzSpin.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/sys/Modules.h"
#include "platform/win/VirtualKeys.h"

// ---- the arrow button ----------------------------------------------------------------------

TRidUzaraRizerEduroz::TRidUzaraRizerEduroz(TComponent* AOwner) : TSpeedButton(AOwner) {}

void TRidUzaraRizerEduroz::SetButtonDirection(TButtonDirection Value) {
    FButtonDirection = Value;
    Invalidate();
}

void TRidUzaraRizerEduroz::SetIsWinXP(bool Value) {
    FIsWinXP = Value;
    Invalidate();
}

// Covers the whole pair because vertical arrows overlap by one row, so a change in one also
// touches the other's edge. Without a parent window there is nothing to repaint.
void TRidUzaraRizerEduroz::InvalidatePair() {
    if (TWinControl* pair = Parent(); pair != nullptr && pair->HandleAllocated())
        InvalidateRect(pair->Handle(), nullptr, TRUE);
}

void TRidUzaraRizerEduroz::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // The timer is created on the first press and reused afterwards; the arrow is its owner, so it
    // goes with the arrow.
    if (FTimeBtnState.contains(tbAllowTimer)) {
        if (FRepeatTimer == nullptr) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->OnTimer = [this](TObject* Sender) { TimerExpired(Sender); };
        }
        FRepeatTimer->SetEnabled(false);  // a fresh start: the first repeat waits the whole delay
        FRepeatTimer->SetInterval(400);
        FRepeatTimer->SetEnabled(true);
    }
    InvalidatePair();
}

void TRidUzaraRizerEduroz::TimerExpired(TObject*) {
    // The first tick shortens the delay from 400 to 100, and the next press sets 400 again.
    FRepeatTimer->SetInterval(100);
    // Ticks are ignored while the arrow is not down or has lost the mouse, but the timer runs on,
    // so repeating resumes if the arrow goes down again before the release.
    if (State() == bsDown && MouseCapture()) {
        try {
            Click();
        } catch (...) {
            // Stops the timer before passing the exception on; otherwise a failing click handler
            // would raise it again every 100 ms while the arrow is held.
            FRepeatTimer->SetEnabled(false);
            throw;
        }
    }
}

void TRidUzaraRizerEduroz::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    // The timer is null if the arrow was never pressed with tbAllowTimer set.
    if (FRepeatTimer != nullptr) FRepeatTimer->SetEnabled(false);
    InvalidatePair();
}

void TRidUzaraRizerEduroz::WndProc(TMessage& Message) {
    TSpeedButton::WndProc(Message);
    if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
        FMouseInside = Message.Msg == CM_MOUSEENTER;
        Invalidate();
    }
}

bool TRidUzaraRizerEduroz::PaintsThemed() { return FIsWinXP; }

const TThemeAPI& TRidUzaraRizerEduroz::Themes() { return VerXPVS::ThemeAPI(); }

// Chooses one of three looks: the visual style's, the system's scroll arrow for left and right, or
// the speed button's own with the glyph. The first two return early, so the glyph does not appear
// in them.
void TRidUzaraRizerEduroz::Paint() {
    const bool pressed = State() == bsDown;
    TRect r = ClientRect();
    const TThemeAPI& api = Themes();
    // The theme functions are pointers that may be null; without the first two, painting falls
    // back to the classic look.
    if (PaintsThemed() && api.OpenThemeData != nullptr && api.DrawThemeBackground != nullptr) {
        TWinControl* pair = Parent();
        HTHEME theme = api.OpenThemeData(pair != nullptr ? pair->Handle() : nullptr, u"spin");
        // Indexed by FButtonDirection, so the order has to match the enumeration's.
        static const int parts[] = {4, 3, 1, 2};  // bdLeft, bdRight, bdUp, bdDown
        // Pressed wins over highlighted: a held arrow under the mouse gets 3, not 2.
        const int state = pressed ? 3 : FMouseInside ? 2 : 1;
        api.DrawThemeBackground(theme, Canvas()->Handle(), parts[FButtonDirection], state, &r, nullptr);
        // The theme is opened anew for each paint, so it has to be closed here or each repaint
        // would leave a handle behind.
        if (api.CloseThemeData != nullptr) api.CloseThemeData(theme);
        return;
    }
    if (FButtonDirection == bdLeft || FButtonDirection == bdRight) {
        unsigned flags = FButtonDirection == bdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
        if (pressed) flags |= DFCS_PUSHED;
        if (Flat()) flags |= DFCS_FLAT;
        if (Transparent()) flags |= DFCS_TRANSPARENT;
        DrawFrameControl(Canvas()->Handle(), &r, DFC_SCROLL, flags);
        return;
    }
    TSpeedButton::Paint();
}

// ---- the arrow pair ------------------------------------------------------------------------

TRuzSpinButton::TRuzSpinButton(TComponent* AOwner)
    : TRuzSpinButton(AOwner, "RuzSpinUp", "RuzSpinDown",
                     [](TComponent* Owner) { return new TRidUzaraRizerEduroz(Owner); }) {}

TRuzSpinButton::TRuzSpinButton(TComponent* AOwner, const char* UpResource, const char* DownResource, TButtonMaker Maker)
    : TWinControl(AOwner), FUpResource(UpResource), FDownResource(DownResource) {
    TControlStyleSet style = ControlStyle();
    style.exclude(csAcceptsControls).exclude(csSetCaption).include(csOpaque).include(csFramed);
    SetControlStyle(style);
    // The arrows have to exist before SetBounds below, which lays them out through AdjustSize.
    Build(Maker);
    SetBounds(0, 0, 15, 25);
}

void TRuzSpinButton::Build(TButtonMaker Maker) {
    auto make = [&](TButtonDirection Dir, const char* Resource) {
        TRidUzaraRizerEduroz* b = Maker(this);
        b->SetParent(this);
        b->SetTimeBtnState({tbAllowTimer});
        b->SetButtonDirection(Dir);
        LoadDefaultGlyph(b, Resource);
        b->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
        b->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            ButtonMouseDown(Sender, Button, Shift, X, Y);
        };
        return b;
    };
    FUpButton = make(bdUp, FUpResource);
    FDownButton = make(bdDown, FDownResource);
    FFocusedButton = FUpButton;
    // Matches FFocusedButton above: the arrow it points to is the one carrying tbFocusRect, a rule
    // SetFocusBtn keeps.
    FUpButton->SetTimeBtnState({tbAllowTimer, tbFocusRect});
}

void TRuzSpinButton::LoadDefaultGlyph(TRidUzaraRizerEduroz* Btn, const char* Resource) {
    TBitmap glyph;
    glyph.LoadFromResourceName(GetModuleHandle(nullptr), Resource);
    Btn->SetGlyph(&glyph);
    // Needed when a custom glyph with several images is replaced: the old count would cut the
    // single default image into pieces.
    Btn->SetNumGlyphs(1);
    Btn->Invalidate();
}

// The up glyph's fallback uses the resource name given at construction, so a derived pair gets its
// own default back.
void TRuzSpinButton::SetUpGlyph(TBitmap* Value) {
    if (Value != nullptr && !Value->Empty()) FUpButton->SetGlyph(Value);
    else LoadDefaultGlyph(FUpButton, FUpResource);
}

void TRuzSpinButton::SetDownGlyph(TBitmap* Value) {
    if (Value != nullptr && !Value->Empty()) FDownButton->SetGlyph(Value);
    else LoadDefaultGlyph(FDownButton, FDownResource);
}

void TRuzSpinButton::SetArrowsTransparent(bool Value) {
    FUpButton->SetTransparent(Value);
    FDownButton->SetTransparent(Value);
    // An opaque pair leaves its background to its buttons; under transparent ones it
    // must paint it itself.
    SetOpaque(!Value);
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TRuzSpinButton::SetIsWinXP(bool Value) {
    FIsWinXP = Value;
    FUpButton->SetIsWinXP(Value);
    FDownButton->SetIsWinXP(Value);
}

void TRuzSpinButton::SetDirection(TSpinDirection Value) {
    if (Value == FDirection) return;
    // Has to be set before the width changes, since AdjustSize reads it to choose the layout and
    // the minimum width.
    FDirection = Value;
    if (HandleAllocated()) RecreateWnd();
    if (Value == spHorizontal) {
        SetWidth(20);
        // Up becomes right and down becomes left, in line with AdjustSize, which puts the down
        // arrow in the left half.
        FUpButton->SetButtonDirection(bdRight);
        FDownButton->SetButtonDirection(bdLeft);
    } else {
        SetWidth(15);
        FUpButton->SetButtonDirection(bdUp);
        FDownButton->SetButtonDirection(bdDown);
    }
}

void TRuzSpinButton::AdjustSize(int& W, int& H) {
    // While loading, the layout waits for Loaded, which calls this again with the final size.
    if (FUpButton == nullptr || IsLoading()) return;
    if (FDirection == spVertical) {
        W = std::max(W, 15);
        // With H = 25 the upper arrow takes 12 rows, 0 to 11, and the lower one starts at row 11
        // with 14 rows, ending at row 24.
        const int upHeight = H / 2;
        FUpButton->SetBounds(0, 0, W, upHeight);
        // The lower button overlaps the upper one's last row so that they share a line.
        FDownButton->SetBounds(0, upHeight - 1, W, H - upHeight + 1);
    } else {
        W = std::max(W, 20);
        FDownButton->SetBounds(0, 0, W / 2, H);
        // Leaves one column between the arrows: at W = 21 they take columns 0 to 9 and 11 to 20.
        FUpButton->SetBounds(W / 2 + 1, 0, W / 2, H);
    }
}

void TRuzSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    int w = AWidth, h = AHeight;
    // Runs before the inherited call so that the pair gets the widened size at once.
    AdjustSize(w, h);
    TWinControl::SetBounds(ALeft, ATop, w, h);
}

void TRuzSpinButton::Loaded() {
    TWinControl::Loaded();
    int w = Width(), h = Height();
    AdjustSize(w, h);
    if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
}

void TRuzSpinButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE: {
        TWinControl::WndProc(Message);
        int w = Width(), h = Height();
        AdjustSize(w, h);
        // Resizes only if AdjustSize changed something. The corrected size passes unchanged the
        // next time, so the resize message this causes does not lead to another.
        if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
        return;
    }
    case WM_GETDLGCODE:
        // Asks for the arrow keys; in a dialog they would otherwise move the focus and never reach
        // KeyDown.
        Message.Result = DLGC_WANTARROWS;
        return;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}

void TRuzSpinButton::KeyDown(Word& Key, TShiftState Shift) {
    switch (Key) {
    case VK_SPACE:
        FFocusedButton->Click();
        break;
    case VK_UP:
        SetFocusBtn(FUpButton);
        // Clicks even when SetFocusBtn declined to move the mark, for instance with TabStop off.
        FUpButton->Click();
        break;
    case VK_DOWN:
        SetFocusBtn(FDownButton);
        FDownButton->Click();
        break;
    default:
        break;
    }
    TWinControl::KeyDown(Key, Shift);
}

void TRuzSpinButton::SetFocusBtn(TRidUzaraRizerEduroz* Btn) {
    // The mark only matters for a pair that can take the keyboard focus, so without a tab stop it
    // stays where it is.
    if (!TabStop() || !CanFocus() || Btn == FFocusedButton) return;
    // Taken from the old arrow before FFocusedButton changes, so that only one arrow carries
    // tbFocusRect; tbAllowTimer stays set on both.
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState().exclude(tbFocusRect));
    FFocusedButton = Btn;
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState().include(tbFocusRect));
    if (Focused()) Invalidate();
}

void TRuzSpinButton::ButtonClick(TObject* Sender) {
    if (Sender == FUpButton) {
        if (OnUpClick) OnUpClick(this);
    } else if (OnDownClick) {
        OnDownClick(this);
    }
}

void TRuzSpinButton::ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    // The cast relies on Build having attached this handler to the two arrows only.
    SetFocusBtn(static_cast<TRidUzaraRizerEduroz*>(Sender));
    // The linked control is preferred for the focus; the pair takes it itself only if it is a tab
    // stop.
    if (FFocusControl != nullptr && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
    else if (TabStop() && !Focused() && CanFocus())
        SetFocus();
}
