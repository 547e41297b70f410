#pragma once
// Invalidation and WM_PAINT: each window keeps the rectangle of its client area that
// waits for painting; the queue hands out WM_PAINT while one is waiting (parents
// before children, bottom of the z-order first); BeginPaint takes the rectangle,
// sends WM_NCPAINT and WM_ERASEBKGND as needed, and EndPaint shows the result.
//
// The pixels: every top-level window has a surface of its own for the part of it the
// program draws (the client area and what of the non-client area is not the window
// manager's: menu bar, edges, scroll bars; the whole window for a pop-up without a
// caption); child windows paint into their top-level window's surface, inside their
// visible part.
// Making a device context on that place is the graphics core's part, given through
// the paint-DC provider below; until one is installed the device contexts are null.
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/win/Windows.h"

class TDeviceContext;  // the graphics core's device context
using HDC = TDeviceContext*;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    TRect rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
};

BOOL InvalidateRect(HWND hWnd, const TRect* Rect, BOOL Erase);
// Takes the rectangle (null: everything) out of the update area when it covers it.
BOOL ValidateRect(HWND hWnd, const TRect* Rect);
// The waiting rectangle in client coordinates; FALSE when nothing waits.
BOOL GetUpdateRect(HWND hWnd, TRect* Rect, BOOL Erase);
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* Paint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* Paint);
// Paints the window now when part of it waits.
BOOL UpdateWindow(HWND hWnd);

enum : UINT {
    RDW_INVALIDATE = 0x0001, RDW_INTERNALPAINT = 0x0002, RDW_ERASE = 0x0004, RDW_VALIDATE = 0x0008,
    RDW_NOINTERNALPAINT = 0x0010, RDW_NOERASE = 0x0020, RDW_NOCHILDREN = 0x0040, RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100, RDW_ERASENOW = 0x0200, RDW_FRAME = 0x0400, RDW_NOFRAME = 0x0800,
};
// A region argument counts as its whole window until regions come with the graphics core.
BOOL RedrawWindow(HWND hWnd, const TRect* Rect, HRGN Rgn, UINT Flags);

// Moves the pixels of the client area's part Rect (null: all of it), cut to ClipRect
// when given, by (XAmount, YAmount) and marks what the move uncovers for painting, with
// an erase; what waited for painting there moves along. Where other windows cover the
// part, or some of it is not on the screen, all of the part is marked instead. Child
// windows stay where they are.
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const TRect* Rect, const TRect* ClipRect);

// Where a window's client area lies on its top-level window's surface: the surface,
// the client origin on it and the visible part of the client area (surface coordinates;
// a top-level window's surface starts at its surface box, wintable::SurfaceBox).
// Covered lists the parts of Clip that other windows keep for themselves: the window's
// visible child windows when it has WS_CLIPCHILDREN, and the visible siblings above it
// (and above each of its ancestors) where the window (or that ancestor) has
// WS_CLIPSIBLINGS. Drawing for the window leaves them alone.
struct TPaintTarget {
    HWND Window = nullptr;
    TPixelSurface* Surface = nullptr;
    TPoint Origin;
    TRect Clip;
    std::vector<TRect> Covered;
    // A paint of rectangles waiting apart draws those alone (client coordinates):
    // between them lies what stays as it is. Null: all of Clip.
    const std::vector<TRect>* Parts = nullptr;
};
// Without Covering, Covered is left empty: for a caller that wants the surface, the
// origin and the clip alone.
bool GetPaintTarget(HWND hWnd, TPaintTarget* Target, bool Covering = true);
// The pixels of a top-level window (its surface box); null for other windows and for
// a window without a size.
TPixelSurface* WindowSurface(HWND hWnd);

// The graphics core's side of painting: a device context on a paint target (its clip
// already narrowed to what is being painted), its release, and filling with a brush.
struct TPaintDCProvider {
    HDC (*Acquire)(const TPaintTarget& Target) = nullptr;
    void (*Release)(HDC Dc) = nullptr;
    void (*FillRect)(HDC Dc, const TRect& Rect, HBRUSH Brush) = nullptr;
};
void SetPaintDCProvider(const TPaintDCProvider& Provider);
// Fills a rectangle (client coordinates of the DC's window) with a class brush.
void FillBackground(HDC Dc, const TRect& Rect, HBRUSH Brush);
