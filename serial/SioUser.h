#pragma once
// The dispatcher: the per-port engine of the serial library. One object per port owns
// the device handle, its locks and its lists, and takes a slot in the process-wide port
// list for as long as it lives. The device operations come from a device layer
// (SioWin32.h), which also runs the three worker threads of an open port.
//
// An open port has an input ring that the dispatch thread fills from the device and an
// output ring that the output thread empties to it, line and flow control, triggers
// (a text arriving, enough bytes waiting, a time running out, a line or buffer state)
// and the handlers they notify. Failures are negative result codes; nothing here raises
// except StartDispatcher on a running dispatcher.
//
// Locks: the input lock guards the input ring, the output lock the output ring, the
// state lock everything else (line settings, modem and line status, options, triggers
// and handlers, trace and log). A thread holding one may take a later one of input,
// output, state, never an earlier one; no lock is held while a handler runs or while a
// thread is waited for.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/comm/CommApi.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Sync.h"
#include "platform/win/WinTypes.h"
#include "serial/SioMethod.h"
#include "serial/SioMisc.h"

class TThread;

// Result codes of the dispatcher.
enum : LongInt {
    ecOK = 0,
    ecOutOfMemory = -8,
    ecBadArgument = -1002,
    ecPutBlockFail = -3004,
    ecOutputBufferTooSmall = -3006,
    ecBufferIsEmpty = -3007,
    ecBaseAddressNotSet = -3010,
    ecNoMoreTriggers = -5001,
    ecTriggerTooLong = -5002,
    ecBadTriggerHandle = -5003,
};

// The notifications a dispatcher sends its handlers (the first value is wParam, the
// second lParam: the port-list index in the high word, the data in the low word).
enum : UINT {
    SioTriggerAvail = 0x7E01,   // bytes waiting: their number; data 0
    SioTriggerData = 0x7E02,    // a data trigger matched: its handle; data the pattern's length
    SioTriggerTimer = 0x7E03,   // a timer trigger ran out: its handle; data 0
    SioTriggerStatus = 0x7E04,  // a status trigger fired: its handle; data the status value
};

// Options of InitPort.
enum : Cardinal { ipDTROn = 0x01, ipRTSOn = 0x02, ipDTRFlow = 0x10, ipRTSFlow = 0x20 };
// Status trigger types (the low three bits of a status trigger's handle).
enum : Cardinal { stNotActive, stModem, stLine, stOutBuffFree, stOutBuffUsed, stOutSent };

// Dispatch-log record types and subtypes.
enum : Byte {
    dtNone, dtDispatch, dtTrigger, dtError, dtThread, dtTriggerAlloc, dtTriggerDispose, dtTriggerHandlerAlloc,
    dtTriggerHandlerDispose, dtTriggerDataChange, dtTelnet, dtFax, dtXModem, dtYModem, dtZModem, dtKermit, dtAscii,
    dtBPlus, dtPacket, dtUser, dtScript
};
enum : Byte {
    dstNone, dstReadCom, dstWriteCom, dstLineStatus, dstModemStatus, dstAvail, dstTimer, dstData, dstStatus,
    dstThreadStart, dstThreadExit, dstThreadSleep, dstThreadWake, dstDataTrigger, dstTimerTrigger, dstStatusTrigger,
    dstAvailTrigger, dstWndHandler, dstProcHandler, dstEventHandler
};

// The size of the input ring.
constexpr Cardinal kSioInBuffSize = 8192;
// The longest data trigger pattern.
constexpr Cardinal kSioMaxTriggerLen = 21;
// How long a reader outside the handlers waits for a notification that holds the
// received bytes to end: longer than the notification waits for a window's answer.
constexpr std::chrono::milliseconds kSioHeldReadWait{5000};

// Holds a critical section for a scope.
class TSioLockGuard {
public:
    explicit TSioLockGuard(CRITICAL_SECTION& Section) : FSection(Section) { EnterCriticalSection(&FSection); }
    ~TSioLockGuard() { LeaveCriticalSection(&FSection); }
    TSioLockGuard(const TSioLockGuard&) = delete;
    TSioLockGuard& operator=(const TSioLockGuard&) = delete;

private:
    CRITICAL_SECTION& FSection;
};

