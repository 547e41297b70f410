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
#include <climits>

#include "platform/comm/CommApi.h"
#include "platform/comm/SerialDevice.h"
#include "platform/rtl/Sync.h"

namespace {
using SteadyClock = std::chrono::steady_clock;

constexpr long long kNoLimit = LLONG_MAX;

long long MsLeft(SteadyClock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
}

long long WaitArgument(long long ms) { return ms == kNoLimit ? -1 : ms; }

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

// Takes what the device has, up to the count; false when the line is gone (its far
// end closed, or the device hung up). A raw line with no minimum count also reads
// nothing as 0 bytes, so only a hang-up makes that the end.
bool ReadWaiting(TSerialDevice& d, Byte* buffer, DWORD count, DWORD& got) {
    while (got < count) {
        ssize_t r = read(d.Fd, buffer + got, count - got);
        if (r > 0) {
            got += static_cast<DWORD>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno == EAGAIN) return true;
        return r == 0 && !d.LineGone();
    }
    return true;
}

// The bytes read were the oldest: the ones already reported go first. What arrived
// meanwhile stays unreported, so the next event wait tells of it.
void NoteRead(TSerialDevice& d, DWORD got) {
    std::lock_guard<std::mutex> guard(d.Lock);
    d.InSeen -= std::min(d.InSeen, got);
    d.UpdateDtrHandshake();
}

// The read itself, waiting as the plan says. Returns 0 or the error. Bytes that came
// before the line ended are delivered; the next read reports the end.
DWORD DoRead(TSerialDevice& d, Byte* buffer, DWORD count, DWORD& got, const ReadPlan& plan, unsigned abort) {
    TSerialDevice::TWaiter waiter(d);
    const auto start = SteadyClock::now();
    auto lastByte = start;
    got = 0;
    DWORD status = 0;
    for (;;) {
        if (d.Closed) {
            status = ERROR_OPERATION_ABORTED;
            break;
        }
        {
            std::lock_guard<std::mutex> guard(d.Lock);
            if (d.RxAbort != abort) {
                status = ERROR_OPERATION_ABORTED;
                break;
            }
        }
        DWORD before = got;
        if (!ReadWaiting(d, buffer, count, got)) {
            if (got == 0) status = ERROR_GEN_FAILURE;
            break;
        }
        if (got > before) lastByte = SteadyClock::now();
        if (plan.Done(got, count)) break;
        long long wait = kNoLimit;
        if (plan.HasTotal) wait = MsLeft(start + std::chrono::milliseconds(plan.TotalMs));
        if (plan.HasInterval && got > 0)
            wait = std::min(wait, MsLeft(lastByte + std::chrono::milliseconds(plan.IntervalMs)));
        if (wait <= 0) break;
        if (waiter.Wait(POLLIN, WaitArgument(wait)) == TSerialDevice::LineEnded && got == 0) {
            status = ERROR_GEN_FAILURE;
            break;
        }
    }
    NoteRead(d, got);
    return status;
}

// What a write does with the lines around the bytes.
struct WriteLines {
    bool RtsToggle = false;  // RTS up while bytes are sent (the RS-485 direction)
    bool DsrFlow = false;    // output held while DSR is low
};

// Writes everything unless the write time-outs end it first. Returns 0 or the error.
DWORD DoWrite(TSerialDevice& d, const Byte* buffer, DWORD count, DWORD& sent, const COMMTIMEOUTS& t,
              unsigned abort, WriteLines lines) {
    TSerialDevice::TWaiter waiter(d);
    const long long totalMs = static_cast<long long>(t.WriteTotalTimeoutMultiplier) * count + t.WriteTotalTimeoutConstant;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(totalMs);
    sent = 0;
    if (lines.RtsToggle && count > 0) d.DriveLines(TIOCM_RTS, true);
    DWORD status = 0;
    while (sent < count) {
        if (d.Closed) {
            status = ERROR_OPERATION_ABORTED;
            break;
        }
        {
            std::lock_guard<std::mutex> guard(d.Lock);
            if (d.TxAbort != abort) {
                status = ERROR_OPERATION_ABORTED;
                break;
            }
        }
        // A device that cannot report DSR (a pseudo-terminal) never holds output.
        const bool held = lines.DsrFlow && d.HasModemLines && !(d.ModemLines() & TIOCM_DSR);
        if (!held) {
            ssize_t w = write(d.Fd, buffer + sent, count - sent);
            if (w > 0) {
                sent += static_cast<DWORD>(w);
                d.NoteWritten();
                continue;
            }
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && errno != EAGAIN) {
                status = ERROR_GEN_FAILURE;
                break;
            }
        }
        long long wait = kNoLimit;
        if (totalMs > 0) {
            wait = MsLeft(deadline);
            if (wait <= 0) {
                status = ERROR_TIMEOUT;
                break;
            }
        }
        // DSR is not signalled through the descriptor: held output looks at it again.
        if (held) wait = std::min<long long>(wait, kLineSampleMs);
        if (waiter.Wait(held ? 0 : POLLOUT, WaitArgument(wait)) == TSerialDevice::LineEnded) {
            status = ERROR_GEN_FAILURE;
            break;
        }
    }
    if (lines.RtsToggle && count > 0) {
        // RTS drops when the last byte has left the line, not when it left the program.
        if (status != ERROR_OPERATION_ABORTED && status != ERROR_GEN_FAILURE) tcdrain(d.Fd);
        d.DriveLines(TIOCM_RTS, false);
    }
    return status;
}

