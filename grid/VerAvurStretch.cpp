// The column that stretches to fill the client width, and what follows a change of the
// counts, the widths or the heights: proportional sizing of all columns or rows after one
// was sized with the mouse, and the size events.
#include <cmath>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/VerAvurHint.h"
#include "platform/win/ScrollBars.h"

// Gives column ACol the client width the other columns leave, -1 standing for the last column.
// With a client width of 500 and 380 taken by the others it becomes 119, one pixel staying free.
// FStretchArmed is down meanwhile, because SetColWidths leads back into ColWidthsChanged, which
// would otherwise start another stretch.
void TRedIzevozUvuv::StretchColumn(int ACol) {
    if (IsLoading() || IsDestroying()) return;
    if (ACol == -1) ACol = ColCount() - 1;
    // In a grid without columns -1 stays -1, passes this test and leaves through the next one
    // instead of raising.
    if (ACol >= ColCount()) throw Exception("Stretch column index out of range");
    if (ColCount() == 0 || !FColumnSize->Stretch() || ACol < 0) return;
    FStretchArmed = false;
    if (ColCount() == 1) {
        SetColWidths(0, ClientWidth());
    } else {
        int S = 0;
        for (int c = 0; c < ColCount(); ++c)
            if (c != ACol) S += ColWidths(c);
        // When the others already fill the client area, the column falls back to the default
        // width, but only while the grid is not scrolled sideways; otherwise its width stays as it
        // is.
        if (S < ClientWidth()) SetColWidths(ACol, ClientWidth() - S - 1);
        else if (LeftCol() == FixedCols()) SetColWidths(ACol, DefaultColWidth());
    }
    FStretchArmed = true;
    if (FFloatingFooter->Visible() && FFooterPanel != nullptr) FFooterPanel->SetAlign(alBottom);
}

void TRedIzevozUvuv::SizeChanged(int OldColCount, int OldRowCount) {
    if (Parent() == nullptr || IsLoading() || ComponentState().contains(csReading)) {
        TBaseGrid::SizeChanged(OldColCount, OldRowCount);
        return;
    }
    // Stretching comes before the scroll bars are decided, since the visible column count depends
    // on the final widths.
    if (FColumnSize->Stretch()) StretchColumn(FColumnSize->StretchColumn());
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    FlatShowScrollBar(SB_VERT, VisibleRowCount() + FixedRows() < RowCount());
    UpdateVScrollBar();
    FlatShowScrollBar(SB_HORZ, VisibleColCount() + FixedCols() < ColCount());
    UpdateHScrollBar();
    if (FFixedFooters > 0 || FFixedRightCols > 0) Invalidate();
}

void TRedIzevozUvuv::UpdateColSize(int ACol, int& AWidth) {
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TRedIzevozUvuv::ColWidthsChanged() {
    if (FStretchArmed) StretchColumn(FColumnSize->StretchColumn());
    if (ComponentState().contains(csDesigning) && FHintWindow != nullptr) FHintWindow->ReleaseHandle();
    TBaseGrid::ColWidthsChanged();
    FColumnResized = true;
    const bool MouseSizing = FGridState == gsColSizing && FSizingCell.X >= 0;
    if (MouseSizing && FMouseActions->AllColumnSize() && FSizingCellWidth > 0) {
        // W0 is the width before the change and must be read before the field is cleared. Going
        // from 100 to 150 turns a neighbour of 80 into 120.
        const int Sized = FSizingCell.X, NewWidth = ColWidths(Sized), W0 = FSizingCellWidth;
        FSizingCellWidth = 0;  // the widths set below come back here
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (c != Sized) SetColWidths(c, int(std::lround(double(ColWidths(c)) * NewWidth / W0)));
        FSizingCellWidth = NewWidth;
    }
    if (MouseSizing) {
        const int Sized = FSizingCell.X;
        if (OnEndColumnSize) OnEndColumnSize(this, Sized);
        int W = ColWidths(Sized);
        UpdateColSize(Sized, W);
        if (W != ColWidths(Sized)) {
            // Cleared before the width is set, so that the nested call no longer counts as mouse
            // sizing and does not raise OnEndColumnSize again.
            FSizingCell = TPoint{-1, -1};
            SetColWidths(Sized, W);
        }
        FSizingCell = TPoint{-1, -1};
    }
    // An open editor other than the normal one is laid over its cell again, as the new widths may
    // have moved or resized it.
    if (FEditActive && FActiveEditControl != nullptr && FEditorType != edNormal) {
        const TRect R = CellRect(Col(), Row());
        FActiveEditControl->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    }
    if (HasCheckBox(RemapCol(Col()), Row())) GridHideEditor();
    UpdateFooter();
    CellControlsUpdate();
}

void TRedIzevozUvuv::RowHeightsChanged() {
    if (ComponentState().contains(csDesigning) && FHintWindow != nullptr) FHintWindow->ReleaseHandle();
    TBaseGrid::RowHeightsChanged();
    const bool MouseSizing = FGridState == gsRowSizing && FSizingCell.Y >= 0;
    if (MouseSizing && FMouseActions->AllRowSize() && FSizingCellHeight > 0) {
        const int Sized = FSizingCell.Y, NewHeight = RowHeights(Sized), H0 = FSizingCellHeight;
        // Zero keeps nested calls from scaling the rows a second time.
        FSizingCellHeight = 0;
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (r != Sized) SetRowHeights(r, int(std::lround(double(RowHeights(r)) * NewHeight / H0)));
        FSizingCellHeight = NewHeight;
    }
    if (MouseSizing) {
        if (OnEndRowSize) OnEndRowSize(this, FSizingCell.Y);
        FSizingCell = TPoint{-1, -1};
    }
    if (HasCheckBox(RemapCol(Col()), Row())) GridHideEditor();
    CellControlsUpdate();
}

void TRedIzevozUvuv::SelectionChanged(int ALeft, int ATop, int ARight, int ABottom) {
    if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}
