#pragma once
// Which picture format a block of bytes holds, judged by its content alone, and one
// entry that decodes any raster format the layer reads.
#include "platform/gfx/CodecImage.h"

enum TPictureKind : int { pkUnknown, pkBitmap, pkPng, pkIcon, pkGif, pkJpeg, pkMetafile };

TPictureKind DetectPictureKind(const std::uint8_t* Data, std::size_t Size);

// Decodes a BMP, PNG, ICO (its largest image), GIF (its first frame) or JPEG picture.
// Anything else raises "Invalid graphic format"; damaged data raises that format's error.
TCodecImage DecodePicture(const std::uint8_t* Data, std::size_t Size);
