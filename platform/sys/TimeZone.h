#pragma once
// The time zone of this machine (TZ, or the system's zone), as the platform describes
// it: minutes to add to local standard time for UTC, and the zones' names.
#include "platform/rtl/Types.h"

struct SYSTEMTIME {
    Word wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    Word wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

struct TIME_ZONE_INFORMATION {
    std::int32_t Bias = 0;
    char16_t StandardName[32] = {};
    SYSTEMTIME StandardDate;  // the change dates are not given: all zero
    std::int32_t StandardBias = 0;
    char16_t DaylightName[32] = {};
    SYSTEMTIME DaylightDate;
    std::int32_t DaylightBias = 0;  // -60 where the zone has summer time
};

enum : DWORD { TIME_ZONE_ID_UNKNOWN = 0, TIME_ZONE_ID_STANDARD = 1, TIME_ZONE_ID_DAYLIGHT = 2,
               TIME_ZONE_ID_INVALID = 0xFFFFFFFF };

// TIME_ZONE_ID_DAYLIGHT while summer time is in force, TIME_ZONE_ID_STANDARD in a zone
// that has summer time at other times, TIME_ZONE_ID_UNKNOWN in a zone without it.
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* Info);
