#include "platform/rtl/SaveCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

constexpr int CallKinds = static_cast<int>(TSaveCall::Close) + 1;

// What a test armed: each kind's calls still to come before the failing one (it fails as
// its count goes from 1 to 0), and its error.
struct TArmedCall {
    std::atomic<int> Left{0};
    std::atomic<int> Errno{0};
};
TArmedCall Armed[CallKinds];
std::atomic<bool> AnyArmed{false};

// The error the call of Kind now made is to fail with, or 0.
int ArmedFailure(TSaveCall Kind) {
    if (!AnyArmed.load(std::memory_order_relaxed)) return 0;
    TArmedCall& armed = Armed[static_cast<int>(Kind)];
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
    const int closed = ::close(Handle);
    if (const int error = ArmedFailure(TSaveCall::Close)) return Failed(error);
    return closed;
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
    int error = SaveFsync(FHandle) != 0 && errno != EINVAL ? errno : 0;
    if (SaveClose(std::exchange(FHandle, -1)) != 0 && error == 0) error = errno;
    return error;
}

void FailSaveCall(TSaveCall Call, int Nth, int Errno) {
    TArmedCall& armed = Armed[static_cast<int>(Call)];
    armed.Errno = Errno;
    armed.Left = Nth;
    AnyArmed = true;
}

void DisarmSaveCalls() {
    AnyArmed = false;
    for (TArmedCall& armed : Armed) armed.Left = 0;
}
