/*
 * Keeps the program's windows: their classes, the tree of parents and children, procedures,
 * geometry, visibility, activation, focus and capture. Creation puts a TWindow in a table keyed by
 * handle and in its parent's z-ordered list; the window functions find the record by handle,
 * change it and send the messages that go with the change. DefWindowProc supplies the default
 * answers, such as WM_MOVE and WM_SIZE after WM_WINDOWPOSCHANGED. A sent message runs a window
 * procedure that may destroy windows, so a record needed after a send has to be looked up again.
 * Moving, sizing, showing and hiding meet in SetWindowPos, which also marks areas for painting and
 * tells the display backend.
 */
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include <unordered_map>

#include "platform/rtl/CodePages.h"
#include "platform/win/Atoms.h"
#include "platform/win/Backend.h"
#include "platform/win/PaintInternals.h"
#include "platform/win/Painting.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SizeMove.h"
#include "platform/win/SystemControls.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/UnicodeWindows.h"
#include "platform/win/WindowCharset.h"
#include "platform/win/WindowTable.h"

using wintable::TWindow;
using wintable::TWindowClass;

namespace {

// Flags SetWindowPos adds for WM_WINDOWPOSCHANGED when the client area kept its place or size.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
// SetWindowPos sets these two for the window itself, and DefWindowProc then leaves out WM_MOVE or
// WM_SIZE.
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// Counts the windows taken out of the table: a window found before is still there
// while the count stands.
std::atomic<std::uint64_t> gWindowRemovals{0};
// Changes of top-level windows the display backend mirrors (see wintable::TopLevelChanges).
std::atomic<std::uint64_t> gTopLevelChanges{0};
// Changes of the activation, the capture and the pointer's shape (wintable::InputStateChanges).
std::atomic<std::uint64_t> gInputStateChanges{0};

// A local static is built on first use, so a window made while other globals are still being
// initialised finds it ready. The mutex is not recursive: Find and QueueOf may take it, so neither
// may be called while it is held.
std::mutex& TableLock() {
    static std::mutex m;
    return m;
}
// The table owns the windows. It holds pointers, so a TWindow keeps its address when the map
// grows, and the raw pointers in Parent, Children and the lookup slots stay good until DestroyTree
// takes the entry out.
std::unordered_map<std::uintptr_t, std::unique_ptr<TWindow>>& WindowTable() {
    static std::unordered_map<std::uintptr_t, std::unique_ptr<TWindow>> t;
    return t;
}
// Handles are plain numbers going up by 4, not addresses. The desktop is made before any other
// window asks for a number, so it gets 0x10010 and the first window after it 0x10014.
std::uintptr_t gNextHandle = 0x10010;

// The classes, the system's own edit and combo box first.
std::vector<std::unique_ptr<TWindowClass>> SystemClasses() {
    std::vector<std::unique_ptr<TWindowClass>> list;
    for (const WNDCLASS& wc : {SystemEditClass(), SystemComboBoxClass(), SystemComboListClass()}) {
        auto c = std::make_unique<TWindowClass>();
        c->Name = wc.lpszClassName;
        c->WideName = AnsiToWide(c->Name);
        c->Info = wc;
        // The pointer is turned to the record's own copy of the name. The record lives on the
        // heap, so the pointer still holds after its owner is moved into the list.
        c->Info.lpszClassName = c->Name.c_str();
        c->Wide = true;
        list.push_back(std::move(c));
    }
    return list;
}

std::vector<std::unique_ptr<TWindowClass>>& Classes() {
    static std::vector<std::unique_ptr<TWindowClass>> c = SystemClasses();
    return c;
}

// Null gives an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative values, which letters above 127 are where char is signed.
String Upper(const char* s) {
    String r = s != nullptr ? s : "";
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Until SetWindowRegionOps fills this in, the tests for null members make every window count as
// unshaped, and no region is freed.
TWindowRegionOps gRegionOps;

// Focus, activation and capture belong to the user-interface thread.
HWND gFocus = nullptr;
// SetActiveWindow stores a top-level handle here whichever descendant it was given. Each change
// goes with NoteInputStateChange, or the backend would not mirror it; gFocus has no such count.
HWND gActive = nullptr;
HWND gCapture = nullptr;

// Turns a handle into the number the table is keyed by.
std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

// The backend hears of the top-level window that holds w, even when a child changed. For the
// desktop TopLevelOf gives null and nothing is sent.
void NotifyBackend(TWindow& w) {
    if (TDisplayBackend* b = DisplayBackend()) {
        if (TWindow* top = wintable::TopLevelOf(&w)) b->WindowChanged(top->Handle);
    }
}

// The first match wins, so a sizing frame hides the other styles. WS_CAPTION includes the
// WS_DLGFRAME bit, so a captioned window without a sizing frame gets the dialog frame's width. The
// one width serves both directions in InsideFrameAndCaption.
int FrameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// A window rectangle less the classic frame and caption of these styles.
TRect InsideFrameAndCaption(DWORD style, DWORD exStyle, TRect r) {
    const int frame = FrameWidth(style, exStyle);
    InflateRect(&r, -frame, -frame);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for either one would take a
    // caption's height from a window with just a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.Top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    return r;
}

// The client area the window system leaves inside a window of these styles: the
// classic frame, caption and edge widths, and the scroll bars.
TRect ClassicClientRect(DWORD style, DWORD exStyle, bool topLevel, TRect r) {
    const int frame = FrameWidth(style, exStyle);
    r = InsideFrameAndCaption(style, exStyle, r);
    if (exStyle & WS_EX_CLIENTEDGE) InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    if (exStyle & WS_EX_STATICEDGE) InflateRect(&r, -1, -1);
    // The raised edge takes room in a child that has no other frame. The test of frame also rules
    // out WS_BORDER and WS_EX_DLGMODALFRAME, which the style mask leaves out.
    if (!topLevel && (exStyle & WS_EX_WINDOWEDGE) && !(style & (WS_THICKFRAME | WS_DLGFRAME)) && frame == 0)
        InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    if (style & WS_VSCROLL) r.Right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.Bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its trimmings gets an empty client area, not a reversed one: with no
    // frame, a width of 10 and a scroll bar of 16, Right becomes -6 and is raised to Left, 0.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// Asks the window for its client area (WM_NCCALCSIZE) and keeps it.
void RecalcClient(TWindow& w) {
    NCCALCSIZE_PARAMS p;
    // The rectangles go out in the parent's client coordinates, as Bounds is kept. The first one
    // comes back as the client area.
    p.rgrc[0] = w.Bounds;
    p.rgrc[1] = w.Bounds;
    p.rgrc[2] = w.Bounds;
    HWND h = w.Handle;
    SendMessage(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    // The procedure may have destroyed the window, which would leave w dangling, or moved it; from
    // here the record found again is used.
    TWindow* again = wintable::Find(h);
    if (again == nullptr) return;
    TRect c = p.rgrc[0];
    // The answer is made relative to the window's corner: bounds of 100,50,300,200 and an answer
    // of 104,73,296,196 give a client area of 4,23,196,146.
    OffsetRect(&c, -again->Bounds.Left, -again->Bounds.Top);
    // Whatever the procedure answered, the client area ends up inside the window. Left and Top go
    // first because they are the lower limits for Right and Bottom, and std::clamp needs a lower
    // limit no greater than the upper one.
    c.Left = std::clamp(c.Left, 0, again->Bounds.Width());
    c.Top = std::clamp(c.Top, 0, again->Bounds.Height());
    c.Right = std::clamp(c.Right, c.Left, again->Bounds.Width());
    c.Bottom = std::clamp(c.Bottom, c.Top, again->Bounds.Height());
    if (again->Client != c) wintable::NoteTopLevelChange(*again);
    again->Client = c;
}

bool IsTopmost(const TWindow* w) { return (w->ExStyle & WS_EX_TOPMOST) != 0; }

// Places w among its siblings; top-level topmost windows stay above the others.
void Restack(TWindow& w, HWND after) {
    // Counted before the sibling order changes, and even when the window ends up where it was.
    wintable::NoteTopLevelChange(w);
    auto& list = w.Parent->Children;
    // The window leaves the list before its new place is worked out, so the index counts the
    // others alone: in A, B, C, placing A after C leaves B, C, gives index 2 and ends as B, C, A.
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
    bool topLevel = w.IsTopLevel();
    if (after == HWND_TOPMOST) {
        // HWND_TOPMOST and HWND_NOTOPMOST change the lasting style bit and then act as HWND_TOP.
        // For a child the bit is left as it is and the window just goes to the front.
        if (topLevel) w.ExStyle |= WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (after == HWND_NOTOPMOST) {
        if (topLevel) w.ExStyle &= ~WS_EX_TOPMOST;
        after = HWND_TOP;
    }
    size_t index = 0;
    if (after == HWND_TOP) {
        index = 0;
    } else if (after == HWND_BOTTOM) {
        index = list.size();
    } else {
        TWindow* a = wintable::Find(after);
        auto it = a != nullptr ? std::find(list.begin(), list.end(), a) : list.end();
        // A handle that is no sibling, or no window at all, puts the window on top.
        index = it == list.end() ? 0 : static_cast<size_t>(it - list.begin()) + 1;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), &w);
    // The partition keeps the order within both groups. A normal window placed at index 0
    // therefore slides down to just below the last topmost one.
    if (topLevel) std::stable_partition(list.begin(), list.end(), IsTopmost);
}

// Looks at direct children, front to back, and returns the first that holds the point. A region is
// kept in window coordinates, so the child's corner is taken off before RegionContains is asked.
// Null means the point lies on the parent itself.
TWindow* ChildAt(TWindow& parent, TPoint inParentClient, UINT flags) {
    for (TWindow* c : parent.Children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
        if (!PtInRect(c->Bounds, inParentClient)) continue;
        if (!wintable::RegionContains(*c, {inParentClient.X - c->Bounds.Left, inParentClient.Y - c->Bounds.Top}))
            continue;
        return c;
    }
    return nullptr;
}

void DestroyTree(TWindow& w);

// Lets a plain function stand where a TWindowProcedure is wanted. MakeWndProc makes these and
// keeps one for each function.
class TFunctionProc : public TWindowProcedure {
public:
    explicit TFunctionProc(WNDPROCFN f) : FFn(f) {}
    LRESULT Call(HWND h, UINT m, WPARAM w, LPARAM l) override { return FFn(h, m, w, l); }

private:
    WNDPROCFN FFn;
};

// Lets an object's method serve as a window procedure. The message goes by reference with Result
// set to 0, so a method that leaves Result alone answers 0. The handle is not passed on, so the
// method has to know its window by other means.
class TMethodProc : public TWindowProcedure {
public:
    explicit TMethodProc(TWndMethod m) : FMethod(std::move(m)) {}
    LRESULT Call(HWND, UINT m, WPARAM w, LPARAM l) override {
        TMessage msg{m, w, l, 0};
        FMethod(msg);
        return msg.Result;
    }

private:
    TWndMethod FMethod;
};

}  // namespace

// ---- the table -------------------------------------------------------------------

namespace wintable {

// Relaxed order is enough because the count just tells that something changed; it does not hand
// over the changed data between threads.
void NoteTopLevelChange() { gTopLevelChanges.fetch_add(1, std::memory_order_relaxed); }

void NoteTopLevelChange(const TWindow& W) {
    if (W.IsTopLevel()) NoteTopLevelChange();
}

std::uint64_t TopLevelChanges() { return gTopLevelChanges.load(std::memory_order_relaxed); }

void NoteInputStateChange() { gInputStateChanges.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t InputStateChanges() { return gInputStateChanges.load(std::memory_order_relaxed); }

// The parent decides, not WS_CHILD: a window with that style that SetParent moved to the desktop
// counts as top-level. The desktop itself has no parent and does not.
bool TWindow::IsTopLevel() const { return Parent == &Desktop(); }

// Made once, on the first call, which takes the table's lock; that call must not come from code
// already holding it. The desktop sits in the table, so Find returns it, and functions that must
// not touch it test for it. DestroyWindow refuses it, so the reference stays good.
TWindow& Desktop() {
    static TWindow* desktop = [] {
        auto w = std::make_unique<TWindow>();
        w->Handle = reinterpret_cast<HWND>(gNextHandle);
        gNextHandle += 4;
        w->Style = WS_VISIBLE | WS_CLIPCHILDREN;
        w->Bounds = {0, 0, ScreenSize().cx, ScreenSize().cy};
        w->Client = w->Bounds;
        TWindow* raw = w.get();
        std::lock_guard<std::mutex> g(TableLock());
        WindowTable()[Key(raw->Handle)] = std::move(w);
        return raw;
    }();
    return *desktop;
}

namespace {

// The windows this thread found, while no window has left the table since: painting
// and message dispatch ask for the same few windows many times over. Handles are never
// reused and are handed out in steps of four, so a window's slot is its handle's next
// bits: the windows of a form made together do not share slots.
struct TFound {
    HWND Handle = nullptr;
    TWindow* Window = nullptr;
};
constexpr size_t FoundSlots = 64;
thread_local std::array<TFound, FoundSlots> gFound{};
// The removal count for which this thread's slots were filled. When the global count has moved on,
// none of them may be used, since any could point at a window that is gone.
thread_local std::uint64_t gFoundRemovals = 0;

// Handle 0x10010 goes to slot 4 and 0x10014 to slot 5. A handle 0x100 higher shares the slot and
// simply replaces what was there.
TFound& FoundSlot(HWND h) { return gFound[(Key(h) >> 2) % FoundSlots]; }

// The table's answer for a handle not in its slot, kept there. Out of line, so that the
// slot's answer, which nearly every call gets, costs no more than its few loads.
[[gnu::noinline]] TWindow* FindInTable(HWND h, std::uint64_t Removals) {
    // The count does not tell which window left, so all slots are emptied, not just the one asked
    // for.
    if (Removals != gFoundRemovals) {
        gFound.fill({});
        gFoundRemovals = Removals;
    }
    std::lock_guard<std::mutex> g(TableLock());
    auto it = WindowTable().find(Key(h));
    // A miss is not stored: a dead handle goes through the locked lookup each time.
    if (it == WindowTable().end()) return nullptr;
    FoundSlot(h) = {h, it->second.get()};
    return it->second.get();
}

}  // namespace

// Gives a raw pointer that lasts only as long as the window. After anything that sends a message,
// ask again by handle.
TWindow* Find(HWND h) {
    if (h == nullptr) return nullptr;
    // Read before the lookup, so a removal that comes in between leaves the slots marked with the
    // older count and the next call throws them away. Read afterwards, the count could vouch for a
    // window already gone.
    const std::uint64_t removals = gWindowRemovals.load(std::memory_order_acquire);
    const TFound& slot = FoundSlot(h);
    if (slot.Handle == h && removals == gFoundRemovals) return slot.Window;
    return FindInTable(h, removals);
}

std::shared_ptr<TMessageQueue> QueueOf(HWND h) {
    // Goes past the slots and copies the shared pointer under the lock. The caller then holds the
    // queue alive even if the window is destroyed meanwhile.
    std::lock_guard<std::mutex> g(TableLock());
    auto it = WindowTable().find(Key(h));
    return it == WindowTable().end() ? nullptr : it->second->Queue;
}

TWindowClass* FindClass(const String& name) {
    // Names match as Upper() would make them, compared in place: every window made
    // asks, and there are many classes.
    auto sameLetter = [](char a, char b) {
        return a == b || std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    // The sizes are compared first, both to skip most names cheaply and because std::equal with
    // three iterators would read past a shorter stored name.
    for (auto& c : Classes())
        if (c->Name.size() == name.size() && std::equal(name.begin(), name.end(), c->Name.begin(), sameLetter))
            return c.get();
    return nullptr;
}

std::vector<TWindow*> WindowsOfThread(DWORD threadId) {
    std::vector<TWindow*> out;
    // The lambda takes itself as an argument because it cannot name itself. Each window is added
    // before its children, and the reverse walk gives the bottom sibling first. Children are
    // searched even below windows of other threads.
    auto walk = [&](auto&& self, TWindow& parent) -> void {
        for (auto it = parent.Children.rbegin(); it != parent.Children.rend(); ++it) {
            if ((*it)->ThreadId == threadId) out.push_back(*it);
            self(self, **it);
        }
    };
    walk(walk, Desktop());
    return out;
}

TRect ClientRectOnScreen(const TWindow& w) {
    TRect r = w.Client;
    OffsetRect(&r, w.Bounds.Left, w.Bounds.Top);
    // Each ancestor adds the corner of its client area: a child at 10,10 with no frame, in a
    // window at 100,50 whose client area starts at 4,23, begins at 114,83 on the screen. The
    // desktop is left out, its corner being 0,0.
    for (const TWindow* p = w.Parent; p != nullptr && p != &Desktop(); p = p->Parent)
        OffsetRect(&r, p->Bounds.Left + p->Client.Left, p->Bounds.Top + p->Client.Top);
    return r;
}

bool ReallyVisible(const TWindow& w) {
    // The walk takes in the desktop, which is made with WS_VISIBLE. WM_SETREDRAW clears the same
    // bit, so a window with redrawing off counts as hidden here, and so do its children.
    for (const TWindow* p = &w; p != nullptr; p = p->Parent)
        if (!(p->Style & WS_VISIBLE)) return false;
    return true;
}

// Null and the desktop both give null; a top-level window gives itself.
TWindow* TopLevelOf(TWindow* w) {
    while (w != nullptr && w->Parent != nullptr && w->Parent != &Desktop()) w = w->Parent;
    return w == &Desktop() ? nullptr : w;
}

bool FramedByManager(const TWindow& w) {
    // Both caption bits must be there: a pop-up with WS_CAPTION is framed by the manager, while
    // one with just WS_BORDER is not.
    return w.IsTopLevel() && !((w.Style & WS_POPUP) && (w.Style & WS_CAPTION) != WS_CAPTION);
}

TRect SurfaceBox(const TWindow& w) {
    const TRect whole{0, 0, w.Bounds.Width(), w.Bounds.Height()};
    if (!FramedByManager(w)) return whole;
    TRect inside = InsideFrameAndCaption(w.Style, w.ExStyle, whole);
    // A window smaller than its frame and caption gives an empty box here in place of a reversed
    // one.
    if (inside.Right < inside.Left) inside.Right = inside.Left;
    if (inside.Bottom < inside.Top) inside.Bottom = inside.Top;
    // A client area that a window procedure made larger than that is drawn all the same.
    if (!IsRectEmpty(w.Client)) UnionRect(inside, inside, w.Client);
    return inside;
}

TRect SurfaceRectOnScreen(const TWindow& w) {
    TRect r = SurfaceBox(w);
    OffsetRect(&r, w.Bounds.Left, w.Bounds.Top);
    return r;
}

// Takes window coordinates, measured from the corner of Bounds and not of the client area. A
// window without a region contains every point, so callers test the bounds themselves first.
bool RegionContains(const TWindow& w, TPoint p) {
    if (w.Region == nullptr || gRegionOps.Contains == nullptr) return true;
    return gRegionOps.Contains(w.Region, p.X, p.Y);
}

}  // namespace wintable

void SetWindowRegionOps(const TWindowRegionOps& Ops) { gRegionOps = Ops; }

// ---- procedures --------------------------------------------------------------------

WNDPROC MakeWndProc(WNDPROCFN Proc) {
    // One object is kept for each function until the program ends, so the same function gives the
    // same pointer each time. The comparisons with DefWindowProcInstance() in CallWindowProc and
    // DefWindowProcIgnores rest on that.
    static std::mutex m;
    static std::unordered_map<WNDPROCFN, std::unique_ptr<TFunctionProc>> interned;
    if (Proc == nullptr) return nullptr;
    std::lock_guard<std::mutex> g(m);
    auto& slot = interned[Proc];
    if (!slot) slot = std::make_unique<TFunctionProc>(Proc);
    return slot.get();
}

// Unlike MakeWndProc this makes a new object on each call. The caller owns it and gives it back to
// FreeObjectInstance when no window uses it any more.
WNDPROC MakeObjectInstance(TWndMethod Method) { return new TMethodProc(std::move(Method)); }

void FreeObjectInstance(WNDPROC Instance) {
    // The cast lets through just the objects MakeObjectInstance made. Null and the shared function
    // objects, which MakeWndProc still owns, are left alone.
    auto* method = dynamic_cast<TMethodProc*>(Instance);
    if (method == nullptr) return;
    wintable::ForgetStandIns(method);
    delete method;
}

LRESULT CallWindowProc(WNDPROC Proc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Most controls pass what they leave to the default procedure: it is called straight.
    static const WNDPROC defaultProc = DefWindowProcInstance();
    // A null procedure means the default one.
    if (Proc == nullptr || Proc == defaultProc) return DefWindowProc(hWnd, Msg, wParam, lParam);
    return wintable::CallAs(Proc, false, hWnd, Msg, wParam, lParam);
}

WNDPROC DefWindowProcInstance() {
    static const WNDPROC instance = MakeWndProc(&DefWindowProc);
    return instance;
}

namespace {
// The messages DefWindowProc acts on or answers with anything but 0: each case of its
// switch is listed here.
bool DefWindowProcActsOn(UINT Msg) {
    // A case added to DefWindowProc must be added here too: DefWindowProc returns 0 for a message
    // not in this list before it reaches its switch.
    switch (Msg) {
    case WM_NCCREATE: case WM_NCCALCSIZE: case WM_NCHITTEST: case WM_SETTEXT: case WM_GETTEXT:
    case WM_GETTEXTLENGTH: case WM_IME_COMPOSITION: case WM_CLOSE: case CM_WINDOWLOST: case WM_NCPAINT:
    case WM_PAINT: case WM_ERASEBKGND: case WM_WINDOWPOSCHANGED: case WM_ACTIVATE: case WM_MOUSEACTIVATE:
    case WM_SETCURSOR: case WM_MOUSEWHEEL: case WM_CONTEXTMENU: case WM_SYSKEYDOWN: case WM_NCLBUTTONDOWN:
    case WM_SYSCOMMAND: case WM_SETREDRAW: case WM_NCACTIVATE: case WM_QUERYENDSESSION:
        return true;
    default:
        return false;
    }
}
}  // namespace

// Tells whether sending Msg to this procedure would do nothing and answer 0. A null procedure
// counts as the default one, as in CallWindowProc.
bool DefWindowProcIgnores(WNDPROC Proc, UINT Msg) {
    return (Proc == nullptr || Proc == DefWindowProcInstance()) && !DefWindowProcActsOn(Msg);
}

// ---- classes -----------------------------------------------------------------------

ATOM wintable::RegisterClassAs(const WNDCLASS& WndClass, bool Wide) {
    if (WndClass.lpszClassName == nullptr || *WndClass.lpszClassName == 0) return 0;
    // Names differing just in case count as the same. The system's edit and combo box classes are
    // in the list from the start, so their names are taken.
    if (wintable::FindClass(WndClass.lpszClassName) != nullptr) return 0;
    auto c = std::make_unique<TWindowClass>();
    c->Name = WndClass.lpszClassName;
    c->WideName = AnsiToWide(c->Name);
    c->Info = WndClass;
    // The caller's strings may not outlive the call. The menu name is dropped, and the class name
    // is pointed at the record's own copy once the record is in the list.
    c->Info.lpszMenuName = nullptr;
    c->Wide = Wide;
    Classes().push_back(std::move(c));
    TWindowClass* added = Classes().back().get();
    added->Info.lpszClassName = added->Name.c_str();
    // Nonzero stands for success. With the three system classes already there, the first class
    // registered brings the size to 4 and gives 0xC004.
    return static_cast<ATOM>(0xC000 + Classes().size());
}

ATOM RegisterClass(const WNDCLASS* WndClass) {
    return WndClass != nullptr ? wintable::RegisterClassAs(*WndClass, false) : 0;
}

BOOL UnregisterClass(const char* ClassName, HINSTANCE) {
    TWindowClass* c = wintable::FindClass(ClassName != nullptr ? ClassName : "");
    if (c == nullptr) return FALSE;
    {
        // Windows point straight at their class record, so it must not go while any of them is
        // left. The lock covers this scan of the table and is given up before the list is changed.
        std::lock_guard<std::mutex> g(TableLock());
        for (auto& [k, w] : WindowTable())
            if (w->Class == c) return FALSE;  // still in use
    }
    auto& list = Classes();
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* ClassName, WNDCLASS* WndClass) {
    TWindowClass* c = wintable::FindClass(ClassName != nullptr ? ClassName : "");
    if (c == nullptr) return FALSE;
    if (WndClass != nullptr) {
        *WndClass = c->Info;
        // The procedure passes through HandOut, told the class's kind and that this caller is not
        // wide. The name pointer in the copy still points into the class record and lasts as long
        // as the class stays registered.
        WndClass->lpfnWndProc = wintable::HandOut(c->Info.lpfnWndProc, c->Wide, false);
    }
    return TRUE;
}

int GetClassName(HWND hWnd, char* ClassName, int MaxCount) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || w->Class == nullptr || MaxCount <= 0) return 0;
    // Leaves room for the terminator: with MaxCount 4 the name "Button" comes back as "But" and
    // the result is 3.
    int n = std::min<int>(static_cast<int>(w->Class->Name.size()), MaxCount - 1);
    std::memcpy(ClassName, w->Class->Name.data(), static_cast<size_t>(n));
    ClassName[n] = 0;
    return n;
}

// ---- creation and destruction --------------------------------------------------------

HWND CreateWindowEx(DWORD ExStyle, const char* ClassName, const char* WindowName, DWORD Style, int X, int Y,
                    int Width, int Height, HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param) {
    return wintable::CreateWindowAs(false, ExStyle, ClassName, WindowName, Style, X, Y, Width, Height, Parent, Menu,
                                    Instance, Param);
}

// Puts the window in the table and among its siblings before the first message, so that its
// procedure can already use the handle. Then come WM_NCCREATE, the client area, WM_CREATE, WM_SIZE
// and WM_MOVE, and showing last. The procedure may end the window at any of these steps, and the
// function then returns null.
HWND wintable::CreateWindowAs(bool CallerWide, DWORD ExStyle, const char* ClassName, const void* WindowName,
                              DWORD Style, int X, int Y, int Width, int Height, HWND Parent, HMENU Menu,
                              HINSTANCE Instance, void* Param) {
    TWindowClass* cls = wintable::FindClass(ClassName != nullptr ? ClassName : "");
    if (cls == nullptr) return nullptr;
    bool child = (Style & WS_CHILD) != 0;
    TWindow* parent = &wintable::Desktop();
    HWND owner = nullptr;
    if (child) {
        // A child needs a living parent other than the desktop. For other windows an unknown
        // Parent is no failure: the window just has no owner.
        parent = wintable::Find(Parent);
        if (parent == nullptr || parent == &wintable::Desktop()) return nullptr;
    } else if (Parent != nullptr && Parent != wintable::Desktop().Handle) {
        // The owner is the top-level window around Parent: given a button, it is the form the
        // button sits on.
        TWindow* o = wintable::TopLevelOf(wintable::Find(Parent));
        if (o != nullptr) owner = o->Handle;
    }
    // X alone decides about the default place and Width alone about the default size. Y is
    // replaced for a top-level window, while a child keeps the Y it was given.
    if (X == CW_USEDEFAULT) { X = child ? 0 : 96; if (!child) Y = 96; }
    if (Width == CW_USEDEFAULT) { Width = child ? 0 : 640; Height = child ? 0 : 480; }

    auto made = std::make_unique<TWindow>();
    TWindow& w = *made;
    w.ThreadId = GetCurrentThreadId();
    w.Queue = CurrentQueueShared();
    w.Class = cls;
    w.Proc = cls->Info.lpfnWndProc != nullptr ? cls->Info.lpfnWndProc
             : cls->Wide                       ? DefWindowProcWInstance()
                                               : DefWindowProcInstance();
    w.WideProc = cls->Wide;
    // The visible bit is held back until the creation messages are through. The window is then
    // shown by ShowWindow, which finds it hidden and so sends WM_SHOWWINDOW.
    w.Style = Style & ~WS_VISIBLE;
    w.ExStyle = ExStyle;
    // The Menu argument carries the control's number when a child is made.
    w.Id = child ? reinterpret_cast<LONG_PTR>(Menu) : 0;
    w.Instance = Instance;
    w.Extra.assign(static_cast<size_t>(std::max(0, cls->Info.cbWndExtra)), 0);
    w.Parent = parent;
    w.Owner = owner;
    w.Bounds = Bounds(X, Y, std::max(0, Width), std::max(0, Height));
    // A first guess, the whole window, until RecalcClient asks the procedure after WM_NCCREATE.
    w.Client = {0, 0, w.Bounds.Width(), w.Bounds.Height()};
    {
        // The number and the table entry are taken under one lock, so two threads cannot get the
        // same handle. The reference w outlives the move of its owner into the table, as the
        // object itself stays where it is.
        std::lock_guard<std::mutex> g(TableLock());
        w.Handle = reinterpret_cast<HWND>(gNextHandle);
        gNextHandle += 4;
        WindowTable()[Key(w.Handle)] = std::move(made);
    }
    HWND h = w.Handle;
    // A new window goes on top of its siblings; at top level the partition then drops it below the
    // topmost ones unless it is one of them.
    parent->Children.insert(parent->Children.begin(), &w);
    if (w.IsTopLevel()) std::stable_partition(parent->Children.begin(), parent->Children.end(), IsTopmost);
    wintable::NoteTopLevelChange(w);

    // The creation record in the caller's kind of text.
    const WideString wideClass = AnsiToWide(ClassName);
    // Both records are filled but just the one of the caller's kind is sent, so the name cast to
    // the other kind is not read. They live on this stack frame: a procedure must not keep the
    // pointer. Default positions are already replaced by numbers here, while the style still has
    // WS_VISIBLE as the caller asked.
    CREATESTRUCT cs;
    CREATESTRUCTW csw;
    cs.lpCreateParams = csw.lpCreateParams = Param;
    cs.hInstance = csw.hInstance = Instance;
    cs.hMenu = csw.hMenu = Menu;
    cs.hwndParent = csw.hwndParent = Parent;
    cs.x = csw.x = X;
    cs.y = csw.y = Y;
    cs.cx = csw.cx = Width;
    cs.cy = csw.cy = Height;
    cs.style = csw.style = static_cast<LONG>(Style);
    cs.lpszName = static_cast<const char*>(WindowName);
    csw.lpszName = static_cast<const char16_t*>(WindowName);
    cs.lpszClass = ClassName;
    csw.lpszClass = wideClass.c_str();
    cs.dwExStyle = csw.dwExStyle = ExStyle;
    const LPARAM record = CallerWide ? reinterpret_cast<LPARAM>(&csw) : reinterpret_cast<LPARAM>(&cs);
    auto send = [&](UINT m) { return CallerWide ? SendMessageW(h, m, 0, record) : SendMessage(h, m, 0, record); };
    // An answer of 0 refuses the window. DestroyWindow still sends it WM_DESTROY and WM_NCDESTROY,
    // so a procedure must be ready for these without a WM_CREATE before them.
    if (send(WM_NCCREATE) == 0) {
        DestroyWindow(h);
        return nullptr;
    }
    if (TWindow* again = wintable::Find(h)) RecalcClient(*again);
    // Here the refusal is -1; 0 means go on, the opposite of WM_NCCREATE.
    if (send(WM_CREATE) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    TWindow* again = wintable::Find(h);
    if (again == nullptr) return nullptr;
    // Sent directly, since creation does not pass through SetWindowPos. Width and height are cut
    // to 16 bits each to fit the parameter.
    SendMessage(h, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<Word>(again->Client.Width()), static_cast<Word>(again->Client.Height())));
    if ((again = wintable::Find(h)) == nullptr) return nullptr;
    SendMessage(h, WM_MOVE, 0,
                MAKELPARAM(static_cast<Word>(again->Bounds.Left + again->Client.Left),
                           static_cast<Word>(again->Bounds.Top + again->Client.Top)));
    if ((again = wintable::Find(h)) == nullptr) return nullptr;
    NotifyBackend(*again);
    // Style is the caller's argument, which still has the bit that was taken out of the record.
    if (Style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return wintable::Find(h) != nullptr ? h : nullptr;
}

HWND CreateWindow(const char* ClassName, const char* WindowName, DWORD Style, int X, int Y, int Width, int Height,
                  HWND Parent, HMENU Menu, HINSTANCE Instance, void* Param) {
    return CreateWindowEx(0, ClassName, WindowName, Style, X, Y, Width, Height, Parent, Menu, Instance, Param);
}

// The desktop has a handle and a record but is not a window to callers of this function.
BOOL IsWindow(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    return w != nullptr && w != &wintable::Desktop() ? TRUE : FALSE;
}

namespace {
// True for w itself as well as for anything below it. A candidate that is gone gives false.
bool Inside(HWND candidate, TWindow& w) {
    for (TWindow* p = wintable::Find(candidate); p != nullptr; p = p->Parent)
        if (p == &w) return true;
    return false;
}
}  // namespace

BOOL DestroyWindow(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    // The flag stops a second call from within WM_DESTROY or from an owned window's end: it
    // returns FALSE and the outer call finishes the work.
    if (w == nullptr || w == &wintable::Desktop() || w->Destroying) return FALSE;
    // A window can be destroyed by the thread that made it and by no other.
    if (w->ThreadId != GetCurrentThreadId()) return FALSE;
    w->Destroying = true;

    // Windows it owns go first.
    std::vector<HWND> owned;
    // Handles are gathered first because each DestroyWindow changes the desktop's list. A handle
    // whose window went meanwhile is refused by the call itself.
    for (TWindow* t : wintable::Desktop().Children)
        if (t->Owner == hWnd) owned.push_back(t->Handle);
    for (HWND o : owned) DestroyWindow(o);

    if ((w = wintable::Find(hWnd)) == nullptr) return TRUE;
    // Has to come before the visible bit is cleared: after that ReallyVisible would say no and the
    // parent would not repaint the place.
    if (wintable::ReallyVisible(*w) && !w->IsTopLevel()) paintint::InvalidateParentArea(*w, w->Bounds);
    w->Style &= ~WS_VISIBLE;
    wintable::NoteTopLevelChange(*w);
    // Capture and focus are given up while the window is still in the table, so it or its child
    // still hears WM_CAPTURECHANGED and WM_KILLFOCUS.
    if (gCapture != nullptr && Inside(gCapture, *w)) ReleaseCapture();
    if (gFocus != nullptr && Inside(gFocus, *w)) SetFocus(nullptr);
    if (gActive == hWnd) {
        // Cleared before the owner is activated, so SetActiveWindow finds no old window and sends
        // the dying one no WM_ACTIVATE.
        gActive = nullptr;
        wintable::NoteInputStateChange();
        if (w->Owner != nullptr && IsWindowVisible(w->Owner)) SetActiveWindow(w->Owner);
    }

    // WM_DESTROY reaches a parent while its children still exist, and WM_NCDESTROY comes after
    // they have been through their own destruction. The record is taken out after both.
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    if ((w = wintable::Find(hWnd)) == nullptr) return TRUE;
    std::vector<HWND> children;
    for (TWindow* c : w->Children) children.push_back(c->Handle);
    for (HWND c : children) DestroyWindow(c);
    SendMessage(hWnd, WM_NCDESTROY, 0, 0);
    if ((w = wintable::Find(hWnd)) == nullptr) return TRUE;
    DestroyTree(*w);
    return TRUE;
}

namespace {
// Takes a single window out of everything that refers to it; DestroyWindow has dealt with the
// children before. Timers and queued messages go too, or they would later be delivered to a dead
// handle.
void DestroyTree(TWindow& w) {
    HWND h = w.Handle;
    bool topLevel = w.IsTopLevel();
    auto& timers = w.Queue->Timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](auto& t) { return t.Window == h; }), timers.end());
    w.Queue->DropMessagesOf(h);
    // The window owns the region given to SetWindowRgn, so the last one is freed here.
    if (w.Region != nullptr && gRegionOps.Free != nullptr) gRegionOps.Free(w.Region);
    wintable::NoteTopLevelChange(w);
    auto& siblings = w.Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &w), siblings.end());
    if (gFocus == h) gFocus = nullptr;
    if (gActive == h || gCapture == h) wintable::NoteInputStateChange();
    if (gActive == h) gActive = nullptr;
    if (gCapture == h) gCapture = nullptr;
    // Declared outside the locked block, so the record and its surface are destroyed after the
    // lock is given up, at the end of the function.
    std::unique_ptr<TWindow> doomed;
    {
        std::lock_guard<std::mutex> g(TableLock());
        auto it = WindowTable().find(Key(h));
        if (it != WindowTable().end()) {
            // Raised under the lock and before the entry goes, so that the slots every thread
            // keeps for Find stop counting.
            gWindowRemovals.fetch_add(1, std::memory_order_acq_rel);
            doomed = std::move(it->second);
            WindowTable().erase(it);
        }
    }
    if (topLevel)
        if (TDisplayBackend* b = DisplayBackend()) b->WindowDestroyed(h);
}
}  // namespace

