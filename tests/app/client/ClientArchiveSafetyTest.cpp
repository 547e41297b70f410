// Archive files and images that must not cost the old file, the window or the memory:
// saves that fail half-way, files that are no files, and files beyond their own limits.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/SaveCalls.h"
#include "tests/app/client/ArchiveTestData.h"
#include "tests/app/client/ClientFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/SaveCallsDisarmed.h"

namespace {


// Looks only at the folder's own level, but counts names with a leading dot too, so a leftover
// temporary shows up as one entry more.
std::size_t EntriesIn(const std::string& Folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder)) ++n;
    return n;
}

// Empties the folder before use, so what an earlier run or loop pass left there cannot disturb the
// counts taken by EntriesIn. Callers add the slash before a file name themselves.
std::string FreshArchiveFolder(const std::string& Name) {
    const std::string folder = ArchiveTestPath(Name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A process id that no running process has: a child that has ended and been reaped.
std::string EndedProcessId() {
    // The wait matters: until it is reaped, an ended child stays in the process table and its id
    // still counts as existing. _exit ends the child without running the exit handlers or flushing
    // the buffers it copied from the test process.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// Four bytes that form no archive are enough, as the test only asks whether the file is still
// there.
void TouchArchiveFile(const std::string& Path) { WriteArchiveFileBytes(Path, {'h', 'a', 'l', 'f'}); }

}  // namespace

// The four leftovers differ in two ways, the process id after the tilde and the extension before
// it. An ended process's .zuv and .XLSX go; the one with a live id stays, and so does the .doc,
// though its process has ended.
TEST(ClientArchiveSave, WhatKilledSavesLeftGoesWithTheNextSaveIntoTheFolderAndAtStart) {
    // The test's own id stands for a save still under way, since this process is certain to be
    // running when the clean-up looks.
    const std::string dead = EndedProcessId(), alive = std::to_string(getpid());
    const std::string stale = ".5_3_2013___9_7.zuv~" + dead + ".a1B2c3", export_ = ".day.XLSX~" + dead + ".b1B2c3";
    const std::string running = ".5_3_2013___9_7.zuv~" + alive + ".c1B2c3", foreign = ".notes.doc~" + dead + ".d1B2c3";
    {
        HeadlessApp app;
        const std::string folder = FreshArchiveFolder("stale-save");
        for (const std::string& name : {stale, export_, running, foreign}) TouchArchiveFile(folder + "/" + name);
        // The target, day.zuv, shares its name with none of the leftovers, so their removal shows
        // that a save cleans the whole folder and not just its own file's temporaries.
        ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(3, 1), ArchiveTestBlock(), folder + "/day.zuv"));
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + stale));
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + export_));
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + running)) << "a save still under way";
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + foreign)) << "no file of this program's";
        std::filesystem::remove(folder + "/" + running);
    }
    // The archive folder the client starts with is the program's.
    const std::string atStart = ProgramDir() + stale;
    // Has to be in place before StartedClient is constructed, because it is the start that must
    // remove it.
    TouchArchiveFile(atStart);
    StartedClient s;
    EXPECT_FALSE(std::filesystem::exists(atStart));
}

TEST(ClientArchiveSave, AFailedSaveLeavesTheOldFileWhole) {
    HeadlessApp app;
    const std::string folder = FreshArchiveFolder("safe-save");
    const std::string path = folder + "/day.zuv";
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(3, 1), ArchiveTestBlock(), path));
    const std::vector<Byte> old = ArchiveFileBytes(path);
    // Differs from the 0644 a new file gets under the common umask of 022, so the check at the end
    // can tell kept permissions from default ones.
    chmod(path.c_str(), 0640);

    // A bigger archive that the "disk" cannot take.
    app.AnswerNextBox(IDOK);
    {
        // At 20 bytes a record, 4000 records take 80,000 bytes, so the save only hits the limit if
        // the header adds more than 20,000. The inner scope lifts the limit again before the later
        // save.
        FileSizeLimit limit(100000);
        EXPECT_FALSE(WriteClientArchive(*ArchiveTestRecords(4000, 1), ArchiveTestBlock(), path));
    }
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text, "Ошибка записи файла '" + path + "': Файл слишком велик");
    EXPECT_EQ(app.Boxes()[0].Caption, "Ошибка");
    EXPECT_EQ(ArchiveFileBytes(path), old) << "the old archive survives";
    // The one entry is day.zuv itself.
    EXPECT_EQ(EntriesIn(folder), 1u) << "no temporary is left beside it";

    // A save that succeeds replaces it whole and keeps its permissions.
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(5, 1), ArchiveTestBlock(), path));
    // One device's record takes 20 bytes, so five add 100 to the header where the old archive's
    // three added 60.
    EXPECT_EQ(ArchiveFileBytes(path).size(), std::size_t(ClientArchiveHeaderSize + 5 * 20));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that stat reports in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntriesIn(folder), 1u);
}

