#pragma once
// A block of 32-bit pixels in memory: what every canvas draws into and what both
// display backends show. A pixel is 0xAARRGGBB as one 32-bit word (the byte order
// of a 32-bit device-independent bitmap and of a 24-bit X11 image); rows run top
// to bottom. Alpha is used only by the operations that blend.
#include <cstddef>
#include <cstdint>
#include <vector>

// The one size limit of every bitmap, picture and surface the layer makes: room for
// print-resolution exports (a whole A3 page at 600 dots per inch), each side at most
// 32768 pixels (the widest strip an image list keeps: 2048 images of 16). Past it, or
// when the memory is not there, making one raises the platform's EOutOfResources ("Out
// of system resources"), never a bare bad_alloc.
constexpr std::int64_t MaxBitmapPixels = std::int64_t{1} << 28;
constexpr int MaxBitmapSide = 32768;
constexpr bool BitmapSizeAllowed(std::int64_t Width, std::int64_t Height) {
    return Width >= 0 && Height >= 0 && Width <= MaxBitmapSide && Height <= MaxBitmapSide &&
           Width * Height <= MaxBitmapPixels;
}
[[noreturn]] void RaiseOutOfResources();

struct TPixelSurface {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width * Height, row after row

    TPixelSurface() = default;
    // Negative sizes count as 0; a size past the limit raises EOutOfResources.
    TPixelSurface(int w, int h, std::uint32_t fill = 0xFFFFFFFFu) { Resize(w, h, fill); }

    // Every pixel becomes fill. On EOutOfResources the surface is left as it was.
    void Resize(int w, int h, std::uint32_t fill = 0xFFFFFFFFu);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    std::uint32_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
    const std::uint32_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};
