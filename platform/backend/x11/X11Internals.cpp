#include "platform/backend/x11/X11Internals.h"

#include <atomic>
#include <mutex>
#include <set>

#include "platform/rtl/CodePages.h"

namespace x11 {

namespace {
std::atomic<int> gErrors{0};

int CountError(Display*, XErrorEvent*) {
    ++gErrors;
    return 0;
}
}  // namespace

void InstallErrorHandler() { XSetErrorHandler(&CountError); }

namespace {
std::mutex gWatchedLock;
std::set<Display*> gWatched;
XIOErrorHandler gUnwatchedHandler = nullptr;

// Xlib calls this first, then the connection's exit handler. For a watched connection it
// returns (the exit handler marks the connection lost); any other connection meets the
// handler that was there before, Xlib's own by default, which ends the program.
int ConnectionBroken(Display* D) {
    {
        std::lock_guard<std::mutex> g(gWatchedLock);
        if (gWatched.count(D) != 0) return 0;
    }
    return gUnwatchedHandler != nullptr ? gUnwatchedHandler(D) : 0;
}

void MarkLost(Display*, void* Connection) { static_cast<TConnection*>(Connection)->Lost = true; }
}  // namespace

void WatchConnection(TConnection& C) {
    {
        std::lock_guard<std::mutex> g(gWatchedLock);
        if (gUnwatchedHandler == nullptr) gUnwatchedHandler = XSetIOErrorHandler(&ConnectionBroken);
        gWatched.insert(C.Dpy);
    }
    XSetIOErrorExitHandler(C.Dpy, &MarkLost, &C);
}

void UnwatchConnection(Display* Closed) {
    std::lock_guard<std::mutex> g(gWatchedLock);
    gWatched.erase(Closed);
}

void InternKnownAtoms(Display* Dpy) {
    static const char* const kNames[] = {
        // the windows and the window manager's hints
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "UTF8_STRING", "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_MAXIMIZED_VERT",
        "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_PID",
        "_NET_SUPPORTING_WM_CHECK", "_MOTIF_WM_HINTS", "_NET_WORKAREA", "COMPOUND_TEXT",
        // the clipboard
        "CLIPBOARD", "TARGETS", "TEXT", "text/plain;charset=utf-8", "INCR", "KVR_CLIPBOARD",
        // the keyboard's lock indicators
        "Caps Lock", "Num Lock", "Scroll Lock"};
    constexpr int count = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    Atom atoms[count];
    XInternAtoms(Dpy, const_cast<char**>(kNames), count, False, atoms);
}
int ErrorsSeen() { return gErrors.load(); }

namespace {
template <class S>
S WithoutCrLf(const S& Text) {
    S lf;
    lf.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i)
        if (!(Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')) lf += Text[i];
    return lf;
}
}  // namespace

std::string ToXText(const String& Text) { return AnsiToUtf8(WithoutCrLf(Text)); }

std::string ToXText(const WideString& Text) { return WideToUtf8(WithoutCrLf(Text)); }

std::string WithCrLf(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
        out += s[i];
    }
    return out;
}

std::string Latin1ToUtf8(const std::string& Latin1) {
    std::string utf8;
    for (unsigned char c : Latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

String FromUtf8Text(const std::string& Utf8) { return Utf8ToAnsi(WithCrLf(Utf8)); }

String FromLatin1Text(const std::string& Latin1) { return FromUtf8Text(Latin1ToUtf8(Latin1)); }

namespace {
// The ISO 8859-5 byte of a character outside Latin-1, 0 when it has none.
unsigned char CyrillicByte(char16_t c) {
    if (c >= 0x0401 && c <= 0x045F && c != 0x040D && c != 0x0450 && c != 0x045D)
        return static_cast<unsigned char>(c - 0x0360);
    return c == 0x2116 ? 0xF0 : 0;
}
}  // namespace

bool LegacyWindowName(const WideString& Name, std::string& Bytes, bool& Compound) {
    // The right half of the byte range holds Latin-1 until a designation switches it:
    // ESC 2/13 4/1 back to Latin-1, ESC 2/13 4/12 to Cyrillic. Printable ASCII stays put.
    enum class Half { Latin1, Cyrillic } right = Half::Latin1;
    Bytes.clear();
    Bytes.reserve(Name.size());
    Compound = false;
    for (char16_t c : Name) {
        if (c < 0x20 ? c != '\t' && c != '\n' : c >= 0x7F && c < 0xA0) return false;
        if (c < 0x80) {
            Bytes += static_cast<char>(c);
        } else if (c <= 0xFF) {
            if (right != Half::Latin1) Bytes += "\x1B-A";
            right = Half::Latin1;
            Bytes += static_cast<char>(c);
        } else if (const unsigned char b = CyrillicByte(c)) {
            if (right != Half::Cyrillic) Bytes += "\x1B-L";
            right = Half::Cyrillic;
            Compound = true;
            Bytes += static_cast<char>(b);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace x11
