#pragma once
// Small archives, settings blocks and instrument blocks for the archive file tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ModbusCrc.h"
#include "app/client/ClientArchiveFiles.h"
#include "platform/rtl/Streams.h"
#include "tests/support/DifferingDay.h"
#include "tests/support/FileText.h"

// A block polling the given addresses, with every reserved byte and text set, so that
// a byte lost or moved on the way through a file shows.
inline TZUVClientSettings ArchiveTestBlock(std::vector<Integer> Polled = {2}) {
    TZUVClientSettings b;
    b.PollPeriod = 10;
    b.DaysPerFile = 2;
    SetFieldText(b.ArcPathName, "/tmp/архив/");
    b.Reserved1008 = 0x5A;
    b.ConnMode = 1;
    b.MBTCPIP_RTU = 1;
    b.TableFilterUpBound = 80;
    for (Integer i = 0; i < ClientDeviceCount; ++i) {
        TZUVDeviceSettings& d = b.Devices[i];
        d.Colour = 0x00102030u + i;
        d.Reserved120.fill(static_cast<Byte>(i));
        d.Reserved220.fill(static_cast<Byte>(0xA0 + i % 16));
        d.Port = static_cast<Word>(500 + i);
        d.RHUpper = 70.5f;
    }
    for (Integer a : Polled) {
        b.Device(a).Polled = 1;
        b.Device(a).Shown = 1;
        SetFieldText(b.Device(a).Description, "Склад " + std::to_string(a));
    }
    return b;
}

// An archive of Records records of Devices samples with values that differ everywhere.
inline std::unique_ptr<TClientArchive> ArchiveTestRecords(Integer Records, Integer Devices) {
    auto a = NewClientArchive(Records, Devices);
    for (Integer r = 0; r < Records; ++r) {
        a->Records[r].Time = 45000.25 + r / 1440.0;
        for (Integer d = 0; d < Devices; ++d)
            a->Records[r].Samples[d] = {40.0f + r + d / 10.0f, -5.5f + r, Cardinal(r % 2 ? 0x80 : 0x29)};
    }
    return a;
}

// An archive of Records records of Devices samples as instruments send them, one a minute
// from 45000.25 (DifferingDeviceDay's day): every reading a float with the sensor's noise
// in all its digits, no two alike within a series, swinging every two hours so that each
// short stretch of a chart's line draws; the first device's humidity climbs past 100 %
// and the second's temperature falls under -50 °C, past the charts' fixed scales; now and
// then a device does not answer.
inline std::unique_ptr<TClientArchive> ArchiveTestDay(Integer Records, Integer Devices) {
    auto a = NewClientArchive(Records, Devices);
    for (Integer r = 0; r < Records; ++r) a->Records[r].Time = 45000.25 + r / 1440.0;
    for (Integer d = 0; d < Devices; ++d)
        // The day's devices 5, 11, 17, ...: the first two stray.
        DifferingDeviceDay(5 + 6 * d, Records, 120, [&](int r, float Humidity, float Temperature) {
            a->Records[r].Samples[d] = {Humidity, Temperature, Cardinal((r + 7 * d) % 97 == 0 ? 0x80 : 0x29)};
        });
    return a;
}

inline std::string ArchiveTestPath(const std::string& Name) {
    return (std::filesystem::temp_directory_path() / Name).string();
}

inline std::vector<Byte> ArchiveFileBytes(const std::string& Path) {
    const std::string text = FileText(Path);
    return std::vector<Byte>(text.begin(), text.end());
}

inline void WriteArchiveFileBytes(const std::string& Path, const std::vector<Byte>& Bytes) {
    std::FILE* f = std::fopen(Path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(Bytes.data(), 1, Bytes.size(), f);
    std::fclose(f);
}

inline Cardinal ArchiveBytesU32(const std::vector<Byte>& B, std::size_t At) {
    return Cardinal(B[At]) | Cardinal(B[At + 1]) << 8 | Cardinal(B[At + 2]) << 16 | Cardinal(B[At + 3]) << 24;
}

inline void SetArchiveBytesU32(std::vector<Byte>& B, std::size_t At, Cardinal V) {
    for (int i = 0; i < 4; ++i) B[At + i] = static_cast<Byte>(V >> (8 * i));
}

// Makes the header CRC of a changed file right again.
inline void FixHeaderCrc(std::vector<Byte>& File) {
    SetArchiveBytesU32(File, ClientArchiveHeaderCrcOffset, Crc32Plain(File.data(), ClientArchiveHeaderCrcOffset));
}

// One instrument block: 13 entries of (flags, first value, second value), its CRC right
// unless BadCrc.
struct ArchiveImageEntry {
    Byte Flags;
    float First, Second;
};
inline std::vector<Byte> ArchiveImageBlock(Integer Start, Word Interval, Byte Flags, const std::vector<ArchiveImageEntry>& Entries,
                                    bool BadCrc = false) {
    std::vector<Byte> b(ArchiveBlockSize, 0);
    SetArchiveBytesU32(b, 0, static_cast<Cardinal>(Start));
    b[4] = static_cast<Byte>(Interval);
    b[5] = static_cast<Byte>(Interval >> 8);
    b[8] = Flags;
    for (std::size_t k = 0; k < Entries.size() && k < 13; ++k) {
        const std::size_t at = 9 + k * 9;
        b[at] = Entries[k].Flags;
        std::uint32_t v;
        std::memcpy(&v, &Entries[k].First, 4);
        SetArchiveBytesU32(b, at + 1, v);
        std::memcpy(&v, &Entries[k].Second, 4);
        SetArchiveBytesU32(b, at + 5, v);
    }
    Word crc = ModbusCRC16(b.data(), 126);
    if (BadCrc) crc ^= 0xFFFF;
    b[126] = static_cast<Byte>(crc);
    b[127] = static_cast<Byte>(crc >> 8);
    return b;
}

// Entries of a humidity block whose values tell the block (Tag) and the entry apart.
inline std::vector<ArchiveImageEntry> ArchiveHumidityEntries(float Tag) {
    std::vector<ArchiveImageEntry> e;
    for (int k = 0; k < 13; ++k) e.push_back({static_cast<Byte>(0xFF - k), Tag + k, -Tag - k});
    return e;
}

inline TDateTime ArchiveUnixTime(Int64 Seconds) {
    return static_cast<TDateTime>(static_cast<long double>(Seconds) * (1.0L / 86400.0L) + 25569.0L);
}

// A stream over bytes in memory whose reads stop for good at FailAt.
class ArchiveShortReadStream : public TCustomMemoryStream {
public:
    ArchiveShortReadStream(const std::vector<Byte>& Data, Int64 FailAt) : FFailAt(FailAt) {
        SetPointer(Data.data(), static_cast<Int64>(Data.size()));
    }
    int Write(const void*, int) override { return 0; }  // read-only
    int Read(void* Buffer, int Count) override {
        const Int64 left = FFailAt > FPos ? FFailAt - FPos : 0;
        return TCustomMemoryStream::Read(Buffer, static_cast<int>(Count < left ? Count : left));
    }

private:
    Int64 FFailAt;
};
