/*
 * Holds the text, selection and single-step undo of an edit, and separately breaks a text into
 * display lines using a measuring callback. ReplaceSel, TypeText, DeleteBack and DeleteForward all
 * end in Replace, which applies the character case, the length limit and the undo record before
 * changing the text. The selection runs between FAnchor and FCaret, and an edit collapses it
 * behind the inserted text. Line breaks stay in the text as CR, LF or CR LF, and deletion and word
 * moves treat a CR LF pair as one unit.
 */
#include "platform/ui/controls/EditModel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/StrUtils.h"

namespace {

bool IsBreak(char C) { return C == '\r' || C == '\n'; }
bool IsBlank(char C) { return C == ' ' || C == '\t'; }
// Punctuation counts as part of a word; only blanks and line breaks end one.
bool IsWordChar(char C) { return !IsBlank(C) && !IsBreak(C); }

// How many leading characters of [Text, Text + Count) fit in Width; at least one.
int FitCount(const String& Text, int Start, int Count, int Width, const TTextMeasure& Measure) {
    // One character is taken without being measured, so wrapping still advances when Width is
    // narrower than any character.
    int lo = 1, hi = Count;
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress; rounding down would loop forever once hi is
        // lo + 1.
        int mid = (lo + hi + 1) / 2;
        if (Measure(Text.data() + Start, mid) <= Width) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

}  // namespace

// Each line gets its start, its length without the break or the blanks dropped at a wrap, and the
// position where the next line starts. "ab\r\ncd" gives {0, 2, 4} and {4, 2, 6}; an empty text
// gives one empty line.
std::vector<TEditLine> BreakEditLines(const String& Text, bool WordWrap, int Width, const TTextMeasure& Measure) {
    std::vector<TEditLine> lines;
    const int len = static_cast<int>(Text.size());
    int pos = 0;
    for (;;) {
        int end = pos;
        while (end < len && !IsBreak(Text[end])) ++end;
        int next = end;
        if (end < len) next += (Text[end] == '\r' && end + 1 < len && Text[end + 1] == '\n') ? 2 : 1;

        int s = pos;
        while (WordWrap && end - s > 0 && Measure(Text.data() + s, end - s) > Width) {
            int fit = FitCount(Text, s, end - s, Width, Measure);
            int cut = s + fit;
            if (cut >= end) break;
            // With one unit per character and Width 9, "one two three" fits up to 9, inside
            // "three". The search goes back to the blank at 7, so the line is {0, 7, 8} and
            // "three" starts the next one.
            if (!IsBlank(Text[cut])) {
                // Break after the last blank that fits, unless the word is wider than the line.
                int k = cut;
                while (k > s && !IsBlank(Text[k - 1])) --k;
                if (k > s) cut = k - 1;
            }
            int lineEnd = cut;
            while (lineEnd > s && IsBlank(Text[lineEnd - 1])) --lineEnd;
            if (lineEnd == s) lineEnd = cut;  // a line of blanks only
            int resume = cut;
            while (resume < end && IsBlank(Text[resume])) ++resume;
            if (resume >= end) break;  // only blanks left: they hang at this line's end
            lines.push_back({s, lineEnd - s, resume});
            s = resume;
        }
        lines.push_back({s, end - s, next});
        if (end >= len) break;
        pos = next;
        // A text that ends in a break has an empty last line: "ab\n" gives {0, 2, 3} and {3, 0,
        // 3}.
        if (pos >= len) {
            lines.push_back({len, 0, len});
            break;
        }
    }
    return lines;
}

// Takes the last line starting at or before Pos, so a position in a line break or in skipped
// blanks belongs to the line before it. Relies on Lines being in text order; an empty list gives
// 0.
int LineOfChar(const std::vector<TEditLine>& Lines, int Pos) {
    int line = 0;
    for (int i = 0; i < static_cast<int>(Lines.size()); ++i)
        if (Lines[i].Start <= Pos) line = i;
    return line;
}

void TEditModel::SetText(const String& Value) {
    FText = Value;
    FAnchor = FCaret = 0;
    // The undo record holds positions in the old text and would be meaningless in the new one.
    FUndo.reset();
    FModified = false;
}

// A negative Start drops the selection at the caret; a negative End means the end of the text, so
// (0, -1) selects everything. Start may lie after End, which puts the caret before the anchor.
void TEditModel::SetSel(int Start, int End) {
    const int len = static_cast<int>(FText.size());
    if (Start < 0) {
        FAnchor = FCaret = std::clamp(FCaret, 0, len);
        return;
    }
    if (End < 0 || End > len) End = len;
    FAnchor = std::min(Start, len);
    FCaret = End;
}

void TEditModel::MoveCaret(int Pos, bool Extend) {
    FCaret = std::clamp(Pos, 0, static_cast<int>(FText.size()));
    if (!Extend) FAnchor = FCaret;
}

void TEditModel::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    String cased = Cased(FText);
    if (cased != FText) {
        FText = cased;
        // The record's strings are in the old case, so undoing would bring that case back.
        FUndo.reset();
    }
}

String TEditModel::Cased(const String& S) const {
    switch (FCharCase) {
    case ecUpperCase: return AnsiUpperCase(S);
    case ecLowerCase: return AnsiLowerCase(S);
    default: return S;
    }
}

