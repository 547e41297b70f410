// The cursor and merged blocks: keys and the wheel never leave it inside a block.
#include "platform/win/VirtualKeys.h"
#include "tests/grid/BaseGridFixture.h"

namespace {
struct KeyCase {
    int fromCol, fromRow;
    Word key;
    int toCol, toRow;
};
class BaseGridKeys : public ::testing::TestWithParam<KeyCase> {};
}  // namespace

// A block over columns 2..4 and rows 2..3.
TEST_P(BaseGridKeys, CursorStepsAroundMergedBlocks) {
    const KeyCase k = GetParam();
    GridOnForm<> f;
    f.grid->MergeCells(2, 2, 3, 2);
    f.grid->SetCol(k.fromCol);
    f.grid->SetRow(k.fromRow);
    f.app.KeyPress(f.grid, k.key);
    EXPECT_EQ(f.grid->Col(), k.toCol);
    EXPECT_EQ(f.grid->Row(), k.toRow);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseGridKeys, ::testing::Values(
    KeyCase{2, 2, VK_RIGHT, 5, 2},   // from the base of the 3-wide block: the cell after it
    KeyCase{2, 2, VK_DOWN, 2, 4},    // from the base of the 2-high block: the row below it
    KeyCase{3, 1, VK_DOWN, 2, 2},    // onto a covered cell: its base cell
    KeyCase{5, 3, VK_LEFT, 2, 2},    // into the block from the right
    KeyCase{4, 4, VK_UP, 2, 2},      // into the block from below
    KeyCase{3, 3, VK_LEFT, 1, 3},    // from inside the block (set by the program): left of it
    KeyCase{3, 3, VK_UP, 3, 1}));    // from inside the block: above it

namespace {
class BaseGridKeysFromInside : public ::testing::TestWithParam<KeyCase> {};
}  // namespace

// From a covered cell Left goes on from the column the block's width before its base
// column (Up from the row above the base row), never into the fixed cells; the
// platform's step and the base-cell rule follow. A block over columns 3..4, rows 4..5.
TEST_P(BaseGridKeysFromInside, LeftAndUpLeaveTheBlockFromItsFarSide) {
    const KeyCase k = GetParam();
    GridOnForm<> f;
    f.grid->MergeCells(3, 4, 2, 2);
    f.grid->MergeCells(1, 1, 2, 2);  // a block in the top-left corner, next to the fixed cells
    f.grid->SetCol(k.fromCol);
    f.grid->SetRow(k.fromRow);
    f.app.KeyPress(f.grid, k.key);
    EXPECT_EQ(f.grid->Col(), k.toCol);
    EXPECT_EQ(f.grid->Row(), k.toRow);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseGridKeysFromInside, ::testing::Values(
    KeyCase{4, 5, VK_LEFT, 1, 5},    // column 3 - 1 = 2, then one more
    KeyCase{4, 5, VK_UP, 4, 2},      // row 4 - 1 = 3, then one more
    KeyCase{2, 2, VK_LEFT, 1, 1},    // column 1 - 1 would be fixed: column 1, then the corner block
    KeyCase{2, 2, VK_UP, 1, 1}));    // row 1 - 1 would be fixed: row 1

TEST(BaseGridWheel, WheelLeavesTheCursorOnABaseCell) {
    GridOnForm<> f;
    f.grid->MergeCells(1, 3, 2, 2);  // columns 1..2, rows 3..4
    f.grid->SetCol(2);
    f.grid->SetRow(2);
    HWND w = f.grid->Handle();
    TPoint at{f.grid->Width() / 2, f.grid->Height() / 2};
    f.app.Wheel(w, at, -120);  // one notch down: row 3, a covered cell
    EXPECT_EQ(f.grid->Col(), 1);
    EXPECT_EQ(f.grid->Row(), 3);
    f.grid->SetCol(2);
    f.grid->SetRow(5);
    f.app.Wheel(w, at, 120);   // one notch up: row 4, covered
    EXPECT_EQ(f.grid->Col(), 1);
    EXPECT_EQ(f.grid->Row(), 3);
}

TEST(BaseGridSelection, EveryCellOfTheCurrentBlockCountsAsSelected) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    g->MergeCells(2, 2, 2, 2);
    g->SetCol(2);
    g->SetRow(2);
    EXPECT_TRUE(g->IsSelected(3, 3));
    EXPECT_TRUE(g->IsSelected(2, 2));
    EXPECT_FALSE(g->IsSelected(4, 2));
    EXPECT_FALSE(g->IsSelected(0, 2));  // fixed cells never
    g->SetCol(5);
    EXPECT_FALSE(g->IsSelected(3, 3));
}
