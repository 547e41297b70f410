#pragma once
// Waiting for a child process to end, with a bound: on its process descriptor, so the wait
// ends the moment the process does. A test that waits for a program it started fails
// when the program never ends, where a plain waitpid would hang the test program until
// CTest's time-out.
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

// Whether the child Pid ends within LimitMs; it is left to be reaped. Where the system
// gives no process descriptor, the child is looked at every few milliseconds until the
// bound instead.
inline bool EndsWithin(pid_t Pid, int LimitMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(LimitMs);
    const auto msLeft = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        return static_cast<int>(std::max<decltype(left)>(left, 0));
    };
    const int process = static_cast<int>(syscall(SYS_pidfd_open, Pid, 0));
    if (process >= 0) {
        pollfd p{process, POLLIN, 0};
        int ready;
        while ((ready = poll(&p, 1, msLeft())) < 0 && errno == EINTR) {
        }
        close(process);
        return ready > 0;
    }
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(Pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            // No such child (reaped already): a wait for it answers at once.
            return errno == ECHILD;
        }
        if (info.si_pid == Pid) return true;
        if (msLeft() == 0) return false;
        poll(nullptr, 0, std::min(msLeft(), 5));
    }
}
