#include "platform/rtl/MainThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
struct MainThreadState {
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::function<void()>> Queue;
    // Whether Queue holds calls, kept with it under Lock and read without it: the loop
    // asks at every look for messages, and mostly there is nothing.
    std::atomic<bool> Queued{false};
    // Read without the lock: every window call asks whether it is on the main thread.
    std::atomic<std::thread::id> Main{std::this_thread::get_id()};
    std::function<void()> PumpHook;
    std::function<void()> WakeHook;
    std::function<void()> BlockHook;
    unsigned Wakes = 0;
};

MainThreadState& State() {
    static MainThreadState* state = new MainThreadState;  // alive while workers finish
    return *state;
}

// Makes the program's first thread the main one even when nothing asks before main().
const bool gMainThreadKnown = (State(), true);

void CallWakeHook() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        hook = State().WakeHook;
    }
    if (hook) hook();
}
}  // namespace

const std::atomic<bool>& MainThreadCallsQueued() { return State().Queued; }

bool IsMainThread() { return State().Main.load(std::memory_order_acquire) == std::this_thread::get_id(); }

void MakeCurrentThreadMain() {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().Main.store(std::this_thread::get_id(), std::memory_order_release);
}

void QueueOnMainThread(std::function<void()> Call) {
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        State().Queue.push_back(std::move(Call));
        State().Queued.store(true, std::memory_order_release);
        ++State().Wakes;
    }
    State().Changed.notify_all();
    CallWakeHook();
}

// Runs the calls queued before it started, each taken from the front of the queue when
// its turn comes: a call that serves the message loop (which runs the queue again) goes
// on with the next in order from there, so calls run in the order they were queued,
// nested or not. A call that raises leaves the rest queued.
int RunMainThreadQueue() {
    if (!State().Queued.load(std::memory_order_acquire)) return 0;
    std::size_t due = 0;
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        due = State().Queue.size();
    }
    int ran = 0;
    for (; due > 0; --due) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> guard(State().Lock);
            if (State().Queue.empty()) break;  // a nested run took them
            call = std::move(State().Queue.front());
            State().Queue.pop_front();
            State().Queued.store(!State().Queue.empty(), std::memory_order_release);
        }
        call();
        ++ran;
    }
    return ran;
}

bool WaitForMainThreadWork(DWORD RealMs) {
    MainThreadState& s = State();
    std::unique_lock<std::mutex> lock(s.Lock);
    unsigned wakes = s.Wakes;
    s.Changed.wait_for(lock, std::chrono::milliseconds(RealMs),
                       [&] { return !s.Queue.empty() || s.Wakes != wakes; });
    return !s.Queue.empty();
}

void WakeMainThread() {
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        ++State().Wakes;
    }
    State().Changed.notify_all();
    CallWakeHook();
}

void PumpMessagesOnce() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        hook = State().PumpHook;
    }
    if (hook)
        hook();
    else
        RunMainThreadQueue();
}

void SetMessagePumpHook(std::function<void()> Hook) {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().PumpHook = std::move(Hook);
}

void SetMainThreadWakeHook(std::function<void()> Hook) {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().WakeHook = std::move(Hook);
}

void BeforeMainThreadBlocks() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        if (State().Main != std::this_thread::get_id()) return;
        hook = State().BlockHook;
    }
    if (hook) hook();
}

void SetMainThreadBlockHook(std::function<void()> Hook) {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().BlockHook = std::move(Hook);
}
