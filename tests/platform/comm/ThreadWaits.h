#pragma once
// What the test's threads are doing, seen from the system: whether a thread sleeps in
// a wait for descriptors, and how often the process's threads were woken. Tests use
// these to start a fault while a call is really waiting, and to see a wait cost nothing.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// The system call a thread of this process is in (-1 when running, or unknown).
inline long SyscallOf(long tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return (in >> number) ? number : -1;
}

inline bool InDescriptorWait(long tid) {
    const long n = SyscallOf(tid);
    return n == SYS_poll || n == SYS_ppoll;
}

// How many threads of this process, other than the caller, wait for descriptors.
inline int ThreadsInDescriptorWaits() {
    const long self = syscall(SYS_gettid);
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const long tid = std::stol(entry.path().filename().string());
        if (tid != self && InDescriptorWait(tid)) ++count;
    }
    return count;
}

// Waits (within a generous limit) until at least Count other threads wait for descriptors.
inline bool AwaitThreadsInDescriptorWaits(int Count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ThreadsInDescriptorWaits() < Count) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}

inline long CurrentThreadId() { return syscall(SYS_gettid); }

// Times the process's threads gave up or lost the processor so far.
inline long ProcessSwitches() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}
