// The grid's editing control: editing per cell, which editor opens and how it is
// loaded, writing back and validation, and moving on after Enter.
#include "grid/BaseGridUndoRedo.h"
#include "tests/grid/editors/GridEditFixture.h"

using GridEditing = GridEditFixture;

// Starts with editing off, so the first move shows that OnCanEditCell can turn goEditing on as
// well as off. The handler allows column 3 alone, and the three moves 3, 2, 3 switch the option
// on, off and on again.
TEST_F(GridEditing, SelectingACellSwitchesEditingAsOnCanEditCellAllows) {
    Editing(false);
    grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol == 3; };
    grid->MoveColRow(3, 2, true, true);
    EXPECT_TRUE(grid->Options().contains(goEditing));
    grid->MoveColRow(2, 2, true, true);
    EXPECT_FALSE(grid->Options().contains(goEditing));
    // Besides clearing goEditing, the refused cell leaves the grid reporting its editing as
    // suspended, and the next move to column 3 still sets the option again.
    EXPECT_TRUE(grid->EditingSuspended());
    grid->MoveColRow(3, 3, true, true);
    EXPECT_TRUE(grid->Options().contains(goEditing));
}

TEST_F(GridEditing, EdNoneOpensNothing) {
    Editing(true);
    editor = edNone;
    Open(1, 1);
    EXPECT_FALSE(PlainShown());
    EXPECT_FALSE(Editors()->Spin()->Visible());
    EXPECT_FALSE(grid->EditActive());
}

// The cell text wins when the list holds it: "y" gives index 1. "q" is not in the list, so the
// combo selection decides: 2 selects item 2, and -1, no selection, falls back to item 0.
TEST_F(GridEditing, AListComboFallsBackToItemZeroOrTheComboSelection) {
    Editing(true);
    editor = edComboList;
    TGridCombo* combo = Editors()->Combo();
    for (const char* s : {"x", "y", "z"}) combo->Items()->Add(s);
    struct Case { String cell; int selection; int expected; };
    for (const Case& c : {Case{"y", -1, 1}, Case{"q", -1, 0}, Case{"q", 2, 2}}) {
        // Cell and combo selection are set before Open, because the expected index is worked out
        // from them as the editor opens.
        grid->SetCells(1, 1, c.cell);
        grid->SetComboSelection(c.selection);
        Open(1, 1);
        EXPECT_TRUE(combo->Visible()) << c.cell;
        EXPECT_EQ(combo->ItemIndex(), c.expected) << c.cell << " " << c.selection;
        // The same combo serves all three cases, so it is closed here and the next Open has to
        // load it afresh.
        Key(VK_ESCAPE);
        EXPECT_FALSE(combo->Visible());
    }
}

TEST_F(GridEditing, SpinEditorsLoadFromTheCellAndWriteBack) {
    Editing(true);
    TGridSpin* spin = Editors()->Spin();
    // Widens the range so that -12 lies inside it.
    spin->SetMinValue(-100);
    editor = edSpinEdit;
    // The leading number is taken and the trailing "x" dropped, so the spin shows -12. Return then
    // writes the value and not the old text, and the cell ends as "-12".
    grid->SetCells(1, 1, "-12x");
    Open(1, 1);
    ASSERT_TRUE(spin->Visible());
    EXPECT_EQ(spin->Value(), -12);
    EXPECT_EQ(spin->SpinType(), sptNormal);
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "-12");

    // Both editor types share one spin control. Its SpinType has to follow the type asked for, so
    // opening the second cell turns it from sptNormal to sptFloat.
    editor = edFloatSpinEdit;
    spin->SetPrecision(2);
    grid->SetCells(2, 1, "1");
    Open(2, 1);
    ASSERT_TRUE(spin->Visible());
    EXPECT_EQ(spin->SpinType(), sptFloat);
    spin->SetFloatValue(2.25);
    Key(VK_RETURN);
    EXPECT_FALSE(spin->Visible());
    EXPECT_EQ(grid->Cells(2, 1), "2,25");  // through Floats and FloatFormat "%.2f"
}

