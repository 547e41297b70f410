#pragma once
// The parameter grid against a simulated instrument: the main window pointed at it on
// one of the lines, and the dispatcher run until the work in hand is done.
#include <chrono>
#include <thread>

#include "app/SerialDrv.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Windows.h"
#include "tests/app/NetworkTests.h"
#include "tests/app/ParameterGridFixture.h"
#include "tests/app/SimulatedInstrument.h"

inline const bool kGridLoopbackGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

// The simulator's serial line, as COM5.
constexpr int SimulatedComPort = 5;

struct InstrumentGrid : ParameterGridWindow {
    InstrumentGrid() {
        w.NoTransactionOpen();
        w.OneSendingEach();
    }
    void OnSerialLine(Byte Address = 247) { w.OnSerialLine(SimulatedComPort, Address); }
    void OnTCP(int Port, bool ModbusTCPFraming) { w.OnTCP(Port, ModbusTCPFraming); }
    void OnUDP(Word Serial) { w.OnUDP(Serial); }

    // Runs the dispatcher until Done holds (or a generous limit), waiting for real for
    // each reply to reach the port or the listener before the clock moves on.
    template <typename Done>
    bool RunUntil(Done done) {
        form->Sender_Timer->SetEnabled(true);
        SerialDrv::TSerialPortDriver* driver = form->Main_SerialPortDriver;
        for (int step = 0; step < 20000 && !done(); ++step) {
            if (driver->Connected()) WaitForLineInput(driver, 7);
            if (form->UDPReplyPending) {
                WaitForMainThreadWork(2000);
                RunMainThreadQueue();
            }
            w.app.Advance(10);
        }
        return done();
    }
    bool RunQueue() {
        return RunUntil([&] { return form->RequestQueueCount == 0 && form->NetChangeStep == 0; });
    }
};

// The requests the simulator logged, from the first on, as hex text.
inline std::vector<std::string> LoggedRequests(SimulatedInstrument& Sim, size_t Count) {
    std::vector<std::string> out;
    for (size_t n = 1; n <= Count; ++n) {
        // A request's line comes before its reply's.
        const std::string request = Sim.WaitForLine("#" + std::to_string(n) + " ");
        const size_t at = request.find("<- ");
        out.push_back(at == std::string::npos ? request : request.substr(at + 3));
    }
    return out;
}
