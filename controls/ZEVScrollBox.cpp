/*
 * Draws a border in the window's non-client area and, when transparent, copies a background
 * picture into the client area. WM_NCCALCSIZE sets room aside for the border and WM_NCPAINT fills
 * it through PaintBevel, which chooses between the themed frame and the bevel. Scroll messages go
 * through Scrolled, which thins out repaints and may free the windows of children out of view.
 * Client and non-client painting share FCanvas, which is locked and lent a device context only
 * while drawing. Changes that affect the border make the window again, and the theme handle is
 * opened and closed along with it.
 */
#include "controls/ZEVScrollBox.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVResWinControl.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Regions.h"
#include "platform/sys/Modules.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

TZEVCustomScrollBox::TZEVCustomScrollBox(TComponent* AOwner)
    : TScrollBox(AOwner), FBevel(std::make_unique<TZEVScrollBoxBevel>()), FCanvas(std::make_unique<TControlCanvas>()) {
    // This set replaces the inherited control style instead of adding to it.
    SetControlStyle(TControlStyleSet{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable});
    FCanvas->SetControl(this);
    // The call is qualified because this class's own SetBorderStyle does nothing.
    TScrollBox::SetBorderStyle(bsNone);
    FBevel->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetCtl3D(true);
    SetParentCtl3D(false);
    SetBounds(Left(), Top(), 185, 41);
}

TZEVCustomScrollBox::~TZEVCustomScrollBox() {
    // The handler captures the box, so it is cut before the bevel is destroyed. Freeing the theme
    // handle again after DestroyWnd does no harm, since FTheme is null by then.
    FBevel->OnChange = nullptr;
    FreeXPThemeHandles();
}

HRESULT TZEVCustomScrollBox::QueryInterface(const TGUID& IID, void** Obj) {
    return ZEVQueryThemesBackground(this, IID, Obj);
}

bool TZEVCustomScrollBox::IsBusy() const {
    const TComponentState s = ComponentState();
    return s.contains(csLoading) || s.contains(csReading) || s.contains(csDestroying);
}

// ---- settings ----

void TZEVCustomScrollBox::SetBevel(TZEVBevel* Value) {
    // FBevel itself is never replaced; it takes the settings over through Assign, and Value stays
    // with the caller.
    FBevel->Assign(Value);
    Perform(CM_ZEVBEVELCHANGED, 0, 0);
}

void TZEVCustomScrollBox::SetDelta(Byte Value) {
    if (Value == 0 || Value == FDelta) return;
    FDelta = Value;
    // Restarting the count gives the new Delta a full run before the next repaint.
    FScrollCounter = 0;
}

void TZEVCustomScrollBox::SetTransparent(bool Value) {
    // The early return matters because the steps below make the window again.
    if (FTransparent == Value) return;
    FTransparent = Value;
    SetOpaque(!Value);
    RecreateWnd();
    Perform(CM_TRANSPARENTCHANGED, 0, 0);
}

void TZEVCustomScrollBox::SetSaveResources(bool Value) {
    FSaveResources = Value;
    if (Value) DestroyHandleForInvisibleControls();
}

bool TZEVCustomScrollBox::ScrollBarsVisible() {
    // Asked first because reading Handle() would create the window.
    if (!HandleAllocated()) return false;
    const LONG style = GetWindowLong(Handle(), GWL_STYLE);
    return (style & WS_VSCROLL) != 0 && (style & WS_HSCROLL) != 0;
}

void TZEVCustomScrollBox::GetChange(TObject* Sender) {
    // A new bevel can need another window style and another border width, so the window is made
    // again. Any other sender, including the null one from WM_SIZE, only causes a repaint.
    if (Sender == FBevel.get()) {
        RecreateWnd();
        FBevel->SetSupport(true);
        return;
    }
    // Invalidate reaches only the client area; WM_NCPAINT with 1 asks for the whole frame.
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
    Invalidate();
}

// ---- visual styles ----

bool TZEVCustomScrollBox::UseXP() {
    return FBevel->Mode() == bmWindows && ControlSupportsXP() && ZEVApplication->GetUseXPThemes() && FCtlXP;
}

void TZEVCustomScrollBox::SetCtlXP(bool Value) {
    if (FCtlXP == Value) return;
    FCtlXP = Value;
    DoThemeChanged();
}

bool TZEVCustomScrollBox::XPSupportsTransparency() {
    return ZEVApplication->GetUseXPThemes() && FTransparent && FCtlXP && !BackBitmapCheck();
}

