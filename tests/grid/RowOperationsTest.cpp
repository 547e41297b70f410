// Row and column operations: removing the last normal row, selecting rows, statistics,
// selected text, duplicates, merged runs, numbering, sizing by lines, swapping, finding
// a cell and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "platform/rtl/Convert.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/grids/GridCells.h"
#include "platform/rtl/StringList.h"
#include "tests/grid/BaseGridFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using OpsGrid = GridOnForm<TRedIzevozUvuv>;

void PutColumn(TRedIzevozUvuv* G, int ACol, int FromRow, std::initializer_list<const char*> Texts) {
    int r = FromRow;
    for (const char* T : Texts) G->SetCells(ACol, r++, T);
}

}  // namespace

TEST(RowOperations, RemovingTheLastNormalRowHidesTheSelection) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetRowCount(2);
    G->SetRow(1);
    G->RemoveRows(1, 1);
    EXPECT_EQ(G->RowCount(), 1);
    EXPECT_FALSE(G->SelectionHidden());
    EXPECT_EQ(G->Selection().Top, 1);  // outside the grid: nothing shows selected
    EXPECT_FALSE(G->IsSelected(1, 0));

    // With rows left, the cursor goes to the new last normal row.
    G->SetRowCount(6);
    G->SetFixedRows(1);
    G->SetRow(5);
    G->RemoveRows(5, 1);
    EXPECT_EQ(G->Row(), 4);
}

TEST(RowOperations, SelectRowsAndSelectionSets) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    int Updates = 0;
    G->OnRowUpdate = [&](TObject*, int, int) { ++Updates; };
    G->SelectRows(5, 1);
    const TGridRect S = G->Selection();
    EXPECT_EQ(S.Left, G->FixedCols());
    EXPECT_EQ(S.Right, G->ColCount() - 1);
    EXPECT_EQ(S.Top, 5);
    EXPECT_EQ(S.Bottom, 5);
    EXPECT_EQ(G->Col(), G->ColCount() - 1);
    EXPECT_EQ(G->Row(), 5);
    EXPECT_EQ(Updates, 0);

    G->HideRows(6, 6);
    auto Message = [](const std::function<void()>& Call) {
        try {
            Call();
        } catch (const EVerAvurError& E) {
            return E.Message();
        }
        return String("no error");
    };
    EXPECT_EQ(Message([&] { G->GetRowSelect(G->RowCount() + G->NumHiddenRows()); }), "Invalid row accessed");
    EXPECT_EQ(Message([&] { G->GetRowSelect(G->RowCount()); }), "no error");  // a hidden row's flag
    EXPECT_EQ(Message([&] { G->GetColSelect(G->ColCount()); }), "Invalid column accessed");

    // Disjunct: the rectangle goes into the set, and the set decides what is selected.
    G->UnHideRowsAll();
    G->SelectRows(2, 2);
    G->MouseActions()->SetDisjunctRowSelect(true);
    G->SelectToRowSelect(true);
    EXPECT_EQ(G->GetRowSelectCount(), 2);
    EXPECT_TRUE(G->IsSelected(1, 3));
    EXPECT_FALSE(G->IsSelected(1, 4));
    G->RemoveSelectedRows();
    EXPECT_EQ(G->RowCount(), 6);
}

TEST(RowOperations, Statistics) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    PutColumn(G, 1, 1, {"1", "2", "", "x"});
    PutColumn(G, 2, 1, {"x", "2", "3"});
    PutColumn(G, 3, 1, {"", "2", "3"});
    for (int c = 1; c <= 4; ++c) G->SetCells(c, 6, IntToStr(c));
    struct Case {
        const char* Name;
        double Got, Want;
    };
    for (Case C : {Case{"RowAvg", G->RowAvg(6, 1, 4), 2.5}, Case{"RowAvg empty range", G->RowAvg(6, 3, 2), 0},
                   Case{"RowSum", G->RowSum(6, 1, 4), 10}, Case{"ColumnSum", G->ColumnSum(1, 1, 4), 3},
                   Case{"ColumnAvg", G->ColumnAvg(1, 1, 4), 1.5}, Case{"ColumnAvg none", G->ColumnAvg(5, 1, 4), 0},
                   Case{"ColumnMin after text", G->ColumnMin(2, 1, 3), 2},
                   Case{"ColumnMin after empty", G->ColumnMin(3, 1, 3), 2}, Case{"ColumnMax", G->ColumnMax(1, 1, 4), 2},
                   Case{"RowMin", G->RowMin(6, 1, 4), 1}, Case{"RowMax", G->RowMax(6, 1, 4), 4},
                   Case{"ColumnMin empty range", G->ColumnMin(1, 4, 3), 0}})
        EXPECT_DOUBLE_EQ(C.Got, C.Want) << C.Name;

    // A range reaching beyond the shown rows counts real rows, hidden ones too:
    // 1 + 2 (hidden) + 1 (row 6).
    G->HideRow(2);
    EXPECT_DOUBLE_EQ(G->ColumnSum(1, 1, G->AllRowCount()), 4);
    EXPECT_DOUBLE_EQ(G->ColumnSum(1, 1, 4), 1);  // shown rows 1..4: 1, "", x, empty
}

