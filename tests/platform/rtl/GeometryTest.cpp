/*
 * Checks that rectangles hold their left and top edges but not the right and bottom ones, and what
 * intersection and union make of empty results and operands.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Geometry.h"

TEST(Geometry, RectanglesExcludeTheirRightAndBottomEdges) {
    TRect r = Rect(2, 2, 6, 6);
    EXPECT_TRUE(PtInRect(r, Point(2, 2)));
    EXPECT_TRUE(PtInRect(r, Point(5, 5)));
    EXPECT_FALSE(PtInRect(r, Point(6, 5)));
    EXPECT_TRUE(IsRectEmpty(Rect(3, 3, 3, 8)));
    EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 1, 1)));
}

TEST(Geometry, IntersectionAndUnion) {
    TRect a = Rect(0, 0, 10, 10), b = Rect(5, 5, 20, 20), r;
    EXPECT_TRUE(IntersectRect(r, a, b));
    EXPECT_EQ(r, Rect(5, 5, 10, 10));
    // Touching at x = 10 shares no point, and r is cleared, not left at the earlier result.
    EXPECT_FALSE(IntersectRect(r, a, Rect(10, 0, 12, 5)));
    EXPECT_EQ(r, TRect{});
    EXPECT_TRUE(UnionRect(r, a, b));
    EXPECT_EQ(r, Rect(0, 0, 20, 20));
    // The empty rectangle adds nothing; counting its corner would stretch the result to (0, 0).
    EXPECT_TRUE(UnionRect(r, TRect{}, b));
    EXPECT_EQ(r, b);
}
