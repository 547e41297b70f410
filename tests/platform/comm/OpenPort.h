#pragma once
// A serial port for tests: COM5, the device end of a pseudo-terminal pair whose other
// end the test plays as the instrument.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

#include "platform/comm/CommApi.h"
#include "tests/platform/comm/PtyPort.h"

inline HANDLE OpenCom5(DWORD flags = 0) {
    return CreateFile("\\\\.\\COM5", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      flags | FILE_ATTRIBUTE_NORMAL, 0);
}

// A port opened and set to Baud 8N1 with reads that return what is there.
struct OpenPort : ::testing::Test {
    PtyPort Pty;
    HANDLE Port = INVALID_HANDLE_VALUE;

    void Open(DWORD flags = 0) {
        Port = OpenCom5(flags);
        ASSERT_GE(Port, 1);
        DCB dcb;
        ASSERT_TRUE(GetCommState(Port, &dcb));
        dcb.BaudRate = 9600;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fOutX = dcb.fInX = dcb.fOutxCtsFlow = 0;  // no flow control: every byte is data
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        ASSERT_TRUE(SetCommState(Port, &dcb));
        COMMTIMEOUTS t;
        t.ReadIntervalTimeout = MAXDWORD;
        ASSERT_TRUE(SetCommTimeouts(Port, &t));
    }
    ~OpenPort() override {
        if (Port != INVALID_HANDLE_VALUE) CloseHandle(Port);
    }
    // Waits (for real, within a limit generous for a busy machine) until the port has
    // count bytes waiting.
    DWORD WaitForInput(DWORD count) {
        COMSTAT stat;
        DWORD errors = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            ClearCommError(Port, &errors, &stat);
            if (stat.cbInQue >= count) break;
            poll(nullptr, 0, 10);
        } while (std::chrono::steady_clock::now() < limit);
        return stat.cbInQue;
    }
};
