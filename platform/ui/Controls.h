#pragma once
// The control framework: TControl (a rectangle on a parent that paints and takes
// input), TWinControl (a control with a window of its own that holds other controls),
// TGraphicControl and TCustomControl (the two bases with a canvas), and the canvas of a
// control. Messages reach a control through WindowProc (WndProc unless replaced);
// what a control does not handle goes to DefaultHandler, which for a windowed control
// is the window system's default procedure.
#include <memory>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Component.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/FormInterface.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

class TCustomForm;
class TPopupMenu;
class TControlCanvas;
class TBasicAction;
class TControlActionLink;
// How a control makes its link to an action (the class of the link it uses).
using TControlActionLinkClass = TControlActionLink* (*)(TControl* Client);

// The platform offers the 3-D control borders (client edges rather than flat frames):
// true; a test may switch it off to see the older look.
extern bool NewStyleControls;

// Limits on a control's size; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    explicit TSizeConstraints(TControl* Control) : FControl(Control) {}
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int Value);
    void SetMinHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMaxHeight(int Value);
    void Assign(TPersistent* Source) override;
    // MaxHeight, MaxWidth, MinHeight, MinWidth.
    const TPropList& PublishedProperties() const override;
    TNotifyEvent OnChange;

private:
    void Change();
    TControl* FControl;
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

class TControl : public TComponent, public IInputTarget {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // ---- family ----
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    // The form the control is on (null when it is on none).
    TCustomForm* GetParentForm() const;
    // The control as a windowed control (null when it is not one): the walks of the
    // family on every change of focus or enabling ask this, so it comes from a flag the
    // constructors set, not from a search of the class tree.
    TWinControl* AsWinControl();
    bool HasParent() const { return FParent != nullptr; }

    // ---- geometry ----
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    virtual void SetClientSize(TPoint Size);
    TPoint ClientOrigin();
    TPoint ClientToScreen(TPoint P);
    TPoint ScreenToClient(TPoint P);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* Constraints() { return &FConstraints; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);

    // ---- appearance ----
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and on a parent that is showing (a windowed control: its window shows).
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    String Caption() { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    String Text() { return GetText(); }
    void SetText(const String& Value);
    String GetText();
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFont* Font() { return &FFont; }
    void SetFont(TFont* Value) { FFont.Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    // The DT_ flags text of this control is drawn with, right-to-left reading added when the mode says so.
    unsigned DrawTextBiDiModeFlags(unsigned Flags) const;
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }
    // The action the control shows and runs (null: none). Linking takes over the
    // action's caption, enabling, hint and visibility; a click without OnClick runs it.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);

    TControlStyleSet ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyleSet Value) { FControlStyle = Value; }
    // Whether the control paints the whole of its rectangle itself (csOpaque); a
    // transparent one lets what lies behind it show.
    void SetOpaque(bool Value) {
        if (Value)
            FControlStyle.include(csOpaque);
        else
            FControlStyle.exclude(csOpaque);
    }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }
    // A form made a part of another control (a page of a form display): it is then not
    // placed on the screen nor owned by another window as a top-level form is. Streamed
    // as "IsControl" when set.
    bool IsControl() const { return FIsControl; }
    void SetIsControl(bool Value) { FIsControl = Value; }

    // Dragging (ControlDrag.cpp); DragCursor is the cursor over a target that accepts.
    // The docking properties are kept and answered; nothing acts on them.
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TDockOrientation DockOrientation() const { return FDockOrientation; }
    void SetDockOrientation(TDockOrientation Value) { FDockOrientation = Value; }
    int UndockWidth() const { return FUndockWidth; }
    void SetUndockWidth(int Value) { FUndockWidth = Value; }
    int UndockHeight() const { return FUndockHeight; }
    void SetUndockHeight(int Value) { FUndockHeight = Value; }

    // ---- messages ----
    // Sends a message straight to the control (through WindowProc) and answers its result.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    // The message handler in use: WndProc unless replaced (a program hooking a control).
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // ---- painting ----
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }

    // ---- z-order ----
    void BringToFront();
    void SendToBack();

    // ---- mouse ----
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // ---- dragging ----
    // Starts dragging this control: at once, or once the mouse has moved Threshold pixels
    // away with the button held (negative: the system's 5). The control holds the mouse
    // until the drag ends: the release drops on the control under the mouse when it
    // accepts, Escape or another button cancels. Nothing while a drag runs.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends this control's drag: dropping where the mouse is (when the target accepts) or not.
    void EndDrag(bool Drop);
    // This control's drag has begun (and may still wait for its threshold).
    bool Dragging() const;
    // A target is asked: Accept comes in as whether OnDragOver is set; the event decides.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    // The drop on this control (OnDragDrop).
    virtual void DragDrop(TObject* Source, int X, int Y);

    // IInputTarget: where the test driver aims input meant for this control.
    HWND InputWindow() override;
    TRect InputBounds() override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // Called by the parent's alignment with the bounds it chose.
    void AlignTo(const TRect& R);

