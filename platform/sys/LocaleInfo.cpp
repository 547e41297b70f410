/*
 * Answers questions about the user's language and regional settings. The language comes from a
 * system-facts override, or else from the environment's locale name matched against a small table;
 * language and locale identifiers are built from it. A query for a locale item takes its text from
 * the format settings, turning date and time layouts into picture letters on the way, and copies
 * it to the caller's buffer. Nothing is cached here, so changed settings show in the next call.
 */
#include "platform/sys/LocaleInfo.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/SystemFacts.h"

namespace {

struct TLanguageName {
    const char* Code;  // "ru", "en_GB"
    LANGID Id;
};
// The languages a user of the program is likely to run it in; a language not listed
// counts as US English, the platform's own.
constexpr TLanguageName Languages[] = {
    {"ru", MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)},     {"uk", MAKELANGID(LANG_UKRAINIAN, SUBLANG_DEFAULT)},
    {"be", MAKELANGID(LANG_BELARUSIAN, SUBLANG_DEFAULT)},  {"kk", MAKELANGID(LANG_KAZAK, SUBLANG_DEFAULT)},
    {"en_GB", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK)}, {"en", MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)},
    {"de", MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)},      {"fr", MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT)},
    {"es", MAKELANGID(LANG_SPANISH, SUBLANG_DEFAULT)},     {"it", MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT)},
    {"pl", MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT)},      {"ja", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)},
    {"zh", MAKELANGID(LANG_CHINESE, SUBLANG_DEFAULT)},
};

// A variable set to an empty text counts as unset, and the search goes on to the next name.
// LanguageOfLocale copies the result at once, as it may point into the environment itself.
const char* EnvironmentLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return "C";
}

LANGID CurrentLanguage() {
    return SystemFactOverrides().LanguageId.value_or(LanguageOfLocale(""));
}

// Copies a quoted part of a layout ('text' or "text") at format[i] as the platform's
// pictures quote, in single quotes, and moves i past it; false when format[i] opens none.
bool CopyQuoted(const String& format, std::size_t& i, String& out) {
    const char quote = format[i];
    if (quote != '\'' && quote != '"') return false;
    std::size_t end = format.find(quote, i + 1);
    if (end == String::npos) end = format.size();
    out += '\'' + format.substr(i + 1, end - i - 1) + '\'';
    // This leaves i on the closing quote; the caller's ++i steps over it.
    i = end;
    return true;
}

// A date layout in the program's letters ("dd.mm.yyyy") in the platform's picture
// letters ("dd.MM.yyyy"), with "/" as the date separator.
String DatePicture(const String& format, char separator) {
    String out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Quoted text is handled first, so that an m or a slash inside it is copied and not
        // translated.
        if (CopyQuoted(format, i, out)) continue;
        if (c == 'm' || c == 'M') out += 'M';
        else if (c == '/') out += separator;
        else out += c;
    }
    return out;
}

// A time layout ("h:nn:ss", "hh:nn ampm") in picture letters ("H:mm:ss", "hh:mm tt").
String TimePicture(const String& format, char separator) {
    const String lower = LowerCase(format);
    // The kind of clock must be known before the loop, because the marker can stand after the hour
    // letter: h:nn ampm gives h:mm tt, while h:nn gives H:mm.
    const bool twelve = lower.find("am/pm") != String::npos || lower.find("ampm") != String::npos ||
                        lower.find("a/p") != String::npos;
    String out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (CopyQuoted(format, i, out)) continue;
        // Markers are tried before single letters, or the m in them would be taken for minutes.
        // Each branch skips one less than the marker's length, since the loop's ++i adds the last
        // step.
        if (lower.compare(i, 5, "am/pm") == 0) { out += "tt"; i += 4; }
        else if (lower.compare(i, 4, "ampm") == 0) { out += "tt"; i += 3; }
        else if (lower.compare(i, 3, "a/p") == 0) { out += "t"; i += 2; }
        else if (l == 'h') out += twelve ? 'h' : 'H';
        else if (l == 'n' || l == 'm') out += 'm';
        else if (l == 's') out += 's';
        else if (c == ':') out += separator;
        else out += c;
    }
    return out;
}

// US English is 0x0409 and British 0x0809, so Britain counts as metric. A language missing from
// the table falls back to US English and so gets imperial units too.
bool UsesImperialUnits(LANGID language) { return language == MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT); }

