// The grid's keyboard: Home and End per Navigation, skipping of fixed cells, Tab order,
// a new row on Down at the end, Insert and Delete of rows, the clipboard keys, select
// all, keyboard upkeep of the disjunct selections, Space and Enter on cell check boxes,
// radio groups and buttons, the start of an edit by typing, and accelerators kept from
// the grid's typing.
#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Input.h"
#include "platform/win/VirtualKeys.h"

namespace {

bool KeyHeld(int VirtKey) { return GetKeyState(VirtKey) < 0; }

bool IsNavigationKey(Word Key) {
    switch (Key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return true;
    default: return false;
    }
}

// The keypad's decimal key sets bit 22 of a character's key data (its scan code, 0x53);
// the main keyboard's full stop does not.
bool FromKeypadDecimal(LPARAM KeyData) { return (KeyData & (1 << 22)) != 0; }

}  // namespace

// ---- row actions ----

void TRedIzevozUvuv::DoAppendRow() { SetRowCount(RowCount() + 1); }

void TRedIzevozUvuv::DoInsertRow(int ARow) {
    InsertRows(ARow, 1);
    if (OnAutoInsertRow) OnAutoInsertRow(this, ARow);
}

void TRedIzevozUvuv::DoDeleteRow(int ARow) {
    const int Normal = RowCount() - FixedRows() - FixedFooters();
    if (Normal == 1 && !FixedRowAlways()) ClearRows(ARow, 1);
    else RemoveRowsInternal(ARow, 1);
    if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

// ---- key down ----

// Walks over a run of fixed cells in the key's direction; the key is consumed whenever
// the cell next to the cursor is fixed.
bool TRedIzevozUvuv::SkipFixedCells(Word& Key) {
    int DC = 0, DR = 0;
    const int C = Col(), R = Row();
    const int ColEnd = ColCount() - FixedRightCols(), RowEnd = RowCount() - FixedFooters();
    switch (Key) {
    case VK_LEFT: if (C > FixedCols() && IsFixed(C - 1, R)) DC = -1; break;
    case VK_UP: if (R > FixedRows() && IsFixed(C, R - 1)) DR = -1; break;
    case VK_RIGHT: if (C < ColEnd - 1 && IsFixed(C + 1, R)) DC = 1; break;
    case VK_DOWN: if (R < RowEnd && R + 1 < RowCount() && IsFixed(C, R + 1)) DR = 1; break;
    default: break;
    }
    if (DC == 0 && DR == 0) return false;
    auto Inside = [&](int X, int Y) { return X >= FixedCols() && Y >= FixedRows() && X < ColEnd && Y < RowEnd; };
    int X = C + DC, Y = R + DR;
    while (Inside(X, Y) && IsFixed(X, Y)) {
        X += DC;
        Y += DR;
    }
    if (Inside(X, Y)) {
        if (DC != 0) SetCol(X);
        else SetRow(Y);
    }
    Key = 0;
    return true;
}

void TRedIzevozUvuv::KeyDown(Word& Key, TShiftState Shift) {
    const int EntryLeftCol = LeftCol();
    const int RC = RemapCol(Col());
    const bool HasFooter = FloatingFooter() != nullptr && FloatingFooter()->Visible();
    const bool RowSelectMode = Options().contains(goRowSelect);

    // F2 opens an editor in a range-select-and-edit grid.
    if (Key == VK_F2 && FMouseActions->RangeSelectAndEdit() && !Options().contains(goEditing) &&
        IsEditable(Col(), Row()))
        SetOptions(Options() + TGridOptions{goEditing});
    if ((Key == VK_RETURN || Key == VK_SPACE) && HasStaticEdit(RC, Row())) OperateStaticEdit(Key, RC);
    if (KeyHandledAlone(Key, Shift, HasFooter, RowSelectMode)) return;
    if (FNavigation->SkipFixedCells()) SkipFixedCells(Key);
    if (Key == VK_DOWN && FNavigation->AppendOnArrowDown()) AppendRowOnDown(HasFooter);
    if (SelectionRectangle() && !(Selection() == FLastSelection)) {
        InvalidateGridRect(Selection());
        FLastSelection = Selection();
    }

    TBaseGrid::KeyDown(Key, Shift);
    if (Key == 0) return;

    if ((Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) && RowSelectMode &&
        FNavigation->KeepHorizScroll())
        SetLeftCol(EntryLeftCol);
    KeyAfterPlatform(Key, Shift, RC, HasFooter, RowSelectMode);
}

// Enter and Space operate the check box, radio group or button of the cell.
void TRedIzevozUvuv::OperateStaticEdit(Word Key, int RC) {
    bool CanEdit = Options().contains(goEditing) || FMouseActions->RangeSelectAndEdit();
    GetCellReadOnly(RC, Row(), CanEdit);
    if (!CanEdit) return;
    if (Key == VK_SPACE && HasCheckBox(RC, Row())) {
        ToggleCheck(RC, Row(), true);
        bool State = false;
        GetCheckBoxState(RC, Row(), State);
        if (OnCheckBoxClick) OnCheckBoxClick(this, RC, Row(), State);
    } else if (Key == VK_SPACE && GetCellType(RC, Row()) == ctRadio) {
        ToggleRadio(RC, Row(), true);
        int Index = -1;
        GetRadioIdx(RC, Row(), Index);
        if (OnRadioClick) OnRadioClick(this, RC, Row(), Index);
    } else if (HasButton(RC, Row())) {
        if (OnButtonClick) OnButtonClick(this, RC, Row());
    }
    InvalidateCell(Col(), Row());
}

// Home, End and Tab where the grid handles them alone, without the platform's handling:
// Home and End go to the first or last row, or in row-select mode to the first or last
// column, and fire OnKeyDown themselves; Tab moves the editor. True when handled.
bool TRedIzevozUvuv::KeyHandledAlone(Word& Key, TShiftState Shift, bool HasFooter, bool RowSelectMode) {
    if (Key == VK_TAB && Options().contains(goTabs)) {
        TabEdit(Shift.contains(ssShift));
        return true;
    }
    if (Key != VK_HOME && Key != VK_END) return false;
    const THomeEndAction HomeEnd = FNavigation->HomeEndKey();
    const bool OnlyHeader = FixedRowAlways() && RowCount() == 1;
    if (OnlyHeader || (HomeEnd != heFirstLastRow && !RowSelectMode)) return false;
    const bool Home = Key == VK_HOME;
    if (HomeEnd == heFirstLastRow) {
        if (Home) {
            SetRow(FixedRows());
        } else {
            SetRow(HasFooter && RowCount() > 2 ? RowCount() - 2 : RowCount() - FixedFooters() - 1);
            if (FixedFooters() > 0 && !HasFooter) SetTopRow(std::max(FixedRows(), RowCount() - VisibleRowCount()));
        }
        SelectBaseCell();
        if (FMouseActions->DisjunctRowSelect()) {
            ClearRowSelect();
            SelectToRowSelect(false);
        }
        if (!Home && HasFooter) SetTopRow(std::max(FixedRows(), RowCount() - VisibleRowCount()));
    } else {
        SetCol(Home ? FixedColsVis() : ColCount() - 1);
        SelectBaseCell();
        SetLeftCol(Home ? FixedColsVis() : std::max(FixedCols(), ColCount() - VisibleColCount()));
    }
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    return true;
}

// Down on the last normal row appends a row, above the floating footer while it shows.
void TRedIzevozUvuv::AppendRowOnDown(bool HasFooter) {
    const int LastNormal = HasFooter ? RowCount() - 2 : RowCount() - FixedFooters() - 1;
    if (Row() != LastNormal) return;
    bool CanAdd = true;
    QueryAddRow(CanAdd);
    if (!CanAdd) return;
    if (HasFooter) {
        std::vector<String> Footer;
        for (int C = 0; C < ColCount(); ++C) Footer.push_back(Cells(C, RowCount() - 1));
        DoAppendRow();
        for (int C = 0; C < ColCount(); ++C) {
            SetCells(C, RowCount() - 2, "");
            SetObjects(C, RowCount() - 2, nullptr);
            SetCells(C, RowCount() - 1, Footer[C]);
        }
    } else {
        DoAppendRow();
    }
    if (HasFooter || FixedFooters() > 0) SetRow(Row() + 1);
    if (OnAutoAddRow) OnAutoAddRow(this, Row());
}

// The keys the grid acts on after the platform has moved the cursor: the clipboard keys
// and Ctrl+A end the handling; Insert, the disjunct selections, Space, Delete and F2
// each act in turn.
void TRedIzevozUvuv::KeyAfterPlatform(Word Key, TShiftState Shift, int RC, bool HasFooter, bool RowSelectMode) {
    const bool Ctrl = Shift.contains(ssCtrl), ShiftDown = Shift.contains(ssShift), Alt = Shift.contains(ssAlt);
    if (FNavigation->AllowClipboardShortCuts() && ClipboardKey(Key, Shift)) return;
    if (Key == VK_INSERT && FNavigation->AllowInsertRow() && !Ctrl && !ShiftDown && !Alt && !InsertRowKey()) return;
    if (Ctrl && Key == 'A') {
        if (RowSelectMode || Options().contains(goRangeSelect)) SelectAllKey();
        return;
    }
    KeepDisjunctSelections(Key, Shift);
    if (Key == VK_DELETE && FNavigation->AllowDeleteRow() && !Alt && RowCount() - FixedRows() - FixedFooters() > 0 &&
        !DeleteRowKey(HasFooter))
        return;
    // F2 on a cell with form controls in its markup enters its first control.
    if (Key == VK_F2 && HasHTMLControl(Cells(RC, Row()))) AdvanceHTMLEdit(Col(), Row(), "");
}

// Cut, paste and copy, each when its event allows it. True for a clipboard key.
bool TRedIzevozUvuv::ClipboardKey(Word Key, TShiftState Shift) {
    const bool Ctrl = Shift.contains(ssCtrl), ShiftDown = Shift.contains(ssShift);
    auto Clip = [&](TAllowEvent& Event, void (TRedIzevozUvuv::*Action)()) {
        bool Allow = true;
        if (Event) Event(this, Allow);
        if (Allow) (this->*Action)();
        return true;
    };
    if ((Ctrl && Key == 'X') || (ShiftDown && Key == VK_DELETE))
        return Clip(OnClipboardCut, &TRedIzevozUvuv::CutSelectionToClipboard);
    if ((Ctrl && Key == 'V') || (ShiftDown && Key == VK_INSERT))
        return Clip(OnClipboardPaste, &TRedIzevozUvuv::PasteSelectionFromClipboard);
    if (Ctrl && (Key == VK_INSERT || Key == 'C')) return Clip(OnClipboardCopy, &TRedIzevozUvuv::CopySelectionToClipboard);
    return false;
}

// Insert puts a row after or before the cursor's. False when the owner refused it.
bool TRedIzevozUvuv::InsertRowKey() {
    bool CanInsert = true;
    QueryInsertRow(Row(), CanInsert);
    if (!CanInsert) return false;
    if (FNavigation->InsertPosition() == pInsertAfter) {
        if (FixedRowAlways() && FixedRows() == RowCount()) {
            DoInsertRow(Row());
            if (RowCount() > 1) SetRow(1);
        } else {
            DoInsertRow(Row() + 1);
            if (Row() + 1 < RowCount()) SetRow(Row() + 1);
        }
    } else {
        DoInsertRow(Row());
    }
    return true;
}

// Ctrl+A selects all normal cells, every row into the disjunct row selection too.
void TRedIzevozUvuv::SelectAllKey() {
    const TGridRect All{FixedColsVis(), FixedRows(), ColCount() - FixedRightCols() - 1,
                        RowCount() - FixedFooters() - 1};
    if (FMouseActions->DisjunctRowSelect())
        for (int R = All.Top; R <= All.Bottom; ++R) SetRowSelect(R, true);
    SetSelection(All);
}

// The disjunct row and column selections follow the cursor keys (Shift extends them,
// Ctrl adds to them) and Space toggles the cursor's row or column.
void TRedIzevozUvuv::KeepDisjunctSelections(Word Key, TShiftState Shift) {
    const bool Ctrl = Shift.contains(ssCtrl), ShiftDown = Shift.contains(ssShift);
    const int SelRow = FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent()
                           ? RemapRowInv(Row())
                           : Row();
    if (IsNavigationKey(Key)) {
        if (FMouseActions->DisjunctRowSelect()) {
            if (!ShiftDown && !Ctrl) ClearRowSelect();
            if (ShiftDown) SelectToRowSelect(true);
            else SetRowSelect(SelRow, true);
        }
        if (FMouseActions->DisjunctColSelect()) {
            if (!ShiftDown && !Ctrl) ClearColSelect();
            if (ShiftDown) SelectToColSelect(true);
            else SetColSelect(Col(), true);
        }
    }
    if (Key == VK_SPACE) {
        if (FMouseActions->DisjunctRowSelect()) SetRowSelect(SelRow, !GetRowSelect(SelRow));
        if (FMouseActions->DisjunctColSelect()) SetColSelect(Col(), !GetColSelect(Col()));
    }
}

// Delete removes the cursor's row (or clears the last one). False when the owner refused it.
bool TRedIzevozUvuv::DeleteRowKey(bool HasFooter) {
    bool CanDelete = true;
    if (OnCanDeleteRow) OnCanDeleteRow(this, Row(), CanDelete);
    if (!CanDelete) return false;
    DoDeleteRow(Row());
    if (HasFooter && Row() == RowCount() - 1 && RowCount() > 1) SetRow(RowCount() - 2);
    InitValidate(Col(), Row());
    return true;
}

// ---- key up ----

void TRedIzevozUvuv::KeyUp(Word& Key, TShiftState Shift) {
    // Moving the cursor starts the typing search afresh.
    if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT ||
        Key == VK_DOWN || Key == VK_INSERT || Key == VK_DELETE)
        FTypedSearch.clear();
    TBaseGrid::KeyUp(Key, Shift);
    if (!FNavigation->AlwaysEdit()) return;
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN ||
        (Key == VK_TAB && Options().contains(goTabs)))
        ShowInplaceEdit();
}

