/*
 * Runs a button as a state machine: mouse, accelerator and menu handlers work out a target state
 * and pass it to StateChange, which decides whether to repaint, remembers the state to return to
 * and keeps the hover timer in step. SetPressed, ButtonPressed and EnabledChanged write the state
 * directly and invalidate instead. Buttons of a group under one parent keep in step through a
 * CM_BUTTONPRESSED broadcast. MouseDown starts a press, and MouseMove and MouseUp act on it
 * through FMousePressed, so that flag has to be cleared wherever a press is abandoned.
 */
#include "controls/ZEVSpeedButton.h"

#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVTimer.h"
#include "controls/base/intfZEVBackGround.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

namespace {

// Mouse messages still waiting when a drop-down menu closes belong to the menu.
constexpr UINT SpeedMenuMouseFirst = 0x0200, SpeedMenuMouseLast = 0x020A;

bool IsDisabledState(TZEVButtonState S) { return S == bsDisabledUp || S == bsDisabledDown; }

bool Between(TZEVButtonState A, TZEVButtonState B, TZEVButtonState X, TZEVButtonState Y) {
    return (A == X && B == Y) || (A == Y && B == X);
}

}  // namespace

TZEVBaseGraphicButton::TZEVBaseGraphicButton(TComponent* AOwner)
    : TZEVBaseControl(AOwner), FGlyph(std::make_unique<TZEVGlyph>()), FLayout(std::make_unique<TZEVButtonLayout>()),
      FFontFX(std::make_unique<TZEVFxCaption>()) {
    TControlStyleSet style = ControlStyle();
    style.include(csCaptureMouse);
    style.include(csOpaque);
    style.include(csDoubleClicks);
    style.exclude(csSetCaption);
    SetControlStyle(style);
    FFontFX->OnChange = [this](TObject* Sender) { FontChange(Sender); };
    FGlyph->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FLayout->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetBounds(Left(), Top(), 25, 25);
}

TZEVBaseGraphicButton::~TZEVBaseGraphicButton() {
    // The timers are raw pointers whose handlers capture this, so they must go before the button
    // does.
    DeActivateTimer(0);
    DeActivateTimer(1);
    FFontFX->OnChange = nullptr;
    FGlyph->OnChange = nullptr;
    FLayout->OnChange = nullptr;
}

// ---- settings ----

void TZEVBaseGraphicButton::GetChange(TObject* Sender) {
    if (IsLoading()) return;
    TZEVBaseControl::GetChange(Sender);
}

void TZEVBaseGraphicButton::SetGlyph(TBitmap* Value) {
    if (!IsLoading() && ImageList() != nullptr) SetImageList(nullptr);
    FGlyph->SetGlyph(Value);
    Invalidate();
}

