// A small file that claims as large a picture as its bytes may stand for costs no more
// than that picture, whatever loads it and when it is drawn: at most 64 MB for a file
// under 100 KB. A file of many such pictures (a metafile's records, a component's
// pictures) pays for them together with its bytes, so it costs no more either.
#include <gtest/gtest.h>

#include "platform/gfx/Blit.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/MetafileFormat.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "tests/platform/gfx/CraftedPictures.h"
#include "tests/platform/gfx/PicturedComponent.h"
#include "tests/platform/gfx/PictureTestHelpers.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/PeakAllocation.h"

using namespace picture_test;
using crafted_pictures::LargestClaimedSide;
using crafted_pictures::RleBmpEndingAtOnce;

namespace {

constexpr std::size_t MostBytes = std::size_t{64} << 20;
constexpr std::size_t SmallFile = 100 * 1024;

// A GIF screen and the first frame's copy share the claim: half its pixels each.
constexpr int HalfClaimedSide = 2508;

TBytes Rle8() { return RleBmpEndingAtOnce(LargestClaimedSide, 8); }
TBytes Rle4() { return RleBmpEndingAtOnce(LargestClaimedSide, 4); }
TBytes PngOfBits() { return PngOfOneShade(LargestClaimedSide); }
TBytes PngOfColours() { return PngOfOneShade(LargestClaimedSide, 8, 2); }
TBytes Jpeg() { return JpegOfOneShade(LargestClaimedSide); }
TBytes GifOfOneFrame() {
    GifFrameSpec frame;
    frame.Width = frame.Height = HalfClaimedSide;
    frame.Indices.assign(std::size_t(HalfClaimedSide) * HalfClaimedSide, 1);
    return MakeGif(HalfClaimedSide, HalfClaimedSide, {0, 0xFF, 0xFF00, 0xFF0000}, {frame});
}
// An icon's image is held twice once loaded: it may claim half the pixels.
TBytes IconOfPng() { return IcoOfPng(PngOfOneShade(HalfClaimedSide)); }

struct TCostCase {
    const char* name;
    TBytes (*make)();
    TColor shown;   // the picture's colour, drawn
};

void PrintTo(const TCostCase& Case, std::ostream* Out) { *Out << Case.name; }

class PictureLoadCost : public ::testing::TestWithParam<TCostCase> {};

TBytes Bytes(TMemoryStream& Stream) {
    const auto* begin = static_cast<const std::uint8_t*>(Stream.Memory());
    return TBytes(begin, begin + Stream.Size());
}

String WrittenFile(const TBytes& Data, const char* Name) {
    const String name = FreshFolder() + Name;
    WriteFileBytes(name, Data);
    return name;
}

// Draws Graphic onto a small bitmap; the colour at its middle.
TColor Drawn(TGraphic* Graphic) {
    TBitmap shown;
    shown.SetSize(64, 64);
    shown.Canvas()->StretchDraw(Rect(0, 0, 64, 64), Graphic);
    return shown.Canvas()->Pixels(32, 32);
}

}  // namespace

