#pragma once
// Zip archives, the container of the office documents' parts, through libzip. The writer
// deflates each part; the reader takes an archive from anywhere (a file someone else
// wrote, a damaged one), lets libzip check its structure and each part's CRC, and keeps
// its own limits on the parts' sizes and number, so that damage ends in EPackageError,
// never in a read outside the data or a memory blow-up.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/PackageError.h"

struct zip;
struct zip_source;

class TZipWriter {
public:
    // Adds a part, deflated; the data is kept until Finish.
    void Add(std::string Name, std::string Data);
    // The archive: the parts in the order they were added.
    std::string Finish();

private:
    struct TPart {
        std::string Name, Data;
    };
    std::deque<TPart> FParts;
};

class TZipReader {
public:
    // What the reader accepts: parts of at most MaxPartSize bytes unpacked and at most
    // MaxEntries entries.
    static constexpr std::size_t MaxPartSize = 64u << 20;
    static constexpr std::size_t MaxEntries = 10000;

    // Reads the central directory of Archive, which must outlive the reader.
    explicit TZipReader(std::string_view Archive);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    // Names compare without regard to ASCII case and to a leading slash, as package
    // part names do.
    bool Has(std::string_view Name) const;
    // The part unpacked, checked against its recorded size and CRC.
    std::string Read(std::string_view Name) const;
    std::vector<std::string> Names() const { return FNames; }

private:
    // The entry's index in the archive, or -1.
    long long Find(std::string_view Name) const;

    zip* FArchive = nullptr;
    std::vector<std::string> FNames;   // by entry index
};

// True when Data starts as a zip archive does.
bool IsZipData(std::string_view Data);
