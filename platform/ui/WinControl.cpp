// TWinControl: the window of a control (parameters, creation, destruction), its
// children, and the routing of window messages to the control's methods.
#include "platform/ui/Application.h"
#include "platform/ui/ControlActions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ControlCursors.h"
#include "platform/ui/ControlDrag.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/KeyPresses.h"
#include "platform/win/ScrollBars.h"

namespace {
// Window property that leads from an HWND back to its control: set in Attach, read in FromHandle,
// removed by MainWndProc on WM_NCDESTROY.
constexpr const char* ControlProp = "FrameworkControl";

// The control whose window CreateWindowEx is making: its first messages find it here.
TWinControl* gCreationControl = nullptr;

LRESULT InitWndProc(HWND h, UINT m, WPARAM w, LPARAM l);
}  // namespace

// Bridges the window procedure to the control it belongs to.
struct TWinControlAccess {
    // FHandle is set before the procedure is swapped, because messages arriving through
    // FObjectInstance end in MainWndProc and DefaultHandler, and the latter does nothing while
    // FHandle is null.
    static void Attach(TWinControl* c, HWND h) {
        c->FHandle = h;
        SetProp(h, ControlProp, reinterpret_cast<HANDLE>(c));
        SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(c->FObjectInstance));
    }
    static WNDPROC Instance(TWinControl* c) { return c->FObjectInstance; }
};

namespace {
// Class procedure of the classes registered here. It sees a new window's first message, ties the
// window to the control being created and replaces itself with that control's own procedure. The
// message in hand must be passed on explicitly, since the swap affects later messages only.
LRESULT InitWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    TWinControl* c = gCreationControl;
    if (c == nullptr) return DefWindowProc(h, m, w, l);
    // Cleared before anything else runs, so that a window created while this message is handled is
    // not taken for the same control.
    gCreationControl = nullptr;
    TWinControlAccess::Attach(c, h);
    return CallWindowProc(TWinControlAccess::Instance(c), h, m, w, l);
}

// Registers the class on first use. A class that already exists is left as it is, with its own
// window procedure; CreateWindowHandle then attaches the control once the window is made.
void EnsureClass(const TCreateParams& p) {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, p.WinClassName.c_str(), &existing)) return;
    WNDCLASS wc = p.WindowClass;
    wc.lpfnWndProc = MakeWndProc(&InitWndProc);
    wc.lpszClassName = p.WinClassName.c_str();
    RegisterClass(&wc);
}
}  // namespace

// Gives null for a null or dead handle, and also for a live window that carries no control
// property.
TWinControl* TWinControl::FromHandle(HWND Window) {
    if (Window == nullptr || !IsWindow(Window)) return nullptr;
    return reinterpret_cast<TWinControl*>(GetProp(Window, ControlProp));
}

TWinControl* FindControl(HWND Handle) { return TWinControl::FromHandle(Handle); }

// Makes no window; that waits for HandleNeeded. The object instance captures this, so it has to
// outlive the window that calls it, which is why the destructor frees it after
// DestroyWindowHandle.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FIsWinControl = true;
    InstallPaintBridge();
    InstallFrameworkHooks();
    FObjectInstance = MakeObjectInstance([this](TMessage& M) { MainWndProc(M); });
    FDefWndProc = DefWindowProcInstance();
}

// The order matters: the parent lets go of the control first, then the window is destroyed while
// FObjectInstance can still receive its last messages, and after that the children are unlinked.
// The children are not deleted here; they are left with a null FParent.
TWinControl::~TWinControl() {
    Destroying();
    if (FParent != nullptr) FParent->RemoveControl(this);
    if (FHandle != nullptr) DestroyWindowHandle();
    for (TControl* c : std::vector<TControl*>(FControls)) c->FParent = nullptr;
    for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->FParent = nullptr;
    FControls.clear();
    FWinControls.clear();
    FTabList.clear();
    FreeObjectInstance(FObjectInstance);
    FObjectInstance = nullptr;
    FIsWinControl = false;
}

// ---- children ------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
    // One index runs over both lists, controls without a window first. With two entries in
    // FControls, index 1 is FControls[1] and index 3 is FWinControls[1].
    const int n = static_cast<int>(FControls.size());
    if (Index < 0 || Index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return Index < n ? FControls[static_cast<size_t>(Index)] : FWinControls[static_cast<size_t>(Index - n)];
}

