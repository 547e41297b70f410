/*
 * Computes settings and synthetic samples from record and device numbers. ClientScaleBlock works
 * alone and touches no archive. ClientScaleArchive allocates the archive, lets one of two fillers
 * write humidity and temperature, then passes over the records again for the time and status,
 * which neither filler sets. Devices count from 0 in both, so settings and samples agree when both
 * get the same device count.
 */
#include "bench/ClientDayArchive.h"

#include <cmath>
#include <string>

#include "tests/support/DifferingDay.h"

TZUVClientSettings ClientScaleBlock(Integer Devices) {
    TZUVClientSettings b;
    b.PollPeriod = 5;
    b.DaysPerFile = 1;
    b.ConnMode = ModbusTCPMode;
    b.MBTCPIP_RTU = 1;
    b.TableFilterMax = 100;
    b.TableFilterUpBound = 100;
    // A count above ClientDeviceCount is cut to it; slots past Devices keep their defaults.
    for (Integer i = 0; i < Devices && i < ClientDeviceCount; ++i) {
        TZUVDeviceSettings& d = b.Devices[i];
        d.Polled = 1;
        d.Shown = 1;
        SetFieldText(d.Description, "Склад " + std::to_string(i + FirstClientAddress));
        d.IPAddress = {127, 0, 0, 1};
        d.Port = 502;
        // Colours spread over the cube, none of them black or white.
        d.Colour = (0x40u + (i * 37u) % 0xB0u) | (0x40u + (i * 71u) % 0xB0u) << 8 | (0x40u + (i * 113u) % 0xB0u) << 16;
        // The bands cannot cross: humidity limits run 60 to 69 over 30 to 36, temperature limits
        // 25 to 29 over 15 to 18.
        d.RHUpper = 60.0f + i % 10;
        d.RHLower = 30.0f + i % 7;
        d.TUpper = 25.0f + i % 5;
        d.TLower = 15.0f + i % 4;
        d.RHRelayMode = static_cast<Byte>(i % 2);
        d.TRelayMode = static_cast<Byte>((i / 2) % 2);
    }
    return b;
}

namespace {

constexpr TDateTime DayStart = 46000.0;  // 9 December 2025
constexpr double Pi = 3.14159265358979;

Cardinal DayStatus(Integer r, Integer d) {
    Cardinal status = 0;
    if (d % 3 != 0) status |= 1u << 3;                      // humidity regulation
    if (d % 4 != 0) status |= 1u << 5;                      // temperature regulation
    if ((r / 60 + d) % 2 == 0) status |= 1u << 4 | 1u << 6;  // the relays switch every 5 minutes
    if ((r / 720 + d) % 5 == 0) status |= 1u << 0;           // heating, hour by hour
    if ((r + d * 13) % 997 == 0) status |= 1u << 2;          // a sensor error now and then
    // Assigns instead of or-ing, so it must stay last: record 0 of device 0 has gathered bits 0,
    // 2, 4 and 6 here and ends with bit 7 alone.
    if ((r + d * 7) % 1499 == 0) status = 1u << 7;           // a device that did not answer
    return status;
}

void FillRoundedDay(TClientArchive& a, Integer Records, Integer Devices) {
    for (Integer r = 0; r < Records; ++r) {
        // One full wave spans ClientDayRecords whatever Records is, so a shorter archive holds the
        // start of the day, not a squeezed day.
        const double phase = r * 2 * Pi / ClientDayRecords;
        for (Integer d = 0; d < Devices; ++d) {
            TClientSample& s = a.Records[std::size_t(r)].Samples[std::size_t(d)];
            s.Humidity = static_cast<Single>(std::round((45.0 + 20.0 * std::sin(phase + d * 0.1) + (r * 7 + d) % 10 * 0.1) * 10) / 10);
            s.Temperature = static_cast<Single>(std::round((20.0 + 6.0 * std::cos(phase + d * 0.05) + (r * 3 + d) % 10 * 0.1) * 10) / 10);
        }
    }
}

void FillDifferingDay(TClientArchive& a, Integer Records, Integer Devices) {
    for (Integer d = 0; d < Devices; ++d)
        DifferingDeviceDay(d, Records, ClientDayRecords, [&](int r, float Humidity, float Temperature) {
            TClientSample& s = a.Records[std::size_t(r)].Samples[std::size_t(d)];
            s.Humidity = Humidity;
            s.Temperature = Temperature;
        });
}

}  // namespace

std::unique_ptr<TClientArchive> ClientScaleArchive(Integer Records, Integer Devices, TClientDayValues Values) {
    auto a = NewClientArchive(Records, Devices);
    if (Values == TClientDayValues::AllDiffer) FillDifferingDay(*a, Records, Devices);
    else FillRoundedDay(*a, Records, Devices);
    for (Integer r = 0; r < Records; ++r) {
        TClientArchiveRecord& record = a->Records[std::size_t(r)];
        // Worked out from r each time, so rounding does not build up; record 720 falls 3600 /
        // 86400 of a day, one hour, after DayStart.
        record.Time = DayStart + r * 5.0 / 86400.0;
        for (Integer d = 0; d < Devices; ++d) record.Samples[std::size_t(d)].Status = DayStatus(r, d);
    }
    return a;
}
