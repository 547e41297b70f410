/*
 * Starts a program through CreateProcess, blocks the calling thread without pumping messages until
 * that program ends, then reads its exit code and closes both handles.
 */
#include <vector>

#include "platform/rtl/Sync.h"
#include "platform/sys/Process.h"
#include "serial/SioMisc.h"

LongInt SioWinExecAndWait32(const char* Path, const char* Params, Word Show) {
    String commandLine = Path != nullptr ? Path : "";
    if (Params != nullptr && *Params != '\0') commandLine += String(" ") + Params;
    // CreateProcess takes a writable, zero-terminated command line, hence the copy with its own
    // terminator. Path "a.exe" and Params "/x" give "a.exe /x".
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFO startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = Show;
    PROCESS_INFORMATION process;
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, 0, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                       nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<LongInt>(exitCode);
}
