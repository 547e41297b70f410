#include "serial/SioUser.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/rtl/MainThread.h"
#include "platform/rtl/Threads.h"
#include "serial/SioMisc.h"

namespace {
// The process-wide list of dispatchers (null entries are free slots), its lock, and a
// one-entry cache of the last handle looked up.
struct TPortList {
    TPortList() { InitializeCriticalSection(&Lock); }
    ~TPortList() {
        Entries.clear();
        DeleteCriticalSection(&Lock);
    }
    CRITICAL_SECTION Lock{};
    std::vector<TSioBaseDispatcher*> Entries;
    HANDLE CachedHandle = INVALID_HANDLE_VALUE;
    TSioBaseDispatcher* CachedDispatcher = nullptr;
};

TPortList& Ports() {
    static TPortList list;
    return list;
}

// Holds the port-list lock for a scope, also when the scope is left by an exception.
class TPortListGuard {
public:
    TPortListGuard() { LockPortList(); }
    ~TPortListGuard() { UnlockPortList(); }
    TPortListGuard(const TPortListGuard&) = delete;
    TPortListGuard& operator=(const TPortListGuard&) = delete;
};

TThreadPriority Boosted(TThreadPriority Base, int Steps) {
    return static_cast<TThreadPriority>(std::min<int>(Base + Steps, tpTimeCritical));
}
}  // namespace

void LockPortList() { EnterCriticalSection(&Ports().Lock); }

void UnlockPortList() { LeaveCriticalSection(&Ports().Lock); }

TSioBaseDispatcher* GetTComRecPtr(HANDLE CommHandle, TSioDispatcherTest IsOfClass) {
    TPortListGuard guard;
    TPortList& ports = Ports();
    // The cached entry is checked for its class like any other, so a caller never gets
    // a dispatcher of another class than it asked for.
    if (ports.CachedDispatcher != nullptr && CommHandle == ports.CachedHandle && IsOfClass(ports.CachedDispatcher))
        return ports.CachedDispatcher;
    for (TSioBaseDispatcher* d : ports.Entries) {
        if (d != nullptr && d->ComHandle() == CommHandle && IsOfClass(d)) {
            ports.CachedHandle = CommHandle;
            ports.CachedDispatcher = d;
            return d;
        }
    }
    return nullptr;
}

int PortListCount() {
    TPortListGuard guard;
    return static_cast<int>(Ports().Entries.size());
}

TSioBaseDispatcher* PortListEntry(int Index) {
    TPortListGuard guard;
    const auto& entries = Ports().Entries;
    return Index >= 0 && Index < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(Index)] : nullptr;
}

TSioBaseDispatcher::TSioBaseDispatcher(TObject* AOwner) : FOwner(AOwner) {
    {
        TPortListGuard guard;
        auto& entries = Ports().Entries;
        auto hole = std::find(entries.begin(), entries.end(), nullptr);
        if (hole != entries.end()) {
            *hole = this;
            FPortListIndex = static_cast<LongInt>(hole - entries.begin());
        } else {
            entries.push_back(this);
            FPortListIndex = static_cast<LongInt>(entries.size()) - 1;
        }
    }
    InitializeCriticalSection(&FStateLock);
    InitializeCriticalSection(&FOutputLock);
    InitializeCriticalSection(&FInputLock);
    InitializeCriticalSection(&FReleaseLock);
    FNextTriggerHandle = 1;
}

// The device layer's destructor has run ShutDown by now (see the header).
TSioBaseDispatcher::~TSioBaseDispatcher() {
    ReleaseDispatcherWindow();
    {
        TPortListGuard guard;
        TPortList& ports = Ports();
        auto& entries = ports.Entries;
        auto mine = std::find(entries.begin(), entries.end(), this);
        if (mine != entries.end()) *mine = nullptr;
        while (!entries.empty() && entries.back() == nullptr) entries.pop_back();
        if (ports.CachedDispatcher == this) {
            ports.CachedDispatcher = nullptr;
            ports.CachedHandle = INVALID_HANDLE_VALUE;
        }
    }
    for (TSioItemList* list : {&FTimerTriggers, &FDataTriggers, &FStatusTriggers, &FWndTriggerHandlers,
                               &FProcTriggerHandlers, &FEventTriggerHandlers}) {
        while (!list->empty()) list->erase(list->begin());
    }
    DeleteCriticalSection(&FStateLock);
    DeleteCriticalSection(&FOutputLock);
    DeleteCriticalSection(&FInputLock);
    DeleteCriticalSection(&FReleaseLock);
}