// A record the dispatcher keeps in one of its lists (triggers and their handlers); the
// dispatcher owns and frees every one.
struct TSioListItem {
    virtual ~TSioListItem() = default;
};
using TSioItemList = std::vector<std::unique_ptr<TSioListItem>>;

struct TTimerTrigger : TSioListItem {
    Cardinal Handle = 0;
    EventTimer ET;
    LongInt Ticks = 0;     // the interval a restart uses
    LongInt Spare = -1;
    bool Active = false;
};

struct TDataTrigger : TSioListItem {
    Cardinal Handle = 0;
    Cardinal Len = 0;
    // Partial matches in progress: how many of the pattern's bytes each has seen.
    std::array<Cardinal, kSioMaxTriggerLen + 1> Matches{};
    bool Matched = false;
    bool IgnoreCase = false;
    std::array<char, 24> Pattern{};  // upper-cased when IgnoreCase
};

struct TStatusTrigger : TSioListItem {
    Cardinal Handle = 0;  // carries the type in its low three bits
    Cardinal Type = 0;
    Word Data = 0;
    bool Armed = false;
    bool Hit = false;
};

// Handlers: windows get the notification as a message, procedures and methods as a call
// with the message and both values.
using TTriggerProc = void (*)(UINT Msg, WPARAM wParam, LPARAM lParam);
using TTriggerMethod = TSioMethod<void(UINT Msg, WPARAM wParam, LPARAM lParam)>;

struct TWndTriggerHandler : TSioListItem {
    HWND Window = nullptr;
    bool Deleted = false;
};
struct TProcTriggerHandler : TSioListItem {
    TTriggerProc Proc = nullptr;
    bool Deleted = false;
};
struct TEventTriggerHandler : TSioListItem {
    TTriggerMethod Event;
    bool Deleted = false;
    bool Sync = false;  // called on the main thread
};

// Copies of a dispatcher's triggers, kept while its port is closed and reopened.
struct TTriggerSave {
    Cardinal LenTrigger = 0;
    TSioItemList Timers, Data, Status;
};

class TSioBaseDispatcher : public TObject {
    friend class TSioDispatcherThread;
    friend class TComThread;
    friend class TDispThread;
    friend class TOutThread;

public:
    // Takes the first free slot of the port list (or a new one at its end) and makes the
    // locks and lists; no port, buffer, signal or thread exists yet.
    explicit TSioBaseDispatcher(TObject* AOwner);
    ~TSioBaseDispatcher() override;

    // ---- Device operations, supplied by the device layer ------------------------------
    virtual LongInt EscapeComFunction(LongInt Func) = 0;
    virtual LongInt FlushCom(LongInt Queue) = 0;
    virtual LongInt GetComError(COMSTAT& Stat) = 0;
    virtual LongInt GetComEventMask(LongInt StatusMask) = 0;
    virtual LongInt GetComState(DCB& ComDCB) = 0;
    virtual LongInt ReadCom(char* Buf, LongInt Size) = 0;
    virtual LongInt SetComState(DCB& ComDCB) = 0;
    virtual LongInt WriteCom(const char* Buf, LongInt Size) = 0;
    virtual bool WaitComEvent(DWORD& EvtMask, OVERLAPPED* lpOverlapped) = 0;
    virtual bool SetupCom(LongInt InSize, LongInt OutSize) = 0;
    virtual void DonePortPrim();
    virtual void StartDispatcher() = 0;
    virtual void StopDispatcher() = 0;
    // The handle (0 or more) or a negative result code; never raises.
    virtual LongInt OpenCom(const char* ComName, Cardinal InQueue, Cardinal OutQueue) = 0;
    virtual LongInt CloseCom() = 0;
    virtual LongInt ProcessCommunications() = 0;
    virtual void SetThreadBoost(Byte Boost);
    virtual void UpdateHandlerFlags(LongInt FlagUpdate);
    // The device's modem lines (MS_ bits): 0, or a negative result code.
    virtual LongInt GetComModemStatus(DWORD& ModemStat) = 0;

