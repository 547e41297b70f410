#include "platform/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "platform/rtl/CodePages.h"

// Until start-up reads the locale, the character settings already hold the Russian
// profile; the texts are filled by StartRuntime.
char DecimalSeparator = ',';
char ThousandSeparator = '\xA0';
char DateSeparator = '.';
char TimeSeparator = ':';
char ListSeparator = ';';
String ShortDateFormat;
String LongDateFormat;
String ShortTimeFormat;
String LongTimeFormat;
String TimeAMString;
String TimePMString;
TMonthNames ShortMonthNames;
TMonthNames LongMonthNames;
TDayNames ShortDayNames;
TDayNames LongDayNames;
String CurrencyString;
Byte CurrencyFormat = 1;
Byte NegCurrFormat = 5;
Byte CurrencyDecimals = 2;
Word TwoDigitYearCenturyWindow = 50;

TFormatSettings GetFormatSettings() {
    TFormatSettings s;
    s.DecimalSeparator = DecimalSeparator;
    s.ThousandSeparator = ThousandSeparator;
    s.DateSeparator = DateSeparator;
    s.TimeSeparator = TimeSeparator;
    s.ListSeparator = ListSeparator;
    s.ShortDateFormat = ShortDateFormat;
    s.LongDateFormat = LongDateFormat;
    s.ShortTimeFormat = ShortTimeFormat;
    s.LongTimeFormat = LongTimeFormat;
    s.TimeAMString = TimeAMString;
    s.TimePMString = TimePMString;
    s.ShortMonthNames = ShortMonthNames;
    s.LongMonthNames = LongMonthNames;
    s.ShortDayNames = ShortDayNames;
    s.LongDayNames = LongDayNames;
    s.CurrencyString = CurrencyString;
    s.CurrencyFormat = CurrencyFormat;
    s.NegCurrFormat = NegCurrFormat;
    s.CurrencyDecimals = CurrencyDecimals;
    s.TwoDigitYearCenturyWindow = TwoDigitYearCenturyWindow;
    return s;
}

void SetFormatSettings(const TFormatSettings& s) {
    DecimalSeparator = s.DecimalSeparator;
    ThousandSeparator = s.ThousandSeparator;
    DateSeparator = s.DateSeparator;
    TimeSeparator = s.TimeSeparator;
    ListSeparator = s.ListSeparator;
    ShortDateFormat = s.ShortDateFormat;
    LongDateFormat = s.LongDateFormat;
    ShortTimeFormat = s.ShortTimeFormat;
    LongTimeFormat = s.LongTimeFormat;
    TimeAMString = s.TimeAMString;
    TimePMString = s.TimePMString;
    ShortMonthNames = s.ShortMonthNames;
    LongMonthNames = s.LongMonthNames;
    ShortDayNames = s.ShortDayNames;
    LongDayNames = s.LongDayNames;
    CurrencyString = s.CurrencyString;
    CurrencyFormat = s.CurrencyFormat;
    NegCurrFormat = s.NegCurrFormat;
    CurrencyDecimals = s.CurrencyDecimals;
    TwoDigitYearCenturyWindow = s.TwoDigitYearCenturyWindow;
}

TFormatSettings RussianFormatSettings() {
    static const char* const kLongMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                                "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    static const char* const kShortMonths[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                                 "июл", "авг", "сен", "окт", "ноя", "дек"};
    static const char* const kLongDays[7] = {"воскресенье", "понедельник", "вторник", "среда",
                                             "четверг",     "пятница",     "суббота"};
    static const char* const kShortDays[7] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};

    TFormatSettings s;
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '\xA0';
    s.DateSeparator = '.';
    s.TimeSeparator = ':';
    s.ListSeparator = ';';
    s.ShortDateFormat = "dd.mm.yyyy";
    s.LongDateFormat = "d MMMM yyyy 'г.'";
    s.ShortTimeFormat = "h:nn";
    s.LongTimeFormat = "h:nn:ss";
    for (int m = 1; m <= 12; ++m) {
        s.LongMonthNames[m] = kLongMonths[m - 1];
        s.ShortMonthNames[m] = kShortMonths[m - 1];
    }
    for (int d = 1; d <= 7; ++d) {
        s.LongDayNames[d] = kLongDays[d - 1];
        s.ShortDayNames[d] = kShortDays[d - 1];
    }
    s.CurrencyString = "р.";
    s.CurrencyFormat = 1;
    s.NegCurrFormat = 5;
    s.CurrencyDecimals = 2;
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

