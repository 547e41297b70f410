/*
 * Implements a text edit control that keeps its text in a string and draws its own caret,
 * selection and context menu. Keys, mouse and window messages enter through WndProc and end either
 * as a caret move, SetInteger(5, ...), or as a text change, SetSelText; typing, deleting, pasting,
 * undo, redo and dropping a dragged selection share that second path, which also records the undo
 * steps. Positions count from 1 and lie before the character of that number, so a text of 3
 * characters has carets 1 to 4, and a CR LF pair is treated as one unit. A caret move remembers
 * the old position and lets SelectionRules derive the new selection from it, so code that wants a
 * particular selection sets it after moving the caret. Shift, Ctrl, Alt and insert mode are held
 * by ZEVApplication and shared by the edits, while the back bitmap and the system caret exist
 * between gaining and losing the focus.
 */
#include "controls/ZEVBaseEdit.h"

#include <algorithm>
#include <cstdlib>

#include "controls/ZEVBoundLabelPlace.h"
#include "controls/ZEVLabel.h"
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVTimer.h"
#include "platform/gfx/Bitmap.h"
#include "controls/base/ZEVUxTheme.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/win/Caret.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

// ---------------------------------------------------------------- caret

TZEVCaret::TZEVCaret(TWinControl* Owner)
    : FOwner(Owner), FBlinkRate(static_cast<Word>(GetCaretBlinkTime())), FOldBlinkRate(FBlinkRate),
      FBitmap(std::make_unique<TBitmap>()), FImageLink(std::make_unique<TZEVChangeLink>()) {
    FImageLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
}

TZEVCaret::~TZEVCaret() {
    // Unhooked first, because the callback captures this and must not run on a caret that is being
    // torn down.
    FImageLink->OnChange = nullptr;
    DestroyCaret();
    SetCaretBlinkTime(FOldBlinkRate);
}

// The link's sender is the one record of the attached list; SetImageList compares against it and
// keeps no pointer of its own.
TZEVCustomImageList* TZEVCaret::ImageList() const {
    return static_cast<TZEVCustomImageList*>(FImageLink->Sender());
}

void TZEVCaret::SetImageList(TZEVCustomImageList* Value) {
    if (Value == ImageList()) return;
    if (ImageList() != nullptr) ImageList()->UnRegisterChanges(FImageLink.get());
    if (Value != nullptr) Value->RegisterChanges(FImageLink.get());
    GetIMLChange(Value);
}

// Copies the picture chosen by the two indices into FBitmap. Without a list, or with an index
// outside it, the previous bitmap stays. A caret already on screen changes at the next BuildCaret.
void TZEVCaret::GetIMLChange(TObject*) {
    TZEVCustomImageList* list = ImageList();
    if (list == nullptr || !list->IsValidItem(FListIndex, FImageIndex)) return;
    list->GetBitmapItem(FListIndex, FImageIndex, FBitmap.get());
}

void TZEVCaret::SetStyle(TZEVCaretStyle Value) { FStyle = Value; }

void TZEVCaret::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

// Index selects the field: 0 width, 1 height, 2 image index, 3 list index, 4 font height. The two
// list indices fetch the picture again; the sizes take effect at the next BuildCaret.
void TZEVCaret::SetWord(int Index, Word Value) {
    switch (Index) {
    case 0: FWidth = Value; break;
    case 1: FHeight = Value; break;
    case 2:
    case 3:
        (Index == 2 ? FImageIndex : FListIndex) = Value;
        GetIMLChange(nullptr);
        break;
    case 4: FFontHeight = Value; break;
    default: break;
    }
}

// The image list, its indices and the font height are not copied; the bitmap is, so the look
// carries over without attaching this caret to the other's list.
void TZEVCaret::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TZEVCaret*>(Source)) {
        FBlinkRate = c->FBlinkRate;
        FWidth = c->FWidth;
        FHeight = c->FHeight;
        FStyle = c->FStyle;
        FCaretBmpMode = c->FCaretBmpMode;
        FBitmap->Assign(c->FBitmap.get());
        return;
    }
    TPersistent::Assign(Source);
}

// Derives the caret's size from the style: the block styles and the bitmap use width and height,
// the line styles are 1 pixel high, and the rest are 1 pixel wide and as high as the font. With
// FWidth 8 and FFontHeight 16, csUnder gives 8 x 1 and the default 1 x 16.
void TZEVCaret::BuildCaret() {
    if (!FOwner->HandleAllocated()) return;
    int w = 1, h = FFontHeight;
    switch (FStyle) {
    case csBlock: case csUnderBlock: case csBitmap: w = FWidth; h = FHeight; break;
    case csUnder: case csOver: w = FWidth; h = 1; break;
    default: break;
    }
    HBITMAP shape = nullptr;
    if (FStyle == csBitmap && !FBitmap->Empty()) {
        if (FCaretBmpMode == cbBmpSize) {
            shape = FBitmap->Handle();
            w = FBitmap->Width();
            h = FBitmap->Height();
        } else {
            // The present caret may still use FShape's bitmap, which the next line replaces, so it
            // goes first.
            DestroyCaret();
            FShape = std::make_unique<TBitmap>();
            FShape->SetSize(std::max<int>(FWidth, 1), std::max<int>(FHeight, 1));
            TCanvas* canvas = FShape->Canvas();
            if (FCaretBmpMode == cbStretch) {
                canvas->StretchDraw(TRect(0, 0, FShape->Width(), FShape->Height()), FBitmap.get());
            } else {
                // Tiles the bitmap from the top left: a shape 20 wide and a bitmap 8 wide give
                // copies at 0, 8 and 16, the last one cut off by the edge.
                for (int y = 0; y < FShape->Height(); y += FBitmap->Height())
                    for (int x = 0; x < FShape->Width(); x += FBitmap->Width()) canvas->Draw(x, y, FBitmap.get());
            }
            shape = FShape->Handle();
        }
    }
    // Sizes are kept at 1 or more because Windows reads 0 as the width of a window border. With a
    // bitmap it takes the size from the bitmap instead. The new caret is hidden until Enable shows
    // it.
    CreateCaret(FOwner->Handle(), shape, std::max(w, 1), std::max(h, 1));
    FBuilt = true;
    // The blink time is a setting of the whole system, not of this caret, which is why
    // DestroyCaret and Disable put the old one back.
    SetCaretBlinkTime(FBlinkRate);
}

