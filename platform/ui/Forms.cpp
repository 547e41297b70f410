// Forms: window parameters from the border style and icons, showing and hiding,
// activation and the focus inside a form, modal showing, closing.
#include "platform/ui/Forms.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuBar.h"
#include "platform/win/Input.h"
#include "platform/win/ModalWindows.h"
#include "platform/ui/Screen.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/SystemMenu.h"

namespace {
// A thread message that frees a released form outside any of its own message handlers.
constexpr UINT ReleaseFormMessage = WM_APP + 0x3F01;

std::set<TCustomForm*>& PendingReleases() {
    static std::set<TCustomForm*> forms;
    return forms;
}

int gFocusCount = 0;

// The forms whose modal loops run, the innermost last.
std::vector<TCustomForm*>& ModalForms() {
    static std::vector<TCustomForm*> forms;
    return forms;
}

// The forms whose close handlers run, the innermost last.
std::vector<TCustomForm*>& ClosingForms() {
    static std::vector<TCustomForm*> forms;
    return forms;
}

// The window of the innermost modal form up other than Except's; null when none.
HWND InnermostModalWindow(const TCustomForm* Except) {
    const auto& forms = ModalForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it != Except && (*it)->HandleAllocated() && IsWindowVisible((*it)->Handle())) return (*it)->Handle();
    return nullptr;
}

// Whether a window is Above or is shown above it (owned by it, or by a window it owns).
bool IsOrIsOwnedBy(HWND Window, HWND Above) {
    for (int depth = 0; Window != nullptr && depth < 32; ++depth, Window = GetWindow(Window, GW_OWNER))
        if (Window == Above) return true;
    return false;
}
}  // namespace

// Frees the forms released so far; called with each message the application takes.
bool HandleFormRelease(const MSG& Msg) {
    if (Msg.hwnd != nullptr || Msg.message != ReleaseFormMessage) return false;
    auto* form = reinterpret_cast<TCustomForm*>(Msg.lParam);
    if (PendingReleases().erase(form) != 0) delete form;
    return true;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    FIsForm = true;
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FVisible = false;
    FColor = clBtnFace;
    FParentColor = false;
    FParentFont = false;
    FParentShowHint = false;
    FCtl3D = true;
    FParentCtl3D = false;
    FWidth = 320;
    FHeight = 240;
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    if (FMenuBar != nullptr) FMenuBar->FormGone();
    FMenuBar = nullptr;
    DoDestroy();
    PendingReleases().erase(this);
    Screen->RemoveForm(this);
    delete FCanvas;
    FCanvas = nullptr;
    FIsForm = false;
}

void TCustomForm::AfterConstruction() { DoCreate(); }

void TCustomForm::DoCreate() {
    if (FCreated) return;
    FCreated = true;
    if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            Application->HandleException(this);
        }
    }
}

