// Keys, exits and events of the grid's special editors.
#include "grid/editors/VerAvurGridEditors.h"

#include "grid/VerAvur.h"
#include "grid/editors/GridComboKeys.h"
#include "grid/editors/VerAvurPlainEdit.h"
#include "platform/gfx/Brushes.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowDC.h"

namespace GridEditorKeys {

// Turns keys, clicks and loss of focus in the grid's special editors into the grid's own steps:
// checking the text, ending the edit, moving on and firing events. Each editor keeps its owner in
// FGrid, which is null when the owner is not a grid; it then leaves keys to its base control. The
// text under edit is shared through the grid's CurrentCell: an editor puts its text there,
// ValidateCell judges it, and the editor reads the result back. A handled key is set to 0 so that
// nothing acts on it twice.
bool EndEdit(TRedIzevozUvuv* Grid, Word Key, TShiftState Shift, bool Validating, String& Text) {
    if (Validating) {
        Grid->SetCurrentCell(Text);
        const bool Valid = Grid->ValidateCell(Text);
        // Read back before the result is tested, so a refused edit also hands its caller the text
        // the grid now holds.
        Text = Grid->CurrentCell();
        if (!Valid) return false;
    }
    // Callers pass Validating as false for Escape, so CurrentCell has not been overwritten with
    // the typed text and can still serve to undo it.
    if (Key == VK_ESCAPE) Text = Grid->CurrentCell();
    MoveOn(Grid, Key, Shift);
    return true;
}

// Tab with goTabs hides the editor, returns the focus to the grid and then moves through TabEdit,
// with Shift passed on as a flag. Any other key, and Tab without goTabs, goes to DoneInplaceEdit.
void MoveOn(TRedIzevozUvuv* Grid, Word Key, TShiftState Shift) {
    if (Key == VK_TAB && Grid->Options().contains(goTabs)) {
        Grid->HideInplaceEdit();
        if (Grid->CanFocus()) Grid->SetFocus();
        Grid->TabEdit(Shift.contains(ssShift));
        return;
    }
    Grid->DoneInplaceEdit(Key, Shift);
}

// Bits are added to Message.Result, so it must already hold the base control's answer. The Tab bit
// follows goTabs and is cleared when there is no grid.
void WantKeys(TRedIzevozUvuv* Grid, TMessage& Message) {
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (Grid && Grid->Options().contains(goTabs)) Message.Result |= DLGC_WANTTAB;
    else Message.Result &= ~LRESULT(DLGC_WANTTAB);
}

// Windows sends Tab and Enter again as WM_CHAR after the key press that KeyDown has dealt with,
// and a single-line edit would beep at them. True means the message is finished and must not reach
// the base.
bool SwallowsTabOrEnter(TMessage& Message) {
    if (Message.Msg != WM_CHAR || (Message.WParam != '\t' && Message.WParam != '\r')) return false;
    Message.Result = 0;
    return true;
}

}  // namespace GridEditorKeys

// ---- spin editor ----

TGridSpin::TGridSpin(TComponent* AOwner) : TRuzSpinEdit(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {}

// The base steps the value first, so the event fired by DoClick carries the new one.
void TGridSpin::UpClick(TObject* Sender) {
    TRuzSpinEdit::UpClick(Sender);
    DoClick(true);
}

void TGridSpin::DownClick(TObject* Sender) {
    TRuzSpinEdit::DownClick(Sender);
    DoClick(false);
}

void TGridSpin::DoClick(bool UpDown) {
    if (!FGrid) return;
    const int C = FGrid->Col(), R = FGrid->Row();
    switch (SpinType()) {
    case sptNormal:
        if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, C, R, Value(), UpDown);
        break;
    case sptFloat:
        if (FGrid->OnFloatSpinClick) FGrid->OnFloatSpinClick(FGrid, C, R, FloatValue(), UpDown);
        break;
    case sptDate:
        if (FGrid->OnDateSpinClick) FGrid->OnDateSpinClick(FGrid, C, R, DateValue(), UpDown);
        break;
    case sptTime:
        if (FGrid->OnTimeSpinClick) FGrid->OnTimeSpinClick(FGrid, C, R, TimeValue(), UpDown);
        break;
    default: break;
    }
}

