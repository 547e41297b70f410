// Saves that never lose the old file: the replacement stream, the savers built on it, the
// temporaries a killed program leaves, files that are no plain files or are read-only,
// and file systems that refuse locks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/ProcessEnd.h"

namespace {

// A process id that no running process has: a child that has ended and been reaped.
pid_t EndedProcessId() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A pipe between a test and the processes it starts.
struct TPipe {
    int Read = -1, Write = -1;
    TPipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            Read = fds[0];
            Write = fds[1];
        }
    }
    ~TPipe() {
        for (int fd : {Read, Write})
            if (fd >= 0) close(fd);
    }
    void Say(const std::string& Text) const { (void)!write(Write, Text.data(), Text.size()); }
    // What the other end wrote until it closed it (all its writers ended), waiting at most
    // a minute for each piece.
    std::string Heard() {
        if (Write >= 0) close(Write);
        Write = -1;
        std::string text;
        char buffer[256];
        pollfd p{Read, POLLIN, 0};
        ssize_t n;
        while (poll(&p, 1, 60000) == 1 && (n = read(Read, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
        return text;
    }
    // The next byte the other end writes ('\0' when it closed first).
    char Next() const {
        char c = 0;
        pollfd p{Read, POLLIN, 0};
        if (poll(&p, 1, 60000) != 1 || read(Read, &c, 1) != 1) return 0;
        return c;
    }
};

// What a process other than the program holds a file by.
enum class TLockKind {
    Flock,        // a shared lock on the whole file
    PosixRead,    // a POSIX read lock on the whole file
    PosixRange,   // a POSIX write lock on a few bytes of it
    Description,  // a write lock of its open file description
};

// A process of its own holding each of its files locked, each by its kind of lock, until
// it is let go: a record lock of this process's would be this process's own.
class TLockingProcess {
public:
    explicit TLockingProcess(std::vector<std::pair<std::string, TLockKind>> Locks) {
        FProcess = fork();
        if (FProcess == 0) {
            alarm(60);
            bool all = true;
            for (const auto& [path, kind] : Locks) all = Lock(path.c_str(), kind) && all;
            FReady.Say(all ? "R" : "F");
            FGo.Next();
            _exit(0);
        }
        close(FReady.Write);
        FReady.Write = -1;
    }
    ~TLockingProcess() { LetGo(); }

    // Whether the process holds every lock it was given.
    bool Holding() { return FProcess > 0 && FReady.Next() == 'R'; }
    // The process ends, and its locks with it.
    void LetGo() {
        if (FProcess <= 0) return;
        FGo.Say("x");
        if (!EndsWithin(FProcess, 60000)) kill(FProcess, SIGKILL);
        waitpid(FProcess, nullptr, 0);
        FProcess = -1;
    }

private:
    static bool Lock(const char* Path, TLockKind Kind) {
        const int fd = open(Path, O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        if (Kind == TLockKind::Flock) return flock(fd, LOCK_SH) == 0;
        struct flock lock {};
        lock.l_type = Kind == TLockKind::PosixRead ? F_RDLCK : F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (Kind == TLockKind::PosixRange) {
            lock.l_start = 2;
            lock.l_len = 3;
        }
        return fcntl(fd, Kind == TLockKind::Description ? F_OFD_SETLK : F_SETLK, &lock) == 0;
    }

    pid_t FProcess = -1;
    TPipe FReady, FGo;
};

// What a file is: its kind, and a plain file's bytes.
std::string Kind(const String& FileName) {
    struct stat st {};
    if (lstat(NativeFileName(FileName).c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "pipe";
    if (S_ISCHR(st.st_mode)) return "device";
    return "file " + FileBytes(FileName);
}

}  // namespace

TEST(FileReplacement, TheOldFileStaysUntilTheNewOneIsWhole) {
    const String folder = FreshFolder();
    const String name = folder + "data.bin";
    WriteBytes(name, "old contents");
    chmod(NativeFileName(name).c_str(), 0640);
    {
        TFileReplacement file(name);
        file.WriteBuffer("new", 3);
        EXPECT_EQ(FileBytes(name), "old contents");
        file.Commit();
    }
    EXPECT_EQ(FileBytes(name), "new");
    struct stat st {};
    ASSERT_EQ(stat(NativeFileName(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the new file keeps the old one's permissions";
    {
        TFileReplacement dropped(name);
        dropped.WriteBuffer("lost", 4);
    }
    EXPECT_EQ(FileBytes(name), "new") << "an uncommitted replacement changes nothing";
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"data.bin"});

    // A new file gets the permissions of any new file.
    ReplaceFileBytes(folder + "fresh.bin", "x", 1);
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat(NativeFileName(folder + "fresh.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

// A save on a long job's thread tells the job its bytes reaching the disk; where no thread
// can be started to flush them beside it, they are flushed on the saving thread and the
// save ends as any other, the file in place and no temporary left.
TEST(FileReplacement, ASaveTellsItsFlushAndFlushesInPlaceWhereNoThreadCanBeStarted) {
    const String folder = FreshFolder();
    const String name = folder + "data.bin";
    WriteBytes(name, "old contents");
    const std::string bytes(100000, 'n');
    std::vector<std::pair<Int64, Int64>> flushed;
    TLongJobScope job([&](TLongWork Work, Int64 Done, Int64 Total) {
        if (Work == TLongWork::FileFlushed) flushed.push_back({Done, Total});
    });
    ReplaceFileBytes(name, bytes.data(), bytes.size());
    ASSERT_FALSE(flushed.empty());
    EXPECT_EQ(flushed.back(), std::make_pair(Int64(bytes.size()), Int64(bytes.size())));

    RefuseThreadsBeside(true);
    struct Allowed {
        ~Allowed() { RefuseThreadsBeside(false); }
    } allowed;
    flushed.clear();
    EXPECT_NO_THROW(ReplaceFileBytes(name, "new", 3));
    EXPECT_EQ(FileBytes(name), "new");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(flushed, (std::vector<std::pair<Int64, Int64>>{{3, 3}})) << "told once flushed";
}

TEST(FileReplacement, EverySaverKeepsTheOldFileWhenTheDiskIsFull) {
    const String folder = FreshFolder();
    const String name = folder + "saved.txt";
    const std::string big(20000, 'x');
    const struct {
        const char* what;
        std::function<void()> save;
    } savers[] = {
        {"string list", [&] {
             TStringList list;
             list.SetText(big);
             list.SaveToFile(name);
         }},
        {"memory stream", [&] {
             TMemoryStream m;
             m.WriteBuffer(big.data(), Int64(big.size()));
             m.SaveToFile(name);
         }},
        {"text file", [&] {
             TextFile f;
             AssignFile(f, name);
             Replace(f);
             WriteLn(f, big);
             CloseFile(f);
         }},
        {"settings", [&] {
             TMemIniFile ini(name);
             ini.WriteString("S", "K", big);
             ini.UpdateFile();
         }},
        {"bytes", [&] { ReplaceFileBytes(name, big.data(), big.size()); }},
    };
    for (const auto& s : savers) {
        SCOPED_TRACE(s.what);
        WriteBytes(name, "[S]\r\nK=old\r\n");
        String message;
        {
            FileSizeLimit limit(4096);
            try {
                s.save();
            } catch (const Exception& e) {
                message = e.Message();
            }
        }
        EXPECT_FALSE(message.empty()) << "the failure is reported";
        EXPECT_EQ(FileBytes(name), "[S]\r\nK=old\r\n");
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"saved.txt"}) << "no temporary is left";
    }
    // The program's own savers say why, in its language.
    String reason;
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(SaveFileText(name, big, &reason));
    }
    EXPECT_EQ(reason, "Ошибка записи файла '" + name + "': Файл слишком велик");
    try {
        TMemIniFile ini(folder + "missing/settings.ini");
        ini.WriteString("S", "K", "v");
        ini.UpdateFile();
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Не удается создать файл '" + folder + "missing/settings.ini': Папка не найдена");
    }
}

TEST(FileReplacement, AnUnclosedTextFileLeavesTheOldOne) {
    const String folder = FreshFolder();
    const String name = folder + "export.txt";
    WriteBytes(name, "old\r\n");
    {
        TextFile f;
        AssignFile(f, name);
        Replace(f);
        WriteLn(f, std::string(10000, 'y'));  // some of it already written out
    }
    EXPECT_EQ(FileBytes(name), "old\r\n");
    TextFile f;
    AssignFile(f, name);
    Replace(f);
    WriteLn(f, "new");
    CloseFile(f);
    EXPECT_EQ(FileBytes(name), "new\r\n");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"export.txt"});
}

TEST(FileReplacement, OnlyTheTemporariesOfEndedProgramsAreRemoved) {
    const String folder = FreshFolder();
    const String name = folder + "settings.ini";
    WriteBytes(name, "kept");
    const std::string dead = std::to_string(EndedProcessId()), alive = std::to_string(getpid());
    const std::string stale = ".settings.ini~" + dead + ".a1B2c3";
    std::vector<std::string> kept{".settings.ini~" + alive + ".d4E5f6", ".other.ini~" + dead + ".g7H8i9",
                                  ".settings.ini~notapid.j0K1l2", ".settings.ini~" + dead + ".toolong1"};
    WriteBytes(folder + stale, "half");
    for (const std::string& other : kept) WriteBytes(folder + other, "half");
    EXPECT_EQ(RemoveStaleFileReplacements(name), 1);
    kept.push_back("settings.ini");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(folder), kept);
    EXPECT_EQ(FileBytes(name), "kept");
}

TEST(FileReplacement, ATemporaryHeldByItsWriterIsKept) {
    // A save whose process this one cannot see (it runs in another PID namespace) still
    // holds its temporary locked, and that alone keeps it.
    const String folder = FreshFolder();
    const String name = folder + "settings.ini";
    const std::string held = ".settings.ini~" + std::to_string(EndedProcessId()) + ".a1B2c3";
    WriteBytes(folder + held, "half");
    const int fd = open(NativeFileName(folder + held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_SH), 0);   // as a save holds it
    EXPECT_EQ(RemoveStaleFileReplacements(name), 0);
    EXPECT_EQ(RemoveStaleFileReplacementsIn(folder, {".ini"}), 0);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{held});
    close(fd);
    EXPECT_EQ(RemoveStaleFileReplacements(name), 1) << "once its writer lets go it is stale";
}

// A file of two names (a user's document linked in from elsewhere) is no leftover, nor one
// anyone holds locked by any kind of lock: another process by a whole-file lock, a POSIX
// lock of all or part of it, or an open file description's lock, or this process by a
// POSIX lock, which the sweep keeps as it was. Once let go, a locked one is a leftover.
TEST(FileReplacement, AFileOfAnotherNameOrUnderAnyLockIsNoLeftover) {
    const String folder = FreshFolder(), elsewhere = FreshFolder();
    const std::string pdf = "%PDF-1.5\n4 0 obj", stale = ".data.ini~" + std::to_string(EndedProcessId()) + ".";
    WriteBytes(elsewhere + "user.pdf", pdf);
    WriteBytes(elsewhere + "user.ini", "[S]");
    ASSERT_EQ(link(NativeFileName(elsewhere + "user.pdf").c_str(), NativeFileName(folder + ".print-a1B2c3").c_str()), 0);
    ASSERT_EQ(link(NativeFileName(elsewhere + "user.ini").c_str(), NativeFileName(folder + stale + "a1B2c3").c_str()), 0);
    const struct {
        std::string Name;
        TLockKind Kind;
    } held[] = {
        {".print-b1B2c3", TLockKind::Flock},
        {".print-c1B2c3", TLockKind::PosixRead},
        {".print-d1B2c3", TLockKind::PosixRange},
        {".print-e1B2c3", TLockKind::Description},
        {stale + "b1B2c3", TLockKind::PosixRange},
    };
    std::vector<std::pair<std::string, TLockKind>> locks;
    for (const auto& h : held) {
        WriteBytes(folder + h.Name, pdf);
        locks.emplace_back(NativeFileName(folder + h.Name), h.Kind);
    }
    WriteBytes(folder + ".print-f1B2c3", pdf);
    const int own = open(NativeFileName(folder + ".print-f1B2c3").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(own, 0);
    struct flock ownLock {};
    ownLock.l_type = F_WRLCK;
    ownLock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(own, F_SETLK, &ownLock), 0);
    const std::vector<std::string> all = NamesIn(folder);
    TLockingProcess holder(locks);
    ASSERT_TRUE(holder.Holding());

    EXPECT_EQ(RemoveUnheldTemporariesIn(folder, ".print-", "%PDF-"), 0);
    EXPECT_EQ(RemoveStaleFileReplacementsIn(folder, {".ini"}), 0);
    EXPECT_EQ(NamesIn(folder), all);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(own, F_OFD_GETLK, &probe), 0);
    EXPECT_EQ(probe.l_type, F_WRLCK) << "this process's lock is kept";
    EXPECT_EQ(probe.l_pid, getpid());

    holder.LetGo();
    close(own);
    EXPECT_EQ(RemoveUnheldTemporariesIn(folder, ".print-", "%PDF-"), 5);
    EXPECT_EQ(RemoveStaleFileReplacementsIn(folder, {".ini"}), 1);
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{stale + "a1B2c3", ".print-a1B2c3"}));
    EXPECT_EQ(FileBytes(elsewhere + "user.pdf"), pdf);
    EXPECT_EQ(FileBytes(elsewhere + "user.ini"), "[S]");
}

