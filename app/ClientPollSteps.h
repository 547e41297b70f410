#pragma once
// The steps of the polling client's poll of one device, each one read the main window
// composes: the readings every cycle (a transmitter or meter's humidity and
// temperature, a КВР instrument's measured value, and the discrete inputs), then the
// device's own parameters once per start of the poll.
#include "platform/rtl/Types.h"

enum TClientPollStep : Byte {
    HumidityStep = 0,
    TemperatureStep = 1,
    MeasuredValueStep = 2,   // a КВР instrument's, in place of the two above
    DiscreteInputsStep = 3,  // heating, regulation, relays and sensor error
    SetPointsStep = 4,       // the four set points
    CharacteristicStep = 5,  // the two-point characteristic the correction factors come from
    SensorTypeStep = 6,      // a КВР instrument's sensor type
    RangeStep = 7,           // a КВР instrument's range
    PollStepFailed = 255     // the step failed: the device is left for this cycle
};
constexpr Byte FirstParameterStep = SetPointsStep;
constexpr Byte LastPollStep = RangeStep;

// The step argument of a request that is no step of the client's poll (any negative
// step is none).
constexpr Integer NoPollStep = -1;
