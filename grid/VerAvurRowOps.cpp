// Row and column operations: inserting, appending, removing (also duplicates and the
// selected rows), clearing ranges, swapping and joining columns. Rows move whole, with
// the cells of hidden columns, their cell records and heights, and the hidden-row
// records keep their real indexes in step.
#include <algorithm>
#include <set>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerObjControlList.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjIntList.h"
#include "platform/rtl/StrUtils.h"

// ---- inserting and removing rows ----

void TRedIzevozUvuv::InsertRows(int ARow, int ACount) {
    // ARow may equal RowCount(), which appends at the end. A count of zero or less, or a row
    // outside the grid, changes nothing.
    if (ACount <= 0 || ARow < 0 || ARow > RowCount()) return;
    GrowForFilledRows(ACount);
    // The grid grows first, then rows move down starting from the bottom, as the other direction
    // would overwrite rows that have not moved yet. With 5 rows and 2 inserted at row 1 there are
    // 7: row 4 goes to 6, 3 to 5, 2 to 4 and 1 to 3, which frees rows 1 and 2.
    for (int r = RowCount() - 1; r >= ARow + ACount; --r) MoveWholeRow(r - ACount, r);
    for (int r = ARow; r < ARow + ACount; ++r) {
        // The freed slots must not keep the heights of the rows that left them.
        SetRowHeights(r, DefaultRowHeight());
        EmptyWholeRow(r);  // the records now belong to the moved rows
    }
    // The notice reaches down to the last row, since all rows from ARow on have shifted. It is
    // left out while the grid is being destroyed.
    if (!ComponentState().contains(csDestroying)) CellsChanged(TRect(0, ARow, ColCount() - 1, RowCount() - 1));
}

void TRedIzevozUvuv::AddRow() {
    // With the floating footer shown, the last row has to stay last, so the new row goes in just
    // before it: with 10 rows it becomes row 9 and the footer row moves to 10.
    if (FFloatingFooter->Visible())
        InsertRows(RowCount() - 1, 1);
    else
        InsertRows(RowCount(), 1);
}

void TRedIzevozUvuv::DropRowSelectEntry(int Index) {
    // The list may be shorter than the grid has rows, so an index without an entry is ignored.
    if (Index >= 0 && Index < FRowSelect->Count()) FRowSelect->Delete(Index);
}

// Unlike RemoveRowsInternal, this also moves the cell controls below the removed rows. The records
// are freed first, while the rows can still be reached by their index.
void TRedIzevozUvuv::RemoveRows(int ARow, int ACount) {
    if (ARow < 0 || ARow >= RowCount() || ACount <= 0) return;
    ACount = std::min(ACount, RowCount() - ARow);
    for (int i = 0; i < FControlList->Count(); ++i) {
        TControlItem* C = FControlList->GetControl(i);
        // Controls below the removed block follow their rows up: with rows 3 and 4 removed, a
        // control on row 7 ends on row 5.
        if (C->Row >= ARow + ACount) C->Row -= ACount;
    }
    // Cell objects and records of the rows go, hidden columns' too.
    FreeWholeRows(ARow, ARow + ACount);
    if (Col() >= 0 && Col() < ColCount() && Row() >= 0 && Row() < RowCount()) SelectCell(Col(), Row());
    BeginUpdate();
    // Deleting rows can move the cursor and the scroll position, so both are noted now and put
    // back afterwards if they still fit.
    const int OldTop = TopRow(), OldRow = Row(), OldFixed = FixedRows();
    const bool FooterShown = FFloatingFooter->Visible();
    const int Footers = FFixedFooters;
    // The footer is hidden while the rows go. Its row count was saved above, because the checks
    // below and the restoring at the end rely on the old value.
    if (FooterShown) FFloatingFooter->SetVisible(false);

    // The removed rows' real indexes, before anything moves: each record behind them
    // moves up by the number of removed rows before it.
    std::vector<int> Removed;
    for (int r = ARow; r < ARow + ACount; ++r) Removed.push_back(RemapRowInv(r));
    for (int i = 0; i < FHiddenRows->Count(); ++i) {
        TGridItem* Item = HiddenItem(i);
        // The position lower_bound finds is the number of removed indexes below this one, which
        // needs Removed in ascending order. With 4 and 6 removed, a hidden row at 5 moves to 4 and
        // one at 9 moves to 7.
        const int Before =
            static_cast<int>(std::lower_bound(Removed.begin(), Removed.end(), Item->Idx()) - Removed.begin());
        Item->SetIdx(Item->Idx() - Before);
    }
    const bool Persistent = FMouseActions->RowSelectPersistent();
    // Entries are dropped from the highest index down, so that a deletion does not shift the
    // entries still to be dropped. A persistent set is indexed by real row, otherwise by displayed
    // row.
    for (int k = ACount - 1; k >= 0; --k) {
        if (FMouseActions->DisjunctRowSelect()) DropRowSelectEntry(Persistent ? Removed[k] : ARow + k);
    }
    // The same index serves for the whole block, because the rows below close up after each
    // deletion.
    for (int k = 0; k < ACount; ++k) DeleteRow(ARow);

    // The cursor stays if its index is still a normal row. With 10 rows, 1 footer row and 2 rows
    // removed, 8 remain and row 6 is the last normal one, so a cursor on row 7 goes to 6.
    if (OldRow < RowCount() - Footers && OldRow >= FixedRows()) {
        SetRowEx(OldRow);
        SetTopRow(OldTop);
    } else {
        // No normal row left where the cursor was: the last one, or none at all.
        if (OldFixed < RowCount() - Footers && FixedRows() < RowCount() - Footers)
            SetRowEx(RowCount() - Footers - 1);
        else
            HideSelection();
        // HideSelection sets this flag, so it has to be cleared after that call.
        FSelectionHidden = false;
    }
    if (FooterShown) FFloatingFooter->SetVisible(true);
    // Written after the footer is shown again, so that the saved count is the one that stands.
    FFixedFooters = Footers;
    EndUpdate();
    CellsChanged(TRect(0, ARow, ColCount() - 1, ARow + ACount));
    if (TopRow() >= RowCount() - 1) SetTopRow(RowCount() - 1);
    // The controls' rows were changed at the start; their placing waits until the rows and the
    // scroll position are final.
    if (FControlList->Count() > 0) CellControlsUpdate();
}

