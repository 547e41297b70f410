/*
 * Steps a grid back and forth through a list of cell edits. RegisterChange appends to FItems, and
 * FLevel marks the boundary: items below it count as applied, items from it on can be redone. Undo
 * and Redo write through ApplyItem, which needs a linked grid, so both return early when FGrid is
 * null.
 */
#include "grid/BaseGridUndoRedo.h"

#include "grid/BaseGrid.h"

void TUndoRedoItem::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TUndoRedoItem*>(Source)) {
        FValue = src->FValue;
        FOrigValue = src->FOrigValue;
        FCol = src->FCol;
        FRow = src->FRow;
        return;
    }
    TCollectionItem::Assign(Source);
}

TVerAvurUndoRedo::~TVerAvurUndoRedo() {
    // The grid hears of this through its free notification and forgets the link.
    Destroying();
}

void TVerAvurUndoRedo::SetGrid(TBaseGrid* Value) {
    if (FGrid == Value) return;
    // The old grid is left before FGrid is overwritten, so only the linked grid notifies this
    // component.
    if (FGrid != nullptr) FGrid->RemoveFreeNotification(this);
    FGrid = Value;
    if (FGrid != nullptr) FGrid->FreeNotification(this);
}

void TVerAvurUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Clearing the link here keeps Undo and Redo from using a destroyed grid.
    if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TVerAvurUndoRedo::RegisterChange(int ACol, int ARow, const String& OrigValue, const String& Value) {
    // Dropping the oldest before adding keeps a full list at its limit: with a maximum of 3 and 3
    // items, one goes, one comes, and FLevel ends at 3.
    if (FMaxLevel > 0 && FItems.Count() >= FMaxLevel) FItems.Delete(0);
    TUndoRedoItem* item = FItems.Add();
    item->SetCol(ACol);
    item->SetRow(ARow);
    item->SetValue(Value);
    item->SetOrigValue(OrigValue);
    FLevel = FItems.Count();
}

void TVerAvurUndoRedo::ApplyItem(TUndoRedoItem* Item, const String& Text) {
    FGrid->SetCellEx(Item->Col(), Item->Row(), Text);
    // Items hold real columns, while the grid's current column is a displayed one, hence the
    // conversion.
    FGrid->SetCol(FGrid->DisplColIndex(Item->Col()));
    FGrid->SetRow(Item->Row());
}

void TVerAvurUndoRedo::Undo() {
    if (FGrid == nullptr || FLevel <= 0 || FLevel > FItems.Count()) return;
    TUndoRedoItem* item = FItems.Items(FLevel - 1);
    ApplyItem(item, item->OrigValue());
    FGrid->RepaintCell(FGrid->DisplColIndex(item->Col()), item->Row());
    --FLevel;
}

void TVerAvurUndoRedo::Redo() {
    if (FGrid == nullptr || FLevel >= FItems.Count()) return;
    // Redo raises the level before reading, Undo lowers it after: from level 2 of 3, Redo applies
    // item 2 and ends at level 3.
    ++FLevel;
    TUndoRedoItem* item = FItems.Items(FLevel - 1);
    ApplyItem(item, item->Value());
}
