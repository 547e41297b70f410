// The grid gaining and losing the focus, and its enter and exit steps.
#include "grid/VerAvur.h"

void TRedIzevozUvuv::WMSetFocus(TMessage& Message) {
    // The mark swallows exactly one focus message, the base class's handling included, and is
    // cleared in doing so.
    if (FPopupExitMark) {
        FPopupExitMark = false;
        return;
    }
    // WParam of WM_SETFOCUS names the window that loses the focus; it is compared with the
    // editor's handle below.
    const HWND From = reinterpret_cast<HWND>(Message.WParam);
    TBaseGrid::WMSetFocus(Message);
    // A check box cell opens no text editor. HasCheckBox takes the real column, hence the mapping.
    if (HasCheckBox(RemapCol(Col()), Row())) return;
    // The grid taking the focus back from the rich-text editor ends that edit.
    if (TWinControl* Rich = FEditorSet ? FEditorSet->RichEditor() : nullptr; Rich != nullptr && Rich->Visible())
        HideInplaceEdit();
    // The upper bounds are inclusive: with LeftCol 3 and VisibleColCount 4, columns 3 to 7 pass,
    // one more than the count.
    const bool CurrentVisible = Col() >= LeftCol() && Col() <= LeftCol() + VisibleColCount() && Row() >= TopRow() &&
                                Row() <= TopRow() + VisibleRowCount();
    if (TInplaceEdit* Editor = InplaceEditor()) {
        // Focus coming back from the editor must not open it again at once, or under AlwaysEdit it
        // could not be left for the grid.
        const bool FromEditor = Editor->HandleAllocated() && From == Editor->Handle();
        if (!FromEditor && FGridState != gsColMoving && FGridState != gsRowMoving && FNavigation->AlwaysEdit() &&
            FEditorType == edNormal && CurrentVisible) {
            ShowInplaceEdit();
            Message.Result = 0;
            return;
        }
    } else if (FNavigation->AlwaysEdit() && CurrentVisible) {
        ShowInplaceEdit();
    }
    if ((RowCount() == 1 && FFixedRowAlways) || (ColCount() == 1 && FFixedColAlways)) HideSelection();
}

void TRedIzevozUvuv::WMKillFocus(TMessage& Message) {
    TBaseGrid::WMKillFocus(Message);
    // The pressed state ends with the focus. The kept cell has a real column, so it is mapped and
    // checked against the current size before repainting.
    if (FMarkupButtonPressed) {
        FMarkupButtonPressed = false;
        const int C = RemapColInv(FMarkupButtonCell.X);
        if (C >= 0 && C < ColCount() && FMarkupButtonCell.Y < RowCount()) InvalidateCell(C, FMarkupButtonCell.Y);
    }
}

void TRedIzevozUvuv::DoEnter() {
    // Focus that returns while an edit is ending is not a new entry, so selection and validation
    // are not started again.
    if (FEndingEdit) return;
    TBaseGrid::DoEnter();
    SelectCell(Col(), Row());
    InitValidate(Col(), Row());
}

void TRedIzevozUvuv::DoExit() { TBaseGrid::DoExit(); }
