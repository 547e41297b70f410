/*
 * Converts between negative result codes and exceptions, and finds the text for both.
 * CheckException looks a code up in a table of raising functions, and the exception's constructor
 * fetches its message through SioLoadStr, which asks the message map first and the system second.
 * XlatException goes the other way, so an error caught at a boundary can be handed on as a code
 * again. The sign matters throughout: result codes are negative, while text numbers and platform
 * error numbers are positive.
 */
#include "serial/SioExcept.h"

#include <cstring>

#include "platform/sys/SystemMessages.h"
#include "serial/SioStrMap.h"

namespace {
// The system's message for an error number, on one line: every control character a
// blank, every run of blanks one blank.
String SystemText(DWORD Number) {
    char buffer[256] = {};
    // No arguments are passed for placeholders such as %1, so they have to be left in the text as
    // they are. A result of 0 skips the loop below and gives an empty text.
    const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Number, 0,
                                  buffer, sizeof buffer, nullptr);
    String text;
    for (DWORD i = 0; i < n && buffer[i] != '\0'; ++i) {
        // The cast keeps bytes from 128 up out of the control range; as signed chars they would be
        // negative and turn into blanks.
        const char c = static_cast<unsigned char>(buffer[i]) < 32 ? ' ' : buffer[i];
        // The test runs on the character after its replacement, so a CR LF pair adds one blank,
        // even at the end of the message.
        if (c == ' ' && !text.empty() && text.back() == ' ') continue;
        text += c;
    }
    return text;
}

// Gives each error class a plain function of one common signature, so that the table can hold them
// side by side. It throws the exact class E, which lets a handler catch that class, its family or
// ESIOException. E must have the constructor taking a code, which the classes made by
// SIO_EXCEPTION_CLASS inherit.
template <class E>
[[noreturn]] void RaiseAs(LongInt Code) {
    throw E(Code, false);
}

