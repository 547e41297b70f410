// The inplace editor: a borderless multi-line masked edit over the grid's current cell.
#include "platform/ui/grids/InplaceEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetVisible(false);
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style = (Params.Style | ES_MULTILINE) & ~static_cast<DWORD>(WS_BORDER);
}

void TInplaceEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        return;
    case WM_CUT:
        WMCut(Message);
        return;
    default: break;
    }
    TCustomMaskEdit::WndProc(Message);
}

void TInplaceEdit::WMCut(TMessage& Message) { TCustomMaskEdit::WndProc(Message); }

// Keys the edit has no use for move the grid's cursor: Up, Down and the page keys
// always, Tab with goTabs, Left and Right at the ends of the text, Home and End with Ctrl.
void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    bool toGrid = false;
    const bool ctrl = Shift.contains(ssCtrl);
    const int len = static_cast<int>(Text().size());
    const bool nothingSelected = SelLength() == 0;
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: toGrid = true; break;
    case VK_TAB: toGrid = FGrid && FGrid->Options().contains(goTabs) && !ctrl; break;
    case VK_LEFT: toGrid = nothingSelected && SelStart() == 0 && !Shift.contains(ssShift); break;
    case VK_RIGHT: toGrid = nothingSelected && SelStart() == len && !Shift.contains(ssShift); break;
    case VK_HOME:
    case VK_END: toGrid = ctrl; break;
    default: break;
    }
    if (toGrid && FGrid && FGrid->HandleAllocated()) {
        SendMessage(FGrid->Handle(), WM_KEYDOWN, Key, 0);
        Key = 0;
        return;
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
}

// Every typed character is offered to the grid first; Enter and Escape end the edit there.
void TInplaceEdit::KeyPress(char& Key) {
    if (FGrid) FGrid->KeyPress(Key);
    if (Key == '\r' || Key == 27 || Key == '\t') Key = 0;
    if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) { TCustomMaskEdit::KeyUp(Key, Shift); }

void TInplaceEdit::Move(const TRect& Loc) {
    if (IsRectEmpty(Loc)) {
        Hide();
        return;
    }
    SetBounds(Loc.Left, Loc.Top, Loc.Right - Loc.Left, Loc.Bottom - Loc.Top);
    BoundsChanged();
    if (!Visible()) SetVisible(true);
    Invalidate();
}

void TInplaceEdit::Hide() {
    if (Visible()) SetVisible(false);
}

bool TInplaceEdit::PosEqual(const TRect& Rect) const {
    return Left() == Rect.Left && Top() == Rect.Top && Width() == Rect.Right - Rect.Left &&
           Height() == Rect.Bottom - Rect.Top;
}

void TInplaceEdit::Deselect() { SetSelLength(0); }

// The text sits 2 pixels in from the cell's left and top, as the grid draws it.
void TInplaceEdit::BoundsChanged() {
    if (!HandleAllocated()) return;
    TRect r{2, 2, Width() - 2, Height()};
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::UpdateContents() {
    SetText(String());
    if (!FGrid) return;
    int col = FGrid->Col(), row = FGrid->Row();
    SetEditMask(FGrid->GetEditMask(col, row));
    SetText(FGrid->GetEditText(col, row));
    SetMaxLength(FGrid->GetEditLimit());
    FLoadedText = Text();
}

void TInplaceEdit::RestoreLoadedText() { SetText(FLoadedText); }
