// Hidden rows and columns: the index mapping, hiding and showing with texts, cell
// objects and heights kept, rows inserted and removed around hidden ones, and the hidden
// row's colour following it on screen.
#include <gtest/gtest.h>

#include <vector>

#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "grid/VerObjIntList.h"
#include "tests/grid/BaseGridFixture.h"
#include "tests/grid/PaintFixture.h"

namespace {

using HiddenGrid = GridOnForm<TRedIzevozUvuv>;

// Rows 0..9 with one fixed row; column 1 holds "r<row>", row r is 20 + r pixels high,
// and each row has a comment in column 2 to show its cell object travels with it.
void FillRows(TRedIzevozUvuv* G, int Rows) {
    G->SetRowCount(Rows);
    G->SetColCount(5);
    for (int r = 0; r < Rows; ++r) {
        G->SetCells(1, r, "r" + IntToStr(r));
        G->SetRowHeights(r, 20 + r);
        G->AddComment(2, r, "c" + IntToStr(r));
    }
}

// The texts of column 1 from the first row on, joined by blanks.
String Column1(TRedIzevozUvuv* G) {
    String S;
    for (int r = 0; r < G->RowCount(); ++r) S += (r ? " " : "") + G->Cells(1, r);
    return S;
}

void ExpectRowsWhole(TRedIzevozUvuv* G) {
    for (int r = 0; r < G->RowCount(); ++r) {
        const String Name = G->Cells(1, r);
        const int Orig = StrToInt(Name.substr(1));
        EXPECT_EQ(G->RowHeights(r), 20 + Orig) << Name;
        String Comment;
        EXPECT_TRUE(G->IsComment(2, r, Comment)) << Name;
        EXPECT_EQ(Comment, "c" + IntToStr(Orig));
    }
}

}  // namespace

TEST(HiddenRows, HideMapsIndexesAndShowRestoresRows) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillRows(G, 10);
    G->HideRows(3, 5);
    EXPECT_EQ(G->RowCount(), 7);
    EXPECT_EQ(G->AllRowCount(), 10);
    EXPECT_EQ(G->NumHiddenRows(), 3);
    EXPECT_EQ(G->RemapRow(6), 3);
    EXPECT_EQ(G->RemapRowInv(3), 6);
    EXPECT_EQ(Column1(G), "r0 r1 r2 r6 r7 r8 r9");
    EXPECT_TRUE(G->IsHiddenRow(4));
    EXPECT_EQ(G->GetCellsEx(1, 4), "r4");  // the record keeps the text
    ExpectRowsWhole(G);
    G->UnHideRows(3, 5);
    EXPECT_EQ(G->NumHiddenRows(), 0);
    EXPECT_EQ(Column1(G), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
    ExpectRowsWhole(G);
}

