#pragma once
// The object behind a serial port handle (used by the comm library's own files).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/comm/CommApi.h"

class TSerialDevice : public THandleObject {
public:
    TSerialDevice(int fd, bool overlapped);
    ~TSerialDevice() override;
    void Close() override;

    const int Fd;
    const bool Overlapped;
    std::mutex Lock;

    // Settings with no place in termios, kept as the program set them.
    COMMTIMEOUTS Timeouts;
    DWORD InQueue = 4096, OutQueue = 4096;
    DWORD DtrControl = DTR_CONTROL_ENABLE, RtsControl = RTS_CONTROL_ENABLE;
    bool OutxDsrFlow = false, DsrSensitivity = false, TXContinueOnXoff = false, AbortOnError = false;
    bool ErrorCharOn = false, NullStrip = false;
    Word XonLim = 2048, XoffLim = 512;
    char ErrorChar = 0, EofChar = 0, EvtChar = 0;
    // A pseudo-terminal keeps no data size or parity (it carries bytes); what the
    // program asked for is reported while the line stays as it was then set.
    bool FramingKept = false;
    Byte KeptSize = 8, KeptParity = 0;
    unsigned KeptCflag = 0;

    // Event watching, under Lock.
    DWORD EventMask = 0;
    unsigned MaskGeneration = 0;  // changes when the mask is set: ends pending waits
    unsigned RxAbort = 0, TxAbort = 0;  // change when purged: end pending reads, writes
    DWORD InSeen = 0;                   // input count already reported as EV_RXCHAR
    bool TxPending = false;             // written since the last EV_TXEMPTY
    int LastModem = -1;                 // modem lines at the last look (-1: not looked)
    DWORD Errors = 0;                   // CE_ bits not yet reported
    DWORD PendingEvents = 0;            // EV_ERR, EV_BREAK seen but not yet reported
    std::atomic<bool> Closed{false};

    // Collects the line's events; mask bits of what happened since the last look.
    // Both are called with Lock held.
    DWORD CollectEvents();
    // Reads the driver's error counters into Errors (and the pending events).
    void UpdateLineErrors();
    int InputCount();
    int OutputCount();
    int ModemLines();  // TIOCM bits; 0 where the device has none
    // Waits up to Ms real milliseconds for input (or output room) or a wake-up.
    void WaitIo(short Events, int Ms);
    void Wake();

    // Runs Work on a thread of its own and completes Overlapped from it.
    void StartPending(OVERLAPPED* Overlapped, std::function<DWORD(DWORD& Transferred)> Work);

private:
    struct TPending {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    void Reap(bool all);
    int FWake[2] = {-1, -1};
    std::mutex FPendingLock;
    std::vector<TPending> FPending;
    struct Counts {
        int Frame = 0, Overrun = 0, Parity = 0, Brk = 0, BufOverrun = 0;
    } FCounts;
    bool FCountsKnown = false;
};

// The device behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<TSerialDevice> FindSerialDevice(HANDLE File);
// Completes an overlapped operation: status, bytes and its event.
void CompleteOverlapped(OVERLAPPED* Overlapped, DWORD Status, DWORD Transferred);
