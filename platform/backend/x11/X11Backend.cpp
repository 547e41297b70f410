#include "platform/backend/x11/X11Backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gfx/Regions.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/InputRouting.h"
#include "platform/win/Messages.h"
#include "platform/win/ModalWindows.h"
#include "platform/win/Painting.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/WindowTable.h"

#include "platform/backend/x11/X11Clipboard.h"
#include "platform/backend/x11/X11Cursors.h"
#include "platform/backend/x11/X11Keyboard.h"
#include "platform/backend/x11/X11Presenter.h"

#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>

using namespace x11;

namespace {

// What the server and the window manager were told of a top-level window, kept so that
// only changes are sent.
struct TXWindow {
    HWND Handle = nullptr;
    Window Id = 0;
    bool Mapped = false;      // asked to be shown
    bool Viewable = false;    // shown (the server said so)
    bool AwaitingShow = false;  // asked to be shown: the first picture waits for the server to show it
    bool Iconic = false;
    bool Reparented = false;  // inside a window manager's frame
    TRect Geometry;           // the client area on the screen as the server has it (or was asked)
    std::vector<TRect> Pending;  // geometries asked for and not yet confirmed
    WideString Title;
    bool TitleSent = false;
    bool OverrideRedirect = false;
    Window TransientFor = 0;
    std::vector<Atom> Type, State;
    bool StateSent = false;   // State is what the window's property holds (a withdrawal clears it)
    long Functions = -1, Decorations = -1;  // what the frame was asked to offer (-1: not asked)
    TPoint MinSize, MaxSize;
    bool HintsSent = false;
    std::vector<TRect> Shape;
    bool Syncing = false;
    bool Placing = false;     // mapped, and the window manager has not yet said where it put it
};

// The X cursor shape of each stock cursor.
unsigned FontCursorOf(int stock) {
    switch (stock) {
    case 32513: return XC_xterm;
    case 32514: case 32650: return XC_watch;
    case 32515: return XC_crosshair;
    case 32516: return XC_sb_up_arrow;
    case 32642: return XC_bottom_right_corner;
    case 32643: return XC_bottom_left_corner;
    case 32644: return XC_sb_h_double_arrow;
    case 32645: return XC_sb_v_double_arrow;
    case 32646: return XC_fleur;
    case 32648: return XC_circle;
    case 32649: return XC_hand2;
    case 32651: return XC_question_arrow;
    default: return XC_left_ptr;
    }
}

constexpr long WindowEvents = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                              PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                              StructureNotifyMask | PropertyChangeMask;
constexpr unsigned PointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                   LeaveWindowMask;
constexpr int StockArrow = 32512;
// How long a window's first picture waits for the window manager to show the window.
constexpr std::chrono::milliseconds ShowWait{2000};

// Scans the events read so far for the server showing one window, taking none of them.
struct TShowSeen {
    Window Id = 0;
    bool Mapped = false, Exposed = false, Gone = false;
};
Bool NoteShowEvent(Display*, XEvent* e, XPointer arg) {
    auto* seen = reinterpret_cast<TShowSeen*>(arg);
    if (e->xany.window == seen->Id) {
        if (e->type == MapNotify) seen->Mapped = true;
        if (e->type == Expose) seen->Exposed = true;
        if (e->type == DestroyNotify) seen->Gone = true;
    }
    return False;
}

}  // namespace

struct TX11Backend::TImpl {
    TConnection C;
    std::unique_ptr<TPresenter> Presenter;
    std::unique_ptr<TKeyboard> Keyboard;
    std::unique_ptr<TClipboard> Clipboard;
    std::map<HWND, TXWindow> Windows;
    std::map<Window, HWND> ByX;
    bool HasShape = false;
    DWORD UiThread = 0;

    Atom WmProtocols = 0, WmDeleteWindow = 0, NetWmName = 0, NetWmIconName = 0, Utf8 = 0, CompoundText = 0,
         NetWmState = 0, StateAbove = 0, StateModal = 0, StateSkipTaskbar = 0, StateMaximizedVert = 0,
         StateMaximizedHorz = 0, NetWmWindowType = 0, TypeNormal = 0,
         TypeDialog = 0, TypeUtility = 0, NetWmPid = 0, NetSupportingWmCheck = 0, MotifWmHints = 0;

    HWND Focused = nullptr;        // the window the server was asked to focus, or has focused
    bool FocusMaybeLost = false;   // a focus-out came; checked when the events are done
    HWND Grabbed = nullptr;        // the capture window whose top level holds the pointer grab
    Window GrabWindow = 0;         // the window of the pointer grab in force (0: none)
    Window GrabConfine = 0;        // the window it keeps the pointer in (0: none)
    Window ConfineWindow = 0;      // an input-only window over the rectangle of ClipCursor
    HWND Raised = nullptr;         // the window last raised above the others
    // The windows are mirrored again when the count of top-level changes moved since
    // SyncedChanges, or a window was mapped or unmapped since (the windows it owns follow it).
    std::uint64_t SyncedChanges = 0;
    bool ResyncWanted = true;
    // The count of changes of the activation, the capture and the pointer's shape when
    // they were last mirrored; the focus and the grab the server could not take yet.
    std::uint64_t SyncedState = 0;
    bool FocusPending = false, GrabPending = false;
    // The connection as the loop last left it: requests up to FlushedBefore were sent,
    // and the server's answers up to SeenProcessed were read. Events only come with a
    // readable connection or a read Xlib made meanwhile (which moves SeenProcessed on).
    unsigned long FlushedBefore = 0;
    unsigned long SeenProcessed = 0;
    // When the connection was last found with nothing to read: a loop that wakes for a
    // timer does not ask again for each message it takes, nor send what it drew meanwhile
    // (a look at the connection sends it, and so does the loop before it sleeps). A loop
    // kept busy still reads the user's input and shows its drawing this often.
    static constexpr std::chrono::microseconds QuietFor{DisplayQuietMicroseconds};
    bool QuietSeen = false;
    std::chrono::steady_clock::time_point QuietAt;
    int PointerShape = StockArrow;   // a stock cursor's number, 0 for one of the program's own
    Cursor OwnPointer = 0;           // the X cursor of the program's own one
    std::map<int, Cursor> Cursors;
    std::map<std::uint64_t, Cursor> OwnCursors;
    bool LossTold = false;           // the program was told the connection is lost

