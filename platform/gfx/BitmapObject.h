#pragma once
// Bitmap objects (HBITMAP) and the device-independent bitmap calls: creating bitmaps,
// reading their rows in any depth (GetDIBits), writing rows into them (SetDIBits),
// stretching a packed bitmap onto a device context (StretchDIBits), and loading the
// program's and the system's bitmap resources.
#include <vector>

#include "platform/gfx/CodecImage.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiObject.h"

struct TBitmapObject : TGdiObject {
    TBitmapObject(int Width, int Height, int Bits);
    TPixelSurface Pixels;                 // what device contexts draw on, top-down
    int BitsPerPixel = 32;                // the depth it was made with (1: monochrome)
    std::vector<std::uint32_t> Palette;   // 0x00RRGGBB, for paletted depths
};

struct BITMAP {
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::int32_t bmWidthBytes = 0;
    Word bmPlanes = 1;
    Word bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;       // negative: rows top-down
    Word biPlanes = 1;
    Word biBitCount = 0;
    DWORD biCompression = 0;         // BI_RGB or BI_BITFIELDS (16 and 32 bits)
    DWORD biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
struct RGBQUAD {
    Byte rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
// The colour table follows the header; callers allocate room for it.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
enum : unsigned { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

HBITMAP CreateBitmap(int Width, int Height, unsigned Planes, unsigned BitsPerPixel, const void* Bits);
// A bitmap like the device context's: monochrome for a memory context that holds its
// one-pixel default bitmap, true colour otherwise.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height);
// A bitmap of the image's pixels, depth and palette (taken over, not copied, from an
// image passed as a temporary or moved).
HBITMAP CreateDIBitmapFromImage(TCodecImage Image);

// With Bits null and biBitCount 0, fills in the header (size, depth) and returns 1.
// Otherwise copies Lines rows from scan line Start (counted from the bottom for a
// bottom-up header) in the header's depth, fills the colour table for paletted depths,
// and returns the number of rows copied (0 on failure).
int GetDIBits(HDC DC, HBITMAP Bitmap, unsigned Start, unsigned Lines, void* Bits, BITMAPINFO* Info, unsigned Usage);
int SetDIBits(HDC DC, HBITMAP Bitmap, unsigned Start, unsigned Lines, const void* Bits, const BITMAPINFO* Info,
              unsigned Usage);
// Stretches the source rectangle of a packed bitmap (YSrc counted from the bottom row
// for a bottom-up bitmap, as the platform does) onto the destination with Rop.
// Returns the number of rows copied, 0 on failure.
int StretchDIBits(HDC DC, int XDest, int YDest, int WidthDest, int HeightDest, int XSrc, int YSrc, int WidthSrc,
                  int HeightSrc, const void* Bits, const BITMAPINFO* Info, unsigned Usage, DWORD Rop);

// Bytes of the colour table and of the rows that an info header describes.
std::size_t DibColorTableBytes(const BITMAPINFOHEADER& Header);
std::size_t DibImageBytes(const BITMAPINFOHEADER& Header);
// The packed bitmap (header, colour table, rows) that Info and Bits describe, decoded.
TCodecImage DecodeDibParts(const BITMAPINFO* Info, const void* Bits);
// The image of a bitmap object at its own depth (palette indices recomputed).
TCodecImage BitmapObjectImage(HBITMAP Bitmap);

using HINSTANCE = void*;
// Loads a bitmap resource: from the system (OEM pictures) when Instance is null, else
// from the program. Null when there is no such resource.
HBITMAP LoadBitmap(HINSTANCE Instance, const char* Name);
HBITMAP LoadBitmap(HINSTANCE Instance, int Number);
// The integer resource names programs pass as text.
inline const char* MAKEINTRESOURCE(int Number) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(Number)); }

HBRUSH CreatePatternBrush(HBITMAP Bitmap);
// Makes sure the device contexts can select bitmaps and that the stock default bitmap
// exists (every function here calls it).
void EnsureBitmapObjects();
