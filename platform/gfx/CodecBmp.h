#pragma once
// The device-independent bitmap format: BMP files and packed bitmaps (an info header, a
// colour table and the pixel rows, as bitmap resources and the clipboard hold them).
// Reads 1, 4 and 8 bits with palettes (also RLE4 and RLE8), 16 bits (5-5-5 or bit
// fields), 24 and 32 bits, bottom-up and top-down; writes every one of those depths
// uncompressed. Damaged data raises "Bitmap image is not valid".
#include "platform/gfx/CodecImage.h"

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;

bool IsBmpData(const std::uint8_t* Data, std::size_t Size);
TCodecImage DecodeBmp(const std::uint8_t* Data, std::size_t Size);
TCodecImage DecodeDib(const std::uint8_t* Data, std::size_t Size);

// A BMP file of Image at Image.BitsPerPixel (1, 4, 8, 15, 16, 24, 32), rows bottom-up
// unless Image.TopDown. Paletted depths use Image.Indices when they match the size,
// else each pixel's nearest palette colour (a default palette when none is given).
TBytes EncodeBmp(const TCodecImage& Image);
TBytes EncodeDib(const TCodecImage& Image);

// The pieces the icon codec shares.
struct TDibHeader {
    int Width = 0;
    int Height = 0;              // rows, always positive
    bool TopDown = false;
    int BitsPerPixel = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t Masks[4] = {0, 0, 0, 0};   // red, green, blue, alpha (bit fields)
    std::vector<std::uint32_t> Palette;
};

// Reads an info header and its colour table at R's position. RowsInHeader divides the
// header's height (2 for icons, whose height counts the mask as well).
TDibHeader ReadDibHeader(TByteReader& R, int RowsInHeader = 1);
// Reads the pixel rows described by H at R's position.
TCodecImage ReadDibPixels(TByteReader& R, const TDibHeader& H);
// Bytes of one stored row of Width pixels at Bits per pixel.
std::size_t DibRowBytes(int Width, int Bits);

// Writes the info header (height field HeightField) and colour table for Image.
void WriteDibHeader(TByteWriter& W, const TCodecImage& Image, std::int32_t HeightField, std::uint32_t ImageBytes);
// Writes Image's pixel rows bottom-up (top-down when TopDown is set).
void WriteDibPixels(TByteWriter& W, const TCodecImage& Image, bool TopDown);
// The palette Image is written with at its depth (its own, or a default one).
std::vector<std::uint32_t> DibPalette(const TCodecImage& Image);
