// Reading, writing and waiting on a serial port: plain calls wait in the caller,
// overlapped ones that cannot finish at once go on in the background and complete
// through their OVERLAPPED structure.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/comm/CommApi.h"
#include "platform/comm/SerialDevice.h"
#include "platform/rtl/Sync.h"

namespace {
using SteadyClock = std::chrono::steady_clock;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

long long MsLeft(SteadyClock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
}

// What a read may wait for, from the time-outs in force when it starts.
struct ReadPlan {
    bool AtOnce = false;          // return what is there
    bool FirstByteEnds = false;   // return as soon as anything came
    bool HasTotal = false;
    long long TotalMs = 0;
    bool HasInterval = false;
    long long IntervalMs = 0;

    ReadPlan(const COMMTIMEOUTS& t, DWORD count) {
        const DWORD interval = t.ReadIntervalTimeout;
        AtOnce = interval == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
        FirstByteEnds = interval == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                        t.ReadTotalTimeoutConstant != 0 && t.ReadTotalTimeoutConstant != MAXDWORD;
        if (FirstByteEnds) {
            HasTotal = true;
            TotalMs = t.ReadTotalTimeoutConstant;
        } else if (!AtOnce) {
            TotalMs = static_cast<long long>(t.ReadTotalTimeoutMultiplier) * count + t.ReadTotalTimeoutConstant;
            HasTotal = TotalMs > 0;
            HasInterval = interval != 0 && interval != MAXDWORD;
            IntervalMs = interval;
        }
    }
    bool Done(DWORD got, DWORD count) const { return got == count || AtOnce || (FirstByteEnds && got > 0); }
};

// Takes what the device has, up to the count; false on a hard error (device gone).
bool ReadWaiting(TSerialDevice& d, Byte* buffer, DWORD count, DWORD& got) {
    while (got < count) {
        ssize_t r = read(d.Fd, buffer + got, count - got);
        if (r > 0) {
            got += static_cast<DWORD>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        return r == 0 || errno == EAGAIN;
    }
    return true;
}

void NoteRead(TSerialDevice& d) {
    std::lock_guard<std::mutex> guard(d.Lock);
    d.InSeen = std::min<DWORD>(d.InSeen, static_cast<DWORD>(d.InputCount()));
}

// The read itself, waiting as the plan says. Returns 0 or the error.
DWORD DoRead(TSerialDevice& d, Byte* buffer, DWORD count, DWORD& got, const ReadPlan& plan, unsigned abort) {
    const auto start = SteadyClock::now();
    auto lastByte = start;
    got = 0;
    for (;;) {
        DWORD before = got;
        if (!ReadWaiting(d, buffer, count, got)) {
            NoteRead(d);
            return ERROR_GEN_FAILURE;
        }
        if (got > before) lastByte = SteadyClock::now();
        if (plan.Done(got, count)) break;
        if (d.Closed) return ERROR_OPERATION_ABORTED;
        {
            std::lock_guard<std::mutex> guard(d.Lock);
            if (d.RxAbort != abort) return ERROR_OPERATION_ABORTED;
        }
        long long wait = 50;  // also how often an abort is noticed
        if (plan.HasTotal) wait = std::min(wait, MsLeft(start + std::chrono::milliseconds(plan.TotalMs)));
        if (plan.HasInterval && got > 0)
            wait = std::min(wait, MsLeft(lastByte + std::chrono::milliseconds(plan.IntervalMs)));
        if (wait <= 0) break;
        d.WaitIo(POLLIN, static_cast<int>(wait));
    }
    NoteRead(d);
    return 0;
}

// Writes everything unless the write time-outs end it first. Returns 0 or the error.
DWORD DoWrite(TSerialDevice& d, const Byte* buffer, DWORD count, DWORD& sent, const COMMTIMEOUTS& t,
              unsigned abort) {
    const long long totalMs = static_cast<long long>(t.WriteTotalTimeoutMultiplier) * count + t.WriteTotalTimeoutConstant;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(totalMs);
    sent = 0;
    while (sent < count) {
        ssize_t w = write(d.Fd, buffer + sent, count - sent);
        if (w > 0) {
            sent += static_cast<DWORD>(w);
            std::lock_guard<std::mutex> guard(d.Lock);
            d.TxPending = true;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) return ERROR_GEN_FAILURE;
        if (d.Closed) return ERROR_OPERATION_ABORTED;
        {
            std::lock_guard<std::mutex> guard(d.Lock);
            if (d.TxAbort != abort) return ERROR_OPERATION_ABORTED;
        }
        long long wait = 50;
        if (totalMs > 0) {
            wait = std::min(wait, MsLeft(deadline));
            if (wait <= 0) return ERROR_TIMEOUT;
        }
        d.WaitIo(POLLOUT, static_cast<int>(wait));
    }
    return 0;
}

// Finishes a call that completed in the caller's thread.
BOOL Finish(OVERLAPPED* overlapped, DWORD status, DWORD moved, DWORD* out) {
    if (out != nullptr) *out = moved;
    CompleteOverlapped(overlapped, status, moved);
    return status == 0 ? 1 : Fail(status);
}
}  // namespace

BOOL ReadFile(HANDLE File, void* Buffer, DWORD ToRead, DWORD* Read, OVERLAPPED* Overlapped) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Buffer == nullptr && ToRead > 0) return Fail(ERROR_INVALID_PARAMETER);
    if (!d->Overlapped) Overlapped = nullptr;
    COMMTIMEOUTS timeouts;
    unsigned abort;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        timeouts = d->Timeouts;
        abort = d->RxAbort;
    }
    ReadPlan plan(timeouts, ToRead);
    Byte* buffer = static_cast<Byte*>(Buffer);
    const bool atOnce = plan.AtOnce || static_cast<DWORD>(d->InputCount()) >= ToRead ||
                        (plan.FirstByteEnds && d->InputCount() > 0);
    if (Overlapped == nullptr || atOnce) {
        DWORD got = 0;
        DWORD status = DoRead(*d, buffer, ToRead, got, plan, abort);
        return Finish(Overlapped, status, got, Read);
    }
    if (Read != nullptr) *Read = 0;
    TSerialDevice* device = d.get();  // alive until Close has joined this work
    d->StartPending(Overlapped, [device, buffer, ToRead, plan, abort](DWORD& got) {
        return DoRead(*device, buffer, ToRead, got, plan, abort);
    });
    return Fail(ERROR_IO_PENDING);
}

