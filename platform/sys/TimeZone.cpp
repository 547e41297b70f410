/*
 * Fills the caller's record from the overrides when a bias or a name is set there, otherwise from
 * the C library's zone data. The record is cleared first, so fields a path does not write stay
 * zero.
 */
#include "platform/sys/TimeZone.h"

#include <ctime>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/LastError.h"
#include "platform/sys/SystemFacts.h"

namespace {

void PutName(char16_t (&target)[32], const WideString& name) {
    std::size_t n = 0;
    // Stops at 31 units to leave room for the zero; a longer name is cut.
    for (; n < name.size() && n < 31; ++n) target[n] = name[n];
    target[n] = 0;
}

} // namespace

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* Info) {
    if (Info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    *Info = TIME_ZONE_INFORMATION{};
    const TSystemFacts facts = SystemFactOverrides();
    if (facts.TimeZoneBias || facts.TimeZoneName) {
        Info->Bias = facts.TimeZoneBias.value_or(0);
        PutName(Info->StandardName, AnsiToWide(facts.TimeZoneName.value_or("")));
        return TIME_ZONE_ID_UNKNOWN;
    }
    ::tzset();
    // timezone counts seconds west of UTC, so a zone three hours east has -10800 and gives a Bias
    // of -180.
    Info->Bias = static_cast<std::int32_t>(::timezone / 60);
    PutName(Info->StandardName, Utf8ToWide(::tzname[0] != nullptr ? ::tzname[0] : ""));
    if (::daylight == 0) return TIME_ZONE_ID_UNKNOWN;
    PutName(Info->DaylightName, Utf8ToWide(::tzname[1] != nullptr ? ::tzname[1] : ""));
    Info->DaylightBias = -60;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
