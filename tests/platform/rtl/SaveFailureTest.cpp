// A save whose system calls fail as a full or failing disk fails them: one call at a time
// (the n-th of a kind, through the platform's seam) and every call of a kind (a seccomp
// filter), under a long job and without one, for a file under one flush piece and one over
// it. Each save is refused with the system's reason and leaves no temporary; one that
// fails before the new file has its place keeps the old file byte for byte, and one that
// fails after says that the new file is in place.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/SaveCallsDisarmed.h"

namespace {

// A file under one flush piece (4 MB), and one over it: two pieces, each flushed and
// waited for on its own under a long job.
constexpr std::size_t SmallFile = std::size_t(100) << 10, LargeFile = std::size_t(5) << 20;

// A save as the program's savers make one: the bytes written in pieces, then committed.
void Save(const String& Name, const std::string& Bytes) {
    constexpr std::size_t piece = std::size_t(64) << 10;
    TFileReplacement file(Name);
    for (std::size_t at = 0; at < Bytes.size(); at += piece)
        file.WriteBuffer(Bytes.data() + at, static_cast<Int64>(std::min(piece, Bytes.size() - at)));
    file.Commit();
}

// What a save that should fail left: the error's text, whether the file reached the disk
// whole as the long job was told, and what the folder then holds.
struct TRefusal {
    String Message;
    bool ToldWhole = false;
};

TRefusal SaveExpectingRefusal(const String& Name, const std::string& Bytes, bool LongJob) {
    TRefusal refusal;
    std::optional<TLongJobScope> job;
    if (LongJob) job.emplace([&](TLongWork Work, Int64 Done, Int64 Total) {
        refusal.ToldWhole = refusal.ToldWhole || (Work == TLongWork::FileFlushed && Done == Total);
    });
    try {
        Save(Name, Bytes);
        refusal.Message = "saved";
    } catch (const EWriteError& e) {
        refusal.Message = e.Message();
    }
    return refusal;
}

// The calls of a save, and which of them a save makes in each case.
enum class TMade { Always, UnderALongJob, UnderALongJobOverOnePiece };

// Where a call comes in the save: before the file has reached the disk, after that but
// before it has its place (the old file still in it), or once it has its place.
enum class TStage { Flushing, Flushed, Placed };

struct TFailingCall {
    const char* What;
    TSaveCall Call;
    int Nth;
    TMade Made;
    TStage Stage;
};

const TFailingCall FailingCalls[] = {
    {"the first write", TSaveCall::Write, 1, TMade::Always, TStage::Flushing},
    {"a later write", TSaveCall::Write, 2, TMade::Always, TStage::Flushing},
    {"fchmod", TSaveCall::Fchmod, 1, TMade::Always, TStage::Flushing},
    {"the first range handed to the disk", TSaveCall::RangeFlush, 1, TMade::UnderALongJob, TStage::Flushing},
    {"a later range handed to the disk", TSaveCall::RangeFlush, 2, TMade::UnderALongJobOverOnePiece, TStage::Flushing},
    {"the wait for the first range", TSaveCall::RangeWait, 1, TMade::UnderALongJob, TStage::Flushing},
    {"the wait for a later range", TSaveCall::RangeWait, 2, TMade::UnderALongJobOverOnePiece, TStage::Flushing},
    {"the file's fsync", TSaveCall::Fsync, 1, TMade::Always, TStage::Flushing},
    {"the file's close", TSaveCall::Close, 1, TMade::Always, TStage::Flushed},
    {"rename", TSaveCall::Rename, 1, TMade::Always, TStage::Flushed},
    {"the folder's fsync", TSaveCall::Fsync, 2, TMade::Always, TStage::Placed},
    {"the folder's close", TSaveCall::Close, 2, TMade::Always, TStage::Placed},
    {"the close of the handle that held the lock", TSaveCall::Close, 3, TMade::Always, TStage::Placed},
};

bool MadeIn(TMade Made, bool LongJob, bool Large) {
    switch (Made) {
    case TMade::Always: return true;
    case TMade::UnderALongJob: return LongJob;
    default: return LongJob && Large;
    }
}

// Whether the file holds Bytes, read a piece at a time: a copy of a file of megabytes for
// every case would cost the test most of its time.
bool Holds(const String& Name, const std::string& Bytes) {
    std::FILE* f = std::fopen(NativeFileName(Name).c_str(), "rb");
    if (f == nullptr) return false;
    char piece[1 << 16];
    std::size_t at = 0, n = 0;
    bool same = true;
    while (same && (n = std::fread(piece, 1, sizeof piece, f)) > 0) {
        same = at + n <= Bytes.size() && std::memcmp(piece, Bytes.data() + at, n) == 0;
        at += n;
    }
    std::fclose(f);
    return same && at == Bytes.size();
}

// The same check for every case: refused with the reason (and, once placed, that the new
// file is in place: Placed), the old file or (once placed) the new one in place, and
// nothing else in the folder.
void ExpectRefused(const TRefusal& Refusal, const String& Name, int Errno, const std::string& Kept,
                   const char* Placed = nullptr) {
    EXPECT_EQ(Refusal.Message, "Ошибка записи файла '" + Name + "': " + FileErrorText(Errno) +
                                   (Placed != nullptr ? ": " + String(Placed) : String()));
    EXPECT_TRUE(Holds(Name, Kept)) << "the file holds " << FileBytes(Name).size() << " bytes, of " << Kept.size()
                                   << " expected";
    EXPECT_EQ(NamesIn(ExtractFilePath(Name)), std::vector<std::string>{ExtractFileName(Name)}) << "no temporary";
}

}  // namespace

