// The item list of the grid's combo editor and the notifications the cell editors send
// the grid about their combo boxes (selection changed, list closed, text typed).
#include "grid/VerAvur.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/win/MessageQueue.h"

// Gives access to the items of the grid's combo editor and turns combo box notifications into the
// grid's events. The list methods all go through ComboItems and, while there is no combo editor,
// do nothing or return false or 0. ComboNotification compares the sender's handle to tell the
// grid's own combo, whose selection changes go to ComboChange, from the control of an edit link,
// which it queries by window messages.
TStrings* TRedIzevozUvuv::ComboItems() const {
    TCustomComboBox* Combo = FEditorSet ? FEditorSet->ComboEditor() : nullptr;
    return Combo ? Combo->Items() : nullptr;
}

void TRedIzevozUvuv::ClearComboString() {
    if (TStrings* Items = ComboItems()) Items->Clear();
}

void TRedIzevozUvuv::AddComboString(const String& S) {
    if (TStrings* Items = ComboItems()) Items->Add(S);
}

void TRedIzevozUvuv::AddComboStringObject(const String& S, TObject* AObject) {
    if (TStrings* Items = ComboItems()) Items->AddObject(S, AObject);
}

bool TRedIzevozUvuv::RemoveComboString(const String& S) {
    TStrings* Items = ComboItems();
    // A missing list and a missing string both end as -1, so one test covers them.
    const int I = Items ? Items->IndexOf(S) : -1;
    if (I < 0) return false;
    Items->Delete(I);
    return true;
}

bool TRedIzevozUvuv::SetComboSelectionString(const String& S) {
    TStrings* Items = ComboItems();
    const int I = Items ? Items->IndexOf(S) : -1;
    if (I < 0) return false;
    // Only the index is remembered here; the combo's own selection is not touched.
    FComboSelection = I;
    return true;
}

int TRedIzevozUvuv::GetComboCount() {
    TStrings* Items = ComboItems();
    return Items ? Items->Count() : 0;
}

TDateTimePicker* TRedIzevozUvuv::GetDateTimePicker() { return FEditorSet ? FEditorSet->DatePickerEditor() : nullptr; }

void TRedIzevozUvuv::ComboChange() {
    TCustomComboBox* Combo = FEditorSet ? FEditorSet->ComboEditor() : nullptr;
    if (Combo == nullptr) return;
    const int I = Combo->ItemIndex();
    TStrings* Items = Combo->Items();
    // With nothing selected ItemIndex is -1. The events still fire, with that index, an empty text
    // and a null object.
    const bool Listed = I >= 0 && I < Items->Count();
    const String Selection = Listed ? Items->Strings(I) : String();
    if (OnComboChange) OnComboChange(this, Col(), Row(), I, Selection);
    if (OnComboObjectChange) OnComboObjectChange(this, Col(), Row(), I, Selection, Listed ? Items->Objects(I) : nullptr);
}

void TRedIzevozUvuv::ComboNotification(TMessage& Message) {
    const HWND From = reinterpret_cast<HWND>(Message.LParam);
    const int Code = static_cast<SmallInt>(Message.WParamHi());
    if (From == nullptr) return;
    TCustomComboBox* Combo = FEditorSet ? FEditorSet->ComboEditor() : nullptr;
    // HandleAllocated comes first because asking a control for its Handle would create the window.
    const bool FromCombo = Combo != nullptr && Combo->HandleAllocated() && Combo->Handle() == From;
    if (Code == CBN_SELCHANGE) {
        if (FromCombo) {
            ComboChange();
        } else if (OnComboChange && EditLinkControlHandle() == From) {
            // The link's control is known here only by its handle, so index and text are fetched
            // by messages. CB_GETCURSEL gives -1 when nothing is selected.
            const int I = static_cast<int>(SendMessage(From, CB_GETCURSEL, 0, 0));
            String Text;
            if (I != -1) {
                const LRESULT Len = SendMessage(From, CB_GETLBTEXTLEN, static_cast<WPARAM>(I), 0);
                if (Len > 0) {
                    // CB_GETLBTEXT also writes a terminating null, which the reported length
                    // leaves out: a text of 3 needs a buffer of 4, cut back to 3 afterwards.
                    Text.assign(static_cast<size_t>(Len) + 1, '\0');
                    SendMessage(From, CB_GETLBTEXT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(Text.data()));
                    Text.resize(static_cast<size_t>(Len));
                }
            }
            OnComboChange(this, Col(), Row(), I, Text);
        }
    }
    // This event takes the row before the column, the reverse of OnComboChange.
    if (Code == CBN_CLOSEUP && FromCombo && OnComboCloseUp) OnComboCloseUp(this, Row(), Col());
    // Typed text has no place in the list, so the index passed is -1.
    if (Code == CBN_EDITCHANGE && OnComboChange) OnComboChange(this, Col(), Row(), -1, Combo ? Combo->Text() : String());
}
