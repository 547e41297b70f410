// Counts, sizes and their errors; where cells lie; the scroll position and its bars.
#include "tests/platform/ui/grids/GridFixture.h"

#include <functional>

#include "platform/rtl/Convert.h"
#include "platform/win/ScrollBars.h"
#include "tests/support/VerticalBar.h"

namespace {

String ErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EInvalidGridOperation& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

TEST(GridDefaults, ANewGridHasTheDecidedSettings) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    auto* grid = new TStringGrid(form);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->DefaultColWidth(), 64);
    EXPECT_EQ(grid->DefaultRowHeight(), 24);
    EXPECT_EQ(grid->GridLineWidth(), 1);
    EXPECT_EQ(grid->Options(),
              (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect}));
    EXPECT_EQ(grid->ScrollBars(), ssBoth);
    EXPECT_EQ(grid->Color(), clWindow);
    EXPECT_EQ(grid->FixedColor(), clBtnFace);
    EXPECT_EQ(grid->BorderStyle(), bsSingle);
    EXPECT_TRUE(grid->DefaultDrawing());
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, CountsAndFixedCountsKeepTheirRules) {
    grid->SetColCount(0);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);  // a fixed count not below the count drops to count - 1

    EXPECT_EQ(ErrorOf([&] { grid->SetFixedRows(-1); }), "Grid index out of range");
    EXPECT_EQ(ErrorOf([&] { grid->SetFixedRows(40); }), "Fixed row count must be less than row count");
    EXPECT_EQ(ErrorOf([&] { grid->SetFixedCols(1); }), "Fixed column count must be less than column count");
    EXPECT_EQ(grid->FixedRows(), 1);
}

TEST_F(GridTest, SizesReadBeyondTheCountGiveTheDefaultAndCannotBeWrittenThere) {
    grid->SetRowHeights(3, 40);
    EXPECT_EQ(grid->RowHeights(3), 40);
    EXPECT_EQ(grid->RowHeights(40), 24);
    EXPECT_EQ(ErrorOf([&] { grid->SetRowHeights(40, 10); }), "Grid index out of range");
    EXPECT_EQ(ErrorOf([&] { grid->SetColWidths(6, 10); }), "Grid index out of range");

    int before = grid->HeightChanges;
    grid->SetDefaultRowHeight(30);
    EXPECT_EQ(grid->RowHeights(3), 30);  // every row is reset
    EXPECT_EQ(grid->RowHeights(39), 30);
    EXPECT_EQ(grid->HeightChanges, before + 1);
}

TEST_F(GridTest, CellsAndPointsMeetOnTheLayout) {
    TRect r = grid->CellRect(2, 3);
    // Each line takes its size and one pixel of grid line; the line belongs to the cell.
    EXPECT_EQ(r.Left, 64 + 1 + 64 + 1);
    EXPECT_EQ(r.Top, 3 * 25);
    EXPECT_EQ(r.Right - r.Left, 64);
    int c = 0, rr = 0;
    grid->MouseToCell(r.Right, r.Top, c, rr);  // on its vertical line
    EXPECT_EQ(c, 2);
    EXPECT_EQ(rr, 3);

    grid->MouseToCell(-1, 5, c, rr);
    EXPECT_EQ(c, -1);
    grid->MouseToCell(grid->ClientWidth() + 3, 5, c, rr);
    EXPECT_EQ(c, -1);

    grid->SetTopRow(10);
    EXPECT_TRUE(IsRectEmpty(grid->CellRect(2, 3)));  // scrolled out of view
    EXPECT_EQ(grid->CellRect(2, 0).Top, 0);         // the fixed row stays
    EXPECT_EQ(grid->CellRect(2, 10).Top, 25);
}

