#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/CommApi.h"
#include "platform/comm/CommPorts.h"
#include "platform/comm/SerialDevice.h"
#include "platform/rtl/FileLocks.h"

HANDLE CreateFile(const char* FileName, DWORD, DWORD, void*, DWORD, DWORD FlagsAndAttributes, HANDLE) {
    String device = FileName != nullptr ? ComPortDevice(ComPortNumberOfName(FileName)) : String();
    if (device.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Only a terminal is a serial line. A file, a folder, a pipe or another device
    // behind a port's name is no port: it is not opened for writing, nor locked.
    struct stat st;
    if (stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const bool held = errno == EACCES || errno == EPERM || errno == EBUSY;
        SetLastError(held ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!isatty(fd)) {
        close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // One holder at a time, whichever process: the lock works for root too, and
    // TIOCEXCL also keeps out programs that do not take the lock (root ignores it).
    const TFileLock lock = TryFileLock(fd, LOCK_EX);
    if (lock == TFileLock::Held || lock == TFileLock::Failed) {
        close(fd);
        SetLastError(lock == TFileLock::Held ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE);
        return INVALID_HANDLE_VALUE;
    }
    if (geteuid() != 0) ioctl(fd, TIOCEXCL);
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::make_shared<TSerialDevice>(fd, (FlagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0));
}
