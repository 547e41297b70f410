#pragma once
// A day of a transmitter's readings as an instrument sends them, for the tests and the
// benchmarks alike: humidity and temperature, each a float with the sensor's noise in
// all its digits, no two alike within a series.
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

// A repeatable noise in [-0.5, 0.5) for each record and series.
inline double DayReadingNoise(std::int64_t Record, std::int64_t Series) {
    std::uint64_t x = std::uint64_t(Record) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(Series + 1) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return double(x >> 11) / double(1ull << 53) - 0.5;
}

// The readings of one series, none alike: each value made a float, or, when an earlier
// reading of the series holds that float already, the nearest float above it that none
// holds. Alike as floats compare, as the program compares and shows them: 0 and -0 are
// one value, two NaNs never alike.
class TUnseenReadings {
public:
    explicit TUnseenReadings(std::size_t Readings = 0) { FSeen.reserve(Readings); }
    float Take(double Value) {
        float v = static_cast<float>(Value);
        while (!FSeen.insert(v).second) v = std::nextafter(v, std::numeric_limits<float>::infinity());
        return v;
    }

private:
    std::unordered_set<float> FSeen;
};

// Device's readings through Records records, given to Put(Record, Humidity, Temperature)
// in record order; their curves make a cycle every CycleRecords records (a day's records
// for a day as it passes).
// Every 16th device from the 6th (Device % 16 == 5) climbs past 100 % humidity at its
// peak, and every 16th from the 12th falls under -50 °C at its trough: past the charts'
// fixed scales.
template <class TPut>
void DifferingDeviceDay(int Device, int Records, int CycleRecords, TPut&& Put) {
    constexpr double Pi = 3.14159265358979;
    const double wet = Device % 16 == 5 ? 40.0 : 0.0, cold = Device % 16 == 11 ? -72.0 : 0.0;
    TUnseenReadings humidities(static_cast<std::size_t>(Records)), temperatures(static_cast<std::size_t>(Records));
    for (int r = 0; r < Records; ++r) {
        const double phase = r * 2 * Pi / CycleRecords;
        const double rh = 45.0 + wet + 20.0 * std::sin(phase + Device * 0.1) + 0.8 * DayReadingNoise(r, 2 * Device);
        const double t = 20.0 + cold + 6.0 * std::cos(phase + Device * 0.05) + 0.4 * DayReadingNoise(r, 2 * Device + 1);
        Put(r, humidities.Take(rh), temperatures.Take(t));
    }
}
