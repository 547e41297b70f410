// Placing, centring and animating windows, trimming system menus, waiting, and the
// shell's default action for addresses.
#include <algorithm>
#include <vector>

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVProcs.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

namespace {

TRect ScreenRect() { return {0, 0, Screen->Width(), Screen->Height()}; }

// Gives null both for a missing window and for one whose component is not a TCustomForm, so
// callers need a single check.
TCustomForm* FormOf(IFormWindow* Window) {
    return Window != nullptr ? dynamic_cast<TCustomForm*>(Window->FormComponent()) : nullptr;
}

// Moves a window without touching its size, z-order or activation.
void MoveWindowTo(HWND Window, Integer X, Integer Y) {
    // The null window and the two zeros are placeholders: the flags make the system ignore the
    // z-order and size arguments.
    SetWindowPos(Window, nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The animation's pause between two rectangles: an empty loop of Delay x 10,000 rounds,
// which the compiler must keep.
void EffectPause(Integer Delay) {
    // Widened before multiplying, since a Delay above 214,748 would overflow 32 bits. The length
    // of the pause depends on the processor's speed, and no messages are handled meanwhile.
    for (Int64 i = 0, n = static_cast<Int64>(Delay) * 10000; i < n; ++i) asm volatile("");
}

// Draws each rectangle of a pass as a focus rectangle on the screen, twice: the second
// pass inverts the first away again.
void DrawPasses(const std::vector<TRect>& Pass, Integer Delay) {
    // A null window asks for the device context of the whole screen, so the rectangles must be in
    // screen coordinates.
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return;
    for (int round = 0; round < 2; ++round)
        for (const TRect& r : Pass) {
            EffectPause(Delay);
            // DrawFocusRect inverts pixels, so the second round must repeat exactly the rectangles
            // of the first; one drawn an odd number of times would stay visible.
            DrawFocusRect(dc, &r);
        }
    // A context from GetDC must be given back, and nothing above returns once it has been
    // obtained.
    ReleaseDC(nullptr, dc);
}

// What both animations work from, filled by ExplodeStart and meaningful only when that returns
// true. Target is the form's window rectangle in screen coordinates. Steps is then at least 4, so
// the animations can divide by it.
struct TExplodeStart {
    TRect Target;
    Integer X = 0, Y = 0, Steps = 0, Delay = 0;
};

// The common rules: a negative start x starts at the mouse, three steps or fewer become
// 40, a delay below 1 becomes 1. False without a form window.
bool ExplodeStart(TCustomForm* Form, Integer StartX, Integer StartY, Integer Steps, Integer Delay, TExplodeStart& S) {
    if (Form == nullptr || !GetWindowRect(Form->Handle(), &S.Target)) return false;
    // The sign of StartX alone decides: with -1 and 300 the 300 is dropped and both coordinates
    // come from the mouse.
    if (StartX < 0) {
        TPoint mouse;
        GetCursorPos(&mouse);
        StartX = mouse.X;
        StartY = mouse.Y;
    }
    S.X = StartX;
    S.Y = StartY;
    S.Steps = Steps <= 3 ? 40 : Steps;
    S.Delay = std::max(Delay, 1);
    return true;
}

} // namespace

// ---- windows and forms ----

TRect ZEVDlgGetTargetRect(TZEVDlgPosRel Relation) {
    switch (Relation) {
    case brScreen: break;
    case brScreenWorkArea: {
        TRect area;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        return {area.Left, area.Top, area.Left + area.Width(), area.Top + area.Height()};
    }
    case brMainForm:
        if (TCustomForm* main = FormOf(Application->MainForm())) return main->BoundsRect();
        break;
    case brActiveWindow:
        if (TCustomForm* active = Screen->ActiveForm()) return active->BoundsRect();
        break;
    }
    // Reached for brScreen, and also when the main or active form asked for does not exist.
    return ScreenRect();
}

// Works out each axis in its own switch, then limits the result. bpCustom and bpTopLeft match no
// case and keep the reference's top-left corner.
void ZEVPositionWindow(HWND Window, const TRect& Reference, TZEVDlgPosition Position) {
    TRect bounds;
    if (!GetWindowRect(Window, &bounds)) return;
    const Integer w = bounds.Width(), h = bounds.Height();
    Integer x = Reference.Left, y = Reference.Top;
    switch (Position) {
    // For a reference from 100 to 500 and a window 200 wide, x is 100 + (400 - 200) / 2 = 200. A
    // window wider than the reference sticks out on both sides.
    case bpTopCenter: case bpCenter: case bpBottomCenter: x = Reference.Left + (Reference.Width() - w) / 2; break;
    case bpTopRight: case bpCenterRight: case bpBottomRight: x = Reference.Right - w; break;
    default: break;
    }
    switch (Position) {
    case bpCenterLeft: case bpCenter: case bpCenterRight: y = Reference.Top + (Reference.Height() - h) / 2; break;
    case bpBottomLeft: case bpBottomCenter: case bpBottomRight: y = Reference.Bottom - h; break;
    default: break;
    }
    const Integer deskLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), deskTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const Integer deskWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), deskHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (y + h > deskHeight) y = deskHeight - h;
    if (x + w > deskWidth) x = deskWidth - w;
    // The left and top limits come last, so they win for a window larger than the desktop and its
    // top-left corner stays in view.
    x = std::max(x, deskLeft);
    y = std::max(y, deskTop);
    MoveWindowTo(Window, x, y);
}