void TRedIzevozUvuv::RemoveRowsInternal(int ARow, int ACount) {
    if (ARow < 0 || ARow >= RowCount() || ACount <= 0) return;
    ACount = std::min(ACount, RowCount() - ARow);
    // IRemoveRows just lets go of the records, so they must be freed before it runs.
    FreeWholeRows(ARow, ARow + ACount);
    IRemoveRows(ARow, ACount, true);
}

// Takes the rows out without freeing their records, which remain the caller's. AdjustHidden tells
// whether the hidden rows' real indexes are corrected here or left as they are.
void TRedIzevozUvuv::IRemoveRows(int ARow, int ACount, bool AdjustHidden) {
    const bool FooterShown = FFloatingFooter->Visible();
    const int Footers = FFixedFooters;
    if (FooterShown) {
        // This outer update spans the hiding and showing of the footer and is closed at the end,
        // under the same condition.
        BeginUpdate();
        FFloatingFooter->SetVisible(false);
    }
    if (ARow >= 0 && ARow < RowCount() && ACount > 0) {
        ACount = std::min(ACount, RowCount() - ARow);
        BeginUpdate();
        const int OldTop = TopRow(), OldRow = Row(), OldFixed = FixedRows();
        if (AdjustHidden && FHiddenRows->Count() > 0) {
            std::vector<int> Removed;
            // The real indexes must be read before a row is deleted, as the mapping changes with
            // the rows.
            for (int r = ARow; r < ARow + ACount; ++r) Removed.push_back(RemapRowInv(r));
            for (int i = 0; i < FHiddenRows->Count(); ++i) {
                TGridItem* Item = HiddenItem(i);
                const int Before =
                    static_cast<int>(std::lower_bound(Removed.begin(), Removed.end(), Item->Idx()) - Removed.begin());
                Item->SetIdx(Item->Idx() - Before);
            }
        }
        for (int k = 0; k < ACount; ++k) {
            // The rows' records belong to someone else now: the slots let go of them.
            for (int c = 0; c < AllColCount(); ++c) SetGridObject(c, ARow, nullptr);
            DeleteRow(ARow);
            // ARow is right for the list on each pass too, since its entries close up just as the
            // rows do.
            if (FMouseActions->DisjunctRowSelect() && !FMouseActions->RowSelectPersistent()) DropRowSelectEntry(ARow);
        }
        if (OldRow < RowCount() - Footers && OldRow >= FixedRows()) {
            SetRowEx(OldRow);
            SetTopRow(OldTop);
        } else {
            if (OldFixed < RowCount() - Footers && FixedRows() < RowCount() - Footers)
                SetRowEx(RowCount() - Footers - 1);
            else
                HideSelection();
            FSelectionHidden = false;
        }
        EndUpdate();
        CellsChanged(TRect(0, ARow, ColCount() - 1, ARow + ACount));
        if (TopRow() >= RowCount() - 1) SetTopRow(RowCount() - 1);
    }
    if (FooterShown) {
        FFloatingFooter->SetVisible(true);
        FFixedFooters = Footers;
        EndUpdate();
    }
}

