#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/Resources.h"
#include "platform/rtl/Crc32.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

std::uint32_t PixelAt(TBitmap& B, int X, int Y) { return B.Surface().At(X, Y) & 0xFFFFFF; }

} // namespace

TEST(Bitmap, ScanLineZeroIsTheTopRowAndRowsRunBottomUpInMemory) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(3, 2);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 3, 1));   // top row red
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect(Rect(0, 1, 3, 2));   // bottom row blue

    auto* top = static_cast<std::uint8_t*>(b.ScanLine(0));
    auto* bottom = static_cast<std::uint8_t*>(b.ScanLine(1));
    EXPECT_EQ(top[2], 0xFF);                  // B, G, R: red
    EXPECT_EQ(top[0], 0x00);
    EXPECT_EQ(bottom[0], 0xFF);               // blue
    EXPECT_EQ(top - bottom, 12);              // a padded 3-pixel row below in memory

    // Writing through the row shows on the canvas and in what is drawn next.
    bottom[0] = 0x00;
    bottom[1] = 0xFF;                         // green
    EXPECT_EQ(b.Canvas()->Pixels(0, 1), clLime);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlue);
    b.Canvas()->Pixels(0, 0);
    b.Canvas()->SetPixels(2, 0, clYellow);
    EXPECT_EQ(static_cast<std::uint8_t*>(b.ScanLine(0))[2 * 3 + 1], 0xFF);
}