namespace {
// Remembers the method object behind each window from AllocateHWnd, so that DeallocateHWnd can
// free it.
std::unordered_map<HWND, WNDPROC>& UtilityProcs() {
    static std::unordered_map<HWND, WNDPROC> m;
    return m;
}
}  // namespace

// Makes a window without size that is not shown, whose messages go to Method. The static registers
// the class once, on the first call. With an empty Method the window keeps the default procedure.
HWND AllocateHWnd(TWndMethod Method) {
    static bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProcInstance();
        wc.lpszClassName = "UtilityWindow";
        RegisterClass(&wc);
        return true;
    }();
    (void)registered;
    HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, "UtilityWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                            nullptr);
    if (h == nullptr) return nullptr;
    if (Method) {
        WNDPROC proc = MakeObjectInstance(std::move(Method));
        // The method is put in after creation, so it does not see WM_NCCREATE, WM_CREATE or the
        // first WM_SIZE and WM_MOVE.
        SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        UtilityProcs()[h] = proc;
    }
    return h;
}

void DeallocateHWnd(HWND hWnd) {
    // The window goes first, as it still calls the method for WM_DESTROY and WM_NCDESTROY. Freeing
    // the object earlier would leave the window with a dead procedure.
    DestroyWindow(hWnd);
    auto it = UtilityProcs().find(hWnd);
    if (it != UtilityProcs().end()) {
        FreeObjectInstance(it->second);
        UtilityProcs().erase(it);
    }
}

