#include "platform/rtl/FileLocks.h"

#include <sys/file.h>

#include <cerrno>

TFileLock TryFileLock(int Handle, int Operation) {
    if (::flock(Handle, Operation | LOCK_NB) == 0) return TFileLock::Taken;
    switch (errno) {
    case EWOULDBLOCK:
    case EACCES:
        errno = EBUSY;
        return TFileLock::Held;
    case ENOLCK:
    case EOPNOTSUPP:
    case EINVAL:
    case ENOSYS: return TFileLock::Unkept;
    default: return TFileLock::Failed;
    }
}