TEST(HiddenRows, OverlappingRangesAndVisibleStartRow) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillRows(G, 10);
    G->HideRows(4, 4);
    G->HideRows(2, 6);
    EXPECT_EQ(Column1(G), "r0 r1 r7 r8 r9");
    EXPECT_EQ(G->GetCellsEx(1, 5), "r5");
    G->UnHideRows(2, 6);
    EXPECT_EQ(Column1(G), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
    ExpectRowsWhole(G);

    // A range whose first row is shown is left alone.
    G->HideRows(6, 8);
    G->UnHideRows(4, 8);
    EXPECT_EQ(G->NumHiddenRows(), 3);
    // A range with a shown row in the middle comes back in order.
    G->HideRows(4, 4);
    G->UnHideRow(7);  // 4 and 6, 8 stay hidden
    G->UnHideRows(4, 8);
    EXPECT_EQ(Column1(G), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
    ExpectRowsWhole(G);
}

TEST(HiddenRows, BulkHideAndShowAndSelectedRows) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillRows(G, 10);
    TIntList List(0, 0);
    for (int R : {2, 3, 7}) List.Add(R);
    G->HideRowList(&List);
    EXPECT_EQ(Column1(G), "r0 r1 r4 r5 r6 r8 r9");
    EXPECT_EQ(G->RemapRowInv(4), 6);
    G->UnHideRowList();
    EXPECT_EQ(Column1(G), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
    ExpectRowsWhole(G);

    G->MouseActions()->SetDisjunctRowSelect(true);
    G->SetRowSelect(2, true);
    G->SetRowSelect(3, true);
    G->HideSelectedRows();
    EXPECT_EQ(Column1(G), "r0 r1 r4 r5 r6 r7 r8 r9");
    G->UnHideRowsAll();
    EXPECT_EQ(G->NumHiddenRows(), 0);
    EXPECT_EQ(Column1(G), "r0 r1 r2 r3 r4 r5 r6 r7 r8 r9");
}

TEST(HiddenRows, CuttingTheRowCountDropsTheHiddenRowsPastTheNewEnd) {
    const struct {
        std::vector<int> hide;
        int count;
        int hiddenLeft;
        const char* shown;  // after UnHideRowsAll
    } cases[] = {
        {{10}, 4, 0, "r0 r1 r2 r3"},
        {{2, 10}, 4, 1, "r0 r1 r2 r3 r4"},
        {{4}, 4, 1, "r0 r1 r2 r3 r4"},  // right after the last row kept: it stays
        {{5}, 4, 0, "r0 r1 r2 r3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        HiddenGrid F;
        TRedIzevozUvuv* G = F.grid;
        // Texts and heights only: rows cut from the end keep their cell objects for a
        // later growth, which this test is not about.
        G->SetRowCount(12);
        G->SetColCount(5);
        for (int r = 0; r < 12; ++r) {
            G->SetCells(1, r, "r" + IntToStr(r));
            G->SetRowHeights(r, 20 + r);
        }
        for (int r : c.hide) G->HideRow(r);
        G->SetRowCount(c.count);
        EXPECT_EQ(G->NumHiddenRows(), c.hiddenLeft);
        EXPECT_NO_THROW(G->UnHideRowsAll());
        EXPECT_EQ(Column1(G), c.shown);
        for (int r = 0; r < G->RowCount(); ++r) EXPECT_EQ(G->RowHeights(r), 20 + r);
    }
}

TEST(HiddenRows, InsertAndRemoveKeepRowsAndRecordsInStep) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillRows(G, 5);
    G->InsertRows(2, 3);
    EXPECT_EQ(G->RowCount(), 8);
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(G->Cells(1, r), "");
        EXPECT_FALSE(G->HasCellProperties(2, r));
        EXPECT_EQ(G->RowHeights(r), G->DefaultRowHeight());
    }
    EXPECT_EQ(Column1(G), "r0 r1    r2 r3 r4");
    G->RemoveRows(2, 3);
    ExpectRowsWhole(G);

    FillRows(G, 10);
    G->HideRow(8);
    G->RemoveRows(2, 1);
    EXPECT_FALSE(G->IsHiddenRow(8));
    EXPECT_TRUE(G->IsHiddenRow(7));
    G->UnHideRow(7);
    EXPECT_EQ(Column1(G), "r0 r1 r3 r4 r5 r6 r7 r8 r9");
    ExpectRowsWhole(G);

    // Removed rows on both sides of a hidden one: it moves up by one only.
    FillRows(G, 10);
    G->HideRow(4);
    G->RemoveRows(3, 2);  // real rows 3 and 5
    EXPECT_TRUE(G->IsHiddenRow(3));
    G->UnHideRow(3);
    EXPECT_EQ(Column1(G), "r0 r1 r2 r4 r6 r7 r8 r9");
    ExpectRowsWhole(G);
}

TEST(HiddenColumns, HideShowAndLimits) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColCount(5);
    for (int c = 0; c < 5; ++c) {
        G->SetCells(c, 1, "k" + IntToStr(c));
        G->SetColWidths(c, 40 + c);
    }
    G->HideColumns(1, 1);
    EXPECT_EQ(G->ColCount(), 4);
    EXPECT_EQ(G->AllColCount(), 5);
    EXPECT_EQ(G->RemapCol(1), 2);
    EXPECT_EQ(G->RemapColInv(2), 1);
    EXPECT_EQ(G->ColWidths(1), 42);
    EXPECT_EQ(G->Cells(1, 1), "k1");
    EXPECT_EQ(G->AllColWidths(1), 41);
    // Whole rows carry the hidden column's cells.
    G->InsertRows(1, 1);
    EXPECT_EQ(G->Cells(1, 2), "k1");
    G->UnHideColumn(1);
    EXPECT_EQ(G->ColCount(), 5);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(G->ColWidths(c), 40 + c);

    G->HideColumn(512);
    EXPECT_EQ(G->ColCount(), 5);
    G->HideColumns(1, 4);
    EXPECT_EQ(G->ColCount(), 1);
    G->HideColumn(0);  // the last shown column stays
    EXPECT_EQ(G->ColCount(), 1);
    G->UnHideColumnsAll();
    EXPECT_EQ(G->ColCount(), 5);
    EXPECT_EQ(G->NumHiddenColumns(), 0);
}

TEST(HiddenRows, SaveRangeAndRowUpdate) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetRowCount(10);
    G->SetFixedFooters(1);
    EXPECT_EQ(G->GetSaveRowCount(), 10);
    G->SetExportFixedCells(false);
    EXPECT_EQ(G->GetSaveRowCount(), 8);
    EXPECT_EQ(G->GetSaveStartRow(), 1);
    EXPECT_EQ(G->GetSaveEndRow(), 8);

    std::vector<std::pair<int, int>> Heard;
    G->OnRowUpdate = [&](TObject*, int Old, int New) { Heard.emplace_back(Old, New); };
    G->SetRowEx(3);
    G->SetRowEx(3);
    G->BeginUpdate();
    G->SetRowEx(4);
    G->EndUpdate();
    G->SetRowEx(5);
    EXPECT_EQ(Heard, (std::vector<std::pair<int, int>>{{-1, 3}, {3, 5}}));
}