void TZEVBaseGraphicButton::SetNumGlyphs(TZEVNumGlyphs Value) {
    if (FGlyph->NumGlyphs() == Value) return;
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TZEVBaseGraphicButton::SetMultiLine(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetUseCaption(bool Value) {
    if (FUseCaption == Value) return;
    FUseCaption = Value;
    GetChange(nullptr);
}

String TZEVBaseGraphicButton::GetCaption() { return FUseCaption ? Caption() : String(); }

void TZEVBaseGraphicButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    SetOpaque(!Value);
    Invalidate();
}

void TZEVBaseGraphicButton::SetEnterColor(TColor Value) {
    if (FEnterColor == Value) return;
    FEnterColor = Value;
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetEnterColorChange(bool Value) {
    if (FEnterColorChange == Value) return;
    FEnterColorChange = Value;
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::UpdateSplit() { FSplit = FDropDownMenu != nullptr && FDropDownCombo; }

void TZEVBaseGraphicButton::SetDropDownMenu(TPopupMenu* Value) {
    if (FDropDownMenu == Value) return;
    // The notification follows the pointer: the old menu stops reporting to this button, and the
    // new one reports its destruction to Notification, which clears the field.
    if (FDropDownMenu != nullptr) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = Value;
    if (FDropDownMenu != nullptr) FDropDownMenu->FreeNotification(this);
    UpdateSplit();
    if (FDropDownCombo) GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetDropDownCombo(bool Value) {
    if (FDropDownCombo == Value) return;
    FDropDownCombo = Value;
    // The split part is added to the button, not cut from it: 25 wide with a part of 12 becomes
    // 37, and 25 again when switched off. A width being loaded is left as read.
    if (!IsLoading()) SetWidth(Width() + (Value ? FDropDownComboWidth : -FDropDownComboWidth));
    UpdateSplit();
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetDropDownComboWidth(Integer Value) {
    if (FDropDownComboWidth == Value) return;
    // Needs the old part width, so it comes before the assignment: 37 - 12 + 16 gives 41.
    if (!IsLoading() && FDropDownCombo) SetWidth(Width() - FDropDownComboWidth + Value);
    FDropDownComboWidth = Value;
    UpdateSplit();
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetDropDownIndent(Integer Value) {
    if (FDropDownIndent == Value) return;
    FDropDownIndent = Value;
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetDropDownRight(bool Value) {
    if (FDropDownRight == Value) return;
    FDropDownRight = Value;
    GetChange(nullptr);
}

void TZEVBaseGraphicButton::SetGroupIndex(Integer Value) {
    FGroupIndex = Value;
    InformOptionSet();
}

void TZEVBaseGraphicButton::SetAllowAllUp(bool Value) {
    FAllowAllUp = Value;
    InformOptionSet();
}

void TZEVBaseGraphicButton::SetPressed(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FPressed) return;
    if (FPressed && !FAllowAllUp) return;  // a latched button of a group stays down
    // Set before InformOptionSet, because the receivers test the sender's FPressed to decide
    // whether to pop up.
    FPressed = Value;
    if (Value) {
        FState = Enabled() ? bsOptionSet : bsDisabledDown;
        Invalidate();
        InformOptionSet();
    } else {
        FState = Enabled() ? zev_button::bsUp : bsDisabledUp;
        Invalidate();
    }
}

void TZEVBaseGraphicButton::InformOptionSet() {
    if (FGroupIndex == 0 || Parent() == nullptr) return;
    TMessage m{};
    m.Msg = CM_BUTTONPRESSED;
    m.WParam = static_cast<WPARAM>(FGroupIndex);
    m.LParam = reinterpret_cast<LPARAM>(this);
    Parent()->Broadcast(m);
}

void TZEVBaseGraphicButton::ButtonPressed(TMessage& Message) {
    auto* sender = reinterpret_cast<TZEVBaseGraphicButton*>(Message.LParam);
    if (static_cast<Integer>(Message.WParam) != FGroupIndex || sender == this || sender == nullptr) return;
    // The broadcast also comes when just the group or AllowAllUp was set, so the sender must
    // really be down before this button is released. FPressed is cleared directly because
    // SetPressed refuses to release while AllowAllUp is off.
    if (sender->FPressed && FPressed) {
        FPressed = false;
        if (CursorOverButton() && IsHotState()) FState = bsMouseOver;
        else FState = Enabled() ? zev_button::bsUp : bsDisabledUp;
        Invalidate();
    }
    // Copied whether or not a release took place, which keeps the group on one AllowAllUp value.
    FAllowAllUp = sender->FAllowAllUp;
}

// ---- state ----

void TZEVBaseGraphicButton::StateChange(TZEVButtonState New, bool Force) {
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) {
        const TFormStyle fs = form->FormStyle();
        if ((fs == fsMDIChild || fs == fsMDIForm) && Application != nullptr && !Application->Active()) {
            // An inactive MDI application keeps its buttons as they are.
            if (!(New == bsMouseOver && FOneShotHot != 0)) return;
            // Reached just from the end of MouseUp, where FOneShotHot is set: the finished click
            // leaves the button up instead of hot.
            New = zev_button::bsUp;
        }
    }
    // Force redraws an unchanged state, as when the pointer crosses a latched button whose hot
    // face differs.
    if (New == FState && !Force) return;
    bool repaint;
    // Each of these can give the hot state a look of its own; without one, going between up and
    // hot needs no drawing.
    if (FGlyph->Style() == gsExplorer || RepaintOnMouse() || FGlyph->NumGlyphs() >= 3 ||
        (FAllowMouseOver && FEnterColorChange) || IsImageFaced() || ShapeButtonColorChange())
        repaint = true;
    else
        repaint = !Between(FState, New, zev_button::bsUp, bsMouseOver);
    // Overrides the choice above: with one or two pictures, passing between hot and latched is not
    // drawn.
    if (FGlyph->NumGlyphs() < 3 && Between(FState, New, bsMouseOver, bsOptionSet)) repaint = false;
    // The state MouseExit goes back to. Entering hot from a latched button keeps bsOptionSet;
    // entering it from bsDown or bsDropDownOpen records bsUp, so leaving does not bring the old
    // press back.
    FPrevState = New == bsMouseOver && FState != bsOptionSet ? zev_button::bsUp : FState;
    const TZEVButtonState old = FState;
    FState = New;
    if (repaint && Visible()) PaintOrInvalidate();
    if (FAllowMouseOver) {
        // The watchdog lasts as long as the hot state: a tick every 100 ms checks the real cursor
        // position. It is not started for a latched button.
        if (old == bsMouseOver && New != bsMouseOver) DeActivateTimer(0);
        if (New == bsMouseOver && !FPressed && FTimers[0] == nullptr)
            ActivateTimer(0, 100, [this](TObject* S) { VerifyMouseOver(S); });
    }
}

void TZEVBaseGraphicButton::PaintOrInvalidate() {
    if (Parent() == nullptr || !Parent()->HandleAllocated()) return;
    // Repaint draws at once and suits an opaque button or one with a background bitmap; otherwise
    // Invalidate lets what lies behind be redrawn as well.
    if (!FTransparent || ZEVBackBitmapCheck(this)) Repaint();
    else Invalidate();
}

bool TZEVBaseGraphicButton::CursorOverButton() {
    TPoint p;
    GetCursorPos(&p);
    if (Parent() == nullptr || !Parent()->HandleAllocated()) return false;
    p = ScreenToClient(p);
    return Inside(p.X, p.Y, true);
}

bool TZEVBaseGraphicButton::Inside(int X, int Y, bool Strict) {
    // With AllowTransparency on, which is the default, the virtual shape test decides and Strict
    // has no effect.
    if (FAllowTransparency) {
        if (VerifyTransparency(X, Y)) return true;
        if (FPressedOffsetOn && FMousePressed)
            return VerifyTransparency(X + FPressedOffset - 1, Y + FPressedOffset - 1);
        return false;
    }
    const int w = ClientWidth();
    return X >= 0 && (Strict ? X < w : X <= w) && Y >= 0 && Y <= ClientHeight();
}

bool TZEVBaseGraphicButton::VerifyTransparency(int X, int Y) {
    return X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
}

void TZEVBaseGraphicButton::VerifyMouseOver(TObject*) {
    if (!CursorOverButton() && Enabled() && !FPressed) StateChange(zev_button::bsUp);
}

TRect TZEVBaseGraphicButton::GetNeededSizeRect() {
    TRect r = ClientRect();
    TCanvas* c = Canvas();
    c->SetFont(Font());
    TRect focus;
    TBitmap* glyph = FGlyph->Glyph()->Empty() ? nullptr : FGlyph->Glyph();
    return ZEVDrawTextAndGlyph(c, GetCaption(), FFontFX.get(), r, glyph, nullptr, FLayout.get(), FMultiLine, true,
                               FTransparent, TZEVDrawTextStyles{dtCalculate, dtEnabled}, 0, &focus)
        .UnionRect;
}

// ---- timers ----

void TZEVBaseGraphicButton::ActivateTimer(int Index, Word Interval, const TNotifyEvent& Handler) {
    TZEVTimer*& t = FTimers[static_cast<size_t>(Index)];
    if (t == nullptr) {
        t = new TZEVTimer(Interval, Handler, true, FUseGlobalTimer);
        return;
    }
    t->OnTimer = Handler;
    t->SetInterval(Interval);
    t->SetEnabled(true);
}

void TZEVBaseGraphicButton::DeActivateTimer(int Index) {
    TZEVTimer*& t = FTimers[static_cast<size_t>(Index)];
    if (t == nullptr) return;
    TZEVTimer* gone = t;
    // The slot is emptied and the handler dropped before the delete, so a nested call finds
    // nothing left to stop.
    t = nullptr;
    gone->OnTimer = nullptr;
    gone->SetEnabled(false);
    delete gone;
}

void TZEVBaseGraphicButton::ExecuteRepeatedClick(TObject*) {
    // Dragging off the button sets bsUp, so ticks pass without clicks until the pointer comes back
    // and the state is bsDown again.
    if (FState == zev_button::bsDown) DoRepeatedClick();
}

void TZEVBaseGraphicButton::DoRepeatedClick() {
    // MouseDown calls this before the timer exists, then starts it with the delay; the first tick
    // switches to the repeating interval. With 500 and 100 the clicks come at about 0, 500, 600
    // and 700 ms.
    if (FTimers[1] != nullptr) FTimers[1]->SetInterval(FRepeatingInterval);
    Click();
}

void TZEVBaseGraphicButton::Click() {
    if (OnClick) OnClick(this);
}

void TZEVBaseGraphicButton::DblClick() {
    // A double click on a latched button is the only one reported.
    if (FPressed) TZEVBaseControl::DblClick();
}

// ---- drop-down ----

void TZEVBaseGraphicButton::DropDown() {
    if (FDropDownMenu == nullptr || FState == bsDropDownOpen) return;
    // Set before the menu opens: MouseMove and MouseUp ignore messages in this state, and a second
    // DropDown returns at once.
    StateChange(bsDropDownOpen);
    if (OnDropDown) OnDropDown(this);
    const TPoint at = FDropDownRight ? ClientToScreen({Width(), FDropDownIndent})
                                     : ClientToScreen({FDropDownIndent, Height()});
    FDropDownMenu->SetPopupComponent(this);
    // A destructor does the cleanup so that it also runs if Popup throws. It discards mouse
    // messages left in the thread's queue, so the click that closed the menu does not press the
    // button again, cancels a capture still held, and then asks for the hot state.
    struct TAfterMenu {
        TZEVBaseGraphicButton* Button;
        ~TAfterMenu() {
            MSG m;
            while (PeekMessage(&m, nullptr, SpeedMenuMouseFirst, SpeedMenuMouseLast, PM_REMOVE)) {
            }
            if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
            Button->FMousePressed = false;
            Button->StateChange(bsMouseOver);
        }
    } after{this};
    FDropDownMenu->Popup(at.X, at.Y);
}

// ---- mouse ----

void TZEVBaseGraphicButton::MouseEnter() {
    // The bounds say nothing about the shape, so hot tracking is left to MouseMove, which tests
    // the point itself.
    if (FAllowTransparency) return;
    TZEVBaseControl::MouseEnter();
    if (ComponentState().contains(csDesigning) || !FAllowMouseOver || !Enabled()) return;
    if (FState == zev_button::bsUp) StateChange(bsMouseOver);
    else if (FState == bsOptionSet && IsHotOptionsetMode()) StateChange(bsOptionSet, true);
}

void TZEVBaseGraphicButton::MouseExit() {
    TZEVBaseControl::MouseExit();
    if (ComponentState().contains(csDesigning)) return;
    if (FState == bsMouseOver) StateChange(FPrevState);
    else if (FState == bsOptionSet && IsHotOptionsetMode()) StateChange(bsOptionSet, true);
    if (FHideHint && Application != nullptr) Application->CancelHint();
}

void TZEVBaseGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVBaseControl::MouseDown(Button, Shift, X, Y);
    if (FAllowTransparency && !VerifyTransparency(X, Y)) return;
    if (!Enabled() || Button != mbLeft) return;
    TZEVButtonState target = FState;
    if (FDropDownMenu != nullptr) {
        if (FState == bsDropDownOpen) {
            StateChange(bsMouseOver);
            return;
        }
        // Without a split part a press anywhere opens the menu. With one, only the right strip
        // does: at width 37 and a part of 12, X = 25 opens it and X = 24 is an ordinary press.
        if (!FSplit || X >= ClientWidth() - FDropDownComboWidth) {
            DropDown();
            return;  // the menu has left the button hot
        }
    }
    FMousePressed = true;
    if (FPrevState == bsOptionSet && FState == bsMouseOver && FGroupIndex != 0) {
        target = bsOptionSet;
    } else if (!FPressed) {
        target = zev_button::bsDown;
        if (FRepeatedClick) {
            // The first click is sent on the press itself, which is why MouseUp sends none for a
            // repeating button.
            DoRepeatedClick();
            ActivateTimer(1, FRepeatingDelay, [this](TObject* S) { ExecuteRepeatedClick(S); });
        }
    }
    StateChange(target);
}

void TZEVBaseGraphicButton::MouseMove(TShiftState Shift, int X, int Y) {
    if (FState == bsDropDownOpen) return;
    TZEVBaseControl::MouseMove(Shift, X, Y);
    if (!Enabled()) return;
    const bool inside = Inside(X, Y, false);
    TZEVButtonState target = FState;
    if (FAllowTransparency) {
        if (inside && FAllowMouseOver && !(FGroupIndex != 0 && FState == bsOptionSet)) target = bsMouseOver;
        else if (!inside && FState == bsMouseOver) target = FPrevState;
    }
    // Dragging off a held button lifts it and dragging back presses it again; a latched group
    // button keeps its face outside.
    if (FMousePressed) {
        if (inside) target = FPressed ? bsOptionSet : zev_button::bsDown;
        else if (FGroupIndex == 0 || FState == zev_button::bsDown) target = zev_button::bsUp;
    }
    StateChange(target);
    // The enter message may be missed (a capture, a fast move): the move catches up.
    if (inside && !FMousePressed && FState == zev_button::bsUp && !FAllowTransparency) {
        TZEVBaseControl::MouseEnter();
        if (FAllowMouseOver) StateChange(bsMouseOver);
    }
}

void TZEVBaseGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FState == bsDropDownOpen) return;
    TZEVBaseControl::MouseUp(Button, Shift, X, Y);
    if (!FMousePressed) return;
    FMousePressed = false;
    DeActivateTimer(1);
    const bool inside = Inside(X, Y, true);
    TZEVButtonState target = IsDisabledState(FState) ? FState : zev_button::bsUp;
    bool setByPressed = false;
    if (FGroupIndex != 0) {
        if (inside) {
            // A member that must stay down ignores the release completely, so no Click is sent
            // either.
            if (FState == bsOptionSet && !FAllowAllUp) return;
            SetPressed(!FPressed);
            // SetPressed has already written FState. With hot tracking the target follows it;
            // otherwise setByPressed skips the StateChange before Click, which would undo the new
            // face.
            if (FAllowMouseOver) target = FPressed ? FState : zev_button::bsUp;
            else setByPressed = true;
        } else if (FPressed) {
            target = bsOptionSet;
        }
    } else if (inside && FAllowMouseOver && Enabled()) {
        target = bsMouseOver;
    }
    if (!inside) {
        StateChange(target);
        return;
    }
    // Glyphs with one or two pictures, outside the explorer style, settle before Click and already
    // look released while the handler runs; the others change after it.
    if (FGlyph->NumGlyphs() < 3 && FGlyph->Style() != gsExplorer && !setByPressed) StateChange(target);
    if (!FRepeatedClick) Click();
    if (FGlyph->NumGlyphs() > 2 || IsHotState()) {
        // Asked anew, because the handler may have moved the button or run until the cursor was
        // elsewhere.
        if (CursorOverButton()) {
            if (!IsDisabledState(FState)) {
                // The handler may have left the application inactive; in an MDI program the flag
                // gets this one request past the check in StateChange, which turns bsMouseOver
                // into bsUp.
                FOneShotHot = 1;
                StateChange(target == zev_button::bsUp ? bsMouseOver : target);
                FOneShotHot = 0;
            }
        } else {
            StateChange(target);
        }
    }
}

// ---- messages ----

void TZEVBaseGraphicButton::DialogChar(TMessage& Message) {
    // Tests Caption rather than GetCaption, so the accelerator works even when UseCaption hides
    // the text.
    if (!IsAccel(static_cast<Word>(Message.WParam), Caption()) || !Enabled() || !Visible() || Parent() == nullptr ||
        !Parent()->Enabled() || !Parent()->Showing())
        return;
    if (FDropDownMenu != nullptr) {
        if (FState == bsDropDownOpen) StateChange(bsMouseOver);
        else DropDown();
    } else if (FGroupIndex != 0) {
        if (!(FState == bsOptionSet && !FAllowAllUp)) {
            SetPressed(!FPressed);
            if (FAllowMouseOver) {
                if (FPressed) {
                    StateChange(bsOptionSet);
                    Click();
                } else {
                    StateChange(zev_button::bsUp);
                }
            }
        }
    } else {
        Click();
    }
    // A nonzero result marks the key as used, so it is not offered to further controls.
    Message.Result = 1;
}

void TZEVBaseGraphicButton::EnabledChanged() {
    // Rebuilt from Enabled and FPressed alone: latching survives being disabled, while a hot or
    // down state is lost.
    if (Enabled()) FState = FPressed ? bsOptionSet : zev_button::bsUp;
    else FState = FPressed ? bsDisabledDown : bsDisabledUp;
    // Ends a press in progress, so repetition stops and a later MouseUp finds nothing to finish.
    if (!Enabled()) {
        DeActivateTimer(0);
        DeActivateTimer(1);
        FMousePressed = false;
    }
    Invalidate();
}

void TZEVBaseGraphicButton::FontChange(TObject* Sender) {
    const bool fromFont = Sender == Font();
    if (fromFont) SetParentFont(false);
    if (!IsLoading()) {
        TCanvas* c = Canvas();
        c->SetFont(Font());
        // Angled text needs a TrueType font. The later choice wins: a new font of another kind
        // resets the angle to 0, while a new angle switches the font to Arial.
        if (FFontFX->Angle() != 0 && !ZEVIsTrueTypeFont(Font())) {
            if (fromFont) {
                // Unhooked for the moment, so that SetAngle cannot call FontChange again from
                // inside itself.
                FFontFX->OnChange = nullptr;
                FFontFX->SetAngle(0);
                FFontFX->OnChange = [this](TObject* S) { FontChange(S); };
            } else if (Sender == FFontFX.get()) {
                Font()->SetName("Arial");  // comes back through CM_FONTCHANGED
                return;
            }
        }
    }
    GetChange(Sender);
}

void TZEVBaseGraphicButton::TextChanged() {
    if (FTransparent || !ZEVBackBitmapCheck(this)) {
        Invalidate();
        return;
    }
    if (Visible() && Parent() != nullptr && Parent()->HandleAllocated()) Repaint();
}

void TZEVBaseGraphicButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONPRESSED: ButtonPressed(Message); return;
    case CM_DIALOGCHAR: DialogChar(Message); return;
    case CM_ENABLEDCHANGED:
        TZEVBaseControl::WndProc(Message);
        EnabledChanged();
        return;
    case CM_FONTCHANGED:
        TZEVBaseControl::WndProc(Message);
        FontChange(Font());
        return;
    case CM_TEXTCHANGED:
        TZEVBaseControl::WndProc(Message);
        TextChanged();
        return;
    default: break;
    }
    TZEVBaseControl::WndProc(Message);
}

