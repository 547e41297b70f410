#pragma once
// Advisory locks on whole files (flock), taken without waiting, and how a refusal reads:
// another holder, a file system that keeps no locks, or an error of its own.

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
