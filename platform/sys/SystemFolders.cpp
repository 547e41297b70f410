/*
 * Works out the folders the program asks for and makes names for temporary files. Where a test has
 * set an override it wins; otherwise the environment or a fixed default decides. Results go
 * through CopyTextOut, which handles the caller's buffer, and failures found here set the last
 * error and answer 0.
 */
#include "platform/sys/SystemFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Files.h"
#include "platform/rtl/LastError.h"
#include "platform/sys/SystemFacts.h"
#include "platform/sys/TextOut.h"

namespace {

String UserProgramFolder() {
    if (const char* dir = std::getenv("PROGRAM_DIR"); dir != nullptr && *dir != '\0')
        return ExcludeTrailingPathDelimiter(FromNativeFileName(dir));
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    String base = config != nullptr && *config != '\0'
                      ? FromNativeFileName(config)
                      : IncludeTrailingPathDelimiter(FromNativeFileName(home != nullptr ? home : "")) + ".config";
    // With XDG_CONFIG_HOME "/cfg" and a program file "tool.exe" the folder becomes "/cfg/tool".
    String program = ChangeFileExt(ExtractFileName(ProgramFileName()), "");
    if (program.empty()) program = "program";
    return IncludeTrailingPathDelimiter(base) + program;
}

DWORD ErrnoToError(int e) {
    switch (e) {
    case ENOENT: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    default: return ERROR_GEN_FAILURE;
    }
}

String Hex(unsigned n) {
    char buf[16];
    // Only the low 16 bits go into the name, so it has at most four digits: 0x1234F gives "234F".
    std::snprintf(buf, sizeof buf, "%X", n & 0xFFFF);
    return buf;
}

} // namespace

unsigned GetWindowsDirectory(char* Buffer, unsigned Size) {
    String folder = SystemFactOverrides().WindowsDirectory.value_or(UserProgramFolder());
    // Runs before the buffer is looked at, so a call that only asks for the size also makes the
    // folder, and so does one with an override.
    ForceDirectories(folder);
    return CopyTextOut(folder, Buffer, Size);
}

unsigned GetSystemDirectory(char* Buffer, unsigned Size) {
    return CopyTextOut(SystemFactOverrides().SystemDirectory.value_or("/usr/lib"), Buffer, Size);
}

DWORD GetCurrentDirectory(DWORD Size, char* Buffer) {
    String dir = GetCurrentDir();
    if (dir.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return CopyTextOut(dir, Buffer, Size);
}

BOOL SetCurrentDirectory(const char* PathName) {
    if (PathName == nullptr || !SetCurrentDir(PathName)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return 1;
}

DWORD GetTempPath(DWORD Size, char* Buffer) {
    String path = SystemFactOverrides().TempPath.value_or("");
    // An empty override counts as none.
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        path = FromNativeFileName(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
    }
    return CopyTextOut(IncludeTrailingPathDelimiter(path), Buffer, Size);
}

unsigned GetTempFileName(const char* PathName, const char* PrefixString, unsigned Unique, char* TempFileName) {
    if (PathName == nullptr || TempFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const String folder = IncludeTrailingPathDelimiter(PathName);
    const String prefix = String(PrefixString != nullptr ? PrefixString : "").substr(0, 3);
    auto nameOf = [&](unsigned n) { return folder + prefix + Hex(n) + ".tmp"; };
    auto give = [&](const String& name, unsigned n) -> unsigned {
        // The terminating zero counts, so a name of 259 characters is the longest that fits.
        if (name.size() + 1 > MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        CopyTextOut(name, TempFileName, MAX_PATH);
        return n;
    };
    if (Unique != 0) return give(nameOf(Unique), Unique);
    // Tests the longest number before any file is made. Without it, give could refuse a name after
    // its file had been created and leave that file behind.
    if (nameOf(0xFFFF).size() + 1 > MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    if (!DirectoryExists(folder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // Numbers are tried from one that moves on with every call, as the platform tries the
    // clock's; the exclusive creation settles a race with another program.
    static std::atomic<unsigned> next{static_cast<unsigned>(::getpid())};
    for (int tries = 0; tries < 0x10000; ++tries) {
        // The mask wraps the counter to 16 bits, and 0x10000 tries go once round that range when
        // no other thread takes numbers meanwhile. 0 is skipped because as an answer it means
        // failure.
        unsigned n = (next++ & 0xFFFF);
        if (n == 0) continue;
        String name = nameOf(n);
        // O_EXCL makes the test for an existing file and the creation one step.
        int fd = ::open(NativeFileName(name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return give(name, n);
        }
        // Only a name already taken is worth another number; any other error, such as a folder
        // that may not be written, would come back on each try.
        if (errno != EEXIST) {
            SetLastError(ErrnoToError(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
