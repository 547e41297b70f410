/*
 * Stores numbers, short strings, lists and bitmaps in a fixed byte order. Lists and bitmaps are
 * written behind a length or as a compressed block, and both forms are read into a memory stream
 * before the object loads from it. The stream doesn't record which form or type was used, so reads
 * must follow the order of the writes and pass the same Compressed value.
 */
#include "controls/base/ZEVStreams.h"

#include <algorithm>
#include <vector>

#include "controls/base/ZEVLZRW.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/rtl/StringList.h"
#include "platform/win/WindowDC.h"
#include "platform/win/Windows.h"

namespace {

// Low byte first whatever the processor's own order: 0x1234 in two bytes becomes 34 12. Bytes may
// be at most 4, the size of the buffer.
void PutLE(TStream* Stream, std::uint32_t Value, int Bytes) {
    Byte b[4];
    for (int i = 0; i < Bytes; ++i) b[i] = static_cast<Byte>(Value >> (8 * i));
    Stream->WriteBuffer(b, Bytes);
}

// Bytes not read count as zero, so a short value is not sign-extended. Four FF bytes become -1
// once stReadInteger casts them.
std::uint32_t GetLE(TStream* Stream, int Bytes) {
    Byte b[4] = {};
    Stream->ReadBuffer(b, Bytes);
    std::uint32_t v = 0;
    for (int i = 0; i < Bytes; ++i) v |= static_cast<std::uint32_t>(b[i]) << (8 * i);
    return v;
}

// A length the stream gives for what follows: never negative, never more than it holds.
Integer ReadLength(TStream* Stream) {
    const Integer length = stReadInteger(Stream);
    if (length < 0 || length > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
    return length;
}

// Writes what Content writes behind an int32 of its length.
template <class F>
void WriteWithLength(TStream* Stream, F Content) {
    // The length is known only after Content has run, so a zero holds its place and is
    // overwritten. Starting at 100 and ending at 154 gives 154 - 100 - 4 = 50. The stream must
    // therefore be able to seek back.
    const Int64 at = Stream->Position();
    stWriteInteger(Stream, 0);
    Content();
    const Int64 end = Stream->Position();
    Stream->SetPosition(at);
    stWriteInteger(Stream, static_cast<Integer>(end - at - 4));
    Stream->SetPosition(end);
}

// The bytes of a length-prefixed item, or of a block stream, in a memory stream at 0.
void ReadItem(TStream* Stream, bool Compressed, TMemoryStream& Data) {
    if (Compressed) {
        LoadCompressedStream(Stream, &Data);
    } else {
        const Integer length = ReadLength(Stream);
        // The length has been checked against what is left before this allocates. The separate
        // copy also keeps the loading object from reading beyond its item.
        Data.SetSize(length);
        Stream->ReadBuffer(Data.Memory(), length);
    }
    Data.SetPosition(0);
}

int DepthForColors(Integer ColorCount, TBitmap* Bitmap) {
    int depth;
    if (ColorCount == 0) {
        // Planes count too: four planes of one bit make a depth of 4.
        BITMAP info;
        GetObject(Bitmap->Handle(), sizeof info, &info);
        depth = info.bmBitsPixel * info.bmPlanes;
    } else if (ColorCount <= 2) {
        depth = 1;
    } else if (ColorCount <= 16) {
        depth = 4;
    } else if (ColorCount <= 256) {
        depth = 8;
    } else {
        depth = 24;
    }
    if (depth > 8 || depth < 1) depth = 24;  // 15, 16 and 32 bits are written as 24
    return depth;
}

// The BMP file image of the bitmap at the colour count's depth.
void WriteDib(TStream* Stream, TBitmap* Bitmap, Integer ColorCount) {
    if (Bitmap == nullptr || !Bitmap->HandleAllocated()) throw EInvalidGraphic("Bitmap image is not valid");
    const int depth = DepthForColors(ColorCount, Bitmap);
    const int w = Bitmap->Width(), h = Bitmap->Height();
    // Rows are rounded up to whole 32-bit units: 10 pixels at 24 bits need 30 bytes and take 32.
    const std::uint32_t rowSize = ((static_cast<std::uint32_t>(w) * depth + 31) / 32) * 4;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(h);
    const std::uint32_t colours = depth < 24 ? (1u << depth) : 0;
    // The pixels start after the 14-byte file header, the 40-byte info header and the colour
    // table, so at 1078 for 256 colours.
    const std::uint32_t offset = 14 + 40 + 4 * colours;

    // The rows and the colour table as the system gives them, through the device context
    // of the focused window with the bitmap's palette realised in it.
    std::vector<Byte> info(sizeof(BITMAPINFOHEADER) + 4 * 256);
    // BITMAPINFO declares a single colour entry, so the byte buffer behind it is sized for 256.
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    bmi->bmiHeader.biWidth = w;
    // A positive height asks for the rows bottom-up, the order in which they are written below.
    bmi->bmiHeader.biHeight = h;
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = static_cast<Word>(depth);
    std::vector<Byte> rows(imageSize);
    HWND focus = GetFocus();
    HDC dc = GetDC(focus);
    HPALETTE oldPalette = nullptr;
    if (Bitmap->Palette() != nullptr) {
        oldPalette = SelectPalette(dc, Bitmap->Palette(), FALSE);
        RealizePalette(dc);
    }
    // Fills the rows and, for depths up to 8, the colour table behind the header in info.
    GetDIBits(dc, Bitmap->Handle(), 0, static_cast<unsigned>(h), rows.data(), bmi, DIB_RGB_COLORS);
    // The old palette goes back before the device context is released, so the bitmap's palette
    // doesn't stay selected in it.
    if (oldPalette != nullptr) SelectPalette(dc, oldPalette, FALSE);
    ReleaseDC(focus, dc);

    Stream->WriteBuffer("BM", 2);
    PutLE(Stream, offset + imageSize, 4);
    PutLE(Stream, 0, 4);
    PutLE(Stream, offset, 4);
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}) PutLE(Stream, v, 4);
    PutLE(Stream, 1, 2);
    PutLE(Stream, static_cast<std::uint32_t>(depth), 2);
    PutLE(Stream, 0, 4);  // no compression
    PutLE(Stream, imageSize, 4);
    // Resolution across and down, colours used and colours that matter. Zero colours used means
    // the full table for the depth.
    for (int i = 0; i < 4; ++i) PutLE(Stream, 0, 4);
    Stream->WriteBuffer(info.data() + sizeof(BITMAPINFOHEADER), 4 * colours);
    Stream->WriteBuffer(rows.data(), imageSize);
}

} // namespace

