/*
 * Compares the reported memory and processor figures with the machine's own, then replaces the
 * system facts and the clock to get exact results. Both replacements are shared state that must be
 * set before the query that depends on them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/rtl/Clock.h"
#include "platform/rtl/LastError.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/sys/SystemFacts.h"

namespace {

std::uint64_t MemTotalFromProc() {
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    std::uint64_t value = 0;
    // Each line is read as key, number and unit. MemTotal leads the file, so lines without a unit
    // further down cannot upset the grouping. The figure is in kB, hence the 1024.
    while (in >> key >> value >> unit)
        if (key == "MemTotal:") return value * 1024;
    return 0;
}

TEST(MemoryStatus, PhysicalMemoryAndProcessorsAreThisMachines) {
    MEMORYSTATUSEX m;
    ASSERT_TRUE(GlobalMemoryStatusEx(&m));
    EXPECT_EQ(m.ullTotalPhys, MemTotalFromProc());
    EXPECT_LE(m.ullAvailPhys, m.ullTotalPhys);
    EXPECT_GE(m.ullTotalPageFile, m.ullTotalPhys);
    EXPECT_LE(m.dwMemoryLoad, 100u);
    EXPECT_GT(m.ullAvailVirtual, 0u);
    EXPECT_EQ(m.ullAvailExtendedVirtual, 0u);

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GT(info.dwPageSize, 0u);
}

TEST(MemoryStatus, TheOlderRecordStopsAt4GiB) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.TotalPhys = std::uint64_t{16} << 30;
    facts.AvailPhys = std::uint64_t{1} << 30;
    SetSystemFactOverrides(facts);
    MEMORYSTATUS old;
    GlobalMemoryStatus(&old);
    // 16 GiB does not fit in 32 bits, so the field holds its maximum instead of wrapping to 0.
    EXPECT_EQ(old.dwTotalPhys, 0xFFFFFFFFu);
    EXPECT_EQ(old.dwAvailPhys, 1u << 30);
    // 15 / 16 is 93.75 percent, cut to 93. Working from the capped total would give 75.
    EXPECT_EQ(old.dwMemoryLoad, 93u);  // 15 of 16 GiB in use
}

TEST(MemoryStatus, TheExtendedRecordWantsItsSize) {
    MEMORYSTATUSEX m;
    // An untouched record passes in the first test; the older record's length makes the call
    // refuse it.
    m.dwLength = sizeof(MEMORYSTATUS);
    EXPECT_FALSE(GlobalMemoryStatusEx(&m));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(MemoryStatus, ATestMaySetTheProcessors) {
    TSavedSystemFacts saved;
    TSystemFacts facts;
    facts.ProcessorCount = 3;
    facts.ProcessorType = PROCESSOR_INTEL_486;
    SetSystemFactOverrides(facts);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwNumberOfProcessors, 3u);
    EXPECT_EQ(info.dwProcessorType, 486u);
    // One bit for each processor: three give binary 111.
    EXPECT_EQ(info.dwActiveProcessorMask, 7u);
}

TEST(MemoryStatus, TheTimeStampCounterRunsAtTheProcessorsRateOnTheLayersClock) {
    ManualClock clock;
    SetClock(&clock);
    TSystemFacts facts;
    facts.ProcessorMHz = 2400;
    SetSystemFactOverrides(facts);
    const UInt64 start = ReadTimeStampCounter();
    clock.Advance(500);
    // 2400 MHz is 2400 ticks per microsecond, and 500 ms are 500000 microseconds, so 1.2 billion
    // ticks.
    EXPECT_EQ(ReadTimeStampCounter() - start, UInt64{2400} * 500000);
    SetSystemFactOverrides(TSystemFacts{});
    // The manual clock is a local, so it must be uninstalled before the test returns.
    SetClock(nullptr);
    const UInt64 machine = ReadTimeStampCounter();
    EXPECT_GE(ReadTimeStampCounter(), machine);
}

}  // namespace