// A file that cannot be made, or that fails once it has taken the old one's place: the box
// gives the system's reason as the text export's does, never a wrong name.
TEST(ClientArchiveSave, AFileThatCannotBeSavedSaysWhy) {
    // Declared first and so destroyed last, also when an ASSERT or GTEST_SKIP leaves the test
    // early.
    const TSaveCallsDisarmed disarmed;
    using TFailing = std::function<std::string(const std::function<void()>&)>;
    // Makes a case's Failing: it runs Save while the given system call fails with Errno, and
    // passes on the returned text, which skips the test if not empty. Call and Errno are captured
    // by value because the returned function outlives them.
    const auto failingCall = [](long Call, int Errno) -> TFailing {
        return [=](const std::function<void()>& Save) { return WithSystemCallFailing(Call, Errno, Save); };
    };
    const std::string making = "Не удается создать файл '", writing = "Ошибка записи файла '";
    // The expected box is Text, the path, a closing quote with a colon, then Reason. The first
    // four cases fail while the file is being made; the last fails after the new file has taken
    // its place, hence the other opening and the added SPlacedOverOld.
    const struct {
        const char* What;
        TFailing Failing;
        std::string Text, Reason;
    } cases[] = {
        // Permission bits refuse no superuser: the system's answer is made instead.
        {"a folder this user may not write", failingCall(SYS_openat, EACCES), making, "Нет доступа"},
        {"a failing disk", failingCall(SYS_openat, EIO), making, "Ошибка ввода-вывода"},
        {"a disk mounted read-only", failingCall(SYS_openat, EROFS), making, "Диск доступен только для чтения"},
        {"a failing lock", failingCall(SYS_flock, EIO), making, "Ошибка ввода-вывода"},
        {"a folder that does not confirm the new name",
         [](const std::function<void()>& Save) {
             // Lets the first fsync of the save through and fails the second, the one this case
             // takes for the folder's. The empty string returned below means the case never asks
             // for a skip.
             FailSaveCall(TSaveCall::Fsync, 2, EIO);
             Save();
             return std::string();
         },
         writing, "Ошибка ввода-вывода: " + std::string(SPlacedOverOld)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string folder = FreshArchiveFolder("cannot-save");
        const std::string path = folder + "/day.zuv";
        // A new application for each case, so that the count of one box further down covers this
        // case alone.
        HeadlessApp app;
        // Saved with nothing failing yet, so the failing save has an old file to replace.
        ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(3, 1), ArchiveTestBlock(), path));
        // Starts as true, so a callback that never ran cannot pass for a refused save.
        bool saved = true;
        const std::string why = c.Failing([&] {
            // The callback claims the main thread's role for whichever thread runs it, and the
            // test's own thread takes it back right after the call.
            MakeCurrentThreadMain();
            app.AnswerNextBox(IDOK);
            saved = WriteClientArchive(*ArchiveTestRecords(5, 1), ArchiveTestBlock(), path);
        });
        MakeCurrentThreadMain();
        // Comes before every check and the skip, so an armed failure cannot reach the next case's
        // first save.
        DisarmSaveCalls();
        // Leaves the whole test, not just this case, so the fsync case at the end of the table
        // does not run either.
        if (!why.empty()) GTEST_SKIP() << why;
        EXPECT_FALSE(saved);
        ASSERT_EQ(app.Boxes().size(), 1u);
        EXPECT_EQ(app.Boxes()[0].Text, c.Text + path + "': " + c.Reason);
        EXPECT_EQ(app.Boxes()[0].Caption, "Ошибка");
        EXPECT_EQ(app.Boxes()[0].Icon(), UINT(MB_ICONERROR));
        EXPECT_EQ(EntriesIn(folder), 1u) << "no temporary is left beside it";
    }
}

