#pragma once
// The serial port component: the port's settings as properties, opening and closing
// through a dispatcher (SioUser.h), the dispatcher's results turned into errors
// (SioExcept.h), trigger notifications delivered as events on the main thread through a
// hidden window, and the trace and dispatch-log settings.
//
// Creating, loading and destroying a component that is not opened touches no device:
// a port is opened only by setting Open (or by the first use of the dispatcher with
// AutoOpen), never by construction, Loaded or destruction.
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"
#include "serial/SioExcept.h"
#include "serial/SioMisc.h"
#include "serial/SioUser.h"

enum TDeviceLayer : Byte { dlWin32, dlWinsock };
using TDeviceLayers = TSet<TDeviceLayer>;
enum TParity : Byte { pNone, pOdd, pEven, pMark, pSpace };
enum THWFlowOptions : Byte { hwfUseDTR, hwfUseRTS, hwfRequireDSR, hwfRequireCTS };
using THWFlowOptionSet = TSet<THWFlowOptions>;
enum TSWFlowOptions : Byte { swfNone, swfReceive, swfTransmit, swfBoth };
enum TTraceLogState : Byte { tlOff, tlOn, tlDump, tlAppend, tlClear, tlPause };
// Scoped: the platform's transparent-colour mode has a tmAuto of its own.
enum class TTapiMode : Byte { tmNone, tmAuto, tmOn, tmOff };
enum TPortState : Byte { psClosed, psClosing, psOpen };

// Messages the component sends the windows of its users.
enum : UINT { SioPortOpen = 0x7E08, SioPortClose = 0x7E09, SioPortClosing = 0x7E0A };

using TTriggerEvent = std::function<void(TObject* CP, Word Msg, Word TriggerHandle, Word Data)>;
using TTriggerAvailEvent = std::function<void(TObject* CP, Word Count)>;
using TTriggerDataEvent = std::function<void(TObject* CP, Word TriggerHandle)>;
using TTriggerStatusEvent = std::function<void(TObject* CP, Word TriggerHandle)>;
using TTriggerTimerEvent = std::function<void(TObject* CP, Word TriggerHandle)>;
using TTriggerLineErrorEvent = std::function<void(TObject* CP, Word Error, bool LineBreak)>;
using TWaitCharEvent = std::function<void(TObject* CP, char C)>;
// Users told of opening and closing: a plain method with true (opened) or false
// (closed); an extended one with 0 opened, 1 closing, 2 closed.
using TPortCallback = TSioMethod<void(TObject* CP, bool Opening)>;
using TPortCallbackEx = TSioMethod<void(TObject* CP, Word CallbackType)>;
// Makes the dispatcher of a device layer of the program's own.
using TSioDispatcherFactory = std::function<TSioBaseDispatcher*(TObject* Owner)>;

// An event whose assignment its owner hears of (the trigger events: whether any is
// assigned decides whether the dispatcher sends the component its notifications).
template <class F>
class TWatchedEvent {
public:
    explicit TWatchedEvent(std::function<void()> Assigned) : FAssigned(std::move(Assigned)) {}
    TWatchedEvent(const TWatchedEvent&) = delete;
    TWatchedEvent& operator=(F Handler) {
        FHandler = std::move(Handler);
        if (FAssigned) FAssigned();
        return *this;
    }
    TWatchedEvent& operator=(const TWatchedEvent& Other) { return *this = Other.FHandler; }
    explicit operator bool() const { return static_cast<bool>(FHandler); }
    template <class... A>
    void operator()(A&&... Args) const {
        FHandler(std::forward<A>(Args)...);
    }

private:
    F FHandler;
    std::function<void()> FAssigned;
};

class TSioCustomComPort : public TSioBaseComponent {
public:
    explicit TSioCustomComPort(TComponent* AOwner);
    ~TSioCustomComPort() override;

    // Copies another port's settings, users and events (and its triggers when it is
    // open); this port stays closed.
    void Assign(TPersistent* Source) override;
    void Loaded() override;

