#pragma once
// The caret: one per thread, owned by a window, drawn by inverting its rectangle (or
// by a bitmap's pattern) on the window, blinking on the layer's clock while shown.
#include "platform/gfx/GdiObject.h"
#include "platform/win/WinTypes.h"

// Bitmap null (or 1, the grey caret): a solid caret of Width x Height (0 means the
// system border width); otherwise the bitmap's pixels, Width x Height of them, are
// inverted onto the window.
BOOL CreateCaret(HWND hWnd, HBITMAP Bitmap, int Width, int Height);
BOOL DestroyCaret();
// Showing and hiding are counted: a caret shows once every hide has been matched.
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(TPoint* Point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT Milliseconds);

// What a test (or a backend) may ask: the caret's window and rectangle, whether it is
// shown, and whether it is drawn on the window at this moment of its blinking.
struct TCaretInfo {
    HWND Window = nullptr;
    TRect Rect;
    bool Shown = false;
    bool Drawn = false;
};
TCaretInfo GetCaretInfo();

// Painting of the caret's window takes the caret off first and puts it back after.
void HideCaretForPaint(HWND hWnd);
void ShowCaretAfterPaint(HWND hWnd);
