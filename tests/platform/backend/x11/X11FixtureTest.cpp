// The real-window fixture where its server or its window manager cannot start: the test
// fails with the reason the program gave where every tool is required (make test), and
// is skipped with it elsewhere.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/X11Fixture.h"

extern char** environ;

// On their own these only start the fixture; the test below runs them in a copy of this
// program that finds a broken tool first on its PATH.
using X11FixtureStart = X11Test;
TEST_F(X11FixtureStart, ReachesItsServer) { EXPECT_NE(Dpy, nullptr); }

using X11ManagedFixtureStart = X11ManagedTest;
TEST_F(X11ManagedFixtureStart, ReachesItsWindowManager) { EXPECT_TRUE(Manager->Sync()); }

namespace {

struct TCopyRun {
    int Code = -1;  // the exit code, -1 when the copy did not end by itself
    std::string Output;
};

// Runs this program with one test, Tools first on its PATH and TEST_REQUIRE_TOOLS as
// Required says; its output goes to a file in Tools.
TCopyRun RunCopy(const std::filesystem::path& Tools, const std::string& Test, bool Required) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("PATH=", 0) == 0) env.push_back("PATH=" + Tools.string() + ":" + entry.substr(5));
        else if (entry.rfind("TEST_REQUIRE_TOOLS=", 0) != 0) env.push_back(entry);
    }
    env.push_back(std::string("TEST_REQUIRE_TOOLS=") + (Required ? "1" : "0"));
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args{program, "--gtest_filter=" + Test};
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string output = (Tools / "output.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    TCopyRun run;
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.Code = WEXITSTATUS(status);
    std::ifstream in(output);
    run.Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace

TEST(X11FixtureBrokenTool, FailsWithTheToolsReasonWhereEveryToolIsRequiredAndIsSkippedElsewhere) {
    // The broken window manager is started on a real server, by the fixture that asks for
    // xdotool too.
    REQUIRE_TOOL("Xvfb");
    REQUIRE_TOOL("xdotool");
    const struct {
        const char* Tool;  // stands in for the tool: says why it cannot start and ends
        const char* Says;
        const char* Test;
    } cases[] = {
        {"Xvfb", "(EE) Cannot establish any listening sockets", "X11FixtureStart.ReachesItsServer"},
        {"openbox", "Openbox-Message: Failed to open the display", "X11ManagedFixtureStart.ReachesItsWindowManager"},
    };
    std::string folder = (std::filesystem::temp_directory_path() / "kvr-broken-tools-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::filesystem::path tools = folder;
    for (const auto& c : cases) {
        const std::filesystem::path only = tools / c.Tool;  // this broken tool alone
        std::filesystem::create_directories(only);
        const std::filesystem::path tool = only / c.Tool;
        std::ofstream(tool) << "#!/bin/sh\necho '" << c.Says << "' >&2\nexit 1\n";
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        for (const bool required : {true, false}) {
            SCOPED_TRACE(std::string(c.Tool) + (required ? ", every tool required" : ", tools not required"));
            const TCopyRun run = RunCopy(only, c.Test, required);
            // The fixture's reason: how the tool ended, then what it said.
            EXPECT_THAT(run.Output, ::testing::HasSubstr(std::string(c.Tool) + " ended with exit code 1 before"));
            EXPECT_THAT(run.Output, ::testing::HasSubstr(":\n" + std::string(c.Says)));
            if (required) {
                EXPECT_EQ(run.Code, 1) << run.Output;
                EXPECT_THAT(run.Output, ::testing::HasSubstr("[  FAILED  ] " + std::string(c.Test)));
            } else {
                EXPECT_EQ(run.Code, 0) << run.Output;
                EXPECT_THAT(run.Output, ::testing::HasSubstr("[  SKIPPED ] " + std::string(c.Test)));
            }
        }
    }
    std::filesystem::remove_all(tools);
}
