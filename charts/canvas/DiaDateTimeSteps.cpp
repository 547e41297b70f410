#include "charts/canvas/DiaDateTimeSteps.h"

#include <cmath>

#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"

const double DateTimeStep[DateTimeStepCount] = {
    1.0 / 86400000000.0, 1.0 / 86400000.0, 1.0 / 86400.0, 5.0 / 86400.0, 10.0 / 86400.0, 15.0 / 86400.0,
    30.0 / 86400.0, 1.0 / 1440.0, 5.0 / 1440.0, 10.0 / 1440.0, 15.0 / 1440.0, 30.0 / 1440.0,
    1.0 / 24.0, 2.0 / 24.0, 0.25, 0.5, 1, 2, 3, 7,
    15, 30, 60, 90, 120, 182, 365, 1,
};

double NextDateTimeStep(double AStep) {
    for (int t = dtSixMonths; t >= dtOneMicroSecond; --t)
        if (AStep >= DateTimeStep[t]) return DateTimeStep[t + 1];
    return DateTimeStep[dtOneYear];
}

TDateTimeStep FindDateTimeStep(double StepValue) {
    for (int t = dtOneYear; t >= dtOneMicroSecond; --t)
        if (std::fabs(DateTimeStep[t] - StepValue) < DateTimeStep[dtOneMicroSecond]) return TDateTimeStep(t);
    return dtNone;
}

String DateTimeDefaultFormat(double AStep) { return AStep > 1 ? ShortDateFormat : ShortTimeFormat; }

Word DaysInMonth(Word Year, Word Month) { return DaysInAMonth(Year, Month); }

TDateTime DiaRoundDate(TDateTime ADate, TDateTimeStep AStep) {
    if (ADate == 0) return ADate;
    if (AStep >= dtHalfMonth) {
        Word year, month, day;
        DecodeDate(ADate, year, month, day);
        switch (AStep) {
        case dtHalfMonth: day = day < 15 ? 1 : 15; break;
        case dtOneMonth:
        case dtTwoMonths:
        case dtThreeMonths:
        case dtFourMonths:
        case dtSixMonths: day = 1; break;
        case dtOneYear:
            day = 1;
            month = 1;
            break;
        default: break;
        }
        return EncodeDate(year, month, day);
    }
    switch (AStep) {
    case dtOneDay: return double(Round(ADate));
    case dtTwoDays: return double(Round(ADate / 2) * 2);
    case dtThreeDays: return double(Round(ADate / 3) * 3);
    case dtOneWeek: return double(Round((ADate - 2) / 7) * 7 + 2);
    default: return ADate;
    }
}

namespace {

// Moves Month by N months (1 to 12), carrying into the year.
void MoveMonths(Word& Year, Word& Month, Word N, bool Forward) {
    if (Forward) {
        Month = Word(Month + N);
        if (Month > 12) {
            Month = Word(Month - 12);
            ++Year;
        }
    } else if (N >= Month) {
        --Year;
        Month = Word(Month + 12 - N);
    } else {
        Month = Word(Month - N);
    }
}

// The half-month step: back, a day after the 15th goes to the 15th, a day from the 2nd
// to the 15th to the 1st, the 1st to the 15th of the month before; forward, a day before
// the 15th goes to the 15th and any later day to the 1st of the next month, so that every
// step forward reaches a later 1st or 15th.
void MoveHalfMonth(Word& Year, Word& Month, Word& Day, bool Forward) {
    if (Forward) {
        if (Day < 15) {
            Day = 15;
        } else {
            Day = 1;
            MoveMonths(Year, Month, 1, true);
        }
    } else if (Day > 15) {
        Day = 15;
    } else if (Day > 1) {
        Day = 1;
    } else {
        Day = 15;
        MoveMonths(Year, Month, 1, false);
    }
}

Word MonthsOf(TDateTimeStep Step) {
    switch (Step) {
    case dtOneMonth: return 1;
    case dtTwoMonths: return 2;
    case dtThreeMonths: return 3;
    case dtFourMonths: return 4;
    case dtSixMonths: return 6;
    default: return 0;
    }
}

} // namespace

void DiaDateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double AnIncrement,
                          TDateTimeStep AStep) {
    if (!IsDateTime || AStep < dtHalfMonth || AStep == dtNone) {
        Value = Increment ? Value + AnIncrement : Value - AnIncrement;
        return;
    }
    const double target = Increment ? Value + AnIncrement : Value - AnIncrement;
    do {
        Word year, month, day;
        DecodeDate(Value, year, month, day);
        if (AStep == dtHalfMonth) {
            MoveHalfMonth(year, month, day, Increment);
        } else if (AStep == dtOneYear) {
            year = Increment ? Word(year + 1) : Word(year - 1);
        } else {
            day = 1;
            MoveMonths(year, month, MonthsOf(AStep), Increment);
        }
        Value = EncodeDate(year, month, day);
    } while (AStep == dtOneYear && (Increment ? Value < target : Value > target));
}