TEST(FileReplacement, AnotherUsersTemporaryIsKept) {
    const String folder = FreshFolder();
    const String name = folder + "settings.ini";
    const std::string theirs = ".settings.ini~" + std::to_string(EndedProcessId()) + ".a1B2c3";
    WriteBytes(folder + theirs, "half");
    const uid_t other = geteuid() == 12345 ? 12346 : 12345;
    if (chown(NativeFileName(folder + theirs).c_str(), other, other) != 0)
        GTEST_SKIP() << "this user may not give a file to another: " << std::strerror(errno);
    EXPECT_EQ(RemoveStaleFileReplacements(name), 0);
    EXPECT_EQ(RemoveStaleFileReplacementsIn(folder, {".ini"}), 0);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{theirs});
}

TEST(FileReplacement, ASaveUnderWayInAnotherPidNamespaceIsNotSwept) {
    // The writer runs in a PID namespace of its own, numbered there as a process that has
    // ended here: its number tells this process nothing.
    const String folder = FreshFolder();
    const String name = folder + "settings.ini";
    WriteBytes(name, "old");
    const pid_t number = EndedProcessId();
    TPipe ready, go, result;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        if (unshare(CLONE_NEWPID) != 0) {
            ready.Say(std::string("U") + std::strerror(errno));
            _exit(0);
        }
        if (fork() == 0) {
            // The new namespace's first process: it numbers the next one.
            const std::string last = std::to_string(number - 1);
            const int fd = open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
            if (fd < 0 || write(fd, last.data(), last.size()) != ssize_t(last.size())) {
                ready.Say(std::string("N") + std::strerror(errno));
                _exit(0);
            }
            close(fd);
            if (fork() == 0) {
                if (getpid() != number) {
                    ready.Say("Nnumbered " + std::to_string(getpid()));
                    _exit(0);
                }
                TFileReplacement file(name);
                file.WriteBuffer("new", 3);
                ready.Say("R");
                go.Next();
                try {
                    file.Commit();
                    result.Say("saved");
                } catch (const Exception& e) {
                    result.Say(e.Message());
                }
                _exit(0);
            }
            wait(nullptr);
            _exit(0);
        }
        wait(nullptr);
        _exit(0);
    }
    close(ready.Write);
    ready.Write = -1;
    const char first = ready.Next();
    if (first != 'R') {
        const std::string why = ready.Heard();
        go.Say("x");
        waitpid(child, nullptr, 0);
        if (first == 'U') GTEST_SKIP() << "no PID namespace may be made here: " << why;
        if (first == 'N') GTEST_SKIP() << "a new PID namespace does not let its processes be numbered: " << why;
        FAIL() << "the writer ended before it wrote";
    }
    EXPECT_EQ(RemoveStaleFileReplacements(name), 0);
    EXPECT_EQ(RemoveStaleFileReplacementsIn(folder, {".ini"}), 0);
    EXPECT_EQ(NamesIn(folder).size(), 2u) << "the file and the save's temporary";
    go.Say("x");
    EXPECT_EQ(result.Heard(), "saved");
    waitpid(child, nullptr, 0);
    EXPECT_EQ(FileBytes(name), "new");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"settings.ini"});
}

