#include "platform/rtl/WorkBeside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

thread_local TLongJobScope* LongJob = nullptr;   // the calling thread's innermost job
std::atomic<bool> ThreadsRefused{false};

// A saved file reaches the disk this many bytes at a time, each told as it has.
// It is handed to the disk FlushAhead pieces ahead of the one waited for.
constexpr Int64 FlushPiece = Int64(4) << 20, FlushAhead = 8;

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
    const auto sync = [Handle] { return ::fsync(Handle) == 0 ? 0 : errno; };
    struct stat st {};
    if (!LongJobListens() || ::fstat(Handle, &st) != 0) return sync();
    const Int64 total = st.st_size;
    std::atomic<Int64> flushed{0};
    const int error = RunBeside<int>(
        [&] {
            // The file goes to the disk piece by piece, a few pieces handed to it ahead of
            // the one waited for; what a file system does not flush by ranges, fsync does.
            constexpr unsigned write = SYNC_FILE_RANGE_WRITE;
            constexpr unsigned wait = SYNC_FILE_RANGE_WAIT_BEFORE | write | SYNC_FILE_RANGE_WAIT_AFTER;
            for (Int64 at = 0; at < FlushAhead * FlushPiece && at < total; at += FlushPiece)
                ::sync_file_range(Handle, at, FlushPiece, write);
            for (Int64 at = 0; at < total; at += FlushPiece) {
                if (const Int64 ahead = at + FlushAhead * FlushPiece; ahead < total)
                    ::sync_file_range(Handle, ahead, FlushPiece, write);
                if (::sync_file_range(Handle, at, FlushPiece, wait) != 0) break;
                flushed = std::min(at + FlushPiece, total);
            }
            return sync();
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
