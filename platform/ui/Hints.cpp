/*
 * Shows a control's hint in a popup window once the mouse has been over it for a pause, and takes
 * it away again. HintMouseMessage records the control in gHint and starts the pause timer; when
 * that fires, ShowHintNow lets the control adjust or refuse the hint, then sizes and shows the
 * window and starts the hide timer. All of this shares the one gHint record, so a new target first
 * hides the old hint. gHint holds plain pointers, so a destroyed control or hint window must be
 * reported through HintControlDestroyed.
 */
#include "platform/ui/Hints.h"

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextLayout.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/win/Input.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Timers.h"

namespace {
THintWindowClass gHintClass;
THintTimes gTimes;
bool gShowHints = true;

struct THintState {
    TControl* Control = nullptr;   // the control the mouse rests on
    THintWindow* Window = nullptr;
    bool Shown = false;
    UINT_PTR PauseTimer = 0;
    UINT_PTR HideTimer = 0;
    DWORD HiddenAt = 0;            // when the last shown hint went away
    bool WasShown = false;
};
THintState gHint;

void StopTimer(UINT_PTR& id) {
    if (id != 0) KillTimer(nullptr, id);
    id = 0;
}

void HideHint() {
    StopTimer(gHint.HideTimer);
    if (gHint.Window != nullptr && gHint.Shown) {
        gHint.Window->ReleaseHandle();
        gHint.HiddenAt = GetTickCount();
        gHint.WasShown = true;
    }
    gHint.Shown = false;
}

void HideTimerFired(HWND, UINT, UINT_PTR, DWORD) { HideHint(); }

void ShowHintNow(HWND, UINT, UINT_PTR, DWORD) {
    // SetTimer repeats until killed, so stopping it here makes the pause fire once.
    StopTimer(gHint.PauseTimer);
    TControl* c = gHint.Control;
    if (c == nullptr) return;
    THintInfo info;
    info.HintControl = c;
    TPoint cursor;
    GetCursorPos(&cursor);
    info.HintPos = {cursor.X, cursor.Y + 20};  // below the arrow cursor
    info.HintMaxWidth = GetSystemMetrics(SM_CXSCREEN);
    info.HintColor = Application->HintColor();
    info.CursorRect = c->ClientRect();
    info.CursorPos = c->ScreenToClient(cursor);
    info.HideTimeout = gTimes.HidePause;
    info.HintStr = GetShortHint(c->Hint());
    // The handler may have changed info, so everything below reads from info instead of the
    // control. A nonzero result or an emptied text means no hint.
    if (c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0 || info.HintStr.empty()) return;
    if (gHint.Window == nullptr) {
        gHint.Window = gHintClass ? gHintClass(Application) : new THintWindow(Application);
    }
    gHint.Window->SetColor(info.HintColor);
    TRect r = gHint.Window->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    // CalcHintRect returns a rectangle at the origin. With the cursor at (100, 200), an 80 by 15
    // hint moves to (100, 220)-(180, 235).
    OffsetRect(&r, info.HintPos.X, info.HintPos.Y);
    gHint.Window->ActivateHintData(r, info.HintStr, info.HintData);
    gHint.Shown = true;
    StopTimer(gHint.HideTimer);
    // A timeout of zero or less sets no timer, and the hint stays until the target changes or it
    // is cancelled.
    if (info.HideTimeout > 0) gHint.HideTimer = SetTimer(nullptr, 0, static_cast<UINT>(info.HideTimeout), HideTimerFired);
}

bool WantsHint(TControl* c) { return gShowHints && c != nullptr && c->ShowHint() && !c->Hint().empty(); }

// Draws text with a font on a device context, through the text engine.
void DrawHintText(HDC dc, TFont* font, const String& text, TRect r, unsigned flags) {
    TTextTarget t;
    t.Surface = dc->Surface();
    std::vector<TRect> clip = dc->ClipInSurface().Rects();
    t.Clip = &clip;
    const COLORREF c = ColorToRGB(static_cast<TColor>(font->Color()));
    // COLORREF keeps red in the low byte and the text target wants it in the high one: 0x0000FF
    // becomes 0xFF0000.
    t.TextColor = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    TPoint a = dc->ToSurface(r.TopLeft()), b = dc->ToSurface(r.BottomRight());
    TRect sr{a.X, a.Y, b.X, b.Y};
    DrawTextOnTarget(t, font->Handle(), text, sr, flags);
}
}  // namespace