BOOL WriteFile(HANDLE File, const void* Buffer, DWORD ToWrite, DWORD* Written, OVERLAPPED* Overlapped) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Buffer == nullptr && ToWrite > 0) return Fail(ERROR_INVALID_PARAMETER);
    if (!d->Overlapped) Overlapped = nullptr;
    COMMTIMEOUTS timeouts;
    unsigned abort;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        timeouts = d->Timeouts;
        abort = d->TxAbort;
    }
    const Byte* buffer = static_cast<const Byte*>(Buffer);
    if (Overlapped == nullptr) {
        DWORD sent = 0;
        DWORD status = DoWrite(*d, buffer, ToWrite, sent, timeouts, abort);
        return Finish(nullptr, status, sent, Written);
    }
    // Whatever the line takes at once is written now; the rest goes on in the background.
    ssize_t first = write(d->Fd, buffer, ToWrite);
    DWORD sent = first > 0 ? static_cast<DWORD>(first) : 0;
    if (sent > 0) {
        std::lock_guard<std::mutex> guard(d->Lock);
        d->TxPending = true;
    }
    if (sent == ToWrite) return Finish(Overlapped, 0, sent, Written);
    if (Written != nullptr) *Written = 0;
    TSerialDevice* device = d.get();
    d->StartPending(Overlapped, [device, buffer, ToWrite, sent, timeouts, abort](DWORD& total) {
        DWORD more = 0;
        DWORD status = DoWrite(*device, buffer + sent, ToWrite - sent, more, timeouts, abort);
        total = sent + more;
        return status;
    });
    return Fail(ERROR_IO_PENDING);
}

BOOL GetOverlappedResult(HANDLE File, OVERLAPPED* Overlapped, DWORD* Transferred, BOOL Wait) {
    if (!FindSerialDevice(File)) return 0;
    if (Overlapped == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    while (__atomic_load_n(&Overlapped->Internal, __ATOMIC_SEQ_CST) == STATUS_PENDING) {
        if (!Wait) return Fail(ERROR_IO_INCOMPLETE);
        if (Overlapped->hEvent != 0)
            WaitForSingleObject(Overlapped->hEvent, 50);
        else
            poll(nullptr, 0, 1);
    }
    if (Transferred != nullptr) *Transferred = static_cast<DWORD>(Overlapped->InternalHigh);
    DWORD status = static_cast<DWORD>(Overlapped->Internal);
    return status == 0 ? 1 : Fail(status);
}

BOOL PurgeComm(HANDLE File, DWORD Flags) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) return Fail(ERROR_INVALID_PARAMETER);
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        if (Flags & PURGE_RXABORT) ++d->RxAbort;
        if (Flags & PURGE_TXABORT) ++d->TxAbort;
        if (Flags & PURGE_RXCLEAR) {
            tcflush(d->Fd, TCIFLUSH);
            d->InSeen = 0;
        }
        if (Flags & PURGE_TXCLEAR) tcflush(d->Fd, TCOFLUSH);
    }
    d->Wake();
    return 1;
}

