// Moving on between edited cells: Enter with Navigation.AdvanceOnEnter, Tab from an
// editor, and the grid's own key presses (Escape and Enter).
#include "grid/VerAvur.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/VirtualKeys.h"

// One step of the advance from (ACol, ARow); answers false when the advance stops here
// (a row added without an editable cell).
static bool AdvanceStep(TRedIzevozUvuv* G, int& ACol, int& ARow, bool Forward) {
    // LastRow leaves out the footer rows: with 10 rows and 1 footer it is 8. Span counts the cells
    // a merged cell covers beyond its first, hence the +1 wherever it is added.
    TNavigation* Nav = G->Navigation();
    const int LastRow = G->RowCount() - G->FixedFooters() - 1;
    TPoint Span = G->CellSpan(ACol, ARow);
    if (Forward && Nav->AdvanceDirection() == adLeftRight) {
        // With 6 columns and 1 fixed at the right, the limit is 5, so column 4 wraps, and so does
        // column 3 when it is merged with column 4 (3 + 1 + 1).
        if (ACol + Span.X + 1 >= G->ColCount() - G->NumFixedRightVis()) {
            if (ARow < LastRow) {
                ACol = G->FixedColsVis();
                ++ARow;
            } else if (Nav->AdvanceInsert()) {
                bool CanAdd = true;
                // A refusal leaves the row unchanged, but the column still returns to the first
                // one, so the search goes on in the last row.
                G->QueryAddRow(CanAdd);
                ACol = G->FixedColsVis();
                if (CanAdd) {
                    G->AddRow();
                    ++ARow;
                    if (G->OnAutoAddRow) G->OnAutoAddRow(G, G->RowCount() - G->FixedFooters() - 1);
                    bool Any = false;
                    for (int C = G->FixedCols(); C < G->ColCount() && !Any; ++C) Any = G->IsEditable(G->RemapCol(C), ARow);
                    // Stopping here matters: otherwise the caller would step across the new row,
                    // reach its end and add another one.
                    if (!Any) return false;
                }
            } else {
                ARow = G->FixedRows();
                ACol = G->FixedColsVis();
            }
        } else {
            ACol += Span.X + 1;
        }
    } else if (Forward) {
        if (ARow >= LastRow) {
            if (ACol + 1 != G->ColCount() - G->FixedRightCols()) {
                ARow = G->FixedRows();
                ACol += Span.X + 1;
                // The span added above can carry the column past the grid's edge, which counts as
                // a wrap to the first column.
                if (ACol >= G->ColCount()) ACol = G->FixedColsVis();
            } else if (Nav->AdvanceInsert()) {
                G->SetColCount(G->ColCount() + 1);
                ACol += Span.X + 1;
                ARow = G->FixedRows();
                if (G->OnAutoInsertCol) G->OnAutoInsertCol(G, G->ColCount() - G->FixedRightCols() - 1);
            } else {
                ARow = G->FixedRows();
                ACol = G->FixedColsVis();
            }
            G->Invalidate();
        } else {
            ++ARow;
        }
    } else if (Nav->AdvanceDirection() == adLeftRight) {
        // Backward steps never add rows or columns; from the first cell they wrap round to the
        // last.
        if (ACol > G->FixedColsVis()) {
            --ACol;
        } else {
            ARow = ARow > G->FixedRows() ? ARow - 1 : LastRow;
            ACol = G->ColCount() - G->FixedRightCols() - 1;
        }
    } else {
        if (ARow > G->FixedRows()) {
            --ARow;
        } else {
            ACol = ACol > G->FixedColsVis() ? ACol - 1 : G->ColCount() - G->FixedRightCols() - 1;
            ARow = LastRow;
        }
    }
    return true;
}