// Every change of the layout moves the cells: the rectangle a cell is given and the one
// it is painted in afterwards are where the sizes, lines, fixed counts, scroll position
// and client size of the moment put it, whatever was worked out for a paint before.
TEST_F(GridTest, CellsLieWhereTheLayoutOfTheMomentPutsThem) {
    // Where the layout puts a cell in view, from the sizes alone.
    auto expected = [&](int ACol, int ARow) {
        const int lw = grid->GridLineWidth();
        auto start = [&](int index, int fixed, int first, auto size) {
            int pos = 0;
            for (int i = 0; i < fixed; ++i) pos += size(i) + lw;
            for (int i = first; i < index; ++i) pos += size(i) + lw;
            return pos;
        };
        const int x = start(ACol, grid->FixedCols(), grid->LeftCol(), [&](int i) { return grid->ColWidths(i); });
        const int y = start(ARow, grid->FixedRows(), grid->TopRow(), [&](int i) { return grid->RowHeights(i); });
        return TRect{x, y, x + grid->ColWidths(ACol), y + grid->RowHeights(ARow)};
    };
    struct Change {
        const char* What;
        std::function<void()> Make;
    };
    const Change changes[] = {
        {"a column's width", [&] { grid->SetColWidths(2, 30); }},
        {"a row's height", [&] { grid->SetRowHeights(3, 11); }},
        {"the default width", [&] { grid->SetDefaultColWidth(41); }},
        {"the default height", [&] { grid->SetDefaultRowHeight(17); }},
        {"the line width", [&] { grid->SetGridLineWidth(3); }},
        {"a column moved", [&] { grid->MoveColumn(1, 4); }},
        {"a row moved", [&] { grid->MoveRow(1, 5); }},
        {"a column deleted", [&] { grid->DeleteColumn(1); }},
        {"a row deleted", [&] { grid->DeleteRow(2); }},
        {"the fixed columns", [&] { grid->SetFixedCols(2); }},
        {"the fixed rows", [&] { grid->SetFixedRows(2); }},
        {"the rows scrolled", [&] { grid->SetTopRow(4); }},
        {"the columns scrolled", [&] { grid->SetLeftCol(2); }},
        {"the grid narrowed", [&] { form->SetClientWidth(300); }},
        {"the rows counted anew", [&] { grid->SetRowCount(30); }},
    };
    const TGridCoord cell{3, 6};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        // Sizes of their own for the lines about the cell, so that a move or a deletion
        // shows in where it lies.
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 60 + 5 * c);
        for (int r = 0; r < grid->RowCount(); ++r) grid->SetRowHeights(r, 16 + r % 4);
        app.RunUntilIdle();
        ASSERT_EQ(grid->CellRect(cell.X, cell.Y), expected(cell.X, cell.Y));  // worked out for this layout
        change.Make();
        app.RunUntilIdle();
        EXPECT_EQ(grid->CellRect(cell.X, cell.Y), expected(cell.X, cell.Y));
        grid->Drawn.clear();
        grid->DrawnRects.clear();
        grid->InvalidateCell(cell.X, cell.Y);
        app.RunUntilIdle();
        bool painted = false;
        for (size_t i = 0; i < grid->Drawn.size(); ++i) {
            if (grid->Drawn[i].first.X != cell.X || grid->Drawn[i].first.Y != cell.Y) continue;
            painted = true;
            EXPECT_EQ(grid->DrawnRects[i], expected(cell.X, cell.Y));
        }
        EXPECT_TRUE(painted);
        // Back to the fixture's layout for the next change.
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        grid->SetGridLineWidth(1);
        grid->SetColCount(6);
        grid->SetRowCount(40);
        grid->SetTopRow(1);
        grid->SetLeftCol(1);
        form->SetClientWidth(400);
    }
}

