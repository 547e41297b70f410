// The editor set's wide editors for cells that hold wide text: the wide edit and the
// wide combo box (editable or a list).
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "grid/editors/VerAvurUniEditors.h"

// Makes the wide edit and the wide combo, fills them from a cell's wide text and stores their text
// in the grid when they are hidden. The one combo serves both the editable and the list type, so
// its style is set at each opening. Both editors are reused from cell to cell, which is why
// showing them sets bounds, colour, font and text again. Other editor types get null from the show
// method and are ignored by the hide method.
void TGridEditors::MakeWideEditors() {
    FUniEdit = MakeEditor<TGridUniEdit>(FGrid);
    FUniEdit->SetBorderStyle(bsNone);
    FUniCombo = MakeEditor<TGridUniCombo>(FGrid);
    FUniCombo->IsWinXP = FGrid->IsWinXP();
}

void TGridEditors::FreeWideEditors() {
    delete FUniCombo;
    delete FUniEdit;
}

TWinControl* TGridEditors::ShowWideEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, TColor Colour) {
    const int W = R.Right - R.Left - 1, H = R.Bottom - R.Top - 1;
    // The cell is read where it is written back: in the grid's own column.
    const int Real = FGrid->RemapCol(ACol);
    if (AEditor == edUniEdit) {
        TGridUniEdit* E = FUniEdit;
        const TPoint Off = FGrid->XYOffset();
        E->RecreateWnd();
        // The offset is taken off the size twice to leave a margin on both sides. With a cell of
        // 100 by 20 and an offset of 3,1, the edit starts at 5,3 inside the cell and is 91 wide
        // and 15 high.
        E->SetBounds(R.Left + Off.X + 2, R.Top + Off.Y + 2, W - 2 * Off.X - 2, H - 2 * Off.Y - 2);
        E->SetVisible(true);
        E->SetEnabled(true);
        E->SetColor(Colour);
        E->Font()->Assign(FGrid->Font());
        E->SetText(FGrid->GetWideCells(Real, ARow));
        if (E->CanFocus()) E->SetFocus();
        return E;
    }
    if (AEditor != edUniComboEdit && AEditor != edUniComboList) return nullptr;
    TGridUniCombo* C = FUniCombo;
    // The items are set anew: a list filled before the window was made reaches it now.
    std::vector<std::pair<WideString, TObject*>> Own;
    // Texts and objects are copied as pairs, since Clear drops both.
    for (int I = 0; I < C->Items()->Count(); ++I) Own.emplace_back(C->Items()->Strings(I), C->Items()->Objects(I));
    C->Items()->Clear();
    for (const auto& [S, O] : Own) C->Items()->AddObject(S, O);
    C->SetBounds(R.Left, R.Top, 0, 0);
    C->SetDroppedDown(false);
    C->SetEnabled(true);
    C->SetStyle(AEditor == edUniComboEdit ? csDropDown : csDropDownList);
    const WideString Cell = FGrid->GetWideCells(Real, ARow);
    if (AEditor == edUniComboList) {
        int I = C->Items()->IndexOf(Cell);
        // A text missing from the list falls back to the grid's ComboSelection, or to item 0 when
        // that is negative. An index past the end, as 5 in a list of three or 0 in an empty one,
        // selects nothing.
        if (I < 0) I = FGrid->ComboSelection() < 0 ? 0 : FGrid->ComboSelection();
        C->SetItemIndex(I < C->Items()->Count() ? I : -1);
    }
    // On Windows the height of a drop-down combo includes its list. With items 16 high, 8 rows and
    // a cell 20 high this gives 16 * 9 + 19 = 163.
    C->SetBounds(R.Left, R.Top, W, C->ItemHeight() * (C->DropDownCount() + 1) + H);
    C->SetText(Cell);
    C->SetColor(Colour);
    C->SetVisible(true);
    C->Font()->Assign(FGrid->Font());
    const TGridLook Look = FGrid->Look();
    const bool Flat = Look == glSoft || Look == glBrio || Look == glXP || Look == glListView;
    C->SetFlat(Flat);
    C->SetEtched(Flat);
    if (FGrid->Navigation()->AutoComboDropSize()) C->SizeDropDownWidth();
    if (C->CanFocus()) C->SetFocus();
    // Dropping the list comes last, after its items, size and width are settled and the combo has
    // been offered the focus.
    C->SetDroppedDown(FGrid->MouseActions()->DirectComboDrop());
    return C;
}

void TGridEditors::HideWideEditor(TEditorType AEditor, int ACol, int ARow) {
    if (AEditor == edUniEdit) {
        FGrid->SetWideCells(ACol, ARow, FUniEdit->Text());
        Close(FUniEdit);
        return;
    }
    if (AEditor != edUniComboEdit && AEditor != edUniComboList) return;
    // The list type stores its text as well, not the index of the item.
    FGrid->SetWideCells(ACol, ARow, FUniCombo->Text());
    FUniCombo->SetDroppedDown(false);
    FUniCombo->SetVisible(false);
    FUniCombo->SetEnabled(false);
}
