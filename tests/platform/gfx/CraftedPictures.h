#pragma once
// Small picture files that claim large pictures, built byte by byte, for the tests that
// bound what loading one may cost (whatever layer loads it).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/CodecImage.h"

namespace crafted_pictures {

inline void Put16(TBytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(TBytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A run-length BMP file (Bits 8 or 4) of Side x Side pixels whose rows all end at once:
// two bytes a row, every pixel left to the first colour. One of 3547 rows is some
// 7-8 KB and as large a picture as so few bytes may claim.
inline TBytes RleBmpEndingAtOnce(int Side, int Bits = 8) {
    TBytes rle;
    for (int y = 0; y < Side; ++y) rle.insert(rle.end(), {0, 0});
    rle.insert(rle.end(), {0, 1});
    const std::uint32_t colours = Bits == 8 ? 256 : 16, at = 14 + 40 + 4 * colours;
    TBytes b{'B', 'M'};
    Put32(b, at + static_cast<std::uint32_t>(rle.size()));
    Put32(b, 0);
    Put32(b, at);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(Side));
    Put32(b, static_cast<std::uint32_t>(Side));
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(Bits));
    Put32(b, Bits == 8 ? 1 : 2);   // BI_RLE8, BI_RLE4
    Put32(b, static_cast<std::uint32_t>(rle.size()));
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    for (std::uint32_t i = 0; i < colours; ++i) Put32(b, i * 0x0F0F0Fu & 0xFFFFFF);
    b.insert(b.end(), rle.begin(), rle.end());
    return b;
}

// The largest square picture a file under 100 KB may claim (PictureClaimLimit).
constexpr int LargestClaimedSide = 3547;

// A component stream (Filer.h) whose pictures were written as the BMP file Written, each
// now holding Data: a graphic property's data follows its 4-byte length, a picture's
// also its graphic's class name ("TBitmap").
inline TBytes WithPicturesReplaced(TBytes Stream, const TBytes& Written, const TBytes& Data) {
    const std::string named = "\x07TBitmap";
    for (std::size_t at = 0;
         (at = std::search(Stream.begin() + at, Stream.end(), Written.begin(), Written.end()) - Stream.begin()) <
         Stream.size();
         at += Data.size()) {
        const bool picture = at >= 8 && std::memcmp(&Stream[at - 8], named.data(), 8) == 0;
        const std::size_t length = at - 4 - (picture ? 8 : 0);
        std::uint32_t n = 0;
        std::memcpy(&n, &Stream[length], 4);
        n += static_cast<std::uint32_t>(Data.size() - Written.size());
        std::memcpy(&Stream[length], &n, 4);
        Stream.erase(Stream.begin() + at, Stream.begin() + at + Written.size());
        Stream.insert(Stream.begin() + at, Data.begin(), Data.end());
    }
    return Stream;
}

// A record of an image list file: one image of Width x Height in a strip that is a BMP
// file, the mask strip the same when masked.
struct TImageListRecord {
    int Height, Width;
    bool Masked;
    TBytes Strip;
};

// An image list file of one record for each of Records.
inline TBytes ImageListFileOf(const std::vector<TImageListRecord>& Records) {
    TBytes file{'\x08', 'Z', 'E', 'V', 'I', 'M', 'L', '3', '0'};
    Put32(file, static_cast<std::uint32_t>(Records.size()));
    std::vector<TBytes> records;
    for (const TImageListRecord& r : Records) {
        TBytes b{0};   // flags: not compressed, no description, no number
        for (int v : {r.Height, r.Width, 4}) Put32(b, static_cast<std::uint32_t>(v));
        b.push_back(r.Masked ? 1 : 0);
        Put32(b, 1);
        for (int strip = 0; strip < (r.Masked ? 2 : 1); ++strip) {
            Put32(b, static_cast<std::uint32_t>(r.Strip.size()));
            b.insert(b.end(), r.Strip.begin(), r.Strip.end());
        }
        records.push_back(b);
    }
    std::uint32_t at = static_cast<std::uint32_t>(file.size() + 4 * Records.size());
    for (const TBytes& r : records) {
        Put32(file, at);
        at += static_cast<std::uint32_t>(r.size());
    }
    for (const TBytes& r : records) file.insert(file.end(), r.begin(), r.end());
    return file;
}

}  // namespace crafted_pictures
