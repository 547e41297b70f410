#pragma once
// The text of an edit control apart from its window: the text, the selection with its
// anchor, the length limit, the character case, and the one-step undo of the system's
// edit (an undo undoes the last edit, a second undo redoes it). Also the breaking of a
// multi-line edit's text into the lines it shows.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/rtl/Types.h"

enum TEditCharCase : Byte { ecNormal, ecUpperCase, ecLowerCase };

// One shown line: Length characters from Start; the characters from Start + Length up
// to Next are its line break or the spaces where it wrapped.
struct TEditLine {
    int Start = 0, Length = 0, Next = 0;
};

// Width in pixels of the first Count characters at Text.
using TTextMeasure = std::function<int(const char* Text, int Count)>;

// Breaks Text at its line breaks (CR LF, LF or CR) and, with WordWrap, where the next
// word would pass Width: after the last blank that fits, or inside a word wider than
// the line. There is always at least one line; a text ending in a line break ends with
// an empty line.
std::vector<TEditLine> BreakEditLines(const String& Text, bool WordWrap, int Width, const TTextMeasure& Measure);
// The index of the line that shows the caret at Pos.
int LineOfChar(const std::vector<TEditLine>& Lines, int Pos);

class TEditModel {
public:
    const String& Text() const { return FText; }
    // New text: the caret goes to the start and the undo is forgotten.
    void SetText(const String& Value);

    int SelStart() const { return std::min(FAnchor, FCaret); }
    int SelLength() const { return std::abs(FCaret - FAnchor); }
    String SelText() const { return FText.substr(SelStart(), SelLength()); }
    int Caret() const { return FCaret; }
    int Anchor() const { return FAnchor; }
    // The anchor at Start and the caret at End, both clipped to the text; an End of -1
    // means the end of the text, a Start of -1 removes the selection.
    void SetSel(int Start, int End);
    // The caret to Pos; with Extend the anchor stays, else it follows.
    void MoveCaret(int Pos, bool Extend);

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }  // 0: no limit
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);  // also converts the present text

    // Replaces the selection by S in the edit's character case. Of a text that would pass
    // MaxLength only what fits is inserted; when nothing of a non-empty S fits, nothing
    // changes at all (the selection is never deleted for nothing). The undo records what
    // was really removed and inserted. False when the text did not change.
    bool ReplaceSel(const String& S, bool CanUndo = true);
    // Typing: as ReplaceSel, consecutive characters forming one undo step; Overwrite
    // replaces the character at the caret (never a line break) when nothing is selected.
    bool TypeText(const String& S, bool Overwrite = false);
    // Backspace and Delete: the selection, else the character before or after the caret
    // (a CR LF pair as one).
    bool DeleteBack();
    bool DeleteForward();

    bool CanUndo() const { return FUndo.has_value(); }
    bool Undo();
    void EmptyUndo() { FUndo.reset(); }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // Ctrl+Left and Ctrl+Right: the start of the word before Pos, the start of the next word.
    int WordLeft(int Pos) const;
    int WordRight(int Pos) const;

private:
    struct UndoRecord {
        int Pos = 0;
        String Removed, Inserted;
        bool Typing = false;
    };
    bool Replace(int Pos, int Count, const String& S, bool CanUndo, bool Typing);
    String Cased(const String& S) const;

    String FText;
    int FAnchor = 0, FCaret = 0;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FModified = false;
    std::optional<UndoRecord> FUndo;
};
