#pragma once
// The steps of a date-time axis and the calendar arithmetic on them: the step lengths in
// days, the next larger step, the step a length stands for, the label format a step
// suggests, and rounding and stepping dates by months, half months and years.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Types.h"

enum TDateTimeStep : int {
    dtOneMicroSecond, dtOneMillisecond, dtOneSecond, dtFiveSeconds, dtTenSeconds, dtFifteenSeconds,
    dtThirtySeconds, dtOneMinute, dtFiveMinutes, dtTenMinutes, dtFifteenMinutes, dtThirtyMinutes,
    dtOneHour, dtTwoHours, dtSixHours, dtTwelveHours, dtOneDay, dtTwoDays, dtThreeDays, dtOneWeek,
    dtHalfMonth, dtOneMonth, dtTwoMonths, dtThreeMonths, dtFourMonths, dtSixMonths, dtOneYear, dtNone,
};
constexpr int DateTimeStepCount = dtNone + 1;

// Each step's length in days.
extern const double DateTimeStep[DateTimeStepCount];

// The length of the step after the largest step not longer than AStep; 365 below one
// microsecond.
double NextDateTimeStep(double AStep);
// The largest step whose length is within a microsecond of StepValue; dtNone when none is.
TDateTimeStep FindDateTimeStep(double StepValue);
// The locale's short date format for steps longer than a day, else its short time format.
String DateTimeDefaultFormat(double AStep);
Word DaysInMonth(Word Year, Word Month);
// The date rounded to the step: to the 1st or 15th, the 1st of the month or of the year
// (without time), to whole days, pairs or triples of days, or Mondays. Steps below a day
// and the zero date stay as they are.
TDateTime DiaRoundDate(TDateTime ADate, TDateTimeStep AStep);
// Moves Value by AnIncrement (forward when Increment). Date-time values stepping by half
// months, months or years land on the calendar: the 1st or 15th, the 1st of a month, or
// the same day a whole number of years on. A date that cannot be made raises the date
// conversion error.
void DiaDateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double AnIncrement,
                          TDateTimeStep AStep);
