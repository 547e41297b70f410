#pragma once
// Starting another program and waiting for it. The command line is split into arguments
// as the platform splits it (blanks separate, double quotes group, backslashes before a
// quote escape it) and the program is started directly, found on PATH when its name has
// no folder. The process handle is signalled when the program ends, so
// WaitForSingleObject waits for it; its exit code comes from GetExitCodeProcess.
#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

inline constexpr DWORD STILL_ACTIVE = 259;
enum : DWORD {
    DEBUG_PROCESS = 0x1, CREATE_NEW_CONSOLE = 0x10, NORMAL_PRIORITY_CLASS = 0x20, IDLE_PRIORITY_CLASS = 0x40,
    HIGH_PRIORITY_CLASS = 0x80, REALTIME_PRIORITY_CLASS = 0x100, BELOW_NORMAL_PRIORITY_CLASS = 0x4000,
    ABOVE_NORMAL_PRIORITY_CLASS = 0x8000, CREATE_NO_WINDOW = 0x08000000,
};
enum : DWORD { STARTF_USESHOWWINDOW = 0x1 };

struct STARTUPINFO {
    DWORD cb = sizeof(STARTUPINFO);
    DWORD dwFlags = 0;
    Word wShowWindow = 0;
};
struct PROCESS_INFORMATION {
    HANDLE hProcess = 0;
    HANDLE hThread = 0;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

// ApplicationName: the program (null: the command line's first argument). Environment:
// "NAME=value" entries each ended by a zero, one more zero at the end (null: this
// program's). CurrentDirectory: null for this program's. The creation flags, security
// arguments and start-up information ask for what a new console and window would get
// and are not used. FALSE with ERROR_FILE_NOT_FOUND when the program cannot be found,
// ERROR_ACCESS_DENIED when it may not be run, ERROR_DIRECTORY for a missing folder.
BOOL CreateProcess(const char* ApplicationName, char* CommandLine, void* ProcessAttributes, void* ThreadAttributes,
                   BOOL InheritHandles, DWORD CreationFlags, const char* Environment, const char* CurrentDirectory,
                   STARTUPINFO* StartupInfo, PROCESS_INFORMATION* ProcessInformation);
// STILL_ACTIVE while it runs; then its exit code (128 + the signal for a program ended
// by a signal).
BOOL GetExitCodeProcess(HANDLE Process, DWORD* ExitCode);
// The pseudo handle of this process.
HANDLE GetCurrentProcess();
// The system's number of this process.
DWORD GetCurrentProcessId();

// The priority class of this process (NORMAL_PRIORITY_CLASS at the start). Classes are
// recorded, not applied: a program that asks for real-time priority for a moment gets
// its answer back without the system's scheduler being touched. FALSE with
// ERROR_INVALID_HANDLE for another process, ERROR_INVALID_PARAMETER for an unknown class.
DWORD GetPriorityClass(HANDLE Process);
BOOL SetPriorityClass(HANDLE Process, DWORD PriorityClass);

// The environment of this process: "NAME=value" entries in Windows-1251, each ended by
// a zero, one more zero after the last. Freed with FreeEnvironmentStrings.
char* GetEnvironmentStrings();
BOOL FreeEnvironmentStrings(char* Block);

inline constexpr DWORD ERROR_DIRECTORY = 267;
