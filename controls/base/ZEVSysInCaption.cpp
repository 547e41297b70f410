// The non-client metrics of windows and the caption area a form styler draws in.
#include "controls/base/ZEVSysIn.h"
#include "platform/ui/Controls.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"

// These getters ask Windows on each call and keep nothing, so a change of theme or font metrics
// shows at the next call.
Integer ZEVNCBITMAPWIDTH() { return GetSystemMetrics(SM_CXSIZE); }
Integer ZEVNCBITMAPHEIGHT() { return GetSystemMetrics(SM_CYSIZE); }
Integer ZEVNCCAPTIONHEIGHT() { return GetSystemMetrics(SM_CYCAPTION); }
Integer ZEVNCDLGBORDERWIDTH() { return GetSystemMetrics(SM_CXDLGFRAME); }
Integer ZEVNCDLGBORDERHEIGHT() { return GetSystemMetrics(SM_CYDLGFRAME); }
Integer ZEVNCFIXBORDERWIDTH() { return GetSystemMetrics(SM_CXBORDER); }
Integer ZEVNCFIXBORDERHEIGHT() { return GetSystemMetrics(SM_CYBORDER); }
Integer ZEVNCSIZEBORDERWIDTH() { return GetSystemMetrics(SM_CXFRAME); }
Integer ZEVNCSIZEBORDERHEIGHT() { return GetSystemMetrics(SM_CYFRAME); }
// Border and sizing frame together, less one: a border of 1 and a frame of 4 give 1 + 4 - 1 = 4.
Integer ZEVNCBORDERWIDTH() { return GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME) - 1; }
Integer ZEVNCBORDERHEIGHT() { return GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYFRAME) - 1; }
Integer ZEVNCSMALLCAPTIONHEIGHT() { return GetSystemMetrics(NewStyleControls ? SM_CYSMCAPTION : SM_CYCAPTION); }
Integer ZEVNCSMALLBITMAPWIDTH() { return GetSystemMetrics(NewStyleControls ? SM_CXSMSIZE : SM_CXSIZE); }
Integer ZEVNCSMALLBITMAPHEIGHT() { return GetSystemMetrics(NewStyleControls ? SM_CYSMSIZE : SM_CYSIZE); }
// Without new-style controls the room for the icon is that of a caption button, not that of a
// small icon.
Integer ZEVNCCAPTIONICONWIDTH() { return GetSystemMetrics(NewStyleControls ? SM_CXSMICON : SM_CXSIZE); }
Integer ZEVNCCAPTIONICONHEIGHT() { return GetSystemMetrics(NewStyleControls ? SM_CYSMICON : SM_CYSIZE); }

