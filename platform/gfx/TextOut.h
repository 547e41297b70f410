#pragma once
// The text functions of a device context: Windows-1251 text drawn and measured with
// the font selected into the context, through its mapping mode and origins, its clip
// region, text and background colours, background mode, text alignment and character
// extra. Coordinates and lengths are logical units, as everywhere on a device context.
// The ...W functions take wide (UTF-16) text and the same flags. Text drawn between
// BeginPath and EndPath adds its glyphs' outlines to the path and paints nothing.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FontObject.h"
#include "platform/gfx/TextLayout.h"

// Text at (X, Y) placed by the context's TA_ alignment; with TA_UPDATECP at the
// current position instead, which then moves past the text.
BOOL TextOut(HDC DC, int X, int Y, const char* Text, int Count);
// TextOut with a rectangle: ETO_OPAQUE fills it with the background colour, ETO_CLIPPED
// keeps the text inside it. Dx (when not null) holds each character's advance.
BOOL ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const char* Text, unsigned Count,
                const int* Dx);
BOOL ExtTextOutW(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const char16_t* Text, unsigned Count,
                 const int* Dx);

// Text laid out in Rect by the DT_ flags; Count -1 reads up to the terminating zero.
// Returns the text's height (0 on failure). DT_CALCRECT only measures, writing the
// rectangle the text needs back into Rect. DT_MODIFYSTRING writes the text as shown
// (with its ellipsis) into a writable Text: at most Count + 4 bytes, terminator
// included, so a buffer with four bytes to spare always holds it. A read-only text is
// never written.
int DrawText(HDC DC, const char* Text, int Count, TRect* Rect, unsigned Format);
int DrawText(HDC DC, char* Text, int Count, TRect* Rect, unsigned Format);
int DrawTextEx(HDC DC, const char* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params);
int DrawTextEx(HDC DC, char* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params);
int DrawTextExW(HDC DC, const char16_t* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params);
int DrawTextExW(HDC DC, char16_t* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params);

// The width of the run (with the character extra) and the font's cell height.
BOOL GetTextExtentPoint32(HDC DC, const char* Text, int Count, TSize* Size);
BOOL GetTextExtentPoint(HDC DC, const char* Text, int Count, TSize* Size);
BOOL GetTextExtentPoint32W(HDC DC, const char16_t* Text, int Count, TSize* Size);
// As GetTextExtentPoint32; Fit (when not null) receives how many leading characters
// fit within MaxExtent, and Dx (when not null, room for Count values) the extent from
// the start to the end of each character.
BOOL GetTextExtentExPoint(HDC DC, const char* Text, int Count, int MaxExtent, int* Fit, int* Dx, TSize* Size);
BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics);
// The advance widths of the characters First..Last (Windows-1251 codes).
BOOL GetCharWidth(HDC DC, unsigned First, unsigned Last, int* Widths);
BOOL GetCharWidth32(HDC DC, unsigned First, unsigned Last, int* Widths);
// The selected font's face name, as it was asked for. With Name null returns the room
// the name needs (terminator included); otherwise copies at most Count - 1 characters
// and a terminator and returns how many characters were copied.
int GetTextFace(HDC DC, int Count, char* Name);