void TZEVCustomScrollBox::CreateXPThemeHandles() {
    // FTheme is overwritten without being closed, so an open handle must first go through
    // FreeXPThemeHandles. The call needs an existing window, hence its place after the inherited
    // CreateWnd.
    FTheme = HandleAllocated() && UseXP() ? ZEVOpenThemeData(Handle(), u"Edit") : nullptr;
}

void TZEVCustomScrollBox::FreeXPThemeHandles() {
    if (FTheme != nullptr && XPThemesAvailable && ZEVUxTheme().CloseThemeData != nullptr)
        ZEVUxTheme().CloseThemeData(FTheme);
    FTheme = nullptr;
}

void TZEVCustomScrollBox::DoThemeChanged() {
    if (!Showing() || IsBusy()) return;
    // Making the window again passes through DestroyWnd and CreateWnd, which close the old theme
    // handle and open a new one before the children are told.
    RecreateWnd();
    NotifyControls(CM_ZEVTHEMECHANGED);
}

void TZEVCustomScrollBox::GetXPBevelParams(WideString& ClassName, int& Part, int& State) {
    ClassName = u"EDIT";
    Part = 1;
    State = 1;
    // The later test wins, so a box that is both focused and disabled gets state 4.
    if (Focused()) State = 5;
    if (!Enabled()) State = 4;
}

TRect TZEVCustomScrollBox::BevelXP(TCanvas* Canvas, const TRect& R) {
    TRect content = R;
    HDC dc = Canvas->Handle();
    // The clip is the outer rectangle less the inner one. For a 100 x 50 box, 1..99 by 1..49 is
    // cut out, leaving a one-pixel ring, so the theme's background cannot cover the client area.
    HRGN ring = CreateRectRgn(0, 0, Width(), Height());
    HRGN inner = CreateRectRgn(1, 1, Width() - 1, Height() - 1);
    CombineRgn(ring, ring, inner, RGN_DIFF);
    SelectClipRgn(dc, ring);
    WideString cls;
    int part = 0, state = 0;
    GetXPBevelParams(cls, part, state);
    const TZEVUxThemeTable& ux = ZEVUxTheme();
    if (FTheme != nullptr && ux.DrawThemeBackground != nullptr) {
        ux.DrawThemeBackground(FTheme, dc, part, state, &R, nullptr);
        if (ux.GetThemeBackgroundContentRect != nullptr)
            ux.GetThemeBackgroundContentRect(FTheme, dc, part, state, &R, &content);
    }
    // The context is the caller's, so its clip is lifted before returning. Selecting a clip region
    // copies it, so both regions are still ours to delete.
    SelectClipRgn(dc, nullptr);
    DeleteObject(reinterpret_cast<HGDIOBJ>(ring));
    DeleteObject(reinterpret_cast<HGDIOBJ>(inner));
    return content;
}

// ---- the window ----

