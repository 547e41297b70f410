// The edit engine's text methods, search and replace, and its answers to the system edit
// messages, through which code written for a system edit drives it.
#include <algorithm>
#include <cstring>

#include "controls/ZEVBaseEdit.h"
#include "controls/base/ZEVResStrings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/MessageBoxForms.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"

// ---- text methods

Integer TZEVBaseEdit::GetSelTextBuf(char* Buffer, Integer BufSize) {
    // At least one byte of room is needed for the closing zero. With BufSize 4 and "hello"
    // selected, "hel" and the zero are written and 3 is returned; with BufSize 1 only the zero is.
    if (Buffer == nullptr || BufSize <= 0) return 0;
    const String sel = GetSelText();
    const Integer n = std::min<Integer>(static_cast<Integer>(sel.size()), BufSize - 1);
    std::memcpy(Buffer, sel.data(), static_cast<size_t>(n));
    Buffer[n] = '\0';
    return n;
}

// SetSelText works on the selection, so the range is lent to the selection fields for the call.
// DrawText comes after the restore and so draws with the caller's selection, not the lent one.
void TZEVBaseEdit::Replace(Integer Start, Integer Count, const String& S) {
    const Integer selStart = FSelStart, selLength = FSelLength;
    FSelStart = Start;
    FSelLength = Count;
    SetSelText(S);
    FSelStart = selStart;
    FSelLength = selLength;
    DrawText(-1);
}

// Reads the range through Copy and writes it back through Replace, so the case change is a single
// undo step.
void TZEVBaseEdit::Upper(Integer Start, Integer Count) {
    String part;
    Copy(Start, Count, part);
    Replace(Start, Count, AnsiUpperCase(part));
}

void TZEVBaseEdit::Lower(Integer Start, Integer Count) {
    String part;
    Copy(Start, Count, part);
    Replace(Start, Count, AnsiLowerCase(part));
}

// S must be taken before SetSelText removes the characters. Unlike Replace, the former selection
// is not put back.
void TZEVBaseEdit::Cut(Integer Start, Integer Count, String& S) {
    FSelStart = Start;
    FSelLength = Count;
    S = GetSelText();
    SetSelText("");
}

// A Start below 1 is moved to 1 without shortening Count, and a Count past the end is cut by
// substr: from "hello", Start 4 and Count 10 give "lo". The test for Start > len keeps substr from
// being called with a position outside the text.
void TZEVBaseEdit::Copy(Integer Start, Integer Count, String& S) const {
    const Integer len = static_cast<Integer>(FText.size());
    if (Start < 1) Start = 1;
    S = (Start > len || Count <= 0) ? String() : FText.substr(Start - 1, Count);
}

void TZEVBaseEdit::Add(const String& S) { pSetText(FText + S); }

void TZEVBaseEdit::Insert(Integer Pos, const String& S) {
    // With a length of zero SetSelText has nothing to remove, so S goes in at Pos and whatever was
    // selected before stays in the text.
    FSelLength = 0;
    FSelStart = Pos;
    SetSelText(S);
}

String TZEVBaseEdit::GetCurrentWord() const {
    // The bounds SelectCurrentWord selects: from after the delimiter before the caret to
    // the first delimiter from the caret on.
    const Integer len = static_cast<Integer>(FText.size());
    Integer i = std::min(FCursorPos, len);
    // A caret right behind a word stands on the delimiter that ends it; stepping back one finds
    // that word. In "ab cd" with the caret at 3, i becomes 2 and the result is "ab".
    if (i > 1 && IsDelimiter(FText[i - 1])) --i;
    while (i > 1) {
        const char c = FText[i - 1];
        --i;
        if (IsDelimiter(c)) {
            ++i;
            break;
        }
    }
    // After the scan i is the position of the delimiter before the word, or 1 when none was met.
    // In "ab cd" with the caret at 5 the scan stops at the space, i is 3, start is 4 and the
    // result is "cd".
    const Integer start = i != 1 ? i + 1 : 1;
    Integer j = FCursorPos;
    while (j <= len && !IsDelimiter(FText[j - 1])) ++j;
    // Between two delimiters j does not get past start, and the result is empty.
    return j > start ? FText.substr(start - 1, j - start) : String();
}