    // ---- Opening and closing -------------------------------------------------------------
    // Opens Name with the line settings (parity 0 none, 1 odd, 2 even, 3 mark, 4 space),
    // makes the rings and starts the threads. 0 or a result code; a failure leaves
    // nothing made.
    LongInt InitPort(const char* Name, LongInt Baud, Cardinal Parity, ShortInt DataBits, ShortInt StopBits,
                     Cardinal InSize, Cardinal OutSize, Cardinal Options);
    // The same for a device layer that opens without a name.
    LongInt InitSocket(Cardinal InSize, Cardinal OutSize);
    // Closes a held port and releases what was made for it; while a handler runs, the
    // release is left to the dispatch thread.
    void DonePort();
    // Called by each worker thread as it ends; returns the number still running.
    LongInt ThreadGone(TThread* Thread);
    LongInt SetCommBuffers(LongInt InSize, LongInt OutSize);

    // ---- Line settings --------------------------------------------------------------------
    // Baud 0, parity 5, data bits 9 and stop bits 3 keep the current value. Does nothing
    // (and waits for nothing) when the line already has these settings.
    LongInt SetLine(LongInt Baud, Cardinal Parity, ShortInt DataBits, ShortInt StopBits);
    void GetLine(LongInt& Baud, Cardinal& Parity, ShortInt& DataBits, ShortInt& StopBits);
    LongInt ChangeBaud(LongInt Baud) { return SetLine(Baud, 5, 9, 3); }
    // Applies the DCB with the requested DTR and RTS states.
    LongInt SetCommStateFix(DCB& ComDCB);
    // Waits until the output has left the rings and the line (about 18 characters).
    void WaitTxSent();

    // ---- Modem lines -----------------------------------------------------------------------
    // 1 when the line belongs to flow control (nothing done), 0, or -1002.
    LongInt SetDtr(bool OnOff);
    LongInt SetRts(bool OnOff);
    LongInt SetModem(bool Dtr, bool Rts);
    // The modem status byte: CTS, DSR, RI, DCD in bits 4..7 as the device reports them,
    // their changes in bits 0..3 (until read); Mask then keeps what it lets through.
    Byte GetModemStatusPrim(Byte ClearMask);
    Byte GetModemStatus() { return GetModemStatusPrim(0xF0); }
    bool CheckCTS() { return (GetModemStatusPrim(0xFE) & 0x10) != 0; }
    bool CheckDSR() { return (GetModemStatusPrim(0xFD) & 0x20) != 0; }
    bool CheckRI() { return (GetModemStatusPrim(0xFB) & 0x40) != 0; }
    bool CheckDCD() { return (GetModemStatusPrim(0xF7) & 0x80) != 0; }
    bool CheckDeltaCTS() { return (GetModemStatusPrim(0xFE) & 0x01) != 0; }
    bool CheckDeltaDSR() { return (GetModemStatusPrim(0xFD) & 0x02) != 0; }
    bool CheckDeltaRI() { return (GetModemStatusPrim(0xFB) & 0x04) != 0; }
    bool CheckDeltaDCD() { return (GetModemStatusPrim(0xF7) & 0x08) != 0; }
    // Refreshes the modem status and records the lines that changed as deltas.
    void MapEventsToMS();

    // ---- Line status -----------------------------------------------------------------------
    // Reads the device's status and accumulates its line errors; returns them.
    LongInt RefreshStatus();
    // The most important accumulated error: 1 receive overflow, 2 overrun, 3 parity,
    // 4 framing, 9 break, 0 none; reporting one clears all but the break.
    LongInt GetLineError();
    // Whether a break came in since the last call.
    bool CheckLineBreak();
    LongInt SendBreak(Cardinal Ticks, bool Yield);
    LongInt SetBreak(bool BreakOn);

