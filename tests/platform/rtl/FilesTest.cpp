/*
 * Exercises the platform file layer on real files: path splitting, folders, renames, searches,
 * text files and opening under locks. Tests that write start from FreshFolder, and most judge the
 * outcome by the bytes or names left on disk as well as by the return value. Failures are provoked
 * in two ways: a step of a save is armed with BeforeSaveCall or FailSaveCall and disarmed before
 * the test goes on, or a lambda runs under WithSystemCallsFailing or WithFlockFailing while chosen
 * calls are refused. Those two wrappers return a text, and a non-empty one skips the test with
 * that text as the reason.
 */
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextFiles.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/SaveCallsDisarmed.h"

TEST(FileNames, PartsAcceptBothSeparators) {
    struct Case {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
        const char* changed;  // ChangeFileExt(name, ".ini")
    };
    // The folder loses its trailing separator except at a root: "/root" gives "/" and "C:\file"
    // gives "C:\". The extension starts at the last dot of the file name alone, so "data.v1.zuv"
    // gives ".zuv", while the dot in "dir.d/noext" belongs to the folder and ChangeFileExt appends
    // instead of replacing.
    const Case cases[] = {
        {"/opt/kvr/config.exe", "/opt/kvr/", "/opt/kvr", "config.exe", ".exe", "/opt/kvr/config.ini"},
        {"C:\\Архив\\data.v1.zuv", "C:\\Архив\\", "C:\\Архив", "data.v1.zuv", ".zuv", "C:\\Архив\\data.v1.ini"},
        {"dir.d/noext", "dir.d/", "dir.d", "noext", "", "dir.d/noext.ini"},
        {"C:\\file", "C:\\", "C:\\", "file", "", "C:\\file.ini"},
        {"/root", "/", "/", "root", "", "/root.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ChangeFileExt(c.name, ".ini"), c.changed) << c.name;
    }
    // Either separator at the end counts as present, so nothing is added after the backslash;
    // where one is missing, "/" is added.
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\b\\"), "a\\b\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a/b"), "a/b/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a/b/"), "a/b");
}

TEST(Files, FoldersFilesRenameAndDelete) {
    String root = FreshFolder();
    // Mixes both separators on purpose; the check on the middle folder below spells it with "/"
    // only, which shows that a backslash made a real folder level and not a character in a name.
    String deep = root + "Папка\\вложенная/ещё";
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(root + "Папка/вложенная"));
    EXPECT_FALSE(FileExists(deep));  // a folder is not a file

    String a = deep + "\\а.txt", b = deep + "\\б.txt";
    WriteBytes(a, "A");
    WriteBytes(b, "B");
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(RenameFile(a, b));  // an existing target is kept
    EXPECT_EQ(FileBytes(b), "B");
    EXPECT_TRUE(DeleteFile(b));
    // Succeeds only because b was deleted one step earlier; the same call was refused while b
    // existed.
    EXPECT_TRUE(RenameFile(a, b));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(FileBytes(b), "A");
    EXPECT_FALSE(DeleteFile(a));
    EXPECT_GT(FileAge(b), 0);
    EXPECT_EQ(FileAge(a), -1);
    TDateTime age = 0;
    EXPECT_TRUE(FileAge(b, age));
    // In TDateTime's count of days from 30 December 1899, 40000 falls in July 2009, so a file
    // written just now lies above it and an age left at zero fails.
    EXPECT_GT(age, 40000.0);
}

