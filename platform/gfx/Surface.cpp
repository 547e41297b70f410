/*
 * Sizes a pixel surface, reporting a refused size and a failed allocation alike as
 * EOutOfResources.
 */
#include "platform/gfx/Surface.h"

#include <new>

#include "platform/rtl/Exceptions.h"

void RaiseOutOfResources() { throw EOutOfResources("Out of system resources"); }

void TPixelSurface::Resize(int w, int h, std::uint32_t fill) {
    w = w > 0 ? w : 0;
    h = h > 0 ? h : 0;
    if (!BitmapSizeAllowed(w, h)) RaiseOutOfResources();
    try {
        Pixels.assign(static_cast<size_t>(w) * h, fill);
    } catch (const std::bad_alloc&) {
        RaiseOutOfResources();
    }
    // Stored last, so a throw keeps the old dimensions.
    Width = w;
    Height = h;
}