TEST(Bitmap, PalettedScanLinesHoldIndices) {
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(4, 1);
    auto* row = static_cast<std::uint8_t*>(b.ScanLine(0));
    row[0] = 12;   // the standard palette's blue
    row[1] = 9;    // red
    EXPECT_EQ(PixelAt(b, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(b, 1, 0), 0xFF0000u);

    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(9, 1);
    auto* bits = static_cast<std::uint8_t*>(mono.ScanLine(0));
    bits[0] = 0x01;   // only the eighth pixel on
    bits[1] = 0x00;
    EXPECT_EQ(PixelAt(mono, 7, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(mono, 6, 0), 0x000000u);
    EXPECT_EQ(PixelAt(mono, 8, 0), 0x000000u);
    EXPECT_EQ(mono.TransparentColor() & 0xFFFFFF, clWhite);
    EXPECT_THROW(mono.ScanLine(1), EInvalidGraphicOperation);
}

TEST(Bitmap, TwentyFourBitBitmapsSaveAndLoadPixelForPixel) {
    TBitmap b;
    b.LoadFromImage([] {
        TCodecImage i;
        i.Pixels = Gradient(13, 7);
        i.BitsPerPixel = 24;
        return i;
    }());
    TMemoryStream stream;
    b.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(&stream);
    EXPECT_EQ(back.PixelFormat(), pf24bit);
    EXPECT_EQ(back.Surface().Pixels, b.Surface().Pixels);

    TMemoryStream junk;
    junk.WriteBuffer("BMxx", 4);
    junk.SetPosition(0);
    try {
        back.LoadFromStream(&junk);
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
}

TEST(Bitmap, TransparentBitmapLeavesTheBackgroundWhereItsColourWas) {
    TBitmap glyph;
    glyph.LoadFromResourceName(reinterpret_cast<HINSTANCE>(1), "RuzSpinUp");   // black on olive
    glyph.SetTransparent(true);
    EXPECT_EQ(glyph.TransparentColor() & 0xFFFFFF, clOlive);

    TBitmap target;
    target.SetSize(20, 20);
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect(Rect(0, 0, 20, 20));
    target.Canvas()->Draw(5, 5, &glyph);
    EXPECT_EQ(PixelAt(target, 5, 5), 0xFF0000u);       // olive corner: red shows
    EXPECT_EQ(PixelAt(target, 5 + 4, 5 + 1), 0u);      // the triangle's tip
    EXPECT_EQ(PixelAt(target, 5 + 1, 5 + 4), 0u);

    glyph.SetTransparent(false);
    target.Canvas()->Draw(5, 5, &glyph);
    EXPECT_EQ(PixelAt(target, 5, 5), 0x808000u);

    // A fixed transparent colour: black is left out instead.
    glyph.SetTransparent(true);
    glyph.SetTransparentColor(clBlack);
    target.Canvas()->FillRect(Rect(0, 0, 20, 20));
    target.Canvas()->Draw(5, 5, &glyph);
    EXPECT_EQ(PixelAt(target, 5 + 4, 5 + 1), 0xFF0000u);
    EXPECT_EQ(PixelAt(target, 5, 5), 0x808000u);
    SaveSnapshot(target.Surface(), "bitmap-transparent");
}

TEST(Bitmap, MaskAssignAndResourceErrors) {
    TBitmap b;
    b.LoadFromResourceName(reinterpret_cast<HINSTANCE>(1), "XPNODEC");
    TBitmap copy;
    copy.Assign(&b);
    EXPECT_EQ(copy.Surface().Pixels, b.Surface().Pixels);
    EXPECT_EQ(copy.PixelFormat(), pf24bit);

    const TColor key = b.TransparentColor() & 0xFFFFFF;   // the corner colour
    b.Mask(key);
    EXPECT_TRUE(b.Monochrome());
    EXPECT_EQ(PixelAt(b, 0, 0), 0xFFFFFFu);   // was the transparent corner
    EXPECT_EQ(PixelAt(b, 4, 4), 0x000000u);

    EXPECT_THROW(b.LoadFromResourceName(reinterpret_cast<HINSTANCE>(1), "NOSUCHBITMAP"), EResNotFound);
    TBitmap system;
    system.LoadFromResourceID(nullptr, OBM_CHECKBOXES);
    EXPECT_EQ(system.Width() / 4, 13);
}

TEST(Bitmap, DeviceIndependentBitsGoInAndOut) {
    TBitmap b;
    b.SetSize(2, 2);
    b.Canvas()->SetPixels(0, 0, clRed);
    b.Canvas()->SetPixels(1, 1, clBlue);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_EQ(GetDIBits(nullptr, b.Handle(), 0, 2, nullptr, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    info.bmiHeader.biBitCount = 24;
    std::uint8_t rows[2 * 8] = {};
    ASSERT_EQ(GetDIBits(nullptr, b.Handle(), 0, 2, rows, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[8 + 2], 0xFF);   // bottom-up: the second row in memory is the top, red first
    EXPECT_EQ(rows[3], 0xFF);       // bottom row, second pixel blue

    // StretchDIBits puts the same rows, doubled, onto another bitmap.
    TBitmap big;
    big.SetSize(4, 4);
    StretchDIBits(big.Canvas()->Handle(), 0, 0, 4, 4, 0, 0, 2, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(PixelAt(big, 1, 1), 0xFF0000u);
    EXPECT_EQ(PixelAt(big, 3, 3), 0x0000FFu);

    // SetDIBits of one row (the bottom one) changes only that row.
    std::uint8_t green[8] = {0, 0xFF, 0, 0, 0xFF, 0};
    ASSERT_EQ(SetDIBits(nullptr, b.Handle(), 0, 1, green, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(PixelAt(b, 0, 1), 0x00FF00u);
    EXPECT_EQ(PixelAt(b, 0, 0), 0xFF0000u);
}

// ---- one size limit for every bitmap: 2^28 pixels, each side at most 32767 ----

namespace {
struct SizeCase {
    int width, height;
    bool allowed;
};
class BitmapSizes : public ::testing::TestWithParam<SizeCase> {};

String OutOfResourcesMessage(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EOutOfResources& e) {
        return e.Message();
    }
    return "no error";
}
}  // namespace

TEST_P(BitmapSizes, SetSizeAndCreateBitmapShareTheLimit) {
    const SizeCase c = GetParam();
    TBitmap b;
    b.SetSize(3, 2);
    b.Canvas()->SetPixels(1, 1, clRed);
    if (c.allowed) {
        b.SetSize(c.width, c.height);
        EXPECT_EQ(b.Width(), c.width);
        EXPECT_EQ(b.Height(), c.height);
    } else {
        EXPECT_EQ(OutOfResourcesMessage([&] { b.SetSize(c.width, c.height); }), "Out of system resources");
        EXPECT_EQ(b.Width(), 3);  // the old image is kept
        EXPECT_EQ(b.Height(), 2);
        EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
    }
    HBITMAP handle = CreateBitmap(c.width, c.height, 1, 32, nullptr);
    EXPECT_EQ(handle != nullptr, c.allowed);
    if (handle != nullptr) DeleteObject(handle);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapSizes, ::testing::Values(
    SizeCase{5000, 4000, true},       // past the old 2^24 limit: a print-resolution picture
    SizeCase{32767, 2, true},
    SizeCase{100000, 100000, false},
    SizeCase{32768, 1, false},
    SizeCase{1, 32768, false},
    SizeCase{16385, 16385, false}));  // both sides allowed, the pixels not

TEST(Bitmap, ALargeBitmapReloadsItsOwnFile) {
    TBitmap b;
    b.SetSize(5000, 4000);
    b.Canvas()->SetPixels(4999, 3999, clBlue);
    TMemoryStream stream;
    b.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(&stream);
    EXPECT_EQ(back.Width(), 5000);
    EXPECT_EQ(back.Height(), 4000);
    EXPECT_EQ(back.Canvas()->Pixels(4999, 3999), clBlue);
}

// A file whose picture is past the limit is refused before its pixels are made, with
// the bitmap's old image kept.
TEST(Bitmap, PictureFilesPastTheLimitAreOutOfResources) {
    // An RLE bitmap of 20000 x 20000 that ends at once.
    const TBytes rle = HandBmp(20000, 20000, 8, {0, 0xFFFFFF}, {}, false, 1, {0x00, 0x01});
    // A PNG whose header claims 16385 x 16385 (its data stays that of one pixel).
    TCodecImage one;
    one.Pixels = Gradient(1, 1);
    TBytes png = EncodePng(one);
    for (int i = 0; i < 2; ++i) {
        png[16 + 4 * i] = 0x00;
        png[17 + 4 * i] = 0x00;
        png[18 + 4 * i] = 0x40;
        png[19 + 4 * i] = 0x01;
    }
    const DWORD crc = Crc32(png.data() + 12, 17);  // the header chunk's type and data
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

    EXPECT_EQ(OutOfResourcesMessage([&] { DecodePng(png.data(), png.size()); }), "Out of system resources");
    TBitmap b;
    b.SetSize(3, 2);
    TMemoryStream stream;
    stream.WriteBuffer(rle.data(), static_cast<Int64>(rle.size()));
    stream.SetPosition(0);
    EXPECT_EQ(OutOfResourcesMessage([&] { b.LoadFromStream(&stream); }), "Out of system resources");
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
}

