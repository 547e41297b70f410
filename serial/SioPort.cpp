// The serial port component: its settings, opening and closing, and the port's data.
#include "serial/SioPort.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "serial/SioExcept.h"
#include "serial/SioSelComForm.h"
#include "serial/SioWin32.h"

namespace {
// Upper limits for the sizes: the size properties and the Init methods cut larger requests to
// these values instead of refusing them.
constexpr Cardinal kMaxTraceSize = 4000000;
constexpr Cardinal kMaxLogSize = 16000000;
// Dispatcher option bit that UseEventWord switches.
constexpr Cardinal kEventWordOption = 4;

// Raises the error of a result code, whatever state the component is in.
[[noreturn]] void RaiseCode(LongInt Code) {
    // CheckException gets no component here. The throw after it keeps the [[noreturn]] promise
    // should that call come back, so callers such as ValidDispatcher may rely on never continuing.
    CheckException(nullptr, Code);
    throw ESIOException("Sio exception", false);
}
}  // namespace

// Each of these event members is built with a callback that runs UpdateHandlerFlag on this object.
// The callbacks hold the this pointer, so they are valid only as long as the component stays where
// it is.
TSioCustomComPort::TSioCustomComPort(TComponent* AOwner)
    : TSioBaseComponent(AOwner),
      OnTrigger([this] { UpdateHandlerFlag(); }),
      OnTriggerAvail([this] { UpdateHandlerFlag(); }),
      OnTriggerData([this] { UpdateHandlerFlag(); }),
      OnTriggerStatus([this] { UpdateHandlerFlag(); }),
      OnTriggerTimer([this] { UpdateHandlerFlag(); }),
      OnTriggerLineError([this] { UpdateHandlerFlag(); }),
      OnTriggerModemStatus([this] { UpdateHandlerFlag(); }),
      OnTriggerOutbuffFree([this] { UpdateHandlerFlag(); }),
      OnTriggerOutbuffUsed([this] { UpdateHandlerFlag(); }),
      OnTriggerOutSent([this] { UpdateHandlerFlag(); }) {}

// DonePort may leave the state at psClosing with the dispatcher still alive, so the second test
// looks at FDispatcher and not at the state. The saved triggers are released last, because
// DonePort fills that buffer again on the way.
TSioCustomComPort::~TSioCustomComPort() {
    try {
        if (FPortState == psOpen) DonePort();
        // A close left to the dispatch thread ends here: the dispatcher waits for it.
        if (FDispatcher != nullptr) ReleasePort();
    } catch (...) {
        // A destructor raises nothing; the port is closed either way.
    }
    TSioBaseDispatcher::ClearSaveBuffers(FSavedTriggers);
}

// The short name, such as "COM3", handed to the dispatcher as its device name. The path that is
// really opened is built in InitializePort.
String TSioCustomComPort::ComName(Word ComNumber) { return Format("COM%d", ComNumber); }

// True while the component is being loaded or designed. No port may be opened then, so SetOpen
// only records the wish and Dispatcher does not open by itself.
bool TSioCustomComPort::Streaming() const {
    const TComponentState state = ComponentState();
    return state.contains(csLoading) || state.contains(csDesigning);
}

// ---- Opening and closing ------------------------------------------------------------------

void TSioCustomComPort::SetOpen(bool Value) {
    // While streaming, the other properties may not have been read yet. The request is kept in
    // FOpen and FOpenOnLoad, and Loaded acts on it once everything is in place.
    if (Streaming()) {
        FOpen = Value;
        if (Value) FOpenOnLoad = true;
        return;
    }
    // A close is still under way on the dispatch thread. Opening now would replace a dispatcher
    // that is in use, so the wish is only noted; a second close has nothing to add.
    if (FPortState == psClosing) {
        if (Value) FReopenRequested = true;
        return;
    }
    if (Value == FOpen) return;
    if (!Value) DonePort();
    else InitPort();
}

// Gives the dispatcher and opens the port on first use when FAutoOpen is set. It can return null:
// while streaming, or with automatic opening off. During a close the old dispatcher still exists
// and is returned, which is why the data methods test for psClosing before they come here.
TSioBaseDispatcher* TSioCustomComPort::Dispatcher() {
    if (FDispatcher == nullptr && !Streaming() && FPortState != psOpen && FAutoOpen) SetOpen(true);
    return FDispatcher.get();
}

// The way in for methods that cannot work without a dispatcher: it opens the port if that is
// allowed and raises -2007 when there is still none, so the reference it returns is valid.
TSioBaseDispatcher& TSioCustomComPort::ValidDispatcher() {
    TSioBaseDispatcher* d = Dispatcher();
    if (d == nullptr) RaiseCode(-2007);
    return *d;
}

// Makes Loaded open the port even if Open itself was not set; without FAutoOpen it changes
// nothing.
void TSioCustomComPort::ForcePortOpen() {
    if (FAutoOpen) FOpenOnLoad = true;
}

void TSioCustomComPort::Loaded() {
    TSioBaseComponent::Loaded();
    if (ComponentState().contains(csDesigning)) return;
    // FOpen is set here before the port is open, so InitPort has to be called directly:
    // SetOpen(true) would find the value unchanged and return.
    if (FOpenOnLoad) FOpen = true;
    if (!FOpen) return;
    FOpenOnLoad = false;
    try {
        InitPort();
    } catch (...) {
        // A failed opening is reported through the application and does not leave Loaded, so the
        // loading of the owner can go on with this port closed.
        FOpen = false;
        Application->HandleException(this);
    }
}

