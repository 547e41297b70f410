#pragma once
// A block of 32-bit pixels in memory: what every canvas draws into and what both
// display backends show. A pixel is 0xAARRGGBB as one 32-bit word (the byte order
// of a 32-bit device-independent bitmap and of a 24-bit X11 image); rows run top
// to bottom. Alpha is used only by the operations that blend.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

// Sets Count pixels from Pixels on to Pixel, as fast as memset fills bytes: a pixel of
// four equal bytes is a byte fill; a long run of any other pixel is a string store of
// pixel pairs on x86-64 (as fast as memset there); the rest is the C library's
// wide-character fill, which writes 32-bit units here.
inline void FillPixels(std::uint32_t* Pixels, std::size_t Count, std::uint32_t Pixel) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wide characters are 32-bit units");
    if (Count < 16) {
        for (std::size_t i = 0; i < Count; ++i) Pixels[i] = Pixel;
        return;
    }
    if ((Pixel & 0xFF) * 0x01010101u == Pixel) {
        std::memset(Pixels, static_cast<int>(Pixel & 0xFF), Count * sizeof(std::uint32_t));
        return;
    }
#if defined(__x86_64__)
    if (Count >= 4096) {
        if (reinterpret_cast<std::uintptr_t>(Pixels) % 8 != 0) {
            *Pixels++ = Pixel;
            --Count;
        }
        if (Count % 2 != 0) Pixels[--Count] = Pixel;
        void* to = Pixels;
        std::size_t pairs = Count / 2;
        const std::uint64_t pair = (std::uint64_t{Pixel} << 32) | Pixel;
        asm volatile("rep stosq" : "+D"(to), "+c"(pairs) : "a"(pair) : "memory");
        return;
    }
#endif
    std::wmemset(reinterpret_cast<wchar_t*>(Pixels), static_cast<wchar_t>(Pixel), Count);
}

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