// Changes the lists and FParent, and sends nothing; InsertControl does the notifying. New children
// go to the back of their list, which is the top of the z-order, and windowed ones also to the end
// of the tab order.
void TWinControl::Insert(TControl* AControl) {
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(w);
        FTabList.push_back(w);
    } else {
        FControls.push_back(AControl);
    }
    AControl->FParent = this;
}

void TWinControl::Remove(TControl* AControl) {
    // By address, not by type: a control leaving from its destructor no longer has its full type.
    auto same = [AControl](TControl* c) { return c == AControl; };
    FTabList.erase(std::remove_if(FTabList.begin(), FTabList.end(), same), FTabList.end());
    FWinControls.erase(std::remove_if(FWinControls.begin(), FWinControls.end(), same), FWinControls.end());
    FControls.erase(std::remove_if(FControls.begin(), FControls.end(), same), FControls.end());
    AControl->FParent = nullptr;
}

// Links the child first, then lets it take over the parent's properties, gives it a window if this
// control has one, and realigns. Null, or a control that is already a child, is ignored.
void TWinControl::InsertControl(TControl* AControl) {
    if (AControl == nullptr || AControl->FParent == this) return;
    Insert(AControl);
    // A control still loading skips these, so that values being read are not overwritten by the
    // parent's; its Loaded catches up on the 3D setting.
    if (!AControl->IsLoading()) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        // Without a window here the child gets none yet: CreateChildHandles makes it when this
        // control's window is created.
        if (FHandle != nullptr) {
            if (w->FHandle != nullptr)
                ::SetParent(w->FHandle, FHandle);
            else
                w->HandleNeeded();
        }
    } else {
        AControl->InvalidateControl(AControl->Visible(), false);
    }
    AControl->UpdateAnchorRules();
    Realign();
    // LParam 1 reports an insertion, sent once the child is linked; RemoveControl sends 0 while
    // the child is still linked.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

// The notice, the loss of focus and the end of the child's window all come before Remove, because
// they need the parent chain intact. A control that is not a child of this one is ignored.
void TWinControl::RemoveControl(TControl* AControl) {
    if (AControl == nullptr || AControl->FParent != this) return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (TCustomForm* f = GetParentForm()) f->DefocusControl(AControl, true);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        // While this control is being destroyed the child's window is left alone, since destroying
        // a window takes its child windows with it.
        if (w->FHandle != nullptr && !IsDestroying()) w->DestroyHandle();
    } else {
        AControl->InvalidateControl(AControl->Visible(), false);
    }
    Remove(AControl);
    Realign();
}

// Climbs the parent chain from Control, so a control counts as containing itself, and null gives
// false.
bool TWinControl::ContainsControl(TControl* Control) const {
    for (TControl* c = Control; c != nullptr; c = c->FParent)
        if (c == this) return true;
    return false;
}

// Pos is in this control's client coordinates. Both lists are searched from the back, where the
// topmost control is, and windowed children come before the others because their windows lie over
// what the parent paints.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
    auto hit = [&](TControl* c) {
        if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) return false;
        if (!PtInRect(c->BoundsRect(), Pos)) return false;
        // CM_HITTEST takes the point relative to the child: Pos (30, 20) over a child at (25, 10)
        // is sent as (5, 10). A zero answer lets the search go on to the control beneath.
        TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
        return c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0;
    };
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

// Every control gets the one message record, so that a control may change what the
// controls after it see (a grid empties the character of CM_DIALOGCHAR).
void TWinControl::Broadcast(TMessage& Message) {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Reset for each control, so that a nonzero Result afterwards means this one handled the
        // message, and the round ends there.
        Message.Result = 0;
        if (c->WindowProc)
            c->WindowProc(Message);
        else
            Message.Result = c->Perform(Message.Msg, Message.WParam, Message.LParam);
        if (Message.Result != 0) return;
    }
}

// Unlike Broadcast, this ignores the results, so no child can keep the message from the next.
void TWinControl::NotifyControls(UINT Msg) {
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(Msg, 0, 0);
}

// ---- the window ----------------------------------------------------------------------------

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    // Keeps a container from painting over the windows of its children.
    if (FControlStyle.contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Reads the parent's FHandle and does not force its creation, since ClientRect calls
    // CreateParams merely to learn the styles. CreateWnd makes sure of the parent's window
    // beforehand.
    Params.WndParent = FParent != nullptr ? FParent->FHandle : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                            Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, nullptr,
                            Params.Param);
    // A class with its own procedure never went through InitWndProc, so the control is attached
    // here, after the window's creation messages have passed.
    if (h != nullptr && FHandle == nullptr) TWinControlAccess::Attach(this, h);
}