void TSioBaseDispatcher::ShutDown() {
    if (FShutDownDone) return;
    FShutDownDone = true;
    if (FDeferredDone) DonePortPrim();
    else DonePort();
    // Window messages keep flowing while the worker threads end.
    for (;;) {
        {
            TSioLockGuard state(FStateLock);
            if (ActiveThreads() == 0) break;
        }
        YieldWhileWaiting();
    }
    // A dispatch thread that outlasted the stop has ended now; what it waited on goes.
    CloseSignals();
}

void TSioBaseDispatcher::ForgetCachedHandle() {
    TPortListGuard guard;
    TPortList& ports = Ports();
    if (ports.CachedDispatcher == this) {
        ports.CachedDispatcher = nullptr;
        ports.CachedHandle = INVALID_HANDLE_VALUE;
    }
}

void TSioBaseDispatcher::YieldWhileWaiting() {
    if (SafeYield() != 0) return;
    if (IsMainThread()) {
        if (RunMainThreadQueue() == 0) WaitForMainThreadWork(1);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TSioBaseDispatcher::CloseSignals() {
    for (HANDLE* signal : {&FComEvent, &FGoAheadEvent, &FReadyEvent, &FOutputEvent, &FWriteDoneEvent, &FOutStopEvent}) {
        if (*signal != -1 && CloseHandle(*signal)) *signal = -1;
    }
}

// ---- Opening and closing ------------------------------------------------------------------

LongInt TSioBaseDispatcher::InitPort(const char* Name, LongInt Baud, Cardinal Parity, ShortInt DataBits,
                                     ShortInt StopBits, Cardinal InSize, Cardinal OutSize, Cardinal Options) {
    FRingFlag = false;
    FOutBuff.reset();
    FInBuff.reset();
    FHandlerRunning = false;
    FDeferredRemoval = false;

    // The comm-event, go-ahead, ready and output-ready signals reset as a wait takes
    // them; write-done is the output thread's overlapped event and stays set until reset.
    FComEvent = CreateEvent(nullptr, 0, 0, nullptr);
    FGoAheadEvent = CreateEvent(nullptr, 0, 0, nullptr);
    FReadyEvent = CreateEvent(nullptr, 0, 0, nullptr);
    FOutputEvent = CreateEvent(nullptr, 0, 0, nullptr);
    FWriteDoneEvent = CreateEvent(nullptr, 1, 0, nullptr);
    FOutStopEvent = CreateEvent(nullptr, 0, 0, nullptr);
    for (HANDLE* signal : {&FComEvent, &FGoAheadEvent, &FReadyEvent, &FOutputEvent, &FWriteDoneEvent, &FOutStopEvent})
        if (*signal == 0) *signal = -1;
    auto fail = [this](LongInt Result) {
        DonePort();
        return Result;
    };
    if (FComEvent == -1 || FGoAheadEvent == -1 || FReadyEvent == -1 || FOutputEvent == -1 || FWriteDoneEvent == -1 ||
        FOutStopEvent == -1)
        return fail(ecOutOfMemory);

    const LongInt opened = OpenCom(Name, InSize, OutSize);
    if (opened < 0) {
        const LongInt reason = opened == ecOutOfMemory ? ecOutOfMemory : -static_cast<LongInt>(GetLastError());
        return fail(reason);
    }
    FComHandle = opened;
    const LongInt buffers = SetCommBuffers(static_cast<LongInt>(InSize), static_cast<LongInt>(OutSize));
    if (buffers != 0) return fail(buffers);

    {
        TSioLockGuard input(FInputLock);
        TSioLockGuard output(FOutputLock);
        FInBuff = std::make_unique<char[]>(kSioInBuffSize);
        FInBuffSize = kSioInBuffSize;
        FOutBuff = std::make_unique<char[]>(OutSize > 0 ? OutSize : 1);
        FOutBuffSize = OutSize;
        FOutHead = FOutTail = 0;
        FOutBuffFull = false;
        FInHead = FInTail = 0;
        FInBuffFull = false;
        FGetCount = FMaxGetCount = 0;
    }
    {
        TSioLockGuard state(FStateLock);
        FInQueue = InSize;
        FOutQueue = OutSize;
        FLastError = 0;
        FOutSent = false;
        FDeferredDone = false;
        FRS485Mode = false;
        FBaseAddress = 0;
        FDTRAuto = FRTSAuto = false;
        GetComState(FDCB);
    }
    if (Options & ipDTRFlow) FDTRAuto = true;
    else SetDtr((Options & ipDTROn) != 0);
    if (Options & ipRTSFlow) FRTSAuto = true;
    else SetRts((Options & ipRTSOn) != 0);

    {
        TSioLockGuard state(FStateLock);
        FLastTail = 0;
    }
    RemoveAllTriggers();
    ResetInput();
    ResetStatusHits();
    {
        TSioLockGuard state(FStateLock);
        FModemStatus = 0;
    }
    GetModemStatusPrim(0xF0);
    FLastBaud = 115200;

    const LongInt line = SetLine(Baud, Parity, DataBits, StopBits);
    if (line != 0) return fail(line);

    RefreshStatus();
    AbortTracing();
    AbortDispatchLogging();
    {
        TSioLockGuard state(FStateLock);
        FTimeBase = SioTimeGetTime();
    }
    StartDispatcher();
    return ecOK;
}

LongInt TSioBaseDispatcher::InitSocket(Cardinal InSize, Cardinal OutSize) {
    const LongInt opened = OpenCom(nullptr, InSize, OutSize);
    if (opened < 0) {
        DonePort();
        return opened;
    }
    FComHandle = opened;
    if (!SetupCom(0, 0)) {
        COMSTAT stat;
        const LongInt result = -GetComError(stat);
        DonePort();
        return result;
    }
    {
        TSioLockGuard input(FInputLock);
        FInBuff = std::make_unique<char[]>(kSioInBuffSize);
        FInBuffSize = kSioInBuffSize;
        FInHead = FInTail = 0;
        FInBuffFull = false;
    }
    {
        TSioLockGuard state(FStateLock);
        FInQueue = InSize;
        FOutQueue = OutSize;
        FModemStatus = 0;
    }
    RefreshStatus();
    {
        TSioLockGuard state(FStateLock);
        FTimeBase = SioTimeGetTime();
    }
    StartDispatcher();
    return ecOK;
}

void TSioBaseDispatcher::ResetInput() {
    TSioLockGuard input(FInputLock);
    FInHead = FInTail = 0;
    FInBuffFull = false;
    FEventBusy = false;
    FGetCount = FMaxGetCount = 0;
    TSioLockGuard state(FStateLock);
    FNotifyTail = 0;
}

void TSioBaseDispatcher::DonePort() {
    if (FComHandle >= 0) {
        FlushOutBuffer();
        FlushInBuffer();
        CloseCom();
    }
    if (FHandlerRunning) {
        // The dispatch thread finishes the stop once its handler returns, but the window's
        // timer lives on this thread's queue: it ends here.
        KillDispatcherTimer();
        FDeferredDone = true;
        return;
    }
    DonePortPrim();
}

void TSioBaseDispatcher::DonePortPrim() {
    TSioLockGuard release(FReleaseLock);
    bool running;
    {
        TSioLockGuard state(FStateLock);
        FDoDonePortPrim = false;
        running = FDispActive;
    }
    // The threads are waited for without the state lock: they may need it to end. Threads
    // that ended by themselves when the port closed leave the dispatcher's timer to end here.
    if (running) StopDispatcher();
    else KillDispatcherTimer();
    // A dispatch thread that outlasted the stop still reads the rings, and overlapped
    // work on a port still open may still use the output ring: the rings go when both
    // are over (the dispatch thread, or the destructor, comes back here).
    if (FDispThread != nullptr || FComHandle >= 0) return;
    CloseSignals();
    TSioLockGuard input(FInputLock);
    TSioLockGuard output(FOutputLock);
    FOutBuff.reset();
    FOutBuffSize = FOutHead = FOutTail = 0;
    FOutBuffFull = false;
    FInBuff.reset();
    FInBuffSize = 0;
    FInHead = FInTail = 0;
    FInBuffFull = false;
}

LongInt TSioBaseDispatcher::ThreadGone(TThread* Thread) {
    TThread* expected = Thread;
    FComThread.compare_exchange_strong(expected, nullptr);
    expected = Thread;
    FOutThread.compare_exchange_strong(expected, nullptr);
    expected = Thread;
    if (FDispThread.compare_exchange_strong(expected, nullptr) && FDoDonePortPrim) {
        DonePortPrim();
        FDoDonePortPrim = false;
    }
    // Under the state lock, which the destructor takes before it goes on: the last thread
    // is done with the dispatcher once it lets go of the lock.
    TSioLockGuard state(FStateLock);
    const LONG left = InterlockedDecrement(&FActiveThreads);
    if (left == 0) FDispActive = false;
    return left;
}

LongInt TSioBaseDispatcher::SetCommBuffers(LongInt InSize, LongInt OutSize) {
    return SetupCom(InSize, OutSize) ? ecOK : -static_cast<LongInt>(GetLastError());
}

void TSioBaseDispatcher::SetThreadBoost(Byte Boost) {
    if (Boost == FThreadBoost) return;
    FThreadBoost = Boost;
    if (TThread* t = FComThread) t->SetPriority(Boosted(tpNormal, Boost));
    if (TThread* t = FDispThread) t->SetPriority(Boosted(tpNormal, Boost));
    if (TThread* t = FOutThread) t->SetPriority(Boosted(tpNormal, Boost + (FRS485Mode ? 1 : 0)));
}
