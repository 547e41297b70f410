// The editor set's rich-text and wide editors and the editors of markup form controls:
// made with the set, opened over a cell or a control, and closed with their value.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurEditorSet.h"
#include "platform/win/MessageQueue.h"

// Sets up, opens, closes and frees the rich-text editor and the two editors for markup form
// controls, and hands the wide editor types on to the wide-editor methods. A cell editor is picked
// by TEditorType and writes its text to the grid when it is hidden. A markup editor is picked by
// the control type's text and gives its value back to the caller, so closing needs the same type
// as opening. The editors are made once and reused, so an opening has to reset whatever the last
// one left behind.
void TGridEditors::MakeRichAndMarkupEditors() {
    FRichEdit = MakeEditor<TDidUzazIvev>(FGrid);
    FRichEdit->SetBorderStyle(bsNone);
    // The grid's event is looked up at every change, so a program may assign it after the editors
    // exist. The sender passed on is the grid, not the editor.
    FRichEdit->OnSelectionChange = [this](TObject*) {
        if (FGrid->OnRichEditSelectionChange) FGrid->OnRichEditSelectionChange(FGrid);
    };
    // The two markup editors do not go through MakeEditor: they are only hidden here, and
    // OpenMarkupControl sets their parent.
    FControlEdit = new TControlEdit(FGrid);
    FControlEdit->SetVisible(false);
    FControlCombo = new TControlCombo(FGrid);
    FControlCombo->SetVisible(false);
    MakeWideEditors();
}

void TGridEditors::FreeRichAndMarkupEditors() {
    FreeWideEditors();
    delete FControlCombo;
    delete FControlEdit;
    delete FRichEdit;
}

TWinControl* TGridEditors::RichEditor() const { return FRichEdit; }

TWinControl* TGridEditors::ShowRichOrWideEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R,
                                                TColor Colour) {
    // Only the rich-text branch uses the mapped column. ShowWideEditor is given ACol because it
    // does the mapping itself, and a mapped column would be mapped twice.
    const int Real = FGrid->RemapCol(ACol);
    switch (AEditor) {
    case edRichEdit: {
        TDidUzazIvev* E = FRichEdit;
        E->SetParent(FGrid);
        E->SetBorderStyle(bsNone);
        E->SetHideSelection(false);
        E->SetBounds(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);
        // Lock is held while the text is loaded, shown and laid out, so a return added before
        // Unlock must release it too.
        E->Lock();
        FGrid->CellToRich(Real, ARow, E);
        if (FGrid->Navigation()->EditSelectAll()) E->SelectAll();
        E->SetVisible(true);
        E->SetEnabled(true);
        // The message replaces the whole event mask; without ENM_SELCHANGE a rich edit control
        // sends no selection notices, and OnSelectionChange depends on them.
        E->Perform(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_REQUESTRESIZE | ENM_SELCHANGE);
        if (E->HandleAllocated()) {
            // For a cell of 100 by 20 the control is 99 by 19 and its text area runs from 2,2 to
            // 98,18.
            TRect Format{2, 2, R.Right - R.Left - 2, R.Bottom - R.Top - 2};
            SendMessage(E->Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&Format));
        }
        E->SetColor(Colour);
        if (E->CanFocus()) E->SetFocus();
        E->Unlock();
        return E;
    }
    case edUniEdit:
    case edUniComboEdit:
    case edUniComboList: return ShowWideEditor(AEditor, ACol, ARow, R, Colour);
    default: return nullptr;
    }
}

void TGridEditors::HideRichOrWideEditor(TEditorType AEditor, int ACol, int ARow) {
    switch (AEditor) {
    case edRichEdit:
        FGrid->UpdateEditingCell(ACol, ARow, FGrid->RichToString(FRichEdit));
        Close(FRichEdit);
        break;
    case edUniEdit:
    case edUniComboEdit:
    case edUniComboList: HideWideEditor(AEditor, ACol, ARow); break;
    default: break;
    }
}

// ---- markup form controls ----

bool TGridEditors::OpenMarkupControl(const String& CtrlType, const String& CtrlID, const String& Value,
                                     const String& Mask, const TRect& R, int ACol, int ARow) {
    if (CtrlType == "EDIT" || CtrlType == "PASSWORD" || CtrlType == "MASK") {
        TControlEdit* E = FControlEdit;
        E->ControlID = CtrlID;
        E->SetWidth(0);
        // The three types share one edit, so the null character is needed to turn masking off
        // again after a PASSWORD control.
        E->SetPasswordChar(CtrlType == "PASSWORD" ? '*' : '\0');
        E->SetEditMask(Mask);
        E->SetText(Value);
        E->SetBorderStyle(bsNone);
        E->SetBounds(R.Left + 1, R.Top + 4, R.Right - R.Left - 4, R.Bottom - R.Top - 4);
        E->SetParent(FGrid);
        E->SetVisible(true);
        E->BringToFront();
        if (E->CanFocus()) E->SetFocus();
        return true;
    }
    if (CtrlType != "COMBO") return false;
    TControlCombo* C = FControlCombo;
    C->ControlID = CtrlID;
    C->IsWinXP = FGrid->IsWinXP();
    C->SetWidth(0);
    bool Edit = true;
    int DropCount = 8;
    C->SetBounds(R.Left + 1, R.Top + 4, R.Right - R.Left - 4, C->Height());
    C->SetParent(FGrid);
    if (FGrid->OnControlComboList) {
        // The handler fills the combo's own list when that is a TStringList, otherwise a copy that
        // is assigned back afterwards. Either way it starts with the items already there, as
        // nothing here clears them.
        auto* Items = dynamic_cast<TStringList*>(C->Items());
        TStringList Values;
        if (Items == nullptr) Values.Assign(C->Items());
        FGrid->OnControlComboList(FGrid, ARow, ACol, CtrlID, CtrlType, Value, Items ? Items : &Values, Edit,
                                  DropCount);
        if (Items == nullptr) C->Items()->Assign(&Values);
    }
    C->SetStyle(Edit ? csDropDown : csDropDownList);
    const int At = C->Items()->IndexOf(Value);
    if (At >= 0) C->SetItemIndex(At);
    // The text is set even when Value is not among the items, so an editable combo still shows it.
    C->SetText(Value);
    // A count of 0 or less becomes one row.
    C->SetDropDownCount(std::max(DropCount, 1));
    C->SetVisible(true);
    C->SetDroppedDown(true);
    if (C->CanFocus()) C->SetFocus();
    return true;
}

// Any type but COMBO is taken to be the edit, and the result is true in both cases, so call this
// only after OpenMarkupControl returned true for the same type.
bool TGridEditors::CloseMarkupControl(const String& CtrlType, String& Text) {
    if (CtrlType == "COMBO") {
        Text = FControlCombo->Text();
        FControlCombo->SetDroppedDown(false);
        FControlCombo->SetVisible(false);
        return true;
    }
    Text = FControlEdit->Text();
    FControlEdit->SetVisible(false);
    return true;
}