// Number 0 means that no port has been chosen. The user is asked if FPromptForPort allows it, and
// a dialog closed in any way but OK counts as no port (-2011). The choice stays in FComNumber, so
// later openings do not ask again.
void TSioCustomComPort::ValidateComport() {
    if (FComNumber != 0) return;
    if (!FPromptForPort) RaiseCode(-2011);
    TApplication* app = Application;
    std::unique_ptr<TComSelectForm> form(new TComSelectForm(app));
    if (form->ShowModal() != mrOk) RaiseCode(-2011);
    FComNumber = static_cast<Word>(form->SelectedComNum());
}

// Creates the dispatcher that InitPort then hands to FDispatcher, which owns it. A
// CustomDispatcher hook comes first and bypasses the check of the device layer; without one, any
// layer but dlWin32 raises -3001.
TSioBaseDispatcher* TSioCustomComPort::ActivateDeviceLayer() {
    if (CustomDispatcher) return CustomDispatcher(this);
    if (FDeviceLayer != dlWin32) RaiseCode(-3001);
    if (FTapiMode == TTapiMode::tmOn) return new TSioTAPI32Dispatcher(this, FTapiHandle);
    return new TSioWin32Dispatcher(this);
}

// Packs the option set into the dispatcher's bits: hwfUseRTS with hwfRequireCTS gives 2 | 8 = 10.
// InitPort unpacks the same four bits from a telephony line, so both places must change together.
Cardinal TSioCustomComPort::HWFlowBits(THWFlowOptionSet Options) {
    Cardinal bits = 0;
    if (Options.contains(hwfUseDTR)) bits |= 1;
    if (Options.contains(hwfUseRTS)) bits |= 2;
    if (Options.contains(hwfRequireDSR)) bits |= 4;
    if (Options.contains(hwfRequireCTS)) bits |= 8;
    return bits;
}

void TSioCustomComPort::InitializePort() {
    Cardinal options = 0;
    if (FDTR) options |= ipDTROn;
    if (FRTS) options |= ipRTSOn;
    if (FHWFlowOptions.contains(hwfUseDTR)) options |= ipDTRFlow;
    if (FHWFlowOptions.contains(hwfUseRTS)) options |= ipRTSFlow;
    // The "\\.\" prefix names the device directly; Windows needs it for port numbers above 9.
    // Number 12 gives "\\.\COM12". In telephony mode null is passed instead of the name, as the
    // line is already open.
    const String name = Format("\\\\.\\COM%d", FComNumber);
    LongInt result = FDispatcher->InitPort(FTapiMode == TTapiMode::tmOn ? nullptr : name.c_str(), FBaud, FParity,
                                           static_cast<ShortInt>(FDataBits), static_cast<ShortInt>(FStopBits),
                                           FInSize, FOutSize, options);
    // The system's reasons as the library names them: held elsewhere, or not there.
    if (result == -5) result = -2008;
    else if (result == -2 || result == -3) result = -2001;
    if (result != 0) RaiseCode(result);
}

// Opens in a fixed order: choose the number, create the dispatcher, take over or set the line,
// apply the remaining settings, register, restore triggers and at last call PortOpen. An exception
// at any step, PortOpen included, undoes the whole opening through ReleasePort and goes on to the
// caller.
void TSioCustomComPort::InitPort() {
    try {
        if (FTapiMode != TTapiMode::tmOn) ValidateComport();
        FDispatcher.reset(ActivateDeviceLayer());
        FDispatcher->SetDeviceName(ComName(FComNumber));
        if (FTapiMode == TTapiMode::tmOn) {
            // The telephony dispatcher was built on an existing handle; without a usable one there
            // is no line whose settings could be read below.
            if (FDispatcher->ComHandle() <= 0) RaiseCode(-2012);
            // The telephony layer set the line: the properties take its settings.
            LongInt baud = 0;
            Cardinal parity = 0;
            ShortInt bits = 0, stop = 0;
            FDispatcher->GetLine(baud, parity, bits, stop);
            FBaud = baud;
            // A parity beyond pSpace is cut to pSpace before the cast, so the property never holds
            // a value past that one.
            FParity = static_cast<TParity>(std::min<Cardinal>(parity, pSpace));
            FDataBits = static_cast<Word>(bits);
            FStopBits = static_cast<Word>(stop);
            Cardinal hw = 0, sw = 0, full = 0, resume = 0;
            FDispatcher->GetFlowOptions(hw, sw, full, resume, FXOnChar, FXOffChar);
            FHWFlowOptions = THWFlowOptionSet();
            if (hw & 1) FHWFlowOptions.include(hwfUseDTR);
            if (hw & 2) FHWFlowOptions.include(hwfUseRTS);
            if (hw & 4) FHWFlowOptions.include(hwfRequireDSR);
            if (hw & 8) FHWFlowOptions.include(hwfRequireCTS);
            // Bit 2 stands for receive and bit 1 for transmit, so 3 is both. The fields are
            // written directly here, since the setters would send the settings back to the line
            // they came from.
            FSWFlowOptions = sw == 3 ? swfBoth : sw == 2 ? swfReceive : sw == 1 ? swfTransmit : swfNone;
        }
        InitializePort();
        // The state has to be psOpen before ApplyAllSettings runs: in any other state the setters
        // only store their values and nothing would reach the new dispatcher.
        FPortState = psOpen;
        UpdateHandlerFlag();
        if (FForceApply) {
            ApplyAllSettings();
            // Cleared only after all settings went through. If one of them raises, the flag stays
            // set and the next opening applies them again.
            FForceApply = false;
        }
        FOpen = true;
        RegisterComPort(true);
        // Triggers saved by DonePort, or copied by Assign from an open port, move into the new
        // dispatcher. The buffer is emptied afterwards so that they are restored only once.
        if (FTriggersSaved) {
            FDispatcher->RestoreTriggers(FSavedTriggers);
            TSioBaseDispatcher::ClearSaveBuffers(FSavedTriggers);
            FTriggersSaved = false;
        }
        PortOpen();
    } catch (...) {
        ReleasePort();
        throw;
    }
}

