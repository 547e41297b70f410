#pragma once
// The system's wheel lines set for a test's length, and set back after it.
#include "platform/win/SystemInfo.h"

struct TWheelLines {
    UINT before = 3;
    explicit TWheelLines(UINT Lines) {
        SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &before, 0);
        SystemParametersInfo(SPI_SETWHEELSCROLLLINES, Lines, nullptr, 0);
    }
    ~TWheelLines() { SystemParametersInfo(SPI_SETWHEELSCROLLLINES, before, nullptr, 0); }
    TWheelLines(const TWheelLines&) = delete;
    TWheelLines& operator=(const TWheelLines&) = delete;
};
