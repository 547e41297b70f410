/*
 * Keeps each bitmap as 32-bit pixels in top-down rows, with its nominal depth and palette stored
 * beside them, and converts to and from device-independent layouts at the edges. Incoming rows and
 * resources are decoded into a TCodecImage, whose pixels are then moved or copied into a bitmap or
 * drawn through a temporary device context. Outgoing rows are encoded from a copy of the bitmap.
 * Constructing a bitmap also registers the callbacks through which the rest of the drawing layer
 * reaches its size and pixels.
 */
#include "platform/gfx/BitmapObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Resources.h"
#include "platform/rtl/Exceptions.h"

namespace {

// A null Buffer asks for the size needed; otherwise at most Size bytes are copied, so a short
// buffer gets the leading fields. bmWidthBytes describes rows padded to 16 bits, not the 32-bit
// storage: 3 pixels at 24 bits are 72 bits, which gives 10 bytes.
int GetBitmapObject(HGDIOBJ Object, int Size, void* Buffer) {
    auto* b = static_cast<TBitmapObject*>(Object);
    BITMAP bm;
    bm.bmWidth = b->Pixels.Width;
    bm.bmHeight = b->Pixels.Height;
    bm.bmBitsPixel = static_cast<Word>(b->BitsPerPixel == 15 ? 16 : b->BitsPerPixel);
    bm.bmWidthBytes = static_cast<std::int32_t>((static_cast<std::int64_t>(bm.bmWidth) * bm.bmBitsPixel + 15) / 16 * 2);
    if (!Buffer) return int(sizeof bm);
    int n = std::min<int>(Size, int(sizeof bm));
    if (n <= 0) return 0;
    std::memcpy(Buffer, &bm, static_cast<std::size_t>(n));
    return n;
}

// The result points into the bitmap object itself, so it must not be used after the object is
// gone. Null and objects of another kind give null.
TPixelSurface* BitmapSurface(HGDIOBJ Object) {
    return Object && Object->Kind == gokBitmap ? &static_cast<TBitmapObject*>(Object)->Pixels : nullptr;
}

bool IsPaletted(int Bits) { return Bits == 1 || Bits == 4 || Bits == 8; }

} // namespace

void EnsureBitmapObjects() {
    // The stock bitmap made here is itself a bitmap object, whose constructor comes back
    // here: the flag is set first.
    static std::atomic<bool> started{false};
    if (started.exchange(true)) return;
    SetBitmapSurfaceResolver(BitmapSurface);
    SetGetObjectHandler(gokBitmap, GetBitmapObject);
    if (!GetStockObject(DEFAULT_BITMAP)) SetStockObject(DEFAULT_BITMAP, new TBitmapObject(1, 1, 1));
}

// Pixels start opaque black. Only a monochrome bitmap gets a palette here, index 0 black and 1
// white; for other paletted depths the creator has to fill it in.
TBitmapObject::TBitmapObject(int Width, int Height, int Bits)
    : TGdiObject(gokBitmap), Pixels(Width, Height, 0xFF000000u), BitsPerPixel(Bits) {
    EnsureBitmapObjects();
    if (Bits == 1) Palette = {0x000000, 0xFFFFFF};
}

