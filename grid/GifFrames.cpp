/*
 * Finds GIF frames by byte pattern and cuts out the bytes ahead of a chosen frame, so that a
 * decoder which reads only the first image shows that one.
 */
#include "grid/GifFrames.h"

namespace {
// From the pattern's start to the end of the image descriptor's top word.
constexpr std::size_t PatternBytes = 13;
}  // namespace

std::vector<std::size_t> FindGifFrames(const std::uint8_t* Data, std::size_t Size) {
    std::vector<std::size_t> Frames;
    // Adding on the left avoids an unsigned wrap when Size is below 13.
    for (std::size_t o = 0; o + PatternBytes <= Size; ++o) {
        if (Data[o] == 0x21 && Data[o + 1] == 0xF9 && Data[o + 2] == 0x04 && Data[o + 8] == 0x2C)
            Frames.push_back(o);
    }
    return Frames;
}

std::uint16_t GifWord(const std::uint8_t* Data, std::size_t Size, std::size_t Offset) {
    if (Offset + 2 > Size) return 0;
    // Low byte first: 0x40, 0x01 gives 320.
    return std::uint16_t(Data[Offset] | (Data[Offset + 1] << 8));
}

std::vector<std::uint8_t> GifWithFirstFrame(const std::uint8_t* Data, std::size_t Size,
                                            const std::vector<std::size_t>& Frames, int Frame) {
    std::vector<std::uint8_t> Copy(Data, Data + Size);
    if (Frame <= 1 || Frame > int(Frames.size())) return Copy;
    const std::size_t From = Frames[0], To = Frames[std::size_t(Frame - 1)];
    // With frames at 800 and 2000, frame 2 drops bytes 800 to 1999; the header and global palette
    // before them stay.
    Copy.erase(Copy.begin() + std::ptrdiff_t(From), Copy.begin() + std::ptrdiff_t(To));
    return Copy;
}
