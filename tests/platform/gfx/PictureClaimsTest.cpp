// Small files that claim far more picture than their data can fill are refused before
// their pixels are made, whatever the format; ones within what their data can fill
// decode. Each refusal here would otherwise have cost tens or hundreds of megabytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecIco.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gfx/CraftedPictures.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

struct TDecoded {
    std::string Error;          // "" when the picture decoded
    std::int64_t Pixels = 0;    // of every image it gave
};

TDecoded Decode(const TBytes& Data) {
    TDecoded d;
    try {
        if (DetectPictureKind(Data.data(), Data.size()) == pkIcon) {
            for (const TIconImage& image : DecodeIco(Data.data(), Data.size()).Images)
                d.Pixels += std::int64_t{image.Image.Width()} * image.Image.Height();
        } else {
            TCodecImage image = DecodePicture(Data.data(), Data.size());
            d.Pixels = std::int64_t{image.Width()} * image.Height();
        }
    } catch (const EInvalidGraphic& e) {
        d.Error = e.Message();
    } catch (const EOutOfResources& e) {
        d.Error = e.Message();
    }
    return d;
}

// A screen of 16 x 16 and one frame of 12404 x 21088 whose data is a single pixel.
TBytes GifFrameFarPastItsData() {
    GifFrameSpec frame;
    frame.Width = 12404;
    frame.Height = 21088;
    frame.Indices = {1};
    return MakeGif(16, 16, {0, 0xFF, 0xFF00, 0xFF0000}, {frame});
}

// Frames of one colour that each compress well, but whose screens together need far
// more than the file can stand for.
TBytes GifFramesPastTheFile() {
    GifFrameSpec frame;
    frame.Width = frame.Height = 1000;
    frame.Indices.assign(1000 * 1000, 1);
    // One frame made, and its blocks (control extension, descriptor, data) repeated.
    const TBytes one = MakeGif(1000, 1000, {0, 0xFF, 0xFF00, 0xFF0000}, {frame});
    const std::size_t head = 13 + 4 * 3 + 19;   // header, colour table, looping extension
    TBytes gif(one.begin(), one.begin() + head);
    for (int i = 0; i < 20; ++i) gif.insert(gif.end(), one.begin() + head, one.end() - 1);
    gif.push_back(0x3B);
    return gif;
}

// A screen of 2 x 2 and frames of a megapixel each, off the screen, their data ending at
// once: every frame is decoded whole, so together they are work the file cannot pay for.
TBytes GifFramesOffTheScreen() {
    GifFrameSpec frame;
    frame.Width = frame.Height = 1000;
    frame.Indices = {1};
    return MakeGif(2, 2, {0, 0xFF, 0xFF00, 0xFF0000}, std::vector<GifFrameSpec>(300, frame));
}

TBytes Rle8000() { return crafted_pictures::RleBmpEndingAtOnce(8000); }
TBytes Rle2000() { return crafted_pictures::RleBmpEndingAtOnce(2000); }
// A few kilobytes each.
TBytes PngOfBlackBits() { return PngOfOneShade(4000); }
TBytes JpegOf4000() { return JpegOfOneShade(4000); }

// An icon whose entries all point at the same 512 x 512 image of one bit a pixel.
TBytes IcoEntriesSharingOneImage() {
    const int side = 512, entries = 100;
    const std::uint32_t rowBytes = side / 8;
    TBytes dib;
    Put32(dib, 40);
    Put32(dib, side);
    Put32(dib, 2 * side);   // the colour rows and the mask rows
    Put16(dib, 1);
    Put16(dib, 1);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0xFFFFFF);
    dib.resize(dib.size() + 2 * std::size_t{rowBytes} * side, 0);

    TBytes ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, entries);
    const std::uint32_t at = 6 + 16 * entries;
    for (int i = 0; i < entries; ++i) {
        Put32(ico, 0);   // width, height, colours, reserved
        Put16(ico, 1);
        Put16(ico, 1);
        Put32(ico, static_cast<std::uint32_t>(dib.size()));
        Put32(ico, at);
    }
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

struct ClaimCase {
    const char* name;
    TBytes (*make)();
    const char* error;          // "" when it decodes
    std::int64_t pixels;        // then, the pixels it gives
};

void PrintTo(const ClaimCase& Case, std::ostream* Out) { *Out << Case.name; }

class PictureClaims : public ::testing::TestWithParam<ClaimCase> {};

}  // namespace

TEST_P(PictureClaims, AreRefusedBeforeThePixelsAreMadeUnlessTheDataCanFillThem) {
    const ClaimCase c = GetParam();
    const TBytes file = c.make();
    EXPECT_LT(file.size(), 100u * 1024);
    const TDecoded d = Decode(file);
    EXPECT_EQ(d.Error, c.error);
    if (*c.error == 0) {
        EXPECT_EQ(d.Pixels, c.pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureClaims,
    ::testing::Values(ClaimCase{"GifFrameFarPastItsData", GifFrameFarPastItsData, "Invalid graphic format", 0},
                      ClaimCase{"GifFramesPastTheFile", GifFramesPastTheFile, "Invalid graphic format", 0},
                      ClaimCase{"GifFramesOffTheScreen", GifFramesOffTheScreen, "Invalid graphic format", 0},
                      ClaimCase{"RleBitmapPastItsClaim", Rle8000, "Bitmap image is not valid", 0},
                      ClaimCase{"RleBitmapWithinItsClaim", Rle2000, "", 2000 * 2000},
                      ClaimCase{"PngOfBlackBits", PngOfBlackBits, "Invalid graphic format", 0},
                      ClaimCase{"JpegOfOneShade", JpegOf4000, "Invalid graphic format", 0},
                      ClaimCase{"IcoEntriesSharingOneImage", IcoEntriesSharingOneImage, "Invalid graphic format", 0}),
    [](const auto& info) { return std::string(info.param.name); });
