#pragma once
// Helpers for the picture tests: small pictures built byte by byte (so the readers are
// checked against the formats, not against our own writers), a GIF writer with real
// LZW compression, a JPEG writer, and PNG snapshots.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/gfx/CodecImage.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Crc32.h"
#include "tests/support/Snapshots.h"

namespace picture_test {

inline void Put16(TBytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void Put32(TBytes& b, std::uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

// A BMP file of packed rows given top row first (each row's pixel bytes, unpadded).
inline TBytes HandBmp(int Width, int Height, int Bits, const std::vector<std::uint32_t>& Palette,
                      const std::vector<std::vector<std::uint8_t>>& RowsTopFirst, bool TopDown,
                      std::uint32_t Compression = 0, const TBytes& Rle = {}) {
    const std::size_t rowBytes = (static_cast<std::size_t>(Width) * Bits + 31) / 32 * 4;
    TBytes pixels;
    if (Compression == 0) {
        for (int s = 0; s < Height; ++s) {
            const auto& row = RowsTopFirst[TopDown ? s : Height - 1 - s];
            TBytes padded(row);
            padded.resize(rowBytes, 0);
            pixels.insert(pixels.end(), padded.begin(), padded.end());
        }
    } else {
        pixels = Rle;
    }
    TBytes b{'B', 'M'};
    const std::uint32_t off = 14 + 40 + static_cast<std::uint32_t>(Palette.size()) * 4;
    Put32(b, off + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, off);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(Width));
    Put32(b, static_cast<std::uint32_t>(TopDown ? -Height : Height));
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(Bits));
    Put32(b, Compression);
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(Palette.size()));
    Put32(b, 0);
    for (std::uint32_t c : Palette) Put32(b, c);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// GIF LZW: the table grows one code per output code and the code width with it;
// a full table is cleared.
inline TBytes LzwCompress(const std::vector<std::uint8_t>& Indices, int MinCodeSize) {
    TBytes out;
    std::uint32_t buffer = 0;
    int bits = 0;
    int codeSize = MinCodeSize + 1;
    auto emit = [&](int code) {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += codeSize;
        while (bits >= 8) {
            out.push_back(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    };
    const int clear = 1 << MinCodeSize, end = clear + 1;
    std::map<std::pair<int, int>, int> table;
    int next = end + 1;
    emit(clear);
    int prefix = Indices.empty() ? -1 : Indices[0];
    for (std::size_t i = 1; i < Indices.size(); ++i) {
        const int c = Indices[i];
        auto it = table.find({prefix, c});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[{prefix, c}] = next++;
            if (next > (1 << codeSize) && codeSize < 12) ++codeSize;
        } else {
            emit(clear);
            table.clear();
            next = end + 1;
            codeSize = MinCodeSize + 1;
        }
        prefix = c;
    }
    if (prefix >= 0) emit(prefix);
    emit(end);
    if (bits > 0) out.push_back(buffer & 0xFF);
    return out;
}

struct GifFrameSpec {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Indices;   // rows in stored order
    int Delay = 0;
    int Disposal = 0;
    int Transparent = -1;
    bool Interlaced = false;
};

// A GIF89a file with a global colour table of 4 entries (0x00RRGGBB).
inline TBytes MakeGif(int Width, int Height, const std::vector<std::uint32_t>& Palette4,
                      const std::vector<GifFrameSpec>& Frames, bool Trailer = true) {
    TBytes b{'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, Width);
    Put16(b, Height);
    b.push_back(0x80 | 0x01);   // global table of 4 entries
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 4; ++i) {
        std::uint32_t c = i < static_cast<int>(Palette4.size()) ? Palette4[i] : 0;
        b.push_back((c >> 16) & 0xFF);
        b.push_back((c >> 8) & 0xFF);
        b.push_back(c & 0xFF);
    }
    const std::uint8_t loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    b.insert(b.end(), loop, loop + sizeof loop);
    for (const GifFrameSpec& f : Frames) {
        b.insert(b.end(), {0x21, 0xF9, 4});
        b.push_back(static_cast<std::uint8_t>((f.Disposal << 2) | (f.Transparent >= 0 ? 1 : 0)));
        Put16(b, f.Delay);
        b.push_back(static_cast<std::uint8_t>(f.Transparent >= 0 ? f.Transparent : 0));
        b.push_back(0);
        b.push_back(0x2C);
        Put16(b, f.Left);
        Put16(b, f.Top);
        Put16(b, f.Width);
        Put16(b, f.Height);
        b.push_back(f.Interlaced ? 0x40 : 0);
        b.push_back(2);
        TBytes data = LzwCompress(f.Indices, 2);
        for (std::size_t at = 0; at < data.size(); at += 255) {
            std::size_t n = std::min<std::size_t>(255, data.size() - at);
            b.push_back(static_cast<std::uint8_t>(n));
            b.insert(b.end(), data.begin() + at, data.begin() + at + n);
        }
        b.push_back(0);
    }
    if (Trailer) b.push_back(0x3B);
    return b;
}

// A JPEG of Width x Height written with the system's JPEG library: Components 3 (RGB)
// or 1 (grey) a pixel, each row filled by Fill(Y, Row); Quality < 0 keeps the library's
// default quality and fits the Huffman tables to the picture instead.
template <class TFill>
TBytes WriteJpeg(int Width, int Height, int Components, int Quality, TFill Fill) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &mem, &size);
    info.image_width = static_cast<JDIMENSION>(Width);
    info.image_height = static_cast<JDIMENSION>(Height);
    info.input_components = Components;
    info.in_color_space = Components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (Quality >= 0) jpeg_set_quality(&info, Quality, TRUE);
    else info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(Width) * Components);
    while (info.next_scanline < info.image_height) {
        Fill(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    TBytes out(mem, mem + size);
    jpeg_destroy_compress(&info);
    std::free(mem);
    return out;
}

// A baseline JPEG of the surface.
inline TBytes MakeJpeg(const TPixelSurface& S, int Quality = 95) {
    return WriteJpeg(S.Width, S.Height, 3, Quality, [&](int Y, JSAMPLE* Row) {
        const std::uint32_t* in = S.Row(Y);
        for (int x = 0; x < S.Width; ++x) {
            Row[x * 3] = (in[x] >> 16) & 0xFF;
            Row[x * 3 + 1] = (in[x] >> 8) & 0xFF;
            Row[x * 3 + 2] = in[x] & 0xFF;
        }
    });
}

inline void PutPngChunk(TBytes& Png, const char* Type, const TBytes& Data) {
    TBytes chunk(Type, Type + 4);
    chunk.insert(chunk.end(), Data.begin(), Data.end());
    const std::uint32_t n = static_cast<std::uint32_t>(Data.size()), crc = Crc32(chunk.data(), chunk.size());
    for (int i = 3; i >= 0; --i) Png.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    Png.insert(Png.end(), chunk.begin(), chunk.end());
    for (int i = 3; i >= 0; --i) Png.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

// A whole, correct PNG of Side x Side black pixels, one bit of grey each (ColorType 0,
// Depth 1) or any other colour type and depth: deflate packs its rows to a few bytes.
inline TBytes PngOfOneShade(std::uint32_t Side, int Depth = 1, int ColorType = 0) {
    const int channels = ColorType == 2 ? 3 : ColorType == 6 ? 4 : ColorType == 4 ? 2 : 1;
    const std::uint32_t rowBytes = 1 + (Side * static_cast<std::uint32_t>(Depth * channels) + 7) / 8;
    TBytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    TBytes header;
    for (std::uint32_t v : {Side, Side})
        for (int i = 3; i >= 0; --i) header.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    header.insert(header.end(), {static_cast<std::uint8_t>(Depth), static_cast<std::uint8_t>(ColorType), 0, 0, 0});
    PutPngChunk(png, "IHDR", header);
    const TBytes raw(std::size_t{rowBytes} * Side, 0);   // filter byte 0, black
    uLongf packed = compressBound(static_cast<uLong>(raw.size()));
    TBytes data(packed);
    compress2(data.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 9);
    data.resize(packed);
    PutPngChunk(png, "IDAT", data);
    PutPngChunk(png, "IEND", {});
    return png;
}

// A whole, correct JPEG of Side x Side grey pixels of one shade, its Huffman tables
// fitted to the picture: two bits an 8 x 8 block.
inline TBytes JpegOfOneShade(int Side) {
    return WriteJpeg(Side, Side, 1, -1, [&](int, JSAMPLE* Row) { std::fill_n(Row, Side, JSAMPLE{128}); });
}

// An icon file of one entry, the image stored as a PNG.
inline TBytes IcoOfPng(const TBytes& Png) {
    TBytes ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 1);
    Put32(ico, 0);   // width, height, colours, reserved: the PNG's own header says
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, static_cast<std::uint32_t>(Png.size()));
    Put32(ico, 22);
    ico.insert(ico.end(), Png.begin(), Png.end());
    return ico;
}

// A picture with distinct colours everywhere, so a row or column swap shows.
inline TPixelSurface Gradient(int Width, int Height) {
    TPixelSurface s(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            s.At(x, y) = 0xFF000000u | ((x * 255 / std::max(1, Width - 1)) << 16) |
                         ((y * 255 / std::max(1, Height - 1)) << 8) | ((x * 7 + y * 13) & 0xFF);
    return s;
}

// Writes a snapshot a person can look at: <build>/tests/platform/gfx/snapshots/<Name>.png.
inline void SaveSnapshot(const TPixelSurface& S, const std::string& Name) {
    SaveSurfaceToPNG(S, SnapshotPath(Name + ".png"));
}

inline TBytes DataFile(const std::string& Name) { return ReadPictureFile(std::string(PICTURE_TEST_DATA) + "/" + Name); }

} // namespace picture_test
