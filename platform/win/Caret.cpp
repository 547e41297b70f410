/*
 * Draws the caret by inverting pixels, so a second inversion at the same place and size takes it
 * off again. One record holds the caret's window, shape, place, hide count and timer, and Draw
 * flips the pixels only when the wanted state differs from the recorded one. Showing, hiding,
 * moving, blinking and painting all go through Draw, and the caret must be off the window before
 * its place or shape changes.
 */
#include "platform/win/Caret.h"

#include "platform/gfx/Gdi.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Timers.h"
#include "platform/win/WindowDC.h"

namespace {
struct TCaret {
    HWND Window = nullptr;
    HBITMAP Bitmap = nullptr;
    int Width = 0, Height = 0;
    TPoint Pos;
    // Shown only at 0. A new caret starts at 1 and needs one ShowCaret; after an extra HideCaret
    // it needs two (2, 1, 0).
    int HideCount = 1;
    // Whether the pixels are inverted right now; also false in the off phase of a shown caret's
    // blinking.
    bool Drawn = false;
    // Set while painting has the caret off, which keeps Blink from drawing it into the unfinished
    // picture.
    bool TakenForPaint = false;
    UINT_PTR Timer = 0;
};
TCaret gCaret;
UINT gBlinkTime = 530;

constexpr DWORD DstInvert = 0x00550009, SrcInvert = 0x00660046;

void Invert() {
    if (!IsWindow(gCaret.Window)) return;
    HDC dc = GetDC(gCaret.Window);
    if (dc == nullptr) return;
    // The value 1 is a marker and no real bitmap, so it must not be selected into a device
    // context; it is drawn as a solid caret.
    if (gCaret.Bitmap != nullptr && reinterpret_cast<std::uintptr_t>(gCaret.Bitmap) > 1) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(gCaret.Bitmap));
        BitBlt(dc, gCaret.Pos.X, gCaret.Pos.Y, gCaret.Width, gCaret.Height, mem, 0, 0, SrcInvert);
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        PatBlt(dc, gCaret.Pos.X, gCaret.Pos.Y, gCaret.Width, gCaret.Height, DstInvert);
    }
    ReleaseDC(gCaret.Window, dc);
}

void Draw(bool On) {
    if (gCaret.Drawn == On) return;
    Invert();
    gCaret.Drawn = On;
}

void Blink(HWND, UINT, UINT_PTR, DWORD) {
    // HideCaret leaves the timer running, so ticks that arrive while the caret is hidden are
    // dropped here.
    if (gCaret.Window == nullptr || gCaret.HideCount > 0 || gCaret.TakenForPaint) return;
    Draw(!gCaret.Drawn);
}

void StartBlinking() {
    if (gCaret.Timer != 0) KillTimer(nullptr, gCaret.Timer);
    // With 0xFFFFFFFF there is no timer and the caret stays drawn without blinking.
    gCaret.Timer = gBlinkTime == 0xFFFFFFFFu ? 0 : SetTimer(nullptr, 0, gBlinkTime, Blink);
}

bool Owns(HWND h) { return gCaret.Window != nullptr && (h == nullptr || h == gCaret.Window); }
}  // namespace

BOOL CreateCaret(HWND hWnd, HBITMAP Bitmap, int Width, int Height) {
    if (!IsWindow(hWnd)) return FALSE;
    DestroyCaret();
    gCaret.Window = hWnd;
    gCaret.Bitmap = Bitmap;
    gCaret.Width = Width > 0 ? Width : GetSystemMetrics(SM_CXBORDER);
    gCaret.Height = Height > 0 ? Height : GetSystemMetrics(SM_CYBORDER);
    gCaret.HideCount = 1;
    gCaret.Drawn = false;
    return TRUE;
}

BOOL DestroyCaret() {
    if (gCaret.Window == nullptr) return FALSE;
    // Comes before the reset, because taking the pixels off still needs the old window, place and
    // shape.
    if (gCaret.Drawn) Draw(false);
    if (gCaret.Timer != 0) KillTimer(nullptr, gCaret.Timer);
    gCaret = TCaret{};
    return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
    // Refusing at 0 keeps the count from going negative, so surplus shows cannot outweigh a later
    // hide.
    if (!Owns(hWnd) || gCaret.HideCount == 0) return FALSE;
    if (--gCaret.HideCount == 0) {
        Draw(true);
        StartBlinking();
    }
    return TRUE;
}

BOOL HideCaret(HWND hWnd) {
    if (!Owns(hWnd)) return FALSE;
    ++gCaret.HideCount;
    Draw(false);
    return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
    if (gCaret.Window == nullptr) return FALSE;
    const bool was = gCaret.Drawn;
    // Taken off at the old place first; with Pos changed before this, the old pixels would stay
    // inverted.
    Draw(false);
    gCaret.Pos = {X, Y};
    if (was || gCaret.HideCount == 0) {
        // A moved caret is drawn at once and its blink interval starts anew, so it stays visible
        // while it keeps moving.
        Draw(true);
        StartBlinking();
    }
    return TRUE;
}

BOOL GetCaretPos(TPoint* Point) {
    if (Point == nullptr) return FALSE;
    *Point = gCaret.Pos;
    return TRUE;
}

UINT GetCaretBlinkTime() { return gBlinkTime; }

BOOL SetCaretBlinkTime(UINT Milliseconds) {
    gBlinkTime = Milliseconds;
    if (gCaret.Timer != 0) StartBlinking();
    return TRUE;
}

TCaretInfo GetCaretInfo() {
    TCaretInfo i;
    i.Window = IsWindow(gCaret.Window) ? gCaret.Window : nullptr;
    i.Rect = Bounds(gCaret.Pos.X, gCaret.Pos.Y, gCaret.Width, gCaret.Height);
    i.Shown = i.Window != nullptr && gCaret.HideCount == 0;
    i.Drawn = gCaret.Drawn;
    return i;
}

void HideCaretForPaint(HWND hWnd) {
    // In the off phase there is nothing to take off, and the flag stays clear, so nothing is put
    // back afterwards.
    if (gCaret.Window != hWnd || !gCaret.Drawn) return;
    Draw(false);
    gCaret.TakenForPaint = true;
}

void ShowCaretAfterPaint(HWND hWnd) {
    if (gCaret.Window != hWnd || !gCaret.TakenForPaint) return;
    gCaret.TakenForPaint = false;
    // The count is asked again because the caret may have been hidden during the painting.
    if (gCaret.HideCount == 0) Draw(true);
}
