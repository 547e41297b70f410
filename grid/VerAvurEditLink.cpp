// The edit link: an application's own editor for edCustom cells, opened over the cell or
// in a popup form at it, with the keys that end the edit and the exits that write the
// value back.
#include "grid/VerAvurEditLink.h"

#include "grid/VerAvur.h"
#include "platform/ui/Application.h"
#include "platform/ui/grids/InplaceEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

// Runs an edit in a control supplied by the application. ShowEditLink marks the link open, has the
// editor created in the grid or in a popup form and fills it; a key, the control's exit, the
// popup's deactivation or HideEditLink then ends the edit. These endings can trigger one another,
// so FOpen records whether the edit is still running and FForcedExit marks focus moves made by the
// link itself. While focused, the control's messages pass through the grid's SubclassProc, and
// RestoreWinProc takes that hook off before FinishEdit destroys a popup's editor.
TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

TEditLink::~TEditLink() {
    // The grid may have been given another link since, and that one must stay.
    if (FGrid != nullptr && FGrid->EditLink() == this) FGrid->SetEditLink(nullptr);
    // During destruction GetEditControl resolves to the base version, which returns null, so only
    // a control still recorded in FSubclassed is handled here.
    RestoreWinProc();
    // The popup form belongs to the application object, which may outlive the link.
    delete FPopupForm;
}

void TEditLink::FocusGridForced() {
    FForcedExit = true;
    if (FGrid->CanFocus()) FGrid->SetFocus();
    FForcedExit = false;
}

void TEditLink::EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    (void)Sender;
    if (FGrid == nullptr) return;
    bool Ending = false;
    switch (Key) {
    // Tab ends the edit in every case; the keys below end it unless their FWant flag leaves them
    // to the editor.
    case VK_TAB: Ending = true; break;
    case VK_RETURN: Ending = !FWantKeyReturn; break;
    case VK_ESCAPE: Ending = !FWantKeyEscape; break;
    case VK_PRIOR:
    case VK_NEXT: Ending = !FWantKeyPriorNext; break;
    case VK_END: Ending = !FWantKeyHomeEnd; break;
    case VK_LEFT:
    case VK_RIGHT: Ending = !FWantKeyLeftRight; break;
    case VK_UP:
    case VK_DOWN: Ending = !FWantKeyUpDown; break;
    default: break;
    }
    if (!Ending) return;
    // Escape uses the same closing path as the other keys. Because that path stores the editor's
    // value, the old text is put into the editor first.
    if (Key == VK_ESCAPE) SetEditorValue(FGrid->CachedCellText());
    FocusGridForced();
    FGrid->HideEditControl(FGrid->Col(), FGrid->Row());
    FGrid->SetEditActive(false);
    FGrid->SelectCell(FGrid->Col(), FGrid->Row());
    switch (Key) {
    case VK_RETURN:
        FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), false, true, !Shift.contains(ssShift), false);
        Key = 0;
        return;
    case VK_ESCAPE: Key = 0; return;
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // GridKeyDown gets a copy, so Key keeps its value for the caller.
        Word K = Key;
        FGrid->GridKeyDown(K, Shift);
        break;
    }
    default: break;
    }
    // Return and Escape have already left. The control stays disabled until SetFocus(true) enables
    // it again.
    if (TWinControl* C = GetEditControl()) C->SetEnabled(false);
    FocusGridForced();
}

void TEditLink::SetFocus(bool Value) {
    TWinControl* C = GetEditControl();
    if (C != nullptr && FGrid != nullptr) {
        if (Value) {
            if (!C->Visible()) C->SetVisible(true);
            if (!C->Enabled()) C->SetEnabled(true);
        }
        // Hooking the same control twice would save the hook itself as FSavedProc, and the
        // original procedure could not be put back.
        if (FSubclassed != C) {
            RestoreWinProc();
            FSubclassed = C;
            FSavedProc = C->WindowProc;
            TRedIzevozUvuv* G = FGrid;
            // The grid and the control are captured, not the link, so both must live as long as
            // the hook is in place.
            C->WindowProc = [G, C](TMessage& Message) { G->SubclassProc(C, Message); };
        }
    }
    if (Value && C != nullptr) {
        if (C->CanFocus()) C->SetFocus();
    } else if (FGrid != nullptr && FGrid->CanFocus()) {
        FGrid->SetFocus();
    }
}

void TEditLink::SetRect(TRect R) {
    TWinControl* C = GetEditControl();
    if (C == nullptr || FGrid == nullptr) return;
    const int Line = FGrid->GridLineWidth();
    // One grid line is left free at the right and bottom: with a line width of 1, a rectangle 100
    // wide gives a control 99 wide.
    C->SetBounds(R.Left, R.Top, R.Right - R.Left - Line, R.Bottom - R.Top - Line);
}

void TEditLink::SetVisible(bool Value) {
    if (TWinControl* C = GetEditControl()) C->SetVisible(Value);
}

void TEditLink::HideEditor() {
    SetCellValue(GetEditorValue());
    if (FGrid != nullptr) FGrid->HideInplaceEdit();
    RestoreWinProc();
}

