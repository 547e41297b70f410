/*
 * Keeps an edit's side button at its right end, inset to clear the border.
 */
#include "grid/editors/EditSideButton.h"

namespace EditSideButton {

void FitAfterResize(TCustomEdit& Edit, TControl* Button, int MinHeight) {
    if (Edit.Height() < MinHeight) {
        Edit.SetHeight(MinHeight);
        return;
    }
    if (Button == nullptr) return;
    const int w = Button->Width();
    if (NewStyleControls && Edit.Ctl3D()) {
        // Without a border the inset drops from 5 to 1: width 100, button 17 gives left 82.
        const int extra = Edit.BorderStyle() == bsNone ? 4 : 0;
        Button->SetBounds(Edit.Width() - w - 5 + extra, 0, w, Edit.Height() - 5 + extra);
    } else {
        Button->SetBounds(Edit.Width() - w, 1, w, Edit.Height() - 3);
    }
}

}  // namespace EditSideButton