void TGridSpin::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TRuzSpinEdit::DoExit();
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift) {
    if (!FGrid) {
        TRuzSpinEdit::KeyDown(Key, Shift);
        return;
    }
    // Date and time spins leave the paging keys, Home and End to the base.
    const bool Numeric = SpinType() == sptNormal || SpinType() == sptFloat;
    if (Numeric && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || Key == VK_END)) {
        const bool Up = Key == VK_PRIOR || Key == VK_HOME;
        if (SpinType() == sptNormal) {
            // The sum is made in 64 bits, so a value near the integer limit cannot wrap round and
            // pass the test. A step that would cross the limit is dropped, not shortened: with a
            // maximum of 10 and a step of 3, Page Up leaves 9 at 9, while Home goes to 10.
            if (Key == VK_PRIOR && Int64(Value()) + Increment() <= MaxValue()) SetValue(Value() + Increment());
            if (Key == VK_NEXT && Int64(Value()) - Increment() >= MinValue()) SetValue(Value() - Increment());
            if (Key == VK_HOME) SetValue(MaxValue());
            if (Key == VK_END) SetValue(MinValue());
        } else {
            if (Key == VK_PRIOR && FloatValue() + IncrementFloat() <= MaxFloatValue())
                SetFloatValue(FloatValue() + IncrementFloat());
            if (Key == VK_NEXT && FloatValue() - IncrementFloat() >= MinFloatValue())
                SetFloatValue(FloatValue() - IncrementFloat());
            if (Key == VK_HOME) SetFloatValue(MaxFloatValue());
            if (Key == VK_END) SetFloatValue(MinFloatValue());
        }
        if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, FGrid->Col(), FGrid->Row(), Value(), Up);
        Key = 0;
        return;
    }
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE) {
        String T = Text();
        const bool Ended = GridEditorKeys::EndEdit(FGrid, Key, Shift, Key != VK_ESCAPE, T);
        // A refused text keeps the editor open, showing what the grid holds now with the caret at
        // its end.
        if (!Ended) {
            SetText(T);
            SetSelStart(static_cast<int>(T.size()));
            Invalidate();
        }
        Key = 0;
        return;
    }
    TRuzSpinEdit::KeyDown(Key, Shift);
}

void TGridSpin::KeyPress(char& Key) {
    if (Key == '\r' || Key == '\t') {
        Key = 0;
        return;
    }
    TRuzSpinEdit::KeyPress(Key);
}

void TGridSpin::WndProc(TMessage& Message) {
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TRuzSpinEdit::WndProc(Message); })) return;
    if (GridEditorKeys::SwallowsTabOrEnter(Message)) return;
    TRuzSpinEdit::WndProc(Message);
}

// ---- combo ----

TGridCombo::TGridCombo(TComponent* AOwner) : TRUZComboBox(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    SetButtonWidth(16);
}

void TGridCombo::SizeDropDownWidth() {
    if (!FGrid) return;
    SetDroppedWidth(GridComboKeys::DroppedWidth(Width(), Items()->Count(), DropDownCount(), [this](int I) {
        // Items are measured on the grid's canvas, so their widths depend on the font selected
        // there.
        return FGrid->Canvas()->TextWidth(Items()->Strings(I));
    }));
}

void TGridCombo::DoExit() {
    if (FGrid) {
        // With LookupHistory a new text joins the items for later lookups; empty texts and ones
        // already listed are left out.
        if (FGrid->LookupHistory() && !Text().empty() && Items()->IndexOf(Text()) < 0) Items()->Add(Text());
        FGrid->HideInplaceEdit();
    }
    TRUZComboBox::DoExit();
}

