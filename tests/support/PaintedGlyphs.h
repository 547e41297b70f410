#pragma once
// Finding a bitmap resource (a check box, a radio button...) among a window's painted
// pixels on the headless display.
#include <cstdint>
#include <vector>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/sys/Modules.h"

// Where the opaque pixels of the bitmap resource Name (its bottom-left colour
// see-through) all stand painted inside R of Window's client area; (-1, -1) when nowhere.
inline TPoint FindPaintedGlyph(THeadlessDriver& Display, HWND Window, const char* Name, const TRect& R) {
    TBitmap Glyph;
    Glyph.LoadFromResourceName(GetModuleHandle(nullptr), Name);
    const int W = Glyph.Width(), H = Glyph.Height();
    const TColor Clear = Glyph.Canvas()->Pixels(0, H - 1);
    auto Paint = [](TColor C) { return ColorRefToPixel(ColorToRGB(C)) & 0xFFFFFF; };
    const std::vector<std::uint32_t> Shown = Display.Pixels(Window, R);
    auto At = [&](int X, int Y) { return Shown[static_cast<std::size_t>((Y - R.Top) * R.Width() + (X - R.Left))]; };
    for (int Y = R.Top; Y + H <= R.Bottom; ++Y)
        for (int X = R.Left; X + W <= R.Right; ++X) {
            bool Match = true;
            for (int GY = 0; GY < H && Match; ++GY)
                for (int GX = 0; GX < W && Match; ++GX) {
                    const TColor C = Glyph.Canvas()->Pixels(GX, GY);
                    if (C != Clear) Match = (At(X + GX, Y + GY) & 0xFFFFFF) == Paint(C);
                }
            if (Match) return {X, Y};
        }
    return {-1, -1};
}
