/*
 * Presents the text of a memo as a list of lines and sets up the multi-line edit around it. No
 * lines are stored: TMemoStrings scans the model's text on each call, turns a line index into
 * character positions and edits that stretch through Replace. The memo owns this list, and the
 * list points back to the memo. Wrapping, scroll bars and alignment are window styles, so their
 * setters recreate the window and CreateParams reads the new values.
 */
#include "platform/ui/controls/Memo.h"

#include "platform/rtl/StrUtils.h"

// The memo's lines: the paragraphs of its text. Changing them edits the text in place
// (without undo), so the caret ends behind a line just added and a log scrolls along.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}

    // A CR LF pair is skipped as one break. "a\r\nb\r\n" counts 1, 2, 3 and loses one for the
    // final break, giving 2 lines; a text without that break, "a\r\nb", gives 2 as well.
    int Count() const override {
        const String& t = Text_();
        if (t.empty()) return 0;
        int n = 1;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            if (t[i] == '\r' || t[i] == '\n') ++n;
        }
        // A text ending in a line break has no empty last line.
        if (t.back() == '\n' || t.back() == '\r') --n;
        return n;
    }

    void Insert(int Index, const String& S) override {
        int n = Count();
        if (Index < 0 || Index > n) Error("List index out of bounds (%d)", Index);
        const String& t = Text_();
        String insert;
        int at;
        if (Index < n) {
            at = LineStart(Index);
            insert = S + "\r\n";
        } else {
            at = static_cast<int>(t.size());
            // An unfinished last line must be closed first, or S would be joined to it: adding "b"
            // to "a" gives "a\r\nb\r\n". The break written behind S spares the next addition this
            // step.
            bool needBreak = !t.empty() && t.back() != '\n' && t.back() != '\r';
            insert = (needBreak ? "\r\n" : "") + S + "\r\n";
        }
        Replace(at, at, insert);
    }

    void Delete(int Index) override {
        if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
        // Takes the line together with its break. For the last line LineNext is the end of the
        // text, so a missing final break does no harm.
        Replace(LineStart(Index), LineNext(Index), "");
    }

    void Clear() override { FMemo->SetText(""); }

    String Text() const override { return Text_(); }
    void SetText(const String& Value) override { FMemo->SetText(Value); }

protected:
    String Get(int Index) const override {
        if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
        int a = LineStart(Index);
        int b = a;
        const String& t = Text_();
        while (b < static_cast<int>(t.size()) && t[b] != '\r' && t[b] != '\n') ++b;
        return t.substr(a, b - a);
    }

    void Put(int Index, const String& S) override {
        if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
        int a = LineStart(Index);
        int b = a;
        const String& t = Text_();
        while (b < static_cast<int>(t.size()) && t[b] != '\r' && t[b] != '\n') ++b;
        // The range stops before the line break, which therefore stays and keeps the next line
        // apart.
        Replace(a, b, S);
    }

private:
    // Refers to the model's own text rather than a copy, so positions taken from it hold only
    // until Replace runs.
    const String& Text_() const { return FMemo->Model().Text(); }

    // Gives the end of the text when Index lies behind the last line; LineNext relies on this.
    int LineStart(int Index) const {
        const String& t = Text_();
        int line = 0;
        for (int i = 0; i < static_cast<int>(t.size()); ++i) {
            if (line == Index) return i;
            if (t[i] == '\r' && i + 1 < static_cast<int>(t.size()) && t[i + 1] == '\n') ++i;
            if (t[i] == '\r' || t[i] == '\n') ++line;
        }
        return static_cast<int>(t.size());
    }
    int LineNext(int Index) const { return LineStart(Index + 1); }

    void Replace(int From, int To, const String& S) {
        TEditModel& m = FMemo->Model();
        // ReplaceSel works on the selection, so the user's own selection is given up here.
        m.SetSel(From, To);
        // Lines added by the program are not limited by MaxLength, as the user's typing is.
        int limit = m.MaxLength();
        m.SetMaxLength(0);
        m.ReplaceSel(S, false);
        m.SetMaxLength(limit);
        FMemo->TextChanged(true);
    }

    TCustomMemo* FMemo;
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(new TMemoStrings(this)) {
    SetBounds(Left(), Top(), 185, 89);
    SetAutoSize(false);
    FStyle |= ES_MULTILINE;
}

// FLines was created by the constructor and belongs to the memo; callers of Lines() must not
// delete it.
TCustomMemo::~TCustomMemo() { delete FLines; }

void TCustomMemo::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    RecreateWnd();
}

void TCustomMemo::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
    int caret = Model().Caret();
    int line = static_cast<int>(Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(caret), 0));
    int start = static_cast<int>(Perform(EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    return {caret - start, line};
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    Params.Style |= static_cast<DWORD>(ES_MULTILINE) | static_cast<DWORD>(WS_CLIPCHILDREN);
    // The inherited style may already hold ES_AUTOHSCROLL, so it is cleared first and set again
    // only without word wrap.
    Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    if (!FWordWrap) Params.Style |= ES_AUTOHSCROLL;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
    if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
    if (FAlignment == taCenter) Params.Style |= ES_CENTER;
}

void TCustomMemo::DefaultHandler(TMessage& Message) {
    // The inherited answer has to exist before its flags can be adjusted.
    TCustomEdit::DefaultHandler(Message);
    if (Message.Msg == WM_GETDLGCODE) {
        // Tab and Enter go to the form unless the memo takes them.
        if (FWantTabs) Message.Result |= DLGC_WANTTAB;
        else Message.Result &= ~DLGC_WANTTAB;
        if (!FWantReturns) Message.Result &= ~DLGC_WANTALLKEYS;
    }
}

void TCustomMemo::KeyPress(char& Key) {
    TCustomEdit::KeyPress(Key);
    // Drops the character even if the key reached the memo in spite of the WM_GETDLGCODE answer.
    if ((Key == '\r' && !FWantReturns) || (Key == '\t' && !FWantTabs)) Key = 0;
}
