#pragma once
// Worker threads in the class library's manner: a TThread subclass does its work in
// Execute, checks Terminated to stop, and runs user-interface work on the main thread
// through Synchronize.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Object.h"

enum TThreadPriority : Byte { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread : public TObject {
public:
    // The thread is made at once and runs Execute when Start is called; a class that
    // runs at once calls Start as the last step of its constructor.
    // Raises EThread when the system cannot make a thread.
    TThread();
    // Asks the thread to end and waits for it (unless it frees itself). A subclass
    // whose Execute uses its own members terminates and waits in its own destructor,
    // since they are gone by the time this one runs.
    ~TThread() override;

    void Start();
    void Resume() { Start(); }
    // A stop request, and everything the requesting thread wrote before it, reach the
    // worker that sees Terminated.
    void Terminate() { FTerminated.store(true, std::memory_order_release); }
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
    bool Finished() const;
    // Waits for Execute to end and returns ReturnValue. On the main thread the calls
    // the thread synchronises keep running meanwhile.
    DWORD WaitFor();

    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
    // Kept for the program's sake; the system's scheduler decides.
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority Value) { FPriority = Value; }
    HANDLE Handle() const { return FHandle; }
    DWORD ThreadID() const { return FThreadID; }
    Integer ReturnValue() const { return FReturnValue; }

    // Runs on the main thread after Execute ends.
    TNotifyEvent OnTerminate;

    // Runs Method on the main thread and waits for it; an exception it raises is
    // raised again in the calling thread. Called on the main thread, runs it at once.
    static void Synchronize(const std::function<void()>& Method);

protected:
    virtual void Execute() = 0;
    void SetReturnValue(Integer Value) { FReturnValue = Value; }

private:
    struct TState;
    void Run();

    std::shared_ptr<TState> FState;
    HANDLE FHandle = 0;
    DWORD FThreadID = 0;
    std::atomic<bool> FTerminated{false};
    bool FFreeOnTerminate = false;
    TThreadPriority FPriority = tpNormal;
    Integer FReturnValue = 0;
};

RTL_EXCEPTION_CLASS(EThread, Exception)

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// The pseudo handle of the calling thread.
HANDLE GetCurrentThread();
// Priorities are recorded, not applied.
BOOL SetThreadPriority(HANDLE Thread, int Priority);
int GetThreadPriority(HANDLE Thread);
DWORD GetCurrentThreadId();
