/*
 * Implements an opaque container that can copy its parent's background, and on top of it a panel
 * with a bevel and a sizing grip. Background copying runs from BackDrawArea through BackBitmap and
 * BackMapPoint, which are virtual, so a derived class can redirect the source. The bevel panel
 * owns its bevel and listens to it: a change leads to a repaint or a new window, then to a
 * realignment of the children. Layout is measured with the owned bevel, while painting goes
 * through GetBevel, where one supplied by the base class takes precedence.
 */
#include "controls/base/ZEVCustomPanel.h"

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVFaceController.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/win/SystemInfo.h"

// ---- TZEVCustomPanel ----

TZEVCustomPanel::TZEVCustomPanel(TComponent* AOwner) : TZEVCustomControl(AOwner) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks, csReplicatable});
    SetColor(clBtnFace);
}

// The pixel format is changed on the returned bitmap itself, not on a copy, so whoever else uses
// that bitmap sees the 24-bit format too.
TBitmap* TZEVCustomPanel::BackBitmap() {
    TBitmap* bitmap = TZEVCustomControl::BackBitmap();
    if (bitmap != nullptr && BackBitmapCheck() && GetBackFX()->Enabled()) bitmap->SetPixelFormat(pf24bit);
    return bitmap;
}

// Without a usable background the point comes back unmapped. Otherwise half the difference between
// the window and client size is added per axis, which assumes equal borders on opposite sides: a
// width of 100 with a client width of 96 moves X by 2.
TPoint TZEVCustomPanel::BackMapPoint(const TPoint& P) {
    if (!BackBitmapCheck()) return P;
    TPoint r = ZEVBackMapPoint(this, P);
    const TRect client = ClientRect();
    if (client.Width() != Width()) r.X += (Width() - client.Width()) / 2;
    if (client.Height() != Height()) r.Y += (Height() - client.Height()) / 2;
    return r;
}

// Returns false when nothing was drawn, so that the caller can fill the area in another way.
bool TZEVCustomPanel::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer) {
    if (IsBusy()) return false;
    TBitmap* back = BackBitmap();
    if (back == nullptr) return false;
    const TPoint origin = BackMapPoint({0, 0});
    TRect source = Dest;
    // The source is Dest moved by Src plus the panel's origin in the background. With Dest {0, 0,
    // 50, 20}, Src {0, 0} and an origin of {10, 5}, the pixels come from {10, 5, 60, 25}.
    OffsetRect(&source, Src.X + origin.X, Src.Y + origin.Y);
    // The background effects are switched off in this system, so the area is always
    // copied straight from the parent's bitmap.
    Canvas->CopyRect(Dest, back->Canvas(), source);
    return true;
}

void TZEVCustomPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        TZEVCustomControl::WndProc(Message);
        // The effect buffer belongs to the old size, so it is dropped once the base class has
        // handled the new one.
        GetBackFX()->DestroyBuffer();
        return;
    case WM_MOVE:
        TZEVCustomControl::WndProc(Message);
        // A panel showing its parent's background shows a different part of it after a move, so
        // the copy has to be refreshed.
        if (CheckOptimized()) BackUpdate();
        return;
    default:
        TZEVCustomControl::WndProc(Message);
    }
}

// ---- TZEVCustomBevelPanel ----

TZEVCustomBevelPanel::TZEVCustomBevelPanel(TComponent* AOwner)
    : TZEVCustomPanel(AOwner), FBevel(std::make_unique<TZEVBevel>()) {
    FBevel->SetSupport(true);  // the Windows mode is the window's own border
    FBevel->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

// The handler captures this panel, so it is detached before the members and base classes are torn
// down.
TZEVCustomBevelPanel::~TZEVCustomBevelPanel() { FBevel->OnChange = nullptr; }

TZEVBevel* TZEVCustomBevelPanel::GetBevel() {
    TZEVBevel* bevel = TZEVCustomPanel::GetBevel();
    return bevel != nullptr ? bevel : FBevel.get();
}

// Changes reported while the control is busy are dropped, not queued. The owned bevel takes the
// longer path, and any other sender merely causes a repaint.
void TZEVCustomBevelPanel::GetChange(TObject* Sender) {
    if (IsBusy()) return;
    if (Sender == FBevel.get()) {
        // The window's style depends on the bevel; the children are aligned inside it.
        if (FNoHandleUpdate)
            Repaint();
        else
            RecreateWnd();
        Realign();
        return;
    }
    Invalidate();
}

// Counts as empty when the bevel takes no room and the window has no native border either; Paint
// then shows a dashed frame at design time.
bool TZEVCustomBevelPanel::GetEmpty() { return FBevel->Extent() == 0 && !WindowsMode(); }

// Measured back from the bevel's inner bottom-right corner. If that corner is at {200, 100} and
// both metrics are 17, the grip is {183, 83, 200, 100}.
TRect TZEVCustomBevelPanel::GetSizeRect() {
    const TRect r = BeveledRect();
    return {r.Right - GetSystemMetrics(SM_CXHSCROLL), r.Bottom - GetSystemMetrics(SM_CYVSCROLL), r.Right, r.Bottom};
}

void TZEVCustomBevelPanel::DoThemeChanged() {
    const TComponentState s = ComponentState();
    if (!Showing() || s.contains(csLoading) || s.contains(csReading)) return;
    // Children without a window of their own cannot receive the message from the system, so it is
    // passed on to them here.
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TWinControl*>(Controls(i)) == nullptr) Controls(i)->Perform(WM_THEMECHANGED);
    RecreateWnd();  // which opens the theme handles again
}

