/*
 * Checks dates kept as day numbers: encoding and decoding, formatting by picture, reading text
 * back, adding months and asking for the current time. A date with a time is one double, whole
 * days plus a fraction of a day, so tests build moments by adding EncodeDate and EncodeTime. The
 * fixture sets the Russian profile and a manual clock, which makes today the same day in each run.
 * Some tests change the global separators and pictures midway, and their later checks run under
 * the new profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace {
// The Russian profile, and a clock standing on 6 May 2024 at 18:00.
class Dates : public ::testing::Test {
protected:
    void SetUp() override {
        SetFormatSettings(RussianFormatSettings());
        // 45418 is 6 May 2024 and .75 of a day is 18 hours. Tests that read a date without a year,
        // or with a two-digit one, rely on this year.
        FClock.SetNow(45418.75);
        SetClock(&FClock);
    }
    // SetClock was given the address of FClock, which dies with the fixture, so the clock is taken
    // away first.
    void TearDown() override { SetClock(nullptr); }
    TSavedFormatSettings FSaved;
    ManualClock FClock;
};

TEST_F(Dates, EncodeCountsDaysFrom30December1899) {
    struct Case { Word y, m, d; double days; };
    // Day 61 for 1 March 1900 holds only if February 1900 has 28 days: 1 January is day 2 and 1
    // February day 33.
    const Case cases[] = {{1970, 1, 1, 25569}, {1899, 12, 30, 0}, {1899, 12, 29, -1}, {1900, 3, 1, 61},
                          {2000, 2, 29, 36585}, {2024, 5, 6, 45418}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        Word y, m, d;
        DecodeDate(c.days, y, m, d);
        // Packs the three fields into one number, 20240506 for 6 May 2024, so one comparison
        // covers them all.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    // The half in the step makes every other value fall at midday. On negative days the fraction
    // does not move the date back: -692595.5 belongs to day -692595, hence trunc and not floor.
    for (double day = -693593; day < 2958465; day += 997.5) {  // every decoded day encodes back
        Word y, m, d;
        DecodeDate(day, y, m, d);
        EXPECT_EQ(EncodeDate(y, m, d), std::trunc(day)) << day;
    }
}

TEST_F(Dates, ImpossibleDatesAndTimesRaiseTheEncodeError) {
    struct Case { Word y, m, d; };
    for (const Case& c : {Case{2023, 2, 29}, Case{2023, 4, 31}, Case{2023, 13, 1}, Case{2023, 0, 1}, Case{0, 1, 1},
                          Case{10000, 1, 1}, Case{2023, 1, 0}, Case{1900, 2, 29}}) {
        try {
            EncodeDate(c.y, c.m, c.d);
            // Reached only if the call returns without throwing; the failure is recorded and the
            // loop goes on.
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_TRUE(IsLeapYear(2000) && IsLeapYear(2024) && !IsLeapYear(1900) && !IsLeapYear(2023));
}

TEST_F(Dates, DecodeTimeRoundsToTheMillisecond) {
    Word h, n, s, ms;
    DecodeTime(EncodeTime(13, 45, 30, 7), h, n, s, ms);
    // Hours, minutes, seconds and milliseconds packed into one number: 13:45:30.007 becomes
    // 134530007.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 134530007);
    DecodeTime(-1.25, h, n, s, ms);  // a negative day's time is its fraction's size
    EXPECT_EQ(h, 6);
    // The value is about 0.0009 ms short of midnight. Rounding to the millisecond must carry into
    // the date too, or the text would show midnight of the wrong day.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", 25569.99999999999), "02.01.1970 00:00:00");
    // Days are numbered from Sunday as 1.
    EXPECT_EQ(DayOfWeek(25569), 5);  // a Thursday
    EXPECT_EQ(DayOfWeek(0), 7);      // a Saturday
    // The fraction is cut toward zero, giving day -1, the Friday before day 0.
    EXPECT_EQ(DayOfWeek(-1.5), 6);
}

TEST_F(Dates, FormatDateTimeLetters) {
    const TDateTime t = EncodeDate(1970, 1, 1) + EncodeTime(13, 5, 9, 7);
    struct Case { const char* format; TDateTime value; const char* expected; };
    // The am/pm marker comes after the hour but turns it into a 12-hour one, so 13:05 gives 1:05
    // and midnight gives 12. The marker's letters keep the case they have in the picture. Quoted
    // text is copied as it stands, even where it looks like a picture.
    const Case cases[] = {
        {"dd.mm.yyyy hh:nn:ss", 25569.5, "01.01.1970 12:00:00"},
        {"d/m/yy h:n:s", t, "1.1.70 13:5:9"},
        {"hh:mm", t, "13:05"},                        // m right after an hour is minutes
        {"mm", t, "01"},
        {"ddd dddd mmm mmmm", t, "Чт четверг янв Январь"},
        {"h:nn am/pm", t, "1:05 pm"},
        {"h:nn AM/PM", 25569.25, "6:00 AM"},
        {"hh a/p", 25569.0, "12 a"},
        {"ss.zzz|z", t, "09.007|7"},
        {"'yyyy' \"mm\" yyyy", t, "yyyy mm 1970"},
        {"ddddd t", t, "01.01.1970 13:05"},
        {"dddddd", t, "1 Январь 1970 г."},
        {"c", t, "01.01.1970 13:05:09"},
        {"c", 25569.0, "01.01.1970"},                  // no time at midnight
        {"yyyy", EncodeDate(33, 3, 3), "0033"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST_F(Dates, StandardTextsFollowTheProfile) {
    EXPECT_EQ(DateTimeToStr(25569.5), "01.01.1970 12:00:00");
    EXPECT_EQ(DateToStr(25569.5), "01.01.1970");
    EXPECT_EQ(TimeToStr(0.25), "6:00:00");

    // The globals are read at each call, so new values work at once. 25569.75 is 18:00, which the
    // 12-hour picture shows as 6 PM.
    DateSeparator = '/';
    ShortDateFormat = "m/d/yyyy";
    LongTimeFormat = "h:nn:ss AMPM";
    TimeAMString = "AM";
    TimePMString = "PM";
    EXPECT_EQ(DateTimeToStr(25569.75), "1/1/1970 6:00:00 PM");
}

TEST_F(Dates, StrToDateReadsTheProfilesFieldOrder) {
    struct Case { const char* text; Word y, m, d; };
    // A missing year is the clock's, 2024. Two-digit years fall in the hundred years starting
    // fifty before it, so 74 is 1974 and 73 is 2073. A year of four digits is taken as written:
    // 0123 is the year 123.
    const Case cases[] = {{"01.02.2023", 2023, 2, 1}, {" 1 . 2 . 2023 ", 2023, 2, 1}, {"1.2.23", 2023, 2, 1},
                          {"1.2.74", 1974, 2, 1},      {"1.2.73", 2073, 2, 1},          {"1.2", 2024, 2, 1},
                          {"29.02.2024", 2024, 2, 29}, {"5.6.0123", 123, 6, 5}};
    for (const Case& c : cases) EXPECT_EQ(StrToDate(c.text), EncodeDate(c.y, c.m, c.d)) << c.text;

    for (const char* bad : {"31.02.2023", "1.13.2023", "", "1", "1.2.3.4", "1/2/2023", "a.b.c", "1.2.12345"}) {
        // The 7 shows that a failed read leaves the output alone.
        TDateTime v = 7;
        EXPECT_FALSE(TryStrToDate(bad, v)) << bad;
        EXPECT_EQ(v, 7);
    }
    try {
        StrToDate("31.02.2023");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'31.02.2023' is not a valid date");
    }

    DateSeparator = '/';
    // The short date picture sets the field order. Month first, 02/01/2023 is 1 February; read in
    // the earlier order it would be 2 January.
    ShortDateFormat = "mm/dd/yyyy";
    EXPECT_EQ(StrToDate("02/01/2023"), EncodeDate(2023, 2, 1));
    ShortDateFormat = "yyyy/mm/dd";
    EXPECT_EQ(StrToDate("2023/02/01"), EncodeDate(2023, 2, 1));
}

TEST_F(Dates, StrToTimeAndStrToDateTime) {
    struct Case { const char* text; Word h, n, s; };
    // Missing minutes and seconds are zero, and the marker may stand before or after the time.
    const Case cases[] = {{"12:34:56", 12, 34, 56}, {"7:05", 7, 5, 0}, {"12", 12, 0, 0},
                          {"1:05 PM", 13, 5, 0},    {"12:00 am", 0, 0, 0}, {"AM 11:30", 11, 30, 0}};
    for (const Case& c : cases) EXPECT_EQ(StrToTime(c.text), EncodeTime(c.h, c.n, c.s, 0)) << c.text;
    // The digits after the point are a count of milliseconds, not a decimal fraction: 1.5 is one
    // second and 5 ms.
    EXPECT_DOUBLE_EQ(StrToTime("0:00:01.5"), EncodeTime(0, 0, 1, 5));
    // 13:00 PM is refused because an hour with a marker has to fit the 12-hour clock.
    for (const char* bad : {"25:00", "12:60", "13:00 PM", "", "1:2:3:4", "x"})
        EXPECT_THROW(StrToTime(bad), EConvertError) << bad;

    EXPECT_DOUBLE_EQ(StrToDateTime("01.02.2023 12:30:00"), EncodeDate(2023, 2, 1) + EncodeTime(12, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("01.02.2023"), EncodeDate(2023, 2, 1));
    // A time alone lands on day 0, so the result is just the fraction.
    EXPECT_DOUBLE_EQ(StrToDateTime("6:00"), 0.25);
    EXPECT_THROW(StrToDateTime("01.02.2023 25:00"), EConvertError);
    // What DateTimeToStr writes, StrToDateTime reads back.
    const TDateTime moment = EncodeDate(2031, 12, 31) + EncodeTime(23, 59, 58, 0);
    // The moment has whole seconds because the written text stops at the second.
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(moment)), moment);
}

TEST_F(Dates, ValuesWithoutAMillisecondCountRaiseInvalidOp) {
    // A day has 86400000 ms, so 1.1e11 days make about 9.5e18 ms, just past the Int64 limit of
    // about 9.22e18. The 1e10 days used below make 8.64e17 and fit.
    const double values[] = {1e300, -1e300, 1.1e11, -1.1e11, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double v : values) {
        SCOPED_TRACE(v);
        Word a, b, c, d;
        EXPECT_THROW(DecodeDate(v, a, b, c), EInvalidOp);
        EXPECT_THROW(DecodeTime(v, a, b, c, d), EInvalidOp);
        EXPECT_THROW(FormatDateTime("c", v), EInvalidOp);
        EXPECT_THROW(DayOfWeek(v), EInvalidOp);
        EXPECT_THROW(IncMonth(v, 1), EInvalidOp);
    }
    // Far but countable values still decode (their years do not fit the calendar).
    Word y, m, d;
    EXPECT_NO_THROW(DecodeDate(1e10, y, m, d));
    EXPECT_NO_THROW(DecodeDate(-1e10, y, m, d));
}

TEST_F(Dates, IncMonthKeepsTheDayWhereTheMonthHasIt) {
    struct Case { TDateTime from; Integer months; TDateTime expected; };
    // The time of day is carried along: midday on 15 March 2023 less three months is midday on 15
    // December 2022, across the year's start.
    const Case cases[] = {
        {EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 2, 29), 12, EncodeDate(2025, 2, 28)},
        {EncodeDate(2023, 3, 15) + 0.5, -3, EncodeDate(2022, 12, 15) + 0.5},
        {EncodeDate(2023, 12, 1), 1, EncodeDate(2024, 1, 1)},
        {EncodeDate(2023, 5, 31), -1, EncodeDate(2023, 4, 30)},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(IncMonth(c.from, c.months), c.expected) << c.from;
}

TEST_F(Dates, IncMonthPastTheCalendarRaisesTheEncodeError) {
    struct Case { TDateTime from; Integer months; };
    // The two extreme counts would overflow if they were added to a month number in 32 bits. The
    // smallest is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {EncodeDate(2024, 1, 31), 786432},          // 65536 years on: would wrap to the same date
        {EncodeDate(9999, 12, 1), 1},
        {EncodeDate(1, 1, 15), -1},
        {EncodeDate(2024, 1, 31), -2147483647 - 1},
        {EncodeDate(2024, 1, 31), 2147483647},
    };
    for (const Case& c : cases) {
        try {
            IncMonth(c.from, c.months);
            ADD_FAILURE() << c.from << " + " << c.months << " months";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // The calendar's first and last months can still be reached from their neighbours.
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(9999, 11, 30), 1), EncodeDate(9999, 12, 30));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(1, 2, 28), -1), EncodeDate(1, 1, 28));
    // A day before the calendar's first is shown as zeros, not as an error.
    EXPECT_EQ(DateToStr(EncodeDate(1, 1, 1) - 1), "00.00.0000");
    EXPECT_EQ(DateToStr(EncodeDate(1, 1, 1)), "01.01.0001");
}

TEST_F(Dates, NowDateAndTimeComeFromTheLayersClock) {
    EXPECT_DOUBLE_EQ(Date(), 45418);
    // The tolerance is under a tenth of a millisecond.
    EXPECT_NEAR(Time(), 0.75, 1e-9);
    // Six hours in milliseconds take the clock from 18:00 to exactly midnight, so the date moves
    // on by one and the text of Now has no time part.
    FClock.Advance(6 * 3600 * 1000);
    EXPECT_DOUBLE_EQ(Date(), 45419);
    EXPECT_EQ(DateTimeToStr(Now()), "07.05.2024");
}
}  // namespace
