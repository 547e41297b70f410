#pragma once
// Pixel operations on 24- and 32-bit bitmaps through their scan lines: grey, mirror,
// invert, brightness, a blend of two pictures, and the region of a bitmap's visible
// pixels. Each takes the source's rectangle and writes it to the target from a point,
// as far as both bitmaps reach; the target takes the source's pixel format. A source
// of another format is simply assigned to the target.
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Geometry.h"

class TBitmap;

// "Wrong PixelFormat in Source 1 bitmap!" (or Source 2, Target) from ZEVBMPAlphaBlend.
RTL_EXCEPTION_CLASS(EZEVWrongPixelFormat, Exception)

// Grey = 0.3 R + 0.59 G + 0.11 B, written to all three channels.
void ZEVBMPGrayScale(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P);
void ZEVBMPFlipVertical(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P);
void ZEVBMPFlipHorizonzal(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P);
void ZEVBMPInvert(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P);
// Every channel plus Amount, kept within 0..255.
void ZEVBMPBrightness(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P, SmallInt Amount);
// The same, leaving the pixels of ExceptColor (all three channels equal to it) as they are.
void ZEVBmpBrightnessEC(TBitmap* Source, const TRect& R, TBitmap* Target, const TPoint& P, SmallInt Amount,
                        TColor ExceptColor);
// Target = Strength x Source1 + (1 - Strength) x Source2, Source1's rectangle R with
// Source2 from P2 into Target from P. All three must be 24- or 32-bit.
void ZEVBMPAlphaBlend(TBitmap* Source1, const TRect& R, TBitmap* Source2, const TPoint& P2, Single Strength,
                      TBitmap* Target, const TPoint& P);
// The region of the pixels that are not of Color, one rectangle per run in a row; null
// when every pixel is of that colour.
HRGN ZEVBmpCreateRgn(TBitmap* Bitmap, TColor Color);
