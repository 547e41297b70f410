// Damaged pictures raise the platform's error and never read outside their bytes (the
// suite runs under AddressSanitizer, and every decode below reads from a buffer of
// exactly the damaged size).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/MetafileFormat.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

// Decodes Data as a picture or a metafile; returns the error text, or "" on success. A
// damaged size may also claim a picture past the bitmap size limit, which is refused
// with the out-of-resources error before anything is allocated.
std::string DecodeError(const TBytes& Data) {
    try {
        if (DetectPictureKind(Data.data(), Data.size()) == pkMetafile) ReadEmf(Data.data(), Data.size());
        else DecodePicture(Data.data(), Data.size());
        return "";
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    } catch (const EOutOfResources& e) {
        return e.Message();
    }
}

struct FormatCase {
    const char* name;
    TBytes (*make)();
    std::size_t tolerated;   // a prefix this many bytes short of the whole may still load
};

TBytes ValidBmp() {
    TCodecImage image;
    image.Pixels = Gradient(5, 4);
    image.BitsPerPixel = 8;
    return EncodeBmp(image);
}
TBytes ValidPng() {
    TCodecImage image;
    image.Pixels = Gradient(5, 4);
    return EncodePng(image);
}
TBytes ValidIco() {
    TIconFile file;
    for (int size : {8, 16}) {
        TIconImage icon;
        icon.Image.Pixels = Gradient(size, size);
        icon.Image.BitsPerPixel = 24;
        file.Images.push_back(icon);
    }
    return EncodeIco(file);
}
TBytes ValidGif() {
    GifFrameSpec f;
    f.Width = 6;
    f.Height = 2;
    f.Indices = {0, 1, 2, 3, 3, 3, 3, 3, 2, 1, 0, 0};
    GifFrameSpec g = f;
    g.Delay = 10;
    return MakeGif(6, 2, {0, 0xFF, 0xFF00, 0xFF0000}, {f, g});
}
TBytes ValidJpeg() { return MakeJpeg(Gradient(16, 16)); }
TBytes ValidEmf() {
    TEmfDocument doc;
    TEmfCommand line;
    line.Type = EMR_POLYLINE16;
    line.Points = {{1, 2}, {30, 40}};
    doc.Records.push_back(EncodeEmfCommand(line));
    return WriteEmf(doc);
}

} // namespace

TEST(DamagedPictures, EveryFileOfTheCorpusRaisesItsFormatsError) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PICTURE_TEST_DATA)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        TBytes data = DataFile(name);
        const bool bitmap = name.rfind("bmp-", 0) == 0;
        EXPECT_EQ(DecodeError(data), bitmap ? "Bitmap image is not valid" : "Invalid graphic format");
        ++files;
    }
    EXPECT_GE(files, 20);
}

TEST(DamagedPictures, UnknownContentIsAnInvalidGraphicFormat) {
    for (const TBytes& data : {TBytes{}, TBytes{'B'}, TBytes{'h', 'e', 'l', 'l', 'o', 0, 1, 2}})
        EXPECT_EQ(DecodeError(data), "Invalid graphic format");
}

TEST(DamagedPictures, AGifScreenWithoutRoomForAFramesCopyIsRefusedUpFront) {
    // A few dozen bytes claiming a screen of 12000 x 12000: drawing it and keeping its
    // first frame would take twice the bitmap limit.
    GifFrameSpec dot;
    dot.Width = dot.Height = 1;
    dot.Indices = {1};
    EXPECT_EQ(DecodeError(MakeGif(12000, 12000, {0, 0xFF}, {dot})), "Out of system resources");
    EXPECT_EQ(DecodeError(MakeGif(8, 8, {0, 0xFF}, {dot})), "");
}

TEST(DamagedPictures, APictureClaimingFarMoreThanItsBytesCanHoldIsRefused) {
    // A few dozen bytes may stand for a small picture, or for as much as the data can
    // encode, but not for a screen of tens of megapixels: that is refused with the
    // format's error before anything is allocated.
    GifFrameSpec dot;
    dot.Width = dot.Height = 1;
    dot.Indices = {1};
    const std::vector<std::uint32_t> pair{0, 0xFF};
    EXPECT_EQ(DecodeError(MakeGif(8000, 8000, pair, {dot})), "Invalid graphic format");
    EXPECT_EQ(DecodeError(MakeGif(700, 700, pair, {dot})), "");
    // A whole frame of one colour compresses far, and still decodes.
    GifFrameSpec plain;
    plain.Width = plain.Height = 1500;
    plain.Indices.assign(1500 * 1500, 1);
    EXPECT_EQ(DecodeError(MakeGif(1500, 1500, pair, {plain})), "");

    // Run-length bitmaps that end at once, leaving every pixel to the default.
    const std::vector<std::uint32_t> sixteen(16, 0);
    const TBytes endOfBitmap{0, 1};
    EXPECT_EQ(DecodeError(HandBmp(8000, 8000, 4, sixteen, {}, false, 2, endOfBitmap)), "Bitmap image is not valid");
    EXPECT_EQ(DecodeError(HandBmp(8000, 8000, 8, sixteen, {}, false, 1, endOfBitmap)), "Bitmap image is not valid");
    EXPECT_EQ(DecodeError(HandBmp(1000, 1000, 4, sixteen, {}, false, 2, endOfBitmap)), "");
}

class TruncatedPictures : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TruncatedPictures, EveryShorterPrefixRaisesTheError) {
    const FormatCase c = GetParam();
    const TBytes whole = c.make();
    ASSERT_EQ(DecodeError(whole), "");
    for (std::size_t n = 0; n < whole.size(); ++n) {
        TBytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        std::string error = DecodeError(prefix);
        if (n + c.tolerated < whole.size()) {
            EXPECT_NE(error, "") << c.name << " cut to " << n << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TruncatedPictures,
                         ::testing::Values(FormatCase{"bmp", ValidBmp, 0}, FormatCase{"png", ValidPng, 12},
                                           FormatCase{"ico", ValidIco, 0}, FormatCase{"gif", ValidGif, 0},
                                           FormatCase{"jpeg", ValidJpeg, 0}, FormatCase{"emf", ValidEmf, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedPictures, FlippedBytesNeverReadOutside) {
    // Every byte of each valid file set to 0x00 and to 0xFF in turn: decoding may
    // succeed or raise the error, but nothing else.
    for (auto make : {ValidBmp, ValidPng, ValidIco, ValidGif, ValidEmf}) {
        const TBytes whole = make();
        for (std::size_t i = 0; i < whole.size(); ++i)
            for (std::uint8_t v : {std::uint8_t{0}, std::uint8_t{0xFF}}) {
                TBytes damaged = whole;
                damaged[i] = v;
                DecodeError(damaged);
            }
    }
}
