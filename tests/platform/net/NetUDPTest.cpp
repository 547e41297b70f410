/*
 * Checks a UDP server and client on loopback, with plain sockets as the other side. The server's
 * listener takes datagrams in and queues them, and the read event fires only when the main thread
 * runs its queue. The tests use that split: they pump to see delivery, or hold the queue back to
 * see datagrams dropped on deactivation and the limits on count and bytes. The client tests cover
 * broadcasts and the addresses that are refused.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/net/LoopbackGuard.h"
#include "platform/net/NetUDPClient.h"
#include "platform/net/NetUDPServer.h"
#include "platform/net/SocketErrors.h"
#include "platform/rtl/MainThread.h"
#include "tests/platform/net/LoopbackPeer.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/support/PumpUntil.h"

namespace {
// A plain socket sending one datagram to 127.0.0.1:port from another thread.
void SendFromAnotherThread(unsigned short port, const std::string& bytes) {
    // The thread works on copies and is joined at once, so the datagram has been handed to the
    // system when the function returns.
    std::thread([=] {
        int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        close(s);
    }).join();
}

// A listener bound like a simulated instrument: 127.255.255.255, shared port.
int InstrumentListener(unsigned short port) {
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // Has to be set before bind; without it a second listener on the same port would be turned
    // away.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(0x7FFFFFFFu);
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        close(s);
        return -1;
    }
    return s;
}

std::string ReceiveWithin(int s, int ms) {
    pollfd p{s, POLLIN, 0};
    // A time-out and a poll error both give the empty string, as does an empty datagram.
    if (poll(&p, 1, ms) <= 0) return "";
    char buf[256];
    ssize_t got = recv(s, buf, sizeof buf, 0);
    return got > 0 ? std::string(buf, static_cast<std::size_t>(got)) : "";
}
// A server on a free loopback port of its own, active, counting what it reads.
TNetUDPServer* CountingServer(TComponent& Owner, int& Reads) {
    auto* server = new TNetUDPServer(&Owner);
    // Port 0 lets the system choose, so callers ask BoundPort for the real number.
    server->AddBinding("127.0.0.1", 0);
    // The counter is held by reference and must still exist whenever queued calls are run.
    server->OnUDPRead = [&Reads](TObject*, const std::vector<Byte>&, const TNetSocketBinding&) { ++Reads; };
    // Activated last, so that no datagram can arrive before the event is in place.
    server->SetActive(true);
    return server;
}
}  // namespace

TEST(UDPServer, ADatagramOnTheReplyPortReachesTheReadEventOnTheMainThread) {
    TComponent form(nullptr);
    auto* server = new TNetUDPServer(&form);
    server->SetBroadcastEnabled(true);
    server->AddBinding("127.0.0.1", 2101);
    std::vector<Byte> got;
    TNetSocketBinding from;
    bool onMain = false;
    server->OnUDPRead = [&](TObject*, const std::vector<Byte>& data, const TNetSocketBinding& binding) {
        got = data;
        from = binding;
        onMain = IsMainThread();
    };
    server->SetActive(true);

    // The length is given because the data starts with a zero byte; without it the string would be
    // empty. Zero, high and trailing zero bytes must all survive the trip.
    const std::string bytes("\x00\x01\xFF\x80zuv\x00", 8);
    SendFromAnotherThread(2101, bytes);
    PumpUntil([&] { return !got.empty(); }, RunQueuedCalls);

    EXPECT_EQ(std::string(got.begin(), got.end()), bytes);
    EXPECT_TRUE(onMain);
    // Port is the server's own port and PeerPort the sender's. The sender never binds, so the
    // system picks its port and the test can only ask that it is not zero.
    EXPECT_EQ(from.Port, 2101);
    EXPECT_EQ(from.PeerIP, "127.0.0.1");
    EXPECT_NE(from.PeerPort, 0);
}

TEST(UDPServer, ASecondServerOnAPortInUseFailsToActivateWithAShowableError) {
    TComponent form(nullptr);
    auto* first = new TNetUDPServer(&form);
    first->AddBinding("0.0.0.0", 2101);
    first->SetActive(true);

    auto* second = new TNetUDPServer(&form);
    second->AddBinding("0.0.0.0", 2101);
    try {
        second->SetActive(true);
        FAIL() << "the port is taken";
    } catch (const ENetSocketError& e) {
        EXPECT_EQ(e.ErrorCode(), WSAEADDRINUSE);
        EXPECT_NE(e.Message().find("2101"), String::npos) << e.Message();
    }
    // A failed activation must leave the server inactive, so that the same object can be activated
    // again below.
    EXPECT_FALSE(second->Active());

    first->SetActive(false);
    second->SetActive(true);  // free again once the first lets go
    EXPECT_TRUE(second->Active());
}

TEST(UDPServer, DatagramsNotYetHandedOverAreDroppedOnDeactivation) {
    TComponent form(nullptr);
    int reads = 0;
    TNetUDPServer* server = CountingServer(form, reads);
    SendFromAnotherThread(server->BoundPort(0), "late");
    ASSERT_TRUE(WaitForMainThreadWork(60000));  // queued by the listener, not yet run
    server->SetActive(false);
    // Runs whatever is still queued from before the deactivation; none of it may reach the read
    // event.
    RunMainThreadQueue();
    EXPECT_EQ(reads, 0);
}

TEST(UDPServer, AFloodWhileTheMainThreadIsBusyIsBoundedAndCounted) {
    TComponent form(nullptr);
    int reads = 0;
    TNetUDPServer* server = CountingServer(form, reads);

    // The main thread handles nothing while the flood comes in. It is sent in batches
    // small enough for the socket's buffer, each taken in by the listener before the next.
    const int limit = TNetUDPServer::MaxWaitingDatagrams, flood = limit + 100;
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server->BoundPort(0));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A datagram taken in is either waiting or dropped, so the sum tells how far the listener has
    // got.
    auto taken = [&] { return server->WaitingDatagrams() + server->DroppedDatagrams(); };
    for (int sent = 0; sent < flood;) {
        for (int i = 0; i < 64 && sent < flood; ++i, ++sent)
            sendto(s, "reply", 5, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // The idle step only sleeps. Running queued calls here would empty the queue and the limit
        // would never be reached.
        PumpUntil([&] { return taken() >= sent; }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        // Equality also shows that no datagram was lost in the socket or counted twice.
        ASSERT_EQ(taken(), sent);
    }
    EXPECT_EQ(server->WaitingDatagrams(), limit);
    // Of limit + 100 datagrams the first fill the queue and the remaining 100 are dropped.
    EXPECT_EQ(server->DroppedDatagrams(), 100);

    RunMainThreadQueue();
    EXPECT_EQ(reads, limit);
    EXPECT_EQ(server->WaitingDatagrams(), 0);

    // Once handed over, the queue takes datagrams again.
    sendto(s, "again", 5, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(s);
    PumpUntil([&] { return reads == limit + 1; }, RunQueuedCalls);
    EXPECT_EQ(reads, limit + 1);
    // The count of drops is a running total: handing the queue over does not reset it, and the
    // late datagram adds nothing.
    EXPECT_EQ(server->DroppedDatagrams(), 100);
}

TEST(UDPServer, AFloodOfTheLargestDatagramsIsBoundedByBytesAndGivenBackOnceHandedOver) {
    TComponent form(nullptr);
    int reads = 0;
    TNetUDPServer* server = CountingServer(form, reads);
    // Taken after the server is active, so its own set-up is not charged to the flood.
    const std::size_t before = AllocatedBytes();

    // The largest datagram IPv4 carries, sent one at a time while the main thread handles
    // nothing, each taken in by the listener before the next.
    const std::string largest(65507, 'x');
    // 150 times 65507 is 9,826,050 bytes. The 65507 is the 65535 of an IPv4 packet less 20 bytes
    // of IP header and 8 of UDP header.
    const int flood = 150;   // some 9.8 MB, past the byte bound and far below the count bound
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server->BoundPort(0));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto taken = [&] { return server->WaitingDatagrams() + server->DroppedDatagrams(); };
    std::size_t mostHeld = 0;
    for (int sent = 1; sent <= flood; ++sent) {
        ASSERT_EQ(sendto(s, largest.data(), largest.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(largest.size()));
        PumpUntil([&] { return taken() >= sent; }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        ASSERT_EQ(taken(), sent);
        // The inner min keeps the unsigned subtraction from wrapping: with 1000 bytes before and
        // 900 now it gives 900 - 900 = 0.
        mostHeld = std::max(mostHeld, AllocatedBytes() - std::min(before, AllocatedBytes()));
    }
    close(s);
    // Read before the queue is handed over, because the server's own figure falls to 0 then.
    const int waiting = server->WaitingDatagrams();
    EXPECT_LE(server->WaitingBytes(), TNetUDPServer::MaxWaitingBytes);
    // Datagrams are kept whole, so the queue can stop short of the bound; a gap of up to two
    // datagrams, 131,014 bytes, is accepted.
    EXPECT_GE(server->WaitingBytes(), TNetUDPServer::MaxWaitingBytes - 2 * largest.size());  // filled to the bound
    EXPECT_EQ(waiting + server->DroppedDatagrams(), flood);
    EXPECT_GT(server->DroppedDatagrams(), 0);
    // One MiB on top of the payload bound leaves room for bookkeeping and other allocations.
    EXPECT_LE(mostHeld, TNetUDPServer::MaxWaitingBytes + (std::size_t{1} << 20));

    // Handed over, every waiting datagram is read and what the flood took is given back.
    PumpUntil([&] { return reads == waiting; }, RunQueuedCalls);
    EXPECT_EQ(reads, waiting);
    EXPECT_EQ(server->WaitingDatagrams(), 0);
    EXPECT_EQ(server->WaitingBytes(), 0u);
    // The 256 KiB allowance equals about four of the largest datagrams, so holding on to more of
    // the flood than that fails.
    EXPECT_LE(AllocatedBytes(), before + (std::size_t{256} << 10));
}

TEST(UDPClient, ABroadcastReachesEveryInstrumentListeningOnLoopback) {
    int a = InstrumentListener(2100), b = InstrumentListener(2100);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    TComponent form(nullptr);
    auto* client = new TNetUDPClient(&form);
    client->SetBroadcastEnabled(true);
    client->Broadcast("scan", 4, 2100, "255.255.255.255");
    EXPECT_EQ(ReceiveWithin(a, 5000), "scan");
    // Both sockets were bound before the send, so the second copy waits in its own buffer while
    // the first is read.
    EXPECT_EQ(ReceiveWithin(b, 5000), "scan");
    close(a);
    close(b);
}

TEST(UDPClient, BroadcastNeedsToBeEnabledAndOutsideAddressesAreRefused) {
    ASSERT_TRUE(LoopbackOnly()) << "no datagram goes outside 127.0.0.0/8 without the guard";
    TComponent form(nullptr);
    auto* client = new TNetUDPClient(&form);
    // Gives 0 when the send goes through, so a datagram that was not refused fails the comparison.
    auto codeOf = [&](const String& host) {
        try {
            client->SendBuffer(host, 2100, "x", 1);
        } catch (const ENetSocketError& e) {
            return e.ErrorCode();
        }
        return 0;
    };
    // Broadcasting was never enabled on this client, unlike in the test above. The next call gets
    // the same code for a different reason, its address being outside the loopback range.
    EXPECT_EQ(codeOf("255.255.255.255"), WSAEACCES);
    EXPECT_EQ(codeOf("192.168.0.254"), WSAEACCES);
}
