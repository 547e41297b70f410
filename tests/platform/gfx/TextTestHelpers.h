#pragma once
// Helpers for the text tests: fonts made and freed per test, and reading back what
// was drawn on a surface.
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/gfx/FontObject.h"
#include "platform/gfx/Surface.h"
#include "platform/rtl/Geometry.h"

using TFontHandle = std::unique_ptr<TFontObject>;

inline TFontHandle MakeFont(const char* Face, int Height, int Escapement = 0, int Weight = FW_NORMAL,
                            bool Underline = false, bool StrikeOut = false, Byte Quality = DEFAULT_QUALITY) {
    return TFontHandle(CreateFont(Height, 0, Escapement, Escapement, Weight, 0, Underline, StrikeOut,
                                  DEFAULT_CHARSET, 0, 0, Quality, 0, Face));
}

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The smallest rectangle holding every pixel that differs from Background (empty when none does).
inline TRect InkBox(const TPixelSurface& S, std::uint32_t Background = kWhite) {
    TRect box{S.Width, S.Height, 0, 0};
    for (int y = 0; y < S.Height; ++y)
        for (int x = 0; x < S.Width; ++x)
            if (S.At(x, y) != Background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return IsRectEmpty(box) ? TRect{} : box;
}

// The smallest rectangle holding every pixel of exactly Color (RGB, any alpha).
inline TRect ColorBox(const TPixelSurface& S, std::uint32_t Color) {
    TRect box{S.Width, S.Height, 0, 0};
    for (int y = 0; y < S.Height; ++y)
        for (int x = 0; x < S.Width; ++x)
            if ((S.At(x, y) & 0xFFFFFF) == (Color & 0xFFFFFF)) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return IsRectEmpty(box) ? TRect{} : box;
}

// Total darkness of the surface's pixels in a rectangle: how much ink a text left on white.
inline long Ink(const TPixelSurface& S, TRect R = {0, 0, 1 << 30, 1 << 30}) {
    long sum = 0;
    for (int y = std::max(0, R.Top); y < std::min(S.Height, R.Bottom); ++y)
        for (int x = std::max(0, R.Left); x < std::min(S.Width, R.Right); ++x)
            sum += 255 - static_cast<long>(S.At(x, y) & 0xFF);
    return sum;
}
