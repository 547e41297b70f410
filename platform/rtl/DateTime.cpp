/*
 * Converts between calendar fields, text and date-time values, which are doubles counting days
 * from 1899-12-30 with the time of day as the fraction. Formatting and decoding share one path:
 * MomentOf splits a value into a TMoment, and either Write renders a layout over it or the decode
 * functions copy fields out, so they agree on rounding to the millisecond. Reading goes the other
 * way: a TScanner walks the text, ScanDate and ScanTime collect and check fields, the TryEncode
 * functions build the value, and the callers reject leftover text. Layouts, separators, names and
 * the century window are settings read at call time, so changing one changes how the next text is
 * written or read. Below zero the fraction still counts forward from midnight, so code that joins
 * a date and a time must look at the sign.
 */
#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace {
constexpr Int64 kMsPerDay = 86400000;
// Row 1 is for leap years. Column 0 is a filler so that months 1 to 12 index the table directly.
constexpr Word kMonthDays[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole days and milliseconds of the day. Times are rounded to the millisecond first, so
// 23:59:59.9996 is the next midnight; a negative value's time is its fraction's size.
// A value whose milliseconds have no 64-bit count (infinite, not a number, or beyond
// about 290 million years) raises EInvalidOp, as the platform's float conversions do.
void SplitDateTime(TDateTime v, Int64& days, Int64& ms) {
    // Kept just under 2^63 (about 9.22e18) milliseconds, so the llround calls below cannot leave
    // the range of Int64.
    constexpr double limit = 9.2e18 / MSecsPerDay;
    // Written as a negated "less than" because comparisons with a NaN are false: the NaN then
    // takes the throwing branch, which "fabs(v) >= limit" would miss.
    if (!(std::fabs(v) < limit)) throw EInvalidOp("Invalid floating point operation");
    if (v >= 0) {
        Int64 total = std::llround(v * MSecsPerDay);
        days = total / kMsPerDay;
        ms = total % kMsPerDay;
    } else {
        // Truncation, not floor, keeps the day part of a negative value: -1.25 gives day -1
        // (1899-12-29) and 0.25 of a day, 21600000 ms or 06:00. Floor would give day -2 and 18:00.
        days = static_cast<Int64>(std::trunc(v));
        ms = std::llround(std::fabs(v - static_cast<double>(days)) * MSecsPerDay);
        if (ms >= kMsPerDay) {
            days -= 1;
            ms = 0;
        }
    }
}

// Year, month and day of a count of days since 1899-12-30 (proleptic Gregorian).
void CivilFromDays(Int64 days, Word& y, Word& m, Word& d) {
    // 25569 is the day number of 1970-01-01 counted from 1899-12-30, and 719468 is that same day
    // counted from 0000-03-01. Starting years in March puts the leap day last, so month lengths
    // follow one formula. Day 0 gives z = 693899, era 4, doe 109511, yoe 299, doy 304, mp 9, and
    // so 30 December 1899.
    Int64 z = days - 25569 + 719468;  // days since 0000-03-01
    // An era is 400 years, or 146097 days. The adjustment for negative z turns C++ division toward
    // zero into floor division, which keeps doe in 0..146096.
    Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    Int64 doe = z - era * 146097;
    // Takes out the leap days passed so far in the era, so that dividing by 365 gives the year of
    // the era, 0..399.
    Int64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    Int64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March as 0. The 153 is the length of five months in a row from March
    // (31+30+31+30+31), a pattern that repeats from August.
    Int64 mp = (5 * doy + 2) / 153;
    Int64 day = doy - (153 * mp + 2) / 5 + 1;
    Int64 month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a March-based year, so they belong to the next calendar year.
    Int64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    y = static_cast<Word>(year);
    m = static_cast<Word>(month);
    d = static_cast<Word>(day);
}

// Keeps just the last two digits, so callers reduce larger values first. Expects v >= 0.
String TwoDigits(int v) {
    String s(2, '0');
    s[0] = static_cast<char>('0' + (v / 10) % 10);
    s[1] = static_cast<char>('0' + v % 10);
    return s;
}

// Plain decimal digits for v >= 0; the do-while makes 0 give "0" and not an empty text.
String Number(int v) {
    String s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v > 0);
    return s;
}