protected:
    friend class TWinControl;
    friend class TSizeConstraints;
    friend class TControlCanvas;
    friend struct TDragSession;

    virtual void Click();
    virtual void DblClick();
    // The action (Sender) changed, or was just linked (CheckDefaults: while loading,
    // when only the control's values still at their defaults take the action's).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual TControlActionLinkClass GetActionLinkClass() const;
    TControlActionLink* ActionLink() const { return FActionLink.get(); }
    // The drag begins (OnStartDrag) and ends (OnEndDrag).
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void Resize();
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    // Changes the bounds as SetBounds asked, after the checks of size limits.
    bool DoCanResize(int& NewWidth, int& NewHeight);
    void DoConstrainedResize(int& NewWidth, int& NewHeight);
    virtual void AdjustSize();
    void DoAutoSize();
    // Tells the parent that this control's placement needs aligning.
    virtual void RequestAlign();
    // The parent's size changed: anchors decide where the control goes.
    void UpdateAnchorRules();
    virtual void SetZOrder(bool TopMost);
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    virtual void VisibleChanging() {}
    virtual void Changed();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    virtual void SetParentComponent(TComponent*) {}
    // The window that shows this control (its own, or its parent's for a windowless one).
    virtual HWND GetDeviceWindow(TPoint* Offset);
    // Handles mouse messages: click synthesis and the mouse events.
    void MouseMessage(TMessage& Message);
    void FontChanged();
    virtual void SetTextBuf(const String& Value);
    virtual String GetTextBuf();
    bool IsLoading() const { return ComponentState().contains(csLoading); }
    bool IsDestroying() const { return ComponentState().contains(csDestroying); }

    TWinControl* FParent = nullptr;
    // Set by the windowed control's and the form's constructors, taken back by their
    // destructors (a part destroyed is no longer there to be asked for).
    bool FIsWinControl = false;
    bool FIsForm = false;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TPoint FAnchorRules;            // right and bottom distances the anchors keep
    TSize FOriginalParentSize;      // the parent's client size the rules were taken at
    TSizeConstraints FConstraints{this};
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    String FText;
    TColor FColor = static_cast<TColor>(0x80000005);  // the window colour
    TFont FFont;
    bool FParentFont = true;
    bool FParentColor = true;
    bool FParentShowHint = true;
    bool FShowHint = false;
    bool FParentBiDiMode = true;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TCursor FCursor = crDefault;
    String FHint;
    TPopupMenu* FPopupMenu = nullptr;
    TControlStyleSet FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    bool FIsControl = false;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TCursor FDragCursor = crDrag;
    TDockOrientation FDockOrientation = doNoOrient;
    int FUndockWidth = 0, FUndockHeight = 0;
    bool FFontChanging = false;
    bool FAnchorMove = false;       // the move comes from the anchors: keep the rules
    int FLastResizeW = -1, FLastResizeH = -1;  // OnResize fires once per size
    std::unique_ptr<TControlActionLink> FActionLink;
};

// What a drag carries. Unless OnStartDrag gives one, the framework makes a
// TDragControlObject for the dragged control and frees it when the drag ends; an object
// OnStartDrag gave stays the program's.
class TDragObject : public TObject {
public:
    // The control under the mouse that is being asked (null over none), and where the
    // mouse is on the screen.
    TControl* DragTarget() const { return FDragTarget; }
    TPoint DragPos() const { return FDragPos; }
    // The cursor shown over a target that accepts (or does not).
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // What the events get as their Source.
    virtual TObject* Source() { return this; }
    // The drag ended: on Target (null when no one took the drop).
    virtual void Finished(TObject* Target, int X, int Y, bool Accepted);

private:
    friend struct TDragSession;
    TControl* FDragTarget = nullptr;
    TPoint FDragPos;
};

// The drag of a control: the events get the control itself as Source.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* Control) : FControl(Control) {}
    TControl* Control() const { return FControl; }
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    TObject* Source() override { return FControl; }

private:
    TControl* FControl;
};

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass;
    String WinClassName;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // ---- children ----
    int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
    // Children in z-order, windowless ones first (bottom to top), then windowed ones.
    TControl* Controls(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The topmost visible child at Pos (client coordinates): windowless ones always,
    // windowed ones when AllowWinControls; disabled ones when AllowDisabled.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false);
    // Sends the message to every child, stopping at the first that answers non-zero; all
    // get the one record, so a child's change of it reaches the children after it.
    void Broadcast(TMessage& Message);
    // Sends the message to every child.
    void NotifyControls(UINT Msg);

    // ---- the window ----
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    virtual void CreateHandle();
    void RecreateWnd();
    // Destroys the window (and the windows of the children); it is made again when needed.
    void DestroyHandle();
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value);
    bool Showing() const override;
    TRect ClientRect() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // ---- alignment ----
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel != 0; }
    void ScaleBy(int M, int D);

    // ---- focus and keys ----
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    virtual bool CanFocus();
    virtual bool Focused();
    virtual void SetFocus();
    // Moves the focus to the next control (in tab order) after CurControl.
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    // Every focusable descendant in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& List);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool UseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool Value) { FUseDockManager = Value; }
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { FDockSite = Value; }

    // ---- painting ----
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    // Paints the windowless children (from First on, or all) over DC in z-order.
    void PaintControls(HDC DC, TControl* First);
    void PaintHandler(TMessage& Message);

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    // IInputTarget: a windowed control takes input in its own client area.
    HWND InputWindow() override { return Handle(); }
    TRect InputBounds() override { return ClientRect(); }

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TAlignInsertBeforeEvent OnAlignInsertBefore;
    TAlignPositionEvent OnAlignPosition;

    // The control that owns a window of this framework; null for any other window.
    static TWinControl* FromHandle(HWND Window);

