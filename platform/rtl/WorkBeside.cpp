#include "platform/rtl/WorkBeside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/rtl/SaveCalls.h"

namespace {

thread_local TLongJobScope* LongJob = nullptr;   // the calling thread's innermost job
std::atomic<bool> ThreadsRefused{false};

// A saved file reaches the disk this many bytes at a time, each told as it has.
// It is handed to the disk FlushAhead pieces ahead of the one waited for.
constexpr Int64 FlushPiece = Int64(4) << 20, FlushAhead = 8;

// Errors of a range flush that say the file system does not flush by ranges: fsync then
// does all of it.
bool RangesRefused(int Errno) { return Errno == EINVAL || Errno == ENOSYS || Errno == EOPNOTSUPP; }

}  // namespace

std::thread StartBeside(std::function<void()> Run) {
    if (ThreadsRefused) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(Run));
}

void RefuseThreadsBeside(bool Refuse) { ThreadsRefused = Refuse; }

TLongJobScope::TLongJobScope(TLongJobTell Tell) : FTell(std::move(Tell)), FOuter(std::exchange(LongJob, this)) {}

TLongJobScope::~TLongJobScope() { LongJob = FOuter; }

void TellLongJob(TLongWork Work, Int64 Done, Int64 Total) {
    if (LongJob != nullptr && LongJob->FTell) LongJob->FTell(Work, Done, Total);
}

bool LongJobListens() { return LongJob != nullptr; }

int WaitForSystem(std::function<int()> Wait) {
    if (!LongJobListens()) return Wait();
    return RunBeside<int>(std::move(Wait), [] { TellLongJob(TLongWork::Waiting); });
}

int FlushToDisk(int Handle) {
    const auto sync = [Handle] { return SaveFsync(Handle) == 0 ? 0 : errno; };
    struct stat st {};
    if (!LongJobListens() || ::fstat(Handle, &st) != 0) return sync();
    const Int64 total = st.st_size;
    std::atomic<Int64> flushed{0};
    const int error = RunBeside<int>(
        [&] {
            // The file goes to the disk piece by piece, a few pieces handed to it ahead of
            // the one waited for. The kernel tells a write-back error once, to the first
            // call that asks: the first error of any range is the flush's, for fsync would
            // then answer 0 for a file the disk never took.
            int failed = 0;
            const auto range = [&](Int64 At, unsigned Flags) {
                if (failed == 0 && SaveSyncRange(Handle, At, FlushPiece, Flags) != 0) failed = errno;
            };
            constexpr unsigned write = SYNC_FILE_RANGE_WRITE;
            constexpr unsigned wait = SYNC_FILE_RANGE_WAIT_BEFORE | write | SYNC_FILE_RANGE_WAIT_AFTER;
            for (Int64 at = 0; at < FlushAhead * FlushPiece && at < total; at += FlushPiece) range(at, write);
            for (Int64 at = 0; at < total && failed == 0; at += FlushPiece) {
                if (const Int64 ahead = at + FlushAhead * FlushPiece; ahead < total) range(ahead, write);
                range(at, wait);
                // The last piece counts only once the fsync below has answered for it.
                if (failed == 0 && at + FlushPiece < total) flushed = at + FlushPiece;
            }
            return failed != 0 && !RangesRefused(failed) ? failed : sync();
        },
        [&] { TellLongJob(TLongWork::FileFlushed, flushed, total); });
    if (error == 0) TellLongJob(TLongWork::FileFlushed, total, total);
    return error;
}

Int64 FileBytesNow(const std::string& NativePath) {
    struct stat st {};
    return ::stat(NativePath.c_str(), &st) == 0 ? static_cast<Int64>(st.st_size) : 0;
}

int ThisThreadNumber() { return static_cast<int>(syscall(SYS_gettid)); }

Int64 ThreadBytesRead(int Number) {
    const std::string path = "/proc/self/task/" + std::to_string(Number) + "/io";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    char key[32];
    long long value = 0;
    Int64 read = -1;
    while (std::fscanf(f, "%31s %lld", key, &value) == 2)
        if (std::strcmp(key, "rchar:") == 0) read = value;
    std::fclose(f);
    return read;
}
