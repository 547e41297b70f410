#include "platform/rtl/SaveCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/rtl/WorkBeside.h"

namespace {

constexpr int CallKinds = static_cast<int>(TSaveCall::Close) + 1;

// What a test armed: each kind's calls still to come before the failing one (it fails as
// its count goes from 1 to 0), its error, and what runs before each call.
struct TArmedCall {
    std::atomic<int> Left{0};
    std::atomic<int> Errno{0};
    std::function<void()> Before;   // under ArmedLock
};
TArmedCall Armed[CallKinds];
std::atomic<bool> AnyArmed{false};
std::mutex ArmedLock;

// The error the call of Kind now made is to fail with, or 0, once what a test has it do
// first is done.
int ArmedFailure(TSaveCall Kind) {
    if (!AnyArmed.load(std::memory_order_relaxed)) return 0;
    TArmedCall& armed = Armed[static_cast<int>(Kind)];
    std::function<void()> before;
    {
        std::lock_guard<std::mutex> lock(ArmedLock);
        before = armed.Before;
    }
    if (before) before();
    return armed.Left.fetch_sub(1) == 1 ? armed.Errno.load() : 0;
}

int Failed(int Errno) {
    errno = Errno;
    return -1;
}

}  // namespace

ssize_t SaveWrite(int Handle, const void* Buffer, std::size_t Count) {
    if (const int error = ArmedFailure(TSaveCall::Write)) return Failed(error);
    return ::write(Handle, Buffer, Count);
}

ssize_t SaveWritev(int Handle, const iovec* Parts, int Count) {
    if (const int error = ArmedFailure(TSaveCall::Write)) return Failed(error);
    return ::writev(Handle, Parts, Count);
}

int SaveSyncRange(int Handle, off64_t Offset, off64_t Bytes, unsigned Flags) {
    const bool waits = (Flags & SYNC_FILE_RANGE_WAIT_AFTER) != 0;
    if (const int error = ArmedFailure(waits ? TSaveCall::RangeWait : TSaveCall::RangeFlush)) return Failed(error);
    return ::sync_file_range(Handle, Offset, Bytes, Flags);
}

int SaveFsync(int Handle) {
    if (const int error = ArmedFailure(TSaveCall::Fsync)) return Failed(error);
    return ::fsync(Handle);
}

int SaveFchmod(int Handle, mode_t Mode) {
    if (const int error = ArmedFailure(TSaveCall::Fchmod)) return Failed(error);
    return ::fchmod(Handle, Mode);
}

int SaveRename(const char* From, const char* To) {
    if (const int error = ArmedFailure(TSaveCall::Rename)) return Failed(error);
    return std::rename(From, To);
}

int SaveLink(const char* From, const char* To) {
    if (const int error = ArmedFailure(TSaveCall::Link)) return Failed(error);
    return ::link(From, To);
}

int SaveClose(int Handle) {
    const int error = ArmedFailure(TSaveCall::Close);
    const int closed = ::close(Handle);
    return error != 0 ? Failed(error) : closed;
}

bool NoHardLinks(int Errno) { return Errno == EPERM || Errno == EOPNOTSUPP || Errno == ENOSYS; }