void TZEVCaret::DestroyCaret() {
    // A thread has one caret for all its windows; without this test the call could take away the
    // caret of another control.
    if (!FBuilt) return;
    FBuilt = false;
    FVisible = false;
    SetCaretBlinkTime(FOldBlinkRate);
    ::DestroyCaret();
}

void TZEVCaret::Enable() {
    if (FOwner->ComponentState().contains(csDesigning)) return;
    FVisible = true;
    if (!FBuilt) BuildCaret();
    // Set again even when the caret was already built, since Disable restores the system's rate
    // but leaves the caret built.
    SetCaretBlinkTime(FBlinkRate);
    if (FOwner->HandleAllocated()) ShowCaret(FOwner->Handle());
}

void TZEVCaret::Disable() {
    FVisible = false;
    // Windows counts the hiding calls, so each Disable needs its own Enable before the caret shows
    // again.
    if (FOwner->HandleAllocated()) HideCaret(FOwner->Handle());
    SetCaretBlinkTime(FOldBlinkRate);
}

void TZEVCaret::SetCaretPos(int X, int Y) {
    // The caret is shared by the thread's windows, so an edit without the focus must not move it.
    if (FOwner->Focused()) ::SetCaretPos(X, Y);
}

// ---------------------------------------------------------------- engine

TZEVBaseEdit::TZEVBaseEdit(TComponent* AOwner)
    : TZEVCustomBevelPanel(AOwner), FCaret(std::make_unique<TZEVCaret>(this)),
      FFont3D(std::make_unique<TZEV3DCaption>()) {
    Bevel()->SetMode(bmWindows);
    auto style = ControlStyle();
    style.exclude(csSetCaption).exclude(csAcceptsControls);
    SetControlStyle(style);
    SetColor(clWindow);
    SetCursor(crIBeam);
    SetTabStop(true);
    SetHeight(21);
}

TZEVBaseEdit::~TZEVBaseEdit() {
    // The timer's callback captures this, so it is stopped before the rest of the edit goes.
    FMouseTimer.reset();
    if (FEditLabel != nullptr) FEditLabel->RemoveFreeNotification(this);
}

// Replaces the whole text without going through SetSelText: no undo step is recorded and the
// modified flag stays. Text beyond a positive FMaxLength is cut off; 0 means no limit.
void TZEVBaseEdit::pSetText(const String& S) {
    if (S == FText) return;
    FText = (FMaxLength > 0 && static_cast<Integer>(S.size()) > FMaxLength) ? S.substr(0, FMaxLength) : S;
    FScrollOffset = 0;
    // The new text must be stored by now, as the caret is clamped to its length. The move may
    // extend a selection while Shift is held, hence the explicit clearing after it.
    SetInteger(5, 1);
    SetInteger(2, 0);
    SetNewText();
}

// Index selects the value: 0 maximum length, 1 selection start, 2 selection length, 5 caret
// position; other numbers are ignored. A new maximum does not shorten the text already there.
void TZEVBaseEdit::SetInteger(int Index, Integer Value) {
    switch (Index) {
    case 0: FMaxLength = std::max<Integer>(Value, 0); break;
    case 1: FSelStart = Value; break;
    case 2:
        if (Value != FSelLength) {
            FSelLength = Value;
            // An empty selection sits at the caret; SetSelText relies on this, since it inserts at
            // FSelStart.
            if (Value == 0) FSelStart = FCursorPos;
            DrawText(-1);
        }
        break;
    case 5:
        // SelectionRules needs the position before the move to tell which end of the selection the
        // caret was on.
        FPrevPos = FCursorPos;
        FCursorPos = std::clamp<Integer>(Value, 1, static_cast<Integer>(FText.size()) + 1);
        SelectionRules();
        CursorPosChanged();
        break;
    default: break;
    }
}

void TZEVBaseEdit::SetBoolean(int Index, bool Value) {
    switch (Index) {
    case 0: FHideSelection = Value; break;
    case 1:
        FReadOnly = Value;
        if (UseXP()) Invalidate();
        break;
    case 2: SetModified(Value); break;
    case 4: FAutoSelect = Value; break;
    case 5: FOEMConvert = Value; break;
    case 6: FFocusOnMouseAbove = Value; break;
    default: break;
    }
}

void TZEVBaseEdit::SetModified(bool Value) {
    if (FModified == Value) return;
    FModified = Value;
    if (OnModified) OnModified(this);
}