TEST(RowOperations, SelectedTextAndDuplicates) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetCells(1, 1, "a");
    G->SetCells(2, 1, "b");
    G->SetCells(1, 2, "c");
    G->SetCells(2, 2, "d");
    G->SetSelection(TGridRect{1, 1, 2, 2});
    EXPECT_EQ(G->SelectedText(), "a\tb\r\nc\td");
    // A cell of several lines is quoted as the clipboard copy quotes it.
    G->SetCells(2, 1, "b1\r\nb2");
    G->SetMultilinecells(true);
    EXPECT_EQ(G->SelectedText(), "a\tb1\r\nb2\r\nc\td");
    G->SetClipboardQuotedLines(true);
    EXPECT_EQ(G->SelectedText(), "a\t\"b1\x0B" "b2\"\r\nc\td");
    G->SetMultilinecells(false);
    EXPECT_EQ(G->SelectedText(), "a\tb1\r\nb2\r\nc\td");
    G->SetClipboardQuotedLines(false);
    G->SetCells(2, 1, "b");

    for (bool Flag : {true, false}) {
        G->SetRowCount(4);
        PutColumn(G, 1, 1, {"Abc", "ABC", "x"});
        G->RemoveDuplicates(1, Flag);
        EXPECT_EQ(G->RowCount(), Flag ? 4 : 3) << Flag;
        EXPECT_EQ(G->Cells(1, 2), Flag ? "ABC" : "x") << Flag;
    }
}

TEST(RowOperations, MergedRunsNumberingLinesSwapAndFind) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetRowCount(6);
    PutColumn(G, 1, 1, {"p", "p", "q", "r", "r"});
    G->MergeColumnCells(1, true);
    EXPECT_EQ(G->CellSpan(1, 1).Y, 1);
    EXPECT_TRUE(G->IsBaseCell(1, 3));
    EXPECT_EQ(G->CellSpan(1, 3).Y, 0);
    EXPECT_TRUE(G->HasCellProperties(1, 3));  // a block of one
    EXPECT_EQ(G->CellSpan(1, 4).Y, 1);
    EXPECT_FALSE(G->IsBaseCell(1, 5));
    G->SplitColumnCells(1);
    EXPECT_FALSE(G->IsMergedCell(1, 1));

    G->SetRowCount(10);
    G->SetFixedFooters(1);
    G->AutoNumberCol(0);
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(G->Cells(0, r), IntToStr(r));
    EXPECT_EQ(G->Cells(0, 9), "");

    const int H = G->Canvas()->TextHeight("gh");
    G->SizeToLines(2, 3, 4);
    EXPECT_EQ(G->RowHeights(2), std::max(4 + 3 * (H + H / 8), G->MinRowHeight()));

    G->SortSettings()->SetColumn(1);
    G->SetCells(1, 1, "one");
    G->SetCells(3, 1, "three");
    G->SwapColumns(1, 3);
    EXPECT_EQ(G->SortSettings()->Column(), 3);
    EXPECT_EQ(G->Cells(1, 1), "three");
    EXPECT_EQ(G->Cells(3, 1), "one");

    G->SetCells(3, 1, "needle");
    G->SetCells(0, 2, "needle");
    int C = -1, R = -1;
    EXPECT_TRUE(G->IsCell("needle", C, R));
    EXPECT_EQ(C, 3);
    EXPECT_EQ(R, 1);
    EXPECT_FALSE(G->IsCell("Needle", C, R));
}