// Finishes a call that completed in the caller's thread.
BOOL Finish(TSerialDevice& d, OVERLAPPED* overlapped, DWORD status, DWORD moved, DWORD* out) {
    if (out != nullptr) *out = moved;
    d.Complete(overlapped, status, moved);
    return status == 0 ? 1 : FailWithError(status);
}
}  // namespace

BOOL ReadFile(HANDLE File, void* Buffer, DWORD ToRead, DWORD* Read, OVERLAPPED* Overlapped) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Buffer == nullptr && ToRead > 0) return FailWithError(ERROR_INVALID_PARAMETER);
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
        return Finish(*d, Overlapped, status, got, Read);
    }
    if (Read != nullptr) *Read = 0;
    TSerialDevice* device = d.get();  // alive until Close has joined this work
    d->StartPending(Overlapped, [device, buffer, ToRead, plan, abort](DWORD& got) {
        return DoRead(*device, buffer, ToRead, got, plan, abort);
    });
    return FailWithError(ERROR_IO_PENDING);
}

BOOL WriteFile(HANDLE File, const void* Buffer, DWORD ToWrite, DWORD* Written, OVERLAPPED* Overlapped) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Buffer == nullptr && ToWrite > 0) return FailWithError(ERROR_INVALID_PARAMETER);
    if (!d->Overlapped) Overlapped = nullptr;
    COMMTIMEOUTS timeouts;
    unsigned abort;
    WriteLines lines;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        timeouts = d->Timeouts;
        abort = d->TxAbort;
        lines.RtsToggle = d->RtsControl == RTS_CONTROL_TOGGLE;
        lines.DsrFlow = d->OutxDsrFlow;
    }
    const Byte* buffer = static_cast<const Byte*>(Buffer);
    if (Overlapped == nullptr) {
        DWORD sent = 0;
        DWORD status = DoWrite(*d, buffer, ToWrite, sent, timeouts, abort, lines);
        return Finish(*d, nullptr, status, sent, Written);
    }
    // Whatever the line takes at once is written now; the rest goes on in the
    // background, as does all of it when the lines around the bytes are to be driven
    // or watched (that waits, and an overlapped call does not).
    DWORD sent = 0;
    if (!lines.RtsToggle && !lines.DsrFlow) {
        ssize_t first = write(d->Fd, buffer, ToWrite);
        sent = first > 0 ? static_cast<DWORD>(first) : 0;
        if (sent > 0) d->NoteWritten();
        if (sent == ToWrite) return Finish(*d, Overlapped, 0, sent, Written);
    }
    if (Written != nullptr) *Written = 0;
    TSerialDevice* device = d.get();
    d->StartPending(Overlapped, [device, buffer, ToWrite, sent, timeouts, abort, lines](DWORD& total) {
        DWORD more = 0;
        DWORD status = DoWrite(*device, buffer + sent, ToWrite - sent, more, timeouts, abort, lines);
        total = sent + more;
        return status;
    });
    return FailWithError(ERROR_IO_PENDING);
}

BOOL GetOverlappedResult(HANDLE File, OVERLAPPED* Overlapped, DWORD* Transferred, BOOL Wait) {
    if (Overlapped == nullptr) return FailWithError(ERROR_INVALID_PARAMETER);
    if (__atomic_load_n(&Overlapped->Internal, __ATOMIC_SEQ_CST) == STATUS_PENDING) {
        // Work started on a port is waited for even while another thread closes the
        // port: it writes into the structure until it completes, which a closing port's
        // work does at once, as aborted.
        if (!Wait) return FindSerialDevice(File) ? FailWithError(ERROR_IO_INCOMPLETE) : 0;
        TSerialDevice::AwaitCompletion(Overlapped);
    } else if (!FindSerialDevice(File)) {
        return 0;
    }
    if (Transferred != nullptr) *Transferred = static_cast<DWORD>(Overlapped->InternalHigh);
    DWORD status = static_cast<DWORD>(Overlapped->Internal);
    return status == 0 ? 1 : FailWithError(status);
}