// ---- longs, text, properties ------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hWnd, int Index) { return wintable::WindowLongAs(hWnd, Index, false); }

LONG_PTR wintable::WindowLongAs(HWND hWnd, int Index, bool Wide) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return 0;
    switch (Index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(wintable::HandOut(w->Proc, w->WideProc, Wide));
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->Instance);
    // Two meanings in one index: the owner of a top-level window, the parent of a child.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsTopLevel() ? w->Owner : w->Parent->Handle);
    case GWL_ID: return w->Id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->Style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ExStyle);
    case GWL_USERDATA: return w->UserData;
    default:
        // The whole value must lie inside the extra bytes: with 16 of them and 8-byte values,
        // offsets 0 to 8 are good and 9 gives 0. The copy by memcpy allows offsets that are not
        // aligned.
        if (Index >= 0 && static_cast<size_t>(Index) + sizeof(LONG_PTR) <= w->Extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->Extra.data() + Index, sizeof v);
            return v;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int Index, LONG_PTR NewLong) {
    return wintable::SetWindowLongAs(hWnd, Index, NewLong, false);
}

LONG_PTR wintable::SetWindowLongAs(HWND hWnd, int Index, LONG_PTR NewLong, bool Wide) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return 0;
    // Read before the change and in the caller's kind, since it is what the function returns. A
    // result of 0 can be a failure or an old value of 0.
    LONG_PTR old = wintable::WindowLongAs(hWnd, Index, Wide);
    switch (Index) {
    // TakeIn gets both fields, because the procedure and its kind have to change together.
    case GWL_WNDPROC: wintable::TakeIn(reinterpret_cast<WNDPROC>(NewLong), Wide, &w->Proc, &w->WideProc); break;
    case GWL_HINSTANCE: w->Instance = reinterpret_cast<HINSTANCE>(NewLong); break;
    case GWL_HWNDPARENT:
        // Sets just the owner. For a child nothing is stored; SetParent is what moves a window in
        // the tree.
        if (w->IsTopLevel()) w->Owner = reinterpret_cast<HWND>(NewLong);
        wintable::NoteTopLevelChange(*w);
        break;
    case GWL_ID: w->Id = NewLong; break;
    case GWL_USERDATA: w->UserData = NewLong; break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The style messages let the window see and adjust the change.
        struct { DWORD Old, New; } change{static_cast<DWORD>(old), static_cast<DWORD>(NewLong)};
        // The window may alter change.New in this message, and that value, not NewLong, is what
        // gets stored. The client area is not worked out again here; that takes a SetWindowPos
        // with SWP_FRAMECHANGED.
        SendMessage(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&change));
        if ((w = wintable::Find(hWnd)) == nullptr) return old;
        if (Index == GWL_STYLE)
            w->Style = change.New;
        else
            w->ExStyle = change.New;
        wintable::NoteTopLevelChange(*w);
        SendMessage(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&change));
        break;
    }
    default:
        if (Index >= 0 && static_cast<size_t>(Index) + sizeof(LONG_PTR) <= w->Extra.size())
            std::memcpy(w->Extra.data() + Index, &NewLong, sizeof NewLong);
        else
            return 0;
    }
    return old;
}

