// Mouse and keyboard input of controls: the mouse events with click and double-click
// synthesis, capture, the wheel, the key events with a form's key preview, dialog keys
// and accelerators, and the application-level routing that feeds them.
#include "platform/ui/Application.h"
#include "platform/ui/ControlActions.h"
#include "platform/ui/ControlDrag.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/KeyPresses.h"
#include "platform/ui/Screen.h"
#include "platform/win/Input.h"

namespace {
// The windowless control its parent's window captured the mouse for; null when a window captured
// it for itself. It can outlast the capture, so readers also check which window holds the mouse.
TControl* gCaptureControl = nullptr;
TControl* gMouseControl = nullptr;  // the control under the mouse, for enter and leave
}  // namespace

// ---- capture --------------------------------------------------------------------------------

TControl* GetCaptureControl() {
    TControl* c = FindControl(GetCapture());
    // The system reports the parent's window, so the answer is narrowed to the windowless child.
    // Comparing the parent keeps an old gCaptureControl from being returned once another window
    // has the mouse.
    if (c != nullptr && gCaptureControl != nullptr && gCaptureControl->Parent() == c) return gCaptureControl;
    return c;
}

void SetCaptureControl(TControl* Control) {
    ReleaseCapture();
    gCaptureControl = nullptr;
    if (Control == nullptr) return;
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        SetCapture(w->Handle());
        return;
    }
    if (Control->Parent() == nullptr) return;
    gCaptureControl = Control;
    SetCapture(Control->Parent()->Handle());
}

// Climbs from the window at the point to the nearest one that belongs to a control, so a foreign
// window nested in a control counts as that control. Reaching the desktop gives null.
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
    HWND h = WindowFromPoint(ScreenPos);
    TWinControl* w = nullptr;
    for (; h != nullptr && h != GetDesktopWindow(); h = GetAncestor(h, GA_PARENT))
        if ((w = FindControl(h)) != nullptr) break;
    if (w == nullptr) return nullptr;
    TControl* c = w->ControlAtPos(w->ScreenToClient(ScreenPos), AllowDisabled);
    return c != nullptr ? c : w;
}

// Forgets the raw pointers to a control that is going away, in the drag, the capture, the mouse
// tracking and the hints. Without it the next mouse move could send CM_MOUSELEAVE to a destroyed
// object.
void ControlDestroyed(TControl* Control) {
    TDragSession::ControlGone(Control);
    if (gCaptureControl == Control) gCaptureControl = nullptr;
    if (gMouseControl == Control) gMouseControl = nullptr;
    HintControlDestroyed(Control);
    // A form shown inside another form is not its own parent form, so the screen does
    // not forget it as a form: it forgets it here, as any control going away.
    if (Screen->ActiveControl() != nullptr && Screen->ActiveControl() == Control) Screen->SetActiveControl(nullptr);
}

TPopupMenuHandler& PopupMenuHandler() {
    static TPopupMenuHandler handler;
    return handler;
}

// ---- mouse ----------------------------------------------------------------------------------

