/*
 * Plays the user for a program on the headless display, so that a test can drive it from code.
 * Mouse and keyboard calls route or post input and then run the application's loop through
 * RunUntilIdle, so its effects have settled when the call returns. Message boxes and common
 * dialogs come the other way: the program reaches Present or Respond through hooks set in the
 * constructor, and these take the oldest queued answer, which must therefore be queued before the
 * action that opens the box. Mismatches go to Problem. The pixel functions first bring painting up
 * to date, then read the window's surface.
 */
#include "platform/backend/headless/HeadlessDriver.h"

#include <algorithm>

#include "platform/gfx/CodecPng.h"
#include "platform/gfx/Regions.h"

#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/win/Input.h"
#include "platform/win/InputMethod.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/InputRouting.h"
#include "platform/win/Painting.h"
#include "platform/win/QueueInternals.h"

namespace {
// A loop that is still busy after this many passes never gets idle (a window that
// never validates, a message that posts itself again).
constexpr int MaxPasses = 10000;

// An empty part matches every text, which is what makes TextPart optional for queued answers.
bool Contains(const String& text, const String& part) { return part.empty() || text.find(part) != String::npos; }

UINT DownMsg(TDriverButton b) {
    return b == TDriverButton::Left ? WM_LBUTTONDOWN : b == TDriverButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}
// Relies on the Windows numbering, where each button's up message follows its down message:
// WM_LBUTTONDOWN is 0x0201 and WM_LBUTTONUP 0x0202.
UINT UpMsg(TDriverButton b) { return DownMsg(b) + 1; }

TPoint ToScreen(HWND w, TPoint p) {
    ClientToScreen(w, &p);
    return p;
}
}  // namespace

THeadlessDriver::THeadlessDriver() {
    FPrevious = SetMessageBoxPresenter([this](const TMessageBoxRequest& b) { return Present(b); });
    FPreviousResponder = SetDialogResponder([this](const TDialogQuestion& q) { return Respond(q); });
    SetInputFeeder([this] { return FeedInput(); });
}

THeadlessDriver::~THeadlessDriver() {
    // The installed lambdas hold this, so every hook has to be replaced before the object is gone.
    SetInputFeeder(nullptr);
    SetDialogResponder(std::move(FPreviousResponder));
    SetMessageBoxPresenter(std::move(FPrevious));
}

// May throw or return, depending on OnProblem, so callers must leave their state consistent before
// the call and still have a usable result after it.
void THeadlessDriver::Problem(const String& Text) {
    if (OnProblem)
        OnProblem(Text);
    else
        throw Exception(Text);
}

// ---- finding --------------------------------------------------------------------------------