    // ---- set-up -------------------------------------------------------------------------
    void Open(const TX11Options& o) {
        InstallErrorHandler();
        C.Dpy = XOpenDisplay(o.DisplayName.empty() ? nullptr : o.DisplayName.c_str());
        if (C.Dpy == nullptr) {
            const char* name = o.DisplayName.empty() ? XDisplayName(nullptr) : o.DisplayName.c_str();
            throw EOSError(String("cannot open the X display \"") + (name != nullptr ? name : "") + "\"");
        }
        WatchConnection(C);
        C.Screen = DefaultScreen(C.Dpy);
        C.Root = RootWindow(C.Dpy, C.Screen);
        C.Vis = DefaultVisual(C.Dpy, C.Screen);
        C.Depth = DefaultDepth(C.Dpy, C.Screen);
        XVisualInfo vi;
        if (C.Vis->c_class != TrueColor && XMatchVisualInfo(C.Dpy, C.Screen, 24, TrueColor, &vi)) {
            C.Vis = vi.visual;
            C.Depth = vi.depth;
        }
        C.Map = C.Vis == DefaultVisual(C.Dpy, C.Screen) ? DefaultColormap(C.Dpy, C.Screen)
                                                        : XCreateColormap(C.Dpy, C.Root, C.Vis, AllocNone);
        int shapeEvent = 0, shapeError = 0;
        HasShape = XShapeQueryExtension(C.Dpy, &shapeEvent, &shapeError);
        InternKnownAtoms(C.Dpy);
        WmProtocols = C.Intern("WM_PROTOCOLS");
        WmDeleteWindow = C.Intern("WM_DELETE_WINDOW");
        NetWmName = C.Intern("_NET_WM_NAME");
        NetWmIconName = C.Intern("_NET_WM_ICON_NAME");
        Utf8 = C.Intern("UTF8_STRING");
        CompoundText = C.Intern("COMPOUND_TEXT");
        NetWmState = C.Intern("_NET_WM_STATE");
        StateAbove = C.Intern("_NET_WM_STATE_ABOVE");
        StateModal = C.Intern("_NET_WM_STATE_MODAL");
        StateSkipTaskbar = C.Intern("_NET_WM_STATE_SKIP_TASKBAR");
        StateMaximizedVert = C.Intern("_NET_WM_STATE_MAXIMIZED_VERT");
        StateMaximizedHorz = C.Intern("_NET_WM_STATE_MAXIMIZED_HORZ");
        NetWmWindowType = C.Intern("_NET_WM_WINDOW_TYPE");
        TypeNormal = C.Intern("_NET_WM_WINDOW_TYPE_NORMAL");
        TypeDialog = C.Intern("_NET_WM_WINDOW_TYPE_DIALOG");
        TypeUtility = C.Intern("_NET_WM_WINDOW_TYPE_UTILITY");
        NetWmPid = C.Intern("_NET_WM_PID");
        NetSupportingWmCheck = C.Intern("_NET_SUPPORTING_WM_CHECK");
        MotifWmHints = C.Intern("_MOTIF_WM_HINTS");
        Presenter = std::make_unique<TPresenter>(C, o.SharedMemory);
        Keyboard = std::make_unique<TKeyboard>(C);
        Clipboard = std::make_unique<TClipboard>(C);
        Keyboard->SyncLockKeys();
        UiThread = GetCurrentThreadId();
        if (C.Lost) throw EOSError("the X display was lost while it was being opened");
    }

    // What a lost server had of the program went with it: only what the program holds
    // itself (its input contexts, shared memory and Xlib's own records) is freed then.
    void Close() {
        if (C.Dpy == nullptr) return;
        if (!C.Lost) {
            for (auto& [h, x] : Windows) {
                if (x.Id == 0) continue;
                if (Keyboard) Keyboard->WindowDestroyed(x.Id);
                XDestroyWindow(C.Dpy, x.Id);
            }
            for (auto& [shape, cursor] : Cursors) XFreeCursor(C.Dpy, cursor);
            for (auto& [key, cursor] : OwnCursors)
                if (cursor != 0) XFreeCursor(C.Dpy, cursor);
        }
        Windows.clear();
        Clipboard.reset();
        Keyboard.reset();
        Presenter.reset();
        Display* closed = C.Dpy;
        XCloseDisplay(closed);
        UnwatchConnection(closed);
        C.Dpy = nullptr;
    }

    // True once the connection is lost (the server ended, or the connection broke): nothing
    // more is asked of Xlib. The first look of the loop's thread that finds it so tells
    // the program, which then ends.
    bool Lost() {
        if (!C.Lost) return false;
        if (!LossTold && GetCurrentThreadId() == UiThread) {
            LossTold = true;
            PostMessage(Application->Handle(), CM_DISPLAYLOST, 0, 0);
        }
        return true;
    }

    // The loop's thread sleeps on the connection itself when it has nothing to do;
    // events already read from it are handled first.
    bool WaitDescriptor(int* Fd) {
        *Fd = -1;
        if (GetCurrentThreadId() != UiThread) return true;
        // A lost connection has nothing more to say: the loop sleeps until the message
        // telling the program so, or a timer, wakes it.
        if (Lost()) return true;
        // Whatever the sleep finds on the connection is read by the next look; only a
        // sleep that ends with nothing on it (DescriptorQuiet) spares that look. The
        // loop's looks since the last one may have left the connection alone: what the
        // messages they took changed goes out before the sleep.
        QuietSeen = false;
        SyncChanges();
        FlushIfWritten();
        if (Lost()) return true;
        if (XQLength(C.Dpy) > 0) return false;
        // A read for a reply may have taken events off the connection: they are fetched.
        if (LastKnownRequestProcessed(C.Dpy) != SeenProcessed && Pending() > 0) return false;
        *Fd = ConnectionNumber(C.Dpy);
        return true;
    }

    // Sends what was written and takes what came, noting how the connection stands.
    // XPending alone sends nothing while events are still queued: what a handled event
    // drew (an exposure's picture) would wait in the buffer past the loop's sleep.
    int Pending() {
        FlushIfWritten();
        const int n = XPending(C.Dpy);
        if (n > 0) QuietSeen = false;
        SeenProcessed = LastKnownRequestProcessed(C.Dpy);
        return n;
    }

    // True when something was sent. Xlib's flush reads the connection after writing:
    // what came is then queued (or moved the requests processed on).
    bool FlushIfWritten() {
        if (NextRequest(C.Dpy) == FlushedBefore) return false;
        XFlush(C.Dpy);
        FlushedBefore = NextRequest(C.Dpy);
        return true;
    }

    // Nothing can have come since the loop last looked: no event queued, no read made
    // for a reply meanwhile, and nothing to read on the connection. The connection found
    // quiet a moment ago is not asked again: what comes meanwhile is read by the next look
    // or ends the loop's next sleep at once.
    bool Quiet() {
        // The events Xlib holds are counted where it keeps them: asked at every look.
        if (XQLength(C.Dpy) > 0 || LastKnownRequestProcessed(C.Dpy) != SeenProcessed) return false;
        const auto now = std::chrono::steady_clock::now();
        if (QuietSeen && now - QuietAt < QuietFor) return true;
        if (FlushIfWritten()) {
            // The flush's read found the connection as it is: no look of its own is needed.
            QuietSeen = XQLength(C.Dpy) == 0 && LastKnownRequestProcessed(C.Dpy) == SeenProcessed;
        } else {
            pollfd p{ConnectionNumber(C.Dpy), POLLIN, 0};
            QuietSeen = poll(&p, 1, 0) == 0;
        }
        QuietAt = now;
        return QuietSeen;
    }

    void DescriptorQuiet() {
        if (GetCurrentThreadId() != UiThread) return;
        QuietSeen = true;
        QuietAt = std::chrono::steady_clock::now();
    }

    bool WindowManagerRuns() {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        bool runs = XGetWindowProperty(C.Dpy, C.Root, NetSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format,
                                       &items, &after, &data) == Success &&
                    items == 1;
        if (data != nullptr) XFree(data);
        return runs;
    }

    // ---- windows ---------------------------------------------------------------------------
    TXWindow* Known(HWND h) {
        auto it = Windows.find(h);
        return it == Windows.end() ? nullptr : &it->second;
    }

    HWND HandleOf(Window id) const {
        auto it = ByX.find(id);
        return it == ByX.end() ? nullptr : it->second;
    }

    // A window the window manager does not frame (a pop-up without a caption) is left
    // to the program alone.
    static bool WantsOverrideRedirect(const wintable::TWindow& w) { return !wintable::FramedByManager(w); }

    static TRect Desired(const wintable::TWindow& w) {
        TRect r = wintable::SurfaceRectOnScreen(w);
        if (r.Width() < 1) r.Right = r.Left + 1;
        if (r.Height() < 1) r.Bottom = r.Top + 1;
        return r;
    }

