// The properties a form's port component publishes, for streaming and the settings code.
#include "platform/rtl/TypInfo.h"
#include "serial/SioPort.h"

namespace {
// The names carry no explicit values, so a name's place in its list is all that ties it to a
// value. Add or move names here only together with the enumeration.
const TTypeInfo* Layers() { return EnumTypeInfo("TDeviceLayer", {"dlWin32", "dlWinsock"}); }
const TTypeInfo* Parities() { return EnumTypeInfo("TParity", {"pNone", "pOdd", "pEven", "pMark", "pSpace"}); }
// Published as a set, so the four names are elements that can be combined, and the default 0 is
// the empty set: no hardware flow control.
const TTypeInfo* HWFlow() {
    return EnumTypeInfo("THWFlowOptions", {"hwfUseDTR", "hwfUseRTS", "hwfRequireDSR", "hwfRequireCTS"});
}
// Published as an ordinal, so one name holds at a time; that is why both directions together need
// a name of their own, swfBoth.
const TTypeInfo* SWFlow() {
    return EnumTypeInfo("TSWFlowOptions", {"swfNone", "swfReceive", "swfTransmit", "swfBoth"});
}
// Tracing and Logging both use these names, so a change here changes what the two properties
// accept.
const TTypeInfo* States() {
    return EnumTypeInfo("TTraceLogState", {"tlOff", "tlOn", "tlDump", "tlAppend", "tlClear", "tlPause"});
}
const TTypeInfo* TapiModes() { return EnumTypeInfo("TTapiMode", {"tmNone", "tmAuto", "tmOn", "tmOff"}); }
}  // namespace

// The inherited list goes into the publisher first and this class's entries are chained onto it,
// so a property of the base class needs no entry here. The reference returned stays valid until
// the program ends, and every port object shares the one list.
const TPropList& TSioComPort::PublishedProperties() const {
    using P = TSioComPort;
    // Built once, on the first call. An entry pairs a name with a getter and a setter, and for all
    // but TraceName and LogName the last argument is the declared default. Building the list has
    // no port object at hand and so sets nothing: the value a new port starts with is set
    // elsewhere, and a default changed here has to be kept in step with it.
    static const TPropList list =
        TPublisher<P>(TSioCustomComPort::PublishedProperties())
            .Ordinal("DeviceLayer", Layers(), &P::DeviceLayer, &P::SetDeviceLayer, dlWin32)
            .Integer("ComNumber", &P::ComNumber, &P::SetComNumber, 0)
            .Integer("Baud", &P::Baud, &P::SetBaud, 19200)
            .Boolean("PromptForPort", &P::PromptForPort, &P::SetPromptForPort, true)
            .Ordinal("Parity", Parities(), &P::Parity, &P::SetParity, pNone)
            .Integer("DataBits", &P::DataBits, &P::SetDataBits, 8)
            .Integer("StopBits", &P::StopBits, &P::SetStopBits, 1)
            .Integer("InSize", &P::InSize, &P::SetInSize, 4096)
            .Integer("OutSize", &P::OutSize, &P::SetOutSize, 4096)
            .Boolean("AutoOpen", &P::AutoOpen, &P::SetAutoOpen, true)
            .Boolean("Open", &P::Open, &P::SetOpen, false)
            .Boolean("DTR", &P::DTR, &P::SetDTR, true)
            .Boolean("RTS", &P::RTS, &P::SetRTS, true)
            .Set("HWFlowOptions", HWFlow(), &P::HWFlowOptions, &P::SetHWFlowOptions, 0)
            .Ordinal("SWFlowOptions", SWFlow(), &P::SWFlowOptions, &P::SetSWFlowOptions, swfNone)
            .Char("XOnChar", &P::XOnChar, &P::SetXOnChar, 17)
            .Char("XOffChar", &P::XOffChar, &P::SetXOffChar, 19)
            .Integer("BufferFull", &P::BufferFull, &P::SetBufferFull, 0)
            .Integer("BufferResume", &P::BufferResume, &P::SetBufferResume, 0)
            .Ordinal("Tracing", States(), &P::Tracing, &P::SetTracing, tlOff)
            .Ordinal("Logging", States(), &P::Logging, &P::SetLogging, tlOff)
            .Integer("TraceSize", &P::TraceSize, &P::SetTraceSize, 10000)
            .Integer("LogSize", &P::LogSize, &P::SetLogSize, 10000)
            .Str("TraceName", &P::TraceName, &P::SetTraceName)
            .Str("LogName", &P::LogName, &P::SetLogName)
            .Boolean("TraceHex", &P::TraceHex, &P::SetTraceHex, true)
            .Boolean("LogHex", &P::LogHex, &P::SetLogHex, true)
            .Boolean("TraceAllHex", &P::TraceAllHex, &P::SetTraceAllHex, false)
            .Boolean("LogAllHex", &P::LogAllHex, &P::SetLogAllHex, false)
            .Boolean("UseMSRShadow", &P::UseMSRShadow, &P::SetUseMSRShadow, true)
            .Boolean("UseEventWord", &P::UseEventWord, &P::SetUseEventWord, true)
            .Integer("CommNotificationLevel", &P::CommNotificationLevel, &P::SetCommNotificationLevel, 10)
            .Ordinal("TapiMode", TapiModes(), &P::TapiMode, &P::SetTapiMode,
                     static_cast<Int64>(TTapiMode::tmAuto))
            .Boolean("RS485Mode", &P::RS485Mode, &P::SetRS485Mode, false)
            .List();
    return list;
}