// Folds ASCII letters alone, whatever the locale; other bytes pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// An i at or past the end gives false, but an empty word matches anywhere, so callers taking words
// from settings must rule that out.
bool StartsWithNoCase(const String& s, size_t i, const char* word) {
    for (size_t k = 0; word[k] != 0; ++k)
        if (i + k >= s.size() || Lower(s[i + k]) != Lower(word[k])) return false;
    return true;
}

// The fields of one moment, and the writer of layouts over them.
struct TMoment {
    TDateTime value;
    Word year, month, day, hour, minute, second, msec, dayOfWeek;
    bool hasTime;
};

// Looks through the whole layout before any of it is written, because the hour normally stands
// before the marker that puts it on the twelve-hour clock. Markers inside quotes do not count.
bool UsesTwelveHours(const String& format) {
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (Lower(c) == 'a' &&
                   (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
                    StartsWithNoCase(format, i, "ampm"))) {
            return true;
        }
    }
    return false;
}

void Write(String& out, const String& format, const TMoment& t, int depth) {
    if (depth > 2) return;  // layouts naming layouts go no deeper
    // Decided for each layout on its own: a marker in LongTimeFormat affects the hours written by
    // that nested call, not an "h" in the layout that named it.
    bool twelve = UsesTwelveHours(format);
    bool afterHour = false;
    size_t i = 0, n = format.size();
    while (i < n) {
        char c = format[i];
        char lc = Lower(c);
        // Starts as the length of the run of one letter in either case; each case then lowers it
        // to what it used, and the rest is read as a new field. At 9 o'clock "hhh" writes "09" for
        // two letters and "9" for the third, giving "099".
        size_t run = 1;
        while (i + run < n && Lower(format[i + run]) == lc) ++run;
        bool hourToken = false;
        switch (lc) {
        case '"':
        case '\'': {
            size_t close = format.find(c, i + 1);
            // An unclosed quote takes the rest of the layout; i then becomes n + 1, which ends the
            // loop.
            if (close == String::npos) close = n;
            out.append(format, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        case 'c':
            Write(out, ShortDateFormat, t, depth + 1);
            // A value at exactly midnight shows the date alone under "c".
            if (t.hasTime) {
                out += ' ';
                Write(out, LongTimeFormat, t, depth + 1);
            }
            run = 1;
            break;
        case 'd':
            if (run == 1) out += Number(t.day);
            else if (run == 2) out += TwoDigits(t.day);
            else if (run == 3) out += ShortDayNames[t.dayOfWeek];
            else if (run == 4) out += LongDayNames[t.dayOfWeek];
            else if (run == 5) Write(out, ShortDateFormat, t, depth + 1);
            else { Write(out, LongDateFormat, t, depth + 1); run = 6; }
            break;
        case 'y':
            if (run <= 2) out += TwoDigits(t.year % 100);
            else {
                // Three or more letters give at least four digits: year 987 becomes "0987".
                String y = Number(t.year);
                out += String(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
                run = std::min<size_t>(run, 4);
            }
            break;
        case 'm':
            // "m" is the month unless an hour came just before it. At 14:05 in March "hh:mm mm"
            // gives "14:05 03": the first "mm" uses up the hour, so the second is a month again.
            if (afterHour && run <= 2) {
                out += run == 1 ? Number(t.minute) : TwoDigits(t.minute);
            } else if (run == 1) {
                out += Number(t.month);
            } else if (run == 2) {
                out += TwoDigits(t.month);
            } else if (run == 3) {
                out += ShortMonthNames[t.month];
            } else {
                out += LongMonthNames[t.month];
                run = 4;
            }
            break;
        case 'h': {
            int h = t.hour;
            // Hours 0 and 12 both show as 12, and 13 as 1.
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? Number(h) : TwoDigits(h);
            run = std::min<size_t>(run, 2);
            hourToken = true;
            break;
        }
        case 'n':
            out += run == 1 ? Number(t.minute) : TwoDigits(t.minute);
            run = std::min<size_t>(run, 2);
            break;
        case 's':
            out += run == 1 ? Number(t.second) : TwoDigits(t.second);
            run = std::min<size_t>(run, 2);
            break;
        case 'z':
            if (run >= 3) {
                // TwoDigits covers two places, so the hundreds are written separately: 7 ms gives
                // "007".
                out += static_cast<char>('0' + t.msec / 100);
                out += TwoDigits(t.msec % 100);
                run = 3;
            } else {
                out += Number(t.msec);
                run = 1;
            }
            break;
        case 't':
            Write(out, run == 1 ? ShortTimeFormat : LongTimeFormat, t, depth + 1);
            run = std::min<size_t>(run, 2);
            break;
        case 'a': {
            bool pm = t.hour >= 12;
            run = 1;
            if (StartsWithNoCase(format, i, "am/pm")) {
                // The marker is copied from the layout itself and keeps its case: "am/pm" writes
                // "pm" where "AM/PM" writes "PM". Only "ampm" takes its words from the settings.
                String word = format.substr(pm ? i + 3 : i, 2);
                out += word;
                run = 5;
            } else if (StartsWithNoCase(format, i, "a/p")) {
                out += format[pm ? i + 2 : i];
                run = 3;
            } else if (StartsWithNoCase(format, i, "ampm")) {
                out += pm ? TimePMString : TimeAMString;
                run = 4;
            } else {
                out += c;
            }
            break;
        }
        case '/':
            out += DateSeparator;
            run = 1;
            break;
        case ':':
            out += TimeSeparator;
            run = 1;
            break;
        default:
            out.append(run, c);
            break;
        }
        // A minute "m" may follow the hour across separators, not across other fields.
        bool letter = lc >= 'a' && lc <= 'z';
        // Separators and other non-letters leave afterHour as it is, and so does quoted text,
        // which skips this step through its continue.
        if (hourToken) afterHour = true;
        else if (letter) afterHour = false;
        i += run;
    }
}

TMoment MomentOf(TDateTime v) {
    TMoment t{};
    t.value = v;
    Int64 days, ms;
    SplitDateTime(v, days, ms);
    // The sum numbers 0001-01-01 as day 1. For earlier days year, month and day stay 0, which also
    // keeps negative years out of the unsigned Word.
    if (days + DateDelta > 0) CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<Word>(ms / 3600000);
    t.minute = static_cast<Word>(ms / 60000 % 60);
    t.second = static_cast<Word>(ms / 1000 % 60);
    t.msec = static_cast<Word>(ms % 1000);
    // 1 is Sunday and 7 is Saturday. The second "% 7" keeps the index in range for negative day
    // numbers, whose first remainder is zero or negative.
    t.dayOfWeek = static_cast<Word>(((days + DateDelta) % 7 + 7) % 7 + 1);
    t.hasTime = ms != 0;
    return t;
}

// ---------------------------------------------------------------- reading texts

class TScanner {
public:
    // Holds a reference, so the text must outlive the scanner.
    explicit TScanner(const String& s) : FS(s) {}

    void Blanks() {
        while (FPos < FS.size() && FS[FPos] == ' ') ++FPos;
    }
    bool AtEnd() {
        Blanks();
        return FPos >= FS.size();
    }
    // Up to four digits after blanks.
    bool Number(int& value, int& digits) {
        // A failed read does not restore the position: the blanks, and any digits taken, stay
        // consumed. The digit count is returned because ScanDate needs to tell "05" from "0005".
        Blanks();
        value = 0;
        digits = 0;
        while (FPos < FS.size() && FS[FPos] >= '0' && FS[FPos] <= '9') {
            // A fifth digit fails the read instead of ending the number, which also bounds the
            // value at 9999.
            if (digits == 4) return false;
            value = value * 10 + (FS[FPos++] - '0');
            ++digits;
        }
        return digits > 0;
    }
    bool Char(char c) {
        Blanks();
        if (FPos < FS.size() && FS[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool Word(const String& w) {
        Blanks();
        // An empty marker text would match everywhere without moving, and every time would then
        // read as AM.
        if (w.empty() || !StartsWithNoCase(FS, FPos, w.c_str())) return false;
        FPos += w.size();
        return true;
    }
    size_t Pos() const { return FPos; }
    void SetPos(size_t p) { FPos = p; }

private:
    const String& FS;
    size_t FPos = 0;
};

enum TDateOrder { doMDY, doDMY, doYMD };

// The first of the letters y, m and d in ShortDateFormat decides the order in which all the parts
// are read; a layout with none of them reads as month, day, year.
TDateOrder DateOrder() {
    for (char c : ShortDateFormat) {
        switch (Lower(c)) {
        case 'y': return doYMD;
        case 'm': return doMDY;
        case 'd': return doDMY;
        default: break;
        }
    }
    return doMDY;
}

int CurrentYear() {
    Word y, m, d;
    DecodeDate(Now(), y, m, d);
    return y;
}

// Reads two or three numbers joined by DateSeparator. With two, they are month and day of the
// current year, in that order unless the short format starts with the day. On failure the scanner
// may stand anywhere in the date.
bool ScanDate(TScanner& sc, TDateTime& date) {
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!sc.Number(n1, l1) || !sc.Char(DateSeparator) || !sc.Number(n2, l2)) return false;
    bool three = false;
    size_t mark = sc.Pos();
    if (sc.Char(DateSeparator)) {
        if (!sc.Number(n3, l3)) return false;
        three = true;
    } else {
        sc.SetPos(mark);
    }
    int y, m, d, yearDigits = 4;
    TDateOrder order = DateOrder();
    if (!three) {
        y = CurrentYear();
        if (order == doDMY) { d = n1; m = n2; }
        else { m = n1; d = n2; }
    } else {
        switch (order) {
        case doMDY: m = n1; d = n2; y = n3; yearDigits = l3; break;
        case doDMY: d = n1; m = n2; y = n3; yearDigits = l3; break;
        default: y = n1; m = n2; d = n3; yearDigits = l1; break;
        }
        // Goes by digits typed, not by value: "05" is placed in a century, while "005" means the
        // year 5.
        if (yearDigits <= 2) {
            int current = CurrentYear();
            if (TwoDigitYearCenturyWindow > 0) {
                // The window of 100 years starts at threshold. With current year 2024 and a window
                // of 50 it is 1974: 74 becomes 1974, while 73 first becomes 1973, falls below the
                // threshold and moves to 2073.
                int threshold = current - TwoDigitYearCenturyWindow;
                y += threshold / 100 * 100;
                if (y < threshold) y += 100;
            } else {
                y += current / 100 * 100;
            }
        }
    }
    // Checked while still int, before the casts to Word. The upper bound of the day depends on the
    // month and is left to TryEncodeDate.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), date);
}

// 0 for AM, 12 for PM, -1 when there is no marker here.
int ScanAmPm(TScanner& sc) {
    if (sc.Word(TimeAMString) || sc.Word("AM")) return 0;
    if (sc.Word(TimePMString) || sc.Word("PM")) return 12;
    return -1;
}

bool ScanTime(TScanner& sc, TDateTime& time) {
    // The marker may stand before or after the time, but not both: a second one is left unread and
    // fails the caller's AtEnd check.
    int base = ScanAmPm(sc);
    int hour, minute = 0, second = 0, msec = 0, digits;
    if (!sc.Number(hour, digits)) return false;
    if (sc.Char(TimeSeparator)) {
        if (!sc.Number(minute, digits)) return false;
        if (sc.Char(TimeSeparator)) {
            if (!sc.Number(second, digits)) return false;
            if (sc.Char('.') && !sc.Number(msec, digits)) return false;
        }
    }
    if (base < 0) base = ScanAmPm(sc);
    if (base >= 0) {
        // With a marker the hour must be 1..12. Twelve counts as 0 before the base is added, so 12
        // AM is hour 0 and 12 PM is hour 12.
        if (hour == 0 || hour > 12) return false;
        if (hour == 12) hour = 0;
        hour += base;
    }
    if (hour > 23 || minute > 59 || second > 59 || msec > 999) return false;
    return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second),
                         static_cast<Word>(msec), time);
}

[[noreturn]] void Invalid(const String& s, const char* what) {
    throw EConvertError("'" + s + "' is not a valid " + what);
}
}  // namespace

bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

Word DaysInAMonth(Word Year, Word Month) {
    // An invalid month gives 0, so no day can pass a check against the result.
    return (Month >= 1 && Month <= 12) ? kMonthDays[IsLeapYear(Year) ? 1 : 0][Month] : 0;
}

// Date is left untouched on failure.
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    const Word* days = kMonthDays[IsLeapYear(Year) ? 1 : 0];
    Int64 dayOfYear = Day;
    for (int m = 1; m < Month; ++m) dayOfYear += days[m];
    Int64 y = Year - 1;
    // Days in the full years before this one, with the leap days of the Gregorian rule, plus the
    // day of the year. For 1899-12-30 that is 693230 + 364 = 693594; subtracting DateDelta moves
    // the zero to that day. It must stay the inverse of CivilFromDays.
    Date = static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - DateDelta);
    return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
    TDateTime d;
    if (!TryEncodeDate(Year, Month, Day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
    if (Hour > 23 || Min > 59 || Sec > 59 || MSec > 999) return false;
    // Adds up whole milliseconds as integers and divides once, so the result carries a single
    // rounding and stays below 1.
    Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
    TDateTime t;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t)) throw EConvertError("Invalid argument to time encode");
    return t;
}