    TXWindow& Create(HWND h, const wintable::TWindow& w) {
        TXWindow x;
        x.Handle = h;
        x.Geometry = Desired(w);
        x.OverrideRedirect = WantsOverrideRedirect(w);
        XSetWindowAttributes a{};
        a.background_pixmap = None;  // the program paints every pixel: no flash of a background
        a.bit_gravity = NorthWestGravity;
        a.colormap = C.Map;
        a.border_pixel = 0;
        a.event_mask = WindowEvents;
        a.override_redirect = x.OverrideRedirect ? True : False;
        a.cursor = PointerCursor();
        x.Id = XCreateWindow(C.Dpy, C.Root, x.Geometry.Left, x.Geometry.Top, static_cast<unsigned>(x.Geometry.Width()),
                             static_cast<unsigned>(x.Geometry.Height()), 0, C.Depth, InputOutput, C.Vis,
                             CWBackPixmap | CWBitGravity | CWColormap | CWBorderPixel | CWEventMask |
                                 CWOverrideRedirect | CWCursor,
                             &a);
        Atom protocols[] = {WmDeleteWindow};
        XSetWMProtocols(C.Dpy, x.Id, protocols, 1);
        // The program's own name: its file's for the instance, its title (the file's name
        // until the program gives itself another) for the class.
        std::string name = AnsiToUtf8(ExtractFileName(ProgramFileName()));
        std::string klass = AnsiToUtf8(Application->Title());
        if (name.empty()) name = klass;
        if (klass.empty()) klass = name;
        XClassHint cls;
        cls.res_name = name.data();
        cls.res_class = klass.data();
        XSetClassHint(C.Dpy, x.Id, &cls);
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(C.Dpy, x.Id, &hints);
        const long pid = static_cast<long>(getpid());
        XChangeProperty(C.Dpy, x.Id, NetWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        Keyboard->WindowCreated(x.Id);
        ByX[x.Id] = h;
        return Windows[h] = std::move(x);
    }

    // Geometry: also the position, size and size limits (asked of the window); the rest
    // (kind, title, shape, visibility) is cheap to compare and synced on every call.
    void Sync(HWND h, bool geometry = true) {
        wintable::TWindow* w = wintable::Find(h);
        if (w == nullptr || !w->IsTopLevel()) return;
        const bool visible = wintable::ReallyVisible(*w);
        TXWindow* x = Known(h);
        if (x == nullptr) {
            if (!visible) return;
            x = &Create(h, *w);
        }
        if (x->Id == 0) {
            // Its X window is gone (Lost): once the program has taken the window down, the
            // next show makes a new one.
            if (!visible) Windows.erase(h);
            return;
        }
        if (x->Syncing) return;
        x->Syncing = true;
        SyncKind(*x, *w);
        if ((w = wintable::Find(h)) != nullptr && (x = Known(h)) != nullptr) {
            SyncTitle(*x, *w);
            SyncFrameHints(*x, *w);
            if (geometry || !x->HintsSent) SyncGeometry(*x, *w);
        }
        if ((w = wintable::Find(h)) != nullptr && (x = Known(h)) != nullptr) {
            SyncShape(*x, *w);
            SyncVisibility(*x, *w);
        }
        if ((x = Known(h)) != nullptr) x->Syncing = false;
    }

    void SyncAll() {
        std::vector<HWND> tops;
        for (HWND t = GetTopWindow(nullptr); t != nullptr; t = GetWindow(t, GW_HWNDNEXT)) tops.push_back(t);
        for (HWND t : tops) {
            if (C.Lost) return;
            wintable::TWindow* w = wintable::Find(t);
            if (w != nullptr && w->ThreadId == UiThread && (Known(t) != nullptr || wintable::ReallyVisible(*w)))
                Sync(t, false);
        }
        SyncStacking();
        SyncFocus();
        SyncGrab();
    }

    // The X window an owned window stays above: its owner's, or while the owner is not
    // shown, the nearest shown window up the chain of owners (the program's hidden
    // application window owns the forms that have no other owner); 0 when none is shown.
    Window TransientTarget(const wintable::TWindow& w) {
        HWND o = w.Owner;
        for (int depth = 0; o != nullptr && depth < 32; ++depth) {
            const TXWindow* x = Known(o);
            if (x != nullptr && x->Mapped && !x->OverrideRedirect && x->Id != 0) return x->Id;
            const wintable::TWindow* ow = wintable::Find(o);
            if (ow == nullptr || !ow->IsTopLevel()) break;
            o = ow->Owner;
        }
        return 0;
    }

    // Override-redirect, transient owner, window type and state.
    void SyncKind(TXWindow& x, const wintable::TWindow& w) {
        const bool overrideRedirect = WantsOverrideRedirect(w);
        if (overrideRedirect != x.OverrideRedirect) {
            // Only an unmapped window may change this.
            const bool wasMapped = x.Mapped;
            if (wasMapped) XUnmapWindow(C.Dpy, x.Id);
            XSetWindowAttributes a{};
            a.override_redirect = overrideRedirect ? True : False;
            XChangeWindowAttributes(C.Dpy, x.Id, CWOverrideRedirect, &a);
            x.OverrideRedirect = overrideRedirect;
            if (wasMapped) XMapWindow(C.Dpy, x.Id);
        }
        const Window transientFor = TransientTarget(w);
        if (transientFor != x.TransientFor) {
            if (transientFor != 0)
                XSetTransientForHint(C.Dpy, x.Id, transientFor);
            else
                XDeleteProperty(C.Dpy, x.Id, XA_WM_TRANSIENT_FOR);
            x.TransientFor = transientFor;
        }
        std::vector<Atom> type;
        if (w.ExStyle & WS_EX_TOOLWINDOW)
            type.push_back(TypeUtility);
        else if ((w.Style & WS_CAPTION) == WS_CAPTION && (transientFor != 0 || (w.ExStyle & WS_EX_DLGMODALFRAME)))
            type.push_back(TypeDialog);
        else
            type.push_back(TypeNormal);
        if (type != x.Type) {
            XChangeProperty(C.Dpy, x.Id, NetWmWindowType, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(type.data()), static_cast<int>(type.size()));
            x.Type = type;
        }
        std::vector<Atom> state;
        if (w.ExStyle & WS_EX_TOPMOST) state.push_back(StateAbove);
        // A window whose owner is disabled while it is not: the owner waits for it. A
        // window a modal loop waits for stays modal for the whole loop, also while a box
        // of its own disables it.
        if (w.Owner != nullptr && ((!IsWindowEnabled(w.Owner) && !(w.Style & WS_DISABLED)) || IsWindowModal(w.Handle)))
            state.push_back(StateModal);
        if ((w.ExStyle & WS_EX_TOOLWINDOW) || (transientFor != 0 && !(w.ExStyle & WS_EX_APPWINDOW)))
            state.push_back(StateSkipTaskbar);
        // A maximised window is mapped again maximised: the window manager forgets the
        // state of a window that was withdrawn.
        if ((w.Style & WS_MAXIMIZE) && !x.OverrideRedirect) {
            state.push_back(StateMaximizedVert);
            state.push_back(StateMaximizedHorz);
        }
        // A withdrawn window's state is written when it is shown again: the window manager
        // clears it once it has let the window go.
        if ((state != x.State || !x.StateSent) && (x.Mapped || wintable::ReallyVisible(w))) {
            if (x.Mapped && x.StateSent && !x.OverrideRedirect && WindowManagerRuns()) {
                // A mapped window's state is the window manager's: it is asked.
                auto ask = [&](Atom a, bool on) {
                    XEvent e{};
                    e.xclient.type = ClientMessage;
                    e.xclient.window = x.Id;
                    e.xclient.message_type = NetWmState;
                    e.xclient.format = 32;
                    e.xclient.data.l[0] = on ? 1 : 0;
                    e.xclient.data.l[1] = static_cast<long>(a);
                    e.xclient.data.l[3] = 1;
                    XSendEvent(C.Dpy, C.Root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
                };
                for (Atom a : {StateAbove, StateModal, StateSkipTaskbar, StateMaximizedVert, StateMaximizedHorz}) {
                    bool now = std::find(state.begin(), state.end(), a) != state.end();
                    bool was = std::find(x.State.begin(), x.State.end(), a) != x.State.end();
                    if (now != was) ask(a, now);
                }
            } else {
                XChangeProperty(C.Dpy, x.Id, NetWmState, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(state.data()), static_cast<int>(state.size()));
            }
            x.State = state;
            x.StateSent = true;
        }
    }

    // The frame offers what the window has: a window of fixed size no resizing, one
    // without a minimise or maximise box no such button, one without a system menu or
    // whose system menu lost Close no close button. The Motif hints list what is offered
    // (window managers differ on the lists that name what is taken away); a window that
    // has everything asks for nothing.
    void SyncFrameHints(TXWindow& x, const wintable::TWindow& w) {
        constexpr long HintsFunctions = 1, HintsDecorations = 2;
        constexpr long FunctionResize = 2, FunctionMove = 4, FunctionMinimize = 8, FunctionMaximize = 16,
                       FunctionClose = 32, EveryFunction = FunctionResize | FunctionMove | FunctionMinimize |
                                                           FunctionMaximize | FunctionClose;
        constexpr long DecorationBorder = 2, DecorationResize = 4, DecorationTitle = 8, DecorationMenu = 16,
                       DecorationMinimize = 32, DecorationMaximize = 64,
                       EveryDecoration = DecorationBorder | DecorationResize | DecorationTitle | DecorationMenu |
                                         DecorationMinimize | DecorationMaximize;
        long functions = EveryFunction, decorations = EveryDecoration;
        if (!x.OverrideRedirect) {
            if (!(w.Style & WS_THICKFRAME)) {
                functions &= ~FunctionResize;
                decorations &= ~DecorationResize;
            }
            if (!(w.Style & WS_MINIMIZEBOX)) {
                functions &= ~FunctionMinimize;
                decorations &= ~DecorationMinimize;
            }
            if (!(w.Style & WS_MAXIMIZEBOX)) {
                functions &= ~FunctionMaximize;
                decorations &= ~DecorationMaximize;
            }
            if (!(w.Style & WS_SYSMENU)) decorations &= ~DecorationMenu;
            if (!(w.Style & WS_SYSMENU) || !SystemMenuAllowsClose(x.Handle)) functions &= ~FunctionClose;
        }
        if (functions == x.Functions && decorations == x.Decorations) return;
        x.Functions = functions;
        x.Decorations = decorations;
        if (functions == EveryFunction && decorations == EveryDecoration) {
            XDeleteProperty(C.Dpy, x.Id, MotifWmHints);
            return;
        }
        const long hints[5] = {HintsFunctions | (decorations != EveryDecoration ? HintsDecorations : 0), functions,
                               decorations, 0, 0};
        XChangeProperty(C.Dpy, x.Id, MotifWmHints, MotifWmHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hints), 5);
    }

    void SyncTitle(TXWindow& x, const wintable::TWindow& w) {
        if (x.TitleSent && x.Title == w.Text) return;
        x.Title = w.Text;
        x.TitleSent = true;
        const std::string utf8 = WideToUtf8(w.Text);
        for (Atom a : {NetWmName, NetWmIconName})
            XChangeProperty(C.Dpy, x.Id, a, Utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                            static_cast<int>(utf8.size()));
        // The older property for window managers that know no UTF-8 names; Xlib converts
        // only the names our own encoding cannot hold.
        std::string legacy;
        bool compound = false;
        if (LegacyWindowName(w.Text, legacy, compound)) {
            XTextProperty text{reinterpret_cast<unsigned char*>(legacy.data()), compound ? CompoundText : XA_STRING, 8,
                               legacy.size()};
            XSetWMName(C.Dpy, x.Id, &text);
            XSetWMIconName(C.Dpy, x.Id, &text);
            return;
        }
        char* list[] = {const_cast<char*>(utf8.c_str())};
        XTextProperty text{};
        if (Xutf8TextListToTextProperty(C.Dpy, list, 1, XStdICCTextStyle, &text) >= Success) {
            XSetWMName(C.Dpy, x.Id, &text);
            XSetWMIconName(C.Dpy, x.Id, &text);
            XFree(text.value);
        }
    }

    void SyncGeometry(TXWindow& x, const wintable::TWindow& w) {
        const TRect want = Desired(w);
        const TRect box = wintable::SurfaceBox(w);
        const int frameW = w.Bounds.Width() - box.Width(), frameH = w.Bounds.Height() - box.Height();
        // The smallest and largest client sizes: a window that cannot be resized keeps its
        // size; others ask the window (WM_GETMINMAXINFO, whole-window sizes).
        TPoint minSize{want.Width(), want.Height()}, maxSize = minSize;
        if ((w.Style & WS_THICKFRAME) && !x.OverrideRedirect) {
            MINMAXINFO mm;
            mm.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
            mm.ptMaxTrackSize = {32767, 32767};
            mm.ptMaxSize = mm.ptMaxTrackSize;
            SendMessage(x.Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
            minSize = {std::max(1, mm.ptMinTrackSize.X - frameW), std::max(1, mm.ptMinTrackSize.Y - frameH)};
            maxSize = {std::max(minSize.X, mm.ptMaxTrackSize.X - frameW), std::max(minSize.Y, mm.ptMaxTrackSize.Y - frameH)};
        }
        TXWindow* again = Known(x.Handle);
        if (again == nullptr) return;
        if (minSize != again->MinSize || maxSize != again->MaxSize || want != again->Geometry) {
            XSizeHints* hints = XAllocSizeHints();
            hints->flags = PPosition | USPosition | PSize | PMinSize | PMaxSize | PWinGravity;
            hints->x = want.Left;
            hints->y = want.Top;
            hints->width = want.Width();
            hints->height = want.Height();
            hints->min_width = minSize.X;
            hints->min_height = minSize.Y;
            hints->max_width = maxSize.X;
            hints->max_height = maxSize.Y;
            hints->win_gravity = StaticGravity;  // the position is the client area's
            XSetWMNormalHints(C.Dpy, again->Id, hints);
            XFree(hints);
            again->MinSize = minSize;
            again->MaxSize = maxSize;
            again->HintsSent = true;
        }
        if (want != again->Geometry) {
            XMoveResizeWindow(C.Dpy, again->Id, want.Left, want.Top, static_cast<unsigned>(want.Width()),
                              static_cast<unsigned>(want.Height()));
            again->Geometry = want;
            again->Pending.push_back(want);
        }
    }

    void SyncShape(TXWindow& x, const wintable::TWindow& w) {
        if (!HasShape) return;
        std::vector<TRect> rects;
        const TRect box = wintable::SurfaceBox(w);
        if (w.Region != nullptr) {
            const DWORD size = GetRegionData(w.Region, 0, nullptr);
            std::vector<unsigned char> bytes(std::max<DWORD>(size, sizeof(RGNDATA)));
            auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
            if (size != 0 && GetRegionData(w.Region, size, data) == size) {
                const auto* r = reinterpret_cast<const TRect*>(data->Buffer);
                for (DWORD i = 0; i < data->rdh.nCount; ++i) {
                    TRect c = r[i];
                    OffsetRect(&c, -box.Left, -box.Top);  // window to surface coordinates
                    rects.push_back(c);
                }
            }
        }
        const bool shaped = w.Region != nullptr;
        if (rects == x.Shape && shaped == !x.Shape.empty() && !(shaped && rects.empty())) return;
        if (!shaped) {
            XShapeCombineMask(C.Dpy, x.Id, ShapeBounding, 0, 0, None, ShapeSet);
        } else {
            std::vector<XRectangle> xr;
            for (const TRect& r : rects)
                xr.push_back({static_cast<short>(r.Left), static_cast<short>(r.Top),
                              static_cast<unsigned short>(r.Width()), static_cast<unsigned short>(r.Height())});
            // The region's rectangles come band after band, left to right.
            XShapeCombineRectangles(C.Dpy, x.Id, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet,
                                    YXBanded);
        }
        x.Shape = rects;
    }

    void SyncVisibility(TXWindow& x, const wintable::TWindow& w) {
        const bool visible = wintable::ReallyVisible(w);
        const bool minimized = (w.Style & WS_MINIMIZE) != 0;
        if (visible && !x.Mapped) {
            XMapWindow(C.Dpy, x.Id);
            x.Mapped = true;
            x.Iconic = false;
            ShowAsked(x);
            ResyncWanted = true;
        } else if (!visible && x.Mapped) {
            XWithdrawWindow(C.Dpy, x.Id, C.Screen);
            x.Mapped = false;
            x.Iconic = false;
            x.AwaitingShow = false;
            x.StateSent = false;
            ResyncWanted = true;
        }
        if (visible && minimized && !x.Iconic) {
            XIconifyWindow(C.Dpy, x.Id, C.Screen);
            x.Iconic = true;
            x.AwaitingShow = false;
        } else if (visible && !minimized && x.Iconic) {
            XMapWindow(C.Dpy, x.Id);
            x.Iconic = false;
            ShowAsked(x);
        }
    }

    // Mapping a window only asks for it: the window manager shows it in its own time.
    static void ShowAsked(TXWindow& x) {
        x.Viewable = false;
        x.AwaitingShow = true;
    }

    // A window's first picture after it was asked to be shown waits until the server
    // shows the window (a window manager maps it after the program's request, in a
    // frame), at most ShowWait: a window shown and then left while the program works
    // keeps what it painted. The events that come meanwhile stay for the loop.
    void AwaitShown(TXWindow& x) {
        x.AwaitingShow = false;
        TShowSeen seen{x.Id};
        seen.Mapped = x.Viewable;  // a map the loop has read already
        const auto until = std::chrono::steady_clock::now() + ShowWait;
        for (;;) {
            if (C.Lost) return;
            XEvent e;
            XCheckIfEvent(C.Dpy, &e, NoteShowEvent, reinterpret_cast<XPointer>(&seen));  // flushes, reads, takes none
            if (seen.Exposed) break;
            // Destroyed by another program meanwhile: nothing more goes to it, and the
            // loop learns it from the event still queued.
            if (seen.Gone) return;
            // Mapped inside a frame not yet mapped is not shown yet; a shown window that
            // is covered gets no expose, so the server is asked. Its answer may come
            // with events behind it: they are looked at before any sleep.
            bool readMore = false;
            if (seen.Mapped) {
                const int queued = XEventsQueued(C.Dpy, QueuedAlready);
                XWindowAttributes a;
                if (!XGetWindowAttributes(C.Dpy, x.Id, &a)) return;  // gone before its destruction is read
                if (a.map_state == IsViewable) break;
                readMore = XEventsQueued(C.Dpy, QueuedAlready) != queued;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            if (readMore) continue;
            pollfd p{ConnectionNumber(C.Dpy), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()) + 1);
        }
        x.Viewable = true;
        QuietSeen = false;
    }

    // Raises the program's topmost shown window when it is another one than last time.
    void SyncStacking() {
        for (HWND t = GetTopWindow(nullptr); t != nullptr; t = GetWindow(t, GW_HWNDNEXT)) {
            TXWindow* x = Known(t);
            if (x == nullptr || !x->Mapped) continue;
            if (Raised != t) {
                XRaiseWindow(C.Dpy, x->Id);
                Raised = t;
            }
            return;
        }
    }

    // The server's keyboard focus follows the active window.
    void SyncFocus() {
        HWND active = GetActiveWindow();
        FocusPending = false;
        if (active == Focused || active == nullptr) return;
        TXWindow* x = Known(active);
        if (x == nullptr) return;  // asked again once the window is mirrored
        // Asked again at every look until the window shows.
        if (!x->Viewable) {
            FocusPending = true;
            return;
        }
        XSetInputFocus(C.Dpy, x->Id, RevertToParent, CurrentTime);
        Focused = active;
    }

    // The pointer is grabbed while a window holds the capture, so that the pointer's
    // moves reach it wherever the pointer goes, and while the program confines it (the
    // grab keeps it inside the confining window; the program's windows still get their
    // input as usual).
    void SyncGrab() {
        HWND capture = GetCapture();
        TXWindow* x = capture != nullptr ? Known(GetAncestor(capture, GA_ROOT)) : nullptr;
        if (x != nullptr && !x->Viewable) x = nullptr;
        const Window window = x != nullptr ? x->Id : ConfineWindow;
        const HWND holder = x != nullptr ? capture : nullptr;
        if (window == GrabWindow && ConfineWindow == GrabConfine && holder == Grabbed) return;
        if (window == 0) {
            if (GrabWindow != 0) XUngrabPointer(C.Dpy, CurrentTime);
            GrabWindow = GrabConfine = 0;
            Grabbed = nullptr;
            return;
        }
        const int result = XGrabPointer(C.Dpy, window, x == nullptr ? True : False, PointerEvents, GrabModeAsync,
                                        GrabModeAsync, ConfineWindow != 0 ? ConfineWindow : None,
                                        PointerCursor(), CurrentTime);
        GrabPending = result != GrabSuccess;  // asked again at every look
        if (GrabPending) return;
        GrabWindow = window;
        GrabConfine = ConfineWindow;
        Grabbed = holder;
    }

    void MovePointer(TPoint p) {
        XWarpPointer(C.Dpy, None, C.Root, 0, 0, 0, 0, p.X, p.Y);
        XFlush(C.Dpy);
    }

    // An input-only window over the rectangle, below every other window so that it takes
    // no input from them, holds the pointer in through the grab.
    void ConfinePointer(const TRect* r) {
        const Window old = ConfineWindow;
        ConfineWindow = 0;
        if (r != nullptr && !IsRectEmpty(*r)) {
            XSetWindowAttributes a{};
            a.override_redirect = True;
            a.event_mask = PointerEvents;
            ConfineWindow = XCreateWindow(C.Dpy, C.Root, r->Left, r->Top, static_cast<unsigned>(r->Width()),
                                          static_cast<unsigned>(r->Height()), 0, 0, InputOnly, CopyFromParent,
                                          CWOverrideRedirect | CWEventMask, &a);
            XMapWindow(C.Dpy, ConfineWindow);
            XLowerWindow(C.Dpy, ConfineWindow);
        }
        SyncGrab();
        if (old != 0) XDestroyWindow(C.Dpy, old);
        XFlush(C.Dpy);
    }

    // The cursor the program set (SetCursor) shows over its windows: a stock one as the
    // server's own shape, one of the program's own in its picture's two colours.
    void SyncPointerShape() {
        HCURSOR current = GetCursor();
        const int stock = StockCursorId(current);
        if (stock != 0 || current == nullptr) {
            SetPointerShape(stock != 0 ? stock : StockArrow, 0);
            return;
        }
        const std::uint64_t key = CursorKey(*current);
        auto it = OwnCursors.find(key);
        if (it == OwnCursors.end()) it = OwnCursors.emplace(key, CreateImageCursor(C, *current)).first;
        if (it->second == 0) SetPointerShape(StockArrow, 0);
        else SetPointerShape(0, it->second);
    }

    void SetPointerShape(int stock, Cursor own) {
        if (stock == PointerShape && own == OwnPointer) return;
        PointerShape = stock;
        OwnPointer = own;
        Cursor c = PointerCursor();
        for (auto& [h, x] : Windows)
            if (x.Id != 0) XDefineCursor(C.Dpy, x.Id, c);
        if (GrabWindow != 0) XChangeActivePointerGrab(C.Dpy, PointerEvents, c, CurrentTime);
    }

    Cursor PointerCursor() { return PointerShape == 0 ? OwnPointer : CursorFor(PointerShape); }

    Cursor CursorFor(int stock) {
        auto it = Cursors.find(stock);
        if (it != Cursors.end()) return it->second;
        return Cursors[stock] = XCreateFontCursor(C.Dpy, FontCursorOf(stock));
    }

    // What the backend keeps of an X window that goes: its grab, input context and name.
    void Forget(const TXWindow& x) {
        if (GrabWindow == x.Id) {
            if (!C.Lost) XUngrabPointer(C.Dpy, CurrentTime);
            GrabWindow = GrabConfine = 0;
            Grabbed = nullptr;
        }
        Keyboard->WindowDestroyed(x.Id);
        ByX.erase(x.Id);
        if (Focused == x.Handle) Focused = nullptr;
        if (Raised == x.Handle) Raised = nullptr;
    }

    void Destroyed(HWND h) {
        auto it = Windows.find(h);
        if (it == Windows.end()) return;
        if (it->second.Id != 0) {
            Forget(it->second);
            if (!C.Lost) XDestroyWindow(C.Dpy, it->second.Id);
        }
        Windows.erase(it);
    }

    // Another program destroyed the window (a tool closing it without asking): nothing
    // more goes to the dead X window, and the window learns it is lost (it closes as if
    // closed without asking). The record stays, with no X window, until the program
    // takes the window down, so that nothing makes a new one before then.
    void Lost(HWND h) {
        TXWindow* x = Known(h);
        if (x == nullptr || x->Id == 0) return;
        Forget(*x);
        x->Id = 0;
        x->Mapped = x->Viewable = x->AwaitingShow = false;
        ResyncWanted = true;  // the windows it owned stay above another one
        PostMessage(h, CM_WINDOWLOST, 0, 0);
    }

    void Present(HWND h, const TPixelSurface& s, const TRect& dirty) {
        if (C.Lost) return;
        TXWindow* x = Known(h);
        if (x == nullptr) {
            Sync(h);
            x = Known(h);
        }
        if (x == nullptr) return;
        // A window's first picture once shown goes out at once: a window shown and then
        // left while the program works (a wait box) is not left to the loop's next look.
        const bool firstPicture = x->AwaitingShow;
        if (firstPicture) AwaitShown(*x);
        if (!x->Viewable) return;
        Presenter->Put(x->Id, s, dirty);
        if (firstPicture) FlushIfWritten();
    }

    // ---- events ---------------------------------------------------------------------------------
    // What the program changed since the last look goes to the server: its top-level
    // windows, the focus, the capture's pointer grab and the pointer's shape. Nothing
    // is looked at while neither count of changes moved and nothing waits to be asked
    // again.
    void SyncChanges() {
        const std::uint64_t changes = wintable::TopLevelChanges(), state = wintable::InputStateChanges();
        if (changes == SyncedChanges && state == SyncedState && !ResyncWanted && !FocusPending && !GrabPending) return;
        SyncedState = state;
        if (changes != SyncedChanges || ResyncWanted) {
            SyncedChanges = changes;
            ResyncWanted = false;
            SyncAll();
        } else {
            SyncFocus();
            SyncGrab();
        }
        SyncPointerShape();
    }

    static size_t PostedCount() {
        TMessageQueue& q = CurrentQueue();
        std::lock_guard<std::mutex> g(q.Lock);
        return q.Posted.size();
    }

    // Turns the server's events into messages. It stops after an input event that posted a
    // message, so that the message is handled (a press may take the capture) before the
    // next input event is routed: input goes where it belongs when it is taken.
    void Poll() {
        if (Lost()) return;
        const unsigned long drawnBefore = NextRequest(C.Dpy);
        SyncChanges();
        bool read = false;
        while (!Quiet() && Pending() > 0) {
            read = true;
            XEvent e;
            XNextEvent(C.Dpy, &e);
            Keyboard->BeforeFilter(e);
            if (XFilterEvent(&e, None)) continue;
            const size_t before = PostedCount();
            Dispatch(e);
            if (IsInput(e.type) && PostedCount() > before) break;
        }
        if (Lost()) return;
        // The events may have moved the focus or the capture; without any, the windows
        // stand as they were synced above.
        if (read || FocusMaybeLost) {
            FinishFocus();
            SyncFocus();
            SyncGrab();
        }
        // The windows' changes go out with the look that made them; drawing waits for
        // the next look at the connection, the end of the pass or the loop's sleep, so
        // that the drawing of one busy stretch (a request's status, then its reply) goes
        // out in one write.
        if (!QuietSeen || NextRequest(C.Dpy) != drawnBefore) FlushIfWritten();
    }

    static bool IsInput(int type) {
        return type == KeyPress || type == KeyRelease || type == ButtonPress || type == ButtonRelease ||
               type == MotionNotify;
    }

    void Dispatch(XEvent& e) {
        if (Clipboard->Handle(e)) return;
        if (e.type == MappingNotify) {
            XRefreshKeyboardMapping(&e.xmapping);
            Keyboard->MappingChanged();
            return;
        }
        if (e.xany.window == ConfineWindow && ConfineWindow != 0) {
            ConfinedPointer(e);
            return;
        }
        HWND h = HandleOf(e.xany.window);
        if (h == nullptr) return;
        switch (e.type) {
        case Expose: Exposed(h, e.xexpose); break;
        case ConfigureNotify: Configured(h, e.xconfigure); break;
        case ReparentNotify:
            if (TXWindow* x = Known(h)) x->Reparented = e.xreparent.parent != C.Root;
            break;
        case MapNotify:
            if (TXWindow* x = Known(h)) x->Viewable = x->Placing = true;
            SyncFocus();
            SyncGrab();
            break;
        case UnmapNotify:
            if (TXWindow* x = Known(h)) x->Viewable = false;
            break;
        case DestroyNotify: Lost(h); break;
        case ClientMessage: CloseRequested(h, e.xclient); break;
        case PropertyNotify:
            if (e.xproperty.atom == NetWmState) ManagerStateChanged(h);
            break;
        case KeyPress:
        case KeyRelease: Keyboard->Handle(e.xkey); break;
        case ButtonPress:
        case ButtonRelease: Button(h, e.xbutton); break;
        case MotionNotify: Motion(h, e); break;
        case EnterNotify:
        case LeaveNotify: Crossing(h, e.xcrossing); break;
        case FocusIn:
            // Whatever the focus came back from (another window, a grab), keys released
            // meanwhile are up.
            Keyboard->SyncHeldKeys();
            FocusGained(h, e.xfocus);
            break;
        case FocusOut:
            if (e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab && e.xfocus.detail != NotifyInferior &&
                e.xfocus.detail != NotifyPointer) {
                Keyboard->WindowUnfocused(e.xfocus.window);
                FocusMaybeLost = true;
            }
            break;
        default: break;
        }
    }

    void Exposed(HWND h, const XExposeEvent& e) {
        TPixelSurface* s = WindowSurface(h);
        TXWindow* x = Known(h);
        if (s == nullptr || x == nullptr) return;
        x->Viewable = true;
        x->AwaitingShow = false;
        Presenter->Put(x->Id, *s, Bounds(e.x, e.y, e.width, e.height));
    }

    // The window was moved or resized by the window manager or the user: the window
    // follows (WM_WINDOWPOSCHANGED, WM_SIZE). Confirmations of the program's own requests
    // change nothing.
    void Configured(HWND h, const XConfigureEvent& e) {
        TXWindow* x = Known(h);
        if (x == nullptr) return;
        TPoint at{e.x, e.y};
        if (!e.send_event && x->Reparented) {
            Window child = 0;
            XTranslateCoordinates(C.Dpy, x->Id, C.Root, 0, 0, &at.X, &at.Y, &child);
        }
        const TRect g = Bounds(at.X, at.Y, e.width, e.height);
        if (e.send_event && x->Placing) {
            // The window manager has placed a window it mapped (after the animation of a
            // restore, say). What it drew meanwhile over the window's place may have gone
            // without an exposure: every pixel is shown again.
            x->Placing = false;
            if (TPixelSurface* s = WindowSurface(h)) Presenter->Put(x->Id, *s, Bounds(0, 0, s->Width, s->Height));
            if ((x = Known(h)) == nullptr) return;
        }
        auto& pending = x->Pending;
        auto mine = std::find(pending.begin(), pending.end(), g);
        if (mine != pending.end()) {
            pending.erase(pending.begin(), mine + 1);
            return;
        }
        pending.clear();
        x->Geometry = g;
        FollowServerGeometry(h, g);
    }

    // The window takes the client area the server has for it.
    static void FollowServerGeometry(HWND h, const TRect& g) {
        wintable::TWindow* w = wintable::Find(h);
        if (w == nullptr || wintable::SurfaceRectOnScreen(*w) == g) return;
        const TRect box = wintable::SurfaceBox(*w);
        const int frameW = w->Bounds.Width() - box.Width(), frameH = w->Bounds.Height() - box.Height();
        SetWindowPos(h, nullptr, g.Left - box.Left, g.Top - box.Top, g.Width() + frameW,
                     g.Height() + frameH, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The window manager maximised the window or restored it (its button, a double click
    // on the caption): the window's state follows, as after the system menu's command,
    // and keeps the size the window manager gave it. What the window manager does to a
    // window the program withdrew (it clears the state) is none of the window's business.
    void ManagerStateChanged(HWND h) {
        TXWindow* x = Known(h);
        wintable::TWindow* w = wintable::Find(h);
        if (x == nullptr || w == nullptr || !x->Mapped || !x->StateSent || x->OverrideRedirect) return;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> now;
        if (XGetWindowProperty(C.Dpy, x->Id, NetWmState, 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                               &data) == Success &&
            data != nullptr && type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);  // 32-bit items come as longs
            now.assign(atoms, atoms + items);
        }
        if (data != nullptr) XFree(data);
        auto has = [&](Atom a) { return std::find(now.begin(), now.end(), a) != now.end(); };
        const bool maximized = has(StateMaximizedVert) && has(StateMaximizedHorz);
        if (maximized == ((w->Style & WS_MAXIMIZE) != 0) || (w->Style & WS_MINIMIZE)) return;
        // What the window manager did is not asked of it again.
        auto& sent = x->State;
        sent.erase(std::remove_if(sent.begin(), sent.end(),
                                  [&](Atom a) { return a == StateMaximizedVert || a == StateMaximizedHorz; }),
                   sent.end());
        if (maximized) {
            sent.push_back(StateMaximizedVert);
            sent.push_back(StateMaximizedHorz);
        }
        const TRect geometry = x->Geometry;
        x->Syncing = true;  // the window's own idea of the maximised size is not sent
        SendMessage(h, WM_SYSCOMMAND, maximized ? SC_MAXIMIZE : SC_RESTORE, 0);
        if ((x = Known(h)) == nullptr) return;
        x->Syncing = false;
        x->Geometry = geometry;
        FollowServerGeometry(h, geometry);
    }

    // The window manager's close button: the same as the system menu's Close. A window
    // that waits for a modal one (disabled) or whose class has no Close is not closed.
    void CloseRequested(HWND h, const XClientMessageEvent& e) {
        if (e.message_type != WmProtocols || static_cast<Atom>(e.data.l[0]) != WmDeleteWindow) return;
        wintable::TWindow* w = wintable::Find(h);
        if (w == nullptr || !IsWindowEnabled(h)) return;
        if (w->Class != nullptr && (w->Class->Info.style & CS_NOCLOSE)) return;
        PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    // The point of an event in the program's screen coordinates: the window's own idea
    // of where its surface is, plus the event's place in it.
    TPoint ScreenPoint(HWND h, int x, int y) {
        TPoint p{x, y};
        if (wintable::TWindow* w = wintable::Find(h)) {
            const TRect r = wintable::SurfaceRectOnScreen(*w);
            p.X += r.Left;
            p.Y += r.Top;
        }
        return p;
    }

    void SyncModifiers(unsigned state) {
        auto sync = [](int vk, bool down) {
            if ((GetAsyncKeyState(vk) < 0) != down) SetAsyncKeyDown(vk, down);
        };
        sync(VK_SHIFT, state & ShiftMask);
        sync(VK_CONTROL, state & ControlMask);
    }

    void Button(HWND h, const XButtonEvent& e) {
        C.LastEventTime = e.time;
        SyncModifiers(e.state);
        const TPoint at = ScreenPoint(h, e.x, e.y);
        const bool down = e.type == ButtonPress;
        switch (e.button) {
        case Button1: RouteMouseInput(at, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, static_cast<DWORD>(e.time), h); break;
        case Button2: RouteMouseInput(at, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, static_cast<DWORD>(e.time), h); break;
        case Button3: RouteMouseInput(at, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, static_cast<DWORD>(e.time), h); break;
        case Button4:
        case Button5:
            // A wheel notch is a press and a release; the press counts.
            if (down) RouteMouseWheel(at, e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, h);
            break;
        default: break;
        }
    }

    void Motion(HWND h, XEvent& e) {
        // Moves that piled up count as the last one.
        while (XEventsQueued(C.Dpy, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(C.Dpy, &next);
            if (next.type != MotionNotify || next.xmotion.window != e.xmotion.window) break;
            XNextEvent(C.Dpy, &e);
        }
        SyncModifiers(e.xmotion.state);
        RouteMouseInput(ScreenPoint(h, e.xmotion.x, e.xmotion.y), WM_MOUSEMOVE, static_cast<DWORD>(e.xmotion.time), h);
    }

    // Pointer input outside the program's windows while it confines the pointer comes to
    // the confining window: it goes on at its screen point, as over no window of ours.
    void ConfinedPointer(XEvent& e) {
        if (e.type == MotionNotify) {
            SyncModifiers(e.xmotion.state);
            RouteMouseInput({e.xmotion.x_root, e.xmotion.y_root}, WM_MOUSEMOVE, static_cast<DWORD>(e.xmotion.time));
        } else if (e.type == ButtonPress || e.type == ButtonRelease) {
            C.LastEventTime = e.xbutton.time;
            const bool down = e.type == ButtonPress;
            const TPoint at{e.xbutton.x_root, e.xbutton.y_root};
            if (e.xbutton.button == Button1)
                RouteMouseInput(at, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, static_cast<DWORD>(e.xbutton.time));
            else if (e.xbutton.button == Button3)
                RouteMouseInput(at, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, static_cast<DWORD>(e.xbutton.time));
        }
    }

    // The pointer came in or went out: the cursor position follows, so that what asks
    // where the pointer is (a control's hover, a hint) sees it outside the program.
    void Crossing(HWND h, const XCrossingEvent& e) {
        if (e.mode != NotifyNormal) return;
        SetCursorPosition(ScreenPoint(h, e.x, e.y));
        if (e.type == EnterNotify) XDefineCursor(C.Dpy, e.window, PointerCursor());
    }

    void FocusGained(HWND h, const XFocusChangeEvent& e) {
        if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer) return;
        Keyboard->WindowFocused(e.window);
        Keyboard->SyncLockKeys();
        FocusMaybeLost = false;
        Focused = h;
        if (GetActiveWindow() == h) return;
        if (IsWindowEnabled(h)) {
            SetActiveWindow(h);
            return;
        }
        // A window waiting for a modal one passes the activation to it: to the one it
        // owns, else to the one the program's modal loop waits for. That one comes back
        // above whatever the window manager raised, so that no dead window covers it.
        HWND waitedFor = nullptr;
        for (HWND t = GetTopWindow(nullptr); t != nullptr && waitedFor == nullptr; t = GetWindow(t, GW_HWNDNEXT))
            if (GetWindow(t, GW_OWNER) == h && IsWindowVisible(t) && IsWindowEnabled(t)) waitedFor = t;
        for (HWND t = GetTopWindow(nullptr); t != nullptr && waitedFor == nullptr; t = GetWindow(t, GW_HWNDNEXT))
            if (IsWindowModal(t) && IsWindowVisible(t) && IsWindowEnabled(t)) waitedFor = t;
        if (waitedFor == nullptr) return;
        SetActiveWindow(waitedFor);
        if (TXWindow* x = Known(waitedFor); x != nullptr && x->Mapped && !x->OverrideRedirect) {
            XRaiseWindow(C.Dpy, x->Id);
            Raised = waitedFor;
        }
    }

    // After a batch of events: when the keyboard focus went to another program, the
    // program's active window is deactivated.
    void FinishFocus() {
        if (!FocusMaybeLost) return;
        FocusMaybeLost = false;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(C.Dpy, &focus, &revert);
        for (Window f = focus; f != 0 && f != PointerRoot && f != C.Root;) {
            if (HandleOf(f) != nullptr) return;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(C.Dpy, f, &root, &parent, &children, &count)) break;
            if (children != nullptr) XFree(children);
            f = parent;
        }
        Focused = nullptr;
        if (GetActiveWindow() != nullptr) SetActiveWindow(nullptr);
    }
};

// ---- the backend ---------------------------------------------------------------------------------

TX11Backend::TX11Backend(const TX11Options& Options) : F(std::make_unique<TImpl>()) {
    try {
        F->Open(Options);
    } catch (...) {
        F->Close();
        throw;
    }
}

TX11Backend::~TX11Backend() {
    if (DisplayBackend() == this) SetDisplayBackend(nullptr);
    F->Close();
}

void TX11Backend::WindowChanged(HWND Window) {
    if (F->C.Lost) return;
    F->Sync(Window);
    F->SyncStacking();
    F->SyncFocus();
}

void TX11Backend::WindowDestroyed(HWND Window) { F->Destroyed(Window); }

void TX11Backend::Present(HWND Window, const TPixelSurface& Surface, const TRect& Dirty) {
    F->Present(Window, Surface, Dirty);
}

void TX11Backend::Flush() {
    if (GetCurrentThreadId() == F->UiThread && !F->C.Lost) F->FlushIfWritten();
}

void TX11Backend::PollEvents() { F->Poll(); }

bool TX11Backend::WaitDescriptor(int* Fd) { return F->WaitDescriptor(Fd); }

void TX11Backend::DescriptorQuiet() { F->DescriptorQuiet(); }

void TX11Backend::MovePointer(TPoint At) {
    if (!F->C.Lost) F->MovePointer(At);
}

void TX11Backend::ConfinePointer(const TRect* Rect) {
    if (!F->C.Lost) F->ConfinePointer(Rect);
}

void TX11Backend::Beep() {
    if (F->C.Lost) return;
    XBell(F->C.Dpy, 0);
    XFlush(F->C.Dpy);
}

int TX11Backend::ShowMessageBox(const TMessageBoxRequest& Request) { return ShowMessageBoxForm(Request); }

bool TX11Backend::PutClipboardText(const String& Text) { return !F->C.Lost && F->Clipboard->Put(Text); }

bool TX11Backend::PutClipboardWideText(const WideString& Text) { return !F->C.Lost && F->Clipboard->Put(Text); }

bool TX11Backend::GetClipboardText(String* Text) { return !F->C.Lost && F->Clipboard->Get(Text); }

bool TX11Backend::GetClipboardWideText(WideString* Text) { return !F->C.Lost && F->Clipboard->Get(Text); }

bool TX11Backend::HoldsClipboard() const { return !F->C.Lost && F->Clipboard->Owns(); }

bool TX11Backend::TopLevelAt(TPoint Screen, HWND* Found) {
    // Down the stack of windows from the root: the topmost window at each level that
    // holds the point, until one of the program's (a window manager's frame lies between)
    // or a window with nothing below it.
    *Found = nullptr;
    if (F->C.Lost) return false;
    Window w = F->C.Root;
    for (int depth = 0; depth < 16; ++depth) {
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(F->C.Dpy, F->C.Root, w, Screen.X, Screen.Y, &x, &y, &child) || child == 0) break;
        if (HWND h = F->HandleOf(child)) {
            *Found = h;
            break;
        }
        w = child;
    }
    return true;
}

bool TX11Backend::ScreenSize(TSize* Size) {
    if (Size == nullptr) return false;
    *Size = {DisplayWidth(F->C.Dpy, F->C.Screen), DisplayHeight(F->C.Dpy, F->C.Screen)};
    return true;
}

bool TX11Backend::WorkArea(TRect* Area) {
    // The window manager publishes the area its panels leave free; without one the
    // whole screen is free.
    if (Area == nullptr || F->C.Lost) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(F->C.Dpy, F->C.Root, F->C.Intern("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL,
                                         &type, &format, &items, &after, &data) == Success;
    bool found = false;
    if (read && data != nullptr && type == XA_CARDINAL && format == 32 && items >= 4) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
        *Area = Bounds(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
        found = !IsRectEmpty(*Area);
    }
    if (data != nullptr) XFree(data);
    return found;
}

void TX11Backend::EmptyClipboardText() {
    if (!F->C.Lost) F->Clipboard->Clear();
}

unsigned long TX11Backend::NativeWindow(HWND Window) const {
    auto it = F->Windows.find(Window);
    return it == F->Windows.end() ? 0 : it->second.Id;
}

bool TX11Backend::UsesSharedMemory() const { return F->Presenter->SharedMemory(); }

void TX11Backend::Sync() {
    if (!F->C.Lost) XSync(F->C.Dpy, False);
}

bool TX11Backend::EventsPending() const { return !F->C.Lost && XEventsQueued(F->C.Dpy, QueuedAlready) > 0; }

bool TX11Backend::ConnectionLost() const { return F->C.Lost; }
