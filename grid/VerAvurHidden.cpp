// Hidden rows and columns: the mapping between real and displayed indexes, hiding and
// showing rows (their cells leave the store for a record and come back from it) and
// columns (their cells stay, only the displayed count and widths change), scrolling a
// cell into view, the current row's change notification and the save range.
#include <algorithm>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerObjControlList.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjIntList.h"
#include "platform/ui/Controls.h"

namespace {

constexpr int HideableColumns = 512;

}  // namespace

// ---- index mapping ----

TGridItem* TRedIzevozUvuv::HiddenItem(int Index) const { return static_cast<TGridItem*>(FHiddenRows->Items(Index)); }

int TRedIzevozUvuv::NumHiddenRows() const { return FHiddenRows->Count(); }

int TRedIzevozUvuv::HiddenBefore(int ARow) const {
    int N = 0;
    while (N < FHiddenRows->Count() && HiddenItem(N)->Idx() < ARow) ++N;
    return N;
}

int TRedIzevozUvuv::RemapRow(int ARow) const { return ARow - HiddenBefore(ARow); }

int TRedIzevozUvuv::RemapRowInv(int ARow) const {
    // Each hidden row at or before the running index pushes it one further.
    int Real = ARow;
    for (int i = 0; i < FHiddenRows->Count() && HiddenItem(i)->Idx() <= Real; ++i) ++Real;
    return Real;
}

int TRedIzevozUvuv::RemapCol(int ACol) const {
    if (ACol < 0 || ACol >= HideableColumns || FNumHiddenColumns == 0) return ACol;
    int Seen = -1;
    for (int c = 0; c < HideableColumns; ++c)
        if (FVisibleCol[c] && ++Seen == ACol) return c;
    // Displayed columns past the hideable ones continue after all hidden ones.
    return ACol + FNumHiddenColumns;
}

int TRedIzevozUvuv::RemapColInv(int ACol) const {
    if (FNumHiddenColumns == 0) return ACol;
    int Hidden = 0;
    for (int c = 0; c < std::min(ACol, HideableColumns); ++c) Hidden += FVisibleCol[c] ? 0 : 1;
    return ACol - Hidden;
}

bool TRedIzevozUvuv::IsHiddenColumn(int ACol) const {
    return ACol >= 0 && ACol < HideableColumns && !FVisibleCol[ACol];
}

void TRedIzevozUvuv::SetVisibleCol(int ACol, bool Value) {
    if (ACol >= 0 && ACol < HideableColumns) FVisibleCol[ACol] = Value;
}

int TRedIzevozUvuv::AllColWidths(int ACol) const {
    if (IsHiddenColumn(ACol)) return FHiddenColWidths[ACol];
    return ColWidths(RemapColInv(ACol));
}

void TRedIzevozUvuv::SetAllColWidths(int ACol, int Value) {
    if (ACol >= 0 && ACol < HideableColumns) FHiddenColWidths[ACol] = static_cast<SmallInt>(Value);
    if (!IsHiddenColumn(ACol)) SetColWidths(RemapColInv(ACol), Value);
}

// ---- whole rows ----

void TRedIzevozUvuv::MoveWholeRow(int FromRow, int ToRow) {
    if (FromRow == ToRow) return;
    for (int c = 0; c < AllColCount(); ++c) {
        SetGridCell(c, ToRow, GetGridCell(c, FromRow));
        SetGridObject(c, ToRow, GetGridObject(c, FromRow));
    }
    SetRowHeights(ToRow, RowHeights(FromRow));
}

void TRedIzevozUvuv::EmptyWholeRow(int ARow) {
    for (int c = 0; c < AllColCount(); ++c) {
        SetGridObject(c, ARow, nullptr);
        if (!GetGridCell(c, ARow).empty()) SetGridCell(c, ARow, "");
    }
}

void TRedIzevozUvuv::FreeWholeRows(int FromRow, int ToRow) {
    ClearPropRect(0, FromRow, AllColCount() - 1, ToRow - 1);
}

void TRedIzevozUvuv::GrowForFilledRows(int Count) {
    // The store keeps the cells of rows cut off from the end; rows moved or restored into
    // them would otherwise write over their records and lose them.
    const int OldCount = RowCount();
    SetRowCount(OldCount + Count);
    FreeWholeRows(OldCount, RowCount());
}

