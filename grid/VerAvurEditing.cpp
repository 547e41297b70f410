// The grid's editing control: which cells may be edited, which editor a cell gets, the
// special editors opened over a cell and their value written back, validation of
// changed cells, and the operations the editors call to end an edit.
#include <algorithm>

#include "grid/VerAvur.h"
#include "grid/Ruzcheck.h"
#include "grid/VerAvurFooter.h"
#include "grid/Zozuzori.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

namespace {
// A function-local static is built on the first call, so a library may register its factory during
// static initialisation, whatever order the files are initialised in. Until then the factory is
// empty.
TGridEditorSetFactory& EditorFactorySlot() {
    static TGridEditorSetFactory Factory;
    return Factory;
}

// Answers true for the types edited in the platform's inplace editor. The others, edNone among
// them, answer false, so callers that go on to a special editor must deal with edNone themselves.
bool IsPlainEditor(TEditorType T) {
    switch (T) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase: return true;
    default: return false;
    }
}
}  // namespace

void SetGridEditorSetFactory(TGridEditorSetFactory Factory) { EditorFactorySlot() = std::move(Factory); }
const TGridEditorSetFactory& GridEditorSetFactory() { return EditorFactorySlot(); }

// The factory is read here and not again by the grid's editor calls. With none registered
// FEditorSet is left alone, and CreateEditor falls back to the base grid's editor.
void TRedIzevozUvuv::MakeEditors() {
    if (EditorFactorySlot()) FEditorSet = EditorFactorySlot()(this);
}

TInplaceEdit* TRedIzevozUvuv::CreateEditor() {
    if (FEditorSet) return FEditorSet->CreatePlainEditor();
    return TBaseGrid::CreateEditor();
}

// ---- editable, fixed and password cells ----

bool TRedIzevozUvuv::IsEditable(int ACol, int ARow) {
    // FEditingSuspended counts as editing: SelectCell sets it when it takes goEditing off over a
    // read-only cell, and the grid must still answer for its other cells.
    if (!Options().contains(goEditing) && !FMouseActions->RangeSelectAndEdit() && !FEditingSuspended) return false;
    TPoint Base = BaseCell(ACol, ARow);
    // Despite the name of GetCellReadOnly, the flag it fills is true for a cell that may be
    // edited, so it starts true here.
    bool CanEdit = true;
    GetCellReadOnly(Base.X, Base.Y, CanEdit);
    bool Fixed = false;
    GetCellFixed(Base.X, Base.Y, Fixed);
    return CanEdit && !Fixed;
}

bool TRedIzevozUvuv::IsPassword(int ACol, int ARow) {
    bool Result = false;
    GetCellPassword(ACol, ARow, Result);
    return Result;
}

// ---- selecting a cell ----