HBITMAP CreateBitmap(int Width, int Height, unsigned Planes, unsigned BitsPerPixel, const void* Bits) {
    // Past the bitmap size limit, or without the memory, there is no bitmap.
    if (!BitmapSizeAllowed(Width, Height)) return nullptr;
    // Just two depths are made: 0 or 1 bit in total gives monochrome, anything above gives 32.
    const int bits = static_cast<int>(Planes * BitsPerPixel) <= 1 ? 1 : 32;
    TBitmapObject* b = nullptr;
    try {
        b = new TBitmapObject(Width, Height, bits);
    } catch (const EOutOfResources&) {
        return nullptr;
    }
    if (Bits && Width > 0 && Height > 0) {
        // Device-dependent rows: top-down, each padded to 16 bits.
        auto* p = static_cast<const std::uint8_t*>(Bits);
        // A monochrome row of 17 pixels takes (17 + 15) / 16 * 2 = 4 bytes; 32-bit rows need no
        // padding.
        const std::size_t row = bits == 1 ? (Width + 15) / 16 * 2 : static_cast<std::size_t>(Width) * 4;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const std::uint8_t* r = p + row * y;
                // The highest bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
                // Colour pixels lie as blue, green, red and a fourth byte that is ignored, since
                // the result is made opaque.
                if (bits == 1)
                    b->Pixels.At(x, y) = ((r[x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
                else
                    b->Pixels.At(x, y) = 0xFF000000u | (r[x * 4 + 2] << 16) | (r[x * 4 + 1] << 8) | r[x * 4];
            }
    }
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height) {
    // The stock bitmap must exist before the comparison below; otherwise a context without a
    // bitmap would match a null stock object and count as monochrome.
    EnsureBitmapObjects();
    const bool mono = DC && DC->IsMemoryDC() && DC->State().Bitmap == GetStockObject(DEFAULT_BITMAP);
    return CreateBitmap(Width, Height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBitmapFromImage(TCodecImage Image) {
    // Made empty because the image's pixels replace the surface at once; the image's palette
    // likewise replaces the one the constructor sets for 1 bit.
    auto* b = new TBitmapObject(0, 0, Image.BitsPerPixel);
    b->Pixels = std::move(Image.Pixels);
    b->Palette = std::move(Image.Palette);
    return b;
}

TCodecImage BitmapObjectImage(HBITMAP Bitmap) {
    TCodecImage image;
    image.Pixels = Bitmap->Pixels;
    image.BitsPerPixel = Bitmap->BitsPerPixel;
    image.Palette = Bitmap->Palette;
    return image;
}

std::size_t DibColorTableBytes(const BITMAPINFOHEADER& H) {
    // A count of 0 means the full table for the depth: 8 bits gives 256 entries, 1024 bytes.
    // Larger counts are capped at 256.
    std::size_t entries = IsPaletted(H.biBitCount) ? (H.biClrUsed ? std::min<DWORD>(H.biClrUsed, 256) : (1u << H.biBitCount)) : 0;
    if (H.biCompression == BI_BITFIELDS && H.biSize == 40) entries += 3;
    return entries * 4;
}

std::size_t DibImageBytes(const BITMAPINFOHEADER& H) {
    // Widened to 64 bits before negating, since the lowest 32-bit height has no positive
    // counterpart.
    return DibRowBytes(H.biWidth, H.biBitCount) * static_cast<std::size_t>(H.biHeight < 0 ? -static_cast<std::int64_t>(H.biHeight) : H.biHeight);
}

TCodecImage DecodeDibParts(const BITMAPINFO* Info, const void* Bits) {
    if (!Info || !Bits) RaiseInvalidGraphic(SInvalidBitmap);
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    if (H.biSize < 40 || H.biWidth <= 0 || H.biHeight == 0) RaiseInvalidGraphic(SInvalidBitmap);
    // The size is checked before any byte count is computed from it or memory is read by that
    // count.
    CheckImageSize(H.biWidth, H.biHeight < 0 ? -static_cast<std::int64_t>(H.biHeight) : H.biHeight, SInvalidBitmap);
    TBytes packed;
    TByteWriter W(packed);
    W.U32(40);
    W.I32(H.biWidth);
    W.I32(H.biHeight);
    W.U16(1);
    W.U16(H.biBitCount);
    W.U32(H.biCompression);
    W.U32(0);
    W.U32(0);
    W.U32(0);
    W.U32(H.biClrUsed);
    W.U32(0);
    // The colour table starts after the header's own stated size, which may exceed the 40 bytes
    // written above.
    W.Bytes(reinterpret_cast<const std::uint8_t*>(Info) + H.biSize, DibColorTableBytes(H));
    // Uncompressed rows have a length that follows from the header; for compressed data only
    // biSizeImage tells it.
    W.Bytes(Bits, H.biCompression == BI_RGB || H.biCompression == BI_BITFIELDS ? DibImageBytes(H) : H.biSizeImage);
    return DecodeDib(packed.data(), packed.size());
}

int GetDIBits(HDC, HBITMAP Bitmap, unsigned Start, unsigned Lines, void* Bits, BITMAPINFO* Info, unsigned) {
    if (!Bitmap || !Info || Bitmap->Kind != gokBitmap) return 0;
    BITMAPINFOHEADER& H = Info->bmiHeader;
    const int w = Bitmap->Pixels.Width, h = Bitmap->Pixels.Height;
    if (H.biBitCount == 0) {
        H.biWidth = w;
        H.biHeight = h;
        H.biPlanes = 1;
        H.biBitCount = static_cast<Word>(Bitmap->BitsPerPixel == 15 ? 16 : Bitmap->BitsPerPixel);
        H.biCompression = BI_RGB;
        // Computed from the width, height and depth just stored, so it has to come after them.
        H.biSizeImage = static_cast<DWORD>(DibImageBytes(H));
        if (!Bits) return 1;
    }
    const int bits = H.biBitCount;
    if (!(IsPaletted(bits) || bits == 16 || bits == 24 || bits == 32)) return 0;
    if (H.biWidth != w || w == 0 || h == 0) return 0;
    TCodecImage image = BitmapObjectImage(Bitmap);
    image.BitsPerPixel = bits == 16 ? 15 : bits;   // BI_RGB 16 bits is 5-5-5
    // The bitmap's own palette fits only its own depth.
    if (Bitmap->BitsPerPixel != bits) image.Palette.clear();
    const auto palette = DibPalette(image);
    // The caller must have room for every entry, up to 256 at 8 bits. An entry 0x00FF8000 becomes
    // blue 0, green 0x80, red 0xFF.
    for (std::size_t i = 0; i < palette.size(); ++i)
        Info->bmiColors[i] = {Byte(palette[i]), Byte(palette[i] >> 8), Byte(palette[i] >> 16), 0};
    if (IsPaletted(bits)) H.biClrUsed = static_cast<DWORD>(palette.size());
    H.biSizeImage = static_cast<DWORD>(DibRowBytes(w, bits) * h);
    if (!Bits) return 1;

    TBytes rows;
    TByteWriter W(rows);
    const bool topDown = H.biHeight < 0;
    WriteDibPixels(W, image, topDown);
    const std::size_t rowBytes = DibRowBytes(w, bits);
    const unsigned available = Start < unsigned(h) ? std::min<unsigned>(Lines, unsigned(h) - Start) : 0;
    std::memcpy(Bits, rows.data() + rowBytes * Start, rowBytes * available);
    return static_cast<int>(available);
}

int SetDIBits(HDC, HBITMAP Bitmap, unsigned Start, unsigned Lines, const void* Bits, const BITMAPINFO* Info,
              unsigned) {
    if (!Bitmap || !Info || !Bits || Bitmap->Kind != gokBitmap) return 0;
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    if (H.biWidth != Bitmap->Pixels.Width) return 0;
    const int h = static_cast<int>(H.biHeight < 0 ? -H.biHeight : H.biHeight);
    if (h > Bitmap->Pixels.Height || Start >= unsigned(h)) return 0;
    // Only the given rows are read; the others keep the bitmap's pixels.
    const unsigned lines = std::min<unsigned>(Lines, unsigned(h) - Start);
    const std::size_t rowBytes = DibRowBytes(H.biWidth, H.biBitCount);
    // The decoder expects a complete image, so the given rows are placed at their position among
    // zeroed ones.
    TBytes full(DibImageBytes(H), 0);
    std::memcpy(full.data() + rowBytes * Start, Bits, rowBytes * lines);
    TCodecImage image;
    // Decoding finishes before the bitmap is touched, so a failure leaves its pixels as they were.
    try {
        image = DecodeDibParts(Info, full.data());
    } catch (const Exception&) {
        return 0;
    }
    for (unsigned n = Start; n < Start + lines; ++n) {
        const int y = H.biHeight < 0 ? int(n) : h - 1 - int(n);
        std::copy(image.Pixels.Row(y), image.Pixels.Row(y) + H.biWidth, Bitmap->Pixels.Row(y));
    }
    return static_cast<int>(lines);
}

int StretchDIBits(HDC DC, int XDest, int YDest, int WidthDest, int HeightDest, int XSrc, int YSrc, int WidthSrc,
                  int HeightSrc, const void* Bits, const BITMAPINFO* Info, unsigned, DWORD Rop) {
    if (!DC || !Info || !Bits) return 0;
    TCodecImage image;
    try {
        image = DecodeDibParts(Info, Bits);
    } catch (const Exception&) {
        return 0;
    }
    const int h = image.Height();
    // Turns a bottom-up YSrc into a top-down one: h = 100, YSrc = 10 and HeightSrc = 20 give 70.
    const int top = Info->bmiHeader.biHeight < 0 ? YSrc : h - YSrc - HeightSrc;
    // The context draws from the local image's pixels, so it is deleted before the image goes out
    // of scope.
    HDC source = CreateSurfaceDC(&image.Pixels);
    BOOL ok = StretchBlt(DC, XDest, YDest, WidthDest, HeightDest, source, XSrc, top, WidthSrc, HeightSrc, Rop);
    DeleteDC(source);
    return ok ? std::abs(HeightSrc) : 0;
}

namespace {
HBITMAP LoadBitmapResource(HINSTANCE Instance, const TResourceId& Id) {
    TResourceBytes r = FindResourceBytes(Instance ? rmProgram : rmSystem, RT_BITMAP, Id);
    if (!r) return nullptr;
    // A resource that cannot be decoded gives null, just as a missing one does.
    try {
        return CreateDIBitmapFromImage(DecodeDib(r.Data, r.Size));
    } catch (const Exception&) {
        return nullptr;
    }
}
} // namespace

HBITMAP LoadBitmap(HINSTANCE Instance, const char* Name) {
    const auto value = reinterpret_cast<std::uintptr_t>(Name);
    // Values below 0x10000 are numbers made by MAKEINTRESOURCE and must not be read as text.
    if (value < 0x10000) return LoadBitmapResource(Instance, static_cast<int>(value));
    return LoadBitmapResource(Instance, TResourceId(Name));
}

HBITMAP LoadBitmap(HINSTANCE Instance, int Number) { return LoadBitmapResource(Instance, Number); }

HBRUSH CreatePatternBrush(HBITMAP Bitmap) {
    if (!Bitmap || Bitmap->Kind != gokBitmap) return nullptr;
    return CreatePatternBrushFromSurface(Bitmap->Pixels, Bitmap->BitsPerPixel == 1);
}
