#pragma once
// The main window in one of the network modes, pointed at loopback; good replies are
// recorded with their data and end the head request as the reply application would.
#include <poll.h>

#include <chrono>

#include "platform/net/NetTCPClient.h"
#include "platform/rtl/MainThread.h"
#include "platform/ui/TimerComponent.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/SimulatedInstrument.h"

// Every network test runs with the loopback guard on, also when started by hand.
inline const bool kLoopbackGuardOn = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

struct NetworkWindow : MainWindow {
    std::vector<Bytes> replies;
    std::vector<Word> replySerials;

    explicit NetworkWindow(Integer Mode) {
        MBTCPIPArgs = TMBTCPIPArgs{};
        form->ConnMode = Mode;
        form->DevIP = "127.000.000.001";
        form->Retries = 1;
        FrameLinks.ApplyReply = [this] {
            replies.emplace_back(MBTCPIPArgs.RxData, MBTCPIPArgs.RxData + MBTCPIPArgs.RxDataLen);
            replySerials.push_back(MBTCPIPArgs.ReplySerNum);
            if (form->RequestQueueCount > 0) {
                if (form->RequestQueue[0].Status) *form->RequestQueue[0].Status = RequestDone;
                form->RequestQueueCount = 0;
            }
            form->Sender_Timer->SetEnabled(true);
        };
    }
    ~NetworkWindow() { FrameLinks = TFrameLinks{}; }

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

// Milliseconds of the real clock that Work takes.
template <typename Work>
long long RealMilliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