bool TRedIzevozUvuv::SelectCell(int ACol, int ARow) {
    if (FFloatingFooter && FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow &&
        ARow == RowCount() - 1)
        return false;
    if (ACol < 0 || ARow < 0) return false;

    // The three events share one Allow, and each is asked even when an earlier one has refused.
    // Going from column 2, row 3 to column 2, row 5 asks OnRowChanging and OnCellChanging but not
    // OnColChanging.
    bool Allow = true;
    if (ARow != Row() && OnRowChanging) OnRowChanging(this, Row(), ARow, Allow);
    if (ACol != Col() && OnColChanging) OnColChanging(this, Col(), ACol, Allow);
    if ((ACol != Col() || ARow != Row()) && !FCellChangingSuppressed && OnCellChanging)
        OnCellChanging(this, Row(), Col(), ARow, ACol, Allow);
    // With nodes, column 0 takes the cursor only under goRowSelect.
    if (!Allow || (ACol == 0 && HasNodes() && !Options().contains(goRowSelect))) return false;

    // Selection and cursor are noted before the base grid moves them; the repaints at the end need
    // the old places.
    TGridRect Sel = Selection();
    int OldCol = Col(), OldRow = Row();
    int Real = RemapCol(ACol);
    // The text the arriving cell holds before any edit. It ends up in FCachedCell for
    // RestoreCache, and is read again wherever closing an open edit may have changed it.
    String Target = Cells(Real, ARow);
    // Taken now because HideInplaceEdit below may close the editor, and the choice between
    // validating and moving depends on how things stood on entry.
    bool PlainFocused = InplaceEditor() && InplaceEditor()->HandleAllocated() && InplaceEditor()->Focused();

    if (HasStaticEdit(Real, ARow)) {
        bool CanEdit = true;
        GetCellReadOnly(Real, ARow, CanEdit);
        FEditingSuspended = false;
        if (!Options().contains(goEditing) && CanEdit) {
            FSkipNextInvalidate = HandleAllocated();
            SetOptions(Options() + TGridOptions{goEditing});
        }
    } else {
        // Starts from whether the grid edits at all, either now or with editing suspended;
        // GetCellReadOnly then has its say for this cell.
        bool CanEdit = Options().contains(goEditing) || FEditingSuspended;
        GetCellReadOnly(Real, ARow, CanEdit);
        if (CanEdit) {
            FEditingSuspended = false;
            if (!Options().contains(goEditing)) {
                FSkipNextInvalidate = HandleAllocated();
                // With a validation pending, the recorded text still belongs to the cell being
                // left and must not be overwritten before that cell is checked.
                if (!FValidationPending) InitValidate(ACol, ARow);
                SetOptions(Options() + TGridOptions{goEditing});
            }
            // An edit still open is ended before the move. HideInplaceEdit calls SelectCell again
            // for the current cell, so this method is re-entered here.
            if (FValidationPending) {
                HideInplaceEdit();
                Target = Cells(Real, ARow);
            }
        } else {
            if (FValidationPending) {
                HideInplaceEdit();
                Target = Cells(Real, ARow);
            }
            if (Options().contains(goEditing)) {
                // Remembers that goEditing was on. Moving from an editable cell to a read-only one
                // drops the option and sets this flag; moving on to an editable cell finds the
                // flag, clears it and turns the option back on.
                FEditingSuspended = true;
                FSkipNextInvalidate = HandleAllocated();
                SetOptions(Options() - TGridOptions{goEditing});
            }
        }
    }

    bool Result;
    // With a change pending and the plain editor not focused, the cell being left is validated
    // first, and a refused value stops the move. Otherwise the base grid decides at once, fixed
    // cells excepted.
    if (!FValidationPending || PlainFocused) {
        Result = !IsFixed(ACol, ARow) && TBaseGrid::SelectCell(ACol, ARow);
    } else {
        bool Valid = IsWideCell(RemapCol(Col()), Row()) ? ValidateCellWide(GetWideCells(RemapCol(Col()), Row()))
                                                         : ValidateCell(CurrentCell());
        Result = Valid && TBaseGrid::SelectCell(ACol, ARow);
    }

    if (FRowIndicator && !FRowIndicator->Empty() && FixedCols() > 0) {
        RepaintCell(0, OldRow);
        RepaintCell(0, ARow);
    }
    if (FActiveCellShow) {
        UpdateActiveCells(OldCol, OldRow, ACol, ARow);
        if (Sel.Left != OldCol && Sel.Top != OldRow) UpdateActiveCells(Sel.Left, Sel.Top, ACol, ARow);
    }
    if (FSelectionRectangle) RepaintRect(TRect{Sel.Left, Sel.Top, Sel.Right, Sel.Bottom});
    // Column moves are not reported, nor is anything while FUpdateCount is above zero. If row 3
    // was reported last and the cursor passes 5 and 7 during an update, a later move to 8 reports
    // 3 to 8.
    if (!ComponentState().contains(csLoading) && OnRowUpdate && FUpdateCount == 0 && ARow != FLastReportedRow) {
        OnRowUpdate(this, FLastReportedRow, ARow);
        FLastReportedRow = ARow;
    }
    FCachedCell = Target;
    return Result;
}

// ---- opening an edit ----