// For callers that keep the records and look after the hidden rows' indexes themselves.
void TRedIzevozUvuv::RemoveRowsEx(int ARow, int ACount) { IRemoveRows(ARow, ACount, false); }

// Keeps the first row of each text and removes later ones, empty texts included. Flag makes the
// comparison case-sensitive. With A, b, B, A and Flag false, the rows A and b remain.
void TRedIzevozUvuv::RemoveDuplicates(int ACol, bool Flag) {
    const int C = RemapCol(ACol);
    std::set<String> Seen;
    BeginUpdate();
    // After a removal r stays, because the next row has moved into its place; the upper limit is
    // read again for the same reason. Fixed and footer rows are not compared.
    for (int r = FixedRows(); r < RowCount() - FFixedFooters;) {
        const String T = Flag ? GetCellEx(C, r) : AnsiUpperCase(GetCellEx(C, r));
        if (Seen.insert(T).second)
            ++r;
        else
            RemoveRowsInternal(r, 1);
    }
    EndUpdate();
}

void TRedIzevozUvuv::RemoveSelectedRows() {
    BeginUpdate();
    // Without disjunct selection the row set is filled from the selection rectangle first; true
    // also clears the flags of rows outside it.
    if (!FMouseActions->DisjunctRowSelect()) SelectToRowSelect(true);
    for (int r = FixedRows(); r < RowCount() - FFixedFooters;) {
        if (DisplayRowFlag(r))
            RemoveRowsInternal(r, 1);
        else
            ++r;
    }
    EndUpdate();
}

void TRedIzevozUvuv::RemoveUnSelectedRows() {
    BeginUpdate();
    for (int r = FixedRows(); r < RowCount() - FFixedFooters;) {
        if (!DisplayRowFlag(r))
            RemoveRowsInternal(r, 1);
        else
            ++r;
    }
    EndUpdate();
}

