#include "platform/backend/headless/HeadlessDriver.h"

#include <algorithm>

#include "platform/gfx/CodecPng.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/Painting.h"
#include "platform/ui/QueueInternals.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/WindowTable.h"

namespace {
// A loop that is still busy after this many passes never gets idle (a window that
// never validates, a message that posts itself again).
constexpr int MaxPasses = 10000;

bool Contains(const String& text, const String& part) { return part.empty() || text.find(part) != String::npos; }

// The deepest visible window under a screen point, disabled ones included.
HWND DeepestAt(TPoint screen) {
    HWND hit = nullptr;
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        TRect r;
        GetWindowRect(top, &r);
        if (IsWindowVisible(top) && PtInRect(r, screen)) {
            hit = top;
            break;
        }
    }
    while (hit != nullptr) {
        TPoint p = screen;
        ScreenToClient(hit, &p);
        HWND child = ChildWindowFromPointEx(hit, p, CWP_SKIPINVISIBLE);
        if (child == nullptr || child == hit) break;
        hit = child;
    }
    return hit;
}

bool EnabledWithAncestors(HWND h) {
    for (; h != nullptr; h = GetAncestor(h, GA_PARENT)) {
        if (h == GetDesktopWindow()) break;
        if (!IsWindowEnabled(h)) return false;
    }
    return true;
}

WPARAM MouseKeys() {
    WPARAM k = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
    if (GetAsyncKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
    return k;
}

UINT DownMsg(TDriverButton b) {
    return b == TDriverButton::Left ? WM_LBUTTONDOWN : b == TDriverButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}
UINT UpMsg(TDriverButton b) { return DownMsg(b) + 1; }
int ButtonKey(TDriverButton b) {
    return b == TDriverButton::Left ? VK_LBUTTON : b == TDriverButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

TPoint ToScreen(HWND w, TPoint p) {
    ClientToScreen(w, &p);
    return p;
}

bool IsExtendedKey(Word vk) {
    switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
        return true;
    default:
        return false;
    }
}
}  // namespace

THeadlessDriver::THeadlessDriver() {
    FPrevious = SetMessageBoxPresenter([this](const TMessageBoxRequest& b) { return Present(b); });
    FPreviousResponder = SetDialogResponder([this](const TDialogQuestion& q) { return Respond(q); });
}

THeadlessDriver::~THeadlessDriver() {
    SetDialogResponder(std::move(FPreviousResponder));
    SetMessageBoxPresenter(std::move(FPrevious));
}

void THeadlessDriver::Problem(const String& Text) {
    if (OnProblem)
        OnProblem(Text);
    else
        throw Exception(Text);
}

// ---- finding --------------------------------------------------------------------------------

TComponent* THeadlessDriver::Find(const String& Path) const {
    TApplication* app = Application;
    size_t dot = Path.find('.');
    if (dot != String::npos) {
        TComponent* form = app->FindComponent(Path.substr(0, dot));
        return form != nullptr ? form->FindComponent(Path.substr(dot + 1)) : nullptr;
    }
    if (TComponent* form = app->FindComponent(Path)) return form;
    for (int i = 0; i < app->ComponentCount(); ++i)
        if (TComponent* c = app->Components(i)->FindComponent(Path)) return c;
    return nullptr;
}

// ---- the loop and the clock ---------------------------------------------------------------------

int THeadlessDriver::RunUntilIdle() {
    int total = 0;
    for (int pass = 0; pass < MaxPasses; ++pass) {
        int handled = Application->ProcessPass();
        if (handled == 0) return total;
        total += handled;
    }
    Problem("the message loop never got idle");
    return total;
}

