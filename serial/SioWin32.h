#pragma once
// The device layer of the dispatcher over the platform's serial calls:
// TSioWin32Dispatcher opens a port by name for overlapped reading and writing and runs
// the three worker threads of an open port; TSioTAPI32Dispatcher works a port handle
// that a telephony layer opened already.
#include "platform/rtl/Threads.h"
#include "serial/SioUser.h"

class TSioWin32Dispatcher : public TSioBaseDispatcher {
public:
    using TSioBaseDispatcher::TSioBaseDispatcher;
    ~TSioWin32Dispatcher() override;

    LongInt EscapeComFunction(LongInt Func) override;
    LongInt FlushCom(LongInt Queue) override;
    LongInt GetComError(COMSTAT& Stat) override;
    LongInt GetComEventMask(LongInt StatusMask) override;
    LongInt GetComState(DCB& ComDCB) override;
    LongInt ReadCom(char* Buf, LongInt Size) override;
    LongInt SetComState(DCB& ComDCB) override;
    LongInt WriteCom(const char* Buf, LongInt Size) override;
    bool WaitComEvent(DWORD& EvtMask, OVERLAPPED* lpOverlapped) override;
    bool SetupCom(LongInt InSize, LongInt OutSize) override;
    void StartDispatcher() override;
    void StopDispatcher() override;
    LongInt OpenCom(const char* ComName, Cardinal InQueue, Cardinal OutQueue) override;
    LongInt CloseCom() override;
    LongInt ProcessCommunications() override;
    LongInt GetComModemStatus(DWORD& ModemStat) override;

protected:
    // Makes the read event and the spare event; false (with neither kept) when one
    // cannot be made.
    bool MakePortEvents();
    void ClosePortEvents();

    HANDLE FReadEvent = 0;
    HANDLE FSpareEvent = 0;  // made and closed with the port; no operation uses it
    OVERLAPPED FReadOverlapped{};
};

class TSioTAPI32Dispatcher : public TSioWin32Dispatcher {
public:
    TSioTAPI32Dispatcher(TObject* AOwner, HANDLE AHandle);
    // Ends the threads while this layer is whole: they call into it until they end.
    ~TSioTAPI32Dispatcher() override;
    // Ignores the name and sizes: the port is the handle given at construction.
    LongInt OpenCom(const char* ComName, Cardinal InQueue, Cardinal OutQueue) override;
};

// The worker threads of an open port. Each is made running, frees itself when it ends,
// and tells its dispatcher through ThreadGone; an error that ends one is shown on the
// main thread. Handlers they notify on the main thread are run there through the
// platform's thread synchronisation.
class TSioDispatcherThread : public TThread {
protected:
    explicit TSioDispatcherThread(TSioWin32Dispatcher* Dispatcher);
    // Enters the thread in its dispatcher's slot and starts it; the most derived class
    // calls it last, so that the slot never names a thread that has already gone.
    void Launch(std::atomic<TThread*>& Slot);
    void Execute() final;
    // The thread's work, and what it does as it ends (also after an error).
    virtual void Run() = 0;
    virtual void Finish() = 0;

    TSioWin32Dispatcher* const FDispatcher;
};

// Waits for the device's events (received bytes, modem lines, line errors) and hands each
// to the dispatch thread.
class TComThread : public TSioDispatcherThread {
public:
    explicit TComThread(TSioWin32Dispatcher* Dispatcher);

protected:
    void Run() override;
    void Finish() override;

private:
    HANDLE FEvent = 0;
};

// Moves received bytes into the input ring and checks the triggers: at each device event,
// and at least every 50 ms for the timer and status triggers.
class TDispThread : public TSioDispatcherThread {
public:
    explicit TDispThread(TSioWin32Dispatcher* Dispatcher);

protected:
    void Run() override;
    void Finish() override;

private:
    void EventWork();
    void IdleWork();
    // Checks the status triggers while they notify.
    void CheckStatus();
};

// Writes the output ring to the device.
class TOutThread : public TSioDispatcherThread {
public:
    explicit TOutThread(TSioWin32Dispatcher* Dispatcher);

protected:
    void Run() override;
    void Finish() override;

private:
    // Writes until the ring is empty; false when told to stop meanwhile.
    void WriteWaiting(OVERLAPPED& Overlapped);
    void Advance(Cardinal Written);
};