void TEditLink::EditExit(TObject* Sender) {
    (void)Sender;
    // An edit that has ended is not ended again: its editor may be gone. Hiding the
    // popup deactivates it, which comes back here through FormExit.
    if (!FOpen) return;
    // The value is read and written here, before FinishEdit may destroy the editor that holds it.
    HideEditor();
    FinishEdit();
}

void TEditLink::FormExit(TObject* Sender) {
    if (FGrid == nullptr) return;
    if (FOpen) {
        if (TInplaceEdit* Plain = FGrid->PlainEditor()) Plain->SetText(GetEditorValue());
        if (FForcedExit) {
            // A forced exit only stores the value and leaves FOpen set; the code that moved the
            // focus goes on to end the edit.
            SetCellValue(GetEditorValue());
            return;
        }
        EditExit(Sender);
    }
    if (!FForcedExit) FGrid->SetPopupExitMark(true);
}

void TEditLink::FinishEdit() {
    if (!FOpen) return;
    // Cleared before the popup is hidden, so that the FormExit this sets off does not ask a
    // destroyed editor for its value.
    FOpen = false;
    if (FEditStyle == esPopup && FPopupForm != nullptr) {
        DestroyEditor();
        FPopupForm->Hide();
    }
}

void TEditLink::RestoreWinProc() {
    TWinControl* C = FSubclassed;
    // Without a hook there is no procedure to put back, but the control is still hidden below.
    if (C == nullptr) C = GetEditControl();
    if (C == nullptr) return;
    if (FSubclassed == C && FSavedProc) C->WindowProc = FSavedProc;
    FSubclassed = nullptr;
    FSavedProc = nullptr;
    if (C->HandleAllocated()) ShowWindow(C->Handle(), SW_HIDE);
}

String TEditLink::GetCellValue() {
    if (FGrid == nullptr) return String();
    return FGrid->Cells(FGrid->RemapCol(FGrid->Col()), FGrid->Row());
}

void TEditLink::SetCellValue(const String& Value) {
    if (FGrid != nullptr) FGrid->UpdateEditingCell(FGrid->RemapCol(FGrid->Col()), FGrid->Row(), Value);
}

TWinControl* TEditLink::GetParent() {
    if (FEditStyle == esPopup && FPopupForm != nullptr) return FPopupForm;
    return FGrid;
}

// ---- the grid's side ----

HWND TRedIzevozUvuv::EditLinkControlHandle() const {
    TWinControl* C = FEditLink ? FEditLink->GetEditControl() : nullptr;
    return C != nullptr && C->HandleAllocated() ? C->Handle() : nullptr;
}

TWinControl* TRedIzevozUvuv::ShowEditLink(int ACol, int ARow, const TRect& R, const String& Text) {
    TEditLink* Link = FEditLink;
    if (Link == nullptr) return nullptr;
    TGridDrawState State;
    TBrush Brush;
    TFont Font;
    TColor To = clNone;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = false;
    GetVisualProperties(ACol, Row(), State, false, false, true, &Brush, To, &Font, HA, VA, WW);
    FEditActive = true;
    // These fields are set before CreateEditor, so that the application's override can already use
    // Grid, EditCol, EditRow and GetParent.
    Link->FGrid = this;
    Link->FOpen = true;
    Link->FEditCol = RemapCol(ACol);
    Link->FEditRow = ARow;
    if (Link->FEditStyle == esPopup) {
        if (Link->FAutoPopupWidth) Link->FPopupWidth = R.Right - R.Left;
        // The form is made once and reused by later edits; the link's destructor deletes it.
        if (Link->FPopupForm == nullptr) Link->FPopupForm = new TForm(Application);
        TForm* Popup = Link->FPopupForm;
        // The popup is a window of its own, so the cell's corner is converted to screen
        // coordinates.
        const TPoint At = ClientToScreen(TPoint{R.Left, R.Top});
        Popup->SetBorderStyle(bsNone);
        Popup->SetBounds(At.X, At.Y, Link->FPopupWidth, Link->FPopupHeight);
        Popup->OnDeactivate = [Link](TObject* Sender) { Link->FormExit(Sender); };
        Popup->Show();
        Link->CreateEditor(Popup);
        Link->SetRect(TRect{0, 0, Link->FPopupWidth, Link->FPopupHeight});
    } else {
        Link->CreateEditor(this);
        Link->SetRect(R);
    }
    Link->SetVisible(true);
    Link->SetCellProps(Brush.Color(), &Font);
    Link->SetProperties();
    // The handler runs after the link's own properties are set and before the text goes in, so its
    // changes to the editor are in place when the value arrives.
    if (OnGetEditorProp) OnGetEditorProp(this, RemapCol(ACol), ARow, Link);
    Link->SetEditorValue(Text);
    Link->SetFocus(true);
    return Link->GetEditControl();
}

void TRedIzevozUvuv::HideEditLink(int Real, int ARow) {
    TEditLink* Link = FEditLink;
    if (Link == nullptr) return;
    FEditActive = false;
    if (!Link->FOpen) return;  // ended by the link's own exit
    UpdateEditingCell(Real, ARow, Link->GetEditorValue());
    // A popup's editor needs no hiding of its own, as FinishEdit destroys it and hides the form.
    if (Link->FEditStyle != esPopup) Link->SetVisible(false);
    Link->RestoreWinProc();
    Link->FinishEdit();
}