// Turns a caret move from FPrevPos to FCursorPos into a selection: a plain move collapses it, and
// a move with Shift or FExtend stretches it from the end the caret was not on.
void TZEVBaseEdit::SelectionRules() {
    // A capital letter is typed with Shift down, and without this test the caret's step past it
    // would select it. A drag has to keep the selection it is going to move.
    if (FTyping || FDragging) return;
    auto mode = ZEVApplication->EditMode();
    if (!FSelectionAllowed && mode.contains(emShift)) {
        mode.exclude(emShift);
        ZEVApplication->SetEditMode(mode);
    }
    const bool extending = mode.contains(emShift) || FExtend;
    if (!extending) {
        FSelLength = 0;
        FSelStart = FCursorPos;
        return;
    }
    const Integer n = FCursorPos, p = FPrevPos;
    // A selection begins between the two positions: moving from 3 to 5, or from 5 to 3, gives
    // start 3 and length 2. Moving right needs no new start, because FSelStart is already at the
    // old caret.
    if (FSelLength == 0) {
        FSelLength = std::abs(p - n);
        if (n < p) FSelStart = n;
        return;
    }
    const Integer s = FSelStart, e = FSelStart + FSelLength;
    // The caret lands at or beyond the right end. With the selection 3 to 5, going from 5 to 7
    // grows it to start 3, length 4; going from 3 to 7 crosses the fixed end 5 and gives start 5,
    // length 2.
    if (n > s && n >= e) {
        if (s < p) FSelLength = n - s;
        else { FSelStart = e; FSelLength = n - e; }
    } else if (n > s) {
        // The caret lands inside. With the selection 3 to 7, coming from 7 to 5 leaves start 3,
        // length 2, and coming from 3 to 5 leaves start 5, length 2.
        if (p >= n) FSelLength = n - s;
        else { FSelStart = n; FSelLength = e - n; }
    } else {
        // The caret lands at or before the left end. With the selection 3 to 5, going from 5 to 1
        // keeps 3 as the fixed end and gives length 2; going from 3 to 1 keeps 5 and gives length
        // 4.
        FSelStart = n;
        FSelLength = (s != p) ? s - n : e - n;
    }
}

void TZEVBaseEdit::CursorPosChanged() {
    SetCaret();
    if (OnCursorPosChanged) OnCursorPosChanged(this);
}

void TZEVBaseEdit::Change() {
    if (OnChange) OnChange(this);
}

// Does nothing inside BeginUpdate and EndUpdate; while the control is loading it draws but raises
// no events.
void TZEVBaseEdit::ChangedText(Integer At) {
    if (IsUpdating()) return;
    DrawText(FCursorPos);
    if (IsLoading()) return;
    if (OnTextChangedAt) OnTextChangedAt(this, At);
    Change();
}

// Replaces the selection, or inserts at the caret when there is none, and records the step for
// undo. An empty Value deletes. The order matters: the range is settled first, then the limit is
// checked, and only then is anything changed.
void TZEVBaseEdit::SetSelText(const String& Value) {
    if (!AllowedOperation(Value)) return;
    String s = Value;
    if (FOEMConvert && !s.empty()) {
        // The round trip through the OEM code page leaves the text as that code page can represent
        // it.
        CharToOemBuff(s.data(), s.data(), static_cast<DWORD>(s.size()));
        OemToCharBuff(s.data(), s.data(), static_cast<DWORD>(s.size()));
    }
    const Integer len = static_cast<Integer>(FText.size());
    const Integer oldCursor = FCursorPos;
    // Widen the selection first: a CR LF pair is one unit, and overwrite takes the
    // character at the caret. The undo record is built from what is really removed.
    Integer start = FSelStart, count = FSelLength;
    // Yields a zero character outside the text, so the neighbours of a range can be tested at both
    // ends.
    auto at = [&](Integer i) { return (i >= 1 && i <= len) ? FText[i - 1] : '\0'; };
    if (count > 0 && start + count - 1 <= len) {
        // In "ab", CR, LF, "cd" the LF is character 4: a selection of just that character becomes
        // start 3, count 2, and a selection of just the CR at 3 also grows to count 2.
        if (at(start + count - 1) == '\r') ++count;
        if (at(start) == '\n') { --start; ++count; }
    } else {
        if (at(start) == '\n') --start;
        if (!ZEVApplication->EditMode().contains(emInsert)) count = at(start) == '\r' ? 2 : 1;
    }
    start = std::clamp<Integer>(start, 1, len + 1);
    // Also covers Delete at the end of the text: with 3 characters, start 4 and count 1, the count
    // becomes 0 and nothing is removed.
    count = std::clamp<Integer>(count, 0, len + 1 - start);
    // A replacement that would pass MaxLength is refused whole: nothing is removed and
    // no undo step is recorded.
    if (FMaxLength > 0 && len - count + static_cast<Integer>(s.size()) > FMaxLength) return;
    // The hooks see the text at fixed moments: these two before anything is removed,
    // HandleInsertText after the removal and before the insertion.
    BeforeChangeText();
    HandleReplaceText(start, count);
    TZEVUndoRecord rec{s, FText.substr(start - 1, count), start, count, 0, oldCursor};
    const Integer changeAt = FSelStart;
    FText.erase(start - 1, count);
    FSelStart = start;
    FSelLength = 0;
    HandleInsertText(s);
    // Filled in after HandleInsertText so that the record agrees with the text inserted below;
    // Undo selects NewLength characters to take it out again.
    rec.NewText = s;
    rec.NewLength = static_cast<Integer>(s.size());
    // A change made by Undo is itself recorded as the step Redo will reverse. Redo and ordinary
    // edits go to the undo list, but only an ordinary edit discards the remaining redo steps.
    if (FUndoing) {
        FRedo.push_back(std::move(rec));
        FCanRedo = true;
    } else {
        FUndo.push_back(std::move(rec));
        FCanUndo = true;
        if (!FRedoing) {
            FRedo.clear();
            FCanRedo = false;
        }
    }
    FText.insert(start - 1, s);
    const Integer newCaret = start + static_cast<Integer>(s.size());
    SetModified(true);
    ChangedText(changeAt);
    // The change handler may have set another text: the caret then stops at its end.
    SetInteger(5, newCaret);
    BeginUpdate();
    SetInteger(2, 0);
    EndUpdate(true);
    FSelStart = FCursorPos;
    FinishedSetSelText();
}

