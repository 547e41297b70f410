#include <gtest/gtest.h>

#include <vector>

#include "GfxTestSupport.h"

TEST(Regions, DifferenceOfOverlappingRectanglesAndItsDataRoundTrip) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), COMPLEXREGION);
    TRect box;
    EXPECT_EQ(GetRgnBox(d, &box), COMPLEXREGION);
    EXPECT_EQ(box, Rect(0, 0, 10, 10));
    EXPECT_TRUE(PtInRegion(d, 0, 0));
    EXPECT_TRUE(PtInRegion(d, 9, 4));
    EXPECT_TRUE(PtInRegion(d, 4, 9));
    EXPECT_FALSE(PtInRegion(d, 5, 5));
    EXPECT_FALSE(PtInRegion(d, 9, 9));
    EXPECT_FALSE(PtInRegion(d, 10, 0));
    TRect inHole = Rect(6, 6, 9, 9), across = Rect(3, 3, 7, 7);
    EXPECT_FALSE(RectInRegion(d, &inHole));
    EXPECT_TRUE(RectInRegion(d, &across));

    DWORD size = GetRegionData(d, 0, nullptr);
    EXPECT_EQ(size, 32u + 16u * 2u);  // two bands: (0,0)-(10,5) and (0,5)-(5,10)
    std::vector<char> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    EXPECT_EQ(GetRegionData(d, size - 1, data), 0u);
    ASSERT_EQ(GetRegionData(d, size, data), size);
    EXPECT_EQ(data->rdh.dwSize, 32u);
    EXPECT_EQ(data->rdh.iType, RDH_RECTANGLES);
    EXPECT_EQ(data->rdh.nCount, 2u);
    EXPECT_EQ(data->rdh.rcBound, Rect(0, 0, 10, 10));
    const auto* rects = reinterpret_cast<const TRect*>(data->Buffer);
    EXPECT_EQ(rects[0], Rect(0, 0, 10, 5));
    EXPECT_EQ(rects[1], Rect(0, 5, 5, 10));

    HRGN back = ExtCreateRegion(nullptr, size, data);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(EqualRgn(back, d));
    EXPECT_EQ(ExtCreateRegion(nullptr, 40, data), nullptr);  // a count beyond the block is refused
    for (HRGN r : {a, b, d, back}) DeleteObject(r);
}

struct CombineCase {
    int Mode;
    int Type;
    int Area;
};
std::string ModeName(int mode) {
    static const char* names[] = {"", "And", "Or", "Xor", "Diff", "Copy"};
    return names[mode];
}
class RegionCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(RegionCombine, TypeAndAreaFollowTheMode) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, GetParam().Mode), GetParam().Type);
    int area = 0;
    for (const TRect& r : d->Region.Rects()) area += r.Width() * r.Height();
    EXPECT_EQ(area, GetParam().Area);
    for (HRGN r : {a, b, d}) DeleteObject(r);
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionCombine,
                         ::testing::Values(CombineCase{RGN_AND, SIMPLEREGION, 25}, CombineCase{RGN_OR, COMPLEXREGION, 175},
                                           CombineCase{RGN_XOR, COMPLEXREGION, 150},
                                           CombineCase{RGN_DIFF, COMPLEXREGION, 75},
                                           CombineCase{RGN_COPY, SIMPLEREGION, 100}),
                         [](const auto& info) { return ModeName(info.param.Mode); });

TEST(Regions, ShapesOffsetsAndDisjointResults) {
    HRGN e = CreateEllipticRgn(0, 0, 9, 9);
    EXPECT_TRUE(PtInRegion(e, 4, 4));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    EXPECT_TRUE(PtInRegion(e, 0, 4));
    EXPECT_FALSE(PtInRegion(e, 9, 4));
    EXPECT_EQ(OffsetRgn(e, 10, 20), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(e, 14, 24));

    // A square with a square hole, both wound the same way.
    TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    int counts[] = {4, 4};
    HRGN alt = CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE), wind = CreatePolyPolygonRgn(pts, counts, 2, WINDING);
    EXPECT_FALSE(PtInRegion(alt, 5, 5));
    EXPECT_TRUE(PtInRegion(wind, 5, 5));
    EXPECT_TRUE(PtInRegion(alt, 1, 1));
    EXPECT_FALSE(PtInRegion(alt, 10, 5));  // the right edge is outside

    HRGN x = CreateRectRgn(0, 0, 4, 4), y = CreateRectRgn(10, 10, 14, 14), z = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(z, x, y, RGN_AND), NULLREGION);
    TRect box;
    EXPECT_EQ(GetRgnBox(z, &box), NULLREGION);
    EXPECT_EQ(box, TRect{});
    EXPECT_EQ(CombineRgn(z, x, nullptr, RGN_AND), RGN_ERROR);
    for (HRGN r : {e, alt, wind, x, y, z}) DeleteObject(r);
}

TEST(Regions, FillFrameAndInvertPaintTheRegion) {
    TestSurface s(12, 12);
    HRGN r = CreateRectRgn(2, 2, 10, 10);
    FrameRgn(s.DC, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(s.CountNot(), 28) << s.Picture();
    EXPECT_TRUE(s.IsWhite(3, 3));
    FillRgn(s.DC, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(s.CountNot(), 64);
    InvertRgn(s.DC, r);
    EXPECT_EQ(s.CountNot(), 0);
    DeleteObject(r);
}