// The item's text; false for an item this layer does not know.
bool Item(LCTYPE type, String& value) {
    const TFormatSettings f = GetFormatSettings();
    const LANGID language = CurrentLanguage();
    const bool us = UsesImperialUnits(language);
    switch (type) {
    case LOCALE_ILANGUAGE: value = Format("%.4x", static_cast<int>(language)); return true;
    case LOCALE_IDEFAULTANSICODEPAGE: value = "1251"; return true;
    case LOCALE_SLIST: value = String(1, f.ListSeparator); return true;
    case LOCALE_IMEASURE: value = us ? "1" : "0"; return true;
    case LOCALE_SDECIMAL: case LOCALE_SMONDECIMALSEP: value = String(1, f.DecimalSeparator); return true;
    case LOCALE_STHOUSAND: case LOCALE_SMONTHOUSANDSEP: value = String(1, f.ThousandSeparator); return true;
    case LOCALE_SGROUPING: case LOCALE_SMONGROUPING: value = "3;0"; return true;
    case LOCALE_IDIGITS: value = "2"; return true;
    case LOCALE_ILZERO: value = "1"; return true;
    case LOCALE_INEGNUMBER: value = "1"; return true;
    case LOCALE_SCURRENCY: value = f.CurrencyString; return true;
    case LOCALE_ICURRDIGITS: value = IntToStr(f.CurrencyDecimals); return true;
    case LOCALE_ICURRENCY: value = IntToStr(f.CurrencyFormat); return true;
    case LOCALE_INEGCURR: value = IntToStr(f.NegCurrFormat); return true;
    case LOCALE_SDATE: value = String(1, f.DateSeparator); return true;
    case LOCALE_STIME: value = String(1, f.TimeSeparator); return true;
    case LOCALE_SSHORTDATE: value = DatePicture(f.ShortDateFormat, f.DateSeparator); return true;
    case LOCALE_SLONGDATE: value = DatePicture(f.LongDateFormat, f.DateSeparator); return true;
    case LOCALE_STIMEFORMAT: value = TimePicture(f.LongTimeFormat, f.TimeSeparator); return true;
    // The picture has H for a 24-hour layout and h for a 12-hour one: h:nn:ss becomes H:mm:ss and
    // answers 1, h:nn ampm becomes h:mm tt and answers 0.
    case LOCALE_ITIME: value = TimePicture(f.LongTimeFormat, ':').find('H') != String::npos ? "1" : "0"; return true;
    case LOCALE_S1159: value = f.TimeAMString; return true;
    case LOCALE_S2359: value = f.TimePMString; return true;
    case LOCALE_ICALENDARTYPE: value = "1"; return true;
    case LOCALE_IFIRSTDAYOFWEEK: value = us ? "6" : "0"; return true;  // 0 Monday ... 6 Sunday
    case LOCALE_IFIRSTWEEKOFYEAR: value = "0"; return true;
    // An empty text is still a known item: GetLocaleInfo answers 1 for the zero alone, which
    // differs from the 0 of a failure.
    case LOCALE_SPOSITIVESIGN: value = ""; return true;
    case LOCALE_SNEGATIVESIGN: value = "-"; return true;
    default: return false;
    }
}

} // namespace

LANGID LanguageOfLocale(const char* LocaleName) {
    const char* name = LocaleName != nullptr && *LocaleName != '\0' ? LocaleName : EnvironmentLocaleName();
    const std::string s = name;
    // Tested before the table, since these names match no row and would end as US English.
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
    // The first match wins, so en_GB has to stand before en in the table: en_GB.UTF-8 fits both
    // rows.
    for (const TLanguageName& l : Languages) {
        const std::size_t n = std::strlen(l.Code);
        // The code must end at the name's end or at a separator: ru matches ru_RU.UTF-8, but en
        // does not match english. A name shorter than the code fails the comparison, so s[n] is
        // not read.
        if (s.compare(0, n, l.Code) == 0 && (s.size() == n || s[n] == '_' || s[n] == '.' || s[n] == '@'))
            return l.Id;
    }
    return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
}

LANGID GetSystemDefaultLangID() { return CurrentLanguage(); }
LANGID GetUserDefaultLangID() { return CurrentLanguage(); }
LCID GetSystemDefaultLCID() { return MAKELCID(CurrentLanguage(), 0); }
LCID GetUserDefaultLCID() { return MAKELCID(CurrentLanguage(), 0); }
LCID GetThreadLocale() { return MAKELCID(CurrentLanguage(), 0); }

int GetLocaleInfo(LCID, LCTYPE LCType, char* Data, int Size) {
    String value;
    if (!Item(LCType & ~LOCALE_NOUSEROVERRIDE, value)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const int needed = static_cast<int>(value.size()) + 1;
    // Tested before Data, so a caller may ask for the size with a null buffer.
    if (Size == 0) return needed;
    // A negative Size fails here as well, and no shortened text is written.
    if (Data == nullptr || Size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(Data, value.c_str(), static_cast<std::size_t>(needed));
    return needed;
}
