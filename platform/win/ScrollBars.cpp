#include "platform/win/ScrollBars.h"

#include <algorithm>
#include <map>

#include "platform/gfx/Gdi.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PaintInternals.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Timers.h"
#include "platform/win/WindowDC.h"
#include "platform/win/WindowTable.h"

namespace {
struct TBar {
    int Min = 0, Max = 100;
    UINT Page = 0;
    int Pos = 0;
    int TrackPos = 0;
    bool Disabled = false;
};
struct TBars {
    TBar Bars[2];
};
struct TThumbTracking {
    HWND Window = nullptr;
    int Bar = SB_VERT;
    int GrabOffset = 0;  // pointer to thumb start, along the bar
    bool HeldMouse = false;  // the window held the mouse before the press
};

std::map<HWND, TBars>& BarsTable() {
    static std::map<HWND, TBars> table;
    return table;
}
TThumbTracking gThumbTracking;

TBar* Find(HWND h, int bar) {
    if (!IsWindow(h) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    // Entries of windows that are gone are dropped as others are made.
    if (BarsTable().find(h) == BarsTable().end())
        for (auto it = BarsTable().begin(); it != BarsTable().end();) it = IsWindow(it->first) ? std::next(it) : BarsTable().erase(it);
    return &BarsTable()[h].Bars[bar];
}

int MaxPos(const TBar& b) { return std::max(b.Min, b.Max - std::max(0, static_cast<int>(b.Page) - 1)); }
int ArrowSize() { return GetSystemMetrics(SM_CXVSCROLL); }

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }
bool HasBar(HWND h, int bar) { return (GetWindowLongPtr(h, GWL_STYLE) & StyleBit(bar)) != 0; }

// The client area in window coordinates.
TRect ClientInWindow(HWND h) {
    TRect w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    TPoint o{0, 0};
    ClientToScreen(h, &o);
    OffsetRect(&c, o.X - w.Left, o.Y - w.Top);
    return c;
}

struct TBarLayout {
    TRect Whole, ArrowLow, ArrowHigh, Thumb;
    int TrackStart = 0, TrackLength = 0, ThumbLength = 0;
};

TBarLayout Layout(HWND h, int bar) {
    TBarLayout l;
    l.Whole = ScrollBarRect(h, bar);
    if (IsRectEmpty(l.Whole)) return l;
    const TBar& b = *Find(h, bar);
    const bool vert = bar == SB_VERT;
    const int length = vert ? l.Whole.Height() : l.Whole.Width();
    const int arrow = std::min(ArrowSize(), length / 2);
    l.TrackStart = arrow;
    l.TrackLength = std::max(0, length - 2 * arrow);
    const int range = b.Max - b.Min + 1;
    l.ThumbLength = b.Page > 0 && range > 0 ? std::max(8, l.TrackLength * static_cast<int>(b.Page) / range) : arrow;
    l.ThumbLength = std::min(l.ThumbLength, l.TrackLength);
    const int span = MaxPos(b) - b.Min;
    const int pos = gThumbTracking.Window == h && gThumbTracking.Bar == bar ? b.TrackPos : b.Pos;
    const int offset = span > 0 ? (l.TrackLength - l.ThumbLength) * (std::clamp(pos, b.Min, MaxPos(b)) - b.Min) / span : 0;
    if (vert) {
        l.ArrowLow = {l.Whole.Left, l.Whole.Top, l.Whole.Right, l.Whole.Top + arrow};
        l.ArrowHigh = {l.Whole.Left, l.Whole.Bottom - arrow, l.Whole.Right, l.Whole.Bottom};
        l.Thumb = {l.Whole.Left, l.Whole.Top + arrow + offset, l.Whole.Right, l.Whole.Top + arrow + offset + l.ThumbLength};
    } else {
        l.ArrowLow = {l.Whole.Left, l.Whole.Top, l.Whole.Left + arrow, l.Whole.Bottom};
        l.ArrowHigh = {l.Whole.Right - arrow, l.Whole.Top, l.Whole.Right, l.Whole.Bottom};
        l.Thumb = {l.Whole.Left + arrow + offset, l.Whole.Top, l.Whole.Left + arrow + offset + l.ThumbLength, l.Whole.Bottom};
    }
    return l;
}

// A scroll bar is part of the window's frame: it is drawn again, the client area is not.
void Redraw(HWND h) {
    if (wintable::TWindow* w = wintable::Find(h)) paintint::InvalidateNonClient(*w);
}

UINT ScrollMsg(int bar) { return bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL; }

void Send(HWND h, int bar, int code, int pos = 0) {
    SendMessage(h, ScrollMsg(bar), MAKEWPARAM(static_cast<Word>(code), static_cast<Word>(pos)), 0);
}

// The position the thumb stands for when its start is at Along (relative to the track).
int PosAt(HWND h, int bar, int along) {
    TBarLayout l = Layout(h, bar);
    const TBar& b = *Find(h, bar);
    const int free = l.TrackLength - l.ThumbLength;
    if (free <= 0) return b.Min;
    const int span = MaxPos(b) - b.Min;
    return b.Min + (std::clamp(along, 0, free) * span + free / 2) / free;
}

void PaintBar(HDC dc, HWND h, int bar) {
    TBarLayout l = Layout(h, bar);
    if (IsRectEmpty(l.Whole)) return;
    const TBar& b = *Find(h, bar);
    const bool vert = bar == SB_VERT;
    const unsigned inactive = b.Disabled || MaxPos(b) <= b.Min ? unsigned{DFCS_INACTIVE} : 0u;
    // The track shows between the arrows and around the thumb, which cover their own
    // pixels: it is painted only there.
    const bool thumbShown = !inactive && !IsRectEmpty(l.Thumb);
    auto track = [&](int From, int To) {
        if (From >= To) return;
        const TRect r = vert ? TRect{l.Whole.Left, From, l.Whole.Right, To} : TRect{From, l.Whole.Top, To, l.Whole.Bottom};
        ::FillRect(dc, &r, GetScrollBarTrackBrush());
    };
    const int trackFrom = vert ? l.ArrowLow.Bottom : l.ArrowLow.Right;
    const int trackTo = vert ? l.ArrowHigh.Top : l.ArrowHigh.Left;
    if (thumbShown) {
        track(trackFrom, vert ? l.Thumb.Top : l.Thumb.Left);
        track(vert ? l.Thumb.Bottom : l.Thumb.Right, trackTo);
    } else {
        track(trackFrom, trackTo);
    }
    TRect low = l.ArrowLow, high = l.ArrowHigh;
    DrawFrameControl(dc, &low, DFC_SCROLL, (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(dc, &high, DFC_SCROLL, (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    if (thumbShown) {
        TRect thumb = l.Thumb;
        ::FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

// Whether the window has anything of its own outside its client area to draw: a
// frame, an edge or a scroll bar.
bool DrawsNonClient(HWND h, const wintable::TWindow& w) {
    if (HasBar(h, SB_VERT) || HasBar(h, SB_HORZ)) return true;
    const DWORD edges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
    if (wintable::FramedByManager(w)) return (w.ExStyle & edges) != 0;
    return (w.Style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) != 0 ||
           (w.ExStyle & (edges | WS_EX_DLGMODALFRAME)) != 0;
}

void PaintNonClient(HWND h) {
    wintable::TWindow* w = wintable::Find(h);
    if (w == nullptr || !DrawsNonClient(h, *w)) return;
    HDC dc = GetWindowDC(h);
    if (dc == nullptr) return;
    TRect r{0, 0, w->Bounds.Width(), w->Bounds.Height()};
    if (!wintable::FramedByManager(*w)) {
        // The frame and edges of a child window or of a pop-up without a caption,
        // outside in.
        if (w->Style & WS_THICKFRAME) DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        else if ((w->Style & WS_DLGFRAME) || (w->ExStyle & WS_EX_DLGMODALFRAME)) DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        else if (w->Style & WS_BORDER) {
            ::FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&r, -1, -1);
        }
        if (w->ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (w->ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else if (w->ExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        // The window manager draws the frame; the edges around the client area and its
        // scroll bars (below a menu bar) are the program's, inside out.
        TRect e = ClientInWindow(h);
        if (HasBar(h, SB_VERT)) e.Right += ArrowSize();
        if (HasBar(h, SB_HORZ)) e.Bottom += ArrowSize();
        if (w->ExStyle & WS_EX_STATICEDGE) {
            InflateRect(&e, 1, 1);
            DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
        }
        if (w->ExStyle & WS_EX_CLIENTEDGE) {
            InflateRect(&e, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
            DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
        }
    }
    if (HasBar(h, SB_VERT)) PaintBar(dc, h, SB_VERT);
    if (HasBar(h, SB_HORZ)) PaintBar(dc, h, SB_HORZ);
    if (HasBar(h, SB_VERT) && HasBar(h, SB_HORZ)) {
        // The square where the two bars meet.
        TRect v = ScrollBarRect(h, SB_VERT), hz = ScrollBarRect(h, SB_HORZ);
        TRect corner{v.Left, hz.Top, v.Right, hz.Bottom};
        ::FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(h, dc);
}

// A press held on an arrow or on the track: the step it repeats and where the pointer
// is. The first step goes at once, the next ones on the window's timer.
struct THeldPress {
    HWND Window = nullptr;
    int Bar = SB_VERT;
    int Code = SB_LINEUP;  // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP or SB_PAGEDOWN
    TPoint Pointer;        // on the screen
    bool HeldMouse = false;  // the window held the mouse before the press
    bool Repeating = false;  // the first delay is over
};
THeldPress gHeldPress;
// Far above the small ids windows number their own timers with.
constexpr UINT_PTR RepeatTimerId = 0xFFFE;

// A press on a bar holds the mouse for the window until it ends; a window that held the
// mouse before the press (a dropped list) still holds it after.
void LetGoOfMouse(HWND h, bool heldBefore) {
    if (!heldBefore && GetCapture() == h) ReleaseCapture();
}

TPoint WindowPointOf(HWND h, TPoint screen) {
    TRect w;
    GetWindowRect(h, &w);
    return {screen.X - w.Left, screen.Y - w.Top};
}

// Whether the held press steps with the pointer where it is: an arrow while the pointer
// is on it, the track while the pointer is in it past the thumb, the way the press
// pages (it never turns back once the thumb has reached the pointer).
bool PressSteps(const THeldPress& held) {
    const TBar* b = Find(held.Window, held.Bar);
    if (b == nullptr || b->Disabled) return false;
    const TBarLayout l = Layout(held.Window, held.Bar);
    const TPoint p = WindowPointOf(held.Window, held.Pointer);
    if (held.Code == SB_LINEUP) return PtInRect(l.ArrowLow, p);
    if (held.Code == SB_LINEDOWN) return PtInRect(l.ArrowHigh, p);
    const bool vert = held.Bar == SB_VERT;
    const TRect track = vert ? TRect{l.Whole.Left, l.ArrowLow.Bottom, l.Whole.Right, l.ArrowHigh.Top}
                             : TRect{l.ArrowLow.Right, l.Whole.Top, l.ArrowHigh.Left, l.Whole.Bottom};
    if (!PtInRect(track, p)) return false;
    const int along = vert ? p.Y : p.X;
    return held.Code == SB_PAGEUP ? along < (vert ? l.Thumb.Top : l.Thumb.Left)
                                  : along >= (vert ? l.Thumb.Bottom : l.Thumb.Right);
}

void RepeatTick(HWND h, UINT, UINT_PTR id, DWORD) {
    if (gHeldPress.Window != h) {
        KillTimer(h, id);
        return;
    }
    if (!gHeldPress.Repeating) {
        gHeldPress.Repeating = true;
        SetTimer(h, RepeatTimerId, ScrollRepeatInterval, RepeatTick);
    }
    if (PressSteps(gHeldPress)) Send(h, gHeldPress.Bar, gHeldPress.Code);
}

// The press ends: on the release with SB_ENDSCROLL; when the window loses the mouse
// (capture taken, a cancelled mode, the window going) with nothing more.
void EndHeldPress(bool released) {
    const THeldPress held = gHeldPress;
    gHeldPress = {};
    if (!IsWindow(held.Window)) return;
    KillTimer(held.Window, RepeatTimerId);
    LetGoOfMouse(held.Window, held.HeldMouse);
    if (released && IsWindow(held.Window)) Send(held.Window, held.Bar, SB_ENDSCROLL);
}

void HoldPress(HWND h, int bar, int code, TPoint screen) {
    if (gHeldPress.Window != nullptr) EndHeldPress(false);
    const bool heldMouse = GetCapture() == h;
    // The release and the moves come to the window wherever the pointer goes.
    SetCapture(h);
    if (!SetTimer(h, RepeatTimerId, ScrollRepeatDelay, RepeatTick)) {
        // Without a timer the press steps once, as a click.
        LetGoOfMouse(h, heldMouse);
        Send(h, bar, code);
        if (IsWindow(h)) Send(h, bar, SB_ENDSCROLL);
        return;
    }
    gHeldPress = {h, bar, code, screen, heldMouse};
    Send(h, bar, code);
}

void Click(HWND h, int bar, TPoint screen) {
    const TPoint windowPoint = WindowPointOf(h, screen);
    TBarLayout l = Layout(h, bar);
    const TBar& b = *Find(h, bar);
    if (b.Disabled) return;
    const bool vert = bar == SB_VERT;
    const int along = vert ? windowPoint.Y : windowPoint.X;
    if (PtInRect(l.ArrowLow, windowPoint)) {
        HoldPress(h, bar, SB_LINEUP, screen);
    } else if (PtInRect(l.ArrowHigh, windowPoint)) {
        HoldPress(h, bar, SB_LINEDOWN, screen);
    } else if (PtInRect(l.Thumb, windowPoint)) {
        gThumbTracking = {h, bar, along - (vert ? l.Thumb.Top : l.Thumb.Left), GetCapture() == h};
        Find(h, bar)->TrackPos = b.Pos;
        SetCapture(h);
    } else {
        HoldPress(h, bar, along < (vert ? l.Thumb.Top : l.Thumb.Left) ? SB_PAGEUP : SB_PAGEDOWN, screen);
    }
}

// A point of the client area (as capture delivers it) in window coordinates.
TPoint ClientToWindowPoint(HWND h, TPoint p) {
    TRect c = ClientInWindow(h);
    return {p.X + c.Left, p.Y + c.Top};
}
}  // namespace

HBRUSH GetScrollBarTrackBrush() {
    const COLORREF face = GetSysColor(COLOR_3DFACE), light = GetSysColor(COLOR_3DHILIGHT);
    if (light != GetSysColor(COLOR_WINDOW)) return GetSysColorBrush(COLOR_SCROLLBAR);
    // The checker made for the colours in force, made again when they change.
    static HBRUSH checker = nullptr;
    static COLORREF madeFor[2] = {};
    if (checker == nullptr || madeFor[0] != face || madeFor[1] != light) {
        if (checker != nullptr) DeleteObject(checker);
        TPixelSurface tile(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) tile.At(x, y) = ColorRefToPixel((x + y) % 2 == 0 ? face : light);
        checker = CreatePatternBrushFromSurface(tile);
        madeFor[0] = face;
        madeFor[1] = light;
    }
    return checker;
}

TRect ScrollBarRect(HWND hWnd, int Bar) {
    if (!IsWindow(hWnd) || !HasBar(hWnd, Bar)) return {};
    TRect c = ClientInWindow(hWnd);
    const int size = ArrowSize();
    return Bar == SB_VERT ? TRect{c.Right, c.Top, c.Right + size, c.Bottom} : TRect{c.Left, c.Bottom, c.Right, c.Bottom + size};
}

BOOL ShowScrollBar(HWND hWnd, int Bar, BOOL Show) {
    if (!IsWindow(hWnd)) return FALSE;
    DWORD bits = 0;
    if (Bar == SB_BOTH || Bar == SB_HORZ) bits |= WS_HSCROLL;
    if (Bar == SB_BOTH || Bar == SB_VERT) bits |= WS_VSCROLL;
    LONG_PTR style = GetWindowLongPtr(hWnd, GWL_STYLE);
    LONG_PTR wanted = Show ? (style | static_cast<LONG_PTR>(bits)) : (style & ~static_cast<LONG_PTR>(bits));
    if (wanted == style) return TRUE;
    SetWindowLongPtr(hWnd, GWL_STYLE, wanted);
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

int SetScrollInfo(HWND hWnd, int Bar, const SCROLLINFO* Info, BOOL Redraw) {
    TBar* b = Find(hWnd, Bar);
    if (b == nullptr || Info == nullptr) return 0;
    if (Info->fMask & SIF_RANGE) {
        b->Min = Info->nMin;
        b->Max = Info->nMax;
    }
    if (Info->fMask & SIF_PAGE) b->Page = Info->nPage;
    if (Info->fMask & SIF_POS) b->Pos = Info->nPos;
    b->Page = std::min<UINT>(b->Page, static_cast<UINT>(std::max(0, b->Max - b->Min + 1)));
    b->Pos = std::clamp(b->Pos, b->Min, MaxPos(*b));
    const int pos = b->Pos;
    if (Info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar shows while there is something to scroll (or stays, disabled, when asked to).
        const bool needed = b->Page == 0 ? b->Max > b->Min : b->Max - b->Min + 1 > static_cast<int>(b->Page);
        ShowScrollBar(hWnd, Bar, needed || (Info->fMask & SIF_DISABLENOSCROLL) ? TRUE : FALSE);
    }
    if (Redraw) ::Redraw(hWnd);
    return pos;
}

BOOL GetScrollInfo(HWND hWnd, int Bar, SCROLLINFO* Info) {
    TBar* b = Find(hWnd, Bar);
    if (b == nullptr || Info == nullptr) return FALSE;
    if (Info->fMask & SIF_RANGE) {
        Info->nMin = b->Min;
        Info->nMax = b->Max;
    }
    if (Info->fMask & SIF_PAGE) Info->nPage = b->Page;
    if (Info->fMask & SIF_POS) Info->nPos = b->Pos;
    if (Info->fMask & SIF_TRACKPOS) Info->nTrackPos = gThumbTracking.Window == hWnd && gThumbTracking.Bar == Bar ? b->TrackPos : b->Pos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int Bar, int Pos, BOOL Redraw) {
    TBar* b = Find(hWnd, Bar);
    if (b == nullptr) return 0;
    const int old = b->Pos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = Pos;
    SetScrollInfo(hWnd, Bar, &si, Redraw);
    return old;
}

int GetScrollPos(HWND hWnd, int Bar) {
    TBar* b = Find(hWnd, Bar);
    return b != nullptr ? b->Pos : 0;
}

BOOL SetScrollRange(HWND hWnd, int Bar, int Min, int Max, BOOL Redraw) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = Min;
    si.nMax = Max;
    if (Find(hWnd, Bar) == nullptr) return FALSE;
    SetScrollInfo(hWnd, Bar, &si, Redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int Bar, int* Min, int* Max) {
    TBar* b = Find(hWnd, Bar);
    if (b == nullptr) return FALSE;
    if (Min != nullptr) *Min = b->Min;
    if (Max != nullptr) *Max = b->Max;
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT Bar, UINT Arrows) {
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (Bar != SB_BOTH && static_cast<int>(Bar) != bar) continue;
        TBar* b = Find(hWnd, bar);
        if (b == nullptr) return FALSE;
        b->Disabled = Arrows == ESB_DISABLE_BOTH;
    }
    Redraw(hWnd);
    return TRUE;
}

bool IsTrackingScrollBar(HWND hWnd) {
    return hWnd != nullptr && (gThumbTracking.Window == hWnd || gHeldPress.Window == hWnd);
}

bool PressOwnScrollBar(HWND hWnd, TPoint ClientPoint) {
    if (!IsWindow(hWnd)) return false;
    const TPoint p = ClientToWindowPoint(hWnd, ClientPoint);
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!PtInRect(ScrollBarRect(hWnd, bar), p)) continue;
        TPoint screen = ClientPoint;
        ClientToScreen(hWnd, &screen);
        Click(hWnd, bar, screen);
        return true;
    }
    return false;
}

void DrawNonClientArea(HWND hWnd) { PaintNonClient(hWnd); }

bool HandleScrollBarMessage(HWND hWnd, TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCPAINT:
        PaintNonClient(hWnd);
        Message.Result = 0;
        return true;
    case WM_NCHITTEST: {
        TPoint p = LParamToPoint(Message.LParam);
        TRect w;
        GetWindowRect(hWnd, &w);
        TPoint in{p.X - w.Left, p.Y - w.Top};
        if (PtInRect(ScrollBarRect(hWnd, SB_VERT), in)) Message.Result = HTVSCROLL;
        else if (PtInRect(ScrollBarRect(hWnd, SB_HORZ), in)) Message.Result = HTHSCROLL;
        else return false;
        return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        if (Message.WParam != HTVSCROLL && Message.WParam != HTHSCROLL) return false;
        Click(hWnd, Message.WParam == HTVSCROLL ? SB_VERT : SB_HORZ, LParamToPoint(Message.LParam));
        return true;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (gHeldPress.Window == hWnd) {
            if (Message.Msg == WM_LBUTTONUP) {
                EndHeldPress(true);
            } else {
                TPoint p = LParamToPoint(Message.LParam);
                ClientToScreen(hWnd, &p);
                gHeldPress.Pointer = p;
            }
            Message.Result = 0;
            return true;
        }
        if (gThumbTracking.Window != hWnd) return false;
        const int bar = gThumbTracking.Bar;
        TPoint p = ClientToWindowPoint(hWnd, LParamToPoint(Message.LParam));
        TBarLayout l = Layout(hWnd, bar);
        const int along = (bar == SB_VERT ? p.Y - l.Whole.Top : p.X - l.Whole.Left) - l.TrackStart - gThumbTracking.GrabOffset;
        TBar* b = Find(hWnd, bar);
        const int pos = PosAt(hWnd, bar, along);
        if (Message.Msg == WM_MOUSEMOVE) {
            if (pos != b->TrackPos) {
                b->TrackPos = pos;
                Send(hWnd, bar, SB_THUMBTRACK, pos);
                if (IsWindow(hWnd)) Redraw(hWnd);
            }
            return true;
        }
        b->TrackPos = pos;
        const bool heldMouse = gThumbTracking.HeldMouse;
        gThumbTracking = {};
        LetGoOfMouse(hWnd, heldMouse);
        Send(hWnd, bar, SB_THUMBPOSITION, pos);
        if (IsWindow(hWnd)) Send(hWnd, bar, SB_ENDSCROLL);
        if (IsWindow(hWnd)) Redraw(hWnd);
        return true;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // The mouse is taken from the window (by another window, a cancelled mode, the
        // window going): a held press or a drag of the thumb ends with nothing more sent.
        // The bar lets go of its press before it releases the capture itself, so the
        // WM_CAPTURECHANGED of its own release finds nothing to end.
        if (gHeldPress.Window == hWnd) EndHeldPress(false);
        if (gThumbTracking.Window == hWnd) {
            const bool heldMouse = gThumbTracking.HeldMouse;
            gThumbTracking = {};
            LetGoOfMouse(hWnd, heldMouse);
            if (IsWindow(hWnd)) Redraw(hWnd);
        }
        return false;
    default:
        return false;
    }
}
