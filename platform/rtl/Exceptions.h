#pragma once
// The run-time library's error classes. Every error the program raises derives from
// Exception, which carries the text shown to the user.
#include <exception>
#include "platform/rtl/Types.h"

class Exception : public std::exception {
public:
    explicit Exception(String Msg) : FMessage(std::move(Msg)) {}
    virtual ~Exception() = default;

    const String& Message() const { return FMessage; }
    void SetMessage(const String& Msg) { FMessage = Msg; }
    const char* what() const noexcept override { return FMessage.c_str(); }
    virtual String ClassName() const { return "Exception"; }

private:
    String FMessage;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                               \
    class Name : public Base {                                        \
    public:                                                           \
        using Base::Base;                                             \
        String ClassName() const override { return #Name; }           \
    };

RTL_EXCEPTION_CLASS(EConvertError, Exception)
RTL_EXCEPTION_CLASS(EListError, Exception)
RTL_EXCEPTION_CLASS(EStringListError, Exception)
RTL_EXCEPTION_CLASS(EInvalidOperation, Exception)
RTL_EXCEPTION_CLASS(EInvalidPointer, Exception)
RTL_EXCEPTION_CLASS(EOutOfResources, Exception)
RTL_EXCEPTION_CLASS(EStreamError, Exception)
RTL_EXCEPTION_CLASS(EReadError, EStreamError)
RTL_EXCEPTION_CLASS(EWriteError, EStreamError)
RTL_EXCEPTION_CLASS(EFOpenError, EStreamError)
RTL_EXCEPTION_CLASS(EFCreateError, EStreamError)
RTL_EXCEPTION_CLASS(EIntError, Exception)
RTL_EXCEPTION_CLASS(EAssertionFailed, Exception)
RTL_EXCEPTION_CLASS(EDivByZero, EIntError)
RTL_EXCEPTION_CLASS(ERangeError, EIntError)
RTL_EXCEPTION_CLASS(EMathError, Exception)
RTL_EXCEPTION_CLASS(EZeroDivide, EMathError)
RTL_EXCEPTION_CLASS(EOverflow, EMathError)
RTL_EXCEPTION_CLASS(EInvalidOp, EMathError)
RTL_EXCEPTION_CLASS(EInvalidCast, Exception)
RTL_EXCEPTION_CLASS(EAccessViolation, Exception)
RTL_EXCEPTION_CLASS(EComponentError, Exception)
RTL_EXCEPTION_CLASS(EInvalidGraphic, Exception)
RTL_EXCEPTION_CLASS(EInvalidGraphicOperation, Exception)
RTL_EXCEPTION_CLASS(EOutOfMemory, Exception)

// An input/output error of a file; ErrorCode is the platform's I/O error number
// (2 file not found, 5 access denied, 100 read beyond end of file, ...).
class EInOutError : public Exception {
public:
    explicit EInOutError(String Msg, int Code = 0) : Exception(std::move(Msg)), ErrorCode(Code) {}
    String ClassName() const override { return "EInOutError"; }
    int ErrorCode;
};

// A failed call of the system; ErrorCode is the call's last error (0 when not known).
class EOSError : public Exception {
public:
    explicit EOSError(String Msg, DWORD Code = 0) : Exception(std::move(Msg)), ErrorCode(Code) {}
    String ClassName() const override { return "EOSError"; }
    DWORD ErrorCode;
};

// A silent error: it unwinds the current operation and the application's default
// handler shows nothing.
RTL_EXCEPTION_CLASS(EAbort, Exception)

// Raises EAbort with the usual text.
[[noreturn]] void Abort();
