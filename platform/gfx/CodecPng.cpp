/*
 * Translates between PNG data and 32-bit pixel surfaces through libpng's simplified API. Reading
 * checks the signature, then the header's dimensions against the size and budget limits, and
 * allocates pixels after that. Writing encodes twice, first to learn the length and then to fill
 * the buffer. Both directions share one guard object for libpng's state, and a failure reported by
 * libpng ends in RaiseInvalidGraphic.
 */
#include "platform/gfx/CodecPng.h"

#include <png.h>

#include <cstring>

namespace {

const std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Releases what libpng's simplified reader holds, whatever way the read ends.
struct TPngDecoding {
    png_image Image;
    TPngDecoding() {
        // libpng needs opaque to be null and version to be set before the structure is used.
        // Zeroing does the first, so the destructor finds nothing to free if no read was begun.
        std::memset(&Image, 0, sizeof Image);
        Image.version = PNG_IMAGE_VERSION;
    }
    ~TPngDecoding() { png_image_free(&Image); }
};

} // namespace

bool IsPngData(const std::uint8_t* Data, std::size_t Size) {
    // The length is tested first, so a shorter buffer is not read past its end.
    return Size >= 8 && std::memcmp(Data, PngSignature, 8) == 0;
}

TCodecImage DecodePng(const std::uint8_t* Data, std::size_t Size) {
    if (!IsPngData(Data, Size)) RaiseInvalidGraphic();
    TPngDecoding png;
    if (!png_image_begin_read_from_memory(&png.Image, Data, Size)) RaiseInvalidGraphic();
    CheckImageSize(png.Image.width, png.Image.height);
    // The product is formed in 64 bits: 70000 x 70000 is 4,900,000,000, which does not fit in 32.
    CheckPictureClaim(std::int64_t{png.Image.width} * png.Image.height, Size, DeflatePixelsPerByte);
    SpendPictureBudget(std::int64_t{png.Image.width} * png.Image.height);
    // This must be read before the next line replaces the file's own format with the requested
    // one.
    const bool alpha = (png.Image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.Image.format = PNG_FORMAT_BGRA;   // one little-endian 0xAARRGGBB word a pixel

    TCodecImage result;
    result.Pixels.Resize(static_cast<int>(png.Image.width), static_cast<int>(png.Image.height));
    // Row stride 0 means tightly packed rows, which matches the surface's layout. No background
    // colour is needed because the output format keeps alpha.
    if (!png_image_finish_read(&png.Image, nullptr, result.Pixels.Pixels.data(), 0, nullptr))
        RaiseInvalidGraphic();
    result.HasAlpha = alpha;
    result.BitsPerPixel = alpha ? 32 : 24;
    return result;
}

TBytes EncodePng(const TCodecImage& Image) {
    const int w = Image.Width(), h = Image.Height();
    if (w <= 0 || h <= 0) RaiseInvalidGraphic();
    TPngDecoding png;
    png.Image.width = static_cast<png_uint_32>(w);
    png.Image.height = static_cast<png_uint_32>(h);
    png.Image.format = Image.HasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;

    std::vector<std::uint8_t> rgb;
    const void* buffer = Image.Pixels.Pixels.data();
    if (!Image.HasAlpha) {
        rgb.resize(static_cast<std::size_t>(w) * h * 3);
        // Drops the alpha byte and packs blue first: pixel 0xFF112233 becomes the bytes 33 22 11.
        for (std::size_t i = 0; i < Image.Pixels.Pixels.size(); ++i) {
            std::uint32_t p = Image.Pixels.Pixels[i];
            rgb[i * 3] = p & 0xFF;
            rgb[i * 3 + 1] = (p >> 8) & 0xFF;
            rgb[i * 3 + 2] = (p >> 16) & 0xFF;
        }
        buffer = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With no buffer given, libpng just stores the needed length in size.
    if (!png_image_write_to_memory(&png.Image, nullptr, &size, 0, buffer, 0, nullptr)) RaiseInvalidGraphic();
    TBytes out(size);
    if (!png_image_write_to_memory(&png.Image, out.data(), &size, 0, buffer, 0, nullptr)) RaiseInvalidGraphic();
    // The second call sets size to the bytes it wrote, so the buffer is cut to that.
    out.resize(size);
    return out;
}

void SaveSurfaceToPNG(const TPixelSurface& Surface, const String& FileName) {
    TCodecImage image;
    image.Pixels = Surface;
    WriteFileBytes(FileName, EncodePng(image));
}

TPixelSurface LoadSurfaceFromPNG(const String& FileName) {
    TBytes data = ReadPictureFile(FileName);
    return DecodePng(data.data(), data.size()).Pixels;
}