// A rename never replaces a file that has the new name, whatever the file system offers:
// the no-replace rename, or only a second name for a file, or neither. A file that takes
// the name just before the rename is kept too, and a rename that fails leaves no name of
// its own behind.
TEST(Files, ARenameNeverReplacesAFileWhateverTheFileSystemOffers) {
    const TSaveCallsDisarmed disarmed;
    const struct {
        const char* What;
        // Pairs of a system call number and the errno it is to fail with; an empty list refuses
        // nothing.
        std::initializer_list<std::pair<long, int>> Refused;
    } systems[] = {
        {"every way", {}},
        {"no no-replace rename", {{SYS_renameat2, EINVAL}}},
        {"no no-replace rename nor hard links", {{SYS_renameat2, EINVAL}, {SYS_link, EPERM}}},
        {"an old kernel without either", {{SYS_renameat2, ENOSYS}, {SYS_link, EOPNOTSUPP}}},
    };
    for (const auto& system : systems) {
        SCOPED_TRACE(system.What);
        const String folder = FreshFolder();
        const String a = folder + "a.log", b = folder + "b.log";
        const std::string why = WithSystemCallsFailing(system.Refused, [&] {
            WriteBytes(a, "A");
            WriteBytes(b, "B");
            EXPECT_FALSE(RenameFile(a, b));
            EXPECT_EQ(errno, EEXIST);
            EXPECT_EQ(FileBytes(a), "A");
            EXPECT_EQ(FileBytes(b), "B");

            // Inside the lambda a failed ASSERT leaves only the lambda, so the loop still goes on
            // to the next system.
            ASSERT_TRUE(DeleteFile(b));
            // At the moment RenameFile is called b does not exist, so a check made only at its
            // start would pass; the hook creates b just before the rename step, and the refusal
            // has to come from that step itself.
            BeforeSaveCall(TSaveCall::Rename, [&] { WriteBytes(b, "another's"); });
            EXPECT_FALSE(RenameFile(a, b)) << "the name taken just before the rename";
            // Disarmed before the rename that must succeed, so that the hook cannot put b back in
            // its way.
            DisarmSaveCalls();
            EXPECT_EQ(FileBytes(a), "A");
            EXPECT_EQ(FileBytes(b), "another's");

            ASSERT_TRUE(DeleteFile(b));
            EXPECT_TRUE(RenameFile(a, b));
            // The exact list matters where a rename is made through a second name: a.log must be
            // gone, and no helper name may remain beside b.log.
            EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"b.log"});
            EXPECT_EQ(FileBytes(b), "A");

            EXPECT_FALSE(RenameFile(a, folder + "c.log")) << "no such file";
            EXPECT_EQ(errno, ENOENT);
            EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"b.log"});
        });
        // GTEST_SKIP returns from the whole test, so the systems after this one are not tried
        // either.
        if (!why.empty()) GTEST_SKIP() << why;
    }
}

TEST(Files, FindFirstListsMatchesInNameOrder) {
    String root = FreshFolder();
    for (const char* name : {"b.TXT", "a.txt", "c.log", ".hidden.txt"}) WriteBytes(root + name, "x");
    ASSERT_TRUE(CreateDir(root + "sub.txt"));

    // Collects names until FindNext returns non-zero, then closes the search even if nothing was
    // found.
    auto find = [&](const String& pattern, int attr) {
        std::vector<String> names;
        TSearchRec rec;
        for (int rc = FindFirst(root + pattern, attr, rec); rc == 0; rc = FindNext(rec)) names.push_back(rec.Name);
        FindClose(rec);
        return names;
    };
    // Matching ignores case, so "*.txt" finds b.TXT. The attributes add hidden files and folders
    // to the plain ones instead of selecting only those, which is why the faDirectory search below
    // lists ordinary files too. There "?.*" takes ".." as one character, a dot and nothing more,
    // but not sub.txt, which has three characters before its dot.
    EXPECT_EQ(find("*.txt", faAnyFile & ~faDirectory & ~faHidden), (std::vector<String>{"a.txt", "b.TXT"}));
    // Folder searches list "." and "..", as the platform's do.
    EXPECT_EQ(find("?.*", faDirectory), (std::vector<String>{"..", "a.txt", "b.TXT", "c.log"}));
    // With faAnyFile the hidden file and the folder join the list, and ".hidden.txt" comes first
    // because a dot sorts before letters.
    EXPECT_EQ(find("*.txt", faAnyFile), (std::vector<String>{".hidden.txt", "a.txt", "b.TXT", "sub.txt"}));

    TSearchRec rec;
    // The results tell three endings apart: 2 when the folder exists but nothing matches, 3 when
    // the folder itself is missing, and 18 when a search that had begun has no more entries.
    EXPECT_EQ(FindFirst(root + "*.none", faAnyFile, rec), 2);
    EXPECT_EQ(FindFirst(root + "missing/*.*", faAnyFile, rec), 3);
    ASSERT_EQ(FindFirst(root + "sub.txt", faDirectory, rec), 0);
    // Masked before comparing, since other attribute bits may be set as well.
    EXPECT_EQ(rec.Attr & faDirectory, faDirectory);
    EXPECT_EQ(FindNext(rec), 18);
}