    // ---- Settings ------------------------------------------------------------------------
    TDeviceLayer DeviceLayer() const { return FDeviceLayer; }
    void SetDeviceLayer(TDeviceLayer Value);
    Word ComNumber() const { return FComNumber; }
    void SetComNumber(Word Value);
    LongInt Baud() const { return FBaud; }
    void SetBaud(LongInt Value);
    bool PromptForPort() const { return FPromptForPort; }
    void SetPromptForPort(bool Value) { FPromptForPort = Value; }
    TParity Parity() const { return FParity; }
    void SetParity(TParity Value);
    Word DataBits() const { return FDataBits; }
    void SetDataBits(Word Value);
    Word StopBits() const { return FStopBits; }
    void SetStopBits(Word Value);
    Word InSize() const { return FInSize; }
    void SetInSize(Word Value);
    Word OutSize() const { return FOutSize; }
    void SetOutSize(Word Value);
    bool AutoOpen() const { return FAutoOpen; }
    void SetAutoOpen(bool Value) { FAutoOpen = Value; }
    bool Open() const { return FOpen; }
    void SetOpen(bool Value);
    bool DTR() const { return FDTR; }
    void SetDTR(bool Value);
    bool RTS() const { return FRTS; }
    void SetRTS(bool Value);
    THWFlowOptionSet HWFlowOptions() const { return FHWFlowOptions; }
    void SetHWFlowOptions(THWFlowOptionSet Value);
    TSWFlowOptions SWFlowOptions() const { return FSWFlowOptions; }
    void SetSWFlowOptions(TSWFlowOptions Value);
    char XOnChar() const { return FXOnChar; }
    void SetXOnChar(char Value);
    char XOffChar() const { return FXOffChar; }
    void SetXOffChar(char Value);
    Word BufferFull() const { return FBufferFull; }
    void SetBufferFull(Word Value);
    Word BufferResume() const { return FBufferResume; }
    void SetBufferResume(Word Value);
    TTraceLogState Tracing() const { return FTracing; }
    void SetTracing(TTraceLogState Value);
    TTraceLogState Logging() const { return FLogging; }
    void SetLogging(TTraceLogState Value);
    Cardinal TraceSize() const { return FTraceSize; }
    void SetTraceSize(Cardinal Value);
    Cardinal LogSize() const { return FLogSize; }
    void SetLogSize(Cardinal Value);
    const String& TraceName() const { return FTraceName; }
    void SetTraceName(const String& Value) { FTraceName = Value; }
    const String& LogName() const { return FLogName; }
    void SetLogName(const String& Value) { FLogName = Value; }
    bool TraceHex() const { return FTraceHex; }
    void SetTraceHex(bool Value) { FTraceHex = Value; }
    bool LogHex() const { return FLogHex; }
    void SetLogHex(bool Value) { FLogHex = Value; }
    bool TraceAllHex() const { return FTraceAllHex; }
    void SetTraceAllHex(bool Value) { FTraceAllHex = Value; }
    bool LogAllHex() const { return FLogAllHex; }
    void SetLogAllHex(bool Value) { FLogAllHex = Value; }
    bool UseMSRShadow() const { return FUseMSRShadow; }
    virtual void SetUseMSRShadow(bool Value);
    bool UseEventWord() const { return FUseEventWord; }
    void SetUseEventWord(bool Value);
    Word CommNotificationLevel() const { return FCommNotificationLevel; }
    void SetCommNotificationLevel(Word Value) { FCommNotificationLevel = Value; }
    TTapiMode TapiMode() const { return FTapiMode; }
    void SetTapiMode(TTapiMode Value) { FTapiMode = Value; }
    bool RS485Mode() const { return FRS485Mode; }
    void SetRS485Mode(bool Value);
    // The length trigger: notify when this many bytes wait (0: never).
    Word TriggerLength() const { return FTriggerLength; }
    void SetTriggerLength(Word Value);
    Byte ThreadBoost() const { return FThreadBoost; }
    void SetThreadBoost(Byte Value);
    void SetBaseAddress(Word Value);
    // The port handle a telephony layer opened (used with TapiMode tmOn).
    HANDLE TapiHandle() const { return FTapiHandle; }
    void SetTapiHandle(HANDLE Value) { FTapiHandle = Value; }
    // A factory of dispatchers for a device layer of the program's own.
    TSioDispatcherFactory CustomDispatcher;

    TPortState PortState() const { return FPortState; }
    // The dispatcher, opening the port first when AutoOpen asks for it; null while none.
    TSioBaseDispatcher* Dispatcher();
    // The dispatcher, or ECommNotOpen when there is none.
    TSioBaseDispatcher& ValidDispatcher();
    // With AutoOpen, the port opens when loading ends.
    void ForcePortOpen();
    // The port's name as the program shows it, such as "COM3".
    static String ComName(Word ComNumber);

