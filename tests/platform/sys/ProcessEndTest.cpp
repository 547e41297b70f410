// The tests' bounded wait for a child process, with the system's process descriptors and
// where the system gives none.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/FlockFailing.h"
#include "tests/support/ProcessEnd.h"

TEST(ProcessEnd, AChildThatRunsOnIsWaitedForUpToTheBoundAndOneThatEndsIsSeenToEnd) {
    for (const bool descriptors : {true, false}) {
        SCOPED_TRACE(descriptors ? "with process descriptors" : "without them");
        int hold[2];
        ASSERT_EQ(pipe(hold), 0);
        const pid_t child = fork();
        if (child == 0) {  // runs until the test lets it go
            char c;
            close(hold[1]);
            _exit(read(hold[0], &c, 1) == 0 ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        close(hold[0]);
        bool endedEarly = true, ended = false;
        const auto wait = [&] {
            endedEarly = EndsWithin(child, 50);
            close(hold[1]);
            ended = EndsWithin(child, 60000);
        };
        std::string why;
        if (descriptors)
            wait();
        else
            why = WithSystemCallFailing(SYS_pidfd_open, ENOSYS, wait);
        if (!why.empty()) {
            close(hold[1]);
            waitpid(child, nullptr, 0);
            GTEST_SKIP() << why;
        }
        EXPECT_FALSE(endedEarly);
        EXPECT_TRUE(ended);
        int status = -1;
        EXPECT_EQ(waitpid(child, &status, WNOHANG), child);  // left to be reaped, and reaped at once
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}
