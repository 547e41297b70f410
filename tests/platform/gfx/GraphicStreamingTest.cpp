// Graphics held by a component's properties travel with it through component streaming.
#include <gtest/gtest.h>

#include "tests/platform/gfx/PicturedComponent.h"

namespace {

// Resizes first, since the fill and the corner pixel both use w and h. One coloured pixel at the
// bottom right on a white ground makes a wrong size, a shifted row or a flipped picture show up:
// for 7 x 5 it sits at (6, 4).
void Paint(TBitmap& b, int w, int h, TColor corner) {
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect(0, 0, w, h));
    b.Canvas()->SetPixels(w - 1, h - 1, corner);
}

TEST(GraphicStreaming, BitmapAndPictureDataRoundTrip) {
    TPictured original(nullptr);
    Paint(*original.Bitmap(), 7, 5, clRed);
    Paint(*original.Picture()->Bitmap(), 3, 4, clBlue);

    TMemoryStream stream;
    stream.WriteComponent(&original);
    const std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    EXPECT_NE(bytes.find("Bitmap.Data"), std::string::npos);
    EXPECT_NE(bytes.find("Picture.Data"), std::string::npos);
    EXPECT_EQ(bytes.find("Icon.Data"), std::string::npos);  // an empty graphic writes no data

    TPictured copy(nullptr);
    // Writing leaves the position at the end of the stream, so reading has to start from 0 again.
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.Bitmap()->Width(), 7);
    EXPECT_EQ(copy.Bitmap()->Height(), 5);
    EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(6, 4), clRed);
    EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(0, 0), clWhite);
    ASSERT_NE(dynamic_cast<TBitmap*>(copy.Picture()->Graphic()), nullptr);
    EXPECT_EQ(copy.Picture()->Width(), 3);
    EXPECT_EQ(copy.Picture()->Bitmap()->Canvas()->Pixels(2, 3), clBlue);
    EXPECT_TRUE(copy.Icon()->Empty());
}

TEST(GraphicStreaming, GraphicDataThatIsNoPictureRaises) {
    TPictured original(nullptr);
    Paint(*original.Bitmap(), 2, 2, clRed);
    TMemoryStream stream;
    stream.WriteComponent(&original);
    std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    // The property name "Bitmap.Data" has a small i after its B, so the search passes over it and
    // stops at the two letters that open a BMP file header.
    const std::size_t data = bytes.find("BM");
    ASSERT_NE(data, std::string::npos);
    bytes[data] = 'X';  // the bitmap's file header spoilt
    TMemoryStream spoilt;
    spoilt.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    spoilt.SetPosition(0);
    TPictured copy(nullptr);
    EXPECT_THROW(spoilt.ReadComponent(&copy), Exception);
    // The exception leaves in the middle of the read, and the component must still come out of its
    // loading state.
    EXPECT_FALSE(copy.ComponentState().contains(csLoading));
}

}  // namespace