// Sends the stored settings to a fresh dispatcher. It relies on FForceApply, as each setter gets
// the value it already holds and would otherwise return at once. Line format and queue sizes are
// absent because InitializePort has passed them. RS-485 mode comes after flow control and RTS,
// since switching it on removes RTS/CTS flow control and drops RTS; flow control that uses RTS or
// CTS has by then already switched the mode off.
void TSioCustomComPort::ApplyAllSettings() {
    ApplyTracing(true, FTracing);
    ApplyTracing(false, FLogging);
    SetHWFlowOptions(FHWFlowOptions);
    SetSWFlowOptions(FSWFlowOptions);
    SetXOnChar(FXOnChar);
    SetXOffChar(FXOffChar);
    SetTriggerLength(FTriggerLength);
    SetDTR(FDTR);
    SetRTS(FRTS);
    SetUseEventWord(FUseEventWord);
    SetRS485Mode(FRS485Mode);
    SetThreadBoost(FThreadBoost);
}

void TSioCustomComPort::DonePort() {
    if (FPortState != psOpen) return;
    // An active trace or log goes to its file.
    ApplyTracing(true, tlDump);
    ApplyTracing(false, tlDump);
    // Set only after the dumps, because ApplyTracing reaches the dispatcher only in psOpen. From
    // here on the data methods return early, so a handler run by PortClosing cannot send or read
    // on a port that is going down.
    FPortState = psClosing;
    PortClosing();
    // The triggers live in the dispatcher, so they are saved before it closes and while it still
    // exists; the next InitPort puts them back.
    FDispatcher->SaveTriggers(FSavedTriggers);
    FTriggersSaved = true;
    FDispatcher->DonePort();
    if (FDispatcher->HandlerRunning()) {
        // The dispatch thread finishes the close; the window frees the dispatcher then.
        const Word index = static_cast<Word>(FDispatcher->PortListIndex());
        PostMessage(FNotifyWindow, SioPortClosing, 0, MAKELPARAM(0, index));
        // Gives the window a chance to handle the message at once, but one call dispatches just
        // one message, which may be another. Callers must expect psClosing after DonePort, as
        // SetComNumber does.
        SafeYield();
    } else {
        ReleasePort();
    }
    PortClose();
    // The next opening gets a new dispatcher that knows none of the settings, so every setter must
    // run there even though its value has not changed.
    FForceApply = true;
}

// The common end of a normal close, a failed opening and the destructor. It has to cope with a
// half-opened port, hence the test of FNotifyWindow. The registration ends while the dispatcher
// still exists; after that the state and FOpen agree on closed.
void TSioCustomComPort::ReleasePort() {
    if (FNotifyWindow != nullptr) RegisterComPort(false);
    FDispatcher.reset();
    FPortState = psClosed;
    FOpen = false;
}

// ---- Settings -----------------------------------------------------------------------------

void TSioCustomComPort::SetDeviceLayer(TDeviceLayer Value) {
    // A change is dropped without an error unless the port is fully closed (psClosing is not
    // enough) and the layer is among FSupportedLayers.
    if (Value == FDeviceLayer || FPortState != psClosed || !FSupportedLayers.contains(Value)) return;
    FDeviceLayer = Value;
    DeviceLayerChanged();
}

void TSioCustomComPort::SetComNumber(Word Value) {
    if (Value == FComNumber) return;
    if (FPortState != psOpen || Streaming()) {
        FComNumber = Value;
        return;
    }
    // Closed and opened again on the new port, with its triggers, trace and log.
    const TTraceLogState trace = FTracing, log = FLogging;
    // DonePort dumps trace and log and leaves both states at tlOff, which is why they were copied
    // first. Once written back, a tlOn state is started afresh by ApplyAllSettings, because
    // DonePort has also set FForceApply.
    DonePort();
    FComNumber = Value;
    FTracing = trace;
    FLogging = log;
    // If the dispatch thread still has to finish the close, opening now would replace the
    // dispatcher it uses. The request waits, with the new number already stored.
    if (FPortState == psClosing) FReopenRequested = true;
    else InitPort();
}

