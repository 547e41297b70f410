#pragma once
// An image as the picture codecs hand it over: 32-bit pixels for drawing, plus what the
// file said about its own depth and palette, so that a bitmap loaded from a 4-bit file
// still reports 4 bits and its palette indices survive a save.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/rtl/Types.h"

using TBytes = std::vector<std::uint8_t>;

struct TCodecImage {
    TPixelSurface Pixels;                 // top-down, 0xAARRGGBB, alpha 0xFF unless HasAlpha
    int BitsPerPixel = 32;                // depth as stored: 1, 4, 8, 15, 16, 24 or 32
    std::vector<std::uint32_t> Palette;   // 0x00RRGGBB entries when BitsPerPixel <= 8
    std::vector<std::uint8_t> Indices;    // palette index of each pixel (top-down), when paletted
    bool HasAlpha = false;                // the alpha channel carries transparency
    bool TopDown = false;                 // BMP rows were stored top row first

    int Width() const { return Pixels.Width; }
    int Height() const { return Pixels.Height; }
};

// The errors a damaged or unknown picture raises (EInvalidGraphic with these texts).
extern const char* const SInvalidGraphic;   // "Invalid graphic format"
extern const char* const SInvalidBitmap;    // "Bitmap image is not valid"

[[noreturn]] void RaiseInvalidGraphic(const char* Text = SInvalidGraphic);

// Raises Text when a side is not positive, and the out-of-resources error when the
// picture is past the bitmap size limit (Surface.h), before anything is allocated.
void CheckImageSize(std::int64_t Width, std::int64_t Height, const char* Text = SInvalidGraphic);

// What a picture's bytes can stand for. A few bytes of header must not make the reader
// allocate hundreds of megabytes or work for seconds. A codec allows a picture at most
// so many pixels for each byte of its data (its coding's best compression), past a small
// picture that any file may be; and however well the coding compresses, a file claims at
// most PictureClaimFloor pixels, or PictureClaimPixelsPerByte for each of its bytes when
// that is more. Four bytes a pixel and a fifth for palette indices or the codec's own
// buffers, a file under 100 KB so costs at most some 64 MB. Beyond that it raises Text.
constexpr std::int64_t SmallPicturePixels = std::int64_t{1} << 20;
constexpr std::int64_t PictureClaimFloor = std::int64_t{3} << 22;
constexpr std::int64_t PictureClaimPixelsPerByte = 120;
constexpr std::int64_t LzwPixelsPerByte = 4096;   // a 12-bit code stands for at most 4096 pixels
constexpr std::int64_t RlePixelsPerByte = 16384;  // a two-byte end of line skips up to 32768 pixels
constexpr std::int64_t DeflatePixelsPerByte = 8 * 1032;  // deflate packs 1032 bytes to one; 1-bit pixels
constexpr std::int64_t AnyCodingPixelsPerByte = MaxBitmapPixels;  // a coding with no useful bound
// The most pixels Bytes of data may claim at PixelsPerByte.
std::int64_t PictureClaimLimit(std::size_t Bytes, std::int64_t PixelsPerByte);
void CheckPictureClaim(std::int64_t Pixels, std::size_t Bytes, std::int64_t PixelsPerByte,
                       const char* Text = SInvalidGraphic);
// Counts Pixels, a picture about to be made, against the file being read when a decode
// budget is open (DecodeBudget.h): the pictures of one file together claim no more than
// one picture of the file's size could. False when they would; true with no budget open.
bool PictureBudgetAllows(std::int64_t Pixels);
// The same, raising Text when the budget does not allow them.
void SpendPictureBudget(std::int64_t Pixels, const char* Text = SInvalidGraphic);

// Reads little-endian fields from a block of bytes; any read past its end raises
// EInvalidGraphic with the reader's error text, so a truncated file never reads
// beyond its buffer.
class TByteReader {
public:
    TByteReader(const std::uint8_t* Data, std::size_t Size, const char* ErrorText = SInvalidGraphic)
        : FData(Data), FSize(Size), FError(ErrorText) {}

    std::size_t Pos() const { return FPos; }
    std::size_t Size() const { return FSize; }
    std::size_t Remaining() const { return FSize - FPos; }
    const std::uint8_t* Data() const { return FData; }

    std::uint8_t U8() { return *Take(1); }
    std::uint16_t U16() {
        const std::uint8_t* p = Take(2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // The next N bytes, or the error when fewer remain.
    const std::uint8_t* Take(std::size_t N) {
        if (N > Remaining()) Fail();
        const std::uint8_t* p = FData + FPos;
        FPos += N;
        return p;
    }
    void Skip(std::size_t N) { Take(N); }
    void Seek(std::size_t P) {
        if (P > FSize) Fail();
        FPos = P;
    }
    [[noreturn]] void Fail() const { RaiseInvalidGraphic(FError); }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
    const char* FError;
};

// Appends little-endian fields to a byte vector.
class TByteWriter {
public:
    explicit TByteWriter(TBytes& Out) : FOut(Out) {}
    void U8(std::uint8_t v) { FOut.push_back(v); }
    void U16(std::uint16_t v) { U8(v & 0xFF); U8(v >> 8); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        FOut.insert(FOut.end(), b, b + n);
    }
    void Zeros(std::size_t n) { FOut.insert(FOut.end(), n, 0); }
    std::size_t Pos() const { return FOut.size(); }
    // Overwrites a 32-bit field written earlier (sizes known only at the end).
    void PatchU32(std::size_t At, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) FOut[At + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    TBytes& FOut;
};

// The most bytes of a picture file read whole: far more than any picture a cell, a page
// or a window shows, and a bound on what one name can make the program read.
constexpr Int64 MaxPictureFileBytes = Int64{64} << 20;
// The bytes of the picture file FileName. Only a regular file is opened (a pipe, a
// device or a folder raises EFOpenError at once, without waiting for a writer), and
// its size is checked before anything is read: past MaxPictureFileBytes it raises
// EInvalidGraphic.
TBytes ReadPictureFile(const String& FileName);
// A whole file written from bytes, through a replacement of the file (its error texts:
// EFCreateError, EWriteError).
void WriteFileBytes(const String& FileName, const TBytes& Data);