TEST(Files, ProgramFolderComesFromProgramDir) {
    const char* dir = std::getenv("PROGRAM_DIR");
    // PROGRAM_DIR has to be set by whoever runs the test; the assertion stops here because the
    // next line would build a string from a null pointer.
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(ProgramDir(), IncludeTrailingPathDelimiter(dir));
    EXPECT_FALSE(ProgramFileName().empty());
    EXPECT_TRUE(FileExists(ProgramFileName()));
    EXPECT_TRUE(DirectoryExists(GetCurrentDir()));
}

TEST(TextFile, WritesCrLfLinesAndAppends) {
    String name = FreshFolder() + "журнал.txt";
    TextFile f;
    AssignFile(f, name);
    Rewrite(f);
    WriteLn(f, "Первая");
    Write(f, "a");
    Write(f, "b");
    // Write adds no line ending, so "a" and "b" share a line until this call ends it, giving "ab"
    // and CR LF.
    WriteLn(f);
    CloseFile(f);
    Append(f);
    WriteLn(f, "end");
    CloseFile(f);
    EXPECT_EQ(FileBytes(name), "Первая\r\nab\r\nend\r\n");
}

// A file written in place whose close fails (a network file system may say only then that
// what was written did not reach the disk) fails its close with the platform's number.
TEST(TextFile, AWrittenFileWhoseCloseFailsSaysSo) {
    const TSaveCallsDisarmed disarmed;
    const String name = FreshFolder() + "журнал.txt";
    const struct {
        int Errno, Code;
    } cases[] = {{ENOSPC, 101}, {EIO, 29}};
    // The rewriting pass has to come first: it creates the file that Append then opens, and Append
    // on a missing file is an error.
    for (const bool append : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(append ? "appended, " : "rewritten, ") + std::strerror(c.Errno));
            TextFile f;
            AssignFile(f, name);
            if (append) Append(f);
            else Rewrite(f);
            WriteLn(f, "x");
            // Armed only after the file is open and the line written, so that the failure meets
            // CloseFile and not an earlier step.
            FailSaveCall(TSaveCall::Close, 1, c.Errno);
            int code = 0;
            try {
                CloseFile(f);
            } catch (const EInOutError& e) {
                code = e.ErrorCode;
            }
            DisarmSaveCalls();
            EXPECT_EQ(code, c.Code);
            // A failed close still leaves the variable closed, so the next use does not find it
            // half open.
            EXPECT_FALSE(f.IsOpen());
        }
    }
}