TEST(SaveFailure, EachCallOfASaveFailingInTurnRefusesTheSave) {
    const TSaveCallsDisarmed disarmed;
    const String folder = FreshFolder();
    const String name = folder + "data.bin";
    for (const bool large : {false, true}) {
        const std::string old(large ? LargeFile : SmallFile, 'o'), fresh(old.size() + 1, 'n');
        for (const bool job : {false, true}) {
            for (const int error : {ENOSPC, EIO}) {
                for (const TFailingCall& c : FailingCalls) {
                    if (!MadeIn(c.Made, job, large)) continue;
                    SCOPED_TRACE(std::string(c.What) + (job ? ", under a long job" : "") + ", " +
                                 (large ? "over one piece" : "under one piece") + ", " + FileErrorText(error));
                    WriteBytes(name, old);
                    FailSaveCall(c.Call, c.Nth, error);
                    const TRefusal refusal = SaveExpectingRefusal(name, fresh, job);
                    DisarmSaveCalls();
                    const bool placed = c.Stage == TStage::Placed;
                    ExpectRefused(refusal, name, error, placed ? fresh : old, placed ? SPlacedOverOld : nullptr);
                    // The box counts the whole file on the disk once its flush succeeded,
                    // before the close, the rename or the folder's flush fails.
                    if (job) {
                        EXPECT_EQ(refusal.ToldWhole, c.Stage != TStage::Flushing) << "what the box counts on the disk";
                    }
                }
            }
        }
    }
}

// The box counts the last piece of a file on the disk only once the file's fsync has
// answered for it: a fsync that takes long, told of meanwhile, and then fails, leaves the
// whole file never counted.
TEST(SaveFailure, ASlowFsyncThatFailsNeverHadTheWholeFileCounted) {
    const TSaveCallsDisarmed disarmed;
    const String name = FreshFolder() + "data.bin";
    const std::thread::id saving = std::this_thread::get_id();
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "over one piece" : "under one piece");
        std::mutex lock;
        std::condition_variable toldAgain;
        int tells = 0;
        bool toldWhole = false;
        TLongJobScope job([&](TLongWork Work, Int64 Done, Int64 Total) {
            std::lock_guard<std::mutex> hold(lock);
            ++tells;
            toldWhole = toldWhole || (Work == TLongWork::FileFlushed && Done == Total);
            toldAgain.notify_all();
        });
        // The fsync beside the saving thread waits until the box has been told twice more.
        BeforeSaveCall(TSaveCall::Fsync, [&] {
            if (std::this_thread::get_id() == saving) return;
            std::unique_lock<std::mutex> hold(lock);
            const int from = tells;
            EXPECT_TRUE(toldAgain.wait_for(hold, std::chrono::seconds(30), [&] { return tells >= from + 2; }));
        });
        FailSaveCall(TSaveCall::Fsync, 1, EIO);
        const std::string fresh(large ? LargeFile : SmallFile, 'n');
        EXPECT_THROW(Save(name, fresh), EWriteError);
        DisarmSaveCalls();
        EXPECT_FALSE(toldWhole);
    }
}

