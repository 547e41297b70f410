/*
 * Shows hint text rendered through the markup engine in a borderless window that draws its own
 * edge. Measure runs the engine without drawing, and both CalcHintRect and ActivateHint take their
 * size from it. ActivateHint must run before Paint, because it stores the text height by which
 * Paint centres the text.
 */
#include "grid/VerAvurHint.h"

#include "grid/Zozuzori.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"

namespace {

// With the 16 pixels ActivateHint adds, text laid out at this width of 1008 gives a window 1024
// wide.
constexpr int HintLayoutWidth = 1024 - 16;
constexpr UINT HintDropShadow = 0x00020000;

// Runs the markup engine over Text in R: measuring only, or drawing.
void HintMarkup(TCanvas* Canvas, const String& Text, const TRect& R, bool Measure, bool WordWrap, int& XSize,
                int& YSize) {
    // These locals only complete the engine's argument list and are dropped on return; XSize and
    // YSize alone reach the caller.
    String Anchor, Strip, Focus, ControlID, ControlValue, ControlType;
    int Links = 0, MouseLink = 0;
    TRect Hover{}, Control{};
    HTMLDrawEx(Canvas, Text, R, nullptr, 0, 0, -1, 0, 1, false, Measure, false, false, true, false, WordWrap,
               false, 0.0, TColor(0xFF0000), clNone, clNone, TColor(0x808080), Anchor, Strip, Focus, XSize, YSize,
               Links, MouseLink, Hover, Control, ControlID, ControlValue, ControlType, nullptr, nullptr, nullptr);
}

}  // namespace

void THTMLHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    // Paint draws the edge itself, so the window's own border is taken off.
    Params.Style &= ~WS_BORDER;
    OSVERSIONINFO Version;
    GetVersionEx(&Version);
    if (Version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
        (Version.dwMajorVersion > 5 || (Version.dwMajorVersion == 5 && Version.dwMinorVersion >= 1)))
        Params.WindowClass.style |= HintDropShadow;
}

TPoint THTMLHintWindow::Measure(const String& Text, int MaxWidth) {
    TBitmap Scratch;
    Scratch.SetWidth(1);
    Scratch.SetHeight(1);
    // The font must match the one Paint sets, or the measured size would not fit the drawn text.
    Scratch.Canvas()->SetFont(Font());
    int XSize = 0, YSize = 0;
    HintMarkup(Scratch.Canvas(), Text, TRect{0, 0, MaxWidth, 4096}, true, true, XSize, YSize);
    return TPoint{XSize, YSize};
}

TRect THTMLHintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
    const TPoint Size = Measure(AHint, MaxWidth);
    return TRect{0, 0, Size.X, Size.Y};
}

void THTMLHintWindow::ActivateHint(TRect Rect, const String& AHint) {
    // CalcHintRect stores nothing, so the text is measured again here and the size kept for Paint.
    const TPoint Size = Measure(AHint, HintLayoutWidth);
    FTextWidth = Size.X;
    FTextHeight = Size.Y;
    // Only the left and top of the incoming Rect are used.
    TRect R{Rect.Left, Rect.Top, Rect.Left + FTextWidth + 16, Rect.Top + FTextHeight + 4};
    const int ScreenW = GetSystemMetrics(SM_CXSCREEN), ScreenH = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1920 wide, a 216 wide hint at 1800 would end at 2016, so it moves to 1702..1918.
    // A hint as wide as the screen or wider stays where it is.
    if (R.Right > ScreenW && R.Width() < ScreenW) R = TRect{ScreenW - 2 - R.Width(), R.Top, ScreenW - 2, R.Bottom};
    if (R.Bottom > ScreenH && R.Height() < ScreenH)
        R = TRect{R.Left, ScreenH - 2 - R.Height(), R.Right, ScreenH - 2};
    THintWindow::ActivateHint(R, AHint);
}

void THTMLHintWindow::Paint() {
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Pen()->SetColor(cl3DLight);
    C->Polyline({TPoint{R.Left, R.Bottom - 2}, TPoint{R.Left, R.Top}, TPoint{R.Right - 1, R.Top}});
    C->Pen()->SetColor(cl3DDkShadow);
    // GDI leaves out a polyline's last point, so this line runs to one above the top to include
    // the corner pixel.
    C->Polyline({TPoint{R.Left, R.Bottom - 1}, TPoint{R.Right - 1, R.Bottom - 1}, TPoint{R.Right - 1, R.Top - 1}});
    // A client area 4 higher than the text puts the text 2 pixels down.
    const int Top = R.Top + (R.Height() - FTextHeight) / 2;
    const TRect TR{R.Left + 4, Top, R.Right - 4, Top + FTextHeight + 8};
    C->SetFont(Font());
    int XSize = 0, YSize = 0;
    HintMarkup(C, Caption(), TR, false, false, XSize, YSize);
}