TEST_F(GridTest, RightToLeftOrientationMirrorsCellsAndPoints) {
    const TRect before = grid->CellRect(2, 3);
    grid->ChangeOrientation(true);
    const TRect after = grid->CellRect(2, 3);
    EXPECT_EQ(after.Right, grid->ClientWidth() - before.Left);
    EXPECT_EQ(after.Width(), before.Width());
    app.Click(Window(), Centre(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(GridTest, VisibleCountsCountWholeCellsOnly) {
    int wholeRows = (grid->ClientHeight() - 25) / 25;
    EXPECT_EQ(grid->VisibleRowCount(), wholeRows);
    int wholeCols = (grid->ClientWidth() - 65) / 65;
    EXPECT_EQ(grid->VisibleColCount(), wholeCols);
    // The last top row still shows the last row whole.
    EXPECT_EQ(grid->MaxTopLeft().Y, 40 - wholeRows);
    grid->SetTopRow(1000);
    EXPECT_EQ(grid->TopRow(), 40 - wholeRows);
}

TEST_F(GridTest, CellsWrittenBeyondTheCountsShowOnceTheCountsGrow) {
    grid->SetCells(8, 45, "far");
    EXPECT_EQ(grid->Cells(8, 45), "far");
    grid->SetRowCount(10);
    grid->SetRowCount(50);
    grid->SetColCount(9);
    EXPECT_EQ(grid->Cells(8, 45), "far");
    EXPECT_EQ(grid->Cells(2, 30), "2:30");
}

TEST_F(GridTest, TheVerticalThumbFollowsTheTopRowOnTheScale127) {
    int maxTop = grid->MaxTopLeft().Y;
    for (int top : {1, 10, maxTop}) {
        grid->SetTopRow(top);
        EXPECT_EQ(GetScrollPos(Window(), SB_VERT), MulDiv(top - 1, 127, maxTop - 1)) << top;
    }
    // A thumb dropped at 64 shows the row it stands for.
    SendMessage(Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 64), 0);
    EXPECT_EQ(grid->TopRow(), MulDiv(64, maxTop - 1, 127) + 1);
    // Dragging the thumb scrolls only with thumb tracking.
    SendMessage(Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(grid->TopRow(), MulDiv(64, maxTop - 1, 127) + 1);
    grid->SetOptions(grid->Options() + TGridOptions{goThumbTracking});
    SendMessage(Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(grid->TopRow(), 1);
    SendMessage(Window(), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(grid->TopRow(), 1 + grid->VisibleRowCount());
}

TEST_F(GridTest, BarsShowOnlyWhileThereIsSomethingToScroll) {
    EXPECT_TRUE(GetWindowLong(Window(), GWL_STYLE) & WS_VSCROLL);
    grid->SetRowCount(3);
    EXPECT_FALSE(GetWindowLong(Window(), GWL_STYLE) & WS_VSCROLL);
    grid->SetScrollBars(ssNone);
    grid->SetRowCount(40);
    EXPECT_FALSE(GetWindowLong(Window(), GWL_STYLE) & WS_VSCROLL);
}

// The grid's window made again, with more rows than fit or with rows that fit, has the
// vertical bar once the rows do not fit, and its arrows move the rows.
TEST_F(GridTest, AGridMadeAgainShowsItsBarWhenTheRowsDoNotFit) {
    for (int rows : {40, 3}) {
        SCOPED_TRACE(rows);
        grid->SetRowCount(rows);
        grid->SetBorderStyle(grid->BorderStyle() == bsSingle ? bsNone : bsSingle);
        app.RunUntilIdle();
        grid->SetRowCount(40);
        app.RunUntilIdle();
        EXPECT_TRUE(VerticalBarWorks(app, Window(), [&] { return grid->TopRow(); }));
    }
}

namespace {
struct FixedCase {
    bool rows;         // FixedRows and TopRow, else FixedCols and LeftCol
    int firstBefore;   // the first scrollable line shown before the change
    int fixed;         // the new fixed count
    int firstAfter;
    int notices;       // OnTopLeftChanged calls
};
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << (c.rows ? "rows" : "columns") << " from " << c.firstBefore << ", fixed " << c.fixed;
}
class GridFixedCounts : public GridTest, public ::testing::WithParamInterface<FixedCase> {};
}  // namespace

// A new fixed count puts the first scrollable line first; that moves the top-left cell
// through its setter, so the grid's owner hears of it as of any other scrolling.
TEST_P(GridFixedCounts, ChangingTheFixedCountMovesTheTopLeftCellWithItsNotice) {
    const FixedCase c = GetParam();
    grid->SetColCount(20);
    if (c.rows) grid->SetTopRow(c.firstBefore);
    else grid->SetLeftCol(c.firstBefore);
    int notices = 0;
    grid->OnTopLeftChanged = [&](TObject*) { ++notices; };

    if (c.rows) grid->SetFixedRows(c.fixed);
    else grid->SetFixedCols(c.fixed);
    EXPECT_EQ(c.rows ? grid->TopRow() : grid->LeftCol(), c.firstAfter);
    EXPECT_EQ(notices, c.notices);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridFixedCounts, ::testing::Values(
    FixedCase{true, 5, 2, 2, 1},      // scrolled: back to the first scrollable row
    FixedCase{true, 1, 3, 3, 1},
    FixedCase{true, 1, 0, 0, 1},
    FixedCase{true, 2, 2, 2, 0},      // already first: no notice
    FixedCase{false, 4, 2, 2, 1},
    FixedCase{false, 1, 0, 0, 1}));
