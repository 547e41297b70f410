#include "platform/net/SocketWait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <mutex>

#include "platform/rtl/MainThread.h"

namespace {
std::mutex gPumpLock;
std::multiset<DWORD>* gPumps = nullptr;

// The pump interval in force on this thread, or 0 when waits do not pump.
DWORD PumpInterval() {
    if (!IsMainThread()) return 0;
    std::lock_guard<std::mutex> guard(gPumpLock);
    if (gPumps == nullptr || gPumps->empty()) return 0;
    return std::max<DWORD>(1, *gPumps->begin());
}
}  // namespace

void RegisterMessagePump(DWORD IntervalMs) {
    std::lock_guard<std::mutex> guard(gPumpLock);
    if (gPumps == nullptr) gPumps = new std::multiset<DWORD>;
    gPumps->insert(IntervalMs);
}

void UnregisterMessagePump(DWORD IntervalMs) {
    std::lock_guard<std::mutex> guard(gPumpLock);
    if (gPumps == nullptr) return;
    auto it = gPumps->find(IntervalMs);
    if (it != gPumps->end()) gPumps->erase(it);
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
