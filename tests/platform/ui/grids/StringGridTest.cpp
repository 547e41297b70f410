// The string grid's cells: deleting and moving lines carries texts, objects and sizes;
// whole columns and rows read and assign as string lists.
#include "tests/platform/ui/grids/GridFixture.h"

TEST_F(GridTest, DeleteRowMovesTextsObjectsAndHeightsUp) {
    TObject tag;
    grid->SetObjects(2, 6, &tag);
    grid->SetRowHeights(6, 40);
    grid->SetRow(8);
    grid->DeleteRow(5);
    EXPECT_EQ(grid->RowCount(), 39);
    EXPECT_EQ(grid->Cells(2, 5), "2:6");
    EXPECT_EQ(grid->Objects(2, 5), &tag);
    EXPECT_EQ(grid->RowHeights(5), 40);
    EXPECT_EQ(grid->Cells(2, 38), "2:39");
    EXPECT_EQ(grid->Cells(2, 39), "");
    EXPECT_EQ(grid->Row(), 7);  // the cursor stays on its row
}

TEST_F(GridTest, MovingAColumnCarriesItsCellsAndWidth) {
    TObject tag;
    grid->SetObjects(1, 2, &tag);
    grid->SetColWidths(1, 30);
    grid->MoveColumn(1, 4);
    EXPECT_EQ(grid->Cells(4, 2), "1:2");
    EXPECT_EQ(grid->Cells(1, 2), "2:2");
    EXPECT_EQ(grid->Objects(4, 2), &tag);
    EXPECT_EQ(grid->ColWidths(4), 30);
    EXPECT_EQ(grid->ColWidths(1), 64);

    // The notification alone (as a derived grid calls it) moves the cells, not the widths.
    grid->NotifyColumnMoved(4, 1);
    EXPECT_EQ(grid->Cells(1, 2), "1:2");
    EXPECT_EQ(grid->Objects(1, 2), &tag);
    EXPECT_EQ(grid->ColWidths(4), 30);
}

TEST_F(GridTest, ColumnsAndRowsAssignTextsAndObjects) {
    TObject a, b;
    TStringList list;
    list.AddObject("x", &a);
    list.Add("");
    list.AddObject("z", &b);

    grid->SetCols(3, &list);
    EXPECT_EQ(grid->Cells(3, 0), "x");
    EXPECT_EQ(grid->Objects(3, 0), &a);
    EXPECT_EQ(grid->Cells(3, 1), "");
    EXPECT_EQ(grid->Objects(3, 2), &b);
    EXPECT_EQ(grid->Cells(3, 3), "");  // lines beyond the source are emptied
    EXPECT_EQ(grid->Cells(3, 39), "");

    grid->SetRows(7, grid->Cols(3));
    EXPECT_EQ(grid->Rows(7)->Count(), 6);
    EXPECT_EQ(grid->Cells(0, 7), "x");
    EXPECT_EQ(grid->Objects(2, 7), &b);
    EXPECT_EQ(grid->Cells(5, 7), "");

    TStringList copy;
    copy.Assign(grid->Rows(7));
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy.Objects(0), &a);
    EXPECT_EQ(copy[2], "z");
}

// A line's cells trade places as slots: Move empties the cell it takes from, and an index
// beyond the line is refused.
TEST_F(GridTest, LinesExchangeAndMoveTheirCells) {
    TObject a, b;
    grid->SetCells(1, 2, "a");
    grid->SetObjects(1, 2, &a);
    grid->SetCells(4, 2, "b");
    grid->SetObjects(4, 2, &b);
    TStrings* row = grid->Rows(2);
    row->Exchange(1, 4);
    EXPECT_EQ(grid->Cells(1, 2), "b");
    EXPECT_EQ(grid->Objects(1, 2), &b);
    EXPECT_EQ(grid->Cells(4, 2), "a");
    EXPECT_EQ(grid->Objects(4, 2), &a);
    row->Move(4, 0);
    EXPECT_EQ(grid->Cells(0, 2), "a");
    EXPECT_EQ(grid->Objects(0, 2), &a);
    EXPECT_EQ(grid->Cells(4, 2), "");
    EXPECT_EQ(grid->Objects(4, 2), nullptr);
    EXPECT_EQ(grid->Objects(1, 2), &b);
    EXPECT_THROW(row->Exchange(0, row->Count()), EStringListError);
    EXPECT_THROW(grid->Cols(1)->Move(-1, 0), EStringListError);
    EXPECT_EQ(grid->Objects(0, 2), &a);
}
