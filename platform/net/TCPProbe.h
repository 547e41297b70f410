#pragma once
// A quick look whether a TCP port can be reached: a connection opened and closed again
// at once, nothing sent.
#include <cstdint>

#include "platform/rtl/Types.h"

// True when a connection to Address:Port (host byte order) opens within TimeoutMs;
// false at once when it is refused or the loopback guard refuses the address. The
// wait keeps the message loop running as every socket wait does.
bool TCPPortReachable(std::uint32_t Address, Word Port, DWORD TimeoutMs);