TEST(FileReplacement, ATemporaryThatVanishesIsSaidToHaveVanished) {
    const String folder = FreshFolder();
    const String name = folder + "settings.ini";
    WriteBytes(name, "old");
    TFileReplacement file(name);
    file.WriteBuffer("new", 3);
    ASSERT_EQ(unlink(file.TemporaryName().c_str()), 0);
    try {
        file.Commit();
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Ошибка записи файла '" + name + "': Временный файл записи исчез из папки");
    }
    EXPECT_EQ(FileBytes(name), "old");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"settings.ini"});
}

TEST(FileReplacement, AFolderLosesOnlyTheTemporariesOfItsKindsOfFileThatEndedProgramsLeft) {
    const String folder = FreshFolder();
    const std::string dead = std::to_string(EndedProcessId()), alive = std::to_string(getpid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".day.zuv~" + dead + ".a1B2c3", true},
        {".5_3_2013___9_7_RH.BMP~" + dead + ".b1B2c3", true},
        {".DAY.ZUV~" + dead + ".c1B2c3", true},     // the kind's letters in any case
        {".my~day.zuv~" + dead + ".d1B2c3", true},  // a "~" in the file's own name
        {".day.zuv~" + alive + ".e1B2c3", false},   // a save still under way
        {".notes.doc~" + dead + ".f1B2c3", false},  // no kind of this program's
        {"day.zuv~" + dead + ".g1B2c3", false},     // not hidden
        {".day.zuv~" + dead + ".toolong1", false},
        {".day.zuv~" + dead + "x.h1B2c3", false},
        {".zuv~" + dead + ".i1B2c3", false},        // no file's name before the kind
        {"day.zuv", false},
    };
    for (const auto& c : cases) WriteBytes(folder + c.name, "half");
    // A folder named like a temporary is none.
    const std::string folderLike = ".box.zuv~" + dead + ".j1B2c3";
    std::filesystem::create_directory(NativeFileName(folder + folderLike));
    EXPECT_EQ(RemoveStaleFileReplacementsIn(folder, {".zuv", ".BMP"}), 3 + 1);
    std::vector<std::string> kept{folderLike};
    for (const auto& c : cases)
        if (!c.removed) kept.push_back(c.name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(folder), kept);

    // A replacement removes what killed saves of its own file left before it starts.
    const String name = folder + "day.zuv";
    WriteBytes(folder + ".day.zuv~" + dead + ".k1B2c3", "half");
    ReplaceFileBytes(name, "new", 3);
    EXPECT_EQ(NamesIn(folder), kept);
    EXPECT_EQ(FileBytes(name), "new");
}