BOOL PurgeComm(HANDLE File, DWORD Flags) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (Flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) return FailWithError(ERROR_INVALID_PARAMETER);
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
    // After the count is read: a caller that sees the queue this full sees DTR as it
    // follows that fill, not as it was a few bytes earlier.
    d->UpdateDtrHandshake();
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
    if (EventMask == nullptr) return FailWithError(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(d->Lock);
    *EventMask = d->EventMask;
    return 1;
}

namespace {
// Waits until an event of the mask happens; a changed mask ends the wait with none.
// The wait sleeps on the descriptor for new input; what the descriptor cannot signal
// (more input behind input already reported, the output queue running empty, the
// modem lines and line errors of a device that has them) is looked at every few
// milliseconds, and only while the mask asks for it and it can change.
DWORD DoWaitEvent(TSerialDevice& d, DWORD* events, unsigned generation) {
    TSerialDevice::TWaiter waiter(d);
    for (;;) {
        short want = 0;
        bool sample = false;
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
            const DWORD mask = d.EventMask;
            const bool inputSeen = d.InSeen > 0;
            if ((mask & EV_RXCHAR) && !inputSeen) want = POLLIN;
            sample = ((mask & EV_RXCHAR) && inputSeen) || ((mask & EV_TXEMPTY) && d.TxPending) ||
                     ((mask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING)) && d.HasModemLines) ||
                     ((mask & (EV_ERR | EV_BREAK)) && d.HasErrorCounters);
        }
        if (waiter.Wait(want, sample ? kLineSampleMs : -1) == TSerialDevice::LineEnded) return ERROR_GEN_FAILURE;
    }
}
}  // namespace

BOOL WaitCommEvent(HANDLE File, DWORD* EventMask, OVERLAPPED* Overlapped) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (EventMask == nullptr) return FailWithError(ERROR_INVALID_PARAMETER);
    if (!d->Overlapped) Overlapped = nullptr;
    unsigned generation;
    {
        std::lock_guard<std::mutex> guard(d->Lock);
        if (d->EventMask == 0) return FailWithError(ERROR_INVALID_PARAMETER);
        DWORD happened = d->CollectEvents() & d->EventMask;
        if (happened != 0) {
            *EventMask = happened;
            d->Complete(Overlapped, 0, 0);
            return 1;
        }
        generation = d->MaskGeneration;
    }
    if (d->LineGone()) {
        d->Complete(Overlapped, ERROR_GEN_FAILURE, 0);
        return FailWithError(ERROR_GEN_FAILURE);
    }
    if (Overlapped == nullptr) {
        DWORD status = DoWaitEvent(*d, EventMask, generation);
        return status == 0 ? 1 : FailWithError(status);
    }
    TSerialDevice* device = d.get();
    d->StartPending(Overlapped, [device, EventMask, generation](DWORD& moved) {
        moved = 0;
        return DoWaitEvent(*device, EventMask, generation);
    });
    return FailWithError(ERROR_IO_PENDING);
}

BOOL EscapeCommFunction(HANDLE File, DWORD Func) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    // A line without modem controls (a pseudo-terminal) takes these as done.
    auto lines = [&](int bits, bool on) { d->DriveLines(bits, on); };
    switch (Func) {
    case SETRTS: lines(TIOCM_RTS, true); break;
    case CLRRTS: lines(TIOCM_RTS, false); break;
    case SETDTR: lines(TIOCM_DTR, true); break;
    case CLRDTR: lines(TIOCM_DTR, false); break;
    case SETBREAK: ioctl(d->Fd, TIOCSBRK); break;
    case CLRBREAK: ioctl(d->Fd, TIOCCBRK); break;
    case SETXOFF: tcflow(d->Fd, TCOOFF); break;  // as if XOFF had come in
    case SETXON: tcflow(d->Fd, TCOON); break;
    default: return FailWithError(ERROR_INVALID_PARAMETER);
    }
    return 1;
}

BOOL GetCommModemStatus(HANDLE File, DWORD* ModemStat) {
    auto d = FindSerialDevice(File);
    if (!d) return 0;
    if (ModemStat == nullptr) return FailWithError(ERROR_INVALID_PARAMETER);
    const int bits = d->ModemLines();
    DWORD status = 0;
    if (bits & TIOCM_CTS) status |= MS_CTS_ON;
    if (bits & TIOCM_DSR) status |= MS_DSR_ON;
    if (bits & TIOCM_RNG) status |= MS_RING_ON;
    if (bits & TIOCM_CD) status |= MS_RLSD_ON;
    *ModemStat = status;
    return 1;
}
