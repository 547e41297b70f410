#pragma once
// The number, currency and date formats every conversion reads at each call. They start
// from the process locale (StartRuntime); a C or POSIX locale gets the Russian profile.
// Tests set the profile they need and restore the previous one with TSavedFormatSettings.
#include "platform/rtl/Types.h"

// Twelve month or seven day names, indexed from 1 as the program indexes them.
template <int N>
class TNameTable {
public:
    String& operator[](int i) { return FNames[i - 1]; }
    const String& operator[](int i) const { return FNames[i - 1]; }
    static constexpr int Count() { return N; }

private:
    String FNames[N];
};
using TMonthNames = TNameTable<12>;
using TDayNames = TNameTable<7>;  // 1 is Sunday

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    String ShortDateFormat, LongDateFormat;
    String ShortTimeFormat, LongTimeFormat;
    String TimeAMString, TimePMString;
    TMonthNames ShortMonthNames, LongMonthNames;
    TDayNames ShortDayNames, LongDayNames;
    String CurrencyString;
    Byte CurrencyFormat = 0;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    Byte NegCurrFormat = 0;       // the platform's sixteen negative layouts
    Byte CurrencyDecimals = 2;
    Word TwoDigitYearCenturyWindow = 50;
};

// The settings in force, under the names the program's code uses.
extern char DecimalSeparator;
extern char ThousandSeparator;
extern char DateSeparator;
extern char TimeSeparator;
extern char ListSeparator;
extern String ShortDateFormat;
extern String LongDateFormat;
extern String ShortTimeFormat;
extern String LongTimeFormat;
extern String TimeAMString;
extern String TimePMString;
extern TMonthNames ShortMonthNames;
extern TMonthNames LongMonthNames;
extern TDayNames ShortDayNames;
extern TDayNames LongDayNames;
extern String CurrencyString;
extern Byte CurrencyFormat;
extern Byte NegCurrFormat;
extern Byte CurrencyDecimals;
extern Word TwoDigitYearCenturyWindow;

TFormatSettings GetFormatSettings();
void SetFormatSettings(const TFormatSettings& Settings);

// The profile a C or POSIX locale gets: decimal ",", thousands the no-break space,
// dates "dd.mm.yyyy", times "h:nn:ss", Russian names.
TFormatSettings RussianFormatSettings();
// The settings of the named locale ("" is the process's from the environment); the
// Russian profile for C, POSIX or a locale this system does not have.
TFormatSettings LocaleFormatSettings(const char* LocaleName = "");

// A date or time layout of the system's locale ("%d.%m.%Y", "%H:%M:%S") in the
// program's letters ("dd.mm.yyyy", "hh:nn:ss").
String LocalePatternToFormat(const std::string& Pattern);

// Restores the settings in force at its creation when it goes out of scope.
class TSavedFormatSettings {
public:
    TSavedFormatSettings() : FSaved(GetFormatSettings()) {}
    ~TSavedFormatSettings() { SetFormatSettings(FSaved); }
    TSavedFormatSettings(const TSavedFormatSettings&) = delete;
    TSavedFormatSettings& operator=(const TSavedFormatSettings&) = delete;

private:
    TFormatSettings FSaved;
};
