#pragma once
// A system call that fails, for one thread: a file system that refuses locks (every flock
// failing with ENOLCK, as on a network file system without its lock service, or
// EOPNOTSUPP, as on a FUSE one), a file held by another, a disk that fails its reads.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/MainThread.h"

// Runs Body on a thread of its own on which every call of each of the system calls Calls
// fails with its error: the kernel answers so for that thread alone (and the threads it
// starts), told by a seccomp filter, so what Body tests must run on that thread. Why the
// kernel could not be told, or "" once Body ran.
inline std::string WithSystemCallsFailing(std::initializer_list<std::pair<long, int>> Calls,
                                          const std::function<void()>& Body) {
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const auto& [call, error] : Calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    std::string why;
    std::thread([&] {
        sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
            why = std::string("no seccomp filter may be set here: ") + std::strerror(errno);
            return;
        }
        Body();
    }).join();
    return why;
}

// The same for one system call.
inline std::string WithSystemCallFailing(long Call, int Errno, const std::function<void()>& Body) {
    return WithSystemCallsFailing({{Call, Errno}}, Body);
}

// The same for flock: a file system that refuses locks (ENOLCK, EOPNOTSUPP), one where
// another holds each lock (EWOULDBLOCK, or EACCES as an SMB share answers), or a lock
// that fails on its own (EIO).
inline std::string WithFlockFailing(int Errno, const std::function<void()>& Body) {
    return WithSystemCallFailing(SYS_flock, Errno, Body);
}

// The same with Body's thread as the program's main thread (its windows, boxes and
// waits there), the role given back to the caller's thread afterwards.
inline std::string WithFlockFailingOnMainThread(int Errno, const std::function<void()>& Body) {
    const std::string why = WithFlockFailing(Errno, [&] {
        MakeCurrentThreadMain();
        Body();
    });
    MakeCurrentThreadMain();
    return why;
}

// The refusals of a file system without locks: each leaves files usable without one.
inline constexpr int RefusedLockErrors[] = {ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS};
