#include "tests/support/PrivateServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "tests/support/ErrorOutput.h"
#include "tests/support/RequireTool.h"

namespace {

struct TServerProcess {
    pid_t Pid = -1;
    ~TServerProcess() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
};

// Starts a server with one screen of the given geometry ("1280x1024x24"); it ends with
// the test program, however that ends. A server that cannot start leaves its reason in
// Why, with what it wrote to its error output.
TPrivateServer StartServer(const char* Screen, TServerProcess& Process) {
    TPrivateServer s;
    if (!MissingTool("Xvfb").empty()) {
        s.Why = "Xvfb is not installed (scripts/packages/build.txt lists it): no X server for these tests";
        return s;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        s.Why = "no pipe for the X server's display number";
        return s;
    }
    const TErrorOutput errors;
    // The server picks a free display itself and writes its number when it is ready.
    Process.Pid = fork();
    if (Process.Pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        if (errors.Fd() >= 0) dup2(errors.Fd(), STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", Screen, "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    int ready = 0;
    ssize_t got = 0;
    while ((ready = poll(&p, 1, 20000)) > 0 && (got = read(fds[0], &c, 1)) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (Process.Pid <= 0) {
        s.Why = "Xvfb could not be started";
    } else if (number.empty() && ready > 0 && got == 0) {
        // The number's pipe closed without it: the server is ending.
        int status = 0;
        waitpid(Process.Pid, &status, 0);
        Process.Pid = -1;
        s.Why = "Xvfb " + Ended(status) + " before it was ready" + errors.Said();
    } else if (number.empty()) {
        s.Why = "Xvfb gave no display number within 20 s" + errors.Said();
    } else {
        s.Name = ":" + number;
    }
    return s;
}

}  // namespace

TOwnServer::TOwnServer() {
    TServerProcess process;
    const TPrivateServer server = StartServer("1280x1024x24", process);
    Name = server.Name;
    Why = server.Why;
    FPid = std::exchange(process.Pid, -1);
}

TOwnServer::~TOwnServer() {
    if (FPid > 0) {
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
    }
}

void TOwnServer::End() {
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
}

TPrivateServer& TPrivateServer::Get() {
    static TServerProcess process;
    static TPrivateServer server = StartServer("1280x1024x24", process);
    return server;
}

TPrivateServer& TPrivateServer::Small() {
    static TServerProcess process;
    static TPrivateServer server = StartServer("1024x768x24", process);
    return server;
}
