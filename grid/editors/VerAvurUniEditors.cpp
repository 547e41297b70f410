// The grid's wide cell editor.
#include "grid/editors/VerAvurUniEditors.h"

#include "grid/VerAvur.h"
#include "grid/editors/GridComboKeys.h"
#include "grid/editors/VerAvurGridEditors.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

// FGrid is null when the owner is not a grid. The handlers test for that and then act as the plain
// base edit.
TGridUniEdit::TGridUniEdit(TComponent* AOwner) : TRuzUniEdit(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {}

void TGridUniEdit::DoExit() {
    if (FGrid) FGrid->HideInplaceEdit();
    TRuzUniEdit::DoExit();
}

void TGridUniEdit::KeyDown(Word& Key, TShiftState Shift) {
    const bool Ending = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_UP || Key == VK_DOWN;
    if (!FGrid || !Ending) {
        TRuzUniEdit::KeyDown(Key, Shift);
        return;
    }
    // The current column is a displayed position. RemapCol turns it into the column the cell texts
    // are addressed by, so a moved column still reads and writes its own cell.
    const int Real = FGrid->RemapCol(FGrid->Col()), Row = FGrid->Row();
    if (Key != VK_ESCAPE) {
        const WideString T = Text();
        // The text goes into the cell before ValidateCellWide sees it. Both outcomes therefore
        // reload the edit from the cell rather than from T, which picks up whatever the grid holds
        // by then. On refusal the key is zeroed and MoveOn is skipped, so the editor stays on this
        // cell.
        FGrid->SetWideCells(Real, Row, T);
        if (!FGrid->ValidateCellWide(T)) {
            SetText(FGrid->GetWideCells(Real, Row));
            SetSelStart(static_cast<int>(Text().size()));
            Invalidate();
            Key = 0;
            return;
        }
    }
    // Escape restores the cell's text; the others leave the stored text in the edit.
    SetText(FGrid->GetWideCells(Real, Row));
    // MoveOn needs the key as pressed, so it is zeroed only afterwards.
    GridEditorKeys::MoveOn(FGrid, Key, Shift);
    Key = 0;
}

void TGridUniEdit::KeyPress(char& Key) {
    if (Key == '\r') {
        Key = 0;
        return;
    }
    TRuzUniEdit::KeyPress(Key);
}

void TGridUniEdit::WndProc(TMessage& Message) {
    // The base handling is passed as a callback, so the helper decides whether it runs. A true
    // answer ends the message here.
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TRuzUniEdit::WndProc(Message); })) return;
    if (GridEditorKeys::SwallowsTabOrEnter(Message)) return;
    if (Message.Msg == WM_SETFOCUS) {
        // The base handles the focus first, so that its own selection cannot override the one set
        // below. Start and end are both the text length: with five characters 5..5 selects nothing
        // and puts the caret at the end.
        TRuzUniEdit::WndProc(Message);
        if (FGrid && !FGrid->Navigation()->EditSelectAll() && HandleAllocated()) {
            const auto End = static_cast<WPARAM>(Text().size());
            SendMessageW(Handle(), EM_SETSEL, End, static_cast<LPARAM>(End));
        }
        return;
    }
    TRuzUniEdit::WndProc(Message);
}

// ---- wide combo ----

TGridUniCombo::TGridUniCombo(TComponent* AOwner)
    : TRUZUniComboBox(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {
    SetButtonWidth(16);
}

void TGridUniCombo::SizeDropDownWidth() {
    if (!FGrid) return;
    const int W = GridComboKeys::DroppedWidth(Width(), Items()->Count(), DropDownCount(), [this](int I) {
        return FGrid->Canvas()->TextWidth(WideToAnsi(Items()->Strings(I)));
    });
    SetDroppedWidth(W);
    // The message updates a window that already exists; without a handle only the property is set.
    if (HandleAllocated()) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(W), 0);
}

void TGridUniCombo::DoExit() {
    if (FGrid) {
        // The text is read before HideInplaceEdit ends the edit. With LookupHistory on, a
        // non-empty text not yet listed becomes a new item.
        const WideString T = Text();
        if (FGrid->LookupHistory() && !T.empty() && Items()->IndexOf(T) < 0) Items()->Add(T);
        FGrid->HideInplaceEdit();
    }
    TRUZUniComboBox::DoExit();
}

void TGridUniCombo::KeyDown(Word& Key, TShiftState Shift) {
    if (!FGrid) {
        TRUZUniComboBox::KeyDown(Key, Shift);
        return;
    }
    // DoChange reads this flag on the following key release. Without it, Backspace or Delete would
    // have the removed tail completed again at once.
    FLookupComplete = Key != VK_BACK && Key != VK_DELETE;
    // L is taken before CloseUp, so an Enter that closes the list still counts as pressed in an
    // open list in the calls below.
    const bool L = Style() == csDropDownList || DroppedDown();
    // Enter in the open list chooses the highlighted item before the edit ends.
    if (Key == VK_RETURN && DroppedDown()) CloseUp(true);
    if (!GridComboKeys::Ends(Key, Shift, L)) {
        TRUZUniComboBox::KeyDown(Key, Shift);
        return;
    }
    // Nothing is validated: these keys end the edit at once.
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        FGrid->DoneInplaceEdit(Key, Shift);
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE) {
        const WideString Cell = FGrid->GetWideCells(FGrid->RemapCol(FGrid->Col()), FGrid->Row());
        SetText(Cell);
        // A cell text that is not among the items is still shown, but no item is selected for it.
        const int I = Items()->IndexOf(Cell);
        if (I >= 0) SetItemIndex(I);
    }
    GridComboKeys::EndEdit(FGrid, Key, Shift, L);
    TRUZUniComboBox::KeyDown(Key, Shift);
}

