/*
 * Holds a serial port's descriptor and lets several threads wait on it, watch its events and run
 * overlapped work against it. A waiting call registers a TWaiter, checks the device's state, then
 * sleeps in poll until the line, a timeout or Wake ends the wait. CollectEvents works by comparing
 * the line with the previous look, and that remembered state is guarded by Lock. Overlapped calls
 * pass through StartPending to a pool of workers that finish in Complete, which releases
 * AwaitCompletion. Close raises Closed, wakes the waiters and joins the workers.
 */
#include "platform/comm/SerialDevice.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/comm/ModemLines.h"
#include "platform/rtl/Sync.h"

namespace {
// Each thread that waits on a device has a wake descriptor of its own, made at its
// first wait and kept until the thread ends: a wake-up reaches every waiting call,
// and none can take another's.
struct TThreadWake {
    // Non-blocking, so neither draining an empty counter nor adding to a full one can stall a
    // thread.
    int Fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~TThreadWake() {
        if (Fd >= 0) close(Fd);
    }
};

int ThreadWakeFd() {
    thread_local TThreadWake wake;
    return wake.Fd;
}
}  // namespace

TSerialDevice::TSerialDevice(int fd, bool overlapped) : Fd(fd), Overlapped(overlapped) {
    int lines = 0;
    HasModemLines = GetModemLines(fd, lines);
    serial_icounter_struct ic{};
    HasErrorCounters = ioctl(fd, TIOCGICOUNT, &ic) == 0;
}

TSerialDevice::~TSerialDevice() {
    // Workers still use Fd, so they are joined before the descriptor is given up.
    Close();
    ioctl(Fd, TIOCNXCL);
    flock(Fd, LOCK_UN);
    close(Fd);
}

void TSerialDevice::Close() {
    // The flag goes up before Wake, so a woken call that looks again finds the device closed; a
    // second Close does nothing.
    if (Closed.exchange(true)) return;
    Wake();
    StopWorkers();
}

TSerialDevice::TWaiter::TWaiter(TSerialDevice& Device) : FDevice(Device), FWake(ThreadWakeFd()) {
    if (FWake < 0) return;
    std::lock_guard<std::mutex> guard(FDevice.FWaitersLock);
    FDevice.FWaiters.push_back(FWake);
}

TSerialDevice::TWaiter::~TWaiter() {
    if (FWake < 0) return;
    std::lock_guard<std::mutex> guard(FDevice.FWaitersLock);
    auto& waiters = FDevice.FWaiters;
    // Takes out a single entry: if one thread holds two waiters here, the same descriptor is
    // listed twice and the other registration must stay.
    waiters.erase(std::find(waiters.begin(), waiters.end(), FWake));
}

TSerialDevice::TWaitEnd TSerialDevice::TWaiter::Wait(short Events, long long Ms) {
    // Without a wake descriptor (the system had none to give) look again now and then.
    if (FWake < 0 && (Ms < 0 || Ms > 50)) Ms = 50;
    // poll takes an int, so a longer wait is cut to INT_MAX milliseconds, nearly 25 days, and then
    // ends as TimedOut.
    const int timeout = Ms < 0 ? -1 : static_cast<int>(std::min<long long>(Ms, INT_MAX));
    pollfd p[2] = {{FDevice.Fd, Events, 0}, {FWake, POLLIN, 0}};
    const int rc = poll(p, 2, timeout);
    if (rc < 0) return Woken;  // a signal: the caller looks again
    if (rc == 0) return TimedOut;
    if (p[1].revents & POLLIN) {
        std::uint64_t count;
        // One read resets the counter, so several wake-ups since the last wait collapse into one.
        if (read(FWake, &count, sizeof count) < 0) {
            // another wake-up may have been drained with it: the caller looks again anyway
        }
        return Woken;
    }
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return LineEnded;
    return Ready;
}

void TSerialDevice::Wake() {
    const std::uint64_t one = 1;
    // Held across the writes: a waiter needs this lock to deregister, so its thread cannot end and
    // close the descriptor while it is being written.
    std::lock_guard<std::mutex> guard(FWaitersLock);
    for (int fd : FWaiters)
        if (write(fd, &one, sizeof one) < 0) {
            // the counter is full: that waiter is woken anyway
        }
}

