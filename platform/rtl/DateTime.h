#pragma once
// Dates and times as day counts: the integer part counts days since 1899-12-30, the
// fraction is the time of day. Texts follow the current format settings.
#include "platform/rtl/Types.h"

constexpr double MSecsPerDay = 86400000.0;
constexpr Integer DateDelta = 693594;  // days from 0001-01-01 to 1899-12-31
constexpr double UnixDateDelta = 25569;

bool IsLeapYear(Word Year);
Word DaysInAMonth(Word Year, Word Month);

// Impossible dates and times raise EConvertError "Invalid argument to date encode" /
// "Invalid argument to time encode"; the Try forms answer false instead.
TDateTime EncodeDate(Word Year, Word Month, Word Day);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
// 1 is Sunday, 7 is Saturday.
Word DayOfWeek(TDateTime Date);
// The same day NumberOfMonths later (earlier when negative), cut to the month's last day;
// the time of day is kept.
TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths = 1);

// The current date and time of the layer's clock (Now itself is declared with the clock).
TDateTime Date();
TDateTime Time();

// Layout letters (either case): d dd ddd dddd ddddd (short date) dddddd (long date),
// m mm mmm mmmm (month; minutes when an h comes just before), yy yyyy, h hh, n nn, s ss,
// z zzz, t (short time), tt (long time), c (short date and long time, the time left out
// at midnight), am/pm a/p ampm (12-hour clock), "/" and ":" (the separators), and
// quoted literals.
String FormatDateTime(const String& Format, TDateTime DateTime);
String DateToStr(TDateTime Date);
String TimeToStr(TDateTime Time);
String DateTimeToStr(TDateTime DateTime);

// Reads numbers in the order of ShortDateFormat, separated by DateSeparator; a missing
// year is this year, a one- or two-digit year falls in the TwoDigitYearCenturyWindow.
// A time is h[:n[:s[.z]]] with TimeSeparator and an optional AM/PM marker. Bad texts
// raise EConvertError "'x' is not a valid date" (time, date and time).
TDateTime StrToDate(const String& S);
TDateTime StrToTime(const String& S);
TDateTime StrToDateTime(const String& S);
bool TryStrToDate(const String& S, TDateTime& Value);
bool TryStrToTime(const String& S, TDateTime& Value);
bool TryStrToDateTime(const String& S, TDateTime& Value);
TDateTime StrToDateDef(const String& S, TDateTime Default);
