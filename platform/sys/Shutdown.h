#pragma once
// Ending the user's session or shutting the machine down. The privilege calls succeed,
// so a caller's preparation works as written; the shutdown itself is not this program's
// to do: ExitWindowsEx records what it was asked and answers FALSE with
// ERROR_NOT_SUPPORTED.
#include <vector>

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

enum : unsigned {
    EWX_LOGOFF = 0, EWX_SHUTDOWN = 0x1, EWX_REBOOT = 0x2, EWX_FORCE = 0x4, EWX_POWEROFF = 0x8,
};
enum : DWORD {
    TOKEN_ADJUST_PRIVILEGES = 0x20, TOKEN_QUERY = 0x8, SE_PRIVILEGE_ENABLED = 0x2,
};
constexpr const char* SE_SHUTDOWN_NAME = "SeShutdownPrivilege";

struct LUID {
    DWORD LowPart = 0;
    std::int32_t HighPart = 0;
};
struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes = 0;
};
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount = 0;
    LUID_AND_ATTRIBUTES Privileges[1];
};

BOOL OpenProcessToken(HANDLE Process, DWORD DesiredAccess, HANDLE* Token);
BOOL LookupPrivilegeValue(const char* SystemName, const char* Name, LUID* Luid);
BOOL AdjustTokenPrivileges(HANDLE Token, BOOL DisableAll, TOKEN_PRIVILEGES* NewState, DWORD BufferLength,
                           TOKEN_PRIVILEGES* PreviousState, DWORD* ReturnLength);
BOOL ExitWindowsEx(unsigned Flags, DWORD Reason);

// The flags of every ExitWindowsEx call, oldest first.
std::vector<unsigned> ExitWindowsRequests();
void ClearExitWindowsRequests();
