#pragma once
// Advisory locks on files: whole-file locks (flock), taken without waiting, and how a
// refusal reads: another holder, a file system that keeps no locks, or an error of its
// own; and whether anyone holds a record lock (fcntl) on a file, asked without taking one.
#include <sys/types.h>

// What a lock taken without waiting came to.
enum class TFileLock {
    Taken,   // held now by this opening
    Held,    // another holder keeps the file: EWOULDBLOCK, or EACCES as an SMB share
             // answers a conflicting lock; errno is EBUSY ("Файл занят")
    Unkept,  // the file system keeps no locks (ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS: a
             // network share without its lock service, some FUSE file systems): the file
             // is used without one, as everyone else on it does
    Failed,  // any other error (EIO, ...), errno telling it: the file is not used
};

// Takes Operation (LOCK_SH or LOCK_EX) on the open file Handle without waiting.
TFileLock TryFileLock(int Handle, int Operation);

// Whether a record lock lies on any part of the file behind Handle: a POSIX lock of any
// process, this one's too, or the lock of an open file description other than Handle's.
// Only asked, so that no one's lock is disturbed; where the system cannot say, the file
// counts as locked.
bool RecordLocked(int Handle);

// Whether this process has the file Device/Inode open through any handle. Closing any
// handle of a file drops every POSIX lock the process holds on it, so a file that may hold
// one of the program's own is not to be opened and closed in passing. Where the process's
// handles cannot be listed, the file counts as open.
bool OpenInThisProcess(dev_t Device, ino_t Inode);
