/*
 * Builds small icon, cursor, GIF and JPEG files in memory and checks what the decoders make of
 * them. Icons go out through EncodeIco and back through DecodeIco, so those tests hold the two
 * sides to each other, while GIF and JPEG bytes come from the MakeGif and MakeJpeg helpers.
 * DecodePicture is run on the same bytes to see which single picture it yields when a file holds
 * several.
 */
#include <gtest/gtest.h>

#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecGif.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/CodecJpeg.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

// An icon image of Size x Size: red, with a transparent square in its top-left quarter.
TIconImage RedIconWithHole(int Size, int Bits) {
    TIconImage icon;
    // The pixels stay opaque red even under the hole, so any transparency seen after decoding must
    // come from the mask.
    icon.Image.Pixels = TPixelSurface(Size, Size, 0xFFFF0000u);
    icon.Image.BitsPerPixel = Bits;
    icon.Mask.assign(static_cast<std::size_t>(Size) * Size, 0);
    // The mask holds one entry per pixel, top row first, with 1 for transparent. For Size 16 the
    // loops set x and y from 0 to 7, 64 of 256 entries; as the hole touches one corner only, a
    // flipped mask shows up.
    for (int y = 0; y < Size / 2; ++y)
        for (int x = 0; x < Size / 2; ++x) icon.Mask[static_cast<std::size_t>(y) * Size + x] = 1;
    return icon;
}

} // namespace

TEST(IcoCodec, SeveralSizesLoadWithTheirMasksApplied) {
    TIconFile file;
    file.Images.push_back(RedIconWithHole(16, 4));
    file.Images.push_back(RedIconWithHole(32, 32));
    TBytes bytes = EncodeIco(file);
    ASSERT_EQ(DetectPictureKind(bytes.data(), bytes.size()), pkIcon);

    TIconFile back = DecodeIco(bytes.data(), bytes.size());
    ASSERT_EQ(back.Images.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TIconImage& icon = back.Images[i];
        const int size = i == 0 ? 16 : 32;
        SCOPED_TRACE(size);
        EXPECT_EQ(icon.Image.Width(), size);
        EXPECT_EQ(icon.Image.Height(), size);
        EXPECT_EQ(icon.Image.Pixels.At(0, 0) >> 24, 0u);                       // masked: transparent
        // The last pixel inside the hole, (7, 7) or (15, 15); with the next check, one column
        // further right, it pins the edge exactly.
        EXPECT_EQ(icon.Image.Pixels.At(size / 2 - 1, size / 2 - 1) >> 24, 0u);
        EXPECT_EQ(icon.Image.Pixels.At(size / 2, 0), 0xFFFF0000u);             // right of the hole
        EXPECT_EQ(icon.Image.Pixels.At(0, size - 1), 0xFFFF0000u);             // below it: mask row order
        EXPECT_EQ(icon.Mask, file.Images[i].Mask);
    }
    EXPECT_EQ(back.Images[0].Image.BitsPerPixel, 4);
    // A picture made of the icon shows its largest image.
    EXPECT_EQ(DecodePicture(bytes.data(), bytes.size()).Width(), 32);
}

TEST(IcoCodec, CursorsKeepTheirHotSpots) {
    TIconFile file;
    file.IsCursor = true;
    file.Images.push_back(RedIconWithHole(32, 1));
    // The two coordinates differ so that swapping them fails the test.
    file.Images[0].HotSpotX = 26;
    file.Images[0].HotSpotY = 16;
    TBytes bytes = EncodeIco(file);
    TIconFile back = DecodeIco(bytes.data(), bytes.size());
    ASSERT_TRUE(back.IsCursor);
    EXPECT_EQ(back.Images[0].HotSpotX, 26);
    EXPECT_EQ(back.Images[0].HotSpotY, 16);
}

