#include "tests/support/DisplayWindows.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include "tests/support/PrivateServer.h"

extern char** environ;

namespace {

// How often the server is asked again while a wait goes on: what it shows changes by
// other programs' requests, which this connection hears nothing of.
constexpr int LookAgainMs = 25;

// The pixel (x and y) AwaitIdle asks a program to draw again. The server reports the
// drawing of a stretch of requests together, so its report may cover more.
constexpr short RedrawMark = 1;

// For as long as it lives, an error about a window (one destroyed since it was listed,
// one not shown when it is given the focus) makes the request that met it answer
// nothing, where Xlib's own handler would end the test program.
class TErrorsPassedOver {
public:
    TErrorsPassedOver() : FOld(XSetErrorHandler(Ignore)) {}
    ~TErrorsPassedOver() { XSetErrorHandler(FOld); }
    TErrorsPassedOver(const TErrorsPassedOver&) = delete;
    TErrorsPassedOver& operator=(const TErrorsPassedOver&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    XErrorHandler FOld;
};

// The window's name as UTF-8: the EWMH name where it has one, else the older one as it is.
bool NameOf(Display* D, Window W, std::string& Name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool utf8 = XGetWindowProperty(D, W, XInternAtom(D, "_NET_WM_NAME", False), 0, 1024, False,
                                         XInternAtom(D, "UTF8_STRING", False), &type, &format, &items, &after,
                                         &data) == Success &&
                      data != nullptr && format == 8;
    if (utf8) Name.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr) XFree(data);
    if (utf8) return true;
    char* old = nullptr;
    if (XFetchName(D, W, &old) == 0 || old == nullptr) return false;
    Name = old;
    XFree(old);
    return true;
}

// The shown windows under W (to the depth of a window manager's frames) whose names match.
void Walk(Display* D, Window W, int Depth, const std::regex& Pattern, std::vector<unsigned long>& Found) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(D, W, &root, &parent, &children, &count) == 0) return;  // gone since it was listed
    const std::vector<Window> below(children, children + count);
    if (children != nullptr) XFree(children);
    for (Window c : below) {
        XWindowAttributes a;
        if (XGetWindowAttributes(D, c, &a) == 0 || a.map_state != IsViewable) continue;
        std::string name;
        if (NameOf(D, c, name) && std::regex_search(name, Pattern)) Found.push_back(c);
        if (Depth < 8) Walk(D, c, Depth + 1, Pattern, Found);
    }
}

bool Before(std::chrono::steady_clock::time_point Limit) { return std::chrono::steady_clock::now() < Limit; }

