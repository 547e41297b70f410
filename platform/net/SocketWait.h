#pragma once
// Waits on sockets: real waits on the kernel (poll), never on the test clock. On the
// main thread, while a TNetMessagePump is active, the message loop runs a pass every
// few milliseconds so timers and input are served during the wait.
#include <cstdint>

#include "platform/rtl/Types.h"

inline constexpr DWORD SOCKET_WAIT_FOREVER = 0xFFFFFFFF;

// Waits until Fd reports one of Events (POLLIN, POLLOUT) or TimeoutMs pass. Returns
// the poll result bits (>0), 0 on time-out, -1 on failure (errno set).
int WaitForSocket(int Fd, short Events, DWORD TimeoutMs);

// The same for several descriptors at once (poll's array); returns poll's count.
int WaitForSockets(struct pollfd* Fds, unsigned long Count, DWORD TimeoutMs);

// Connects the non-blocking TCP socket Fd to Address:Port (host byte order), waiting
// up to TimeoutMs as WaitForSocket does. Returns 0 once connected, else the errno of
// the failure (ETIMEDOUT when the time ran out).
int ConnectSocketWithin(int Fd, std::uint32_t Address, Word Port, DWORD TimeoutMs);

// Runs a message-loop pass when waits on this thread are to keep the loop running.
void PumpDuringSocketWait();

// The message pumps' registry (TNetMessagePump keeps it).
void RegisterMessagePump(DWORD IntervalMs);
void UnregisterMessagePump(DWORD IntervalMs);
