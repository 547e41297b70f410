// The program itself, as `make run` starts it: on the test program's private X server,
// however busy the display every test shares is, it shows the connection window first,
// connects from it over each line, asks before it quits and keeps its settings file; it
// also runs without windows, says so when it has no display, and ends in its own way,
// its settings kept, when its display's server ends under it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/SimulatedInstrument.h"
#include "tests/platform/comm/PtyPort.h"
#include "tests/support/DisplayWindows.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProcessEnd.h"
#include "tests/support/RequireTool.h"

extern char** environ;

namespace {

// A run of the program with its own environment: the test's, changed by Changes (an
// empty value removes the variable); its standard error is kept.
class ProgramRun {
public:
    explicit ProgramRun(const std::map<std::string, std::string>& Changes) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [name, value] : Changes) {
            if (value.empty()) env.erase(name);
            else env[name] = value;
        }
        std::vector<std::string> entries;
        for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);

        int err[2];
        if (pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        char program[] = CONFIGURATOR_PROGRAM;
        char* argv[] = {program, nullptr};
        if (posix_spawn(&FPid, program, &actions, nullptr, argv, envp.data()) != 0) FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
        FErr = err[0];
    }
    ~ProgramRun() {
        if (FPid > 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        if (FErr >= 0) close(FErr);
    }
    bool Started() const { return FPid > 0; }
    // Waits for the end of the program (with a generous limit for a busy machine); its
    // wait status, -1 when it did not end (it is killed with the run).
    int Wait() {
        int status = -1;
        if (FPid > 0 && EndsWithin(FPid, 60000) && waitpid(FPid, &status, 0) == FPid) FPid = -1;
        return status;
    }
    void Stop() { if (FPid > 0) kill(FPid, SIGTERM); }
    // Everything written to standard error until it was closed.
    std::string ErrorText() {
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(FErr, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        return text;
    }

private:
    pid_t FPid = -1;
    int FErr = -1;
};

// Window names as the X server holds them: UTF-8 (narrow literals are Windows-1251).
std::string Utf8(const char8_t* Text) { return reinterpret_cast<const char*>(Text); }

// What the sanitizers of a sanitized build report (a use after free, a leak, undefined
// behaviour) reaches the program's standard error: the report's beginning, from the line
// that names it, or empty when there is none.
std::string SanitizerReport(const std::string& ErrorText) {
    for (const char* mark : {"Sanitizer", "runtime error"}) {
        const size_t at = ErrorText.find(mark);
        if (at == std::string::npos) continue;
        const size_t line = ErrorText.rfind('\n', at);
        return ErrorText.substr(line == std::string::npos ? 0 : line + 1, 1500);
    }
    return "";
}

std::string FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "configurator-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Why the program's windows cannot be shown and driven here: empty when they can.
std::string DisplayMissing(const TDisplayWindows& Screen) {
    return !Screen.Why().empty() ? Screen.Why() : MissingTool("xdotool");
}

// True once another socket holds UDP port 2101, as the running program does (waited for
// with a generous limit).
bool ReplyPortTaken() {
    for (int i = 0; i < 600; ++i) {
        const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(2101);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool taken = bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0;
        close(s);
        if (taken) return true;
        poll(nullptr, 0, 100);
    }
    return false;
}

}  // namespace

