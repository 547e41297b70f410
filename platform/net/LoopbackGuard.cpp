#include "platform/net/LoopbackGuard.h"

#include <cstdlib>
#include <cstring>

#include "platform/net/Address.h"
#include "platform/net/SocketErrors.h"

bool LoopbackOnly() {
    const char* value = std::getenv("NET_LOOPBACK_ONLY");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool IsLoopbackIPv4(std::uint32_t Address) { return (Address >> 24) == 127; }

// The address is looked at before the environment: a connection to the instrument on
// this host, made for every transaction, does not read the environment each time.
std::uint32_t GuardedDestination(std::uint32_t Address) {
    if (Address == 0xFFFFFFFFu && LoopbackOnly()) return 0x7FFFFFFFu;  // 127.255.255.255
    return Address;
}

int CheckDestination(std::uint32_t Address) {
    return !IsLoopbackIPv4(Address) && LoopbackOnly() ? WSAEACCES : 0;
}

String LoopbackGuardText(std::uint32_t Address) {
    return SocketErrorText(WSAEACCES) + " (адрес " + FormatDottedIPv4(Address) +
           " вне 127.0.0.0/8, а сеть ограничена петлевым интерфейсом: NET_LOOPBACK_ONLY=1)";
}

void RaiseIfGuarded(std::uint32_t Address) {
    if (CheckDestination(Address) != 0) throw ENetSocketError(WSAEACCES, LoopbackGuardText(Address));
}