bool TSerialDevice::LineGone() {
    // With no events asked for, poll still reports hang-up and error, and the zero timeout makes
    // this a mere look.
    pollfd p{Fd, 0, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int TSerialDevice::InputCount() {
    int n = 0;
    return ioctl(Fd, FIONREAD, &n) == 0 ? n : 0;
}

int TSerialDevice::OutputCount() {
    int n = 0;
    return ioctl(Fd, TIOCOUTQ, &n) == 0 ? n : 0;
}

int TSerialDevice::ModemLines() {
    int bits = 0;
    return GetModemLines(Fd, bits) ? bits : 0;
}

void TSerialDevice::DriveLines(int Lines, bool On) { SetModemLines(Fd, Lines, On); }

void TSerialDevice::NoteWritten() {
    bool first;
    {
        std::lock_guard<std::mutex> guard(Lock);
        first = !TxPending;
        TxPending = true;
    }
    // Later writes need no wake-up until CollectEvents clears TxPending. Waking after Lock is
    // released keeps the woken threads from blocking on it at once.
    if (first) Wake();
}

void TSerialDevice::UpdateDtrHandshake() {
    if (DtrControl != DTR_CONTROL_HANDSHAKE) return;
    // As the platform does: DTR drops when the input queue has no more than XoffLim
    // bytes of room left, and rises again once no more than XonLim bytes wait.
    const DWORD waiting = static_cast<DWORD>(InputCount());
    // Stops at 0 because the unsigned difference would wrap. With the defaults (4096, 512, 2048)
    // DTR drops at 3584 waiting bytes and rises at 2048; in between it stays as it is, which
    // prevents flutter.
    const DWORD room = waiting < InQueue ? InQueue - waiting : 0;
    if (DtrRaised && room <= XoffLim) {
        DriveLines(TIOCM_DTR, false);
        DtrRaised = false;
    } else if (!DtrRaised && waiting <= XonLim) {
        DriveLines(TIOCM_DTR, true);
        DtrRaised = true;
    }
}

DWORD TSerialDevice::CollectEvents() {
    DWORD events = 0;
    DWORD in = static_cast<DWORD>(InputCount());
    if (in > InSeen) events |= EV_RXCHAR;
    // Follows the count down as well as up, so after a read has emptied the queue the next byte
    // counts as new.
    InSeen = in;
    UpdateDtrHandshake();
    if (TxPending && OutputCount() == 0) {
        events |= EV_TXEMPTY;
        TxPending = false;
    }
    int modem = ModemLines();
    // The first look only sets the baseline; there is nothing yet to compare with.
    if (LastModem >= 0) {
        int changed = modem ^ LastModem;
        if (changed & TIOCM_CTS) events |= EV_CTS;
        if (changed & TIOCM_DSR) events |= EV_DSR;
        if (changed & TIOCM_CD) events |= EV_RLSD;
        if ((changed & TIOCM_RNG) && !(modem & TIOCM_RNG)) events |= EV_RING;  // end of a ring
    }
    LastModem = modem;
    UpdateLineErrors();
    // Gathered after UpdateLineErrors, so a break or error found in this look is reported by it.
    events |= PendingEvents;
    PendingEvents = 0;
    return events;
}

void TSerialDevice::UpdateLineErrors() {
    // A device without the driver's counters (a pseudo-terminal) reports no errors.
    serial_icounter_struct ic{};
    if (ioctl(Fd, TIOCGICOUNT, &ic) != 0) return;
    // The driver's counters are running totals, so the first reading is just a starting point.
    // Comparing for difference rather than growth still works when a counter wraps.
    if (FCountsKnown) {
        DWORD errors = 0;
        if (ic.buf_overrun != FCounts.BufOverrun) errors |= CE_RXOVER;
        if (ic.overrun != FCounts.Overrun) errors |= CE_OVERRUN;
        if (ic.parity != FCounts.Parity) errors |= CE_RXPARITY;
        if (ic.frame != FCounts.Frame) errors |= CE_FRAME;
        if (ic.brk != FCounts.Brk) {
            errors |= CE_BREAK;
            PendingEvents |= EV_BREAK;
        }
        if (errors & (CE_RXOVER | CE_OVERRUN | CE_RXPARITY | CE_FRAME)) PendingEvents |= EV_ERR;
        Errors |= errors;
    }
    FCounts = {ic.frame, ic.overrun, ic.parity, ic.brk, ic.buf_overrun};
    FCountsKnown = true;
}

void TSerialDevice::StartPending(OVERLAPPED* Overlapped, std::function<DWORD(DWORD& Transferred)> Work) {
    Overlapped->InternalHigh = 0;
    if (Overlapped->hEvent != 0) ResetEvent(Overlapped->hEvent);
    // Set before the work is handed over; a fast worker might otherwise finish first and have its
    // final status overwritten, leaving AwaitCompletion stuck.
    __atomic_store_n(&Overlapped->Internal, STATUS_PENDING, __ATOMIC_SEQ_CST);
    auto task = [this, Overlapped, Work = std::move(Work)] {
        DWORD transferred = 0;
        DWORD status = Work(transferred);
        Complete(Overlapped, status, transferred);
    };
    std::unique_lock<std::mutex> lock(FWorkLock);
    if (FWorkStopped) {  // a call that raced the closing
        lock.unlock();
        Complete(Overlapped, ERROR_OPERATION_ABORTED, 0);
        return;
    }
    // An idle worker is reused; a thread is added only when all are busy, so the pool grows to the
    // largest number of operations running at once.
    for (auto& worker : FWorkers) {
        if (!worker->Busy) {
            worker->Busy = true;
            worker->Task = std::move(task);
            worker->Ready.notify_one();
            return;
        }
    }
    auto worker = std::make_unique<TWorker>();
    worker->Busy = true;
    worker->Task = std::move(task);
    TWorker* raw = worker.get();
    // The new thread blocks on FWorkLock until the worker is listed. The raw pointer stays good
    // because moving the unique_ptr does not move the worker.
    worker->Thread = std::thread([this, raw] { RunWorker(*raw); });
    FWorkers.push_back(std::move(worker));
}

void TSerialDevice::RunWorker(TWorker& Worker) {
    std::unique_lock<std::mutex> lock(FWorkLock);
    for (;;) {
        Worker.Ready.wait(lock, [&] { return FWorkStopped || Worker.Task; });
        // Tested on the task, not on the stop flag: work already handed over still runs after a
        // stop, so its operation gets completed.
        if (!Worker.Task) return;
        auto task = std::move(Worker.Task);
        Worker.Task = nullptr;
        lock.unlock();
        task();
        lock.lock();
        Worker.Busy = false;
    }
}

void TSerialDevice::StopWorkers() {
    std::vector<std::unique_ptr<TWorker>> workers;
    {
        std::lock_guard<std::mutex> guard(FWorkLock);
        FWorkStopped = true;
        for (auto& worker : FWorkers) worker->Ready.notify_one();
        // Swapped out so that the joins happen without FWorkLock, which the workers need to
        // finish.
        workers.swap(FWorkers);
    }
    // Work still running sees the device closed (it was woken) and ends at once.
    for (auto& worker : workers)
        if (worker->Thread.joinable()) worker->Thread.join();
}

namespace {
std::mutex& CompletionLock() {
    static std::mutex* lock = new std::mutex;  // outlives every port closed at exit
    return *lock;
}
std::condition_variable& Completed() {
    static std::condition_variable* done = new std::condition_variable;
    return *done;
}
}  // namespace

void TSerialDevice::Complete(OVERLAPPED* Overlapped, DWORD Status, DWORD Transferred) {
    if (Overlapped == nullptr) return;
    // Read early, because once the status is stored the caller may reuse or free the structure.
    const HANDLE event = Overlapped->hEvent;
    Overlapped->InternalHigh = Transferred;
    if (event != 0) SetEvent(event);
    {
        // Storing under the lock closes the gap between a waiter's check and its sleep, where the
        // notification would be lost.
        std::lock_guard<std::mutex> guard(CompletionLock());
        __atomic_store_n(&Overlapped->Internal, static_cast<std::uintptr_t>(Status), __ATOMIC_SEQ_CST);
    }
    Completed().notify_all();
}

void TSerialDevice::AwaitCompletion(OVERLAPPED* Overlapped) {
    std::unique_lock<std::mutex> lock(CompletionLock());
    Completed().wait(lock, [Overlapped] { return __atomic_load_n(&Overlapped->Internal, __ATOMIC_SEQ_CST) != STATUS_PENDING; });
}

std::shared_ptr<TSerialDevice> FindSerialDevice(HANDLE File) {
    auto device = FindHandleOf<TSerialDevice>(File);
    // A handle may still resolve while Close is under way, hence the second test.
    if (!device || device->Closed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return device;
}
