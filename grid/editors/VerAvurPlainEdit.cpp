// The grid's plain inplace editor: filters typed and pasted characters per editor type,
// completes typing from the grid's lookup items, validates on the keys that leave the
// edit and ends the edit when the focus goes elsewhere.
#include "grid/editors/VerAvurPlainEdit.h"

#include "grid/VerAvur.h"
#include "grid/VerUtilText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemControls.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

namespace GridTyping {

// Decides what reaches the text of a grid cell while it is edited, and when that text is validated
// and the edit ends. The window procedure is the entry point: it sends characters, keys, pastes
// and focus changes to their own handlers and passes the rest to the base editor. Characters run
// through the filter for the current editor type, pastes are judged by the text they would
// produce, and lookup completion runs when a key is released. The grid pointer is shared by all
// the handlers, and the window procedure checks it before calling those that use it unchecked.
void FilterChar(TEditorType T, char& Key, const String& Text, int SelStart, int SelLength, bool& Beep) {
    Beep = false;
    const bool Control = Key == 8 || Key == '\t' || Key == '\r' || Key == 27;
    const bool Digit = Key >= '0' && Key <= '9';
    const String Sel = Text.substr(static_cast<size_t>(SelStart), static_cast<size_t>(SelLength));
    switch (T) {
    case edNumeric:
    case edNumericEditBtn:
        if (Control || Digit) return;
        // A minus is taken only at the very start and only while the text has none.
        if (Key == '-' && SelStart == 0 && Text.find('-') == String::npos) return;
        break;
    case edPositiveNumeric:
        if (Control || Digit) return;
        break;
    case edFloat:
    case edFloatEditBtn: {
        if (!(Control || Digit || Key == ',' || Key == '-' || Key == '.')) {
            Key = 0;
            return;
        }
        // The part of the text that remains once the typed character has replaced the selection.
        // In "1.5" with ".5" selected it is "1", so a new decimal separator is accepted; with
        // nothing selected it is "1.5" and a second one is dropped. The bound keeps substr from
        // starting past the end, which would throw.
        String Outside = Text.substr(0, static_cast<size_t>(SelStart)) +
                         Text.substr(static_cast<size_t>(std::min<int>(SelStart + SelLength, int(Text.size()))));
        if (Key == DecimalSeparator && Outside.find(DecimalSeparator) != String::npos) {
            Key = 0;
            return;
        }
        // A thousand separator is dropped without a beep, unless the settings use the same
        // character as the decimal separator.
        if (Key == ThousandSeparator && Key != DecimalSeparator) {
            Key = 0;
            return;
        }
        // A minus is refused, with a beep, when it is not at the start or the text already has
        // one. A selection containing the old minus lifts both conditions, since typing replaces
        // it.
        if (Key == '-' && (SelStart != 0 || Text.find('-') != String::npos) && Sel.find('-') == String::npos) break;
        return;
    }
    case edCapital:
    case edUpperCase:
        if (!Control) Key = AnsiUpperCase(String(1, Key))[0];
        return;
    case edLowerCase:
        if (!Control) Key = AnsiLowerCase(String(1, Key))[0];
        return;
    default: return;
    }
    // Only the cases that leave the switch by break get here; characters dropped silently have
    // returned already.
    Beep = true;
    Key = 0;
}

// Returns false when the character is to be dropped. Otherwise the filtered character goes back
// into the message, so the base editor inserts the converted one, such as an upper-case letter.
bool FilterCharMessage(TEditorType T, TCustomEdit& Edit, char& Key, TMessage& Message) {
    bool beep = false;
    FilterChar(T, Key, Edit.Text(), Edit.SelStart(), Edit.SelLength(), beep);
    if (Key == 0) {
        if (beep) MessageBeep(0);
        return false;
    }
    // The cast to Byte prevents sign extension: where char is signed, a character stored as -28
    // must go out as 228.
    Message.WParam = static_cast<Byte>(Key);
    return true;
}

// Text is the whole text the edit would hold after the paste, not just the pasted part. The
// letter-case types accept anything but convert Text in place, so the caller must use it
// afterwards.
bool AcceptPaste(TEditorType T, String& Text) {
    switch (T) {
    case edNumeric: return IsType(Text) == atNumeric;
    case edPositiveNumeric:
        // Digits only: a pasted sign would put a negative number into the cell.
        if (Text.empty()) return false;
        for (char C : Text)
            if (C < '0' || C > '9') return false;
        return true;
    case edFloat: return IsType(Text) == atNumeric || IsType(Text) == atFloat;
    case edMixedCase: Text = ShiftCase(Text); return true;
    case edLowerCase: Text = AnsiLowerCase(Text); return true;
    case edUpperCase: Text = AnsiUpperCase(Text); return true;
    default: return true;
    }
}

}  // namespace GridTyping

