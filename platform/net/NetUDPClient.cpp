/*
 * Sends UDP datagrams from one socket, which Socket() opens at the first send and the destructor
 * closes. A send resolves its host and passes the loopback guard before it asks for the socket, so
 * a refused destination opens none.
 */
#include "platform/net/NetUDPClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/LoopbackGuard.h"
#include "platform/net/Resolver.h"
#include "platform/net/SocketErrors.h"

TNetUDPClient::TNetUDPClient(TComponent* AOwner) : TComponent(AOwner) {}

TNetUDPClient::~TNetUDPClient() {
    if (FSocket >= 0) close(FSocket);
}

void TNetUDPClient::SetBroadcastEnabled(bool Value) {
    FBroadcastEnabled = Value;
    if (FSocket >= 0) {
        int on = Value ? 1 : 0;
        setsockopt(FSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
}

int TNetUDPClient::Socket() {
    if (FSocket < 0) {
        FSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (FSocket < 0) RaiseSocketErrno(errno);
        // A setting made before the socket existed was just stored, so it is applied to the new
        // socket here.
        SetBroadcastEnabled(FBroadcastEnabled);
    }
    return FSocket;
}

void TNetUDPClient::SendBuffer(const String& AHost, Word APort, const void* ABuffer, Integer AByteCount) {
    std::uint32_t address = GuardedDestination(ResolveHostOrRaise(AHost));
    RaiseIfGuarded(address);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(APort);
    to.sin_addr.s_addr = htonl(address);
    ssize_t sent = sendto(Socket(), ABuffer, static_cast<std::size_t>(AByteCount < 0 ? 0 : AByteCount), 0,
                          reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (sent < 0) RaiseSocketErrno(errno);
}