TComponent* THeadlessDriver::Find(const String& Path) const {
    TApplication* app = Application;
    // Only the first dot splits: "Main.Panel.Edit" asks the form Main for "Panel.Edit". A dotted
    // path is not searched for on other forms.
    size_t dot = Path.find('.');
    if (dot != String::npos) {
        TComponent* form = app->FindComponent(Path.substr(0, dot));
        return form != nullptr ? form->FindComponent(Path.substr(dot + 1)) : nullptr;
    }
    if (TComponent* form = app->FindComponent(Path)) return form;
    // Without a dot the application's own components win; after them the first owner in component
    // order that has the name.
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

// Sleeps from one due timer to the next instead of in one jump, so handlers see the clock at their
// own time. From 1000 with Ms 100 and a timer due at 1040, it sleeps 40, runs the loop, and, if
// the next is due at 1140, sleeps the remaining 60 to reach 1100.
void THeadlessDriver::Advance(DWORD Ms) {
    TMessageQueue& q = CurrentQueue();
    const std::uint64_t target = Clock().Milliseconds() + Ms;
    RunUntilIdle();
    for (;;) {
        const std::uint64_t due = q.NextTimerDue();
        const std::uint64_t now = Clock().Milliseconds();
        if (due > target) break;
        if (due > now) Clock().Sleep(static_cast<std::uint32_t>(due - now));
        // A timer already due that yields no work would keep this loop turning without the clock
        // moving, so it ends here.
        if (RunUntilIdle() == 0 && due <= now) break;  // nothing moves any more
    }
    const std::uint64_t now = Clock().Milliseconds();
    if (now < target) Clock().Sleep(static_cast<std::uint32_t>(target - now));
    RunUntilIdle();
}

// ---- message boxes -------------------------------------------------------------------------------

void THeadlessDriver::AnswerNextBox(int Answer, const String& TextPart) { FAnswers.push_back({Answer, TextPart}); }

void THeadlessDriver::AnswerNextBoxByKey(Word VirtKey, int Answer, const String& TextPart) {
    FAnswers.push_back({Answer, TextPart, VirtKey});
}

// Answers are used in the order they were queued, one per box, and an answer is used up even when
// it does not fit. If Problem returns, an unexpected box or an answer without a button falls back
// to the box's default answer.
int THeadlessDriver::Present(const TMessageBoxRequest& Box) {
    TRecordedBox rec;
    rec.Text = Box.Text;
    rec.Caption = Box.Caption;
    rec.Flags = Box.Flags;
    rec.Answers = Box.Answers();
    rec.Answer = Box.DefaultAnswer();
    if (FAnswers.empty()) {
        // Recorded before Problem, which may throw, so the unexpected box still shows up in Boxes.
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
    if (a.Key != 0) {
        // The box's loop took the press: the key is down, as the keyboard has it and as
        // the input handled last says.
        SetAsyncKeyDown(a.Key, true);
        MSG press{};
        press.message = WM_KEYDOWN;
        press.wParam = a.Key;
        TrackInputMessage(press);
    }
    FBoxes.push_back(rec);
    return rec.Answer;
}

// ---- common dialogs ------------------------------------------------------------------------------

void THeadlessDriver::AnswerNextDialog(const String& Value, const String& Kind) {
    TScriptedDialog next;
    next.Answer.Accept = true;
    next.Answer.Value = Value;
    next.Kind = Kind;
    FDialogAnswers.push_back(std::move(next));
}

void THeadlessDriver::CancelNextDialog(const String& Kind) {
    TScriptedDialog next;
    // Answer keeps its default state, which means cancelled.
    next.Kind = Kind;
    FDialogAnswers.push_back(std::move(next));
}

std::optional<TDialogAnswer> THeadlessDriver::Respond(const TDialogQuestion& Question) {
    // Recorded before any check, so Dialogs also lists a dialog that was unexpected or of the
    // wrong kind. In the latter case the scripted answer is still returned if Problem returns.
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

void THeadlessDriver::MouseAt(TPoint screen, UINT clientMsg, TDriverButton) {
    RouteMouseInput(screen, clientMsg, GetTickCount());
    RunUntilIdle();
}

void THeadlessDriver::MouseMove(HWND Window, TPoint At) { MouseAt(ToScreen(Window, At), WM_MOUSEMOVE, TDriverButton::Left); }

void THeadlessDriver::MouseDown(HWND Window, TPoint At, TDriverButton Button) {
    TPoint s = ToScreen(Window, At);
    TPoint cursor;
    GetCursorPos(&cursor);
    // A real pointer has to travel to a point before it can press there, so the window gets a move
    // first, unless the cursor is already in place.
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

// Nothing here moves the clock between the two clicks.
void THeadlessDriver::DoubleClick(HWND Window, TPoint At) {
    Click(Window, At);
    Click(Window, At);
}

void THeadlessDriver::Drag(HWND Window, TPoint From, TPoint To, int Steps) {
    MouseDown(Window, From);
    if (Steps < 1) Steps = 1;
    for (int i = 1; i <= Steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on To. From 10 to 20 in 4
        // steps gives 12, 15, 17, 20. The points are client coordinates, converted anew at each
        // move, so they follow a window that moves during the drag.
        TPoint p{From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps};
        MouseMove(Window, p);
    }
    MouseUp(Window, To);
}

bool THeadlessDriver::FeedInput() {
    if (FInput.empty()) return false;
    std::function<void()> next = std::move(FInput.front());
    // Removed before it runs: the event may start a nested loop that asks the feeder for input,
    // and that loop must get the following event, not this one again.
    FInput.pop_front();
    next();
    return true;
}

// The press is delivered at once, the rest is queued in FInput. A handler that enters its own loop
// draws events from there through the input feeder; the loop at the end delivers whatever is left.
// Unlike in Drag, the path is fixed in screen coordinates once the press has been handled.
void THeadlessDriver::DragBetween(HWND From, TPoint FromAt, HWND To, TPoint ToAt, const TDragGesture& Gesture) {
    MouseDown(From, FromAt);
    const TPoint from = ToScreen(From, FromAt);
    const TPoint to = To != nullptr ? ToScreen(To, ToAt) : ToAt;
    auto key = [this](Word vk, bool down) {
        FInput.push_back([vk, down] { RouteKeyInput(vk, down, ScanCodeOf(vk), IsExtendedKey(vk)); });
    };
    // The tick count is read when the event is delivered, not when it is queued.
    auto mouse = [this](TPoint at, UINT msg) { FInput.push_back([at, msg] { RouteMouseInput(at, msg, GetTickCount()); }); };
    for (Word vk : Gesture.Held) key(vk, true);
    const int steps = std::max(1, Gesture.Steps);
    for (int i = 1; i <= steps; ++i)
        mouse({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps}, WM_MOUSEMOVE);
    if (Gesture.Cancel) {
        key(VK_ESCAPE, true);
        key(VK_ESCAPE, false);
    }
    mouse(to, WM_LBUTTONUP);
    // Keys come up in reverse order: Control then Shift held means Shift is released first.
    for (auto it = Gesture.Held.rbegin(); it != Gesture.Held.rend(); ++it) key(*it, false);
    while (FeedInput()) RunUntilIdle();
}

void THeadlessDriver::Wheel(HWND Window, TPoint At, int Delta) {
    // Puts the pointer over the spot first, as it would be when a user turns the wheel.
    MouseMove(Window, At);
    RouteMouseWheel(ToScreen(Window, At), Delta, Window);
    RunUntilIdle();
}

HWND THeadlessDriver::TargetOf(TComponent* Control, TPoint* Centre) const {
    auto* t = dynamic_cast<IInputTarget*>(Control);
    // A null Control also ends here, since dynamic_cast of null gives null. This throws directly
    // and does not go through OnProblem.
    if (t == nullptr) throw Exception("the driver cannot aim at " + (Control != nullptr ? Control->Name() : String("null")));
    TRect r = t->InputBounds();
    // The bounds are in client coordinates of InputWindow, and so is the centre: Left 10 and Width
    // 25 give 22.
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
    // The cast needs no null check because TargetOf has already thrown for a control that is no
    // input target.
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
    RouteKeyInput(vk, down, ScanCodeOf(vk), IsExtendedKey(vk));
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
        // Looked up again for each character, because handling the previous one may have moved the
        // focus. Characters are posted directly, so no key-down or key-up goes with them.
        HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
        if (target == nullptr) return;
        // Without the cast a character above 0x7F would be sign-extended where char is signed.
        PostMessage(target, WM_CHAR, static_cast<unsigned char>(c), 1);
        RunUntilIdle();
    }
}

void THeadlessDriver::TypeText(const WideString& Text) {
    for (size_t i = 0; i < Text.size(); ++i) {
        HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
        if (target == nullptr) return;
        // A window of the narrow kind gets one character for a surrogate pair.
        const bool low = Text[i] >= 0xDC00 && Text[i] <= 0xDFFF && i > 0 && Text[i - 1] >= 0xD800 && Text[i - 1] <= 0xDBFF;
        // For the pair D83D DE00 a narrow window is posted D83D only. A low unit without a high
        // one before it is still posted.
        if (low && !IsWindowUnicode(target)) continue;
        PostMessageW(target, WM_CHAR, Text[i], 1);
        RunUntilIdle();
    }
}

void THeadlessDriver::CommitComposition(const WideString& Text) {
    HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    if (target == nullptr) return;
    CommitInputMethodResult(target, Text);
    RunUntilIdle();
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
    // From here client and area are in surface coordinates, like the clip.
    OffsetRect(&client, t.Origin.X, t.Origin.Y);
    TRect area;
    if (!IntersectRect(area, client, t.Clip)) return false;
    // The window's part of the surface, written as the gfx layer writes any snapshot.
    TPixelSurface part(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        std::copy_n(t.Surface->Row(area.Top + y) + area.Left, area.Width(), part.Row(y));
    // A shaped window shows only inside its region (window coordinates): the rest is
    // the desktop behind it.
    if (HRGN shape = GetWindowRgnHandle(Window)) {
        TRect window;
        GetWindowRect(Window, &window);
        // Takes the area's corner back to client coordinates and then to the screen; subtracting
        // the window's corner below gives the window coordinates the region uses. With a client
        // area starting 8 right and 30 down, its first pixel is tested at (8, 30).
        TPoint origin{area.Left - t.Origin.X, area.Top - t.Origin.Y};
        ClientToScreen(Window, &origin);
        const std::uint32_t desktop = 0xFF000000u | ColorRefToPixel(ColorToRGB(clBackground));
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                if (!PtInRegion(shape, origin.X - window.Left + x, origin.Y - window.Top + y)) part.Row(y)[x] = desktop;
    }
    try {
        SaveSurfaceToPNG(part, FileName);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool THeadlessDriver::SaveToPNG(TComponent* Control, const String& FileName) {
    if (auto* form = dynamic_cast<IFormWindow*>(Control)) return SaveToPNG(form->FormHandle(), FileName);
    // Saves the whole client area of the control's input window, not just the control's bounds.
    return SaveToPNG(TargetOf(Control, nullptr), FileName);
}

std::uint32_t THeadlessDriver::Pixel(HWND Window, int X, int Y) {
    std::uint32_t pixel = 0;
    ReadPixels(Window, TRect{X, Y, X + 1, Y + 1}, &pixel);
    return pixel;
}

std::vector<std::uint32_t> THeadlessDriver::Pixels(HWND Window, const TRect& Area) {
    // Must come before the size is computed: a negative width cast to size_t would ask for a huge
    // buffer.
    if (Area.Right <= Area.Left || Area.Bottom <= Area.Top) return {};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(Area.Width()) * static_cast<std::size_t>(Area.Height()));
    ReadPixels(Window, Area, out.data());
    return out;
}

// Callers zero the buffer beforehand, so skipped pixels read as 0. Out advances for skipped pixels
// too, which keeps the rows aligned. A window's region is not applied here, unlike in SaveToPNG.
void THeadlessDriver::ReadPixels(HWND Window, const TRect& Area, std::uint32_t* Out) {
    if (!IsWindow(Window)) return;
    RedrawWindow(GetAncestor(Window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TPaintTarget t;
    if (!GetPaintTarget(Window, &t)) return;
    for (int y = Area.Top; y < Area.Bottom; ++y)
        for (int x = Area.Left; x < Area.Right; ++x, ++Out) {
            const TPoint p{t.Origin.X + x, t.Origin.Y + y};
            if (PtInRect(t.Clip, p)) *Out = t.Surface->At(p.X, p.Y);
        }
}
