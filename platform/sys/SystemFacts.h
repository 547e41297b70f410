#pragma once
// The facts about this machine that the system calls answer (memory, processors,
// folders, names, language, time zone, sound devices) come from Linux at each call. A
// test replaces any of them for its duration with TSavedSystemFacts, so that what it
// checks does not depend on the machine it runs on.
#include <cstdint>
#include <optional>

#include "platform/rtl/Types.h"

struct TSystemFacts {
    std::optional<std::uint64_t> TotalPhys, AvailPhys, TotalPageFile, AvailPageFile;
    std::optional<DWORD> ProcessorCount;
    std::optional<DWORD> ProcessorType;
    // The rate of the processor's time-stamp counter, in megahertz.
    std::optional<DWORD> ProcessorMHz;
    std::optional<String> WindowsDirectory, SystemDirectory, TempPath;
    std::optional<String> UserName, ComputerName;
    std::optional<Word> LanguageId;
    // Minutes to add to local time for UTC, and the standard time's name.
    std::optional<int> TimeZoneBias;
    std::optional<String> TimeZoneName;
    std::optional<int> WaveOutDevices;
};

// The facts a test put in place (every field empty: all from the machine).
TSystemFacts SystemFactOverrides();
void SetSystemFactOverrides(const TSystemFacts& Facts);

// Puts the overrides back as they were when it goes out of scope.
class TSavedSystemFacts {
public:
    TSavedSystemFacts() : FSaved(SystemFactOverrides()) {}
    ~TSavedSystemFacts() { SetSystemFactOverrides(FSaved); }
    TSavedSystemFacts(const TSavedSystemFacts&) = delete;
    TSavedSystemFacts& operator=(const TSavedSystemFacts&) = delete;

private:
    TSystemFacts FSaved;
};