// Through the headless driver: a red cell in a hidden row's neighbour moves up on
// screen while the row is hidden and back afterwards.
TEST(HiddenRows, HiddenRowsLeaveTheScreen) {
    PaintGrid<> P([](TRedIzevozUvuv* G) {
        G->SetRowCount(6);
        G->SetColors(1, 4, clRed);
    });
    TRedIzevozUvuv* G = P.grid;
    auto RedAt = [&](int ARow) {
        const TRect R = P.Cell(1, ARow);
        return P.At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2) == P.Paint(clRed);
    };
    EXPECT_TRUE(RedAt(4));
    G->HideRows(2, 3);
    P.Repaint();
    EXPECT_TRUE(RedAt(2));
    EXPECT_FALSE(RedAt(3));
    G->UnHideRows(2, 3);
    P.Repaint();
    EXPECT_TRUE(RedAt(4));
    EXPECT_FALSE(RedAt(2));

    // A hidden column: displayed column 1 paints real column 2.
    G->SetColors(2, 3, clBlue);
    G->HideColumn(1);
    P.Repaint();
    const TRect R = P.Cell(1, 3);
    EXPECT_EQ(P.At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), P.Paint(clBlue));
}

// Rows still hidden when the grid goes take their cell records and objects with them;
// removing a column takes its cells out of the hidden rows too.
TEST(HiddenRows, RecordsOfRowsLeftHiddenAreFreed) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillRows(G, 6);
    G->CreateBitmap(3, 4, false, haLeft, vaTop);
    G->HideRows(3, 4);
    G->RemoveCols(2, 1);
    EXPECT_EQ(G->GetCellsEx(1, 4), "r4");
    EXPECT_NE(G->HiddenRow(4)->Objects(2), nullptr);  // the bitmap cell moved left with its column
    G->UnHideRow(4);
    EXPECT_NE(G->GetBitmap(2, 3), nullptr);
}

TEST(HiddenRows, OneRowStaysShownAndColumnFlagsMoveWithColumns) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    FillRows(G, 4);
    G->HideRows(0, 3);  // every row: nothing happens
    EXPECT_EQ(G->RowCount(), 4);
    EXPECT_EQ(G->NumHiddenRows(), 0);
    TIntList All(0, 0);
    for (int R = 0; R < 4; ++R) All.Add(R);
    G->HideRowList(&All);
    EXPECT_EQ(G->RowCount(), 4);

    G->SetColCount(6);
    G->HideColumn(3);
    G->InsertCols(1, 1);
    EXPECT_TRUE(G->IsHiddenColumn(4));
    EXPECT_FALSE(G->IsHiddenColumn(3));
    EXPECT_EQ(G->ColCount(), 6);
    G->RemoveCols(4, 1);  // the hidden one goes: nothing hidden is left
    EXPECT_EQ(G->NumHiddenColumns(), 0);
    EXPECT_EQ(G->ColCount(), 6);
}

TEST(HiddenRows, ScrollInViewCentresARowOutOfView) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetRowCount(60);
    const int Visible = G->VisibleRowCount();
    int Heard = -1;
    G->OnRowUpdate = [&](TObject*, int, int New) { Heard = New; };
    G->ScrollInView(1, 40);
    EXPECT_EQ(G->Row(), 40);
    EXPECT_EQ(Heard, 40);
    EXPECT_EQ(G->TopRow(), 40 - Visible / 2);
    G->ScrollInView(1, 41);  // in view already: the top row stays
    EXPECT_EQ(G->TopRow(), 40 - Visible / 2);
    EXPECT_EQ(G->Row(), 40);
    G->ScrollInView(1, 59);
    EXPECT_EQ(G->TopRow(), 60 - Visible);  // no further than the last rows fill the view
    G->ScrollInView(1, 60);                // outside the grid: nothing
    EXPECT_EQ(G->Row(), 59);
}

TEST(HiddenRows, AMovedColumnTakesTheHiddenRowsTextsAlong) {
    HiddenGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColCount(5);
    G->SetRowCount(5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) G->SetCells(c, r, IntToStr(c) + "/" + IntToStr(r));
    G->HideRows(2, 2);
    G->MoveColumn(1, 3);
    G->UnHideRows(2, 2);
    for (int r : {1, 2, 3})  // the shown rows and the one that was hidden agree
        EXPECT_EQ(G->Cells(1, r) + " " + G->Cells(2, r) + " " + G->Cells(3, r),
                  "2/" + IntToStr(r) + " 3/" + IntToStr(r) + " 1/" + IntToStr(r));
    G->HideColumn(0);  // with a hidden column the kept texts move by store column too
    G->HideRows(2, 2);
    G->MoveColumn(0, 2);  // shown columns 0..3 are store columns 1..4
    G->UnHideRows(2, 2);
    G->UnHideColumnsAll();
    for (int r : {1, 2}) EXPECT_EQ(G->Cells(1, r), "3/" + IntToStr(r)) << r;
    for (int r : {1, 2}) EXPECT_EQ(G->Cells(3, r), "2/" + IntToStr(r)) << r;
}
