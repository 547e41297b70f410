/*
 * Writes a rectangle of a pixel surface, cut to the surface's bounds, as an 8-bit RGB PNG through
 * libpng, and answers false when nothing is left to write or the file fails.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/gfx/Surface.h"

bool WriteSurfacePNG(const TPixelSurface& Surface, const TRect& Area, const String& FileName) {
    TRect r;
    TRect all{0, 0, Surface.Width, Surface.Height};
    if (!IntersectRect(r, Area, all)) return false;
    FILE* f = std::fopen(FileName.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which leads into the cleanup. The null
    // tests come first because png_jmpbuf needs an existing struct.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(r.Width()), static_cast<png_uint_32>(r.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(r.Width()) * 3);
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint32_t* src = Surface.Row(y) + r.Left;
        for (int x = 0; x < r.Width(); ++x) {
            // The alpha of 0xAARRGGBB is dropped: 0xFF336699 becomes 33 66 99.
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a late write error shows up here.
    return std::fclose(f) == 0;
}
