#pragma once
// The dispatcher: the per-port engine of the serial library. One object per port owns
// the device handle, its locks and its lists, and takes a slot in the process-wide port
// list for as long as it lives. The device operations come from a device layer
// (SioWin32.h).
#include <memory>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Sync.h"

class TThread;

// A record the dispatcher keeps in one of its lists (triggers and their handlers); the
// dispatcher owns and frees every one.
struct TSioListItem {
    virtual ~TSioListItem() = default;
};
using TSioItemList = std::vector<std::unique_ptr<TSioListItem>>;

class TSioBaseDispatcher : public TObject {
public:
    // Takes the first free slot of the port list (or a new one at its end) and makes the
    // locks and lists; no port, buffer, signal or thread exists yet.
    explicit TSioBaseDispatcher(TObject* AOwner);
    ~TSioBaseDispatcher() override;

    // Device operations, supplied by the device layer.
    virtual LongInt EscapeComFunction(LongInt Func) = 0;
    virtual LongInt FlushCom(LongInt Queue) = 0;
    virtual LongInt GetComError(COMSTAT& Stat) = 0;
    virtual LongInt GetComEventMask(LongInt StatusMask) = 0;
    virtual LongInt GetComState(DCB& ComDCB) = 0;
    virtual LongInt ReadCom(char* Buf, LongInt Size) = 0;
    virtual LongInt SetComState(DCB& ComDCB) = 0;
    virtual LongInt WriteCom(const char* Buf, LongInt Size) = 0;
    virtual bool WaitComEvent(DWORD& EvtMask, OVERLAPPED* lpOverlapped) = 0;
    virtual bool SetupCom(LongInt InSize, LongInt OutSize) = 0;
    virtual void DonePortPrim();
    virtual void StartDispatcher() = 0;
    virtual void StopDispatcher() = 0;
    // The handle (0 or more) or a negative result code; never raises.
    virtual LongInt OpenCom(const char* ComName, Cardinal InQueue, Cardinal OutQueue) = 0;
    virtual LongInt CloseCom() = 0;
    virtual LongInt ProcessCommunications() = 0;
    virtual void SetThreadBoost(Byte Boost);
    virtual void UpdateHandlerFlags(LongInt FlagUpdate);

    // Closes a held port and releases what was made for it.
    void DonePort();
    // Called by each worker thread as it ends; returns the number still running.
    LongInt ThreadGone(TThread* Thread);

    TObject* Owner() const { return FOwner; }
    HANDLE ComHandle() const { return FComHandle; }
    LongInt PortListIndex() const { return FPortListIndex; }
    bool DispActive() const { return FDispActive; }
    Byte ThreadBoost() const { return FThreadBoost; }
    LongInt ActiveThreads() const { return FActiveThreads; }
    Cardinal NextTriggerHandle() const { return FNextTriggerHandle; }

protected:
    // The first half of destruction: releases the port and lets window messages flow
    // until the worker threads have ended. It needs the device layer's operations, which
    // are gone once the base destructor runs, so every device layer calls it from its own
    // destructor; it runs once.
    void ShutDown();
    // Forgets the lookup cache's entry when it names this dispatcher.
    void ForgetCachedHandle();

    TObject* FOwner = nullptr;
    LongInt FPortListIndex = -1;
    HANDLE FComHandle = INVALID_HANDLE_VALUE;
    CRITICAL_SECTION FStateLock{}, FOutputLock{}, FInputLock{};
    // Signals made with the port's buffers; -1 until then.
    HANDLE FComEvent = -1, FGoAheadEvent = -1, FReadyEvent = -1, FOutputEvent = -1, FWriteDoneEvent = -1,
           FOutStopEvent = -1;
    TSioItemList FWndTriggerHandlers, FProcTriggerHandlers, FEventTriggerHandlers;
    TSioItemList FTimerTriggers, FDataTriggers, FStatusTriggers;
    Cardinal FNextTriggerHandle = 0;
    TThread* FComThread = nullptr;
    TThread* FDispThread = nullptr;
    TThread* FOutThread = nullptr;
    Byte FThreadBoost = 0;
    bool FDispActive = false;
    bool FKillThreads = false;
    bool FDeferredDone = false;      // DonePort left the release to the dispatch thread
    bool FDoDonePortPrim = false;    // the dispatch thread ends with the release
    bool FHandlerRunning = false;    // a trigger handler is being called
    bool FRS485Mode = false;
    // The output ring: bytes waiting for the output thread. Made with the port's buffers.
    std::unique_ptr<char[]> FOutBuff;
    Cardinal FOutBuffSize = 0, FOutHead = 0, FOutTail = 0;
    bool FOutBuffFull = false;
    // The input ring, made with the port's buffers.
    std::unique_ptr<char[]> FInBuff;
    Cardinal FInBuffSize = 0;
    // Worker threads inside their run loops; changed only by interlocked calls.
    volatile LONG FActiveThreads = 0;

private:
    bool FShutDownDone = false;
};

// The lock over the process-wide port list.
void LockPortList();
void UnlockPortList();

// The dispatcher whose device handle is CommHandle and which is of the asked class (or
// derives from it); null when there is none. The last answer is cached.
using TSioDispatcherTest = bool (*)(const TSioBaseDispatcher*);
TSioBaseDispatcher* GetTComRecPtr(HANDLE CommHandle, TSioDispatcherTest IsOfClass);
template <class TDispatcherClass>
TDispatcherClass* GetTComRecPtr(HANDLE CommHandle) {
    return static_cast<TDispatcherClass*>(GetTComRecPtr(CommHandle, [](const TSioBaseDispatcher* D) {
        return dynamic_cast<const TDispatcherClass*>(D) != nullptr;
    }));
}

// A look at the port list: its length and entries (null for a hole).
int PortListCount();
TSioBaseDispatcher* PortListEntry(int Index);
