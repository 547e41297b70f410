// A serial port when things go wrong underneath: the far end goes away, the port is
// closed while another thread waits on it, an OVERLAPPED is reused as soon as its
// operation is done; and waits that cost nothing while nothing happens.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/rtl/Sync.h"
#include "tests/platform/comm/OpenPort.h"
#include "tests/platform/comm/ThreadWaits.h"

namespace {
using SteadyClock = std::chrono::steady_clock;

long long MsSince(SteadyClock::time_point start, SteadyClock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

// What a call on another thread came back with, and when.
struct Outcome {
    BOOL Ok = 0;
    DWORD Error = 0;
    DWORD Moved = 0;
    std::string Bytes;
    SteadyClock::time_point End;
};

// The calls that wait on a line.
enum class Call { Read, OverlappedRead, WaitEvent, OverlappedWaitEvent };

Outcome RunCall(HANDLE port, Call call) {
    Outcome o;
    char buf[64] = {};
    DWORD mask = 0;
    OVERLAPPED ov;
    ov.hEvent = CreateEvent(nullptr, 1, 0, nullptr);
    switch (call) {
    case Call::Read: o.Ok = ReadFile(port, buf, sizeof buf, &o.Moved, nullptr); break;
    case Call::OverlappedRead:
        o.Ok = ReadFile(port, buf, sizeof buf, &o.Moved, &ov);
        if (!o.Ok && GetLastError() == ERROR_IO_PENDING) o.Ok = GetOverlappedResult(port, &ov, &o.Moved, 1);
        break;
    case Call::WaitEvent: o.Ok = WaitCommEvent(port, &mask, nullptr); break;
    case Call::OverlappedWaitEvent:
        o.Ok = WaitCommEvent(port, &mask, &ov);
        if (!o.Ok && GetLastError() == ERROR_IO_PENDING) o.Ok = GetOverlappedResult(port, &ov, &o.Moved, 1);
        break;
    }
    o.Error = o.Ok ? 0 : GetLastError();
    o.End = SteadyClock::now();
    o.Bytes.assign(buf, o.Moved <= sizeof buf ? o.Moved : 0);
    CloseHandle(ov.hEvent);
    return o;
}

// A port with a call waiting on it in another thread.
struct WaitingPort : OpenPort {
    std::future<Outcome> Waiting;

    void Start(Call call, DWORD readTotalMs) {
        const bool overlapped = call == Call::OverlappedRead || call == Call::OverlappedWaitEvent;
        Open(overlapped ? FILE_FLAG_OVERLAPPED : 0);
        COMMTIMEOUTS t;  // all zero: a read waits for its whole count
        t.ReadTotalTimeoutConstant = readTotalMs;
        ASSERT_TRUE(SetCommTimeouts(Port, &t));
        ASSERT_TRUE(SetCommMask(Port, EV_RXCHAR | EV_TXEMPTY | EV_CTS | EV_DSR | EV_RLSD | EV_ERR | EV_BREAK));
        Waiting = std::async(std::launch::async, [this, call] { return RunCall(Port, call); });
        ASSERT_TRUE(AwaitThreadsInDescriptorWaits(1)) << "the call never started to wait";
    }
    // The call's outcome; a call still waiting after a generous limit is a failure, and
    // closing the port then ends it so that the test itself ends.
    Outcome Finish() {
        if (Waiting.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the call is still waiting";
            CloseHandle(Port);
            Port = INVALID_HANDLE_VALUE;
        }
        return Waiting.get();
    }
};

struct DeadLineCase {
    const char* Name;
    Call What;
    DWORD ReadTotalMs;  // 0: no time-out at all
};

void PrintTo(const DeadLineCase& c, std::ostream* os) { *os << c.Name; }

class DeadLine : public WaitingPort, public ::testing::WithParamInterface<DeadLineCase> {};
}  // namespace

TEST_P(DeadLine, AWaitingCallFailsAtOnceWhenTheFarEndGoes) {
    const DeadLineCase c = GetParam();
    Start(c.What, c.ReadTotalMs);
    const auto hangUp = SteadyClock::now();
    Pty.HangUp();
    const Outcome o = Finish();
    EXPECT_FALSE(o.Ok);
    EXPECT_EQ(o.Error, ERROR_GEN_FAILURE);
    // At once: far sooner than the 3 s time-out, with room for a loaded machine.
    EXPECT_LT(MsSince(hangUp, o.End), 1000);

    // Once gone, the line stays gone: the next calls fail at once too.
    char buf[4];
    DWORD read = 0, mask = 0;
    if (c.What == Call::Read) {
        EXPECT_FALSE(ReadFile(Port, buf, sizeof buf, &read, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    }
    if (c.What == Call::WaitEvent) {
        EXPECT_FALSE(WaitCommEvent(Port, &mask, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, DeadLine,
                         ::testing::Values(DeadLineCase{"ReadWithATimeOut", Call::Read, 3000},
                                           DeadLineCase{"ReadWithoutTimeOuts", Call::Read, 0},
                                           DeadLineCase{"OverlappedRead", Call::OverlappedRead, 3000},
                                           DeadLineCase{"EventWait", Call::WaitEvent, 0},
                                           DeadLineCase{"OverlappedEventWait", Call::OverlappedWaitEvent, 0}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(WaitingPort, ClosingThePortUnderAReaderAbortsTheReadAndNoLaterPipeIsRead) {
    // The descriptors the port leaves behind would be handed to the next pipe; a few
    // rounds make that reuse likely if they were let go under the reader.
    for (int round = 0; round < 5; ++round) {
        Start(Call::Read, 2000);
        const auto closing = SteadyClock::now();
        ASSERT_TRUE(CloseHandle(Port));
        Port = INVALID_HANDLE_VALUE;
        // Pipes with a few bytes and no writer left, so a read of one never blocks.
        std::vector<int> pipes;
        for (int i = 0; i < 4; ++i) {
            int p[2];
            ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
            ASSERT_EQ(write(p[1], "PIPE", 4), 4);
            close(p[1]);
            pipes.push_back(p[0]);
        }
        const Outcome o = Finish();
        for (int fd : pipes) close(fd);
        EXPECT_FALSE(o.Ok) << "round " << round;
        EXPECT_EQ(o.Error, ERROR_OPERATION_ABORTED) << "round " << round;
        EXPECT_EQ(o.Moved, 0u) << "round " << round;
        EXPECT_EQ(o.Bytes.find("PIPE"), std::string::npos) << "round " << round;
        EXPECT_LT(MsSince(closing, o.End), 1000) << "round " << round;
    }
}

// Threads waiting on a port that has nothing to do are not woken: no time slices, no
// polling. The three waits of a serial library's dispatcher: a read, an event wait and
// the wait for the event wait's outcome.
TEST_F(OpenPort, WaitsOnAnIdlePortCostNothing) {
    Open(FILE_FLAG_OVERLAPPED);
    COMMTIMEOUTS t;
    t.ReadTotalTimeoutConstant = 30000;
    ASSERT_TRUE(SetCommTimeouts(Port, &t));
    ASSERT_TRUE(SetCommMask(Port, EV_RXCHAR | EV_TXEMPTY | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING));
    auto eventWait = std::async(std::launch::async, [this] { return RunCall(Port, Call::OverlappedWaitEvent); });
    auto read = std::async(std::launch::async, [this] { return RunCall(Port, Call::OverlappedRead); });
    ASSERT_TRUE(AwaitThreadsInDescriptorWaits(2));

    const long before = ProcessSwitches();
    poll(nullptr, 0, 500);  // the span watched: half a second of nothing
    const long switches = ProcessSwitches() - before;
    EXPECT_LT(switches, 10);

    ASSERT_TRUE(CloseHandle(Port));
    Port = INVALID_HANDLE_VALUE;
    EXPECT_EQ(eventWait.get().Error, ERROR_OPERATION_ABORTED);
    EXPECT_EQ(read.get().Error, ERROR_OPERATION_ABORTED);
}

// The operation's event is set before its outcome shows, never after: a caller that
// sees the outcome may start the next operation with the same structure at once.
TEST_F(OpenPort, AnOverlappedStructureOnTheStackServesTenThousandWrites) {
    Open(FILE_FLAG_OVERLAPPED);
    ASSERT_TRUE(EscapeCommFunction(Port, SETXOFF));  // output held, so every write has to wait
    HANDLE event = CreateEvent(nullptr, 1, 0, nullptr);
    OVERLAPPED ov;
    int misplaced = 0, late = 0;
    for (int i = 0; i < 10000; ++i) {
        ov = OVERLAPPED{};
        ov.hEvent = event;
        DWORD written = 0, moved = 0;
        ASSERT_FALSE(WriteFile(Port, "x", 1, &written, &ov));
        ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
        if (WaitForSingleObject(event, 0) != WAIT_TIMEOUT) ++misplaced;
        ASSERT_TRUE(PurgeComm(Port, PURGE_TXABORT));
        ASSERT_FALSE(GetOverlappedResult(Port, &ov, &moved, 1));
        ASSERT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
        if (WaitForSingleObject(event, 0) != WAIT_OBJECT_0) ++late;
    }
    EXPECT_EQ(misplaced, 0) << "a finished write set the event of the next one";
    EXPECT_EQ(late, 0) << "the outcome showed before the event was set";
    CloseHandle(event);
}
