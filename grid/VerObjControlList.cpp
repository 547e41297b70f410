/*
 * Each item is allocated in AddControl and freed in RemoveControl. The destructor empties the list
 * through RemoveControl as well, so an item's whole life is handled here, while lookups walk the
 * list from the front.
 */
#include "grid/VerObjControlList.h"

#include "platform/ui/Controls.h"

TControlList::~TControlList() {
    while (Count() > 0) RemoveControl(Count() - 1);
}

void TControlList::AddControl(int ACol, int ARow, TControl* Control) {
    Add(new TControlItem(ACol, ARow, Control));
}

int TControlList::ControlIndex(int ACol, int ARow) const {
    for (int i = 0; i < Count(); ++i) {
        const TControlItem* Item = GetControl(i);
        if (Item->Col == ACol && Item->Row == ARow) return i;
    }
    return -1;
}

bool TControlList::HasHandle(HWND Wnd) const {
    for (int i = 0; i < Count(); ++i) {
        auto* WinControl = dynamic_cast<TWinControl*>(GetControl(i)->Control);
        // HandleAllocated is asked before Handle, so a windowed control that has no window yet is
        // passed over without its handle being requested.
        if (WinControl != nullptr && WinControl->HandleAllocated() && WinControl->Handle() == Wnd) return true;
    }
    return false;
}

void TControlList::RemoveControl(int Index) {
    TControlItem* Item = GetControl(Index);
    // The pointer is fetched first because after Delete this index no longer leads to the item.
    Delete(Index);
    delete Item;
}
