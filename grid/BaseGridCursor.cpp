// The cursor's way around merged blocks: selecting, scrolling, keys and the wheel never
// leave it inside a block.
#include "grid/BaseGrid.h"

#include <algorithm>

#include "platform/win/VirtualKeys.h"

bool TBaseGrid::SelectCell(int ACol, int ARow) {
    RepaintCell(Col(), Row());
    bool result = TStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return result;
}

void TBaseGrid::TopLeftChanged() {
    TStringGrid::TopLeftChanged();
    // Merged header cells span scrolled and unscrolled parts.
    RepaintFixedMergedRows();
    RepaintFixedMergedCols();
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift) {
    TCellProperties* cur = CellRecord(Col(), Row());
    int bc = Col(), br = Row(), sx = 0, sy = 0;
    if (cur != nullptr) {
        TPoint b = cur->GetBaseCell(Col(), Row());
        bc = b.X;
        br = b.Y;
        TCellProperties* base = GetCellProperties(bc, br);
        sx = base->CellSpanX();
        sy = base->CellSpanY();
    }
    // Put the cursor where the block is left in the key's direction (Left and Up go
    // from the far side, never into the fixed cells); the platform's key handling then
    // moves it one cell on.
    switch (Key) {
    case VK_NEXT:
        if (TopRow() + VisibleRowCount() - FixedRows() == RowCount() - 1 && FLastRowIsFooter && RowCount() > 1)
            SetRow(RowCount() - 2);
        break;
    case VK_LEFT:
        if (cur != nullptr && Col() > bc && Col() > FixedCols() && bc > 0) SetCol(std::max(bc - sx, FixedCols()));
        break;
    case VK_UP:
        if (cur != nullptr && Row() > br && Row() > FixedRows() && br > 0) SetRow(std::max(br - 1, FixedRows()));
        break;
    case VK_RIGHT:
        if (cur != nullptr && bc + sx >= Col() && Col() < ColCount() - 1 && bc < ColCount() - 1) SetCol(bc + sx);
        break;
    case VK_DOWN:
        if (cur != nullptr && br + sy >= Row() && Row() < RowCount() - 1 && br < RowCount() - 1) SetRow(br + sy);
        break;
    default:
        break;
    }
    TStringGrid::KeyDown(Key, Shift);
    SelectBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool result = TStringGrid::DoMouseWheelDown(Shift, MousePos);
    if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && FLastRowIsFooter) SetTopRow(TopRow() + 1);
    SelectBaseCell();
    return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool result = TStringGrid::DoMouseWheelUp(Shift, MousePos);
    SelectBaseCell();
    return result;
}
