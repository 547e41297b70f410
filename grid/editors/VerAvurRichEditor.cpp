// The grid's rich-text control.
#include "grid/editors/VerAvurRichEditor.h"

#include "grid/VerAvur.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

// Ties a rich edit control to the grid that owns it: it sizes the edited row to the text, passes
// keys on and closes when the grid takes the focus. With any other owner FGrid is null, and the
// overrides that use it leave the work to the base class.
TDidUzazIvev::TDidUzazIvev(TComponent* AOwner)
    : TRichEdit(AOwner), FGrid(dynamic_cast<TRedIzevozUvuv*>(AOwner)) {}

void TDidUzazIvev::SelFormat(int Offset) {
    CHARFORMAT Format;
    Format.dwMask = CFM_OFFSET;
    Format.yOffset = Offset;
    Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&Format));
}

int TDidUzazIvev::SelOffset() {
    CHARFORMAT Format;
    Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&Format));
    return Format.yOffset;
}

// The measuring instance only records the size. Otherwise the editor gets 4 pixels more than the
// text and the row 5, so text 30 high gives 34 and 35.
void TDidUzazIvev::RequestSize(const TRect& Rect) {
    if (FMeasuring) {
        FReqWidth = Rect.Right - Rect.Left;
        FReqHeight = Rect.Bottom - Rect.Top;
    } else if (FGrid != nullptr && FGrid->SizeWhileTyping()->Height() && !FLocked) {
        const int h = Rect.Bottom - Rect.Top;
        const int Row = FGrid->Row();
        const TRect Cell = FGrid->CellRect(FGrid->Col(), Row);
        // The row grows with the text, but never past the grid's own height.
        if (FGrid->RowHeights(Row) < h && Cell.Top + h < FGrid->ClientHeight()) {
            SetHeight(h + 4);
            FGrid->SetRowHeights(Row, h + 5);
            if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, Row);
        }
    }
    TRichEdit::RequestSize(Rect);
}

// In wrapped or multi-line cells Up and Down stay with the editor, where they move between lines.
void TDidUzazIvev::KeyDown(Word& Key, TShiftState Shift) {
    TRichEdit::KeyDown(Key, Shift);
    if (FGrid == nullptr || (Key != VK_UP && Key != VK_DOWN)) return;
    if (FGrid->WordWrap() || FGrid->Multilinecells()) return;
    if (FGrid->CanFocus()) FGrid->SetFocus();
    FGrid->GridKeyDown(Key, Shift);
}

void TDidUzazIvev::WndProc(TMessage& Message) {
    if (Message.Msg == WM_KILLFOCUS && FGrid != nullptr) {
        if (FGrid->PopupExitMark()) return;
        // Hides the editor only when the focus goes to the grid itself.
        if (FGrid->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == FGrid->Handle())
            FGrid->HideInplaceEdit();
    }
    TRichEdit::WndProc(Message);
}
