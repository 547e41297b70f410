#include "serial/SioWin32.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Clock.h"

namespace {
// The reason a platform call failed, as a negative result code.
LongInt NegatedLastError() { return -static_cast<LongInt>(GetLastError()); }

constexpr DWORD kTapiNoPortHandle = 2007;

// Holds a critical section for a scope.
class TLockGuard {
public:
    explicit TLockGuard(CRITICAL_SECTION& Section) : FSection(Section) { EnterCriticalSection(&FSection); }
    ~TLockGuard() { LeaveCriticalSection(&FSection); }
    TLockGuard(const TLockGuard&) = delete;
    TLockGuard& operator=(const TLockGuard&) = delete;

private:
    CRITICAL_SECTION& FSection;
};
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
    ClosePortEvents();
    if (FDispActive) {
        // Tell the worker threads to end; they are not waited for here.
        FKillThreads = true;
        SetCommMask(FComHandle, 0);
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
        SetEvent(FOutStopEvent);
        WaitForSingleObject(FReadyEvent, 5000);
        TLockGuard lock(FOutputLock);
        FOutHead = FOutTail = 0;
        FOutBuffFull = false;
        purged = PurgeComm(FComHandle, PURGE_TXABORT | PURGE_TXCLEAR);
    }
    return purged ? 0 : NegatedLastError();
}

LongInt TSioWin32Dispatcher::GetComError(COMSTAT& Stat) {
    DWORD errors = 0;
    if (!ClearCommError(FComHandle, &errors, &Stat)) errors = 0;
    TLockGuard lock(FOutputLock);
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
        TLockGuard lock(FOutputLock);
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

// The worker threads come with the port's buffers and triggers; until a port is set up
// for them a dispatcher does not run, and there is nothing to start or stop.
void TSioWin32Dispatcher::StartDispatcher() {}

void TSioWin32Dispatcher::StopDispatcher() {}

LongInt TSioWin32Dispatcher::ProcessCommunications() {
    Sleep(0);
    return 0;
}

TSioTAPI32Dispatcher::TSioTAPI32Dispatcher(TObject* AOwner, HANDLE AHandle) : TSioWin32Dispatcher(AOwner) {
    FComHandle = AHandle;
}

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