void TZEVCustomScrollBox::CreateParams(TCreateParams& Params) {
    TScrollBox::CreateParams(Params);
    // With these class styles a resize would invalidate the whole client area; without them
    // WM_SIZE decides by FFullRepaint.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
    Params.Style |= WS_CLIPCHILDREN;
    // The border is the bevel's alone, whatever the platform's border style was.
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    if (FBevel->Mode() == bmWindows) {
        if (NewStyleControls && Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

void TZEVCustomScrollBox::CreateWnd() {
    TScrollBox::CreateWnd();
    CreateXPThemeHandles();
    if (!UseXP()) return;
    // Flat scroll bars where the common controls offer them.
    using TInitializeFlatSB = BOOL (*)(HWND);
    // GetModuleHandle finds the library only if it is already loaded and adds no reference, so
    // there is nothing to release. A missing export just leaves the normal bars.
    if (HMODULE comctl = GetModuleHandle("comctl32.dll"))
        if (auto init = reinterpret_cast<TInitializeFlatSB>(GetProcAddress(comctl, "InitializeFlatSB")))
            init(Handle());
}

void TZEVCustomScrollBox::DestroyWnd() {
    TScrollBox::DestroyWnd();
    FreeXPThemeHandles();
}

// ---- painting ----

void TZEVCustomScrollBox::PaintBevel() {
    if (IsBusy()) return;
    // The rectangle starts at 0, 0 because the context from WM_NCPAINT has its origin at the
    // window's corner, not the client area's.
    const TRect whole{0, 0, Width(), Height()};
    if (UseXP()) {
        BevelXP(FCanvas.get(), whole);
        return;
    }
    FCanvas->Brush()->SetColor(Color());
    FBevel->PaintBevel(FCanvas.get(), whole, false);
}

void TZEVCustomScrollBox::PaintWindow(HDC DC) {
    if (ComponentState().contains(csLoading) || DC == nullptr) return;
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    Paint();
    // DC belongs to the caller: it is detached from the canvas, not released, so later drawing
    // cannot reach it.
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

void TZEVCustomScrollBox::Paint() {
    if (FTransparent && BackBitmap() != nullptr) BackDrawArea(FCanvas.get(), ClientRect(), {0, 0}, 0);
    if (PaintNotify) PaintNotify(this);
}

// ---- the background offered to children ----

bool TZEVCustomScrollBox::BackBitmapCheck() { return ZEVBackBitmapCheck(this); }

TBitmap* TZEVCustomScrollBox::BackBitmap() { return ZEVBackBitmap(this); }

HPALETTE TZEVCustomScrollBox::BackBitmapPalette() { return ZEVBackBitmapPalette(this); }

bool TZEVCustomScrollBox::Optimized() { return FTransparent && BackBitmapCheck(); }

void TZEVCustomScrollBox::BackUpdate() {
    Repaint();
    ZEVBackUpdate(this);
}

// The box's client area starts inside its border: the bevel's, or the window's own.
TPoint TZEVCustomScrollBox::BackMapPoint(const TPoint& Point) {
    if (BackBitmap() == nullptr) return Point;
    TPoint p = ZEVBackMapPoint(this, Point);
    int shift = FBevel->Extent();
    // A bevel with an extent decides the shift alone. Otherwise the native border counts: 2 pixels
    // for the 3-D client edge, 1 for a themed or flat frame, so a mapped point of 10, 10 becomes
    // 12, 12 or 11, 11.
    if (shift <= 0 && FBevel->Mode() == bmWindows) shift = UseXP() || !Ctl3D() ? 1 : 2;
    if (shift > 0) {
        p.X += shift;
        p.Y += shift;
    }
    return p;
}

// Answers false when nothing was drawn. The source takes its size from Dest, so the picture is not
// scaled: a 100 x 40 Dest mapped to 7, 7 copies 7, 7 to 107, 47.
bool TZEVCustomScrollBox::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer) {
    if (IsBusy() || Canvas == nullptr) return false;
    TBitmap* back = BackBitmap();
    if (back == nullptr) return false;
    const TPoint at = BackMapPoint(Src);
    Canvas->CopyRect(Dest, back->Canvas(), {at.X, at.Y, at.X + Dest.Width(), at.Y + Dest.Height()});
    return true;
}

// ---- scrolling ----

void TZEVCustomScrollBox::Scrolled(TMessage& Message) {
    TControlScrollBar* bar = Message.Msg == WM_HSCROLL ? HorzScrollBar() : VertScrollBar();
    // Position and scroll code are read before the inherited handler, which does the actual
    // scrolling.
    const int before = bar->Position();
    const int code = Message.WParamLo();
    TScrollBox::WndProc(Message);
    if (Optimized()) {
        // Repainting the parent's picture under every child is slow: a transparent box
        // repaints on every Delta-th message only (and when a vertical scroll ends).
        ++FScrollCounter;
        const bool ended = Message.Msg == WM_VSCROLL && code == SB_ENDSCROLL;
        // With Delta 3, the first two messages stop here at counts 1 and 2, and the third repaints
        // and starts over. With the default of 1, every message repaints.
        if (FScrollCounter < FDelta && !ended) return;
        FScrollCounter = 0;
        if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
        NotifyControls(CM_ZEVSCROLLBOXSCROLLEVENT);
    }
    if (FSaveResources) DestroyHandleForInvisibleControls();
    // A scroll message that moves nothing, such as a line down at the end of the range, raises no
    // event.
    if (OnScroll && bar->Position() != before) OnScroll(this);
}

void TZEVCustomScrollBox::DestroyHandleForInvisibleControls() {
    // Making the window again below can move the scroll bars, so their positions are kept and put
    // back at the end.
    const int horz = HorzScrollBar()->Position(), vert = VertScrollBar()->Position();
    const TRect client = ClientRect();
    auto inView = [&](TWinControl* Child) {
        TRect shared;
        const TRect bounds = Child->BoundsRect();
        // Bounds and client area are both in the box's client coordinates. A child that only
        // touches the edge, say Top 200 in a client area 200 high, shares no pixel with it and
        // counts as out of view.
        return IntersectRect(&shared, &bounds, &client) != FALSE;
    };
    bool recreated = false;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Controls(i));
        // Controls without a window of their own have nothing to free.
        if (child == nullptr) continue;
        if (inView(child) && !child->HandleAllocated()) {
            child->HandleNeeded();
            RecreateWnd();
            recreated = true;
        } else if (!inView(child) && child->HandleAllocated()) {
            ZEVFreeResources(child);
        }
    }
    // Making the box's window again gave every child its window back: those out of
    // view give theirs up again.
    if (recreated)
        for (int i = 0; i < ControlCount(); ++i)
            if (auto* child = dynamic_cast<TWinControl*>(Controls(i)); child != nullptr && !inView(child))
                ZEVFreeResources(child);
    if (HorzScrollBar()->Position() != horz) HorzScrollBar()->SetPosition(horz);
    if (VertScrollBar()->Position() != vert) VertScrollBar()->SetPosition(vert);
}

// ---- messages ----

void TZEVCustomScrollBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TScrollBox::WndProc(Message);
        // A transparent box does not show its own colour, so a colour change needs no repaint.
        if (FTransparent || ComponentState().contains(csLoading)) return;
        Invalidate();
        // The square between two visible scroll bars lies in the non-client area, which Invalidate
        // does not reach.
        if (ScrollBarsVisible()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
        return;
    case WM_THEMECHANGED:
        TScrollBox::WndProc(Message);
        DoThemeChanged();
        return;
    case WM_NCCALCSIZE:
        TScrollBox::WndProc(Message);
        // Only with a nonzero WParam does LParam point to NCCALCSIZE_PARAMS. After the inherited
        // call, rgrc[0] holds the proposed client area, which is then adjusted for the border.
        if (Message.WParam != 0 && Message.LParam != 0) {
            TRect& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0];
            if (UseXP() && Ctl3D()) {
                InflateRect(&r, 1, 1);  // a one-pixel themed frame in place of the client edge
            } else {
                r.Left += FBevel->Extent();
                r.Top += FBevel->Extent();
                r.Right -= FBevel->RightExtent();
                r.Bottom -= FBevel->RightExtent();
            }
        }
        return;
    case WM_NCHITTEST:
        TScrollBox::WndProc(Message);
        if (ComponentState().contains(csDesigning) && (Message.Result == HTNOWHERE || Message.Result == HTSIZE))
            Message.Result = HTCLIENT;
        return;
    case CM_CTL3DCHANGED:
        // CreateParams picks the native border by Ctl3D, and only in the Windows mode, so only
        // then is a new window needed.
        if (NewStyleControls && FBevel->Mode() == bmWindows) RecreateWnd();
        break;
    case WM_ERASEBKGND:
        if (Optimized()) {
            // A nonzero result tells Windows the background is done, which avoids a flash of plain
            // colour before the picture. With fewer than two children the picture is painted at
            // once; otherwise it waits for WM_PAINT.
            Message.Result = 1;
            if (ControlCount() < 2) PaintWindow(reinterpret_cast<HDC>(Message.WParam));
            return;
        }
        break;
    case WM_MOVE:
        TScrollBox::WndProc(Message);
        // The picture stays put while the box moves, so a different part of it now lies behind the
        // box.
        if (Optimized()) BackUpdate();
        return;
    case WM_PAINT:
        TScrollBox::WndProc(Message);
        // The windows of children out of view are first given up after the first paint, and this
        // happens once.
        if (!FPainted) {
            FPainted = true;
            if (FSaveResources) DestroyHandleForInvisibleControls();
        }
        return;
    case WM_NCPAINT: {
        TScrollBox::WndProc(Message);
        const TComponentState s = ComponentState();
        if (s.contains(csDestroying) || (s.contains(csLoading) && !Visible()) || !HandleAllocated()) return;
        HDC dc = GetWindowDC(Handle());
        if (dc == nullptr) return;
        FCanvas->Lock();
        FCanvas->SetHandle(dc);
        PaintBevel();
        // The canvas lets go of the context before it is released, and the inherited handler has
        // already drawn the scroll bars that the frame surrounds.
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        ReleaseDC(Handle(), dc);
        return;
    }
    case WM_SIZE:
        TScrollBox::WndProc(Message);
        if (FFullRepaint)
            GetChange(nullptr);
        else if (HandleAllocated())
            SendMessage(Handle(), WM_NCPAINT, 1, 0);
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scrolled calls the inherited handler itself; a break here would scroll twice.
        Scrolled(Message);
        return;
    default:
        break;
    }
    TScrollBox::WndProc(Message);
}