void TZEVBaseEdit::SelectAll() {
    // Comes before the selection is set, because moving the caret would collapse it. Otherwise the
    // caret stays where it was.
    if (FSelectAllToEnd) GotoParaEnd();
    FSelStart = 1;
    FSelLength = static_cast<Integer>(FText.size());
    DrawText(-1);
}

void TZEVBaseEdit::Clear() {
    SelectAll();
    SetSelText("");
}

void TZEVBaseEdit::GotoParaStart() {
    // The character before position p has index p - 2. In "ab", CR, LF, "cd" the caret 7 goes to
    // 5, just after the LF.
    Integer p = FCursorPos;
    while (p > 1 && FText[p - 2] != '\n') --p;
    SetInteger(5, p);
}

void TZEVBaseEdit::GotoParaEnd() {
    const Integer len = static_cast<Integer>(FText.size());
    // Stops before the CR, or after the last character: in "ab", CR, LF, "cd" the caret 1 goes to
    // 3.
    Integer p = FCursorPos;
    while (p <= len && FText[p - 1] != '\r') ++p;
    SetInteger(5, p);
}

void TZEVBaseEdit::GotoNextWord() {
    const Integer len = static_cast<Integer>(FText.size());
    Integer p = FCursorPos;
    // Steps over a delimiter at the caret so that repeated calls make progress. With a space as
    // delimiter, "ab cd" takes the caret from 1 to 3 and then to 6, the ends of the words.
    if (p < len && IsDelimiter(FText[p - 1])) ++p;
    while (p <= len && !IsDelimiter(FText[p - 1])) ++p;
    SetInteger(5, p);
}

namespace {
// The start of the word before position P (the position of the delimiter before it + 1).
Integer EditPrevWordStart(const TZEVBaseEdit& Edit, const String& Text, Integer P) {
    const Integer len = static_cast<Integer>(Text.size());
    // The result is the position of the delimiter itself, counted from 1: with a space as
    // delimiter, "ab cd" from 6 gives 3, the word starting at 4. Without one before the word it is
    // 1.
    Integer i = std::min(P, len);
    if (i > 1 && Edit.IsDelimiter(Text[i - 1])) --i;
    while (i > 1) {
        const char c = Text[i - 1];
        --i;
        if (Edit.IsDelimiter(c)) { ++i; break; }
    }
    return i;
}
}  // namespace

void TZEVBaseEdit::GotoPrevWord() { SetInteger(5, EditPrevWordStart(*this, FText, FCursorPos)); }

void TZEVBaseEdit::SelectCurrentWord() {
    const Integer i = EditPrevWordStart(*this, FText, FCursorPos);
    // Steps past the delimiter found: in "ab cd" with the caret at 5, i is 3, the start 4 and j 6,
    // so 2 characters are selected. The caret itself does not move.
    FSelStart = i != 1 ? i + 1 : 1;
    const Integer len = static_cast<Integer>(FText.size());
    Integer j = FCursorPos;
    while (j <= len && !IsDelimiter(FText[j - 1])) ++j;
    SetInteger(2, j - FSelStart);
}

// Selects the text the last step inserted and replaces it by what that step removed. After typing
// "x" at 2 in "abc" the record has start 2, new length 1 and no old text, so the "x" is deleted
// and the caret returns to 2.
void TZEVBaseEdit::Undo() {
    if (!FCanUndo || FUndo.empty()) return;
    FUndoing = true;
    TZEVUndoRecord r = std::move(FUndo.back());
    FUndo.pop_back();
    FSelStart = r.SelStart;
    FSelLength = r.NewLength;
    SetSelText(r.OldText.substr(0, r.SelLength));
    FUndoing = false;
    if (FUndo.empty()) FCanUndo = false;
    // The caret goes first, since moving it resets the selection that the next two lines restore.
    SetInteger(5, r.CursorPos);
    FSelStart = r.SelStart;
    SetInteger(2, r.SelLength);
}

void TZEVBaseEdit::Redo() {
    if (!FCanRedo || FRedo.empty()) return;
    // The redo records are reversed edits, so replaying one works as in Undo; this flag keeps
    // SetSelText from clearing the steps still to be redone.
    FRedoing = true;
    TZEVUndoRecord r = std::move(FRedo.back());
    FRedo.pop_back();
    FSelStart = r.SelStart;
    FSelLength = r.NewLength;
    SetSelText(r.OldText.substr(0, r.SelLength));
    FRedoing = false;
    if (FRedo.empty()) FCanRedo = false;
    SetInteger(5, r.CursorPos);
    FSelStart = r.SelStart;
    SetInteger(2, r.SelLength);
}

void TZEVBaseEdit::ClearUndo() {
    FUndo.clear();
    FRedo.clear();
}

void TZEVBaseEdit::CopyToClipboard() {
    if (AllowCopyPaste()) PutClipboardText(GetSelText());
}

void TZEVBaseEdit::CutToClipboard() {
    if (!AllowCopyPaste()) return;
    CopyToClipboard();
    SetSelText("");
}

void TZEVBaseEdit::PasteFromClipboard() {
    if (!AllowCopyPaste()) return;
    String s;
    if (!GetClipboardText(&s)) s.clear();
    SetSelText(s);
}

void TZEVBaseEdit::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FScrollOffset = 0;
    DrawText(-1);
    SetCaret();
}