// The log fixes the order of the events. OnSetEditText receives the new text first, and
// OnEditingDone reads the cell itself, so "done b" proves that the cell was already written when
// it fired.
TEST_F(GridEditing, AnEndedEditFiresSetEditTextThenEditingDoneAndCanBeUndone) {
    Editing(true);
    editor = edEditBtn;
    TVerAvurUndoRedo undo(form);
    grid->SetUndoRedo(&undo);
    grid->SetCells(1, 1, "a");
    std::vector<String> log;
    grid->OnSetEditText = [&](TObject*, int, int, const String& V) { log.push_back("set " + V); };
    grid->OnEditingDone = [&](TObject*) { log.push_back("done " + grid->Cells(1, 1)); };
    Open(1, 1);
    ASSERT_TRUE(Editors()->EditBtn()->Visible());
    Editors()->EditBtn()->SetText("b");
    Key(VK_RETURN);
    EXPECT_EQ(log, (std::vector<String>{"set b", "done b"}));
    EXPECT_EQ(grid->Cells(1, 1), "b");
    undo.Undo();
    EXPECT_EQ(grid->Cells(1, 1), "a");
    undo.Redo();
    EXPECT_EQ(grid->Cells(1, 1), "b");
    // The undo object is local and dies before the fixture is torn down, so the grid has to let go
    // of it first.
    grid->SetUndoRedo(nullptr);
}

// With Valid false the typed "b" is lost in both cases. If the handler leaves Value alone, cell
// and editor go back to "a". If it sets Value to "fixed", both take "fixed" although the value was
// refused. Either way the editor stays open and the cursor stays in column 1.
TEST_F(GridEditing, ARefusedValidationKeepsTheEditOpenOnTheCell) {
    Editing(true);
    editor = edEditBtn;
    struct Case { String replacement; String expected; };
    for (const Case& c : {Case{"", "a"}, Case{"fixed", "fixed"}}) {
        grid->SetCells(1, 1, "a");
        grid->OnCellValidate = [&](TObject*, int, int, String& Value, bool& Valid) {
            Valid = false;
            if (!c.replacement.empty()) Value = c.replacement;
        };
        Open(1, 1);
        TGridEditBtn* edit = Editors()->EditBtn();
        ASSERT_TRUE(edit->Visible());
        edit->SetText("b");
        Key(VK_RETURN);
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
        EXPECT_TRUE(edit->Visible());
        EXPECT_TRUE(grid->EditActive());
        EXPECT_EQ(edit->Text(), c.expected);
        EXPECT_EQ(grid->Col(), 1);
        // The handler refers to this iteration's case, so it is removed before the next one.
        // Escape then closes the edit with no validation in play.
        grid->OnCellValidate = nullptr;
        Key(VK_ESCAPE);
        EXPECT_FALSE(edit->Visible());
    }
}

TEST_F(GridEditing, EnterAdvancesToTheNextEditableCell) {
    Editing(true);
    grid->Navigation()->SetAdvanceOnEnter(true);
    // The last normal cell wraps to the first one.
    Open(3, 4);
    ASSERT_TRUE(PlainShown());
    Key(VK_RETURN);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    // Enter not only moves the cursor but opens the editor on the new cell.
    EXPECT_TRUE(PlainShown());
    Key(VK_ESCAPE);

    // Refused by OnCanAddRow: no row, the first normal column of the last row.
    grid->Navigation()->SetAdvanceInsert(true);
    grid->OnCanAddRow = [](TObject*, bool& CanAdd) { CanAdd = false; };
    Open(3, 4);
    Key(VK_RETURN);
    // Still five rows, so the last has index 4. The cursor goes from column 3 back to column 1 of
    // that row, where the wrap above went to row 1.
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);
    Key(VK_ESCAPE);
    grid->Navigation()->SetAdvanceInsert(false);
}

