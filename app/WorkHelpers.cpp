// Conversions the engine and the windows share: Unix seconds and day-based date-times,
// port texts and dotted IPv4 texts.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Work.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"

namespace {

constexpr Word DefaultModbusPort = 502;
constexpr double SecondsPerDay = 86400.0;

}  // namespace

Integer DateTimeToUnixSeconds(TDateTime Value) {
    // Floor rather than truncation keeps one direction of rounding on both sides of 1970: half a
    // second before it gives -1, not 0.
    const double seconds = std::floor((Value - UnixDateDelta) * SecondsPerDay);
    // Dates beyond the instruments' 32-bit count end at its limits rather than wrapping.
    if (!(seconds >= std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    // Both limits are tested before the cast because converting a double outside the integer's
    // range is undefined.
    if (seconds > std::numeric_limits<Integer>::max()) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(seconds);
}

TDateTime UnixSecondsToDateTime(Integer Seconds) {
    const long double days = static_cast<long double>(Seconds) * (1.0L / 86400.0L) + UnixDateDelta;
    return static_cast<TDateTime>(days);
}

Word PortTextToNumber(const String& Text) {
    Integer port = 0;
    // Text that is no number, or a port outside 1 to 65535, gives 502; 70000 is refused here
    // instead of being cut to 4464 by the cast.
    if (!TryStrToInt(Text, port) || port < 1 || port > 65535) return DefaultModbusPort;
    return static_cast<Word>(port);
}

String IPv4Text(const Byte Octets[4]) {
    return IntToStr(Octets[0]) + "." + IntToStr(Octets[1]) + "." + IntToStr(Octets[2]) + "." + IntToStr(Octets[3]);
}

bool ParseIPv4Text(const String& Text, Byte Octets[4]) {
    String rest = Text;
    Integer fields[4] = {};
    for (int k = 3; k >= 0; --k) {
        String field;
        const auto dot = rest.rfind('.');
        if (dot == String::npos) {
            field = rest;
        } else {
            field = rest.substr(dot + 1);
            rest.resize(dot);
        }
        if (!TryStrToInt(TrimRight(field), fields[k])) return false;
    }
    // Octets is written after the four fields have parsed, so a failed call leaves the caller's
    // bytes as they were. Fields are clamped, not wrapped: 300 becomes 255 instead of 44.
    for (int k = 0; k < 4; ++k) Octets[k] = static_cast<Byte>(std::clamp<Integer>(fields[k], 0, 255));
    return true;
}
