#pragma once
// The object behind a serial port handle (used by the comm library's own files).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/comm/CommApi.h"

class TSerialDevice : public THandleObject {
public:
    TSerialDevice(int fd, bool overlapped);
    // Lets go of the descriptor and the port only when no call holds the device any
    // more, so that a call still running never meets a descriptor the system has
    // handed to another file in the meantime.
    ~TSerialDevice() override;
    // Ends every call waiting on the device (they fail with ERROR_OPERATION_ABORTED)
    // and the background work of overlapped calls.
    void Close() override;

    const int Fd;
    const bool Overlapped;
    bool HasModemLines = false;     // the device reports modem lines (a pseudo-terminal has none)
    bool HasErrorCounters = false;  // the driver counts line errors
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
    bool DtrRaised = true;  // where DTR handshake left DTR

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
    // Drives DTR by the room in the input queue when DTR handshake is on. Under Lock.
    void UpdateDtrHandshake();
    int InputCount();
    int OutputCount();
    int ModemLines();  // TIOCM bits; 0 where the device has none
    void DriveLines(int Lines, bool On);
    // Notes that bytes went out: an event wait starts looking for the queue to empty.
    void NoteWritten();
    // True when the far end is gone or the device was hung up (it stays so).
    bool LineGone();

    // How a wait on the line ended.
    enum TWaitEnd { Ready, Woken, TimedOut, LineEnded };

    // A call's registration for wake-ups, made before it looks at what it waits for, so
    // that a wake-up between that look and the wait is not lost.
    class TWaiter {
    public:
        explicit TWaiter(TSerialDevice& Device);
        ~TWaiter();
        TWaiter(const TWaiter&) = delete;
        TWaiter& operator=(const TWaiter&) = delete;
        // Waits up to Ms real milliseconds (-1: no limit) for Events on the line, a
        // wake-up, or the line's end (which is watched whatever Events are).
        TWaitEnd Wait(short Events, long long Ms);

    private:
        TSerialDevice& FDevice;
        int FWake;
    };
    // Wakes every waiting call to look at the device's state again.
    void Wake();

    // Runs Work in the background and completes Overlapped from there. A background
    // thread that finished its work waits for the next, so overlapped calls do not pay
    // for a new thread each.
    void StartPending(OVERLAPPED* Overlapped, std::function<DWORD(DWORD& Transferred)> Work);
    // Completes an overlapped operation: the bytes moved, then its event, and last the
    // status, after which the structure belongs to its caller again.
    static void Complete(OVERLAPPED* Overlapped, DWORD Status, DWORD Transferred);
    // Waits until an overlapped operation has completed. It needs no device: a port
    // being closed is already out of the handle table while its work still ends, and
    // that work writes into the caller's structure until it completes.
    static void AwaitCompletion(OVERLAPPED* Overlapped);

private:
    struct TWorker {
        std::thread Thread;
        std::condition_variable Ready;
        std::function<void()> Task;  // the work handed to it, until it takes it
        bool Busy = false;
    };
    void RunWorker(TWorker& Worker);
    void StopWorkers();
    std::mutex FWaitersLock;
    std::vector<int> FWaiters;  // wake descriptors of the calls waiting now
    std::mutex FWorkLock;
    std::vector<std::unique_ptr<TWorker>> FWorkers;
    bool FWorkStopped = false;
    struct Counts {
        int Frame = 0, Overrun = 0, Parity = 0, Brk = 0, BufOverrun = 0;
    } FCounts;
    bool FCountsKnown = false;
};

// How often a wait looks at what the descriptor cannot signal (modem lines, line
// errors, the output queue running empty, input behind input already reported).
inline constexpr int kLineSampleMs = 10;

// The device behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<TSerialDevice> FindSerialDevice(HANDLE File);