// Two named pipes and a folder go through the readers. The pipes are refused as not being regular
// files, the folder as a wrong file name, and the settings pointer stays null throughout.
TEST(ClientArchiveOpen, FilesThatAreNoFilesAreRefusedAtOnce) {
    HeadlessApp app;
    const std::string folder = FreshArchiveFolder("no-files");
    const std::string pipe = folder + "/pipe.zuv", image = folder + "/pipe.bin";
    // Nobody ever opens the writing end, so a reader that did open the pipe would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(image.c_str(), 0600), 0);
    std::unique_ptr<TZUVClientSettings> block;

    // Opening a pipe for reading would wait for a writer for ever.
    app.AnswerNextBox(IDOK);
    EXPECT_EQ(ReadClientArchive(pipe, block), nullptr);
    app.AnswerNextBox(IDOK);
    EXPECT_EQ(ReadDeviceArchiveImage(image, block), nullptr);
    app.AnswerNextBox(IDOK);
    EXPECT_EQ(ReadClientArchive(folder, block), nullptr);
    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(app.Boxes().size(), 3u);
    EXPECT_EQ(app.Boxes()[0].Text, "Файл '" + pipe + "' не является обычным файлом");
    EXPECT_EQ(app.Boxes()[1].Text, "Файл '" + image + "' не является обычным файлом");
    EXPECT_EQ(app.Boxes()[0].Caption, "Ошибка");
    EXPECT_EQ(app.Boxes()[2].Text, "Неверное имя файла '" + folder + "'");
}

TEST(ClientArchiveOpen, EveryArchiveTheWriterMakesReadsBack) {
    HeadlessApp app;
    // An instrument's fullest ring, 65,535 blocks of 13 measurements, saved as an archive
    // as the open and save commands save it, holds far more than a rotated file.
    const std::string image = ArchiveTestPath("full-ring.bin");
    {
        std::vector<Byte> ring;
        ring.reserve(std::size_t(DeviceImageMaxBlocks * ArchiveBlockSize));
        // Each block starts 13 * 60 = 780 seconds after the one before, so the minute records run
        // on without a gap. Its number is also its first humidity, which lets a record be traced
        // back to its block.
        for (Integer i = 0; i < Integer(DeviceImageMaxBlocks); ++i) {
            const std::vector<Byte> b =
                ArchiveImageBlock(1600000000 + i * 13 * 60, 60, 0x80, ArchiveHumidityEntries(float(i)));
            ring.insert(ring.end(), b.begin(), b.end());
        }
        WriteArchiveFileBytes(image, ring);
    }
    std::unique_ptr<TZUVClientSettings> block;
    app.AnswerNextBox(IDOK, "Загружено 65535 блоков.");
    const auto ring = ReadDeviceArchiveImage(image, block);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(block, nullptr);
    // 65,535 blocks of 13 measurements make 851,955 records.
    ASSERT_EQ(ring->RecordCount, 851955);
    const std::string saved = ArchiveTestPath("full-ring.zuv");
    ASSERT_TRUE(WriteClientArchive(*ring, *block, saved));
    EXPECT_EQ(std::filesystem::file_size(saved), std::uintmax_t(ClientArchiveHeaderSize + 851955 * 20));

    std::unique_ptr<TZUVClientSettings> again;
    const auto reopened = ReadClientArchive(saved, again);
    ASSERT_NE(reopened, nullptr) << "the file the program saved opens";
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(reopened->RecordCount, ring->RecordCount);
    // The first record, the last one within a rotated file's count plus its neighbour would sit
    // around this limit: these indexes start at 0, so ClientMaxRecordsPerFile is already the first
    // record beyond it. 851,954 is the last of all.
    for (const Integer r : {0, ClientMaxRecordsPerFile, ClientMaxRecordsPerFile + 1, 851954}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(reopened->Records[r].Time, ring->Records[r].Time);
        EXPECT_EQ(reopened->Records[r].Samples[0].Humidity, ring->Records[r].Samples[0].Humidity);
        EXPECT_EQ(reopened->Records[r].Samples[0].Temperature, ring->Records[r].Samples[0].Temperature);
        EXPECT_EQ(reopened->Records[r].Samples[0].Status, ring->Records[r].Samples[0].Status);
    }
    // Block 65,534 is the last and 12 the offset of its last entry; the sum, 65,546, is a whole
    // number a float holds exactly.
    EXPECT_EQ(reopened->Records[851954].Samples[0].Humidity, 65534.0f + 12);
    // The one box is the block count shown when the image was loaded.
    EXPECT_EQ(app.Boxes().size(), 1u) << "the archive reopens without a word";
}