Integer TZEVBaseEdit::RowHeight(const String& S) {
    Integer h;
    // The control's own canvas needs a window, so without one, or during an update, a temporary
    // bitmap measures instead. "Qp" stands for an empty row because it reaches both above and
    // below the base line.
    if (IsUpdating() || !HandleAllocated()) {
        TBitmap measure;
        measure.Canvas()->Font()->Assign(Font());
        h = measure.Canvas()->TextHeight(S.empty() ? String("Qp") : S);
    } else {
        Canvas()->Font()->Assign(Font());
        h = Canvas()->TextHeight(S.empty() ? String("Qp") : S);
    }
    switch (FFont3D->Style()) {
    case tdSunkenShadow: case tdRaisedShadow: case tdShadow: h += FFont3D->ShadowDepth(); break;
    default: break;
    }
    return h;
}

Integer TZEVBaseEdit::RowWidth(const String& S) {
    if (S.empty()) return 0;
    TRect r = FTextRect;
    ZEVDrawTextCalcExt(Canvas(), S, FFont3D.get(), r, Font(), false, false, 0, DT_SINGLELINE | DT_NOPREFIX);
    return r.Right - r.Left;
}

void TZEVBaseEdit::SetZEVCaretPos(int X, int Y) {
    // Moves the flat styles down to the foot of the row: with a text height of 16 the csUnder
    // caret lies 13 below Y, and a csUnderBlock caret 4 high lies 10 below.
    if (FCaret->Style() == csUnder) Y += Canvas()->TextHeight("Qp") - 3;
    else if (FCaret->Style() == csUnderBlock) Y += Canvas()->TextHeight("Qp") - FCaret->Height() - 2;
    FCaret->SetCaretPos(X, Y);
}

void TZEVBaseEdit::UpdateCaret() {
    // The height is handed over first, as BuildCaret sizes the caret from it.
    FCaret->SetWord(4, static_cast<Word>(RowHeight("Qp")));
    FCaret->BuildCaret();
}

void TZEVBaseEdit::EndUpdate(bool Repaint) {
    // The base class is told not to repaint; the text is drawn here instead, once the outermost
    // update has ended.
    TZEVCustomBevelPanel::EndUpdate(false);
    if (Repaint && !IsUpdating()) DrawText(-1);
}

// ---- rectangles, background, painting

void TZEVBaseEdit::ModifyInnerRect() {
    if (UseXP() && WindowsMode()) {
        // The theme's content rectangle of the edit part in its present state.
        WideString cls;
        int part = 0, state = 0;
        GetXPBevelParams(cls, part, state);
        // A copy, because FInnerRect is both the source and the result of the theme call. Without
        // a theme handle it stays the client rectangle.
        const TRect client = FInnerRect;
        if (ThemeHandle() != nullptr && ZEVUxTheme().GetThemeBackgroundContentRect != nullptr)
            ZEVUxTheme().GetThemeBackgroundContentRect(ThemeHandle(), Canvas()->Handle(), part, state, &client,
                                                       &FInnerRect);
        return;
    }
    const Integer ext = BevelExt();
    FInnerRect = {FInnerRect.Left + ext, FInnerRect.Top + ext, FInnerRect.Right - ext, FInnerRect.Bottom - ext};
}

void TZEVBaseEdit::SetupRects() {
    // The rectangles build on one another, from client to inner, paint and text rectangle. Loaded
    // calls this again, because it does nothing while the control loads.
    if (IsUpdating() || IsLoading() || IsDestroying()) return;
    FInnerRect = ClientRect();
    ModifyInnerRect();
    FPaintRect = FInnerRect;
    ModifyPaintRect();
    const int margin = FOptions.contains(eoNarrowHeight) ? 0 : 1;
    FTextRect = {FPaintRect.Left + 1, FPaintRect.Top + margin, FPaintRect.Right - 1, FPaintRect.Bottom - margin};
}

void TZEVBaseEdit::CreateBack() {
    if (!FBackBmp) FBackBmp = std::make_unique<TBitmap>();
    const TRect c = ClientRect();
    // The bitmap takes its size before the background is painted, since DrawCanvas hands it out as
    // soon as it exists.
    FBackBmp->SetWidth(c.Right - c.Left);
    FBackBmp->SetHeight(c.Bottom - c.Top);
    SetupRects();
    RepaintBack(FPaintRect);
}

TCanvas* TZEVBaseEdit::DrawCanvas() { return FBackBmp ? FBackBmp->Canvas() : Canvas(); }

void TZEVBaseEdit::CopyBack() {
    if (!FBackBmp) return;
    Canvas()->CopyRect(FPaintRect, FBackBmp->Canvas(), FPaintRect);
}

void TZEVBaseEdit::RepaintBack(const TRect& R) {
    TCanvas* c = DrawCanvas();
    // The background comes from the first source that applies: BackDrawArea, the theme, or a plain
    // fill.
    if (CheckOptimized() && BackDrawArea(c, R, {R.Left, R.Top}, 0)) return;
    if (UseXP()) {
        HDC dc = c->Handle();
        const int saved = SaveDC(dc);
        // BevelXP paints the whole client area, so clipping keeps it inside R; restoring the
        // device context lifts the clip again.
        IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
        BevelXP(c, ClientRect());
        RestoreDC(dc, saved);
        return;
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetBackColor());
    c->FillRect(R);
}

void TZEVBaseEdit::Paint() {
    if (IsUpdating() || IsLoading() || IsDestroying()) return;
    // A negative left edge is taken to mean that the rectangles have not been set up yet.
    if (FPaintRect.Left < 0) SetupRects();
    FillControl();
    if (UseXP() && WindowsMode()) BevelXP(Canvas(), ClientRect());
    else Bevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    DrawText(-1);
    SetCaret();
}

