#include "platform/comm/SerialDevice.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/rtl/Sync.h"

TSerialDevice::TSerialDevice(int fd, bool overlapped) : Fd(fd), Overlapped(overlapped) {
    if (pipe2(FWake, O_CLOEXEC | O_NONBLOCK) != 0) FWake[0] = FWake[1] = -1;
}

TSerialDevice::~TSerialDevice() { Close(); }

void TSerialDevice::Close() {
    if (Closed.exchange(true)) return;
    Wake();
    Reap(true);
    ioctl(Fd, TIOCNXCL);
    flock(Fd, LOCK_UN);
    close(Fd);
    for (int fd : FWake)
        if (fd >= 0) close(fd);
}

void TSerialDevice::Wake() {
    char c = 1;
    if (FWake[1] >= 0 && write(FWake[1], &c, 1) < 0) {
        // the pipe is full: a wake-up is pending anyway
    }
}

void TSerialDevice::WaitIo(short Events, int Ms) {
    pollfd p[2] = {{Fd, Events, 0}, {FWake[0], POLLIN, 0}};
    if (poll(p, 2, Ms) <= 0) return;
    if (p[1].revents & POLLIN) {
        char drain[64];
        while (read(FWake[0], drain, sizeof drain) > 0) {
        }
    } else if (p[0].revents & (POLLHUP | POLLERR)) {
        // Nobody at the other end: that stays so, and must not make callers spin.
        poll(nullptr, 0, Ms);
    }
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
    return ioctl(Fd, TIOCMGET, &bits) == 0 ? bits : 0;
}

DWORD TSerialDevice::CollectEvents() {
    DWORD events = 0;
    DWORD in = static_cast<DWORD>(InputCount());
    if (in > InSeen) events |= EV_RXCHAR;
    InSeen = in;
    if (TxPending && OutputCount() == 0) {
        events |= EV_TXEMPTY;
        TxPending = false;
    }
    int modem = ModemLines();
    if (LastModem >= 0) {
        int changed = modem ^ LastModem;
        if (changed & TIOCM_CTS) events |= EV_CTS;
        if (changed & TIOCM_DSR) events |= EV_DSR;
        if (changed & TIOCM_CD) events |= EV_RLSD;
        if ((changed & TIOCM_RNG) && !(modem & TIOCM_RNG)) events |= EV_RING;  // end of a ring
    }
    LastModem = modem;
    UpdateLineErrors();
    events |= PendingEvents;
    PendingEvents = 0;
    return events;
}

void TSerialDevice::UpdateLineErrors() {
    // A device without the driver's counters (a pseudo-terminal) reports no errors.
    serial_icounter_struct ic{};
    if (ioctl(Fd, TIOCGICOUNT, &ic) != 0) return;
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

void TSerialDevice::Reap(bool all) {
    std::vector<TPending> finished;
    {
        std::lock_guard<std::mutex> guard(FPendingLock);
        for (auto it = FPending.begin(); it != FPending.end();) {
            if (all || *it->Done) {
                finished.push_back(std::move(*it));
                it = FPending.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& p : finished)
        if (p.Thread.joinable()) p.Thread.join();
}

void TSerialDevice::StartPending(OVERLAPPED* Overlapped, std::function<DWORD(DWORD& Transferred)> Work) {
    Reap(false);
    __atomic_store_n(&Overlapped->Internal, STATUS_PENDING, __ATOMIC_SEQ_CST);
    Overlapped->InternalHigh = 0;
    if (Overlapped->hEvent != 0) ResetEvent(Overlapped->hEvent);
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([Overlapped, Work = std::move(Work), done] {
        DWORD transferred = 0;
        DWORD status = Work(transferred);
        CompleteOverlapped(Overlapped, status, transferred);
        *done = true;
    });
    std::lock_guard<std::mutex> guard(FPendingLock);
    FPending.push_back({std::move(t), done});
}

void CompleteOverlapped(OVERLAPPED* Overlapped, DWORD Status, DWORD Transferred) {
    if (Overlapped == nullptr) return;
    Overlapped->InternalHigh = Transferred;
    __atomic_store_n(&Overlapped->Internal, static_cast<std::uintptr_t>(Status), __ATOMIC_SEQ_CST);
    if (Overlapped->hEvent != 0) SetEvent(Overlapped->hEvent);
}

std::shared_ptr<TSerialDevice> FindSerialDevice(HANDLE File) {
    auto device = FindHandleOf<TSerialDevice>(File);
    if (!device || device->Closed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return device;
}
