#pragma once
// Waiting for a child process to end, with a bound: on its process descriptor, so the wait
// ends the moment the process does. A test that waits for a program it started fails
// when the program never ends, where a plain waitpid would hang the test program until
// CTest's time-out.
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Whether the child Pid ends within LimitMs; it is left to be reaped. Where the system
// gives no process descriptor, only the reaping can wait, without a bound.
inline bool EndsWithin(pid_t Pid, int LimitMs) {
    const int process = static_cast<int>(syscall(SYS_pidfd_open, Pid, 0));
    if (process < 0) return true;
    pollfd p{process, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, LimitMs)) < 0 && errno == EINTR) {
    }
    close(process);
    return ready > 0;
}
