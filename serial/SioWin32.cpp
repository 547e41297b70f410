#include "serial/SioWin32.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Clock.h"

namespace {
// The reason a platform call failed, as a negative result code.
LongInt NegatedLastError() { return -static_cast<LongInt>(GetLastError()); }

constexpr DWORD kTapiNoPortHandle = 2007;

}  // namespace

TSioWin32Dispatcher::~TSioWin32Dispatcher() {
    ShutDown();
    ClosePortEvents();
}

bool TSioWin32Dispatcher::MakePortEvents() {
    // Manual-reset, not signalled, unnamed.
    FReadEvent = CreateEvent(nullptr, 1, 0, nullptr);
    FSpareEvent = CreateEvent(nullptr, 1, 0, nullptr);
    if (FReadEvent == 0 || FSpareEvent == 0) {
        DWORD reason = GetLastError();
        ClosePortEvents();
        SetLastError(reason);
        return false;
    }
    FReadOverlapped = OVERLAPPED{};
    FReadOverlapped.hEvent = FReadEvent;
    return true;
}

void TSioWin32Dispatcher::ClosePortEvents() {
    if (FReadEvent != 0) CloseHandle(FReadEvent);
    if (FSpareEvent != 0) CloseHandle(FSpareEvent);
    FReadEvent = FSpareEvent = 0;
    FReadOverlapped.hEvent = 0;
}

LongInt TSioWin32Dispatcher::OpenCom(const char* ComName, Cardinal, Cardinal) {
    HANDLE port = CreateFile(ComName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, 0);
    if (port == INVALID_HANDLE_VALUE) return -1;
    FComHandle = port;
    if (!MakePortEvents()) {
        DWORD reason = GetLastError();
        CloseHandle(port);
        FComHandle = INVALID_HANDLE_VALUE;
        SetLastError(reason);
        return -8;
    }
    return static_cast<LongInt>(port);
}

LongInt TSioWin32Dispatcher::CloseCom() {
    {
        // Not while the dispatch thread reads with the read event.
        TSioLockGuard input(FInputLock);
        ClosePortEvents();
    }
    if (FDispActive) {
        // Tell the worker threads to end; they are not waited for here. A dispatch thread
        // that is ending releases the signals under the release lock meanwhile.
        FKillThreads = true;
        SetCommMask(FComHandle, 0);
        TSioLockGuard release(FReleaseLock);
        if (FGoAheadEvent != -1) SetEvent(FGoAheadEvent);
        if (FReadyEvent != -1) ResetEvent(FReadyEvent);
    }
    // A later port may get the same handle value: the lookup cache must not lead to
    // this dispatcher then.
    ForgetCachedHandle();
    if (!CloseHandle(FComHandle)) return -1;
    FComHandle = INVALID_HANDLE_VALUE;
    return 0;
}

LongInt TSioWin32Dispatcher::EscapeComFunction(LongInt Func) {
    EscapeCommFunction(FComHandle, static_cast<DWORD>(Func));
    return 0;
}

LongInt TSioWin32Dispatcher::FlushCom(LongInt Queue) {
    BOOL purged;
    if (Queue != 0 || FOutThread == nullptr) {
        purged = PurgeComm(FComHandle, PURGE_RXABORT | PURGE_RXCLEAR);
    } else {
        // A ready signal left from earlier is not the output thread's answer.
        ResetEvent(FReadyEvent);
        SetEvent(FOutStopEvent);
        WaitForSingleObject(FReadyEvent, 5000);
        TSioLockGuard lock(FOutputLock);
        FOutHead = FOutTail = 0;
        FOutBuffFull = false;
        purged = PurgeComm(FComHandle, PURGE_TXABORT | PURGE_TXCLEAR);
    }
    return purged ? 0 : NegatedLastError();
}

LongInt TSioWin32Dispatcher::GetComError(COMSTAT& Stat) {
    DWORD errors = 0;
    if (!ClearCommError(FComHandle, &errors, &Stat)) errors = 0;
    TSioLockGuard lock(FOutputLock);
    if (FOutBuffFull) Stat.cbOutQue = FOutBuffSize;
    else if (FOutTail < FOutHead) Stat.cbOutQue = FOutHead - FOutTail;
    else if (FOutHead < FOutTail) Stat.cbOutQue = FOutHead - FOutTail + FOutBuffSize;
    else Stat.cbOutQue = 0;
    return static_cast<LongInt>(errors);
}

LongInt TSioWin32Dispatcher::GetComEventMask(LongInt) { return 0; }

LongInt TSioWin32Dispatcher::GetComState(DCB& ComDCB) { return GetCommState(FComHandle, &ComDCB) ? 0 : -1; }

LongInt TSioWin32Dispatcher::SetComState(DCB& ComDCB) {
    return SetCommState(FComHandle, &ComDCB) ? 0 : NegatedLastError();
}