    // ---- Port data (nothing while closing; negative results raise) --------------------------
    bool CharReady();
    char PeekChar(Word Index);
    char GetChar();
    Word PeekBlock(void* Block, Word Len);
    Word GetBlock(void* Block, Word Len);
    void PutChar(char C);
    void PutString(const String& S);
    void PutBlock(const void* Block, Word Len);
    void FlushInBuffer();
    void FlushOutBuffer();
    void SendBreak(Word Ticks, bool Yield);
    void SetBreak(bool BreakOn);
    virtual void ProcessCommunications();
    Word AddDataTrigger(const String& Data, bool IgnoreCase);
    Word AddTimerTrigger();
    Word AddStatusTrigger(Word SType);
    void RemoveTrigger(Word Handle);
    void RemoveAllTriggers();
    void SetTimerTrigger(Word Handle, LongInt Ticks, bool Activate);
    void SetStatusTrigger(Word Handle, Word Value, bool Activate);
    void AddStringToLog(const String& S);

    // ---- Line and buffer state (0 unless open) -----------------------------------------------
    Byte ModemStatus();
    bool DSR();
    bool CTS();
    bool RI();
    bool DCD();
    bool DeltaDSR();
    bool DeltaCTS();
    bool DeltaRI();
    bool DeltaDCD();
    Word LineError();
    bool LineBreak();
    Word InBuffUsed();
    Word InBuffFree();
    Word OutBuffUsed();
    Word OutBuffFree();
    Word BaseAddress();
    // 0 off, 1 on, 2 held for DSR, 3 held for CTS, 5 transmit held by XOFF, 6 receive
    // held, 7 both.
    Word FlowState();

    // ---- Trace and log (nothing while closing) ------------------------------------------------
    void InitTracing(Cardinal NumEntries);
    void DumpTrace(const String& FName, bool InHex);
    void AppendTrace(const String& FName, bool InHex);
    void ClearTracing();
    void AbortTracing();
    void StartTracing();
    void StopTracing();
    void AddTraceEntry(char CurEntry, char CurCh);
    void InitLogging(Cardinal Size);
    void DumpLog(const String& FName, bool InHex);
    void AppendLog(const String& FName, bool InHex);
    void ClearLogging();
    void AbortLogging();
    void StartLogging();
    void StopLogging();

    // ---- Waiting for texts --------------------------------------------------------------------
    // Reads until the whole text came (true), Ticks ran out or the application is ending
    // (false); trigger handlers get none of the bytes meanwhile.
    bool WaitForString(const String& S, LongInt Ticks, bool Yield, bool IgnoreCase);
    // The 1-based index of the first of the texts (separated by Separator) that came in
    // full; 0 when none did in time.
    Integer WaitForMultiString(const String& S, LongInt Ticks, bool Yield, bool IgnoreCase, char Separator);
    // One step of matching S: true when C completes it.
    static bool CheckForString(Byte& Index, char C, const String& S, bool IgnoreCase);
    // Keeps bytes that arrive from now on from the trigger handlers, for a wait to come.
    void PrepareWait();

    // ---- Users ----------------------------------------------------------------------------------
    Integer RegisterUser(HWND Window);
    Integer RegisterUserEx(HWND Window);
    Integer RegisterUserCallback(const TPortCallback& Callback);
    Integer RegisterUserCallbackEx(const TPortCallbackEx& Callback);
    void DeregisterUser(HWND Window);
    void DeregisterUserCallback(const TPortCallback& Callback);
    void DeregisterUserCallbackEx(const TPortCallbackEx& Callback);

    // ---- Events -----------------------------------------------------------------------------------
    TNotifyEvent OnPortOpen;
    TNotifyEvent OnPortClose;
    TWatchedEvent<TTriggerEvent> OnTrigger;
    TWatchedEvent<TTriggerAvailEvent> OnTriggerAvail;
    TWatchedEvent<TTriggerDataEvent> OnTriggerData;
    TWatchedEvent<TTriggerStatusEvent> OnTriggerStatus;
    TWatchedEvent<TTriggerTimerEvent> OnTriggerTimer;
    TWatchedEvent<TTriggerLineErrorEvent> OnTriggerLineError;
    TWatchedEvent<TNotifyEvent> OnTriggerModemStatus;
    TWatchedEvent<TNotifyEvent> OnTriggerOutbuffFree;
    TWatchedEvent<TNotifyEvent> OnTriggerOutbuffUsed;
    TWatchedEvent<TNotifyEvent> OnTriggerOutSent;
    // Each byte WaitForString or WaitForMultiString takes.
    TWaitCharEvent OnWaitChar;

