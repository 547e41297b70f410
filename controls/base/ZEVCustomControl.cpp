/*
 * Base for windowed controls that draw their own background and flat border, with or without
 * visual styles. Looks such as font, colour, transparency and border are asked of the face
 * controller when one is set, and of the control's own fields otherwise. WndProc turns window
 * messages into theme reloads, background refreshes, hot and focus looks, and moving or sizing by
 * the pointer. Erasing and painting work as a pair: the erase step may leave the background to
 * Paint or let the theme draw it. Theme handles live as long as the window, and links to the image
 * list and controller are undone before the control goes.
 */
#include "controls/base/ZEVCustomControl.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVFaceController.h"
#include "controls/base/ZEVProcs.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/intfZEVBackGround.h"
#include "controls/base/intfZEVControlPosSize.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/rtl/Filer.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

TZEVCustomControl::TZEVCustomControl(TComponent* AOwner)
    : TCustomControl(AOwner), FChangeLink(std::make_unique<TZEVChangeLink>()),
      FBackFX(std::make_unique<TZEVBitmapEffectObject>()) {
    // Both callbacks hold a bare pointer to the control, so the destructor clears them.
    FChangeLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
    FBackFX->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetBounds(Left(), Top(), 100, 40);
    SetTabStop(false);
}

TZEVCustomControl::~TZEVCustomControl() {
    // Everything that points back at the control is undone here, while its members still exist:
    // first the theme handles, then the controller's registration, then the image list's link.
    FreeXPThemeHandles();
    if (FFaceController != nullptr) {
        FFaceController->UnregisterControl(this);
        FFaceController->RemoveFreeNotification(this);
        FFaceController = nullptr;
    }
    if (FImageList != nullptr) FImageList->UnRegisterChanges(FChangeLink.get());
    // The two objects are destroyed after this body, when a callback would reach a control already
    // half gone.
    FChangeLink->OnChange = nullptr;
    FBackFX->OnChange = nullptr;
}

