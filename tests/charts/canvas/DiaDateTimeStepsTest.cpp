// Date-time axis steps: lengths, the next and the matching step, label formats, rounding
// and calendar stepping.
#include <gtest/gtest.h>

#include "charts/canvas/DiaDateTimeSteps.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace {

TDateTime Day(Word Y, Word M, Word D) { return EncodeDate(Y, M, D); }

// Cuts off the seconds, so tiny floating-point differences between two date-times don't fail a
// test, and a failure prints a readable date.
String Text(TDateTime D) { return FormatDateTime("yyyy-mm-dd hh:nn", D); }

} // namespace

TEST(DiaDateTimeSteps, NextAndFoundSteps) {
    const struct {
        // Lengths are in days. A length that is itself a step gives the step after it (7 gives
        // 15). A year is the top of the scale: 400 comes back down to 365, and 0 gives 365 too.
        double Length, Next;
    } next[] = {{1, 2}, {0.5, 1}, {400, 365}, {0, 365}, {182, 365}, {1.0 / 24, 2.0 / 24}, {7, 15}};
    for (const auto& c : next) EXPECT_DOUBLE_EQ(NextDateTimeStep(c.Length), c.Next) << c.Length;

    const struct {
        double Length;
        // The match is exact, not the nearest step: 8 days is close to a week but yields dtNone.
        TDateTimeStep Step;
    } found[] = {{7, dtOneWeek}, {1, dtOneDay}, {8, dtNone}, {365, dtOneYear}, {1.0 / 1440, dtOneMinute},
                 {15, dtHalfMonth}};
    for (const auto& c : found) EXPECT_EQ(FindDateTimeStep(c.Length), c.Step) << c.Length;
    // A day has 86,400,000,000 microseconds, so the table entry, held in days, must multiply back
    // to 1.
    EXPECT_DOUBLE_EQ(DateTimeStep[dtOneMicroSecond] * 86400000000.0, 1);
    EXPECT_EQ(DaysInMonth(2012, 2), 29);
    EXPECT_EQ(DaysInMonth(2013, 2), 28);
}

TEST(DiaDateTimeSteps, DefaultFormatFollowsTheLocaleProfile) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    EXPECT_EQ(DateTimeDefaultFormat(2), "dd.mm.yyyy");
    // One day still counts as a time-of-day step; a longer one such as 2 switches to the date.
    EXPECT_EQ(DateTimeDefaultFormat(1), "h:nn");
    EXPECT_EQ(DateTimeDefaultFormat(1.0 / 24), "h:nn");
}

TEST(DiaDateTimeSteps, RoundDate) {
    // The half day shows whether a step drops the time (dtOneYear) or keeps it (dtOneHour).
    // dtThreeMonths goes back to the start of the month, 1 May, and not to the start of a quarter.
    const TDateTime noon = Day(2013, 5, 20) + 0.5;
    const struct {
        TDateTime From;
        TDateTimeStep Step;
        TDateTime To;
    } cases[] = {
        {noon, dtHalfMonth, Day(2013, 5, 15)},
        {Day(2013, 5, 14) + 0.5, dtHalfMonth, Day(2013, 5, 1)},
        {noon, dtOneYear, Day(2013, 1, 1)},
        {noon, dtThreeMonths, Day(2013, 5, 1)},
        {noon, dtNone, Day(2013, 5, 20)},
        {noon, dtOneHour, noon},
        {0, dtOneYear, 0},
        // A tie goes to the even day number.
        {Day(2013, 5, 20) + 0.5, dtOneDay, Day(2013, 5, 20)},
        {Day(2013, 5, 21) + 0.5, dtOneDay, Day(2013, 5, 22)},
        // Weeks begin on Mondays.
        {Day(2013, 5, 22), dtOneWeek, Day(2013, 5, 20)},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(DiaRoundDate(c.From, c.Step)), Text(c.To)) << Text(c.From);
    EXPECT_EQ(DayOfWeek(Day(2013, 5, 20)), 2) << "the week's first day is a Monday";
}

TEST(DiaDateTimeSteps, IncrementWalksTheCalendar) {
    // Month steps land on the 1st: 20 March less two months is 1 January, not 20 January. Year
    // steps keep the month and day, and an amount of 800 takes three of them because two cover
    // only 730 days.
    const struct {
        TDateTime From;
        bool Forward;
        TDateTimeStep Step;
        double Amount;
        TDateTime To;
    } cases[] = {
        {Day(2013, 1, 20), false, dtHalfMonth, 15, Day(2013, 1, 15)},
        {Day(2013, 1, 15), false, dtHalfMonth, 15, Day(2013, 1, 1)},
        {Day(2013, 1, 1), false, dtHalfMonth, 15, Day(2012, 12, 15)},
        {Day(2013, 1, 20), false, dtOneMonth, 30, Day(2012, 12, 1)},
        {Day(2013, 3, 20), false, dtTwoMonths, 60, Day(2013, 1, 1)},
        {Day(2013, 11, 20), true, dtThreeMonths, 90, Day(2014, 2, 1)},
        {Day(2013, 5, 20), true, dtSixMonths, 182, Day(2013, 11, 1)},
        // Forward half months always reach a later 1st or 15th.
        {Day(2013, 1, 1), true, dtHalfMonth, 15, Day(2013, 1, 15)},
        {Day(2013, 1, 14), true, dtHalfMonth, 15, Day(2013, 1, 15)},
        {Day(2013, 1, 15), true, dtHalfMonth, 15, Day(2013, 2, 1)},
        {Day(2013, 12, 20), true, dtHalfMonth, 15, Day(2014, 1, 1)},
        // Years repeat until the amount is covered.
        {Day(2013, 5, 20), true, dtOneYear, 365, Day(2014, 5, 20)},
        {Day(2013, 5, 20), true, dtOneYear, 800, Day(2016, 5, 20)},
        {Day(2013, 5, 20), false, dtOneYear, 400, Day(2011, 5, 20)},
        // Below half months and without dates the amount is simply added.
        {Day(2013, 5, 20) + 0.25, true, dtOneWeek, 7, Day(2013, 5, 27) + 0.25},
        {Day(2013, 5, 20), true, dtNone, 2, Day(2013, 5, 22)},
    };
    for (const auto& c : cases) {
        double v = c.From;
        DiaDateTimeIncrement(true, c.Forward, v, c.Amount, c.Step);
        EXPECT_EQ(Text(v), Text(c.To)) << Text(c.From) << (c.Forward ? " +" : " -") << int(c.Step);
    }
    double plain = 10.5;
    // With the first argument false the step dtOneMonth has no effect: 10.5 + 30 = 40.5.
    DiaDateTimeIncrement(false, true, plain, 30, dtOneMonth);
    EXPECT_DOUBLE_EQ(plain, 40.5) << "a value that is not a date-time";
}

TEST(DiaDateTimeSteps, ImpossibleDateRaisesTheConversionError) {
    double v = EncodeDate(2012, 2, 29);
    // One year after 29 February 2012 would be 29 February 2013, which does not exist. The error
    // is raised instead of the day moving to the 28th.
    EXPECT_THROW(DiaDateTimeIncrement(true, true, v, 365, dtOneYear), EConvertError);
}
