#pragma once
// The library's own single-line edit engine: the text, the caret position and the
// selection are kept here (no system edit window); keys, typed characters and the mouse
// become selection changes and replacements of the selection, each of which is one undo
// step. Drawing the text, placing the caret and mapping mouse points to positions are
// left to the custom edit (ZEVEdit.h).
#include <bitset>
#include <memory>
#include <vector>

#include "controls/ZEVLabel.h"
#include "controls/base/ZEVCustomPanel.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/controls/EditModel.h"

class TZEVTimer;
class TZEVBoundLabel;
class TZEVChangeLink;
class TZEVCustomImageList;
class TBitmap;
class TPopupMenu;

enum TZEVEditOption : int { eoNarrowHeight, eoSuppressDefaultMenu };
using TZEVEditOptions = TSet<TZEVEditOption>;
enum TZEVCaretStyle : int { csDefault, csBlock, csUnder, csOver, csBitmap, csUnderBlock };
// How a bitmap caret uses its bitmap: as it is, tiled or stretched to Width x Height.
enum TZEVCaretBitmap : int { cbBmpSize, cbTile, cbStretch };
using TZEVTextChangeEvent = std::function<void(TObject* Sender, Integer At)>;
// Word separators, by character code.
using TZEVDelimiters = std::bitset<256>;
enum TZEVSearchStart : int { stTop, stBottom, stCursor };
enum TZEVSearchDirection : int { sdUp, sdDown };

// The caret's settings. The blink time is the system's, which is global: while an edit
// has the focus every caret blinks at its BlinkRate; the old time comes back on loss.
class TZEVCaret : public TPersistent {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVCaret(TWinControl* Owner);
    ~TZEVCaret() override;

    Word Width() const { return FWidth; }
    Word Height() const { return FHeight; }
    Word BlinkRate() const { return FBlinkRate; }
    void SetBlinkRate(Word Value) { FBlinkRate = Value; }
    TZEVCaretStyle Style() const { return FStyle; }
    void SetStyle(TZEVCaretStyle Value);
    TZEVCaretBitmap CaretBmpMode() const { return FCaretBmpMode; }
    void SetCaretBmpMode(TZEVCaretBitmap Value) { FCaretBmpMode = Value; }
    TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(TBitmap* Value);
    // Where a bitmap caret may take its bitmap from: image ImageIndex of item ListIndex.
    // The picture is loaded into Bitmap when the list, either index or the list's
    // contents change; a list that goes away is let go.
    TZEVCustomImageList* ImageList() const;
    void SetImageList(TZEVCustomImageList* Value);
    Word ImageIndex() const { return FImageIndex; }
    Word ListIndex() const { return FListIndex; }
    // 0 Width, 1 Height, 2 ImageIndex, 3 ListIndex, 4 the font height (set by the edit).
    void SetWord(int Index, Word Value);
    void Assign(TPersistent* Source) override;

    void BuildCaret();
    void DestroyCaret();
    void Enable();
    void Disable();
    bool Visible() const { return FVisible; }
    // Only while the owner has the focus.
    void SetCaretPos(int X, int Y);

private:
    void GetIMLChange(TObject* Sender);

    TWinControl* FOwner;
    Word FWidth = 2;
    Word FHeight = 10;
    Word FBlinkRate;
    Word FOldBlinkRate;
    Word FFontHeight = 0;
    TZEVCaretStyle FStyle = csDefault;
    TZEVCaretBitmap FCaretBmpMode = cbBmpSize;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TBitmap> FShape;  // the tiled or stretched caret
    std::unique_ptr<TZEVChangeLink> FImageLink;  // its sender is the image list
    Word FImageIndex = 0;
    Word FListIndex = 0;
    bool FBuilt = false;
    bool FVisible = false;
};

struct TZEVUndoRecord {
    String NewText;
    String OldText;
    Integer SelStart = 1;
    Integer SelLength = 0;
    Integer NewLength = 0;
    Integer CursorPos = 1;
};

class TZEVBaseEdit : public TZEVCustomBevelPanel {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVBaseEdit(TComponent* AOwner);
    ~TZEVBaseEdit() override;