void stWriteInteger(TStream* Stream, Integer Value) { PutLE(Stream, static_cast<std::uint32_t>(Value), 4); }
Integer stReadInteger(TStream* Stream) { return static_cast<Integer>(GetLE(Stream, 4)); }
void stWriteByte(TStream* Stream, Byte Value) { Stream->WriteBuffer(&Value, 1); }
Byte stReadByte(TStream* Stream) { return static_cast<Byte>(GetLE(Stream, 1)); }
void stWriteWord(TStream* Stream, Word Value) { PutLE(Stream, Value, 2); }
Word stReadWord(TStream* Stream) { return static_cast<Word>(GetLE(Stream, 2)); }

void stWriteString(TStream* Stream, const String& Value) {
    // The cap must come before the cast: 300 would otherwise wrap to 44.
    const Byte length = static_cast<Byte>(std::min<std::size_t>(Value.size(), 255));
    stWriteByte(Stream, length);
    Stream->WriteBuffer(Value.data(), length);
}

String stReadString(TStream* Stream) {
    String s(stReadByte(Stream), '\0');
    Stream->ReadBuffer(s.data(), static_cast<Int64>(s.size()));
    return s;
}

void stWriteStringList(TStream* Stream, TStrings* Strings, bool Compressed) {
    if (Compressed) {
        // The text is gathered first because the compressor is told its size in advance.
        TMemoryStream text;
        Strings->SaveToStream(&text);
        text.SetPosition(0);
        SaveCompressedStream(&text, Stream, static_cast<Integer>(text.Size()));
    } else {
        WriteWithLength(Stream, [&] { Strings->SaveToStream(Stream); });
    }
}

void stReadStringList(TStream* Stream, TStrings* Strings, bool Compressed) {
    TMemoryStream text;
    ReadItem(Stream, Compressed, text);
    Strings->LoadFromStream(&text);
}

void stWriteBitmap(TStream* Stream, TBitmap* Bitmap, bool Compressed, Integer ColorCount) {
    if (Compressed) {
        TMemoryStream image;
        // -1 has to be caught before the count reaches DepthForColors, which would take it for two
        // colours or fewer.
        if (ColorCount == -1)
            Bitmap->SaveToStream(&image);
        else
            ZEVBmpSaveDIBStream(&image, Bitmap, ColorCount);
        // Saving leaves the position at the end, so it goes back for compression to start at the
        // first byte.
        image.SetPosition(0);
        SaveCompressedStream(&image, Stream, static_cast<Integer>(image.Size()));
    } else if (ColorCount == -1) {
        WriteWithLength(Stream, [&] { Bitmap->SaveToStream(Stream); });
    } else {
        TMemoryStream image;
        WriteDib(&image, Bitmap, ColorCount);
        stWriteInteger(Stream, static_cast<Integer>(image.Size()));
        Stream->WriteBuffer(image.Memory(), image.Size());
    }
}

void stReadBitmap(TStream* Stream, TBitmap* Bitmap, bool Compressed) {
    TMemoryStream image;
    ReadItem(Stream, Compressed, image);
    Bitmap->LoadFromStream(&image);
}

void ZEVBmpSaveDIBStream(TStream* Stream, TBitmap* Bitmap, Integer ColorCount) {
    // The null test lets a missing bitmap reach WriteDib, which raises the exception.
    if (Bitmap != nullptr && Bitmap->Monochrome()) ColorCount = 2;
    WriteDib(Stream, Bitmap, ColorCount);
    // Goes to the start of the stream, not to where the image began, so the stream should hold
    // nothing but the image. stWriteBitmap passes a fresh memory stream.
    Stream->SetPosition(0);
}
