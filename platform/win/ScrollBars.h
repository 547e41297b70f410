#pragma once
// The scroll bars of a window (WS_HSCROLL / WS_VSCROLL) and the rest of the non-client
// area: borders and edges, painted and hit-tested by the framework (the frame and
// caption of a top-level window belong to the window manager, unless it is a pop-up
// without a caption). A press on an arrow or the track sends WM_HSCROLL / WM_VSCROLL
// with the SB_ code at once and, held, again after ScrollRepeatDelay and then every
// ScrollRepeatInterval (SystemInfo.h) while the pointer stays on the arrow, or in the
// track past the thumb; the release sends SB_ENDSCROLL. Dragging the thumb sends
// SB_THUMBTRACK while it moves, then SB_THUMBPOSITION and SB_ENDSCROLL. The bar holds
// the mouse meanwhile (a window that held it before the press holds it after); when the
// window loses it, nothing more is sent.
#include "platform/gfx/GdiObject.h"
#include "platform/win/Messages.h"

enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum : UINT {
    SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};
enum : UINT { ESB_ENABLE_BOTH = 0, ESB_DISABLE_LTUP = 1, ESB_DISABLE_RTDN = 2, ESB_DISABLE_BOTH = 3 };

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Answers the position after the change.
int SetScrollInfo(HWND hWnd, int Bar, const SCROLLINFO* Info, BOOL Redraw);
BOOL GetScrollInfo(HWND hWnd, int Bar, SCROLLINFO* Info);
int SetScrollPos(HWND hWnd, int Bar, int Pos, BOOL Redraw);  // answers the previous position
int GetScrollPos(HWND hWnd, int Bar);
BOOL SetScrollRange(HWND hWnd, int Bar, int Min, int Max, BOOL Redraw);
BOOL GetScrollRange(HWND hWnd, int Bar, int* Min, int* Max);
BOOL ShowScrollBar(HWND hWnd, int Bar, BOOL Show);
BOOL EnableScrollBar(HWND hWnd, UINT Bar, UINT Arrows);

// The brush a scroll bar's track is painted with: where the button highlight is the
// window colour (the classic scheme) the one-pixel checker of button face and highlight,
// otherwise the scroll-bar colour. Owned by the window system; valid until the colours
// change.
HBRUSH GetScrollBarTrackBrush();
// WM_NCPAINT's work: the frame, edges and scroll bars of the window.
void DrawNonClientArea(HWND hWnd);
// The window procedure's part: non-client painting and hit-testing, clicks on the
// scroll bars and thumb tracking. True when the message was handled.
bool HandleScrollBarMessage(HWND hWnd, TMessage& Message);
// True while one of the window's bars holds the mouse: its thumb is dragged, or an
// arrow or the track is held down.
bool IsTrackingScrollBar(HWND hWnd);
// For a window that holds the mouse, so that every press comes to it as one of its
// client area: a left press at ClientPoint on one of the window's own bars goes to that
// bar as it would without the capture, and the window holds the mouse again once the
// bar is done with it. True when the press was a bar's.
bool PressOwnScrollBar(HWND hWnd, TPoint ClientPoint);
// A bar's rectangle in window coordinates; empty when the window has no such bar.
TRect ScrollBarRect(HWND hWnd, int Bar);
