/*
 * Checks opening addresses and files through ShellExecute, and starting and watching programs
 * through CreateProcess. ShellExecute records each request it accepts, and starts a real opener
 * only while launching is switched on, so most shell tests read the record instead of starting
 * anything. The record and the switch are shared by the process, which is why a fixture resets
 * them. The process tests run real children and follow them through the process handle: wait, read
 * the exit code, close both handles.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Sync.h"
#include "platform/sys/Process.h"
#include "platform/sys/Shell.h"
#include "platform/rtl/LastError.h"
#include "tests/platform/sys/RecordingOpener.h"

namespace {

// The show commands the program passes (the window layer names them).
constexpr int SW_SHOWNORMAL = 1, SW_SHOW = 5;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { ClearShellRequests(); }
    void TearDown() override {
        // Left on, launching would make the next test's ShellExecute start the desktop's real
        // opener.
        SetShellLaunches(false);
        ClearShellRequests();
    }
};

TEST_F(ShellTest, AnAddressIsRecordedAsOneArgumentWithoutADisplay) {
    // The rest of the test counts on this: with launching on, the calls below would open a browser
    // and a mail program.
    EXPECT_FALSE(ShellLaunches());
    HINSTANCE r = ShellExecute(nullptr, "open", "https://example.org/a b", nullptr, nullptr, SW_SHOWNORMAL);
    // By the Win32 convention a result above 32 is success, and smaller values are error codes.
    EXPECT_GT(ShellResult(r), 32);
    r = ShellExecute(nullptr, nullptr, "mailto:service@example.org?subject=КВР", "", "", SW_SHOWNORMAL);
    EXPECT_GT(ShellResult(r), 32);
    auto requests = ShellRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Argument, "https://example.org/a b");
    EXPECT_EQ(requests[0].ShowCmd, SW_SHOWNORMAL);
    // The bytes are spelled out so that the expected text does not depend on how the compiler
    // encodes literals.
    EXPECT_EQ(requests[1].Argument, "mailto:service@example.org?subject=\xD0\x9A\xD0\x92\xD0\xA0");  // UTF-8
}

TEST_F(ShellTest, FilesMustExistAndOnlyTheOpenVerbIsOffered) {
    const String file = ProgramDir() + "report.txt";
    std::ofstream(NativeFileName(file)) << "x";
    EXPECT_GT(ShellResult(ShellExecute(nullptr, "open", file.c_str(), nullptr, nullptr, SW_SHOW)), 32);
    // A relative name is looked up in the directory argument, not only in the current folder.
    EXPECT_GT(ShellResult(ShellExecute(nullptr, "open", "report.txt", nullptr, ProgramDir().c_str(), SW_SHOW)), 32);
    // An empty verb counts as "open", and a folder counts as something that exists.
    EXPECT_GT(ShellResult(ShellExecute(nullptr, "", ProgramDir().c_str(), nullptr, nullptr, SW_SHOW)), 32);
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, "open", (file + ".gone").c_str(), nullptr, nullptr, SW_SHOW)),
              SE_ERR_FNF);
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, "open", "", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);
    // The file exists, so the refusal is due to the verb alone.
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, "print", file.c_str(), nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
    auto requests = ShellRequests();
    ASSERT_EQ(requests.size(), 3u);
    // Entry 1 came from the bare "report.txt" and is recorded as the full native path. The three
    // refused calls left no entry.
    EXPECT_EQ(requests[1].Argument, NativeFileName(file));
}

TEST_F(ShellTest, WithLaunchingOnTheOpenerGetsExactlyTheOneArgument) {
    // Made before the call, since the opener is found through PATH.
    TRecordingOpener opener;
    SetShellLaunches(true);
    HINSTANCE r = ShellExecute(nullptr, "open", "https://example.org/a b", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_GT(ShellResult(r), 32);
    // The opener is a separate process, so its output file can be read only after it has ended.
    EXPECT_EQ(WaitForShellLaunches(), 1);
    // The script writes one argument a line, so an address split at its space would give two
    // lines.
    EXPECT_EQ(opener.Arguments(), "https://example.org/a b\n");
}

TEST_F(ShellTest, WithoutAnOpenerThereIsNoAssociation) {
    const char* path = std::getenv("PATH");
    const std::string old = path != nullptr ? path : "";
    // Nothing here puts an opener into this folder, so the search along PATH finds none.
    setenv("PATH", NativeFileName(ProgramDir() + "empty").c_str(), 1);
    SetShellLaunches(true);
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOW)),
              SE_ERR_NOASSOC);
    setenv("PATH", old.c_str(), 1);
    // A launch that fails is not kept as a request.
    EXPECT_TRUE(ShellRequests().empty());
}

TEST(Process, WaitsForTheProgramAndGivesItsExitCode) {
    // The command line's quoting: the script sees "a b" as one argument.
    char command[] = "/bin/sh -c \"test \\\"$1\\\" = 'a b' && exit 7\" x \"a b\"";
    // The shell takes x as $0 and "a b" as $1. Were the last argument split, $1 would be "a", the
    // test would fail and the exit code would not be 7.
    PROCESS_INFORMATION pi;
    STARTUPINFO si;
    ASSERT_TRUE(CreateProcess(nullptr, command, nullptr, nullptr, 0, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                              nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 7u);
    // The caller owns both handles, the process's and the thread's, and closes each.
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    EXPECT_TRUE(CloseHandle(pi.hThread));
}

TEST(Process, ARunningProgramIsStillActive) {
    char command[] = "sleep 30";
    PROCESS_INFORMATION pi;
    STARTUPINFO si;
    ASSERT_TRUE(CreateProcess(nullptr, command, nullptr, nullptr, 0, 0, nullptr, nullptr, &si, &pi));
    DWORD code = 0;
    // Asking for the code of a running program succeeds; STILL_ACTIVE is the answer, not an error.
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // A wait of 0 only polls and returns at once.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
    ::kill(static_cast<pid_t>(pi.dwProcessId), SIGTERM);
    // The signal takes effect at some later moment, so the code is read only after this wait.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    GetExitCodeProcess(pi.hProcess, &code);
    // A program ended by a signal reports 128 plus the signal's number, as shells do: 128 + 15 =
    // 143 for SIGTERM.
    EXPECT_EQ(code, 128u + SIGTERM);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST(Process, AProgramThatIsNotThereDoesNotStart) {
    char command[] = "no-such-program-of-this-test --x";
    PROCESS_INFORMATION pi;
    STARTUPINFO si;
    // A missing program makes the call itself fail, rather than giving a child that ends with an
    // error code.
    EXPECT_FALSE(CreateProcess(nullptr, command, nullptr, nullptr, 0, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    char folder[] = "sh";
    // The program named here is an ordinary one, so the error points at the starting folder.
    EXPECT_FALSE(CreateProcess(nullptr, folder, nullptr, nullptr, 0, 0, nullptr, "/no/such/folder", &si, &pi));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(Process, PriorityClassesAreRecordedForThisProcessOnly) {
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS));
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(REALTIME_PRIORITY_CLASS));
    EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x12345));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetPriorityClass(42, NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Puts the class back, as the first check of this test expects the normal one.
    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS));
}

TEST(Process, TheEnvironmentBlockHoldsEveryVariableInTheProgramsCodePage) {
    setenv("PROCESS_TEST_ENV", "\xD0\xBF\xD1\x80\xD0\xB8", 1);  // "при" in UTF-8
    char* block = GetEnvironmentStrings();
    std::vector<std::string> entries;
    // Each entry ends with a NUL and an empty entry ends the block. The texts are copied out
    // because the block is freed before they are searched.
    for (const char* p = block; *p != '\0'; p += std::strlen(p) + 1) entries.emplace_back(p);
    EXPECT_TRUE(FreeEnvironmentStrings(block));
    unsetenv("PROCESS_TEST_ENV");
    EXPECT_NE(std::find(entries.begin(), entries.end(), std::string("PROCESS_TEST_ENV=") + "при"), entries.end());
    EXPECT_NE(std::find_if(entries.begin(), entries.end(), [](const std::string& e) { return e.rfind("PATH=", 0) == 0; }),
              entries.end());
}

}  // namespace