TEST_F(GridEditing, EnterSkipsTheColumnsAMergedCellCovers) {
    // The wider grid gives the row normal columns beyond the merged cell, which covers columns 1
    // to 3 of row 2. Enter must therefore land on column 4.
    grid->SetColCount(6);
    Editing(true);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->MergeCells(1, 2, 3, 1);
    Open(1, 2);
    ASSERT_TRUE(PlainShown());
    Key(VK_RETURN);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditing, EnterWithNothingEditableLeavesTheCursor) {
    // A button cell that OnCanEditCell refuses, editing off: every cell is refused, and
    // the search for the next cell ends after one pass.
    Editing(false);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
    grid->AddButton(2, 2, 30, 16, "Go", haCenter, vaCenter);
    grid->MoveColRow(2, 2, true, true);
    // A search that did not end would hang the test here, not fail one of the checks below.
    Key(VK_RETURN);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditing, ATreeLikeGridEditsAValueWithTheSpinEditorAndMovesToTheReadButton) {
    // As the configurator sets up its parameter tree: editing off, the value column and
    // the Read-button column allowed, Enter moves on.
    Editing(false);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol == 1 || ACol == 2; };
    for (int r = 1; r < 5; ++r) {
        grid->SetCells(1, r, IntToStr(r * 7));
        grid->AddButton(2, r, 40, 16, "Read", haCenter, vaCenter);
    }
    TGridSpin* spin = Editors()->Spin();
    grid->OnGetEditorType = [&](TObject*, int ACol, int, TEditorType& E) {
        // Returning early leaves E as the grid passed it in, so the other columns keep the grid's
        // own choice of editor.
        if (ACol != 1) return;
        spin->SetMinValue(0);
        spin->SetMaxValue(50);
        spin->SetIncrement(1);
        E = edSpinEdit;
    };
    int done = 0;
    grid->OnEditingDone = [&](TObject*) { ++done; };
    // The click has to move the cursor to row 2 and, as OnCanEditCell allows column 1, turn
    // goEditing on although the test began with it off.
    app.Click(grid, Centre(grid->CellRect(1, 2)));
    app.RunUntilIdle();
    ASSERT_EQ(grid->Col(), 1);
    ASSERT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->Options().contains(goEditing));

    Key(VK_F2);
    ASSERT_TRUE(spin->Visible());
    // Row 2 was filled with 2 * 7 = 14. One Up adds the increment of 1 and gives 15, within the
    // range 0 to 50 set in the handler.
    EXPECT_EQ(spin->Value(), 14);
    Key(VK_UP);
    EXPECT_EQ(spin->Value(), 15);
    EXPECT_EQ(grid->Cells(1, 2), "14");  // not written while editing
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 2), "15");
    EXPECT_EQ(done, 1);
    // The next allowed cell is the button in column 2. The cursor lands on it, but no editor opens
    // there, unlike the move between plain cells.
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(spin->Visible());
    EXPECT_FALSE(PlainShown());
    EXPECT_FALSE(grid->EditActive());
}

TEST_F(GridEditing, EachEditAsksForItsEditorAfterAPlainEditEnded) {
    Editing(true);
    // The type depends on the column, so an editor kept from the plain edit in column 1 would show
    // up as a plain editor in column 2, where the spin must open with 3.
    grid->OnGetEditorType = [](TObject*, int ACol, int, TEditorType& E) { E = ACol == 2 ? edSpinEdit : edNormal; };
    grid->SetCells(2, 1, "3");
    Open(1, 1);
    ASSERT_TRUE(PlainShown());
    Key(VK_RETURN);
    EXPECT_FALSE(PlainShown());
    Open(2, 1);
    EXPECT_FALSE(PlainShown());
    ASSERT_TRUE(Editors()->Spin()->Visible());
    EXPECT_EQ(Editors()->Spin()->Value(), 3);
}