TColor GridEditorLook(TRedIzevozUvuv* Grid, int Col, int Row, TFont* Font) {
    TGridDrawState State;
    TBrush Brush;
    TFont CellFont;
    TColor To = clNone;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = false;
    // With no Font given, the cell's font goes into a local one and is discarded. Alignment, word
    // wrap and text color are fetched only because the call needs somewhere to put them.
    Grid->GetVisualProperties(Col, Row, State, false, false, true, &Brush, To, Font != nullptr ? Font : &CellFont, HA,
                              VA, WW);
    return Brush.Color();
}

TDizEdeviruDore::TDizEdeviruDore(TComponent* AOwner) : TInplaceEdit(AOwner) {
    // The cast gives null when the owner is not such a grid; CreateParams tries again with the
    // parent.
    FGrid = dynamic_cast<TRedIzevozUvuv*>(AOwner);
}

// True aligns the text to the right: CreateParams turns it into ES_RIGHT. The style is applied as
// the window is created, so an existing window is made anew.
void TDizEdeviruDore::SetVAlign(bool Value) {
    FVAlign = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TDizEdeviruDore::SetWordWrap(bool Value) {
    FWordWrap = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TDizEdeviruDore::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    if (auto* G = dynamic_cast<TRedIzevozUvuv*>(Parent())) FGrid = G;
    if (!FGrid) return;
    FWordWrap = FGrid->WordWrap();
    if (FVAlign) Params.Style |= ES_RIGHT;
    // A multiline edit control does not mask its text, so the password style comes with the
    // multiline style removed.
    if (FGrid->CurrentEditor() == edPassword) Params.Style = (Params.Style | ES_PASSWORD) & ~DWORD(ES_MULTILINE);
    // A multiline edit wraps its lines only when it does not scroll sideways by itself.
    if (FWordWrap) Params.Style &= ~DWORD(ES_AUTOHSCROLL);
    Params.Style |= ES_WANTRETURN;
    if (!FGrid->Navigation()->AllowCtrlEnter()) Params.Style &= ~DWORD(ES_MULTILINE);
    FLookupComplete = true;
}

void TDizEdeviruDore::CreateWnd() {
    TInplaceEdit::CreateWnd();
    if (!FGrid) return;
    // A zero character turns masking off. UpdateContents later reads this character to see which
    // kind of window it has.
    SetPasswordChar(FGrid->CurrentEditor() == edPassword ? FGrid->PasswordChar() : char(0));
    FLengthLimit = FGrid->GetEditLimit();
}

void TDizEdeviruDore::UpdateContents() {
    if (FGrid) {
        // The password style belongs to the window: a change of type makes a new one.
        const bool Password = FGrid->CurrentEditor() == edPassword;
        // Done before the inherited call, so the contents are fetched into the new window rather
        // than the old one.
        if (HandleAllocated() && (PasswordChar() != 0) != Password) RecreateWnd();
    }
    TInplaceEdit::UpdateContents();
    if (!FGrid) return;
    // One editor window serves many cells, so the limit is read again here and not only when the
    // window is created.
    FLengthLimit = FGrid->GetEditLimit();
    const bool Right = TAlignment(FGrid->GetCellAlignment(FGrid->Col(), FGrid->Row()) & 0xFF) == taRightJustify;
    // Called only on a difference, because SetVAlign recreates the window.
    if (Right != FVAlign) SetVAlign(Right);
    TFont Font;
    SetColor(GridEditorLook(FGrid, FGrid->Col(), FGrid->Row(), &Font));
    SetFont(&Font);
}

void TDizEdeviruDore::BoundsChanged() {
    if (FGrid) {
        TRect R = FGrid->CellRect(FGrid->Col(), FGrid->Row());
        // One pixel is left free at the right and bottom: a cell of 80 by 20 gets an editor of 79
        // by 19.
        SetBounds(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);
    }
    TInplaceEdit::BoundsChanged();
}

void TDizEdeviruDore::Change() {
    TInplaceEdit::Change();
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TDizEdeviruDore::PlaceCaretAtClick() {
    TPoint P{};
    GetCursorPos(&P);
    P = ScreenToClient(P);
    // A click outside the editor leaves the pending flag set; it is cleared only once the caret
    // has been placed.
    if (!PtInRect(ClientRect(), P)) return;
    SetSelStart(CharFromPos(P));
    SetSelLength(0);
    FGrid->SetCaretClickPending(false);
}

// Only line feeds in the text count as line ends, not lines that merely wrap. In "ab\ncd"
// positions 0 to 2 are on the first line and 3 to 5 on the last.
bool TDizEdeviruDore::CaretOnFirstLine() {
    return Text().substr(0, static_cast<size_t>(SelStart())).find('\n') == String::npos;
}

bool TDizEdeviruDore::CaretOnLastLine() {
    return Text().find('\n', static_cast<size_t>(SelStart())) == String::npos;
}

// Replaces what was typed with the text the grid holds for the cell, then selects it all or puts
// the caret at its end, as the navigation settings say.
void TDizEdeviruDore::TakeCellText() {
    SetText(FGrid->CurrentCell());
    if (FGrid->Navigation()->EditSelectAll()) SelectAll();
    else SetSelStart(static_cast<int>(Text().size()));
}

void TDizEdeviruDore::CharMessage(TMessage& Message) {
    char Key = static_cast<char>(Message.WParam);
    // Bit 22 lies in the scan code and tells the numeric keypad's dot (53 hex) from the main
    // keyboard's (34 hex). Only the keypad's becomes the decimal separator, and FilterCharMessage
    // then writes it into the message.
    if (Key == '.' && FGrid->ExcelStyleDecimalSeparator() && (Message.LParam & (1 << 22)) != 0) Key = DecimalSeparator;
    // At the limit a character is dropped without a beep. With a selection it passes, since it
    // replaces at least one character; Backspace, Escape and Enter pass too.
    if (FLengthLimit > 0 && static_cast<int>(Text().size()) >= FLengthLimit && SelLength() == 0 && Key != 8 &&
        Key != 27 && Key != '\r')
        return;
    const TEditorType T = FGrid->CurrentEditor();
    if (Key == '\r' && FGrid->Navigation()->LineFeedOnEnter() &&
        (T == edNormal || T == edCapital || T == edMixedCase || T == edLowerCase || T == edUpperCase)) {
        // The control's default handling inserts the line break here, bypassing the character
        // filter and the inherited window procedure.
        DefaultHandler(Message);
        return;
    }
    if (!GridTyping::FilterCharMessage(T, *this, Key, Message)) return;
    TInplaceEdit::WndProc(Message);
    if (T == edMixedCase && Key != 8 && Key != 27 && Key != '\r' && Key != '\t') {
        // Mixed case depends on the neighbouring letters, so the whole text is converted after the
        // character is in. Setting the text moves the caret, which is therefore saved and put
        // back.
        int Caret = SelStart();
        SetText(ShiftCase(Text()));
        SetSelStart(Caret);
    }
}

// Returns true when the key is fully dealt with and the message must stop here. False lets WndProc
// pass it on to the base editor, even where the text or caret was already changed.
bool TDizEdeviruDore::KeyDownMessage(Word Key, TShiftState Shift) {
    TNavigation* Nav = FGrid->Navigation();
    switch (Key) {
    case VK_ESCAPE:
        // The text kept from before the edit goes back first, so hiding the editor finds that text
        // and not the typed one.
        SetText(FGrid->CachedCellText());
        FGrid->HideInplaceEdit();
        return false;
    case VK_TAB:
        if (!FGrid->Options().contains(goTabs)) return false;
        // A refused text goes back to the cell's own; the cursor moves on all the same.
        if (!FGrid->ValidateCell(Text())) TakeCellText();
        FGrid->HideInplaceEdit();
        FGrid->GridHideEditor();
        FGrid->TabEdit(Shift.contains(ssShift));
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN: {
        // Up and Down validate only where they would leave the text, on its first or last line;
        // elsewhere they just move the caret. Enter does not validate when it inserts a line,
        // either by setting or with Ctrl held.
        const bool Validates = (Key == VK_UP && CaretOnFirstLine()) || (Key == VK_DOWN && CaretOnLastLine()) ||
                               (Key == VK_RETURN && !Nav->LineFeedOnEnter() && !Shift.contains(ssCtrl));
        if (!Validates) return false;
        if (!FGrid->ValidateCell(Text())) {
            TakeCellText();
            Invalidate();
            return true;
        }
        // The text is read back from the grid, so the editor shows the value as the cell holds it
        // after validation.
        SetText(FGrid->CurrentCell());
        return false;
    }
    case VK_HOME:
        if (!Shift.contains(ssCtrl) && !Shift.contains(ssShift)) SetSelStart(0);
        return false;
    case VK_END:
        if (!Shift.contains(ssCtrl) && !Shift.contains(ssShift)) SetSelStart(static_cast<int>(Text().size()));
        return false;
    default: return false;
    }
}

void TDizEdeviruDore::KeyDown(Word& Key, TShiftState Shift) {
    TNavigation* Nav = FGrid ? FGrid->Navigation() : nullptr;
    switch (Key) {
    case VK_BACK:
    // Completion is switched off after a deletion; otherwise DoChange would put the removed ending
    // straight back when the key is released. Any key without a case of its own switches it on
    // again.
    case VK_DELETE: FLookupComplete = false; break;
    case VK_RETURN:
        if (Nav && !Nav->AllowCtrlEnter()) FGrid->SetValidationPending(false);
        break;
    case VK_UP:
        if (!CaretOnFirstLine()) {
            // Inside a text of several lines the key goes directly to TCustomMaskEdit, passing
            // over TInplaceEdit's handling, so it moves the caret and not the grid's cell.
            TCustomMaskEdit::KeyDown(Key, Shift);
            return;
        }
        break;
    case VK_DOWN:
        if (!CaretOnLastLine()) {
            TCustomMaskEdit::KeyDown(Key, Shift);
            return;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool Left = Key == VK_LEFT;
        const bool AtEdge = Left ? SelStart() == 0 : SelStart() == static_cast<int>(Text().size());
        // An arrow leaves the cell only when pressed without modifiers, with nothing selected and
        // the caret already at that end of the text.
        if (Nav && Nav->CursorWalkEditor() && SelLength() == 0 && AtEdge && Shift.empty()) {
            const TAdvanceDirection Dir = Nav->AdvanceDirection();
            // The step must go sideways whatever direction is configured, so the setting is
            // changed for this one call and then restored.
            Nav->SetAdvanceDirection(adLeftRight);
            FGrid->AdvanceEdit(FGrid->Col(), FGrid->Row(), true, true, !Left, false);
            Nav->SetAdvanceDirection(Dir);
            // Clearing the key keeps it from being handled again after the move.
            Key = 0;
            return;
        }
        break;
    }
    default: FLookupComplete = true; break;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TDizEdeviruDore::KeyUp(Word& Key, TShiftState Shift) {
    // Moving the caret sideways changes no text, so neither completion nor resizing should follow.
    if (Key == VK_LEFT || Key == VK_RIGHT) return;
    TInplaceEdit::KeyUp(Key, Shift);
    DoChange();
    if (!FGrid) return;
    if (FGrid->SizeWhileTyping()->Width()) FGrid->SizeToWidth(FGrid->Col(), true);
    if (FGrid->SizeWhileTyping()->Height() && FGrid->WordWrap()) {
        FGrid->AutoSizeRow(FGrid->Row());
        if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, FGrid->Row());
    }
}

void TDizEdeviruDore::KeyPress(char& Key) {
    if (FGrid && Key == '\r' && !FGrid->Navigation()->LineFeedOnEnter()) {
        // A refused text is replaced by the cell's own, and clearing Key stops the Enter, so the
        // editor stays on this cell.
        if (!FGrid->ValidateCell(Text())) {
            SetText(FGrid->CurrentCell());
            Key = 0;
            return;
        }
    }
    TInplaceEdit::KeyPress(Key);
    // A filled mask moves on to the next cell.
    if (FGrid && Key != 0 && FGrid->Navigation()->AdvanceAuto() && !EditMask().empty() &&
        Text().find(' ') == String::npos && SelStart() == static_cast<int>(Text().size())) {
        char Enter = '\r';
        FGrid->GridKeyPress(Enter);
    }
}

void TDizEdeviruDore::DoChange() {
    if (!FGrid || !FLookupComplete || SelLength() != 0) return;
    if (!FGrid->Lookup() || FGrid->LookupItems()->Count() == 0) return;
    const bool Case = FGrid->LookupCaseSensitive();
    // Only the text before the caret is matched. With "Paris" in the list, "pa" becomes "paris"
    // with "ris" selected, so the next character typed replaces the suggestion. The typed letters
    // keep their case, and the first match in list order wins.
    const String Typed = Text().substr(0, static_cast<size_t>(SelStart()));
    if (Typed.empty()) return;
    const String Key = Case ? Typed : AnsiUpperCase(Typed);
    for (int I = 0; I < FGrid->LookupItems()->Count(); ++I) {
        const String Item = FGrid->LookupItems()->Strings(I);
        const String Cmp = Case ? Item : AnsiUpperCase(Item);
        if (Cmp.size() < Key.size() || Cmp.compare(0, Key.size(), Key) != 0) continue;
        const String Rest = Item.substr(Typed.size(), 255);
        SetText(Typed + Rest);
        SetSelStart(static_cast<int>(Typed.size()));
        SetSelLength(static_cast<int>(Rest.size()));
        return;
    }
}

void TDizEdeviruDore::Paste() {
    String Value;
    if (!GetClipboardText(&Value)) return;
    bool Allow = true;
    if (FGrid->OnClipboardBeforePasteCell) FGrid->OnClipboardBeforePasteCell(this, FGrid->Col(), FGrid->Row(), Value, Allow);
    if (!Allow || (FLengthLimit > 0 && static_cast<int>(Value.size()) > FLengthLimit)) return;
    const String Old = Text();
    const int Start = SelStart(), Len = SelLength();
    // The pasted text takes the place of the selection. With a limit of 10, pasting 5 characters
    // over 3 selected ones in a text of 8 gives 10 and passes; pasting 6 gives 11 and is refused.
    String New = Old.substr(0, static_cast<size_t>(Start)) + Value + Old.substr(static_cast<size_t>(Start + Len));
    if (FLengthLimit > 0 && static_cast<int>(New.size()) > FLengthLimit) return;
    Allow = true;
    if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, Allow);
    // The type check comes after the handler's consent and sees the complete new text, so a piece
    // that is fine alone is refused if it spoils the whole.
    if (!Allow || !GridTyping::AcceptPaste(FGrid->CurrentEditor(), New)) return;
    SetText(New);
    // A paste over a selection leaves the pasted part selected; one at the caret leaves the caret
    // behind it.
    if (Len > 0) {
        SetSelStart(Start);
        SetSelLength(static_cast<int>(Value.size()));
    } else {
        SetSelStart(Start + static_cast<int>(Value.size()));
    }
}

void TDizEdeviruDore::KillFocus(HWND NewFocus) {
    // The history is filled before validation, so it records the text as typed, once, and never an
    // empty one.
    if (FGrid->LookupHistory() && FGrid->LookupItems()->IndexOf(Text()) < 0 && !Text().empty())
        FGrid->LookupItems()->Add(Text());
    FGrid->SetCellSelectMode(false);
    // Focus going to the grid itself does not count as leaving, so the edit is closed here only
    // when another window takes it. The validation result is not needed: accepted or refused, the
    // editor next takes the cell's text.
    if (NewFocus != FGrid->Handle()) {
        FGrid->ValidateCell(Text());
        SetText(FGrid->CurrentCell());
        FGrid->HideInplaceEdit();
        FGrid->SetValidationPending(false);
        FGrid->SetEditActive(false);
    }
    FGrid->EditProgress(Text(), TPoint{-1, -1}, -1);
    FGrid->DoneEditing();
}

void TDizEdeviruDore::WndProc(TMessage& Message) {
    // CharMessage, KeyDownMessage, Paste and KillFocus use FGrid without a test and rely on this
    // one.
    if (!FGrid) {
        TInplaceEdit::WndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Tab stays in the grid while it moves the cursor.
        TInplaceEdit::WndProc(Message);
        // The base editor sets Result first and the Tab flag is added to it; the other order would
        // lose the flag.
        if (FGrid->Options().contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        return;
    case WM_CHAR: CharMessage(Message); return;
    case WM_KEYDOWN: {
        Word Key = static_cast<Word>(Message.WParam);
        if (KeyDownMessage(Key, KeyDataToShiftState(Message.LParam))) return;
        break;
    }
    case WM_PASTE: Paste(); return;
    case WM_COPY:
    case WM_CUT: {
        bool Allow = true;
        auto& Event = Message.Msg == WM_COPY ? FGrid->OnClipboardCopy : FGrid->OnClipboardCut;
        if (Event) Event(this, Allow);
        // A handler that refuses stops the message here, so nothing is copied or cut.
        if (!Allow) return;
        break;
    }
    case WM_KILLFOCUS:
        TInplaceEdit::WndProc(Message);
        KillFocus(reinterpret_cast<HWND>(Message.WParam));
        return;
    case WM_SETFOCUS:
        TInplaceEdit::WndProc(Message);
        // With a mask the first position is selected, ready to be overtyped. A pending mouse click
        // takes precedence, as the caret belongs where the user clicked.
        if (!EditMask().empty() && FGrid->Navigation()->ImproveMaskSel() && !FGrid->CaretClickPending()) {
            SetSelStart(0);
            SetSelLength(1);
            return;
        }
        if (!FGrid->Navigation()->EditSelectAll()) SetSelStart(static_cast<int>(Text().size()));
        // Comes last, so the clicked position overrides the caret set just above.
        if (FGrid->CaretClickPending()) PlaceCaretAtClick();
        return;
    case WM_LBUTTONDBLCLK:
        TInplaceEdit::WndProc(Message);
        // This event takes the row before the column, the reverse of OnEditChange.
        if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
        return;
    default: break;
    }
    TInplaceEdit::WndProc(Message);
}