BOOL ClearCommError(HANDLE File, DWORD* Errors, COMSTAT* Stat) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    std::lock_guard<std::mutex> guard(d->Lock);
    d->UpdateLineErrors();
    if (Errors != nullptr) *Errors = d->Errors;
    d->Errors = 0;
    if (Stat != nullptr) {
        COMSTAT s;
        s.cbInQue = static_cast<DWORD>(d->InputCount());
        s.cbOutQue = static_cast<DWORD>(d->OutputCount());
        termios t{};
        const int modem = d->ModemLines();
        if (tcgetattr(d->Fd, &t) == 0 && (t.c_cflag & CRTSCTS) && !(modem & TIOCM_CTS) && s.cbOutQue > 0)
            s.fCtsHold = 1;
        if (d->OutxDsrFlow && !(modem & TIOCM_DSR) && s.cbOutQue > 0) s.fDsrHold = 1;
        *Stat = s;
    }
    return 1;
}

BOOL SetCommMask(HANDLE File, DWORD EventMask) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        d->EventMask = EventMask;
        ++d->MaskGeneration;
    }
    d->Wake();
    return 1;
}

BOOL GetCommMask(HANDLE File, DWORD* EventMask) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (EventMask == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(d->Lock);
    *EventMask = d->EventMask;
    return 1;
}

namespace {
// Waits until an event of the mask happens; a changed mask ends the wait with none.
DWORD DoWaitEvent(TSerialDevice& d, DWORD* events, unsigned generation) {
    for (;;) {
        bool inputSeen;
        {
            std::lock_guard<std::mutex> guard(d.Lock);
            if (d.Closed) return ERROR_OPERATION_ABORTED;
            if (d.MaskGeneration != generation) {
                *events = 0;
                return 0;
            }
            DWORD happened = d.CollectEvents() & d.EventMask;
            if (happened != 0) {
                *events = happened;
                return 0;
            }
            inputSeen = d.InSeen > 0;
        }
        // Input already reported would keep the device readable; then only look again.
        d.WaitIo(inputSeen ? 0 : POLLIN, 10);
    }
}
}  // namespace

BOOL WaitCommEvent(HANDLE File, DWORD* EventMask, OVERLAPPED* Overlapped) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (EventMask == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (!d->Overlapped) Overlapped = nullptr;
    unsigned generation;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        if (d->EventMask == 0) return Fail(ERROR_INVALID_PARAMETER);
        DWORD happened = d->CollectEvents() & d->EventMask;
        if (happened != 0) {
            *EventMask = happened;
            CompleteOverlapped(Overlapped, 0, 0);
            return 1;
        }
        generation = d->MaskGeneration;
    }
    if (Overlapped == nullptr) {
        DWORD status = DoWaitEvent(*d, EventMask, generation);
        return status == 0 ? 1 : Fail(status);
    }
    TSerialDevice* device = d.get();
    d->StartPending(Overlapped, [device, EventMask, generation](DWORD& moved) {
        moved = 0;
        return DoWaitEvent(*device, EventMask, generation);
    });
    return Fail(ERROR_IO_PENDING);
}

BOOL EscapeCommFunction(HANDLE File, DWORD Func) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    // A line without modem controls (a pseudo-terminal) takes these as done.
    auto lines = [&](int bits, bool on) { ioctl(d->Fd, on ? TIOCMBIS : TIOCMBIC, &bits); };
    switch (Func) {
    case SETRTS: lines(TIOCM_RTS, true); break;
    case CLRRTS: lines(TIOCM_RTS, false); break;
    case SETDTR: lines(TIOCM_DTR, true); break;
    case CLRDTR: lines(TIOCM_DTR, false); break;
    case SETBREAK: ioctl(d->Fd, TIOCSBRK); break;
    case CLRBREAK: ioctl(d->Fd, TIOCCBRK); break;
    case SETXOFF: tcflow(d->Fd, TCOOFF); break;  // as if XOFF had come in
    case SETXON: tcflow(d->Fd, TCOON); break;
    default: return Fail(ERROR_INVALID_PARAMETER);
    }
    return 1;
}

BOOL GetCommModemStatus(HANDLE File, DWORD* ModemStat) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (ModemStat == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const int bits = d->ModemLines();
    DWORD status = 0;
    if (bits & TIOCM_CTS) status |= MS_CTS_ON;
    if (bits & TIOCM_DSR) status |= MS_DSR_ON;
    if (bits & TIOCM_RNG) status |= MS_RING_ON;
    if (bits & TIOCM_CD) status |= MS_RLSD_ON;
    *ModemStat = status;
    return 1;
}
