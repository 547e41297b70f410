/*
 * Tests a port with one guarded, non-blocking connect and reports any failure, from a refused
 * address to a time-out, as plain false.
 */
#include "platform/net/TCPProbe.h"

#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/LoopbackGuard.h"
#include "platform/net/SocketWait.h"

bool TCPPortReachable(std::uint32_t Address, Word Port, DWORD TimeoutMs) {
    if (CheckDestination(Address) != 0) return false;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reachable = ConnectSocketWithin(fd, GuardedDestination(Address), Port, TimeoutMs) == 0;
    // ConnectSocketWithin leaves the descriptor open on success and failure alike.
    close(fd);
    return reachable;
}
