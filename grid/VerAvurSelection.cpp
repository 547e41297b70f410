// The selection: the row and column sets filled from the selection rectangle, selecting
// whole rows, columns and ranges, hiding the selection, which cells count as selected,
// the selected text, and repainting rows, columns and rectangles.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "platform/rtl/Streams.h"
#include "platform/win/Painting.h"
#include "platform/ui/controls/RichEdit.h"

void TRedIzevozUvuv::ClearRowSelect() {
    for (int i = 0; i < FRowSelect->Count(); ++i) {
        if (FRowSelect->Items(i) == nullptr) continue;
        // The entry is cleared before the repaint is asked for, so the row is drawn as unselected.
        // Entries that are not set cost no repaint.
        FRowSelect->SetItems(i, nullptr);
        RepaintRow(RemapRow(i));
    }
}

void TRedIzevozUvuv::ClearColSelect() {
    for (int i = 0; i < FColSelect->Count(); ++i) {
        if (FColSelect->Items(i) == nullptr) continue;
        FColSelect->SetItems(i, nullptr);
        // Column entries are indexed by displayed column, so no mapping is needed.
        RepaintCol(i);
    }
}

// Rows inside the rectangle are set. With All, those outside are cleared; without it they keep
// their state, so with rows 3 to 5 selected an earlier row 8 stays in the set.
void TRedIzevozUvuv::SelectToRowSelect(bool All) {
    const TGridRect S = Selection();
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const bool Inside = r >= S.Top && r <= S.Bottom;
        if (!Inside && !All) continue;
        // A persistent set is indexed by real row, so it holds when rows are hidden; otherwise the
        // displayed row is the index.
        SetRowSelect(FMouseActions->RowSelectPersistent() ? RemapRowInv(r) : r, Inside);
    }
}

void TRedIzevozUvuv::SelectToColSelect(bool All) {
    const TGridRect S = Selection();
    for (int c = FixedCols(); c < ColCount(); ++c) {
        const bool Inside = c >= S.Left && c <= S.Right;
        if (Inside || All) SetColSelect(c, Inside);
    }
}

void TRedIzevozUvuv::SelectRows(int ARow, int ACount) {
    if (!FMouseActions->DisjunctRowSelect()) {
        // Without disjunct selection the rectangle replaces what was selected; with it, the rows
        // below are added to the set.
        SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow + ACount - 1});
        return;
    }
    for (int r = ARow; r < ARow + ACount; ++r) {
        const int I = FMouseActions->RowSelectPersistent() ? RemapRowInv(r) : r;
        if (I < RowCount()) SetRowSelect(I, true);
    }
}

void TRedIzevozUvuv::SelectCols(int ACol, int ACount) {
    if (!FMouseActions->DisjunctColSelect()) {
        SetSelection(TGridRect{ACol, FixedRows(), ACol + ACount - 1, RowCount() - 1});
        return;
    }
    for (int c = ACol; c < ACol + ACount; ++c)
        if (c < ColCount()) SetColSelect(c, true);
}