void TRedIzevozUvuv::SaveRowTo(TGridItem* Item, int ARow) {
    TStrings* Items = Item->Items();
    Items->Clear();
    for (int c = 0; c < AllColCount(); ++c) Items->AddObject(GetGridCell(c, ARow), GetGridObject(c, ARow));
    Item->SetHeight(RowHeights(ARow));
    Item->SetOwnsCellRecords(true);
}

void TRedIzevozUvuv::RestoreRowFrom(TGridItem* Item, int ARow) {
    TStrings* Items = Item->Items();
    for (int c = 0; c < Items->Count(); ++c) {
        SetGridCell(c, ARow, (*Items)[c]);
        SetGridObject(c, ARow, Items->Objects(c));
        Items->SetObjects(c, nullptr);  // the row owns the record now
    }
    SetRowHeights(ARow, Item->Height());
}

// ---- hiding and showing rows ----

void TRedIzevozUvuv::HideRows(int FromRow, int ToRow) {
    FromRow = std::max(FromRow, 0);
    ToRow = std::min(ToRow, AllRowCount() - 1);
    if (ToRow < FromRow) return;
    int Already = 0;
    for (int i = 0; i < FHiddenRows->Count(); ++i)
        if (HiddenItem(i)->Idx() >= FromRow && HiddenItem(i)->Idx() <= ToRow) ++Already;
    if (Already == ToRow - FromRow + 1) return;
    // The grid always shows one row at least: a range that would take every shown row
    // is left alone.
    if (ToRow - FromRow + 1 - Already >= RowCount()) return;

    const int P = RemapRow(FromRow);
    int At = HiddenBefore(FromRow);
    int Saved = 0;
    for (int d = FromRow; d <= ToRow; ++d) {
        if (At < FHiddenRows->Count() && HiddenItem(At)->Idx() == d) {
            ++At;  // hidden already
            continue;
        }
        auto* Item = static_cast<TGridItem*>(FHiddenRows->Insert(At++));
        Item->SetIdx(d);
        SaveRowTo(Item, P + Saved);
        ++Saved;
    }
    for (int i = 0; i < FControlList->Count(); ++i) {
        TControlItem* C = FControlList->GetControl(i);
        if (C->Col == 1 && C->Row == P && C->Control != nullptr) C->Control->SetVisible(false);
    }
    IRemoveRows(P, Saved, false);
    CellControlsUpdate();
}

void TRedIzevozUvuv::HideRowsEx(int FromRow, int ToRow) {
    if (!IsHiddenRow(FromRow)) HideRows(FromRow, ToRow);
}

void TRedIzevozUvuv::HideRowList(TIntList* List) {
    if (List == nullptr || List->Count() == 0) return;
    const int Count = RowCount();
    std::vector<bool> Listed(static_cast<size_t>(Count), false);
    int N = 0;
    for (int i = 0; i < List->Count(); ++i) {
        const int R = List->GetInteger(i);
        if (R < 0 || R >= Count || Listed[static_cast<size_t>(R)]) continue;
        Listed[static_cast<size_t>(R)] = true;
        ++N;
    }
    if (N == 0 || N >= Count) return;  // one row stays shown, as for HideRows
    BeginUpdate();
    // Records first, at their place by real index (so rows hidden before stay in order);
    // the real indexes are taken before any record is added.
    std::vector<int> Reals(static_cast<size_t>(Count), 0);
    for (int R = 0; R < Count; ++R) Reals[static_cast<size_t>(R)] = RemapRowInv(R);
    for (int R = 0; R < Count; ++R) {
        if (!Listed[static_cast<size_t>(R)]) continue;
        const int Real = Reals[static_cast<size_t>(R)];
        auto* Item = static_cast<TGridItem*>(FHiddenRows->Insert(HiddenBefore(Real)));
        Item->SetIdx(Real);
        SaveRowTo(Item, R);
    }
    // The remaining rows close up over the listed ones.
    int To = 0;
    for (int From = 0; From < Count; ++From) {
        if (Listed[static_cast<size_t>(From)]) continue;
        MoveWholeRow(From, To++);
    }
    for (int R = To; R < Count; ++R) EmptyWholeRow(R);
    SetRowCount(Count - N);
    EndUpdate();
    CellControlsUpdate();
}