void THeadlessDriver::Advance(DWORD Ms) {
    TMessageQueue& q = CurrentQueue();
    const std::uint64_t target = Clock().Milliseconds() + Ms;
    RunUntilIdle();
    for (;;) {
        const std::uint64_t due = q.NextTimerDue();
        const std::uint64_t now = Clock().Milliseconds();
        if (due > target) break;
        if (due > now) Clock().Sleep(static_cast<std::uint32_t>(due - now));
        if (RunUntilIdle() == 0 && due <= now) break;  // nothing moves any more
    }
    const std::uint64_t now = Clock().Milliseconds();
    if (now < target) Clock().Sleep(static_cast<std::uint32_t>(target - now));
    RunUntilIdle();
}

// ---- message boxes -------------------------------------------------------------------------------

void THeadlessDriver::AnswerNextBox(int Answer, const String& TextPart) { FAnswers.push_back({Answer, TextPart}); }

int THeadlessDriver::Present(const TMessageBoxRequest& Box) {
    TRecordedBox rec;
    rec.Text = Box.Text;
    rec.Caption = Box.Caption;
    rec.Flags = Box.Flags;
    rec.Answer = Box.DefaultAnswer();
    if (FAnswers.empty()) {
        FBoxes.push_back(rec);
        Problem("unexpected message box \"" + Box.Caption + "\": " + Box.Text);
        return rec.Answer;
    }
    TAnswer a = FAnswers.front();
    FAnswers.pop_front();
    std::vector<int> allowed = Box.Answers();
    if (std::find(allowed.begin(), allowed.end(), a.Answer) == allowed.end())
        Problem("message box \"" + Box.Text + "\" has no button for answer " + std::to_string(a.Answer));
    else
        rec.Answer = a.Answer;
    if (!Contains(Box.Text, a.TextPart)) Problem("expected a box saying \"" + a.TextPart + "\", got: " + Box.Text);
    FBoxes.push_back(rec);
    return rec.Answer;
}

// ---- common dialogs ------------------------------------------------------------------------------

void THeadlessDriver::AnswerNextDialog(const String& Value, const String& Kind) {
    FDialogAnswers.push_back({{true, Value}, Kind});
}

void THeadlessDriver::CancelNextDialog(const String& Kind) { FDialogAnswers.push_back({{false, ""}, Kind}); }

std::optional<TDialogAnswer> THeadlessDriver::Respond(const TDialogQuestion& Question) {
    FDialogs.push_back(Question);
    if (FDialogAnswers.empty()) {
        Problem("unexpected " + Question.Kind + " dialog \"" + Question.Title + "\"");
        return TDialogAnswer{};  // cancelled
    }
    TScriptedDialog next = FDialogAnswers.front();
    FDialogAnswers.pop_front();
    if (!next.Kind.empty() && next.Kind != Question.Kind)
        Problem("expected a " + next.Kind + " dialog, got a " + Question.Kind + " dialog \"" + Question.Title + "\"");
    return next.Answer;
}

// ---- mouse -------------------------------------------------------------------------------------------

