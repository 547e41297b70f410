/*
 * Measures memory and processors through /proc, sysconf and the resource limits, and lets the
 * system-facts overrides replace single figures. Measure gathers the memory figures in the 64-bit
 * record; one status function hands that out whole, the other cuts each figure down to 32 bits.
 * The time-stamp counter is computed from the layer's clock and the processor's frequency. Figures
 * are read anew on each call, except the machine's frequency, which is kept from the first use.
 */
#include "platform/sys/MemoryStatus.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/rtl/Clock.h"
#include "platform/rtl/LastError.h"
#include "platform/sys/SystemFacts.h"

namespace {

// A "Key: value kB" line of a /proc file, in bytes; 0 when absent.
std::uint64_t ProcValue(const char* File, const std::string& Key) {
    std::ifstream in(File);
    std::string line;
    while (std::getline(in, line)) {
        // The colon must follow the key directly, so a key does not match a longer one that begins
        // with it. The length test comes first to keep the index inside the line.
        if (line.compare(0, Key.size(), Key) != 0 || line.size() <= Key.size() || line[Key.size()] != ':') continue;
        std::istringstream value(line.substr(Key.size() + 1));
        std::uint64_t n = 0;
        std::string unit;
        value >> n >> unit;
        return unit == "kB" ? n * 1024 : n;
    }
    return 0;
}

// The space a 64-bit process can address on this system: the user half of the 48-bit
// address space, less what a resource limit takes away.
std::uint64_t AddressSpace() {
    std::uint64_t total = std::uint64_t{1} << 47;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        total = std::min<std::uint64_t>(total, limit.rlim_cur);
    return total;
}

MEMORYSTATUSEX Measure() {
    TSystemFacts facts = SystemFactOverrides();
    MEMORYSTATUSEX s;
    const std::uint64_t swapTotal = ProcValue("/proc/meminfo", "SwapTotal");
    const std::uint64_t swapFree = ProcValue("/proc/meminfo", "SwapFree");
    s.ullTotalPhys = facts.TotalPhys.value_or(ProcValue("/proc/meminfo", "MemTotal"));
    s.ullAvailPhys = facts.AvailPhys.value_or(ProcValue("/proc/meminfo", "MemAvailable"));
    // Overrides may set one figure and leave the other to the machine, so available memory could
    // exceed the total; the unsigned subtraction for the load below would then wrap.
    s.ullAvailPhys = std::min(s.ullAvailPhys, s.ullTotalPhys);
    // Built on the physical figures already settled above, so an override of those moves the page
    // file figures along with them.
    s.ullTotalPageFile = facts.TotalPageFile.value_or(s.ullTotalPhys + swapTotal);
    s.ullAvailPageFile = facts.AvailPageFile.value_or(s.ullAvailPhys + swapFree);
    s.ullTotalVirtual = AddressSpace();
    const std::uint64_t used = ProcValue("/proc/self/status", "VmSize");
    s.ullAvailVirtual = s.ullTotalVirtual > used ? s.ullTotalVirtual - used : 0;
    // A total of 0, as when /proc/meminfo cannot be read, must not reach the division. With 16 GiB
    // in all and 4 GiB available the load is 75.
    s.dwMemoryLoad = s.ullTotalPhys == 0
                         ? 0
                         : static_cast<DWORD>((s.ullTotalPhys - s.ullAvailPhys) * 100 / s.ullTotalPhys);
    return s;
}

// Stops at the largest value instead of wrapping: a plain cast would turn exactly 4 GiB into 0.
DWORD Clamp(std::uint64_t v) { return static_cast<DWORD>(std::min<std::uint64_t>(v, 0xFFFFFFFFu)); }

// The first processor's frequency in megahertz: the kernel's figure in /proc/cpuinfo,
// else the frequency driver's highest one; 1000 when the system tells neither.
DWORD ProcessorMHz() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.compare(0, 7, "cpu MHz") != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) break;
        double mhz = std::strtod(line.c_str() + colon + 1, nullptr);
        if (mhz >= 1) return static_cast<DWORD>(mhz + 0.5);
        break;
    }
    std::ifstream driver("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    std::uint64_t khz = 0;
    // The driver's file counts in kilohertz: 3600000 gives 3600. Less than 1000 would round down
    // to 0 MHz, so the default is used instead.
    if (driver >> khz && khz >= 1000) return static_cast<DWORD>(khz / 1000);
    return 1000;
}

} // namespace