void TRedIzevozUvuv::QueryAddRow(bool& CanAdd) {
    // Without a handler the caller's value stands, so CanAdd must be set before the call.
    if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TRedIzevozUvuv::QueryInsertRow(int ARow, bool& CanInsert) {
    if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}

// ---- columns ----

void TRedIzevozUvuv::MoveWholeCol(int FromCol, int ToCol) {
    for (int r = 0; r < RowCount(); ++r) {
        SetGridCell(ToCol, r, GetGridCell(FromCol, r));
        SetGridObject(ToCol, r, GetGridObject(FromCol, r));
    }
}

// ACol is a real column index, counting hidden columns, and may equal AllColCount() to append.
void TRedIzevozUvuv::InsertCols(int ACol, int ACount) {
    if (ACount <= 0 || ACol < 0 || ACol > AllColCount()) return;
    // The displayed index is taken before the column count changes; the widths below go by it,
    // while cells and flags go by real index.
    const int D = RemapColInv(ACol);
    SetColCount(ColCount() + ACount);
    // Columns move from the right end, so none is overwritten before it has been copied.
    for (int i = AllColCount() - 1; i >= ACol + ACount; --i) {
        MoveWholeCol(i - ACount, i);
        // Visibility flags and stored widths are touched for real indexes below 512 alone; columns
        // beyond that move just their cells.
        if (i < 512) {
            FVisibleCol[i] = FVisibleCol[i - ACount];
            FHiddenColWidths[i] = FHiddenColWidths[i - ACount];
        }
    }
    // With displayed widths 10, 20, 30 and one column inserted at 1, the 30 goes to 3 and the 20
    // to 2, leaving 1 for the default width.
    for (int d = ColCount() - 1; d >= D + ACount; --d) SetColWidths(d, ColWidths(d - ACount));
    for (int c = ACol; c < ACol + ACount; ++c) {
        if (c < 512) FVisibleCol[c] = true;
        for (int r = 0; r < RowCount(); ++r) {
            SetGridObject(c, r, nullptr);  // the records moved on with their column
            if (!GetGridCell(c, r).empty()) SetGridCell(c, r, "");
        }
    }
    for (int d = D; d < D + ACount; ++d) SetColWidths(d, DefaultColWidth());
    // Hidden rows get the empty cells too, so their texts stay under their columns.
    for (int i = 0; i < FHiddenRows->Count(); ++i) {
        TStrings* Items = HiddenItem(i)->Items();
        // A list shorter than ACol has no text to shift and stays as it is; one of exactly that
        // length gets the empty cells at its end.
        for (int k = 0; k < ACount && ACol <= Items->Count(); ++k) Items->InsertObject(ACol, "", nullptr);
    }
}

void TRedIzevozUvuv::RemoveCols(int ACol, int ACount) {
    if (ACount <= 0 || ACol < 0 || ACol >= AllColCount()) return;
    ACount = std::min(ACount, AllColCount() - ACol);
    // The records are released while the columns are still in place; afterwards the moves
    // overwrite their slots.
    ClearCols(ACol, ACount);
    int HiddenGone = 0;
    // Counted before the visibility flags shift. Of 3 columns with 1 hidden, 2 displayed ones go,
    // and just those shorten the displayed widths and ColCount().
    for (int c = ACol; c < ACol + ACount; ++c) HiddenGone += IsHiddenColumn(c) ? 1 : 0;
    const int D = RemapColInv(ACol);
    const int Shown = ACount - HiddenGone;
    for (int d = D; d + Shown < ColCount(); ++d) SetColWidths(d, ColWidths(d + Shown));
    const int All = AllColCount();
    for (int i = ACol; i < All; ++i) {
        // Moving left goes in ascending order, so each source column is read before it is
        // overwritten. The last ACount columns have no source and are emptied; their records now
        // belong to the columns they moved to.
        if (i + ACount < All)
            MoveWholeCol(i + ACount, i);
        else
            for (int r = 0; r < RowCount(); ++r) {
                SetGridObject(i, r, nullptr);
                if (!GetGridCell(i, r).empty()) SetGridCell(i, r, "");
            }
        if (i < 512) {
            // A source index of 512 or more has no flag to copy, so the column counts as visible
            // with no stored width.
            const bool Beyond = i + ACount >= 512;
            FVisibleCol[i] = Beyond ? true : FVisibleCol[i + ACount];
            FHiddenColWidths[i] = Beyond ? 0 : FHiddenColWidths[i + ACount];
        }
    }
    FNumHiddenColumns -= HiddenGone;
    // At least one column stays, even when all displayed ones are removed.
    if (Shown > 0) SetColCount(std::max(ColCount() - Shown, 1));
    for (int i = 0; i < FHiddenRows->Count(); ++i) {
        TStrings* Items = HiddenItem(i)->Items();
        for (int k = 0; k < ACount && ACol < Items->Count(); ++k) {
            // ClearCols reaches the rows in the grid, not the hidden ones, so their records are
            // released here before the entry goes.
            FreeCellRecord(dynamic_cast<TCellProperties*>(Items->Objects(ACol)));
            Items->Delete(ACol);
        }
    }
    CellsChanged(TRect(ACol, 0, ACol + ACount, RowCount() - 1));
}

// Text and object change places as they are; no record is freed or copied. Columns are real
// indexes.
void TRedIzevozUvuv::SwapGridCells(int ACol1, int ARow1, int ACol2, int ARow2) {
    const String T = GetGridCell(ACol1, ARow1);
    TObject* O = GetGridObject(ACol1, ARow1);
    SetGridCell(ACol1, ARow1, GetGridCell(ACol2, ARow2));
    SetGridObject(ACol1, ARow1, GetGridObject(ACol2, ARow2));
    SetGridCell(ACol2, ARow2, T);
    SetGridObject(ACol2, ARow2, O);
}

void TRedIzevozUvuv::SwapColumns(int ACol1, int ACol2) {
    if (ACol1 == ACol2) return;
    for (int r = 0; r < RowCount(); ++r) SwapGridCells(ACol1, r, ACol2, r);
    const int W1 = AllColWidths(ACol1), W2 = AllColWidths(ACol2);
    SetAllColWidths(ACol1, W2);
    SetAllColWidths(ACol2, W1);
    // The sort column follows its contents to the new place.
    if (FSortSettings->Column() == ACol1)
        FSortSettings->SetColumn(ACol2);
    else if (FSortSettings->Column() == ACol2)
        FSortSettings->SetColumn(ACol1);
    Invalidate();
}

void TRedIzevozUvuv::SwapRows(int ARow1, int ARow2) {
    if (ARow1 == ARow2) return;
    // Runs over the hidden columns too, so that a row stays whole.
    for (int c = 0; c < AllColCount(); ++c) SwapGridCells(c, ARow1, c, ARow2);
    const int H = RowHeights(ARow1);
    SetRowHeights(ARow1, RowHeights(ARow2));
    SetRowHeights(ARow2, H);
}

void TRedIzevozUvuv::MergeCols(int ACol1, int ACol2) {
    for (int r = FixedRows(); r < RowCount(); ++r)
        SetCellEx(ACol1, r, Trim(GetCellEx(ACol1, r) + " " + GetCellEx(ACol2, r)));
    RemoveCols(ACol2, 1);
}

// ---- clearing ----

void TRedIzevozUvuv::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2) {
    // Both ends of the ranges are included and columns are real indexes; an end before its start
    // clears nothing.
    const bool Destroying = ComponentState().contains(csDestroying);
    for (int r = ARow1; r <= ARow2; ++r) {
        for (int c = ACol1; c <= ACol2; ++c) {
            if (TCellProperties* p = CellRecord(c, r)) {
                // While a row is moving, its records are still needed, so the cell is detached
                // without freeing them.
                if (FRowMoving) {
                    NilCell(c, r);
                } else {
                    // The record goes with its picture once no other cell holds it.
                    SetGridObject(c, r, nullptr);
                    FreeCellRecord(p);
                }
            }
            if (!Destroying && !GetGridCell(c, r).empty()) SetGridCell(c, r, "");
        }
    }
    // The notice is given in displayed columns, so the real indexes are converted back.
    if (!Destroying) CellsChanged(TRect(RemapColInv(ACol1), ARow1, RemapColInv(ACol2), ARow2));
}