TEST(RowOperations, ClearEmptiesHiddenColumnsAndFreesObjects) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetCells(2, 2, "kept?");
    G->AddComment(2, 2, "note");
    G->SetCells(4, 3, "x");
    G->HideColumn(2);
    const int Rows = G->RowCount(), Cols = G->ColCount();
    G->Clear();
    EXPECT_EQ(G->RowCount(), Rows);
    EXPECT_EQ(G->ColCount(), Cols);
    EXPECT_EQ(G->Cells(2, 2), "");
    EXPECT_FALSE(G->HasCellProperties(2, 2));
    EXPECT_EQ(G->Cells(4, 3), "");

    // Column insert and removal move texts, widths and hidden flags.
    G->UnHideColumnsAll();
    G->SetCells(2, 1, "two");
    G->InsertCols(1, 1);
    EXPECT_EQ(G->Cells(3, 1), "two");
    G->RemoveCols(1, 1);
    EXPECT_EQ(G->Cells(2, 1), "two");
    G->SetCells(3, 1, "three");
    G->MergeCols(2, 3);
    EXPECT_EQ(G->Cells(2, 1), "two three");
}

// A wide table with a text, a colour and a hint in every cell, as a measurement table has
// them (cells alike share their settings), and cells with settings of their own: clearing
// it, in full or right of its fixed column, moves each of the store's cells at most once,
// keeps what it must and frees what the cells owned (the leak check, where present).
TEST(RowOperations, ClearingAWideTableMovesEachCellAtMostOnce) {
    constexpr int Cols = 1500, Rows = 12;
    for (const bool normalOnly : {true, false}) {
        SCOPED_TRACE(normalOnly ? "normal cells" : "all cells");
        {
            OpsGrid F;
            TRedIzevozUvuv* G = F.grid;
            G->SetColCount(Cols);
            G->SetRowCount(Rows);
            for (int r = 0; r < Rows; ++r)
                for (int c = 0; c < Cols; ++c) {
                    G->SetCells(c, r, IntToStr(c));
                    G->SetCommentAndColor(c, r, "hint " + IntToStr(c % 7), clYellow);
                }
            for (int r = 1; r < Rows; ++r) G->GetCellProperties(r * 100, r)->SetBrushColor(clRed);  // a record of its own
            ASSERT_FALSE(G->CellSettings(300, 3)->Shared());
            const std::size_t before = G->CellStore().ShiftedCells();
            normalOnly ? G->ClearNormalCells() : G->Clear();
            EXPECT_LE(G->CellStore().ShiftedCells() - before, 2u * Cols * Rows);
            for (int r = 0; r < Rows; ++r)
                for (int c = 0; c < Cols; c += 37) {
                    const bool kept = normalOnly && (r == 0 || c == 0);
                    ASSERT_EQ(G->Cells(c, r), kept ? IntToStr(c) : String()) << c << "," << r;
                    ASSERT_EQ(G->HasCellProperties(c, r), kept) << c << "," << r;
                }
            EXPECT_EQ(G->Colors(0, 5), normalOnly ? clYellow : clNone);
            EXPECT_FALSE(LeaksFound());
        }
        EXPECT_FALSE(LeaksFound());
    }
}

TEST(RowOperations, HeadersSwapRowsAndFooterRow) {
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->ColumnHeaders()->Add("No");
    G->ColumnHeaders()->Add("Name\\nfull");
    EXPECT_EQ(G->Cells(1, 0), "Name\rfull");  // a cell line break
    TStringList Rows;
    Rows.Add("");
    Rows.Add("first");
    G->SetRowHeaders(&Rows);
    EXPECT_EQ(G->Cells(0, 1), "first");
    TStringList Cols;
    Cols.Add("A");
    G->SetColumnHeaders(&Cols);
    EXPECT_EQ(G->Cells(0, 0), "A");
    EXPECT_EQ(G->Cells(1, 0), "");  // the old headers are cleared

    G->SetCells(2, 2, "two");
    G->SetCells(2, 5, "five");
    G->AddComment(3, 5, "note");
    G->SetRowHeights(5, 40);
    G->SwapRows(2, 5);
    EXPECT_EQ(G->Cells(2, 2), "five");
    EXPECT_EQ(G->Cells(2, 5), "two");
    String Note;
    EXPECT_TRUE(G->IsComment(3, 2, Note));
    EXPECT_EQ(G->RowHeights(2), 40);

    G->SetRowCount(5);
    G->FloatingFooter()->SetVisible(true);
    G->SetCells(1, 4, "sum");
    G->AddRow();
    EXPECT_EQ(G->RowCount(), 6);
    EXPECT_EQ(G->Cells(1, 5), "sum");  // the footer row stays last
    EXPECT_EQ(G->Cells(1, 4), "");
}