// Can return without a window and without an exception, when a child style has no parent window to
// go with it. Callers must test FHandle afterwards.
void TWinControl::CreateWnd() {
    if (FParent != nullptr) FParent->HandleNeeded();
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && params.WndParent == nullptr) return;  // no parent window yet
    const bool show = (params.Style & WS_VISIBLE) != 0;
    // The window is created hidden and shown after it is attached, so that its showing messages
    // reach the control.
    params.Style &= ~WS_VISIBLE;
    EnsureClass(params);
    gCreationControl = this;
    CreateWindowHandle(params);
    // InitWndProc has normally cleared this already; it is still set when the class has another
    // procedure or creation failed, and must not be picked up by the next window.
    gCreationControl = nullptr;
    if (FHandle == nullptr) throw EOSError("Error creating window " + params.WinClassName);
    if (show) ShowWindow(FHandle, SW_SHOWNA);
}

// The children's windows are made while this one is still hidden, then the window is shown, and
// the alignment comes last, when the windows it may move exist.
void TWinControl::CreateHandle() {
    if (FHandle != nullptr) return;
    CreateWnd();
    if (FHandle == nullptr) return;
    UpdateBounds();
    CreateChildHandles();
    // A child window shows when its control is visible.
    if (FParent != nullptr && FVisible) ShowWindow(FHandle, SW_SHOWNA);
    Realign();
}

void TWinControl::CreateChildHandles() {
    // Works on a copy, because creating a window runs control code that may change the list.
    for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
        if (c->FHandle == nullptr) c->CreateHandle();
}

void TWinControl::HandleNeeded() {
    if (FHandle != nullptr) return;
    if (FParent != nullptr) FParent->HandleNeeded();
    // Creating the parent's window also creates those of its children through CreateChildHandles,
    // so this one may exist by now; without the second test it would be made twice.
    if (FHandle == nullptr) CreateHandle();
}

// Asking for the handle creates the window, and the parents' windows too. The result can still be
// null when there is no parent window, so code that merely wants to know whether a window exists
// reads FHandle.
HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::DestroyWindowHandle() {
    FControlState.include(csDestroyingHandle);
    // Kept in a local, because WM_NCDESTROY makes MainWndProc clear FHandle while DestroyWindow is
    // still running.
    HWND h = FHandle;
    if (h != nullptr && IsWindow(h)) DestroyWindow(h);
    FHandle = nullptr;
    FControlState.exclude(csDestroyingHandle);
}

void TWinControl::DestroyWnd() { DestroyWindowHandle(); }

// The children go first, each through its own DestroyHandle, instead of being swept away when the
// parent's window is destroyed.
void TWinControl::DestroyHandle() {
    if (FHandle == nullptr) return;
    for (TWinControl* c : FWinControls) c->DestroyHandle();
    DestroyWnd();
}

// Applies changes that take effect at creation only, by destroying the window and building it and
// its children again from CreateParams. Without a window there is nothing to do, as the next
// creation reads the current values.
void TWinControl::RecreateWnd() {
    if (FHandle == nullptr) return;
    // Asked before the window goes, since the focus goes with it.
    const bool hadFocus = Focused();
    DestroyHandle();
    HandleNeeded();
    if (hadFocus && CanFocus()) SetFocus();
}

// Hosts the control in a window that need not belong to a control. It has no effect while FParent
// is set. An existing window is moved to the new host, and a null Value destroys it.
void TWinControl::SetParentWindow(HWND Value) {
    if (FParent != nullptr || Value == FParentWindow) return;
    if (FHandle != nullptr && Value != nullptr) ::SetParent(FHandle, Value);
    else if (FHandle != nullptr) DestroyHandle();
    // Must be stored before HandleNeeded, because CreateParams takes WndParent from it.
    FParentWindow = Value;
    if (Value != nullptr) HandleNeeded();
}

// Follows FVisible up the parents and asks Windows at the top of the chain, so a visible control
// in a hidden panel is not showing.
bool TWinControl::Showing() const {
    if (!FVisible) return false;
    if (FParent != nullptr) return FParent->Showing();
    if (FParentWindow != nullptr) return IsWindowVisible(FParentWindow) != FALSE;
    return FHandle != nullptr && IsWindowVisible(FHandle);
}

void TWinControl::UpdateShowing() {
    if (FHandle == nullptr) {
        // CreateHandle shows the new window itself, hence the return below.
        if (FVisible && FParent != nullptr && FParent->FHandle != nullptr) HandleNeeded();
        return;
    }
    ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
}