void TRedIzevozUvuv::SelectRange(int FromCol, int ToCol, int FromRow, int ToRow) {
    SetRowEx(ToRow);
    SetCol(ToCol);
    // Set last, so that the rectangle is what remains after the cursor has been moved.
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

void TRedIzevozUvuv::HideSelection() {
    // Saved before the rectangle moves outside the grid, for UnHideSelection to bring back.
    FSavedSelection = Selection();
    FSelectionSaved = true;
    // A cell outside the grid: no cell is drawn selected.
    SetSelection(TGridRect{ColCount(), RowCount(), ColCount(), RowCount()});
    FSelectionHidden = true;
}

void TRedIzevozUvuv::UnHideSelection() {
    FSelectionHidden = false;
    // Nothing saved yet: the first normal cell, as for a saved selection that no longer
    // fits.
    if (FSelectionSaved && FSavedSelection.Top < RowCount() && FSavedSelection.Left < ColCount()) {
        SetSelection(FSavedSelection);
        return;
    }
    // Normally the first row after the fixed ones. When all rows are fixed that index would lie
    // outside the grid, so row 0 is taken; columns work the same way.
    const int R = FFixedRowAlways && FixedRows() == RowCount() ? 0 : FixedRows();
    const int C = FFixedColAlways && FixedCols() == ColCount() ? 0 : FixedCols();
    SetSelection(TGridRect{C, R, C, R});
}

bool TRedIzevozUvuv::IsSelected(int ACol, int ARow) {
    // Fixed cells never count as selected, whichever mode is on. After that the row set comes
    // before the column set, and the rectangle counts when neither mode is on.
    if (ARow < FixedRows() || ACol < FixedCols()) return false;
    if (FMouseActions->DisjunctRowSelect())
        return GetRowSelect(FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow);
    if (FMouseActions->DisjunctColSelect()) return GetColSelect(ACol);
    // The rectangle, or the merged block that holds the current cell.
    return TBaseGrid::IsSelected(ACol, ARow);
}

String TRedIzevozUvuv::SelectedText() {
    TGridRect R = Selection();
    // With row selection and whole rows asked for, the text covers all displayed columns, the
    // fixed ones included.
    if (Options().contains(goRowSelect) && FDragDropSettings->OleEntireRows()) {
        R.Left = 0;
        R.Right = ColCount() - 1;
    }
    // Both modes fill one list of rows, so the loop below can serve scattered rows and a plain
    // rectangle alike.
    std::vector<int> Rows;
    if (FMouseActions->DisjunctRowSelect()) {
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (DisplayRowFlag(r)) Rows.push_back(r);
    } else {
        for (int r = R.Top; r <= R.Bottom; ++r) Rows.push_back(r);
    }
    String S;
    for (int r : Rows) {
        for (int c = R.Left; c <= R.Right; ++c) {
            String T = GetGridCell(RemapCol(c), r);
            // The mark is looked for anywhere in the text, not just at its start.
            if (T.find("{\\") != String::npos) {
                // A rich text cell gives its plain text.
                TRichEdit* Rich = HiddenRichEdit();
                TStringStream Source(T);
                Rich->Lines()->LoadFromStream(&Source);
                T = Rich->Text();
            }
            // A cell of several lines stays one cell for the reader, as the copy path writes it.
            if (FClipboardQuotedLines && LinesInText(T, FMultilinecells) > 1) LineFeedsToCSV(T);
            S += T;
            // Tabs stand between the cells, with none after the last.
            if (c < R.Right) S += "\t";
        }
        if (r != R.Bottom) S += "\r\n";
    }
    return S;
}

void TRedIzevozUvuv::RepaintRect(TRect R) {
    // A negative edge means no cell, as when ScrollMessageSteps finds no picture.
    if (R.Left < 0 || R.Top < 0 || R.Right < 0 || R.Bottom < 0 || !HandleAllocated()) return;
    const TRect A = CellRect(R.Left, R.Top), B = CellRect(R.Right, R.Bottom);
    // A corner without an area on screen gives no usable bounds, so the whole grid is redrawn.
    if (A.Right <= A.Left || A.Bottom <= A.Top || B.Right <= B.Left || B.Bottom <= B.Top) {
        Invalidate();
        return;
    }
    TRect U{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
    ::InvalidateRect(Handle(), &U, TRUE);
}

void TRedIzevozUvuv::RepaintRow(int ARow) {
    if (ARow < 0 || !HandleAllocated()) return;
    const TRect A = CellRect(LeftCol(), ARow);
    // One column past the visible count takes in a column cut off at the edge; the limit keeps it
    // inside the grid. Fixed columns are not part of the area.
    const TRect B = CellRect(std::min(LeftCol() + VisibleColCount(), ColCount() - 1), ARow);
    TRect U{A.Left, A.Top, std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
    ::InvalidateRect(Handle(), &U, FALSE);
}

void TRedIzevozUvuv::RepaintCol(int ACol) {
    if (ACol < 0 || !HandleAllocated()) return;
    const TRect A = CellRect(ACol, TopRow());
    // As in RepaintRow, one row more than the visible count covers a partly shown last row.
    const TRect B = CellRect(ACol, std::min(TopRow() + VisibleRowCount(), RowCount() - 1));
    TRect U{A.Left, A.Top, std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
    ::InvalidateRect(Handle(), &U, FALSE);
}
