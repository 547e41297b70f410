#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecPng.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "tests/platform/gfx/PictureTestHelpers.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/Snapshots.h"

using namespace picture_test;

namespace {

TCodecImage DecodeBytes(const TBytes& b) { return DecodePicture(b.data(), b.size()); }

} // namespace

TEST(BmpCodec, TwentyFourBitPicturesSurviveBmpAndPngPixelForPixel) {
    TCodecImage image;
    image.Pixels = Gradient(37, 23);   // odd width: rows need padding
    image.BitsPerPixel = 24;

    TBytes bmp = EncodeBmp(image);
    TBytes png = EncodePng(image);
    TCodecImage fromBmp = DecodeBytes(bmp);
    TCodecImage fromPng = DecodeBytes(png);

    EXPECT_EQ(fromBmp.Pixels.Pixels, image.Pixels.Pixels);
    EXPECT_EQ(fromPng.Pixels.Pixels, image.Pixels.Pixels);
    EXPECT_EQ(fromBmp.BitsPerPixel, 24);
    EXPECT_EQ(DetectPictureKind(bmp.data(), bmp.size()), pkBitmap);
    EXPECT_EQ(DetectPictureKind(png.data(), png.size()), pkPng);
    SaveSnapshot(fromPng.Pixels, "codec-gradient");
}

TEST(BmpCodec, PalettedFilesLoadWithTheirColoursInBothRowOrders) {
    // 1 bit, 10 x 2: top row alternates, bottom row is all "on". Palette: yellow, blue.
    const std::vector<std::uint32_t> mono{0xFFFF00, 0x0000FF};
    const std::vector<std::vector<std::uint8_t>> monoRows{{0xAA, 0x80}, {0xFF, 0xC0}};
    // 8 bits, 3 x 2 with palette entries picked per pixel.
    const std::vector<std::uint32_t> pal8{0x00000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    const std::vector<std::vector<std::uint8_t>> rows8{{1, 2, 3}, {3, 0, 1}};

    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        TCodecImage m = DecodeBytes(HandBmp(10, 2, 1, mono, monoRows, topDown));
        EXPECT_EQ(m.BitsPerPixel, 1);
        EXPECT_EQ(m.Pixels.At(0, 0), 0xFF0000FFu);   // bit set: entry 1, blue
        EXPECT_EQ(m.Pixels.At(1, 0), 0xFFFFFF00u);   // bit clear: entry 0, yellow
        EXPECT_EQ(m.Pixels.At(8, 0), 0xFF0000FFu);
        EXPECT_EQ(m.Pixels.At(9, 0), 0xFFFFFF00u);
        EXPECT_EQ(m.Pixels.At(9, 1), 0xFF0000FFu);

        TCodecImage p = DecodeBytes(HandBmp(3, 2, 8, pal8, rows8, topDown));
        EXPECT_EQ(p.BitsPerPixel, 8);
        EXPECT_EQ(p.Pixels.At(0, 0), 0xFFFF0000u);   // row 0 is the top row
        EXPECT_EQ(p.Pixels.At(1, 0), 0xFF00FF00u);
        EXPECT_EQ(p.Pixels.At(2, 0), 0xFF0000FFu);
        EXPECT_EQ(p.Pixels.At(1, 1), 0xFF000000u);
        EXPECT_EQ(p.Indices, (std::vector<std::uint8_t>{1, 2, 3, 3, 0, 1}));
        EXPECT_EQ(p.TopDown, topDown);
    }
}

TEST(BmpCodec, RunLengthCodedRowsExpandWithEscapes) {
    const std::vector<std::uint32_t> pal{0x00000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    // RLE8, 6 x 3 bottom-up: bottom row = a run of 3 x index 1, then a literal 2, 3, 1
    // (padded to a word); end of line; a move 2 right and 1 up (row 1 is skipped); a run
    // of 2 x index 3; end of bitmap.
    TBytes rle8{3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1};
    TCodecImage a = DecodeBytes(HandBmp(6, 3, 8, pal, {}, false, BI_RLE8, rle8));
    EXPECT_EQ(a.Indices, (std::vector<std::uint8_t>{0, 0, 3, 3, 0, 0,     // top
                                                    0, 0, 0, 0, 0, 0,     // skipped
                                                    1, 1, 1, 2, 3, 1}));  // bottom
    // RLE4, 6 x 1: a run of 3 alternating 1 and 2, then a literal of 3 pixels 3, 1, 2.
    TBytes rle4{3, 0x12, 0, 3, 0x31, 0x20, 0, 1};
    TCodecImage b = DecodeBytes(HandBmp(6, 1, 4, pal, {}, false, BI_RLE4, rle4));
    EXPECT_EQ(b.Indices, (std::vector<std::uint8_t>{1, 2, 1, 3, 1, 2}));
    EXPECT_EQ(b.Pixels.At(3, 0), 0xFF0000FFu);
}

struct DepthCase { int bits; std::uint32_t mask; };   // mask: the colour bits the depth keeps
class BmpDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BmpDepths, WritingAndReadingKeepsTheDepthAndItsColours) {
    const DepthCase c = GetParam();
    TCodecImage image;
    image.Pixels = TPixelSurface(5, 3, 0xFFFFFFFFu);
    image.Pixels.At(0, 0) = 0xFFFF0000u;
    image.Pixels.At(4, 2) = 0xFF0000FFu;
    image.Pixels.At(2, 1) = 0xFF000000u;
    image.BitsPerPixel = c.bits;

