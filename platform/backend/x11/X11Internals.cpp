#include "platform/backend/x11/X11Internals.h"

#include <atomic>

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

void InternKnownAtoms(Display* Dpy) {
    static const char* const kNames[] = {
        // the windows and the window manager's hints
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "UTF8_STRING", "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_PID",
        "_NET_SUPPORTING_WM_CHECK", "_MOTIF_WM_HINTS", "_NET_WORKAREA",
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

}  // namespace x11
