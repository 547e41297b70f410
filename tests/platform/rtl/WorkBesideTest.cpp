// How far a library's work beside the calling thread has come, as the system tells it: the
// temporaries it holds removed from their folder, and what its thread has read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/rtl/MainThread.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/rtl/TempFolder.h"

// Only the files held open and removed from the folder count, each as large as it is now:
// a file still in the folder is no temporary, a closed one holds nothing.
TEST(WorkBeside, TheTemporariesHeldUnderAFolderAreTheRemovedFilesHeldOpenThere) {
    const std::string folder = NativeFileName(FreshFolder());
    const std::string kept = folder + "kept", removed = folder + "removed";
    const int k = ::open(kept.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    const int r = ::open(removed.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(k, 0);
    ASSERT_GE(r, 0);
    const std::string bytes(1000, 'x');
    ASSERT_EQ(::write(k, bytes.data(), bytes.size()), 1000);
    ASSERT_EQ(::write(r, bytes.data(), 600), 600);
    EXPECT_EQ(RemovedFileBytesUnder(folder), 0) << "both are still in the folder";
    ::unlink(removed.c_str());
    EXPECT_EQ(RemovedFileBytesUnder(folder), 600);
    EXPECT_EQ(RemovedFileBytesUnder(folder.substr(0, folder.size() - 1)), 600) << "named without its last slash";
    ASSERT_EQ(::write(r, bytes.data(), 400), 400);
    EXPECT_EQ(RemovedFileBytesUnder(folder), 1000) << "as it grows";
    ::close(r);
    EXPECT_EQ(RemovedFileBytesUnder(folder), 0);
    ::close(k);
}

// What another thread of the process has read, asked while it waits: at least the file it
// read, and nothing that this thread reads meanwhile.
TEST(WorkBeside, AThreadsReadsAreToldByItsNumber) {
    if (ThreadBytesRead(ThisThreadNumber()) < 0) GTEST_SKIP() << "the system does not tell a thread's reads";
    const std::string file = NativeFileName(FreshFolder()) + "data";
    {
        const int f = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string bytes(64 * 1024, 'y');
        ASSERT_EQ(::write(f, bytes.data(), bytes.size()), Int64(bytes.size()));
        ::close(f);
    }
    std::atomic<int> number{0};
    std::atomic<Int64> before{-1};
    std::promise<void> asked;
    std::promise<void> done;
    std::thread reader([&] {
        before = ThreadBytesRead(ThisThreadNumber());
        number = ThisThreadNumber();
        char buffer[4096];
        const int f = ::open(file.c_str(), O_RDONLY);
        while (::read(f, buffer, sizeof buffer) > 0) {
        }
        ::close(f);
        done.set_value();
        asked.get_future().wait();
    });
    done.get_future().wait();
    EXPECT_NE(number.load(), ThisThreadNumber());
    const Int64 read = ThreadBytesRead(number) - before;
    asked.set_value();
    reader.join();
    EXPECT_GE(read, 64 * 1024);
    EXPECT_LT(read, 128 * 1024);
}

// A wait for the system on the main thread, while a long job is told, runs beside it and
// tells the job meanwhile: the wait here ends only once the job has been told. Off the
// main thread, or without a job, it runs where it is asked; the system's error comes back
// either way.
TEST(WorkBeside, AWaitForTheSystemTellsTheMainThreadsLongJobMeanwhile) {
    ASSERT_TRUE(IsMainThread());
    const std::thread::id main = std::this_thread::get_id();
    std::promise<void> told;
    const std::shared_future<void> toldFuture = told.get_future().share();
    std::atomic<int> tells{0};
    const auto outer = SetLongJobTeller([&] {
        if (++tells == 1) told.set_value();
    });
    EXPECT_EQ(WaitForSystem([&] {
                  const bool released = toldFuture.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
                  return std::this_thread::get_id() != main && released ? 0 : -1;
              }),
              0);
    EXPECT_GE(tells, 1);
    EXPECT_EQ(WaitForSystem([] { return EIO; }), EIO);

    tells = 0;
    std::thread([&] {
        EXPECT_EQ(WaitForSystem([&] { return std::this_thread::get_id() != main ? 0 : -1; }), 0);
    }).join();
    EXPECT_EQ(tells, 0) << "off the main thread";

    SetLongJobTeller(outer);
    EXPECT_EQ(WaitForSystem([&] { return std::this_thread::get_id() == main ? 0 : -1; }), 0);
    EXPECT_EQ(WaitForSystem([] { return ENOSPC; }), ENOSPC);
    EXPECT_EQ(tells, 0);
}
