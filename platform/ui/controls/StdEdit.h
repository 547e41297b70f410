#pragma once
// Edits: a box of text on one line (or, with ES_MULTILINE, on many, wrapped at the
// formatting rectangle unless ES_AUTOHSCROLL) that the user types into, selects with
// the keyboard and the mouse, cuts, copies, pastes and undoes. The edit window's own
// behaviour (what the system's edit class does) lives in DefaultHandler, after the
// control's key and mouse events, so that derived edits can take keys first.
#include "platform/ui/Controls.h"
#include "platform/ui/controls/EditModel.h"
#include "platform/ui/Forms.h"
#include "platform/win/SystemControls.h"  // the ES_ styles

// EM_SETMARGINS flags.
enum : WPARAM { EC_LEFTMARGIN = 1, EC_RIGHTMARGIN = 2 };

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TEditCharCase CharCase() const { return FModel.CharCase(); }
    void SetCharCase(TEditCharCase Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    int MaxLength() const { return FModel.MaxLength(); }
    void SetMaxLength(int Value);
    bool Modified() const { return FModel.Modified(); }
    void SetModified(bool Value) { FModel.SetModified(Value); }
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The edit's height follows its font (single-line edits).
    void SetAutoSize(bool Value) override;

    int SelStart() { return FModel.SelStart(); }
    void SetSelStart(int Value);
    int SelLength() { return FModel.SelLength(); }
    void SetSelLength(int Value);
    String SelText() { return FModel.SelText(); }
    void SetSelText(const String& Value);
    void SelectAll();
    void ClearSelection();
    void Clear();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void ClearUndo();
    bool CanUndo() const { return FModel.CanUndo(); }

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    String GetTextBuf() override;
    void DoEnter() override;
    // An edit's auto size is its height by its font: it never shrinks to fit controls
    // placed inside it (the buttons of edits that carry their own).
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    // The text changed (EN_CHANGE): fires OnChange.
    virtual void Change();

    // The window's own parts, for edits that build on them.
    TEditModel& Model() { return FModel; }
    bool MultiLine() const { return (FStyle & ES_MULTILINE) != 0; }
    bool WordWrapping() const { return MultiLine() && (FStyle & ES_AUTOHSCROLL) == 0; }
    // Everything the edit shows changed: lines, scrolling, caret and painting follow.
    void TextChanged(bool Notify);
    // Moves the caret (Extend keeps the anchor) and keeps it in view.
    void MoveCaretTo(int Pos, bool Extend);
    // The edit's line breaks as shown (one line for a single-line edit).
    const std::vector<TEditLine>& Lines();
    TPoint PosFromChar(int Index);
    int CharFromPos(TPoint P, int* Line = nullptr);
    TRect FormatRect();
    // Inserts text as typed or pasted (the line breaks of a single-line edit cut it).
    bool InsertText(const String& Text, bool Typed);
    // The system's edit handling of a key press: whether the edit took it.
    bool EditKeyDown(Word Key, TShiftState Shift);
    bool EditChar(char Ch);

    DWORD FStyle = ES_AUTOHSCROLL;  // the ES_ styles in effect
    bool FOverwrite = false;

private:
    void Notify(Word Code);
    void UpdateCaret();
    void ScrollToCaret();
    void UpdateScrollBar();
    void VScroll(int Code, int Pos);
    String DisplayText();
    int TextWidthOf(const char* Text, int Count);
    int LineHeight();
    int LinesPerPage();
    void AdjustHeight();

    TEditModel FModel;
    TControlCanvas* FCanvas;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    bool FReadOnly = false;
    char FPasswordChar = 0;
    TBorderStyle FBorderStyle = bsSingle;
    std::vector<TEditLine> FShownLines;
    bool FLinesValid = false;
    TRect FSetRect;             // EM_SETRECT's rectangle; empty for the default
    int FLeftMargin = 1, FRightMargin = 1;
    int FScrollX = 0;           // pixels scrolled off the left of a single-line edit
    int FTopLine = 0;           // first line shown by a multi-line edit
    int FCaretColumnX = -1;     // the x that Up and Down keep, -1 to take the caret's
    bool FSelecting = false;    // the left button drags a selection
    bool FHasCaret = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
