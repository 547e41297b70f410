#pragma once
// Forms: top-level windows holding controls, shown modeless or modal, closed through
// the close query and close actions; the scrolling base they share with scroll boxes.
#include "platform/ui/Controls.h"

enum TFormBorderStyle : int { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TBorderIcon : int { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle : int { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition : int {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState : int { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction : int { caNone, caHide, caFree, caMinimize };
enum TFormStateItem : int { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum TScrollBarKind : int { sbHorizontal, sbVertical };

class TScrollingWinControl;
class TMenuBar;

// One of the two scroll bars of a scrolling control: the range it scrolls over and
// the position, shown on the window's own scroll bar.
class TControlScrollBar : public TPersistent {
public:
    TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}
    TScrollBarKind Kind() const { return FKind; }
    int Range() const { return FRange; }
    void SetRange(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool IsScrollBarVisible();
    int ScrollPos() { return IsScrollBarVisible() ? FPosition : 0; }
    // WM_HSCROLL / WM_VSCROLL of the control.
    void ScrollMessage(TMessage& Message);
    void Update();

private:
    int ControlSize();
    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FRange = 0;
    int FPosition = 0;
    int FIncrement = 8;
    bool FVisible = true;
};

// A windowed control whose children can lie beyond its client area, reached by scrolling.
class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;
    TControlScrollBar* HorzScrollBar() { return &FHorzScrollBar; }
    TControlScrollBar* VertScrollBar() { return &FVertScrollBar; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    // Moves every child by (DeltaX, DeltaY) and the window's contents with them.
    void ScrollBy(int DeltaX, int DeltaY);
    void ScrollInView(TControl* AControl);

protected:
    friend class TControlScrollBar;
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void WndProc(TMessage& Message) override;
    void CreateWnd() override;
    // With AutoScroll the ranges follow the children's extent.
    void CalcAutoRange();
    void UpdateScrollBars();

    TControlScrollBar FHorzScrollBar{this, sbHorizontal};
    TControlScrollBar FVertScrollBar{this, sbVertical};
    bool FAutoScroll = true;
    bool FUpdatingScrollBars = false;
};

class TCustomForm : public TScrollingWinControl, public IFormWindow {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // IFormWindow
    TComponent* FormComponent() override { return this; }
    HWND FormHandle() override { return Handle(); }
    void ShowMainForm() override { Show(); }
    void AfterConstruction() override;

    void Show();
    void Hide() { SetVisible(false); }
    int ShowModal();
    void Close();
    bool CloseQuery();
    // Frees the form once the messages waiting now have been handled.
    void Release();
    // Fires OnDestroy once. A form whose OnDestroy handler uses its own fields calls it
    // at the start of its destructor, while those fields still exist.
    void DoDestroy();

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    bool Active() const { return FActive; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TFormState FormState() const { return FFormState; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    void SetVisible(bool Value) override;
    bool Showing() const override;

    // Focus inside the form.
    void FocusControl(TWinControl* Control);
    // A control of the form got the focus: the exit and enter notifications run along
    // the chain of parents between the old and the new control. False when one of them
    // moved the focus elsewhere.
    bool SetFocusedControl(TWinControl* Control);
    // Control (or a child of it) stops being able to hold the focus.
    void DefocusControl(TControl* Control, bool Removing);
    TWinControl* FocusedControl() const { return FFocusedControl; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;

    // IInputTarget: a form is aimed at in its own client area.
    HWND InputWindow() override { return Handle(); }
    TRect InputBounds() override { return ClientRect(); }

    // The bar of the form's main menu (null: none), in the window's frame above the
    // client area; the main menu sets it. The form grows or shrinks by the bar's
    // height as it comes and goes, so that its client area keeps its size.
    TMenuBar* MenuBar() const { return FMenuBar; }
    void SetMenuBar(TMenuBar* Bar);
    TRect ClientRect() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    bool PaintWindowDrawsNothing() const override { return !OnPaint; }
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    void DoCreate();

private:
    void ShowingChanged();
    void SetActive(bool Value);
    void SetWindowFocus();
    void HideFormsBeingClosed(HWND From);
    void CloseModal();
    void CloseLostWindow();
    void PlaceOnScreen();
    // The owner of the form's window when nothing else owns it (the owning form's, else
    // the application's window), and the owner it takes while shown.
    HWND StandingOwner();
    void OwnWhileShown(HWND From);
    TCanvas* Canvas();
    // The menu bar's height in the form's window (0 without a bar or inside another control).
    int MenuBarHeight();

    TModalResult FModalResult = mrNone;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FActive = false;
    bool FKeyPreview = false;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TFormState FFormState;
    int FPixelsPerInch = 96;
    bool FCreated = false;
    bool FDestroyed = false;
    bool FPlaced = false;
    bool FWindowLost = false;  // the display lost the modal form's window: it closes without asking
    TControlCanvas* FCanvas = nullptr;
    TMenuBar* FMenuBar = nullptr;
    HWND FModalFrom = nullptr;  // the window active when ShowModal began
    bool FHiddenWhileClosing = false;  // taken off the screen for a box of its close handler
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
constexpr const char* SVisibleChanged = "Cannot change Visible in OnShow or OnHide";
constexpr const char* SCannotShowModal = "Cannot make a visible window modal";

// Frees a released form: the application's message routing hands each message here
// first; true when the message was such a request.
bool HandleFormRelease(const MSG& Msg);