void TGridCombo::KeyDown(Word& Key, TShiftState Shift) {
    if (!FGrid) {
        TRUZComboBox::KeyDown(Key, Shift);
        return;
    }
    // After Backspace or Delete completion is held off, otherwise DoChange, run when the key is
    // released, would put back the characters just removed.
    FLookupComplete = Key != VK_BACK && Key != VK_DELETE;
    // Taken before CloseUp below, so Enter in an open list is still judged as a key pressed in a
    // list.
    const bool L = Style() == csDropDownList || DroppedDown();
    // Enter in the open list chooses the item the arrows moved to before the edit ends.
    if (Key == VK_RETURN && DroppedDown()) CloseUp(true);
    if (!GridComboKeys::Ends(Key, Shift, L)) {
        TRUZComboBox::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_ESCAPE) {
        SetText(FGrid->CurrentCell());
        // If the cell's text is not among the items, the item index stays as it is.
        int I = Items()->IndexOf(FGrid->CurrentCell());
        if (I >= 0) SetItemIndex(I);
    }
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        // The same exchange as in GridEditorKeys::EndEdit, but the arrows that end a combo edit
        // are checked too. On refusal the key is dropped and the combo stays open with the grid's
        // text.
        FGrid->SetCurrentCell(Text());
        const bool Valid = FGrid->ValidateCell(Text());
        SetText(FGrid->CurrentCell());
        if (!Valid) {
            Key = 0;
            return;
        }
    }
    if (Key == VK_TAB && FGrid->Options().contains(goTabs)) {
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus()) FGrid->SetFocus();
        FGrid->TabEdit(Shift.contains(ssShift));
        Key = 0;
        return;
    }
    GridComboKeys::EndEdit(FGrid, Key, Shift, L);
    TRUZComboBox::KeyDown(Key, Shift);
}

void TGridCombo::KeyPress(char& Key) {
    GridComboKeys::FilterKeyPress(this, Key, OnReturnKey);
    TRUZComboBox::KeyPress(Key);
}

// Completion waits for the key's release, when the typed character is already in the text. The
// release of Enter is kept from the base.
void TGridCombo::KeyUp(Word& Key, TShiftState Shift) {
    if (Key != VK_RETURN) TRUZComboBox::KeyUp(Key, Shift);
    DoChange();
}

void TGridCombo::DoChange() {
    // A selection usually means that a completion is already standing, so it is left alone.
    if (!FGrid || !FLookupComplete || !FGrid->Lookup() || Style() == csDropDownList || SelLength() != 0) return;
    const bool Case = FGrid->LookupCaseSensitive();
    // Only the text left of the caret is matched.
    const String Typed = Text().substr(0, static_cast<size_t>(SelStart()));
    if (Typed.empty()) return;
    const String Key = Case ? Typed : AnsiUpperCase(Typed);
    // Completes from the first item that begins with the typed text. With "lo" typed, case ignored
    // and "London" in the list, the text becomes "london" with "ndon" selected, so the next
    // character typed replaces the proposal. The typed letters keep their case.
    auto Complete = [&](TStrings* List, bool Select) {
        for (int I = 0; I < List->Count(); ++I) {
            const String Item = List->Strings(I);
            const String Cmp = Case ? Item : AnsiUpperCase(Item);
            if (Cmp.size() < Key.size() || Cmp.compare(0, Key.size(), Key) != 0) continue;
            const String Rest = Item.substr(Typed.size(), 255);
            // The index is set before the text, because selecting an item on Windows puts the
            // item's own spelling into the edit.
            if (Select) SetItemIndex(I);
            SetText(Typed + Rest);
            SetSelStart(static_cast<int>(Typed.size()));
            SetSelLength(static_cast<int>(Rest.size()));
            return true;
        }
        return false;
    };
    // The grid's LookupItems are tried only when no item of the combo matches. They select no
    // index, since their positions belong to another list.
    if (!Complete(Items(), true)) Complete(FGrid->LookupItems(), false);
}