// Every cast picks the base subobject of the interface asked for, and these can have different
// addresses, so a plain "this" would not do. IInterface is always reached through IZEVThemes,
// which gives the same pointer each time. No reference is counted here.
HRESULT TZEVCustomControl::QueryInterface(const TGUID& IID, void** Obj) {
    if (IID == IZEVThemes::IID)
        *Obj = static_cast<IZEVThemes*>(this);
    else if (IID == IZEVFaceController::IID)
        *Obj = static_cast<IZEVFaceController*>(this);
    else if (IID == IZEVBackground::IID)
        *Obj = static_cast<IZEVBackground*>(this);
    else if (IID == IZEVControlPosSize::IID)
        *Obj = static_cast<IZEVControlPosSize*>(this);
    else if (IID == IID_IInterface)
        *Obj = static_cast<IInterface*>(static_cast<IZEVThemes*>(this));
    else {
        *Obj = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

bool TZEVCustomControl::IsBusy() const {
    const TComponentState s = ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

// ---- visual styles ----

void TZEVCustomControl::SetCtlXP(bool Value) {
    if (FCtlXP == Value) return;
    FCtlXP = Value;
    // UseXP can depend on the flag, so the handles are closed and opened again under the new
    // value.
    DoThemeChanged();
}

// All conditions must hold. The last one goes through the face controller, so a controller can
// switch styles off for a control whose own CtlXP is on.
bool TZEVCustomControl::UseXP() {
    return ControlSupportsXP() && ZEVApplication->GetUseXPThemes() && ZEVApplication->GetXPThemesSupported() &&
           GetBorderCtlXP();
}

// A background bitmap rules this out: such a control gets its background by way of CheckOptimized
// instead.
bool TZEVCustomControl::XPSupportsTransparency() {
    return GetTransparent() && ZEVApplication->GetUseXPThemes() && FCtlXP && !BackBitmapCheck();
}

void TZEVCustomControl::CreateXPThemeHandles() {
    // The fields are overwritten without being closed, so FreeXPThemeHandles must have run before.
    // DoThemeChanged and DestroyWnd see to that.
    FTheme = nullptr;
    FGripTheme = nullptr;
    if (!HandleAllocated() || !UseXP()) return;
    FTheme = ZEVOpenThemeData(Handle(), GetXPMainThemeClass());
    if (FSizeGrip) FGripTheme = ZEVOpenThemeData(Handle(), u"STATUS");
}

void TZEVCustomControl::FreeXPThemeHandles() {
    if (XPThemesAvailable && ZEVUxTheme().CloseThemeData != nullptr) {
        if (FTheme != nullptr) ZEVUxTheme().CloseThemeData(FTheme);
        if (FGripTheme != nullptr) ZEVUxTheme().CloseThemeData(FGripTheme);
    }
    // Cleared in any case, so that a second call, as from the destructor after DestroyWnd, closes
    // nothing twice.
    FTheme = nullptr;
    FGripTheme = nullptr;
}

void TZEVCustomControl::DoThemeChanged() {
    FreeXPThemeHandles();
    CreateXPThemeHandles();
    Invalidate();
    // Child controls that handle this message in WndProc run DoThemeChanged themselves, so the
    // change travels down the tree.
    NotifyControls(CM_ZEVTHEMECHANGED);
}

// ---- the face controller's answers first ----

TFont* TZEVCustomControl::GetFont() {
    // The controller may answer null, and the control's own font is used then.
    TFont* font = FFaceController != nullptr ? FFaceController->GetFont(this) : nullptr;
    return font != nullptr ? font : Font();
}

TZEV3DCaption* TZEVCustomControl::GetFont3D() {
    return FFaceController != nullptr ? FFaceController->GetFont3D(this) : nullptr;
}

// With a controller, its answer counts even when it is false; FTransparent is not consulted.
bool TZEVCustomControl::GetTransparent() {
    return FFaceController != nullptr ? FFaceController->GetTransparent(this) : FTransparent;
}

bool TZEVCustomControl::GetBackCtlXP() {
    return FFaceController != nullptr ? FFaceController->GetBackCtlXP(this) : FCtlXP;
}

TColor TZEVCustomControl::GetBackColor() {
    return FFaceController != nullptr ? FFaceController->GetBackColor(this) : Color();
}

TZEVFillObject* TZEVCustomControl::GetFillObject() {
    return FFaceController != nullptr ? FFaceController->GetFillObject(this) : nullptr;
}

// Never null while the control lives, since FBackFX is made in the constructor. BackUpdate and the
// move and size messages use the result unchecked.
TZEVBitmapEffectObject* TZEVCustomControl::GetBackFX() {
    TZEVBitmapEffectObject* fx = FFaceController != nullptr ? FFaceController->GetBackFX(this) : nullptr;
    return fx != nullptr ? fx : FBackFX.get();
}

bool TZEVCustomControl::GetBorderCtlXP() {
    return FFaceController != nullptr ? FFaceController->GetBorderCtlXP(this) : FCtlXP;
}

bool TZEVCustomControl::GetBorderCtl3D() {
    return FFaceController != nullptr ? FFaceController->GetBorderCtl3D(this) : Ctl3D();
}

TZEVBevel* TZEVCustomControl::GetBevel() {
    return FFaceController != nullptr ? FFaceController->GetBevel(this) : nullptr;
}

// ---- settings ----

void TZEVCustomControl::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    SetOpaque(!Value);
    // WndProc answers this by recreating the window if it is visible and has a handle.
    Perform(CM_TRANSPARENTCHANGED);
}

void TZEVCustomControl::SetImageList(TZEVCustomImageList* Value) {
    ZEVLinkImageList(this, FChangeLink.get(), FImageList, Value);
    // Called even when the same list is set again, with null in place of a sender.
    GetIMLChange(nullptr);
}

void TZEVCustomControl::SetIndex(Integer Index, Integer Value) {
    if (ZEVSetImageListIndex(Index, Value, FImageIndex, FListIndex) && FImageList != nullptr) GetIMLChange(nullptr);
}

bool TZEVCustomControl::IMLEmpty() {
    return ZEVImageListEmpty(FImageList, FListIndex, FImageIndex);
}

void TZEVCustomControl::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    DoFlatChanged();
    // RestoreBorderBack does nothing unless FFlat is set, so the field has to change before this
    // choice.
    if (FFlat)
        RestoreBorderBack();
    else
        RestoreBorderFront();
}

void TZEVCustomControl::SetFocusedLook(bool Value) {
    FFocusedLook = Value;
    if (!Value && FFlat) RestoreBorderBack();
}

void TZEVCustomControl::SetPassBackFX(bool Value) {
    if (FPassBackFX == Value) return;
    FPassBackFX = Value;
    DoForwardBackFX();
}

void TZEVCustomControl::SetFaceController(TZEVFaceController* Value) {
    // Leaving early on the same controller keeps the control from being registered twice.
    if (FFaceController == Value) return;
    if (FFaceController != nullptr) {
        FFaceController->UnregisterControl(this);
        FFaceController->RemoveFreeNotification(this);
    }
    FFaceController = Value;
    if (FFaceController != nullptr) {
        FFaceController->RegisterControl(this);
        // The controller tells the control when it is freed, and Notification then drops the
        // pointer.
        FFaceController->FreeNotification(this);
    }
    if (!IsBusy()) Invalidate();
}

void TZEVCustomControl::SetShowGrip(bool Value) {
    if (FSizeGrip == Value) return;
    FSizeGrip = Value;
    // Recreating the window runs CreateXPThemeHandles again, which opens or leaves out the grip's
    // theme. During loading the value is only stored.
    if (!ComponentState().contains(csLoading)) RecreateWnd();
}

void TZEVCustomControl::DoMove() {
    if (OnMove) OnMove(this);
}

// ---- changes ----

void TZEVCustomControl::GetChange(TObject*) { Invalidate(); }

void TZEVCustomControl::EndUpdate(bool DoChange) {
    // The count does not go below zero. From 2, EndUpdate(true) gives 1 and stays quiet; the next
    // gives 0 and repaints.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && DoChange) GetChange(nullptr);
}

// ---- background ----

TBitmap* TZEVCustomControl::BackBitmap() { return BackBitmapCheck() ? ZEVBackBitmap(this) : nullptr; }

bool TZEVCustomControl::BackBitmapCheck() { return ZEVBackBitmapCheck(this); }

// False means nothing was drawn, and FillControl and RepBack then fill the area with a solid
// brush.
bool TZEVCustomControl::BackDrawArea(TCanvas*, const TRect&, const TPoint&, Integer) { return false; }

HPALETTE TZEVCustomControl::BackBitmapPalette() { return ZEVBackBitmapPalette(this); }

void TZEVCustomControl::BackUpdate() {
    const TComponentState s = ComponentState();
    if (s.contains(csLoading) || s.contains(csDestroying)) return;
    // The buffer goes before the repaint, which would otherwise show the old background again.
    GetBackFX()->DestroyBuffer();
    Repaint();
    ZEVBackUpdate(this);
}

// When this holds, WM_ERASEBKGND paints nothing and FillControl gets the background through
// BackDrawArea.
bool TZEVCustomControl::CheckOptimized() { return GetTransparent() && BackBitmapCheck(); }

void TZEVCustomControl::GetScreenRect(TRect& R) {
    const TPoint topLeft = ClientToScreen(R.TopLeft());
    const TPoint bottomRight = ClientToScreen(R.BottomRight());
    R = {topLeft, bottomRight};
}

void TZEVCustomControl::InvalidateFrame() {
    if (Parent() == nullptr || !Parent()->HandleAllocated()) return;
    const TRect r = BoundsRect();
    // BoundsRect is in the parent's coordinates, so it is the parent's window that is invalidated.
    ZEVInvalidateRect(Parent()->Handle(), &r, true);
}

bool TZEVCustomControl::HasControl() const {
    return FImageList != nullptr && FImageList->Owner() != static_cast<TComponent*>(ZEVContainer);
}

void TZEVCustomControl::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    // Reading goes through SetImageList, so the change link is attached as for a list set in code.
    // The property is written only for a list that ZEVIsGlobalIdent accepts.
    Filer->DefineProperty(
        "Internal", [this](TReader* Reader) { SetImageList(ZEVReadGlobalIdent(Reader)); },
        [this](TWriter* Writer) { ZEVWriteGlobalIdent(Writer, FImageList); }, ZEVIsGlobalIdent(FImageList));
}

