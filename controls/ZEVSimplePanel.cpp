/*
 * Reserves a one-pixel frame outside the client area, paints it with the theme, and keeps children
 * clear of a sizing grip. ThemedBorder gates both reserving and painting, so the space and the
 * drawing agree.
 */
#include "controls/ZEVSimplePanel.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

void TZEVSimplePanel::AlignControls(TControl* AControl, TRect& Rect) {
    if (SizeGrip()) Rect.Bottom -= 16;
    TZEVCustomBevelPanel::AlignControls(AControl, Rect);
}

bool TZEVSimplePanel::ThemedBorder() { return WindowsMode() && UseXP(); }

void TZEVSimplePanel::PaintThemedBorder() {
    if (!HandleAllocated() || IsLoading() || !IsWindowVisible(Handle())) return;
    HDC dc = GetWindowDC(Handle());
    if (dc == nullptr) return;
    const int saved = SaveDC(dc);
    {
        TCanvas canvas;
        canvas.Lock();
        canvas.SetHandle(dc);
        // Leaves just the outer ring open to drawing: on a 100 by 40 panel, columns 1 to 98 of
        // rows 1 to 38 stay untouched.
        ExcludeClipRect(dc, 1, 1, Width() - 1, Height() - 1);
        BevelXP(&canvas, {0, 0, Width(), Height()});
        // The canvas must let go of the DC before it is destroyed; the DC is restored and released
        // below.
        canvas.SetHandle(nullptr);
        canvas.Unlock();
    }
    RestoreDC(dc, saved);
    ReleaseDC(Handle(), dc);
}

void TZEVSimplePanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_CTL3DCHANGED:
        if (NewStyleControls && WindowsMode() && UseXP()) RecreateWnd();
        break;
    case WM_NCCALCSIZE:
        TZEVCustomBevelPanel::WndProc(Message);
        if (ThemedBorder() && Message.LParam != 0) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
            // rgrc[0] comes first in the structure, so this also holds when LParam points to a
            // plain RECT.
            InflateRect(&p->rgrc[0], -1, -1);
        }
        return;
    case WM_NCPAINT:
        TZEVCustomBevelPanel::WndProc(Message);
        if (ThemedBorder()) PaintThemedBorder();
        return;
    case WM_SIZE:
        TZEVCustomBevelPanel::WndProc(Message);
        if (ThemedBorder() && HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
        return;
    default: break;
    }
    TZEVCustomBevelPanel::WndProc(Message);
}