void TRedIzevozUvuv::ClearRows(int ARow, int ACount) {
    if (RowCount() <= 0 || ColCount() <= 0 || ACount <= 0) return;
    // The last row is part of the range: 2 rows from row 3 clear rows 3 and 4.
    ClearRect(0, ARow, AllColCount() - 1, ARow + ACount - 1);
}

void TRedIzevozUvuv::ClearCols(int ACol, int ACount) {
    if (RowCount() <= 0 || ColCount() <= 0 || ACount <= 0) return;
    ClearRect(ACol, 0, ACol + ACount - 1, RowCount() - 1);
}

void TRedIzevozUvuv::ClearNormalRows(int ARow, int ACount) {
    if (RowCount() <= 0 || ColCount() <= 0 || ACount <= 0) return;
    ClearRect(FixedCols(), ARow, AllColCount() - FFixedRightCols - 1, ARow + ACount - 1);
}

void TRedIzevozUvuv::ClearNormalCols(int ACol, int ACount) {
    if (RowCount() <= 0 || ColCount() <= 0 || ACount <= 0) return;
    ClearRect(ACol, FixedRows(), ACol + ACount - 1, RowCount() - FFixedFooters - 1);
}

void TRedIzevozUvuv::ClearNormalCells() {
    // Without fixed columns the clearing starts at column 0, so the nodes are removed before the
    // cells are emptied.
    if (FixedCols() == 0 && HasNodes()) RemoveAllNodes();
    ClearRect(FixedCols(), FixedRows(), AllColCount() - FFixedRightCols - 1, RowCount() - FFixedFooters - 1);
}

void TRedIzevozUvuv::Clear() {
    const bool Destroying = ComponentState().contains(csDestroying);
    if (!Destroying && HasNodes()) RemoveAllNodes();
    if (Destroying && !FRowMoving) {
        // The grid going: the cells held are walked once, not every cell of the table, and
        // each record of a cell's own goes with its picture (a shared one stays with the
        // grid's list of them).
        FreeAllRecords();
    } else if (RowCount() > 0 && ColCount() > 0) {
        ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
    }
    // What was typed to find a row no longer matches anything.
    FTypedSearch.clear();
}

// Empties the cells that are selected; the selection itself stays.
void TRedIzevozUvuv::ClearSelection() {
    if (FMouseActions->DisjunctRowSelect()) {
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (DisplayRowFlag(r)) ClearRows(r, 1);
    } else if (FMouseActions->DisjunctColSelect()) {
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (c < FColSelect->Count() && FColSelect->Items(c) != nullptr) ClearCols(RemapCol(c), 1);
    } else {
        const TGridRect S = Selection();
        // The range runs between the real indexes of both edges, so hidden columns between them
        // are cleared too. With real column 2 hidden, displayed columns 1 to 2 become real 1 to 3.
        ClearRect(RemapCol(S.Left), S.Top, RemapCol(S.Right), S.Bottom);
    }
}