bool TRedIzevozUvuv::CanEditShow() {
    // No editor opens while a validation runs. ValidateCell and ValidateCellWide therefore clear
    // FValidating before they reopen the editor on a refused cell.
    if (FValidating) return false;
    // A plain edit the platform closed (Enter, a cursor move) has ended: the next edit
    // asks for its editor again.
    if (FEditActive && IsPlainEditor(FEditorType) && !(InplaceEditor() && InplaceEditor()->Visible()))
        FEditActive = false;
    bool Result = TBaseGrid::CanEditShow();
    if (ComponentState().contains(csDesigning)) return Result;
    TPoint Base = BaseCell(RemapCol(Col()), Row());
    // Cells with a static edit never open through this path; ShowInplaceEdit leaves them out as
    // well.
    if (Result && !FEditActive && HasStaticEdit(Base.X, Base.Y)) return false;
    if (Result && !FEditActive) {
        // The edit validates against the cell it opens on, whichever way the cursor
        // reached it.
        if (!FValidationPending || FValidateCol != Col() || FValidateRow != Row()) InitValidate(Col(), Row());
        // Keeps the text from before the edit, which RestoreCache writes back.
        FCachedCell = CurrentCell();
        // edNormal stands unless GetCellEditor changes it. For edNone the method leaves before
        // FEditActive is set, so no edit is marked open that nothing would close.
        FEditorType = edNormal;
        GetCellEditor(Base.X, Base.Y, FEditorType);
        if (FEditorType == edNone) return false;
        FEditActive = true;
        // A special editor is opened here and the answer turned to false, so that the platform
        // does not put its own editor over the same cell. ShowEditControl takes the display
        // column, hence the second BaseCell without RemapCol.
        if (!IsPlainEditor(FEditorType)) {
            TPoint Shown = BaseCell(Col(), Row());
            ShowEditControl(Shown.X, Shown.Y);
            Result = false;
        } else {
            FPlainEditorPending = true;
        }
    }
    if (Result) FValidationPending = true;
    return Result;
}

// Opens a special editor over the cell at display column ACol. The custom type goes through the
// edit link, the rest through the editor set; without a set they open nothing.
void TRedIzevozUvuv::ShowEditControl(int ACol, int ARow) {
    FValidationPending = true;
    // Laid out right to left, the cell rectangle is already where the cell shows.
    TRect R = CellRect(ACol, ARow);
    String Text = GetEditText(ACol, ARow);
    FGridState = gsNormal;
    FActiveEditControl = nullptr;
    if (FEditorType != edCheckBox && FEditorType != edDataCheckBox) FEditActive = true;
    TWinControl* Shown = nullptr;
    if (FEditorType == edCustom) Shown = ShowEditLink(ACol, ARow, R, Text);
    else if (FEditorSet) Shown = FEditorSet->ShowEditor(FEditorType, ACol, ARow, R, Text);
    if (Shown && FEditorType != edCheckBox) FActiveEditControl = Shown;
    // The character that began the edit is passed on to the new control. It is posted, so the
    // control gets it after this call has returned, and it is cleared in any case so that a later
    // editor cannot receive it.
    if (Shown && FEditStartChar != 0 && Shown->HandleAllocated())
        PostMessage(Shown->Handle(), WM_CHAR, static_cast<Byte>(FEditStartChar), 0);
    FEditStartChar = 0;
}

// ---- ending a special edit ----

void TRedIzevozUvuv::HideEditControl(int ACol, int ARow) {
    // ACol is a display column; the editors write to the real one.
    int Real = RemapCol(ACol);
    FEditStartChar = 0;
    if (!IsPlainEditor(FEditorType) && FEditorType != edNone && FEditorType != edDataCheckBox) {
        // Read before the flag is cleared below. The two combo types are written back only while
        // their edit is active, the other special types on every call.
        bool Write = FEditActive || (FEditorType != edComboEdit && FEditorType != edComboList);
        // The flag goes first: hiding a focused editor makes it leave, and its exit step
        // must find the edit ended.
        FEditActive = false;
        FActiveEditControl = nullptr;
        if (FEditorType == edCustom) HideEditLink(Real, ARow);
        else if (FEditorSet && Write) FEditorSet->HideEditor(FEditorType, Real, ARow);
    }
    DoneEditing();
}