void ZEVCenterForm(TCustomForm* Form) {
    if (Form == nullptr) return;
    Form->SetBounds((Screen->Width() - Form->Width()) / 2, (Screen->Height() - Form->Height()) / 2, Form->Width(),
                    Form->Height());
}

Integer ZEVCenterChild(TCustomForm* Parent, TCustomForm* Child, bool ShowModal) {
    if (Parent == nullptr || Child == nullptr) return 0;
    Child->SetPosition(poDefault);
    // The child may be larger than the parent: a parent at 100 with width 400 and a child 600 wide
    // give 100 + (-200) / 2 = 0.
    Integer x = Parent->Left() + (Parent->Width() - Child->Width()) / 2;
    Integer y = Parent->Top() + (Parent->Height() - Child->Height()) / 2;
    if (x + Child->Width() > Screen->Width()) x = Screen->Width() - Child->Width();
    if (y + Child->Height() > Screen->Height()) y = Screen->Height() - Child->Height();
    Child->SetBounds(std::max(x, 0), std::max(y, 0), Child->Width(), Child->Height());
    // ShowModal returns once the child is closed. The child is not deleted here, unlike the form
    // in ZEVShowModal.
    return ShowModal ? Child->ShowModal() : 0;
}

void ZEVCenterChildWindow(HWND Parent, HWND Child, bool) {
    TRect parent, child;
    // Both rectangles must be readable, otherwise the child stays where it is.
    if (!GetWindowRect(Child, &child) || !GetWindowRect(Parent, &parent)) return;
    const Integer sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    Integer x = parent.Left + (parent.Width() - child.Width()) / 2;
    Integer y = parent.Top + (parent.Height() - child.Height()) / 2;
    if (x + child.Width() > sw) x = sw - child.Width();
    if (y + child.Height() > sh) y = sh - child.Height();
    // The lower limit comes after the pull from the bottom edge, so a child taller than the screen
    // starts at 0.
    MoveWindowTo(Child, x, std::max(y, 0));
}

void ZEVCenterWindow(HWND Window, bool UpperThird) {
    TRect r;
    if (!GetWindowRect(Window, &r)) return;
    const Integer sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    Integer x = (sw - r.Width()) / 2;
    // Divides the free height: with a screen 900 high and a window 300 high, y is 200 for
    // UpperThird and 300 otherwise.
    Integer y = (sh - r.Height()) / (UpperThird ? 3 : 2);
    // For a window larger than the screen the free space is negative, and the limit of 0 pins its
    // top-left corner to the screen's.
    x = std::max(std::min(x, sw - r.Width()), 0);
    y = std::max(std::min(y, sh - r.Height()), 0);
    MoveWindowTo(Window, x, y);
}