void TGridUniCombo::KeyPress(char& Key) {
    GridComboKeys::FilterKeyPress(this, Key, OnReturnKey);
    TRUZUniComboBox::KeyPress(Key);
}

void TGridUniCombo::KeyUp(Word& Key, TShiftState Shift) {
    if (Key != VK_RETURN) TRUZUniComboBox::KeyUp(Key, Shift);
    DoChange();
}

// Completes the typed text from the combo's own items.
void TGridUniCombo::DoChange() {
    if (!FGrid || !FLookupComplete || !FGrid->Lookup() || Style() == csDropDownList || !UnicodeWindow()) return;
    DWORD Start = 0, End = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    // Completion needs a bare caret. Only the text before it is the prefix, and on a match
    // whatever followed it is replaced.
    if (End != Start) return;
    const bool Case = FGrid->LookupCaseSensitive();
    const WideString Typed = Text().substr(0, Start);
    if (Typed.empty()) return;
    const WideString Key = Case ? Typed : WideUpperCase(Typed);
    for (int I = 0; I < Items()->Count(); ++I) {
        const WideString Item = Items()->Strings(I);
        const WideString Cmp = Case ? Item : WideUpperCase(Item);
        if (Cmp.size() < Key.size() || Cmp.compare(0, Key.size(), Key) != 0) continue;
        const WideString Rest = Item.substr(Typed.size(), 255);
        // The first match in list order wins. Typing "be" with an item "Berlin", ignoring case,
        // gives the rest "rlin", the text "berlin" and the selection 2..6, so the next character
        // typed replaces the suggested tail.
        SetItemIndex(I);
        // This follows SetItemIndex because selecting an item shows the item's own spelling;
        // setting the text afterwards keeps the typed letters.
        SetText(Typed + Rest);
        const auto From = static_cast<Word>(Typed.size()), To = static_cast<Word>(Typed.size() + Rest.size());
        SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(From, To));
        return;
    }
}

void TGridUniCombo::WndProc(TMessage& Message) {
    // The wheel steps the choice as the narrow combo's does; an open list scrolls instead.
    if (FGrid && Message.Msg == FGrid->WheelMessage() && Message.Msg != 0 && !DroppedDown()) {
        const int Next = GridComboKeys::WheelItem(Message, ItemIndex(), Items()->Count());
        if (Next >= 0) {
            SetItemIndex(Next);
            SetText(Items()->Strings(Next));
            GridComboKeys::ItemChosen(FGrid, Next, WideToAnsi(Items()->Strings(Next)), Items()->Objects(Next));
        }
        // The message counts as handled even when Next is negative and the choice stays as it was.
        Message.Result = 0;
        return;
    }
    if (GridEditorKeys::AnswerKeyQuery(FGrid, Message, [&] { TRUZUniComboBox::WndProc(Message); })) return;
    if (Message.Msg == WM_COMMAND && HandleAllocated() && reinterpret_cast<HWND>(Message.LParam) == Handle()) {
        // The grid hands the combo's own notification back to it: a selection change is
        // reported as a combo change. The combo's own handling has it as CN_COMMAND.
        const int I = ItemIndex();
        if (static_cast<short>(Message.WParamHi()) == CBN_SELCHANGE && FGrid && FGrid->OnComboChange && I >= 0)
            FGrid->OnComboChange(FGrid, FGrid->Col(), FGrid->Row(), I, WideToAnsi(Items()->Strings(I)));
        return;
    }
    if (Message.Msg == WM_SETFOCUS) {
        TRUZUniComboBox::WndProc(Message);
        // The caret is placed after the base has handled the focus, which may set a selection of
        // its own.
        if (FGrid && FGrid->CaretClickPending()) PlaceCaretAtClick();
        return;
    }
    TRUZUniComboBox::WndProc(Message);
}

// A caret-positioning click that opened the combo puts the caret of its edit at the
// character under the mouse, nothing selected.
void TGridUniCombo::PlaceCaretAtClick() {
    const HWND Edit = EditWindow();
    if (Edit == nullptr) return;
    TPoint P{};
    GetCursorPos(&P);
    // P is still in screen coordinates here; the global ScreenToClient below then converts it in
    // place for the edit window. The early returns leave the pending flag set.
    if (!PtInRect(ClientRect(), ScreenToClient(P))) return;
    ::ScreenToClient(Edit, &P);
    // EM_CHARFROMPOS answers with the character index in the low word and the line in the high
    // word, hence LOWORD.
    const auto At = static_cast<WPARAM>(LOWORD(static_cast<std::uintptr_t>(SendMessageW(Edit, EM_CHARFROMPOS, 0, PointToLParam(P)))));
    SendMessageW(Edit, EM_SETSEL, At, static_cast<LPARAM>(At));
    FGrid->SetCaretClickPending(false);
}
