#pragma once
// The polling client at its designed scale: 246 transmitters (addresses 2-247) polled
// every 5 seconds, a file a day. The archive is made the way the client's own poll
// fills one, with values that drift, regulation and relays that switch, set points that
// darken out-of-band points, and now and then a device that does not answer.
//
// The day users have is one whose values all differ within each series, as an
// instrument's floats do: each reading carries the sensor's noise, no two readings of a
// series are alike, and a few devices stray past the charts' fixed scales (humidity over
// 100 %, temperature under -50 °C): tests/support/DifferingDay.h, the client's tests'
// day too. The kinder day rounds every value to 0.1 in a narrow band, so a series holds
// only a few hundred different values.
#include <memory>

#include "app/client/Zuvclient_work.h"

constexpr Integer ClientDayRecords = 17280;  // 24 h at one record per 5 s
constexpr Integer ClientHourRecords = 720;

// The settings block polling and showing the first Devices addresses over TCP/IP.
TZUVClientSettings ClientScaleBlock(Integer Devices = ClientDeviceCount);
enum class TClientDayValues { AllDiffer, RoundedToTenths };
// Records records of Devices samples, 5 s apart from 9 December 2025, 00:00.
std::unique_ptr<TClientArchive> ClientScaleArchive(Integer Records, Integer Devices = ClientDeviceCount,
                                                   TClientDayValues Values = TClientDayValues::AllDiffer);
