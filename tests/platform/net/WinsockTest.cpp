/*
 * Checks the Winsock layer from address texts up to notifications, using real loopback
 * connections. The fixture pairs each WSAStartup with a WSACleanup, while one plain test first
 * shows that sockets are refused until startup. Blocking, non-blocking and message-driven connects
 * are each tried, and their outcome is read from the return value, from WSAGetLastError or from
 * posted notices. Notices arrive only while the test pumps the main queue, so that test must pump
 * before it looks at them.
 */
#include <gtest/gtest.h>
#include <fcntl.h>

#include <vector>

#include "platform/net/Address.h"
#include "platform/net/Winsock.h"
#include "platform/rtl/MainThread.h"
#include "tests/platform/net/LoopbackPeer.h"
#include "tests/support/PumpUntil.h"

namespace {
struct WinsockFixture : ::testing::Test {
    WinsockFixture() {
        Winsock::WSADATA data;
        // Low byte 2, high byte 0: version 2.0, which must come back unchanged in wVersion.
        EXPECT_EQ(Winsock::WSAStartup(0x0002, &data), 0);
        EXPECT_EQ(data.wVersion, 0x0002);
    }
    ~WinsockFixture() override { Winsock::WSACleanup(); }

    static sockaddr_in To(const char* ip, unsigned short port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        // inet_addr already answers in network order, so unlike the port it must not go through
        // htonl.
        to.sin_addr.s_addr = Winsock::inet_addr(ip);
        return to;
    }
};

// The reachability check the program makes: non-blocking connect, then select for
// writability within the time-out.
bool Reachable(unsigned short port) {
    SOCKET s = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    unsigned long on = 1;
    // Without this the connect would block until the system gave up, and the limit below would
    // have no effect.
    Winsock::ioctlsocket(s, FIONBIO, &on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = Winsock::inet_addr("127.0.0.1");
    bool result = false;
    if (Winsock::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        result = true;
    } else if (Winsock::WSAGetLastError() == WSAEWOULDBLOCK) {
        // A pending connect shows its success as writability. The first argument of select can be
        // 0 because Winsock ignores it, where a POSIX system wants the highest descriptor plus
        // one.
        Winsock::fd_set writable;
        Winsock::FdZero(&writable);
        Winsock::FdSet(s, &writable);
        timeval limit{5, 0};
        // select answers the number of ready sockets. Only one was put in, so 1 means connected,
        // while 0 (time-out) and SOCKET_ERROR both give false.
        result = Winsock::select(0, nullptr, &writable, nullptr, &limit) == 1;
    }
    Winsock::closesocket(s);
    return result;
}
}  // namespace

TEST(AddressText, DottedTextsAreFourDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t value;
    };
    for (const Case& c : std::vector<Case>{{"192.168.000.254", true, 0xC0A800FE},
                                           {"127.000.000.010", true, 0x7F00000A},
                                           {"0.0.0.0", true, 0},
                                           {"255.255.255.255", true, 0xFFFFFFFF},
                                           {"1.2.3", false, 0},
                                           {"1.2.3.4.5", false, 0},
                                           {"256.1.1.1", false, 0},
                                           {"1..2.3", false, 0},
                                           {"0001.2.3.4", false, 0},
                                           {"1.2.3.4 ", false, 0},
                                           {"", false, 0}}) {
        std::uint32_t value = 0;
        EXPECT_EQ(ParseDottedIPv4(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            // ParseDottedIPv4 gives the value in host order and inet_addr in network order, hence
            // the htonl.
            EXPECT_EQ(Winsock::inet_addr(c.text), htonl(c.value)) << c.text;
        }
    }
    EXPECT_EQ(Winsock::inet_addr("1.2.3"), INADDR_NONE);
    in_addr in;
    in.s_addr = Winsock::inet_addr("127.000.000.010");
    EXPECT_STREQ(Winsock::inet_ntoa(in), "127.0.0.10");
}

TEST(Winsock, SocketsNeedStartupAndAreHandlesAboveZero) {
    // Must run before WSAStartup, and relies on no other test in the process having left the
    // library started.
    EXPECT_EQ(Winsock::socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(Winsock::WSAGetLastError(), WSANOTINITIALISED);
    Winsock::WSADATA data;
    ASSERT_EQ(Winsock::WSAStartup(0x0101, &data), 0);
    SOCKET s = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_GE(s, 1u);
    EXPECT_EQ(Winsock::closesocket(s), 0);
    // The first close gave the handle up, so a second one must report that it is no socket.
    EXPECT_EQ(Winsock::closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(Winsock::WSAGetLastError(), WSAENOTSOCK);
    Winsock::WSACleanup();
}

TEST_F(WinsockFixture, TheReachabilityCheckIsTrueForAListenerAndFalseForARefusal) {
    LoopbackServer server(LoopbackServer::Silent);
    EXPECT_TRUE(Reachable(server.Port()));
    // A POSIX select calls a refused socket writable too; here that must not count as a
    // connection.
    EXPECT_FALSE(Reachable(ClosedLoopbackPort()));
}

TEST_F(WinsockFixture, ABlockingConnectRefusedReports10061) {
    SOCKET s = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = To("127.0.0.1", ClosedLoopbackPort());
    // A blocking connect waits for the outcome, so the error is the refusal itself and not
    // WSAEWOULDBLOCK.
    EXPECT_EQ(Winsock::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to), SOCKET_ERROR);
    EXPECT_EQ(Winsock::WSAGetLastError(), WSAECONNREFUSED);
    Winsock::closesocket(s);
}

TEST_F(WinsockFixture, TheGuardRefusesAnOutsideAddressBeforeTheSocketIsUsed) {
    LoopbackServer server(LoopbackServer::Echo);
    SOCKET s = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in outside = To("192.168.0.254", 502);
    EXPECT_EQ(Winsock::connect(s, reinterpret_cast<sockaddr*>(&outside), sizeof outside), SOCKET_ERROR);
    EXPECT_EQ(Winsock::WSAGetLastError(), WSAEACCES);
    // Nothing was started on the socket: it still connects where it may.
    sockaddr_in inside = To("127.0.0.1", server.Port());
    EXPECT_EQ(Winsock::connect(s, reinterpret_cast<sockaddr*>(&inside), sizeof inside), 0);
    EXPECT_EQ(Winsock::send(s, "ping", 4, 0), 4);
    char buf[4];
    EXPECT_EQ(Winsock::recv(s, buf, 4, 0), 4);
    Winsock::closesocket(s);
}

TEST_F(WinsockFixture, AsyncSelectPostsConnectReadOnceUntilReceivedAndClose) {
    LoopbackServer server(LoopbackServer::ByeAndClose);
    std::vector<std::intptr_t> posted;
    // The lambda holds a reference to the local vector, so it has to be taken out again before the
    // test returns.
    SetSocketMessagePoster([&](std::uintptr_t window, DWORD msg, std::uintptr_t, std::intptr_t lparam) {
        EXPECT_EQ(window, 77u);
        EXPECT_EQ(msg, 0x0B11u);
        posted.push_back(lparam);
    });
    SOCKET s = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    // WSAAsyncSelect also makes the socket non-blocking, which is why the connect below may answer
    // WSAEWOULDBLOCK with no ioctlsocket call.
    ASSERT_EQ(Winsock::WSAAsyncSelect(s, 77, 0x0B11, FD_CONNECT | FD_READ | FD_CLOSE), 0);
    sockaddr_in to = To("127.0.0.1", server.Port());
    int rc = Winsock::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
    EXPECT_TRUE(rc == 0 || Winsock::WSAGetLastError() == WSAEWOULDBLOCK);

    auto pumpFor = [&](std::size_t count) { PumpUntil([&] { return posted.size() >= count; }, RunQueuedCalls); };
    pumpFor(2);
    // The pump can also end at its time limit, so the size is checked before the elements are
    // read.
    ASSERT_GE(posted.size(), 2u);
    // The low word of lparam is the event and the high word the error, so equality with the bare
    // event also proves error 0.
    EXPECT_EQ(posted[0], FD_CONNECT);
    EXPECT_EQ(posted[1], FD_READ);
    char buf[8];
    EXPECT_EQ(Winsock::recv(s, buf, sizeof buf, 0), 3);  // consumes the data, enables the next report
    pumpFor(3);
    // Exactly three: the receive emptied the socket, so no second FD_READ may come before the
    // close.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2], FD_CLOSE);

    Winsock::closesocket(s);
    SetSocketMessagePoster(nullptr);
}