// FormClass must return a form, as the result is used unchecked. The form lives just for this
// call, so the caller gets the modal result and nothing else from it.
Integer ZEVShowModal(const TZEVFormClass& FormClass, TComponent* Owner) {
    TCustomForm* form = FormClass(Owner);
    Integer result = 0;
    {
        // Deletes the form when the block is left, even by an exception from ShowModal. The result
        // is already stored by then.
        TScopeExit deleteForm([&] { delete form; });
        result = form->ShowModal();
    }
    return result;
}

// Climbs from Control through its parents, so Control counts as its own child. A null on either
// side gives false.
bool ZEVIsChild(TControl* Control, TControl* Candidate) {
    for (TControl* c = Control; c != nullptr; c = c->Parent())
        if (c == Candidate) return true;
    return false;
}

void ZEVInvalidateRect(HWND Window, const TRect* R, bool Erase) { InvalidateRect(Window, R, Erase); }

// Collects menu positions for the entries to drop, then deletes them. Forms and the application
// window have different layouts, and both are longer without the new style controls. The positions
// assume a menu that nothing has been removed from yet.
void ZEVCheckSystemMenu(TZEVSysMenuEntry Entries, HMENU Menu, bool ApplicationWindow) {
    if (Menu == nullptr) return;
    const bool oldStyle = !NewStyleControls;
    auto absent = [&](int entry) { return (Entries >> entry & 1) == 0; };
    // True when entry 5 is the only one of the seven to stay; bit 7 is ignored. The item in front
    // of it then goes too: for a form, 0x20 removes positions 5 to 0 and leaves the one at 6.
    const bool onlyClose = (Entries & 0x7F) == 0x20;
    // Each deletion moves the later items up by one, so the highest position must go first.
    // Deleting 5 before 6 would make 6 name a different item. The branches below add positions in
    // falling order for this reason.
    std::vector<UINT> remove;  // positions, highest first
    auto add = [&](std::initializer_list<UINT> positions) { remove.insert(remove.end(), positions); };
    if (!ApplicationWindow) {
        if (absent(6) && oldStyle) add({8, 7});
        if (absent(5)) add({6, 5});
        else if (onlyClose) add({5});
        if (absent(4)) add({4});
        if (absent(3)) add({3});
        if (absent(2)) add({2});
        if (absent(1)) add({1});
        if (absent(0)) add({0});
    } else {
        // In this layout entries 2 and 4 have no position and are not looked at; entries 1 and 6
        // count only in the old style.
        if (absent(6) && oldStyle) add({6, 5});
        if (absent(5)) oldStyle ? add({4, 3}) : add({3, 2});
        else if (onlyClose) oldStyle ? add({3}) : add({2});
        if (absent(3)) oldStyle ? add({2}) : add({1});
        if (absent(1) && oldStyle) add({1});
        if (absent(0)) add({0});
    }
    for (UINT position : remove) DeleteMenu(Menu, position, MF_BYPOSITION);
}

void ZEVCheckFormSysMenu(TCustomForm* Form, TZEVSysMenuEntry Entries) {
    if (Form == nullptr) return;
    // FALSE asks for the window's own modifiable copy of the menu. Removals stay in that copy, so
    // a second call would count positions in the shortened menu.
    ZEVCheckSystemMenu(Entries, GetSystemMenu(Form->Handle(), FALSE), false);
}

void ZEVCheckApplicationSysMenu(TZEVSysMenuEntry Entries) {
    ZEVCheckSystemMenu(Entries, GetSystemMenu(Application->Handle(), FALSE), true);
}

// Grows one rectangle per step from the start point to the form, moving the corner and enlarging
// the size together.
void ZEVExplodeFormExt(TCustomForm* Form, Integer StartX, Integer StartY, Integer Steps, Integer Delay) {
    TExplodeStart s;
    if (!ExplodeStart(Form, StartX, StartY, Steps, Delay, s)) return;
    const TRect& r = s.Target;
    std::vector<TRect> pass;
    for (Integer i = 1; i <= s.Steps; ++i) {
        // Multiplying before dividing keeps small distances from vanishing. From 0 to 100 in 40
        // steps, step 1 gives 2, step 20 gives 50 and step 40 exactly 100, so the last rectangle
        // is the form's own.
        const Integer left = s.X + i * (r.Left - s.X) / s.Steps;
        const Integer top = s.Y + i * (r.Top - s.Y) / s.Steps;
        pass.push_back({left, top, left + i * r.Width() / s.Steps, top + i * r.Height() / s.Steps});
    }
    DrawPasses(pass, s.Delay);
}