    // For the notification window: delivers a notification as the component's events.
    LRESULT HandleNotification(UINT Msg, WPARAM wParam, LPARAM lParam);

protected:
    virtual TSioBaseDispatcher* ActivateDeviceLayer();
    virtual void DeviceLayerChanged() {}
    virtual void InitializePort();
    virtual void RegisterComPort(bool Enabling);
    virtual void ValidateComport();
    virtual void Trigger(Word Msg, Word TriggerHandle, Word Data);
    virtual void TriggerAvail(Word Count);
    virtual void TriggerData(Word TriggerHandle);
    virtual void TriggerStatus(Word TriggerHandle);
    virtual void TriggerTimer(Word TriggerHandle);
    virtual void UpdateHandlerFlag();
    virtual void TriggerLineError(Word Error, bool LineBreak);
    virtual void TriggerModemStatus();
    virtual void TriggerOutbuffFree();
    virtual void TriggerOutbuffUsed();
    virtual void TriggerOutSent();
    virtual void WaitChar(char C);
    virtual void DonePort();
    virtual void PortOpen();
    virtual void PortClose();
    virtual void PortClosing();
    virtual void InitPort();

    // Whether the port is being opened or used at all: not while the component is
    // designed or loaded.
    bool Streaming() const;
    // The result of a dispatcher operation: raised when negative.
    LongInt Check(LongInt Result) { return CheckException(this, Result); }
    // Frees the dispatcher and the notification window, and leaves the port closed.
    void ReleasePort();
    void ApplyAllSettings();

private:
    struct TUser {
        HWND Window = nullptr;
        TPortCallback Callback;
        TPortCallbackEx CallbackEx;
        bool Extended = false;
    };
    static Cardinal HWFlowBits(THWFlowOptionSet Options);
    void ApplyLine();
    void ApplyTracing(bool Trace, TTraceLogState Value);
    // Reads until one of the texts came in full (its 1-based index), the time ran out,
    // the port closed or the application is ending (0).
    Integer WaitForAny(const std::vector<String>& Texts, LongInt Ticks, bool Yield, bool IgnoreCase);

    TDeviceLayer FDeviceLayer = dlWin32;
    Word FComNumber = 0;
    LongInt FBaud = 19200;
    bool FPromptForPort = true;
    TParity FParity = pNone;
    Word FDataBits = 8;
    Word FStopBits = 1;
    Word FInSize = 4096;
    Word FOutSize = 4096;
    bool FAutoOpen = true;
    bool FOpen = false;
    bool FDTR = true;
    bool FRTS = true;
    THWFlowOptionSet FHWFlowOptions;
    TSWFlowOptions FSWFlowOptions = swfNone;
    char FXOnChar = 17;
    char FXOffChar = 19;
    Word FBufferFull = 0;
    Word FBufferResume = 0;
    TTraceLogState FTracing = tlOff;
    TTraceLogState FLogging = tlOff;
    Cardinal FTraceSize = 10000;
    Cardinal FLogSize = 10000;
    String FTraceName = "SIO.TRC";
    String FLogName = "SIO.LOG";
    bool FTraceHex = true, FLogHex = true;
    bool FTraceAllHex = false, FLogAllHex = false;
    bool FUseMSRShadow = true;
    bool FUseEventWord = true;
    Word FCommNotificationLevel = 10;
    TTapiMode FTapiMode = TTapiMode::tmAuto;
    bool FRS485Mode = false;
    Word FTriggerLength = 1;
    Byte FThreadBoost = 0;
    HANDLE FTapiHandle = 0;
    TDeviceLayers FSupportedLayers{dlWin32};

    TPortState FPortState = psClosed;
    std::unique_ptr<TSioBaseDispatcher> FDispatcher;
    HWND FNotifyWindow = nullptr;
    bool FOpenOnLoad = false;
    bool FReopenRequested = false;
    // Every setting is applied to the dispatcher of the next opening.
    bool FForceApply = true;
    bool FPreparedWait = false;
    bool FPreparedWasBusy = false;
    TTriggerSave FSavedTriggers;
    bool FTriggersSaved = false;
    std::vector<TUser> FUsers;
};

// The component a form places: TSioCustomComPort with its settings published.
class TSioComPort : public TSioCustomComPort {
public:
    using TSioCustomComPort::TSioCustomComPort;
    const TPropList& PublishedProperties() const override;
};

// The first port component among the components Owner owns, looking inside each of them
// before the next (a port on a frame the form owns is found); null when there is none.
TSioCustomComPort* SearchComPort(TComponent* Owner);
inline String ComName(Word ComNumber) { return TSioCustomComPort::ComName(ComNumber); }