// A new file whose place the system did not confirm is said to be new, not to stand over
// an old one.
TEST(SaveFailure, ANewFileWhosePlaceIsNotConfirmedIsSaidToBeWritten) {
    const TSaveCallsDisarmed disarmed;
    const String folder = FreshFolder();
    const String name = folder + "data.bin";
    for (const TFailingCall& c : FailingCalls) {
        if (c.Stage != TStage::Placed) continue;
        SCOPED_TRACE(c.What);
        DeleteFile(name);
        FailSaveCall(c.Call, c.Nth, EIO);
        const TRefusal refusal = SaveExpectingRefusal(name, "new", false);
        DisarmSaveCalls();
        ExpectRefused(refusal, name, EIO, "new", SPlacedNew);
    }
}

// A disk that has failed for good: every call of a kind fails, on the saving thread and
// on the one that flushes the file beside it.
TEST(SaveFailure, EveryCallOfAKindFailingRefusesTheSave) {
    const String folder = FreshFolder();
    const String name = folder + "data.bin";
    const struct {
        const char* What;
        long Call;
        bool UnderALongJobOnly;
    } calls[] = {
        {"write", SYS_write, false},   {"fchmod", SYS_fchmod, false}, {"sync_file_range", SYS_sync_file_range, true},
        {"fsync", SYS_fsync, false},   {"rename", SYS_rename, false},
    };
    for (const bool large : {false, true}) {
        const std::string old(large ? LargeFile : SmallFile, 'o'), fresh(old.size() + 1, 'n');
        for (const bool job : {false, true}) {
            for (const int error : {ENOSPC, EIO}) {
                for (const auto& c : calls) {
                    if (c.UnderALongJobOnly && !job) continue;
                    SCOPED_TRACE(std::string("every ") + c.What + (job ? ", under a long job" : "") + ", " +
                                 (large ? "over one piece" : "under one piece") + ", " + FileErrorText(error));
                    WriteBytes(name, old);
                    TRefusal refusal;
                    const std::string why =
                        WithSystemCallFailing(c.Call, error, [&] { refusal = SaveExpectingRefusal(name, fresh, job); });
                    if (!why.empty()) GTEST_SKIP() << why;
                    ExpectRefused(refusal, name, error, old);
                }
            }
        }
    }
}

// A file system that does not flush by ranges, or keeps no folder to flush, refuses those
// calls with EINVAL: the file is flushed whole by fsync, and the save goes on.
TEST(SaveFailure, CallsAFileSystemDoesNotOfferAreNoFailure) {
    const TSaveCallsDisarmed disarmed;
    const String folder = FreshFolder();
    const String name = folder + "data.bin";
    const std::string fresh(LargeFile, 'n');
    const struct {
        const char* What;
        TSaveCall Call;
        int Nth;
    } refused[] = {
        {"a range handed to the disk", TSaveCall::RangeFlush, 1},
        {"the wait for a range", TSaveCall::RangeWait, 2},
        {"the folder's fsync", TSaveCall::Fsync, 2},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.What);
        WriteBytes(name, "old");
        FailSaveCall(r.Call, r.Nth, EINVAL);
        bool toldWhole = false;
        {
            TLongJobScope job([&](TLongWork Work, Int64 Done, Int64 Total) {
                toldWhole = toldWhole || (Work == TLongWork::FileFlushed && Done == Total);
            });
            EXPECT_NO_THROW(Save(name, fresh));
        }
        DisarmSaveCalls();
        EXPECT_TRUE(Holds(name, fresh));
        EXPECT_TRUE(toldWhole);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"data.bin"});
    }
}
