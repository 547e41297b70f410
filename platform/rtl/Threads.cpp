#include "platform/rtl/Threads.h"

#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/rtl/MainThread.h"
#include "platform/rtl/Sync.h"
#include "platform/rtl/Waitable.h"

namespace {
// The handle side of a thread: signalled once the thread has ended.
class TThreadObject : public TWaitableObject {
public:
    bool IsSignalled(std::thread::id) const override { return Ended; }
    bool Ended = false;
    int Priority = THREAD_PRIORITY_NORMAL;
};
}  // namespace

struct TThread::TState {
    std::thread Thread;
    std::shared_ptr<TThreadObject> Object = std::make_shared<TThreadObject>();
    std::mutex Lock;
    std::condition_variable Gate;
    bool Started = false;
    bool Cancelled = false;  // destroyed before it was started
};

TThread::TThread() : FState(std::make_shared<TState>()) {
    if (ObjectCreationFails()) throw EThread("Thread creation error: not enough memory");
    FHandle = AddHandle(FState->Object);
    std::shared_ptr<TState> state = FState;
    try {
        state->Thread = std::thread([this, state] {
            {
                std::unique_lock<std::mutex> lock(state->Lock);
                state->Gate.wait(lock, [&] { return state->Started || state->Cancelled; });
                if (state->Cancelled) return;
            }
            Run();
        });
    } catch (const std::system_error& e) {
        CloseHandle(FHandle);
        throw EThread(String("Thread creation error: ") + e.what());
    }
}

TThread::~TThread() {
    bool started;
    {
        std::lock_guard<std::mutex> guard(FState->Lock);
        started = FState->Started;
        if (!started) FState->Cancelled = true;
    }
    FState->Gate.notify_all();
    if (started && !Finished() && !FFreeOnTerminate) {
        Terminate();
        WaitFor();
    }
    if (FState->Thread.joinable()) {
        if (FState->Thread.get_id() == std::this_thread::get_id())
            FState->Thread.detach();  // a thread that frees itself
        else
            FState->Thread.join();
    }
    CloseHandle(FHandle);
}

void TThread::Start() {
    {
        std::lock_guard<std::mutex> guard(FState->Lock);
        FState->Started = true;
    }
    FState->Gate.notify_all();
}

bool TThread::Finished() const {
    std::lock_guard<std::mutex> guard(WaitLock());
    return FState->Object->Ended;
}

void TThread::Run() {
    FThreadID = GetCurrentThreadId();
    try {
        Execute();
    } catch (...) {
        // An exception that leaves Execute ends the thread; there is nobody to show it to.
    }
    if (OnTerminate) {
        try {
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {
        }
    }
    const bool freeSelf = FFreeOnTerminate;
    std::shared_ptr<TThreadObject> object = FState->Object;
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        object->Ended = true;
    }
    NotifyWaiters();
    WakeMainThread();
    if (freeSelf) delete this;
}

DWORD TThread::WaitFor() {
    if (IsMainThread()) {
        // Keep running what the thread synchronises, or it could never end.
        while (!Finished()) {
            RunMainThreadQueue();
            if (!Finished()) WaitForMainThreadWork(50);
        }
        RunMainThreadQueue();
    } else {
        WaitForSingleObject(FHandle, INFINITE);
    }
    return static_cast<DWORD>(FReturnValue);
}

void TThread::Synchronize(const std::function<void()>& Method) {
    if (IsMainThread()) {
        Method();
        return;
    }
    struct Call {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false;
        std::exception_ptr Error;
    };
    auto call = std::make_shared<Call>();
    QueueOnMainThread([call, &Method] {
        try {
            Method();
        } catch (...) {
            call->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> guard(call->Lock);
            call->Finished = true;
        }
        call->Done.notify_all();
    });
    std::unique_lock<std::mutex> lock(call->Lock);
    call->Done.wait(lock, [&] { return call->Finished; });
    if (call->Error) std::rethrow_exception(call->Error);
}

namespace {
// The priority the calling thread gave itself through its pseudo handle.
thread_local int gOwnPriority = THREAD_PRIORITY_NORMAL;
} // namespace

HANDLE GetCurrentThread() { return -2; }

BOOL SetThreadPriority(HANDLE Thread, int Priority) {
    if (Thread == GetCurrentThread()) {
        gOwnPriority = Priority;
        return 1;
    }
    auto object = FindHandleOf<TThreadObject>(Thread);
    if (!object) return 0;
    std::lock_guard<std::mutex> guard(WaitLock());
    object->Priority = Priority;
    return 1;
}

int GetThreadPriority(HANDLE Thread) {
    if (Thread == GetCurrentThread()) return gOwnPriority;
    auto object = FindHandleOf<TThreadObject>(Thread);
    if (!object) return 0x7FFFFFFF;
    std::lock_guard<std::mutex> guard(WaitLock());
    return object->Priority;
}

// Asked for on every message sent and every paint: the system call is made once per
// thread. A forked child (which only ever goes on to exec) is a new thread; its first
// thread id is read anew.
namespace {
thread_local DWORD tThreadId = 0;
void ForgetThreadId() { tThreadId = 0; }
}  // namespace

DWORD GetCurrentThreadId() {
    if (tThreadId == 0) {
        static const bool registered = pthread_atfork(nullptr, nullptr, ForgetThreadId) == 0;
        (void)registered;
        tThreadId = static_cast<DWORD>(gettid());
    }
    return tThreadId;
}