    // ---- text and selection (positions 1-based) ----
    String GetText() { GetNewText(); return FText; }
    void pSetText(const String& S);
    const String& Text() const { return FText; }
    void SetText(const String& S) { pSetText(S); }
    // 0 MaxLength (the text is not cut), 1 SelStart, 2 SelLength, 5 caret move.
    void SetInteger(int Index, Integer Value);
    // 0 HideSelection, 1 ReadOnly, 2 Modified, 4 AutoSelect, 5 OEMConvert, 6 FocusOnMouseAbove.
    void SetBoolean(int Index, bool Value);
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value) { SetInteger(0, Value); }
    Integer CursorPos() const { return FCursorPos; }
    Integer SelStart() const { return FSelStart; }
    Integer SelLength() const { return FSelLength; }
    Integer ScrollOffset() const { return FScrollOffset; }
    bool Modified() const { return FModified; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { SetBoolean(1, Value); }
    bool HideSelection() const { return FHideSelection; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { SetBoolean(4, Value); }
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value) { SetBoolean(5, Value); }
    bool FocusOnMouseAbove() const { return FFocusOnMouseAbove; }
    void SetFocusOnMouseAbove(bool Value) { SetBoolean(6, Value); }
    void SetHideSelection(bool Value) { SetBoolean(0, Value); }
    bool CanUndo() const { return FCanUndo; }
    bool CanRedo() const { return FCanRedo; }
    // Only what of the selection lies in the text: the program may set it past the end.
    String GetSelText() const { return ::Copy(FText, FSelStart, FSelLength); }
    // Replaces the selection by S: every edit comes here and is one undo step.
    void SetSelText(const String& S);
    void SelectAll();
    virtual void Clear();
    void ClearSelection() { SetSelText(""); }
    void GotoParaStart();
    void GotoParaEnd();
    void GotoNextWord();
    void GotoPrevWord();
    virtual void SelectCurrentWord();
    void Undo();
    void Redo();
    void ClearUndo();
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value) { FCharCase = Value; }
    TZEVEditOptions Options() const { return FOptions; }
    void SetOptions(TZEVEditOptions Value) { FOptions = Value; }
    // The mouse timer (while a button is held) runs on the application's timer pool.
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    TColor HighlightBack() const { return FHighlightBack; }
    void SetHighlightBack(TColor Value) { FHighlightBack = Value; }
    TColor HighlightText() const { return FHighlightText; }
    void SetHighlightText(TColor Value) { FHighlightText = Value; }
    TZEVCaret* Caret() const { return FCaret.get(); }
    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    bool SelectionHidden() const { return FSelectionHidden; }

    // ---- text methods and search (ZEVBaseEditText.cpp); Start/Pos are 1-based ----
    const TZEVDelimiters& Delimiters() const { return FDelimiters; }
    void SetDelimiters(const TZEVDelimiters& Value) { FDelimiters = Value; }
    bool IsDelimiter(char C) const { return FDelimiters.test(static_cast<unsigned char>(C)); }
    // The selected text, at most BufSize - 1 characters and a zero; the count copied.
    virtual Integer GetSelTextBuf(char* Buffer, Integer BufSize);
    // Replaces Count characters from Start by S; the selection stays as it was.
    void Replace(Integer Start, Integer Count, const String& S);
    void Upper(Integer Start, Integer Count);
    void Lower(Integer Start, Integer Count);
    // S receives the characters, which are deleted.
    void Cut(Integer Start, Integer Count, String& S);
    void Copy(Integer Start, Integer Count, String& S) const;
    void Add(const String& S);
    void Insert(Integer Pos, const String& S);
    Integer GetLength() const { return static_cast<Integer>(FText.size()); }
    String GetCurrentWord() const;
    // The runs of characters between delimiters.
    Integer CountWords() const;
    void SelectLeftWord();
    void SelectRightWord();
    // Selects the next match of S. Past the end the user is asked whether to go on from
    // the other end. WholeWord matches stand between delimiters or the text's ends.
    bool Search(const String& S, TZEVSearchStart Start, bool MatchCase, bool WholeWord, TZEVSearchDirection Direction);
    // Search, then replace: asked about each match with Prompt, and about every later one
    // once the user answers All. True when the last match was replaced.
    bool SearchAndReplace(const String& S, const String& ReplaceWith, TZEVSearchStart Start, bool MatchCase,
                          bool WholeWord, TZEVSearchDirection Direction, bool Prompt, bool ReplaceAll);

    // Pixel height of a row of S; width of S.
    virtual Integer RowHeight(const String& S);
    Integer RowWidth(const String& S);
    void SetZEVCaretPos(int X, int Y);
    void UpdateCaret();
    void EndUpdate(bool Repaint) override;
    bool GetReadOnly() override { return FReadOnly; }
    bool ControlSupportsXP() override { return true; }
    bool IsXPPartiallyTransparent() override { return false; }

    const TRect& InnerRect() const { return FInnerRect; }
    const TRect& PaintRect() const { return FPaintRect; }
    const TRect& TextRect() const { return FTextRect; }

    // ---- bound label ----
    TZEVBoundLabel* EditLabel() const { return FEditLabel; }
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    Integer LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(Integer Value);
    bool LabelSync() const { return FLabelSync; }
    void SetLabelSync(bool Value);
    void SetupEditLabel();
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The default context menu, owned by the edit (the caller frees it).
    TPopupMenu* CreateContextMenu();

    TNotifyEvent OnChange;
    TZEVTextChangeEvent OnTextChangedAt;
    TNotifyEvent OnModified;
    TNotifyEvent OnCursorPosChanged;

