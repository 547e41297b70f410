#pragma once
// The system's message texts for the error numbers its calls leave, in the language of
// the program's profile (Russian), and the operating-system error the program raises
// when a call fails (Win32Check).
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

enum : DWORD {
    FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x0100, FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200,
    FORMAT_MESSAGE_FROM_STRING = 0x0400, FORMAT_MESSAGE_FROM_HMODULE = 0x0800, FORMAT_MESSAGE_FROM_SYSTEM = 0x1000,
    FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x2000, FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x00FF,
};
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;

// With FORMAT_MESSAGE_FROM_SYSTEM: the text of MessageId ended by CR LF (no line end
// with FORMAT_MESSAGE_MAX_WIDTH_MASK) into Buffer, answering its length; 0 with
// ERROR_MR_MID_NOT_FOUND for a number the system has no text for, with
// ERROR_INSUFFICIENT_BUFFER when it does not fit. Other sources are not offered
// (ERROR_INVALID_PARAMETER); inserts are left as they are; the language is not looked at.
DWORD FormatMessage(DWORD Flags, const void* Source, DWORD MessageId, DWORD LanguageId, char* Buffer, DWORD Size,
                    void* Arguments);

// The system's text for an error number, without the line end; "" for an unknown number.
String SysErrorMessage(DWORD ErrorCode);
// Raises EOSError with the last error's number and text.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD LastError);
// RetVal, or EOSError for the last error when it is FALSE.
BOOL Win32Check(BOOL RetVal);
