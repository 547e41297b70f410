// The watch of the program's windows keeps up with a display however busy it is: each of
// its looks takes the events queued when it began and is back, while another client
// shows windows faster than they can be taken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/DisplayWindows.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/RequireTool.h"

namespace {

// Generous for a loaded machine: a look is back in well under a second.
constexpr std::chrono::seconds LookBound(30);
// The flood's windows: one request shows them all again, and the watch takes them one at
// a time, so it has not taken them all however long the machine keeps the flood from its
// next request.
constexpr int FloodWindows = 200;

// Watches the private server, tells Watching so, and looks once Look says: 0 when the
// look was back and heard of the flood's shown window, 2 when it heard of none, 3 when
// there is no display, 4 when the pipes failed.
int LookWhenTold(int Watching, int Look) {
    TDisplayWindows screen;
    if (!screen.Why().empty()) return 3;
    screen.Watch();
    char sign = '!';
    if (write(Watching, &sign, 1) != 1 || read(Look, &sign, 1) != 1) return 4;
    return screen.ShownSinceWatch("^flood$").empty() ? 2 : 0;
}

// Floods the private server with windows ahead of the watch of Child, tells Look to look,
// and goes on at the watch's pace until Child ends (its wait status in Status) or the
// bound passes. Empty when Child ended, else why not.
std::string FloodUntilTheLookIsBack(pid_t Child, int Look, int& Status) {
    TWindowFlood flood(TPrivateServer::Get().Name, "flood", 0);
    if (!flood.Why().empty()) return flood.Why();
    flood.ShowAhead(FloodWindows);
    const char sign = '!';
    if (write(Look, &sign, 1) != 1) return "the watch could not be told to look";
    const auto limit = std::chrono::steady_clock::now() + LookBound;
    bool back = false;
    flood.KeepShowingAhead([&] {
        back = waitpid(Child, &Status, WNOHANG) == Child;
        return back || std::chrono::steady_clock::now() >= limit;
    });
    return back ? "" : "the look was not back within " + std::to_string(LookBound.count()) + " s of the flood";
}

}  // namespace

// The look runs in a child process, so that one that is never back fails the test at the
// bound rather than hanging it. The flood keeps a few showings ahead of the watch, then
// ever more as the watch takes them: a look has only the events it began with to take, and
// one taking every event that comes falls further behind however loaded the machine, and
// is never back.
TEST(DisplayWindows, ALookIsBackWhileAnotherClientFloodsTheDisplayWithWindows) {
    const TPrivateServer& server = TPrivateServer::Get();  // started here, for both processes
    REQUIRE_PRESENT(server.Why);
    int watching[2], look[2];
    ASSERT_EQ(pipe2(watching, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(look, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(watching[0]);
        close(look[1]);
        _exit(LookWhenTold(watching[1], look[0]));
    }
    close(watching[1]);
    close(look[0]);
    pollfd p{watching[0], POLLIN, 0};
    char sign = 0;
    const bool watched = poll(&p, 1, static_cast<int>(LookBound.count() * 1000)) == 1 &&
                         read(watching[0], &sign, 1) == 1;
    int status = 0;
    const std::string why = watched ? FloodUntilTheLookIsBack(child, look[1], status) : "the watch did not begin";
    close(watching[0]);
    close(look[1]);
    if (!why.empty()) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_EQ(why, "");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the look heard of no window of the flood";
}
