/*
 * Moves or sizes a child window from a single tracking record, which BeginSizeMove fills and
 * TrackSizeMove reads for each mouse message until EndTracking clears it. Each new rectangle is
 * worked out from the bounds and the pointer at the press, not from the previous step, so rounding
 * or clamping on the way does not add up. The mouse capture tells whether the tracking is still
 * alive.
 */
#include "platform/win/SizeMove.h"

#include <algorithm>

#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

namespace {

struct TTracking {
    HWND Window = nullptr;
    int Hit = HTNOWHERE;
    TPoint Start;      // the screen point where the press was
    TRect StartRect;   // the window's bounds then, in its parent's client coordinates
};
TTracking gTracking;

// The window's bounds in its parent's client coordinates.
TRect BoundsInParent(HWND Window) {
    TRect r;
    GetWindowRect(Window, &r);
    TPoint a = r.TopLeft(), b = r.BottomRight();
    HWND parent = GetParent(Window);
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    return {a.X, a.Y, b.X, b.Y};
}

void EndTracking() {
    HWND w = gTracking.Window;
    // The record is cleared before the capture is released and WM_EXITSIZEMOVE is sent, so a
    // handler that comes back into this code finds no tracking in progress.
    gTracking = {};
    if (GetCapture() == w) ReleaseCapture();
    if (IsWindow(w)) SendMessage(w, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace

bool BeginSizeMove(HWND Window, int HitCode, TPoint Start) {
    const bool moves = HitCode == HTCAPTION, sizes = HitCode >= HTLEFT && HitCode <= HTBOTTOMRIGHT;
    if (!IsWindow(Window) || (!moves && !sizes) || (GetWindowLong(Window, GWL_STYLE) & WS_CHILD) == 0) return false;
    if (gTracking.Window != nullptr) EndTracking();
    gTracking = {Window, HitCode, Start, BoundsInParent(Window)};
    SendMessage(Window, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(Window);
    return true;
}

bool TrackSizeMove(TPoint Screen, UINT ClientMsg) {
    if (gTracking.Window == nullptr) return false;
    // The window went, or something else took the mouse: the tracking is over.
    if (!IsWindow(gTracking.Window) || GetCapture() != gTracking.Window) {
        EndTracking();
        return false;
    }
    if (ClientMsg == WM_LBUTTONUP) {
        EndTracking();
        return true;
    }
    if (ClientMsg != WM_MOUSEMOVE) return true;  // other buttons wait for the end
    const int dx = Screen.X - gTracking.Start.X, dy = Screen.Y - gTracking.Start.Y;
    TRect r = gTracking.StartRect;
    switch (gTracking.Hit) {
    case HTCAPTION: OffsetRect(&r, dx, dy); break;
    // A dragged edge stops at the opposite one: with Left 10, Right 50 and dx 60, min(70, 50)
    // gives 50, a width of zero instead of a negative one.
    case HTLEFT: case HTTOPLEFT: case HTBOTTOMLEFT: r.Left = std::min(r.Left + dx, r.Right); break;
    case HTRIGHT: case HTTOPRIGHT: case HTBOTTOMRIGHT: r.Right = std::max(r.Right + dx, r.Left); break;
    default: break;
    }
    switch (gTracking.Hit) {
    case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: r.Top = std::min(r.Top + dy, r.Bottom); break;
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT: r.Bottom = std::max(r.Bottom + dy, r.Top); break;
    default: break;
    }
    SetWindowPos(gTracking.Window, nullptr, r.Left, r.Top, r.Width(), r.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (gTracking.Hit == HTCAPTION ? UINT(SWP_NOSIZE) : 0u));
    return true;
}