TEST(ClientArchiveOpen, FilesBeyondTheirOwnLimitsAreRefusedBeforeReading) {
    HeadlessApp app;
    std::unique_ptr<TZUVClientSettings> block;
    // A header that counts one record more than the file holds.
    const std::string many = ArchiveTestPath("many.zuv");
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(ClientMaxRecordsPerFile + 1, 1), ArchiveTestBlock(), many));
    std::vector<Byte> claimed = ArchiveFileBytes(many);
    // The record count sits at byte 12 of the header. The file really holds
    // ClientMaxRecordsPerFile + 1 records, so the new count is too high by one.
    SetArchiveBytesU32(claimed, 12, Cardinal(ClientMaxRecordsPerFile + 2));
    // Without a matching checksum the file could be refused for that, and the count would go
    // untested.
    FixHeaderCrc(claimed);
    WriteArchiveFileBytes(many, claimed);
    app.AnswerNextBox(IDOK, "Неверный формат файла '" + many + "'");
    EXPECT_EQ(ReadClientArchive(many, block), nullptr);
    const std::string most = ArchiveTestPath("most.zuv");
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(ClientMaxRecordsPerFile, 1), ArchiveTestBlock(), most));
    const auto read = ReadClientArchive(most, block);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RecordCount, ClientMaxRecordsPerFile);

    // An image one block longer than any instrument's ring, its first block right and the
    // rest a hole in the file: not read at all.
    const std::string image = ArchiveTestPath("huge.bin");
    WriteArchiveFileBytes(image, ArchiveImageBlock(1700000000, 60, 0x80, ArchiveHumidityEntries(5)));
    std::filesystem::resize_file(image, (DeviceImageMaxBlocks + 1) * ArchiveBlockSize);
    app.AnswerNextBox(IDOK, "Нет данных для загрузки!");
    EXPECT_EQ(ReadDeviceArchiveImage(image, block), nullptr);
    // The successful read of most.zuv had filled block, so null here shows that a refused read
    // also clears what the caller passed in.
    EXPECT_EQ(block, nullptr);
    // The longest ring opens.
    std::filesystem::resize_file(image, DeviceImageMaxBlocks * ArchiveBlockSize);
    // Now exactly at the limit, the image is read; the zero-filled blocks are not counted, which
    // leaves one block and its 13 records.
    app.AnswerNextBox(IDOK, "Загружено 1 блоков.");
    const auto ring = ReadDeviceArchiveImage(image, block);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->RecordCount, 13);
}

