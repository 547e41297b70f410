#pragma once
// The serial line tests' wait for what an instrument sent: the bytes arrive on the
// line's reader thread in real time, whatever the test clock says.
#include <chrono>
#include <thread>

#include "app/SerialDrv.h"
#include "platform/comm/CommApi.h"

// Waits (for real, within a generous limit) until the driver's open line has Count bytes
// waiting; false when the line closes or the limit passes first.
inline bool WaitForLineInput(SerialDrv::TSerialPortDriver* Driver, DWORD Count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Driver->Connected() && std::chrono::steady_clock::now() < limit) {
        DWORD errors = 0;
        COMSTAT stat{};
        ClearCommError(Driver->ComHandle(), &errors, &stat);
        if (stat.cbInQue >= Count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
