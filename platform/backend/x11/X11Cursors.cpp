/*
 * Turns a 32-bit icon image into a two-colour X cursor and computes a 64-bit key from the same
 * image and hot spot. The two functions share no state; the key needs no server, while the cursor
 * is built from two one-bit pixmaps.
 */
#include "platform/backend/x11/X11Cursors.h"

#include <algorithm>
#include <vector>

namespace x11 {

std::uint64_t CursorKey(const TIconObject& Shape) {
    // FNV-1a over the size, the hot spot and the pixels.
    std::uint64_t h = 1469598103934665603ull;
    // Bytes go in from the lowest up, so the key does not depend on the machine's byte order.
    auto mix = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(Shape.Image.Width));
    mix(static_cast<std::uint32_t>(Shape.Image.Height));
    mix(static_cast<std::uint32_t>(Shape.HotSpotX));
    mix(static_cast<std::uint32_t>(Shape.HotSpotY));
    for (std::uint32_t p : Shape.Image.Pixels) mix(p);
    return h;
}

Cursor CreateImageCursor(const TConnection& C, const TIconObject& Shape) {
    const int w = Shape.Image.Width, h = Shape.Image.Height;
    if (w <= 0 || h <= 0) return 0;
    // Bitmap data as X reads it: rows padded to whole bytes, the first pixel in the
    // lowest bit.
    const int stride = (w + 7) / 8;
    std::vector<char> ink(static_cast<size_t>(stride * h), 0), mask(ink.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = Shape.Image.At(x, y);
            // Less than half opaque: both bits stay 0, and the mask hides the pixel.
            if ((p >> 24) < 128) continue;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // With a stride of 2, pixel (10, 1) falls in byte 1 * 2 + 1 = 3, bit 2.
            const size_t at = static_cast<size_t>(y * stride + x / 8);
            const char bit = static_cast<char>(1 << (x % 8));
            mask[at] = static_cast<char>(mask[at] | bit);
            // The weights add up to 100, so the limit is a brightness of 128: grey 127 gives 12700
            // and is black, grey 128 gives 12800 and stays white.
            if (r * 30 + g * 59 + b * 11 < 12800) ink[at] = static_cast<char>(ink[at] | bit);
        }
    Pixmap source = XCreateBitmapFromData(C.Dpy, C.Root, ink.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    Pixmap shape = XCreateBitmapFromData(C.Dpy, C.Root, mask.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    black.flags = white.flags = DoRed | DoGreen | DoBlue;
    // X rejects a hot spot outside the picture, so at width 32 a value of 40 becomes 31 and -3
    // becomes 0.
    const unsigned hx = static_cast<unsigned>(std::min(std::max(Shape.HotSpotX, 0), w - 1));
    const unsigned hy = static_cast<unsigned>(std::min(std::max(Shape.HotSpotY, 0), h - 1));
    Cursor cursor = XCreatePixmapCursor(C.Dpy, source, shape, &black, &white, hx, hy);
    // The pixmaps may go as soon as the cursor is made; the cursor itself is the caller's to free.
    XFreePixmap(C.Dpy, source);
    XFreePixmap(C.Dpy, shape);
    return cursor;
}

}  // namespace x11
