#pragma once
// Typed items in streams, as the resource lists store them: little-endian integers,
// short strings (a length byte and at most 255 characters), string lists and bitmaps,
// each list or bitmap either with an int32 length in front or as a compressed block
// stream (ZEVLZRW.h); and the writer of a bitmap as a BMP file image.
#include "platform/rtl/Streams.h"

class TBitmap;
class TStrings;

void stWriteInteger(TStream* Stream, Integer Value);
Integer stReadInteger(TStream* Stream);
void stWriteByte(TStream* Stream, Byte Value);
Byte stReadByte(TStream* Stream);
void stWriteWord(TStream* Stream, Word Value);
Word stReadWord(TStream* Stream);
// A string longer than 255 characters is stored as its first 255.
void stWriteString(TStream* Stream, const String& Value);
String stReadString(TStream* Stream);

// The list's text (lines ended by CR LF). Reading replaces the list's lines.
void stWriteStringList(TStream* Stream, TStrings* Strings, bool Compressed);
void stReadStringList(TStream* Stream, TStrings* Strings, bool Compressed);
// ColorCount -1 writes the bitmap's own stream form; other counts a BMP image of that
// many colours (0: the bitmap's own depth). Reading hands the image to the bitmap.
void stWriteBitmap(TStream* Stream, TBitmap* Bitmap, bool Compressed, Integer ColorCount);
void stReadBitmap(TStream* Stream, TBitmap* Bitmap, bool Compressed);

// The bitmap as a BMP file image (file header, info header, colour table, rows bottom-up
// padded to 4 bytes) of ColorCount colours: 0 the bitmap's own depth, 2 one bit, 16
// four, 256 eight, more 24; 16 and 32 bits are written as 24, and a monochrome bitmap
// always with 2 colours. The stream is left at its beginning.
// EInvalidGraphic "Bitmap image is not valid" for a bitmap without an image.
void ZEVBmpSaveDIBStream(TStream* Stream, TBitmap* Bitmap, Integer ColorCount);
