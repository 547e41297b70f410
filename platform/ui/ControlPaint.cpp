// Painting of controls: invalidation, WM_PAINT with a back buffer per window, the
// windowless children painted over their parent in z-order, and control canvases.
#include <algorithm>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Caret.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ControlCursors.h"
#include "platform/ui/DeviceContexts.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowTable.h"

// ---- invalidation -----------------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if (!IsVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
    TRect r = BoundsRect();
    const bool erase = !(IsOpaque || FParent->ControlStyle().contains(csOpaque));
    InvalidateRect(FParent->Handle(), &r, erase ? TRUE : FALSE);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.contains(csOpaque)); }

void TControl::Update() {
    if (FParent != nullptr) FParent->Update();
}

void TControl::Repaint() {
    if (!FVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
    if (FControlStyle.contains(csOpaque)) {
        // An opaque control covers its area: it paints at once, without its parent.
        HDC dc = GetDC(FParent->Handle());
        if (dc == nullptr) return;
        int saved = SaveDC(dc);
        IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
        FParent->PaintControls(dc, this);
        RestoreDC(dc, saved);
        ReleaseDC(FParent->Handle(), dc);
        return;
    }
    Invalidate();
    Update();
}

void TWinControl::Invalidate() {
    if (FHandle != nullptr) InvalidateRect(FHandle, nullptr, FControlStyle.contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
    if (FHandle != nullptr) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

// ---- WM_PAINT --------------------------------------------------------------------------------

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    auto it = First != nullptr ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
    if (it == FControls.end()) it = FControls.begin();
    std::vector<TControl*> list(it, FControls.end());  // a control may go away while painting
    for (TControl* c : list) {
        if (!c->Visible() || std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
        TRect r = c->BoundsRect();
        if (IsRectEmpty(r) || !RectVisible(DC, &r)) continue;
        int saved = SaveDC(DC);
        OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

namespace {
// The window paints what its opaque windowless children leave uncovered, then the children.
// KeepState: the context's state is brought back after the window's own painting, for the
// children or for the caller that gave the context; a paint's own context with nothing
// after the window needs none of that.
void PaintWindowAndControls(TWinControl* Control, HDC DC, const std::vector<TControl*>& Opaque,
                            const std::function<void(HDC)>& PaintWindow, bool KeepState) {
    if (!KeepState && Opaque.empty()) {
        PaintWindow(DC);
        Control->PaintControls(DC, nullptr);
        return;
    }
    int saved = SaveDC(DC);
    if (!Opaque.empty()) {
        std::vector<TRect> covered;
        for (TControl* c : Opaque) covered.push_back(c->BoundsRect());
        ExcludeClipRects(DC, covered);
    }
    PaintWindow(DC);
    RestoreDC(DC, saved);
    Control->PaintControls(DC, nullptr);
}
}  // namespace

void TWinControl::PaintHandler(TMessage& Message) {
    // What the window paints itself is kept off its opaque windowless children, which
    // paint over it after; a window that paints nothing of its own has nothing to keep off.
    std::vector<TControl*> opaque;
    if (!PaintWindowDrawsNothing())
        for (TControl* c : FControls)
            if (c->Visible() && c->ControlStyle().contains(csOpaque)) opaque.push_back(c);
    auto paintWindow = [this](HDC dc) { PaintWindow(dc); };

    HDC given = reinterpret_cast<HDC>(Message.WParam);
    if (given != nullptr) {
        PaintWindowAndControls(this, given, opaque, paintWindow, true);
        return;
    }
    const bool controlsAfter = !FControls.empty();
    if (FHandle == nullptr) return;
    HWND h = FHandle;
    HideCaretForPaint(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (dc != nullptr && FDoubleBuffered) {
        // Drawn on the window's own pixels where they show (the context keeps to the
        // update and leaves out what covers the window) from a white start, as a back
        // buffer would be, the result there is the buffer's without the buffer's fill and
        // copy. Nothing is shown before the paint ends, so no half-painted state is seen.
        TRect fill = ps.rcPaint;
        const TPoint o = dc->Origin();
        OffsetRect(&fill, o.X, o.Y);
        dc->SetPendingFill(fill, 0xFFFFFFFFu);
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
        PaintWindowAndControls(this, dc, opaque, paintWindow, controlsAfter);
        dc->Surface();  // a white fill still pending is made first
    } else if (dc != nullptr) {
        PaintWindowAndControls(this, dc, opaque, paintWindow, controlsAfter);
    }
    if (IsWindow(h)) EndPaint(h, &ps);
    ShowCaretAfterPaint(h);
}

void TWinControl::EraseBackground(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    // A double-buffered window is erased only by its own paint (WParam equal to LParam),
    // which draws from a white start that nothing shows before the paint ends.
    const bool bufferErase = Message.LParam != 0 && Message.LParam == static_cast<LPARAM>(Message.WParam);
    if (dc != nullptr && (!FDoubleBuffered || bufferErase) && !FControlStyle.contains(csOpaque)) {
        TRect r = ClientRect();
        HBRUSH b = CreateSolidBrush(ColorToRGB(FColor));
        // Those pixels are shown only after the paint, so the erase waits until
        // something draws: a paint that starts by filling all of its window (an edit, a
        // check box) then fills it once, not twice.
        if (bufferErase) {
            // The white start pending there is the update's box, inside the client
            // area: the erase covers it all, which the boxes alone show, without working
            // out what the clip leaves of it.
            const TPoint a = dc->ToSurface(r.TopLeft()), z = dc->ToSurface(r.BottomRight());
            dc->CoverPendingFill({std::min(a.X, z.X), std::min(a.Y, z.Y), std::max(a.X, z.X), std::max(a.Y, z.Y)});
            FillRectDeferred(dc, &r, b);
        } else {
            ::FillRect(dc, &r, b);
        }
        DeleteObject(reinterpret_cast<HGDIOBJ>(b));
    }
    Message.Result = 1;
}

// ---- graphic and custom controls ----------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TControlCanvas) {
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

TCanvas* TGraphicControl::Canvas() { return FCanvas; }

void TGraphicControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_PAINT && Message.WParam != 0) {
        FCanvas->Lock();
        FCanvas->FreeHandle();
        FCanvas->SetHandle(reinterpret_cast<HDC>(Message.WParam));
        {
            TScopeExit releaseCanvas([&] {
                FCanvas->SetHandle(nullptr);
                FCanvas->Unlock();
            });
            Paint();
        }
        return;
    }
    TControl::WndProc(Message);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
    delete FCanvas;
    FCanvas = nullptr;
}

TCanvas* TCustomControl::Canvas() { return FCanvas; }

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->Lock();
    FCanvas->FreeHandle();
    FCanvas->SetHandle(DC);
    TScopeExit releaseCanvas([&] {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
    });
    Paint();
}

void TCustomControl::DestroyWnd() {
    if (FCanvas != nullptr) FCanvas->FreeHandle();
    TWinControl::DestroyWnd();
}

// ---- the control canvas --------------------------------------------------------------------------

namespace {

// The control canvases holding a window DC they made to draw outside painting.
std::vector<TControlCanvas*>& HeldCanvases() {
    static std::vector<TControlCanvas*> canvases;
    return canvases;
}

}  // namespace

void FreeDeviceContexts() {
    if (HeldCanvases().empty()) return;
    // Releasing a DC shows what was drawn through it; a canvas drawing right now keeps its own.
    const std::vector<TControlCanvas*> held = HeldCanvases();
    for (TControlCanvas* canvas : held)
        if (canvas->LockCount() == 0) canvas->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
    if (Value == FControl) return;
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::CreateHandle() {
    if (FControl == nullptr) return;
    TPoint offset;
    HWND w = FControl->GetDeviceWindow(&offset);
    if (w == nullptr) return;
    HDC dc = GetDC(w);
    if (dc == nullptr) return;
    if (offset.X != 0 || offset.Y != 0) {
        SetViewportOrgEx(dc, offset.X, offset.Y, nullptr);
        IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    }
    FDeviceContext = dc;
    FWindowHandle = w;
    SetHandle(dc);
    HeldCanvases().push_back(this);
}

void TControlCanvas::FreeHandle() {
    if (FDeviceContext == nullptr) return;
    std::vector<TControlCanvas*>& held = HeldCanvases();
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
}
