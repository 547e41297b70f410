/*
 * Runs a TCP client component against peers on loopback and checks its events, the socket error
 * codes it raises and whether the message loop keeps turning during waits. Each test gets a fresh
 * form, client and pump, starts a peer if it needs one, points the client at that port and
 * connects. Failures arrive as ENetSocketError with Winsock codes, while a pass counter fed by the
 * pump hook shows if a wait ran the loop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/LoopbackGuard.h"
#include "platform/net/NetMessagePump.h"
#include "platform/net/NetTCPClient.h"
#include "platform/net/SocketErrors.h"
#include "platform/net/TCPProbe.h"
#include "platform/rtl/MainThread.h"
#include "tests/platform/net/LoopbackPeer.h"

namespace {
// A form's worth of components: the client and the pump, and a count of message-loop
// passes standing in for the loop's timers.
struct TcpFixture : ::testing::Test {
    // Declared first because members are initialised in order and the client and pump both take
    // this pointer as their owner. The fixture itself never deletes those two.
    std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
    TNetTCPClient* Client = new TNetTCPClient(Form.get());
    TNetMessagePump* Pump = new TNetMessagePump(Form.get());
    int Passes = 0;

    // The hook captures this, so the destructor has to clear it before the members go.
    TcpFixture() { SetMessagePumpHook([this] { ++Passes; }); }
    ~TcpFixture() override { SetMessagePumpHook(nullptr); }

    // Gives 0 when nothing is thrown, which matches none of the expected codes. Other exception
    // types pass through and fail the test.
    int ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const ENetSocketError& e) {
            return e.ErrorCode();
        }
        return 0;
    }
};
}  // namespace

TEST_F(TcpFixture, ConnectsWritesAndReadsTheEchoBackInsideTheConnectedEvent) {
    LoopbackServer server(LoopbackServer::Echo);
    Client->SetHost("127.000.000.001");
    Client->SetPort(server.Port());
    Client->SetUseNagle(false);
    std::string events, reply(5, '\0');
    // Nothing is pumped after Connect, so this handler and the disconnect it causes must both have
    // run by the time Connect returns.
    Client->OnConnected = [&](TObject*) {
        events += "connected;";
        Client->Write("hello");
        Client->SetReadTimeout(5000);
        Client->ReadBuffer(reply.data(), 5);
        Client->Disconnect();
    };
    Client->OnDisconnected = [&](TObject*) { events += "disconnected;"; };

    Client->Connect(5000);

    EXPECT_EQ(reply, "hello");
    EXPECT_EQ(events, "connected;disconnected;");
    EXPECT_FALSE(Client->Connected());
}

TEST_F(TcpFixture, ReadFromStackTakesWhatArrivesWithinTheTimeOut) {
    LoopbackServer server(LoopbackServer::Echo);
    Client->SetHost("127.0.0.1");
    Client->SetPort(server.Port());
    Client->Connect(5000);
    Client->Write("abc");
    Integer got = 0;
    // TCP may split the three bytes, for instance into 1 and then 2, so the counts are added up. A
    // time-out returns 0 and ends the test through the assertion.
    while (got < 3) {
        Integer n = Client->ReadFromStack(5000);
        ASSERT_GT(n, 0);
        got += n;
    }
    char buf[8] = {};
    // Asking for 8 yields only the 3 bytes held; the zeroed rest of the buffer ends the string for
    // the next check.
    EXPECT_EQ(Client->ExtractInput(buf, 8), 3);
    EXPECT_STREQ(buf, "abc");
    // The server is destroyed before the fixture's client, and its destructor joins a thread that
    // sits in recv until the client goes. Without this call the join would never return.
    Client->Disconnect();
}

TEST_F(TcpFixture, ARefusedConnectFailsAtOnceWith10061) {
    Client->SetHost("127.0.0.1");
    Client->SetPort(ClosedLoopbackPort());
    try {
        Client->Connect(30000);
        FAIL() << "connect should fail";
    } catch (const ENetSocketError& e) {
        // The code must be the refusal and not a time-out, although the limit is a long 30
        // seconds.
        EXPECT_EQ(e.ErrorCode(), WSAECONNREFUSED);
        EXPECT_NE(e.Message().find("10061"), String::npos);
    }
    EXPECT_FALSE(Client->Connected());
}

TEST_F(TcpFixture, ASilentServerEndsTheReadWithTheTimeOutWhileTheLoopRuns) {
    LoopbackServer server(LoopbackServer::Silent);
    Client->SetHost("127.0.0.1");
    Client->SetPort(server.Port());
    Client->Connect(5000);

    // A time-out here is no exception: the result is 0 and LastError holds the reason. ReadBuffer
    // below throws for the same event, as it cannot deliver the full count.
    EXPECT_EQ(Client->ReadFromStack(100), 0);
    EXPECT_EQ(Client->LastError(), WSAETIMEDOUT);
    // Kept so that the second wait has to add passes of its own.
    int passesAfterFirstWait = Passes;
    EXPECT_GT(passesAfterFirstWait, 0) << "the message loop ran during the wait";

    Client->SetReadTimeout(100);
    char buf[4];
    try {
        Client->ReadBuffer(buf, 4);
        FAIL() << "the read should time out";
    } catch (const ENetSocketError& e) {
        EXPECT_EQ(e.ErrorCode(), WSAETIMEDOUT);
        EXPECT_NE(e.Message().find("10060"), String::npos);
    }
    EXPECT_GT(Passes, passesAfterFirstWait);
    // A time-out ends only the read; the connection stays up.
    EXPECT_TRUE(Client->Connected());
    Client->Disconnect();
}

TEST_F(TcpFixture, WithoutAnActivePumpWaitsLeaveTheLoopAlone) {
    LoopbackServer server(LoopbackServer::Silent);
    // Switched off before Connect, so that a pass during the connect wait would show up in the
    // count too.
    Pump->SetActive(false);
    Client->SetHost("127.0.0.1");
    Client->SetPort(server.Port());
    Client->Connect(5000);
    EXPECT_EQ(Client->ReadFromStack(30), 0);
    EXPECT_EQ(Passes, 0);
    Client->Disconnect();
}

TEST_F(TcpFixture, ThePeerClosingEndsAReadAndDisconnects) {
    LoopbackServer server(LoopbackServer::ByeAndClose);
    Client->SetHost("127.0.0.1");
    Client->SetPort(server.Port());
    int disconnects = 0;
    Client->OnDisconnected = [&](TObject*) { ++disconnects; };
    Client->Connect(5000);
    Client->SetReadTimeout(5000);
    char buf[10];
    // Only 3 of the 10 bytes come before the peer closes. The short read is reported as a reset,
    // even though the peer closes in the ordinary way.
    EXPECT_EQ(ErrorOf([&] { Client->ReadBuffer(buf, 10); }), WSAECONNRESET);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(Client->Connected());
    EXPECT_EQ(Client->ExtractInput(buf, 10), 3) << "what came before the close is kept";
    EXPECT_EQ(ErrorOf([&] { Client->Write("y"); }), WSAENOTCONN);
}

TEST_F(TcpFixture, TheGuardRefusesAnOutsideAddressBeforeAnyPacket) {
    ASSERT_TRUE(LoopbackOnly()) << "no address outside 127.0.0.0/8 is tried without the guard";
    Client->SetHost("192.168.0.254");
    Client->SetPort(502);
    try {
        Client->Connect(30000);
        FAIL() << "the guard should refuse";
    } catch (const ENetSocketError& e) {
        EXPECT_EQ(e.ErrorCode(), WSAEACCES);
        EXPECT_NE(e.Message().find("NET_LOOPBACK_ONLY"), String::npos) << e.Message();
        EXPECT_NE(e.Message().find("192.168.0.254"), String::npos);
    }
    EXPECT_EQ(Passes, 0) << "refused before any wait";
}

TEST_F(TcpFixture, HostNamesComeFromTheTestMapUnderTheGuard) {
    LoopbackServer server(LoopbackServer::Echo);
    // Entries are name=address, parted by semicolons. The host is set in capitals below, so the
    // lookup must ignore case.
    setenv("NET_HOSTS", "zuv-1001=127.0.0.1;other=127.0.0.9", 1);
    Client->SetHost("ZUV-1001");
    Client->SetPort(server.Port());
    Client->Connect(5000);
    EXPECT_TRUE(Client->Connected());
    Client->Disconnect();

    Client->SetHost("no-such-host.invalid");
    EXPECT_EQ(ErrorOf([&] { Client->Connect(5000); }), WSAHOST_NOT_FOUND);
    // The environment belongs to the whole process, so the map would otherwise reach later tests.
    unsetenv("NET_HOSTS");
}

// The reachability check before a transaction: a listener answers, a closed port and an
// address the guard refuses do not, and none waits; the listener sees a connection
// that brings nothing and goes.
TEST_F(TcpFixture, TheReachabilityCheckConnectsAndLeavesWithoutWaitingOnARefusal) {
    unsigned short port = 0;
    const int listener = ListenOnLoopback(port);
    // The address is a number in host byte order, 0x7F000001 being 127.0.0.1. The check can
    // succeed before accept is called, since the system completes the handshake for a listening
    // socket.
    EXPECT_TRUE(TCPPortReachable(0x7F000001u, port, 5000));
    const int probe = accept(listener, nullptr, nullptr);
    ASSERT_GE(probe, 0);
    char byte = 0;
    // A result of 0 is an orderly close; a reset would give -1.
    EXPECT_EQ(recv(probe, &byte, 1, 0), 0) << "the check closes its connection having sent nothing";
    close(probe);
    close(listener);

    EXPECT_FALSE(TCPPortReachable(0x7F000001u, ClosedLoopbackPort(), 30000));
    ASSERT_TRUE(LoopbackOnly()) << "no address outside 127.0.0.0/8 is tried without the guard";
    EXPECT_FALSE(TCPPortReachable(0xC0A800FEu, 502, 30000)) << "192.168.0.254 is outside the guard";
    EXPECT_EQ(Passes, 0) << "answered by the first look, no pass of the loop waited for";
}
