#pragma once
// The loopback guard: with NET_LOOPBACK_ONLY=1 in the environment (the test runner and
// CI set it) no connect or send leaves 127.0.0.0/8. A refused destination fails at
// once, before any packet is made, with an error that names the guard; the limited
// broadcast 255.255.255.255 is sent to 127.255.255.255 instead, where simulated
// instruments listen.
#include <cstdint>

#include "platform/rtl/Types.h"

bool LoopbackOnly();
bool IsLoopbackIPv4(std::uint32_t Address);  // host byte order

// The destination to use for Address (host byte order): the broadcast redirected
// under the guard, anything else unchanged.
std::uint32_t GuardedDestination(std::uint32_t Address);
// 0 when a connect or send to Address may go ahead, else WSAEACCES.
int CheckDestination(std::uint32_t Address);
// The guard's refusal as the message of an error.
String LoopbackGuardText(std::uint32_t Address);
// Raises ENetSocketError(WSAEACCES) with the guard's text when Address is refused.
void RaiseIfGuarded(std::uint32_t Address);