namespace {

// The calls of the roads of the no-replace rename, each through the seam.
int ArmedRenameNoReplace(const char* From, const char* To) {
    if (const int error = ArmedFailure(TSaveCall::Rename)) return Failed(error);
    return ::renameat2(AT_FDCWD, From, AT_FDCWD, To, RENAME_NOREPLACE);
}

int ArmedUnlink(const char* Name) {
    if (const int error = ArmedFailure(TSaveCall::Unlink)) return Failed(error);
    return ::unlink(Name);
}

int ArmedCreate(const char* Name) {
    if (const int error = ArmedFailure(TSaveCall::Create)) return Failed(error);
    return ::open(Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int ArmedFstat(int Handle, struct stat* Status) {
    if (const int error = ArmedFailure(TSaveCall::Fstat)) return Failed(error);
    return ::fstat(Handle, Status);
}

int ArmedLstat(const char* Name, struct stat* Status) {
    if (const int error = ArmedFailure(TSaveCall::Lstat)) return Failed(error);
    return ::lstat(Name, Status);
}

// Whether To still names the placeholder as it was made, empty: 0, EEXIST where another
// file has the name, the placeholder has been written into, or nothing has the name
// (another program took the placeholder away, and a rename now would refuse no file that
// took the name meanwhile), else why the look failed. Own is what the placeholder's handle
// told it is; where it told nothing, the placeholder is known only as it was made, an
// empty file of this user's.
int PlaceholderLook(const char* To, const struct stat* Own) {
    struct stat now {};
    if (ArmedLstat(To, &now) != 0) return errno == ENOENT ? EEXIST : errno;
    const bool same = Own != nullptr ? now.st_dev == Own->st_dev && now.st_ino == Own->st_ino
                                     : S_ISREG(now.st_mode) && now.st_uid == ::geteuid();
    return same && now.st_size == 0 ? 0 : EEXIST;
}

// Where the file system makes no second names: To is taken by creating the placeholder
// under it, which refuses a file that is there, and the rename then replaces the
// placeholder alone. Its handle stays open until the end, so that its inode's number is
// given to no other file while the looks compare it. Whatever fails, the placeholder goes
// again, where a look still finds it under To.
int RenameOverPlaceholder(const char* From, const char* To) {
    const int held = ArmedCreate(To);
    if (held < 0) return errno;
    struct stat own {};
    const bool known = ArmedFstat(held, &own) == 0;
    int error = known ? PlaceholderLook(To, &own) : errno;
    if (error == 0 && SaveRename(From, To) != 0) error = errno;
    // A clean-up that fails leaves nothing more to do: the rename's own failure is told.
    if (error != 0 && PlaceholderLook(To, known ? &own : nullptr) == 0) ArmedUnlink(To);
    // Nothing was written through the placeholder's handle, and once the rename is made
    // the placeholder is replaced: its close says nothing of the file renamed, and is not
    // asked.
    ::close(held);
    return error;
}

}  // namespace

int SaveRenameNoReplace(const char* From, const char* To) {
    if (ArmedRenameNoReplace(From, To) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system refuses the flag: a second name, which a link refuses to give where
    // the name is taken, and then the first name goes; where it will not, the second goes
    // again (its failure leaves nothing more to do).
    if (SaveLink(From, To) == 0) {
        if (ArmedUnlink(From) == 0) return 0;
        const int error = errno;
        ArmedUnlink(To);
        return error;
    }
    if (!NoHardLinks(errno)) return errno;
    return RenameOverPlaceholder(From, To);
}

int SaveWriteAll(int Handle, const void* Bytes, std::size_t Count) {
    const char* at = static_cast<const char*>(Bytes);
    while (Count > 0) {
        const ssize_t n = SaveWrite(Handle, at, Count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        at += n;
        Count -= static_cast<std::size_t>(n);
    }
    return 0;
}

TFolderFlush::TFolderFlush(const std::string& NativeFolder) {
    FHandle = ::open(NativeFolder.empty() ? "." : NativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FError = FHandle < 0 && errno != EACCES ? errno : 0;
}

TFolderFlush::~TFolderFlush() {
    if (FHandle >= 0) ::close(FHandle);
}

int TFolderFlush::Flush() {
    if (FHandle < 0) return 0;
    // A slow disk takes its time over the folder too: a long job keeps its windows painted.
    const int handle = FHandle;
    int error = WaitForSystem([handle] { return SaveFsync(handle) != 0 && errno != EINVAL ? errno : 0; });
    if (SaveClose(std::exchange(FHandle, -1)) != 0 && error == 0) error = errno;
    return error;
}

void FailSaveCall(TSaveCall Call, int Nth, int Errno) {
    TArmedCall& armed = Armed[static_cast<int>(Call)];
    armed.Errno = Errno;
    armed.Left = Nth;
    AnyArmed = true;
}

void BeforeSaveCall(TSaveCall Call, std::function<void()> Before) {
    {
        std::lock_guard<std::mutex> lock(ArmedLock);
        Armed[static_cast<int>(Call)].Before = std::move(Before);
    }
    AnyArmed = true;
}

void DisarmSaveCalls() {
    AnyArmed = false;
    std::lock_guard<std::mutex> lock(ArmedLock);
    for (TArmedCall& armed : Armed) {
        armed.Left = 0;
        armed.Before = nullptr;
    }
}
