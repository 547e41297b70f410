/*
 * Converts Windows-1251 text to the character set of the environment's locale or to a named one.
 * UTF-8 and Windows-1251 targets are handled directly; the others go through UTF-8 and iconv, one
 * character at a time. The environment and the converter are consulted afresh at each call, so
 * nothing is kept between calls.
 */
#include "platform/rtl/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/CodePages.h"

namespace {

bool IsUtf8(const std::string& Charset) {
    return strcasecmp(Charset.c_str(), "UTF-8") == 0 || strcasecmp(Charset.c_str(), "utf8") == 0;
}

bool IsAscii(const std::string& Charset) {
    // The first name is what the C library reports as the character set of the C and POSIX
    // locales.
    return Charset == "ANSI_X3.4-1968" || strcasecmp(Charset.c_str(), "ASCII") == 0 ||
           strcasecmp(Charset.c_str(), "US-ASCII") == 0;
}

}  // namespace

std::string LocaleCharset() {
    const char* name = nullptr;
    // The first variable that is set and not empty decides, in the order POSIX gives them; a later
    // one is not tried even if this one names an unknown locale.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != 0) {
            name = v;
            break;
        }
    }
    std::string charset;
    if (name != nullptr) {
        // A separate locale object leaves the process's own locale, and with it number and date
        // formatting, unchanged.
        locale_t loc = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
        if (loc != static_cast<locale_t>(0)) {
            const char* codeset = nl_langinfo_l(CODESET, loc);
            // Copied into the string now, because the name belongs to the locale object and may go
            // with freelocale.
            if (codeset != nullptr) charset = codeset;
            freelocale(loc);
        }
    }
    return charset.empty() || IsAscii(charset) ? "UTF-8" : charset;
}

std::string AnsiToLocaleText(const String& s) { return AnsiToCharset(s, LocaleCharset()); }

std::string AnsiToCharset(const String& s, const std::string& Charset) {
    if (IsUtf8(Charset)) return AnsiToUtf8(s);
    // The text already is Windows-1251, so its bytes go out unchanged.
    if (strcasecmp(Charset.c_str(), "CP1251") == 0 || strcasecmp(Charset.c_str(), "WINDOWS-1251") == 0) return s;
    iconv_t cd = iconv_open(Charset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return AnsiToUtf8(s);
    // Character by character, so that one the set lacks becomes '?' and the rest goes on.
    std::string out;
    const std::string utf8 = AnsiToUtf8(s);
    size_t i = 0;
    while (i < utf8.size()) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of a UTF-8 character: 0xD0 starts two bytes, 0xE2 three.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        // Keeps the copy below inside the text if the last character is cut short.
        length = std::min(length, utf8.size() - i);
        char in[4];
        std::memcpy(in, utf8.data() + i, length);
        char converted[16];
        char* from = in;
        char* to = converted;
        size_t inLeft = length, outLeft = sizeof converted;
        if (iconv(cd, &from, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) {
            out += '?';
            // The failed call may have left the converter partway through a shift, which would
            // spoil the next character.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        } else {
            out.append(converted, static_cast<size_t>(to - converted));
        }
        i += length;
    }
    // Whatever a stateful set still owes to end in its initial state.
    char tail[16];
    char* to = tail;
    size_t outLeft = sizeof tail;
    if (iconv(cd, nullptr, nullptr, &to, &outLeft) != static_cast<size_t>(-1))
        out.append(tail, static_cast<size_t>(to - tail));
    iconv_close(cd);
    return out;
}