// Lines longer than the output buffer go out without it, after what it holds: the bytes
// stay in order whatever the sizes around the buffer's edge.
TEST(TextFile, LongAndShortPiecesKeepTheirOrder) {
    String name = FreshFolder() + "long.txt";
    TextFile f;
    AssignFile(f, name);
    Rewrite(f);
    String expected;
    // The sizes step across 4096 with the line ending counted: 4094 characters and CR LF make
    // exactly 4096 bytes, 4093 fall one short and 4095 go one over. Size 0 writes a bare line
    // ending.
    const size_t sizes[] = {3, 4093, 4094, 4095, 4096, 1, 20000, 0, 4097, 2};
    char fill = 'a';
    for (size_t size : sizes) {
        // Each line has its own letter, so a piece written out of turn shows up in the comparison.
        const String line(size, fill++);
        WriteLn(f, line);
        // Leaves one short piece pending before the next line, so a long line that goes around the
        // buffer must still come after it.
        Write(f, "|");
        expected += line + "\r\n|";
    }
    CloseFile(f);
    EXPECT_EQ(FileBytes(name), expected);
}

TEST(TextFile, ReadsLinesEndingInCrLfLfOrCr) {
    String name = FreshFolder() + "lines.txt";
    WriteBytes(name, "one\r\ntwo\nthree\rfour\r\n\r\nlast");
    TextFile f;
    f.Assign(name);
    f.Reset();
    std::vector<String> lines;
    while (!Eof(f)) {
        String s;
        ReadLn(f, s);
        lines.push_back(s);
    }
    // CR LF counts as one ending, so the two in a row after "four" give a single empty line, and
    // "last" is returned although nothing ends it.
    EXPECT_EQ(lines, (std::vector<String>{"one", "two", "three", "four", "", "last"}));
    EXPECT_EQ(f.ReadLn(), "");  // at the end a read gives an empty line
}

TEST(TextFile, ErrorsCarryThePlatformsNumbers) {
    String folder = FreshFolder();
    // Turns an action into its error number, with 0 for no error; an exception of another type is
    // not caught here and fails the test.
    auto code = [](auto&& action) {
        try {
            action();
        } catch (const EInOutError& e) {
            return e.ErrorCode;
        }
        return 0;
    };
    TextFile f;
    f.Assign(folder + "missing.txt");
    EXPECT_EQ(code([&] { f.Reset(); }), 2);
    EXPECT_EQ(code([&] { f.Append(); }), 2);
    f.Assign(folder + "no/such/folder.txt");
    EXPECT_EQ(code([&] { f.Rewrite(); }), 3);
    // The failed Rewrite above left the file closed, hence 103. Once it is open, the direction
    // decides: reading after Rewrite gives 104 and writing after Reset gives 105.
    EXPECT_EQ(code([&] { f.WriteLn("x"); }), 103);
    f.Assign(folder + "out.txt");
    f.Rewrite();
    EXPECT_EQ(code([&] { f.ReadLn(); }), 104);
    f.Close();
    f.Reset();
    EXPECT_EQ(code([&] { f.WriteLn("x"); }), 105);
    try {
        TextFile g;
        g.Assign(folder + "missing.txt");
        g.Reset();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "File not found");
    }
}

TEST(Files, WhereLocksAreRefusedFilesOpenReadAndWriteWithoutThem) {
    // ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS: a file system without locks; every way in works.
    for (int refusal : RefusedLockErrors) {
        SCOPED_TRACE(std::strerror(refusal));
        const String folder = FreshFolder();
        const String name = folder + "settings.ini";
        const std::string text = "[Settings]\r\nNetAddr=33\r\n";
        WriteBytes(name, text);
        const std::string why = WithFlockFailing(refusal, [&] {
            // The last mode carries no sharing flag at all. Its cast gives the braced list a
            // single element type, which the range loop needs.
            for (int mode : {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareExclusive, int(fmOpenReadWrite)}) {
                const int fd = FileOpen(name, Word(mode));
                EXPECT_GE(fd, 0) << std::hex << mode;
                FileClose(fd);
            }
            char head[10] = {};
            TFileStream(name, fmOpenRead | fmShareDenyNone).ReadBuffer(head, 10);
            // "[Settings]" is exactly ten characters, so the buffer holds the whole section line.
            EXPECT_EQ(std::string(head, 10), text.substr(0, 10));
            // Starts at -1 so that the 0 expected below must have been stored by LoadFileText.
            int error = -1;
            EXPECT_EQ(LoadFileText(name, MaxSettingsFileBytes, nullptr, &error), text);
            EXPECT_EQ(error, 0);
            TIniFile ini(name);
            // The default 247 differs from the stored 33, so a file that was not really read
            // cannot pass.
            EXPECT_EQ(ini.ReadInteger("Settings", "NetAddr", 247), 33);
            ini.WriteInteger("Settings", "Log", 1);
            TFileStream(folder + "made.bin", fmCreate).WriteBuffer("new", 3);
        });
        if (!why.empty()) GTEST_SKIP() << why;
        // Compared after the lambda has ended, when ini and the streams are already destroyed; the
        // new key follows the existing one in its section.
        EXPECT_EQ(FileBytes(name), text + "Log=1\r\n");
        EXPECT_EQ(FileBytes(folder + "made.bin"), "new");
    }
}

