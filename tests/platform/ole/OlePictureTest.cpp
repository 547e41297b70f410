/*
 * Loads bitmap, icon, GIF and JPEG bytes made in memory through OleLoadPicture, checks the size,
 * type and pixels that come back, and checks what the loader refuses. Except in the last test, the
 * bytes go into a global block, a stream is opened on it and the loader reads that stream.
 * Pictures are drawn through a device context onto a pixel surface, and the context is deleted
 * before the pixels are looked at. Sizes come in himetric, 2540 to the inch, set against 96 pixels
 * to the inch. Whoever receives a picture must release it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/CodecPng.h"
#include "platform/ole/OlePicture.h"
#include "platform/rtl/Convert.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

namespace {

using namespace picture_test;

// Alpha, red, green, blue from the high byte down. The four corners differ, so a picture that is
// flipped or mirrored shows at once.
constexpr std::uint32_t TopLeft = 0xFFFF0000, TopRight = 0xFF00FF00, BottomLeft = 0xFF0000FF,
                        BottomRight = 0xFFFFFF00, Middle = 0xFF808080;

// A 96 x 48 bitmap file with a colour of its own in each corner quarter.
TBytes QuarterBitmap() {
    TCodecImage image;
    image.Pixels.Resize(96, 48, Middle);
    image.BitsPerPixel = 24;
    // The quarters meet at x = 48 and y = 24 and cover the whole picture: (47, 23) is TopLeft,
    // (48, 24) is BottomRight. None of the Middle fill is left.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x)
            image.Pixels.At(x, y) = y < 24 ? (x < 48 ? TopLeft : TopRight) : (x < 48 ? BottomLeft : BottomRight);
    return EncodeBmp(image);
}

// The bytes in a movable global block, through a stream on it, to the picture loader.
HRESULT LoadThroughGlobalMemory(const TBytes& bytes, IPicture** Picture) {
    // A movable block is known by a handle, not an address, so it must be locked for the copy and
    // unlocked again.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release, so there is no
    // GlobalFree here. It is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    HRESULT hr = OleLoadPicture(stream, static_cast<std::int32_t>(bytes.size()), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(Picture));
    // The stream goes before the caller touches the picture, so a loaded picture has to draw
    // without this reference.
    stream->_Release();
    return hr;
}

TEST(OlePicture, ABitmapMeasuresInHimetricAndRendersStretchedUpright) {
    IPicture* picture = nullptr;
    ASSERT_EQ(LoadThroughGlobalMemory(QuarterBitmap(), &picture), S_OK);
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // 96 pixels at 96 to the inch are one inch, 2540 himetric; 48 pixels are half of that.
    EXPECT_EQ(w, 2540);
    EXPECT_EQ(h, 1270);
    SmallInt type = 0;
    picture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);

    TPixelSurface target(200, 100, 0xFFFFFFFF);
    HDC dc = CreateSurfaceDC(&target);
    // Himetric heights count upward from the bottom edge, so an upright picture starts at h and
    // runs by -h. The target rectangle is twice the bitmap's size and covers x 4 to 195 and y 2 to
    // 97, which are the corners checked below.
    EXPECT_EQ(picture->Render(dc, 4, 2, 192, 96, 0, h, w, -h, nullptr), S_OK);
    DeleteDC(dc);
    EXPECT_EQ(target.At(4, 2), TopLeft);
    EXPECT_EQ(target.At(195, 2), TopRight);
    EXPECT_EQ(target.At(4, 97), BottomLeft);
    EXPECT_EQ(target.At(195, 97), BottomRight);
    EXPECT_EQ(target.At(3, 2), 0xFFFFFFFFu);    // nothing outside the rectangle
    EXPECT_EQ(target.At(196, 98), 0xFFFFFFFFu);
    picture->_Release();
}

TEST(OlePicture, APositiveSourceHeightDrawsUpsideDownAsThePlatformDoes) {
    IPicture* picture = nullptr;
    ASSERT_EQ(LoadThroughGlobalMemory(QuarterBitmap(), &picture), S_OK);
    TPixelSurface target(96, 48, 0xFFFFFFFF);
    HDC dc = CreateSurfaceDC(&target);
    // Starting at 0 with a positive height takes the bottom of the picture first, so the
    // BottomLeft colour lands at the top left.
    picture->Render(dc, 0, 0, 96, 48, 0, 0, 2540, 1270, nullptr);
    DeleteDC(dc);
    EXPECT_EQ(target.At(0, 0), BottomLeft);
    EXPECT_EQ(target.At(95, 47), TopRight);
    picture->_Release();
}

TEST(OlePicture, DataThatIsNoPictureGivesAFailureResult) {
    const char text[] = "This is plain text, not a picture at all.";
    // Starts as something other than null, so the null expected below must have been written by
    // the loader.
    IPicture* picture = reinterpret_cast<IPicture*>(1);
    HRESULT hr = LoadThroughGlobalMemory(TBytes(text, text + sizeof text), &picture);
    EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
    EXPECT_EQ(picture, nullptr);

    // A bitmap cut short is damaged data, refused the same way.
    TBytes cut = QuarterBitmap();
    // The pixels alone take 96 x 48 x 3 = 13824 bytes. A hundred bytes do not hold even one row of
    // 288.
    cut.resize(100);
    EXPECT_EQ(LoadThroughGlobalMemory(cut, &picture), CTL_E_INVALIDPICTURE);
}

// Each format the loader reads, drawn upright at its size onto white: its top-left pixel,
// and whether its bottom-right one lets the white through.
struct FormatCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    // A function and not the bytes, so the file is built when its test runs.
    TBytes (*Make)();
    SmallInt Type;
    // Without alpha; the test masks the drawn pixel to match.
    std::uint32_t TopLeftPixel;
    bool ClearCorner;
};

TBytes IconFile() {
    TIconFile icon;
    TIconImage image;
    image.Image.Pixels.Resize(16, 16, 0xFF0000FF);
    image.Image.Pixels.At(15, 15) = 0x00000000;  // transparent
    icon.Images.push_back(image);
    return EncodeIco(icon);
}
TBytes GifFile() {
    // Sixteen pixels of colour 1, green. Index 15 is the last pixel, (3, 3), the corner the test
    // looks at.
    GifFrameSpec first{0, 0, 4, 4, std::vector<std::uint8_t>(16, 1), 10, 0, 3};
    first.Indices[15] = 3;  // the transparent index
    // A second frame all in colour 2, red. The test expects green, so a loader that drew the last
    // frame would fail.
    GifFrameSpec second{0, 0, 4, 4, std::vector<std::uint8_t>(16, 2), 10, 0, -1};
    return MakeGif(4, 4, {0x000000, 0x00FF00, 0xFF0000, 0xFFFFFF}, {first, second});
}
// One flat colour gives lossy compression no edges to blur, so the pixel can be compared exactly.
TBytes JpegFile() { return MakeJpeg(TPixelSurface(16, 16, 0xFF000000)); }

class OlePictureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OlePictureFormats, LoadAndRenderUpright) {
    const FormatCase& c = GetParam();
    IPicture* picture = nullptr;
    ASSERT_EQ(LoadThroughGlobalMemory(c.Make(), &picture), S_OK);
    SmallInt type = 0;
    picture->get_Type(&type);
    EXPECT_EQ(type, c.Type);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // Back from himetric to pixels, rounded to the nearest: 16 pixels measure about 423, and 423 x
    // 96 / 2540 is 15.99, which gives 16 again.
    TPixelSurface target(MulDiv(w, 96, 2540), MulDiv(h, 96, 2540), 0xFFFFFFFF);
    HDC dc = CreateSurfaceDC(&target);
    picture->Render(dc, 0, 0, target.Width, target.Height, 0, h, w, -h, nullptr);
    DeleteDC(dc);
    EXPECT_EQ(target.At(0, 0) & 0xFFFFFF, c.TopLeftPixel);
    // The surface began white, so a corner that is still white was left undrawn by the picture.
    EXPECT_EQ(target.At(target.Width - 1, target.Height - 1) == 0xFFFFFFFF, c.ClearCorner);
    picture->_Release();
}

INSTANTIATE_TEST_SUITE_P(Formats, OlePictureFormats,
                         ::testing::Values(FormatCase{"icon", IconFile, PICTYPE_ICON, 0x0000FF, true},
                                           FormatCase{"gif", GifFile, PICTYPE_BITMAP, 0x00FF00, true},
                                           FormatCase{"jpeg", JpegFile, PICTYPE_BITMAP, 0x000000, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OlePicture, PngIsNotAFormatOfTheLoader) {
    TCodecImage image;
    image.Pixels.Resize(4, 4, 0xFF123456);
    IPicture* picture = nullptr;
    EXPECT_EQ(LoadThroughGlobalMemory(EncodePng(image), &picture), CTL_E_INVALIDPICTURE);
}

TEST(OlePicture, OnlyThePictureInterfaceIsHanded) {
    TBytes bytes = QuarterBitmap();
    IStream* stream = nullptr;
    // With no handle given, the stream allocates its own block and frees it on the last release.
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    // Writing left the position at the end, and the loader reads from where the stream stands.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    void* obj = nullptr;
    // The refusal must not consume the stream: the next call reads from the same position and has
    // to find the whole bitmap.
    EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IStream, &obj), E_NOINTERFACE);
    // Size 0 reads the rest of the stream.
    EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IPicture, &obj), S_OK);
    static_cast<IPicture*>(obj)->_Release();
    EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &obj), E_POINTER);
    stream->_Release();
}

}  // namespace
