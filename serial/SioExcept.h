#pragma once
// The serial library's errors. Inside the dispatcher a failure is a negative result
// code; at the component boundary CheckException turns a code into the exception of
// its class, whose message is the message map's text (SioStrMap.h).
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

// The map's text for Ident (found by its absolute value); when the map has none, the
// system's message for the absolute value on one line, with single blanks; empty when
// neither knows it.
String SioLoadStr(LongInt Ident);
// The same text into Dest (which holds at least 256 bytes: texts are at most 255
// characters long); returns Dest.
char* SioLoadZ(char* Dest, LongInt Ident);
inline String ErrorMsg(LongInt Ident) { return SioLoadStr(Ident); }

// The text number of a result code: its absolute value.
inline LongInt MapCodeToStringID(LongInt Code) { return Code < 0 ? -Code : Code; }

// The root of the library's errors: a result code and its text.
class ESIOException : public Exception {
public:
    // The code's error with the map's text. The flag only tells this constructor from
    // the one with a message; it changes nothing.
    ESIOException(LongInt Code, bool Flag);
    // An error of no particular code (ErrorCode 0) with the given message.
    ESIOException(const String& Msg, bool Flag);
    String ClassName() const override { return "ESIOException"; }
    LongInt ErrorCode = 0;
};

#define SIO_EXCEPTION_CLASS(Name, Base)                        \
    class Name : public Base {                                 \
    public:                                                    \
        using Base::Base;                                      \
        String ClassName() const override { return #Name; }    \
    };

// Errors of the paging and phone components: a message and a code of their own.
class ESioPagerException : public Exception {
public:
    ESioPagerException(LongInt Code, const String& Msg) : Exception(Msg), ErrorCode(Code) {}
    String ClassName() const override { return "ESioPagerException"; }
    LongInt ErrorCode;
};
class ESioGSMPhoneException : public Exception {
public:
    ESioGSMPhoneException(LongInt Code, const String& Msg) : Exception(Msg), ErrorCode(Code) {}
    String ClassName() const override { return "ESioGSMPhoneException"; }
    LongInt ErrorCode;
};

// The families and their members.
SIO_EXCEPTION_CLASS(EGeneral, ESIOException)
SIO_EXCEPTION_CLASS(EBadArgument, EGeneral)
SIO_EXCEPTION_CLASS(EGotQuitMsg, EGeneral)
SIO_EXCEPTION_CLASS(EBufferTooBig, EGeneral)
SIO_EXCEPTION_CLASS(EPortNotAssigned, EGeneral)
SIO_EXCEPTION_CLASS(EInternal, EGeneral)
SIO_EXCEPTION_CLASS(EModemNotAssigned, EGeneral)
SIO_EXCEPTION_CLASS(EPhonebookNotAssigned, EGeneral)
SIO_EXCEPTION_CLASS(ECannotUseWithWinSock, EGeneral)

SIO_EXCEPTION_CLASS(EOpenComm, ESIOException)
SIO_EXCEPTION_CLASS(EBadId, EOpenComm)
SIO_EXCEPTION_CLASS(EBaudRate, EOpenComm)
SIO_EXCEPTION_CLASS(EByteSize, EOpenComm)
SIO_EXCEPTION_CLASS(EDefault, EOpenComm)
SIO_EXCEPTION_CLASS(EHardware, EOpenComm)
SIO_EXCEPTION_CLASS(EMemory, EOpenComm)
SIO_EXCEPTION_CLASS(ECommNotOpen, EOpenComm)
SIO_EXCEPTION_CLASS(EAlreadyOpen, EOpenComm)
SIO_EXCEPTION_CLASS(ENoHandles, EOpenComm)
SIO_EXCEPTION_CLASS(ENoTimers, EOpenComm)
SIO_EXCEPTION_CLASS(ENoPortSelected, EOpenComm)
SIO_EXCEPTION_CLASS(ENotOpenedByTapi, EOpenComm)

SIO_EXCEPTION_CLASS(ESerialIO, ESIOException)
SIO_EXCEPTION_CLASS(ENullApi, ESerialIO)
SIO_EXCEPTION_CLASS(ERegisterHandlerFailed, ESerialIO)
SIO_EXCEPTION_CLASS(EPutBlockFail, ESerialIO)
SIO_EXCEPTION_CLASS(EGetBlockFail, ESerialIO)
SIO_EXCEPTION_CLASS(EOutputBufferTooSmall, ESerialIO)
SIO_EXCEPTION_CLASS(EBufferIsEmpty, ESerialIO)
SIO_EXCEPTION_CLASS(ETracingNotEnabled, ESerialIO)
SIO_EXCEPTION_CLASS(ELoggingNotEnabled, ESerialIO)
SIO_EXCEPTION_CLASS(EBaseAddressNotSet, ESerialIO)

SIO_EXCEPTION_CLASS(EModem, ESIOException)
SIO_EXCEPTION_CLASS(EModemNotStarted, EModem)
SIO_EXCEPTION_CLASS(EModemBusy, EModem)
SIO_EXCEPTION_CLASS(EModemNotDialing, EModem)
SIO_EXCEPTION_CLASS(EModemNotResponding, EModem)
SIO_EXCEPTION_CLASS(EModemRejectedCommand, EModem)
SIO_EXCEPTION_CLASS(EModemStatusMismatch, EModem)
SIO_EXCEPTION_CLASS(EAlreadyDialing, EModem)
SIO_EXCEPTION_CLASS(ENotDialing, EModem)
SIO_EXCEPTION_CLASS(EDeviceNotSelected, EModem)
SIO_EXCEPTION_CLASS(EModemDetectedBusy, EModem)
SIO_EXCEPTION_CLASS(ENoDialtone, EModem)
SIO_EXCEPTION_CLASS(ENoCarrier, EModem)
SIO_EXCEPTION_CLASS(ENoAnswer, EModem)

SIO_EXCEPTION_CLASS(ETrigger, ESIOException)
SIO_EXCEPTION_CLASS(ENoMoreTriggers, ETrigger)
SIO_EXCEPTION_CLASS(ETriggerTooLong, ETrigger)
SIO_EXCEPTION_CLASS(EBadTriggerHandle, ETrigger)

SIO_EXCEPTION_CLASS(EPacket, ESIOException)
SIO_EXCEPTION_CLASS(EInvalidProperty, EPacket)
SIO_EXCEPTION_CLASS(EStringSizeError, EPacket)

SIO_EXCEPTION_CLASS(EProtocol, ESIOException)
SIO_EXCEPTION_CLASS(ETimeout, EProtocol)
SIO_EXCEPTION_CLASS(ETooManyErrors, EProtocol)
SIO_EXCEPTION_CLASS(ESequenceError, EProtocol)

SIO_EXCEPTION_CLASS(EINI, ESIOException)
SIO_EXCEPTION_CLASS(EKeyTooLong, EINI)
SIO_EXCEPTION_CLASS(EDataTooLarge, EINI)
SIO_EXCEPTION_CLASS(EIniWrite, EINI)
SIO_EXCEPTION_CLASS(EIniRead, EINI)
SIO_EXCEPTION_CLASS(ERecordExists, EINI)
SIO_EXCEPTION_CLASS(ERecordNotFound, EINI)
SIO_EXCEPTION_CLASS(EDatabaseFull, EINI)
SIO_EXCEPTION_CLASS(EDatabaseEmpty, EINI)
SIO_EXCEPTION_CLASS(EBadFieldList, EINI)
SIO_EXCEPTION_CLASS(EBadFieldForIndex, EINI)

SIO_EXCEPTION_CLASS(EFax, ESIOException)
SIO_EXCEPTION_CLASS(EFaxBadFormat, EFax)
SIO_EXCEPTION_CLASS(EBadGraphicsFormat, EFax)
SIO_EXCEPTION_CLASS(EConvertAbort, EFax)
SIO_EXCEPTION_CLASS(EUnpackAbort, EFax)
SIO_EXCEPTION_CLASS(ECantMakeBitmap, EFax)
SIO_EXCEPTION_CLASS(ENoImageLoaded, EFax)
SIO_EXCEPTION_CLASS(ENoImageBlockMarked, EFax)
SIO_EXCEPTION_CLASS(EInvalidPageNumber, EFax)
SIO_EXCEPTION_CLASS(EFaxBadMachine, EFax)
SIO_EXCEPTION_CLASS(EFaxBadModemResult, EFax)
SIO_EXCEPTION_CLASS(EFaxTrainError, EFax)
SIO_EXCEPTION_CLASS(EFaxInitError, EFax)
SIO_EXCEPTION_CLASS(EFaxBusy, EFax)
SIO_EXCEPTION_CLASS(EFaxVoiceCall, EFax)
SIO_EXCEPTION_CLASS(EFaxDataCall, EFax)
SIO_EXCEPTION_CLASS(EFaxNoDialTone, EFax)
SIO_EXCEPTION_CLASS(EFaxNoCarrier, EFax)
SIO_EXCEPTION_CLASS(EFaxSessionError, EFax)
SIO_EXCEPTION_CLASS(EFaxPageError, EFax)
SIO_EXCEPTION_CLASS(EAlreadyMonitored, EFax)

SIO_EXCEPTION_CLASS(ETapi, ESIOException)
#define SIO_TAPI_CLASS(Name) SIO_EXCEPTION_CLASS(ETapi##Name, ETapi)
SIO_TAPI_CLASS(Allocated)
SIO_TAPI_CLASS(BadDeviceID)
SIO_TAPI_CLASS(BearerModeUnavail)
SIO_TAPI_CLASS(CallUnavail)
SIO_TAPI_CLASS(CompletionOverrun)
SIO_TAPI_CLASS(ConferenceFull)
SIO_TAPI_CLASS(DialBilling)
SIO_TAPI_CLASS(DialDialtone)
SIO_TAPI_CLASS(DialPrompt)
SIO_TAPI_CLASS(DialQuiet)
SIO_TAPI_CLASS(IncompatibleApiVersion)
SIO_TAPI_CLASS(IncompatibleExtVersion)
SIO_TAPI_CLASS(IniFileCorrupt)
SIO_TAPI_CLASS(InUse)
SIO_TAPI_CLASS(InvalAddress)
SIO_TAPI_CLASS(InvalAddressID)
SIO_TAPI_CLASS(InvalAddressMode)
SIO_TAPI_CLASS(InvalAddressState)
SIO_TAPI_CLASS(InvalAppHandle)
SIO_TAPI_CLASS(InvalAppName)
SIO_TAPI_CLASS(InvalBearerMode)
SIO_TAPI_CLASS(InvalCallComplMode)
SIO_TAPI_CLASS(InvalCallHandle)
SIO_TAPI_CLASS(InvalCallParams)
SIO_TAPI_CLASS(InvalCallPrivilege)
SIO_TAPI_CLASS(InvalCallSelect)
SIO_TAPI_CLASS(InvalCallState)
SIO_TAPI_CLASS(InvalCallStatelist)
SIO_TAPI_CLASS(InvalCard)
SIO_TAPI_CLASS(InvalCompletionID)
SIO_TAPI_CLASS(InvalConfCallHandle)
SIO_TAPI_CLASS(InvalConsultCallHandle)
SIO_TAPI_CLASS(InvalCountryCode)
SIO_TAPI_CLASS(InvalDeviceClass)
SIO_TAPI_CLASS(InvalDeviceHandle)
SIO_TAPI_CLASS(InvalDialParams)
SIO_TAPI_CLASS(InvalDigitList)
SIO_TAPI_CLASS(InvalDigitMode)
SIO_TAPI_CLASS(InvalDigits)
SIO_TAPI_CLASS(InvalExtVersion)
SIO_TAPI_CLASS(InvalGroupID)
SIO_TAPI_CLASS(InvalLineHandle)
SIO_TAPI_CLASS(InvalLineState)
SIO_TAPI_CLASS(InvalLocation)
SIO_TAPI_CLASS(InvalMediaList)
SIO_TAPI_CLASS(InvalMediaMode)
SIO_TAPI_CLASS(InvalMessageID)
SIO_TAPI_CLASS(InvalParam)
SIO_TAPI_CLASS(InvalParkID)
SIO_TAPI_CLASS(InvalParkMode)
SIO_TAPI_CLASS(InvalPointer)
SIO_TAPI_CLASS(InvalPrivSelect)
SIO_TAPI_CLASS(InvalRate)
SIO_TAPI_CLASS(InvalRequestMode)
SIO_TAPI_CLASS(InvalTerminalID)
SIO_TAPI_CLASS(InvalTerminalMode)
SIO_TAPI_CLASS(InvalTimeout)
SIO_TAPI_CLASS(InvalTone)
SIO_TAPI_CLASS(InvalToneList)
SIO_TAPI_CLASS(InvalToneMode)
SIO_TAPI_CLASS(InvalTransferMode)
SIO_TAPI_CLASS(LineMapperFailed)
SIO_TAPI_CLASS(NoConference)
SIO_TAPI_CLASS(NoDevice)
SIO_TAPI_CLASS(NoDriver)
SIO_TAPI_CLASS(NoMem)
SIO_TAPI_CLASS(NoRequest)
SIO_TAPI_CLASS(NotOwner)
SIO_TAPI_CLASS(NotRegistered)
SIO_TAPI_CLASS(OperationFailed)
SIO_TAPI_CLASS(OperationUnavail)
SIO_TAPI_CLASS(RateUnavail)
SIO_TAPI_CLASS(ResourceUnavail)
SIO_TAPI_CLASS(RequestOverrun)
SIO_TAPI_CLASS(StructureTooSmall)
SIO_TAPI_CLASS(TargetNotFound)
SIO_TAPI_CLASS(TargetSelf)
SIO_TAPI_CLASS(Uninitialized)
SIO_TAPI_CLASS(UserUserInfoTooBig)
SIO_TAPI_CLASS(Reinit)
SIO_TAPI_CLASS(AddressBlocked)
SIO_TAPI_CLASS(BillingRejected)
SIO_TAPI_CLASS(InvalFeature)
SIO_TAPI_CLASS(NoMultipleInstance)
SIO_TAPI_CLASS(Busy)
SIO_TAPI_CLASS(NotSet)
SIO_TAPI_CLASS(NoSelect)
SIO_TAPI_CLASS(LoadFail)
SIO_TAPI_CLASS(GetAddrFail)
SIO_TAPI_CLASS(Unexpected)
SIO_TAPI_CLASS(VoiceNotSupported)
SIO_TAPI_CLASS(WaveFail)
SIO_TAPI_CLASS(TranslateFail)
#undef SIO_TAPI_CLASS
SIO_EXCEPTION_CLASS(EVoIPNotSupported, ETapi)

SIO_EXCEPTION_CLASS(ERas, ESIOException)
SIO_EXCEPTION_CLASS(ERasLoadFail, ERas)

SIO_EXCEPTION_CLASS(ESioTerminal, ESIOException)
SIO_EXCEPTION_CLASS(ESioTermRangeError, ESioTerminal)
SIO_EXCEPTION_CLASS(ESioTermInvalidParameter, ESioTerminal)
SIO_EXCEPTION_CLASS(ESioTermTooLarge, ESioTerminal)

SIO_EXCEPTION_CLASS(EXML, ESIOException)
// An error found at a position of a stream.
class ESioStreamError : public EXML {
public:
    ESioStreamError(LongInt FilePos, const String& Msg) : EXML(Msg, false), FilePos(FilePos) {}
    String ClassName() const override { return "ESioStreamError"; }
    LongInt FilePos;
};
// An error of a filter over a stream: where it was found and why.
class ESioFilterError : public ESioStreamError {
public:
    ESioFilterError(LongInt FilePos, LongInt Line, LongInt LinePos, const String& Reason)
        : ESioStreamError(FilePos, Reason), Line(Line), LinePos(LinePos), Reason(Reason) {}
    String ClassName() const override { return "ESioFilterError"; }
    LongInt Line, LinePos;
    String Reason;
};
class ESioParserError : public ESioFilterError {
public:
    ESioParserError(LongInt Line, LongInt LinePos, const String& Reason) : ESioFilterError(0, Line, LinePos, Reason) {}
    String ClassName() const override { return "ESioParserError"; }
};

SIO_EXCEPTION_CLASS(EStateMachine, ESIOException)

#undef SIO_EXCEPTION_CLASS

// Returns Code when it is 0 or more, or whatever it is while Component is being
// loaded; otherwise raises the error of the code: its own class where it has one, the
// platform's file or out-of-memory error for codes -2 to -162, else ESIOException
// "Sio exception" with error code 0.
LongInt CheckException(const TComponent* Component, LongInt Code);
// The result code of an error: an ESIOException's code, a file error's negated code,
// -8 for running out of memory, -9999 for anything else.
LongInt XlatException(const std::exception& E);