TEST(GifCodec, EveryFrameArrivesWithItsDelayAndDisposal) {
    // 4 x 3 screen; frame 1 fills it with colour 1 (a long run, so LZW codes refer to
    // codes being made); frame 2 draws a 2 x 1 patch at (1, 1), its index 3 transparent.
    GifFrameSpec first;
    first.Width = 4;
    first.Height = 3;
    first.Indices.assign(12, 1);
    first.Delay = 50;
    GifFrameSpec second;
    second.Left = 1;
    second.Top = 1;
    second.Width = 2;
    second.Height = 1;
    // Palette entry 3 is blue, but as the transparent index it must never be painted: the patch
    // puts green at (1, 1) and leaves (2, 1) alone.
    second.Indices = {2, 3};
    second.Delay = 120;
    second.Transparent = 3;
    second.Disposal = 2;
    const std::vector<std::uint32_t> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    TBytes bytes = MakeGif(4, 3, palette, {first, second});

    TGifImage gif = DecodeGif(bytes.data(), bytes.size());
    ASSERT_EQ(gif.Frames.size(), 2u);
    EXPECT_EQ(gif.Width, 4);
    EXPECT_EQ(gif.LoopCount, 0);
    EXPECT_EQ(gif.Frames[0].Delay, 50);
    EXPECT_EQ(gif.Frames[1].Delay, 120);
    EXPECT_EQ(gif.Frames[1].Disposal, 2);
    // Frame images cover the whole screen and use its coordinates, even when the stored frame is
    // only a patch.
    EXPECT_EQ(gif.Frames[0].Image.At(3, 2), 0xFFFF0000u);
    EXPECT_EQ(gif.Frames[1].Image.At(1, 1), 0xFF00FF00u);   // drawn
    EXPECT_EQ(gif.Frames[1].Image.At(2, 1), 0xFFFF0000u);   // transparent: frame 1 shows through
    EXPECT_EQ(gif.Frames[1].Image.At(0, 0), 0xFFFF0000u);

    TCodecImage still = DecodePicture(bytes.data(), bytes.size());
    EXPECT_EQ(still.Pixels.Pixels, gif.Frames[0].Image.Pixels);
}

TEST(GifCodec, InterlacedRowsAndLongCompressedRunsDecode) {
    // 3 x 9 interlaced: stored rows come in the order 0, 8, 4, 2, 6, 1, 3, 5, 7; row r is colour r % 4.
    GifFrameSpec f;
    f.Width = 3;
    f.Height = 9;
    f.Interlaced = true;
    // Nine rows are enough to reach all four interlace passes: 0 and 8, then 4, then 2 and 6, then
    // the odd rows.
    for (int r : {0, 8, 4, 2, 6, 1, 3, 5, 7})
        for (int x = 0; x < 3; ++x) f.Indices.push_back(static_cast<std::uint8_t>(r % 4));
    const std::vector<std::uint32_t> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    TBytes bytes = MakeGif(3, 9, palette, {f});
    TGifImage gif = DecodeGif(bytes.data(), bytes.size());
    for (int y = 0; y < 9; ++y) EXPECT_EQ(gif.Frames[0].Image.At(1, y) & 0xFFFFFF, palette[y % 4]) << y;

    // 300 x 40 of a repeating pattern: enough codes to widen to 12 bits and clear the table.
    GifFrameSpec big;
    big.Width = 300;
    big.Height = 40;
    // The indices start 0, 2, 0, 3, 1; the i / 301 term shifts the pattern every 301 pixels, out
    // of step with the 300-pixel rows.
    for (int i = 0; i < 300 * 40; ++i) big.Indices.push_back(static_cast<std::uint8_t>((i * 7 / 3 + i / 301) % 4));
    TBytes large = MakeGif(300, 40, palette, {big});
    TGifImage g = DecodeGif(large.data(), large.size());
    // A step of 97 shares no factor with the width, so the samples wander over the columns instead
    // of staying in a few.
    for (int i = 0; i < 300 * 40; i += 97)
        ASSERT_EQ(g.Frames[0].Image.Pixels[i] & 0xFFFFFF, palette[big.Indices[i]]) << i;
}

TEST(JpegCodec, ReadsWhatTheJpegLibraryWrote) {
    TPixelSurface s(16, 16, 0xFF0000FFu);
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x) s.At(x, y) = 0xFFFFFF00u;
    TBytes bytes = MakeJpeg(s);
    ASSERT_EQ(DetectPictureKind(bytes.data(), bytes.size()), pkJpeg);
    TCodecImage image = DecodePicture(bytes.data(), bytes.size());
    ASSERT_EQ(image.Width(), 16);
    ASSERT_EQ(image.Height(), 16);
    // JPEG is lossy, so each colour channel may be off by up to 12: 0xF3 passes for 0xFF, 0xF2
    // does not. Alpha is not compared.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12) return false;
        return true;
    };
    // Rows 2 and 13 lie well away from the colour change at row 8, where compression could blend
    // the two halves.
    EXPECT_TRUE(near(image.Pixels.At(4, 2), 0xFF0000FFu)) << std::hex << image.Pixels.At(4, 2);
    EXPECT_TRUE(near(image.Pixels.At(4, 13), 0xFFFFFF00u)) << std::hex << image.Pixels.At(4, 13);
}
