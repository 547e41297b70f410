// The grid's side of editing: editor mode, opening the inplace editor over the current
// cell, keeping it there while the grid scrolls or sizes, and storing its text.
#include "platform/ui/grids/InplaceEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

bool TCustomGrid::CanEditShow() {
    return FOptions.contains(goEditing) && !FOptions.contains(goRowSelect) && FEditorMode && HandleAllocated() &&
           (FOptions.contains(goAlwaysShowEditor) || Focused() || EditorFocused());
}

String TCustomGrid::GetEditText(int, int) { return String(); }
void TCustomGrid::SetEditText(int, int, const String&) {}
int TCustomGrid::GetEditLimit() { return 0; }
String TCustomGrid::GetEditMask(int, int) { return String(); }

void TCustomGrid::SetEditorMode(bool Value) {
    if (Value) ShowEditor();
    else HideEditor();
}

void TCustomGrid::ShowEditor() {
    FEditorMode = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor() {
    FEditorMode = false;
    HideEdit(true);
}

String TCustomDrawGrid::GetEditText(int ACol, int ARow) {
    String value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const String& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

String TCustomDrawGrid::GetEditMask(int ACol, int ARow) {
    String value;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, value);
    return value;
}


TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGrid::ShowEditorChar(char Ch) {
    ShowEditor();
    if (FInplaceCol >= 0 && FInplaceEdit->HandleAllocated())
        PostMessage(FInplaceEdit->Handle(), WM_CHAR, static_cast<Byte>(Ch), 0);
}

bool TCustomGrid::EditorFocused() {
    return FInplaceEdit && FInplaceEdit->HandleAllocated() && GetFocus() == FInplaceEdit->Handle();
}

// Opens the editor on the current cell when editor mode is on and editing is allowed
// there; an editor already open on that cell stays as it is.
void TCustomGrid::UpdateEdit() {
    if (!FEditorMode || (FInplaceCol == FCurrent.X && FInplaceRow == FCurrent.Y) || !CanEditShow()) return;
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetParent(this);
    }
    bool focus = Focused() || EditorFocused();
    FInplaceCol = FCurrent.X;
    FInplaceRow = FCurrent.Y;
    FInplaceEdit->UpdateContents();
    FInplaceEdit->SelectAll();
    FInplaceEdit->Move(CellRect(FInplaceCol, FInplaceRow));
    if (focus && FInplaceEdit->Visible()) FInplaceEdit->SetFocus();
    InvalidateCell(FInplaceCol, FInplaceRow);
}

// The open editor follows its cell after scrolling and sizing; it hides while the cell
// is out of view and shows again when it comes back.
void TCustomGrid::UpdateEditorPos() {
    if (FInplaceCol < 0) return;
    TRect r = CellRect(FInplaceCol, FInplaceRow);
    // The grid takes the focus before a focused editor hides, so that the focus stays
    // inside the grid and the edit goes on.
    if (IsRectEmpty(r) && EditorFocused() && CanFocus()) SetFocus();
    FInplaceEdit->Move(r);
}

void TCustomGrid::InvalidateEditor() {
    if (FInplaceCol < 0) return;
    FInplaceEdit->UpdateContents();
    UpdateEditorPos();
}

void TCustomGrid::StoreEditText() {
    if (FInplaceCol < 0 || !FInplaceEdit->TextChanged()) return;
    String text = FInplaceEdit->Text();
    FInplaceEdit->FLoadedText = text;  // stored once, however often the edit ends
    SetEditText(FInplaceCol, FInplaceRow, text);
}

// Ends the open edit (storing a changed text when Store) and hides the editor; the
// focus comes back to the grid when the editor had it.
void TCustomGrid::HideEdit(bool Store) {
    if (FInplaceCol < 0) return;
    if (Store) StoreEditText();
    // The grid takes the focus while the edit still counts as open, so that its focus
    // handling does not open the editor again.
    if (EditorFocused() && CanFocus()) SetFocus();
    int col = FInplaceCol, row = FInplaceRow;
    FInplaceCol = FInplaceRow = -1;
    FInplaceEdit->Hide();
    InvalidateCell(col, row);
}

bool TCustomGrid::EditorShown() const { return FInplaceEdit && FInplaceEdit->Visible(); }

void TCustomGrid::CancelEdit() {
    if (FInplaceCol < 0) return;
    FInplaceEdit->RestoreLoadedText();
    HideEditor();
}
