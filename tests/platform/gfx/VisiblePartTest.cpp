// Lines and shapes are worked out only where they can show: the pixels inside the
// clip must be those of the whole figure. Lines are checked against a plain walk of
// every step; shapes far larger than the surface against the same shapes drawn on a
// larger surface and cropped.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>

#include "GfxTestSupport.h"

namespace {

constexpr std::uint32_t kInk = 0x000000, kGap = 0x0000FF;

std::string TestName(const char* Text) {
    std::string out;
    for (const char* p = Text; *p != 0; ++p) out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// The line from a to b without b as a plain Bresenham walk of every step, dotted (three
// on, three off) when asked, kept to the surface and to Inside.
void ReferenceLine(TPixelSurface& S, TPoint a, TPoint b, bool Dotted, const std::function<bool(int, int)>& Inside) {
    long long dx = std::llabs(static_cast<long long>(b.X) - a.X), dy = std::llabs(static_cast<long long>(b.Y) - a.Y);
    int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    long long err = dx - dy, x = a.X, y = a.Y;
    for (long long i = 0, n = std::max(dx, dy); i < n; ++i) {
        if (S.Contains(int(x), int(y)) && Inside(int(x), int(y)))
            S.At(int(x), int(y)) = 0xFF000000u | (!Dotted || i % 6 < 3 ? kInk : kGap);
        long long e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
    }
}

struct LineClip {
    const char* name;
    bool withHole;  // a rectangle cut out of the middle: the clip is no longer one rectangle
    bool dotted;
};

class LinesInTheClip : public ::testing::TestWithParam<LineClip> {};

TEST_P(LinesInTheClip, AreThePixelsOfTheWholeWalk) {
    const LineClip& c = GetParam();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> far(-3000, 3000), near(-10, 70);
    auto hole = [&](int x, int y) { return !c.withHole || !(x >= 20 && x < 40 && y >= 15 && y < 30); };
    for (int i = 0; i < 400; ++i) {
        // Lines from far away to far away, from far away into the surface, and inside it.
        TPoint a{far(random), far(random)}, b{far(random), far(random)};
        if (i % 3 == 1) b = {near(random), near(random)};
        if (i % 3 == 2) a = {near(random), near(random)};
        TestSurface s(60, 45);
        SelectTemp(s.DC, CreatePen(c.dotted ? PS_DOT : PS_SOLID, 1, kInk));
        SetBkColor(s.DC, RGB(0, 0, 0xFF));  // the gaps between dots: 0x0000FF as a pixel
        if (c.withHole) ExcludeClipRect(s.DC, 20, 15, 40, 30);
        MoveToEx(s.DC, a.X, a.Y, nullptr);
        LineTo(s.DC, b.X, b.Y);
        TPixelSurface want(60, 45);
        ReferenceLine(want, a, b, c.dotted, hole);
        ASSERT_EQ(s.Pixels.Pixels, want.Pixels) << c.name << ": line from " << a.X << "," << a.Y << " to " << b.X
                                                << "," << b.Y << "\n"
                                                << s.Picture();
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, LinesInTheClip,
                         ::testing::Values(LineClip{"solid", false, false}, LineClip{"solid, clip with a hole", true, false},
                                           LineClip{"dotted", false, true}, LineClip{"dotted, clip with a hole", true, true}),
                         [](const auto& info) { return TestName(info.param.name); });

struct HugeShape {
    const char* name;
    // Draws on a device context whose logical (0, 0) is the given device point.
    std::function<void(HDC, TPoint)> draw;
};

class HugeShapes : public ::testing::TestWithParam<HugeShape> {};

// Drawn on a 60 x 40 surface, and on a 180 x 120 one with the same logical place in its
// middle: the middle is the small surface again.
TEST_P(HugeShapes, ShowTheSamePixelsAsOnALargerSurface) {
    const HugeShape& shape = GetParam();
    TestSurface small(60, 40), large(180, 120);
    SetViewportOrgEx(large.DC, 60, 40, nullptr);
    SelectObject(small.DC, GetStockObject(GRAY_BRUSH));
    SelectObject(large.DC, GetStockObject(GRAY_BRUSH));
    shape.draw(small.DC, {0, 0});
    shape.draw(large.DC, {60, 40});
    TPixelSurface middle(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) middle.At(x, y) = large.Pixels.At(x + 60, y + 40);
    EXPECT_EQ(small.Pixels.Pixels, middle.Pixels) << shape.name << "\n" << small.Picture();
    EXPECT_GT(small.CountNot(), 0) << shape.name << ": the case shows nothing";
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

const TPoint kFarTriangle[] = {{-1000000, -1000000}, {1000000, 20}, {10, 1000000}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, HugeShapes,
    ::testing::Values(
        HugeShape{"line to x = 2e8", [](HDC dc, TPoint) { Line(dc, 5, 3, 200000000, 100000007); }},
        HugeShape{"steep line from far above", [](HDC dc, TPoint) { Line(dc, -70000000, -300000000, 30, 20); }},
        HugeShape{"dotted line across",
                  [](HDC dc, TPoint) {
                      SelectTemp(dc, CreatePen(PS_DOT, 1, 0));
                      Line(dc, -100000, 17, 100000, 25);
                  }},
        HugeShape{"thick line across",
                  [](HDC dc, TPoint) {
                      SelectTemp(dc, CreatePen(PS_SOLID, 3, 0));
                      Line(dc, -100000, -20000, 100000, 20010);
                  }},
        HugeShape{"ellipse of 1e5 around the surface",
                  [](HDC dc, TPoint) { Ellipse(dc, 30 - 100000, 20 - 100000, 30 + 100000, 20 + 100000); }},
        HugeShape{"ellipse of 1e5 with its edge across",
                  [](HDC dc, TPoint) { Ellipse(dc, 40 - 200000, 20 - 100000, 40, 20 + 100000); }},
        HugeShape{"ellipse with a thick pen, edge across",
                  [](HDC dc, TPoint) {
                      SelectTemp(dc, CreatePen(PS_SOLID, 5, 0));
                      Ellipse(dc, 40 - 200000, 7 - 100000, 40, 7 + 100000);
                  }},
        HugeShape{"round rectangle with a corner in view",
                  [](HDC dc, TPoint) { RoundRect(dc, -100000, -100000, 50, 30, 100, 80); }},
        HugeShape{"pie of 1e5 with its centre in view",
                  [](HDC dc, TPoint) {
                      Pie(dc, 30 - 100000, 20 - 100000, 30 + 100000, 20 + 100000, 100000, 20, 30, 100000);
                  }},
        HugeShape{"chord of 1e5 with its chord in view",
                  [](HDC dc, TPoint) {
                      Chord(dc, 30 - 100000, 20 - 100000, 30 + 100000, 20 + 100000, 100000, 20, -100000, 20);
                  }},
        HugeShape{"polygon with far corners", [](HDC dc, TPoint) { Polygon(dc, kFarTriangle, 3); }},
        HugeShape{"elliptic region of 2e5 filled",
                  [](HDC dc, TPoint) {
                      HRGN rgn = CreateEllipticRgn(50 - 400000, -200000, 50, 200000);
                      FillRgn(dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                      DeleteObject(rgn);
                  }},
        HugeShape{"elliptic region of 2e5 as the clip",
                  [](HDC dc, TPoint origin) {
                      HRGN rgn = CreateEllipticRgn(50 - 400000, -200000, 50, 200000);
                      OffsetRgn(rgn, origin.X, origin.Y);  // a clip region is in device units
                      SelectClipRgn(dc, rgn);
                      DeleteObject(rgn);
                      TRect all = Rect(-1000, -1000, 1000, 1000);
                      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                  }}),
    [](const auto& info) { return TestName(info.param.name); });

}  // namespace