// The value is rounded to the millisecond first, so a time within half a millisecond of midnight
// can give the neighbouring day.
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
    TMoment t = MomentOf(Date);
    Year = t.year;
    Month = t.month;
    Day = t.day;
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
    TMoment t = MomentOf(Time);
    Hour = t.hour;
    Min = t.minute;
    Sec = t.second;
    MSec = t.msec;
}

Word DayOfWeek(TDateTime Date) { return MomentOf(Date).dayOfWeek; }

TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths) {
    Word y, m, d;
    DecodeDate(Date, y, m, d);
    // Counts months from zero, in 64 bits so that no NumberOfMonths can overflow. 31 January 2023
    // plus 1 gives 2023 * 12 + 0 + 1 = 24277, which splits into year 2023 and month 2; the day is
    // then cut to 28.
    const Int64 months = static_cast<Int64>(y) * 12 + (m - 1) + NumberOfMonths;
    // A year outside the calendar is the encode error, never a year wrapped to 16 bits.
    const Int64 years = months >= 0 ? months / 12 : (months - 11) / 12;
    if (years < 1 || years > 9999) throw EConvertError("Invalid argument to date encode");
    const Word year = static_cast<Word>(years), month = static_cast<Word>(months - years * 12 + 1);
    Word last = DaysInAMonth(year, month);
    TDateTime result = EncodeDate(year, month, d > last ? last : d);
    // The time is taken as the size of the fraction and put back by the sign of the new date,
    // since moving across 1899-12-30 changes the direction in which the fraction counts.
    double time = std::fabs(Date - std::trunc(Date));
    return result >= 0 ? result + time : result - time;
}

TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
    TDateTime n = Now();
    return n - std::floor(n);
}

String FormatDateTime(const String& Format, TDateTime DateTime) {
    String out;
    // An empty layout means "c", the short date followed by the time if it is not midnight.
    Write(out, Format.empty() ? String("c") : Format, MomentOf(DateTime), 0);
    return out;
}

String DateToStr(TDateTime Date) { return FormatDateTime(ShortDateFormat, Date); }
String TimeToStr(TDateTime Time) { return FormatDateTime(LongTimeFormat, Time); }
String DateTimeToStr(TDateTime DateTime) { return FormatDateTime("c", DateTime); }

bool TryStrToDate(const String& S, TDateTime& Value) {
    TScanner sc(S);
    TDateTime d;
    // The result goes through a local, so Value keeps its old content when the text is refused.
    if (!ScanDate(sc, d) || !sc.AtEnd()) return false;
    Value = d;
    return true;
}

bool TryStrToTime(const String& S, TDateTime& Value) {
    TScanner sc(S);
    TDateTime t;
    if (!ScanTime(sc, t) || !sc.AtEnd()) return false;
    Value = t;
    return true;
}

bool TryStrToDateTime(const String& S, TDateTime& Value) {
    TScanner sc(S);
    TDateTime d, t = 0;
    if (ScanDate(sc, d)) {
        // Once a date has been read, whatever follows must be a complete time; there is no second
        // try as a time alone.
        if (!sc.AtEnd() && (!ScanTime(sc, t) || !sc.AtEnd())) return false;
        // Before 1899-12-30 the time is subtracted: day -1 at 06:00 is -1.25, the form
        // SplitDateTime takes apart.
        Value = d >= 0 ? d + t : d - t;
        return true;
    }
    // Starts again from the beginning of S, because the failed ScanDate has already moved its
    // scanner. This is how "10:30" is read when the date separator is "/"; the date part is then
    // 0.
    return TryStrToTime(S, Value);
}

TDateTime StrToDate(const String& S) {
    TDateTime v;
    // Invalid does not return, so v is read only after a successful conversion has set it.
    if (!TryStrToDate(S, v)) Invalid(S, "date");
    return v;
}

TDateTime StrToTime(const String& S) {
    TDateTime v;
    if (!TryStrToTime(S, v)) Invalid(S, "time");
    return v;
}

TDateTime StrToDateTime(const String& S) {
    TDateTime v;
    if (!TryStrToDateTime(S, v)) Invalid(S, "date and time");
    return v;
}

TDateTime StrToDateDef(const String& S, TDateTime Default) {
    TDateTime v;
    return TryStrToDate(S, v) ? v : Default;
}