void TSioCustomComPort::ApplyLine() {
    // On a port that is not open the new values just stay in the fields, and InitializePort passes
    // them on. On an open one the four line settings always travel together, even if only one
    // changed.
    if (FPortState == psOpen)
        Check(FDispatcher->SetLine(FBaud, FParity, static_cast<ShortInt>(FDataBits), static_cast<ShortInt>(FStopBits)));
}

void TSioCustomComPort::SetBaud(LongInt Value) {
    if (Value == FBaud) return;
    FBaud = Value;
    ApplyLine();
}

void TSioCustomComPort::SetParity(TParity Value) {
    if (Value == FParity) return;
    FParity = Value;
    ApplyLine();
}

void TSioCustomComPort::SetDataBits(Word Value) {
    if (Value == FDataBits) return;
    FDataBits = Value;
    ApplyLine();
}

void TSioCustomComPort::SetStopBits(Word Value) {
    if (Value == FStopBits) return;
    FStopBits = Value;
    ApplyLine();
}

void TSioCustomComPort::SetInSize(Word Value) {
    if (Value == FInSize) return;
    FInSize = Value;
    // Both sizes are sent each time, because the dispatcher takes the two queues in one call.
    if (FPortState == psOpen) Check(FDispatcher->SetCommBuffers(FInSize, FOutSize));
}

void TSioCustomComPort::SetOutSize(Word Value) {
    if (Value == FOutSize) return;
    FOutSize = Value;
    if (FPortState == psOpen) Check(FDispatcher->SetCommBuffers(FInSize, FOutSize));
}

void TSioCustomComPort::SetDTR(bool Value) {
    if (Value == FDTR && !FForceApply) return;
    // A line that flow control owns keeps its old state.
    if (FPortState != psOpen || FDispatcher->SetDtr(Value) == 0) FDTR = Value;
}

void TSioCustomComPort::SetRTS(bool Value) {
    if (Value == FRTS && !FForceApply) return;
    // As with DTR, the field follows only if the dispatcher returns 0, so FRTS keeps showing the
    // last state that was accepted.
    if (FPortState != psOpen || FDispatcher->SetRts(Value) == 0) FRTS = Value;
}

void TSioCustomComPort::SetHWFlowOptions(THWFlowOptionSet Value) {
    if (Value == FHWFlowOptions && !FForceApply) return;
    if (!Value.empty()) {
        // Levels that are unset or out of range get defaults. With FInSize 4096 the input is held
        // at 4096 * 9 / 10 = 3686 and released at 409. The two fields are shared with software
        // flow control, whose own defaults would be 3072 and 1024; levels already valid are kept,
        // so whichever kind is switched on first decides them.
        if (FBufferFull == 0 || FBufferFull > FInSize) FBufferFull = static_cast<Word>(FInSize * 9 / 10);
        if (FBufferResume == 0 || FBufferResume > FBufferFull) FBufferResume = static_cast<Word>(FInSize / 10);
    }
    if (FPortState == psOpen) Check(FDispatcher->HWFlowOptions(FBufferFull, FBufferResume, HWFlowBits(Value)));
    FHWFlowOptions = Value;
    // RTS cannot serve both flow control and the RS-485 direction, so the later choice wins. The
    // two setters do not chase each other: SetRS485Mode(false) returns before it touches flow
    // control, and SetRS485Mode(true) calls this method without these two options.
    if (Value.contains(hwfUseRTS) || Value.contains(hwfRequireCTS)) SetRS485Mode(false);
}

void TSioCustomComPort::SetSWFlowOptions(TSWFlowOptions Value) {
    if (Value == FSWFlowOptions && !FForceApply) return;
    if (Value != swfNone) {
        if (FBufferFull == 0 || FBufferFull > FInSize) FBufferFull = static_cast<Word>(FInSize * 3 / 4);
        if (FBufferResume == 0 || FBufferResume > FBufferFull) FBufferResume = static_cast<Word>(FInSize / 4);
    }
    if (FPortState == psOpen) {
        // The enum value is only an index into this table; the dispatcher gets bits, which
        // InitPort reads back as 1 for transmit, 2 for receive and 3 for both.
        static const Cardinal kBits[] = {0, 2, 1, 3};
        if (Value == swfNone) Check(FDispatcher->SWFlowDisable());
        else Check(FDispatcher->SWFlowEnable(FBufferFull, FBufferResume, kBits[Value]));
    }
    FSWFlowOptions = Value;
}

void TSioCustomComPort::SetXOnChar(char Value) {
    if (Value == FXOnChar && !FForceApply) return;
    FXOnChar = Value;
    // The dispatcher takes the two characters as a pair, so the unchanged one is sent along.
    if (FPortState == psOpen) Check(FDispatcher->SWFlowChars(FXOnChar, FXOffChar));
}

void TSioCustomComPort::SetXOffChar(char Value) {
    if (Value == FXOffChar && !FForceApply) return;
    FXOffChar = Value;
    if (FPortState == psOpen) Check(FDispatcher->SWFlowChars(FXOnChar, FXOffChar));
}

void TSioCustomComPort::SetBufferFull(Word Value) {
    // A level above the input queue could never be reached: 90 % of the queue instead.
    FBufferFull = Value > FInSize ? static_cast<Word>(FInSize * 9 / 10) : Value;
    // The flow options themselves do not change, so their setters would return early and the new
    // level would not reach the dispatcher; forcing makes them send it. The old flag is put back
    // so that a full apply still due at the next opening is not lost.
    const bool forced = FForceApply;
    FForceApply = true;
    SetHWFlowOptions(FHWFlowOptions);
    SetSWFlowOptions(FSWFlowOptions);
    FForceApply = forced;
}

