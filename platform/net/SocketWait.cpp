#include "platform/net/SocketWait.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <set>
#include <mutex>

#include "platform/rtl/MainThread.h"

namespace {
std::mutex gPumpLock;
std::multiset<DWORD>* gPumps = nullptr;
// The shortest interval of the pumps (0: none), kept with the registry: every socket
// wait asks for it, twice.
std::atomic<DWORD> gPumpInterval{0};

void NotePumpInterval() {
    gPumpInterval.store(gPumps->empty() ? 0 : std::max<DWORD>(1, *gPumps->begin()), std::memory_order_release);
}

// The pump interval in force on this thread, or 0 when waits do not pump.
DWORD PumpInterval() {
    const DWORD interval = gPumpInterval.load(std::memory_order_acquire);
    return interval != 0 && IsMainThread() ? interval : 0;
}
}  // namespace

void RegisterMessagePump(DWORD IntervalMs) {
    std::lock_guard<std::mutex> guard(gPumpLock);
    if (gPumps == nullptr) gPumps = new std::multiset<DWORD>;
    gPumps->insert(IntervalMs);
    NotePumpInterval();
}

void UnregisterMessagePump(DWORD IntervalMs) {
    std::lock_guard<std::mutex> guard(gPumpLock);
    if (gPumps == nullptr) return;
    auto it = gPumps->find(IntervalMs);
    if (it != gPumps->end()) gPumps->erase(it);
    NotePumpInterval();
}

void PumpDuringSocketWait() {
    if (PumpInterval() != 0) PumpMessagesOnce();
}

int WaitForSocket(int Fd, short Events, DWORD TimeoutMs) {
    pollfd p{Fd, Events, 0};
    int rc = WaitForSockets(&p, 1, TimeoutMs);
    return rc > 0 ? p.revents : rc;
}

int WaitForSockets(pollfd* Fds, unsigned long Count, DWORD TimeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool forever = TimeoutMs == SOCKET_WAIT_FOREVER;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : TimeoutMs);
    // What was drawn shows while a wait that does not serve the loop lasts (a request's
    // status while its reply is awaited); a wait that serves the loop sends it with its
    // passes.
    if (TimeoutMs != 0 && PumpInterval() == 0) BeforeMainThreadBlocks();
    for (;;) {
        DWORD slice = PumpInterval();
        int wait;
        if (forever) {
            wait = slice != 0 ? static_cast<int>(slice) : -1;
        } else {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) left = 0;
            wait = static_cast<int>(slice != 0 ? std::min<long long>(left, slice) : left);
        }
        int rc = poll(Fds, Count, wait);
        if (rc < 0 && errno == EINTR) continue;
        if (rc != 0) return rc;
        if (!forever && Clock::now() >= deadline) return 0;
        if (slice != 0) PumpMessagesOnce();
    }
}

int ConnectSocketWithin(int Fd, std::uint32_t Address, Word Port, DWORD TimeoutMs) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(Port);
    to.sin_addr.s_addr = htonl(Address);
    if (connect(Fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    const int ready = WaitForSocket(Fd, POLLOUT, TimeoutMs);
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0) return errno;
    if ((ready & (POLLERR | POLLHUP)) == 0) return 0;
    // Only a socket that reports a failure has an error to read.
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(Fd, SOL_SOCKET, SO_ERROR, &error, &length);
    return error;
}
