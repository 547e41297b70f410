// The grid's wide cell editor.
#include "grid/editors/VerAvurUniEditors.h"

#include "grid/VerAvur.h"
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
        SetText(FGrid->GetWideCells(Real, Row));
    }
    if (Key == VK_TAB && FGrid->Options().contains(goTabs)) {
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus()) FGrid->SetFocus();
        FGrid->TabEdit(Shift.contains(ssShift));
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE) SetText(FGrid->GetWideCells(Real, Row));
    FGrid->DoneInplaceEdit(Key, Shift);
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
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        if (FGrid && FGrid->Options().contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        else Message.Result &= ~LRESULT(DLGC_WANTTAB);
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
