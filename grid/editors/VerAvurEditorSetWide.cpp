// The editor set's wide edit and combo for cells that hold wide text.
#include "grid/VerAvur.h"
#include "grid/editors/VerAvurEditorSet.h"

void TGridEditors::MakeWideEditors() {}
void TGridEditors::FreeWideEditors() {}

TWinControl* TGridEditors::ShowWideEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, TColor Colour,
                                          TFont* Font) {
    (void)AEditor, (void)ACol, (void)ARow, (void)R, (void)Colour, (void)Font;
    return nullptr;
}

void TGridEditors::HideWideEditor(TEditorType AEditor, int ACol, int ARow) { (void)AEditor, (void)ACol, (void)ARow; }