void THeadlessDriver::MouseAt(TPoint screen, UINT clientMsg, TDriverButton button) {
    SetCursorPosition(screen);
    if (clientMsg == DownMsg(button)) SetAsyncKeyDown(ButtonKey(button), true);
    if (clientMsg == UpMsg(button)) SetAsyncKeyDown(ButtonKey(button), false);

    HWND target = GetCapture();
    int hit = HTCLIENT;
    if (target == nullptr) {
        target = DeepestAt(screen);
        // Input aimed at a disabled window goes nowhere.
        if (target == nullptr || !EnabledWithAncestors(target)) return;
        for (;;) {
            hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, PointToLParam(screen)));
            if (hit != HTTRANSPARENT) break;
            HWND parent = GetAncestor(target, GA_PARENT);
            if (parent == nullptr || parent == GetDesktopWindow()) return;
            target = parent;
        }
        if (hit == HTNOWHERE || hit == HTERROR) return;
        if (clientMsg == DownMsg(button)) {
            HWND top = GetAncestor(target, GA_ROOT);
            if (top != GetActiveWindow()) {
                LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                        MAKELPARAM(static_cast<Word>(hit), static_cast<Word>(clientMsg)));
                if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT) SetActiveWindow(top);
                if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
            }
        }
        if (!IsWindow(target)) return;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<Word>(hit), static_cast<Word>(clientMsg)));
        if (!IsWindow(target)) return;
    }

    UINT msg = clientMsg;
    if (clientMsg == DownMsg(button)) {
        // A second press of the same button soon enough and near enough is a double click,
        // for windows whose class asks for them.
        wintable::TWindow* w = wintable::Find(target);
        bool wantsDouble = w != nullptr && w->Class != nullptr && (w->Class->Info.style & CS_DBLCLKS);
        DWORD now = GetTickCount();
        if (FHaveLastDown && wantsDouble && FLastDownWindow == target && FLastDownMsg == clientMsg &&
            now - FLastDownTime <= GetDoubleClickTime() &&
            std::abs(screen.X - FLastDownAt.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(screen.Y - FLastDownAt.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
            msg = clientMsg + 2;  // the DBLCLK message of the button
            FHaveLastDown = false;
        } else {
            FHaveLastDown = true;
            FLastDownWindow = target;
            FLastDownMsg = clientMsg;
            FLastDownTime = now;
            FLastDownAt = screen;
        }
    }
    if (hit == HTCLIENT) {
        TPoint p = screen;
        ScreenToClient(target, &p);
        PostMessage(target, msg, MouseKeys(), PointToLParam(p));
    } else {
        PostMessage(target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PointToLParam(screen));
    }
    RunUntilIdle();
}

void THeadlessDriver::MouseMove(HWND Window, TPoint At) { MouseAt(ToScreen(Window, At), WM_MOUSEMOVE, TDriverButton::Left); }

void THeadlessDriver::MouseDown(HWND Window, TPoint At, TDriverButton Button) {
    TPoint s = ToScreen(Window, At);
    TPoint cursor;
    GetCursorPos(&cursor);
    if (cursor != s) MouseAt(s, WM_MOUSEMOVE, Button);
    MouseAt(s, DownMsg(Button), Button);
}

void THeadlessDriver::MouseUp(HWND Window, TPoint At, TDriverButton Button) {
    TPoint s = ToScreen(Window, At);
    TPoint cursor;
    GetCursorPos(&cursor);
    if (cursor != s) MouseAt(s, WM_MOUSEMOVE, Button);
    MouseAt(s, UpMsg(Button), Button);
}

void THeadlessDriver::Click(HWND Window, TPoint At, TDriverButton Button) {
    MouseDown(Window, At, Button);
    MouseUp(Window, At, Button);
}

void THeadlessDriver::DoubleClick(HWND Window, TPoint At) {
    Click(Window, At);
    Click(Window, At);
}

void THeadlessDriver::Drag(HWND Window, TPoint From, TPoint To, int Steps) {
    MouseDown(Window, From);
    if (Steps < 1) Steps = 1;
    for (int i = 1; i <= Steps; ++i) {
        TPoint p{From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps};
        MouseMove(Window, p);
    }
    MouseUp(Window, To);
}

void THeadlessDriver::Wheel(HWND Window, TPoint At, int Delta) {
    TPoint s = ToScreen(Window, At);
    MouseMove(Window, At);
    // The wheel goes to the window with the keyboard focus, as on the original system.
    HWND target = GetFocus() != nullptr ? GetFocus() : Window;
    PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<Word>(MouseKeys()), static_cast<Word>(Delta)),
                PointToLParam(s));
    RunUntilIdle();
}

