/*
 * Answers the sequence a program goes through before a shutdown: open the token, look up the
 * privilege, enable it, ask for the exit. The first three steps check their arguments and succeed
 * without changing any privilege. The last one only adds its flags to a locked list.
 */
#include "platform/sys/Shutdown.h"

#include <mutex>

#include "platform/rtl/LastError.h"

namespace {

// What the token handle stands for: this process's privileges, which it holds already.
class TTokenObject : public THandleObject {};

struct TShutdownLog {
    std::mutex Lock;
    std::vector<unsigned> Requests;
};

TShutdownLog& Log() {
    static TShutdownLog log;
    return log;
}

} // namespace

BOOL OpenProcessToken(HANDLE, DWORD, HANDLE* Token) {
    if (Token == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *Token = AddHandle(std::make_shared<TTokenObject>());
    return 1;
}

BOOL LookupPrivilegeValue(const char*, const char* Name, LUID* Luid) {
    if (Name == nullptr || Luid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *Luid = LUID{19, 0};  // the shutdown privilege's number on the platform
    return 1;
}

BOOL AdjustTokenPrivileges(HANDLE Token, BOOL, TOKEN_PRIVILEGES*, DWORD, TOKEN_PRIVILEGES* PreviousState,
                           DWORD* ReturnLength) {
    // A handle that OpenProcessToken did not make is refused here.
    if (!FindHandleOf<TTokenObject>(Token)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // No privilege changes, so there is no earlier state to give back.
    if (PreviousState != nullptr) PreviousState->PrivilegeCount = 0;
    if (ReturnLength != nullptr) *ReturnLength = 0;
    // Callers read the last error even after TRUE, since the platform reports privileges it could
    // not assign that way.
    SetLastError(ERROR_SUCCESS);
    return 1;
}

BOOL ExitWindowsEx(unsigned Flags, DWORD) {
    {
        std::lock_guard<std::mutex> guard(Log().Lock);
        Log().Requests.push_back(Flags);
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}

std::vector<unsigned> ExitWindowsRequests() {
    std::lock_guard<std::mutex> guard(Log().Lock);
    return Log().Requests;
}

void ClearExitWindowsRequests() {
    std::lock_guard<std::mutex> guard(Log().Lock);
    Log().Requests.clear();
}