void SetHintWindowClass(THintWindowClass Class) {
    gHintClass = std::move(Class);
    if (gHint.Window != nullptr) {
        HideHint();
        delete gHint.Window;
        gHint.Window = nullptr;
    }
}
THintTimes& HintTimes() { return gTimes; }
void SetShowHints(bool Value) {
    gShowHints = Value;
    if (!Value) CancelHintWindow();
}

// "Save|Saves the file" gives "Save" here and "Saves the file" from GetLongHint; without a bar
// both return the whole text.
String GetShortHint(const String& Hint) {
    size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(0, bar);
}
String GetLongHint(const String& Hint) {
    size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

THintWindow* ShownHintWindow() { return gHint.Shown ? gHint.Window : nullptr; }

void HintMouseMessage(TControl* Control, const MSG&) {
    TControl* target = WantsHint(Control) ? Control : nullptr;
    if (target == gHint.Control) return;
    // Read before HideHint clears it.
    const bool wasShowing = gHint.Shown;
    HideHint();
    StopTimer(gHint.PauseTimer);
    gHint.Control = target;
    if (Control != nullptr) Application->SetHint(GetLongHint(Control->Hint()));
    if (target == nullptr) return;
    // Moving straight from one hint to the next shows the next one quickly.
    const bool recent = wasShowing || (gHint.WasShown && GetTickCount() - gHint.HiddenAt < 100);
    // The unsigned tick difference survives the counter's wrap: hidden at 0xFFFFFFF0 and now 0x10
    // is 32 ms, still recent.
    gHint.PauseTimer = SetTimer(nullptr, 0, static_cast<UINT>(recent ? gTimes.ShortPause : gTimes.Pause), ShowHintNow);
}

void CancelHintWindow() {
    StopTimer(gHint.PauseTimer);
    HideHint();
    gHint.Control = nullptr;
}

void HintControlDestroyed(TControl* Control) {
    // Forgetting the window first keeps HideHint from calling into an object being destroyed.
    if (Control == gHint.Window) {
        gHint.Window = nullptr;
        gHint.Shown = false;
        StopTimer(gHint.HideTimer);
    }
    if (Control == gHint.Control) CancelHintWindow();
}

// ---- the hint window ----------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clInfoBk;
    FParentColor = false;
    FParentFont = false;
    FFont.SetColor(static_cast<Cardinal>(clInfoText));
    FVisible = false;
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WndParent = Application->Handle();
    Params.WindowClass.style |= CS_SAVEBITS;
}

void THintWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_NCHITTEST) {
        // Lets the mouse through to the window below.
        Message.Result = HTTRANSPARENT;
        return;
    }
    TCustomControl::WndProc(Message);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
    TRect r{0, 0, MaxWidth, 0};
    TTextLayout l = LayoutText(FFont.Handle(), AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    r = l.CalcRect;
    // Room around the text: 100 by 13 becomes 106 by 15.
    r.Right += 6;
    r.Bottom += 2;
    return {0, 0, r.Width(), r.Height()};
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
    SetCaption(AHint);
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FVisible = true;
    Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

bool THintWindow::IsHintMsg(MSG& Msg) {
    // The mouse range starts just above WM_MOUSEMOVE, so plain movement does not count.
    return (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) ||
           (Msg.message >= WM_LBUTTONDOWN && Msg.message <= WM_MOUSELAST) || Msg.message == WM_NCLBUTTONDOWN;
}

void THintWindow::Paint() {
    TRect r = ClientRect();
    r.Left += 2;
    r.Top += 2;
    // Word breaking and literal ampersands must match CalcHintRect, or the text would not fit the
    // measured size.
    DrawHintText(Canvas()->Handle(), &FFont, Caption(), r, DrawTextBiDiModeFlags(DT_LEFT | DT_NOPREFIX | DT_WORDBREAK));
}
