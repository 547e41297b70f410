/*
 * Runs every change of a masked edit through the mask before it reaches the edit. Keys, paste, cut
 * and clear take a copy of the edit text, let FMask alter the copy and report a caret, and hand
 * both to ApplyMasked, which writes back the difference. SetEditText replaces the whole text
 * instead and records it in FOldEditText, the state Reset returns to; taking the focus records it
 * as well. Without a mask, keys and messages are left to TCustomEdit.
 */
#include "platform/ui/controls/MaskEdit.h"

#include "platform/win/ClipboardText.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String& Value) {
    if (Value == FEditMask) return;
    // Read before FMask changes, because the old mask decides which value the present edit text
    // stands for.
    String value = Text();
    FEditMask = Value;
    FMask = TEditMask(Value);
    if (FMask.IsMasked()) {
        SetMaxLength(FMask.Length());
        SetEditText(FMask.EditTextOf(value));
    } else {
        SetMaxLength(0);
        TCustomEdit::SetText(value);
    }
}

void TCustomMaskEdit::SetEditText(const String& Value) {
    String text = FMask.IsMasked() ? FMask.Normalize(Value) : Value;
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A text set by the program becomes the new starting point, so Escape does not go back behind
    // it.
    FOldEditText = text;
}

String TCustomMaskEdit::Text() { return FMask.IsMasked() ? FMask.TextOf(EditText()) : EditText(); }

void TCustomMaskEdit::SetText(const String& Value) {
    if (!FMask.IsMasked()) {
        TCustomEdit::SetText(Value);
        return;
    }
    String edit = FMask.EditTextOf(Value);
    if (edit != EditText()) SetEditText(edit);
}

void TCustomMaskEdit::ValidateEdit() {
    if (!FMask.IsMasked()) return;
    int pos = FMask.InvalidPos(EditText());
    if (pos < 0) return;
    // Focus comes first and the exception last: the caret must already mark the failing place when
    // the throw leaves this method.
    if (!Focused() && CanFocus()) SetFocus();
    SetCursor(pos);
    MessageBeep(0);
    throw EDBEditError(SMaskEditErr);
}

// Behind the last character there is nothing to mark, so Pos == len gives a plain caret; values
// outside the text are clamped.
void TCustomMaskEdit::SetCursor(int Pos) {
    int len = static_cast<int>(EditText().size());
    Pos = std::clamp(Pos, 0, len);
    if (Pos < len) Perform(EM_SETSEL, static_cast<WPARAM>(Pos), static_cast<LPARAM>(Pos + 1));
    else Perform(EM_SETSEL, static_cast<WPARAM>(Pos), static_cast<LPARAM>(Pos));
}

void TCustomMaskEdit::Reset() {
    if (EditText() == FOldEditText) return;
    ApplyMasked(FOldEditText, 0);
    SelectAll();
}

// New must be as long as the present text, since the same indexes run over both. From "12_4" to
// "1234" the loops stop at a = 2 and b = 3, and only "3" is written. The caret is set even when
// nothing changed.
void TCustomMaskEdit::ApplyMasked(const String& New, int Caret) {
    const String& old = EditText();
    if (New != old) {
        // Only the changed stretch is replaced, so that undo gives back just that.
        int a = 0, b = static_cast<int>(old.size());
        while (a < b && old[a] == New[a]) ++a;
        while (b > a && old[b - 1] == New[b - 1]) --b;
        Model().SetSel(a, b);
        Model().ReplaceSel(New.substr(a, b - a));
        TextChanged(true);
    }
    SetCursor(Caret);
}