void TZEVCustomControl::Loaded() {
    TCustomControl::Loaded();
    if (ZEVIsCollectionImageList(FImageList) || ZEVIsGlobalIdent(FImageList)) GetIMLChange(nullptr);
}

void TZEVCustomControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent == nullptr) return;
    // Compared by address: a component being freed is no longer of its own class here.
    if (AComponent == static_cast<TComponent*>(FImageList)) {
        FImageList = nullptr;  // the list being freed has already let go of its links
        GetIMLChange(nullptr);
    }
    // Only the pointer is dropped; a controller that is going away needs no unregistering.
    if (AComponent == static_cast<TComponent*>(FFaceController)) FFaceController = nullptr;
    TZEVCustomImageList* alphaList = FBackFX->AlphaBlend()->ImageList();
    // The blend effect holds its own reference to an image list, which may be another one than
    // FImageList.
    if (!ComponentState().contains(csDestroying) && alphaList != nullptr &&
        AComponent == static_cast<TComponent*>(alphaList))
        FBackFX->AlphaBlend()->SetImageList(nullptr);
}

// ---- the window ----

void TZEVCustomControl::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Keeps the control's own painting out of the areas its child windows cover.
    Params.Style |= WS_CLIPCHILDREN;
    // Without these styles Windows does not redraw the whole window on every size change; the
    // WM_SIZE case decides what to redraw.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TZEVCustomControl::CreateWnd() {
    TCustomControl::CreateWnd();
    // Opening a theme needs the window handle, so this comes after the base has made the window.
    CreateXPThemeHandles();
}