void TZEVCustomBevelPanel::CreateParams(TCreateParams& Params) {
    TZEVCustomPanel::CreateParams(Params);
    // Outside the Windows mode the bevel is painted in the client area, so the window gets no
    // border style here.
    if (!WindowsMode()) return;
    if (NewStyleControls && Ctl3D())
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
    if (UseXP()) {  // the visual style draws the frame instead
        Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
        Params.Style &= ~DWORD(WS_BORDER);
    }
}

void TZEVCustomBevelPanel::AlignControls(TControl* AControl, TRect& Rect) {
    // Rect is narrowed in place, so the base class, and the caller through the reference, go on
    // with the area inside the bevel.
    Rect = FBevel->ClientRect(Rect);
    TZEVCustomPanel::AlignControls(AControl, Rect);
}

void TZEVCustomBevelPanel::MouseEnter() {
    // The mouse state is set before any border painting, because RestoreBorderBack leaves the
    // border alone while the mouse is above.
    ForceMouseAbove();
    if (Flat() && !Focused() && !FocusedLook()) RestoreBorderFront();
    TZEVCustomPanel::MouseEnter();
}

void TZEVCustomBevelPanel::DoEnter() {
    if ((!Focused() && Flat()) || FaceController() != nullptr) RestoreBorderFront();
    TZEVCustomPanel::DoEnter();
}

void TZEVCustomBevelPanel::RestoreBorderFront() {
    if (WindowsMode())
        TZEVCustomPanel::RestoreBorderFront();
    else if (HandleAllocated())
        GetBevel()->PaintBevel(Canvas(), ClientRect(), true);
}

// A bevel from the face controller is repainted whatever the state. Otherwise the border is wiped
// to the background, and only for a flat panel that is neither focused nor under the mouse.
void TZEVCustomBevelPanel::RestoreBorderBack() {
    if (FaceController() != nullptr && FaceController()->GetBevel(this) != nullptr) {
        if (HandleAllocated()) GetBevel()->PaintBevel(Canvas(), ClientRect(), true);
        return;
    }
    if (Focused() || !Flat() || MouseAbove()) return;
    if (WindowsMode()) {
        TZEVCustomPanel::RestoreBorderBack();
        return;
    }
    if (!HandleAllocated()) return;
    // The four border strips in the background; the bottom one starts a pixel higher
    // than the bevel's band.
    const Integer e = GetBevel()->Extent(), er = GetBevel()->RightExtent();
    // With a size of 100 by 50 and both extents 2, the strips are {0, 0, 100, 2}, {0, 2, 2, 50},
    // {2, 47, 100, 50} and {98, 2, 100, 48}.
    const int w = Width(), h = Height();
    RepBack({0, 0, w, e});
    RepBack({0, e, e, h});
    RepBack({e, h - er - 1, w, h});
    RepBack({w - er, e, w, h - er});
}

void TZEVCustomBevelPanel::PaintGrip() {
    TRect grip = GetSizeRect();
    // Both the theme handle and the drawing function can be absent; the classic system grip is
    // drawn then.
    if (UseXP() && GripThemeHandle() != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr)
        ZEVUxTheme().DrawThemeBackground(GripThemeHandle(), Canvas()->Handle(), 3, 1, &grip, nullptr);
    else
        DrawFrameControl(Canvas()->Handle(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TZEVCustomBevelPanel::Paint() {
    // The background goes first because it covers the whole client area; the bevel follows, and
    // the grip comes last so that neither paints over it.
    FillControl();
    const bool designing = ComponentState().contains(csDesigning);
    if (designing && GetEmpty() && !SizeGrip()) {
        DrawDashedFrame();
        return;
    }
    const bool faceBevel = FaceController() != nullptr && FaceController()->GetBevel(this) != nullptr;
    if (Focused() || !Flat() || designing || faceBevel)
        GetBevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    else
        RestoreBorderBack();
    if (SizeGrip()) PaintGrip();
}

void TZEVCustomBevelPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // Sent by derived panels whose own GetChange replaces the one here. It is handled completely
    // at this level and not passed on to the base class.
    case CM_ZEVBEVELCHANGED:
        if (FBevel->Support()) {
            RecreateWnd();
            Realign();
        }
        return;
    case CM_CTL3DCHANGED:
        // The 3-D setting decides between the two native border styles in CreateParams, so it
        // takes effect only with a new window. With a visual style both are cleared and nothing
        // would change.
        if (WindowsMode() && NewStyleControls && !UseXP()) RecreateWnd();
        TZEVCustomPanel::WndProc(Message);
        return;
    default:
        TZEVCustomPanel::WndProc(Message);
    }
}
