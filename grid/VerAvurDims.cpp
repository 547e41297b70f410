// The grid's dimensions: row and column counts, fixed rows and columns that survive an
// emptied grid, row heights and the properties stored with them.
#include "grid/VerAvur.h"

#include "grid/VerAvurFooter.h"

int TRedIzevozUvuv::GetRowCountEx() const { return TBaseGrid::RowCount(); }
int TRedIzevozUvuv::GetColCountEx() const { return TBaseGrid::ColCount(); }

void TRedIzevozUvuv::SetRowCountEx(int Value) {
    if (TBaseGrid::RowCount() == GetFixedRowsEx() && FFixedRowAlways) UnHideSelection();
    const bool fewer = Value < TBaseGrid::RowCount();
    TBaseGrid::SetRowCount(Value);
    // Hidden rows that lay past the cut go with it.
    if (fewer) DropHiddenRowsPastEnd();
    // The fixed rows come back once the emptied grid has normal rows again.
    if (TBaseGrid::RowCount() > FKeptFixedRows && FFixedRowAlways) SetFixedRowsEx(FKeptFixedRows);
    SetDisplayRowLimit(Value);
    UpdateFooter();
    UpdateVScrollBar();
    UpdateHScrollBar();
}

void TRedIzevozUvuv::SetColCountEx(int Value) {
    TBaseGrid::SetColCount(Value);
    if (TBaseGrid::ColCount() > 1 && FFixedColAlways) SetFixedColsEx(1);
    UpdateFooter();
    SetBounds(Left(), Top(), Width(), Height());  // the height rule depends on the columns
    UpdateHScrollBar();
    UpdateVScrollBar();
}

int TRedIzevozUvuv::GetFixedRowsEx() const {
    int Fixed = TBaseGrid::FixedRows();
    return Fixed == 0 && FFixedRowAlways ? 1 : Fixed;
}

void TRedIzevozUvuv::SetFixedRowsEx(int Value) {
    TBaseGrid::SetFixedRows(Value);
    if (!ComponentState().contains(csLoading)) FKeptFixedRows = Value;
}

int TRedIzevozUvuv::GetFixedColsEx() const {
    int Fixed = TBaseGrid::FixedCols();
    return Fixed == 0 && FFixedColAlways ? 1 : Fixed;
}

void TRedIzevozUvuv::SetFixedColsEx(int Value) { TBaseGrid::SetFixedCols(Value); }

int TRedIzevozUvuv::GetDefRowHeightEx() const { return TBaseGrid::DefaultRowHeight(); }

void TRedIzevozUvuv::SetDefRowHeightEx(int Value) {
    TBaseGrid::SetDefaultRowHeight(Value);
    if (ComponentState().contains(csDesigning)) FFixedRowHeight = Value;
    FFloatingFooter->SetHeight(Value);
    if (FFloatingFooter->Visible()) FFooterPanel->SetHeight(Value);
}

int TRedIzevozUvuv::GetFixedColWidth() const { return ColWidths(0); }

void TRedIzevozUvuv::SetFixedColWidth(int Value) {
    if (!ComponentState().contains(csDesigning) || Value == DefaultColWidth()) return;
    for (int c = 0; c < GetFixedColsEx(); ++c) SetColWidths(c, Value);
}

void TRedIzevozUvuv::SetFixedRowHeight(int Value) {
    FFixedRowHeight = Value;
    if (!ComponentState().contains(csDesigning)) return;
    if (Value == DefaultRowHeight()) {
        SetDefRowHeightEx(Value);
        return;
    }
    for (int r = 0; r < GetFixedRowsEx(); ++r) SetRowHeights(r, Value);
}

void TRedIzevozUvuv::SetFixedFooters(int Value) {
    FFixedFooters = Value;
    Invalidate();
}

void TRedIzevozUvuv::SetFixedRightCols(int Value) {
    FFixedRightCols = Value;
    Invalidate();
}

void TRedIzevozUvuv::SetWordWrap(bool Value) {
    FWordWrap = Value;
    // The grid's own inplace editor takes the setting over when it wraps its text.
    if (FUpdateCount == 0) Invalidate();
}

TCursor TRedIzevozUvuv::GetCursorEx() const { return TControl::Cursor(); }

void TRedIzevozUvuv::SetCursorEx(TCursor Value) {
    TControl::SetCursor(Value);
    FNormalCursor = Value;
}

bool TRedIzevozUvuv::ColumnVisible(int ACol) const {
    return ACol < 0 || ACol >= int(FVisibleCol.size()) || FVisibleCol[ACol];
}