// Runs AdvanceStep until it lands on an editable cell, then moves the cursor there and deals with
// the editor. Always overrides AdvanceOnEnter; Repeated keeps the start cell of an earlier call,
// which is what OnCellChanging is told.
void TRedIzevozUvuv::AdvanceEdit(int ACol, int ARow, bool Always, bool ShowEditor, bool Forward, bool Repeated) {
    if (!FNavigation->AdvanceOnEnter() && !Always) return;
    if (FMouseActions->RangeSelectAndEdit() && !Options().contains(goEditing))
        SetOptions(Options() + TGridOptions{goEditing});
    if (!Repeated) {
        FAdvanceStartCol = ACol;
        FAdvanceStartRow = ARow;
    }
    const int OriginCol = ACol, OriginRow = ARow;
    FEditStartChar = 0;
    // Cells that cannot be edited are passed over; one full pass over the normal cells
    // at most, so a grid where nothing is editable leaves the cursor where it was.
    const int Normal = std::max(1, (ColCount() - FixedCols()) * (RowCount() - FixedRows()));
    int Real = -1;
    bool Found = false;
    for (int Steps = 0; Steps <= Normal; ++Steps) {
        if (!AdvanceStep(this, ACol, ARow, Forward)) return;
        // Wrapping in a grid without normal cells can give an index outside it, so this comes
        // before the cell is looked up.
        if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
        // ACol counts displayed columns, while IsEditable and HasStaticEdit take the remapped
        // index.
        Real = RemapCol(ACol);
        if (IsEditable(Real, ARow)) {
            Found = true;
            break;
        }
        // Tested after IsEditable, so a start cell that is the only editable one still counts as
        // found.
        if (ACol == OriginCol && ARow == OriginRow) return;
    }
    if (!Found) return;

    bool Allow = true;
    if (OnCellChanging) OnCellChanging(this, FAdvanceStartRow, FAdvanceStartCol, ARow, ACol, Allow);
    // The handler has already been asked about this change, so the flag is up just while the
    // cursor moves.
    FCellChangingSuppressed = true;
    if (Allow) MoveColRow(ACol, ARow, true, true);
    else SelectCell(OriginCol, OriginRow);
    FCellChangingSuppressed = false;

    const bool Static = HasStaticEdit(Real, ARow);
    // Enter passes ShowEditor as false, so from there only static cells get past this line.
    if ((!ShowEditor && !Static) || !IsEditable(Real, ARow)) return;
    // The qualifier is needed because the parameter ShowEditor hides the method of that name.
    TBaseGrid::ShowEditor();
    if (!Static) return;
    // A cell object operated in place (check box, button) gets no editor: an editor
    // still open for the cell the advance came from goes. The landing acts as a press and
    // a release at the target's top-left corner, which settles the cursor there.
    if (!HasStaticEdit(RemapCol(OriginCol), OriginRow)) {
        const TRect R = CellRect(Col(), Row());
        MouseDown(mbLeft, TShiftState{}, R.Left + 2, R.Top + 2);
        MouseUp(mbLeft, TShiftState{}, R.Left + 2, R.Top + 2);
        if (FNavigation->AdvanceDirection() == adTopBottom) HideEditor();
    }
    if (OnCellChanging) OnCellChanging(this, OriginRow, OriginCol, Row(), Col(), Allow);
    TEditorType T = edNormal;
    TPoint Base = BaseCell(RemapCol(OriginCol), OriginRow);
    GetCellEditor(Base.X, Base.Y, T);
    if (T != edNormal && T != edNone) HideEditor();
}

// Moves one cell without looking for an editable one, unlike AdvanceEdit. A forward Tab from the
// last cell wraps to the first and may also be handed to the parent.
void TRedIzevozUvuv::TabEdit(bool Backward) {
    if (OnKeyDown) {
        Word Key = VK_TAB;
        OnKeyDown(this, Key, Backward ? TShiftState{ssShift} : TShiftState{});
        // A handler consumes the Tab by changing Key, for instance to 0; nothing moves then.
        if (Key != VK_TAB) return;
    }
    const int LastRow = RowCount() - FixedFooters() - 1;
    const int LastCol = ColCount() - NumFixedRightVis() - 1;
    int C = Col(), R = Row();
    bool ToParent = false;
    TPoint Span = CellSpan(C, R);
    if (Backward && FNavigation->AdvanceDirection() == adLeftRight) {
        if (C > FixedColsVis()) {
            --C;
        } else {
            C = LastCol;
            R = R > FixedRows() ? R - 1 : LastRow;
        }
    } else if (Backward) {
        if (R > FixedRows()) {
            --R;
        } else {
            R = LastRow;
            C = C > FixedColsVis() ? C - 1 : LastCol;
        }
    } else if (FNavigation->AdvanceDirection() == adLeftRight) {
        // LastCol is inclusive: if it is 4, column 3 with a span of 1 gives 5 and wraps to the
        // next row.
        if (C + Span.X + 1 <= LastCol) {
            C += Span.X + 1;
        } else {
            C = FixedColsVis();
            if (R < LastRow) ++R;
            else {
                R = FixedRows();
                ToParent = true;
            }
        }
    } else {
        if (R + Span.Y + 1 <= LastRow) {
            R += Span.Y + 1;
        } else {
            R = FixedRows();
            if (C < LastCol) ++C;
            else {
                C = FixedColsVis();
                ToParent = true;
            }
        }
    }
    if (C >= 0 && R >= 0 && C < ColCount() && R < RowCount()) MoveColRow(C, R, true, true);
    // Posted rather than sent, so the parent handles the Tab after this method has finished,
    // including the SetFocus below.
    if (ToParent && FNavigation->TabToNextAtEnd() && Parent() && Parent()->HandleAllocated())
        PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
    if (FNavigation->AlwaysEdit() && CanFocus()) SetFocus();
}

// Escape ends here, restoring the cached value if validation is pending. Enter may advance first;
// other keys go to the search and the base grid.
void TRedIzevozUvuv::KeyPress(char& Key) {
    if (Key == 27) {
        if (Options().contains(goEditing) && FValidationPending) RestoreCache();
        return;
    }
    if (Key == '\r') {
        const bool GridFocused = HandleAllocated() && Focused();
        // When the grid itself has the focus, Enter advances only from a static cell; otherwise it
        // is taken as coming from an editor.
        if (!GridFocused || HasStaticEdit(RemapCol(Col()), Row())) {
            // Saved first because AdvanceEdit moves the cursor.
            int OldCol = Col();
            AdvanceEdit(Col(), Row(), false, false, true, false);
            if (HasStaticEdit(RemapCol(OldCol), Row())) {
                // The return skips the base grid's key handling, so the handler is called
                // directly.
                if (OnKeyPress) OnKeyPress(this, Key);
                return;
            }
        }
    }
    if (!Options().contains(goEditing) && FNavigation->AutoGotoWhenSorted()) TypingSearch(Key);
    TBaseGrid::KeyPress(Key);
}