void TSioCustomComPort::SetBufferResume(Word Value) {
    // The limit is FBufferFull, not the queue size: with 3000 there, a request for 3500 becomes
    // 300. While FBufferFull is still 0, any level becomes 0, so the full level has to be set
    // first.
    FBufferResume = Value > FBufferFull ? static_cast<Word>(FBufferFull / 10) : Value;
    const bool forced = FForceApply;
    FForceApply = true;
    SetHWFlowOptions(FHWFlowOptions);
    SetSWFlowOptions(FSWFlowOptions);
    FForceApply = forced;
}

// Switching the mode on takes RTS and CTS away from flow control and then drops RTS. Switching it
// off only informs the dispatcher; flow control options removed earlier do not come back.
void TSioCustomComPort::SetRS485Mode(bool Value) {
    if (Value == FRS485Mode && !FForceApply) return;
    FRS485Mode = Value;
    if (FPortState == psOpen) FDispatcher->SetRS485Mode(Value);
    if (!Value) return;
    // RTS belongs to the direction of the line now.
    THWFlowOptionSet options = FHWFlowOptions;
    options.exclude(hwfUseRTS);
    options.exclude(hwfRequireCTS);
    SetHWFlowOptions(options);
    SetRTS(false);
}

void TSioCustomComPort::SetUseMSRShadow(bool Value) { FUseMSRShadow = Value; }

void TSioCustomComPort::SetUseEventWord(bool Value) {
    if (Value == FUseEventWord && !FForceApply) return;
    FUseEventWord = Value;
    if (FPortState != psOpen) return;
    if (Value) FDispatcher->OptionsOn(kEventWordOption);
    else FDispatcher->OptionsOff(kEventWordOption);
}

void TSioCustomComPort::SetTriggerLength(Word Value) {
    if (Value == FTriggerLength && !FForceApply) return;
    FTriggerLength = Value;
    if (FPortState == psOpen) FDispatcher->ChangeLengthTrigger(Value);
}

void TSioCustomComPort::SetThreadBoost(Byte Value) {
    if (Value == FThreadBoost && !FForceApply) return;
    FThreadBoost = Value;
    if (FPortState == psOpen) FDispatcher->SetThreadBoost(Value);
}

void TSioCustomComPort::SetBaseAddress(Word Value) {
    // The address is not stored in the component, so a call has an effect only while the port is
    // open.
    if (FPortState == psOpen) FDispatcher->SetBaseAddress(Value);
}

// ---- Tracing and logging ------------------------------------------------------------------

void TSioCustomComPort::SetTracing(TTraceLogState Value) { ApplyTracing(true, Value); }

void TSioCustomComPort::SetLogging(TTraceLogState Value) { ApplyTracing(false, Value); }

// One state machine for trace and log: the reference picks the field, and the dispatcher calls
// come in matching pairs. The dispatcher is used only in psOpen. Before that the state is just a
// wish, where tlOn means "start when opened" and every other value becomes tlOff.
void TSioCustomComPort::ApplyTracing(bool Trace, TTraceLogState Value) {
    TTraceLogState& state = Trace ? FTracing : FLogging;
    if (Value == state && !FForceApply) return;
    if (FPortState != psOpen) {
        state = Value == tlOn ? tlOn : tlOff;
        return;
    }
    TSioBaseDispatcher& d = *FDispatcher;
    const bool active = state == tlOn || state == tlPause;
    switch (Value) {
    case tlOff:
        // Turning off discards what was collected; only tlDump and tlAppend write it to the file
        // before they end in tlOff.
        if (active) Trace ? d.AbortTracing() : d.AbortDispatchLogging();
        state = tlOff;
        break;
    case tlOn:
        // Coming from tlPause, the existing trace or log is started again. From any other state a
        // new one is set up with the configured size, also when a forced call finds tlOn stored
        // before the opening.
        if (state == tlPause) Trace ? d.StartTracing() : d.StartDispatchLogging();
        else if (Trace) d.InitTracing(FTraceSize);
        else d.InitDispatchLogging(FLogSize);
        state = tlOn;
        break;
    case tlDump:
    case tlAppend:
        if (active) {
            if (Trace) d.DumpTracePrim(FTraceName, Value == tlAppend, FTraceHex, FTraceAllHex);
            else d.DumpDispatchLogPrim(FLogName, Value == tlAppend, FLogHex, FLogAllHex);
        }
        state = tlOff;
        break;
    case tlClear:
        // Clearing is an action and not a state: a running trace goes on running and a paused one
        // stays paused.
        if (active) Trace ? d.ClearTracing() : d.ClearDispatchLogging();
        break;
    case tlPause:
        if (state == tlOn) {
            Trace ? d.StopTracing() : d.StopDispatchLogging();
            state = tlPause;
        }
        break;
    }
}

