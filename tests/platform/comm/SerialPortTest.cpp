/*
 * Drives the serial layer through its Windows-style calls against a pseudo-terminal and compares
 * what the calls report with what the terminal's other end sees. A test that opens COM5 finds it
 * through the COM_PORTS environment variable, which PtyPort sets when built and clears when
 * destroyed; the variable is shared by the whole process, so the PtyPort must exist before the
 * port is opened. Fixture tests call Open first and get 9600 8N1 with reads that do not wait; a
 * test that needs a waiting read sets its own time-outs after that. The flow goes from names and
 * locks through line settings to transfers, event waits and settings strings.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/comm/CommPorts.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Sync.h"
#include "tests/platform/comm/OpenPort.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/PumpUntil.h"

// The answer 0 means "no port name", which is why COM0 cannot be a port. Case does not matter, but
// the digits must reach the end of the name and may not start with a zero: "com3" gives 3, "COM1x"
// and "COM03" give 0. So a port has one number and a number has one spelling.
TEST(PortNames, TheNumberComesAfterEitherPrefix) {
    struct Case {
        const char* name;
        Integer number;
    };
    for (const Case& c : {Case{"COM1", 1}, Case{"\\\\.\\COM12", 12}, Case{"com3", 3}, Case{"COM", 0},
                          Case{"COM1x", 0}, Case{"LPT1", 0}, Case{"\\\\.\\", 0}, Case{" COM1", 0},
                          Case{"\\\\?\\COM1", 0}, Case{"COM03", 0}, Case{"\\\\.\\COM007", 0}, Case{"COM0", 0}})
        EXPECT_EQ(ComPortNumberOfName(c.name), c.number) << c.name;
}

TEST(PortNames, ComPortsReplacesDiscoveryAndEmptyMeansNone) {
    // Two of the four entries survive: "bad" has no equals sign and LPT2 is not a COM name. The
    // table closes up over what it drops, so COM7 stands at index 1.
    setenv("COM_PORTS", "COM1=/dev/ttyUSB0;COM7=/tmp/ttyV0;bad;LPT2=/dev/x", 1);
    auto table = ComPortTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].Number, 7);
    EXPECT_EQ(table[1].Device, "/tmp/ttyV0");
    EXPECT_EQ(ComPortDevice(1), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevice(2), "");
    setenv("COM_PORTS", "", 1);
    EXPECT_TRUE(ComPortTable().empty());
}

TEST(SerialOpen, APortIsHeldByOneHolderAndFreeAgainAfterClosing) {
    PtyPort pty;
    HANDLE first = OpenCom5();
    ASSERT_GE(first, 1);

    // The short name leads to the same device as the prefixed one OpenCom5 uses, so another
    // spelling does not get past the holder.
    EXPECT_EQ(CreateFile("COM5", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    pid_t child = fork();  // another program asking for the same port
    if (child == 0) {
        HANDLE h = OpenCom5();
        // The refusal hoped for is reported as 1, not 0, so a child killed by a signal, whose exit
        // byte reads 0, cannot pass for a success. _exit also skips the exit handlers and the
        // flushing of output buffers copied from the parent.
        _exit(h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED ? 1 : 0);
    }
    int status = 0;
    // The child inherited duplicates of the parent's descriptors, and a flock lasts until the last
    // duplicate is closed or it is explicitly released. With the child gone, closing the first
    // handle below is enough to free the port.
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);

    EXPECT_TRUE(CloseHandle(first));
    HANDLE again = OpenCom5();
    EXPECT_GE(again, 1);
    CloseHandle(again);
}

TEST(SerialOpen, APortsLockIsReadAsEveryFilesLockIs) {
    // Held by another (EWOULDBLOCK, or EACCES as an SMB share answers): the port is taken.
    // A device whose file system keeps no locks opens without one; a lock that fails on
    // its own (EIO) refuses the port as a device that does not work.
    const struct {
        // The errno that flock is made to fail with, and the last error expected after the open;
        // ERROR_SUCCESS marks the row where the port must open all the same.
        int flockError;
        DWORD said;
    } cases[] = {{EWOULDBLOCK, ERROR_ACCESS_DENIED}, {EACCES, ERROR_ACCESS_DENIED}, {ENOLCK, ERROR_SUCCESS},
                 {EIO, ERROR_GEN_FAILURE}};
    PtyPort pty;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.flockError));
        const std::string why = WithFlockFailing(c.flockError, [&] {
            const HANDLE h = OpenCom5();
            // Read before any other call can replace it. For ENOLCK the open works, and the failed
            // lock must not linger as the last error.
            EXPECT_EQ(GetLastError(), c.said);
            EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.said == ERROR_SUCCESS);
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        });
        // A non-empty answer is the reason why the failure could not be staged; the test is then
        // skipped rather than counted as passed.
        if (!why.empty()) GTEST_SKIP() << why;
    }
}

TEST(SerialOpen, NamesOutsideThePortTableAreNotFound) {
    PtyPort pty;  // only COM5 exists
    // COM4 and COM6 are proper names that the table does not hold. "COM5:" and the zero-padded
    // forms come close to the port that exists but must not reach it.
    for (const char* name : {"COM4", "\\\\.\\COM6", "LPT1", "COM5:", "", "COM05", "\\\\.\\COM005"}) {
        EXPECT_EQ(CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0),
                  INVALID_HANDLE_VALUE)
            << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
}

TEST(SerialOpen, ANameLeadingToSomethingThatIsNoTerminalIsNoPortAndIsLeftUnlocked) {
    const std::string dir = std::getenv("PROGRAM_DIR") ? std::getenv("PROGRAM_DIR") : "/tmp";
    const std::string fifo = dir + "/com11-fifo";
    // A pipe left by an interrupted run would make mkfifo fail.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A regular file, a directory, a character device that is no terminal, and a named pipe.
    for (const std::string& path : {std::string("/etc/hostname"), dir, std::string("/dev/null"), fifo}) {
        setenv("COM_PORTS", ("COM11=" + path).c_str(), 1);
        HANDLE h = CreateFile("COM11", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << path;
        // O_NONBLOCK matters for the pipe, where opening for reading would otherwise block until a
        // writer came. Locks of separate opens conflict even within one process, so getting an
        // exclusive lock here shows that the refused open left none behind; LOCK_NB turns a
        // leftover lock into a failure instead of a hang.
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << path << " was locked";
        close(fd);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    setenv("COM_PORTS", "", 1);
    unlink(fifo.c_str());
}

TEST(SerialOpen, OpeningLeavesTheLineSettingsAlone) {
    PtyPort pty;
    termios t = pty.Settings();
    // Each of these shows up again in the DCB below: B1200 as BaudRate 1200, CSTOPB as
    // TWOSTOPBITS, IXOFF as fInX.
    cfsetospeed(&t, B1200);
    cfsetispeed(&t, B1200);
    t.c_cflag |= CSTOPB;
    t.c_iflag |= IXOFF;
    ASSERT_EQ(tcsetattr(pty.Instrument(), TCSANOW, &t), 0);
    // Read back rather than taken from t, because the terminal may adjust what it was asked for.
    const termios before = pty.Settings();

    HANDLE port = OpenCom5();
    ASSERT_GE(port, 1);
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    CloseHandle(port);

    // Taken after the close, so opening, GetCommState and closing must all have left the modes
    // alone.
    const termios after = pty.Settings();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(dcb.BaudRate, 1200u);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    EXPECT_TRUE(dcb.fInX);
}

// A pseudo-terminal carries bytes without framing: the system keeps its speed, stop
// bits and modes but always reports 8 data bits without parity, so data size and
// parity are checked through GetCommState.
TEST_F(OpenPort, SetCommStateGivesTheLineItsSettings) {
    Open();
    DCB dcb;
    GetCommState(Port, &dcb);
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(Port, &dcb));

    termios t = Pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // ICANON would hold bytes back until a line end and ECHO would return the instrument's bytes
    // to it; ICRNL would turn 13 into 10, and IXON would swallow 17 and 19 as flow control.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO)) << "a raw line";
    EXPECT_FALSE(t.c_iflag & (IXON | ICRNL));

    // Going back to one stop bit shows that the flag is cleared as well as set. The rest of dcb is
    // unchanged, so even parity is asked for a second time.
    dcb.StopBits = ONESTOPBIT;
    ASSERT_TRUE(SetCommState(Port, &dcb));
    t = Pty.Settings();
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    DCB back;
    GetCommState(Port, &back);
    EXPECT_EQ(back.BaudRate, 9600u);
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, EVENPARITY);
    EXPECT_EQ(back.StopBits, ONESTOPBIT);
}

// The system reports no parity here whatever was set, so a repeated request for even parity must
// not be taken for one the line refused.
TEST_F(OpenPort, ALineWithParityTakesTheSameSettingsAgain) {
    Open();
    DCB dcb;
    GetCommState(Port, &dcb);
    dcb.Parity = EVENPARITY;
    ASSERT_TRUE(SetCommState(Port, &dcb));
    // The same settings again, and then with a change the line can carry.
    EXPECT_TRUE(SetCommState(Port, &dcb));
    // A real change alongside the parity must still get through: 4800 is checked both in the DCB
    // and in the terminal's own settings.
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb.BaudRate = CBR_4800;
    EXPECT_TRUE(SetCommState(Port, &dcb));
    DCB back;
    GetCommState(Port, &back);
    EXPECT_EQ(back.Parity, EVENPARITY);
    EXPECT_EQ(back.BaudRate, 4800u);
    // Settings returns a temporary, whose address cannot be taken directly. The cast to a const
    // reference allows it, and the temporary lives to the end of the full expression, long enough
    // for the call.
    EXPECT_EQ(cfgetospeed(&static_cast<const termios&>(Pty.Settings())), static_cast<speed_t>(B4800));
    // What the line cannot take is still refused.
    dcb.ByteSize = 9;
    EXPECT_FALSE(SetCommState(Port, &dcb));
}

struct LineCase {
    DWORD rate;  // as set (a legacy code or a speed)
    Byte size, parity, stop;
    // Differs from rate just for the legacy codes: 0xFF16 reads back as 9600 and 0xFEFF as 115200.
    DWORD reads;  // the speed read back
};
class LineSettings : public OpenPort, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSettings, RoundTripThroughTheLine) {
    Open();
    const LineCase c = GetParam();
    DCB dcb;
    GetCommState(Port, &dcb);
    dcb.BaudRate = c.rate;
    dcb.ByteSize = c.size;
    dcb.Parity = c.parity;
    dcb.StopBits = c.stop;
    dcb.fOutxCtsFlow = 1;
    dcb.fOutX = 1;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    ASSERT_TRUE(SetCommState(Port, &dcb)) << GetLastError();
    DCB back;
    ASSERT_TRUE(GetCommState(Port, &back));
    EXPECT_EQ(back.BaudRate, c.reads);
    EXPECT_EQ(back.ByteSize, c.size);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stop);
    EXPECT_TRUE(back.fOutxCtsFlow);
    // Linux terminal settings have one switch for hardware flow control, CRTSCTS, covering both
    // directions. Turning on CTS flow therefore reads back as an RTS handshake, although Open had
    // set RTS_CONTROL_ENABLE.
    EXPECT_EQ(back.fRtsControl, RTS_CONTROL_HANDSHAKE);
    EXPECT_TRUE(back.fOutX);
    EXPECT_EQ(back.XoffChar, 19);
}

// The first row pairs one and a half stop bits with 5 data bits, the size they belong to. 14400
// and 256000 lie outside the classic termios speed constants, so they must be set as plain
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSettings,
    ::testing::Values(LineCase{110, 5, NOPARITY, ONE5STOPBITS, 110}, LineCase{1200, 7, ODDPARITY, TWOSTOPBITS, 1200},
                      LineCase{115200, 8, MARKPARITY, ONESTOPBIT, 115200},
                      LineCase{57600, 6, SPACEPARITY, ONESTOPBIT, 57600},
                      LineCase{14400, 8, EVENPARITY, ONESTOPBIT, 14400},
                      LineCase{256000, 8, NOPARITY, ONESTOPBIT, 256000},
                      LineCase{0xFF16, 8, NOPARITY, ONESTOPBIT, 9600}, LineCase{0xFEFF, 8, NOPARITY, ONESTOPBIT, 115200}));

TEST_F(OpenPort, SettingsTheLineCannotTakeAreRefused) {
    Open();
    DCB good;
    GetCommState(Port, &good);
    struct Bad {
        Byte size, parity, stop;
    };
    // Data sizes run from 5 to 8, so 9 and 4 fall outside. One and a half stop bits do not go with
    // 8 data bits, nor two stop bits with 5; parity 5 and stop code 3 are no known values.
    for (const Bad& b : {Bad{9, NOPARITY, ONESTOPBIT}, Bad{4, NOPARITY, ONESTOPBIT}, Bad{8, 5, ONESTOPBIT},
                         Bad{8, NOPARITY, ONE5STOPBITS}, Bad{5, NOPARITY, TWOSTOPBITS}, Bad{8, NOPARITY, 3}}) {
        DCB dcb = good;
        dcb.ByteSize = b.size;
        dcb.Parity = b.parity;
        dcb.StopBits = b.stop;
        EXPECT_FALSE(SetCommState(Port, &dcb));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // A refused call must change nothing: the size is still the 8 that Open set, not one from a
    // refused row.
    DCB now;
    GetCommState(Port, &now);
    EXPECT_EQ(now.ByteSize, good.ByteSize);
}

TEST_F(OpenPort, ThreeHundredBytesArriveCompleteAndInOrderBothWays) {
    Open();
    std::string bytes;
    // Stepping by 7, which shares no factor with 256, runs through every byte value within the
    // first 256 bytes. Zero, line ends and the flow-control characters 17 and 19 must therefore
    // all pass as data, and a lost or swapped byte shows.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7 + 1);

    DWORD written = 0;
    ASSERT_TRUE(WriteFile(Port, bytes.data(), 300, &written, nullptr));
    EXPECT_EQ(written, 300u);
    EXPECT_EQ(Pty.Receive(300), bytes);

    Pty.Send(bytes);
    // The fresh structure replaces the ReadIntervalTimeout of MAXDWORD that Open set, under which
    // the read would return at once with whatever had arrived. Now it waits for all 300 bytes, for
    // at most 5 seconds.
    COMMTIMEOUTS t;
    t.ReadTotalTimeoutConstant = 5000;  // wait for the whole count
    SetCommTimeouts(Port, &t);
    std::string got(300, '\0');
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(Port, got.data(), 300, &read, nullptr));
    EXPECT_EQ(read, 300u);
    EXPECT_EQ(got, bytes);
}

TEST_F(OpenPort, AReadThatMayNotWaitReturnsWhatIsThere) {
    Open();
    char buf[16];
    // Starts at 99 so that the 0 below can come only from the call. An empty queue is a success
    // with no bytes, not an error.
    DWORD read = 99;
    ASSERT_TRUE(ReadFile(Port, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(read, 0u);

    Pty.Send("abc");
    // The read will not wait, so the bytes must be in the queue first or the result would depend
    // on timing.
    ASSERT_EQ(WaitForInput(3), 3u);
    ASSERT_TRUE(ReadFile(Port, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(std::string(buf, read), "abc");
}

TEST_F(OpenPort, ClearCommErrorCountsWaitingBytesAndPurgeDropsThem) {
    Open();
    Pty.Send("12345");
    EXPECT_EQ(WaitForInput(5), 5u);
    // Not zero beforehand, so the check shows that the call writes it.
    DWORD errors = 77;
    COMSTAT stat;
    ASSERT_TRUE(ClearCommError(Port, &errors, &stat));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(stat.cbOutQue, 0u);
    ASSERT_TRUE(PurgeComm(Port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR));
    ClearCommError(Port, &errors, &stat);
    EXPECT_EQ(stat.cbInQue, 0u);
}

TEST_F(OpenPort, AnOverlappedEventWaitEndsWhenCharactersArrive) {
    Open(FILE_FLAG_OVERLAPPED);
    ASSERT_TRUE(SetCommMask(Port, EV_RXCHAR | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING));
    OVERLAPPED ov;
    // A manual-reset event stays set once signalled, so waiting on it here does not use up the
    // signal before GetOverlappedResult looks.
    ov.hEvent = CreateEvent(nullptr, 1, 0, nullptr);
    // Filled in when the wait completes, not when WaitCommEvent returns, so it must stay alive
    // until the result has been collected.
    DWORD mask = 0;
    ASSERT_FALSE(WaitCommEvent(Port, &mask, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_TIMEOUT);

    Pty.Send("x");
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 10000), WAIT_OBJECT_0);
    DWORD moved = 0;
    EXPECT_TRUE(GetOverlappedResult(Port, &ov, &moved, 1));
    EXPECT_EQ(mask, EV_RXCHAR);

    // Already reported: the next wait waits again, until the mask is changed.
    ASSERT_FALSE(WaitCommEvent(Port, &mask, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    // Changing the mask ends a pending wait as a success with an empty mask, which is how a caller
    // tells it from a real event.
    SetCommMask(Port, 0);
    EXPECT_TRUE(GetOverlappedResult(Port, &ov, &moved, 1));
    EXPECT_EQ(mask, 0u);
    CloseHandle(ov.hEvent);
}

// A thread that waits for its event while another closes the port must not return
// before the wait's own work is over: that work writes into the thread's OVERLAPPED,
// which by then may be stack of something else. Each round waits just as the port
// leaves the handle table, before the closing has ended the work.
TEST_F(OpenPort, AnOverlappedWaitThatAPortClosingEndsIsOverWhenItsResultIsAsked) {
    for (int round = 0; round < 20; ++round) {
        Open(FILE_FLAG_OVERLAPPED);
        ASSERT_TRUE(SetCommMask(Port, EV_RXCHAR));
        OVERLAPPED ov;
        ov.hEvent = CreateEvent(nullptr, 1, 0, nullptr);
        DWORD mask = 77;
        ASSERT_FALSE(WaitCommEvent(Port, &mask, &ov));
        ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);

        // The closing thread gets its own copy, so it never touches the fixture while this thread
        // goes on using it.
        const HANDLE port = Port;
        std::thread closer([port] { CloseHandle(port); });
        const bool left = PumpUntil([&] { return !FindHandle(port); }, [] { std::this_thread::yield(); });
        // The failing assertion below returns from the test, and destroying a thread that is still
        // joinable would terminate the whole program.
        if (!left) closer.detach();
        ASSERT_TRUE(left) << "the port stays in the handle table while it closes, round " << round;
        DWORD moved = 0;
        // The handle is already out of the table, yet the call must still wait for the operation
        // to end rather than fail at once on an unknown handle.
        EXPECT_FALSE(GetOverlappedResult(port, &ov, &moved, 1));
        // Read atomically because the port's own work may write it from another thread;
        // STATUS_PENDING here would mean that work was still going on.
        EXPECT_NE(__atomic_load_n(&ov.Internal, __ATOMIC_SEQ_CST), STATUS_PENDING) << "round " << round;
        EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_OBJECT_0) << "round " << round;
        closer.join();
        Port = INVALID_HANDLE_VALUE;
        CloseHandle(ov.hEvent);
    }
}

TEST_F(OpenPort, BytesArrivingWhileReportedOnesAreReadAreReportedToo) {
    Open(FILE_FLAG_OVERLAPPED);
    ASSERT_TRUE(SetCommMask(Port, EV_RXCHAR));
    OVERLAPPED ov;
    ov.hEvent = CreateEvent(nullptr, 1, 0, nullptr);
    Pty.Send("0123456789");
    ASSERT_EQ(WaitForInput(10), 10u);
    DWORD mask = 0;
    // Unreported bytes are already waiting, so the call succeeds at once instead of going pending.
    ASSERT_TRUE(WaitCommEvent(Port, &mask, &ov));
    EXPECT_EQ(mask, EV_RXCHAR);
    // Five more come before the ten reported ones are read: they are news.
    Pty.Send("abcde");
    ASSERT_EQ(WaitForInput(15), 15u);
    char buffer[16];
    DWORD got = 0;
    // Leaves 5 of the 15 bytes. That is fewer than the 10 waiting at the last report, so comparing
    // queue lengths alone would find nothing new.
    ASSERT_TRUE(ReadFile(Port, buffer, 10, &got, nullptr));
    ASSERT_EQ(got, 10u);
    mask = 0;
    const BOOL atOnce = WaitCommEvent(Port, &mask, &ov);
    // A wait that went pending still refers to mask and ov on this stack. Changing the mask ends
    // it, and collecting the result makes sure it is over before the test returns.
    if (!atOnce) {
        DWORD moved = 0;
        SetCommMask(Port, 0);
        GetOverlappedResult(Port, &ov, &moved, 1);
    }
    EXPECT_TRUE(atOnce);
    EXPECT_EQ(mask, EV_RXCHAR);
    CloseHandle(ov.hEvent);
}

TEST_F(OpenPort, AnOverlappedReadCompletesLaterOrEndsWhenAborted) {
    Open(FILE_FLAG_OVERLAPPED);
    COMMTIMEOUTS t;
    // Long enough that neither read below ends by its time-out: the first must end through its
    // bytes, the second through the purge.
    t.ReadTotalTimeoutConstant = 20000;
    SetCommTimeouts(Port, &t);
    OVERLAPPED ov;
    ov.hEvent = CreateEvent(nullptr, 1, 0, nullptr);
    char buf[4];
    DWORD read = 0;
    ASSERT_FALSE(ReadFile(Port, buf, 4, &read, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD moved = 0;
    // The last argument 0 asks without waiting, so an unfinished read answers ERROR_IO_INCOMPLETE
    // and stays pending.
    EXPECT_FALSE(GetOverlappedResult(Port, &ov, &moved, 0));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    Pty.Send("wxyz");
    ASSERT_TRUE(GetOverlappedResult(Port, &ov, &moved, 1));
    EXPECT_EQ(std::string(buf, moved), "wxyz");

    ASSERT_FALSE(ReadFile(Port, buf, 4, &read, &ov));
    // The first read took all four bytes, so this one has nothing to finish with. Its abort is
    // still reported through the OVERLAPPED, which must be collected before buf and ov go away.
    PurgeComm(Port, PURGE_RXABORT);
    EXPECT_FALSE(GetOverlappedResult(Port, &ov, &moved, 1));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    CloseHandle(ov.hEvent);
}

TEST_F(OpenPort, ModemControlsWorkAndAPseudoTerminalHasNoModemLines) {
    Open();
    for (DWORD f : {SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK, CLRBREAK}) EXPECT_TRUE(EscapeCommFunction(Port, f)) << f;
    EXPECT_FALSE(EscapeCommFunction(Port, 10));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // All bits set beforehand, so the zero must come from the call: missing modem lines read as
    // low, not as an error.
    DWORD status = 0xFF;
    ASSERT_TRUE(GetCommModemStatus(Port, &status));
    EXPECT_EQ(status, 0u);
}

TEST(BuildCommDCB, ReadsBothFormsAndRefusesOthers) {
    DCB dcb;
    ASSERT_TRUE(BuildCommDCB("baud=19200 parity=E data=7 stop=2", &dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    // The list form has a fixed order: speed, parity, data bits, stop bits. The device name in
    // front is skipped and 96 is short for 9600. The same DCB is reused, so each value must
    // overwrite the one from the first form.
    ASSERT_TRUE(BuildCommDCB("COM1: 96,n,8,1", &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    // In turn: a speed that is no number, an unknown parity letter, 9 data bits, a field too many,
    // and a keyword without a value.
    for (const char* bad : {"baud=fast", "9600,q,8,1", "9600,n,9,1", "9600,n,8,1,x", "parity"})
        EXPECT_FALSE(BuildCommDCB(bad, &dcb)) << bad;
}