void TZEVCustomControl::DestroyWnd() {
    TCustomControl::DestroyWnd();
    FreeXPThemeHandles();
}

// ---- painting ----

void TZEVCustomControl::FillControl() {
    // Nothing is filled when the parent's themed background is to show through. FThemeErased holds
    // until the next WM_ERASEBKGND resets it.
    if (FThemeErased || (XPSupportsTransparency() && IsXPPartiallyTransparent())) return;
    if (CheckOptimized() && BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0)) return;
    TCanvas* c = Canvas();
    c->Brush()->SetColor(GetBackColor());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
}

void TZEVCustomControl::Paint() {
    if (ComponentState().contains(csLoading)) return;
    FillControl();
    // At run time the flat border is drawn again after the fill. In the designer an empty control
    // gets a dashed outline instead, to be seen at all.
    if (!ComponentState().contains(csDesigning))
        RestoreBorderBack();
    else if (GetEmpty())
        DrawDashedFrame();
}

void TZEVCustomControl::RepBack(const TRect& R) {
    if (UseXP()) return;
    if (CheckOptimized() && BackDrawArea(Canvas(), R, {0, 0}, 0)) return;
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(R);
}

void TZEVCustomControl::DrawDashedFrame() {
    TCanvas* c = Canvas();
    c->Pen()->SetColor(clBlack);
    // A GDI pen of this kind draws dashes only at a width of 1.
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psDash);
    // The clear brush leaves the inside of the rectangle as painted.
    c->Brush()->SetStyle(bsClear);
    c->Rectangle({0, 0, Width(), Height()});
}

// ---- the flat border ----

void TZEVCustomControl::GetXPBevelParams(WideString& ClassName, int& Part, int& State) {
    ClassName = u"EDIT";
    Part = 1;
    State = 1;
    // Later tests override earlier ones, so disabled beats read-only, which beats hot, which beats
    // focused. A focused control under the pointer gets 5, then 2, and ends with 2.
    if (Focused()) State = 5;
    if (FMouseAbove) State = 2;
    if (GetReadOnly()) State = 6;
    if (!Enabled()) State = 4;
}

void TZEVCustomControl::BevelXP(TCanvas* Canvas, const TRect& R) {
    WideString cls;
    int part = 0, state = 0;
    GetXPBevelParams(cls, part, state);
    // Without an open theme or the drawing function nothing is painted.
    if (FTheme != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr)
        ZEVUxTheme().DrawThemeBackground(FTheme, Canvas->Handle(), part, state, &R, nullptr);
}

