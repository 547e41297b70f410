#pragma once
// What the grid's edits with a button (or a pair of arrows) glued to their right edge
// share: how the button is put in place when the edit is made and after each resize.
#include "platform/ui/controls/StdEdit.h"

namespace EditSideButton {

// Makes Button a visible child of Edit, Width x Height until the first resize places
// it, that gives the focus back to Edit. The edit starts with the text "0", and its
// text is no caption of the button.
template <class TButton>
void Attach(TCustomEdit& Edit, TButton* Button, int Width, int Height) {
    Button->SetBounds(0, 0, Width, Height);
    Button->SetVisible(true);
    Button->SetParent(&Edit);
    Button->SetFocusControl(&Edit);
    Edit.SetText("0");
    TControlStyleSet style = Edit.ControlStyle();
    Edit.SetControlStyle(style.exclude(csSetCaption));
}

// After Edit took a new size: an edit lower than MinHeight grows to it (its next size
// message places the button); otherwise Button fills the right end of the edit, inside
// a sunken border.
void FitAfterResize(TCustomEdit& Edit, TControl* Button, int MinHeight);

}  // namespace EditSideButton
