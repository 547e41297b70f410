// A library's long work beside the calling thread: what its thread has read as the system
// tells it, the long job of the calling thread told meanwhile, and the work done where no
// thread can be started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/WorkBeside.h"
#include "tests/platform/rtl/TempFolder.h"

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

// A wait for the system on a long job's thread runs beside it and tells the job meanwhile:
// the wait here ends only once the job has been told. On another thread, or without a
// job, it runs where it is asked; the system's error comes back either way. Jobs nest: the
// inner one is told while it lasts, the outer one again once it ends.
TEST(WorkBeside, AWaitForTheSystemTellsTheThreadsLongJobMeanwhile) {
    const std::thread::id caller = std::this_thread::get_id();
    EXPECT_FALSE(LongJobListens());
    std::atomic<int> outerTells{0}, innerTells{0};
    {
        TLongJobScope outer([&](TLongWork Work, Int64, Int64) {
            EXPECT_EQ(Work, TLongWork::Waiting);
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++outerTells;
        });
        {
            std::promise<void> told;
            const std::shared_future<void> toldFuture = told.get_future().share();
            TLongJobScope inner([&](TLongWork, Int64, Int64) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                if (++innerTells == 1) told.set_value();
            });
            EXPECT_TRUE(LongJobListens());
            EXPECT_EQ(WaitForSystem([&] {
                          const bool released = toldFuture.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
                          return std::this_thread::get_id() != caller && released ? 0 : -1;
                      }),
                      0);
            EXPECT_GE(innerTells, 1);
            EXPECT_EQ(WaitForSystem([] { return EIO; }), EIO);
            EXPECT_EQ(outerTells, 0) << "the inner job is told while it lasts";

            const int before = innerTells;
            std::thread([&] {
                EXPECT_FALSE(LongJobListens());
                EXPECT_EQ(WaitForSystem([&] { return std::this_thread::get_id() != caller ? 0 : -1; }), 0);
            }).join();
            EXPECT_EQ(innerTells, before) << "another thread runs no job of this one's";
        }
        EXPECT_EQ(WaitForSystem([] { return 0; }), 0);
        EXPECT_GE(outerTells, 1) << "the enclosing job is told again";
    }
    EXPECT_FALSE(LongJobListens());
    EXPECT_EQ(WaitForSystem([&] { return std::this_thread::get_id() == caller ? 0 : -1; }), 0);
    EXPECT_EQ(WaitForSystem([] { return ENOSPC; }), ENOSPC);
}

// Where no thread can be started, the work runs on the calling thread, untold, and answers
// as it would beside it.
TEST(WorkBeside, WorkRunsOnTheCallingThreadWhereNoThreadCanBeStarted) {
    struct Refused {
        Refused() { RefuseThreadsBeside(true); }
        ~Refused() { RefuseThreadsBeside(false); }
    } refused;
    const std::thread::id caller = std::this_thread::get_id();
    int tells = 0;
    EXPECT_EQ(RunBeside<int>([&] { return std::this_thread::get_id() == caller ? 7 : -1; }, [&] { ++tells; }), 7);
    EXPECT_EQ(tells, 0);
    TLongJobScope job([&](TLongWork, Int64, Int64) { ++tells; });
    EXPECT_EQ(WaitForSystem([&] { return std::this_thread::get_id() == caller ? EIO : -1; }), EIO);
    EXPECT_THROW(RunBeside<int>([]() -> int { throw std::runtime_error("work"); }, [] {}), std::runtime_error);
}

// A file flushed to the disk on a long job's thread tells the job how many of its bytes
// have reached the disk, on the job's thread: at once (however far the flush beside it has
// come by then), never fewer than before nor more than the file holds, and last all of
// them. Without a job it is flushed untold.
TEST(WorkBeside, AFileFlushedToTheDiskTellsItsBytesThatHaveReachedIt) {
    const std::string file = NativeFileName(FreshFolder()) + "flushed";
    const int f = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(f, 0);
    const std::string bytes(1 << 20, 'z');
    constexpr Int64 megabytes = 9;   // more than two of the pieces that go at a time
    for (int i = 0; i < megabytes; ++i) ASSERT_EQ(::write(f, bytes.data(), bytes.size()), Int64(bytes.size()));
    const Int64 total = megabytes << 20;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::pair<Int64, Int64>> told;
    {
        TLongJobScope job([&](TLongWork Work, Int64 Done, Int64 Total) {
            EXPECT_EQ(Work, TLongWork::FileFlushed);
            EXPECT_EQ(std::this_thread::get_id(), caller);
            told.push_back({Done, Total});
        });
        EXPECT_EQ(FlushToDisk(f), 0);
    }
    ASSERT_GE(told.size(), 2u) << "told at once, and when all is on the disk";
    EXPECT_EQ(told.back(), std::make_pair(total, total));
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, total) << i;
        EXPECT_GE(told[i].first, i == 0 ? 0 : told[i - 1].first) << i;
        EXPECT_LE(told[i].first, total) << i;
    }
    ASSERT_EQ(::write(f, bytes.data(), 10), 10);
    EXPECT_EQ(FlushToDisk(f), 0) << "without a job";
    ::close(f);
    EXPECT_EQ(FlushToDisk(f), EBADF);
}
