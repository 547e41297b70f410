// Cell access by real row, which reaches the texts and objects of hidden rows; the row
// order before and after an indexed sort; and the markup hint window for the whole
// application.
#include "grid/VerAvur.h"
#include "grid/VerAvurHint.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjIntList.h"
#include "platform/ui/Hints.h"

// ---- hidden rows ----

TGridItem* TRedIzevozUvuv::HiddenRowItem(int ARow) const {
    for (int i = 0; i < FHiddenRows->Count(); ++i) {
        auto* Item = static_cast<TGridItem*>(FHiddenRows->Items(i));
        if (Item->Idx() == ARow) return Item;
        if (Item->Idx() > ARow) break;  // the records are kept in ascending order
    }
    return nullptr;
}

bool TRedIzevozUvuv::IsHiddenRow(int ARow) const { return HiddenRowItem(ARow) != nullptr; }

const TStrings* TRedIzevozUvuv::HiddenRow(int ARow) const { return HiddenRowCells(ARow); }

TStrings* TRedIzevozUvuv::HiddenRowCells(int ARow) const {
    TGridItem* Item = HiddenRowItem(ARow);
    return Item != nullptr ? Item->Items() : nullptr;
}

// ---- real-row cell access ----

String TRedIzevozUvuv::GetCellsEx(int ACol, int ARow) {
    if (const TStrings* Hidden = HiddenRow(ARow))
        return ACol >= 0 && ACol < Hidden->Count() ? (*Hidden)[ACol] : String();
    return GetCellEx(ACol, RemapRow(ARow));
}

void TRedIzevozUvuv::SetCellsEx(int ACol, int ARow, const String& Value) {
    if (TStrings* Hidden = HiddenRowCells(ARow)) {
        if (ACol < 0) return;
        while (Hidden->Count() <= ACol) Hidden->Add("");
        Hidden->SetStrings(ACol, Value);
        return;
    }
    // The cell store repaints the cell it writes, wherever hidden columns put it.
    SetCellEx(ACol, RemapRow(ARow), Value);
}

TObject* TRedIzevozUvuv::GetObjectsEx(int ACol, int ARow) {
    if (const TStrings* Hidden = HiddenRow(ARow)) {
        if (ACol < 0 || ACol >= Hidden->Count()) return nullptr;
        TObject* Entry = Hidden->Objects(ACol);
        if (auto* Record = dynamic_cast<TCellProperties*>(Entry)) return Record->CellObject();
        return Entry;
    }
    return GetObjectEx(ACol, RemapRow(ARow));
}

void TRedIzevozUvuv::SetObjectsEx(int ACol, int ARow, TObject* Obj) {
    if (TStrings* Hidden = HiddenRowCells(ARow)) {
        if (ACol < 0) return;
        while (Hidden->Count() <= ACol) Hidden->Add("");
        auto* Record = dynamic_cast<TCellProperties*>(Hidden->Objects(ACol));
        if (Record != nullptr && Record->Shared()) {
            Record = CopyCellRecord(*Record, ACol, ARow);
            Hidden->SetObjects(ACol, Record);
        }
        if (Record == nullptr) {
            // The record travels with the row's other cell records when the row is shown.
            Record = new TCellProperties(this, ACol, ARow);
            Hidden->SetObjects(ACol, Record);
        }
        Record->SetCellObject(Obj);
        return;
    }
    SetObjectEx(ACol, RemapRow(ARow), Obj);
}

// ---- rows before and after an indexed sort ----

int TRedIzevozUvuv::SortedRowIndex(int ARow) const {
    const TSortIndexList* List = FSortIndexes.get();
    return RemapRowInv(ARow >= 0 && ARow < List->Count() ? List->GetInteger(ARow) : ARow);
}

int TRedIzevozUvuv::UnSortedRowIndex(int ARow) const {
    const TSortIndexList* List = FSortIndexes.get();
    if (List->Count() == 0) return ARow;
    for (int i = 0; i < List->Count(); ++i)
        if (List->GetInteger(i) == ARow) return i;
    return List->Count();
}

int TRedIzevozUvuv::UnSortedCellRow(int ARow) const {
    return FSortIndexes->Count() >= ARow ? UnSortedRowIndex(ARow) : ARow;
}

String TRedIzevozUvuv::UnSortedCell(int ACol, int ARow) { return GetCellEx(ACol, UnSortedCellRow(ARow)); }

void TRedIzevozUvuv::SetUnSortedCell(int ACol, int ARow, const String& Value) {
    SetCellEx(ACol, UnSortedCellRow(ARow), Value);
}

// ---- hints ----

void TRedIzevozUvuv::SetUseHTMLHints(bool Value) {
    if (Value)
        SetHintWindowClass([](TComponent* Owner) -> THintWindow* { return new THTMLHintWindow(Owner); });
    else
        SetHintWindowClass(nullptr);  // the platform's own hint window
}