TEST(Files, ALockThatFailsKeepsEveryOpeningOutAndSaysWhy) {
    // Held by another: EWOULDBLOCK, or EACCES as an SMB share answers a conflicting lock,
    // is a sharing violation, said so; any other error of the lock is said as it is.
    const struct {
        int flockError, errorSaid;
        const char* reason;
    } cases[] = {{EWOULDBLOCK, EBUSY, "Файл занят"}, {EACCES, EBUSY, "Файл занят"}, {EIO, EIO, "Ошибка ввода-вывода"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.flockError));
        const String name = FreshFolder() + "settings.ini";
        const std::string text = "[Settings]\r\nNetAddr=33\r\n";
        WriteBytes(name, text);
        const std::string why = WithFlockFailing(c.flockError, [&] {
            // Cleared so that the number checked next can only come from this FileOpen.
            errno = 0;
            EXPECT_EQ(FileOpen(name, fmOpenRead | fmShareDenyNone), -1);
            EXPECT_EQ(errno, c.errorSaid);
            try {
                TFileStream stream(name, fmOpenRead | fmShareDenyWrite);
                ADD_FAILURE() << "opened";
            } catch (const EFOpenError& e) {
                EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\". " + c.reason);
                // The number must also survive the throw and the building of the message, since a
                // handler may read errno.
                EXPECT_EQ(errno, c.errorSaid);
            }
            EXPECT_EQ(FileCreate(name), -1);  // and nothing of it is cut
            EXPECT_EQ(errno, c.errorSaid);
            int error = 0;
            EXPECT_EQ(LoadFileText(name, MaxSettingsFileBytes, nullptr, &error), "");
            EXPECT_EQ(error, c.errorSaid);
            // The constructor does not throw on a refused lock: it keeps the error for ReadError,
            // and reads fall back to their default, 247 instead of the 33 in the file. A write
            // does throw, because saving from contents that were never read would lose the
            // existing settings.
            TIniFile ini(name);
            EXPECT_EQ(ini.ReadError(), c.errorSaid);
            EXPECT_EQ(ini.ReadInteger("Settings", "NetAddr", 247), 247);
            EXPECT_THROW(ini.WriteInteger("Settings", "Log", 1), EIniFileException);
        });
        if (!why.empty()) GTEST_SKIP() << why;
        // Confirms that neither FileCreate nor the refused write changed a byte: the lock has to
        // be won before the file is truncated.
        EXPECT_EQ(FileBytes(name), text);
    }
}

TEST(Files, AnEmptyNameIsAMissingFile) {
    // Not the number an earlier call left: a caller that says errno says why.
    errno = ENOMEM;
    EXPECT_EQ(FileOpen("", fmOpenRead), -1);
    EXPECT_EQ(errno, ENOENT);
    // Set again because the first call has just left ENOENT, which would let a FileCreate that
    // sets nothing pass.
    errno = ENOMEM;
    EXPECT_EQ(FileCreate(""), -1);
    EXPECT_EQ(errno, ENOENT);
}
