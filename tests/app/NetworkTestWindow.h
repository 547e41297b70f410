#pragma once
// The main window in one of the network modes, pointed at loopback, recording the data
// of good replies.
#include <poll.h>

#include <chrono>
#include <thread>

#include "app/SerialDrv.h"
#include "platform/net/NetTCPClient.h"
#include "platform/rtl/MainThread.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Windows.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/SimulatedInstrument.h"

// Every network test runs with the loopback guard on, also when started by hand.
inline const bool kLoopbackGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

struct NetworkWindow : MainWindow {
    std::vector<Bytes>& replies = recorder->Replies;
    std::vector<Word>& replySerials = recorder->ReplySerials;

    explicit NetworkWindow(Integer Mode) {
        MBTCPIPArgs = TMBTCPIPArgs{};
        form->ConnMode = Mode;
        form->DevIP = "127.000.000.001";
        form->Retries = 1;
    }

    // Queues a read of the captioned row and lets the dispatcher send it at once.
    void Read(const String& Caption, Byte* Status = nullptr, String* Text = nullptr) {
        ASSERT_TRUE(form->QueueModbusRequest(SlotOf(Caption), true, Status, 0, Text)) << Caption;
        form->Sender_TimerTimer(form->Sender_Timer);
    }

    // Runs the work handed to the main thread (datagrams from the listener) until Done
    // holds, within a generous real limit.
    template <typename Done>
    static bool PumpUntil(Done done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            WaitForMainThreadWork(100);
            RunMainThreadQueue();
        }
        return done();
    }
};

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

// Milliseconds of the real clock that Work takes.
template <typename Work>
long long RealMilliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
