// The grid's wide cell editor.
#include "grid/editors/VerAvurUniEditors.h"

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurGridEditors.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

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
    const int Real = FGrid->RemapCol(FGrid->Col()), Row = FGrid->Row();
    if (Key != VK_ESCAPE) {
        const WideString T = Text();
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
    if (Message.Msg == WM_GETDLGCODE) {
        TRuzUniEdit::WndProc(Message);
        GridEditorKeys::WantKeys(FGrid, Message);
        return;
    }
    if (Message.Msg == WM_CHAR && (Message.WParam == '\t' || Message.WParam == '\r')) {
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_SETFOCUS) {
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
    int W = Width();
    const bool Scrolls = Items()->Count() > DropDownCount();
    for (int I = 0; I < Items()->Count(); ++I) {
        const int Text = FGrid->Canvas()->TextWidth(WideToAnsi(Items()->Strings(I)));
        if (Scrolls && Text > W - 25) W = Text + 25;
        if (!Scrolls && Text > W - 5) W = Text + 8;
    }
    SetDroppedWidth(W);
    if (HandleAllocated()) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(W), 0);
}

void TGridUniCombo::DoExit() {
    if (FGrid) {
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
    FLookupComplete = Key != VK_BACK && Key != VK_DELETE;
    const bool L = Style() == csDropDownList || DroppedDown();
    bool Ending = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
    if (L) Ending = Ending || Key == VK_LEFT || Key == VK_RIGHT;
    else Ending = Ending || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
    if (Key == VK_DOWN && Shift.contains(ssAlt)) Ending = false;
    if (!Ending) {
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
        const int I = Items()->IndexOf(Cell);
        if (I >= 0) SetItemIndex(I);
    }
    if (L) {
        FGrid->HideInplaceEdit();
        if (Key == VK_LEFT || Key == VK_RIGHT) {
            Word K = Key;
            FGrid->GridKeyDown(K, Shift);
        }
        if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_RIGHT) Key = 0;
    } else if (Key == VK_LEFT || Key == VK_RIGHT) {
        Key = 0;
    }
    FGrid->DoneInplaceEdit(Key, Shift);
    Key = 0;
    TRUZUniComboBox::KeyDown(Key, Shift);
}

void TGridUniCombo::KeyPress(char& Key) {
    if (Key == '\r' && OnReturnKey) OnReturnKey(this);
    if (Key == '\r' || Key == '\t') Key = 0;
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
        SetItemIndex(I);
        SetText(Typed + Rest);
        const auto From = static_cast<Word>(Typed.size()), To = static_cast<Word>(Typed.size() + Rest.size());
        SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(From, To));
        return;
    }
}

void TGridUniCombo::WndProc(TMessage& Message) {
    if (FGrid && Message.Msg == FGrid->WheelMessage() && Message.Msg != 0) {
        const int Delta = static_cast<SHORT>(HIWORD(Message.WParam));
        const int I = ItemIndex();
        const int Next = Delta < 0 ? I + 1 : I - 1;
        if (Next >= 0 && Next < Items()->Count() && (Delta < 0 || I > 0)) {
            SetItemIndex(Next);
            SetText(Items()->Strings(Next));
            const int C = FGrid->Col(), R = FGrid->Row();
            const String S = WideToAnsi(Items()->Strings(Next));
            if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, C, R, Next, S);
            if (FGrid->OnComboObjectChange) FGrid->OnComboObjectChange(FGrid, C, R, Next, S, Items()->Objects(Next));
        }
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_GETDLGCODE) {
        TRUZUniComboBox::WndProc(Message);
        GridEditorKeys::WantKeys(FGrid, Message);
        return;
    }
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
    if (!PtInRect(ClientRect(), ScreenToClient(P))) return;
    ::ScreenToClient(Edit, &P);
    const auto At = static_cast<WPARAM>(LOWORD(static_cast<std::uintptr_t>(SendMessageW(Edit, EM_CHARFROMPOS, 0, PointToLParam(P)))));
    SendMessageW(Edit, EM_SETSEL, At, static_cast<LPARAM>(At));
    FGrid->SetCaretClickPending(false);
}
