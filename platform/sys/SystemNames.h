#pragma once
// Who runs the program and on which machine: the user's login name and the machine's
// name as the platform gives it (at most 15 characters, upper case, the host name's
// first part).
#include "platform/rtl/Types.h"

inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
inline constexpr DWORD UNLEN = 256;

// Size: the buffer's size in, the name's length with its zero out. FALSE with
// ERROR_INSUFFICIENT_BUFFER (and the size needed in Size) when it does not fit.
BOOL GetUserName(char* Buffer, DWORD* Size);
// Size: the buffer's size in, the name's length without its zero out. FALSE with
// ERROR_BUFFER_OVERFLOW (and the size needed in Size) when it does not fit.
BOOL GetComputerName(char* Buffer, DWORD* Size);
