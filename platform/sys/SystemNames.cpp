/*
 * Finds the login name and the machine's name and copies them into the caller's buffer. A name in
 * SystemFactOverrides wins over the one the system gives. Both calls check the length before they
 * write, so a failed call leaves the buffer as it was and sets the last error.
 */
#include "platform/sys/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/SystemFacts.h"

namespace {

String LoginName() {
    std::vector<char> buf(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr)
        return Utf8ToAnsi(found->pw_name);
    // Reached when the password database has no entry for the effective user; an empty LOGNAME is
    // passed over so that USER can still answer.
    for (const char* name : {"LOGNAME", "USER"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return Utf8ToAnsi(value);
    return String();
}

String MachineName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return String();
    String name = Utf8ToAnsi(host);
    // Without a dot, find gives npos and the whole name stays; "pc7.office" becomes "PC7".
    name = name.substr(0, name.find('.'));
    return UpperCase(name.substr(0, MAX_COMPUTERNAME_LENGTH));
}

} // namespace

BOOL GetUserName(char* Buffer, DWORD* Size) {
    if (Size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    String name = SystemFactOverrides().UserName.value_or(LoginName());
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (Buffer == nullptr || *Size < needed) {
        *Size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(Buffer, name.c_str(), needed);
    *Size = needed;
    return 1;
}

BOOL GetComputerName(char* Buffer, DWORD* Size) {
    if (Size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    String name = SystemFactOverrides().ComputerName.value_or(MachineName());
    // "PC7" needs 4 bytes: Size 3 fails and comes back as 4, Size 4 succeeds and comes back as 3.
    if (Buffer == nullptr || *Size < name.size() + 1) {
        *Size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    std::memcpy(Buffer, name.c_str(), name.size() + 1);
    *Size = static_cast<DWORD>(name.size());
    return 1;
}
