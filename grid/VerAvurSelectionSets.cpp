// The sets of selected rows and columns and the list of selected cells, as far as the
// look of a cell reads and the owner writes them.
#include "grid/VerAvur.h"
#include "grid/VerObjIntList.h"
#include "platform/rtl/Lists.h"

namespace {

// A set flag is any non-null entry.
Pointer const SelectionFlagSet = reinterpret_cast<Pointer>(std::intptr_t{1});

// An index outside the list reads as not selected, so a list shorter than the grid is normal and
// needs no filling up before it is read.
bool SelectionFlagAt(const TList* List, int Index) {
    return Index >= 0 && Index < List->Count() && List->Items(Index) != nullptr;
}

int SelectionFlagCount(const TList* List) {
    int N = 0;
    for (int i = 0; i < List->Count(); ++i) N += List->Items(i) != nullptr;
    return N;
}

}  // namespace

// The limit counts hidden rows as well: with 10 rows shown and 2 hidden, row 11 passes and row 12
// throws. A valid row past the end lengthens the list, so that the SetItems in SetRowSelect has an
// entry to write.
void TRedIzevozUvuv::CheckRowSelectIndex(int ARow) const {
    if (ARow < 0 || ARow >= RowCount() + FHiddenRows->Count()) throw EVerAvurError("Invalid row accessed");
    if (FRowSelect->Count() <= ARow) FRowSelect->SetCount(ARow + 1);
}

// Unlike rows, only the shown columns are valid here; hidden ones are not added to the limit.
void TRedIzevozUvuv::CheckColSelectIndex(int ACol) const {
    if (ACol < 0 || ACol >= ColCount()) throw EVerAvurError("Invalid column accessed");
    if (FColSelect->Count() <= ACol) FColSelect->SetCount(ACol + 1);
}

bool TRedIzevozUvuv::GetRowSelect(int ARow) const {
    CheckRowSelectIndex(ARow);
    return SelectionFlagAt(FRowSelect.get(), ARow);
}

void TRedIzevozUvuv::SetRowSelect(int ARow, bool Value) {
    CheckRowSelectIndex(ARow);
    // The old flag is compared before it is overwritten, so setting a row to the state it already
    // has repaints nothing.
    if (SelectionFlagAt(FRowSelect.get(), ARow) != Value) InvalidateRow(ARow);
    FRowSelect->SetItems(ARow, Value ? SelectionFlagSet : nullptr);
}

bool TRedIzevozUvuv::GetColSelect(int ACol) const {
    CheckColSelectIndex(ACol);
    return SelectionFlagAt(FColSelect.get(), ACol);
}

void TRedIzevozUvuv::SetColSelect(int ACol, bool Value) {
    CheckColSelectIndex(ACol);
    if (SelectionFlagAt(FColSelect.get(), ACol) != Value) InvalidateCol(ACol);
    FColSelect->SetItems(ACol, Value ? SelectionFlagSet : nullptr);
}

int TRedIzevozUvuv::GetRowSelectCount() const { return SelectionFlagCount(FRowSelect.get()); }
int TRedIzevozUvuv::GetColSelectCount() const { return SelectionFlagCount(FColSelect.get()); }

// These two neither throw nor lengthen the list, unlike GetRowSelect and GetColSelect: a row or
// column out of range is simply not in the set.
bool TRedIzevozUvuv::RowInSelectSet(int ARow) const { return SelectionFlagAt(FRowSelect.get(), ARow); }
bool TRedIzevozUvuv::ColInSelectSet(int ACol) const { return SelectionFlagAt(FColSelect.get(), ACol); }

int TRedIzevozUvuv::SelectedCellIndex(int ACol, int ARow) const {
    // The column fills the low 16 bits and the row the bits above: column 3, row 2 gives 2 * 65536
    // + 3 = 131075. SetSelectedCells must build its entries the same way.
    const Integer Key = (ACol & 0xFFFF) | (ARow << 16);
    for (int i = 0; i < FSelectedCells->Count(); ++i)
        if (FSelectedCells->GetInteger(i) == Key) return i;
    return -1;
}

bool TRedIzevozUvuv::GetSelectedCells(int ACol, int ARow) const { return SelectedCellIndex(ACol, ARow) >= 0; }

void TRedIzevozUvuv::SetSelectedCells(int ACol, int ARow, bool Value) {
    // The search keeps each cell in the list at most once, so one Delete is enough to deselect it.
    // A call that changes nothing returns before the repaint.
    const int At = SelectedCellIndex(ACol, ARow);
    if (Value && At < 0)
        FSelectedCells->Add((ACol & 0xFFFF) | (ARow << 16));
    else if (!Value && At >= 0)
        FSelectedCells->Delete(At);
    else
        return;
    InvalidateCell(ACol, ARow);
}