void TRedIzevozUvuv::HideSelectedRows() {
    BeginUpdate();
    for (int r = FixedRows(); r < RowCount();) {
        if (DisplayRowFlag(r)) {
            const int Before = RowCount();
            HideRows(RemapRowInv(r), RemapRowInv(r));
            if (RowCount() == Before) ++r;
        } else {
            ++r;
        }
    }
    EndUpdate();
}

void TRedIzevozUvuv::HideUnSelectedRows() {
    BeginUpdate();
    for (int r = FixedRows(); r < RowCount();) {
        if (!DisplayRowFlag(r)) {
            const int Before = RowCount();
            HideRows(RemapRowInv(r), RemapRowInv(r));
            if (RowCount() == Before) ++r;
        } else {
            ++r;
        }
    }
    EndUpdate();
}

void TRedIzevozUvuv::ShowHiddenRun(int First, int Count) {
    // The run's rows go back where their real indexes put them once shown: after the
    // rows shown before the first of them.
    const int P = HiddenItem(First)->Idx() - First;
    InsertRows(P, Count);
    for (int k = 0; k < Count; ++k) RestoreRowFrom(HiddenItem(First + k), P + k);
    for (int k = 0; k < Count; ++k) FHiddenRows->Delete(First);
}

void TRedIzevozUvuv::DropHiddenRowsPastEnd() {
    // Record k has k hidden rows and Idx - k shown rows before it; once one lies past the
    // end, so do all after it.
    int Keep = 0;
    while (Keep < FHiddenRows->Count() && HiddenItem(Keep)->Idx() - Keep <= RowCount()) ++Keep;
    while (FHiddenRows->Count() > Keep) FHiddenRows->Delete(FHiddenRows->Count() - 1);
}

void TRedIzevozUvuv::UnHideRows(int FromRow, int ToRow) {
    if (!IsHiddenRow(FromRow)) return;
    // Rows of the range shown meanwhile split it into runs of hidden rows; each run goes
    // back in one insertion.
    int First = HiddenBefore(FromRow);
    while (First < FHiddenRows->Count() && HiddenItem(First)->Idx() <= ToRow) {
        int Count = 1;
        while (First + Count < FHiddenRows->Count() && HiddenItem(First + Count)->Idx() <= ToRow &&
               HiddenItem(First + Count)->Idx() == HiddenItem(First)->Idx() + Count)
            ++Count;
        ShowHiddenRun(First, Count);
    }
    const int P = RemapRow(FromRow);
    for (int i = 0; i < FControlList->Count(); ++i) {
        TControlItem* C = FControlList->GetControl(i);
        if (C->Col == 1 && C->Row == P && C->Control != nullptr) {
            C->Control->SetBoundsRect(CellRect(1, P));
            C->Control->SetVisible(true);
        }
    }
    CellControlsUpdate();
}

void TRedIzevozUvuv::UnHideRowsAll() {
    while (FHiddenRows->Count() > 0) {
        const int From = HiddenItem(0)->Idx();
        int To = From;
        while (To - From + 1 < FHiddenRows->Count() && HiddenItem(To - From + 1)->Idx() == To + 1) ++To;
        UnHideRows(From, To);
    }
}

void TRedIzevozUvuv::UnHideRowList() {
    const int N = FHiddenRows->Count();
    if (N == 0) return;
    BeginUpdate();
    const int OldCount = RowCount();
    GrowForFilledRows(N);
    // From the last row up: a row whose index is the highest unplaced record's takes
    // that record, any other row the next shown row from the end of the old rows.
    int Next = N - 1, Src = OldCount - 1;
    for (int r = OldCount + N - 1; r >= 0 && (Next >= 0 || Src != r); --r) {
        if (Next >= 0 && HiddenItem(Next)->Idx() == r) {
            EmptyWholeRow(r);
            RestoreRowFrom(HiddenItem(Next--), r);
        } else if (Src >= 0) {
            MoveWholeRow(Src, r);
            if (Src != r) EmptyWholeRow(Src);
            --Src;
        }
    }
    FHiddenRows->Clear();
    EndUpdate();
    CellControlsUpdate();
}

