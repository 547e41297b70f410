/*
 * Keeps a button beside another control by taking over that control's WindowProc. Hook installs
 * ControlWndProc, which passes each message on to the saved procedure and then copies moves,
 * sizes, enabling and visibility to the button through PlaceButton. In the other direction
 * BoundsChange calls PlaceControl when the button itself moves. FAdjusting stops these two from
 * answering each other. When the control's window is destroyed the hook is dropped, and a posted
 * CM_ZEVREDOCK makes the button recreate its window and dock again.
 */
#include "controls/ZEVDockButton.h"

#include "controls/base/Zevbase.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

namespace {

// Posted to the button when its control's window went away: dock again.
constexpr UINT CM_ZEVREDOCK = 0xB066;

}  // namespace

TZEVDockButton::TZEVDockButton(TComponent* AOwner) : TZEVCustomButton(AOwner) {
    SetGlyphKind(gkEllipsis);
    TControlStyleSet style = ControlStyle();
    // Without this style a change of the component's name would also become its caption.
    style.exclude(csSetCaption);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 22, 22);
}

TZEVDockButton::~TZEVDockButton() {
    // Must run while FControl is still set: the installed procedure holds a pointer to this
    // button, and Unhook needs the control to put the old one back.
    Unhook();
    FControl = nullptr;
}

// The old control gets its procedure back before the pointer changes. The new one is asked through
// its own WindowProc whether something is docked to it; a hooked button answers with its address,
// so any nonzero result means taken. FControl is cleared before the error is raised, leaving the
// button without a control.
void TZEVDockButton::SetControl(TWinControl* Value) {
    if (Value == FControl || Value == static_cast<TWinControl*>(this)) return;
    Unhook();
    if (FControl != nullptr) FControl->RemoveFreeNotification(this);
    FControl = Value;
    if (FControl == nullptr) return;
    // The dock component already attached to the control answers for itself.
    if (FControl->Perform(CM_ZEVDOCKQUERY, 0, 0) != 0) {
        TWinControl* control = FControl;
        FControl = nullptr;
        ZEVRaiseDockError(this, control);
    }
    FControl->FreeNotification(this);
    Dock();
}

void TZEVDockButton::Dock() {
    if (!DockedToControl() || IsLoading()) return;
    FAdjusting = false;
    Hook();
    PlaceButton();
}

void TZEVDockButton::Hook() {
    if (!DockedToControl() || FHooked) return;
    TWinControl* control = FControl;
    TWndMethod previous = control->WindowProc;
    try {
        control->HandleNeeded();
        // Making the control's window can make the button's, which docks it from in
        // here: hooked once already, the procedure now is our own.
        if (FHooked) return;
        // Read again only after HandleNeeded, because making the window can run code that changes
        // the procedure.
        FSavedProc = control->WindowProc;
        control->WindowProc = [self = this](TMessage& Message) {
            // The local copy stays usable if ControlWndProc unhooks, which replaces this closure
            // together with its captured pointer.
            TZEVDockButton* button = self;
            button->ControlWndProc(Message);
        };
        FHooked = true;
    } catch (Exception&) {
        control->WindowProc = previous;
        FSavedProc = nullptr;
        FHooked = false;
    }
}

// The flag silences ControlWndProc during the swap and then returns to its earlier value, so a
// caller that had already raised it keeps it raised.
void TZEVDockButton::Unhook() {
    const bool wasUnhooking = FUnhooking;
    FUnhooking = true;
    if (FHooked && FControl != nullptr && FSavedProc) FControl->WindowProc = FSavedProc;
    FSavedProc = nullptr;
    FHooked = false;
    FUnhooking = wasUnhooking;
}

void TZEVDockButton::ControlWndProc(TMessage& Message) {
    if (FUnhooking) return;
    // A copy: unhooking below replaces the procedure that is running.
    TWndMethod saved = FSavedProc;
    // The control handles the message first, so its new bounds are in place when PlaceButton reads
    // them.
    if (saved) saved(Message);
    switch (Message.Msg) {
    case WM_DESTROY:
        Unhook();
        // Posted, not sent, so that docking again waits until the destruction of the window is
        // over.
        if (!IsDestroying() && HandleAllocated()) PostMessage(Handle(), CM_ZEVREDOCK, 0, 0);
        else FUnhooking = true;
        break;
    case WM_MOVE:
    case WM_SIZE: PlaceButton(); break;
    case WM_ENABLE: SetEnabled(Message.WParam != 0); break;
    case WM_SHOWWINDOW:
        // While designing, hiding the control leaves the button visible.
        if (ComponentState().contains(csDesigning)) break;
        if (Message.WParam == 0) {
            SetVisible(false);
        } else if (!Visible()) {
            PlaceButton();
            SetVisible(true);
        }
        break;
    case CM_ZEVDOCKQUERY: Message.Result = reinterpret_cast<LRESULT>(static_cast<TComponent*>(this)); break;
    default: break;
    }
}