// Pairs a result code with the function that throws its class. Several codes may share a class:
// -6006, -6008 and -6009 all raise EProtocol, and ErrorCode still tells them apart. A code should
// appear once, because the search in CheckException stops at its first match.
struct TCodeClass {
    LongInt Code;
    void (*Raise)(LongInt);
};
// The codes that have an error class of their own.
const TCodeClass kCodeClasses[] = {
    {-1002, RaiseAs<EBadArgument>},
    {-1003, RaiseAs<EGotQuitMsg>},
    {-1004, RaiseAs<EBufferTooBig>},
    {-1005, RaiseAs<EPortNotAssigned>},
    {-1006, RaiseAs<EInternal>},
    {-1007, RaiseAs<EModemNotAssigned>},
    {-1008, RaiseAs<EPhonebookNotAssigned>},
    {-1009, RaiseAs<ECannotUseWithWinSock>},
    {-2001, RaiseAs<EBadId>},
    {-2002, RaiseAs<EBaudRate>},
    {-2003, RaiseAs<EByteSize>},
    {-2004, RaiseAs<EDefault>},
    {-2005, RaiseAs<EHardware>},
    {-2006, RaiseAs<EMemory>},
    {-2007, RaiseAs<ECommNotOpen>},
    {-2008, RaiseAs<EAlreadyOpen>},
    {-2009, RaiseAs<ENoHandles>},
    {-2010, RaiseAs<ENoTimers>},
    {-2011, RaiseAs<ENoPortSelected>},
    {-2012, RaiseAs<ENotOpenedByTapi>},
    {-3001, RaiseAs<ENullApi>},
    {-3003, RaiseAs<ERegisterHandlerFailed>},
    {-3004, RaiseAs<EPutBlockFail>},
    {-3005, RaiseAs<EGetBlockFail>},
    {-3006, RaiseAs<EOutputBufferTooSmall>},
    {-3007, RaiseAs<EBufferIsEmpty>},
    {-3008, RaiseAs<ETracingNotEnabled>},
    {-3009, RaiseAs<ELoggingNotEnabled>},
    {-3010, RaiseAs<EBaseAddressNotSet>},
    {-4001, RaiseAs<EModemNotStarted>},
    {-4002, RaiseAs<EModemBusy>},
    {-4003, RaiseAs<EModemNotDialing>},
    {-4004, RaiseAs<ENotDialing>},
    {-4005, RaiseAs<EAlreadyDialing>},
    {-4006, RaiseAs<EModemNotResponding>},
    {-4007, RaiseAs<EModemRejectedCommand>},
    {-4008, RaiseAs<EModemStatusMismatch>},
    {-5001, RaiseAs<ENoMoreTriggers>},
    {-5002, RaiseAs<ETriggerTooLong>},
    {-5003, RaiseAs<EBadTriggerHandle>},
    {-6006, RaiseAs<EProtocol>},
    {-6008, RaiseAs<EProtocol>},
    {-6009, RaiseAs<EProtocol>},
    {-7001, RaiseAs<EKeyTooLong>},
    {-7002, RaiseAs<EDataTooLarge>},
    {-7003, RaiseAs<EInternal>},
    {-7004, RaiseAs<EIniWrite>},
    {-7005, RaiseAs<EIniRead>},
    {-7006, RaiseAs<EInternal>},
    {-7007, RaiseAs<ERecordExists>},
    {-7008, RaiseAs<ERecordNotFound>},
    {-7010, RaiseAs<EDatabaseFull>},
    {-7011, RaiseAs<EDatabaseEmpty>},
    {-7012, RaiseAs<EInternal>},
    {-7013, RaiseAs<EBadFieldList>},
    {-7014, RaiseAs<EBadFieldForIndex>},
    {-8001, RaiseAs<EFaxBadFormat>},
    {-8002, RaiseAs<EBadGraphicsFormat>},
    {-8003, RaiseAs<EConvertAbort>},
    {-8004, RaiseAs<EUnpackAbort>},
    {-8005, RaiseAs<ECantMakeBitmap>},
    {-8053, RaiseAs<EInvalidPageNumber>},
    {-8060, RaiseAs<EFaxBadMachine>},
    {-8061, RaiseAs<EFaxBadModemResult>},
    {-8062, RaiseAs<EFaxTrainError>},
    {-8063, RaiseAs<EFaxInitError>},
    {-8064, RaiseAs<EFaxBusy>},
    {-8065, RaiseAs<EFaxVoiceCall>},
    {-8066, RaiseAs<EFaxDataCall>},
    {-8067, RaiseAs<EFaxNoDialTone>},
    {-8068, RaiseAs<EFaxNoCarrier>},
    {-8069, RaiseAs<EFaxSessionError>},
    {-8070, RaiseAs<EFaxPageError>},
    {-13801, RaiseAs<ETapiAllocated>},
    {-13802, RaiseAs<ETapiBadDeviceID>},
    {-13803, RaiseAs<ETapiBearerModeUnavail>},
    {-13805, RaiseAs<ETapiCallUnavail>},
    {-13806, RaiseAs<ETapiCompletionOverrun>},
    {-13807, RaiseAs<ETapiConferenceFull>},
    {-13808, RaiseAs<ETapiDialBilling>},
    {-13809, RaiseAs<ETapiDialDialtone>},
    {-13810, RaiseAs<ETapiDialPrompt>},
    {-13811, RaiseAs<ETapiDialQuiet>},
    {-13812, RaiseAs<ETapiIncompatibleApiVersion>},
    {-13813, RaiseAs<ETapiIncompatibleExtVersion>},
    {-13814, RaiseAs<ETapiIniFileCorrupt>},
    {-13815, RaiseAs<ETapiInUse>},
    {-13816, RaiseAs<ETapiInvalAddress>},
    {-13817, RaiseAs<ETapiInvalAddressID>},
    {-13818, RaiseAs<ETapiInvalAddressMode>},
    {-13819, RaiseAs<ETapiInvalAddressState>},
    {-13820, RaiseAs<ETapiInvalAppHandle>},
    {-13821, RaiseAs<ETapiInvalAppName>},
    {-13822, RaiseAs<ETapiInvalBearerMode>},
    {-13823, RaiseAs<ETapiInvalCallComplMode>},
    {-13825, RaiseAs<ETapiInvalCallParams>},
    {-13826, RaiseAs<ETapiInvalCallPrivilege>},
    {-13827, RaiseAs<ETapiInvalCallSelect>},
    {-13828, RaiseAs<ETapiInvalCallState>},
    {-13829, RaiseAs<ETapiInvalCallStatelist>},
    {-13830, RaiseAs<ETapiInvalCard>},
    {-13831, RaiseAs<ETapiInvalCompletionID>},
    {-13832, RaiseAs<ETapiInvalConfCallHandle>},
    {-13833, RaiseAs<ETapiInvalConsultCallHandle>},
    {-13834, RaiseAs<ETapiInvalCountryCode>},
    {-13835, RaiseAs<ETapiInvalDeviceClass>},
    {-13836, RaiseAs<ETapiInvalDeviceHandle>},
    {-13837, RaiseAs<ETapiInvalDialParams>},
    {-13838, RaiseAs<ETapiInvalDigitList>},
    {-13839, RaiseAs<ETapiInvalDigitMode>},
    {-13840, RaiseAs<ETapiInvalDigits>},
    {-13841, RaiseAs<ETapiInvalExtVersion>},
    {-13842, RaiseAs<ETapiInvalGroupID>},
    {-13843, RaiseAs<ETapiInvalLineHandle>},
    {-13844, RaiseAs<ETapiInvalLineState>},
    {-13845, RaiseAs<ETapiInvalLocation>},
    {-13846, RaiseAs<ETapiInvalMediaList>},
    {-13847, RaiseAs<ETapiInvalMediaMode>},
    {-13848, RaiseAs<ETapiInvalMessageID>},
    {-13850, RaiseAs<ETapiInvalParam>},
    {-13851, RaiseAs<ETapiInvalParkID>},
    {-13852, RaiseAs<ETapiInvalParkMode>},
    {-13853, RaiseAs<ETapiInvalPointer>},
    {-13854, RaiseAs<ETapiInvalPrivSelect>},
    {-13855, RaiseAs<ETapiInvalRate>},
    {-13856, RaiseAs<ETapiInvalRequestMode>},
    {-13857, RaiseAs<ETapiInvalTerminalID>},
    {-13858, RaiseAs<ETapiInvalTerminalMode>},
    {-13859, RaiseAs<ETapiInvalTimeout>},
    {-13860, RaiseAs<ETapiInvalTone>},
    {-13861, RaiseAs<ETapiInvalToneList>},
    {-13862, RaiseAs<ETapiInvalToneMode>},
    {-13863, RaiseAs<ETapiInvalTransferMode>},
    {-13864, RaiseAs<ETapiLineMapperFailed>},
    {-13865, RaiseAs<ETapiNoConference>},
    {-13866, RaiseAs<ETapiNoDevice>},
    {-13867, RaiseAs<ETapiNoDriver>},
    {-13868, RaiseAs<ETapiNoMem>},
    {-13869, RaiseAs<ETapiNoRequest>},
    {-13870, RaiseAs<ETapiNotOwner>},
    {-13871, RaiseAs<ETapiNotRegistered>},
    {-13872, RaiseAs<ETapiOperationFailed>},
    {-13873, RaiseAs<ETapiOperationUnavail>},
    {-13874, RaiseAs<ETapiRateUnavail>},
    {-13875, RaiseAs<ETapiResourceUnavail>},
    {-13876, RaiseAs<ETapiRequestOverrun>},
    {-13877, RaiseAs<ETapiStructureTooSmall>},
    {-13878, RaiseAs<ETapiTargetNotFound>},
    {-13879, RaiseAs<ETapiTargetSelf>},
    {-13880, RaiseAs<ETapiUninitialized>},
    {-13881, RaiseAs<ETapiUserUserInfoTooBig>},
    {-13882, RaiseAs<ETapiReinit>},
    {-13883, RaiseAs<ETapiAddressBlocked>},
    {-13884, RaiseAs<ETapiBillingRejected>},
    {-13885, RaiseAs<ETapiInvalFeature>},
    {-13886, RaiseAs<ETapiNoMultipleInstance>},
    {-13928, RaiseAs<ETapiBusy>},
    {-13929, RaiseAs<ETapiNotSet>},
    {-13930, RaiseAs<ETapiNoSelect>},
    {-13931, RaiseAs<ETapiLoadFail>},
    {-13932, RaiseAs<ETapiGetAddrFail>},
    {-13935, RaiseAs<ETapiVoiceNotSupported>},
    {-13936, RaiseAs<ETapiWaveFail>},
    {-13942, RaiseAs<ETapiTranslateFail>},
    {-13980, RaiseAs<ERasLoadFail>},
};
}  // namespace