void ZEVExplodeFormExt2(TCustomForm* Form, Integer StartX, Integer StartY, Integer Steps, Integer StartWidth,
                        Integer StartHeight, Integer Delay, bool FirstStage) {
    TExplodeStart s;
    if (!ExplodeStart(Form, StartX, StartY, Steps, Delay, s)) return;
    const TRect& r = s.Target;
    // The turning point lies halfway between the start and the form's left edge: from 100 to 300
    // it is 200. Both stages use it, so the second starts where the first ends.
    const Integer m = s.X + (r.Left - s.X) / 2;
    std::vector<TRect> pass;
    // The start box travels to the middle under the form...
    if (FirstStage)
        for (Integer i = 1; i <= s.Steps; ++i) {
            const Integer left = s.X + i * (m - s.X) / s.Steps;
            const Integer top = s.Y + i * (r.Bottom - s.Y) / s.Steps;
            pass.push_back(Bounds(left, top, StartWidth, StartHeight));
        }
    // ...and grows from there into the form's rectangle.
    for (Integer i = 1; i <= s.Steps; ++i) {
        const Integer left = m + i * (r.Left - m) / s.Steps;
        // The difference is negative, so the box rises from the form's bottom edge: from 500 to a
        // top of 100, step 10 of 40 gives 400.
        const Integer top = r.Bottom + i * (r.Top - r.Bottom) / s.Steps;
        pass.push_back(Bounds(left, top, StartWidth + i * (r.Width() - StartWidth) / s.Steps,
                              StartHeight + i * (r.Height() - StartHeight) / s.Steps));
    }
    // Both stages are in one list, so the whole trail is visible before the second round starts
    // removing it.
    DrawPasses(pass, s.Delay);
}

// The -1 for the start x selects the mouse position; the second -1 is then not used.
void ZEVExplodeForm(TCustomForm* Form) { ZEVExplodeFormExt(Form, -1, -1, 40, ZEVApplication->EffectDelay()); }

void ZEVExplodeForm2(TCustomForm* Form) {
    // The travelling box is 20 x 10 pixels, and true includes the first stage.
    ZEVExplodeFormExt2(Form, -1, -1, 40, 20, 10, ZEVApplication->EffectDelay(), true);
}

// ---- waiting and the shell ----

// Each round yields a millisecond to the layer's clock, so that a wait ends under a test
// clock as under the real one.
void ZEVDelay(DWORD Milliseconds) {
    // The unsigned difference stays right when the tick counter wraps past 2^32: from 0xFFFFFFF0
    // to 0x10 it gives 32.
    const DWORD start = GetTickCount();
    while (Milliseconds != 0 && GetTickCount() - start <= Milliseconds) Sleep(1);
}

// Event handlers can run during the wait, so the caller must expect its own state to have changed
// on return. With 0 it returns at once without handling messages.
void ZEVWait(DWORD Milliseconds) {
    const DWORD start = GetTickCount();
    while (Milliseconds != 0 && GetTickCount() - start <= Milliseconds) {
        Application->ProcessMessages();
        // Tested right after the messages, since handling one of them may have ended the
        // application.
        if (Application->Terminated()) return;
        Sleep(1);
    }
}

void ZEVMailTo(const String& Address, const String& Subject) {
    // Pos counts from 1 and gives 0 when the text is absent, so the prefix is added just when the
    // address lacks it.
    String target = Pos("mailto:", Address) > 0 ? Address : "mailto:" + Address;
    if (!Subject.empty()) target += "?subject=" + Subject;
    ShellExecute(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ZEVJumpTo(const String& Address, bool AsIs) {
    // An address with another scheme, or a file path, needs AsIs to reach the shell unchanged.
    const String target = AsIs || Pos("http://", Address) > 0 ? Address : "http://" + Address;
    ShellExecute(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
