// Where a cell's object and a cell's check box stand in the cell, for every alignment.
#include <gtest/gtest.h>

#include "grid/VerAvurGraphicPlace.h"

namespace {

// A cell 100 wide and 40 high, its text taking 30 pixels with the gap.
constexpr TRect Cell{10, 20, 110, 60};
constexpr int TextRoom = 30;

}  // namespace

TEST(CellGraphicPlace, TheObjectStandsWhereItsAlignmentsPutIt) {
    struct Case {
        const char* Name;
        TCellHAlign HAlign;
        // Beside the text, this alignment decides where the room is measured from: before
        // right-aligned text the graphic starts at 110 - 30 - 16 = 64, after left-aligned text at
        // 10 + 30 = 40 with no extra pixel. Centred text expects the same 64 as right-aligned
        // text.
        TAlignment TextAlign;
        TCellVAlign VAlign;
        int Width, Height, Room;
        TRect Placed;
    } Cases[] = {
        {"left, top", haLeft, taRightJustify, vaTop, 16, 12, TextRoom, {11, 21, 27, 33}},
        {"right, bottom", haRight, taLeftJustify, vaBottom, 16, 12, TextRoom, {93, 47, 109, 59}},
        {"centred", haCenter, taLeftJustify, vaCenter, 16, 12, TextRoom, {52, 34, 68, 46}},
        {"centred, too large: one pixel in", haCenter, taLeftJustify, vaCenter, 120, 50, TextRoom, {11, 21, 131, 71}},
        {"centred, exactly the cell's size", haCenter, taLeftJustify, vaCenter, 100, 40, TextRoom, {11, 21, 111, 61}},
        {"before left-aligned text", haBeforeText, taLeftJustify, vaAboveText, 16, 12, TextRoom, {11, 21, 27, 33}},
        {"before right-aligned text", haBeforeText, taRightJustify, vaTop, 16, 12, TextRoom, {64, 21, 80, 33}},
        {"before centred text", haBeforeText, taCenter, vaTop, 16, 12, TextRoom, {64, 21, 80, 33}},
        {"before a text too wide: one pixel in", haBeforeText, taRightJustify, vaTop, 16, 12, 95, {11, 21, 27, 33}},
        {"after left-aligned text", haAfterText, taLeftJustify, vaUnderText, 16, 12, TextRoom, {40, 48, 56, 60}},
        {"after right-aligned text", haAfterText, taRightJustify, vaTop, 16, 12, TextRoom, {93, 21, 109, 33}},
        {"after no text", haAfterText, taLeftJustify, vaTop, 16, 12, 0, {10, 21, 26, 33}},
        {"full", haFull, taLeftJustify, vaFull, 16, 12, TextRoom, {10, 20, 110, 60}},
    };
    // The one-pixel inset gives 11 and 21 at the left and top, 110 - 1 - 16 = 93 and 60 - 1 - 12 =
    // 47 at the right and bottom. Centring halves the spare room, 10 + (100 - 16) / 2 = 52, and
    // falls back to the inset when nothing is spare, even at an exact fit.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PlaceCellGraphic(Cell, C.Width, C.Height, C.Room, C.HAlign, C.TextAlign, C.VAlign), C.Placed);
    }
}

TEST(CellGraphicPlace, ACheckBoxFollowsTheTextAlignmentAndKeepsItsHeight) {
    const TRect Placed{50, 25, 63, 38};
    struct Case {
        const char* Name;
        TAlignment TextAlign;
        bool BeforeText;
        // Centred text 30 wide begins at 10 + (100 - 30) / 2 = 45, so a box of 13 before it starts
        // at 32. With a room of 0 the box is centred by itself, 10 + (100 - 13) / 2 = 53 in whole
        // pixels.
        int Room;
        int Left;
    } Cases[] = {
        {"left", taLeftJustify, true, TextRoom, 11},
        {"right, before the text", taRightJustify, true, TextRoom, 66},
        {"right, alone", taRightJustify, false, TextRoom, 96},
        {"centred, before the text", taCenter, true, TextRoom, 32},
        {"centred, no text", taCenter, true, 0, 53},
        {"centred, alone", taCenter, false, TextRoom, 53},
        {"centred before a text wider than the cell: one pixel in", taCenter, true, 200, 11},
        {"right before a text wider than the cell: one pixel in", taRightJustify, true, 200, 11},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Only the top and bottom of Placed come back; its left edge of 50 appears in no expected
        // rectangle.
        EXPECT_EQ(PlaceCheckGlyph(Cell, Placed, 13, C.Room, C.TextAlign, C.BeforeText),
                  (TRect{C.Left, Placed.Top, C.Left + 13, Placed.Bottom}));
    }
}