void TGridCombo::WndProc(TMessage& Message) {
    // The test against 0 keeps a WM_NULL from passing for a wheel turn when WheelMessage is 0.
    if (FGrid && Message.Msg == FGrid->WheelMessage() && Message.Msg != 0 && !DroppedDown()) {
        // A turn towards the user selects the next item, away the previous one; past
        // either end the selection stays and nothing fires. An open list scrolls instead.
        const int Next = GridComboKeys::WheelItem(Message, ItemIndex(), Items()->Count());
        if (Next >= 0) {
            SetItemIndex(Next);
            // Windows sends no selection notice for a change made by code, so the choice is
            // reported here.
            GridComboKeys::ItemChosen(FGrid, Next, Items()->Strings(Next), Items()->Objects(Next));
        }
        Message.Result = 0;
        return;
    }
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TRUZComboBox::WndProc(Message); })) return;
    if (Message.Msg == WM_SETFOCUS) {
        // The base goes first because a combo may select its text on gaining the focus, which
        // would undo the caret placed afterwards.
        TRUZComboBox::WndProc(Message);
        if (FGrid && FGrid->CaretClickPending()) PlaceCaretAtClick();
        return;
    }
    TRUZComboBox::WndProc(Message);
}

// A caret-positioning click that opened the combo puts the caret of its edit at the
// character under the mouse, nothing selected.
void TGridCombo::PlaceCaretAtClick() {
    HWND Edit = EditHandle();
    // Without an edit part there is no caret to place, and the pending flag stays set.
    if (Edit == nullptr) return;
    TPoint P{};
    GetCursorPos(&P);
    // A pointer outside the combo also leaves the flag set. Past this test P is converted to the
    // edit's own coordinates, which EM_CHARFROMPOS expects.
    if (!PtInRect(ClientRect(), ScreenToClient(P))) return;
    ::ScreenToClient(Edit, &P);
    const LRESULT Hit = SendMessage(Edit, EM_CHARFROMPOS, 0, PointToLParam(P));
    // The low word of the answer is the character index, the high word the line.
    SetSelStart(LOWORD(Hit));
    SetSelLength(0);
    FGrid->SetCaretClickPending(false);
}

// ---- edit with button ----

TGridEditBtn::TGridEditBtn(TComponent* AOwner) : TRuzEditBtn(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    SetButtonCaption("...");
    OnClickBtn = [this](TObject* Sender) { ExtClick(Sender); };
}

// EllipsClick receives the present text and returns the one to show. It is then selected whole, so
// typing replaces it.
void TGridEditBtn::ExtClick(TObject*) {
    if (!FGrid) return;
    SetText(FGrid->EllipsClick(Text()));
    SelectAll();
    Invalidate();
}

void TGridEditBtn::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TRuzEditBtn::DoExit();
}

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift) {
    const bool Ending = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR ||
                        Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    // With Ctrl held even the ending keys go to the base.
    if (!FGrid || !Ending || Shift.contains(ssCtrl)) {
        TRuzEditBtn::KeyDown(Key, Shift);
        return;
    }
    // The base's KeyDown is skipped on this path, so the event is fired here. Whether to validate
    // is worked out afterwards, from the key as the handler leaves it.
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    String T = Text();
    // Escape and the two paging keys end the edit without a check.
    const bool Validating = Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN;
    if (!GridEditorKeys::EndEdit(FGrid, Key, Shift, Validating, T)) {
        SetText(T);
        SetSelStart(static_cast<int>(T.size()));
        Invalidate();
    } else if (Key == VK_ESCAPE) {
        SetText(T);
    }
    Key = 0;
}

void TGridEditBtn::WndProc(TMessage& Message) {
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TRuzEditBtn::WndProc(Message); })) return;
    if (Message.Msg == WM_CHAR && FGrid) {
        char Key = static_cast<char>(Message.WParam);
        if (Key == '\t' || Key == '\r') {
            Message.Result = 0;
            return;
        }
        // The editor serves several editor types, so the current one is asked for at each
        // character. A character the filter turns down never reaches the base.
        const TEditorType T = FGrid->CurrentEditor();
        if ((T == edNumericEditBtn || T == edFloatEditBtn) && !GridTyping::FilterCharMessage(T, *this, Key, Message))
            return;
    }
    TRuzEditBtn::WndProc(Message);
}

