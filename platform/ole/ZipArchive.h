#pragma once
// Zip archives, the container of the office documents' parts. The writer deflates each
// part; the reader takes an archive from anywhere (a file someone else wrote, a damaged
// one) and checks everything it reads against the archive's size and its own limits,
// so that damage ends in EPackageError, never in a read outside the data or a memory
// blow-up.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"

// A document package (its zip container or one of its XML parts) that cannot be read.
RTL_EXCEPTION_CLASS(EPackageError, Exception)

class TZipWriter {
public:
    // Adds a part, deflated.
    void Add(const std::string& Name, std::string_view Data);
    // The archive: the parts, then the central directory.
    std::string Finish();

private:
    struct TEntry {
        std::string Name;
        unsigned long Crc = 0;
        std::size_t Size = 0, Packed = 0, Offset = 0;
    };
    std::string FData;
    std::vector<TEntry> FEntries;
};

class TZipReader {
public:
    // What the reader accepts: parts of at most MaxPartSize bytes unpacked and at most
    // MaxEntries entries.
    static constexpr std::size_t MaxPartSize = 64u << 20;
    static constexpr std::size_t MaxEntries = 10000;

    // Reads the central directory of Archive, which must outlive the reader.
    explicit TZipReader(std::string_view Archive);

    // Names compare without regard to ASCII case, as package part names do.
    bool Has(std::string_view Name) const;
    // The part unpacked and checked against its recorded size and CRC.
    std::string Read(std::string_view Name) const;
    std::vector<std::string> Names() const;

private:
    struct TEntry {
        std::string Name;
        unsigned Method = 0;
        unsigned long Crc = 0;
        std::size_t Packed = 0, Size = 0, Offset = 0;
    };
    const TEntry* Find(std::string_view Name) const;

    std::string_view FArchive;
    std::vector<TEntry> FEntries;
};

// True when Data starts as a zip archive does.
bool IsZipData(std::string_view Data);
