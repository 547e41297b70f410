#pragma once
// One input of the archive reader fuzzer, shared by the fuzz target and by the test that
// replays its corpus. The readers work on memory streams. An input is:
//   byte 0  options: bit 0 reads an instrument archive image, else a client archive
//           file; bit 1 makes the header CRC (file) or every block's CRC (image) right,
//           so that the checks behind it are reached; bit 2 makes the data CRC of a
//           file right; bit 3 makes the stream fail part-way through a file's records
//   image:  the rest is the image as stored
//   file:   bytes 1-4 device count, 5-8 record count, 9 how many records of the block
//           are polled, 10-13 poll period, 14-17 days per file, 18 bit 0 fills the
//           block's text fields to the last byte, 19 where the stream fails (in 7-byte
//           steps into the records); the rest is the record part. Magic, format number
//           and the rest of the header are a written file's.
// A file is far larger than an input may be, so the input steers the header instead of
// carrying it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/ModbusCrc.h"
#include "app/client/ClientArchiveFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/win/MessageBoxes.h"

namespace fuzzing {

// A read-only memory stream whose reads stop for good at FailAt, as a file on a
// failing disk does.
class TFailingStream : public TCustomMemoryStream {
public:
    TFailingStream(const std::vector<std::uint8_t>& Data, std::int64_t FailAt) : FFailAt(FailAt) {
        SetPointer(Data.data(), static_cast<Int64>(Data.size()));
    }
    int Write(const void*, int) override { return 0; }  // read-only
    int Read(void* Buffer, int Count) override {
        const std::int64_t left = std::max<std::int64_t>(0, FFailAt - FPos);
        return TCustomMemoryStream::Read(Buffer, static_cast<int>(std::min<std::int64_t>(Count, left)));
    }

private:
    std::int64_t FFailAt;
};

inline std::uint32_t InputU32(const std::uint8_t* P) {
    return std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 | std::uint32_t(P[3]) << 24;
}

inline void PutInputU32(std::uint8_t* P, std::uint32_t V) {
    for (int i = 0; i < 4; ++i) P[i] = static_cast<std::uint8_t>(V >> (8 * i));
}

constexpr std::size_t ArchiveFileInputHeader = 20;

// The client archive file an input stands for.
inline std::vector<std::uint8_t> ArchiveFileOfInput(const std::uint8_t* Data, std::size_t Size) {
    std::uint8_t head[ArchiveFileInputHeader] = {};
    std::memcpy(head, Data, std::min(Size, ArchiveFileInputHeader));
    auto held = std::make_unique<TZUVClientSettings>();  // large: kept off the stack
    TZUVClientSettings& block = *held;
    block.PollPeriod = static_cast<Integer>(InputU32(head + 10));
    block.DaysPerFile = static_cast<Integer>(InputU32(head + 14));
    for (Integer i = 0; i < std::min<Integer>(head[9], ClientDeviceCount); ++i) block.Devices[i].Polled = 1;
    if (head[18] & 1) {
        block.ArcPathName.fill('p');
        for (TZUVDeviceSettings& d : block.Devices) {
            d.Description.fill('d');
            d.DomainName.fill('h');
        }
    }
    std::vector<std::uint8_t> file(ClientArchiveHeaderSize, 0);
    std::memcpy(file.data(), "ZUV03", 5);
    file[5] = ClientArchiveFormat;
    std::memcpy(&file[8], head + 1, 8);
    WriteClientSettings(block, &file[ClientArchiveBlockOffset]);
    if (Size > ArchiveFileInputHeader) file.insert(file.end(), Data + ArchiveFileInputHeader, Data + Size);
    if (head[0] & 2) PutInputU32(&file[ClientArchiveHeaderCrcOffset], Crc32Plain(file.data(), ClientArchiveHeaderCrcOffset));
    if (head[0] & 4)
        PutInputU32(&file[ClientArchiveDataCrcOffset],
                    Crc32Plain(file.data() + ClientArchiveHeaderSize, file.size() - ClientArchiveHeaderSize));
    return file;
}

// The image an input stands for.
inline std::vector<std::uint8_t> ImageOfInput(const std::uint8_t* Data, std::size_t Size) {
    std::vector<std::uint8_t> image(Data + 1, Data + Size);
    if (Data[0] & 2)
        for (std::size_t at = 0; at + ArchiveBlockSize <= image.size(); at += ArchiveBlockSize) {
            const Word crc = ModbusCRC16(&image[at], ArchiveBlockSize - 2);
            image[at + 126] = static_cast<std::uint8_t>(crc);
            image[at + 127] = static_cast<std::uint8_t>(crc >> 8);
        }
    return image;
}

// The archive and block a reader returned must agree with each other: as many records
// as counted, a sample per device in each, times the calendar holds, as many devices as
// the block polls. False
// when they do not.
inline bool ArchiveConsistent(const TClientArchive& Archive, const TZUVClientSettings& Block) {
    if (Archive.RecordCount < 1 || Archive.RecordCount != Integer(Archive.Records.size())) return false;
    for (const TClientArchiveRecord& r : Archive.Records) {
        if (Integer(r.Samples.size()) != Archive.DeviceCount) return false;
        // Every time is one the calendar can show (1 January 1 to 31 December 9999).
        if (!(r.Time >= -693593.0 && r.Time < 2958466.0)) return false;
    }
    const auto polled = std::count_if(Block.Devices.begin(), Block.Devices.end(),
                                      [](const TZUVDeviceSettings& d) { return d.Polled != 0; });
    return polled == Archive.DeviceCount && Block.PollPeriod >= 1 && Block.DaysPerFile >= 1 &&
           Block.DaysPerFile <= 30;
}

// Reads one input. Answers 0 when the reader refused it, 1 when it gave an archive that
// agrees with its block, 2 when it gave one that does not (a fault).
inline int RunArchiveInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    // The readers' messages are answered at once, without a window.
    TMessageBoxPresenter previous = SetMessageBoxPresenter([](const TMessageBoxRequest& R) { return R.DefaultAnswer(); });
    std::unique_ptr<TZUVClientSettings> block;
    std::unique_ptr<TClientArchive> archive;
    if (Data[0] & 1) {
        const std::vector<std::uint8_t> image = ImageOfInput(Data, Size);
        TFailingStream stream(image, static_cast<std::int64_t>(image.size()));
        TImageConnection connection;
        connection.SlaveAddress = 2 + Data[0] % 3;
        connection.IPText = "127.0.0.1";
        connection.PortText = "502";
        archive = ReadDeviceArchiveImage(stream, "fuzz.bin", connection, block);
    } else {
        const std::vector<std::uint8_t> file = ArchiveFileOfInput(Data, Size);
        const std::int64_t failAt = (Data[0] & 8) && Size > 19
                                        ? ClientArchiveHeaderSize + std::int64_t(Data[19]) * 7
                                        : static_cast<std::int64_t>(file.size());
        TFailingStream stream(file, failAt);
        archive = ReadClientArchive(stream, "fuzz.zuv", block);
    }
    SetMessageBoxPresenter(std::move(previous));
    if (archive == nullptr) return block == nullptr ? 0 : 2;
    return block != nullptr && ArchiveConsistent(*archive, *block) ? 1 : 2;
}

// Reads one input as a whole archive file, byte for byte as it would lie on disk (the
// steered inputs above reach past the CRC checks; these keep every byte of the header
// open to change). Answers as RunArchiveInput does.
inline int RunRawArchiveInput(const std::uint8_t* Data, std::size_t Size) {
    TMessageBoxPresenter previous = SetMessageBoxPresenter([](const TMessageBoxRequest& R) { return R.DefaultAnswer(); });
    const std::vector<std::uint8_t> file(Data, Data + Size);
    TFailingStream stream(file, static_cast<std::int64_t>(file.size()));
    std::unique_ptr<TZUVClientSettings> block;
    std::unique_ptr<TClientArchive> archive = ReadClientArchive(stream, "fuzz.zuv", block);
    SetMessageBoxPresenter(std::move(previous));
    if (archive == nullptr) return block == nullptr ? 0 : 2;
    return block != nullptr && ArchiveConsistent(*archive, *block) ? 1 : 2;
}

}  // namespace fuzzing
