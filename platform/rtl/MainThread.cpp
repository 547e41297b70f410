#include "platform/rtl/MainThread.h"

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
    std::thread::id Main = std::this_thread::get_id();
    std::function<void()> PumpHook;
    std::function<void()> WakeHook;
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

bool IsMainThread() {
    std::lock_guard<std::mutex> guard(State().Lock);
    return State().Main == std::this_thread::get_id();
}

void MakeCurrentThreadMain() {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().Main = std::this_thread::get_id();
}

void QueueOnMainThread(std::function<void()> Call) {
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        State().Queue.push_back(std::move(Call));
        ++State().Wakes;
    }
    State().Changed.notify_all();
    CallWakeHook();
}

int RunMainThreadQueue() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> guard(State().Lock);
        calls.swap(State().Queue);
    }
    int ran = 0;
    while (!calls.empty()) {
        std::function<void()> call = std::move(calls.front());
        calls.pop_front();
        try {
            call();
        } catch (...) {
            // Put back what was not run, ahead of anything queued meanwhile.
            std::lock_guard<std::mutex> guard(State().Lock);
            for (auto it = calls.rbegin(); it != calls.rend(); ++it) State().Queue.push_front(std::move(*it));
            throw;
        }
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