void TControl::Click() {
    // The control's own OnClick comes first; without one the click runs the action.
    if (OnClick) OnClick(this);
    else if (FActionLink != nullptr) FActionLink->Execute(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // The direction handlers run only when OnMouseWheel left the turn unhandled, and they get no
    // amount: a delta of 240 calls DoMouseWheelUp once. A delta of 0 calls neither.
    if (!handled) {
        if (WheelDelta < 0)
            handled = DoMouseWheelDown(Shift, MousePos);
        else if (WheelDelta > 0)
            handled = DoMouseWheelUp(Shift, MousePos);
    }
    return handled;
}
bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}
bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::MouseMessage(TMessage& Message) {
    const TPoint p = LParamToPoint(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    // The switch works on this copy; the drag session and DefaultHandler see the original number.
    // Each double-click number is two above its press, as 0x203 and 0x201 for the left button,
    // hence the subtraction.
    UINT msg = Message.Msg;
    const bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    // Without double clicks a second press is just a press.
    if (dbl && !FControlStyle.contains(csDoubleClicks)) msg -= 2;
    // A message the drag takes gets neither default handling nor events. Otherwise default
    // handling runs first, so the event handlers see the control as it left it.
    if (TDragSession::MouseMessage(this, Message)) return;
    DefaultHandler(Message);
    switch (msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, p.X, p.Y);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Holding the mouse brings the release here even when it happens outside the control.
        // csClicked then marks that the press was seen, which the release needs to make a click.
        if (FControlStyle.contains(csCaptureMouse)) SetMouseCapture(true);
        if (FControlStyle.contains(csClickEvents)) FControlState.include(csClicked);
        FControlState.include(csLButtonDown);
        if (msg == WM_LBUTTONDBLCLK) {
            DblClick();
            shift.include(ssDouble);
        }
        MouseDown(mbLeft, shift, p.X, p.Y);
        return;
    case WM_LBUTTONUP:
        if (FControlStyle.contains(csCaptureMouse)) SetMouseCapture(false);
        FControlState.exclude(csLButtonDown);
        // The mark is cleared before Click, so messages handled while OnClick runs cannot click
        // again on the same press. With a client width of 75, a release at x = 80 gives no Click,
        // yet MouseUp still runs.
        if (FControlState.contains(csClicked)) {
            FControlState.exclude(csClicked);
            if (PtInRect(ClientRect(), p)) Click();
        }
        MouseUp(mbLeft, shift, p.X, p.Y);
        return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (msg == WM_RBUTTONDBLCLK) shift.include(ssDouble);
        MouseDown(mbRight, shift, p.X, p.Y);
        return;
    case WM_RBUTTONUP: {
        MouseUp(mbRight, shift, p.X, p.Y);
        // The release of the right button asks for the context menu.
        TPoint s = ClientToScreen(p);
        HWND w = GetDeviceWindow(nullptr);
        Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), PointToLParam(s));
        return;
    }
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        if (msg == WM_MBUTTONDBLCLK) shift.include(ssDouble);
        MouseDown(mbMiddle, shift, p.X, p.Y);
        return;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, shift, p.X, p.Y);
        return;
    default:
        return;
    }
}

bool TWinControl::ForwardMouseToChild(TMessage& Message) {
    const TPoint p = LParamToPoint(Message.LParam);
    TControl* c = nullptr;
    // While this window holds the mouse, the pointer's place does not matter: the message goes to
    // the windowless control that captured it, or stays with the window.
    if (FHandle != nullptr && GetCapture() == FHandle) {
        if (gCaptureControl != nullptr && gCaptureControl->Parent() == this) c = gCaptureControl;
    } else {
        c = ControlAtPos(p, false);
    }
    if (c == nullptr) return false;
    // The child counts from its own corner: the point (50, 30) becomes (10, 10) for a child at
    // Left 40, Top 20.
    TPoint q{p.X - c->Left(), p.Y - c->Top()};
    Message.Result = c->Perform(Message.Msg, Message.WParam, PointToLParam(q));
    return true;
}