// Posts F2, the platform's key for opening the editor, so the edit opens from the message queue
// and not inside the caller.
void TRedIzevozUvuv::ShowCellEdit() {
    if (HandleAllocated()) PostMessage(Handle(), WM_KEYDOWN, VK_F2, 0);
}

// ---- writing, restoring and footers ----

void TRedIzevozUvuv::UpdateEditingCell(int ACol, int ARow, const String& Value) {
    TStringGrid::SetEditText(RemapColInv(ACol), ARow, Value);
    SetCellEx(ACol, ARow, Value);
}

// Undoes an edit with the text FCachedCell took when the cursor arrived or the edit opened.
void TRedIzevozUvuv::RestoreCache() {
    SetCellEx(RemapCol(Col()), Row(), FCachedCell);
    SetCellEx(Col(), Row(), Cells(Col(), Row()));
}

void TRedIzevozUvuv::UpdateActiveCells(int OldCol, int OldRow, int NewCol, int NewRow) {
    RepaintCell(OldCol, 0);
    RepaintCell(0, OldRow);
    RepaintCell(NewCol, 0);
    RepaintCell(0, NewRow);
}

// The footer's column results are worked out when it paints.
void TRedIzevozUvuv::CellsLoaded() { UpdateFooter(); }
void TRedIzevozUvuv::UpdateCell(int, int) { UpdateFooter(); }

// ---- validation ----

void TRedIzevozUvuv::InitValidate(int ACol, int ARow) {
    FValidateCol = ACol;
    FValidateRow = ARow;
    FValidateText = Cells(RemapCol(ACol), ARow);
    FValidateWideText = GetWideCells(RemapCol(ACol), ARow);
}

void TRedIzevozUvuv::Click() {
    TBaseGrid::Click();
    InitValidate(Col(), Row());
}

// Checks the new text of the recorded cell, then stores it or reopens the edit. Answers true when
// nothing is pending or the text is unchanged. On the way out the record is moved to the current
// cell.
bool TRedIzevozUvuv::ValidateCell(const String& Value) {
    bool Valid = true;
    if (FValidationPending && !FValidating) {
        // Both flags change before any handler runs, so a nested call does not start a second
        // validation of the same change.
        FValidationPending = false;
        FValidating = true;
        int C = RemapCol(FValidateCol), R = FValidateRow;
        if (Value != FValidateText) {
            bool Advance = FNavigation->AdvanceOnEnter();
            FNavigation->SetAdvanceOnEnter(false);
            UpdateCell(C, R);
            String V = Value;
            // Correction comes before the event, so the handler sees corrected text; error marks
            // are added after it, so the handler does not see them.
            if (FCellChecker != nullptr && FCellChecker->AutoCorrect()) V = FCellChecker->Correct(C, R, V);
            if (OnCellValidate) OnCellValidate(this, C, R, V, Valid);
            if (FCellChecker != nullptr && FCellChecker->AutoMarkError()) V = FCellChecker->MarkError(C, R, V);
            // The change is recorded as (pre-edit text, new text), so Undo brings the
            // old text back and Redo the new one.
            if (UndoRedo()) UndoRedo()->RegisterChange(C, R, FValidateText, V);
            CellsChanged(TRect{C, R, C, R});
            FNavigation->SetAdvanceOnEnter(Advance);
            if (Valid) {
                SetCellEx(C, R, V);
            } else {
                // A refused value is replaced by the changed text if the checker or handler
                // altered it, otherwise by the old text. With "10" recorded and "abc" typed, a
                // plain refusal puts "10" back; a handler that refuses but sets "0" leaves "0".
                if (V != Value) {
                    HideEditor();
                    SetCellEx(C, R, V);
                } else {
                    if (FEditActive) FValidating = false;
                    HideEditor();
                    SetCellEx(C, R, FValidateText);
                }
                // Copied because reopening the editor can run InitValidate, which overwrites the
                // fields, and the column is compared once more afterwards.
                int VC = FValidateCol, VR = FValidateRow;
                if (VC != Col() || VR != Row()) MoveColRow(VC, VR, true, true);
                FValidating = false;
                // Pending again, so what is typed into the reopened editor is validated too.
                FValidationPending = true;
                ShowInplaceEdit();
                if (VC != Col()) InvalidateEditor();
            }
            FValidateText = GetGridCell(C, R);
        }
    }
    InitValidate(Col(), Row());
    FValidating = false;
    return Valid;
}