TEST_P(PictureLoadCost, APictureLoadedAndDrawnStaysWithinTheBound) {
    const TCostCase c = GetParam();
    const TBytes data = c.make();
    ASSERT_LT(data.size(), SmallFile);
    const String name = WrittenFile(data, c.name);
    TPeakAllocation peak;
    TPicture picture;
    picture.LoadFromFile(name);
    EXPECT_EQ(Drawn(picture.Graphic()), c.shown) << "a picture a file of its size may hold";
    EXPECT_LE(peak.Peak(), MostBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadCost,
    ::testing::Values(TCostCase{"rle8", Rle8, clBlack}, TCostCase{"rle4", Rle4, clBlack},
                      TCostCase{"png_bits", PngOfBits, clBlack}, TCostCase{"png_colours", PngOfColours, clBlack},
                      TCostCase{"jpeg", Jpeg, TColor(0x808080)}, TCostCase{"gif", GifOfOneFrame, clBlue},
                      TCostCase{"icon", IconOfPng, clBlack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureLoadCostOfBitmaps, ABitmapFileOrStreamHoldsItsPixelsOnce) {
    for (int bits : {8, 4}) {
        SCOPED_TRACE(bits);
        const TBytes data = RleBmpEndingAtOnce(LargestClaimedSide, bits);
        const String name = WrittenFile(data, "rle.bmp");
        {
            TPeakAllocation peak;
            TBitmap bitmap;
            bitmap.LoadFromFile(name);
            EXPECT_EQ(bitmap.Width(), LargestClaimedSide);
            EXPECT_LE(peak.Peak(), MostBytes);
        }
        TPeakAllocation peak;
        TBitmap bitmap;
        TBytesReadStream stream(data.data(), static_cast<Int64>(data.size()));
        bitmap.LoadFromStream(&stream);
        EXPECT_EQ(bitmap.Height(), LargestClaimedSide);
        EXPECT_LE(peak.Peak(), MostBytes);
    }
}

namespace {

// A metafile of Count records, each drawing the largest picture a small file may claim.
TBytes MetafileOfPictures(int Count) {
    const TBytes bmp = RleBmpEndingAtOnce(LargestClaimedSide);
    TEmfDocument document;
    document.Header.Bounds = {0, 0, 100, 100};
    for (int i = 0; i < Count; ++i) {
        TEmfCommand c;
        c.Type = EMR_STRETCHDIBITS;
        c.Box = {0, 0, 100, 100};
        c.Source = {0, 0, LargestClaimedSide, LargestClaimedSide};
        c.Value = SRCCOPY;
        c.Dib.assign(bmp.begin() + 14, bmp.end());   // the packed bitmap: no file header
        document.Records.push_back(EncodeEmfCommand(c));
    }
    return WriteEmf(document);
}

// The stream of a component whose bitmap and picture each hold Data.
TBytes ComponentOfTwoPictures(const TBytes& Data) {
    TPictured holder(nullptr);
    holder.Bitmap()->SetSize(1, 1);
    holder.Picture()->Bitmap()->SetSize(1, 1);
    TMemoryStream written;
    written.WriteComponent(&holder);
    TMemoryStream pixel;
    holder.Bitmap()->SaveToStream(&pixel);
    return crafted_pictures::WithPicturesReplaced(Bytes(written), Bytes(pixel), Data);
}

}  // namespace

TEST(PictureLoadCostOfManyPictures, AFilePaysForItsPicturesTogether) {
    // A metafile's pictures are made each time it is drawn.
    {
        const TBytes one = MetafileOfPictures(1);
        TPeakAllocation peak;
        TPicture picture;
        picture.LoadFromFile(WrittenFile(one, "one.emf"));
        EXPECT_EQ(Drawn(picture.Graphic()), clBlack);
        EXPECT_LE(peak.Peak(), MostBytes);
    }
    const TBytes twelve = MetafileOfPictures(12);
    ASSERT_LT(twelve.size(), SmallFile);
    {
        TPeakAllocation peak;
        TPicture picture;
        EXPECT_THROW(picture.LoadFromFile(WrittenFile(twelve, "twelve.emf")), EInvalidGraphic);
        EXPECT_LE(peak.Peak(), MostBytes);
    }
    // A component's pictures each claim what their bytes may, and not together.
    const TBytes stream = ComponentOfTwoPictures(RleBmpEndingAtOnce(LargestClaimedSide));
    ASSERT_LT(stream.size(), SmallFile);
    TPeakAllocation peak;
    TPictured read(nullptr);
    TBytesReadStream from(stream.data(), static_cast<Int64>(stream.size()));
    EXPECT_THROW(from.ReadComponent(&read), EInvalidGraphic);
    EXPECT_LE(peak.Peak(), MostBytes);
    // Each alone is a picture of its own.
    const TBytes alone = ComponentOfTwoPictures(RleBmpEndingAtOnce(LargestClaimedSide / 2));
    TBytesReadStream whole(alone.data(), static_cast<Int64>(alone.size()));
    whole.ReadComponent(&read);
    EXPECT_EQ(read.Bitmap()->Width(), LargestClaimedSide / 2);
    EXPECT_EQ(read.Picture()->Width(), LargestClaimedSide / 2);
}