// An empty text from the map counts as not found, and only then is the system asked.
String SioLoadStr(LongInt Ident) {
    String text = MessageNumberToString(Ident);
    if (!text.empty()) return text;
    // The sign has to go before the cast: -5 asks for system message 5, whereas casting it
    // directly would ask for 4294967291.
    return SystemText(static_cast<DWORD>(MapCodeToStringID(Ident)));
}

// The cut to 255 characters leaves room for the terminating zero, which the size + 1 below copies
// too, so at most 256 bytes are written.
char* SioLoadZ(char* Dest, LongInt Ident) {
    const String text = SioLoadStr(Ident).substr(0, 255);
    std::memcpy(Dest, text.c_str(), text.size() + 1);
    return Dest;
}

// The text is looked up by the positive number while ErrorCode keeps the signed code: for -2001
// the message is text 2001 and ErrorCode stays -2001.
ESIOException::ESIOException(LongInt Code, bool) : Exception(SioLoadStr(MapCodeToStringID(Code))), ErrorCode(Code) {}

// ErrorCode keeps its initial 0, so XlatException returns 0 for such an error.
ESIOException::ESIOException(const String& Msg, bool) : Exception(Msg) {}

// Lets a caller wrap a call that returns a result code: results of 0 or more pass through
// unchanged, and failures leave as exceptions. A null Component is allowed and merely skips the
// loading test.
LongInt CheckException(const TComponent* Component, LongInt Code) {
    if (Code >= 0) return Code;
    // While the component is loading, the negative code itself is returned, so the caller can
    // still see the failure.
    if (Component != nullptr && Component->ComponentState().contains(csLoading)) return Code;
    // Raise does not return, so going past this loop means that no class is listed for the code.
    for (const TCodeClass& c : kCodeClasses)
        if (c.Code == Code) c.Raise(Code);
    // These codes are negated platform error numbers: -5 raises EInOutError with code 5 and the
    // text for 5. Both ends belong to the range, so -1 and -163 fall through to the general error,
    // as does an unlisted code such as -3002.
    if (Code <= -2 && Code >= -162) {
        // Running out of memory has an exception type of its own, which XlatException maps back to
        // -8.
        if (Code == -8) throw EOutOfMemory("Out of memory");
        throw EInOutError(SioLoadStr(-Code), -Code);
    }
    throw ESIOException("Sio exception", false);
}

// The casts also match derived classes, so an EBadId raised for -2001 gives -2001 through the
// ESIOException test. ESioPagerException and ESioGSMPhoneException derive directly from Exception,
// so they end at -9999 although they carry a code.
LongInt XlatException(const std::exception& E) {
    if (auto* e = dynamic_cast<const ESIOException*>(&E)) return e->ErrorCode;
    // Undoes the negation made in CheckException: file error 5 becomes -5 again.
    if (auto* e = dynamic_cast<const EInOutError*>(&E)) return -e->ErrorCode;
    if (dynamic_cast<const EOutOfMemory*>(&E) != nullptr) return -8;
    return -9999;
}