// The wide-text counterpart of ValidateCell, with the same flags and the same reopening on
// refusal, but without the cell checker, the undo record or the AdvanceOnEnter switch.
bool TRedIzevozUvuv::ValidateCellWide(const WideString& Value) {
    bool Valid = true;
    if (FValidationPending && !FValidating) {
        FValidationPending = false;
        FValidating = true;
        int C = RemapCol(FValidateCol), R = FValidateRow;
        if (Value != FValidateWideText) {
            UpdateCell(C, R);
            WideString V = Value;
            if (OnCellValidateWide) OnCellValidateWide(this, C, R, V, Valid);
            CellsChanged(TRect{C, R, C, R});
            if (Valid) {
                SetWideCells(C, R, V);
            } else {
                HideEditor();
                SetWideCells(C, R, V != Value ? V : FValidateWideText);
                if (FValidateCol != Col() || FValidateRow != Row()) MoveColRow(FValidateCol, FValidateRow, true, true);
                FValidating = false;
                FValidationPending = true;
                ShowInplaceEdit();
            }
            FValidateWideText = GetWideCells(C, R);
        }
    }
    InitValidate(Col(), Row());
    FValidating = false;
    return Valid;
}

// ---- operations the editors call ----

int TRedIzevozUvuv::GetEditLimit() { return FMaxEditLength; }

String TRedIzevozUvuv::GetEditText(int ACol, int ARow) {
    int Real = RemapCol(ACol);
    String S = TBaseGrid::GetEditText(Real, ARow);
    if (!FEditWithTags && !PlainTextColumn(Real)) S = HTMLStrip(S);
    return S;
}

void TRedIzevozUvuv::SetEditText(int ACol, int ARow, const String& Value) {
    TBaseGrid::SetEditText(RemapCol(ACol), ARow, Value);
}

// A grid with nodes and no fixed columns still counts one, as its column 0 holds the nodes.
int TRedIzevozUvuv::FixedColsVis() {
    if (FixedCols() == 0 && HasNodes()) return 1;
    return FixedCols();
}

// Counts the fixed right columns that are not hidden. With 10 columns in all, 2 fixed right and
// column 9 hidden, the loop visits 9 and 8 and answers 1.
int TRedIzevozUvuv::NumFixedRightVis() {
    if (FNumHiddenColumns == 0) return FFixedRightCols;
    int N = 0;
    for (int C = AllColCount() - 1; C >= AllColCount() - FFixedRightCols && C >= 0; --C)
        if (!IsHiddenColumn(C)) ++N;
    return N;
}

void TRedIzevozUvuv::ShowInplaceEdit() {
    if (!HasStaticEdit(RemapCol(Col()), Row())) ShowEditor();
}

// FEditActive must be off before SelectCell, which calls back here while a validation is pending;
// the first line then ends the recursion. Selecting the current cell again is what validates the
// finished edit.
void TRedIzevozUvuv::HideInplaceEdit() {
    if (!FEditActive) return;
    HideEditor();
    HideEditControl(Col(), Row());
    FEditActive = false;
    SelectCell(Col(), Row());
}

void TRedIzevozUvuv::DoneEditing() {
    if (OnEditingDone) OnEditingDone(this);
}