// ---- typing ----

void TRedIzevozUvuv::WMChar(TMessage& Message) {
    char Ch = static_cast<char>(Message.WParam);
    const Byte Code = static_cast<Byte>(Ch);
    if (FNavigation->AllowClipboardShortCuts() && KeyHeld(VK_CONTROL) && (Code == 3 || Code == 22 || Code == 24))
        return;
    const int RC = RemapCol(Col());
    const bool Static = HasStaticEdit(RC, Row());
    if (FMouseActions->RangeSelectAndEdit() && !Static && IsEditable(Col(), Row()) && Code != 9 && Code != 27) {
        FEditStartChar = Ch;
        SetOptions(Options() + TGridOptions{goEditing});
        ScrollInView(Col(), Row());
        const TRect R = CellRect(Col(), Row());
        MouseDown(mbLeft, TShiftState{}, R.Left + 2, R.Top + 2);
        TBaseGrid::WMChar(Message);
        return;
    }
    if (Ch == '.' && FExcelStyleDecimalSeparator && FromKeypadDecimal(Message.LParam)) {
        Ch = DecimalSeparator;
        Message.WParam = static_cast<Byte>(Ch);
    }
    if (Static && Ch != '\r') {
        Ch = 0;
        Message.WParam = 0;
    }
    if (!Options().contains(goEditing) || !(Code == 8 || static_cast<Byte>(Ch) >= 32)) {
        TBaseGrid::WMChar(Message);
        return;
    }
    if (OnKeyPress) OnKeyPress(this, Ch);
    Message.WParam = static_cast<Byte>(Ch);
    FEditStartChar = Ch;
    if (!Static && Ch != 0) ShowEditorChar(Ch);
}

// ---- accelerators ----

// Typing in the grid never reaches another control's accelerator; with Alt held the
// platform's accelerator handling runs as usual.
void TRedIzevozUvuv::CMDialogChar(TMessage& Message) {
    if (KeyDataToShiftState(Message.LParam).contains(ssAlt)) {
        TBaseGrid::WndProc(Message);
        return;
    }
    Message.WParam = 0;
    Message.Result = 0;
}