TEST(ClientArchiveOpen, RecordTimesOutsideTheCalendarAreRefused) {
    HeadlessApp app;
    // 2958466.0 and -693594.0 lie just outside the ends accepted at the bottom of this test. NaN
    // needs its own case because it compares false with everything, so a plain "below the minimum
    // or above the maximum" check would let it pass.
    const double times[] = {1e300, -1e300, 2958466.0, -693594.0, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double t : times) {
        SCOPED_TRACE(t);
        auto archive = ArchiveTestRecords(3, 1);
        archive->Records[1].Time = t;
        const std::string path = ArchiveTestPath("time.zuv");
        // The writer takes such a time without complaint; the refusal belongs to the reader.
        ASSERT_TRUE(WriteClientArchive(*archive, ArchiveTestBlock(), path));
        // The message counts measurements from 1, so Records[1] is reported as number 2.
        app.AnswerNextBox(IDOK, "Неверное время измерения 2 в файле '" + path + "'");
        std::unique_ptr<TZUVClientSettings> block;
        EXPECT_EQ(ReadClientArchive(path, block), nullptr);
        EXPECT_EQ(block, nullptr);
    }
    // The calendar's own ends are times like any other.
    auto archive = ArchiveTestRecords(2, 1);
    archive->Records[0].Time = -693593.0;
    archive->Records[1].Time = 2958465.99;
    const std::string path = ArchiveTestPath("ends.zuv");
    ASSERT_TRUE(WriteClientArchive(*archive, ArchiveTestBlock(), path));
    std::unique_ptr<TZUVClientSettings> block;
    EXPECT_NE(ReadClientArchive(path, block), nullptr);
}

TEST(ClientArchiveOpen, ASavedArchiveOpensAgainWhereLocksAreRefused) {
    // A folder on a share without its lock service: saved there, an archive reopens.
    for (int refusal : RefusedLockErrors) {
        SCOPED_TRACE(std::strerror(refusal));
        const std::string path = FreshArchiveFolder("no-locks") + "/day.zuv";
        const std::string why = WithFlockFailingOnMainThread(refusal, [&] {
            // Made inside the callback, so the save, the reading and the boxes all belong to the
            // thread on which flock fails. An ASSERT in here leaves only the callback, and the
            // loop goes on.
            HeadlessApp app;
            ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(5, 1), ArchiveTestBlock(), path));
            std::unique_ptr<TZUVClientSettings> block;
            const std::unique_ptr<TClientArchive> archive = ReadClientArchive(path, block);
            ASSERT_NE(archive, nullptr);
            EXPECT_EQ(archive->RecordCount, 5);
            EXPECT_NE(block, nullptr);
            EXPECT_TRUE(app.Boxes().empty());
        });
        if (!why.empty()) GTEST_SKIP() << why;
    }
}

TEST(ClientArchiveOpen, AnArchiveThatCannotBeOpenedSaysWhy) {
    // One held by another (saved by another copy of the program that still has it open for
    // writing), and one that may not be read: each box gives the system's reason.
    HeadlessApp app;
    const std::string path = FreshArchiveFolder("held") + "/day.zuv";
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(5, 1), ArchiveTestBlock(), path));
    std::unique_ptr<TZUVClientSettings> block;
    {
        // Holds the file exclusively until the end of this scope; it must be released before the
        // next attempt, which is to fail for a different reason.
        TFileStream holder(path, fmOpenReadWrite | fmShareExclusive);
        app.AnswerNextBox(IDOK);
        EXPECT_EQ(ReadClientArchive(path, block), nullptr);
    }
    const std::string why = WithSystemCallFailing(SYS_openat, EACCES, [&] {
        MakeCurrentThreadMain();
        app.AnswerNextBox(IDOK);
        EXPECT_EQ(ReadClientArchive(path, block), nullptr);
    });
    MakeCurrentThreadMain();
    // One box is enough at this point: the held file's message is checked even where the system
    // call cannot be made to fail. The second box is required only after the skip.
    ASSERT_GE(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text, "Не удается открыть файл '" + path + "': Файл занят");
    EXPECT_EQ(app.Boxes()[0].Caption, "Ошибка");
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(app.Boxes().size(), 2u);
    EXPECT_EQ(app.Boxes()[1].Text, "Не удается открыть файл '" + path + "': Нет доступа");
    // Readable again, it opens.
    EXPECT_NE(ReadClientArchive(path, block), nullptr);
}