    // ---- Input ring ---------------------------------------------------------------------------
    // During a notification a handler's reads do not consume: they advance the handler's
    // get count, and the notification moves the tail by the most any handler took. A
    // read from outside the handlers waits until the notification has ended (answering
    // meanwhile what the notification asks of its thread) and then reads what the
    // handlers left, so no byte is read both by a handler and by someone else. Should
    // the notification outlast kSioHeldReadWait, that read finds nothing.
    bool CharReady();
    LongInt PeekCharPrim(char& C, Cardinal Index);
    LongInt PeekChar(char& C, Cardinal Index);
    LongInt GetChar(char& C);
    // Copies Len bytes from Offset past the tail; End gets the position after them.
    LongInt PeekBlockPrim(char* Block, Cardinal Offset, Cardinal& End, Cardinal Len);
    LongInt PeekBlock(char* Block, Cardinal Len);
    LongInt GetBlock(char* Block, Cardinal Len);
    Cardinal InBuffUsed();
    Cardinal InBuffFree();
    LongInt FlushInBuffer();
    // Moves what the device has received into the ring (the dispatch thread's work).
    void ExtractData();

    // ---- Output ring --------------------------------------------------------------------------
    LongInt PutChar(char C) { return PutBlock(&C, 1); }
    LongInt PutString(const String& S) { return PutBlock(S.data(), static_cast<Cardinal>(S.size())); }
    // Places the whole block for the output thread, or nothing (-3006 when it does not
    // fit).
    LongInt PutBlock(const void* Block, Cardinal Len);
    Cardinal OutBuffUsed();
    Cardinal OutBuffFree();
    LongInt FlushOutBuffer() { return FlushCom(0); }
    void BufferSizes(Cardinal& InSize, Cardinal& OutSize) const;

    // ---- Flow control -------------------------------------------------------------------------
    // Options 1 DTR handshake, 2 RTS handshake, 4 DSR output flow, 8 CTS output flow.
    LongInt HWFlowOptions(Word BufferFull, Word BufferResume, Cardinal Options);
    // 1 off, 2 on, 3 output held for DSR, 4 held for CTS.
    LongInt HWFlowState();
    // Options 1 transmit side, 2 receive side.
    LongInt SWFlowEnable(Word BufferFull, Word BufferResume, Cardinal Options);
    LongInt SWFlowDisable();
    // 1 off, 2 on, 6 output held by a received XOFF, 7 XOFF sent, 8 both.
    LongInt SWFlowState();
    LongInt SWFlowChars(char OnChar, char OffChar);
    LongInt GetFlowOptions(Cardinal& HWOpts, Cardinal& SWOpts, Cardinal& BufferFull, Cardinal& BufferResume,
                           char& OnChar, char& OffChar);

    // ---- RS-485 and stores --------------------------------------------------------------------
    void SetRS485Mode(bool OnOff);
    bool RS485Mode() const { return FRS485Mode; }
    void SetBaseAddress(Word Address);
    Word GetBaseAddress();
    void OptionsOn(Cardinal Options);
    void OptionsOff(Cardinal Options);
    bool OptionsAreOn(Cardinal Options);
    LongInt SetDataPointer(void* P, Cardinal Index);
    LongInt GetDataPointer(void*& P, Cardinal Index);
    // Returns the old handler-running flag in Old and sets New.
    void SetEventBusy(bool& WasOn, bool SetOn);

    // ---- Triggers -----------------------------------------------------------------------------
    LongInt AddTimerTrigger();
    LongInt AddDataTriggerLen(const char* Data, bool IgnoreCase, Cardinal Len);
    LongInt AddDataTrigger(const char* Data, bool IgnoreCase);
    LongInt AddStatusTrigger(Cardinal SType);
    LongInt SetTimerTrigger(Cardinal Handle, LongInt Ticks, bool Activate);
    LongInt ExtendTimer(Cardinal Handle, LongInt Ticks);
    LongInt TimerTicksRemaining(Cardinal Handle, LongInt& TicksRemaining);
    LongInt SetStatusTrigger(Cardinal Handle, Cardinal Value, bool Activate);
    // The length trigger (handle 1): notify when this many bytes wait; 0 for none.
    void ChangeLengthTrigger(Cardinal Length);
    Cardinal LengthTrigger() const { return FLenTrigger; }
    LongInt RemoveTrigger(Cardinal Handle);
    void RemoveAllTriggers();
    // Kind 2 timer, 3 data, 4 status; Item is the record (null once removed).
    LongInt FindTriggerFromHandle(Cardinal Handle, bool Remove, LongInt& Kind, TSioListItem*& Item);
    void SaveTriggers(TTriggerSave& Save);
    void RestoreTriggers(const TTriggerSave& Save);
    static void ClearSaveBuffers(TTriggerSave& Save);
    void ResetStatusHits();
    void ResetDataTriggers();
    static Cardinal ClassifyStatusTrigger(Cardinal Handle) { return Handle & 7; }