// ---- number and unit ----

TGridUnitEditBtn::TGridUnitEditBtn(TComponent* AOwner)
    : TRuzUnitEditBtn(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    SetButtonCaption("...");
}

void TGridUnitEditBtn::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TRuzUnitEditBtn::DoExit();
}

void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift) {
    // Unlike TGridEditBtn, this editor ends on these keys with Ctrl held as well.
    const bool Ending = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR ||
                        Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    if (!FGrid || !Ending) {
        TRuzUnitEditBtn::KeyDown(Key, Shift);
        return;
    }
    String T = Text();
    const bool Validating = Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN;
    // A refused text comes back without moving the caret.
    if (!GridEditorKeys::EndEdit(FGrid, Key, Shift, Validating, T) || Key == VK_ESCAPE) SetText(T);
    Key = 0;
}

void TGridUnitEditBtn::WndProc(TMessage& Message) {
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TRuzUnitEditBtn::WndProc(Message); })) return;
    if (GridEditorKeys::SwallowsTabOrEnter(Message)) return;
    TRuzUnitEditBtn::WndProc(Message);
}

// ---- check box ----

TGridCheckBox::TGridCheckBox(TComponent* AOwner) : TCheckBox(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {}

void TGridCheckBox::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TCheckBox::DoExit();
}

void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    // Tab and Space are not among the ending keys and go to the base.
    const bool Ending = Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END ||
                        Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
    if (!FGrid || !Ending) {
        TCheckBox::KeyDown(Key, Shift);
        return;
    }
    // The caption is put back before the edit is hidden.
    if (Key == VK_ESCAPE) SetCaption(FGrid->CurrentCell());
    FGrid->HideInplaceEdit();
    if (FGrid->CanFocus()) FGrid->SetFocus();
    // The grid has been offered the focus by now. Enter moves on through AdvanceEdit, and Up and
    // Down are replayed in the grid so that one press also changes the row; the other keys only
    // end the edit.
    if (Key == VK_RETURN) FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), false, true, true, false);
    if (Key == VK_UP || Key == VK_DOWN) {
        Word K = Key;
        FGrid->GridKeyDown(K, Shift);
    }
    Key = 0;
}

void TGridCheckBox::WndProc(TMessage& Message) {
    // A press toggles the box before the base handles it.
    if (Message.Msg == WM_LBUTTONDOWN) SetChecked(!Checked());
    TCheckBox::WndProc(Message);
}

// ---- date picker ----

TGridDatePicker::TGridDatePicker(TComponent* AOwner)
    : TDateTimePicker(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {}

void TGridDatePicker::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TDateTimePicker::DoExit();
}

void TGridDatePicker::KeyDown(Word& Key, TShiftState Shift) {
    const bool Ending = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT ||
                        Key == VK_END;
    // While the calendar is down only Tab with goTabs ends the edit.
    const bool Tabs = FGrid && Key == VK_TAB && FGrid->Options().contains(goTabs);
    if (!FGrid || !Ending || (DroppedDown() && !Tabs)) {
        TDateTimePicker::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_ESCAPE) {
        // Escape returns the picker to the cell's value, read as a time or a date by Kind. A text
        // that cannot be read, such as an empty one, gives the present moment; D is set again then
        // in case the failed attempt changed it.
        TDateTime D = Now();
        const String S = FGrid->CurrentCell();
        if (Kind() == dtkTime) {
            if (!TryStrToTime(S, D)) D = Now();
            SetTime(D);
        } else {
            if (!TryStrToDate(S, D)) D = Now();
            SetDate(D);
        }
    }
    // Tab with goTabs takes the same steps as in GridEditorKeys::MoveOn, and every other ending
    // key goes through DoneInplaceEdit.
    if (Tabs) {
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus()) FGrid->SetFocus();
        FGrid->TabEdit(Shift.contains(ssShift));
    } else {
        FGrid->DoneInplaceEdit(Key, Shift);
    }
    Key = 0;
}