protected:
    virtual void SetupRects();
    virtual void CreateBack();
    virtual void SetCaret() = 0;
    virtual bool BackOneMore() { return false; }
    virtual void Change();
    virtual void SetNewText() = 0;
    virtual void GetNewText() = 0;
    virtual void DrawText(Integer Pos) = 0;
    virtual Integer CalcMousePos(TPoint P) = 0;
    virtual void CursorPosChanged();
    // The row and column of a client point, for EM_CHARFROMPOS.
    virtual Integer CalcMouseRow(int) { return 0; }
    virtual Integer CalcMouseCol(int) { return 0; }
    // The system edit messages (EM_*); false for any other message.
    bool EditMessage(TMessage& Message);
    virtual void ChangedText(Integer At);
    virtual void FinishedSetSelText() {}
    // Around each replacement: before anything changes; with the part about to go
    // (start and length); with the selection gone, the text about to go in (which may
    // be emptied).
    virtual void BeforeChangeText() {}
    virtual void HandleReplaceText(Integer, Integer) {}
    virtual void HandleInsertText(String&) {}
    virtual void RepaintBack(const TRect& R);
    virtual bool AllowedOperation(const String&) { return !FReadOnly; }
    virtual bool AllowCopyPaste() { return true; }
    virtual void ModifyPaintRect() {}
    virtual void ModifyInnerRect();
    virtual void GetCommandKey(Word& Key, TShiftState Shift);
    // The canvas text is drawn on: the back bitmap's while focused, else the control's.
    TCanvas* DrawCanvas();
    void CopyBack();
    void PlaceEditLabel();

    void Paint() override;
    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;

    String FText;
    Integer FCursorPos = 1;
    Integer FPrevPos = 1;
    Integer FSelStart = 1;
    Integer FSelLength = 0;
    Integer FScrollOffset = 0;
    Integer FShownLength = 0;
    bool FSelectionHidden = true;
    bool FSelectAllToEnd = false;
    bool FSelectionAllowed = true;
    TRect FInnerRect, FPaintRect{-1, -1, -1, -1}, FTextRect;
    std::unique_ptr<TBitmap> FBackBmp;

private:
    void SyncEditMode(TShiftState Shift);
    void SelectionRules();
    void MouseStep();
    void MouseTick(TObject*);
    void FinishDrag();
    void ShowContextMenu(TPoint At);
    void SetModified(bool Value);

    // The selection after a search hit: the caret placed by the direction, S selected.
    void SelectMatch(Integer At, Integer Length, TZEVSearchDirection Direction);

    Integer FMaxLength = 0;
    TZEVDelimiters FDelimiters{1ull << ' '};
    TPoint FLastMouse;
    std::vector<TZEVUndoRecord> FUndo, FRedo;
    bool FCanUndo = true, FCanRedo = false, FUndoing = false, FRedoing = false;
    bool FModified = false;
    bool FTyping = false, FDragging = false, FLeftDown = false, FExtend = false;
    TCursor FSavedCursor = 0;
    std::unique_ptr<TZEVTimer> FMouseTimer;
    bool FHideSelection = true, FReadOnly = false, FAutoSelect = false, FOEMConvert = false;
    bool FFocusOnMouseAbove = false, FTabOnEnter = false, FUseGlobalTimer = false;
    TAlignment FAlignment = taLeftJustify;
    TEditCharCase FCharCase = ecNormal;
    TZEVEditOptions FOptions;
    TColor FHighlightBack = clHighlight, FHighlightText = clHighlightText;
    std::unique_ptr<TZEVCaret> FCaret;
    std::unique_ptr<TZEV3DCaption> FFont3D;
    TZEVBoundLabel* FEditLabel = nullptr;
    TLabelPosition FLabelPosition = lpAbove;
    Integer FLabelSpacing = 3;
    bool FLabelSync = false;
};
