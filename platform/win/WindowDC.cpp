// The device contexts of windows: the graphics core's side of the window system's
// painting.
#include "platform/win/WindowDC.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/win/Backend.h"
#include "platform/win/Cursors.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WindowTable.h"

namespace {
// A device context on a paint target: drawing stays inside the visible part, out of
// the windows that cover it. An empty visible part leaves nothing to draw on (an empty
// rectangle alone would stand for the whole surface).
HDC TargetDC(const TPaintTarget& Target, const TRect& Visible) {
    HDC dc = CreateSurfaceDC(Target.Surface, Target.Origin, Visible);
    if (IsRectEmpty(Visible)) {
        dc->SetVisibleRegion(std::make_shared<const TRegion>());
        return dc;
    }
    // Only the parts of covering windows over the visible part take pixels from it.
    std::vector<TRect> over;
    for (const TRect& r : Target.Covered) {
        TRect part;
        if (IntersectRect(part, r, Visible)) over.push_back(part);
    }
    if (Target.Parts != nullptr) {
        // A paint of a few rectangles apart draws in them alone.
        std::vector<TRect> parts;
        parts.reserve(Target.Parts->size());
        for (TRect r : *Target.Parts) {
            OffsetRect(&r, Target.Origin.X, Target.Origin.Y);
            if (IntersectRect(r, r, Visible)) parts.push_back(r);
        }
        TRegion shown = TRegion::FromRects(parts);
        if (!over.empty()) shown = TRegion::Combine(shown, TRegion::FromRects(over), RGN_DIFF);
        dc->SetVisibleRegion(std::make_shared<const TRegion>(std::move(shown)));
        return dc;
    }
    if (!over.empty())
        dc->SetVisibleRegion(std::make_shared<const TRegion>(TRegion::Combine(TRegion(Visible), TRegion::FromRects(over), RGN_DIFF)));
    return dc;
}

HDC AcquireDC(const TPaintTarget& Target) { return TargetDC(Target, Target.Clip); }
void ReleasePaintDC(HDC Dc) { DeleteDC(Dc); }
void FillWithBrush(HDC Dc, const TRect& Rect, HBRUSH Brush) { ::FillRect(Dc, &Rect, Brush); }

bool RegionHas(HRGN Rgn, int X, int Y) { return PtInRegion(Rgn, X, Y) != FALSE; }
void RegionFree(HRGN Rgn) { DeleteObject(reinterpret_cast<HGDIOBJ>(Rgn)); }

// Device contexts handed out by GetDC and GetWindowDC, with their windows.
std::vector<std::pair<HDC, HWND>>& OpenDCs() {
    static std::vector<std::pair<HDC, HWND>> list;
    return list;
}

// The screen's device context (GetDC of no window or of the desktop): for measuring
// text and asking about the device. The screen's pixels belong to the display, so what
// is drawn on it goes to a pixel of its own and is never shown.
HDC ScreenDC() {
    auto surface = std::make_unique<TPixelSurface>(1, 1);
    HDC dc = CreateSurfaceDC(surface.get());
    dc->OwnedSurface = std::move(surface);
    dc->DeviceSize = ScreenSize();
    OpenDCs().emplace_back(dc, nullptr);
    return dc;
}

// The device context of a hidden window: text is measured on it and the device asked
// about as on a shown one, but nothing drawn on it is seen, so it needs no pixels of
// the window's.
HDC HiddenWindowDC(HWND hWnd) {
    auto surface = std::make_unique<TPixelSurface>(1, 1);
    HDC dc = CreateSurfaceDC(surface.get());
    dc->OwnedSurface = std::move(surface);
    dc->DeviceSize = ScreenSize();
    dc->SetVisibleRegion(std::make_shared<const TRegion>());
    OpenDCs().emplace_back(dc, hWnd);
    return dc;
}

HDC WindowDC(HWND hWnd, bool wholeWindow) {
    InstallPaintBridge();
    if (hWnd == nullptr || hWnd == GetDesktopWindow()) return ScreenDC();
    if (wintable::TWindow* w = wintable::Find(hWnd); w != nullptr && !wintable::ReallyVisible(*w))
        return HiddenWindowDC(hWnd);
    TPaintTarget t;
    if (!GetPaintTarget(hWnd, &t)) return nullptr;
    if (wholeWindow) {
        // The window's origin lies up and left of its client area by the frame; the
        // clip grows to the window's visible part (a top-level window's surface holds
        // what of it the window manager does not draw).
        TRect wr;
        GetWindowRect(hWnd, &wr);
        TPoint c{0, 0};
        ClientToScreen(hWnd, &c);
        t.Origin.X -= c.X - wr.Left;
        t.Origin.Y -= c.Y - wr.Top;
        TRect whole = Bounds(t.Origin.X, t.Origin.Y, wr.Width(), wr.Height());
        if (wintable::TWindow* w = wintable::Find(hWnd); w != nullptr && !w->IsTopLevel()) {
            TPaintTarget parent;
            if (GetPaintTarget(GetParent(hWnd), &parent, false)) IntersectRect(whole, whole, parent.Clip);
        } else {
            IntersectRect(whole, whole, TRect{0, 0, t.Surface->Width, t.Surface->Height});
        }
        t.Clip = whole;
    }
    HDC dc = TargetDC(t, t.Clip);
    OpenDCs().emplace_back(dc, hWnd);
    return dc;
}
}  // namespace

void InstallPaintBridge() {
    static bool done = [] {
        TPaintDCProvider p;
        p.Acquire = AcquireDC;
        p.Release = ReleasePaintDC;
        p.FillRect = FillWithBrush;
        SetPaintDCProvider(p);
        TWindowRegionOps ops;
        ops.Contains = RegionHas;
        ops.Free = RegionFree;
        SetWindowRegionOps(ops);
        InstallStockCursors();
        return true;
    }();
    (void)done;
}

HDC GetDC(HWND hWnd) { return WindowDC(hWnd, false); }
HDC GetWindowDC(HWND hWnd) { return WindowDC(hWnd, true); }

int ReleaseDC(HWND hWnd, HDC DC) {
    auto& list = OpenDCs();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == DC; });
    if (it == list.end()) return 0;
    list.erase(it);
    // What was drawn outside painting is shown at once.
    if (TDisplayBackend* b = DisplayBackend()) {
        TPaintTarget t;
        wintable::TWindow* w = wintable::Find(hWnd);
        wintable::TWindow* top = w != nullptr ? wintable::TopLevelOf(w) : nullptr;
        if (top != nullptr && wintable::ReallyVisible(*w) && GetPaintTarget(hWnd, &t, false)) {
            b->Present(top->Handle, *t.Surface, DC->ClipInSurfaceBounds());
            b->Flush();
        }
    }
    DeleteDC(DC);
    return 1;
}
