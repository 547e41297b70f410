// Keys, clicks, drags and the wheel as a user gives them: cursor movement with
// scrolling, range selection, refusals, sizing and moving lines.
#include "tests/platform/ui/grids/GridFixture.h"

#include "platform/ui/Screen.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Presses Key with the modifier held.
void KeyWith(HeadlessApp& app, Word Modifier, Word Key) {
    // The modifier goes down before the key and comes up after it, so the grid sees it held for
    // this one press and later plain keys are not affected.
    app.KeyDown(Modifier);
    app.KeyPress(Key);
    app.KeyUp(Modifier);
}

}  // namespace

TEST_F(GridTest, DownPastTheLastWholeRowScrollsOneRowAtATime) {
    int changes = 0;
    grid->OnTopLeftChanged = [&](TObject*) { ++changes; };
    const int visible = grid->VisibleRowCount();
    // The cursor starts on row 1, below the fixed row, so visible - 1 presses bring it to row
    // number visible, the last whole row, without scrolling.
    for (int i = 1; i < visible; ++i) app.KeyPress(VK_DOWN);
    EXPECT_EQ(grid->Row(), visible);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(changes, 0);

    // Each further press needs one scroll. After two, rows 3 to visible + 2 are the whole ones,
    // and the handler has run twice.
    app.KeyPress(VK_DOWN);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(grid->Row(), visible + 2);
    EXPECT_EQ(grid->TopRow(), 3);  // the cursor is the last whole row
    EXPECT_EQ(changes, 2);          // once per change
}

TEST_F(GridTest, PagingAndTheEndsOfTheGrid) {
    const int visible = grid->VisibleRowCount();
    // A page moves the cursor and the top row by the same visible rows, so the cursor keeps its
    // place in the window.
    app.KeyPress(VK_NEXT);
    EXPECT_EQ(grid->Row(), 1 + visible);
    EXPECT_EQ(grid->TopRow(), 1 + visible);
    app.KeyPress(VK_PRIOR);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TopRow(), 1);

    // End alone stays in its row; with Ctrl it goes to the last row, 39. Home stops at column 1
    // because column 0 is fixed.
    app.KeyPress(VK_END);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 1);
    KeyWith(app, VK_CONTROL, VK_END);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 39);
    EXPECT_FALSE(IsRectEmpty(grid->CellRect(5, 39)));  // scrolled into view
    app.KeyPress(VK_HOME);
    EXPECT_EQ(grid->Col(), 1);
    KeyWith(app, VK_CONTROL, VK_HOME);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TopRow(), 1);
    app.KeyPress(VK_UP);  // never into the fixed row
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, TabMovesAcrossOnlyWithTheTabsOption) {
    // The last column is where Tab has to wrap, so the two settings of goTabs give different
    // results here.
    grid->SetCol(5);
    app.KeyPress(VK_TAB);
    EXPECT_EQ(grid->Col(), 5);  // without goTabs the focus may leave; the cursor stays
    app.Focus(grid);
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    // Tab wraps from (5, 1) to (1, 2), passing over fixed column 0, and Shift+Tab takes the same
    // step back.
    app.KeyPress(VK_TAB);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    KeyWith(app, VK_SHIFT, VK_TAB);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, ShiftWithArrowsExtendsTheSelectionFromTheAnchor) {
    grid->SetCol(2);
    grid->SetRow(3);
    // The anchor is (2, 3). Two steps down and one right put the cursor on (3, 5), and the
    // selection spans the two cells, in the order left, top, right, bottom.
    KeyWith(app, VK_SHIFT, VK_DOWN);
    KeyWith(app, VK_SHIFT, VK_DOWN);
    KeyWith(app, VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 3, 5}));
    EXPECT_EQ(grid->Row(), 5);
    // Three steps up take the cursor from row 5 to row 2, across the anchor's row 3. The rectangle
    // stays ordered: the cursor's row becomes the top and the anchor's the bottom.
    KeyWith(app, VK_SHIFT, VK_UP);
    KeyWith(app, VK_SHIFT, VK_UP);
    KeyWith(app, VK_SHIFT, VK_UP);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));  // the anchor stays at (2, 3)
    // Without Shift the selection shrinks to the cursor's new cell, one below (3, 2).
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 3, 3, 3}));

    // Without goRangeSelect, Shift+Down acts as a plain Down and selects one cell.
    grid->SetOptions(grid->Options() - TGridOptions{goRangeSelect});
    KeyWith(app, VK_SHIFT, VK_DOWN);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 4, 3, 4}));
}

TEST_F(GridTest, ARefusedCellKeepsTheCursor) {
    std::vector<TGridCoord> asked;
    // The handler answers through can, and refuses every cell of row 2 whatever its column.
    grid->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
        asked.push_back({c, r});
        can = r != 2;
    };
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(grid->Row(), 1);
    // Refusing (3, 2) refuses the whole move: the column does not go to 3 on its own.
    app.Click(Window(), Centre(3, 2));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    // Setting the row from code asks the handler too, about (1, 3), the target in the unchanged
    // column.
    grid->SetRow(3);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(asked.front(), (TGridCoord{1, 2}));
    EXPECT_EQ(asked.back(), (TGridCoord{1, 3}));
}