    // ---- Handlers -----------------------------------------------------------------------------
    void RegisterWndTriggerHandler(HWND Window);
    void RegisterProcTriggerHandler(TTriggerProc Proc);
    void RegisterEventTriggerHandler(const TTriggerMethod& Event);
    // The handler is called on the main thread.
    void RegisterSyncEventTriggerHandler(const TTriggerMethod& Event);
    void DeregisterWndTriggerHandler(HWND Window);
    void DeregisterProcTriggerHandler(TTriggerProc Proc);
    void DeregisterEventTriggerHandler(const TTriggerMethod& Event);
    // The dispatcher's own hidden window (class "sioDispatch", 10 x 10), made on the
    // calling thread, whose messages it then receives: a window trigger handler made
    // there is notified on that thread. It lasts as long as the dispatcher (a second call
    // keeps the first window); the window timer 1 it may carry ends with the threads.
    void CreateDispatcherWindow();
    HWND DispatcherWindow() const { return FDispatcherWindow; }

    // ---- Notification (the dispatch thread's work) --------------------------------------------
    // Delivers a notification to every handler; true when it was delivered completely.
    bool SendNotify(UINT Msg, WPARAM TriggerHandle, Word Data);
    bool CheckStatusTriggers();
    bool CheckTimerTriggers();
    bool CheckReceiveTriggers();
    bool CheckTriggers();

    // ---- Trace and dispatch log ---------------------------------------------------------------
    // The trace keeps the newest bytes read by the application ("R") and placed for
    // sending ("T"); the dispatch log the newest reads, writes and trigger events with
    // their times. Both are written to a text file on request, which frees them. Dumps
    // return 0 or the negated I/O error.
    // A trace of NumEntries entries (at most 4,000,000, else -1002); an existing one is
    // emptied. Tracing is then on.
    LongInt InitTracing(Cardinal NumEntries);
    void AddTraceEntry(char CurEntry, char CurCh);
    void StartTracing();
    void StopTracing();
    void ClearTracing();
    void AbortTracing();
    LongInt DumpTrace(const String& FName, bool InHex, bool AllHex) { return DumpTracePrim(FName, false, InHex, AllHex); }
    LongInt AppendTrace(const String& FName, bool InHex, bool AllHex) { return DumpTracePrim(FName, true, InHex, AllHex); }
    LongInt DumpTracePrim(const String& FName, bool AppendFile, bool InHex, bool AllHex);
    bool Tracing();

    // A dispatch log of Size bytes; an existing one is emptied. Logging is then on.
    void InitDispatchLogging(Cardinal Size);
    // Logs an entry with its data bytes, both or neither: the oldest entries make room.
    void AddDispatchEntry(Byte DT, Byte DST, Cardinal DData, const void* Buffer, Cardinal BufferLen);
    void AddStringToLog(const String& S);
    void StartDispatchLogging();
    void StopDispatchLogging();
    void ClearDispatchLogging();
    void AbortDispatchLogging();
    LongInt DumpDispatchLog(const String& FName, bool InHex, bool AllHex) {
        return DumpDispatchLogPrim(FName, false, InHex, AllHex);
    }
    LongInt AppendDispatchLog(const String& FName, bool InHex, bool AllHex) {
        return DumpDispatchLogPrim(FName, true, InHex, AllHex);
    }
    LongInt DumpDispatchLogPrim(const String& FName, bool AppendFile, bool InHex, bool AllHex);
    bool Logging();
    // Milliseconds since the port was opened.
    Cardinal GetDispatchTime();
    // The port's name in the dispatch log's header.
    void SetDeviceName(const String& Name);