HWND THeadlessDriver::TargetOf(TComponent* Control, TPoint* Centre) const {
    auto* t = dynamic_cast<IInputTarget*>(Control);
    if (t == nullptr) throw Exception("the driver cannot aim at " + (Control != nullptr ? Control->Name() : String("null")));
    TRect r = t->InputBounds();
    if (Centre != nullptr) *Centre = {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    return t->InputWindow();
}

void THeadlessDriver::Click(TComponent* Control) {
    TPoint c;
    HWND w = TargetOf(Control, &c);
    Click(w, c);
}

void THeadlessDriver::Click(TComponent* Control, TPoint At, TDriverButton Button) {
    HWND w = TargetOf(Control, nullptr);
    TRect r = dynamic_cast<IInputTarget*>(Control)->InputBounds();
    Click(w, {r.Left + At.X, r.Top + At.Y}, Button);
}

void THeadlessDriver::DoubleClick(TComponent* Control) {
    TPoint c;
    HWND w = TargetOf(Control, &c);
    DoubleClick(w, c);
}

// ---- keyboard -----------------------------------------------------------------------------------------

void THeadlessDriver::Key(Word vk, bool down) {
    const bool wasDown = GetAsyncKeyState(vk) < 0;
    SetAsyncKeyDown(vk, down);
    HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    if (target == nullptr) return;
    const bool alt = GetAsyncKeyState(VK_MENU) < 0;
    const bool sys = alt && GetAsyncKeyState(VK_CONTROL) >= 0;
    // The key-data word: repeat count, scan code, extended key, Alt held, previous state, release.
    LPARAM data = 1 | (static_cast<LPARAM>(ScanCodeOf(vk)) << 16);
    if (IsExtendedKey(vk)) data |= LPARAM{1} << 24;
    if (alt) data |= LPARAM{1} << 29;
    if (wasDown) data |= LPARAM{1} << 30;
    if (!down) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    UINT msg = down ? (sys || vk == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys || vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
    PostMessage(target, msg, vk, data);
    RunUntilIdle();
}

void THeadlessDriver::KeyDown(Word VirtKey) { Key(VirtKey, true); }
void THeadlessDriver::KeyUp(Word VirtKey) { Key(VirtKey, false); }

void THeadlessDriver::KeyPress(Word VirtKey) {
    Key(VirtKey, true);
    Key(VirtKey, false);
}

void THeadlessDriver::KeyPress(TComponent* Control, Word VirtKey) {
    Focus(Control);
    KeyPress(VirtKey);
}

void THeadlessDriver::TypeText(const String& Text) {
    for (char c : Text) {
        HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
        if (target == nullptr) return;
        PostMessage(target, WM_CHAR, static_cast<unsigned char>(c), 1);
        RunUntilIdle();
    }
}

void THeadlessDriver::Focus(HWND Window) {
    SetFocus(Window);
    RunUntilIdle();
}

void THeadlessDriver::Focus(TComponent* Control) { Focus(TargetOf(Control, nullptr)); }

// ---- pixels ---------------------------------------------------------------------------------------------

bool THeadlessDriver::SaveToPNG(HWND Window, const String& FileName) {
    if (!IsWindow(Window)) return false;
    RedrawWindow(GetAncestor(Window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TPaintTarget t;
    if (!GetPaintTarget(Window, &t)) return false;
    TRect client;
    GetClientRect(Window, &client);
    OffsetRect(&client, t.Origin.X, t.Origin.Y);
    TRect area;
    if (!IntersectRect(area, client, t.Clip)) return false;
    // The window's part of the surface, written as the gfx layer writes any snapshot.
    TPixelSurface part(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::copy_n(t.Surface->Row(area.Top + y) + area.Left, area.Width(), part.Row(y));
    try {
        SaveSurfaceToPNG(part, FileName);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool THeadlessDriver::SaveToPNG(TComponent* Control, const String& FileName) {
    if (auto* form = dynamic_cast<IFormWindow*>(Control)) return SaveToPNG(form->FormHandle(), FileName);
    return SaveToPNG(TargetOf(Control, nullptr), FileName);
}

std::uint32_t THeadlessDriver::Pixel(HWND Window, int X, int Y) {
    if (!IsWindow(Window)) return 0;
    RedrawWindow(GetAncestor(Window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TPaintTarget t;
    if (!GetPaintTarget(Window, &t)) return 0;
    TPoint p{t.Origin.X + X, t.Origin.Y + Y};
    if (!PtInRect(t.Clip, p)) return 0;
    return t.Surface->At(p.X, p.Y);
}
