#include <gtest/gtest.h>

#include "GfxTestSupport.h"
#include "platform/gfx/BitmapObject.h"

// Pattern 0xF0F0F0 (brush), source 0xCCCCCC, destination 0xAAAAAA: each operation's
// result is the bit pattern of its truth table.
struct RopCase {
    const char* Name;
    DWORD Rop;
    std::uint32_t Expected;
};
class RasterOperation : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOperation, CombinesPatternSourceAndDestination) {
    TestSurface src(2, 2, 0xFFCCCCCCu), dst(2, 2, 0xFFAAAAAAu);
    SelectTemp(dst.DC, CreateSolidBrush(0xF0F0F0));
    ASSERT_TRUE(BitBlt(dst.DC, 0, 0, 2, 2, src.DC, 0, 0, GetParam().Rop));
    EXPECT_EQ(dst.At(1, 1), GetParam().Expected) << std::hex << dst.At(1, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RasterOperation,
    ::testing::Values(RopCase{"SRCCOPY", SRCCOPY, 0xCCCCCC}, RopCase{"SRCAND", SRCAND, 0x888888},
                      RopCase{"SRCPAINT", SRCPAINT, 0xEEEEEE}, RopCase{"SRCINVERT", SRCINVERT, 0x666666},
                      RopCase{"SRCERASE", SRCERASE, 0x444444}, RopCase{"NOTSRCCOPY", NOTSRCCOPY, 0x333333},
                      RopCase{"NOTSRCERASE", NOTSRCERASE, 0x111111}, RopCase{"MERGECOPY", MERGECOPY, 0xC0C0C0},
                      RopCase{"MERGEPAINT", MERGEPAINT, 0xBBBBBB}, RopCase{"PATCOPY", PATCOPY, 0xF0F0F0},
                      RopCase{"PATPAINT", PATPAINT, 0xFBFBFB}, RopCase{"PATINVERT", PATINVERT, 0x5A5A5A},
                      RopCase{"DSTINVERT", DSTINVERT, 0x555555}, RopCase{"BLACKNESS", BLACKNESS, 0x000000},
                      RopCase{"WHITENESS", WHITENESS, 0xFFFFFF}, RopCase{"PatAndDest", 0x00A000C9, 0xA0A0A0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Blit, PatBltRefusesOperationsThatNeedASource) {
    TestSurface s(4, 4);
    EXPECT_FALSE(PatBlt(s.DC, 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(PatBlt(s.DC, 1, 1, -1, -1, BLACKNESS));  // negative sizes go the other way
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.CountNot(), 1);
}

TEST(Blit, StretchHalvesMirrorsAndKeepsTheStretchMode) {
    // Source: columns alternate black and white.
    TestSurface src(8, 2);
    for (int x = 0; x < 8; x += 2) src.Pixels.At(x, 0) = src.Pixels.At(x, 1) = 0xFF000000u;
    struct Case { int Mode; std::uint32_t Expected; };
    for (Case c : {Case{BLACKONWHITE, 0x000000}, Case{WHITEONBLACK, 0xFFFFFF}, Case{HALFTONE, 0x808080}}) {
        TestSurface dst(4, 1);
        SetStretchBltMode(dst.DC, c.Mode);
        StretchBlt(dst.DC, 0, 0, 4, 1, src.DC, 0, 0, 8, 2, SRCCOPY);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), c.Expected) << c.Mode;
    }
    TestSurface ramp(4, 1), mirrored(4, 1);
    for (int x = 0; x < 4; ++x) ramp.Pixels.At(x, 0) = 0xFF000000u | std::uint32_t(x);
    StretchBlt(mirrored.DC, 4, 0, -4, 1, ramp.DC, 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(mirrored.At(x, 0), std::uint32_t(3 - x));
    TestSurface doubled(8, 2);
    StretchBlt(doubled.DC, 0, 0, 8, 2, ramp.DC, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(doubled.At(0, 1), 0u);
    EXPECT_EQ(doubled.At(1, 0), 0u);
    EXPECT_EQ(doubled.At(7, 1), 3u);
}

TEST(Blit, OverlappingCopyWithinOneSurfaceScrolls) {
    TestSurface s(6, 1);
    for (int x = 0; x < 6; ++x) s.Pixels.At(x, 0) = 0xFF000000u | std::uint32_t(x);
    BitBlt(s.DC, 1, 0, 5, 1, s.DC, 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x) EXPECT_EQ(s.At(x, 0), std::uint32_t(x - 1));
}

// A copy one to one inside a clip of one rectangle sets the pixels a clip of that
// rectangle and more (one pixel far off) sets: wherever the copy, the clip and the
// source's edges cut one another, with the window origin moved, and for whole rows.
TEST(Blit, CopyInsideOneClipRectangleIsCopyInsideAnyClip) {
    struct TCase {
        int X, Y, W, H, XSrc, YSrc;
        TRect Clip;
    };
    const TCase cases[] = {
        {3, 2, 8, 5, 1, 1, Rect(0, 0, 20, 12)},    // inside everything
        {3, 2, 8, 5, 1, 1, Rect(5, 3, 9, 6)},      // the clip inside the copy
        {-2, -1, 9, 6, 0, 0, Rect(0, 0, 6, 20)},   // off the surface's corner
        {4, 4, 12, 9, 6, 5, Rect(2, 0, 18, 11)},   // past the source's corner
        {0, 3, 20, 4, 0, 2, Rect(0, 0, 20, 12)},   // whole rows
        {10, 2, 5, 5, 0, 0, Rect(12, 9, 16, 11)},  // the clip apart from the copy
    };
    TestSurface source(14, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x) source.Pixels.At(x, y) = 0xFF000000u | std::uint32_t(y * 16 + x);
    for (const TCase& c : cases) {
        TestSurface one(20, 12, 0xFF808080u), more(20, 12, 0xFF808080u);
        HRGN rect = CreateRectRgn(c.Clip.Left, c.Clip.Top, c.Clip.Right, c.Clip.Bottom);
        HRGN far = CreateRectRgn(19, 11, 20, 12), both = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(both, rect, far, RGN_OR);
        SelectClipRgn(one.DC, rect);
        SelectClipRgn(more.DC, both);
        for (HDC dc : {one.DC, more.DC}) {
            SetWindowOrgEx(dc, 1, -1, nullptr);
            BitBlt(dc, c.X, c.Y, c.W, c.H, source.DC, c.XSrc, c.YSrc, SRCCOPY);
        }
        for (HRGN r : {rect, far, both}) DeleteObject(reinterpret_cast<HGDIOBJ>(r));
        more.Pixels.At(19, 11) = one.Pixels.At(19, 11);  // the far pixel only the second clip holds
        EXPECT_EQ(one.Pixels.Pixels, more.Pixels.Pixels) << c.X << "," << c.Y << "\n" << one.Picture();
        EXPECT_EQ(one.CountNot(0x808080) > 0, c.Clip != Rect(12, 9, 16, 11)) << c.X << "," << c.Y;
    }
}

// A transparent copy one to one sets each pixel inside the clip to its source pixel
// unless that is the transparent colour; where the source rectangle leaves the source
// surface nothing is drawn; within one surface it reads pixels as they stand then.
TEST(Blit, TransparentCopyOneToOneTakesEachSourcePixelButTheKey) {
    auto pattern = [](int x, int y) {
        return (x + 2 * y) % 5 == 0 ? 0xFF00FFu : 0x010203u * std::uint32_t(1 + (x * 7 + y * 3) % 40);
    };
    struct TCase {
        const char* Name;
        int X, Y, XSrc, YSrc, W, H;
    };
    for (const TCase& c : {TCase{"inside", 3, 2, 1, 1, 9, 7}, TCase{"source off its edge", 5, 4, 6, -2, 10, 9},
                           TCase{"past the target", 14, 14, 0, 0, 12, 12}}) {
        TestSurface src(12, 10), dst(20, 20, 0xFF445566u);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) src.Pixels.At(x, y) = 0xFF000000u | pattern(x, y);
        HRGN clip = CreateRectRgn(0, 0, 9, 20), other = CreateRectRgn(11, 3, 20, 17);
        CombineRgn(clip, clip, other, RGN_OR);
        SelectClipRgn(dst.DC, clip);
        DeleteObject(clip);
        DeleteObject(other);
        TransparentBlt(dst.DC, c.X, c.Y, c.W, c.H, src.DC, c.XSrc, c.YSrc, c.W, c.H, RGB(255, 0, 255));
        int copied = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const int sx = x - c.X + c.XSrc, sy = y - c.Y + c.YSrc;
                const bool clipped = x < 9 || (x >= 11 && y >= 3 && y < 17);
                const bool inside = x >= c.X && x < c.X + c.W && y >= c.Y && y < c.Y + c.H && sx >= 0 && sx < 12 &&
                                    sy >= 0 && sy < 10;
                const bool drawn = clipped && inside && pattern(sx, sy) != 0xFF00FFu;
                copied += drawn;
                ASSERT_EQ(dst.At(x, y), drawn ? pattern(sx, sy) : 0x445566u) << c.Name << " " << x << "," << y;
            }
        EXPECT_GT(copied, 10) << c.Name;
    }
    // Within one surface, moved a pixel right: each pixel reads its left neighbour as
    // the copy has left it, as a pixel-by-pixel copy does.
    TestSurface s(6, 1);
    for (int x = 0; x < 6; ++x) s.Pixels.At(x, 0) = 0xFF000000u | std::uint32_t(x + 1);
    TransparentBlt(s.DC, 1, 0, 5, 1, s.DC, 0, 0, 5, 1, RGB(255, 0, 255));
    for (int x = 0; x < 6; ++x) EXPECT_EQ(s.At(x, 0), 1u) << x;
}

TEST(Blit, TransparentCopyAlphaBlendAndGradients) {
    TestSurface src(2, 1), dst(2, 1, 0xFF0000FFu);
    src.Pixels.At(0, 0) = 0xFFFF00FFu;  // the transparent colour
    src.Pixels.At(1, 0) = 0xFF00FF00u;
    TransparentBlt(dst.DC, 0, 0, 2, 1, src.DC, 0, 0, 2, 1, RGB(255, 0, 255));
    EXPECT_EQ(dst.At(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.At(1, 0), 0x00FF00u);

    TestSurface white(1, 1), black(1, 1, 0xFF000000u);
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    AlphaBlend(black.DC, 0, 0, 1, 1, white.DC, 0, 0, 1, 1, half);
    EXPECT_EQ(black.At(0, 0), 0x808080u);
    // Per-pixel alpha: a premultiplied quarter-white over black.
    TestSurface quarter(1, 1, 0x40404040u), target(1, 1, 0xFF000000u);
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target.DC, 0, 0, 1, 1, quarter.DC, 0, 0, 1, 1, perPixel);
    EXPECT_EQ(target.At(0, 0), 0x404040u);
    EXPECT_FALSE(AlphaBlend(target.DC, 0, 0, 1, 1, quarter.DC, 0, 0, 2, 1, perPixel));  // outside the source

    TestSurface g(10, 10);
    TRIVERTEX v[2];
    v[0] = {0, 0, 0, 0, 0, 0};
    v[1] = {10, 10, 0xFF00, 0, 0, 0};
    GRADIENT_RECT mesh{0, 1};
    ASSERT_TRUE(GradientFill(g.DC, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(g.At(0, 5), 0u);
    EXPECT_GT(g.At(9, 5), 0xE00000u);
    EXPECT_EQ(g.At(5, 0), g.At(5, 9));  // horizontal: the same down each column
    ASSERT_TRUE(GradientFill(g.DC, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(g.At(0, 5), g.At(9, 5));
    GRADIENT_RECT bad{0, 7};
    EXPECT_FALSE(GradientFill(g.DC, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

// A picture multiplies the pixels under it colour by colour, rounded to the nearest; its
// white pixels leave theirs as they are; only the clip is touched, at the picture's place
// under a moved window origin.
TEST(Blit, MultiplyingByAPictureScalesEachColourByThePicturesOwn) {
    TPixelSurface picture(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.At(x, y) = 0xFF000000u | std::uint32_t(0x40 * x) << 16 | 0x80u << 8 | 0xFFu;
    picture.At(3, 1) = 0xFFFFFFFFu;
    TestSurface target(8, 6, 0xFF3C7FFFu);
    target.Pixels.At(6, 3) = 0x10ABCDEFu;  // under the white pixel: kept, alpha and all
    HRGN clip = CreateRectRgn(0, 0, 8, 4);  // the picture's last row lies outside
    SelectClipRgn(target.DC, clip);
    DeleteObject(clip);
    SetWindowOrgEx(target.DC, -1, -1, nullptr);
    MultiplyPicture(target.DC, 2, 1, picture);
    auto times = [](std::uint32_t A, std::uint32_t B) { return (A * B + 127) / 255; };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const int px = x - 3, py = y - 2;
            const bool underWhite = x == 6 && y == 3;
            std::uint32_t want = underWhite ? 0xABCDEFu : 0x3C7FFFu;
            if (picture.Contains(px, py) && py < 2 && !underWhite) {
                const std::uint32_t p = picture.At(px, py);
                want = times(0x3C, (p >> 16) & 0xFF) << 16 | times(0x7F, (p >> 8) & 0xFF) << 8 | times(0xFF, p & 0xFF);
            }
            ASSERT_EQ(target.At(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(target.Pixels.At(6, 3) >> 24, 0x10u);
}

TEST(Blit, MonochromeAndColourConvertThroughTheContextColours) {
    // A monochrome bitmap: black left half, white right half.
    HDC monoDC = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(monoDC, mono);
    PatBlt(monoDC, 0, 0, 4, 1, WHITENESS);
    PatBlt(monoDC, 0, 0, 2, 1, BLACKNESS);
    // Onto colour: black takes the destination's text colour, white its background colour.
    TestSurface colour(4, 1);
    SetTextColor(colour.DC, 0x0000FF);
    SetBkColor(colour.DC, 0x00FF00);
    BitBlt(colour.DC, 0, 0, 4, 1, monoDC, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.At(0, 0), 0xFF0000u);  // red, as a surface pixel
    EXPECT_EQ(colour.At(3, 0), 0x00FF00u);
    // Onto monochrome: the source's background colour becomes white, the rest black.
    TestSurface source(4, 1, 0xFF0000FFu);
    source.Pixels.At(1, 0) = 0xFF00FF00u;
    SetBkColor(source.DC, RGB(0, 0, 255));
    BitBlt(monoDC, 0, 0, 4, 1, source.DC, 0, 0, SRCCOPY);
    TestSurface back(4, 1);
    BitBlt(back.DC, 0, 0, 4, 1, monoDC, 0, 0, SRCCOPY);
    EXPECT_EQ(back.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(back.At(1, 0), 0x000000u);
    SelectObject(monoDC, old);
    DeleteObject(mono);
    DeleteDC(monoDC);
}
