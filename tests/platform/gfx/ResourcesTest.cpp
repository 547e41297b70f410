/*
 * Checks the pictures built into the program and the lookup that finds them by module, type and
 * name or number. Most tests take bytes from FindResourceBytes, decode them as a bitmap or a
 * cursor and compare size, depth, hot spot or single pixels with known values. Pixels are 32-bit
 * values with alpha in the top byte, and row 0 is the top. The last test walks the whole embedded
 * table instead and lays its pictures out on one sheet for viewing. One test registers a resource
 * of its own at run time.
 */
#include <gtest/gtest.h>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/Resources.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

// The bits are compared with the depth the decoder reports; the decoded pixels are 32-bit values
// whatever that depth is.
struct BitmapCase { const char* name; int width, height, bits; };

// Throws when the resource is missing, so a test fails with the name of the resource and never
// decodes absent bytes. A bitmap resource is a packed DIB without the file header, hence
// DecodeDib.
TCodecImage LoadBitmapResource(TResourceModule Module, const TResourceId& Id) {
    TResourceBytes r = FindResourceBytes(Module, RT_BITMAP, Id);
    if (!r) throw std::runtime_error("missing resource " + Id.Text());
    return DecodeDib(r.Data, r.Size);
}

} // namespace

class ProgramBitmaps : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(ProgramBitmaps, ArePresentWithTheirSizeAndDepth) {
    const BitmapCase c = GetParam();
    TCodecImage image = LoadBitmapResource(rmProgram, c.name);
    EXPECT_EQ(image.Width(), c.width);
    EXPECT_EQ(image.Height(), c.height);
    EXPECT_EQ(image.BitsPerPixel, c.bits);
    // Drawn transparently by the colour of the bottom-left pixel: the picture must
    // have something else in it.
    const std::uint32_t key = image.Pixels.At(0, image.Height() - 1);
    EXPECT_TRUE(std::any_of(image.Pixels.Pixels.begin(), image.Pixels.Pixels.end(),
                            [&](std::uint32_t p) { return p != key; }));
}