void TSioCustomComPort::SetTraceSize(Cardinal Value) {
    Value = std::min(Value, kMaxTraceSize);
    if (Value == FTraceSize) return;
    FTraceSize = Value;
    if (FPortState != psOpen) return;
    // A running trace is aborted and set up again with the new size, so its entries are lost. A
    // paused one is aborted and goes to tlOff, since restarting it would resume recording unasked.
    // In tlOff the size just waits for the next start.
    if (FTracing == tlOn) {
        FDispatcher->AbortTracing();
        FDispatcher->InitTracing(FTraceSize);
    } else if (FTracing == tlPause) {
        FDispatcher->AbortTracing();
        FTracing = tlOff;
    }
}

void TSioCustomComPort::SetLogSize(Cardinal Value) {
    Value = std::min(Value, kMaxLogSize);
    if (Value == FLogSize) return;
    FLogSize = Value;
    if (FPortState != psOpen) return;
    if (FLogging == tlOn) {
        FDispatcher->AbortDispatchLogging();
        FDispatcher->InitDispatchLogging(FLogSize);
    } else if (FLogging == tlPause) {
        FDispatcher->AbortDispatchLogging();
        FLogging = tlOff;
    }
}

void TSioCustomComPort::InitTracing(Cardinal NumEntries) {
    if (FPortState == psClosing) return;
    // 0 means "keep the size from the property"; 5000000 would be cut to 4000000. Unlike the
    // Tracing property, this call opens a closed port through ValidDispatcher when FAutoOpen
    // allows it.
    if (NumEntries != 0) FTraceSize = std::min(NumEntries, kMaxTraceSize);
    Check(ValidDispatcher().InitTracing(FTraceSize));
    FTracing = tlOn;
}

void TSioCustomComPort::DumpTrace(const String& FName, bool InHex) {
    if (FPortState == psClosing) return;
    // Set before ValidDispatcher is called: if that call opens the port, ApplyAllSettings finds
    // tlOff and starts no new trace. FName and InHex replace the properties for this call, while
    // FTraceAllHex still applies.
    FTracing = tlOff;
    Check(ValidDispatcher().DumpTrace(FName, InHex, FTraceAllHex));
}

void TSioCustomComPort::AppendTrace(const String& FName, bool InHex) {
    if (FPortState == psClosing) return;
    FTracing = tlOff;
    Check(ValidDispatcher().AppendTrace(FName, InHex, FTraceAllHex));
}

void TSioCustomComPort::ClearTracing() {
    if (FPortState != psClosing) ValidDispatcher().ClearTracing();
}

void TSioCustomComPort::AbortTracing() {
    if (FPortState == psClosing) return;
    ValidDispatcher().AbortTracing();
    FTracing = tlOff;
}

void TSioCustomComPort::StartTracing() {
    if (FPortState == psClosing) return;
    ValidDispatcher().StartTracing();
    FTracing = tlOn;
}

void TSioCustomComPort::StopTracing() {
    if (FPortState == psClosing) return;
    ValidDispatcher().StopTracing();
    // The state is tlPause and not tlOff, so setting Tracing to tlOn later continues this trace
    // instead of setting up a new one.
    FTracing = tlPause;
}

void TSioCustomComPort::AddTraceEntry(char CurEntry, char CurCh) {
    if (FPortState != psClosing) ValidDispatcher().AddTraceEntry(CurEntry, CurCh);
}

void TSioCustomComPort::InitLogging(Cardinal Size) {
    if (FPortState == psClosing) return;
    // As in InitTracing, 0 keeps the present size, here under the log's own limit.
    if (Size != 0) FLogSize = std::min(Size, kMaxLogSize);
    ValidDispatcher().InitDispatchLogging(FLogSize);
    FLogging = tlOn;
}

void TSioCustomComPort::DumpLog(const String& FName, bool InHex) {
    if (FPortState == psClosing) return;
    // The state goes to tlOff first for the same reason as in DumpTrace: an opening caused by the
    // next line must not start a log.
    FLogging = tlOff;
    Check(ValidDispatcher().DumpDispatchLog(FName, InHex, FLogAllHex));
}

void TSioCustomComPort::AppendLog(const String& FName, bool InHex) {
    if (FPortState == psClosing) return;
    FLogging = tlOff;
    Check(ValidDispatcher().AppendDispatchLog(FName, InHex, FLogAllHex));
}

void TSioCustomComPort::ClearLogging() {
    if (FPortState != psClosing) ValidDispatcher().ClearDispatchLogging();
}

void TSioCustomComPort::AbortLogging() {
    if (FPortState == psClosing) return;
    ValidDispatcher().AbortDispatchLogging();
    FLogging = tlOff;
}

void TSioCustomComPort::StartLogging() {
    if (FPortState == psClosing) return;
    ValidDispatcher().StartDispatchLogging();
    FLogging = tlOn;
}

void TSioCustomComPort::StopLogging() {
    if (FPortState == psClosing) return;
    ValidDispatcher().StopDispatchLogging();
    FLogging = tlPause;
}

void TSioCustomComPort::AddStringToLog(const String& S) {
    if (FPortState != psClosing) ValidDispatcher().AddStringToLog(S);
}

// ---- Port data ----------------------------------------------------------------------------

bool TSioCustomComPort::CharReady() { return FPortState != psClosing && ValidDispatcher().CharReady(); }