    // ---- Facts --------------------------------------------------------------------------------
    TObject* Owner() const { return FOwner; }
    HANDLE ComHandle() const { return FComHandle; }
    LongInt PortListIndex() const { return FPortListIndex; }
    bool DispActive() const { return FDispActive; }
    bool HandlerRunning() const { return FHandlerRunning; }
    // Whether the calling thread is inside one of this dispatcher's trigger handlers.
    bool InHandler() const;
    Byte ThreadBoost() const { return FThreadBoost; }
    // The worker threads change the count as they start and end.
    LongInt ActiveThreads() const { return __atomic_load_n(&FActiveThreads, __ATOMIC_ACQUIRE); }
    Cardinal NextTriggerHandle() const { return FNextTriggerHandle; }
    Cardinal LastBaud() const { return FLastBaud; }

protected:
    // The first half of destruction: releases the port and lets window messages flow
    // until the worker threads have ended. It needs the device layer's operations, which
    // are gone once the base destructor runs, so every device layer calls it from its own
    // destructor; it runs once.
    void ShutDown();
    // Forgets the lookup cache's entry when it names this dispatcher.
    void ForgetCachedHandle();
    // Closes the signals that are open and marks them closed.
    void CloseSignals();
    // Stops the dispatcher window's timer; the device layers do it as their threads stop.
    void KillDispatcherTimer();
    // Lets the dispatcher window go: destroyed here on its own thread, else told to close
    // itself there.
    void ReleaseDispatcherWindow();
    // Hands the processor away once while another thread is awaited: takes one pending
    // message (on the main thread, also the calls other threads wait to run there), or
    // pauses for a moment when there is none.
    static void YieldWhileWaiting();
    // A new trigger handle: a multiple of 8, or 0 when none is left.
    Cardinal GetTriggerHandle();
    // Used bytes of the input ring from its indexes (under the input lock).
    Cardinal InUsedCount() const;
    // How the calling thread reads the input ring now (under the input lock): plainly,
    // counted as a handler of the notification being delivered, or not at all while
    // that notification holds the bytes.
    enum class TInputReader { Plain, Handler, HeldBack };
    TInputReader InputReader() const;
    // InputReader for a read: one held back first waits for the notification to end,
    // at most kSioHeldReadWait. Called with the input lock entered once; the lock is
    // left while the thread waits.
    TInputReader InputReaderAfterHold();
    // The notification gives the received bytes back to every reader (under the input
    // lock) and wakes the readers waiting for them.
    void EndInputHold();
    void ResetInput();
    void FreeDeletedHandlers();
    // The dispatch log's byte ring: bytes in at the write index, whole entries out at the
    // read index (the oldest first); PopLastDLEntry is true when the log is empty.
    void PushDLEntry(const void* Data, Cardinal Length);
    bool PopLastDLEntry(Byte (&Record)[16], std::vector<char>& Data);
    void DropOldestDLEntry();

    TObject* FOwner = nullptr;
    LongInt FPortListIndex = -1;
    std::atomic<HANDLE> FComHandle{INVALID_HANDLE_VALUE};
    CRITICAL_SECTION FStateLock{}, FOutputLock{}, FInputLock{};
    // Serialises the release of a port's threads and buffers, which the caller and the
    // ending dispatch thread may both start.
    CRITICAL_SECTION FReleaseLock{};
    // Signals made with the port's buffers; -1 until then.
    HANDLE FComEvent = -1, FGoAheadEvent = -1, FReadyEvent = -1, FOutputEvent = -1, FWriteDoneEvent = -1,
           FOutStopEvent = -1;
    std::atomic<HWND> FDispatcherWindow{nullptr};
    TSioItemList FWndTriggerHandlers, FProcTriggerHandlers, FEventTriggerHandlers;
    TSioItemList FTimerTriggers, FDataTriggers, FStatusTriggers;
    Cardinal FNextTriggerHandle = 0;
    std::atomic<TThread*> FComThread{nullptr};
    std::atomic<TThread*> FDispThread{nullptr};
    std::atomic<TThread*> FOutThread{nullptr};
    Byte FThreadBoost = 0;
    std::atomic<bool> FDispActive{false};
    std::atomic<bool> FKillThreads{false};
    std::atomic<bool> FDeferredDone{false};     // DonePort left the release to the dispatch thread
    std::atomic<bool> FDoDonePortPrim{false};   // the dispatch thread ends with the release
    std::atomic<bool> FHandlerRunning{false};   // a trigger handler is being called
    bool FRS485Mode = false;
    Word FBaseAddress = 0;

