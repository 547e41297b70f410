#pragma once
// Icon and cursor files: a directory of images of several sizes, each a device-
// independent bitmap followed by its AND mask (or a PNG). Reading applies the mask:
// masked pixels come out with alpha 0. Damaged data raises "Invalid graphic format".
#include "platform/gfx/CodecImage.h"

struct TIconImage {
    TCodecImage Image;                // colours; alpha 0 where the icon is transparent
    std::vector<std::uint8_t> Mask;   // 1 where transparent, one byte a pixel, top-down
    int HotSpotX = 0, HotSpotY = 0;   // cursors only
};

struct TIconFile {
    bool IsCursor = false;
    std::vector<TIconImage> Images;
};

bool IsIcoData(const std::uint8_t* Data, std::size_t Size);
TIconFile DecodeIco(const std::uint8_t* Data, std::size_t Size);
// Writes every image at its BitsPerPixel with an AND mask (from Mask when it matches the
// size, else from alpha 0).
TBytes EncodeIco(const TIconFile& Icon);

// The mask of an image: Mask when it fits, else 1 wherever alpha is 0.
std::vector<std::uint8_t> IconMaskOf(const TIconImage& Image);
