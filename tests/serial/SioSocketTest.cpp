// The socket component over the run-time bound socket library: the binding and its
// absence, message values, and events of real sockets on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/Winsock.h"
#include "platform/sys/Modules.h"
#include "serial/SioExcept.h"
#include "serial/SioSocket.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PumpUntil.h"

namespace {

// Initialising this constant runs setenv before main, so the variable is in place before any test
// touches a socket. The comma drops the result of setenv and yields true.
const bool kLoopbackOnly = (setenv("NET_LOOPBACK_ONLY", "1", 1), true);

// The component with its protected parts in reach.
class TestSocket : public TSioSocket {
public:
    using TSioSocket::TSioSocket;
    using TSioSocket::DoError;
    // The version the library agreed to at startup, with the major number in the low byte: 0x0101
    // is 1.1.
    Word GrantedVersion() const { return FWSAData.wVersion; }
};

// Port and address are stored in network byte order, as the socket calls expect. Port 0 leaves the
// choice of a free port to the system when the socket is bound.
sockaddr_in Loopback(Word Port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(Port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return at;
}

// Needed after a bind to port 0, since only the socket then knows which port it was given. The
// answer arrives in network order and is turned back for use with Loopback.
Word PortOf(SOCKET Socket) {
    sockaddr_in at{};
    int length = sizeof at;
    Winsock::getsockname(Socket, reinterpret_cast<sockaddr*>(&at), &length);
    return ntohs(at.sin_port);
}

// A loopback port nobody listens on: one the system handed out and that was let go.
Word ClosedPort() {
    // The port must be read before the socket is closed, because a closed socket can no longer be
    // asked for its name.
    SOCKET s = Winsock::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in at = Loopback(0);
    Winsock::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    const Word port = PortOf(s);
    Winsock::closesocket(s);
    return port;
}

struct SocketFixture : ::testing::Test {
    // Declared before the socket so that the application exists first and is destroyed after it.
    HeadlessApp app;
    TestSocket socket{nullptr};
    std::vector<Integer> errors;

    SocketFixture() {
        // With a handler set, failures arrive here as codes and are not raised, so a test can
        // compare the whole list of them.
        socket.OnError = [this](TObject*, SOCKET, Integer Code) { errors.push_back(Code); };
    }
};

}  // namespace

// The low word carries the event or the length, the high word the error. {1, 10061} packs to
// 0x274D0001, as 10061 is 0x274D.
TEST(SocketMessageValues, EventAndErrorShareOneValue) {
    struct Case {
        Word low, high;
    };
    for (const Case& c : {Case{1, 10061}, Case{FD_CLOSE, 0}, Case{0xFFFF, 0xFFFF}, Case{0, 1}}) {
        const LongInt select = wsaMakeSelectReply(c.low, c.high);
        // Compared unsigned, because a high word of 0x8000 or more makes the LongInt negative:
        // twice 0xFFFF is -1. The shift binds tighter than the |, so no brackets are needed.
        EXPECT_EQ(static_cast<Cardinal>(select), static_cast<Cardinal>(c.high) << 16 | c.low);
        EXPECT_EQ(wsaGetSelectEvent(select), c.low);
        EXPECT_EQ(wsaGetSelectError(select), c.high);
        const LongInt sync = wsaMakeSyncReply(c.low, c.high);
        EXPECT_EQ(wsaGetAsyncBuflen(sync), c.low);
        EXPECT_EQ(wsaGetAsyncError(sync), c.high);
    }
}

TEST(SioSocket, WithoutTheLibraryEveryCallRaisesTheLoadError) {
    HeadlessApp app;
    // Set before the component is built. Building it must still succeed; the error is due only at
    // the first call that needs the library.
    SetModuleAbsent("WSOCK32", true);
    {
        // The inner block ends this socket's life while the library is still absent, so its
        // destructor has to cope with that as well.
        TestSocket socket(nullptr);
        try {
            socket.LastError();
            ADD_FAILURE() << "no error raised";
        } catch (const ESioSocketException& e) {
            EXPECT_EQ(e.Message(), "Winsock not initialized - Error loading Winsock DLL");
            EXPECT_EQ(e.ErrorCode, 9002);
        }
        EXPECT_THROW(socket.CreateSocket(), ESioSocketException);
        EXPECT_THROW(socket.String2NetAddr("127.0.0.1"), ESioSocketException);
    }
    // Once the library is back, it is bound again.
    SetModuleAbsent("WSOCK32", false);
    // A new component, built after the library came back, does the binding again; the failed
    // attempt before it must not be remembered.
    TestSocket socket(nullptr);
    EXPECT_EQ(socket.GrantedVersion(), 0x0101);
    EXPECT_NO_THROW(socket.LastError());
    EXPECT_NE(socket.Handle(), nullptr);
}

TEST_F(SocketFixture, AddressesAndByteOrder) {
    EXPECT_EQ(socket.GrantedVersion(), 0x0101);
    const Cardinal address = socket.String2NetAddr("127.0.0.1");
    EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(socket.NetAddr2String(address), "127.0.0.1");
    // Only the first 15 characters are read.
    EXPECT_EQ(socket.String2NetAddr("127.000.000.010garbage"), htonl(0x7F00000A));
    // The brackets around the member name keep a function-like macro called htons from being
    // expanded, so the component's own method is called.
    EXPECT_EQ((socket.htons)(0x1234), htons(0x1234));
    EXPECT_EQ((socket.ntohl)((socket.htonl)(0x12345678)), 0x12345678u);
}

TEST_F(SocketFixture, AListenerIsToldOfTheClientAndOfWhatItSends) {
    std::vector<SOCKET> accepted;
    std::string received;
    // Runs from inside PumpUntil, when the accept message is handled. The listener asked for
    // FD_ACCEPT alone, so the new socket has to be registered for reading and closing here, or
    // OnRead would not hear of the client's bytes.
    socket.OnAccept = [&](TObject*, SOCKET Listener) {
        sockaddr_in from{};
        const SOCKET s = socket.AcceptSocket(Listener, from);
        EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
        accepted.push_back(s);
        socket.SetAsyncStyles(s, FD_READ | FD_CLOSE);
    };
    socket.OnRead = [&](TObject*, SOCKET s) {
        char buffer[64];
        const Integer n = socket.ReadSocket(s, buffer, sizeof buffer, 0);
        // TCP may deliver the text in pieces, so they are appended. Zero (closed) and negative
        // (failed) results add nothing.
        if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    };

    const SOCKET listener = socket.CreateSocket();
    ASSERT_EQ(socket.BindSocket(listener, Loopback(0)), 0);
    ASSERT_EQ(socket.ListenSocket(listener, 1), 0);
    // Comes after bind and listen; the handler above is already set, so a client cannot arrive
    // unnoticed.
    ASSERT_EQ(socket.SetAsyncStyles(listener, FD_ACCEPT), 0);

    const SOCKET client = socket.CreateSocket();
    // The client was not made asynchronous, so this call blocks. It still returns on a single
    // thread, because the system completes the connection through the listener's queue before
    // anyone accepts it.
    ASSERT_EQ(socket.ConnectSocket(client, Loopback(PortOf(listener))), 0);
    ASSERT_TRUE(PumpUntil([&] { return !accepted.empty(); }));
    EXPECT_TRUE(socket.CanWriteSocket(client, 1000));
    ASSERT_EQ(socket.WriteSocket(client, "hello", 5, 0), 5);
    // Waits for the whole text, not for the first read event, since one event may bring only part
    // of it.
    ASSERT_TRUE(PumpUntil([&] { return received == "hello"; })) << received;
    EXPECT_TRUE(errors.empty());

    socket.CloseSocket(client);
    socket.CloseSocket(accepted.front());
    socket.CloseSocket(listener);
}

TEST_F(SocketFixture, ANonBlockingConnectIsReportedWhenItCompletes) {
    const SOCKET listener = socket.CreateSocket();
    socket.BindSocket(listener, Loopback(0));
    socket.ListenSocket(listener, 1);
    int connected = 0;
    socket.OnConnect = [&](TObject*, SOCKET) { ++connected; };

    const SOCKET client = socket.CreateSocket();
    // Asking for events also makes the socket non-blocking, which is why the connect below returns
    // at once with SOCKET_ERROR.
    socket.SetAsyncStyles(client, FD_CONNECT);
    EXPECT_EQ(socket.ConnectSocket(client, Loopback(PortOf(listener))), SOCKET_ERROR);
    // Read straight after the connect, before another socket call can replace the code.
    EXPECT_EQ(socket.LastError(), WSAEWOULDBLOCK);
    EXPECT_TRUE(errors.empty());  // a would-block is no error
    ASSERT_TRUE(PumpUntil([&] { return connected == 1; }));
    EXPECT_TRUE(errors.empty());
    socket.CloseSocket(client);
    socket.CloseSocket(listener);
}

TEST_F(SocketFixture, ARefusedConnectionReachesTheErrorHandler) {
    const Word port = ClosedPort();
    // Waited for by the call itself...
    const SOCKET blocking = socket.CreateSocket();
    EXPECT_EQ(socket.ConnectSocket(blocking, Loopback(port)), SOCKET_ERROR);
    // The braces make a list with one element, so the handler must have been called exactly once.
    // Round brackets would make a vector of 10061 zeros.
    EXPECT_EQ(errors, std::vector<Integer>{WSAECONNREFUSED});
    socket.CloseSocket(blocking);

    // ... or reported by a message.
    errors.clear();
    const SOCKET async = socket.CreateSocket();
    socket.SetAsyncStyles(async, FD_CONNECT);
    // The result is ignored: a non-blocking connect fails with would-block here, and the real
    // outcome comes with a message during PumpUntil.
    socket.ConnectSocket(async, Loopback(port));
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<Integer>{WSAECONNREFUSED});
    socket.CloseSocket(async);
}

TEST_F(SocketFixture, WithoutAnErrorHandlerAFailureRaisesTheTextOfItsCode) {
    // Takes away the handler set by the fixture; DoError then has nobody to tell and raises
    // instead.
    socket.OnError = nullptr;
    try {
        socket.DoError(0, WSAECONNREFUSED);
        ADD_FAILURE() << "no error raised";
    } catch (const ESioSocketException& e) {
        EXPECT_EQ(e.ErrorCode, WSAECONNREFUSED);
        EXPECT_EQ(e.Message(), SioLoadStr(WSAECONNREFUSED));
        EXPECT_FALSE(e.Message().empty());
    }

    // Raised while a message is handled, it goes to the application's handler.
    std::vector<String> shown;
    // An exception raised in a message handler has no caller in the test to catch it. The
    // application catches it and hands it to OnException, and the message loop goes on.
    app.App().OnException = [&](TObject*, Exception* E) { shown.push_back(E->Message()); };
    const SOCKET async = socket.CreateSocket();
    socket.SetAsyncStyles(async, FD_CONNECT);
    socket.ConnectSocket(async, Loopback(ClosedPort()));
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown.front(), SioLoadStr(WSAECONNREFUSED));
    socket.CloseSocket(async);
}