// ---- window -----------------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    if (FParent != nullptr || FParentWindow != nullptr) return;  // a form placed inside another control
    Params.Style &= ~DWORD{WS_CHILD | WS_GROUP | WS_TABSTOP};
    Params.Style |= WS_CLIPCHILDREN;
    Params.WindowClass.style = CS_DBLCLKS;
    Params.WndParent = StandingOwner();
    switch (FBorderStyle) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: case bsToolWindow: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FBorderStyle != bsNone && FBorderIcons.contains(biSystemMenu)) {
        Params.Style |= WS_SYSMENU;
        if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
            if (FBorderIcons.contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
            if (FBorderIcons.contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
        }
    }
    if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

HWND TCustomForm::StandingOwner() {
    auto* ownerForm = dynamic_cast<TCustomForm*>(Owner());
    return ownerForm != nullptr && ownerForm->HandleAllocated() ? ownerForm->Handle() : Application->Handle();
}

// A form without an owning form is owned, while it is shown, by the window it was
// shown from: the window active before a modal form, the active window (else the main
// form) for another one. So the display keeps it above that window, as an owned window
// stays above its owner.
void TCustomForm::OwnWhileShown(HWND From) {
    if (FHandle == nullptr || FParent != nullptr || FParentWindow != nullptr || FIsControl) return;
    HWND owner = StandingOwner();
    const bool isMain = Application->MainForm() == static_cast<IFormWindow*>(this);
    // The main form belongs to no other window, unless it is shown modally.
    if (owner == Application->Handle() && (!isMain || FFormState.contains(fsModal))) {
        HWND candidate = From != nullptr ? GetAncestor(From, GA_ROOT) : nullptr;
        // A form shown modally while another modal form is up belongs to that form, unless
        // it comes from a window shown above it: a box a modal window shows while no
        // window of the program is active, or while a window that waits for it is, stays
        // above the modal window.
        if (FFormState.contains(fsModal)) {
            const HWND waitedFor = InnermostModalWindow(this);
            if (waitedFor != nullptr && (candidate == nullptr || !IsWindowVisible(candidate) ||
                                         !IsOrIsOwnedBy(candidate, waitedFor)))
                candidate = waitedFor;
        }
        if ((candidate == nullptr || !IsWindowVisible(candidate)) && Application->MainForm() != nullptr && !isMain) {
            auto* main = dynamic_cast<TCustomForm*>(Application->MainForm()->FormComponent());
            if (main != nullptr && main->HandleAllocated()) candidate = main->Handle();
        }
        // Never a window that this one owns itself, nor a hidden one.
        for (HWND up = candidate; up != nullptr; up = GetWindow(up, GW_OWNER))
            if (up == FHandle) {
                candidate = nullptr;
                break;
            }
        if (candidate != nullptr && IsWindowVisible(candidate) && candidate != FHandle) owner = candidate;
    }
    if (GetWindow(FHandle, GW_OWNER) != owner) SetWindowLongPtr(FHandle, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

int TCustomForm::MenuBarHeight() {
    if (FMenuBar == nullptr || FParent != nullptr || FParentWindow != nullptr) return 0;
    if (FHandle != nullptr) {
        TRect window;
        GetWindowRect(FHandle, &window);
        return FMenuBar->HeightInWindow(window.Width(), static_cast<DWORD>(GetWindowLongPtr(FHandle, GWL_STYLE)),
                                        static_cast<DWORD>(GetWindowLongPtr(FHandle, GWL_EXSTYLE)));
    }
    TCreateParams p;
    CreateParams(p);
    return FMenuBar->HeightInWindow(FWidth, p.Style, p.ExStyle);
}

void TCustomForm::SetMenuBar(TMenuBar* Bar) {
    if (Bar == FMenuBar) return;
    const int before = MenuBarHeight();
    FMenuBar = Bar;
    if (ComponentState().contains(csDestroying)) return;
    const int after = MenuBarHeight();
    if (FHandle != nullptr)
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (after != before) SetBounds(FLeft, FTop, FWidth, FHeight + after - before);
}

TRect TCustomForm::ClientRect() {
    TRect r = TScrollingWinControl::ClientRect();
    // Without a window yet the bar is reckoned as the window will have it.
    if (FHandle == nullptr) r.Bottom = std::max(r.Top, r.Bottom - MenuBarHeight());
    return r;
}

void TCustomForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    if (FHandle != nullptr && FFormStyle == fsStayOnTop)
        SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle) return;
    FFormStyle = Value;
    if (FHandle != nullptr)
        SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (Value == FWindowState) return;
    FWindowState = Value;
    if (FHandle != nullptr && FVisible)
        ShowWindow(FHandle, Value == wsMaximized ? SW_SHOWMAXIMIZED : Value == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

// ---- showing ------------------------------------------------------------------------------------

bool TCustomForm::Showing() const {
    if (FParent != nullptr || FParentWindow != nullptr) return TScrollingWinControl::Showing();
    return FVisible && FHandle != nullptr && IsWindowVisible(FHandle);
}

void TCustomForm::SetVisible(bool Value) {
    if (FFormState.contains(fsShowing)) throw EInvalidOperation(SVisibleChanged);
    if (FParent != nullptr || FParentWindow != nullptr) {
        TScrollingWinControl::SetVisible(Value);
        return;
    }
    if (Value == FVisible) return;
    FVisible = Value;
    ShowingChanged();
}

void TCustomForm::PlaceOnScreen() {
    if (FPlaced || FIsControl) return;
    FPlaced = true;
    TRect area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    TRect around = area;
    if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
        TControl* other = nullptr;
        if (FPosition == poOwnerFormCenter) other = dynamic_cast<TCustomForm*>(Owner());
        if (other == nullptr && Application->MainForm() != nullptr)
            other = dynamic_cast<TCustomForm*>(Application->MainForm()->FormComponent());
        if (other != nullptr && other != this) around = other->BoundsRect();
    } else if (FPosition != poScreenCenter && FPosition != poDesktopCenter) {
        return;
    }
    int l = around.Left + (around.Width() - FWidth) / 2;
    int t = around.Top + (around.Height() - FHeight) / 2;
    // The form stays on the work area when it fits there.
    l = std::max(area.Left, std::min(l, area.Right - FWidth));
    t = std::max(area.Top, std::min(t, area.Bottom - FHeight));
    SetBounds(l, t, FWidth, FHeight);
}

void TCustomForm::ShowingChanged() {
    FFormState.include(fsShowing);
    try {
        if (FVisible) {
            DoCreate();
            HandleNeeded();
            PlaceOnScreen();
            DoShow();
            FFormState.exclude(fsShowing);
            OwnWhileShown(FFormState.contains(fsModal) ? FModalFrom : GetActiveWindow());
            int cmd = FWindowState == wsMaximized ? SW_SHOWMAXIMIZED : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                                                                  : SW_SHOWNORMAL;
            ShowWindow(FHandle, cmd);
        } else {
            DoHide();
            FFormState.exclude(fsShowing);
            if (FHandle != nullptr) {
                // Hidden while still owned by the window it was shown from, which so takes
                // the activation back; then it no longer depends on that window.
                ShowWindow(FHandle, SW_HIDE);
                const HWND standing = StandingOwner();
                if (!FIsControl && GetWindow(FHandle, GW_OWNER) != standing)
                    SetWindowLongPtr(FHandle, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(standing));
            }
        }
    } catch (...) {
        FFormState.exclude(fsShowing);
        throw;
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    if (FHandle != nullptr) SetActiveWindow(FHandle);
}

// An error of the show and hide handlers goes to the application's error box, and the
// form is shown or hidden all the same.
void TCustomForm::DoShow() {
    if (!OnShow) return;
    try {
        OnShow(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
void TCustomForm::DoHide() {
    if (!OnHide) return;
    try {
        OnHide(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

// ---- activation and focus -------------------------------------------------------------------------

void TCustomForm::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    if (Value) {
        Screen->SetActiveForm(this);
        if (FActiveControl == nullptr) FActiveControl = FindNextControl(nullptr, true, true, false);
        SetWindowFocus();
        Activate();
    } else {
        Deactivate();
    }
}

void TCustomForm::SetWindowFocus() {
    if (FHandle == nullptr) return;
    HWND target = FActiveControl != nullptr && FActiveControl->CanFocus() ? FActiveControl->Handle() : FHandle;
    ::SetFocus(target);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    if (Control != nullptr &&
        (Control == this || Control->GetParentForm() != this || (!IsLoading() && !Control->CanFocus())))
        throw EInvalidOperation(SCannotFocus);
    FActiveControl = Control;
    if (!IsLoading() && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    const bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive && FHandle != nullptr && Showing()) SetActiveWindow(FHandle);
    // A control that was the active control already while the focus was elsewhere (on
    // the form itself) takes the focus all the same.
    if (FActive && Control != nullptr && Control == FActiveControl && Control->HandleAllocated()) {
        const HWND focus = GetFocus();
        if (focus != Control->Handle() && !IsChild(Control->Handle(), focus)) SetWindowFocus();
    }
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (IsDestroying()) return false;
    if (Control != this) FActiveControl = Control;
    Screen->SetActiveControl(Control);
    if (Control == FFocusedControl) return true;
    const int count = ++gFocusCount;
    // Exit notifications, innermost first, up to the common parent.
    TWinControl* common = FFocusedControl;
    while (common != nullptr && !common->ContainsControl(Control)) {
        TWinControl* parent = common->Parent();
        if (common != this) common->Perform(CM_EXIT, 0, 0);
        if (count != gFocusCount) return false;
        common = parent;
    }
    FFocusedControl = Control;
    // Enter notifications, outermost first, down to the new control.
    TWinControl* reached = common != nullptr ? common : this;
    while (reached != Control) {
        TWinControl* next = Control;
        while (next->Parent() != reached && next->Parent() != nullptr) next = next->Parent();
        reached = next;
        if (reached != this) reached->Perform(CM_ENTER, 0, 0);
        if (count != gFocusCount) return false;
        if (reached->Parent() == nullptr) break;
    }
    TMessage changed{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control), 0};
    Broadcast(changed);
    return true;
}

void TCustomForm::DefocusControl(TControl* Control, bool Removing) {
    TWinControl* w = Control != nullptr ? Control->AsWinControl() : nullptr;
    if (w == nullptr) return;
    if (Removing && FFocusedControl != nullptr && w->ContainsControl(FFocusedControl)) FFocusedControl = w->Parent();
    if (FActiveControl != nullptr && w->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        if (FActive && !IsDestroying() && FHandle != nullptr && GetFocus() != nullptr && IsChild(FHandle, GetFocus()))
            ::SetFocus(FHandle);
    }
}

// ---- modal showing and closing ----------------------------------------------------------------------

int TCustomForm::ShowModal() {
    if (FVisible || !FEnabled || FFormState.contains(fsModal) || FFormStyle == fsMDIChild)
        throw EInvalidOperation(SCannotShowModal);
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    FFormState.include(fsModal);
    HWND activeBefore = GetActiveWindow();
    FModalFrom = activeBefore;
    HideFormsBeingClosed(activeBefore);
    HandleNeeded();
    ModalForms().push_back(this);
    SetWindowModal(FHandle, true);
    // Every other window of the program waits while the modal form is up.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
        if (h != FHandle && IsWindowVisible(h) && IsWindowEnabled(h)) disabled.push_back(h);
        return true;
    });
    for (HWND h : disabled) EnableWindow(h, FALSE);
    auto enableOthers = [&] {
        for (HWND h : std::exchange(disabled, {}))
            if (IsWindow(h)) EnableWindow(h, TRUE);
    };
    auto restore = [&] {
        auto& forms = ModalForms();
        forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
        if (HandleAllocated()) SetWindowModal(FHandle, false);
        enableOthers();
        // Back to the window it was shown from, unless that one still waits for another.
        if (activeBefore != nullptr && IsWindow(activeBefore) && IsWindowVisible(activeBefore) &&
            IsWindowEnabled(activeBefore))
            SetActiveWindow(activeBefore);
        FFormState.exclude(fsModal);
    };
    {
        TScopeExit restoreOnExit([&] { restore(); });
        Show();
        FModalResult = mrNone;
        Application->ModalLoop([this] {
            if (FModalResult != mrNone) CloseModal();
            return FModalResult != mrNone;
        });
        if (FModalResult == mrNone) FModalResult = mrCancel;  // the program is ending
        // The windows that waited are enabled before it hides, so that the activation goes
        // back to the one it belongs to, which takes its focus back.
        enableOthers();
        if (FVisible) Hide();
    }
    return FModalResult;
}

// A form being closed whose close handler shows this form over another window (not one
// shown above the closing form) is taken off the screen first: left there, disabled, it
// would look alive and could cover this one.
void TCustomForm::HideFormsBeingClosed(HWND From) {
    const HWND fromRoot = From != nullptr ? GetAncestor(From, GA_ROOT) : nullptr;
    const std::vector<TCustomForm*> closing = ClosingForms();
    for (TCustomForm* f : closing) {
        if (f == this || !f->FVisible || f->FIsControl || (f->HandleAllocated() && IsOrIsOwnedBy(fromRoot, f->Handle())))
            continue;
        if (std::find(ClosingForms().begin(), ClosingForms().end(), f) == ClosingForms().end()) continue;
        f->FHiddenWhileClosing = true;
        f->SetVisible(false);
    }
}

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    const bool lost = std::exchange(FWindowLost, false);
    if (lost || CloseQuery()) {
        action = caHide;
        DoClose(action);
        if (lost && action == caNone) action = caHide;  // nothing is left to stay open
    }
    switch (action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

// While the close handler runs the form is one being closed: a box or dialog the handler
// shows over another window takes it off the screen first (ShowModal). When the handler
// then keeps it open after all, it comes back.
void TCustomForm::DoClose(TCloseAction& Action) {
    if (!OnClose) return;
    auto& closing = ClosingForms();
    closing.push_back(this);
    auto done = [&] {
        closing.erase(std::remove(closing.begin(), closing.end(), this), closing.end());
        return std::exchange(FHiddenWhileClosing, false);
    };
    try {
        OnClose(this, Action);
    } catch (...) {
        done();
        throw;
    }
    if (done() && (Action == caNone || Action == caMinimize) && !FVisible) SetVisible(true);
}

void TCustomForm::Close() {
    if (FFormState.contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->MainForm() == static_cast<IFormWindow*>(this)) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    default: Release(); break;
    }
}

// The display lost the form's window (another program destroyed it): the form closes as
// its close button would close it, but without asking, since nothing of it shows to stay
// open; the main form ends the program. A form shown again gets a new window.
void TCustomForm::CloseLostWindow() {
    if (!FVisible) return;
    if (FFormState.contains(fsModal)) {
        FWindowLost = true;
        FModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (Application->MainForm() == static_cast<IFormWindow*>(this)) {
        Application->Terminate();
        return;
    }
    // Kept or minimized, it would show nowhere: it hides.
    if (action == caFree)
        Release();
    else
        Hide();
}

void TCustomForm::Release() {
    if (!PendingReleases().insert(this).second) return;
    PostThreadMessage(GetCurrentThreadId(), ReleaseFormMessage, 0, reinterpret_cast<LPARAM>(this));
}

// ---- messages --------------------------------------------------------------------------------------

TCanvas* TCustomForm::Canvas() {
    if (FCanvas == nullptr) {
        FCanvas = new TControlCanvas;
        FCanvas->SetControl(this);
    }
    return FCanvas;
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TCustomForm::PaintWindow(HDC DC) {
    if (!OnPaint) return;
    TCanvas* c = Canvas();
    c->Lock();
    FCanvas->FreeHandle();
    c->SetHandle(DC);
    TScopeExit releaseCanvas([&] {
        c->SetHandle(nullptr);
        c->Unlock();
    });
    Paint();
}

void TCustomForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case CM_WINDOWLOST:
        CloseLostWindow();
        return;
    case CM_DISPLAYLOST: {
        // The application tells its main form that the display is gone: it closes as
        // after its window was lost, also when it is hidden.
        TCloseAction action = caHide;
        DoClose(action);
        return;
    }
    case WM_SYSCOMMAND:
        // Without Close in its system menu the form cannot be closed by the user.
        if ((Message.WParam & 0xFFF0) == SC_CLOSE && FHandle != nullptr && !SystemMenuAllowsClose(FHandle)) return;
        if ((Message.WParam & 0xFFF0) == SC_MINIMIZE) FWindowState = wsMinimized;
        if ((Message.WParam & 0xFFF0) == SC_MAXIMIZE) FWindowState = wsMaximized;
        if ((Message.WParam & 0xFFF0) == SC_RESTORE) FWindowState = wsNormal;
        break;
    case WM_ACTIVATE:
        SetActive(LOWORD(Message.WParam) != WA_INACTIVE);
        return;
    case WM_GETMINMAXINFO: {
        // The size limits, for a window manager that lets the user resize the window.
        auto* mm = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        if (mm != nullptr) {
            const TSizeConstraints& c = *Constraints();
            if (c.MinWidth() > 0) mm->ptMinTrackSize.X = c.MinWidth();
            if (c.MinHeight() > 0) mm->ptMinTrackSize.Y = c.MinHeight();
            if (c.MaxWidth() > 0) mm->ptMaxTrackSize.X = c.MaxWidth();
            if (c.MaxHeight() > 0) mm->ptMaxTrackSize.Y = c.MaxHeight();
        }
        Message.Result = 0;
        return;
    }
    case WM_WINDOWPOSCHANGING: {
        // The window system keeps the form within its size limits too.
        auto* wp = reinterpret_cast<WINDOWPOS*>(Message.LParam);
        if (wp != nullptr && !(wp->flags & SWP_NOSIZE)) DoConstrainedResize(wp->cx, wp->cy);
        break;
    }
    case CM_DIALOGKEY:
        if (GetKeyState(VK_MENU) >= 0) {
            const Word key = static_cast<Word>(Message.WParam);
            if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && FActiveControl != nullptr &&
                FActiveControl->Parent() != nullptr) {
                FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
                Message.Result = 1;
                return;
            }
        }
        break;
    case CM_RELEASE:
        Release();
        return;
    case WM_NCCALCSIZE:
        // The menu bar lies between the frame and the client area.
        if (Message.WParam != 0 && FMenuBar != nullptr && FParent == nullptr && FParentWindow == nullptr) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
            const int width = p->rgrc[0].Width();
            TScrollingWinControl::WndProc(Message);
            const int bar = FMenuBar->HeightInWindow(width, static_cast<DWORD>(GetWindowLongPtr(FHandle, GWL_STYLE)),
                                                     static_cast<DWORD>(GetWindowLongPtr(FHandle, GWL_EXSTYLE)));
            p->rgrc[0].Top = std::min(p->rgrc[0].Top + bar, p->rgrc[0].Bottom);
            return;
        }
        break;
    case WM_NCPAINT:
        TScrollingWinControl::WndProc(Message);
        if (MenuBarHeight() > 0) FMenuBar->Redraw();
        return;
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
        if (MenuBarHeight() > 0 && FMenuBar->HandleFormMessage(Message)) return;
        break;
    default:
        break;
    }
    TScrollingWinControl::WndProc(Message);
}
