#pragma once
// The language and the regional settings the program is told about. The language is the
// locale's of the environment (LC_ALL, LC_MESSAGES, LANG); a C or POSIX locale counts as
// Russian, as the format settings do. The locale items come from the format settings in
// force (platform/rtl/FormatSettings.h), so a test that sets those sets them too; every
// locale identifier answers them.
#include "platform/rtl/Collation.h"
#include "platform/rtl/Types.h"

using LANGID = Word;
using LCTYPE = DWORD;

constexpr LANGID MAKELANGID(Word Primary, Word Sub) { return static_cast<LANGID>((Sub << 10) | Primary); }
constexpr Word PRIMARYLANGID(LANGID Id) { return Id & 0x3FF; }
constexpr Word SUBLANGID(LANGID Id) { return Id >> 10; }
constexpr LCID MAKELCID(LANGID Id, Word Sort) { return (static_cast<DWORD>(Sort) << 16) | Id; }
constexpr LANGID LANGIDFROMLCID(LCID Locale) { return static_cast<LANGID>(Locale & 0xFFFF); }

enum : Word {
    LANG_NEUTRAL = 0x00, LANG_GERMAN = 0x07, LANG_ENGLISH = 0x09, LANG_SPANISH = 0x0A, LANG_FRENCH = 0x0C,
    LANG_ITALIAN = 0x10, LANG_JAPANESE = 0x11, LANG_POLISH = 0x15, LANG_RUSSIAN = 0x19, LANG_UKRAINIAN = 0x22,
    LANG_BELARUSIAN = 0x23, LANG_KAZAK = 0x3F, LANG_CHINESE = 0x04,
    SUBLANG_NEUTRAL = 0x00, SUBLANG_DEFAULT = 0x01, SUBLANG_SYS_DEFAULT = 0x02, SUBLANG_ENGLISH_UK = 0x02,
};

LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();
LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();
LCID GetThreadLocale();
// The language of a locale name such as "ru_RU.UTF-8" ("" for the environment's).
LANGID LanguageOfLocale(const char* LocaleName);

enum : LCTYPE {
    LOCALE_NOUSEROVERRIDE = 0x80000000,
    LOCALE_ILANGUAGE = 0x01, LOCALE_SLANGUAGE = 0x02, LOCALE_SABBREVLANGNAME = 0x03, LOCALE_ICOUNTRY = 0x05,
    LOCALE_IDEFAULTANSICODEPAGE = 0x1004,
    LOCALE_SLIST = 0x0C, LOCALE_IMEASURE = 0x0D, LOCALE_SDECIMAL = 0x0E, LOCALE_STHOUSAND = 0x0F,
    LOCALE_SGROUPING = 0x10, LOCALE_IDIGITS = 0x11, LOCALE_ILZERO = 0x12, LOCALE_INEGNUMBER = 0x1010,
    LOCALE_SCURRENCY = 0x14, LOCALE_SMONDECIMALSEP = 0x16, LOCALE_SMONTHOUSANDSEP = 0x17,
    LOCALE_SMONGROUPING = 0x18, LOCALE_ICURRDIGITS = 0x19, LOCALE_ICURRENCY = 0x1B, LOCALE_INEGCURR = 0x1C,
    LOCALE_SDATE = 0x1D, LOCALE_STIME = 0x1E, LOCALE_SSHORTDATE = 0x1F, LOCALE_SLONGDATE = 0x20,
    LOCALE_STIMEFORMAT = 0x1003, LOCALE_ITIME = 0x23, LOCALE_S1159 = 0x28, LOCALE_S2359 = 0x29,
    LOCALE_ICALENDARTYPE = 0x1009, LOCALE_IFIRSTDAYOFWEEK = 0x100C, LOCALE_IFIRSTWEEKOFYEAR = 0x100D,
    LOCALE_SPOSITIVESIGN = 0x50, LOCALE_SNEGATIVESIGN = 0x51,
};

// The item's text with its zero in Data and its length with the zero; with Size 0, only
// the size it needs. 0 with ERROR_INSUFFICIENT_BUFFER when it does not fit, with
// ERROR_INVALID_FLAGS for an item this layer does not know.
int GetLocaleInfo(LCID Locale, LCTYPE LCType, char* Data, int Size);

inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