// Looks at a character without taking it from the queue. The result 0 stands for a closing port
// and for an error, but it can also be a received zero byte, so with binary data CharReady should
// be asked first.
char TSioCustomComPort::PeekChar(Word Index) {
    if (FPortState == psClosing) return 0;
    char c = 0;
    if (const LongInt result = ValidDispatcher().PeekChar(c, Index); result != 0) {
        Check(result);
        return 0;
    }
    return c;
}

char TSioCustomComPort::GetChar() {
    if (FPortState == psClosing) return 0;
    char c = 0;
    if (const LongInt result = ValidDispatcher().GetChar(c); result != 0) {
        Check(result);
        return 0;
    }
    return c;
}

// Block must have room for Len bytes. The returned count is the dispatcher's result after Check,
// cut to a Word; a closing port gives 0 and leaves Block untouched.
Word TSioCustomComPort::PeekBlock(void* Block, Word Len) {
    if (FPortState == psClosing) return 0;
    return static_cast<Word>(Check(ValidDispatcher().PeekBlock(static_cast<char*>(Block), Len)));
}

Word TSioCustomComPort::GetBlock(void* Block, Word Len) {
    if (FPortState == psClosing) return 0;
    return static_cast<Word>(Check(ValidDispatcher().GetBlock(static_cast<char*>(Block), Len)));
}

void TSioCustomComPort::PutChar(char C) {
    if (FPortState != psClosing) Check(ValidDispatcher().PutChar(C));
}

void TSioCustomComPort::PutString(const String& S) {
    if (FPortState != psClosing) Check(ValidDispatcher().PutString(S));
}

void TSioCustomComPort::PutBlock(const void* Block, Word Len) {
    if (FPortState != psClosing) Check(ValidDispatcher().PutBlock(Block, Len));
}

void TSioCustomComPort::FlushInBuffer() {
    if (FPortState != psClosing) Check(ValidDispatcher().FlushInBuffer());
}

void TSioCustomComPort::FlushOutBuffer() {
    if (FPortState != psClosing) Check(ValidDispatcher().FlushOutBuffer());
}

void TSioCustomComPort::SendBreak(Word Ticks, bool Yield) {
    if (FPortState != psClosing) Check(ValidDispatcher().SendBreak(Ticks, Yield));
}

void TSioCustomComPort::SetBreak(bool BreakOn) {
    if (FPortState != psClosing) Check(ValidDispatcher().SetBreak(BreakOn));
}

void TSioCustomComPort::ProcessCommunications() {
    if (FPortState != psClosing) ValidDispatcher().ProcessCommunications();
}

Word TSioCustomComPort::AddDataTrigger(const String& Data, bool IgnoreCase) {
    if (FPortState == psClosing) return 0;
    // The pattern is limited to its first 255 characters. Its length is passed along, so a zero
    // character inside it does not end it.
    const String pattern = Data.substr(0, 255);
    return static_cast<Word>(Check(
        ValidDispatcher().AddDataTriggerLen(pattern.data(), IgnoreCase, static_cast<Cardinal>(pattern.size()))));
}

Word TSioCustomComPort::AddTimerTrigger() {
    if (FPortState == psClosing) return 0;
    return static_cast<Word>(Check(ValidDispatcher().AddTimerTrigger()));
}

Word TSioCustomComPort::AddStatusTrigger(Word SType) {
    if (FPortState == psClosing) return 0;
    return static_cast<Word>(Check(ValidDispatcher().AddStatusTrigger(SType)));
}

void TSioCustomComPort::RemoveTrigger(Word Handle) {
    // Uses FDispatcher directly, because removing a trigger is no reason to open a port; adding or
    // setting one goes through ValidDispatcher, which may.
    if (FPortState == psOpen) Check(FDispatcher->RemoveTrigger(Handle));
}

void TSioCustomComPort::RemoveAllTriggers() {
    if (FPortState != psOpen) return;
    FDispatcher->RemoveAllTriggers();
    // The field is written directly, as the dispatcher has just been told to drop its triggers.
    // Left at its old value, it would bring the length trigger back with the next
    // ApplyAllSettings.
    FTriggerLength = 0;
}

void TSioCustomComPort::SetTimerTrigger(Word Handle, LongInt Ticks, bool Activate) {
    if (FPortState != psClosing) Check(ValidDispatcher().SetTimerTrigger(Handle, Ticks, Activate));
}

void TSioCustomComPort::SetStatusTrigger(Word Handle, Word Value, bool Activate) {
    if (FPortState != psClosing) Check(ValidDispatcher().SetStatusTrigger(Handle, Value, Activate));
}

// ---- Line and buffer state ----------------------------------------------------------------

Byte TSioCustomComPort::ModemStatus() { return FPortState == psOpen ? FDispatcher->GetModemStatus() : 0; }
// This and the queries below only report: unlike CharReady they never open the port. The state
// test comes first because FDispatcher may be null when the port is not open; the answer is then
// false.
bool TSioCustomComPort::DSR() { return FPortState == psOpen && FDispatcher->CheckDSR(); }
bool TSioCustomComPort::CTS() { return FPortState == psOpen && FDispatcher->CheckCTS(); }
bool TSioCustomComPort::RI() { return FPortState == psOpen && FDispatcher->CheckRI(); }
bool TSioCustomComPort::DCD() { return FPortState == psOpen && FDispatcher->CheckDCD(); }
bool TSioCustomComPort::DeltaDSR() { return FPortState == psOpen && FDispatcher->CheckDeltaDSR(); }
bool TSioCustomComPort::DeltaCTS() { return FPortState == psOpen && FDispatcher->CheckDeltaCTS(); }
bool TSioCustomComPort::DeltaRI() { return FPortState == psOpen && FDispatcher->CheckDeltaRI(); }
bool TSioCustomComPort::DeltaDCD() { return FPortState == psOpen && FDispatcher->CheckDeltaDCD(); }

