#pragma once
// A block of 32-bit pixels in memory: what every canvas draws into and what both
// display backends show. A pixel is 0xAARRGGBB as one 32-bit word (the byte order
// of a 32-bit device-independent bitmap and of a 24-bit X11 image); rows run top
// to bottom. Alpha is used only by the operations that blend.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

// Sets Count pixels from Pixels on to Pixel. Long runs go through the C library's
// widest stores: its wide-character fill writes 32-bit units here.
inline void FillPixels(std::uint32_t* Pixels, std::size_t Count, std::uint32_t Pixel) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wide characters are 32-bit units");
    if (Count < 16) {
        for (std::size_t i = 0; i < Count; ++i) Pixels[i] = Pixel;
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(Pixels), static_cast<wchar_t>(Pixel), Count);
}

struct TPixelSurface {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width * Height, row after row

    TPixelSurface() = default;
    TPixelSurface(int w, int h, std::uint32_t fill = 0xFFFFFFFFu)
        : Width(w > 0 ? w : 0), Height(h > 0 ? h : 0), Pixels(static_cast<size_t>(Width) * Height, fill) {}

    void Resize(int w, int h, std::uint32_t fill = 0xFFFFFFFFu) {
        Width = w > 0 ? w : 0;
        Height = h > 0 ? h : 0;
        Pixels.assign(static_cast<size_t>(Width) * Height, fill);
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    std::uint32_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
    const std::uint32_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};