TEST(RowOperations, RowsCutFromTheEndAndFilledAgainFreeTheRecordsTheyKept) {
    if (!LeakCheckerPresent()) GTEST_SKIP() << "needs the leak checker, which builds with the address sanitizer have";
    ASSERT_FALSE(LeaksFound()) << "leaks before the test";
    // Six rows with a coloured cell each; the count is cut to four, so the store keeps
    // the rows cut off with their records, and each operation grows the grid over them.
    const struct {
        const char* name;
        std::function<void(TRedIzevozUvuv*)> before, grow;
        const char* texts;
        const char* colours;  // of column 1, "-" where the cell has no record
    } cases[] = {
        {"insert", [](TRedIzevozUvuv*) {}, [](TRedIzevozUvuv* G) { G->InsertRows(1, 2); }, "r0 - - r1 r2 r3",
         "0 - - 1 2 3"},
        {"append", [](TRedIzevozUvuv*) {}, [](TRedIzevozUvuv* G) { G->InsertRows(4, 2); }, "r0 r1 r2 r3 - -",
         "0 1 2 3 - -"},
        {"show hidden", [](TRedIzevozUvuv* G) { G->HideRow(1); }, [](TRedIzevozUvuv* G) { G->UnHideRowList(); },
         "r0 r1 r2 r3 r4", "0 1 2 3 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            OpsGrid F;
            TRedIzevozUvuv* G = F.grid;
            G->SetColCount(3);
            G->SetRowCount(6);
            for (int r = 0; r < 6; ++r) {
                G->SetCells(1, r, "r" + IntToStr(r));
                G->GetCellProperties(1, r)->SetBrushColor(r);
            }
            c.before(G);
            G->SetRowCount(4);
            c.grow(G);
            String Texts, Colours;
            for (int r = 0; r < G->RowCount(); ++r) {
                const String T = G->Cells(1, r);
                const TCellProperties* P = G->CellSettings(1, r);
                Texts += (r ? " " : "") + (T.empty() ? String("-") : T);
                Colours += (r ? " " : "") + (P ? IntToStr(int(P->BrushColor())) : String("-"));
            }
            EXPECT_EQ(Texts, c.texts);
            EXPECT_EQ(Colours, c.colours);
            EXPECT_FALSE(LeaksFound());
        }
        EXPECT_FALSE(LeaksFound());
    }
}

// Groups of rows taken out of a long table, and rows moved, keep every other row's text
// and cell record with it, as a plain list of the rows would; each group renumbers the
// stored rows below it once, not once for every row it takes out.
TEST(RowOperations, RemovingGroupsOfRowsKeepsTheRestInOrderAndRenumbersOncePerGroup) {
    constexpr int Rows = 1200;
    OpsGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetColCount(3);
    G->SetRowCount(Rows);
    std::vector<int> rows(Rows);  // the original row each row now shows
    for (int r = 0; r < Rows; ++r) {
        rows[r] = r;
        G->SetCells(0, r, IntToStr(r));
        G->SetCells(2, r, "x" + IntToStr(r));
        if (r % 3 == 0) G->SetCommentAndColor(1, r, "row " + IntToStr(r), clYellow);
    }
    struct Group {
        int At, Count;
    };
    const Group groups[] = {{700, 150}, {40, 60}, {500, 13}, {1, 1}, {700, 200}};
    const std::size_t before = G->CellStore().RenumberedRows();
    for (const Group& g : groups) {
        G->RemoveRows(g.At, g.Count);
        rows.erase(rows.begin() + g.At, rows.begin() + g.At + g.Count);
    }
    EXPECT_LE(G->CellStore().RenumberedRows() - before, std::size(groups) * std::size_t{Rows});
    G->MoveRow(3, 600);
    std::rotate(rows.begin() + 3, rows.begin() + 4, rows.begin() + 601);
    G->MoveRow(500, 10);
    std::rotate(rows.begin() + 10, rows.begin() + 500, rows.begin() + 501);
    ASSERT_EQ(G->RowCount(), static_cast<int>(rows.size()));
    for (int r = 0; r < G->RowCount(); ++r) {
        const int was = rows[r];
        ASSERT_EQ(G->Cells(0, r), IntToStr(was)) << r;
        ASSERT_EQ(G->Cells(2, r), "x" + IntToStr(was)) << r;
        ASSERT_EQ(G->HasCellProperties(1, r), was % 3 == 0) << r << " was " << was;
        if (was % 3 == 0) {
            ASSERT_EQ(G->Colors(1, r), clYellow) << r;
        }
    }
    EXPECT_EQ(G->Cells(0, G->RowCount()), "");
}