Word TSioCustomComPort::LineError() {
    return FPortState == psOpen ? static_cast<Word>(Check(FDispatcher->GetLineError())) : 0;
}

bool TSioCustomComPort::LineBreak() { return FPortState == psOpen && FDispatcher->CheckLineBreak(); }

Word TSioCustomComPort::InBuffUsed() { return FPortState == psOpen ? static_cast<Word>(FDispatcher->InBuffUsed()) : 0; }

Word TSioCustomComPort::InBuffFree() {
    return FPortState == psOpen ? static_cast<Word>(FDispatcher->InBuffFree()) : static_cast<Word>(kSioInBuffSize);
}

Word TSioCustomComPort::OutBuffUsed() { return FPortState == psOpen ? static_cast<Word>(FDispatcher->OutBuffUsed()) : 0; }

Word TSioCustomComPort::OutBuffFree() {
    return FPortState == psOpen ? static_cast<Word>(FDispatcher->OutBuffFree()) : FOutSize;
}

Word TSioCustomComPort::BaseAddress() { return FPortState == psOpen ? FDispatcher->GetBaseAddress() : 0; }

Word TSioCustomComPort::FlowState() {
    if (FPortState != psOpen) return 0;
    // The dispatcher numbers its flow states from 1, the property from 0. Hardware flow control
    // has priority, and software is asked only if hardware gives 0: hardware 1 and software 3
    // return 2.
    const LongInt hardware = FDispatcher->HWFlowState() - 1;
    if (hardware != 0) return static_cast<Word>(hardware);
    return static_cast<Word>(FDispatcher->SWFlowState() - 1);
}

// ---- Copies -------------------------------------------------------------------------------

void TSioCustomComPort::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TSioCustomComPort*>(Source);
    if (source == nullptr) {
        TSioBaseComponent::Assign(Source);
        return;
    }
    // Closed before anything is copied, so that the port goes down with its own settings. The
    // copies below write the fields directly, so nothing is sent to a device until the next
    // opening.
    SetOpen(false);
    FUsers = source->FUsers;
    // The triggers of an open source live in its dispatcher. They are saved into this component's
    // buffer, and its next InitPort restores them.
    if (source->FPortState == psOpen) {
        source->FDispatcher->SaveTriggers(FSavedTriggers);
        FTriggersSaved = true;
    }
    FDeviceLayer = source->FDeviceLayer;
    FComNumber = source->FComNumber;
    FBaud = source->FBaud;
    FParity = source->FParity;
    FDataBits = source->FDataBits;
    FStopBits = source->FStopBits;
    FInSize = source->FInSize;
    FOutSize = source->FOutSize;
    FAutoOpen = source->FAutoOpen;
    FPromptForPort = source->FPromptForPort;
    FRS485Mode = source->FRS485Mode;
    FThreadBoost = source->FThreadBoost;
    FDTR = source->FDTR;
    FRTS = source->FRTS;
    FBufferFull = source->FBufferFull;
    FBufferResume = source->FBufferResume;
    FHWFlowOptions = source->FHWFlowOptions;
    FSWFlowOptions = source->FSWFlowOptions;
    FXOnChar = source->FXOnChar;
    FXOffChar = source->FXOffChar;
    // A closed port keeps only the states that mean something before it opens.
    FTracing = source->FTracing == tlOn ? tlOn : tlOff;
    FLogging = source->FLogging == tlOn ? tlOn : tlOff;
    FTraceSize = source->FTraceSize;
    FLogSize = source->FLogSize;
    FTraceName = source->FTraceName;
    FLogName = source->FLogName;
    FTraceHex = source->FTraceHex;
    FLogHex = source->FLogHex;
    FTraceAllHex = source->FTraceAllHex;
    FLogAllHex = source->FLogAllHex;
    FTriggerLength = source->FTriggerLength;
    FTapiMode = source->FTapiMode;
    OnTrigger = source->OnTrigger;
    OnTriggerAvail = source->OnTriggerAvail;
    OnTriggerData = source->OnTriggerData;
    OnTriggerStatus = source->OnTriggerStatus;
    OnTriggerTimer = source->OnTriggerTimer;
    OnPortOpen = source->OnPortOpen;
    OnPortClose = source->OnPortClose;
    // The open state is not taken over: source and copy now share the same port number, so opening
    // is left to the caller.
    FOpen = false;
}

// Searches depth first in the order of ownership: each component is tested before the ones it
// owns, and a port deep inside an earlier component is found before a direct one that comes later.
// Owner itself is not tested; null means that no port was found.
TSioCustomComPort* SearchComPort(TComponent* Owner) {
    if (Owner == nullptr) return nullptr;
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* c = Owner->Components(i);
        if (auto* port = dynamic_cast<TSioCustomComPort*>(c)) return port;
        if (TSioCustomComPort* port = SearchComPort(c)) return port;
    }
    return nullptr;
}
