// The line settings that drive or watch modem lines around the data: RTS toggled for
// an RS-485 direction, output held on DSR, DTR following the room in the input queue.
// A pseudo-terminal has no modem lines, so the test plays them.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/comm/ModemLines.h"
#include "platform/rtl/Sync.h"
#include "tests/platform/comm/OpenPort.h"
#include "tests/platform/comm/ThreadWaits.h"

namespace {
// A port whose modem lines the test plays: the outputs as the layer drives them, the
// inputs as the test sets them.
struct PlayedLinesPort : OpenPort {
    std::mutex Lock;
    int Lines = TIOCM_DSR | TIOCM_CTS;
    std::function<void(int Lines, bool On)> OnDrive;  // called as the layer drives a line

    PlayedLinesPort() {
        SetModemLineAccess({[this](int, int& lines) {
                                std::lock_guard<std::mutex> guard(Lock);
                                lines = Lines;
                                return true;
                            },
                            [this](int, int lines, bool on) {
                                std::function<void(int, bool)> observe;
                                {
                                    std::lock_guard<std::mutex> guard(Lock);
                                    Lines = on ? Lines | lines : Lines & ~lines;
                                    observe = OnDrive;
                                }
                                if (observe) observe(lines, on);
                                return true;
                            }});
    }
    ~PlayedLinesPort() override {
        if (Port != INVALID_HANDLE_VALUE) CloseHandle(Port);
        Port = INVALID_HANDLE_VALUE;
        SetModemLineAccess({});
    }
    bool Line(int line) {
        std::lock_guard<std::mutex> guard(Lock);
        return (Lines & line) != 0;
    }
    void SetInput(int line, bool on) {
        std::lock_guard<std::mutex> guard(Lock);
        Lines = on ? Lines | line : Lines & ~line;
    }
    void Change(const std::function<void(DCB&)>& edit) {
        DCB dcb;
        ASSERT_TRUE(GetCommState(Port, &dcb));
        edit(dcb);
        ASSERT_TRUE(SetCommState(Port, &dcb));
    }
};
}  // namespace

TEST_F(PlayedLinesPort, RtsTogglesAroundTheBytesOfAWriteAndDropsAfterTheLastHasLeft) {
    Open();
    SetInput(TIOCM_RTS, true);
    Change([](DCB& dcb) { dcb.fRtsControl = RTS_CONTROL_TOGGLE; });
    EXPECT_FALSE(Line(TIOCM_RTS)) << "a toggled line listens between writes";
    EXPECT_EQ(([this] { DCB d; GetCommState(Port, &d); return d.fRtsControl; })(), RTS_CONTROL_TOGGLE);

    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i);
    // Each change of RTS with what the instrument has by then; on the drop it takes all
    // that was sent, which is there only if the drop came after the last byte.
    std::vector<std::pair<bool, std::size_t>> changes;
    std::string arrived;
    OnDrive = [&](int lines, bool on) {
        if (!(lines & TIOCM_RTS)) return;
        if (!on) arrived += Pty.Receive(bytes.size() - arrived.size());
        changes.emplace_back(on, arrived.size());
    };
    for (int round = 0; round < 2; ++round) {
        changes.clear();
        arrived.clear();
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(Port, bytes.data(), 300, &written, nullptr));
        EXPECT_EQ(written, 300u);
        EXPECT_EQ(changes, (std::vector<std::pair<bool, std::size_t>>{{true, 0}, {false, 300}})) << "round " << round;
        EXPECT_EQ(arrived, bytes);
    }
    OnDrive = nullptr;
}

TEST_F(PlayedLinesPort, OutputWaitsWhileDsrIsLowWhenDsrFlowIsOn) {
    Open(FILE_FLAG_OVERLAPPED);
    Change([](DCB& dcb) { dcb.fOutxDsrFlow = 1; });
    SetInput(TIOCM_DSR, false);
    COMMTIMEOUTS t;
    t.WriteTotalTimeoutConstant = 100;
    ASSERT_TRUE(SetCommTimeouts(Port, &t));
    OVERLAPPED ov;
    ov.hEvent = CreateEvent(nullptr, 1, 0, nullptr);
    DWORD written = 0, moved = 0;

    // Held for longer than its time-out: the write ends with nothing sent.
    ASSERT_FALSE(WriteFile(Port, "held", 4, &written, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_FALSE(GetOverlappedResult(Port, &ov, &moved, 1));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(moved, 0u);

    // Held until DSR rises, then sent.
    t.WriteTotalTimeoutConstant = 0;
    ASSERT_TRUE(SetCommTimeouts(Port, &t));
    ASSERT_FALSE(WriteFile(Port, "go", 2, &written, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    ASSERT_TRUE(AwaitThreadsInDescriptorWaits(1));
    EXPECT_FALSE(GetOverlappedResult(Port, &ov, &moved, 0));
    SetInput(TIOCM_DSR, true);
    EXPECT_TRUE(GetOverlappedResult(Port, &ov, &moved, 1));
    EXPECT_EQ(moved, 2u);
    EXPECT_EQ(Pty.Receive(2), "go");  // and nothing of the write that timed out
    CloseHandle(ov.hEvent);
}

TEST_F(PlayedLinesPort, DtrHandshakeDropsDtrWhenTheInputQueueFillsAndRaisesItWhenDrained) {
    Open();
    ASSERT_TRUE(SetupComm(Port, 64, 64));
    Change([](DCB& dcb) {
        dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
        dcb.XonLim = 8;    // raised again at 8 bytes waiting or fewer
        dcb.XoffLim = 16;  // dropped at 16 bytes of room or less
    });
    EXPECT_TRUE(Line(TIOCM_DTR));

    Pty.Send(std::string(50, 'a'));
    ASSERT_EQ(WaitForInput(50), 50u);
    EXPECT_FALSE(Line(TIOCM_DTR)) << "14 bytes of room left";

    char buf[64];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(Port, buf, 40, &read, nullptr));
    EXPECT_FALSE(Line(TIOCM_DTR)) << "10 bytes still waiting";
    ASSERT_TRUE(ReadFile(Port, buf, 4, &read, nullptr));
    EXPECT_TRUE(Line(TIOCM_DTR)) << "6 bytes waiting";
}

// A device that cannot report DSR (a pseudo-terminal) never holds output for it.
TEST_F(OpenPort, DsrFlowHoldsNothingOnADeviceWithoutModemLines) {
    Open();
    DCB dcb;
    ASSERT_TRUE(GetCommState(Port, &dcb));
    dcb.fOutxDsrFlow = 1;
    ASSERT_TRUE(SetCommState(Port, &dcb));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(Port, "free", 4, &written, nullptr));
    EXPECT_EQ(Pty.Receive(4), "free");
}