// Older descriptions stored the bound label whole as the edit's own data; it is read
// into the label and never written that way again.
void TZEVBaseEdit::DefineProperties(TFiler* Filer) {
    TZEVCustomBevelPanel::DefineProperties(Filer);
    if (FEditLabel != nullptr)
        Filer->DefineProperty("SubLabel", [this](TReader* Reader) { Reader->ReadComponent(FEditLabel); }, nullptr,
                              false);
}

void TZEVBaseEdit::Loaded() {
    TZEVCustomBevelPanel::Loaded();
    // PlaceEditLabel and SetupRects return at once during loading, so both are made up for here.
    PlaceEditLabel();
    SetupRects();
    if (HandleAllocated()) Invalidate();
}

// ---- keys

void TZEVBaseEdit::SyncEditMode(TShiftState Shift) {
    auto mode = ZEVApplication->EditMode();
    auto next = mode;
    auto put = [&](TZEVEditMode m, bool on) { on ? next.include(m) : next.exclude(m); };
    put(emShift, Shift.contains(ssShift));
    put(emCtrl, Shift.contains(ssCtrl));
    put(emAlt, Shift.contains(ssAlt));
    // The edit mode is shared by the application, so it is set only when a modifier has really
    // changed.
    if (!(next == mode)) ZEVApplication->SetEditMode(next);
}

void TZEVBaseEdit::KeyDown(Word& Key, TShiftState Shift) {
    TZEVCustomBevelPanel::KeyDown(Key, Shift);
    // GetCommandKey reads the modifiers from the shared mode and not from Shift, so the mode must
    // be up to date first. A key set to 0 by the inherited handling goes no further.
    SyncEditMode(Shift);
    if (Key != 0) GetCommandKey(Key, Shift);
}

void TZEVBaseEdit::KeyUp(Word& Key, TShiftState Shift) {
    TZEVCustomBevelPanel::KeyUp(Key, Shift);
    SyncEditMode(Shift);
}

void TZEVBaseEdit::GetCommandKey(Word& Key, TShiftState) {
    if (!Enabled()) return;
    const auto mode = ZEVApplication->EditMode();
    const bool shift = mode.contains(emShift), ctrl = mode.contains(emCtrl), alt = mode.contains(emAlt);
    const Integer len = static_cast<Integer>(FText.size());
    const Integer entrySel = FSelLength;
    switch (Key) {
    case VK_BACK:
        if (!FReadOnly && FSelStart > 0) {
            if (FCursorPos == 1 && FSelStart == 1 && FSelLength == 0) break;
            if (FSelLength == 0 || BackOneMore()) {
                // Selects the character before the caret and lets SetSelText delete it. Behind a
                // CR LF this picks the LF, and SetSelText widens the range to the pair.
                FSelStart = FCursorPos - 1;
                ++FSelLength;
            }
            SetSelText("");
            if (FText.empty()) FScrollOffset = 0;
        }
        break;
    case VK_RETURN:
        if (FTabOnEnter && !ctrl) {
            if (TWinControl* top = GetParentForm(); top != nullptr && top->HandleAllocated())
                PostMessage(top->Handle(), WM_NEXTDLGCTL, 0, 0);
        }
        break;
    case VK_ESCAPE: SetInteger(2, 0); break;
    case VK_END: GotoParaEnd(); break;
    case VK_HOME:
        if (ctrl) SetInteger(5, 1);
        else GotoParaStart();
        break;
    case VK_LEFT:
        if (FCursorPos >= 2) {
            // Jumps over a CR LF in one step: in "ab", CR, LF, "cd" the caret 5 goes to 3, and
            // VK_RIGHT takes it from 3 by way of 4 to 5.
            SetInteger(5, FText[FCursorPos - 2] == '\n' ? FCursorPos - 2 : FCursorPos - 1);
            if (ctrl) GotoPrevWord();
        } else if (!shift) {
            SetInteger(2, 0);
        }
        break;
    case VK_RIGHT:
        if (FCursorPos <= len && len > 0) {
            SetInteger(5, FCursorPos + 1);
            if (FCursorPos <= len && FText[FCursorPos - 1] == '\n') SetInteger(5, FCursorPos + 1);
            if (ctrl) GotoNextWord();
        } else if (!shift) {
            SetInteger(2, 0);
        }
        break;
    case VK_INSERT:
        if (shift) PasteFromClipboard();
        else if (ctrl) CopyToClipboard();
        else if (!alt) {
            // Switches between insert and overwrite for the edits that share the application's
            // mode; SetSelText reads it.
            auto m = mode;
            m.contains(emInsert) ? m.exclude(emInsert) : m.include(emInsert);
            ZEVApplication->SetEditMode(m);
        }
        break;
    case VK_DELETE:
        if (shift) CutToClipboard();
        else if (!FReadOnly && len > 0) {
            // One character at the caret is enough: SetSelText adds the LF to a CR and drops the
            // count at the end of the text.
            if (FSelLength == 0) FSelLength = 1;
            SetSelText("");
        }
        break;
    case 'A': case 'C': case 'V': case 'X':
        if (ctrl && !alt) {
            if (Key == 'A') SelectAll();
            else if (Key == 'C') CopyToClipboard();
            else if (Key == 'V') PasteFromClipboard();
            else CutToClipboard();
            Key = 0;
        }
        break;
    default: break;
    }
    if (FSelLength != entrySel) DrawText(FCursorPos);
}

// ---- mouse

