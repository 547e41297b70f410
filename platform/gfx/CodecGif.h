#pragma once
// GIF pictures: every frame of an animation, composed onto the logical screen as a
// viewer shows it, with its delay. Damaged data raises "Invalid graphic format".
#include "platform/gfx/CodecImage.h"

struct TGifFrame {
    TPixelSurface Image;          // the whole screen after this frame (alpha 0 where nothing is drawn)
    int Left = 0, Top = 0;        // the frame's own rectangle on the screen
    int Width = 0, Height = 0;
    int Delay = 0;                // hundredths of a second before the next frame
    int Disposal = 0;             // 0-1 keep, 2 clear to background, 3 restore the previous screen
    int TransparentIndex = -1;    // -1 when the frame has no transparent colour
};

struct TGifImage {
    int Width = 0, Height = 0;    // the logical screen
    int LoopCount = -1;           // from the looping extension; -1 when the file has none, 0 forever
    std::vector<TGifFrame> Frames;
};

bool IsGifData(const std::uint8_t* Data, std::size_t Size);
TGifImage DecodeGif(const std::uint8_t* Data, std::size_t Size);
// The first frame as a picture (what a still image of the file shows).
TCodecImage DecodeGifFirstFrame(const std::uint8_t* Data, std::size_t Size);