protected:
    friend class TControl;
    friend struct TWinControlAccess;

    virtual void CreateParams(TCreateParams& Params);
    TControlActionLinkClass GetActionLinkClass() const override;
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    // Children get their windows once this control has one.
    void CreateChildHandles();

    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect);
    virtual void CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
                                     TRect& AlignRect);
    virtual bool CustomAlignInsertBefore(TControl* C1, TControl* C2);
    void AlignControl(TControl* AControl);
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

    virtual void PaintWindow(HDC DC);
    // True when PaintWindow, as things stand, draws nothing: the opaque windowless
    // children need not be cut out of a paint that draws nothing under them. A class
    // that overrides PaintWindow answers for it here too.
    virtual bool PaintWindowDrawsNothing() const { return false; }
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    bool DoKeyDown(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    virtual void DoEnter();
    virtual void DoExit();
    void SetZOrder(bool TopMost) override;
    HWND GetDeviceWindow(TPoint* Offset) override;
    virtual void UpdateShowing();
    void UpdateBounds();
    void Loaded() override;
    // Wheel messages: the accumulated delta goes to DoMouseWheel.
    void MouseWheelHandler(TMessage& Message);
    // A mouse message over (or captured by) a windowless child goes to that child.
    bool ForwardMouseToChild(TMessage& Message);
    // CN_KEYDOWN / CN_CHAR: dialog keys (Tab, arrows, Enter, Escape) and accelerators
    // go to the form unless the control wants them itself.
    void DialogKeyDown(TMessage& Message);
    void DialogChar(TMessage& Message);
    // WM_NEXTDLGCTL: the focus to a given window, or to the next or previous tab stop.
    void NextDialogControl(TMessage& Message);
    void EraseBackground(TMessage& Message);

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FObjectInstance = nullptr;
    WNDPROC FDefWndProc = nullptr;
    std::vector<TControl*> FControls;      // windowless children, bottom to top
    std::vector<TWinControl*> FWinControls;  // windowed children, bottom to top
    std::vector<TWinControl*> FTabList;
    int FAlignLevel = 0;
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FDoubleBuffered = true;
    bool FUseDockManager = false;
    bool FDockSite = false;
    bool FShowing = false;
    int FWheelAccumulator = 0;

private:
    void MainWndProc(TMessage& Message);
    void Insert(TControl* AControl);
    void Remove(TControl* AControl);
    void DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect, std::vector<TControl*>& List);
};

inline TWinControl* TControl::AsWinControl() { return FIsWinControl ? static_cast<TWinControl*>(this) : nullptr; }

// A control without a window, painted on its parent's window through its canvas.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas();

protected:
    virtual void Paint() {}
    void WndProc(TMessage& Message) override;

private:
    TControlCanvas* FCanvas;
};

// A windowed control that paints itself through its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas();

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;
    void DestroyWnd() override;

private:
    TControlCanvas* FCanvas;
};

// A canvas on a control: during painting it draws on the paint DC; at other times it
// gets a DC of the control's window (origin and clip moved to a windowless control).
class TControlCanvas : public TCanvas {
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    // Gives up the DC made by CreateHandle.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle = nullptr;
};

// The window that captures the mouse for a control, and the control itself.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control of this framework under a screen point (windowless ones included).
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled);
TWinControl* FindControl(HWND Handle);
// Hooks the framework into the application object in use (keyboard routing to
// controls, mouse enter and leave, hints).
void InstallFrameworkHooks();
// Menus show a control's popup menu through this, answering true when one showed.
using TPopupMenuHandler = std::function<bool(TPopupMenu* Menu, TControl* Control, TPoint ScreenPos)>;
TPopupMenuHandler& PopupMenuHandler();
// Forgets a control that goes away wherever the framework keeps track of one.
void ControlDestroyed(TControl* Control);
// The control being dragged (null when no drag runs), and the cursor the drag shows
// (crDefault before the mouse has moved far enough to start it).
TControl* DragControl();
TCursor DragCursorShown();
// Cancels the drag that runs, as Escape does.
void CancelDrag();