LONG_PTR GetWindowLong(HWND hWnd, int Index) { return GetWindowLongPtr(hWnd, Index); }
LONG_PTR SetWindowLong(HWND hWnd, int Index, LONG_PTR NewLong) { return SetWindowLongPtr(hWnd, Index, NewLong); }

BOOL SetWindowText(HWND hWnd, const char* Text) {
    if (!IsWindow(hWnd)) return FALSE;
    // The text goes by message, so a control that keeps its own text can answer in place of
    // DefWindowProc.
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text != nullptr ? Text : "")) != 0;
}

int GetWindowText(HWND hWnd, char* Buffer, int MaxCount) {
    if (!IsWindow(hWnd) || Buffer == nullptr || MaxCount <= 0) return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(MaxCount), reinterpret_cast<LPARAM>(Buffer)));
}

int GetWindowTextLength(HWND hWnd) {
    if (!IsWindow(hWnd)) return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

String GetWindowTextString(HWND hWnd) {
    int n = GetWindowTextLength(hWnd);
    // One byte more than the length, for the terminator. The string is then cut to what was really
    // copied, which may be less than the length announced.
    String s(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(hWnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(0, got)));
    return s;
}

namespace {
// The key of a property: its name, upper-cased, whether given as text or as the atom of
// that text; an integer atom is "#n". False for an atom that names nothing.
bool PropKey(const char* Name, String* Key) {
    if (Name == nullptr) return false;
    if (!IsIntAtomName(Name)) {
        *Key = Upper(Name);
        return true;
    }
    // Example: atom 5 gives the key "#5", and the same property is found whenever that number is
    // used. Atom 0 writes a key but returns false, so callers do not use it.
    const ATOM atom = AtomOfName(Name);
    if (atom < 0xC000) {
        *Key = "#" + std::to_string(atom);
        return atom != 0;
    }
    char name[256];
    if (GlobalGetAtomName(atom, name, sizeof name) == 0) return false;
    *Key = Upper(name);
    return true;
}
}  // namespace

BOOL SetProp(HWND hWnd, const char* Name, HANDLE Data) {
    TWindow* w = wintable::Find(hWnd);
    String key;
    if (w == nullptr || !PropKey(Name, &key)) return FALSE;
    // Replaces an older value of the same name. The window does not free Data, neither here nor
    // when it is destroyed.
    w->Props[key] = Data;
    return TRUE;
}

HANDLE GetProp(HWND hWnd, const char* Name) {
    TWindow* w = wintable::Find(hWnd);
    String key;
    if (w == nullptr || !PropKey(Name, &key)) return 0;
    auto it = w->Props.find(key);
    // 0 stands for no such property as well as for a stored 0.
    return it == w->Props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hWnd, const char* Name) {
    TWindow* w = wintable::Find(hWnd);
    String key;
    if (w == nullptr || !PropKey(Name, &key)) return 0;
    auto it = w->Props.find(key);
    if (it == w->Props.end()) return 0;
    HANDLE v = it->second;
    w->Props.erase(it);
    return v;
}

// ---- family ---------------------------------------------------------------------------

HWND GetDesktopWindow() { return wintable::Desktop().Handle; }

HWND GetParent(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || w == &wintable::Desktop()) return nullptr;
    if (w->IsChild() && !w->IsTopLevel()) return w->Parent->Handle;
    // A pop-up answers with its owner. A window that is neither child nor pop-up answers null even
    // when it has an owner.
    return (w->Style & WS_POPUP) ? w->Owner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    TWindow* w = wintable::Find(hWndChild);
    if (w == nullptr || w == &wintable::Desktop()) return nullptr;
    TWindow* np = hWndNewParent == nullptr ? &wintable::Desktop() : wintable::Find(hWndNewParent);
    if (np == nullptr) return nullptr;
    // Walks up from the new parent. Finding w there means the new parent is w or lies inside it,
    // and the tree would become a loop.
    for (TWindow* p = np; p != nullptr; p = p->Parent)
        if (p == w) return nullptr;  // a window cannot go inside itself
    HWND old = w->Parent->Handle;
    bool visible = wintable::ReallyVisible(*w);
    // Done while the window still hangs under the old parent, in whose coordinates Bounds is
    // given.
    if (visible && !w->IsTopLevel()) paintint::InvalidateParentArea(*w, w->Bounds);
    auto& siblings = w->Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    // Bounds keeps its numbers, which now count from the new parent's client area, so the window
    // may jump on the screen until it is moved.
    w->Parent = np;
    np->Children.insert(np->Children.begin(), w);
    // Called without the window, so it counts in every case: a window leaving the desktop is no
    // longer top-level by now and would otherwise be missed.
    wintable::NoteTopLevelChange();
    if (w->IsTopLevel()) {
        std::stable_partition(np->Children.begin(), np->Children.end(), IsTopmost);
        paintint::SyncSurface(*w);
    } else {
        // Only top-level windows keep a surface, so one that becomes a child gives up its own.
        w->Surface.reset();
    }
    paintint::InvalidateWhole(*w);
    NotifyBackend(*w);
    // Null can mean that the window was top-level before or that the call failed.
    return old == wintable::Desktop().Handle ? nullptr : old;
}