String LocalePatternToFormat(const std::string& Pattern) {
    String out;
    for (size_t i = 0; i < Pattern.size(); ++i) {
        char c = Pattern[i];
        if (c != '%' || i + 1 >= Pattern.size()) {
            out += c;
            continue;
        }
        char k = Pattern[++i];
        if (k == 'E' || k == 'O' || k == '-' || k == '_' || k == '0') {  // modifiers and padding flags
            if (i + 1 >= Pattern.size()) break;
            k = Pattern[++i];
        }
        switch (k) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "mm"; break;
        case 'b': case 'h': out += "mmm"; break;
        case 'B': out += "mmmm"; break;
        case 'a': out += "ddd"; break;
        case 'A': out += "dddd"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'D': out += "mm/dd/yy"; break;
        case 'F': out += "yyyy-mm-dd"; break;
        case 'H': case 'I': out += "hh"; break;
        case 'k': case 'l': out += "h"; break;
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': case 'P': out += "AMPM"; break;
        case 'T': out += "hh:nn:ss"; break;
        case 'R': out += "hh:nn"; break;
        case 'r': out += "hh:nn:ss AMPM"; break;
        case '%': out += '%'; break;
        default: break;  // a field the program's layouts have no letter for
        }
    }
    return out;
}

namespace {
// The first character of a layout that is neither a field letter nor a quote.
char FirstSeparator(const String& format, char fallback) {
    for (char c : format) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '\'' && c != '"' && c != ' ') return c == '/' ? fallback : c;
    }
    return fallback;
}

// The long time layout without its seconds: "hh:nn:ss AMPM" -> "hh:nn AMPM".
String WithoutSeconds(const String& format) {
    size_t s = format.find("ss");
    if (s == String::npos) return format;
    size_t from = s;
    while (from > 0 && format[from - 1] != 'n' && format[from - 1] != 'N') --from;
    return format.substr(0, from) + format.substr(s + 2);
}

// A text of the locale in Windows-1251.
String LocaleText(const char* text, bool utf8) {
    if (text == nullptr) return String();
    if (utf8) return Utf8ToAnsi(text);
    String out;
    for (const char* p = text; *p != 0; ++p) out += (static_cast<unsigned char>(*p) < 0x80) ? *p : '?';
    return out;
}

// A separator character of the locale; space-like characters Windows-1251 lacks (the
// narrow no-break space) become the no-break space.
char LocaleSeparator(const char* text, bool utf8, char fallback) {
    if (text == nullptr || *text == 0) return fallback;
    String s = LocaleText(text, utf8);
    if (s.size() == 1 && s[0] != '?') return s[0];
    return '\xA0';
}

bool IsPlainLocale(const char* name) {
    return name == nullptr || *name == 0 || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0;
}

