// A picture that a cell's markup names costs no more than the largest picture its file
// may claim, loaded and drawn: at most 64 MB for a file under 100 KB.
#include <gtest/gtest.h>

#include "grid/PictureContainer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "tests/platform/gfx/CraftedPictures.h"
#include "tests/platform/gfx/PictureTestHelpers.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/PeakAllocation.h"

using namespace picture_test;

namespace {

constexpr std::size_t MostBytes = std::size_t{64} << 20;

// A GIF of one frame filling a screen of half the claim: the screen and the frame's
// copy share it.
TBytes GifOfOneFrame() {
    constexpr int side = 2508;
    GifFrameSpec frame;
    frame.Width = frame.Height = side;
    frame.Indices.assign(std::size_t(side) * side, 1);
    return MakeGif(side, side, {0, 0xFF, 0xFF00, 0xFF0000}, {frame});
}

}  // namespace

TEST(MarkupPictureCost, APictureFileLoadedAndDrawnStaysWithinTheBound) {
    const struct {
        const char* name;
        TBytes data;
        TColor shown;
    } cases[] = {
        {"rle.bmp", crafted_pictures::RleBmpEndingAtOnce(crafted_pictures::LargestClaimedSide), clBlack},
        {"grey.jpg", JpegOfOneShade(crafted_pictures::LargestClaimedSide), TColor(0x808080)},
        {"one.gif", GifOfOneFrame(), clBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.data.size(), 100u * 1024);
        const String name = FreshFolder() + c.name;
        WriteFileBytes(name, c.data);
        TPeakAllocation peak;
        THTMLPicture picture;
        picture.SetStretch(true);
        picture.LoadFromFile(name);
        TBitmap shown;
        shown.SetSize(64, 64);
        shown.Canvas()->StretchDraw(TRect{0, 0, 64, 64}, &picture);
        EXPECT_EQ(shown.Canvas()->Pixels(32, 32), c.shown);
        EXPECT_LE(peak.Peak(), MostBytes);
    }
}