Integer TZEVBaseEdit::CountWords() const {
    Integer words = 0;
    bool inWord = false;
    for (char c : FText) {
        const bool delimiter = IsDelimiter(c);
        // A word is counted at its first character, so repeated delimiters add nothing: "a  b"
        // gives 2.
        if (!delimiter && !inWord) ++words;
        inWord = !delimiter;
    }
    return words;
}

void TZEVBaseEdit::SelectLeftWord() {
    SetInteger(2, 0);
    const Integer len = static_cast<Integer>(FText.size());
    Integer i = FCursorPos;
    if (i <= len) {
        while (i > 1) {
            const char c = FText[i - 1];
            --i;
            if (IsDelimiter(c)) {
                ++i;
                break;
            }
        }
        // The scan stops on the delimiter itself, or on position 1 without having tested it;
        // either way a delimiter found here is left out of the selection.
        if (i <= len && IsDelimiter(FText[i - 1])) ++i;
    }
    FSelStart = i;
    // With the caret on a delimiter the start ends up one past the caret, and the length is held
    // at 0 instead of going negative.
    SetInteger(2, std::max<Integer>(FCursorPos - i, 0));
}

void TZEVBaseEdit::SelectRightWord() {
    SetInteger(2, 0);
    const Integer len = static_cast<Integer>(FText.size());
    if (FCursorPos > len) return;
    Integer j = FCursorPos;
    while (j < len && !IsDelimiter(FText[j - 1])) ++j;
    // The loop stops on a delimiter or on the last character, and only the delimiter is dropped.
    // In "ab cd" the caret at 1 stops at 3 and selects 2 characters; the caret at 4 stops at 5 and
    // also selects 2.
    if (IsDelimiter(FText[j - 1])) --j;
    FSelStart = FCursorPos;
    SetInteger(2, std::max<Integer>(j - FSelStart + 1, 0));
}

// ---- search

void TZEVBaseEdit::SelectMatch(Integer At, Integer Length, TZEVSearchDirection Direction) {
    SetInteger(2, 0);
    // The caret is put beyond the match in the direction of search, so a following search from the
    // cursor does not hit the same match again: for a match at 4 of length 2 it goes to 6
    // downwards and to 3 upwards. The selection fields are set after this move so that it cannot
    // overwrite them.
    SetInteger(5, Direction == sdDown ? At + Length : At - 1);
    FSelStart = At;
    FSelLength = Length;
    DrawText(-1);
}

bool TZEVBaseEdit::Search(const String& S, TZEVSearchStart Start, bool MatchCase, bool WholeWord,
                          TZEVSearchDirection Direction) {
    const Integer len = static_cast<Integer>(FText.size()), n = static_cast<Integer>(S.size());
    if (len == 0 || n == 0) return false;
    const String text = MatchCase ? FText : AnsiUpperCase(FText);
    const String what = MatchCase ? S : AnsiUpperCase(S);
    // A match stands between delimiters; the text's ends count as delimiters.
    auto bounded = [&](Integer At) {
        // At is 1-based and the text is indexed from 0, so At - 2 is the character before the
        // match and At + n - 1 the one after it. "cat" in "concat" is refused because an "n"
        // stands before it.
        const bool before = At == 1 || IsDelimiter(text[At - 2]);
        const bool after = At + n > len || IsDelimiter(text[At + n - 1]);
        return before && after;
    };
    Integer p = Start == stTop ? 1 : Start == stBottom ? len : FCursorPos;
    // The caret may stand one past the last character; the upward scan has to start on a real one.
    if (Direction == sdUp) p = std::min(p, len);
    bool wrapped = false;
    for (;;) {
        // The window is the last n characters taken since the scan (re)started at From.
        const Integer from = p;
        if (Direction == sdDown) {
            for (Integer i = from; i <= len; ++i) {
                // Here i is the last character of the candidate and at its first. Requiring at >=
                // from rejects a match that begins before the starting point and keeps the index
                // valid: with from 3 and n 2 the first comparison is made at i = 4.
                const Integer at = i - n + 1;
                if (at >= from && text.compare(at - 1, n, what) == 0 && (!WholeWord || bounded(at))) {
                    SelectMatch(at, n, sdDown);
                    return true;
                }
            }
        } else {
            for (Integer i = from; i >= 1; --i) {
                // Upwards i is the first character, and the candidate must end at or before from,
                // which also keeps it inside the text.
                if (i + n - 1 <= from && text.compare(i - 1, n, what) == 0 && (!WholeWord || bounded(i))) {
                    SelectMatch(i, n, sdUp);
                    return true;
                }
            }
        }
        // After one restart the whole text has been scanned: no second question.
        if (wrapped) return false;
        const char* question = Direction == sdDown ? "At bottom ... restart from top?" : "At top ... restart from bottom?";
        if (Application->MessageBox(question, "Search", MB_YESNO) != IDYES) return false;
        wrapped = true;
        p = Direction == sdDown ? 1 : len;
    }
}