// Runs xdotool on the display Name, with the test's environment otherwise.
int RunXdotool(const std::string& Name, const std::vector<std::string>& Args) {
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string display = "DISPLAY=" + Name;
    std::vector<char*> envp{display.data()};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TDisplayWindows::TDisplayWindows() {
    const TPrivateServer& server = TPrivateServer::Get();
    if (!server.Why.empty()) {
        FWhy = server.Why;
        return;
    }
    Connect(server.Name);
}

TDisplayWindows::TDisplayWindows(const std::string& DisplayName) { Connect(DisplayName); }

void TDisplayWindows::Connect(const std::string& DisplayName) {
    FName = DisplayName;
    D = XOpenDisplay(FName.c_str());
    if (D == nullptr) FWhy = "cannot reach the X server " + FName;
}

TDisplayWindows::~TDisplayWindows() {
    if (D != nullptr) XCloseDisplay(D);
}

std::vector<unsigned long> TDisplayWindows::Shown(const std::string& Pattern) {
    std::vector<unsigned long> found;
    if (D == nullptr) return found;
    const TErrorsPassedOver passed;
    Walk(D, DefaultRootWindow(D), 0, std::regex(Pattern), found);
    return found;
}

unsigned long TDisplayWindows::Await(const std::string& Pattern, std::chrono::seconds Bound) {
    const auto limit = std::chrono::steady_clock::now() + Bound;
    for (;;) {
        const std::vector<unsigned long> found = Shown(Pattern);
        if (!found.empty()) return found.front();
        if (D == nullptr || !Before(limit)) return 0;
        AwaitServer();
    }
}

// Until the server sends an event (a window shown, while watching) or LookAgainMs passes;
// what came is taken.
void TDisplayWindows::AwaitServer() {
    if (XQLength(D) == 0) {
        pollfd p{ConnectionNumber(D), POLLIN, 0};
        poll(&p, 1, LookAgainMs);
    }
    if (FWatching) TakeEvents();
}

void TDisplayWindows::Watch() {
    if (D == nullptr) return;
    const TErrorsPassedOver passed;
    // The root's children as they are made and shown: without a window manager a window
    // is shown as the root's child; with one, inside a frame, where only the window itself
    // hears it (selected on as it is made).
    XSelectInput(D, DefaultRootWindow(D), SubstructureNotifyMask);
    int damageError = 0;
    if (!XDamageQueryExtension(D, &FDamageEvent, &damageError)) FDamageEvent = -1;
    XSync(D, False);
    FWatching = true;
}

// A window shown since Watch, with its name now: a window a wait hears of is named while
// it is there, since the wait wakes as the server tells of it.
void TDisplayWindows::Heard(unsigned long W) {
    std::string name;
    if (NameOf(D, W, name) || FShown.count(W) == 0) FShown[W] = name;
}

void TDisplayWindows::TakeEvents() {
    const TErrorsPassedOver passed;
    XSync(D, False);  // every event of what the server did so far is here
    // Those and no more: a program that shows windows without pause sends more while
    // they are taken.
    for (int left = XEventsQueued(D, QueuedAfterReading); left > 0; --left) {
        XEvent e;
        XNextEvent(D, &e);
        if (e.type == CreateNotify) {
            const Window made = e.xcreatewindow.window;
            XSelectInput(D, made, StructureNotifyMask);
            // Every rectangle drawn into it reported (one that takes no drawing refuses).
            if (FDamageEvent >= 0) XDamageCreate(D, made, XDamageReportRawRectangles);
            XWindowAttributes a;
            if (XGetWindowAttributes(D, made, &a) != 0 && a.map_state != IsUnmapped) Heard(made);  // shown before that
        } else if (e.type == MapNotify) {
            Heard(e.xmap.window);
        } else if (e.type == DestroyNotify) {
            FDrawn.erase(e.xdestroywindow.window);
            FRedrawn.erase(e.xdestroywindow.window);
        } else if (FDamageEvent >= 0 && e.type == FDamageEvent + XDamageNotify) {
            const XDamageNotifyEvent& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            FDrawn.insert(d.drawable);
            if (d.area.x <= RedrawMark && RedrawMark < d.area.x + d.area.width && d.area.y <= RedrawMark &&
                RedrawMark < d.area.y + d.area.height)
                FRedrawn.insert(d.drawable);
        }
    }
}

std::vector<std::string> TDisplayWindows::ShownSinceWatch(const std::string& Pattern) {
    std::vector<std::string> found;
    if (D == nullptr || !FWatching) return found;
    TakeEvents();
    const std::regex pattern(Pattern);
    const TErrorsPassedOver passed;
    for (auto& [window, name] : FShown) {
        NameOf(D, window, name);  // named since, when it is still there
        if (std::regex_search(name, pattern)) found.push_back(name);
    }
    return found;
}

bool TDisplayWindows::AwaitIdle(unsigned long Window, std::chrono::seconds Bound) {
    if (D == nullptr || !FWatching || FDamageEvent < 0) return false;
    const auto limit = std::chrono::steady_clock::now() + Bound;
    // Its first picture, which the program puts as the window is shown, before it
    // answers anything.
    for (TakeEvents(); FDrawn.count(Window) == 0; AwaitServer())
        if (!Before(limit)) return false;
    FRedrawn.erase(Window);
    {
        const TErrorsPassedOver passed;
        XEvent e{};
        e.xexpose.type = Expose;
        e.xexpose.window = Window;
        e.xexpose.x = RedrawMark;
        e.xexpose.y = RedrawMark;
        e.xexpose.width = 1;
        e.xexpose.height = 1;
        if (XSendEvent(D, Window, False, ExposureMask, &e) == 0) return false;
        XSync(D, False);
    }
    for (TakeEvents(); FRedrawn.count(Window) == 0; AwaitServer())
        if (!Before(limit)) return false;
    return true;
}

bool TDisplayWindows::PressKeys(unsigned long Window, const std::string& Keys, std::chrono::seconds Bound) {
    if (D == nullptr) return false;
    const auto limit = std::chrono::steady_clock::now() + Bound;
    for (bool focused = false; !focused;) {
        {
            const TErrorsPassedOver passed;
            XWindowAttributes a;
            if (XGetWindowAttributes(D, Window, &a) == 0) return false;  // gone
            if (a.map_state == IsViewable) {
                XSetInputFocus(D, Window, RevertToParent, CurrentTime);
                ::Window focus = 0;
                int revert = 0;
                XGetInputFocus(D, &focus, &revert);  // answered after the request before it
                focused = focus == Window;
            }
        }
        if (!focused && !Before(limit)) return false;
        if (!focused) AwaitServer();
    }
    return RunXdotool(FName, {"key", Keys}) == 0;
}

TWindowFlood::TWindowFlood(const std::string& DisplayName, const std::string& Name, int Count) : FName(Name) {
    D = XOpenDisplay(DisplayName.c_str());
    if (D == nullptr) {
        FWhy = "cannot reach the X display " + DisplayName;
        return;
    }
    FNameProperty = XInternAtom(D, "_NET_WM_NAME", False);
    FUtf8 = XInternAtom(D, "UTF8_STRING", False);
    Show();
    for (int i = 0; i < Count; ++i) XDestroyWindow(D, Show());
    XSync(D, False);  // every one shown, as far as any client of the display can tell
}

TWindowFlood::~TWindowFlood() {
    if (D != nullptr) XCloseDisplay(D);  // the first window goes with the connection
}

void TWindowFlood::ShowAhead(int Count) {
    if (D == nullptr) return;
    for (int i = 0; i < Count; ++i) Make();
    ShowAllAgain();
    XSync(D, False);
}

void TWindowFlood::KeepShowingAhead(const std::function<bool()>& Enough) {
    if (D == nullptr || FMarks.empty()) return;
    std::size_t ahead = FewShowingsAhead, taken = 0;
    while (!Enough()) {
        if (FMarks.size() < ahead) {
            ShowAllAgain();
            continue;
        }
        // Only a watch asks for a window's own structure events (this client asks for none).
        XWindowAttributes a;
        if (XGetWindowAttributes(D, FMarks.front(), &a) != 0 && (a.all_event_masks & StructureNotifyMask) != 0) {
            XDestroyWindow(D, FMarks.front());
            FMarks.pop_front();
            if (++taken >= FewShowingsAhead) ahead = std::min(2 * ahead, MostShowingsAhead);
        }
    }
}

// Every window of the screen hidden and shown again, in a request each, then a mark made:
// a watch takes the mark after every window the showing told it of.
void TWindowFlood::ShowAllAgain() {
    const Window root = DefaultRootWindow(D);
    XUnmapSubwindows(D, root);
    XMapSubwindows(D, root);
    FMarks.push_back(Make());
}

// A window named and out of sight, asked for without waiting for the server.
unsigned long TWindowFlood::Make() {
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    const Window w = XCreateWindow(D, DefaultRootWindow(D), -20, -20, 10, 10, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect, &unmanaged);
    XChangeProperty(D, w, FNameProperty, FUtf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(FName.data()), static_cast<int>(FName.size()));
    return w;
}

unsigned long TWindowFlood::Show() {
    const Window w = Make();
    XMapWindow(D, w);
    return w;
}
