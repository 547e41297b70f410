#pragma once
// The frames of a GIF animation as the markup pictures find them: a byte scan for a
// graphic control extension of block size 4 directly followed by an image descriptor.
// Every reading stays within the data: a pattern counts only where the 13 bytes it
// spans (up to the descriptor's top) are there.
#include <cstddef>
#include <cstdint>
#include <vector>

// The offsets of the frame patterns, frame 1 first.
std::vector<std::size_t> FindGifFrames(const std::uint8_t* Data, std::size_t Size);
// The 16-bit little-endian word at Offset; 0 when the data ends before it.
std::uint16_t GifWord(const std::uint8_t* Data, std::size_t Size, std::size_t Offset);
// The data as a GIF whose first image is frame Frame (from 1): the bytes from frame 1's
// pattern up to frame Frame's are left out. The data unchanged for frame 1 or a frame
// that is not there.
std::vector<std::uint8_t> GifWithFirstFrame(const std::uint8_t* Data, std::size_t Size,
                                            const std::vector<std::size_t>& Frames, int Frame);