// The resource names double as test names, which have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    All, ProgramBitmaps,
    ::testing::Values(BitmapCase{"RUZCHK01", 20, 20, 4}, BitmapCase{"RUZCHK02", 20, 20, 4}, BitmapCase{"RUZCHK03", 20, 20, 4},
                      BitmapCase{"RUZCHK04", 20, 20, 4}, BitmapCase{"RUZCHK05", 16, 16, 24}, BitmapCase{"RUZCHK06", 16, 16, 24},
                      BitmapCase{"RUZCHK07", 16, 16, 24}, BitmapCase{"RUZCHK08", 16, 16, 24}, BitmapCase{"RUZRAD01", 16, 16, 4},
                      BitmapCase{"RUZRAD02", 16, 16, 4}, BitmapCase{"RUZRAD03", 16, 16, 4}, BitmapCase{"RUZRAD04", 16, 16, 4},
                      BitmapCase{"RUZRAD05", 16, 16, 8}, BitmapCase{"RUZRAD06", 16, 16, 8}, BitmapCase{"RUZRAD07", 16, 16, 8},
                      BitmapCase{"RUZRAD08", 16, 16, 8}, BitmapCase{"RUZLEAFCLOSE", 16, 16, 8}, BitmapCase{"RUZLEAFOPEN", 16, 16, 8},
                      BitmapCase{"XPNODEC", 9, 9, 24}, BitmapCase{"XPNODEO", 9, 9, 24}, BitmapCase{"RUZFILT", 16, 16, 4},
                      BitmapCase{"INTLI1", 26, 26, 4}, BitmapCase{"INTLI2", 26, 26, 4}, BitmapCase{"INTLI3", 26, 26, 4},
                      BitmapCase{"RuzSpinUp", 9, 6, 4}, BitmapCase{"RuzSpinDown", 9, 6, 4}, BitmapCase{"VivIdovUp", 9, 6, 4},
                      BitmapCase{"VivIdovDown", 9, 6, 4}, BitmapCase{"ZEVBMPGLYPH", 104, 14, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resources, SpinArrowsAreBlackTrianglesOnOlive) {
    TCodecImage up = LoadBitmapResource(rmProgram, "ruzspinup");   // names ignore case
    EXPECT_EQ(up.Pixels.At(0, 5), 0xFF808000u);                     // olive background
    // The picture is 9 x 6, so a base from 1 to 7 leaves one olive column on either side. The tip
    // stands in the middle column, 4.
    for (int x = 1; x <= 7; ++x) EXPECT_EQ(up.Pixels.At(x, 4), 0xFF000000u) << x;   // base of 7
    EXPECT_EQ(up.Pixels.At(4, 1), 0xFF000000u);                     // tip
    EXPECT_EQ(up.Pixels.At(3, 1), 0xFF808000u);
    // The other way up: (1,1) is the left end of the base, now on top, and (4,4) is the tip.
    TCodecImage down = LoadBitmapResource(rmProgram, "VivIdovDown");
    EXPECT_EQ(down.Pixels.At(1, 1), 0xFF000000u);
    EXPECT_EQ(down.Pixels.At(4, 4), 0xFF000000u);
}

TEST(Resources, TheSystemCheckBoxStripHasFourByThreeCells) {
    TCodecImage strip = LoadBitmapResource(rmSystem, OBM_CHECKBOXES);
    // Four cells across and three down, each 13 x 13, make a strip of 52 x 39.
    EXPECT_EQ(strip.Width() / 4, 13);
    EXPECT_EQ(strip.Height() / 3, 13);
    // The two modules are searched apart: a name known to one is not found through the other.
    EXPECT_FALSE(FindResourceBytes(rmProgram, RT_BITMAP, OBM_CHECKBOXES));   // not a program resource
    EXPECT_FALSE(FindResourceBytes(rmSystem, RT_BITMAP, "RUZCHK01"));
}

struct CursorCase { int number; int hotX, hotY; };
class ProgramCursors : public ::testing::TestWithParam<CursorCase> {};

TEST_P(ProgramCursors, AreThirtyTwoSquareWithTheirHotSpots) {
    const CursorCase c = GetParam();
    TResourceBytes r = FindResourceBytes(rmProgram, RT_CURSOR, c.number);
    ASSERT_TRUE(r);
    TIconFile cursor = DecodeIco(r.Data, r.Size);
    // The same decoder reads icons and cursors, and only a cursor entry stores a hot spot. The
    // count is asserted next because Images[0] is read right after it.
    ASSERT_TRUE(cursor.IsCursor);
    ASSERT_EQ(cursor.Images.size(), 1u);
    const TIconImage& image = cursor.Images[0];
    EXPECT_EQ(image.Image.Width(), 32);
    EXPECT_EQ(image.Image.Height(), 32);
    EXPECT_EQ(image.HotSpotX, c.hotX);
    EXPECT_EQ(image.HotSpotY, c.hotY);
    EXPECT_EQ(image.Image.Pixels.At(0, 0) >> 24, 0u);   // the corners show what is under the cursor
    EXPECT_EQ(image.Image.Pixels.At(31, 31) >> 24, 0u);
}

// Most hot spots are the centre of the 32 x 32 picture; 8010 and 8011 have theirs towards the
// right and the bottom edge. Numbers need not be consecutive: 8009 is not in the list.
INSTANTIATE_TEST_SUITE_P(All, ProgramCursors,
                         ::testing::Values(CursorCase{8000, 16, 16}, CursorCase{8001, 16, 16}, CursorCase{8002, 16, 16},
                                           CursorCase{8003, 16, 16}, CursorCase{8004, 16, 16}, CursorCase{8005, 16, 16},
                                           CursorCase{8006, 16, 16}, CursorCase{8007, 16, 16}, CursorCase{8008, 16, 16},
                                           CursorCase{8010, 26, 16}, CursorCase{8011, 13, 26}, CursorCase{8012, 16, 16}));

TEST(Resources, CursorShapesPointWhereTheirHotSpotsAre) {
    // Looks up and decodes the cursor afresh on each call. The number must belong to a cursor with
    // at least one image, as neither is tested here.
    auto opaque = [](int number, int x, int y) {
        TResourceBytes r = FindResourceBytes(rmProgram, RT_CURSOR, number);
        TIconFile cursor = DecodeIco(r.Data, r.Size);
        return (cursor.Images[0].Image.Pixels.At(x, y) >> 24) != 0;
    };
    // The hot spot of 8010 is at x = 26, so the pixel just left of it, 25, must be painted; for
    // 8011 it is y = 26 and the pixel just above.
    EXPECT_TRUE(opaque(8010, 25, 16));   // the arrow's tip reaches the hot spot
    EXPECT_TRUE(opaque(8011, 13, 25));
    EXPECT_TRUE(opaque(8012, 16, 16));
    EXPECT_FALSE(opaque(8010, 16, 4));   // above the arrow
    TResourceBytes hand = FindResourceBytes(rmProgram, RT_CURSOR, "DIA_CURSOR_HAND");
    ASSERT_TRUE(hand);
}

TEST(Resources, NumberedNamesAndAddedResourcesAreFound) {
    // A name of # and digits means the number itself, so this finds the same cursor as 8012 would.
    EXPECT_TRUE(FindResourceBytes(rmProgram, RT_CURSOR, "#8012"));
    EXPECT_FALSE(FindResourceBytes(rmProgram, RT_BITMAP, 8012));   // a cursor, not a bitmap
    // Asked before the registration below, so that finding it afterwards is due to
    // RegisterResource alone.
    EXPECT_FALSE(FindResourceBytes(rmProgram, RT_RCDATA, "TESTDATA"));
    // Being static, the array outlives the test, however the table holds on to it.
    static const std::uint8_t data[] = {1, 2, 3};
    RegisterResource(RT_RCDATA, "TestData", data, sizeof data);
    // Registered as TestData and asked for in capitals: added names ignore case too.
    TResourceBytes r = FindResourceBytes(rmProgram, RT_RCDATA, "TESTDATA");
    ASSERT_TRUE(r);
    EXPECT_EQ(TBytes(r.Data, r.Data + r.Size), (TBytes{1, 2, 3}));
    // Once joined to the run-time library's table, the resource stream reaches them too.
    RegisterEmbeddedResources();
    TResourceStream cursor(8012, RT_CURSOR);
    EXPECT_GT(cursor.Size(), 0);
}

TEST(Resources, SnapshotOfEveryPicture) {
    // One sheet a person can look over: every embedded bitmap and cursor, 2x enlarged.
    TPixelSurface sheet(560, 400, 0xFFFFFFFFu);
    // The next picture's top left corner, and the height of the tallest picture in the current
    // row, which decides where the next row starts.
    int x = 4, y = 4, rowHeight = 0;
    std::size_t count = 0;
    const TEmbeddedResource* table = EmbeddedResources(count);
    for (std::size_t i = 0; i < count; ++i) {
        TPixelSurface picture;
        // Table entries are read straight, not through FindResourceBytes, and go to DecodeBmp.
        // Whatever is not a bitmap is decoded as an icon or cursor, of which the first image is
        // shown.
        if (String(table[i].Type) == RT_BITMAP) {
            picture = DecodeBmp(table[i].Data, table[i].Size).Pixels;
        } else {
            picture = DecodeIco(table[i].Data, table[i].Size).Images[0].Image.Pixels;
            for (auto& p : picture.Pixels)
                if ((p >> 24) == 0) p = 0xFFE0E0FFu;   // show the transparent part
        }
        // Starts a new row when the enlarged picture would cross the right edge. A 32-pixel cursor
        // takes 64 + 4, so eight fit: the eighth ends at 480 + 64 = 544, and a ninth would end at
        // 612.
        if (x + picture.Width * 2 > sheet.Width) {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        // Halving the target position turns each source pixel into a 2 x 2 block: px 0 and 1 read
        // column 0, 2 and 3 column 1.
        for (int py = 0; py < picture.Height * 2; ++py)
            for (int px = 0; px < picture.Width * 2; ++px)
                if (sheet.Contains(x + px, y + py)) sheet.At(x + px, y + py) = picture.At(px / 2, py / 2) | 0xFF000000u;
        x += picture.Width * 2 + 4;
        rowHeight = std::max(rowHeight, picture.Height * 2);
    }
    // Pixels beyond the sheet are skipped above without a word, so this is what tells that added
    // pictures need a taller sheet.
    EXPECT_LT(y + rowHeight, sheet.Height);
    SaveSnapshot(sheet, "resources");
}
