// The three worker threads of an open port: the comm-event thread waits for the device,
// the dispatch thread reads and notifies, the output thread writes.
#include <algorithm>

#include "platform/rtl/MainThread.h"
#include "platform/ui/Application.h"
#include "serial/SioWin32.h"

namespace {
// The device's events the comm-event thread waits for: received bytes, CTS, DSR, DCD,
// break, line errors and ring; where the platform reports it, the ring's trailing edge.
constexpr DWORD kEventMask = EV_RXCHAR | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING;
constexpr DWORD kRingTrailingEdge = 0x2000;
// Events that change the modem status.
constexpr DWORD kModemEvents = EV_CTS | EV_DSR | EV_RLSD | EV_RING | kRingTrailingEdge;
}  // namespace

// ---- The common part ------------------------------------------------------------------------

TSioDispatcherThread::TSioDispatcherThread(TSioWin32Dispatcher* Dispatcher) : FDispatcher(Dispatcher) {
    SetFreeOnTerminate(true);
}

void TSioDispatcherThread::Launch(std::atomic<TThread*>& Slot) {
    Slot = this;
    Start();
}

void TSioDispatcherThread::Execute() {
    try {
        Run();
    } catch (const std::exception& E) {
        // Shown on the main thread when it next looks at its work; this thread goes on
        // to end as it would have.
        const String text = E.what();
        QueueOnMainThread([text] {
            Exception shown(text);
            Application->ShowException(&shown);
        });
    }
    Finish();
}

// ---- Comm-event thread ------------------------------------------------------------------------

TComThread::TComThread(TSioWin32Dispatcher* Dispatcher) : TSioDispatcherThread(Dispatcher) {
    Launch(Dispatcher->FComThread);
}

void TComThread::Run() {
    TSioWin32Dispatcher& d = *FDispatcher;
    InterlockedIncrement(&d.FActiveThreads);
    FEvent = CreateEvent(nullptr, 1, 0, nullptr);
    OVERLAPPED overlapped;
    overlapped.hEvent = FEvent;
    DWORD mask = IsWinNT() ? kEventMask : kEventMask | kRingTrailingEdge;
    SetCommMask(d.FComHandle, mask);
    // Reads return at once with what is there.
    COMMTIMEOUTS timeouts;
    timeouts.ReadIntervalTimeout = MAXDWORD;
    SetCommTimeouts(d.FComHandle, &timeouts);
    SetEvent(d.FReadyEvent);

    while (!d.FKillThreads) {
        DWORD events = 0;
        if (!d.WaitComEvent(events, &overlapped)) {
            const DWORD error = GetLastError();
            if (error == ERROR_IO_PENDING) {
                DWORD moved = 0;
                if (!GetOverlappedResult(d.FComHandle, &overlapped, &moved, 1)) return;
            } else if (error == ERROR_INVALID_PARAMETER && (mask & kRingTrailingEdge)) {
                mask = kEventMask;
                SetCommMask(d.FComHandle, mask);
            } else {
                // A line that fails at once (gone, closed or with no events to wait for)
                // would fail again at once: the thread ends rather than spin.
                return;
            }
        }
        d.FEventWord = events;
        if (events & (EV_RING | kRingTrailingEdge)) d.FRingFlag = true;
        ResetEvent(FEvent);
        if (d.FKillThreads) return;
        SetEvent(d.FComEvent);
        WaitForSingleObject(d.FGoAheadEvent, INFINITE);
    }
}

void TComThread::Finish() {
    SetEvent(FDispatcher->FReadyEvent);
    if (FEvent != 0) CloseHandle(FEvent);
    FDispatcher->ThreadGone(this);
}

// ---- Dispatch thread --------------------------------------------------------------------------

TDispThread::TDispThread(TSioWin32Dispatcher* Dispatcher) : TSioDispatcherThread(Dispatcher) {
    Launch(Dispatcher->FDispThread);
}

void TDispThread::Run() {
    TSioWin32Dispatcher& d = *FDispatcher;
    InterlockedIncrement(&d.FActiveThreads);
    SetEvent(d.FReadyEvent);
    for (;;) {
        const DWORD woken = WaitForSingleObject(d.FComEvent, 50);
        if (d.FKillThreads) return;
        if (woken == WAIT_OBJECT_0) EventWork();
        IdleWork();
        if (d.FKillThreads || d.FDeferredDone) return;
    }
}

void TDispThread::CheckStatus() {
    TSioWin32Dispatcher& d = *FDispatcher;
    while (!d.FDeferredDone && d.CheckStatusTriggers()) {
    }
}

