#pragma once
// Host names to IPv4 addresses, with a time-out. A dotted text is taken as it stands.
// Under the loopback guard names come only from NET_HOSTS ("zuv-1001=127.0.0.5;...")
// and the hosts file, never from a name server; otherwise NET_HOSTS first, then the
// system's resolver.
#include <cstdint>

#include "platform/rtl/Types.h"

// 0 and the address (host byte order), or WSAHOST_NOT_FOUND, or WSATRY_AGAIN when the
// answer did not come within TimeoutMs. The wait keeps the message loop running as
// socket waits do.
int ResolveHostName(const String& Name, std::uint32_t& Address, DWORD TimeoutMs = 5000);
// The same, raising ENetSocketError on failure.
std::uint32_t ResolveHostOrRaise(const String& Name, DWORD TimeoutMs = 5000);