TRect TWinControl::ClientRect() {
    if (FHandle != nullptr) {
        TRect r;
        GetClientRect(FHandle, &r);
        return r;
    }
    // Without a window yet: the size less the frame its styles will give it.
    TCreateParams p;
    CreateParams(p);
    TRect frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, p.Style, FALSE, p.ExStyle, (p.Style & WS_CHILD) ? FALSE : TRUE);
    // The empty rectangle has grown into the frame alone. If it became (-2, -2, 2, 2), a control
    // 200 wide has a client width of 196; a control smaller than its frame gives 0.
    return {0, 0, std::max(0, FWidth - frame.Width()), std::max(0, FHeight - frame.Height())};
}

// A windowed control draws on its own window, so the offset is zero.
HWND TWinControl::GetDeviceWindow(TPoint* Offset) {
    if (Offset != nullptr) *Offset = {0, 0};
    return Handle();
}

// Reorders the parent's list together with the windows, since ControlAtPos relies on the back of
// the list being the top. FTabList is not touched, so the tab order stays.
void TWinControl::SetZOrder(bool TopMost) {
    if (FParent == nullptr) return;
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    if (FHandle != nullptr)
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FParent->Realign();
}

void TWinControl::SetCtl3D(bool Value) {
    // An equal Value still goes on while the setting follows the parent, because assigning it also
    // cuts that link.
    if (Value == FCtl3D && !FParentCtl3D) return;
    FCtl3D = Value;
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (Value == FParentCtl3D) return;
    FParentCtl3D = Value;
    // Turning the link on fetches the parent's value at once; turning it off keeps the present
    // one.
    if (Value && FParent != nullptr) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    if (FParent != nullptr && FParentCtl3D) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    Realign();
}

// ---- messages ---------------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& Message) {
    const TKeyPressScope keys(FHandle, Message);
    try {
        if (WindowProc)
            WindowProc(Message);
        else
            WndProc(Message);
    } catch (...) {
        Application->HandleException(this);
    }
    // The last message a window gets. The handle is dropped after the message is handled, so
    // DefaultHandler could still use it, and this also covers a window destroyed along with its
    // parent.
    if (Message.Msg == WM_NCDESTROY && FHandle != nullptr) {
        RemoveProp(FHandle, ControlProp);
        FHandle = nullptr;
    }
}

