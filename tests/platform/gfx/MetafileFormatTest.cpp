/*
 * Checks the conversion between drawing commands, EMF records and whole EMF files. A command is
 * encoded into a record, records are collected in a document and written out, and reading and
 * decoding must give the same fields back. Other tests change single bytes of an encoded record,
 * or cut it short, and expect decoding to raise EInvalidGraphic. Offsets into a record's
 * parameters start after its type and size, so they are 8 less than offsets from the start of the
 * record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecImage.h"
#include "platform/gfx/MetafileFormat.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

// Sets the type alone. The round trip below compares the same list of fields for each command, so
// those left untouched must come back with their defaults.
TEmfCommand Command(std::uint32_t Type) {
    TEmfCommand c;
    c.Type = Type;
    return c;
}

} // namespace

TEST(MetafileFormat, DrawingCommandsSurviveAFile) {
    std::vector<TEmfCommand> commands;
    TEmfCommand pen = Command(EMR_CREATEPEN);
    pen.Index = 1; pen.Style = 2; pen.Width = 3; pen.Color = 0x00112233;
    TEmfCommand brush = Command(EMR_CREATEBRUSHINDIRECT);
    brush.Index = 2; brush.Style = 2; brush.Color = 0x0000FF00; brush.Hatch = 5;
    TEmfCommand font = Command(EMR_EXTCREATEFONTINDIRECTW);
    font.Index = 3; font.Font.lfHeight = -13; font.Font.lfWeight = 700; font.Font.lfEscapement = 900;
    std::strcpy(font.Font.lfFaceName, "Courier New");
    TEmfCommand select = Command(EMR_SELECTOBJECT);
    // The flag marks a stock object instead of a slot in the file's handle table, so it must not
    // raise the handle count checked below.
    select.Index = EmfStockObject | 5;
    TEmfCommand move = Command(EMR_MOVETOEX);
    move.Points = {{-5, 7}};
    TEmfCommand polygon = Command(EMR_POLYGON16);
    polygon.Points = {{1, 1}, {40000, 2}, {3, -40000}};   // too large for 16 bits: written as 32
    TEmfCommand polyline = Command(EMR_POLYLINE16);
    polyline.Points = {{1, 2}, {-3, 4}, {5, 6}};
    TEmfCommand rect = Command(EMR_RECTANGLE);
    rect.Box = {10, 20, 30, 40};
    TEmfCommand arc = Command(EMR_PIE);
    arc.Box = {0, 0, 50, 60}; arc.Points = {{50, 30}, {25, 0}};
    TEmfCommand text = Command(EMR_EXTTEXTOUTW);
    text.Points = {{12, 34}}; text.Options = 4; text.Box = {1, 2, 3, 4};
    // One advance for each of the four characters.
    text.Text = u"Тест"; text.Dx = {7, 8, 9, 10};
    TEmfCommand color = Command(EMR_SETTEXTCOLOR);
    color.Color = 0x00ABCDEF;
    TEmfCommand mode = Command(EMR_SETBKMODE);
    mode.Value = 1;
    TEmfCommand stretch = Command(EMR_STRETCHDIBITS);
    TCodecImage image;
    image.Pixels = Gradient(3, 2);
    image.BitsPerPixel = 24;
    stretch.Dib = EncodeDib(image);
    // The 3 x 2 source is drawn at twice its size, 6 x 4, so a mix-up of source and destination
    // extents would show.
    stretch.Box = {5, 6, 11, 10}; stretch.Source = {0, 0, 3, 2}; stretch.Value = 0x00CC0020;
    commands = {pen, brush, font, select, move, polygon, polyline, rect, arc, text, color, mode, stretch};

    TEmfDocument doc;
    doc.Header.Bounds = {0, 0, 100, 80};
    doc.Header.Frame = {0, 0, 2646, 2117};
    doc.Header.Description = u"Chart\0Export";
    for (const TEmfCommand& c : commands) doc.Records.push_back(EncodeEmfCommand(c));
    TBytes file = WriteEmf(doc);
    ASSERT_TRUE(IsEmfData(file.data(), file.size()));
    // Header fields readers rely on: file size, record count, handle count.
    auto u32 = [&](std::size_t at) { return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (std::uint32_t(file[at + 3]) << 24); };
    EXPECT_EQ(u32(48), file.size());
    // The header and the end record are counted along with the commands.
    EXPECT_EQ(u32(52), commands.size() + 2);
    EXPECT_EQ(file[56], 4);   // objects 1..3 plus the reserved slot 0
    // The end record is 20 bytes long and closes the file, so its type stands 20 bytes before the
    // end.
    EXPECT_EQ(u32(file.size() - 20), EMR_EOF);

    TEmfDocument back = ReadEmf(file.data(), file.size());
    EXPECT_EQ(back.Header.Bounds, doc.Header.Bounds);
    EXPECT_EQ(back.Header.Description, doc.Header.Description);
    ASSERT_EQ(back.Records.size(), commands.size());
    // Record 5 is the polygon with coordinates beyond 16 bits, which moved to the 32-bit type,
    // while the small polyline at 6 kept the compact one. The loop below therefore leaves the type
    // out of its comparison.
    EXPECT_EQ(back.Records[5].Type, EMR_POLYGON);
    EXPECT_EQ(back.Records[6].Type, EMR_POLYLINE16);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        const TEmfCommand a = commands[i], b = DecodeEmfCommand(back.Records[i]);
        EXPECT_EQ(b.Index, a.Index);
        EXPECT_EQ(b.Style, a.Style);
        EXPECT_EQ(b.Width, a.Width);
        EXPECT_EQ(b.Color, a.Color);
        EXPECT_EQ(b.Hatch, a.Hatch);
        EXPECT_EQ(b.Value, a.Value);
        EXPECT_EQ(b.Box, a.Box);
        EXPECT_EQ(b.Source, a.Source);
        EXPECT_EQ(b.Points, a.Points);
        EXPECT_EQ(b.Text, a.Text);
        EXPECT_EQ(b.Dx, a.Dx);
        EXPECT_EQ(b.Options, a.Options);
        EXPECT_EQ(b.Dib, a.Dib);
        EXPECT_EQ(b.Font.lfHeight, a.Font.lfHeight);
        EXPECT_EQ(b.Font.lfWeight, a.Font.lfWeight);
        EXPECT_EQ(b.Font.lfEscapement, a.Font.lfEscapement);
        EXPECT_STREQ(b.Font.lfFaceName, a.Font.lfFaceName);
    }
}

TEST(MetafileFormat, RectanglesAreStoredWithInclusiveCorners) {
    TEmfCommand rect = Command(EMR_RECTANGLE);
    rect.Box = {10, 20, 30, 40};
    TEmfRecord r = EncodeEmfCommand(rect);
    // Four 32-bit values, low byte first: right starts at byte 8 and bottom at byte 12. The box
    // itself excludes its right and bottom edges, hence 29 and 39 for 30 and 40.
    ASSERT_EQ(r.Params.size(), 16u);
    EXPECT_EQ(r.Params[8], 29);    // right - 1
    EXPECT_EQ(r.Params[12], 39);   // bottom - 1
}

TEST(MetafileFormat, TextWhoseLengthPointsOutsideTheRecordIsRejected) {
    TEmfCommand text = Command(EMR_EXTTEXTOUTW);
    text.Points = {{0, 0}};
    text.Text = u"ab";
    TEmfRecord r = EncodeEmfCommand(text);
    // The offset is 16 + 4 + 8 + 8 = 36. The record holds two characters, so a count of 200
    // reaches far past its end.
    r.Params[36] = 200;   // character count (after bounds, mode, scales and the reference point)
    EXPECT_THROW(DecodeEmfCommand(r), EInvalidGraphic);
    TEmfRecord cut = EncodeEmfCommand(text);
    // Ten bytes end inside the 16-byte bounds, before the count can even be read.
    cut.Params.resize(10);
    EXPECT_THROW(DecodeEmfCommand(cut), EInvalidGraphic);
}

TEST(MetafileFormat, HeaderBoundsAtTheLargestCoordinateReadAndWriteBack) {
    // A header whose inclusive bottom is the largest coordinate, then the end record.
    const TBytes file = ReadPictureFile(String(FUZZ_PICTURE_CORPUS "/emf-bounds-at-largest.emf"));
    ASSERT_EQ(file.size(), 128u);
    TEmfDocument doc = ReadEmf(file.data(), file.size());
    EXPECT_EQ(doc.Header.Bounds.Left, 0);
    EXPECT_EQ(doc.Header.Bounds.Right, 11);
    // An inclusive bottom normally reads as one more, but INT_MAX + 1 would overflow, so the
    // largest value is expected to stay as it is and to survive another write and read.
    EXPECT_EQ(doc.Header.Bounds.Bottom, INT_MAX);
    EXPECT_TRUE(doc.Records.empty());

    const TBytes again = WriteEmf(doc);
    TEmfDocument back = ReadEmf(again.data(), again.size());
    EXPECT_EQ(back.Header.Bounds.Right, 11);
    EXPECT_EQ(back.Header.Bounds.Bottom, INT_MAX);
}

TEST(MetafileFormat, BitmapPlacesReachingPastTheLargestCoordinateAreRejected) {
    TCodecImage image;
    image.Pixels = Gradient(3, 2);
    image.BitsPerPixel = 24;
    // Picks one left edge and the width that belongs to it. The pairs of EMR_BITBLT and
    // EMR_ALPHABLEND, and the first of EMR_STRETCHDIBITS, lie in the destination; its second and
    // that of EMR_TRANSPARENTBLT lie in the source.
    struct Case {
        std::uint32_t Type;
        std::size_t Corner, Size;   // parameter offsets of an x and its width
    };
    for (const Case c : {Case{EMR_BITBLT, 16, 24}, Case{EMR_STRETCHDIBITS, 16, 64}, Case{EMR_STRETCHDIBITS, 24, 32},
                         Case{EMR_ALPHABLEND, 16, 24}, Case{EMR_TRANSPARENTBLT, 36, 92}}) {
        SCOPED_TRACE(c.Type);
        TEmfCommand blt = Command(c.Type);
        blt.Box = {0, 0, 3, 2};
        blt.Source = {0, 0, 3, 2};
        if (c.Type != EMR_BITBLT) blt.Dib = EncodeDib(image);
        TEmfRecord r = EncodeEmfCommand(blt);
        // The untouched record must decode, so that the exception below can only come from the two
        // values changed in between.
        ASSERT_NO_THROW(DecodeEmfCommand(r));
        auto put = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) r.Params[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put(c.Corner, INT_MAX - 1);
        // INT_MAX - 1 plus 100 lies beyond the largest int, so the right edge cannot be expressed.
        put(c.Size, 100);
        EXPECT_THROW(DecodeEmfCommand(r), EInvalidGraphic);
    }
}