// ---- image list, actions, drawing ----

bool TZEVBaseGraphicButton::CheckOptimized() { return FTransparent && ZEVBackBitmapCheck(this); }

void TZEVBaseGraphicButton::GetIMLChange(TObject*) {
    if (IMLEmpty()) {
        FGlyph->SetGlyph(nullptr);
    } else {
        TBitmap picture;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &picture);
        // Goes to the glyph object directly, as SetGlyph would drop the image list this picture
        // came from. The bitmap is local, so the glyph has to keep a copy.
        FGlyph->SetGlyph(&picture);
    }
    Invalidate();
}

void TZEVBaseGraphicButton::Loaded() {
    TZEVBaseControl::Loaded();
    UpdateSplit();
}

void TZEVBaseGraphicButton::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVBaseControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == static_cast<TComponent*>(FDropDownMenu)) {
        FDropDownMenu = nullptr;
        UpdateSplit();
    }
}

void TZEVBaseGraphicButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TZEVBaseControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!ActionChangeable() || action == nullptr) return;
    TCustomImageList* images = action->ActionList() != nullptr ? action->ActionList()->Images() : nullptr;
    if (Glyph()->Empty() && images != nullptr && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count()) {
        TBitmap picture;
        picture.SetSize(images->Width(), images->Height());
        picture.Canvas()->Brush()->SetColor(clFuchsia);
        picture.Canvas()->FillRect({0, 0, images->Width(), images->Height()});
        images->Draw(picture.Canvas(), 0, 0, action->ImageIndex());
        FGlyph->SetGlyph(&picture);
    } else if (!action->ComponentState().contains(csLoading)) {
        FGlyph->SetGlyph(nullptr);
    }
}

void TZEVBaseGraphicButton::DrawGlyphAndText(TCanvas* Canvas, const TRect& R) {
    Canvas->SetFont(Font());
    // A range test: it relies on the states from bsMouseOver to bsDropDownOpen lying in one run of
    // the enumeration. Only the canvas font is recoloured, and the line above sets it afresh on
    // the next drawing.
    if (FState >= bsMouseOver && FState <= bsDropDownOpen && FAllowMouseOver && FEnterColorChange)
        Canvas->Font()->SetColor(FEnterColor);
    TZEVDrawTextStyles styles{Enabled() || !FShowDisabled ? dtEnabled : dtDisabled, dt3DDisabled};
    FGlyph->DrawButtonGlyphAndText(Canvas, GetCaption(), FFontFX.get(), R, FState, FLayout.get(), styles, FMultiLine,
                                   DrawTextBiDiModeFlags(0));
}