bool TRedIzevozUvuv::DisplayRowFlag(int ARow) const {
    const int Index = FMouseActions->RowSelectPersistent() ? RemapRowInv(ARow) : ARow;
    return Index >= 0 && Index < FRowSelect->Count() && FRowSelect->Items(Index) != nullptr;
}

// ---- hiding and showing columns ----

void TRedIzevozUvuv::HideColumns(int FromCol, int ToCol) {
    HideEditor();
    for (int c = std::max(FromCol, 0); c <= ToCol && c < HideableColumns; ++c) {
        if (!FVisibleCol[c] || c >= AllColCount() || ColCount() <= 1) continue;
        const int D = RemapColInv(c);
        FHiddenColWidths[c] = static_cast<SmallInt>(ColWidths(D));
        for (int i = D; i < ColCount() - 1; ++i) SetColWidths(i, ColWidths(i + 1));
        ++FNumHiddenColumns;
        FVisibleCol[c] = false;
        SetColCount(ColCount() - 1);
    }
    Invalidate();
}

void TRedIzevozUvuv::UnHideColumns(int FromCol, int ToCol) {
    HideEditor();
    for (int c = std::max(FromCol, 0); c <= ToCol && c < HideableColumns; ++c) {
        if (FVisibleCol[c]) continue;
        --FNumHiddenColumns;
        FVisibleCol[c] = true;
        SetColCount(ColCount() + 1);
        const int D = RemapColInv(c);
        for (int i = ColCount() - 1; i > D; --i) SetColWidths(i, ColWidths(i - 1));
        SetColWidths(D, FHiddenColWidths[c]);
    }
    Invalidate();
}

void TRedIzevozUvuv::UnHideColumnsAll() { UnHideColumns(0, std::min(AllColCount(), HideableColumns - 1)); }

// ---- cursor, scrolling, save range ----

void TRedIzevozUvuv::SetRowEx(int ARow) {
    SetRow(ARow);
    if (Row() != FLastReportedRow && OnRowUpdate && FUpdateCount == 0) {
        OnRowUpdate(this, FLastReportedRow, Row());
        FLastReportedRow = Row();
    }
}

void TRedIzevozUvuv::ScrollInView(int ACol, int ARow) {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
    int Left = LeftCol(), Top = TopRow();
    if (ACol < LeftCol() || ACol >= LeftCol() + VisibleColCount()) {
        if (ACol >= FixedCols()) SetCol(ACol);
        Left = std::max(ACol - VisibleColCount() / 2, FixedCols());
    }
    if (ARow < TopRow() || ARow >= TopRow() + VisibleRowCount()) {
        if (ARow >= FixedRows()) SetRowEx(ARow);
        Top = std::max(ARow - VisibleRowCount() / 2, FixedRows());
    }
    // The platform keeps the top-left cell where the last cells still fill the view.
    const TGridCoord Max = MaxTopLeft();
    SetLeftCol(std::min(Left, Max.X));
    SetTopRow(std::min(Top, Max.Y));
}

int TRedIzevozUvuv::GetSaveStartCol() const { return FExportFixedCells ? 0 : FixedCols(); }
int TRedIzevozUvuv::GetSaveStartRow() const { return FExportFixedCells ? 0 : FixedRows(); }
int TRedIzevozUvuv::GetSaveEndCol() const {
    return FExportFixedCells ? ColCount() - 1 : ColCount() - FFixedRightCols - 1;
}
int TRedIzevozUvuv::GetSaveEndRow() const { return FExportFixedCells ? RowCount() - 1 : RowCount() - FFixedFooters - 1; }
int TRedIzevozUvuv::GetSaveColCount() const {
    return FExportFixedCells ? ColCount() : ColCount() - FixedCols() - FFixedRightCols;
}
int TRedIzevozUvuv::GetSaveRowCount() const {
    return FExportFixedCells ? RowCount() : RowCount() - FixedRows() - FFixedFooters;
}