void GlobalMemoryStatus(MEMORYSTATUS* Buffer) {
    if (Buffer == nullptr) return;
    MEMORYSTATUSEX s = Measure();
    Buffer->dwLength = sizeof(MEMORYSTATUS);
    Buffer->dwMemoryLoad = s.dwMemoryLoad;
    Buffer->dwTotalPhys = Clamp(s.ullTotalPhys);
    Buffer->dwAvailPhys = Clamp(s.ullAvailPhys);
    Buffer->dwTotalPageFile = Clamp(s.ullTotalPageFile);
    Buffer->dwAvailPageFile = Clamp(s.ullAvailPageFile);
    Buffer->dwTotalVirtual = Clamp(s.ullTotalVirtual);
    Buffer->dwAvailVirtual = Clamp(s.ullAvailVirtual);
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* Buffer) {
    if (Buffer == nullptr || Buffer->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *Buffer = Measure();
    return 1;
}

void GetSystemInfo(SYSTEM_INFO* Info) {
    if (Info == nullptr) return;
    TSystemFacts facts = SystemFactOverrides();
    *Info = SYSTEM_INFO{};
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    Info->dwNumberOfProcessors = facts.ProcessorCount.value_or(online > 0 ? static_cast<DWORD>(online) : 1);
#if defined(__i386__) || defined(__x86_64__)
    Info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    Info->dwProcessorType = facts.ProcessorType.value_or(PROCESSOR_INTEL_PENTIUM);
#else
    Info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
    Info->dwProcessorType = facts.ProcessorType.value_or(0);
#endif
    long page = sysconf(_SC_PAGESIZE);
    Info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    Info->dwAllocationGranularity = 65536;
    Info->lpMinimumApplicationAddress = reinterpret_cast<void*>(std::uintptr_t{0x10000});
    // The last address below the top 64 KiB: with the full 47 bits, 0x800000000000 - 0x10001 =
    // 0x7FFFFFFEFFFF.
    Info->lpMaximumApplicationAddress = reinterpret_cast<void*>(AddressSpace() - 0x10001);
    // Shifting by the full width of the type is undefined, so that many processors or more take
    // the all-ones mask; 4 processors give 0xF.
    const DWORD n = std::min<DWORD>(Info->dwNumberOfProcessors, std::numeric_limits<std::uintptr_t>::digits);
    Info->dwActiveProcessorMask = n >= std::numeric_limits<std::uintptr_t>::digits ? ~std::uintptr_t{0}
                                                                                   : (std::uintptr_t{1} << n) - 1;
}

UInt64 ReadTimeStampCounter() {
    // Read from the system once, at the first call; the override on the next line is asked for
    // every time.
    static const DWORD machineMHz = ProcessorMHz();
    const UInt64 mhz = SystemFactOverrides().ProcessorMHz.value_or(machineMHz);
    // The performance counter runs at 10 MHz: each of its ticks is mhz / 10 cycles.
    const UInt64 ticks = Clock().PerformanceTicks();
    // Whole tens and the remainder are multiplied apart, so that ticks * mhz cannot overflow
    // early. For 25 ticks at 2400 MHz: 2 * 2400 + 5 * 2400 / 10 = 6000.
    return ticks / 10 * mhz + ticks % 10 * mhz / 10;
}

void ReleaseFreedMemory() { malloc_trim(0); }
