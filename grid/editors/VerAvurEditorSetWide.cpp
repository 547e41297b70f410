// The editor set's wide edit for cells that hold wide text. The wide combo types open
// nothing.
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "grid/editors/VerAvurUniEditors.h"

void TGridEditors::MakeWideEditors() {
    FUniEdit = new TGridUniEdit(FGrid);
    FUniEdit->SetParent(FGrid);
    FUniEdit->SetBorderStyle(bsNone);
    FUniEdit->SetEnabled(false);
    FUniEdit->SetVisible(false);
}

void TGridEditors::FreeWideEditors() { delete FUniEdit; }

TWinControl* TGridEditors::ShowWideEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, TColor Colour,
                                          TFont* Font) {
    (void)Font;
    if (AEditor != edUniEdit) return nullptr;
    TGridUniEdit* E = FUniEdit;
    const int W = R.Right - R.Left - 1, H = R.Bottom - R.Top - 1;
    const TPoint Off = FGrid->XYOffset();
    E->RecreateWnd();
    E->SetBounds(R.Left + Off.X + 2, R.Top + Off.Y + 2, W - 2 * Off.X - 2, H - 2 * Off.Y - 2);
    E->SetVisible(true);
    E->SetEnabled(true);
    E->SetColor(Colour);
    E->Font()->Assign(FGrid->Font());
    E->SetText(FGrid->GetWideCells(ACol, ARow));
    if (E->CanFocus()) E->SetFocus();
    return E;
}

void TGridEditors::HideWideEditor(TEditorType AEditor, int ACol, int ARow) {
    if (AEditor != edUniEdit) return;
    FGrid->SetWideCells(ACol, ARow, FUniEdit->Text());
    FUniEdit->SetEnabled(false);
    FUniEdit->SetVisible(false);
}
