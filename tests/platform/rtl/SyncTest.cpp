/*
 * Checks the Windows-style synchronisation calls: critical sections, events, mutexes, interlocked
 * counters and the per-thread last error. Ownership belongs to a thread, so tests of exclusion
 * start a second thread and join it before reading its result. Timed waits run on a manual clock
 * where the length matters, and the named mutex is also tried from a forked process. Creation
 * returns a handle of at least 1 or 0 on failure, with the reason in the last error.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/Sync.h"
#include "tests/support/FlockFailing.h"

namespace {
// Installs a manual clock for one test.
struct ManualClockScope {
    ManualClock clock;
    ManualClockScope() { SetClock(&clock); }
    // Runs before the member clock is destroyed, so the global clock setting does not keep
    // pointing to a dead object.
    ~ManualClockScope() { SetClock(nullptr); }
};
}  // namespace

TEST(CriticalSection, OwnerReentersWhileOtherThreadsAreKeptOut) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // Tries from a new thread, because the owning thread would simply re-enter. The section is
    // left again at once if it was entered, and join() makes got ready to be read.
    auto otherGetsIn = [&] {
        BOOL got = 0;
        std::thread([&] {
            got = TryEnterCriticalSection(&cs);
            if (got) LeaveCriticalSection(&cs);
        }).join();
        return got != 0;
    };
    EXPECT_FALSE(otherGetsIn());
    LeaveCriticalSection(&cs);
    EXPECT_FALSE(otherGetsIn());  // still entered once
    LeaveCriticalSection(&cs);
    EXPECT_TRUE(otherGetsIn());
    DeleteCriticalSection(&cs);
}

TEST(Events, AutoResetLetsOneWaitThroughManualResetStaysUntilReset) {
    HANDLE autoEv = CreateEvent(nullptr, 0, 1, nullptr);
    HANDLE manualEv = CreateEvent(nullptr, 1, 1, nullptr);
    ASSERT_GE(autoEv, 1);
    ASSERT_GE(manualEv, 1);

    EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
    // The event was created signalled and the wait above used that signal up.
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manualEv, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualEv, 0), WAIT_OBJECT_0);
    ResetEvent(manualEv);
    EXPECT_EQ(WaitForSingleObject(manualEv, 0), WAIT_TIMEOUT);

    CloseHandle(autoEv);
    CloseHandle(manualEv);
}

TEST(Events, WaitForMultipleObjectsReportsTheFirstSignalledOrWaitsForAll) {
    HANDLE h[3];
    for (HANDLE& e : h) e = CreateEvent(nullptr, 1, 0, nullptr);
    SetEvent(h[2]);
    SetEvent(h[1]);
    // Events 2 and 1 are signalled, in that order, and the lowest index is reported, not the first
    // one set. Event 0 is still unset, so waiting for all times out.
    EXPECT_EQ(WaitForMultipleObjects(3, h, 0, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, h, 1, 0), WAIT_TIMEOUT);
    SetEvent(h[0]);
    EXPECT_EQ(WaitForMultipleObjects(3, h, 1, 0), WAIT_OBJECT_0);

    HANDLE withClosed[2] = {h[0], h[1]};
    CloseHandle(h[1]);
    // h[0] is signalled, yet the closed handle makes the whole call fail.
    EXPECT_EQ(WaitForMultipleObjects(2, withClosed, 0, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(h[0]);
    CloseHandle(h[2]);
}

TEST(Events, AWaitEndsWhenAnotherThreadSignals) {
    HANDLE go = CreateEvent(nullptr, 0, 0, nullptr);
    HANDLE back = CreateEvent(nullptr, 0, 0, nullptr);
    std::thread t([&] {
        if (WaitForSingleObject(go, INFINITE) == WAIT_OBJECT_0) SetEvent(back);
    });
    // The worker may not be waiting yet; the event keeps the signal until it does. The 60 seconds
    // below just bound a failing run.
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(back, 60000), WAIT_OBJECT_0);
    t.join();
    CloseHandle(go);
    CloseHandle(back);
}

TEST(Events, AnUnsignalledWaitTimesOutOnTheClockInUse) {
    ManualClockScope scope;
    HANDLE ev = CreateEvent(nullptr, 1, 0, nullptr);
    std::uint64_t start = scope.clock.Milliseconds();
    EXPECT_EQ(WaitForSingleObject(ev, 500), WAIT_TIMEOUT);
    // No other thread moves the clock, so the wait itself must have carried it forward by its full
    // 500 milliseconds.
    EXPECT_EQ(scope.clock.Milliseconds() - start, 500u);
    CloseHandle(ev);
}

TEST(Events, AWorkerThreadWaitsForTheTestToMoveTheClock) {
    ManualClockScope scope;
    HANDLE ev = CreateEvent(nullptr, 1, 0, nullptr);
    HANDLE done = CreateEvent(nullptr, 1, 0, nullptr);
    DWORD result = 0;
    std::thread t([&] {
        result = WaitForSingleObject(ev, 50);
        SetEvent(done);
    });
    // The worker's time-out passes only as the test moves the clock.
    std::uint64_t moved = 0;
    // Polling with a time-out of 0 does not itself wait. The worker may start late, and steps made
    // before its wait do not count towards its 50, so moved can end above 50 but not below.
    while (WaitForSingleObject(done, 0) == WAIT_TIMEOUT) {
        scope.clock.Advance(5);
        moved += 5;
        std::this_thread::yield();
    }
    t.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
    EXPECT_GE(moved, 50u);
    CloseHandle(ev);
    CloseHandle(done);
}

TEST(Handles, AreAboveZeroAndCloseOnlyOnce) {
    HANDLE ev = CreateEvent(nullptr, 0, 0, nullptr);
    EXPECT_GE(ev, 1);
    EXPECT_TRUE(CloseHandle(ev));
    EXPECT_FALSE(CloseHandle(ev));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(ev));
}

TEST(Handles, FailureSwitchFailsExactlyTheNextCreations) {
    FailNextObjectCreations(2);
    EXPECT_EQ(CreateEvent(nullptr, 1, 0, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // The count of failures is shared by events and mutexes: this uses up the second one, and the
    // next creation succeeds.
    EXPECT_EQ(CreateMutex(nullptr, 0, nullptr), 0);
    HANDLE ev = CreateEvent(nullptr, 1, 0, nullptr);
    EXPECT_GE(ev, 1);
    CloseHandle(ev);
}

TEST(Mutex, OwnerReentersOthersWaitAndOnlyTheOwnerReleases) {
    HANDLE m = CreateMutex(nullptr, 1, nullptr);
    // Created as owned and then waited for again, so it takes two releases before another thread
    // can have it.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // owned twice now
    DWORD other = 0;
    BOOL otherReleased = 1;
    std::thread([&] {
        other = WaitForSingleObject(m, 0);
        otherReleased = ReleaseMutex(m);
    }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_FALSE(otherReleased);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    std::thread([&] {
        other = WaitForSingleObject(m, 0);
        ReleaseMutex(m);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    CloseHandle(m);
}

TEST(Mutex, ANamedMutexTellsASecondCopyThatTheFirstRuns) {
    const std::string name = "SYNCTEST-" + std::to_string(getpid()) + ".EXE";
    // The other process starts before this one knows the name, then creates it on cue.
    int cue[2];
    ASSERT_EQ(pipe(cue), 0);
    pid_t child = fork();
    if (child == 0) {
        char c;
        // The exit code carries the child's result: 2 if no cue came, 1 if the name already
        // existed, 0 otherwise. _exit() skips the exit handlers and buffered output inherited from
        // the test process.
        if (read(cue[0], &c, 1) != 1) _exit(2);
        HANDLE h = CreateMutex(nullptr, 0, name.c_str());
        _exit(h != 0 && GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0);
    }

    HANDLE first = CreateMutex(nullptr, 0, name.c_str());
    ASSERT_GE(first, 1);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, 0, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // The child blocks in read() until this byte, so it creates its mutex after first exists. Both
    // handles stay open until it has ended.
    ASSERT_EQ(write(cue[1], "x", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    close(cue[0]);
    close(cue[1]);
    EXPECT_EQ(WEXITSTATUS(status), 1) << "another process sees the name";

    CloseHandle(first);
    CloseHandle(second);
    // With both handles closed and the child gone, the name is free again and counts as new.
    HANDLE again = CreateMutex(nullptr, 0, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
}

TEST(Mutex, ANamedMutexReadsItsFilesLockAsEveryFileIsRead) {
    // Held by another (EWOULDBLOCK, or EACCES from an SMB share): another copy runs. Where
    // the file system keeps no locks, or the lock fails, nothing says one runs: the mutex
    // is this process's own.
    const struct {
        int flockError;
        DWORD said;
    } cases[] = {{EWOULDBLOCK, ERROR_ALREADY_EXISTS}, {EACCES, ERROR_ALREADY_EXISTS}, {ENOLCK, ERROR_SUCCESS},
                 {EIO, ERROR_SUCCESS}};
    const std::string name = "SYNCTEST-LOCK-" + std::to_string(getpid()) + ".EXE";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.flockError));
        // The handle is created and closed inside the function, while flock still fails. A text
        // returned says why the failure could not be arranged, and the test is then skipped.
        const std::string why = WithFlockFailing(c.flockError, [&] {
            HANDLE m = CreateMutex(nullptr, 0, name.c_str());
            EXPECT_GE(m, 1);
            EXPECT_EQ(GetLastError(), c.said);
            CloseHandle(m);
        });
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // Its file, which no lock could be taken on to remove it.
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset. Folder and file name have to match those the mutex uses,
    // or the file stays behind.
    const std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    unlink((folder + "/kvr-mutex-" + std::to_string(getuid()) + "-" + name).c_str());
}

TEST(Interlocked, CountsExactlyUnderContention) {
    volatile LONG count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // Two increments and one decrement add 1 per pass, so 4 threads of 10000 passes
                // give 40000. volatile alone would not prevent lost updates.
                InterlockedIncrement(&count);
                InterlockedIncrement(&count);
                InterlockedDecrement(&count);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(count, 40000);
}

TEST(LastError, BelongsToTheCallingThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 1 so that the ERROR_SUCCESS expected below must have come from the new thread,
    // which begins without an error whatever this one has set.
    DWORD seen = 1;
    std::thread([&] {
        seen = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
    }).join();
    EXPECT_EQ(seen, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
