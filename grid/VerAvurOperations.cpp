// The grid's general operations: the change notification of cells and its notifiers, the column order that
// follows every column move, wide cell texts, and the setters of its lists,
// fonts and arrow colour.
#include "grid/VerAvur.h"
#include "grid/Ruzcheck.h"

#include <algorithm>
#include <vector>

#include "grid/VerObjArrowWindow.h"
#include "grid/VerUtilText.h"

void TRedIzevozUvuv::CellsChanged(TRect R) {
    if (OnCellsChanged) OnCellsChanged(this, R);
    // A notifier may unregister itself while it is told: walk a copy.
    // The list holds each notifier as its component.
    std::vector<TComponent*> Notifiers;
    for (int I = 0; I < FChangeNotifiers->Count(); ++I)
        Notifiers.push_back(static_cast<TComponent*>(FChangeNotifiers->Items(I)));
    for (TComponent* N : Notifiers)
        if (FChangeNotifiers->IndexOf(N) >= 0) static_cast<TGridChangeNotifier*>(N)->CellsChanged(R);
    CalcFooter(-1);
}

void TRedIzevozUvuv::RegisterNotifier(TGridChangeNotifier* N) {
    if (!N || FChangeNotifiers->IndexOf(static_cast<TComponent*>(N)) >= 0) return;
    FChangeNotifiers->Add(static_cast<TComponent*>(N));
    // A notifier freed while registered leaves the list (Notification).
    N->FreeNotification(this);
}

void TRedIzevozUvuv::UnRegisterNotifier(TGridChangeNotifier* N) {
    if (N && FChangeNotifiers->Remove(static_cast<TComponent*>(N)) >= 0) N->RemoveFreeNotification(this);
}

void TRedIzevozUvuv::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && FChangeNotifiers) FChangeNotifiers->Remove(AComponent);
    if (Operation == opRemove && FCellChecker != nullptr && AComponent == FCellChecker) FCellChecker = nullptr;
    TBaseGrid::Notification(AComponent, Operation);
}

void TRedIzevozUvuv::SetColumnOrder() {
    FColumnOrder->Clear();
    for (int i = 0; i < GetColCountEx(); ++i) FColumnOrder->Add(i);
}

// True when the list holds each of 0 .. Count - 1 once: only then do the moves below
// end, with every entry on its own position.
bool TRedIzevozUvuv::ColumnOrderIsPermutation() const {
    const int Count = FColumnOrder->Count();
    std::vector<bool> Seen(static_cast<size_t>(Count), false);
    for (int i = 0; i < Count; ++i) {
        const int Entry = FColumnOrder->GetInteger(i);
        if (Entry < 0 || Entry >= Count || Seen[static_cast<size_t>(Entry)]) return false;
        Seen[static_cast<size_t>(Entry)] = true;
    }
    return true;
}

void TRedIzevozUvuv::ResetColumnOrder() {
    // A list that is no order of the columns (a damaged stored order) is left alone.
    if (!ColumnOrderIsPermutation()) return;
    bool Moved = true;
    while (Moved) {
        Moved = false;
        for (int i = 0; i < GetColCountEx() && i < FColumnOrder->Count(); ++i) {
            int Recorded = FColumnOrder->GetInteger(i);
            if (Recorded < i) {
                MoveColumn(i, Recorded);
                Moved = true;
            }
        }
    }
}

WideString TRedIzevozUvuv::GetWideCells(int ACol, int ARow) { return DecodeWideStr(GetCellEx(ACol, ARow)); }

void TRedIzevozUvuv::SetWideCells(int ACol, int ARow, const WideString& Value) {
    SetGridCell(ACol, ARow, EncodeWideStr(Value));
}

TColor TRedIzevozUvuv::GetArrowColor() const { return FArrows[0] != nullptr ? FArrows[0]->Color() : clLime; }

void TRedIzevozUvuv::SetArrowColor(TColor Value) {
    for (TArrowWindow* Arrow : FArrows)
        if (Arrow != nullptr) Arrow->SetColor(Value);
}

void TRedIzevozUvuv::SetLookupItems(TStrings* Value) {
    if (Value != nullptr) FLookupItems->Assign(Value);  // no list: the lookup list stays
}
void TRedIzevozUvuv::SetFixedFont(TFont* Value) { FFixedFont->Assign(Value); }
void TRedIzevozUvuv::SetActiveCellFont(TFont* Value) {
    FActiveCellFont->Assign(Value);
    Invalidate();
}

void TRedIzevozUvuv::SetRowIndicator(TBitmap* Value) {
    FRowIndicator->Assign(Value);
    if (HandleAllocated()) RepaintCell(0, Row());
}
