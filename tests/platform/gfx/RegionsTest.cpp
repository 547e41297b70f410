/*
 * Checks region handles and the TRegion class beneath them: how sets of pixels are combined, cut,
 * moved, measured and painted. The handle tests use small shapes whose areas and boxes can be
 * worked out by hand, and they delete their regions at the end. The random tests build TRegion
 * values directly and compare them with PixelRegion, which asks a predicate about each pixel of a
 * 40 x 30 area. Edges are half open throughout: left and top belong to a rectangle, right and
 * bottom do not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "GfxTestSupport.h"

TEST(Regions, DifferenceOfOverlappingRectanglesAndItsDataRoundTrip) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
    // Taking the shared square (5,5)-(10,10) out of a leaves an L, so the box is still that of a
    // although the region is no longer one rectangle.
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
    // The first rectangle lies wholly in the part cut out; the second reaches out of it, at (3,3)
    // for one, and a single shared pixel is enough.
    TRect inHole = Rect(6, 6, 9, 9), across = Rect(3, 3, 7, 7);
    EXPECT_FALSE(RectInRegion(d, &inHole));
    EXPECT_TRUE(RectInRegion(d, &across));

    // A null buffer asks for the size needed: a 32-byte header and 16 bytes per rectangle, 64
    // here. A buffer one byte short yields 0.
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

    // The second call passes 40 bytes, room for the header and half a rectangle, while nCount
    // still says 2.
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
// The mode is used directly as an index, so it must be 1 (RGN_AND) to 5 (RGN_COPY); the empty
// first entry fills the unused 0.
std::string ModeName(int mode) {
    static const char* names[] = {"", "And", "Or", "Xor", "Diff", "Copy"};
    return names[mode];
}
class RegionCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(RegionCombine, TypeAndAreaFollowTheMode) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, GetParam().Mode), GetParam().Type);
    // The sum equals the number of pixels only while the rectangles do not overlap, so a shared
    // pixel would show up as too large an area.
    int area = 0;
    for (const TRect& r : d->Region.Rects()) area += r.Width() * r.Height();
    EXPECT_EQ(area, GetParam().Area);
    for (HRGN r : {a, b, d}) DeleteObject(r);
}

// Both squares have 100 pixels and share 25: or gives 100 + 100 - 25 = 175, xor 175 - 25 = 150,
// diff 100 - 25 = 75, and copy takes a alone.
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
    // The centre (4,4) tested above moves to (14,24).
    EXPECT_EQ(OffsetRgn(e, 10, 20), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(e, 14, 24));

    // A square with a square hole, both wound the same way.
    TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    // The counts split the one point array: the first four points are the outer square, the next
    // four the inner one.
    int counts[] = {4, 4};
    // A ray leaving (5,5) crosses two edges, an even number, so ALTERNATE leaves it out; both
    // squares wind the same way, so the winding number is 2 and WINDING takes it in.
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
    // An 8 x 8 square less its 6 x 6 inside: 64 - 36 = 28.
    EXPECT_EQ(s.CountNot(), 28) << s.Picture();
    EXPECT_TRUE(s.IsWhite(3, 3));
    FillRgn(s.DC, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(s.CountNot(), 64);
    InvertRgn(s.DC, r);
    EXPECT_EQ(s.CountNot(), 0);
    DeleteObject(r);
}

namespace {
// The region of the pixels of a 40 x 30 area for which Inside holds, row by row.
template <typename F>
TRegion PixelRegion(F Inside) {
    // The index is y, counted from the 0 given to FromRows. Pixels go in as touching one-pixel
    // spans from left to right, and a row without any stays empty.
    std::vector<std::vector<TSpan>> rows(30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (Inside(x, y)) rows[y].push_back({x, x + 1});
    return TRegion::FromRows(0, rows);
}
}  // namespace

// Combining, cutting to a box and offsetting give, pixel for pixel and in the same
// bands, what the set operations on the pixels give: random regions of one rectangle
// (the common clip) and of several, in every mode.
TEST(Regions, CombinationsMatchThePixelSetsTheyStandFor) {
    // The fixed seed repeats the same cases on each run, so the case number in a failure message
    // can be found again.
    std::mt19937 random(11);
    // Coordinates run past the 40 x 30 area on both sides, which is why results are cut with
    // Within before they are compared.
    std::uniform_int_distribution<int> coord(-2, 41), count(1, 5);
    auto randomRegion = [&] {
        std::vector<TRect> rects;
        for (int i = count(random); i > 0; --i) {
            // The top is scaled to the lower height: -2 gives -1 and 41 gives 30. Widths below run
            // from 0 to 21, so empty rectangles occur too.
            int l = coord(random), t = coord(random) * 3 / 4;
            rects.push_back(Rect(l, t, l + coord(random) / 2 + 1, t + coord(random) / 3 + 1));
        }
        return TRegion::FromRects(rects);
    };
    for (int i = 0; i < 300; ++i) {
        // Each third case makes b a single rectangle. Its left or top can exceed 30 or 25, which
        // turns it back to front.
        TRegion a = randomRegion(), b = i % 3 == 0 ? TRegion(Rect(coord(random), coord(random), 30, 25)) : randomRegion();
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            // Only RGN_DIFF depends on the order of its operands; swapping also puts the single
            // rectangle on either side.
            for (bool swapped : {false, true}) {
                const TRegion& x = swapped ? b : a;
                const TRegion& y = swapped ? a : b;
                TRegion want = PixelRegion([&](int px, int py) {
                    bool p = x.Contains(px, py), q = y.Contains(px, py);
                    return mode == RGN_AND ? p && q : mode == RGN_OR ? p || q : mode == RGN_XOR ? p != q : p && !q;
                });
                ASSERT_EQ(TRegion::Combine(x, y, mode).Within(Rect(0, 0, 40, 30)), want) << "case " << i << " mode " << mode;
            }
        }
        // A left edge above 35 or a top above 28 makes the predicate false everywhere, so the cut
        // must come out empty.
        TRect box = Rect(coord(random), coord(random), 35, 28);
        EXPECT_EQ(a.Within(box).Within(Rect(0, 0, 40, 30)),
                  PixelRegion([&](int px, int py) { return a.Contains(px, py) && px >= box.Left && px < box.Right && py >= box.Top && py < box.Bottom; }));
    }
}

// A region made of rectangles holds, in the same bands, the pixels of any of them:
// overlapping, touching, nested, empty and back-to-front rectangles alike, few of them
// and many.
TEST(Regions, RegionOfRectanglesIsTheirUnion) {
    std::mt19937 random(5);
    // A count of 0 is possible, so the union of no rectangles is covered as well.
    std::uniform_int_distribution<int> coord(0, 40), count(0, 40);
    for (int i = 0; i < 300; ++i) {
        std::vector<TRect> rects;
        for (int n = count(random); n > 0; --n) {
            int l = coord(random), t = coord(random) * 3 / 4;
            // Widths run from -3 to 17 and heights from -2 to 11; the half-open test below finds
            // no pixel in those of zero or less.
            rects.push_back(Rect(l, t, l + coord(random) / 2 - 3, t + coord(random) / 3 - 2));
        }
        TRegion want = PixelRegion([&](int px, int py) {
            return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) {
                return px >= r.Left && px < r.Right && py >= r.Top && py < r.Bottom;
            });
        });
        ASSERT_EQ(TRegion::FromRects(rects).Within(Rect(0, 0, 40, 30)), want) << "case " << i;
    }
}

TEST(Regions, TheBoxFollowsTheRegionAfterItWasAskedFor) {
    // The box is read before and after each change, so one kept from an earlier call would show up
    // as stale.
    HRGN r = CreateEllipticRgn(0, 0, 20, 10), other = CreateRectRgn(30, 40, 35, 45);
    TRect box;
    ASSERT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box, (TRect{0, 0, 20, 10}));
    OffsetRgn(r, 5, 7);
    GetRgnBox(r, &box);
    EXPECT_EQ(box, (TRect{5, 7, 25, 17}));
    // The destination is also the first source, so the old contents must be read before they are
    // replaced.
    CombineRgn(r, r, other, RGN_OR);
    GetRgnBox(r, &box);
    EXPECT_EQ(box, (TRect{5, 7, 35, 45}));
    CombineRgn(r, r, other, RGN_DIFF);
    GetRgnBox(r, &box);
    EXPECT_EQ(box, (TRect{5, 7, 25, 17}));
    for (HRGN h : {r, other}) DeleteObject(h);
}
