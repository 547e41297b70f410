// Fuzz target for the frame scan of animated markup pictures: every frame pattern found
// lies wholly inside the data, its words are read within it, and the GIF made to start
// at any frame either decodes or raises the invalid-graphic error. The decoding is tried
// only for small screens and frames: the picture reader has its own fuzz target, and
// huge pictures would only make this one slow.
#include <algorithm>
#include <cstdlib>

#include "grid/GifFrames.h"
#include "platform/gfx/CodecGif.h"
#include "platform/rtl/Exceptions.h"

namespace {
constexpr std::size_t SmallScreen = 64 * 64;

// The width and height words at Offset make a small area.
bool Small(const std::uint8_t* Data, std::size_t Size, std::size_t Offset) {
    return std::size_t(GifWord(Data, Size, Offset)) * GifWord(Data, Size, Offset + 2) <= SmallScreen;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::size_t> frames = FindGifFrames(data, size);
    for (std::size_t o : frames)
        if (o + 13 > size) std::abort();
    for (int frame = 0; frame <= int(frames.size()) + 1; ++frame) {
        const std::vector<std::uint8_t> copy = GifWithFirstFrame(data, size, frames, frame);
        if (frame >= 1 && frame <= int(frames.size())) {
            const std::size_t o = frames[std::size_t(frame - 1)];
            (void)GifWord(data, size, o + 4);
            (void)GifWord(data, size, o + 9);
            (void)GifWord(data, size, o + 11);
        }
        if (!IsGifData(copy.data(), copy.size())) continue;
        if (!Small(data, size, 6) || !std::all_of(frames.begin(), frames.end(),
                                                  [&](std::size_t o) { return Small(data, size, o + 13); }))
            continue;
        try {
            DecodeGifFirstFrame(copy.data(), copy.size());
        } catch (const EInvalidGraphic&) {
        } catch (const EOutOfResources&) {
        } catch (...) {
            std::abort();
        }
    }
    return 0;
}
