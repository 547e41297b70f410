#include "platform/gfx/CodecGif.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int MaxCodes = 4096;

std::vector<std::uint32_t> ReadColorTable(TByteReader& R, int Packed) {
    const int count = 2 << (Packed & 7);
    const std::uint8_t* p = R.Take(static_cast<std::size_t>(count) * 3);
    std::vector<std::uint32_t> table(count);
    for (int i = 0; i < count; ++i) table[i] = (p[i * 3] << 16) | (p[i * 3 + 1] << 8) | p[i * 3 + 2];
    return table;
}

// The data sub-blocks that follow an extension or image, joined.
std::vector<std::uint8_t> ReadSubBlocks(TByteReader& R) {
    std::vector<std::uint8_t> data;
    for (;;) {
        const int n = R.U8();
        if (n == 0) return data;
        const std::uint8_t* p = R.Take(n);
        data.insert(data.end(), p, p + n);
    }
}

void SkipSubBlocks(TByteReader& R) {
    for (int n = R.U8(); n != 0; n = R.U8()) R.Skip(n);
}

// Variable-width LZW as GIF packs it: codes least significant bit first, the width
// growing by one bit each time the table fills a power of two, up to 12 bits.
// Produces at most Count indices; a stream that ends early leaves the rest at 0.
std::vector<std::uint8_t> DecodeLzw(const std::vector<std::uint8_t>& Data, int MinCodeSize, std::size_t Count) {
    if (MinCodeSize < 1 || MinCodeSize > 8) RaiseInvalidGraphic();
    const int clear = 1 << MinCodeSize, end = clear + 1;
    std::vector<std::uint16_t> prefix(MaxCodes);
    std::vector<std::uint8_t> suffix(MaxCodes), first(MaxCodes), stack(MaxCodes + 1);
    for (int i = 0; i < clear; ++i) {
        suffix[i] = first[i] = static_cast<std::uint8_t>(i);
        prefix[i] = 0;
    }
    std::vector<std::uint8_t> out;
    out.reserve(Count);

    int codeSize = MinCodeSize + 1, next = end + 1, previous = -1;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    std::size_t pos = 0;
    while (out.size() < Count) {
        while (bitCount < codeSize && pos < Data.size()) {
            bitBuffer |= static_cast<std::uint32_t>(Data[pos++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize) break;   // the data ended without an end code
        const int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        if (code == clear) {
            codeSize = MinCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code >= clear) RaiseInvalidGraphic();
            out.push_back(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= MaxCodes)) RaiseInvalidGraphic();
        // The string of the code (or, for the code about to be made, the previous
        // string plus its own first character), written out from the stack.
        int depth = 0;
        int c = code;
        if (code == next) {
            stack[depth++] = first[previous];
            c = previous;
        }
        while (c >= clear) {
            stack[depth++] = suffix[c];
            c = prefix[c];
        }
        stack[depth++] = static_cast<std::uint8_t>(c);
        const std::uint8_t firstChar = static_cast<std::uint8_t>(c);
        while (depth > 0 && out.size() < Count) out.push_back(stack[--depth]);

        if (next < MaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = firstChar;
            first[next] = first[previous];
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = code;
    }
    out.resize(Count, 0);
    return out;
}

// Row of the picture that the n-th stored row of an interlaced image fills.
int InterlacedRow(int n, int Height) {
    static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        int rows = Height > starts[pass] ? (Height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (n < rows) return starts[pass] + n * steps[pass];
        n -= rows;
    }
    return Height - 1;
}

void ClearRect(TPixelSurface& S, int Left, int Top, int Width, int Height) {
    for (int y = std::max(0, Top); y < std::min(S.Height, Top + Height); ++y)
        for (int x = std::max(0, Left); x < std::min(S.Width, Left + Width); ++x) S.At(x, y) = 0;
}

} // namespace

bool IsGifData(const std::uint8_t* Data, std::size_t Size) {
    return Size >= 6 && (std::memcmp(Data, "GIF87a", 6) == 0 || std::memcmp(Data, "GIF89a", 6) == 0);
}

TGifImage DecodeGif(const std::uint8_t* Data, std::size_t Size) {
    TByteReader R(Data, Size);
    if (!IsGifData(Data, Size)) R.Fail();
    R.Skip(6);
    TGifImage gif;
    gif.Width = R.U16();
    gif.Height = R.U16();
    CheckImageSize(gif.Width, gif.Height);
    const int packed = R.U8();
    R.Skip(2);   // background index, aspect ratio
    std::vector<std::uint32_t> globalTable;
    if (packed & 0x80) globalTable = ReadColorTable(R, packed);

    // The screen being drawn, the copy kept for "restore to previous" and every frame's
    // own copy share the one bitmap limit, so that a few bytes of header cannot ask for
    // several times its memory. A screen with no room for one copy besides is refused
    // before anything is made.
    const std::int64_t screenPixels = std::int64_t{gif.Width} * gif.Height;
    std::int64_t storedPixels = screenPixels;
    // Every stored screen must also be accounted for by the bytes of the file.
    auto keepAnotherScreen = [&] {
        storedPixels += screenPixels;
        if (storedPixels > MaxBitmapPixels) RaiseOutOfResources();
        CheckPictureClaim(storedPixels, Size, LzwPixelsPerByte);
        SpendPictureBudget(screenPixels);
    };
    if (2 * screenPixels > MaxBitmapPixels) RaiseOutOfResources();
    CheckPictureClaim(2 * screenPixels, Size, LzwPixelsPerByte);
    SpendPictureBudget(screenPixels);
    std::int64_t decodedPixels = 0;
    TPixelSurface screen(gif.Width, gif.Height, 0);
    TPixelSurface beforeFrame;
    int delay = 0, disposal = 0, transparent = -1;

    for (;;) {
        const int introducer = R.U8();
        if (introducer == 0x3B) break;
        if (introducer == 0x21) {
            const int label = R.U8();
            if (label == 0xF9) {   // graphic control: timing, disposal, transparency of the next image
                std::vector<std::uint8_t> gce = ReadSubBlocks(R);
                if (gce.size() < 4) R.Fail();
                disposal = (gce[0] >> 2) & 7;
                delay = gce[1] | (gce[2] << 8);
                transparent = (gce[0] & 1) ? gce[3] : -1;
            } else if (label == 0xFF) {
                std::vector<std::uint8_t> app = ReadSubBlocks(R);
                if (app.size() >= 14 && std::memcmp(app.data(), "NETSCAPE2.0", 11) == 0 && app[11] == 1)
                    gif.LoopCount = app[12] | (app[13] << 8);
            } else {
                SkipSubBlocks(R);
            }
            continue;
        }
        if (introducer != 0x2C) R.Fail();

        TGifFrame frame;
        frame.Left = R.U16();
        frame.Top = R.U16();
        frame.Width = R.U16();
        frame.Height = R.U16();
        const int imagePacked = R.U8();
        if (!BitmapSizeAllowed(frame.Width, frame.Height)) R.Fail();   // larger than any screen
        std::vector<std::uint32_t> localTable;
        if (imagePacked & 0x80) localTable = ReadColorTable(R, imagePacked);
        const auto& table = (imagePacked & 0x80) ? localTable : globalTable;
        const int minCodeSize = R.U8();
        std::vector<std::uint8_t> lzw = ReadSubBlocks(R);
        // A frame is no larger than its own data can fill, and the frames together no
        // more than the file can: every pixel of a frame is decoded, on the screen or not.
        const std::int64_t framePixels = std::int64_t{frame.Width} * frame.Height;
        CheckPictureClaim(framePixels, lzw.size(), LzwPixelsPerByte);
        decodedPixels += framePixels;
        CheckPictureClaim(decodedPixels, Size, LzwPixelsPerByte);
        const std::size_t count = static_cast<std::size_t>(framePixels);
        std::vector<std::uint8_t> indices = DecodeLzw(lzw, minCodeSize, count);

        // What the previous frame leaves behind.
        if (!gif.Frames.empty()) {
            const TGifFrame& last = gif.Frames.back();
            if (last.Disposal == 2) ClearRect(screen, last.Left, last.Top, last.Width, last.Height);
            else if (last.Disposal == 3 && !beforeFrame.Pixels.empty()) screen = beforeFrame;
        }
        if (disposal == 3) {
            if (beforeFrame.Pixels.empty()) keepAnotherScreen();
            beforeFrame = screen;
        }

        const bool interlaced = (imagePacked & 0x40) != 0;
        for (int n = 0; n < frame.Height; ++n) {
            const int y = frame.Top + (interlaced ? InterlacedRow(n, frame.Height) : n);
            if (y >= gif.Height) continue;
            const std::uint8_t* row = indices.data() + static_cast<std::size_t>(n) * frame.Width;
            for (int i = 0; i < frame.Width; ++i) {
                const int x = frame.Left + i;
                if (x >= gif.Width) break;
                const int index = row[i];
                if (index == transparent) continue;
                std::uint32_t color = index < static_cast<int>(table.size()) ? table[index]
                                      : table.empty() && index == 1 ? 0xFFFFFF : 0;
                screen.At(x, y) = 0xFF000000u | color;
            }
        }
        frame.Delay = delay;
        frame.Disposal = disposal;
        frame.TransparentIndex = transparent;
        keepAnotherScreen();
        frame.Image = screen;
        gif.Frames.push_back(std::move(frame));
        delay = 0;
        disposal = 0;
        transparent = -1;
    }
    if (gif.Frames.empty()) R.Fail();
    return gif;
}

TCodecImage DecodeGifFirstFrame(const std::uint8_t* Data, std::size_t Size) {
    TGifImage gif = DecodeGif(Data, Size);
    TCodecImage image;
    image.Pixels = std::move(gif.Frames.front().Image);
    image.BitsPerPixel = 8;
    image.HasAlpha = std::any_of(image.Pixels.Pixels.begin(), image.Pixels.Pixels.end(),
                                 [](std::uint32_t p) { return (p >> 24) == 0; });
    return image;
}
