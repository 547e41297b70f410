// The editors of markup form controls and their keys.
#include "grid/editors/VerAvurMarkupEditors.h"

#include "grid/VerAvur.h"
#include "platform/win/Messages.h"

namespace {
// The exit step of a markup editor: the grid writes its text into the markup.
void LeaveMarkupEditor(TRedIzevozUvuv* Grid, TObject* Sender) {
    // Reached both from EndKey and from the controls' OnExit, so the grid is told of the exit only
    // while it reports a control as entered.
    if (Grid != nullptr && Grid->ControlEntered()) Grid->ControlExit(Sender);
}
}  // namespace

// Ends the edit on Enter or Tab and returns true; any other key, or a missing grid, returns false
// and the caller passes the key to its base class. Key is cleared so the character goes no
// further, which is why Tab is remembered first. The text is stored before focus or cell changes.
// Enter returns to the grid, Tab with AdvanceAuto moves the grid's edit on, and Tab without it
// calls AdvanceHTMLEdit with this control's ID.
bool MarkupEditorKeys::EndKey(TRedIzevozUvuv* Grid, TWinControl* Control, const String& ControlID, char& Key) {
    if (Grid == nullptr || (Key != '\r' && Key != '\t')) return false;
    const bool Tab = Key == '\t';
    Key = 0;
    LeaveMarkupEditor(Grid, Control);
    if (!Tab) {
        if (Grid->CanFocus()) Grid->SetFocus();
    } else if (Grid->Navigation()->AdvanceAuto()) {
        if (Grid->CanFocus()) Grid->SetFocus();
        Grid->AdvanceEdit(Grid->Col(), Grid->Row(), true, false, true, false);
    } else {
        Grid->AdvanceHTMLEdit(Grid->Col(), Grid->Row(), ControlID);
    }
    return true;
}

// ---- the text control ----

TControlEdit::TControlEdit(TComponent* AOwner) : TMaskEdit(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    // FGrid is null when the owner is not a grid; leaving then does nothing and keys take the base
    // class's path.
    OnExit = [this](TObject* Sender) { LeaveMarkupEditor(FGrid, Sender); };
}

void TControlEdit::KeyPress(char& Key) {
    if (!MarkupEditorKeys::EndKey(FGrid, this, ControlID, Key)) TMaskEdit::KeyPress(Key);
}

void TControlEdit::WndProc(TMessage& Message) {
    // The base class answers first because its Result is then adjusted. Without DLGC_WANTTAB,
    // dialog navigation would take Tab before KeyPress saw it; clearing DLGC_WANTALLKEYS withdraws
    // the claim to all the other keys.
    TMaskEdit::WndProc(Message);
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result |= DLGC_WANTTAB;
        Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    }
}

// ---- the combo control ----

TControlCombo::TControlCombo(TComponent* AOwner)
    : TRUZComboBox(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    OnExit = [this](TObject* Sender) { LeaveMarkupEditor(FGrid, Sender); };
}

void TControlCombo::KeyPress(char& Key) {
    if (!MarkupEditorKeys::EndKey(FGrid, this, ControlID, Key)) TRUZComboBox::KeyPress(Key);
}

void TControlCombo::WndProc(TMessage& Message) {
    TRUZComboBox::WndProc(Message);
    // Adds Tab to the base class's answer and leaves its other flags alone, so that Tab arrives in
    // KeyPress and EndKey can act on it.
    if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTTAB;
}