void TCustomMaskEdit::PasteMasked(const String& Text) {
    String edit = EditText();
    int start = SelStart(), length = SelLength();
    int caret = start;
    for (char c : Text) {
        // Stops at the first refused character but keeps those before it. Only the first one
        // replaces the selection; the rest follow at the caret the mask returns.
        if (!FMask.TypeChar(edit, start, length, c, caret)) break;
        start = caret;
        length = 0;
    }
    ApplyMasked(edit, caret);
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited call comes first and may use up the key by setting it to 0.
    TCustomEdit::KeyDown(Key, Shift);
    if (!FMask.IsMasked() || Key == 0 || Shift.contains(ssAlt)) return;
    const bool shift = Shift.contains(ssShift), ctrl = Shift.contains(ssCtrl);
    const int start = SelStart(), length = SelLength();
    String edit = EditText();
    int caret = start;
    switch (Key) {
    case VK_ESCAPE:
        if (Modified()) {
            Reset();
            Key = 0;
        }
        // With nothing modified, Escape keeps its value and is not used up here.
        return;
    case VK_LEFT:
    case VK_UP:
        if (shift || ctrl) return;  // the edit extends the selection itself
        caret = FMask.PrevInput(start);
        SetCursor(caret < 0 ? start : caret);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (shift || ctrl) return;
        // A marked place counts as one character, so the search goes on from start + 1. A longer
        // selection is left at its end: start 2 and length 3 search from 5.
        SetCursor(FMask.NextInput(length > 1 ? start + length : start + 1));
        break;
    case VK_HOME:
        if (shift) return;
        SetCursor(FMask.NextInput(0));
        break;
    case VK_END:
        if (shift) return;
        SetCursor(FMask.Length());
        break;
    case VK_BACK:
    case VK_DELETE:
        if (ReadOnly()) {
            MessageBeep(0);
        } else if (Key == VK_DELETE && shift) {
            CutToClipboard();
        } else if (FMask.Erase(edit, start, length, Key == VK_BACK, caret)) {
            ApplyMasked(edit, caret);
        }
        break;
    default:
        return;
    }
    Key = 0;
}

void TCustomMaskEdit::KeyPress(char& Key) {
    TCustomEdit::KeyPress(Key);
    if (!FMask.IsMasked() || Key == 0) return;
    // As a signed char, a character above 0x7F would be negative and pass for a control key below.
    unsigned char c = static_cast<unsigned char>(Key);
    if (c == 0x08) {  // Backspace was handled with the key
        Key = 0;
        return;
    }
    if (c < 0x20) return;  // Enter, Escape and the Ctrl keys go on to the edit
    if (ReadOnly()) {
        MessageBeep(0);
    } else {
        String edit = EditText();
        int caret = SelStart();
        if (FMask.TypeChar(edit, SelStart(), SelLength(), Key, caret)) ApplyMasked(edit, caret);
        else MessageBeep(0);
    }
    // The character is already in the text or refused, so the edit must not insert it too.
    Key = 0;
}

void TCustomMaskEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER:
        if (FMask.IsMasked()) FOldEditText = EditText();
        TCustomEdit::WndProc(Message);
        // When a mouse button brought the focus, the caret is left alone here; WM_LBUTTONUP places
        // it after the click.
        if (FMask.IsMasked() && !AutoSelect() && !FControlState.contains(csLButtonDown)) SetCursor(FMask.NextInput(0));
        return;
    case CM_EXIT:
        // Leaving with an incomplete text raises the error; the edit keeps the focus.
        if (FMask.IsMasked()) ValidateEdit();
        TCustomEdit::WndProc(Message);
        return;
    default:
        break;
    }
    TCustomEdit::WndProc(Message);
}

void TCustomMaskEdit::DefaultHandler(TMessage& Message) {
    if (!FMask.IsMasked()) {
        TCustomEdit::DefaultHandler(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_PASTE: {
        String s;
        if (!ReadOnly() && GetClipboardText(&s)) PasteMasked(s);
        return;
    }
    case WM_CUT:
    case WM_CLEAR: {
        if (ReadOnly() || SelLength() == 0) return;
        // Copied before Erase, while the selection still holds the text. SelText comes from the
        // edit text, so literals inside the selection are copied as well.
        if (Message.Msg == WM_CUT) PutClipboardText(SelText());
        String edit = EditText();
        int caret = SelStart();
        if (FMask.Erase(edit, SelStart(), SelLength(), false, caret)) ApplyMasked(edit, caret);
        return;
    }
    case WM_LBUTTONUP:
        TCustomEdit::DefaultHandler(Message);
        // A click leaves the caret on an input place, marked.
        if (SelLength() == 0) SetCursor(FMask.NextInput(SelStart()));
        return;
    default:
        break;
    }
    TCustomEdit::DefaultHandler(Message);
}
