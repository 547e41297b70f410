/*
 * Exercises worker threads, the queue of calls for the main thread, and per-thread ids and
 * priorities, with the test body playing the main thread. Workers hand calls over through
 * Synchronize or QueueOnMainThread, and these run when the test body pumps, be it through
 * RunQueuedCalls, WaitFor, RunMainThreadQueue or PumpMessagesOnce. The queue and its hooks are
 * shared by the tests, so each test that uses them drains its calls and clears its hooks before it
 * ends. Results live in plain locals captured by reference, so the test reads them after the
 * worker has finished or been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/Handles.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Sync.h"
#include "platform/rtl/Threads.h"
#include "tests/support/PumpUntil.h"

namespace {
// A thread whose work is a function, so each test states its own.
class TLambdaThread : public TThread {
public:
    // The work receives the thread object itself, so it can poll Terminated or set the return
    // value. It does not run before Start.
    explicit TLambdaThread(std::function<void(TLambdaThread&)> work) : FWork(std::move(work)) {}
    ~TLambdaThread() override {
        if (Destroyed) *Destroyed = true;
    }
    using TThread::SetReturnValue;
    // Points at a flag owned by the test, which must outlive the thread. It is atomic so that
    // polling it is sound whichever thread runs the destructor.
    std::atomic<bool>* Destroyed = nullptr;

protected:
    void Execute() override { FWork(*this); }

private:
    std::function<void(TLambdaThread&)> FWork;
};
}  // namespace

TEST(Thread, SynchronizeRunsOnTheMainThreadWhileTheLoopPumps) {
    bool ranOnMain = false;
    bool workerOnMain = true;
    TLambdaThread t([&](TLambdaThread&) {
        workerOnMain = IsMainThread();
        TThread::Synchronize([&] { ranOnMain = IsMainThread(); });
    });
    t.Start();
    // The message loop's part: run what is queued until the thread is done.
    ASSERT_TRUE(PumpUntil([&] { return t.Finished(); }, RunQueuedCalls));
    EXPECT_FALSE(workerOnMain);
    EXPECT_TRUE(ranOnMain);
}

TEST(Thread, WaitForOnTheMainThreadServesSynchronizeAndReturnsTheResult) {
    int sum = 0;
    TLambdaThread t([&](TLambdaThread& self) {
        // Capturing i by reference works because Synchronize returns only after the call has run.
        // The calls add 1, 2 and 3, giving 6.
        for (int i = 1; i <= 3; ++i) TThread::Synchronize([&] { sum += i; });
        self.SetReturnValue(42);
    });
    t.Start();
    // The worker blocks in Synchronize until this thread runs its call, so a WaitFor that merely
    // slept here would deadlock both.
    EXPECT_EQ(t.WaitFor(), 42u);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(WaitForSingleObject(t.Handle(), 0), WAIT_OBJECT_0);
}

TEST(Thread, TerminateEndsALoopThatChecksTerminatedWithWhatWasWrittenBeforeIt) {
    // Manual reset and initially unset: once the worker sets it, it stays set.
    HANDLE running = CreateEvent(nullptr, 1, 0, nullptr);
    int request = 0;  // written before the stop request, read by the worker once it stops
    int seen = -1;
    TLambdaThread t([&](TLambdaThread& self) {
        SetEvent(running);
        while (!self.Terminated()) std::this_thread::yield();
        seen = request;
    });
    t.Start();
    ASSERT_EQ(WaitForSingleObject(running, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(t.Finished());
    // No lock guards this plain int. The worker sees 42 only because Terminate publishes the
    // writes made before it to a thread that finds Terminated true.
    request = 42;
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
    EXPECT_EQ(seen, 42);
    CloseHandle(running);
}

TEST(Thread, FreeOnTerminateFreesItselfAfterOnTerminateRanOnTheMainThread) {
    std::atomic<bool> destroyed{false};
    bool terminateOnMain = false;
    // On the heap because the thread deletes itself. Everything is set before Start, since the
    // empty work may end at once and t must not be touched afterwards.
    auto* t = new TLambdaThread([](TLambdaThread&) {});
    t->Destroyed = &destroyed;
    t->SetFreeOnTerminate(true);
    t->OnTerminate = [&](TObject*) { terminateOnMain = IsMainThread(); };
    t->Start();
    // Pumping is needed for OnTerminate to run here. The flag is set by the destructor, which
    // comes after OnTerminate, so terminateOnMain is settled once the loop ends.
    ASSERT_TRUE(PumpUntil([&] { return destroyed.load(); }, RunQueuedCalls));
    EXPECT_TRUE(terminateOnMain);
}

TEST(Thread, AnExceptionInASynchronizedCallReachesTheWorker) {
    bool caught = false;
    TLambdaThread t([&](TLambdaThread&) {
        try {
            // Thrown on the main thread while it serves the queue inside WaitFor, then raised
            // again out of Synchronize on the worker with its type kept.
            TThread::Synchronize([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(caught);
}

TEST(Thread, AThreadNeverStartedNeverRunsAndCreationCanBeMadeToFail) {
    bool ran = false;
    { TLambdaThread t([&](TLambdaThread&) { ran = true; }); }
    EXPECT_FALSE(ran);

    // The failure shows in the constructor, not in Start, and the count of 1 is used up by it.
    FailNextObjectCreations(1);
    EXPECT_THROW(TLambdaThread([](TLambdaThread&) {}), EThread);
}

TEST(Thread, ThePseudoHandleKeepsEachThreadsOwnPriority) {
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL));
    int other = -1;
    std::thread([&] { other = GetThreadPriority(GetCurrentThread()); }).join();
    EXPECT_EQ(other, THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
    // Put back to normal because later tests run on this same thread, and the first check above
    // expects a normal priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

TEST(MainThreadQueue, RunsInOrderAndKeepsWhatFollowsAFailedCall) {
    std::string order;
    QueueOnMainThread([&] { order += 'a'; });
    QueueOnMainThread([] { throw std::runtime_error("fails"); });
    QueueOnMainThread([&] { order += 'c'; });
    // The throwing call ends this run but has already left the queue, so the next run starts at
    // 'c' and reports one call run.
    EXPECT_THROW(RunMainThreadQueue(), std::runtime_error);
    EXPECT_EQ(order, "a");
    EXPECT_EQ(RunMainThreadQueue(), 1);
    EXPECT_EQ(order, "ac");
}

// A call that serves the loop (as applying a datagram does) runs the queue again inside
// it: what was queued before still runs before what came meanwhile.
TEST(MainThreadQueue, ANestedRunKeepsTheOrderOfQueueing) {
    std::string order;
    QueueOnMainThread([&] {
        order += 'a';
        QueueOnMainThread([&] { order += 'c'; });
        // At this point the queue holds b, then c. The nested run takes both in that order, giving
        // "abc"; running only the newly queued call would give "acb".
        RunMainThreadQueue();
    });
    QueueOnMainThread([&] { order += 'b'; });
    RunMainThreadQueue();
    RunMainThreadQueue();
    EXPECT_EQ(order, "abc");
}

TEST(MainThreadQueue, PumpUsesTheInstalledPassAndWakeHookHearsQueueing) {
    int passes = 0, wakes = 0;
    SetMessagePumpHook([&] { ++passes; });
    SetMainThreadWakeHook([&] { ++wakes; });
    bool ran = false;
    std::thread([&] { QueueOnMainThread([&] { ran = true; }); }).join();
    PumpMessagesOnce();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(ran);  // the installed pass decides what runs
    // Both hooks capture locals of this test, so they must be gone before it returns. Without them
    // the pump runs the queue itself.
    SetMessagePumpHook(nullptr);
    SetMainThreadWakeHook(nullptr);
    PumpMessagesOnce();
    EXPECT_TRUE(ran);
}

// The id is kept per thread: each thread, and a forked child, reads its own.
TEST(Thread, EachThreadAndAForkedChildHaveTheirOwnId) {
    const DWORD main = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), static_cast<DWORD>(gettid()));
    DWORD other = 0;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, main);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DWORD id = GetCurrentThreadId();
        // Leaves the child at once, without running the test program's exit handlers or flushing
        // stdio buffers copied from the parent.
        _exit(write(fds[1], &id, sizeof id) == sizeof id ? 0 : 1);
    }
    // With the parent's write end closed, the read below meets end of file, instead of blocking,
    // if the child dies before writing.
    close(fds[1]);
    DWORD inChild = 0;
    EXPECT_EQ(read(fds[0], &inChild, sizeof inChild), static_cast<ssize_t>(sizeof inChild));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    // A forked child's only thread has the process id as its thread id, so an id remembered from
    // the parent would fail here.
    EXPECT_EQ(inChild, static_cast<DWORD>(child));
    EXPECT_EQ(GetCurrentThreadId(), main);
}
