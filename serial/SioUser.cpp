#include "serial/SioUser.h"

#include <algorithm>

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
    FNextTriggerHandle = 1;
}

// The device layer's destructor has run ShutDown by now (see the header).
TSioBaseDispatcher::~TSioBaseDispatcher() {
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
}

void TSioBaseDispatcher::ShutDown() {
    if (FShutDownDone) return;
    FShutDownDone = true;
    if (FDeferredDone) DonePortPrim();
    else DonePort();
    // Window messages keep flowing while the worker threads end.
    while (FActiveThreads > 0) SafeYield();
}

void TSioBaseDispatcher::ForgetCachedHandle() {
    TPortListGuard guard;
    TPortList& ports = Ports();
    if (ports.CachedDispatcher == this) {
        ports.CachedDispatcher = nullptr;
        ports.CachedHandle = INVALID_HANDLE_VALUE;
    }
}

void TSioBaseDispatcher::DonePort() {
    if (FComHandle >= 0) CloseCom();
    if (FHandlerRunning) {
        FDeferredDone = true;
        return;
    }
    DonePortPrim();
}

void TSioBaseDispatcher::DonePortPrim() {
    EnterCriticalSection(&FStateLock);
    FDoDonePortPrim = false;
    if (FDispActive) StopDispatcher();
    FOutBuff.reset();
    FOutBuffSize = FOutHead = FOutTail = 0;
    FOutBuffFull = false;
    FInBuff.reset();
    FInBuffSize = 0;
    LeaveCriticalSection(&FStateLock);
}

LongInt TSioBaseDispatcher::ThreadGone(TThread* Thread) {
    if (Thread == FComThread) FComThread = nullptr;
    if (Thread == FOutThread) FOutThread = nullptr;
    if (Thread == FDispThread) {
        FDispThread = nullptr;
        if (FDoDonePortPrim) {
            DonePortPrim();
            FDoDonePortPrim = false;
        }
    }
    LONG left = InterlockedDecrement(&FActiveThreads);
    if (left == 0) FDispActive = false;
    return left;
}

void TSioBaseDispatcher::SetThreadBoost(Byte Boost) {
    if (Boost == FThreadBoost) return;
    FThreadBoost = Boost;
    if (FComThread) FComThread->SetPriority(Boosted(tpNormal, Boost));
    if (FDispThread) FDispThread->SetPriority(Boosted(tpNormal, Boost));
    if (FOutThread) FOutThread->SetPriority(Boosted(tpNormal, Boost + (FRS485Mode ? 1 : 0)));
}

// The handler bookkeeping comes with the triggers; a dispatcher without them has
// nothing to update.
void TSioBaseDispatcher::UpdateHandlerFlags(LongInt) {}
