#pragma once
// A white surface with a device context on it, and helpers to read its pixels.
#include <string>

#include "platform/gfx/Gdi.h"

struct TestSurface {
    TPixelSurface Pixels;
    HDC DC;
    TestSurface(int w, int h, std::uint32_t fill = 0xFFFFFFFFu) : Pixels(w, h, fill), DC(CreateSurfaceDC(&Pixels)) {}
    ~TestSurface() { DeleteDC(DC); }
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    std::uint32_t At(int x, int y) const { return Pixels.At(x, y) & 0xFFFFFF; }
    bool IsWhite(int x, int y) const { return At(x, y) == 0xFFFFFF; }
    // Every pixel not of the background colour.
    int CountNot(std::uint32_t rgb = 0xFFFFFF) const {
        int n = 0;
        for (std::uint32_t p : Pixels.Pixels) n += (p & 0xFFFFFF) != rgb;
        return n;
    }
    // The rows of the surface as text: '.' white, '#' anything else; for failure messages.
    std::string Picture() const {
        std::string s;
        for (int y = 0; y < Pixels.Height; ++y) {
            for (int x = 0; x < Pixels.Width; ++x) s += IsWhite(x, y) ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

// Selects a new object into a device context, deleted at once: it lives on until the
// context lets go of it (swapped out or the context deleted).
inline void SelectTemp(HDC DC, HGDIOBJ Object) {
    SelectObject(DC, Object);
    DeleteObject(Object);
}

// The pixel value a COLORREF or system colour gives.
inline std::uint32_t Rgb(COLORREF c) { return ColorRefToPixel(c) & 0xFFFFFF; }
