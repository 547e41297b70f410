#pragma once
// Copies between device contexts with raster operations, stretching, transparency,
// alpha blending and gradients.
#include "platform/gfx/DeviceContext.h"

// Ternary raster operations: bits 16-23 are the result for each combination of
// pattern, source and destination bits.
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
                MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09,
                PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Whether a ternary raster operation (its code, bits 16-23) reads the source, and the
// pattern (the brush).
constexpr bool RopUsesSource(Byte Code) { return (((Code >> 2) ^ Code) & 0x33) != 0; }
constexpr bool RopUsesPattern(Byte Code) { return (((Code >> 4) ^ Code) & 0x0F) != 0; }
// Mixes a foreground and a background operation for MaskBlt-style calls.
constexpr DWORD MAKEROP4(DWORD Fore, DWORD Back) { return ((Back << 8) & 0xFF000000u) | Fore; }

BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop);
BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, DWORD Rop);
BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, DWORD Rop);
// Copies every source pixel except those of colour Transparent.
BOOL TransparentBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                    int HeightSrc, unsigned Transparent);

struct BLENDFUNCTION {
    Byte BlendOp = 0;  // AC_SRC_OVER
    Byte BlendFlags = 0;
    Byte SourceConstantAlpha = 255;
    Byte AlphaFormat = 0;  // AC_SRC_ALPHA: the source carries premultiplied alpha per pixel
};
constexpr Byte AC_SRC_OVER = 0, AC_SRC_ALPHA = 1;
BOOL AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, BLENDFUNCTION Blend);

struct TPixelSurface;
// Draws a picture whose pixels carry straight (not premultiplied) alpha, stretched to
// Dest, blended over what the device context holds. Nothing is copied to do so (but for
// a recording context, which keeps its own premultiplied copy). AlphaBlend's answer.
BOOL BlendStraightAlpha(HDC DC, const TRect& Dest, const TPixelSurface& Picture);
// The same for the part Source of the picture.
BOOL BlendStraightAlpha(HDC DC, const TRect& Dest, const TPixelSurface& Picture, const TRect& Source);

// Multiplies the pixels of the device context's rectangle at (Left, Top) of the
// picture's size (inside the clip) by the picture's, colour by colour: d x p / 255,
// rounded to the nearest; a white picture pixel leaves its pixel as it is. A metafile
// does not record it.
void MultiplyPicture(HDC DC, int Left, int Top, const TPixelSurface& Picture);

using COLOR16 = Word;
struct TRIVERTEX {
    std::int32_t x = 0, y = 0;
    COLOR16 Red = 0, Green = 0, Blue = 0, Alpha = 0;
};
struct GRADIENT_RECT {
    DWORD UpperLeft = 0, LowerRight = 0;
};
struct GRADIENT_TRIANGLE {
    DWORD Vertex1 = 0, Vertex2 = 0, Vertex3 = 0;
};
enum : DWORD { GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1, GRADIENT_FILL_TRIANGLE = 2 };
BOOL GradientFill(HDC DC, const TRIVERTEX* Vertices, DWORD VertexCount, const void* Mesh, DWORD MeshCount, DWORD Mode);
