/*
 * Sends modem line reads and changes to the installed functions or, where one is empty, to ioctl,
 * choosing separately for Get and Set.
 */
#include "platform/comm/ModemLines.h"

#include <sys/ioctl.h>

#include <mutex>

namespace {
std::mutex gAccessLock;
TModemLineAccess gAccess;

// Returns a copy, so the function runs without the lock and replacing it meanwhile cannot destroy
// it.
TModemLineAccess Current() {
    std::lock_guard<std::mutex> guard(gAccessLock);
    return gAccess;
}
}  // namespace

void SetModemLineAccess(TModemLineAccess Access) {
    std::lock_guard<std::mutex> guard(gAccessLock);
    gAccess = std::move(Access);
}

bool GetModemLines(int Fd, int& Lines) {
    const TModemLineAccess access = Current();
    if (access.Get) return access.Get(Fd, Lines);
    return ioctl(Fd, TIOCMGET, &Lines) == 0;
}

bool SetModemLines(int Fd, int Lines, bool On) {
    const TModemLineAccess access = Current();
    if (access.Set) return access.Set(Fd, Lines, On);
    return ioctl(Fd, On ? TIOCMBIS : TIOCMBIC, &Lines) == 0;
}
