// Runs of equal cells merged down a column or along a row and split again, the merged
// columns applied in their order, and the header texts of row 0 and column 0.
#include "grid/VerAvur.h"
#include "grid/VerObjIntList.h"
#include "grid/VerUtilText.h"

// Walks the rows between the fixed rows and the footers and closes a run where the text differs
// from the row above. A column that is not the main one also breaks where RowSpanIdentical fails.
// With one fixed row and A, A, B below it, row 3 ends the run and merges two cells from row 1.
void TRedIzevozUvuv::MergeColumnCells(int ACol, bool MainColumn) {
    int Start = FixedRows(), N = 1;
    const int Last = RowCount() - FFixedFooters - 1;
    for (int r = FixedRows() + 1; r <= Last; ++r) {
        const bool Ends =
            GetCellEx(ACol, r) != GetCellEx(ACol, r - 1) || (!MainColumn && !RowSpanIdentical(r, r - 1));
        if (Ends) {
            MergeCells(ACol, Start, 1, N);  // a single cell becomes a block of one
            Start = r;
            N = 1;
        } else {
            ++N;
        }
    }
    // The loop closes a run only on a change, so the one reaching the last row is merged here.
    if (N > 1) MergeCells(ACol, Start, 1, N);
}

// Here N counts the cells after the first, hence N + 1 as the width: three equal cells leave N at
// 2.
void TRedIzevozUvuv::MergeRowCells(int ARow, bool MainRow) {
    int Start = FixedCols(), N = 0;
    const int Last = ColCount() - FFixedRightCols - 1;
    for (int c = FixedCols() + 1; c <= Last; ++c) {
        const bool Ends = GetCellEx(c, ARow) != GetCellEx(c - 1, ARow) || (!MainRow && !ColSpanIdentical(c, c - 1));
        if (Ends) {
            MergeCells(Start, ARow, N + 1, 1);
            Start = c;
            N = 0;
        } else {
            ++N;
        }
    }
    if (N > 0) MergeCells(Start, ARow, N + 1, 1);
}

void TRedIzevozUvuv::SplitColumnCells(int ACol) {
    for (int r = 0; r < RowCount() - FFixedFooters - 1;) {
        if (IsMergedCell(ACol, r)) {
            // Read before the split, because the step past the block depends on it.
            const int Span = CellSpan(ACol, r).Y;
            SplitCells(ACol, r);
            r += Span + 1;
        } else {
            ++r;
        }
    }
}

void TRedIzevozUvuv::SplitRowCells(int ARow) {
    for (int c = 0; c < ColCount() - FFixedRightCols - 1;) {
        // A span of -1 would make the step below zero and the loop would never end.
        if (IsMergedCell(c, ARow) && CellSpan(c, ARow).X >= 0) {
            const int Span = CellSpan(c, ARow).X;
            SplitCells(c, ARow);
            c += Span + 1;
        } else {
            ++c;
        }
    }
}

void TRedIzevozUvuv::SplitAllCells() {
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (IsMergedCell(c, r)) SplitCells(c, r);
}

// Goes through every column, not just the listed ones, so one taken off the list is split too.
void TRedIzevozUvuv::UndoColumnMerge() {
    for (int c = 0; c < ColCount(); ++c) SplitColumnCells(c);
}

// List order matters: the first entry merges on its own text alone, the later ones also need
// matching row spans.
void TRedIzevozUvuv::ApplyColumnMerge() {
    for (int i = 0; i < FMergedColumns->Count(); ++i) MergeColumnCells(FMergedColumns->GetInteger(i), i == 0);
}

void TRedIzevozUvuv::MergedColumnsChanged(TIntList*, int, int) {
    UndoColumnMerge();
    ApplyColumnMerge();
}

// ---- header texts ----

void TRedIzevozUvuv::SetColumnHeaders(TStrings* Value) {
    FColumnHeaders->Assign(Value);
    // Without this, a shorter list would leave old texts in the columns past its end.
    if (FixedRows() > 0) ClearColumnHeaders();
    ShowColumnHeaders();
}

void TRedIzevozUvuv::SetRowHeaders(TStrings* Value) {
    FRowHeaders->Assign(Value);
    // At run time, rows past the end of the list keep their text.
    if (ComponentState().contains(csDesigning) && FixedCols() > 0) ClearRowHeaders();
    ShowRowHeaders();
}

void TRedIzevozUvuv::HeadersChanged(TObject* Sender) {
    if (Sender == FColumnHeaders.get())
        ColHeaderChanged();
    else
        RowHeaderChanged();
}

void TRedIzevozUvuv::UpdateColHeaders() {}

void TRedIzevozUvuv::ColHeaderChanged() {
    UpdateColHeaders();
    ShowColumnHeaders();
}

void TRedIzevozUvuv::ClearColumnHeaders() {
    for (int c = 0; c < ColCount(); ++c) SetCellEx(c, 0, "");
}

void TRedIzevozUvuv::ShowColumnHeaders() {
    // Without a fixed row, row 0 holds data and must not be overwritten.
    if (FixedRows() <= 0) return;
    for (int i = 0; i < FColumnHeaders->Count() && i < ColCount(); ++i)
        SetCellEx(i, 0, CLFToLF(FColumnHeaders->Strings(i)));
}

void TRedIzevozUvuv::RowHeaderChanged() { ShowRowHeaders(); }

void TRedIzevozUvuv::ClearRowHeaders() {
    for (int r = 0; r < RowCount(); ++r) SetCellEx(0, r, "");
}

void TRedIzevozUvuv::ShowRowHeaders() {
    if (FixedCols() <= 0) return;
    // Entry 0 lands in cell (0, 0), which the first column header also uses, so the later writer
    // wins.
    for (int i = 0; i < FRowHeaders->Count() && i < RowCount(); ++i) SetCellEx(0, i, CLFToLF(FRowHeaders->Strings(i)));
}
