// How far a thread's work that reads its own data has come, asked from another thread:
// what it read before its work began counts for nothing, and once it has ended, the count
// it was last seen at stands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

#include "platform/rtl/ThreadReads.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/rtl/TempFolder.h"

TEST(ThreadReads, TheWorksReadsAreCountedAndStandOnceItsThreadHasEnded) {
    if (ThreadBytesRead(ThisThreadNumber()) < 0) GTEST_SKIP() << "the system does not tell a thread's reads";
    const std::string file = NativeFileName(FreshFolder()) + "data";
    {
        const int f = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string bytes(64 * 1024, 'r');
        ASSERT_EQ(::write(f, bytes.data(), bytes.size()), Int64(bytes.size()));
        ::close(f);
    }
    const auto readWhole = [&] {
        char buffer[4096];
        const int f = ::open(file.c_str(), O_RDONLY);
        while (::read(f, buffer, sizeof buffer) > 0) {
        }
        ::close(f);
    };
    TThreadReads reads;
    EXPECT_EQ(reads.SoFar(), 0) << "before the work began";
    std::promise<void> read, asked;
    std::thread worker([&] {
        readWhole();  // before the work
        reads.Begin();
        readWhole();
        read.set_value();
        asked.get_future().wait();
    });
    read.get_future().wait();
    const Int64 working = reads.SoFar();
    asked.set_value();
    worker.join();
    EXPECT_GE(working, 64 * 1024);
    EXPECT_LT(working, 128 * 1024);
    EXPECT_EQ(reads.SoFar(), working) << "the thread has ended";
}
