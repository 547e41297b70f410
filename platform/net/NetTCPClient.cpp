/*
 * Runs one TCP connection on a non-blocking socket and leaves the waiting to the socket wait
 * functions. Received bytes collect in FInput through ReceiveWaiting, which ReadFromStack and
 * ReadBuffer share, and leave it through ExtractInput. A wait may run the message loop, and a
 * handler there may disconnect this client, so reads and writes check the connection again after a
 * wait before they touch FSocket.
 */
#include "platform/net/NetTCPClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/net/LoopbackGuard.h"
#include "platform/net/Resolver.h"
#include "platform/net/SocketErrors.h"
#include "platform/net/SocketWait.h"

TNetTCPClient::TNetTCPClient(TComponent* AOwner) : TComponent(AOwner) {}

TNetTCPClient::~TNetTCPClient() { CloseSocket(); }

void TNetTCPClient::Connect() { Connect(FConnectTimeout); }

void TNetTCPClient::Connect(Integer ATimeout) {
    if (Connected()) throw ENetSocketError(WSAEISCONN);
    DWORD timeout = ATimeout > 0 ? static_cast<DWORD>(ATimeout) : SOCKET_WAIT_FOREVER;
    // The lookup and the connect are each given the whole ATimeout, so 3000 allows about 6000 ms
    // in all. With 0 or less the lookup gets 5000 ms while the connect waits without a limit of
    // its own.
    std::uint32_t address = ResolveHostOrRaise(FHost, ATimeout > 0 ? static_cast<DWORD>(ATimeout) : 5000);
    RaiseIfGuarded(address);

    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) RaiseSocketErrno(errno);
    // A new socket sends small writes together already.
    if (!FUseNagle) {
        const int noDelay = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    }

    const int error = ConnectSocketWithin(fd, address, FPort, timeout);
    // Until the connect succeeds the descriptor is held in fd alone, so Connected() stays false
    // during the wait and a failure has to close it here.
    if (error != 0) {
        close(fd);
        RaiseSocketErrno(error);
    }
    FSocket = fd;
    // Disconnect keeps unread bytes so they can still be extracted; they are dropped here, before
    // they could mix with the new connection's data.
    FInput.clear();
    FLastError = 0;
    if (OnConnected) OnConnected(this);
}

void TNetTCPClient::CloseSocket() {
    if (FSocket < 0) return;
    close(FSocket);
    FSocket = -1;
}

void TNetTCPClient::Disconnect() {
    if (!Connected()) return;
    // FSocket is already -1 when the event fires, so a handler sees the client as disconnected and
    // may connect again.
    CloseSocket();  // the socket is ours alone: closing it ends the connection
    if (OnDisconnected) OnDisconnected(this);
}

void TNetTCPClient::RequireConnected() const {
    if (!Connected()) throw ENetSocketError(WSAENOTCONN);
}

void TNetTCPClient::WriteBuffer(const void* ABuffer, Integer AByteCount) {
    RequireConnected();
    const char* p = static_cast<const char*>(ABuffer);
    Integer left = AByteCount;
    while (left > 0) {
        ssize_t sent = send(FSocket, p, static_cast<std::size_t>(left), MSG_NOSIGNAL);
        if (sent > 0) {
            p += sent;
            left -= static_cast<Integer>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // The system's send buffer is full: wait until it has room, then go on from p, which
        // already stands past the bytes taken so far.
        if (sent < 0 && errno == EAGAIN) {
            if (WaitForSocket(FSocket, POLLOUT, SOCKET_WAIT_FOREVER) < 0) RaiseSocketErrno(errno);
            RequireConnected();  // the loop may have run and disconnected us
            continue;
        }
        RaiseSocketErrno(errno);
    }
}

bool TNetTCPClient::ReceiveWaiting() {
    Byte chunk[4096];
    for (;;) {
        ssize_t got = recv(FSocket, chunk, sizeof chunk, 0);
        if (got > 0) {
            FInput.insert(FInput.end(), chunk, chunk + got);
            // A short chunk means the socket is drained for now: 5000 waiting bytes come as 4096
            // and 904, and the loop ends without another recv.
            if (static_cast<std::size_t>(got) < sizeof chunk) return true;
            continue;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return true;
        RaiseSocketErrno(errno);
    }
}

Integer TNetTCPClient::ReadFromStack(Integer ATimeout) {
    RequireConnected();
    const std::size_t before = FInput.size();
    int ready = WaitForSocket(FSocket, POLLIN, ATimeout > 0 ? static_cast<DWORD>(ATimeout) : 0);
    if (ready < 0) RaiseSocketErrno(errno);
    if (!Connected()) throw ENetSocketError(WSAENOTCONN);
    if (ready == 0) {
        FLastError = WSAETIMEDOUT;
        return 0;
    }
    if (!ReceiveWaiting()) {
        // Data and the peer's close can arrive in one call, for example exactly 4096 bytes and
        // then the end; that counts as a successful read. The count is taken before Disconnect,
        // whose handler may extract the input.
        Integer got = static_cast<Integer>(FInput.size() - before);
        FLastError = got > 0 ? 0 : WSAECONNRESET;
        Disconnect();
        return got;
    }
    FLastError = 0;
    return static_cast<Integer>(FInput.size() - before);
}

void TNetTCPClient::ReadBuffer(void* ABuffer, Integer AByteCount) {
    RequireConnected();
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once for the whole read, so a peer that sends a byte now and then
    // cannot extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(FReadTimeout);
    while (FInput.size() < static_cast<std::size_t>(std::max<Integer>(AByteCount, 0))) {
        DWORD wait = SOCKET_WAIT_FOREVER;
        if (FReadTimeout > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // A deadline already passed becomes a wait of 0; a negative count cast to DWORD would
            // be a very long one.
            wait = static_cast<DWORD>(std::max<long long>(left, 0));
        }
        int ready = WaitForSocket(FSocket, POLLIN, wait);
        if (ready < 0) RaiseSocketErrno(errno);
        if (!Connected()) throw ENetSocketError(WSAENOTCONN);
        if (ready == 0) {
            // The connection stays open and the bytes received so far stay in FInput for a later
            // read.
            FLastError = WSAETIMEDOUT;
            throw ENetSocketError(WSAETIMEDOUT);
        }
        if (!ReceiveWaiting()) {
            FLastError = WSAECONNRESET;
            Disconnect();
            throw ENetSocketError(WSAECONNRESET);
        }
    }
    ExtractInput(ABuffer, AByteCount);
}

Integer TNetTCPClient::ExtractInput(void* ABuffer, Integer AMaxCount) {
    std::size_t n = std::min<std::size_t>(FInput.size(), static_cast<std::size_t>(std::max<Integer>(AMaxCount, 0)));
    if (n > 0) std::memcpy(ABuffer, FInput.data(), n);
    FInput.erase(FInput.begin(), FInput.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<Integer>(n);
}
