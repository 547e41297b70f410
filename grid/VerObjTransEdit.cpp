/*
 * Commits or refuses the edited text when focus leaves: DoExit calls StopEdit, which validates,
 * stores and hides.
 */
#include "grid/VerObjTransEdit.h"

#include "grid/VerAvur.h"

TGridTransEdit::TGridTransEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    FVisible = false;
}

bool TGridTransEdit::StopEdit() {
    if (FGrid == nullptr) {
        Hide();
        return true;
    }
    String Value = Text();
    bool Valid = true;
    // Without a handler Valid stays true and the text is accepted.
    if (FGrid->OnCellValidate) FGrid->OnCellValidate(FGrid, FCol, FRow, Value, Valid);
    if (Valid) {
        // The cell holds the new text before OnEditingDone runs, so its handler reads it.
        FGrid->SetCellEx(FCol, FRow, Value);
        if (FGrid->OnEditingDone) FGrid->OnEditingDone(FGrid);
        Hide();
        return true;
    }
    // Refused: the grid's current cell goes back to the edited one before the editor asks for
    // focus.
    FGrid->SetCol(FCol);
    FGrid->SetRowEx(FRow);
    if (CanFocus()) SetFocus();
    return false;
}

void TGridTransEdit::DoExit() {
    TCustomEdit::DoExit();
    StopEdit();
}

void TGridTransEdit::KeyPress(char& Key) {
    if (Key == '\r') {
        // Clearing Key swallows Enter, and the base never sees it.
        Key = 0;
        return;
    }
    TCustomEdit::KeyPress(Key);
}