HWND GetAncestor(HWND hWnd, UINT Flags) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || w == &wintable::Desktop()) return nullptr;
    switch (Flags) {
    case GA_PARENT: return w->Parent->Handle;
    case GA_ROOT: return wintable::TopLevelOf(w)->Handle;
    case GA_ROOTOWNER: {
        // Climbs from owner to owner until there is none or its window is gone: for a message box
        // owned by a dialog owned by the main form it gives the main form.
        TWindow* t = wintable::TopLevelOf(w);
        while (t->Owner != nullptr && wintable::Find(t->Owner) != nullptr) t = wintable::Find(t->Owner);
        return t->Handle;
    }
    default: return nullptr;
    }
}

HWND GetWindow(HWND hWnd, UINT Cmd) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return nullptr;
    if (Cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->Handle;
    if (Cmd == GW_OWNER) return w->IsTopLevel() ? w->Owner : nullptr;
    // The desktop has no siblings to offer.
    if (w->Parent == nullptr) return nullptr;
    auto& list = w->Parent->Children;
    auto it = std::find(list.begin(), list.end(), w);
    switch (Cmd) {
    case GW_HWNDFIRST: return list.front()->Handle;
    case GW_HWNDLAST: return list.back()->Handle;
    // The list runs from the top down, so the next window is the one just below and the previous
    // one just above.
    case GW_HWNDNEXT: return (it + 1) != list.end() ? (*(it + 1))->Handle : nullptr;
    case GW_HWNDPREV: return it != list.begin() ? (*(it - 1))->Handle : nullptr;
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd) {
    TWindow* w = hWnd == nullptr ? &wintable::Desktop() : wintable::Find(hWnd);
    if (w == nullptr || w->Children.empty()) return nullptr;
    return w->Children.front()->Handle;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    TWindow* p = wintable::Find(hWndParent);
    TWindow* w = wintable::Find(hWnd);
    if (p == nullptr || w == nullptr) return FALSE;
    for (TWindow* a = w->Parent; a != nullptr && a != &wintable::Desktop(); a = a->Parent)
        if (a == p) return TRUE;
    return FALSE;
}

HWND FindWindow(const char* ClassName, const char* WindowName) {
    // Searches top-level windows from the top down. A null argument matches anything; the class is
    // compared without regard to case, the title exactly.
    for (TWindow* t : wintable::Desktop().Children) {
        if (ClassName != nullptr && (t->Class == nullptr || Upper(t->Class->Name.c_str()) != Upper(ClassName)))
            continue;
        if (WindowName != nullptr && t->Text != AnsiToWide(WindowName)) continue;
        return t->Handle;
    }
    return nullptr;
}

BOOL EnumChildWindows(HWND hWndParent, const std::function<bool(HWND)>& Callback) {
    TWindow* p = wintable::Find(hWndParent);
    if (p == nullptr) return FALSE;
    // All handles are collected before the first callback, which may create, destroy or restack
    // windows. Those gone by their turn are skipped and new ones are not visited. Each child comes
    // before its own descendants.
    std::vector<HWND> all;
    auto walk = [&](auto&& self, TWindow& w) -> void {
        for (TWindow* c : w.Children) {
            all.push_back(c->Handle);
            self(self, *c);
        }
    };
    walk(walk, *p);
    for (HWND h : all)
        if (IsWindow(h) && !Callback(h)) break;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD ThreadId, const std::function<bool(HWND)>& Callback) {
    std::vector<HWND> all;
    for (TWindow* t : wintable::Desktop().Children)
        if (t->ThreadId == ThreadId) all.push_back(t->Handle);
    for (HWND h : all)
        if (IsWindow(h) && !Callback(h)) break;
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* ProcessId) {
    TWindow* w = wintable::Find(hWnd);
    // The windows all belong to this process, so its number is filled in even for an unknown
    // handle; the result 0 is what tells of that.
    if (ProcessId != nullptr) *ProcessId = static_cast<DWORD>(getpid());
    return w != nullptr ? w->ThreadId : 0;
}

// ---- geometry ---------------------------------------------------------------------------

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT Flags) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || w == &wintable::Desktop()) return FALSE;
    WINDOWPOS wp;
    wp.hwnd = hWnd;
    wp.hwndInsertAfter = hWndInsertAfter;
    // Where the flags say not to move or size, the present values are filled in, so
    // WM_WINDOWPOSCHANGING carries a complete rectangle.
    wp.x = (Flags & SWP_NOMOVE) ? w->Bounds.Left : X;
    wp.y = (Flags & SWP_NOMOVE) ? w->Bounds.Top : Y;
    wp.cx = (Flags & SWP_NOSIZE) ? w->Bounds.Width() : cx;
    wp.cy = (Flags & SWP_NOSIZE) ? w->Bounds.Height() : cy;
    wp.flags = Flags;
    if (!(Flags & SWP_NOSENDCHANGING)) {
        SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if ((w = wintable::Find(hWnd)) == nullptr) return FALSE;
    }
    // The window may have changed the record in its answer, flags included. From here on wp counts
    // and not the arguments.
    Flags = wp.flags;
    const TRect old = w->Bounds;
    const TRect oldClient = w->Client;
    const bool wasVisible = wintable::ReallyVisible(*w);
    const TRect nb = Bounds(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    const bool moved = nb.TopLeft() != old.TopLeft();
    const bool sized = nb.Width() != old.Width() || nb.Height() != old.Height();
    const bool redraw = !(Flags & SWP_NOREDRAW);
    const bool topLevel = w->IsTopLevel();

    // The parent has to repaint what the window covered before. A top-level window has no parent
    // area in this program to repaint.
    if ((moved || sized) && wasVisible && redraw && !topLevel) paintint::InvalidateParentArea(*w, old);
    w->Bounds = nb;
    wintable::NoteTopLevelChange(*w);
    // A plain move needs no new client area, since Client is measured from the window's own
    // corner.
    if (sized || (Flags & SWP_FRAMECHANGED)) {
        RecalcClient(*w);
        if ((w = wintable::Find(hWnd)) == nullptr) return FALSE;
    }
    if (!(Flags & SWP_NOZORDER)) Restack(*w, wp.hwndInsertAfter);
    if ((Flags & SWP_SHOWWINDOW) && !(w->Style & WS_VISIBLE)) w->Style |= WS_VISIBLE;
    if (Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) wintable::NoteTopLevelChange(*w);
    if ((Flags & SWP_HIDEWINDOW) && (w->Style & WS_VISIBLE)) {
        // The bit is cleared before focus and capture are taken away, so their messages already
        // find the window hidden.
        w->Style &= ~WS_VISIBLE;
        if (!topLevel) paintint::InvalidateParentArea(*w, w->Bounds);
        if (gFocus != nullptr && Inside(gFocus, *w)) SetFocus(nullptr);
        if (gCapture != nullptr && Inside(gCapture, *w)) ReleaseCapture();
    }
    // SetFocus and ReleaseCapture above send messages, so the window may be gone.
    if ((w = wintable::Find(hWnd)) == nullptr) return FALSE;
    const bool nowVisible = wintable::ReallyVisible(*w);
    // The surface follows the new size before anything is marked for painting on it.
    if (topLevel) paintint::SyncSurface(*w);
    if (nowVisible && (redraw || !wasVisible)) {
        // A top-level window that just moved keeps its pixels and is not painted again. A child
        // that moved is, because it is drawn on its top-level window's surface at another place.
        if (!wasVisible || sized || (Flags & SWP_FRAMECHANGED) || (moved && !topLevel) || !(Flags & SWP_NOZORDER))
            paintint::InvalidateWhole(*w);
        if (!topLevel && (moved || sized)) paintint::InvalidateParentArea(*w, w->Bounds);
    }
    // Activation comes with becoming visible, not with every call. SetActiveWindow calls back here
    // with SWP_NOACTIVATE, so the two do not chase each other.
    if (topLevel && (Flags & SWP_SHOWWINDOW) && !(Flags & SWP_NOACTIVATE) && !wasVisible) SetActiveWindow(hWnd);

    if ((w = wintable::Find(hWnd)) == nullptr) return FALSE;
    // The message reports where the window stands now, which nested calls may have changed since
    // wp was filled.
    WINDOWPOS done = wp;
    done.x = w->Bounds.Left;
    done.y = w->Bounds.Top;
    done.cx = w->Bounds.Width();
    done.cy = w->Bounds.Height();
    // Compares the client area as well as the window: a changed frame can shift or resize it while
    // Bounds stays the same, and WM_MOVE or WM_SIZE is then still due.
    if (!moved && w->Client.TopLeft() == oldClient.TopLeft()) done.flags |= SWP_NOCLIENTMOVE;
    if (!sized && w->Client.Width() == oldClient.Width() && w->Client.Height() == oldClient.Height())
        done.flags |= SWP_NOCLIENTSIZE;
    NotifyBackend(*w);
    SendMessage(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int Width, int Height, BOOL Repaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, Width, Height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// Raises the window without activating it, as SetWindowPos activates only together with
// SWP_SHOWWINDOW.
BOOL BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL AdjustWindowRectEx(TRect* Rect, DWORD Style, BOOL Menu, DWORD ExStyle, BOOL TopLevel) {
    if (Rect == nullptr) return FALSE;
    // The frame is measured on a rectangle large enough never to be clamped, and the differences
    // are added outside Rect. With a frame of 4 and a caption of 19 the inside is 4,23,9996,9996,
    // so 0,0,200,100 grows to -4,-23,204,104.
    const TRect big{0, 0, 10000, 10000};
    const TRect inner = ClassicClientRect(Style, ExStyle, TopLevel != FALSE, big);
    Rect->Left -= inner.Left;
    Rect->Top -= inner.Top + (Menu ? GetSystemMetrics(SM_CYMENU) : 0);  // a menu bar of one line
    Rect->Right += big.Right - inner.Right;
    Rect->Bottom += big.Bottom - inner.Bottom;
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, TRect* Rect) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || Rect == nullptr) return FALSE;
    TRect r = w->Bounds;
    // A child's bounds count from its parent's client area and are shifted to the screen; a
    // top-level window's already are screen coordinates.
    if (w->Parent != nullptr && !w->IsTopLevel()) {
        TRect pc = wintable::ClientRectOnScreen(*w->Parent);
        OffsetRect(&r, pc.Left, pc.Top);
    }
    *Rect = r;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, TRect* Rect) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || Rect == nullptr) return FALSE;
    *Rect = {0, 0, w->Client.Width(), w->Client.Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, TPoint* Point) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || Point == nullptr) return FALSE;
    TRect c = wintable::ClientRectOnScreen(*w);
    Point->X += c.Left;
    Point->Y += c.Top;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, TPoint* Point) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || Point == nullptr) return FALSE;
    TRect c = wintable::ClientRectOnScreen(*w);
    Point->X -= c.Left;
    Point->Y -= c.Top;
    return TRUE;
}

