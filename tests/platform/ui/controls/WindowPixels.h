#pragma once
// The pixels of a window, frame and edges included, as its top-level window's surface
// holds them (colour only), row by row; none when the window has no surface.
#include <cstdint>
#include <vector>

#include "platform/win/Painting.h"

inline std::vector<std::uint32_t> WindowPixels(HWND Window) {
    const HWND top = GetAncestor(Window, GA_ROOT);
    TRect r;
    GetWindowRect(Window, &r);
    TPoint at = r.TopLeft();
    ScreenToClient(top, &at);
    TPaintTarget t;
    if (!GetPaintTarget(top, &t) || t.Surface == nullptr) return {};
    std::vector<std::uint32_t> out;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            out.push_back(t.Surface->At(t.Origin.X + at.X + x, t.Origin.Y + at.Y + y) & 0xFFFFFF);
    return out;
}