// The locale name the environment selects for one category, as setlocale would.
const char* EnvironmentLocale(const char* category) {
    for (const char* var : {"LC_ALL", category, "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != 0) return v;
    }
    return nullptr;
}
// A locale for the categories in Mask (with its character set), or none for C, POSIX
// or a locale this system does not have. Freed when it goes out of scope.
class TCategoryLocale {
public:
    TCategoryLocale(const char* Name, int Mask) {
        if (!IsPlainLocale(Name)) FLocale = newlocale(Mask | LC_CTYPE_MASK, Name, static_cast<locale_t>(0));
        if (FLocale != static_cast<locale_t>(0)) {
            const char* codeset = nl_langinfo_l(CODESET, FLocale);
            FUtf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
        }
    }
    ~TCategoryLocale() {
        if (FLocale != static_cast<locale_t>(0)) freelocale(FLocale);
    }
    TCategoryLocale(const TCategoryLocale&) = delete;
    TCategoryLocale& operator=(const TCategoryLocale&) = delete;

    explicit operator bool() const { return FLocale != static_cast<locale_t>(0); }
    const char* Info(nl_item Item) const { return nl_langinfo_l(Item, FLocale); }
    String Text(nl_item Item) const { return LocaleText(Info(Item), FUtf8); }
    char Separator(nl_item Item, char Fallback) const { return LocaleSeparator(Info(Item), FUtf8, Fallback); }

private:
    locale_t FLocale = static_cast<locale_t>(0);
    bool FUtf8 = false;
};

// Decimal, thousands and list separators of LC_NUMERIC.
void ReadNumeric(TFormatSettings& s, const char* name) {
    TCategoryLocale loc(name, LC_NUMERIC_MASK);
    if (!loc) return;
    s.DecimalSeparator = loc.Separator(RADIXCHAR, '.');
    s.ThousandSeparator = loc.Separator(THOUSEP, s.DecimalSeparator == ',' ? '\xA0' : ',');
    s.ListSeparator = s.DecimalSeparator == ',' ? ';' : ',';
}

// Date and time layouts, their separators and the names of LC_TIME.
void ReadTime(TFormatSettings& s, const char* name) {
    TCategoryLocale loc(name, LC_TIME_MASK);
    if (!loc) return;
    s.ShortDateFormat = LocalePatternToFormat(loc.Info(D_FMT));
    s.LongTimeFormat = LocalePatternToFormat(loc.Info(T_FMT));
    if (s.ShortDateFormat.empty()) s.ShortDateFormat = "dd.mm.yyyy";
    if (s.LongTimeFormat.empty()) s.LongTimeFormat = "hh:nn:ss";
    s.ShortTimeFormat = WithoutSeconds(s.LongTimeFormat);
    s.DateSeparator = FirstSeparator(s.ShortDateFormat, '/');
    s.TimeSeparator = FirstSeparator(s.LongTimeFormat, ':');

    // The long date keeps the short date's field order with the month written out.
    switch (s.ShortDateFormat[0]) {
    case 'm': case 'M': s.LongDateFormat = "mmmm d, yyyy"; break;
    case 'y': case 'Y': s.LongDateFormat = "yyyy mmmm d"; break;
    default: s.LongDateFormat = "d mmmm yyyy"; break;
    }

    s.TimeAMString = loc.Text(AM_STR);
    s.TimePMString = loc.Text(PM_STR);
    for (int m = 1; m <= 12; ++m) {
#ifdef ALTMON_1
        // The nominative month names, where the locale has a genitive MON_ form.
        s.LongMonthNames[m] = loc.Text(static_cast<nl_item>(ALTMON_1 + m - 1));
#else
        s.LongMonthNames[m] = loc.Text(static_cast<nl_item>(MON_1 + m - 1));
#endif
        s.ShortMonthNames[m] = loc.Text(static_cast<nl_item>(ABMON_1 + m - 1));
    }
    for (int d = 1; d <= 7; ++d) {
        s.LongDayNames[d] = loc.Text(static_cast<nl_item>(DAY_1 + d - 1));
        s.ShortDayNames[d] = loc.Text(static_cast<nl_item>(ABDAY_1 + d - 1));
    }
}

// The currency of LC_MONETARY.
void ReadMonetary(TFormatSettings& s, const char* name) {
    TCategoryLocale loc(name, LC_MONETARY_MASK);
    if (!loc) return;
    s.CurrencyString = loc.Text(CRNCYSTR);
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 1;
    s.CurrencyDecimals = 2;
    // CRNCYSTR is prefixed '-' (before), '+' (after) or '.' (in place of the radix).
    if (!s.CurrencyString.empty()) {
        char where = s.CurrencyString[0];
        s.CurrencyString.erase(0, 1);
        if (where == '+') {
            s.CurrencyFormat = 3;
            s.NegCurrFormat = 8;
        }
    }
}
}  // namespace

TFormatSettings LocaleFormatSettings(const char* LocaleName) {
    // Each category comes from its own locale, as the environment chooses them; what
    // comes from C, POSIX or a missing locale keeps the Russian profile.
    const bool named = LocaleName != nullptr && *LocaleName != 0;
    auto category = [&](const char* var) { return named ? LocaleName : EnvironmentLocale(var); };
    TFormatSettings s = RussianFormatSettings();
    ReadNumeric(s, category("LC_NUMERIC"));
    ReadTime(s, category("LC_TIME"));
    ReadMonetary(s, category("LC_MONETARY"));
    return s;
}