void TZEVBaseEdit::MouseStep() {
    const Integer p = CalcMousePos(FLastMouse);
    // A pointer strictly inside the selection starts a drag: with start 3 and length 4 these are
    // the positions 4 to 6. FDragging is set before the caret moves so that the selection survives
    // the move.
    if (!FDragging && FSelLength > 0 && p > FSelStart && p < FSelStart + FSelLength) {
        FSavedCursor = Screen->Cursor();
        FDragging = true;
        Screen->SetCursor(crDrag);
    }
    const Integer sel = FSelLength;
    SetInteger(5, p);
    if (FSelLength != sel) DrawText(FCursorPos);
}

void TZEVBaseEdit::MouseTick(TObject*) {
    // Makes the caret move extend the selection; without it the tick would collapse what has been
    // selected so far.
    if (FSelLength > 0) FExtend = true;
    MouseStep();
    FExtend = false;
}

void TZEVBaseEdit::FinishDrag() {
    Screen->SetCursor(FSavedCursor);
    // Cleared before the text is moved, because SelectionRules ignores caret moves during a drag.
    FDragging = false;
    const Integer s = FSelStart;
    Integer d = FCursorPos;
    // Dropping inside the selection or on its edges moves nothing and only clears the selection.
    if (d < s || d > s + FSelLength) {
        String t = GetSelText();
        if (!t.empty() && t.back() == '\r') {
            // A trailing CR is left in place with its LF; otherwise SetSelText would remove the
            // pair while t holds only half of it.
            --FSelLength;
            t = GetSelText();
        }
        // The move is two undo steps: the selection goes, then it comes back at D.
        const Integer moved = FSelLength;
        SetSelText("");
        // Text removed before the target shifts it left: moving 3 characters from 2 to 8 inserts
        // them at 5. The next line keeps the target from splitting a CR LF.
        if (s < d) d -= moved;
        if (d >= 1 && d <= static_cast<Integer>(FText.size()) && FText[d - 1] == '\n') --d;
        SetInteger(5, d);
        SetSelText(t);
        DrawText(d);
        SetInteger(5, d);
    } else {
        SetInteger(2, 0);
        FSelStart = FCursorPos;
        DrawText(-1);
    }
}

// The caller owns the menu. Which items are enabled is decided here, so the menu is built afresh
// for each use.
TPopupMenu* TZEVBaseEdit::CreateContextMenu() {
    auto* menu = new TPopupMenu(this);
    auto add = [&](const String& Caption, bool Enabled, std::function<void()> Action) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(Caption);
        item->SetEnabled(Enabled);
        if (Action) item->OnClick = [Action](TObject*) { Action(); };
        menu->Items()->Add(item);
    };
    const bool sel = FSelLength > 0;
    add("&Undo", FCanUndo, [this] { Undo(); });
    add("-", true, nullptr);
    add("&Cut", sel && !FReadOnly, [this] { CutToClipboard(); });
    add("&Copy", sel, [this] { CopyToClipboard(); });
    String clip;
    add("&Paste", GetClipboardText(&clip) && !FReadOnly, [this] { PasteFromClipboard(); });
    add("&Delete", sel, [this] { SetSelText(""); });
    add("-", true, nullptr);
    add("Select all", !FText.empty(), [this] { SelectAll(); });
    return menu;
}

void TZEVBaseEdit::ShowContextMenu(TPoint At) {
    bool handled = false;
    // The handler has the first say; after it come the option that suppresses the menu, the
    // assigned popup menu and last the built one.
    if (OnContextPopup) OnContextPopup(this, At, handled);
    if (handled || FOptions.contains(eoSuppressDefaultMenu)) return;
    if (PopupMenu() != nullptr) {
        const TPoint p = ClientToScreen(At);
        PopupMenu()->Popup(p.X, p.Y);
        return;
    }
    std::unique_ptr<TPopupMenu> menu(CreateContextMenu());
    const TPoint p = ClientToScreen(At);
    menu->Popup(p.X, p.Y);
    // The chosen item's command may still be waiting in the queue; it has to be delivered before
    // the menu is freed on return.
    Application->ProcessMessages();
}

// ---- bound label

void TZEVBaseEdit::SetupEditLabel() {
    if (FEditLabel != nullptr) return;
    FEditLabel = BoundLabel::Create(this);
}

void TZEVBaseEdit::PlaceEditLabel() {
    if (FEditLabel == nullptr || IsLoading()) return;
    BoundLabel::Place(FEditLabel, this, FLabelPosition, FLabelSpacing, FLabelSync);
}

void TZEVBaseEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TZEVCustomBevelPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceEditLabel();
}

void TZEVBaseEdit::SetLabelPosition(TLabelPosition Value) {
    FLabelPosition = Value;
    PlaceEditLabel();
}

void TZEVBaseEdit::SetLabelSpacing(Integer Value) {
    FLabelSpacing = Value;
    PlaceEditLabel();
}

void TZEVBaseEdit::SetLabelSync(bool Value) {
    if (FLabelSync == Value) return;
    FLabelSync = Value;
    BoundLabel::StopAutoSize(FEditLabel, Value);
    PlaceEditLabel();
}

void TZEVBaseEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomBevelPanel::Notification(AComponent, Operation);
    // The label can be freed by others; forgetting it keeps the destructor and the label methods
    // off a dead pointer.
    if (Operation == opRemove && AComponent == FEditLabel) FEditLabel = nullptr;
}

void TZEVBaseEdit::SetParent(TWinControl* AParent) {
    TZEVCustomBevelPanel::SetParent(AParent);
    // The label is placed beside the edit, not inside it, so it has to move to the new parent as
    // well.
    BoundLabel::FollowParent(FEditLabel, AParent);
}

// ---- messages

void TZEVBaseEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR: {
        char key = static_cast<char>(Message.WParam);
        KeyPress(key);
        // Control characters stop here, as Backspace and Enter are handled in GetCommandKey. A key
        // that KeyPress sets to 0 is dropped in the same way.
        if (static_cast<unsigned char>(key) < 32) return;
        String s(1, key);
        if (FCharCase == ecUpperCase) s = AnsiUpperCase(s);
        else if (FCharCase == ecLowerCase) s = AnsiLowerCase(s);
        FTyping = true;
        SetSelText(s);
        FTyping = false;
        return;
    }
    case WM_GETDLGCODE:
        TZEVCustomBevelPanel::WndProc(Message);
        // Asks the dialog to pass on arrow keys and characters instead of using them for
        // navigation.
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    // Reports the background as erased; Paint fills it, which avoids flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_LBUTTONDOWN:
        TZEVCustomBevelPanel::WndProc(Message);
        if (!Enabled()) return;
        // Set before the focus is taken, because WM_SETFOCUS reads it and must not select all the
        // text on a click.
        FLeftDown = true;
        // The casts keep the sign, since coordinates are negative when the pointer is left of or
        // above the control.
        FLastMouse = {static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        if (!Focused() && CanFocus()) SetFocus();
        MouseStep();
        // Repeats the step at the last pointer position for as long as the button is held;
        // WM_LBUTTONUP ends it.
        if (!FMouseTimer) FMouseTimer = std::make_unique<TZEVTimer>(200, [this](TObject* s) { MouseTick(s); }, true, FUseGlobalTimer);
        return;
    case WM_MOUSEMOVE:
        TZEVCustomBevelPanel::WndProc(Message);
        if (!Enabled()) return;
        FLastMouse = {static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        if (Message.WParam == MK_LBUTTON) {
            const Integer before = FCursorPos;
            FExtend = FSelectionAllowed;
            SetInteger(5, CalcMousePos(FLastMouse));
            FExtend = false;
            if (FCursorPos != before) DrawText(FCursorPos);
        }
        return;
    case WM_LBUTTONUP:
        TZEVCustomBevelPanel::WndProc(Message);
        // Stopped before the drag is finished, so no tick can move the caret in between.
        FMouseTimer.reset();
        FLeftDown = false;
        if (FDragging) FinishDrag();
        return;
    case WM_LBUTTONDBLCLK:
        TZEVCustomBevelPanel::WndProc(Message);
        if (Enabled() && FSelectionAllowed) {
            BeginUpdate();
            SelectCurrentWord();
            EndUpdate(true);
            DrawText(FCursorPos);
        }
        return;
    case WM_RBUTTONUP:
        if (Enabled()) ShowContextMenu({static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))});
        return;
    case WM_SETFOCUS:
        TZEVCustomBevelPanel::WndProc(Message);
        CreateBack();
        if (FCaret->Style() == csDefault) FCaret->SetWord(4, static_cast<Word>(RowHeight("Qp")));
        FCaret->BuildCaret();
        FCaret->Enable();
        FSelectionHidden = false;
        if (FHideSelection || FAutoSelect) {
            // Selects all when the focus did not come from a click, so a click can place the
            // caret. GetKeyState is negative while the button is down.
            if (FAutoSelect && !FLeftDown && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
            if (FSelLength > 0) DrawText(-1);
        }
        DrawText(-1);
        SetCaret();
        return;
    case WM_KILLFOCUS:
        if (FHideSelection && FSelLength > 0) FSelectionHidden = true;
        TZEVCustomBevelPanel::WndProc(Message);
        // The system caret must be given up with the focus, so that the next control can create
        // its own.
        FCaret->DestroyCaret();
        // From here on DrawCanvas returns the control's own canvas, and the drawing below goes
        // straight to the window.
        FBackBmp.reset();
        DrawText(-1);
        return;
    case WM_SIZE:
        TZEVCustomBevelPanel::WndProc(Message);
        if (Focused()) CreateBack();
        else SetupRects();
        return;
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FText.size()); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_CLEAR: SetSelText(""); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case CM_FONTCHANGED:
        TZEVCustomBevelPanel::WndProc(Message);
        if (HandleAllocated()) UpdateCaret();
        return;
    case CM_ENABLEDCHANGED:
        TZEVCustomBevelPanel::WndProc(Message);
        if (FEditLabel != nullptr) FEditLabel->SetEnabled(Enabled());
        DrawText(-1);
        return;
    case CM_VISIBLECHANGED:
        TZEVCustomBevelPanel::WndProc(Message);
        if (FEditLabel != nullptr) FEditLabel->SetVisible(Visible());
        return;
    case CM_BIDIMODECHANGED:
        TZEVCustomBevelPanel::WndProc(Message);
        if (FEditLabel != nullptr) FEditLabel->SetBiDiMode(BiDiMode());
        return;
    case WM_SETTEXT:
        // The window caption is set as usual; the edit's own text follows it.
        TZEVCustomBevelPanel::WndProc(Message);
        SetNewText();
        return;
    case WM_GETTEXT:
        TZEVCustomBevelPanel::WndProc(Message);
        GetNewText();
        return;
    case CM_MOUSEENTER:
        TZEVCustomBevelPanel::WndProc(Message);
        if (!ComponentState().contains(csDesigning) && FFocusOnMouseAbove && Enabled() && !Focused() && CanFocus())
            SetFocus();
        return;
    case CM_ZEVBOUNDLABELCHANGE: PlaceEditLabel(); return;
    default:
        // A true result ends the message here; otherwise the inherited window procedure gets it.
        if (EditMessage(Message)) return;
        break;
    }
    TZEVCustomBevelPanel::WndProc(Message);
}
