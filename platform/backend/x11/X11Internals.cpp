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
int ErrorsSeen() { return gErrors.load(); }

std::string ToXText(const String& Text) {
    String lf;
    lf.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i)
        if (!(Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')) lf += Text[i];
    return AnsiToUtf8(lf);
}

namespace {
String WithCrLf(const String& s) {
    String out;
    out.reserve(s.size() + s.size() / 16);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
        out += s[i];
    }
    return out;
}
}  // namespace

String FromUtf8Text(const std::string& Utf8) { return WithCrLf(Utf8ToAnsi(Utf8)); }

String FromLatin1Text(const std::string& Latin1) {
    std::string utf8;
    for (unsigned char c : Latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return FromUtf8Text(utf8);
}

}  // namespace x11
