// How an asynchronous socket reports the end of a connection, or a connection that
// never came: each once, and then nothing more, without keeping a processor busy.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/Winsock.h"
#include "platform/rtl/MainThread.h"
#include "tests/platform/net/LoopbackPeer.h"
#include "tests/support/PumpUntil.h"

namespace {
constexpr DWORD kSocketMsg = 0x0B12;

std::intptr_t Notice(long event, int error = 0) { return (static_cast<std::intptr_t>(error) << 16) | event; }

// Processor time the whole process has used, in milliseconds.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// An asynchronous socket whose notifications the test collects from the main queue.
struct AsyncSocket : ::testing::Test {
    SOCKET S = INVALID_SOCKET;
    std::vector<std::intptr_t> Posted;

    AsyncSocket() {
        Winsock::WSADATA data;
        EXPECT_EQ(Winsock::WSAStartup(0x0202, &data), 0);
        SetSocketMessagePoster([this](std::uintptr_t, DWORD msg, std::uintptr_t, std::intptr_t lparam) {
            if (msg == kSocketMsg) Posted.push_back(lparam);
        });
        S = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    }
    ~AsyncSocket() override {
        Winsock::closesocket(S);
        SetSocketMessagePoster(nullptr);
        Winsock::WSACleanup();
    }

    static sockaddr_in Loopback(unsigned short port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return to;
    }
    void Connect(unsigned short port) {
        sockaddr_in to = Loopback(port);
        int rc = Winsock::connect(S, reinterpret_cast<sockaddr*>(&to), sizeof to);
        EXPECT_TRUE(rc == 0 || Winsock::WSAGetLastError() == WSAEWOULDBLOCK) << Winsock::WSAGetLastError();
    }
    // Runs the main queue until count notifications came (or the wait's limit passed).
    void PumpUntilPosted(std::size_t count) {
        PumpUntil([&] { return Posted.size() >= count; }, RunQueuedCalls);
    }
    // Runs the main queue for Ms of real time; returns the processor time used meanwhile.
    double PumpFor(int ms) {
        const double before = ProcessCpuMs();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
            WaitForMainThreadWork(static_cast<DWORD>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1));
            RunMainThreadQueue();
        }
        return ProcessCpuMs() - before;
    }
};
}  // namespace

TEST_F(AsyncSocket, ARefusedConnectIsOneConnectNoticeAndThenSilence) {
    ASSERT_EQ(Winsock::WSAAsyncSelect(S, 77, kSocketMsg, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE), 0);
    Connect(ClosedLoopbackPort());
    PumpUntilPosted(1);
    // A socket left to itself must not keep a processor busy; a generous bound, as
    // sanitizers and a loaded machine add their own share.
    const double cpu = PumpFor(2000);
    EXPECT_EQ(Posted, (std::vector<std::intptr_t>{Notice(FD_CONNECT, WSAECONNREFUSED)}));
    EXPECT_LT(cpu, 50.0);
}

TEST_F(AsyncSocket, AResetBeforeAnyoneLookedIsAConnectThenACloseWithTheReset) {
    LoopbackServer server(LoopbackServer::Reset);
    unsigned long on = 1;
    ASSERT_EQ(Winsock::ioctlsocket(S, FIONBIO, &on), 0);
    Connect(server.Port());
    ASSERT_TRUE(server.WaitForReset());
    // The connection was made and reset before the socket was watched at all.
    ASSERT_EQ(Winsock::WSAAsyncSelect(S, 77, kSocketMsg, FD_CONNECT | FD_READ | FD_CLOSE), 0);
    PumpUntilPosted(2);
    const double cpu = PumpFor(500);
    EXPECT_EQ(Posted, (std::vector<std::intptr_t>{Notice(FD_CONNECT), Notice(FD_CLOSE, WSAECONNRESET)}));
    EXPECT_LT(cpu, 50.0);
}

TEST_F(AsyncSocket, AResetOfAWatchedConnectionIsACloseWithTheReset) {
    LoopbackServer server(LoopbackServer::Reset);
    ASSERT_EQ(Winsock::WSAAsyncSelect(S, 77, kSocketMsg, FD_CONNECT | FD_READ | FD_CLOSE), 0);
    Connect(server.Port());
    PumpUntilPosted(2);
    const double cpu = PumpFor(500);
    ASSERT_EQ(Posted.size(), 2u);
    EXPECT_EQ(Posted[0], Notice(FD_CONNECT));
    // The reset may come before the connect is seen or after; either way it is a close.
    EXPECT_EQ(Posted[1], Notice(FD_CLOSE, WSAECONNRESET));
    EXPECT_LT(cpu, 50.0);
}

TEST_F(AsyncSocket, AfterAnOrderlyCloseTheSocketStaysQuiet) {
    LoopbackServer server(LoopbackServer::ByeAndClose);
    ASSERT_EQ(Winsock::WSAAsyncSelect(S, 77, kSocketMsg, FD_CONNECT | FD_READ | FD_CLOSE), 0);
    Connect(server.Port());
    PumpUntilPosted(2);
    ASSERT_EQ(Posted.size(), 2u);
    char buf[8];
    EXPECT_EQ(Winsock::recv(S, buf, sizeof buf, 0), 3);
    PumpUntilPosted(3);
    const double cpu = PumpFor(500);
    EXPECT_EQ(Posted, (std::vector<std::intptr_t>{Notice(FD_CONNECT), Notice(FD_READ), Notice(FD_CLOSE)}));
    EXPECT_LT(cpu, 50.0);
}

// The error of a refused connect is kept by the watcher thread and read by the
// program's thread: both sides may run at once (ThreadSanitizer checks the sharing).
TEST_F(AsyncSocket, TheRefusalIsReadOnceWhileTheWatcherReportsIt) {
    ASSERT_EQ(Winsock::WSAAsyncSelect(S, 77, kSocketMsg, FD_CONNECT), 0);
    Connect(ClosedLoopbackPort());
    int seen = 0;
    for (int i = 0; i < 200000 && seen != WSAECONNREFUSED; ++i) {
        int error = -1, len = sizeof error;
        ASSERT_EQ(Winsock::getsockopt(S, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len), 0);
        if (error != 0) seen = error;
        if (i % 64 == 63) std::this_thread::yield();
    }
    EXPECT_EQ(seen, WSAECONNREFUSED);
    int again = -1, len = sizeof again;
    Winsock::getsockopt(S, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&again), &len);
    EXPECT_EQ(again, 0);  // reading the error clears it
    PumpUntilPosted(1);
    EXPECT_EQ(Posted, (std::vector<std::intptr_t>{Notice(FD_CONNECT, WSAECONNREFUSED)}));
}

// A connect begun just as its socket's watcher takes its first look is reported as it
// ends: a socket the system has not yet begun to connect is writable and hung up, which
// is no connection made.
TEST_F(AsyncSocket, AConnectBegunAsItsWatcherStartsIsReportedRefused) {
    const unsigned short closed = ClosedLoopbackPort();
    int wrong = 0;
    for (int i = 0; i < 2000; ++i) {
        Winsock::closesocket(S);
        Posted.clear();
        S = Winsock::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(Winsock::WSAAsyncSelect(S, 77, kSocketMsg, FD_CONNECT), 0);
        // The connect begins a little later each time, so that some of the watcher's first
        // looks fall on its start.
        volatile int spin = 0;
        while (spin < i % 500 * 100) spin = spin + 1;
        Connect(closed);
        PumpUntilPosted(1);
        if (Posted != std::vector<std::intptr_t>{Notice(FD_CONNECT, WSAECONNREFUSED)}) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}