// Ends the edit on behalf of an editor and replays its closing key on the grid. Tab and arrows go
// through KeyDown once the editor is gone; Enter goes to AdvanceEdit.
void TRedIzevozUvuv::DoneInplaceEdit(Word Key, TShiftState Shift) {
    FEndingEdit = true;
    HideInplaceEdit();
    if (Key == VK_TAB || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
        // KeyDown gets a copy, so Key is unchanged when it is tested for Enter below.
        Word K = Key;
        KeyDown(K, Shift);
    }
    // AlwaysEdit is held off while the focus returns and Enter advances, then put back.
    bool Always = FNavigation->AlwaysEdit();
    FNavigation->SetAlwaysEdit(false);
    if (CanFocus()) SetFocus();
    if (Key == VK_RETURN) AdvanceEdit(Col(), Row(), false, true, true, false);
    FNavigation->SetAlwaysEdit(Always);
    FEndingEdit = false;
}

String TRedIzevozUvuv::EllipsClick(const String& Text) {
    String S = Text;
    if (OnEllipsClick) OnEllipsClick(this, RemapCol(Col()), Row(), S);
    return S;
}

// ---- rich-text cells ----

void TRedIzevozUvuv::CellToRich(int ACol, int ARow, TRichEdit* RichEdit) {
    const String S = Cells(ACol, ARow);
    if (S.empty()) {
        RichEdit->Lines()->Clear();
        return;
    }
    TMemoryStream Stream;
    Stream.Write(S.data(), static_cast<int>(S.size()));
    // Loading reads from the stream's position, which the write left at the end.
    Stream.SetPosition(0);
    RichEdit->Lines()->LoadFromStream(&Stream);
}

// Made on first use and owned by the grid, which frees it. It is hidden before it gets a parent,
// so it does not flash up.
TRichEdit* TRedIzevozUvuv::HiddenRichEdit() {
    if (FPaintRichEdit == nullptr) {
        FPaintRichEdit = new TRichEdit(this);
        FPaintRichEdit->SetVisible(false);
        FPaintRichEdit->SetParent(this);
    }
    return FPaintRichEdit;
}

// Answers false and leaves Size alone when no window exists or no size was reported.
bool TRedIzevozUvuv::RichRequiredSize(int Width, TPoint& Size) {
    TRichEdit* Edit = HiddenRichEdit();
    if (!Edit->HandleAllocated()) {
        // Its window comes with the grid's; a grid not yet shown measures without it.
        if (!HandleAllocated()) return false;
        Edit->HandleNeeded();
    }
    // Laid out unwrapped from a sliver of a window, the edit asks for what its longest
    // line and all its lines need. Painting wraps, so the wrap setting is put back.
    const bool Wrapped = Edit->WordWrap();
    Edit->SetBounds(Edit->Left(), Edit->Top(), std::max(Width, 0), 2);
    Edit->SetWordWrap(true);
    Edit->SetWordWrap(false);
    SetWindowLong(Edit->Handle(), GWL_EXSTYLE, GetWindowLong(Edit->Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    bool Reported = false;
    // The handler captures locals by reference, so it must be removed before the method returns.
    // Perform delivers the request directly, and the answer arrives before the next line.
    Edit->OnResizeRequest = [&](TObject*, const TRect& R) {
        Size = TPoint{R.Right - R.Left, R.Bottom - R.Top};
        Reported = true;
    };
    Edit->Perform(EM_REQUESTRESIZE, 0, 0);
    Edit->OnResizeRequest = nullptr;
    Edit->SetWordWrap(Wrapped);
    return Reported;
}

void TRedIzevozUvuv::RichToCell(int ACol, int ARow, TRichEdit* RichEdit) { SetCellEx(ACol, ARow, RichToString(RichEdit)); }

String TRedIzevozUvuv::RichToString(TRichEdit* RichEdit) {
    TMemoryStream Stream;
    RichEdit->Lines()->SaveToStream(&Stream);
    // An empty stream leaves before its memory pointer is used. Otherwise the length is passed
    // explicitly, so a zero byte does not cut the text short.
    if (Stream.Size() == 0) return String();
    return String(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}
