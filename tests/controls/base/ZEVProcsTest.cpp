// Rectangles, points and numbers, folders and file names.
#include <gtest/gtest.h>

#include <vector>

#include "controls/base/ZEVProcs.h"
#include "platform/rtl/Files.h"
#include "platform/sys/SystemFolders.h"

namespace {

// Checks free helper functions against results worked out by hand, from rectangle layout and point
// arithmetic through bits and powers to folder prefixes and shortened file names. The tests share
// no state and can run in any order. Many helpers change their arguments in place, so a test often
// passes a local variable and inspects it after the call. Edge cases such as empty lists, zero
// widths and negative exponents stand beside the ordinary ones.
TEST(Geometry, AlignedGroupsAreLaidOutInsideTheArea) {
    std::vector<TZEVAlignRect> rects = {
        {0, 2, {0, 0, 30, 10}},  // left group, second
        {1, 0, {0, 0, 40, 10}},  // centred
        {0, 1, {0, 0, 20, 10}},  // left group, first
        {2, 0, {0, 0, 25, 10}},  // right
        {1, 1, {0, 0, 60, 10}},  // centred
    };
    // The area is 300 wide. The left group is placed by its order number: 20 wide at 100, then 30
    // wide at 120. The centred pair is 100 wide together and starts at 200, its second member at
    // 240. The right one begins at 400 - 25 = 375. The vector keeps its own order, so results are
    // found at the original indexes.
    ZEVAlignRects({100, 0, 400, 50}, rects);
    EXPECT_EQ(rects[2].Rect.Left, 100);
    EXPECT_EQ(rects[0].Rect.Left, 120);
    EXPECT_EQ(rects[1].Rect.Left, 100 + (300 - 100) / 2);
    EXPECT_EQ(rects[4].Rect.Left, 240);
    EXPECT_EQ(rects[3].Rect.Left, 375);
    EXPECT_EQ(rects[0].Rect.Right, 30);  // the width stays where it was

    ZEVCheckRects(rects);
    // A zero width is enough to make the rectangle count as empty, and the height of 5 is then
    // replaced as well.
    std::vector<TZEVAlignRect> empty = {{0, 0, {0, 0, 0, 5}}};
    ZEVCheckRects(empty);
    EXPECT_EQ(empty[0].Rect, (TRect{0, 0, 1, 1}));
}

TEST(Geometry, PointsAndRectangles) {
    TPoint mid;
    const TPoint two[] = {{0, 0}, {3, 5}};
    ZEVMidpoint(two, mid);
    // The mean is cut to whole numbers: 3 / 2 gives 1 and 5 / 2 gives 2.
    EXPECT_EQ(mid, (TPoint{1, 2}));
    const TPoint one[] = {{7, -4}};
    ZEVMidpoint(one, mid);
    EXPECT_EQ(mid, (TPoint{7, -4}));
    ZEVMidpoint({}, mid);  // no points: no division by zero
    EXPECT_EQ(mid, (TPoint{0, 0}));

    EXPECT_EQ(ZEVExpandRect({10, 10, 20, 20}, 2), (TRect{8, 8, 22, 22}));
    TRect r{0, 0, 10, 10};
    EXPECT_EQ(ZEVAdjustRectExt(r, 1, 2, 3, 4), (TRect{1, 2, 13, 14}));
    EXPECT_TRUE(ZEVRectinRect({1, 1, 5, 5}, {0, 0, 10, 10}));
    EXPECT_FALSE(ZEVRectinRect({1, 1, 10, 5}, {0, 0, 10, 10}));  // the right edge is outside
    // The proportions are kept: 200 x 100 is halved to fit the width of 100, and the 100 x 50
    // result sits in the upper left corner. A source without width gives an empty rectangle at
    // that corner.
    EXPECT_EQ(ZEVAffineRect({0, 0, 200, 100}, {10, 20, 110, 220}), (TRect{10, 20, 110, 70}));
    EXPECT_EQ(ZEVAffineRect({0, 0, 0, 100}, {10, 20, 110, 220}), (TRect{10, 20, 10, 20}));

    TRect turned{0, 0, 100, 20};
    ZEVCalcRotRect(turned, 90);
    EXPECT_EQ(turned, (TRect{0, 0, 20, 100}));
    TRect same{5, 5, 100, 20};
    ZEVCalcRotRect(same, 0);
    EXPECT_EQ(same, (TRect{5, 5, 100, 20}));
}

TEST(Geometry, RotatedTextOffsetsByQuadrant) {
    // A 100 x 20 text box.
    struct Case {
        int Angle, X, Y;
    };
    // The first four angles are the borders of the quadrants; 300 lies inside one, where both
    // offsets fall between the border values.
    for (Case c : {Case{0, 0, 20}, Case{90, 20, 20}, Case{180, 100, 0}, Case{270, 80, 0}, Case{300, 33, 10}}) {
        EXPECT_EQ(ZEVRotatedXPos(c.Angle, 100, 20), c.X) << c.Angle;
        EXPECT_EQ(ZEVRotatedYPos(c.Angle, 100, 20), c.Y) << c.Angle;
    }
}

TEST(Geometry, PointListsAndSmallHelpers) {
    TPoint points[] = {{1, 2}, {-3, 4}};
    ZEVOffsetPoints(points, 10, -1);
    EXPECT_EQ(points[0], (TPoint{11, 1}));
    EXPECT_EQ(points[1], (TPoint{7, 3}));
    ZEVNullPoints(points);
    EXPECT_EQ(points[1], (TPoint{0, 0}));

    Integer w = 0, h = 0;
    ZEVGetRectWH({10, 20, 15, 50}, w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 30);
    const Extended reals[] = {1.5, -2.25, 0.5};
    EXPECT_EQ(ZEVMaxR(reals), 1.5);
    EXPECT_EQ(ZEVMinR(reals), -2.25);
    Integer a = 1, b = 2;
    ZEVSwapInt(a, b);
    EXPECT_EQ(a, 2);
    String s = "x", t = "y";
    ZEVSwapString(s, t);
    EXPECT_EQ(s + t, "yx");
    // Both helpers change the variable as well as returning it. From 2 the first gives 3, and the
    // second can only give 2 because it starts from that 3.
    EXPECT_EQ(ZEVInc(a), 3);
    EXPECT_EQ(ZEVDec(a), 2);
    EXPECT_EQ(a, 2);
}

TEST(Numbers, PowersBitsAndExtremes) {
    // The result needs more than 32 bits. An exponent of zero or below gives 1.
    EXPECT_EQ(ZEVExp(2, 40), 1099511627776LL);
    EXPECT_EQ(ZEVExp(5, 0), 1);
    EXPECT_EQ(ZEVExp(5, -3), 1);
    const Integer values[] = {3, -7, 12};
    EXPECT_EQ(ZEVMax(values), 12);
    EXPECT_EQ(ZEVMin(values), -7);
    EXPECT_EQ(ZEVMax({}), 0);
    // -3 / 2 is cut towards zero, so the middle is -1 and not -2.
    EXPECT_EQ(ZEVMidI(-3, 0), -1);

    Byte b = 0;
    ZEVSetBit(b, 3, true);
    // A Byte has bits 0 to 7, so setting bit 8 changes nothing and 0x08 stays.
    ZEVSetBit(b, 8, true);
    EXPECT_EQ(b, 0x08);
    // Bits 0 to 2 are added, and bit 3 from before is kept: 0x08 | 0x07 = 0x0F.
    ZEVSetBitUpTo(b, 2);
    EXPECT_EQ(b, 0x0F);
    EXPECT_TRUE(ZEVGetBit(b, 1));
    EXPECT_FALSE(ZEVGetBit(b, 4));
}

TEST(Folders, PrefixesNameTheSystemsFolders) {
    EXPECT_EQ(ZEVCreatePathPrefix(ppFixed, true), "");
    EXPECT_EQ(ZEVCreatePathPrefix(ppProgram, true), ProgramDir());
    EXPECT_EQ(ZEVCreatePathPrefix(ppProgram, false), ExcludeTrailingPathDelimiter(ProgramDir()));
    char windows[MAX_PATH];
    // The returned length leaves out the terminating zero, so it can be used directly to build the
    // string.
    const unsigned n = GetWindowsDirectory(windows, MAX_PATH);
    EXPECT_EQ(ZEVCreatePathPrefix(ppWindows, true), String(windows, n) + "\\");
    EXPECT_EQ(ZEVCreatePathPrefix(ppWindows, false), String(windows, n));
    EXPECT_EQ(ZEVExtractFileName("c:\\dir\\prog.exe"), "prog");
    EXPECT_EQ(ZEVAppIniName(), "SOFTWARE\\" + ChangeFileExt(ExtractFileName(ProgramFileName()), ""));
}

struct ShrinkCase {
    const char* Path;
    int Max;
    const char* Result;
};
class ShrunkFileName : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrunkFileName, LeadingFoldersGiveWayFirst) {
    EXPECT_EQ(ZEVShrunkFileName(GetParam().Path, GetParam().Max), GetParam().Result);
}