bool TZEVBaseEdit::SearchAndReplace(const String& S, const String& ReplaceWith, TZEVSearchStart Start,
                                    bool MatchCase, bool WholeWord, TZEVSearchDirection Direction, bool Prompt,
                                    bool ReplaceAll) {
    const String question = LoadStr(SZEVReplace) + "?";
    bool replaced = false;
    TZEVSearchStart from = Start;
    while (Search(S, from, MatchCase, WholeWord, Direction)) {
        // The caller's starting point counts for the first search only; repeating it would find
        // the same place again. Later searches go on from where the caret was left.
        from = stCursor;
        bool replace = true;
        if (Prompt) {
            const TMsgDlgButtons buttons =
                ReplaceAll ? TMsgDlgButtons{mbYes, mbNo, mbCancel} : TMsgDlgButtons{mbYes, mbNo, mbCancel, mbAll};
            const int answer = MessageDlg(question, mtConfirmation, buttons, 0);
            // Cancel gives false even if earlier matches were replaced; those replacements stay.
            if (answer == mrCancel) return false;
            if (answer == mrAll) {
                ReplaceAll = true;
                replace = false;
            } else {
                replace = answer == mrYes;
            }
        }
        const Integer at = FSelStart;
        if (replace) {
            SetSelText(ReplaceWith);
            // Upwards the scan goes on before the replacement, never through it.
            if (Direction == sdUp) SetInteger(5, at - 1);
        }
        replaced = replace;
        // Upwards from the first character there is nothing left to scan.
        if (!ReplaceAll || (Direction == sdUp && at == 1)) break;
        // A match the user declined is still selected. The selection is dropped before the next
        // search, which goes by the caret.
        SetInteger(2, 0);
    }
    return replaced;
}

// ---- the system edit messages