    // Line, modem and status (state lock).
    Cardinal FInQueue = 0, FOutQueue = 0;
    Cardinal FLastError = 0;
    Cardinal FModemStatus = 0;
    COMSTAT FComStatus;
    DCB FDCB;
    Cardinal FLastBaud = 115200;
    Cardinal FFlagOptions = 0;
    bool FDTRState = false, FDTRAuto = false, FRTSState = false, FRTSAuto = false;
    std::atomic<bool> FRingFlag{false};  // the comm-event thread saw a ring
    std::array<void*, 3> FDataPointers{};
    DWORD FEventWord = 0;  // the comm events of the last wait

    // The output ring: bytes waiting for the output thread (output lock).
    std::unique_ptr<char[]> FOutBuff;
    Cardinal FOutBuffSize = 0, FOutHead = 0, FOutTail = 0;
    bool FOutBuffFull = false;
    std::atomic<bool> FOutSent{false};
    // The input ring (input lock).
    std::unique_ptr<char[]> FInBuff;
    Cardinal FInBuffSize = 0;
    Cardinal FInHead = 0, FInTail = 0;
    bool FInBuffFull = false;
    bool FEventBusy = false;  // a receive notification is being delivered
    Cardinal FGetCount = 0, FMaxGetCount = 0;
    // Readers outside the handlers wait here for a notification to end; the count of
    // ended notifications tells them one has (hold lock).
    std::mutex FHoldLock;
    std::condition_variable FHoldEnded;
    Cardinal FHoldsEnded = 0;
    // A notification is waiting on a window's procedure (on the window's own thread).
    std::atomic<bool> FNotifyingWindow{false};

    // Triggers and handlers (state lock).
    Cardinal FLenTrigger = 0;
    Cardinal FLastTail = 0;    // the next ring position not yet scanned for data triggers
    Cardinal FNotifyTail = 0;  // the position of the last length notification
    std::atomic<bool> FGlobalStatHit{false};
    bool FDeferredRemoval = false;  // handlers deregistered during a notification
    bool FPortHandlerInstalled = false;
    bool FHandlerServiceNeeded = false;

    // Trace and dispatch log (state lock).
    bool FTracing = false;
    std::unique_ptr<char[]> FTrace;  // pairs of kind and byte; none: no trace
    Cardinal FTraceMax = 0, FTraceIndex = 0;
    bool FTraceWrapped = false;
    bool FLogging = false;
    std::unique_ptr<Byte[]> FDLBuffer;  // whole entries, each a record and its data
    Cardinal FDLSize = 0, FDLWrite = 0, FDLRead = 0, FDLFree = 0;
    DWORD FTimeBase = 0;
    String FDeviceName;

    // Worker threads inside their run loops; changed only by interlocked calls.
    volatile LONG FActiveThreads = 0;

private:
    bool FShutDownDone = false;
};

// The lock over the process-wide port list.
void LockPortList();
void UnlockPortList();

// The dispatcher whose device handle is CommHandle and which is of the asked class (or
// derives from it); null when there is none. The last answer is cached.
using TSioDispatcherTest = bool (*)(const TSioBaseDispatcher*);
TSioBaseDispatcher* GetTComRecPtr(HANDLE CommHandle, TSioDispatcherTest IsOfClass);
template <class TDispatcherClass>
TDispatcherClass* GetTComRecPtr(HANDLE CommHandle) {
    return static_cast<TDispatcherClass*>(GetTComRecPtr(CommHandle, [](const TSioBaseDispatcher* D) {
        return dynamic_cast<const TDispatcherClass*>(D) != nullptr;
    }));
}

// A look at the port list: its length and entries (null for a hole).
int PortListCount();
TSioBaseDispatcher* PortListEntry(int Index);
