#include "tests/support/DisplayWindows.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

// How often the server is asked again while a wait goes on: what it shows changes by
// other programs' requests, which this connection hears nothing of.
constexpr int LookAgainMs = 25;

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

int RunXdotool(const std::vector<std::string>& Args) {
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TDisplayWindows::TDisplayWindows() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        FWhy = "no X display (scripts/with-display.sh starts one)";
        return;
    }
    D = XOpenDisplay(name);
    if (D == nullptr) FWhy = std::string("cannot reach the X display ") + name;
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
        poll(nullptr, 0, LookAgainMs);
    }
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
        if (!focused) poll(nullptr, 0, LookAgainMs);
    }
    return RunXdotool({"key", Keys}) == 0;
}