void TZEVDockButton::CreateWnd() {
    TZEVCustomButton::CreateWnd();
    Dock();
}

void TZEVDockButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_ZEVREDOCK) {
        FUnhooking = false;
        RecreateWnd();
        return;
    }
    TZEVCustomButton::WndProc(Message);
}

void TZEVDockButton::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FControl) SetControl(nullptr);
}

void TZEVDockButton::DefineProperties(TFiler* Filer) {
    TZEVCustomButton::DefineProperties(Filer);
    // Accepts the stream name AdjustSize on reading; there is no writer, so it is not saved under
    // that name.
    Filer->DefineProperty("AdjustSize", [this](TReader* Reader) { FAdjustDockedSize = Reader->ReadBoolean(); },
                          nullptr, false);
}

void TZEVDockButton::SetDocked(bool Value) {
    if (FDocked == Value) return;
    FDocked = Value;
    if (DockedToControl()) Dock();
    else if (FControl != nullptr) Unhook();
}

void TZEVDockButton::SetPosition(TZEVDockPosition Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    if (DockedToControl()) PlaceButton();
}

void TZEVDockButton::SetMargin(Integer Value) {
    if (FMargin == Value) return;
    FMargin = Value;
    if (DockedToControl()) PlaceButton();
}

void TZEVDockButton::SetAdjustDockedSize(bool Value) {
    if (FAdjustDockedSize == Value) return;
    FAdjustDockedSize = Value;
    if (DockedToControl()) PlaceButton();
}

void TZEVDockButton::SetReflectOwnChanges(bool Value) {
    if (FReflectOwnChanges == Value) return;
    FReflectOwnChanges = Value;
    if (Value && DockedToControl()) PlaceControl();
}

// Leaves the button alone when the control has no window or is aligned by its parent. Example for
// dpRight with margin 1: a control at 10, 20 sized 100 by 21 puts a 22 wide button at left 10 +
// 100 + 1 = 111, top 20, and with FAdjustDockedSize its height becomes 21.
void TZEVDockButton::PlaceButton() {
    if (FAdjusting || FControl == nullptr || !FControl->HandleAllocated() || FControl->Align() != alNone) return;
    const int L = FControl->Left(), T = FControl->Top(), W = FControl->Width(), H = FControl->Height();
    int w = Width(), h = Height();
    const bool across = FPosition == dpLeft || FPosition == dpRight;
    if (FAdjustDockedSize) {
        if (across) h = H;
        else w = W;
    }
    int left = L, top = T;
    switch (FPosition) {
    case dpBottom: top = T + H + FMargin; break;
    case dpLeft: left = L - w - FMargin; break;
    case dpRight: left = L + W + FMargin; break;
    case dpTop: top = T - h - FMargin; break;
    }
    // SetBounds leads to BoundsChange, which would otherwise move the control in turn.
    FAdjusting = true;
    TScopeExit restoreAdjusting([&] { FAdjusting = false; });
    SetBounds(left, top, w, h);
}

// The inverse of PlaceButton: a button at 111, 20 puts a 100 wide control back at 111 - 100 - 1 =
// 10. With FAdjustDockedSize the control takes the button's height or width.
void TZEVDockButton::PlaceControl() {
    if (FAdjusting || FControl == nullptr || FControl->Align() != alNone) return;
    const TRect b = BoundsRect();
    int w = FControl->Width(), h = FControl->Height();
    const bool across = FPosition == dpLeft || FPosition == dpRight;
    if (FAdjustDockedSize) {
        if (across) h = b.Height();
        else w = b.Width();
    }
    int left = b.Left, top = b.Top;
    switch (FPosition) {
    case dpBottom: top = b.Top - h - FMargin; break;
    case dpLeft: left = b.Right + FMargin; break;
    case dpRight: left = b.Left - w - FMargin; break;
    case dpTop: top = b.Bottom + FMargin; break;
    }
    FAdjusting = true;
    TScopeExit restoreAdjusting([&] { FAdjusting = false; });
    FControl->SetBounds(left, top, w, h);
}

void TZEVDockButton::BoundsChange(TZEVBoundsChangeStates) {
    if (FReflectOwnChanges && DockedToControl()) PlaceControl();
}