// The full path has 20 characters and fits exactly. At 19 "aaaa" gives way to dots, then "b", then
// "c", and at 13 the drive goes too. The bare name is the least that remains, even when its 8
// characters exceed a limit of 3. In the last case dropping "home" alone would leave 18
// characters, one too many for 17, so "user" goes as well.
INSTANTIATE_TEST_SUITE_P(Cases, ShrunkFileName,
                         ::testing::Values(ShrinkCase{"C:\\aaaa\\b\\c\\file.txt", 20, "C:\\aaaa\\b\\c\\file.txt"},
                                           ShrinkCase{"C:\\aaaa\\b\\c\\file.txt", 19, "C:\\...\\b\\c\\file.txt"},
                                           ShrinkCase{"C:\\aaaa\\b\\c\\file.txt", 17, "C:\\...\\c\\file.txt"},
                                           ShrinkCase{"C:\\aaaa\\b\\c\\file.txt", 15, "C:\\...\\file.txt"},
                                           ShrinkCase{"C:\\aaaa\\b\\c\\file.txt", 13, "...\\file.txt"},
                                           ShrinkCase{"C:\\aaaa\\b\\c\\file.txt", 3, "file.txt"},
                                           ShrinkCase{"/home/user/file.txt", 17, "/...\\file.txt"}));

} // namespace