LongInt TSioWin32Dispatcher::ReadCom(char* Buf, LongInt Size) {
    if (Size <= 0) return 0;
    DWORD read = 0;
    if (ReadFile(FComHandle, Buf, static_cast<DWORD>(Size), &read, &FReadOverlapped)) return static_cast<LongInt>(read);
    if (GetLastError() != ERROR_IO_PENDING) return 0;
    if (!GetOverlappedResult(FComHandle, &FReadOverlapped, &read, 1 /* wait */)) return 0;
    ResetEvent(FReadEvent);
    return static_cast<LongInt>(read);
}

LongInt TSioWin32Dispatcher::WriteCom(const char* Buf, LongInt Size) {
    Cardinal count = 0;
    {
        TSioLockGuard lock(FOutputLock);
        Cardinal room = FOutBuffFull ? 0
                        : FOutHead >= FOutTail ? FOutBuffSize - (FOutHead - FOutTail)
                                               : FOutTail - FOutHead;
        // The caller keeps within the free space; a count beyond it is cut rather than
        // overwriting bytes not yet sent.
        count = static_cast<Cardinal>(std::clamp<LongInt>(Size, 0, static_cast<LongInt>(room)));
        if (count > 0) {
            Cardinal first = std::min(count, FOutBuffSize - FOutHead);
            std::memcpy(FOutBuff.get() + FOutHead, Buf, first);
            std::memcpy(FOutBuff.get(), Buf + first, count - first);
            FOutHead = (FOutHead + count) % FOutBuffSize;
            if (FOutHead == FOutTail) FOutBuffFull = true;
        }
    }
    if (FOutputEvent != -1) SetEvent(FOutputEvent);
    return static_cast<LongInt>(count);
}

bool TSioWin32Dispatcher::WaitComEvent(DWORD& EvtMask, OVERLAPPED* lpOverlapped) {
    return WaitCommEvent(FComHandle, &EvtMask, lpOverlapped) != 0;
}

bool TSioWin32Dispatcher::SetupCom(LongInt InSize, LongInt OutSize) {
    return SetupComm(FComHandle, static_cast<DWORD>(InSize), static_cast<DWORD>(OutSize)) != 0;
}

void TSioWin32Dispatcher::StartDispatcher() {
    {
        TSioLockGuard state(FStateLock);
        if (FDispActive) throw Exception("Dispatcher already started");
        FDispActive = true;
        FKillThreads = false;
    }
    // Each thread signals ready once it runs; one that is slow to start is not an error.
    new TComThread(this);
    WaitForSingleObject(FReadyEvent, 3000);
    new TDispThread(this);
    WaitForSingleObject(FReadyEvent, 3000);
    new TOutThread(this);
    WaitForSingleObject(FReadyEvent, 3000);
}

void TSioWin32Dispatcher::StopDispatcher() {
    {
        TSioLockGuard state(FStateLock);
        if (!FDispActive) return;
        FKillThreads = true;
    }
    if (FOutStopEvent != -1) SetEvent(FOutStopEvent);
    while (FOutThread != nullptr) YieldWhileWaiting();

    // An empty mask ends the comm-event thread's wait for the device.
    SetCommMask(FComHandle, 0);
    if (FGoAheadEvent != -1) SetEvent(FGoAheadEvent);
    if (FReadyEvent != -1) ResetEvent(FReadyEvent);
    while (FComThread != nullptr) YieldWhileWaiting();
    KillDispatcherTimer();

    // The dispatch thread is woken at once rather than at its next look; it gets two
    // spells of 36 ticks, and a second wake-up, to end (a handler it runs may block).
    for (int spell = 0; spell < 2 && FDispThread != nullptr; ++spell) {
        if (FComEvent != -1) SetEvent(FComEvent);
        EventTimer et;
        NewTimer(et, 36);
        while (FDispThread != nullptr && !TimerExpired(et)) YieldWhileWaiting();
    }
    // A dispatch thread still running keeps its signals; it releases them as it ends.
    if (FDispThread == nullptr) CloseSignals();
}

LongInt TSioWin32Dispatcher::ProcessCommunications() {
    Sleep(0);
    return 0;
}

LongInt TSioWin32Dispatcher::GetComModemStatus(DWORD& ModemStat) {
    return GetCommModemStatus(FComHandle, &ModemStat) ? 0 : -static_cast<LongInt>(GetLastError());
}

TSioTAPI32Dispatcher::TSioTAPI32Dispatcher(TObject* AOwner, HANDLE AHandle) : TSioWin32Dispatcher(AOwner) {
    FComHandle = AHandle;
}

TSioTAPI32Dispatcher::~TSioTAPI32Dispatcher() { ShutDown(); }

LongInt TSioTAPI32Dispatcher::OpenCom(const char*, Cardinal, Cardinal) {
    if (!MakePortEvents()) {
        CloseCom();
        return -1;
    }
    if (FComHandle == 0) {
        SetLastError(kTapiNoPortHandle);
        return -static_cast<LongInt>(kTapiNoPortHandle);
    }
    return static_cast<LongInt>(FComHandle);
}