bool TZEVBaseEdit::EditMessage(TMessage& Message) {
    const auto w = Message.WParam;
    const auto l = Message.LParam;
    switch (Message.Msg) {
    case EM_GETSEL: {
        // The messages count from 0 with an exclusive end, the edit from 1: SelStart 3 and
        // SelLength 2 are reported as 2 and 4.
        const DWORD start = static_cast<DWORD>(FSelStart - 1), end = static_cast<DWORD>(FSelStart + FSelLength - 1);
        if (w != 0) *reinterpret_cast<DWORD*>(w) = start;
        if (l != 0) *reinterpret_cast<DWORD*>(l) = end;
        Message.Result = MAKELONG(static_cast<Word>(start), static_cast<Word>(end));
        return true;
    }
    case EM_SETSEL: {
        // Going through int turns a 32-bit 0xFFFFFFFF in a wider parameter back into -1, which the
        // tests below rely on.
        const auto start = static_cast<Integer>(static_cast<int>(w)), end = static_cast<Integer>(static_cast<int>(l));
        if (start == -1) {
            SetInteger(2, 0);
        } else if (start == 0 && end == -1) {
            SelectAll();
        } else {
            SetInteger(5, start + 1);
            // An end of -1 or past the text reaches its end; one before the start selects nothing.
            const Integer len = static_cast<Integer>(FText.size());
            const Integer last = (end < 0 || end > len) ? len : end;
            // The length is measured from FSelStart, so the caret has to be moved first. For 2 and
            // 4 the caret goes to 3 and, with FSelStart there too, the length is 4 - 3 + 1 = 2.
            SetInteger(2, std::max<Integer>(last - FSelStart + 1, 0));
        }
        return true;
    }
    case EM_REPLACESEL:
        SetSelText(l != 0 ? String(reinterpret_cast<const char*>(l)) : String());
        // A zero WParam means the replacement is not to be undoable, so the history is cleared
        // after it.
        if (w == 0) ClearUndo();
        return true;
    case EM_GETLINE: {
        if (l == 0) return true;
        auto* buffer = reinterpret_cast<char*>(l);
        Word size;
        // The caller passes the buffer's size in its first word, which must be read before the
        // text overwrites it. No closing zero is added; the caller goes by the returned count.
        std::memcpy(&size, buffer, sizeof size);
        const Integer n = std::min<Integer>(size, static_cast<Integer>(FText.size()));
        std::memcpy(buffer, FText.data(), static_cast<size_t>(n));
        Message.Result = n;
        return true;
    }
    case EM_LINELENGTH: Message.Result = static_cast<LRESULT>(FText.size()); return true;
    case EM_GETLINECOUNT: Message.Result = 1; return true;
    case EM_LIMITTEXT: SetInteger(0, static_cast<Integer>(w)); return true;
    case EM_GETLIMITTEXT: Message.Result = FMaxLength; return true;
    case EM_GETMODIFY: Message.Result = FModified; return true;
    case EM_SETMODIFY: SetBoolean(2, w != 0); return true;
    case EM_SETREADONLY:
        SetBoolean(1, w != 0);
        Message.Result = 1;
        return true;
    case EM_CANUNDO: Message.Result = FCanUndo; return true;
    case EM_UNDO:
        Undo();
        Message.Result = FCanUndo;
        return true;
    case EM_EMPTYUNDOBUFFER:
        FUndo.clear();
        FCanUndo = false;
        return true;
    case EM_GETRECT:
        if (l != 0) *reinterpret_cast<TRect*>(l) = FTextRect;
        return true;
    case EM_POSFROMCHAR:
        if (w != 0) {
            String before;
            // LParam counts from 0, so it is also the number of characters before the wanted one.
            // Their width, moved by the text's left edge and the scroll offset, is x; index 0
            // gives an empty string.
            Copy(1, static_cast<Integer>(l), before);
            *reinterpret_cast<TPoint*>(w) = {RowWidth(before) + FTextRect.Left - FScrollOffset, 0};
        }
        return true;
    case EM_CHARFROMPOS:
        Message.Result = MAKELONG(static_cast<Word>(CalcMouseRow(LOWORD(l))), static_cast<Word>(CalcMouseCol(HIWORD(l))));
        return true;
    case EM_GETPASSWORDCHAR:
    case EM_GETFIRSTVISIBLELINE:
    case EM_GETHANDLE:
    case EM_GETMARGINS:
    case EM_GETTHUMB:
    case EM_GETWORDBREAKPROC:
    case EM_LINEFROMCHAR:
    case EM_LINEINDEX: Message.Result = 0; return true;
    // These are reported as handled but change nothing, and Result keeps the value it came in
    // with.
    case EM_FMTLINES:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
    case EM_SETHANDLE:
    case EM_SETMARGINS:
    case EM_SETPASSWORDCHAR:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETTABSTOPS:
    case EM_SETWORDBREAKPROC: return true;
    default: return false;
    }
}