void TWinControl::MouseWheelHandler(TMessage& Message) {
    const TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    // The turn is the signed high word, so 0xFF88 adds -120. The accumulator is emptied before the
    // handlers run, so a wheel message handled inside them starts from zero.
    FWheelAccumulator += static_cast<SHORT>(HIWORD(Message.WParam));
    const int delta = FWheelAccumulator;
    FWheelAccumulator = 0;
    if (DoMouseWheel(shift, delta, LParamToPoint(Message.LParam))) {
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

// ---- keys --------------------------------------------------------------------------------------

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// A form with KeyPreview sees the key first. Handlers may replace the key, and the new value is
// stored in Message.WParam for whoever comes next; setting it to 0 consumes the key, which the
// true return reports.
bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyDown(Message))
        return true;
    if (FControlStyle.contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

// A release acts only where its press was: one the window had no press of goes on to the
// default handling alone, the form's preview too left out.
bool TWinControl::DoKeyUp(TMessage& Message) {
    if (IsReleaseWithoutPress(Message)) return false;
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyUp(Message))
        return true;
    if (FControlStyle.contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->KeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyPress(Message))
        return true;
    if (FControlStyle.contains(csNoStdEvents)) return false;
    // Only the low byte is offered as a character. It is written back through unsigned char
    // because a signed 0xE9 would widen with its high bits set and spoil the high word; a key set
    // to 0 turns 0x00E900E9 into 0x00E90000.
    char key = static_cast<char>(Message.WParam & 0xFF);
    KeyPress(key);
    // The high word (a wide character kept aside by a Unicode window) stays.
    Message.WParam = (Message.WParam & ~WPARAM{0xFFFF}) | static_cast<unsigned char>(key);
    return key == 0;
}

// Offers navigation keys to the form unless the control claims them, by a nonzero answer to
// CM_WANTSPECIALKEY or by the mask's bit in its WM_GETDLGCODE answer: with DLGC_WANTTAB, Tab stays
// with the control. Result ends at 1 only when the form took CM_DIALOGKEY.
void TWinControl::DialogKeyDown(TMessage& Message) {
    Message.Result = 1;
    const Word key = static_cast<Word>(Message.WParam);
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, key, Message.LParam) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        TCustomForm* form = GetParentForm();
        if (form != nullptr && form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0) return;
    }
    Message.Result = 0;
}

void TWinControl::DialogChar(TMessage& Message) {
    Message.Result = 1;
    TCustomForm* form = GetParentForm();
    if (form != nullptr) {
        // CN_SYSCHAR goes to the form even from a control that wants characters, so an edit
        // answering DLGC_WANTCHARS keeps a typed s while Alt+S can still reach an accelerator.
        const bool wantsChars = (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) != 0;
        if ((Message.Msg == CN_SYSCHAR || !wantsChars) &&
            form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
            return;
    }
    Message.Result = 0;
}

// ---- application-level routing ------------------------------------------------------------------

namespace {
void TrackMouseControl() {
    TPoint pos;
    GetCursorPos(&pos);
    TControl* now = FindDragTarget(pos, false);
    if (now == gMouseControl) return;
    TControl* old = gMouseControl;
    // The new value is stored before either message is sent, so if a leave handler destroys the
    // entered control, ControlDestroyed clears it. The test below then skips the enter message for
    // a control no longer current.
    gMouseControl = now;
    if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, 0);
    if (now != nullptr && gMouseControl == now) now->Perform(CM_MOUSEENTER, 0, 0);
}

// True means the message is finished here. Escape is offered to a running drag before the control
// it was sent to, so it cancels the drag and not also a dialog.
bool FrameworkPreTranslate(MSG& Msg) {
    if (HandleFormRelease(Msg)) return true;
    if (TDragSession::KeyMessage(Msg)) return true;
    if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) {
        CancelHintWindow();
        TWinControl* c = FindControl(Msg.hwnd);
        // The control is asked under CN_BASE plus the message number before normal handling; a
        // nonzero result, such as the 1 DialogKeyDown leaves, stops the message.
        if (c != nullptr && c->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0) return true;
        return false;
    }
    switch (Msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        TrackMouseControl();
        HintMouseMessage(gMouseControl, Msg);
        break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_MOUSEWHEEL:
        CancelHintWindow();
        break;
    default:
        break;
    }
    return false;
}
}  // namespace

// Fills only hooks that are still empty, so a handler set earlier stays and a second call changes
// nothing. Application must already exist.
void InstallFrameworkHooks() {
    TApplication* app = Application;
    if (!app->PreTranslateMessage) app->PreTranslateMessage = FrameworkPreTranslate;
    if (!app->CancelHintHandler) app->CancelHintHandler = CancelHintWindow;
}