void TDispThread::EventWork() {
    TSioWin32Dispatcher& d = *FDispatcher;
    const DWORD events = d.FEventWord;
    if (events & kModemEvents) {
        d.MapEventsToMS();
        if (!d.FHandlerRunning) CheckStatus();
    }
    if ((events & 0xFF) >= EV_BREAK) {
        d.RefreshStatus();
        if (!d.FHandlerRunning) CheckStatus();
    }
    d.ExtractData();
    if (!d.FHandlerRunning) {
        d.GetModemStatusPrim(0xFF);
        CheckStatus();
        while (!d.FDeferredDone && d.CheckReceiveTriggers()) {
        }
    }
    if (d.FGlobalStatHit) d.ResetStatusHits();
    SetEvent(d.FGoAheadEvent);
}

void TDispThread::IdleWork() {
    TSioWin32Dispatcher& d = *FDispatcher;
    if (d.FDeferredDone || d.FHandlerRunning) return;
    d.FGlobalStatHit = false;
    while (!d.FDeferredDone && (d.CheckStatusTriggers() || d.CheckTimerTriggers())) {
    }
    if (d.FGlobalStatHit) d.ResetStatusHits();
}

void TDispThread::Finish() {
    TSioWin32Dispatcher& d = *FDispatcher;
    SetEvent(d.FReadyEvent);
    // A stop or a close left to this thread: it releases the port as it ends.
    d.FDoDonePortPrim = d.FDeferredDone || d.FKillThreads;
    d.ThreadGone(this);
}

// ---- Output thread ----------------------------------------------------------------------------

TOutThread::TOutThread(TSioWin32Dispatcher* Dispatcher) : TSioDispatcherThread(Dispatcher) {
    Launch(Dispatcher->FOutThread);
}

void TOutThread::Run() {
    TSioWin32Dispatcher& d = *FDispatcher;
    InterlockedIncrement(&d.FActiveThreads);
    OVERLAPPED overlapped;
    overlapped.hEvent = d.FWriteDoneEvent;
    SetEvent(d.FReadyEvent);
    for (;;) {
        const HANDLE signals[2] = {d.FOutputEvent, d.FOutStopEvent};
        const DWORD woken = WaitForMultipleObjects(2, signals, 0, INFINITE);
        if (woken == WAIT_OBJECT_0 + 1) {
            SetEvent(d.FReadyEvent);  // the answer to a flush or a stop
        } else if (woken == WAIT_OBJECT_0) {
            if (d.FKillThreads) return;
            WriteWaiting(overlapped);
        } else {
            return;  // the signals are gone
        }
        if (d.FKillThreads || d.FDeferredDone) return;
    }
}

void TOutThread::WriteWaiting(OVERLAPPED& Overlapped) {
    TSioWin32Dispatcher& d = *FDispatcher;
    for (;;) {
        const char* run = nullptr;
        Cardinal length = 0;
        {
            TSioLockGuard output(d.FOutputLock);
            const Cardinal size = d.FOutBuffSize;
            Cardinal used = 0;
            if (d.FOutHead != d.FOutTail) used = (d.FOutHead + size - d.FOutTail) % size;
            else if (d.FOutBuffFull) used = size;
            if (used == 0 || d.FOutBuff == nullptr) return;
            char* ring = d.FOutBuff.get();
            if (d.FOutTail < d.FOutHead) {
                length = d.FOutHead - d.FOutTail;
            } else if (d.FOutHead != 0) {
                // The waiting bytes wrap past the ring's end: turn the ring so that they
                // start at its beginning, and send them in one piece.
                std::rotate(ring, ring + d.FOutTail, ring + size);
                d.FOutTail = 0;
                d.FOutHead = used % size;
                length = used;
            } else {
                length = size - d.FOutTail;
            }
            run = ring + d.FOutTail;
        }
        DWORD written = 0;
        if (WriteFile(d.FComHandle, run, length, &written, &Overlapped)) {
            Advance(written);
        } else if (GetLastError() == ERROR_IO_PENDING) {
            const HANDLE signals[2] = {d.FWriteDoneEvent, d.FOutStopEvent};
            if (WaitForMultipleObjects(2, signals, 0, INFINITE) != WAIT_OBJECT_0) {
                SetEvent(d.FReadyEvent);
                return;
            }
            GetOverlappedResult(d.FComHandle, &Overlapped, &written, 0);
            Advance(written);
            ResetEvent(d.FWriteDoneEvent);
        } else {
            Advance(length);  // the device refused these bytes: they are dropped
        }
    }
}

void TOutThread::Advance(Cardinal Written) {
    TSioWin32Dispatcher& d = *FDispatcher;
    if (Written == 0) return;
    TSioLockGuard output(d.FOutputLock);
    d.FOutTail = (d.FOutTail + Written) % d.FOutBuffSize;
    d.FOutBuffFull = false;
    if (d.FOutTail == d.FOutHead) d.FOutTail = d.FOutHead = 0;
}

void TOutThread::Finish() { FDispatcher->ThreadGone(this); }
