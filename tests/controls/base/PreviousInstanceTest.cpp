// A second copy of the program learns that the first runs, through the mutex named after
// the program's file; a program of another name does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/rtl/Files.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Sync.h"
#include "platform/sys/Process.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// What the copy started below expects to see (unset when this test runs on its own).
constexpr const char* ExpectVariable = "ZEV_EXPECT_PREVIOUS_INSTANCE";

using PreviousInstance = ControlLibraryTest;

TEST_F(PreviousInstance, TheProgramHoldsAMutexNamedAfterItsFile) {
    const char* expected = std::getenv(ExpectVariable);
    if (expected != nullptr) {
        // Started as a copy by the test below: report what the application object saw.
        EXPECT_EQ(ZEVApplication->IsPrevRunning(), std::string(expected) == "1");
        return;
    }
    ZEVApplication->IsPrevRunning();
    HANDLE same = CreateMutex(nullptr, FALSE, AnsiUpperCase(ExtractFileName(ProgramFileName())).c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(same);
}

// Runs Program with only the test above and the expectation; its exit code.
DWORD RunCopy(const String& Program, bool ExpectPrevious) {
    setenv(ExpectVariable, ExpectPrevious ? "1" : "0", 1);
    String command = "\"" + Program + "\" --gtest_filter=PreviousInstance.TheProgramHoldsAMutexNamedAfterItsFile";
    STARTUPINFO startup;
    PROCESS_INFORMATION process;
    const BOOL started = CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                       &startup, &process);
    unsetenv(ExpectVariable);
    if (!started) return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

TEST_F(PreviousInstance, ASecondCopyOfTheSameFileSeesTheFirst) {
    ASSERT_EQ(std::getenv(ExpectVariable), nullptr);
    ZEVApplication->IsPrevRunning();  // this process holds the mutex from here on
    EXPECT_EQ(RunCopy(ProgramFileName(), true), 0u);

    // The same program under another file name is another program.
    const std::filesystem::path original = NativeFileName(ProgramFileName());
    const std::filesystem::path renamed =
        std::filesystem::path(NativeFileName(ProgramDir())) / ("other-" + std::to_string(getpid()) + "-program");
    std::error_code error;
    std::filesystem::create_hard_link(original, renamed, error);
    if (error) std::filesystem::copy_file(original, renamed, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(RunCopy(FromNativeFileName(renamed.string()), false), 0u);
    std::filesystem::remove(renamed, error);
}

} // namespace