void TZEVCustomControl::PaintFrontFrame() {
    if (!HandleAllocated()) return;
    // The window's DC covers the border too, not just the client area, so the frame runs from 0, 0
    // to the full width and height.
    HDC dc = GetWindowDC(Handle());
    if (dc == nullptr) return;
    TRect r{0, 0, Width(), Height()};
    if (Ctl3D()) {
        const TRect movedIn{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
        const TRect shrunk{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
        // The two frames are offset by one pixel: at 100 by 40 they are 1, 1, 100, 40 and 0, 0,
        // 99, 39. The second is drawn over the first where they cross, and the sunken edge goes on
        // last.
        FrameRect(dc, &movedIn, GetSysColorBrush(COLOR_WINDOWFRAME));
        FrameRect(dc, &shrunk, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    ReleaseDC(Handle(), dc);
}

void TZEVCustomControl::PaintBackFrame() {
    if (!HandleAllocated()) return;
    HDC dc = GetWindowDC(Handle());
    if (dc == nullptr) return;
    TRect r{0, 0, Width(), Height()};
    // A 3D border is two pixels thick, so two nested frames cover it: at 100 by 40 the outer is 0,
    // 0, 100, 40 and the inner 1, 1, 99, 39.
    if (GetBorderCtl3D()) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&r, -1, -1);
    }
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(Handle(), dc);
}

void TZEVCustomControl::RestoreBorderFront() {
    if (!HandleAllocated()) return;  // drawn when the window is painted
    if (UseXP())
        BevelXP(Canvas(), ClientRect());
    else
        PaintFrontFrame();
}

void TZEVCustomControl::RestoreBorderBack() {
    // A focused control or one under the pointer keeps its front border, so callers need not test
    // for that. MouseExit has to clear FMouseAbove before calling this.
    if (!HandleAllocated() || Focused() || !FFlat || FMouseAbove) return;
    if (UseXP())
        BevelXP(Canvas(), ClientRect());
    else
        PaintBackFrame();
}

// ---- focus and mouse ----

void TZEVCustomControl::DoEnter() {
    TCustomControl::DoEnter();
    FFocusedLook = true;
    if (FFlat || FFaceController != nullptr) RestoreBorderFront();
}

void TZEVCustomControl::DoExit() {
    FFocusedLook = false;
    RestoreBorderBack();
    TCustomControl::DoExit();
}

void TZEVCustomControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
    // The flag is set before the hot look is painted, so that the paint shows it.
    FMouseAbove = true;
    // FHot lets the window be recreated once per hover, not at each entering message.
    if (FFaceController != nullptr && !FHot) {
        FHot = true;
        RecreateWnd();
        Realign();
        Invalidate();
        BackUpdate();
    }
}

void TZEVCustomControl::MouseExit() {
    FMouseAbove = false;
    if (FFlat && !FFocusedLook && !FHot) RestoreBorderBack();
    if (FFaceController != nullptr && FHot) {
        TPoint p;
        GetCursorPos(&p);
        // The leave message alone does not settle it. If the pointer is still within the client
        // area, FHot stays set and the window is not recreated.
        if (!PtInRect(ClientRect(), ScreenToClient(p))) {
            FHot = false;
            RecreateWnd();
            Realign();
            Invalidate();
            BackUpdate();
        }
    }
    if (OnMouseExit) OnMouseExit(this);
}

// ---- messages ----

void TZEVCustomControl::RaiseToTop() {
    // The zeros for place and size are ignored because of the flags, and the window comes to the
    // top without being activated.
    if (FBringToFront && HandleAllocated())
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TZEVCustomControl::HitTest(TMessage& Message) {
    // The base fills in Message.Result first; only a plain client hit is changed below.
    TCustomControl::WndProc(Message);
    if (ComponentState().contains(csDesigning) || FControlLocked) return;
    const TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
    if (FAllowSizing && Message.Result == HTCLIENT) {
        int hit = 0;
        if (FSizeGrip) {
            const TRect grip = GetSizeRect();
            // Only the left and top edges matter, as the grip sits in the lower right corner. With
            // a grip starting at 88, 28, the point 95, 35 sizes the control and 95, 10 does not.
            hit = p.X >= grip.Left && p.Y >= grip.Top ? HTBOTTOMRIGHT : 0;
        } else {
            hit = ZEVControlSizingHitTest(Handle(), p, ClientRect(), FSizingBorder);
        }
        // Sizing comes before moving, so a point fit for both sizes the control.
        if (hit != 0) {
            Message.Result = hit;
            RaiseToTop();
            return;
        }
    }
    if (Align() != alNone) return;  // an aligned control keeps its place
    if (FAllowMoving && PtInRect(GetMoveRect(), p) && Message.Result == HTCLIENT) {
        // WM_MOVE looks at this flag, clears it and calls DoMove.
        FMoving = true;
        // With a caption hit Windows sends non-client mouse messages instead of WM_MOUSEMOVE, so
        // the control is told of the pointer here.
        MouseMove(TShiftState{}, p.X, p.Y);
        Message.Result = HTCAPTION;  // the window follows the pointer
        RaiseToTop();
    }
}

void TZEVCustomControl::WndProc(TMessage& Message) {
    // Cases that return have called the base themselves or replace it; those that break go on to
    // the base's WndProc at the end.
    switch (Message.Msg) {
    case WM_NCHITTEST:
        HitTest(Message);
        return;
    case WM_ERASEBKGND:
        FThemeErased = false;
        if (GetTransparent() && XPSupportsTransparency() && IsXPPartiallyTransparent()) {
            if (ZEVUxTheme().DrawThemeParentBackground != nullptr &&
                SUCCEEDED(ZEVUxTheme().DrawThemeParentBackground(Handle(), reinterpret_cast<HDC>(Message.WParam),
                                                                  nullptr)))
                FThemeErased = true;
            // A result of 1 tells Windows that the background needs no further erasing.
            Message.Result = 1;
            return;
        }
        if (CheckOptimized()) {
            Message.Result = 1;  // the background is copied in Paint
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::WndProc(Message);
        // Posted rather than sent, so that OnAfterEnter and OnAfterExit run once the focus change
        // has been dealt with. The base may have destroyed the window, hence the handle test.
        if (HandleAllocated())
            PostMessage(Handle(), Message.Msg == WM_SETFOCUS ? CM_ZEVAFTERENTER : CM_ZEVAFTEREXIT, 0, 0);
        if (FFaceController != nullptr) Invalidate();
        return;
    case WM_MOVE:
        TCustomControl::WndProc(Message);
        // After a move the control lies over another part of the background, so the buffered piece
        // no longer fits.
        if (CheckOptimized()) {
            GetBackFX()->DestroyBuffer();
            Repaint();
        }
        if (FMoving) {
            FMoving = false;
            DoMove();
        }
        return;
    case WM_SIZE:
        TCustomControl::WndProc(Message);
        GetBackFX()->DestroyBuffer();
        if (CheckOptimized())
            BackUpdate();
        else
            Invalidate();
        return;
    case WM_THEMECHANGED:
        TCustomControl::WndProc(Message);
        DoThemeChanged();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        // Only the control's own entering and leaving, not a child's passed up.
        if (Message.LParam == 0 && !ComponentState().contains(csDesigning)) {
            if (Message.Msg == CM_MOUSEENTER)
                MouseEnter();
            else
                MouseExit();
        }
        return;
    case CM_SYSCOLORCHANGE:
        TCustomControl::WndProc(Message);
        if (ControlStyle().contains(csOpaque)) Invalidate();
        return;
    case CM_TRANSPARENTCHANGED:
        if (Visible() && HandleAllocated()) RecreateWnd();
        return;
    case CM_ZEVAFTERENTER:
        if (OnAfterEnter) OnAfterEnter(this);
        return;
    case CM_ZEVAFTEREXIT:
        if (OnAfterExit) OnAfterExit(this);
        return;
    case CM_ZEVSCROLLBOXSCROLLEVENT:
        // Scrolling shifts the background under the children, so they are told to refresh theirs.
        if (CheckOptimized()) NotifyControls(CM_ZEVBACKCHANGED);
        return;
    case CM_ZEVTHEMECHANGED:
        DoThemeChanged();
        return;
    default:
        break;
    }
    TCustomControl::WndProc(Message);
}