TEST(FileReplacement, APipeOrAFolderIsNoPlainFile) {
    const String folder = FreshFolder();
    const String pipe = folder + "pipe.ini";
    ASSERT_EQ(mkfifo(NativeFileName(pipe).c_str(), 0600), 0);
    // Without the check the open would wait for a writer for ever.
    errno = 0;
    EXPECT_EQ(FileOpen(pipe, fmOpenRead | fmShareDenyNone | fmRegularOnly), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(LoadFileText(pipe), "");
    EXPECT_THROW(TFileStream(pipe, fmOpenRead | fmRegularOnly), EFOpenError);
    EXPECT_EQ(FileOpen(folder, fmOpenRead | fmRegularOnly), -1);
    // A plain file opens as before, and reads blocking.
    WriteBytes(folder + "plain.ini", "[S]\r\nK=1\r\n");
    TFileStream plain(folder + "plain.ini", fmOpenRead | fmRegularOnly);
    char buffer[3] = {};
    EXPECT_EQ(plain.Read(buffer, 3), 3);
    EXPECT_EQ(fcntl(plain.Handle(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(FileReplacement, OnlyAPlainFileTheUserMayWriteIsReplaced) {
    const String folder = FreshFolder();
    ASSERT_EQ(mkfifo(NativeFileName(folder + "pipe").c_str(), 0600), 0);
    // A node of the null device of this folder's own: were it replaced, nothing else is.
    const int noDevice = mknod(NativeFileName(folder + "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? 0 : errno;
    WriteBytes(folder + "readonly", "kept");
    chmod(NativeFileName(folder + "readonly").c_str(), 0444);
    WriteBytes(folder + "plain", "old");
    chmod(NativeFileName(folder + "plain").c_str(), 0600);
    for (const char* target : {"pipe", "null", "readonly", "plain"})
        symlink(target, NativeFileName(folder + "to-" + target).c_str());

    const String notPlain = "Это не обычный файл", readOnly = SReadOnlyFile;
    const struct {
        const char* name;
        String refusal;        // "" when the save goes through
        const char* target;    // what a link names, which keeps or gets the bytes
        std::string after;     // what the target is after the save
    } cases[] = {
        {"pipe", notPlain, "pipe", "pipe"},
        {"to-pipe", notPlain, "pipe", "pipe"},
        {"to-null", notPlain, "null", "device"},
        {"readonly", readOnly, "readonly", "file kept"},
        {"to-readonly", readOnly, "readonly", "file kept"},
        {"to-plain", "", "plain", "file new"},   // saved through the link, as always
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.target) == "null" && noDevice != 0) {
            std::cout << "[ NOTE     ] a case is left out: no device node may be made here: " << std::strerror(noDevice)
                      << "\n";
            continue;
        }
        const String name = folder + c.name;
        String error;
        EXPECT_EQ(SaveFileText(name, "new", &error), c.refusal.empty());
        EXPECT_EQ(error, c.refusal.empty() ? String() : "Не удается создать файл '" + name + "': " + c.refusal);
        EXPECT_EQ(Kind(folder + c.target), c.after);
        if (name != folder + c.target) {
            EXPECT_EQ(Kind(name), "link");
        }
    }
    struct stat st {};
    ASSERT_EQ(stat(NativeFileName(folder + "plain").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary is left of any of them.
    std::vector<std::string> names{"pipe", "readonly", "plain", "to-pipe", "to-null", "to-readonly", "to-plain"};
    if (noDevice == 0) names.push_back("null");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(NamesIn(folder), names);
}

TEST(FileReplacement, ASaveReadsItsTemporarysLockAsEveryFileIsRead) {
    // Where the file system refuses locks (ENOLCK from a network file system without its
    // lock service, EOPNOTSUPP from a FUSE one) the save goes on without one. Where every
    // temporary it makes seems held by a sweep about to take it (EWOULDBLOCK, or EACCES
    // from an SMB share), or its lock fails on its own (EIO), the save fails with the
    // reason. Either way a temporary left by an ended save, which cannot be locked here,
    // is kept.
    struct Case {
        int flockError;
        const char* refusal;  // nullptr: saved
    };
    std::vector<Case> cases = {{EWOULDBLOCK, "Файл занят"}, {EACCES, "Файл занят"}, {EIO, "Ошибка ввода-вывода"}};
    for (int refused : RefusedLockErrors) cases.push_back({refused, nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.flockError));
        const String folder = FreshFolder();
        const String name = folder + "settings.ini";
        WriteBytes(name, "old");
        const std::string stale = ".settings.ini~" + std::to_string(EndedProcessId()) + ".a1B2c3";
        WriteBytes(folder + stale, "half");
        String error;
        bool saved = false;
        const std::string why = WithFlockFailing(c.flockError, [&] { saved = SaveFileText(name, "new", &error); });
        if (!why.empty()) GTEST_SKIP() << why;
        if (c.refusal == nullptr) {
            EXPECT_TRUE(saved) << error;
            EXPECT_EQ(FileBytes(name), "new");
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, "Не удается создать файл '" + name + "': " + c.refusal);
            EXPECT_EQ(FileBytes(name), "old");
        }
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{stale, "settings.ini"}));
    }
}
