#pragma once
// Memory and processors of this machine: physical memory and swap from /proc/meminfo,
// the process's address space, and the processors that are online.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/Types.h"

using SIZE_T = std::size_t;
using DWORDLONG = std::uint64_t;

// The older record: its fields stop at 4 GiB - 1, as a 32-bit program sees them.
struct MEMORYSTATUS {
    DWORD dwLength = sizeof(MEMORYSTATUS);
    DWORD dwMemoryLoad = 0;  // percent of physical memory in use
    DWORD dwTotalPhys = 0, dwAvailPhys = 0;
    DWORD dwTotalPageFile = 0, dwAvailPageFile = 0;  // memory and swap together
    DWORD dwTotalVirtual = 0, dwAvailVirtual = 0;
};
struct MEMORYSTATUSEX {
    DWORD dwLength = sizeof(MEMORYSTATUSEX);
    DWORD dwMemoryLoad = 0;
    DWORDLONG ullTotalPhys = 0, ullAvailPhys = 0;
    DWORDLONG ullTotalPageFile = 0, ullAvailPageFile = 0;
    DWORDLONG ullTotalVirtual = 0, ullAvailVirtual = 0;
    DWORDLONG ullAvailExtendedVirtual = 0;  // always 0
};
void GlobalMemoryStatus(MEMORYSTATUS* Buffer);
// FALSE with ERROR_INVALID_PARAMETER unless dwLength is the record's size.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* Buffer);

enum : DWORD {
    PROCESSOR_INTEL_386 = 386, PROCESSOR_INTEL_486 = 486, PROCESSOR_INTEL_PENTIUM = 586,
    PROCESSOR_ARCHITECTURE_INTEL = 0, PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF,
};
struct SYSTEM_INFO {
    Word wProcessorArchitecture = 0;
    Word wReserved = 0;
    DWORD dwPageSize = 0;
    void* lpMinimumApplicationAddress = nullptr;
    void* lpMaximumApplicationAddress = nullptr;
    std::uintptr_t dwActiveProcessorMask = 0;
    DWORD dwNumberOfProcessors = 0;  // the online processors
    DWORD dwProcessorType = 0;       // PROCESSOR_INTEL_PENTIUM on the x86 family
    DWORD dwAllocationGranularity = 0;
    Word wProcessorLevel = 0;
    Word wProcessorRevision = 0;
};
void GetSystemInfo(SYSTEM_INFO* Info);

// Hands the heap's free pages back to the system: memory freed after a large job (an
// archive cleared) otherwise stays with the process until the heap reuses it.
void ReleaseFreedMemory();

// The processor's time-stamp counter: cycles since an arbitrary start, counted at the
// processor's rate (the first processor's frequency, or the facts' ProcessorMHz) on the
// layer's clock, so that a test's manual clock moves it as it moves the tick count.
UInt64 ReadTimeStampCounter();