void TGridDatePicker::WndProc(TMessage& Message) {
    // The base paints before the frames are drawn further down; in the other order it would cover
    // them.
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TDateTimePicker::WndProc(Message); })) return;
    TDateTimePicker::WndProc(Message);
    // The picker here draws its sunken edge with its client painting, so the frames
    // follow either painting.
    if (Message.Msg == WM_NCPAINT || Message.Msg == WM_PAINT) HideSunkenBorder();
}

void TGridDatePicker::HideSunkenBorder() {
    if (!HandleAllocated()) return;
    // Two frames in the window colour, on the outer edge and one pixel inside it, so the
    // picker sits flat in its cell.
    HDC DC = GetWindowDC(Handle());
    TRect R;
    GetWindowRect(Handle(), &R);
    // A window device context has its origin at the window's corner, so the screen rectangle is
    // moved there. A picker from 300,200 to 400,220 becomes 0,0 to 100,20, and the second frame
    // runs from 1,1 to 99,19.
    OffsetRect(&R, -R.Left, -R.Top);
    HBRUSH Brush = CreateSolidBrush(ColorToRGB(clWindow));
    FrameRect(DC, &R, Brush);
    InflateRect(&R, -1, -1);
    FrameRect(DC, &R, Brush);
    // The brush and the device context are both taken anew at each painting, so both must be given
    // back here.
    DeleteObject(Brush);
    ReleaseDC(Handle(), DC);
}

// ---- button ----

TGridButton::TGridButton(TComponent* AOwner) : TButton(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {}

void TGridButton::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TButton::DoExit();
}

void TGridButton::KeyDown(Word& Key, TShiftState Shift) {
    if (FGrid && Key == VK_ESCAPE) {
        SetVisible(false);
        SetEnabled(false);
        FGrid->SetEditActive(false);
        if (FGrid->CanFocus()) FGrid->SetFocus();
        FGrid->RestoreCache();
        // Escape is passed on last, once the button is hidden, the edit flag is off and
        // RestoreCache has run. SendMessage returns only after the grid has handled it.
        if (FGrid->HandleAllocated()) SendMessage(FGrid->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        Key = 0;
        return;
    }
    TButton::KeyDown(Key, Shift);
}

void TGridButton::KeyUp(Word& Key, TShiftState Shift) {
    // An arrow acts when it is released: the grid is sent the press, the button is hidden, and the
    // grid is then sent the release, so it sees a complete pair. The base gets no release for
    // these keys.
    if (FGrid && (Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN)) {
        const Word K = Key;
        if (FGrid->HandleAllocated()) SendMessage(FGrid->Handle(), WM_KEYDOWN, K, 0);
        SetVisible(false);
        SetEnabled(false);
        FGrid->SetEditActive(false);
        if (FGrid->CanFocus()) FGrid->SetFocus();
        if (FGrid->HandleAllocated()) SendMessage(FGrid->Handle(), WM_KEYUP, K, 0);
        return;
    }
    if (FGrid && Key == VK_SPACE) {
        // The caption plays the part of the cell's text: EllipsClick receives it and returns the
        // new one. The focus is taken again afterwards because the call may have moved it.
        SetCaption(FGrid->EllipsClick(Caption()));
        SetFocus();
        Invalidate();
    }
    TButton::KeyUp(Key, Shift);
}

void TGridButton::WndProc(TMessage& Message) {
    // The caption changes before the base handles the release, so a click handler run by the base
    // finds the new one.
    if (Message.Msg == WM_LBUTTONUP && FGrid) SetCaption(FGrid->EllipsClick(Caption()));
    TButton::WndProc(Message);
}