TEST_F(GridTest, AClickMovesTheCursorAndADragSelectsARange) {
    int clicks = 0;
    grid->OnClick = [&](TObject*) { ++clicks; };
    app.Click(Window(), Centre(3, 4));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(clicks, 1);

    // The press sets the anchor at (2, 2) and the cursor ends at (4, 5), which is why the column
    // is still 4 after the click on the fixed cell below.
    app.Drag(Window(), Centre(2, 2), Centre(4, 5));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 4, 5}));
    EXPECT_EQ(grid->GridState(), gsNormal);

    app.Click(Window(), Centre(0, 3));  // a fixed cell does not take the cursor
    EXPECT_EQ(grid->Col(), 4);
}

TEST_F(GridTest, ADragBelowTheCellsScrollsOnTheTimer) {
    const TPoint from = Centre(2, 2);
    const TPoint below{from.X, grid->ClientHeight() + 20};
    app.MouseDown(Window(), from);
    app.MouseMove(Window(), below);
    // Read after the move, so that only scrolling done by the timer is counted.
    const int top = grid->TopRow();
    // Three periods of 60 scroll three rows. The selection's top stays at row 2, by now scrolled
    // out of view, while its bottom follows the last whole row.
    app.Advance(60 * 3);
    EXPECT_EQ(grid->TopRow(), top + 3);
    EXPECT_EQ(grid->Selection().Top, 2);
    EXPECT_EQ(grid->Selection().Bottom, grid->TopRow() + grid->VisibleRowCount() - 1);
    app.MouseUp(Window(), below);
    app.Advance(60 * 3);
    EXPECT_EQ(grid->TopRow(), top + 3);  // the timer stopped with the release
}

TEST_F(GridTest, DraggingAColumnBorderInTheHeaderSizesTheColumn) {
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing});
    // The right edge of the rectangle is the grid line itself, and a height of 10 lies inside the
    // 24-pixel header row.
    const TRect r = grid->CellRect(2, 0);
    const int changes = grid->WidthChanges;
    app.Drag(Window(), {r.Right, 10}, {r.Right + 15, 10});
    EXPECT_EQ(grid->ColWidths(2), 64 + 15);
    // The width change is notified once for the whole drag.
    EXPECT_EQ(grid->WidthChanges, changes + 1);
    EXPECT_EQ(grid->Col(), 1);  // a sizing press does not move the cursor

    // The same drag without the option (or below the header) selects instead.
    grid->SetOptions(grid->Options() - TGridOptions{goColSizing});
    // Taken anew, because column 3 moved 15 pixels to the right when column 2 grew.
    const TRect r2 = grid->CellRect(3, 0);
    app.Drag(Window(), {r2.Right, 10}, {r2.Right + 15, 10});
    EXPECT_EQ(grid->ColWidths(3), 64);

    // Rows size the same way on their borders in the fixed column, with the split cursor.
    grid->SetOptions(grid->Options() + TGridOptions{goRowSizing});
    const TRect rr = grid->CellRect(0, 2);
    // Hovering is enough to change the cursor; no button is down yet.
    app.MouseMove(Window(), {10, rr.Bottom});
    EXPECT_EQ(GetCursor(), Screen->Cursors(crVSplit));
    app.Drag(Window(), {10, rr.Bottom}, {10, rr.Bottom - 10});
    EXPECT_EQ(grid->RowHeights(2), 24 - 10);

    // Released beyond the client area, the sizing is dropped.
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing});
    const TRect r3 = grid->CellRect(1, 0);
    app.Drag(Window(), {r3.Right, 10}, {grid->ClientWidth() + 30, 10});
    EXPECT_EQ(grid->ColWidths(1), 64);
}

TEST_F(GridTest, DraggingAHeaderWithColumnMovingMovesTheColumn) {
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    // The width of 50 and the tagged object mark column 1, so the checks can tell that its width,
    // texts and objects all travel with it.
    grid->SetColWidths(1, 50);
    TObject tag;
    grid->SetObjects(1, 7, &tag);
    std::vector<std::pair<int, int>> moves;
    grid->OnColumnMoved = [&](TObject*, int from, int to) { moves.push_back({from, to}); };
    grid->SetCol(1);

    // Column 1 goes to place 3, and the old columns 2 and 3 each shift one place left. The texts
    // name their original column, so "2:7" now stands in column 1.
    app.Drag(Window(), Centre(1, 0), Centre(3, 0));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (std::pair<int, int>{1, 3}));
    EXPECT_EQ(grid->Cells(3, 7), "1:7");
    EXPECT_EQ(grid->Cells(1, 7), "2:7");
    EXPECT_EQ(grid->Objects(3, 7), &tag);
    EXPECT_EQ(grid->ColWidths(3), 50);
    EXPECT_EQ(grid->Col(), 3);  // the cursor stays on its column
}

TEST_F(GridTest, TheWheelMovesTheRowWhenNobodyHandlesIt) {
    // A negative delta turns the wheel down: one notch moves the cursor one row, from 1 to 2.
    app.Wheel(Window(), Centre(2, 2), -WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 2);
    app.Wheel(Window(), Centre(2, 2), WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 1);

    // Setting handled stops the grid's own step, so the same notch now leaves the row at 1.
    grid->OnMouseWheelDown = [](TObject*, TShiftState, TPoint, bool& handled) { handled = true; };
    app.Wheel(Window(), Centre(2, 2), -WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), 1);
}
