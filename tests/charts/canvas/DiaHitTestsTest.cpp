// Hit tests of lines, polygons, triangles and ellipses, and crossing lines.
#include <gtest/gtest.h>

#include "charts/canvas/DiaHitTests.h"

TEST(DiaHitTests, PointInLineWithinTolerance) {
    const struct {
        TPoint P;
        Integer Tolerance;
        bool Hit;
    } cases[] = {
        {{5, 6}, 5, true}, {{5, 6}, 4, false}, {{5, 1}, 0, true}, {{5, 2}, 0, false},
        {{10, 0}, 0, true},  // an end point
        {{13, 4}, 4, true},  // past the end: the distance to (10, 0) is 5
        {{13, 4}, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInLine(c.P, 0, 0, 10, 0, c.Tolerance), c.Hit) << c.P.X << "," << c.P.Y << " t" << c.Tolerance;
    EXPECT_TRUE(PointInLine({3, 4}, {3, 3}, {3, 3}, 0)) << "a one-point segment";
    EXPECT_FALSE(PointInLine({3, 6}, {3, 3}, {3, 3}));
    EXPECT_TRUE(PointInLineTolerance({5, 6}, 0, 0, 10, 0, 5));
}

TEST(DiaHitTests, PointInPolygonCountsTheUpperEdges) {
    const TPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        TPoint P;
        bool Inside;
    } cases[] = {{{5, 0}, true}, {{5, 10}, false}, {{5, 5}, true}, {{0, 5}, true}, {{10, 5}, false},
                 {{-1, 5}, false}, {{5, -1}, false}};
    for (const auto& c : cases) EXPECT_EQ(PointInPolygon(c.P, square, 3), c.Inside) << c.P.X << "," << c.P.Y;
    EXPECT_FALSE(PointInPolygon({0, 0}, square, -1)) << "no points";
    const TPoint far[] = {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};
    EXPECT_TRUE(PointInPolygon({99999, 99999}, far, 3)) << "far coordinates do not wrap";
}

TEST(DiaHitTests, TrianglesAndEllipses) {
    // Base on Y 20 from X 0 to 20, apex at (10, 0).
    EXPECT_TRUE(PointInTriangle({10, 10}, 0, 20, 0, 20));
    EXPECT_FALSE(PointInTriangle({2, 5}, 0, 20, 0, 20));
    // Base on X 20 from Y 0 to 20, apex at (0, 10).
    EXPECT_TRUE(PointInHorizTriangle({10, 10}, 0, 20, 0, 20));
    EXPECT_FALSE(PointInHorizTriangle({5, 2}, 0, 20, 0, 20));
    EXPECT_TRUE(PointInTriangle({1, 1}, {0, 0}, {10, 0}, {0, 10}));

    const struct {
        TRect R;
        TPoint P;
        bool Inside;
    } ellipses[] = {
        {{0, 0, 20, 10}, {10, 5}, true}, {{0, 0, 20, 10}, {20, 5}, true}, {{0, 0, 20, 10}, {19, 9}, false},
        {{0, 0, 20, 10}, {10, 0}, true}, {{0, 5, 20, 5}, {10, 5}, false}, {{5, 0, 5, 20}, {5, 10}, false},
    };
    for (const auto& c : ellipses) EXPECT_EQ(PointInEllipse(c.P, c.R), c.Inside) << c.P.X << "," << c.P.Y;
}

TEST(DiaHitTests, CrossingLines) {
    const struct {
        double X1, Y1, X2, Y2, X3, Y3, X4, Y4;
        bool Cross;
        double X, Y;
    } cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true, 5, 5},
        {0, 0, 4, 4, 0, 10, 10, 0, false, 5, 5},    // the lines cross beyond the first segment
        {0, 0, 10, 0, 5, 0, 5, 10, true, 5, 0},     // a vertical segment touching with one end
        {5, -5, 5, 5, 0, 0, 10, 0, true, 5, 0},     // a vertical first segment
        {0, 0, 10, 0, 0, 5, 10, 5, false, 10, 0},   // parallel: the first segment's end
        {3, 0, 3, 5, 7, 0, 7, 5, false, 3, 5},      // both vertical
    };
    for (const auto& c : cases) {
        double x = -1, y = -1;
        EXPECT_EQ(CrossingLines(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3, c.X4, c.Y4, x, y), c.Cross) << c.X1 << "," << c.Y1;
        EXPECT_DOUBLE_EQ(x, c.X);
        EXPECT_DOUBLE_EQ(y, c.Y);
    }
}
