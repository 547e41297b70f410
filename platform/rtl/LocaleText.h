#pragma once
// The program's Windows-1251 text as the user's terminal shows it: in the character set
// of the locale the environment selects (LC_ALL, LC_CTYPE, LANG), for what the program
// writes to its standard streams.
#include <string>

#include "platform/rtl/Types.h"

// The character set of the environment's locale ("UTF-8", "KOI8-R"...); UTF-8 for the C
// and POSIX locales and for a locale this system does not have, since ASCII would lose
// every Cyrillic letter and a terminal of today reads UTF-8.
std::string LocaleCharset();
// The text in that character set; characters it lacks become '?'.
std::string AnsiToLocaleText(const String& s);
// The text in the named character set (as iconv names it); characters it lacks become
// '?', and a character set iconv does not know gives UTF-8.
std::string AnsiToCharset(const String& s, const std::string& Charset);
