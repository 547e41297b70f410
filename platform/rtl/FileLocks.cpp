#include "platform/rtl/FileLocks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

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

bool RecordLocked(int Handle) {
    // Whether a write lock on the whole file could be placed through Handle's own open file
    // description: every other lock, of whatever kind or holder, stands in its way. An open
    // file description's lock, unlike a process's, conflicts with this process's own.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;   // to the end of the file, however far it grows
    if (::fcntl(Handle, F_OFD_GETLK, &probe) != 0) return true;
    return probe.l_type != F_UNLCK;
}

bool OpenInThisProcess(dev_t Device, ino_t Inode) {
    DIR* handles = ::opendir("/proc/self/fd");
    if (handles == nullptr) return true;
    bool open = false;
    while (const dirent* e = ::readdir(handles)) {
        if (e->d_name[0] == '.') continue;
        // A handle closed since the listing answers EBADF and is passed over.
        struct stat st {};
        if (::fstat(std::atoi(e->d_name), &st) == 0 && st.st_dev == Device && st.st_ino == Inode) {
            open = true;
            break;
        }
    }
    ::closedir(handles);
    return open;
}