TEST(ConfiguratorProgram, ShowsTheConnectionWindowFirstAndAsksBeforeItQuits) {
    TDisplayWindows screen;
    REQUIRE_PRESENT(DisplayMissing(screen));
    screen.Watch();  // every window the program shows, from its start to its end
    PtyPort port;
    const std::string folder = FreshFolder();
    ProgramRun run({{"PROGRAM_DIR", folder}, {"COM_PORTS", "COM3=" + port.Device()}, {"NET_LOOPBACK_ONLY", "1"},
                    {"KVR_HEADLESS", ""}, {"DISPLAY", screen.DisplayName()}});
    ASSERT_TRUE(run.Started());
    // Meanwhile the display the run shares is as busy as other tests keep it: windows
    // shown and destroyed without pause, named as a main window is, one still there.
    std::unique_ptr<TWindowFlood> busy;
    if (const char* shared = std::getenv("DISPLAY"); shared != nullptr && *shared != '\0') {
        busy = std::make_unique<TWindowFlood>(shared, Utf8(u8"Конфигуратор - ЗУВ-03"), 1000);
        EXPECT_EQ(busy->Why(), "");
    }

    const unsigned long connection = screen.Await(Utf8(u8"^Установка параметров соединения$"));
    ASSERT_NE(connection, 0u);
    // Once the program has taken an event sent after its first window came, its start-up
    // is over: from its start to there it never showed its main window, however briefly,
    // and the watch heard of no window but its one.
    EXPECT_TRUE(screen.AwaitIdle(connection));
    const std::vector<std::string> connectionOnly{Utf8(u8"Установка параметров соединения")};
    EXPECT_EQ(screen.ShownSinceWatch(""), connectionOnly);
    EXPECT_TRUE(screen.ShownSinceWatch(Utf8(u8"^Конфигуратор - ")).empty());

    EXPECT_TRUE(screen.PressKeys(connection, "alt+F4"));
    const unsigned long question = screen.Await(Utf8(u8"^Конфигуратор КВР - ЗУВ - Ярен-М$"));
    ASSERT_NE(question, 0u);
    EXPECT_TRUE(screen.PressKeys(question, "Return"));  // Yes
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(SanitizerReport(run.ErrorText()), "") << "its windows, application and display go in order";

    const std::string text = FileText(folder + "/kvr-configurator.ini");
    EXPECT_EQ(text.rfind("[Settings]\r\n", 0), 0u);
    EXPECT_NE(text.find("DevIP=192.168.000.254\r\n"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// The server ends (killed, as when the session's display goes) while the program waits in
// its loop, and while it waits in a box's own loop for an answer no one can give now:
// either way it ends by itself, through its main window's close, which keeps the settings
// (a window the user never saw, hidden behind the connection window, too), says that the
// display was lost, ends with code 1, and touches nothing it has freed.
TEST(ConfiguratorProgram, EndsThroughItsCloseWhenItsDisplaysServerEnds) {
    REQUIRE_PRESENT(MissingTool("xdotool"));
    const struct {
        const char* state;
        bool askedToQuit;  // the question "Выйти из программы?" is up
    } cases[] = {{"the connection window up", false}, {"a box waiting for its answer", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        TOwnServer server;
        REQUIRE_PRESENT(server.Why);
        PtyPort port;
        const std::string folder = FreshFolder();
        ProgramRun run({{"PROGRAM_DIR", folder}, {"COM_PORTS", "COM3=" + port.Device()}, {"NET_LOOPBACK_ONLY", "1"},
                        {"KVR_HEADLESS", ""}, {"DISPLAY", server.Name}});
        ASSERT_TRUE(run.Started());
        {
            // The test's own connection goes before the server: Xlib would end the test too.
            TDisplayWindows screen(server.Name);
            ASSERT_EQ(screen.Why(), "");
            screen.Watch();
            const unsigned long connection = screen.Await(Utf8(u8"^Установка параметров соединения$"));
            ASSERT_NE(connection, 0u);
            unsigned long waiting = connection;
            if (c.askedToQuit) {
                EXPECT_TRUE(screen.PressKeys(connection, "alt+F4"));
                waiting = screen.Await(Utf8(u8"^Конфигуратор КВР - ЗУВ - Ярен-М$"));
                ASSERT_NE(waiting, 0u);
            }
            EXPECT_TRUE(screen.AwaitIdle(waiting));  // the program waits in that window's loop
        }
        server.End();

        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "it neither hangs nor crashes";
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string errors = run.ErrorText();
        EXPECT_EQ(SanitizerReport(errors), "");
        EXPECT_NE(errors.find("was lost"), std::string::npos) << errors.substr(0, 1500);
        const std::string text = FileText(folder + "/kvr-configurator.ini");
        EXPECT_EQ(text.rfind("[Settings]\r\n", 0), 0u);
        EXPECT_NE(text.find("DevIP=192.168.000.254\r\n"), std::string::npos);
        std::filesystem::remove_all(folder);
    }
}

TEST(ConfiguratorProgram, RunsWithoutWindowsOrSaysItNeedsADisplay) {
    PtyPort port;
    const std::string folder = FreshFolder();
    {
        ProgramRun headless({{"PROGRAM_DIR", folder}, {"COM_PORTS", "COM3=" + port.Device()},
                             {"NET_LOOPBACK_ONLY", "1"}, {"KVR_HEADLESS", "1"}, {"DISPLAY", ""}});
        ASSERT_TRUE(headless.Started());
        EXPECT_TRUE(ReplyPortTaken());  // its main window is up
        headless.Stop();
        const int status = headless.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
    ProgramRun none({{"PROGRAM_DIR", folder}, {"KVR_HEADLESS", ""}, {"DISPLAY", ""}});
    ASSERT_TRUE(none.Started());
    const int status = none.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(none.ErrorText().find("needs a display"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(ConfiguratorProgram, EnterInTheConnectionWindowConnectsOverEachLine) {
    TDisplayWindows screen;
    REQUIRE_PRESENT(DisplayMissing(screen));
    enum Line { Serial, ModbusTCP, UDP };
    const struct {
        Line line;
        const char8_t* model;
    } cases[] = {{Serial, u8"ЗУВ-03.RS"}, {ModbusTCP, u8"ЗУВ-03.E"}, {UDP, u8"ЗУВ-03.E"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::unique_ptr<SimulatedInstrument> sim;
        std::unique_ptr<PtyPort> spare;  // a listed serial port spares the note that there is none
        std::string settings = "[Settings]\r\nNetAddr=247\r\n";
        if (c.line == Serial) {
            sim = std::make_unique<SimulatedInstrument>(1, std::vector<std::string>{"--instrument", "zuv-03.rs"});
            settings += "ConnMode=0\r\nCommPort_index=0\r\nBoudRate_index=3\r\nDevIP=127.0.0.1\r\n";
        } else if (c.line == ModbusTCP) {
            spare = std::make_unique<PtyPort>();
            sim = std::make_unique<SimulatedInstrument>(
                std::vector<std::string>{"--tcp", "127.0.0.1:0", "--instrument", "zuv-03.e"});
            settings += "ConnMode=1\r\nDevIP=127.000.000.001\r\nMBTCPIP_RTU=1\r\nDevPort=" +
                        std::to_string(sim->TcpPort()) + "\r\n";
        } else {
            spare = std::make_unique<PtyPort>();
            sim = std::make_unique<SimulatedInstrument>(
                std::vector<std::string>{"--udp", "--instrument", "zuv-03.e,serial=1001"});
            settings += "ConnMode=2\r\nSerNum=1001\r\nDevIP=127.0.0.1\r\n";
        }
        const std::string folder = FreshFolder();
        std::ofstream(folder + "/kvr-configurator.ini", std::ios::binary) << settings;
        ProgramRun run({{"PROGRAM_DIR", folder}, {"NET_LOOPBACK_ONLY", "1"}, {"KVR_HEADLESS", ""},
                        {"DISPLAY", screen.DisplayName()}});
        ASSERT_TRUE(run.Started());

        const unsigned long connection = screen.Await(Utf8(u8"^Установка параметров соединения$"));
        ASSERT_NE(connection, 0u);
        EXPECT_TRUE(screen.PressKeys(connection, "Return"));
        EXPECT_FALSE(sim->WaitForLine("03 00 00 00 01").empty());  // the read of H0
        const unsigned long box = screen.Await(Utf8(u8"^Конфигуратор КВР - ЗУВ - Ярен-М$"));
        ASSERT_NE(box, 0u);
        EXPECT_TRUE(screen.PressKeys(box, "Return"));
        // The main window comes up for the model the instrument reported.
        EXPECT_NE(screen.Await(Utf8(u8"^Конфигуратор - ") + Utf8(c.model) + "$"), 0u);
        run.Stop();
        run.Wait();
        std::filesystem::remove_all(folder);
    }
}