int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count) {
    // Null and the desktop keep 0,0, the screen's corner. From a client area at 104,73 to one at
    // 4,3 the shift is 100,70, so point 10,10 becomes 110,80.
    TPoint a{0, 0}, b{0, 0};
    if (From != nullptr && From != GetDesktopWindow() && !ClientToScreen(From, &a)) return 0;
    if (To != nullptr && To != GetDesktopWindow() && !ClientToScreen(To, &b)) return 0;
    int dx = a.X - b.X, dy = a.Y - b.Y;
    for (UINT i = 0; i < Count; ++i) {
        Points[i].X += dx;
        Points[i].Y += dy;
    }
    // The shift, across in the low word and down in the high one. 0 is also the answer for a bad
    // handle, when the points are left unchanged.
    return MAKELONG(static_cast<Word>(dx), static_cast<Word>(dy));
}

HWND WindowFromPoint(TPoint Point) {
    // The loop runs over a copy of the desktop's list, because WM_NCHITTEST runs window procedures
    // that may restack the windows.
    TWindow& desk = wintable::Desktop();
    TWindow* hit = nullptr;
    // A top-level window that answers HTTRANSPARENT (a hint) shows what lies beneath it.
    for (TWindow* c : std::vector<TWindow*>(desk.Children)) {
        if (!(c->Style & WS_VISIBLE) || !PtInRect(c->Bounds, Point)) continue;
        if (!wintable::RegionContains(*c, {Point.X - c->Bounds.Left, Point.Y - c->Bounds.Top})) continue;
        if (SendMessage(c->Handle, WM_NCHITTEST, 0, PointToLParam(Point)) == HTTRANSPARENT) continue;
        hit = c;
        break;
    }
    if (hit == nullptr) return nullptr;
    // Goes down one level at a time while the point is in the client area. On a frame or caption
    // it stops at that window. Hidden and disabled children are passed over, so a press on a
    // disabled button belongs to its parent.
    for (;;) {
        TPoint p = Point;
        ScreenToClient(hit->Handle, &p);
        TRect client{0, 0, hit->Client.Width(), hit->Client.Height()};
        if (!PtInRect(client, p)) break;
        TWindow* child = ChildAt(*hit, p, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (child == nullptr) break;
        hit = child;
    }
    return hit->Handle;
}

HWND ChildWindowFromPointEx(HWND hWndParent, TPoint Point, UINT Flags) {
    TWindow* p = wintable::Find(hWndParent);
    if (p == nullptr) return nullptr;
    // Point is in the parent's client coordinates. Outside the client area the answer is null;
    // inside it but on no child it is the parent, and grandchildren are not looked at.
    TRect client{0, 0, p->Client.Width(), p->Client.Height()};
    if (!PtInRect(client, Point)) return nullptr;
    TWindow* c = ChildAt(*p, Point, Flags);
    return c != nullptr ? c->Handle : hWndParent;
}

HWND ChildWindowFromPoint(HWND hWndParent, TPoint Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

int SetWindowRgn(HWND hWnd, HRGN Rgn, BOOL Redraw) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return 0;
    // The window takes over Rgn, so the caller must not free it. The old region is freed unless
    // the same handle is given again, which would free the one being set.
    if (w->Region != nullptr && w->Region != Rgn && gRegionOps.Free != nullptr) gRegionOps.Free(w->Region);
    w->Region = Rgn;
    wintable::NoteTopLevelChange(*w);
    if (Redraw && wintable::ReallyVisible(*w)) {
        // The parent repaints too, as a new shape may uncover parts of it.
        if (!w->IsTopLevel()) paintint::InvalidateParentArea(*w, w->Bounds);
        paintint::InvalidateWhole(*w);
    }
    return 1;
}

HRGN GetWindowRgnHandle(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    return w != nullptr ? w->Region : nullptr;
}

// ---- visibility and state ------------------------------------------------------------------

BOOL ShowWindow(HWND hWnd, int CmdShow) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || w == &wintable::Desktop()) return FALSE;
    // This is the window's own bit: a child shown inside a hidden parent counts as visible here,
    // though IsWindowVisible says no.
    const BOOL wasVisible = (w->Style & WS_VISIBLE) ? TRUE : FALSE;
    if (CmdShow == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendMessage(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        if (gActive == hWnd) {
            // The hidden window hears that it lost the activation, as any window that loses
            // it: shown again, it is activated afresh (a form then focuses its active
            // control). Its owner, when shown, takes the activation.
            TWindow* again = wintable::Find(hWnd);
            const HWND owner = again != nullptr ? again->Owner : nullptr;
            SetActiveWindow(owner != nullptr && IsWindowVisible(owner) ? owner : nullptr);
        }
        return wasVisible;
    }
    // Minimising is left out as well as the commands that say not to activate; SW_SHOWMINIMIZED
    // still activates.
    bool activate = CmdShow != SW_SHOWNOACTIVATE && CmdShow != SW_SHOWNA && CmdShow != SW_SHOWMINNOACTIVE &&
                    CmdShow != SW_MINIMIZE;
    TRect target = w->Bounds;
    DWORD state = w->Style & (WS_MAXIMIZE | WS_MINIMIZE);
    DWORD wanted = state;
    switch (CmdShow) {
    case SW_SHOWMAXIMIZED: wanted = WS_MAXIMIZE; break;
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: wanted = WS_MINIMIZE; break;
    case SW_SHOWNORMAL: case SW_RESTORE: case SW_SHOWDEFAULT: wanted = 0; break;
    default: break;
    }
    if (wanted != state) {
        // Kept just when leaving the normal state. A window maximised, then minimised, then
        // restored thus returns to its normal place and not to the maximised one.
        if (state == 0) w->RestoreBounds = w->Bounds;
        if (wanted == WS_MAXIMIZE) {
            if (w->IsTopLevel()) {
                // A top-level window fills the work area and a child its parent's client area.
                // Minimising changes the style bit and leaves the rectangle as it was.
                SystemParametersInfo(SPI_GETWORKAREA, 0, &target, 0);
            } else {
                target = {0, 0, w->Parent->Client.Width(), w->Parent->Client.Height()};
            }
        } else if (wanted == 0) {
            target = w->RestoreBounds;
        }
        w->Style = (w->Style & ~(WS_MAXIMIZE | WS_MINIMIZE)) | wanted;
        wintable::NoteTopLevelChange(*w);
    }
    if (!wasVisible) {
        SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (!IsWindow(hWnd)) return wasVisible;
    }
    UINT flags = SWP_NOZORDER | SWP_SHOWWINDOW | (activate ? 0u : static_cast<UINT>(SWP_NOACTIVATE));
    // Tells SetWindowPos that neither place nor size changes when the window is just shown.
    if (target == w->Bounds && wanted == state) flags |= SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(hWnd, nullptr, target.Left, target.Top, target.Width(), target.Height(), flags);
    // SetWindowPos activates a window that was hidden; one already in sight is activated here.
    if (activate && wasVisible && IsWindow(hWnd) && wintable::Find(hWnd)->IsTopLevel()) SetActiveWindow(hWnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    return w != nullptr && wintable::ReallyVisible(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    return w != nullptr && (w->Style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    return w != nullptr && (w->Style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL Enable) {
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return FALSE;
    // The result tells whether the window was disabled before, not whether the call worked.
    const BOOL wasDisabled = (w->Style & WS_DISABLED) ? TRUE : FALSE;
    if (!Enable && !wasDisabled) {
        // Modes to cancel (a press, a drag, a dropped-down list) live in sight of the user
        // or with the mouse held: a window out of sight while nothing holds the mouse has
        // none, and the message would only run down its procedures.
        if (gCapture != nullptr || wintable::ReallyVisible(*w)) {
            SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            if ((w = wintable::Find(hWnd)) == nullptr) return wasDisabled;
        }
        // Set before the focus is taken away: SetFocus refuses a window with a disabled ancestor,
        // so a handler of WM_KILLFOCUS cannot bring the focus back.
        w->Style |= WS_DISABLED;
        wintable::NoteTopLevelChange(*w);
        if (gFocus != nullptr && Inside(gFocus, *w)) SetFocus(nullptr);
        if (gCapture != nullptr && Inside(gCapture, *w)) ReleaseCapture();
        SendMessage(hWnd, WM_ENABLE, FALSE, 0);
    } else if (Enable && wasDisabled) {
        w->Style &= ~WS_DISABLED;
        wintable::NoteTopLevelChange(*w);
        SendMessage(hWnd, WM_ENABLE, TRUE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    TWindow* w = wintable::Find(hWnd);
    return w != nullptr && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

// ---- activation, focus, capture --------------------------------------------------------------

HWND SetActiveWindow(HWND hWnd) {
    // A child stands for the top-level window around it. Null takes the activation from every
    // window; a handle that leads to no window changes nothing.
    TWindow* w = hWnd != nullptr ? wintable::TopLevelOf(wintable::Find(hWnd)) : nullptr;
    if (hWnd != nullptr && w == nullptr) return nullptr;
    HWND target = w != nullptr ? w->Handle : nullptr;
    HWND old = gActive;
    if (old == target) return old;
    if (old != nullptr && IsWindow(old)) {
        // The old window hears first, while gActive still names it, so GetActiveWindow called from
        // its handler still returns it.
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(target));
    }
    gActive = target;
    wintable::NoteInputStateChange();
    // With nothing to activate, the keyboard focus goes as well.
    if (target == nullptr || !IsWindow(target)) {
        if (old != nullptr) SetFocus(nullptr);
        return old;
    }
    if (old == nullptr) {
        // The program becomes the active one: all its top-level windows hear of it.
        std::vector<HWND> tops;
        for (TWindow* t : wintable::Desktop().Children)
            if (t->ThreadId == GetCurrentThreadId()) tops.push_back(t->Handle);
        for (HWND t : tops)
            if (IsWindow(t)) SendMessage(t, WM_ACTIVATEAPP, TRUE, 0);
    }
    // Raises the window. SWP_NOACTIVATE keeps SetWindowPos from calling back here.
    SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(target, WM_NCACTIVATE, TRUE, 0);
    // DefWindowProc answers by giving the window the focus, unless the high word says it is
    // minimised.
    SendMessage(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(target) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() { return IsWindow(gActive) ? gActive : nullptr; }
BOOL SetForegroundWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) return FALSE;
    SetActiveWindow(hWnd);
    return TRUE;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetFocus(HWND hWnd) {
    // A focus handle whose window is gone reads as none, so no message goes to it.
    HWND old = IsWindow(gFocus) ? gFocus : nullptr;
    if (hWnd == nullptr) {
        // Cleared before the message, so a handler that asks GetFocus already sees no focus.
        gFocus = nullptr;
        if (old != nullptr) SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr || w == &wintable::Desktop()) return nullptr;
    for (TWindow* p = w; p != nullptr && p != &wintable::Desktop(); p = p->Parent)
        if (p->Style & WS_DISABLED) return nullptr;  // a disabled window takes no keyboard input
    TWindow* top = wintable::TopLevelOf(w);
    if (top != nullptr && gActive != top->Handle) {
        SetActiveWindow(top->Handle);
        // Activating the top-level window sends WM_ACTIVATE, whose default answer moves the focus
        // to that window. The old holder is read again, so the right window gets WM_KILLFOCUS.
        old = IsWindow(gFocus) ? gFocus : nullptr;
    }
    if (old == hWnd) return old;
    gFocus = hWnd;
    if (old != nullptr) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // A handler of WM_KILLFOCUS may have moved the focus or destroyed the window; WM_SETFOCUS goes
    // out just if hWnd still holds it.
    if (gFocus == hWnd && IsWindow(hWnd)) SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return IsWindow(gFocus) ? gFocus : nullptr; }

HWND SetCapture(HWND hWnd) {
    HWND old = IsWindow(gCapture) ? gCapture : nullptr;
    // A bad handle leaves the capture where it was; ReleaseCapture is the way to give it up.
    if (!IsWindow(hWnd)) return old;
    if (gCapture != hWnd) wintable::NoteInputStateChange();
    gCapture = hWnd;
    if (old != nullptr && old != hWnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

HWND GetCapture() { return IsWindow(gCapture) ? gCapture : nullptr; }

BOOL ReleaseCapture() {
    HWND old = IsWindow(gCapture) ? gCapture : nullptr;
    if (gCapture != nullptr) wintable::NoteInputStateChange();
    // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
    // release and the calls end there.
    gCapture = nullptr;
    if (old != nullptr) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// ---- the default procedure -------------------------------------------------------------------

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Every case of this switch is listed in DefWindowProcActsOn.
    if (!DefWindowProcActsOn(Msg)) return 0;
    TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Reads the record as the non-wide kind and keeps the title as UTF-16. TRUE lets
        // CreateWindowAs go on.
        if (cs != nullptr && cs->lpszName != nullptr) w->Text = AnsiToWide(cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        // Turns the window's rectangle into its client area in place; RecalcClient picks it up.
        if (p != nullptr) p->rgrc[0] = ClassicClientRect(w->Style, w->ExStyle, w->IsTopLevel(), p->rgrc[0]);
        return 0;
    }
    case WM_NCHITTEST: {
        TPoint p = LParamToPoint(lParam);
        TRect window;
        GetWindowRect(hWnd, &window);
        if (!PtInRect(window, p)) return HTNOWHERE;
        TRect client = wintable::ClientRectOnScreen(*w);
        if (PtInRect(client, p)) return HTCLIENT;
        // With a client top of 73 and a caption of 19, rows 54 to 72 answer HTCAPTION. What is
        // left outside the client area counts as border.
        if ((w->Style & WS_CAPTION) == WS_CAPTION && p.Y < client.Top && p.Y >= client.Top - GetSystemMetrics(SM_CYCAPTION))
            return HTCAPTION;
        return HTBORDER;
    }
    case WM_SETTEXT:
        w->Text = AnsiToWide(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        wintable::NoteTopLevelChange(*w);
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lParam);
        int max = static_cast<int>(wParam);
        if (buf == nullptr || max <= 0) return 0;
        const String text = WideToAnsi(w->Text);
        // Cuts the text to leave room for the terminator: wParam 5 copies at most 4 bytes. The
        // result does not count the terminator.
        int n = std::min<int>(static_cast<int>(text.size()), max - 1);
        std::memcpy(buf, text.data(), static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    // One Windows-1251 byte stands for each UTF-16 unit, so both kinds count the same.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
    case WM_IME_COMPOSITION: return DefWindowProcW(hWnd, Msg, wParam, lParam);
    // The default is to destroy the window; a procedure that wants to ask first handles WM_CLOSE
    // itself and does not pass it on.
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case CM_WINDOWLOST: ShowWindow(hWnd, SW_HIDE); return 0;
    case WM_NCPAINT:
        DrawNonClientArea(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending the paint without drawing still marks the area as painted;
        // otherwise WM_PAINT would keep coming.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->Class != nullptr ? w->Class->Info.hbrBackground : nullptr;
        // 0 tells the sender that the background was not filled, which is so for a class without a
        // brush.
        if (brush == nullptr) return 0;
        TRect r;
        GetClientRect(hWnd, &r);
        FillBackground(reinterpret_cast<HDC>(wParam), r, brush);
        return 1;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp == nullptr) return 0;
        // WM_MOVE and WM_SIZE come from here, so a procedure that keeps WM_WINDOWPOSCHANGED to
        // itself does not get them.
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            SendMessage(hWnd, WM_MOVE, 0,
                        MAKELPARAM(static_cast<Word>(w->Bounds.Left + w->Client.Left),
                                   static_cast<Word>(w->Bounds.Top + w->Client.Top)));
        // Looked up again because the WM_MOVE just sent may have ended the window.
        if (!(wp->flags & SWP_NOCLIENTSIZE) && (w = wintable::Find(hWnd)) != nullptr) {
            WPARAM kind = (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hWnd, WM_SIZE, kind,
                        MAKELPARAM(static_cast<Word>(w->Client.Width()), static_cast<Word>(w->Client.Height())));
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The high word is nonzero for a minimised window, which does not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(hWnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (!w->IsTopLevel()) {
            // Parents are asked up to the top-level window, and a nonzero answer on the way
            // decides. If none gives one, the click activates.
            LRESULT r = SendMessage(w->Parent->Handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r != 0) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // A child leaves these to its parent first.
        if (!w->IsTopLevel()) return SendMessage(w->Parent->Handle, Msg, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is held. The command is posted and not sent, so the window
        // closes after this key message is done with.
        if (wParam == 0x73 /* F4 */ && (lParam & (1 << 29))) {
            TWindow* top = wintable::TopLevelOf(w);
            if (top != nullptr) PostMessage(top->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        // A press on a child's caption or border answer moves or sizes the child.
        if (w->IsChild() && (wParam == HTCAPTION || (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT)))
            SendMessage(hWnd, WM_SYSCOMMAND,
                        wParam == HTCAPTION ? WPARAM{SC_MOVE} + HTCAPTION : WPARAM{SC_SIZE} + (wParam - HTLEFT + 1), lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits say what was grabbed. For sizing they run from 1 to 8, HTLEFT being 1
        // and HTBOTTOMRIGHT 8, and the HTLEFT - 1 added here undoes the sum made for
        // WM_NCLBUTTONDOWN. The mask 0xFFF0 leaves the command itself.
        if ((wParam & 0xFFF0) == SC_MOVE && (wParam & 0x0F) == HTCAPTION)
            BeginSizeMove(hWnd, HTCAPTION, LParamToPoint(lParam));
        else if ((wParam & 0xFFF0) == SC_SIZE && (wParam & 0x0F) >= 1 && (wParam & 0x0F) <= 8)
            BeginSizeMove(hWnd, HTLEFT + static_cast<int>(wParam & 0x0F) - 1, LParamToPoint(lParam));
        else if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hWnd, WM_CLOSE, 0, 0);
        else if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(hWnd, SW_MINIMIZE);
        else if ((wParam & 0xFFF0) == SC_MAXIMIZE) ShowWindow(hWnd, SW_MAXIMIZE);
        else if ((wParam & 0xFFF0) == SC_RESTORE) ShowWindow(hWnd, SW_RESTORE);
        return 0;
    case WM_SETREDRAW:
        // Redrawing off hides the window from painting without hiding it from the user.
        if (wParam)
            w->Style |= WS_VISIBLE;
        else
            w->Style &= ~WS_VISIBLE;
        // The bit changes without SetWindowPos, so the backend's count is raised here. Nothing is
        // marked for painting; the caller invalidates after turning redrawing on again.
        wintable::NoteTopLevelChange(*w);
        return 0;
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION:
        // TRUE agrees: the frame may change its look, and the session may end.
        return TRUE;
    default:
        return 0;
    }
}