// Pos and Count must describe a range inside the text. False means that nothing changed, including
// the selection and the undo record.
bool TEditModel::Replace(int Pos, int Count, const String& S, bool CanUndo, bool Typing) {
    String insert = Cased(S);
    if (FMaxLength > 0) {
        // Room counts the characters about to be removed: with a limit of 5, "abcd" and Count 1,
        // it is 5 - (4 - 1) = 2, so "xyz" goes in as "xy". It is negative when the text is already
        // over the limit.
        int room = FMaxLength - (static_cast<int>(FText.size()) - Count);
        if (room < static_cast<int>(insert.size())) {
            insert.resize(std::max(room, 0));
            // Cutting a CR LF pair in half would leave a broken line break.
            if (!insert.empty() && insert.back() == '\r' && S.size() > insert.size() && S[insert.size()] == '\n')
                insert.pop_back();
            // If nothing of S fits, the selected text is kept too. An empty S is a plain deletion
            // and goes on.
            if (insert.empty() && !S.empty()) return false;
        }
    }
    if (Count == 0 && insert.empty()) return false;
    String removed = FText.substr(Pos, Count);

    if (CanUndo) {
        // Typing that continues right behind the last typed text joins its record, so a run of
        // keys is undone at once. Removed grows as well, which gives back the characters replaced
        // in overwrite mode.
        bool extend = Typing && FUndo && FUndo->Typing &&
                      Pos == FUndo->Pos + static_cast<int>(FUndo->Inserted.size());
        if (extend) {
            FUndo->Removed += removed;
            FUndo->Inserted += insert;
        } else {
            FUndo = UndoRecord{Pos, removed, insert, Typing};
        }
    }
    FText.replace(Pos, Count, insert);
    FAnchor = FCaret = Pos + static_cast<int>(insert.size());
    FModified = true;
    return true;
}

bool TEditModel::ReplaceSel(const String& S, bool CanUndo) {
    return Replace(SelStart(), SelLength(), S, CanUndo, false);
}

bool TEditModel::TypeText(const String& S, bool Overwrite) {
    int start = SelStart(), count = SelLength();
    // The character to overwrite is taken into the replaced range before the undo
    // record is made, so that undo gives it back; a line break is never overwritten.
    if (Overwrite && count == 0 && start < static_cast<int>(FText.size()) && !IsBreak(FText[start]))
        count = 1;
    return Replace(start, count, S, true, true);
}

bool TEditModel::DeleteBack() {
    if (SelLength() > 0) return Replace(SelStart(), SelLength(), "", true, false);
    if (FCaret == 0) return false;
    // Both halves of a CR LF go together; removing only the LF would leave a lone CR, still a line
    // break.
    int n = (FCaret >= 2 && FText.compare(FCaret - 2, 2, "\r\n") == 0) ? 2 : 1;
    return Replace(FCaret - n, n, "", true, false);
}

bool TEditModel::DeleteForward() {
    if (SelLength() > 0) return Replace(SelStart(), SelLength(), "", true, false);
    if (FCaret >= static_cast<int>(FText.size())) return false;
    int n = FText.compare(FCaret, 2, "\r\n") == 0 ? 2 : 1;
    return Replace(FCaret, n, "", true, false);
}

bool TEditModel::Undo() {
    if (!FUndo) return false;
    // A copy, because FUndo is reassigned below while the old strings are still needed. The text
    // put back ends up selected.
    UndoRecord r = *FUndo;
    FText.replace(r.Pos, r.Inserted.size(), r.Removed);
    // The inverse step stays, so that a second undo redoes the edit.
    FUndo = UndoRecord{r.Pos, r.Inserted, r.Removed, false};
    FAnchor = r.Pos;
    FCaret = r.Pos + static_cast<int>(r.Removed.size());
    FModified = true;
    return true;
}

// Skips blanks and then the word before them: in "one two", 7 goes to 4 and 4 goes to 0. A line
// break stops both loops, so crossing it takes a move of its own.
int TEditModel::WordLeft(int Pos) const {
    Pos = std::clamp(Pos, 0, static_cast<int>(FText.size()));
    if (Pos > 0 && IsBreak(FText[Pos - 1])) {
        // Over the line break to the end of the line before.
        --Pos;
        if (Pos > 0 && FText[Pos] == '\n' && FText[Pos - 1] == '\r') --Pos;
        return Pos;
    }
    while (Pos > 0 && IsBlank(FText[Pos - 1])) --Pos;
    while (Pos > 0 && IsWordChar(FText[Pos - 1])) --Pos;
    return Pos;
}

// Passes the rest of the word and then the blanks, landing on the next word's start: in "one two",
// 0 goes to 4.
int TEditModel::WordRight(int Pos) const {
    const int len = static_cast<int>(FText.size());
    Pos = std::clamp(Pos, 0, len);
    if (Pos < len && IsBreak(FText[Pos])) return FText.compare(Pos, 2, "\r\n") == 0 ? Pos + 2 : Pos + 1;
    while (Pos < len && IsWordChar(FText[Pos])) ++Pos;
    while (Pos < len && IsBlank(FText[Pos])) ++Pos;
    return Pos;
}