    TBytes bytes = EncodeBmp(image);
    TCodecImage back = DecodeBytes(bytes);
    EXPECT_EQ(back.BitsPerPixel, c.bits);
    for (auto [x, y] : {std::pair{0, 0}, {4, 2}, {2, 1}, {1, 1}}) {
        std::uint32_t want = image.Pixels.At(x, y);
        if (c.bits == 1) want = (want & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFFu : 0xFF000000u;   // black and white only
        EXPECT_EQ(back.Pixels.At(x, y) & c.mask, want & c.mask) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDepths,
                         ::testing::Values(DepthCase{1, 0xFFFFFFFF}, DepthCase{4, 0xFFFFFFFF}, DepthCase{8, 0xFFFFFFFF},
                                           DepthCase{15, 0xFFF8F8F8}, DepthCase{16, 0xFFF8FCF8},
                                           DepthCase{24, 0xFFFFFFFF}, DepthCase{32, 0xFFFFFFFF}));

TEST(BmpCodec, ThirtyTwoBitAlphaAndPaletteIndicesRoundTrip) {
    TCodecImage image;
    image.Pixels = TPixelSurface(2, 1);
    image.Pixels.At(0, 0) = 0x80102030u;
    image.Pixels.At(1, 0) = 0x00405060u;
    image.HasAlpha = true;
    image.BitsPerPixel = 32;
    TBytes bmp = EncodeBmp(image);
    TCodecImage back = DecodeBytes(bmp);
    EXPECT_TRUE(back.HasAlpha);
    EXPECT_EQ(back.Pixels.Pixels, image.Pixels.Pixels);

    // Two palette entries of the same colour: the indices, not the colours, decide.
    TCodecImage paletted;
    paletted.Pixels = TPixelSurface(2, 1, 0xFF000000u);
    paletted.BitsPerPixel = 4;
    paletted.Palette = {0x000000, 0x000000, 0xFFFFFF};
    paletted.Indices = {1, 0};
    TCodecImage p = DecodeBytes(EncodeBmp(paletted));
    EXPECT_EQ(p.Indices, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(p.Palette.size(), 3u);

    TCodecImage withAlpha;
    withAlpha.Pixels = image.Pixels;
    withAlpha.HasAlpha = true;
    TCodecImage pngBack = DecodeBytes(EncodePng(withAlpha));
    EXPECT_EQ(pngBack.Pixels.Pixels, image.Pixels.Pixels);
}

TEST(BmpCodec, PackedBitmapsWithoutAFileHeaderRead) {
    TCodecImage image;
    image.Pixels = Gradient(4, 4);
    image.BitsPerPixel = 24;
    TBytes dib = EncodeDib(image);
    EXPECT_EQ(DecodeDib(dib.data(), dib.size()).Pixels.Pixels, image.Pixels.Pixels);
}

TEST(PngCodec, SnapshotsWrittenToFilesReadBack) {
    TPixelSurface s = Gradient(16, 9);
    const String path = SnapshotPath("snapshot-roundtrip.png");
    SaveSurfaceToPNG(s, path);
    EXPECT_EQ(LoadSurfaceFromPNG(path).Pixels, s.Pixels);
    EXPECT_THROW(SaveSurfaceToPNG(s, "/nonexistent-folder/x.png"), EFCreateError);
}

// Picture files go through the library's file layer: backslashes in a name are folder
// separators, and a file that cannot be opened or made raises the library's own text.
TEST(PngCodec, FileNamesFollowTheLibrarysRules) {
    TPixelSurface s = Gradient(4, 3);
    const String folder = FreshFolder();
    std::filesystem::create_directories(NativeFileName(folder + "sub"));
    SaveSurfaceToPNG(s, folder + "sub\\picture.png");
    EXPECT_TRUE(FileExists(folder + "sub/picture.png"));
    EXPECT_EQ(LoadSurfaceFromPNG(folder + "sub\\picture.png").Pixels, s.Pixels);

    auto messageOf = [](const std::function<void()>& action) -> String {
        try {
            action();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "no error";
    };
    const String missing = folder + "missing.png";
    EXPECT_EQ(messageOf([&] { LoadSurfaceFromPNG(missing); }), "Cannot open file \"" + missing + "\". Файл не найден");
    const String unwritable = folder + "no-such-folder/x.png";
    EXPECT_EQ(messageOf([&] { SaveSurfaceToPNG(s, unwritable); }),
              "Не удается создать файл '" + unwritable + "': Папка не найдена");
}
