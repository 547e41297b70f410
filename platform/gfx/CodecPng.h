#pragma once
// PNG pictures through libpng: read any PNG into 32-bit pixels, write 24-bit (or 32-bit
// with alpha) PNG files. Damaged data raises "Invalid graphic format".
#include "platform/gfx/CodecImage.h"

bool IsPngData(const std::uint8_t* Data, std::size_t Size);
TCodecImage DecodePng(const std::uint8_t* Data, std::size_t Size);
// Writes Image with alpha when Image.HasAlpha, else as opaque RGB.
TBytes EncodePng(const TCodecImage& Image);

// Writes a surface as an opaque PNG file: the snapshot format of the tests and the
// headless backend. Raises EFCreateError when the file cannot be written.
void SaveSurfaceToPNG(const TPixelSurface& Surface, const String& FileName);
// Reads a PNG file into a surface (for comparing against a stored snapshot).
TPixelSurface LoadSurfaceFromPNG(const String& FileName);