// Works in window coordinates with the origin at the window's top left corner. R and T are
// overwritten, but bits are only added to Flags, so a 4, 8 or 0x10 left from an earlier call would
// steer this one as well.
void ZEVNCCalcDrawingArea(HWND Window, TRect& R, TRect& T, DWORD& Flags) {
    const bool newStyle = NewStyleControls, oldStyle = !NewStyleControls;
    const auto style = static_cast<DWORD>(GetWindowLong(Window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLong(Window, GWL_EXSTYLE));
    const bool toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const bool sizeable = (style & WS_THICKFRAME) != 0;
    const Integer b = ZEVNCFIXBORDERWIDTH(), bh = ZEVNCFIXBORDERHEIGHT();
    const Integer s = ZEVNCSIZEBORDERWIDTH(), sh = ZEVNCSIZEBORDERHEIGHT();
    const Integer d = ZEVNCDLGBORDERWIDTH(), dh = ZEVNCDLGBORDERHEIGHT();
    const Integer i = ZEVNCCAPTIONICONWIDTH();

    // 1. The caption strip across the window.
    TRect bounds;
    GetWindowRect(Window, &bounds);
    R = {0, 0, bounds.Width(), ZEVNCCAPTIONHEIGHT()};
    if (toolWindow && newStyle) {
        R = {0, 0, bounds.Width(), ZEVNCSMALLCAPTIONHEIGHT()};
        Flags |= 4;
    }
    const Integer w = (Flags & 4) != 0 ? ZEVNCSMALLBITMAPWIDTH() : ZEVNCBITMAPWIDTH();
    // Step 2 insets R, while T has to start from the full strip, so the strip is kept here.
    const TRect strip = R;

    // 2. Inside the window's border.
    const TRect thin{R.Left + b, R.Top + bh, R.Right - b, R.Bottom - b};
    // The order decides when styles combine: a sizing frame wins over a dialog frame. With
    // new-style controls the bottom moves down so that the height stays the caption height less
    // bh: width 300, caption 19, frame 4 and border 1 give {4, 4, 296, 22}, 18 high.
    if (oldStyle && (Flags & 0x20) != 0)
        R = thin;
    else if (sizeable)
        R = {R.Left + s, R.Top + sh, R.Right - s, R.Bottom + (sh - bh) - (oldStyle ? b : 0)};
    else if ((exStyle & WS_EX_DLGMODALFRAME) != 0)
        R = {R.Left + d, R.Top + dh, R.Right - d, R.Bottom + (dh - bh)};
    else if (oldStyle && toolWindow)
        R = thin;
    else
        R = {R.Left + 3 * b, R.Top + 3 * bh, R.Right - 3 * b, R.Bottom + 2 * bh};

    // 3. What is left for drawing, once the buttons and the icon have their room.
    T = strip;
    // For a hidden or missing window T stays the whole strip and no icon bit is added; step 4
    // still runs.
    if (IsWindow(Window) && IsWindowVisible(Window)) {
        // A small caption keeps the full strip here and gets its own insets further down.
        if ((Flags & 4) == 0) T = R;
        const bool minimised = IsIconic(Window) != FALSE;
        const DWORD boxes = style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        const Integer boxCount = ((style & WS_MINIMIZEBOX) != 0) + ((style & WS_MAXIMIZEBOX) != 0);
        if ((style & WS_SYSMENU) != 0) {
            if (oldStyle)
                T.Right -= 2 * b;
            else if (!minimised)
                T.Right -= w + 3 * b;
            const DWORD popupFrame = WS_POPUP | WS_BORDER | WS_SYSMENU;
            const bool icon = (sizeable && (Flags & 4) == 0) || (Flags & 0x20) != 0 ||
                              (oldStyle && ((style & popupFrame) == popupFrame || toolWindow));
            if (icon) {
                Flags |= 8;
                if (newStyle) {
                    // An icon of 16, a frame of 4 and a border of 1 move the left edge by 21 when
                    // the window is not minimised.
                    T.Left += i + s;
                    if (!minimised)
                        T.Left += b;
                    else
                        Flags |= 0x10;
                } else {
                    T.Left += 2 * b + i;
                }
            }
            if (boxes != 0) {
                // New-style captions show both buttons as soon as one of the two styles is set,
                // the other one greyed, so room for two is taken.
                T.Right -= newStyle ? 2 * w : w * boxCount;
            } else if ((exStyle & WS_EX_CONTEXTHELP) != 0) {
                if (newStyle) T.Right -= b;
                T.Right -= w;
            }
            if (newStyle && toolWindow) {
                T.Left += 4 * b;
                T.Top += 3 * b;
                T.Right -= 2 * b;
            }
        } else {
            T.Left += 2 * b;
            if (oldStyle) T.Right -= b + w * boxCount;
        }
        // Nothing has moved the left edge yet, so the text still gets a small gap from the border.
        if (T.Left == R.Left) T.Left += 2 * b;
    }

    // 4. The caption and the drawing area agree on their common edges.
    if ((Flags & 0x10) != 0) R.Bottom -= bh;
    // Must follow the trim for a minimised window, or T would reach below R.
    T.Bottom = R.Bottom;
    if ((Flags & 1) != 0) R.Right = T.Right;
    if ((Flags & 8) != 0 && ((Flags & 2) != 0 || oldStyle)) {
        // R gives up the icon's room first; only then does T move on, which leaves a gap of 2 * b
        // between the two left edges.
        R.Left = T.Left;
        T.Left += 2 * b;
    }
}