// The end of the line for messages the control leaves alone: scroll bar handling first, then the
// messages the default procedure is known to ignore, and finally that procedure itself.
void TWinControl::DefaultHandler(TMessage& Message) {
    if (FHandle == nullptr) return;
    if (HandleScrollBarMessage(FHandle, Message)) return;
    if (DefWindowProcIgnores(FDefWndProc, Message.Msg)) {
        Message.Result = 0;
        return;
    }
    Message.Result = CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

TControlActionLinkClass TWinControl::GetActionLinkClass() const {
    return [](TControl* Client) -> TControlActionLink* {
        return new TWinControlActionLink(static_cast<TWinControl*>(Client));
    };
}

// A child window's notification goes back to the child's own control as the matching
// CN_ message, so that a control handles what its window reports about itself.
static bool ReflectToChild(TMessage& Message) {
    HWND child = nullptr;
    // LParam is zero for a command from a menu, so such a command is not reflected.
    if (Message.Msg == WM_COMMAND) child = reinterpret_cast<HWND>(Message.LParam);
    else if (Message.Msg == WM_NOTIFY && Message.LParam != 0) child = reinterpret_cast<NMHDR*>(Message.LParam)->hwndFrom;
    else if (Message.Msg == WM_DRAWITEM && Message.LParam != 0)
        child = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hwndItem;
    TWinControl* control = child != nullptr ? FindControl(child) : nullptr;
    if (control == nullptr) return false;
    // The CN_ number is the original plus CN_BASE. The caller treats the message as handled even
    // if the child answers 0, so it does not reach the parent's own handling.
    Message.Result = control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}

// Cases that return have finished with the message; those that break go on to TControl::WndProc.
void TWinControl::WndProc(TMessage& Message) {
    // While a scroll bar's thumb is dragged, the mouse belongs to the bar.
    if ((Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONUP) && IsTrackingScrollBar(FHandle) &&
        HandleScrollBarMessage(FHandle, Message))
        return;
    switch (Message.Msg) {
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm();
        // When the form refuses the focus change, the default handling is skipped as well.
        if (form != nullptr && !form->SetFocusedControl(this)) return;
        DefaultHandler(Message);
        return;
    }
    case WM_KILLFOCUS:
        // While csFocusing is set, the loss of focus is not passed on.
        if (FControlState.contains(csFocusing)) return;
        DefaultHandler(Message);
        return;
    case WM_NCHITTEST:
        DefaultHandler(Message);
        // A window transparent to the mouse still has to catch it where a child control lies, or
        // that control would get no mouse messages.
        if (Message.Result == HTTRANSPARENT) {
            TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
            if (ControlAtPos(p, false) != nullptr) Message.Result = HTCLIENT;
        }
        return;
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        if (ForwardMouseToChild(Message)) return;
        break;
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        // A true result means the key was used up, so the default procedure must not see it.
        if (!DoKeyDown(Message)) DefaultHandler(Message);
        return;
    case WM_KEYUP: case WM_SYSKEYUP:
        if (!DoKeyUp(Message)) DefaultHandler(Message);
        return;
    case WM_CHAR:
        if (!DoKeyPress(Message)) DefaultHandler(Message);
        return;
    case CN_KEYDOWN: case CN_SYSKEYDOWN:
        DialogKeyDown(Message);
        return;
    case CN_CHAR: case CN_SYSCHAR:
        DialogChar(Message);
        return;
    case WM_PAINT:
        PaintHandler(Message);
        return;
    case WM_ERASEBKGND:
        EraseBackground(Message);
        return;
    case WM_WINDOWPOSCHANGED:
        // The bounds first: WM_MOVE and WM_SIZE, sent by the default handling, find them
        // up to date (as a hook on the window procedure expects).
        UpdateBounds();
        DefaultHandler(Message);
        return;
    case WM_SIZE:
        DefaultHandler(Message);
        // The bounds are brought up to date before the children are aligned to them. Resize is
        // held back while loading.
        UpdateBounds();
        Realign();
        if (!IsLoading()) Resize();
        return;
    case WM_MOUSEWHEEL:
        MouseWheelHandler(Message);
        return;
    case WM_CAPTURECHANGED:
        TDragSession::CaptureChanged(this);
        break;
    case WM_SETCURSOR:
        if (SetCursorFor(this, Message)) return;
        DefaultHandler(Message);
        return;
    case WM_GETDLGCODE:
        DefaultHandler(Message);
        return;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
        if (ReflectToChild(Message)) return;
        break;
    case WM_NEXTDLGCTL:
        NextDialogControl(Message);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    // Changes of colour, font, hint, reading direction and 3D look travel down like this: the
    // children get the matching CM_PARENT message, and a windowed child whose own value changes
    // passes it on in turn.
    case CM_COLORCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        return;
    case CM_SHOWHINTCHANGED:
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        return;
    case CM_BIDIMODECHANGED:
        Invalidate();
        NotifyControls(CM_PARENTBIDIMODECHANGED);
        return;
    case CM_CTL3DCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCTL3DCHANGED);
        return;
    case CM_PARENTCTL3DCHANGED:
        if (FParentCtl3D && FParent != nullptr) {
            FCtl3D = FParent->FCtl3D;
            Perform(CM_CTL3DCHANGED, 0, 0);
            // Restores the link, because a handler of CM_CTL3DCHANGED that assigns the property
            // through SetCtl3D would have cleared it.
            FParentCtl3D = true;
        }
        return;
    case CM_ENABLEDCHANGED:
        if (!FEnabled) {
            // The focus moves away before the window is disabled or, below, hidden. A form is not
            // asked to take the focus from itself.
            if (TCustomForm* f = GetParentForm(); f != nullptr && f != this) f->DefocusControl(this, false);
        }
        if (FHandle != nullptr) EnableWindow(FHandle, FEnabled ? TRUE : FALSE);
        // The control and its children look disabled with it: they repaint. Out of sight
        // there is nothing to repaint (a window that shows is painted whole), and a form
        // switched off and on again while hidden costs its own controls only.
        if (Showing()) {
            Invalidate();
            NotifyControls(CM_ENABLEDCHANGED);
        }
        return;
    case CM_VISIBLECHANGED:
        if (!FVisible) {
            if (TCustomForm* f = GetParentForm(); f != nullptr && f != this) f->DefocusControl(this, false);
        }
        UpdateShowing();
        return;
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
        // A container does nothing with the key itself. Windowed children pass it on to theirs,
        // and the first nonzero Result comes back up and stops the search.
        Broadcast(Message);
        return;
    case CM_FOCUSCHANGED:
        Broadcast(Message);  // down to the controls inside panels and groups
        return;
    case CM_RECREATEWND:
        RecreateWnd();
        return;
    default:
        break;
    }
    TControl::WndProc(Message);
}
